/*
 * Guards the protected user groups and finds groups by name, authorisation or origin. Both
 * permission checks consult one set of protected numbers, and naming the administrators' group
 * adds its number to that set. The named number is hooked to the table's transactions, while the
 * set is not. Each index lookup fills just the field it searches on in a blank key.
 */
#include "userbase/TableUTI_GroupeUtilisateurs.h"

namespace Quorlin {

namespace {
// In seconds, like DelaiDeconnexion: 7200 is two hours.
constexpr uint32_t DelaiDeconnexionGroupeParDefaut = 7200;
}

TXiGroupeUtilisateurs::TXiGroupeUtilisateurs(uint32_t AOptionsBaseUTI) : FOptionsBaseUTI(AOptionsBaseUTI) {
  // The hook takes the address of the field, which is how the named group follows a rollback.
  AjouterHook(new DetailBaseUti::THookEtatTable<uint32_t>(this, &FNumeroGroupeAdministrateur));
}

bool TXiGroupeUtilisateurs::ModificationAutorisee(uint32_t ANumero) {
  // Protection can only refuse what the base class would allow; it never grants anything.
  return TXiGroupeUtilisateurs_Base::ModificationAutorisee(ANumero) && !FNumerosProteges.Contient(ANumero);
}

bool TXiGroupeUtilisateurs::SuppressionAutorisee(uint32_t ANumero) {
  return TXiGroupeUtilisateurs_Base::SuppressionAutorisee(ANumero) && !FNumerosProteges.Contient(ANumero);
}

void TXiGroupeUtilisateurs::Vider() {
  TXiGroupeUtilisateurs_Base::Vider();
  // Comes before the hooked field changes, the same order as in DefinirGroupeAdministrateur.
  ConcretiserTransaction();
  FNumeroGroupeAdministrateur = 0;
}

void TXiGroupeUtilisateurs::InitialiserArticle(void* AContenu) {
  TXiGroupeUtilisateurs_Base::InitialiserArticle(AContenu);
  auto& g = *static_cast<TypeGroupeUtilisateurs*>(AContenu);
  // The struct's own default is GA_Admin; a new group starts with GA_Modif instead.
  g.Autorisations = TypeGenreAutorisation::GA_Modif;
  g.DeconnexionAuto = false;
  g.DelaiDeconnexion = DelaiDeconnexionGroupeParDefaut;
  g.Synchronise = true;
  g.OrigineCreation = TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur;
}

TypeModeIndexation TXiGroupeUtilisateurs::DeclIndexOrigineCreation(const TypeGroupeUtilisateurs& AGroupe) {
  // Groups made by users stay out of the index, so many can share that origin, whereas a second
  // OCGU_Medecin group would clash with the first.
  return AGroupe.OrigineCreation == TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur
             ? TypeModeIndexation::modeNonIndexe
             : TypeModeIndexation::modeUnique;
}

void TXiGroupeUtilisateurs::ProtegerGroupe(uint32_t ANumero) { FNumerosProteges.Ajouter(ANumero); }

void TXiGroupeUtilisateurs::DefinirGroupeAdministrateur(uint32_t ANumero) {
  if (!(FOptionsBaseUTI & OptionBaseUTIGroupeAdministrateurUnique))
    throw Exception(Res(RS_AppelInterditDansCeContexte));
  ConcretiserTransaction();
  FNumeroGroupeAdministrateur = ANumero;
  // Protections add up: naming group 5 and then group 8 leaves both protected.
  ProtegerGroupe(ANumero);
}

uint32_t TXiGroupeUtilisateurs::GetNumeroGroupeAdministrateur() const {
  // With the option set, the answer is 0 until a group has been named, even if groups with
  // GA_Admin exist.
  if (FOptionsBaseUTI & OptionBaseUTIGroupeAdministrateurUnique) return FNumeroGroupeAdministrateur;
  const auto admins = NumerosParAutorisation(TypeGenreAutorisation::GA_Admin);
  return admins.empty() ? 0 : admins.front();
}

bool TXiGroupeUtilisateurs::EstGroupeAdministrateur(uint32_t ANumero) const {
  return Get(ANumero).Autorisations == TypeGenreAutorisation::GA_Admin;
}

uint32_t TXiGroupeUtilisateurs::NumeroParNom(const String& ANom) const {
  TypeGroupeUtilisateurs cle;
  cle.Nom = ANom;
  return FIndexNom.ChercherNumero(cle);
}

std::vector<uint32_t> TXiGroupeUtilisateurs::NumerosParAutorisation(TypeGenreAutorisation AAutorisation) const {
  TypeGroupeUtilisateurs cle;
  cle.Autorisations = AAutorisation;
  // Level 1 compares Autorisations alone; Nom, the second field of the index, then gives the
  // order.
  return FIndexAutorisation.ChercherNumeros(cle, 1);
}

uint32_t TXiGroupeUtilisateurs::NumeroParOrigineCreation(TypeOrigineCreationGroupeUtilisateur AOrigine) const {
  // This origin is not indexed and may belong to many groups, so no single number could answer.
  if (AOrigine == TypeOrigineCreationGroupeUtilisateur::OCGU_Utilisateur) return 0;
  TypeGroupeUtilisateurs cle;
  cle.OrigineCreation = AOrigine;
  return FIndexOrigine.ChercherNumero(cle);
}

} // namespace Quorlin
