#include "userbase/UtilitaireScenarioTestUTI.h"

#include "foundation/OptionsLibrairies.h"
#include "database/commands/I_BaseTrans.h"
#include "foundation/DictionnaireObjetParClasse.h"
#include "platform/rtl/Format.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_PolitiqueSecurite.h"
#include "userbase/services/HorlogeServicesUTI.h"
#include "userbase/services/ServiceAffectations.h"

#include <cmath>

namespace Quorlin {

namespace detail_scenario_uti {

struct TUtilisateurTest {
  const char16_t* Nom;
  int32_t Jours;  // since expiry; negative: days left
  bool Signale;
};

const TUtilisateurTest UtilisateursTest[] = {
    {u"Recent", -100, false},  {u"Preavis1", -10, false}, {u"Preavis2", -5, false}, {u"Preavis3", -1, false},
    {u"Sursis1", 0, true},     {u"Sursis2", 1, true},     {u"Sursis10", 10, true},  {u"Sursis30", 30, true},
    {u"Sursis31", 31, true},   {u"Retardaire", 100, false}};

} // namespace detail_scenario_uti

TUtilitaireScenarioTestUTI::TUtilitaireScenarioTestUTI(TBaseXiUTI* ABaseXiUTI) : FBaseXiUTI(ABaseXiUTI) {
  FBaseXiUTI->EnregistrerObjet(TUtilitaireScenarioTest::Classe(), this, true);
}

TUtilitaireScenarioTestUTI* TUtilitaireScenarioTestUTI::CreerSiModeTest(TBaseXiUTI* ABaseXiUTI) {
  if (!OptionsLibrairies.debug) return nullptr;
  return Nouveau<TUtilitaireScenarioTestUTI>(ABaseXiUTI);
}

void TUtilitaireScenarioTestUTI::JouerScenario(TypeGenreActionTest AScenario, const TBytes&) {
  // The test users' password is public: never outside the test mode.
  if (AScenario != TypeGenreActionTest::gatMiseEnConditionMDPsExpires || !OptionsLibrairies.debug)
    throw Exception(Res(RS_ScenarioNonSupporte));
  MettreEnConditionMDPsExpires(FBaseXiUTI);
}

String NomUtilisateurTest(StringView APrefixe, StringView ANom, StringView ASuffixe) {
  String nom = Format(u"%s_%s", {String(APrefixe), String(ANom)});
  if (!ASuffixe.empty()) nom = Format(u"%s_%s", {nom, String(ASuffixe)});
  return nom;
}

void DaterMotDePasseTest(TypeSecretAuthentification& ASecret, int32_t AJours, int32_t ADureeMax, bool ASignale,
                         TDateTime AMaintenant) {
  ASecret.AffecterMotDePassePersonnalise(TypeMotDePasseOffusque::Create(MotDePasseUtilisateursTest));
  ASecret.CorrigerDateModification(AMaintenant - AJours - ADureeMax);
  if (ASignale) ASecret.AffecterDatePremierSignalementMDPExpire(std::floor(AMaintenant) - AJours);
}

void MettreEnConditionMDPsExpires(TBaseXiUTI* ABaseXiUTI) {
  using namespace detail_scenario_uti;
  const int32_t dureeMax =
      ABaseXiUTI->PolitiqueSecurite()->GetPolitique(TypeGenreIndividuAuthentifiable::GIAU_Administratif)
          .DureeMaximumMotDePasse;
  TXiUtilisateur* utilisateurs = ABaseXiUTI->Utilisateur();
  TRef<ITransactionBase> transaction = ABaseXiUTI->DemarrerTransaction(false);
  try {
    for (const TUtilisateurTest& t : UtilisateursTest) {
      const TypeLoginOffusque login = TypeLoginOffusque::Create(NomUtilisateurTest(u"UTI", t.Nom));
      uint32_t numero = utilisateurs->NumeroParLogin(login);
      if (!numero) {
        const std::vector<uint32_t> groupes =
            ABaseXiUTI->GroupeUtilisateurs()->NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
        if (groupes.empty()) throw Exception(Res(RS_AucunGroupeAdministrateur));
        ABaseXiUTI->GetServiceUtilisateur()->Creer(
            u"", NomUtilisateurTest(u"UTI", t.Nom, u"Nom"), NomUtilisateurTest(u"UTI", t.Nom, u"Prenom"), login,
            {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_AdminBasePotentiel}, numero);
        TRef<IServiceAffectationUtilisateur> affectations =
            Supports<IServiceAffectationUtilisateur>(ABaseXiUTI->GetServiceAffectationUtilisateur());
        for (uint32_t serveur : ABaseXiUTI->ServeurDonnees()->GetNumeros()) {
          uint32_t affectation = 0;
          affectations->AffecterUtilisateurAuGroupe(serveur, numero, groupes.front(), affectation);
        }
      }
      TypeUtilisateur utilisateur = utilisateurs->Get(numero);
      DaterMotDePasseTest(utilisateur.SecretAuthentification, t.Jours, dureeMax, t.Signale, MaintenantServicesUTI());
      utilisateurs->ModifierArticle(numero, utilisateur);
    }
    transaction->Valider();
  } catch (...) {
    transaction->Annuler();
    throw;
  }
  if (auto* analyse = ABaseXiUTI->Objets()->Get<TAnalyseSecuriteBaseUTI>(true)) analyse->AnalyserMaintenant();
}

} // namespace Quorlin
