#include "application/ScenarioTest.h"

#include "foundation/OptionsLibrairies.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/rtl/Format.h"
#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

TServiceScenarioTest::TServiceScenarioTest(TListeProxiesServicesInvocables* AListeProxies,
                                           TBaseXiAvecSession* ABaseXi, IJournalEvenements* AJournal)
    : TImplemente(AListeProxies, ABaseXi), FJournal(AJournal) {}

void TServiceScenarioTest::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceScenarioTest>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

void TServiceScenarioTest::JouerScenario(TypeGenreActionTest AScenario, const TBytes& AContenu) {
  TRef<ISessionUtilisateur> session = GetSession();
  TQui* qui = session && session->EstValide() ? session->GetQui() : nullptr;
  // A scenario changes the base behind every rule: never on a production
  // server, never for anyone but a super-administrator.
  if (!OptionsLibrairies.debug || !qui || !qui->EstSuperAdministrateur()) {
    if (FJournal)
      FJournal->Ecrire(Res(RS_CategorieScenarioTest), Res(RS_PrioriteEchecSecurite),
                       Format(Res(RS_ScenarioTestRefuse_S), {NomValeur(AScenario)}), qui ? qui->GetNom(0) : String());
    LeverDroitsInsuffisants();
  }
  auto* joueur = FBaseXi->Objets()->Get<TUtilitaireScenarioTest>(true);
  if (!joueur) throw Exception(Res(RS_ScenarioNonSupporte));
  joueur->JouerScenario(AScenario, AContenu);
}

} // namespace Quorlin
