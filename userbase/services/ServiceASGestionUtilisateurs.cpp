#include "userbase/services/ServiceASGestionUtilisateurs.h"

#include "communication/I_AdminJournalEvenement.h"
#include "platform/rtl/Format.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"

namespace Quorlin {

namespace DetailServiceASGestionUtilisateurs {

const std::vector<String> CategoriesHistorique{u"HIST"};

} // namespace DetailServiceASGestionUtilisateurs

using namespace DetailServiceASGestionUtilisateurs;

TServiceASGestionUtilisateurs::TServiceASGestionUtilisateurs(TListeProxiesServicesInvocables* AListeProxies,
                                                             IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                             IGestionBaseUtilisateurs* AGestionBase,
                                                             IAdminJournalEvenement* AJournal)
    : TImplemente(AListeProxies, AAccesseurSessionCourante), FGestionBase(AGestionBase), FJournal(AJournal) {}

void TServiceASGestionUtilisateurs::DeclarerProxies() {
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IServiceASGestionUtilisateurs>(0));
  AjouterProxy(ProxyGenerique(info.Get(), TypeClientsAdministrationDistante, false).Get());
}

TBaseXiUTI* TServiceASGestionUtilisateurs::Base() {
  TBaseXiUTI* base = FGestionBase ? FGestionBase->BaseXiUTI() : nullptr;
  if (!base) throw Exception(Res(RS_ProblemeFichierProfils));
  return base;
}

void TServiceASGestionUtilisateurs::Journaliser(int32_t AStatut, const String& AMessage) {
  if (FJournal) FJournal->AjouterEvenement(CategoriesHistorique, AStatut, AMessage);
}

void TServiceASGestionUtilisateurs::RecupererOptionsGenerationMotDePasse(int32_t& ATailleMin,
                                                                        TypeOptionsGenerationMotDePasse& AOptions) {
  ATailleMin = 0;
  AOptions = {};
  if (!GetSession()) LeverDroitsInsuffisants();
  const TypePolitiqueSecurite politique =
      Base()->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif);
  ATailleMin = politique.TailleMinMotDePasse;
  AOptions = politique.OptionsGenerationMotDePasse;
}

void TServiceASGestionUtilisateurs::CreerPremierSuperAdministrateur(const String& ANom, const String& APrenom,
                                                                    const TypeLoginOffusque& ALogin,
                                                                    const TypeMotDePasseOffusque& AMotDePasse) {
  try {
    Base()->GetServiceUtilisateur()->CreerPremierSuperAdministrateur(ANom, APrenom, ALogin, AMotDePasse);
  } catch (const Exception& e) {
    Journaliser(2, Format(Res(RS_EchecCreationPremierSupeAdministrateur_S),
                          {e.Message()}));
    throw;
  }
  Journaliser(0, Format(Res(RS_SuccesCreationPremierSuperAdministrateur_SS),
                        {ANom, APrenom}));
}

} // namespace Quorlin
