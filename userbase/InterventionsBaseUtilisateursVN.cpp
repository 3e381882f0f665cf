#include "userbase/InterventionsBaseUtilisateursVN.h"

#include "database/persistence/NetBase.h"
#include "foundation/DictionnaireExtensions.h"
#include "operations/messages/MessageAEnvoyer.h"
#include "operations/messages/RoduruzivaEtatApplication.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

TInterventionsBaseUtilisateursProduits::TInterventionsBaseUtilisateursProduits(
    TBaseXiUTI* ABaseXiUTI, IInformationApplication* AInformationApplication)
    : TInterventionsBaseUtilisateurs(ABaseXiUTI), FInformationApplication(AInformationApplication) {}

void TInterventionsBaseUtilisateursProduits::InterventionApresChargement(const TypeVersion& AVersionFichier) {
  TInterventionsBaseUtilisateurs::InterventionApresChargement(AVersionFichier);
  if (AVersionFichier < VersionPolitiquesConformes) RenforcerPolitiquesSecurite();
}

void TInterventionsBaseUtilisateursProduits::RenforcerPolitiquesSecurite() {
  using O = TypeOptionGenerationMotDePasse;
  TXiPolitiqueSecurite* politiques = FBaseXiUTI->PolitiqueSecurite();
  bool uneModifiee = false;
  for (uint32_t numero : politiques->GetNumeros()) {
    TypePolitiqueSecurite p = politiques->Get(numero);
    bool modifiee = false;
    if (p.TailleMinMotDePasse < TailleMinMotDePasseConformeMinimum) {
      p.TailleMinMotDePasse = TailleMinMotDePasseConformeMinimum;
      modifiee = true;
    }
    if (p.PolitiqueChangementMotDePassePerime != TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement) {
      p.PolitiqueChangementMotDePassePerime = TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement;
      modifiee = true;
    }
    if (!OptionsMotDePasseConformes(p.OptionsGenerationMotDePasse)) {
      p.OptionsGenerationMotDePasse = {O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                       O::OGMDP_AvecAuMoinsUnCaractereSpecial, O::OGMDP_AvecMelangeMinusculeMajuscule,
                                       O::OGMDP_AvecControleIdentifiantDifferent};
      modifiee = true;
    }
    if (!modifiee) continue;
    politiques->ModifierArticle(numero, &p);
    uneModifiee = true;
  }
  if (!uneModifiee) return;
  TRef<IRoduruzivaEtatApplication> etat;
  if (!FBaseXiUTI->Extensions()->TryGet(etat) || !etat) return;
  // CNIL is the French regulator: other countries get the general text.
  const bool horsFrance =
      FInformationApplication && FInformationApplication->GetPaysDistribution() != TypePaysDistribution::FRANCE;
  TRef<IResultat> message(
      Nouveau<TMessageAugmentationSecuriteDeFacto>(Res(horsFrance ? RS_PolitiqueMiseAJourEtatDeLArt
                                                                  : RS_PolitiqueMiseAJourCNIL)));
  etat->AjouterMessageSuperAdministrateurs(SourceMessagesApplicatif, message.Get());
}

void TInterventionsBaseUtilisateursVN::InterventionGroupeAdministration(
    TNetBase*, TypeGroupeUtilisateurs& AGroupe, const TypeDroitsGenreClientMetierAvant_9_0_0&) {
  if (AGroupe.Autorisations != TypeGenreAutorisation::GA_Admin) return;
  AGroupe.Droits =
      OctetsDeEnsembleDroitsFonctionnels(EnsembleDroitsFonctionnelsDeOctets(AGroupe.Droits) | PlafondModification());
}

void TInterventionsBaseUtilisateursVN::InterventionGroupeVersion(TNetBase* AFichierBase,
                                                                 TypeGroupeUtilisateurs& AGroupe) {
  EnsembleDroitsFonctionnels droits = EnsembleDroitsFonctionnelsDeOctets(AGroupe.Droits);
  const TypeVersion version = AFichierBase ? AFichierBase->GetVersionFichier() : VersionRetraitDroit193;
  if (version < VersionRetraitDroit193 && (AGroupe.Autorisations == TypeGenreAutorisation::GA_Modif ||
                                           AGroupe.Autorisations == TypeGenreAutorisation::GA_ModifRestreinte))
    droits.reset(DroitRetireGroupesModification);
  AGroupe.Droits = OctetsDeEnsembleDroitsFonctionnels(droits);
}

} // namespace Quorlin
