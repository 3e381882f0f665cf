/*
 * Supplies the controller's default groups, their rights and its security policies, and converts a
 * text to a kind of individual. The two extra groups are added in ApresCreation, after the
 * inherited step, and only to a table that started empty, whereas missing policies are completed
 * on each pass allowed to create.
 */
#include "userbase/GestionnaireArticlesInitiauxUTIVN.h"

#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

TypeGenreIndividuAuthentifiable GenreIndividuAuthentifiableDeNom(const String& ANom) {
  const TInfoType& info = InfoType<TypeGenreIndividuAuthentifiable>();
  StringView nom = ANom;
  const String prefixe = info.Nom + u".";
  // The prefix is removed only when something follows it:
  // "TypeGenreIndividuAuthentifiable.GIAU_Eleve" becomes "GIAU_Eleve", while the bare prefix stays
  // whole and ends in the exception.
  if (nom.size() > prefixe.size() && SameText(nom.substr(0, prefixe.size()), prefixe)) nom.remove_prefix(prefixe.size());
  // The position in the name table is cast to the value, which requires an enumeration numbered
  // from 0 without gaps.
  for (size_t i = 0; i < info.NomsValeurs.size(); ++i)
    if (SameText(info.NomsValeurs[i], nom)) return static_cast<TypeGenreIndividuAuthentifiable>(i);
  throw Exception(Res(RS_GenreIndividuInconnu), {ANom});
}

// --- groups ---------------------------------------------------------------------------------------

TBytes TGestionnaireGroupesUtilisateursInitiauxVN::DroitsParDefaut(uint8_t ASelecteur) {
  return OctetsDeEnsembleDroitsFonctionnels(EnsembleDroitsParDefautGroupe(ASelecteur));
}

void TGestionnaireGroupesUtilisateursInitiauxVN::ApresCreation(int32_t ANbArticlesAvant) {
  TGestionnaireGroupesUtilisateursInitiaux::ApresCreation(ANbArticlesAvant);
  // The count dates from before the pass, since the administration group may have been added
  // meanwhile. In a base already in use, a deleted "Modification" group therefore does not come
  // back.
  if (ANbArticlesAvant != 0) return;
  TypeConnexionAutoriseeGenreClientMetier connexions{};
  connexions[TypeGenreClientMetier::GCM_ORVIK] = true;
  connexions[TypeGenreClientMetier::GCM_DODOZEZAVOD] = false;
  CreerGroupeInitial(false, TypeGenreAutorisation::GA_Modif, Res(RS_NomGroupeModification), connexions,
                     DroitsParDefaut(1));
  CreerGroupeInitial(false, TypeGenreAutorisation::GA_Consult, Res(RS_NomGroupeConsultation), connexions,
                     DroitsParDefaut(3));
}

// --- security policies ----------------------------------------------------------------------------

void TGestionnairePolitiqueSecuriteVN::CreerArticles(bool ASansCreation) {
  if (ASansCreation) return;
  using G = TypeGenreIndividuAuthentifiable;
  using O = TypeOptionGenerationMotDePasse;
  using M = TypeModeGestionDoubleAuthentification;
  const TypeOptionsGenerationMotDePasse options{O::OGMDP_AvecAuMoinsUneLettre, O::OGMDP_AvecAuMoinsUnChiffre,
                                                O::OGMDP_AvecAuMoinsUnCaractereSpecial,
                                                O::OGMDP_AvecMelangeMinusculeMajuscule};
  const TypeModesGestionDoubleAuthentification modes{M::MGDA_Inactive, M::MGDA_NotificationSeulement,
                                                     M::MGDA_SaisieCodePIN};
  for (G genre : {G::GIAU_Administratif, G::GIAU_Appariteur, G::GIAU_Contact, G::GIAU_Eleve, G::GIAU_Professeur,
                  G::GIAU_Responsable, G::GIAU_MaitreDeStage}) {
    // An existing policy is never touched, so settings changed since then survive. If six of the
    // seven kinds have one, a single policy is created.
    if (FBaseXi->PolitiqueSecurite()->ExistePolitique(genre)) continue;
    FBaseXi->GetServicePolitiqueSecurite()->CreerPolitiqueSecurite(
        genre, 12, options, false, 365, TypePolitiqueChangementMotDePassePerime::PCMPP_ForcerChangement, true, modes,
        true, false);
  }
}

} // namespace Quorlin
