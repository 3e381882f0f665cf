/*
 * Shows one section of profile rights as a list of headings, rights and sub-rights, with tick
 * states computed over the selected profiles, and writes the user's ticks back to those profiles.
 * The context and a section must be set before the lines are built, because a line carries only a
 * value's position and is read against the section in force. No state is cached between calls:
 * states are recomputed from the stored rights whenever needed. After a change, the altered lines
 * are gathered, applied profile by profile, saved, and the list is refreshed to show what was
 * really stored.
 */
#include "console/users/profils/ContenuAutorisationUtilisateur.h"

#include "common/foundation/InformationApplication.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"
#include "userbase/TableUTI_GroupeUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

#include <algorithm>

namespace Quorlin {

namespace {

using O = TypeOptionCliquabiliteLigne;
using EC = TypeEtatCoche;
using Cat = TCatalogueAutorisations;

// These are positions in the catalogue's category lists, and the value constants below are
// positions in its enumerations. Reordering either in the catalogue would shift these rules to
// other lines without any compile error.
constexpr int32_t SectionGroupesTravail = 0;
constexpr int32_t SectionAdministration = 1;
constexpr int32_t SectionConsultationEnseignants = 2;
constexpr int32_t SectionConsultationHoraire = 6;
constexpr int32_t SectionCours = 8;
// "Consulter les enseignants (liste, emplois du temps...)".
constexpr int32_t ValeurConsultationEnseignants = 0;
// The teachers' lines of the consultation hours section.
constexpr int32_t ValeursHoraireEnseignants[] = {2, 6, 10};
// "Gérer les salles dans les cours" in the courses section.
constexpr int32_t ValeurEnteteSallesCours = 6;
// "Autoriser la consultation d'une base enregistrée sur le poste".
constexpr int32_t DroitConsultationAutreBase = 179;

// Value positions within one section's enumeration, not stored right numbers.
struct TypeLignesImage {
  int32_t Section;
  std::vector<int32_t> Valeurs;
};

// The rights that also hold for the Espace Secrétariat, by section.
const std::vector<TypeLignesImage>& LignesEspaceSecretariat(TypeGenreSection AGenre) {
  // Built once on the first call, so the returned reference stays valid for the rest of the
  // program.
  static const std::vector<TypeLignesImage> modification = {
      {0, {0, 1, 2, 3, 4, 5, 6}}, {4, {2}},  {5, {2}},  {7, {2}},
      {8, {1, 2, 3, 4, 5, 7, 10, 11, 13}},   {9, {18}}, {10, {16}},
      {11, {1, 2, 3, 4, 5, 6, 8, 9}},        {13, {0, 1, 3, 4}}, {14, {15, 16}}};
  static const std::vector<TypeLignesImage> consultation = {
      {0, {0, 1, 2, 3, 4, 5, 6}}, {6, {15}}, {7, {0, 1}}, {9, {5}}};
  // Administration shares the modification table, since both kinds use the same section numbers
  // here.
  return AGenre == TypeGenreSection::Consultation ? consultation : modification;
}

// The first entry for the section decides alone, so a section must have a single entry in each
// table. In consultation, section 9 with value 5 gives true and with value 4 false; section 1 has
// no entry and gives false.
bool AvecImageEspaceSecretariat(TypeGenreSection AGenre, int32_t ASection, int32_t AValeur) {
  for (const TypeLignesImage& l : LignesEspaceSecretariat(AGenre))
    if (l.Section == ASection) return std::find(l.Valeurs.begin(), l.Valeurs.end(), AValeur) != l.Valeurs.end();
  return false;
}

bool EstLigneHoraireEnseignant(int32_t AValeur) {
  return std::find(std::begin(ValeursHoraireEnseignants), std::end(ValeursHoraireEnseignants), AValeur) !=
         std::end(ValeursHoraireEnseignants);
}

} // namespace

TContenuAutorisationUtilisateur::TContenuAutorisationUtilisateur(IInformationApplication* AInformationApplication,
                                                                 bool AEstSuperAdministrateur)
    : FInformationApplication(AInformationApplication), FEstSuperAdministrateur(AEstSuperAdministrateur) {}

void TContenuAutorisationUtilisateur::SetImages(TQLPngImage* AImageInfos, TQLPngImage* AImageAttention,
                                                TQLPngImage* AImageEspaceSecretariat) {
  FImageInfos = AImageInfos;
  FImageAttention = AImageAttention;
  FImageEspaceSecretariat = AImageEspaceSecretariat;
}

// The base and the rights manager are kept as plain pointers, so they must outlive their use here.
// The profile list is copied, and its order matters: the first profile decides the locks in
// GetCliquabiliteDroit.
void TContenuAutorisationUtilisateur::SetContexte(IGestionBaseUtilisateurs* AAccesBase,
                                                  IGestionDroitsFonctionnelsAdmin* AGestionDroits,
                                                  const std::vector<uint32_t>& AProfilsSelectionnes,
                                                  bool AEstSuperAdministrateur) {
  FAccesBase = AAccesBase;
  FGestionDroitsFonctionnels = AGestionDroits;
  FProfilsSelectionnes = AProfilsSelectionnes;
  FEstSuperAdministrateur = AEstSuperAdministrateur;
}

// Administration and modification share one section number, while consultation has its own because
// its category list is shorter. Going to consultation and back therefore leaves the other number
// untouched. Setting a section does not rebuild the lines.
void TContenuAutorisationUtilisateur::SetSectionAdministration(uint8_t ASection) {
  FGenreSection = TypeGenreSection::Administration;
  FSectionModification = ASection;
}

void TContenuAutorisationUtilisateur::SetSectionModification(uint8_t ASection) {
  FGenreSection = TypeGenreSection::Modification;
  FSectionModification = ASection;
}

void TContenuAutorisationUtilisateur::SetSectionConsultation(uint8_t ASection) {
  FGenreSection = TypeGenreSection::Consultation;
  FSectionConsultation = ASection;
}

int32_t TContenuAutorisationUtilisateur::Section() const {
  return FGenreSection == TypeGenreSection::Consultation ? FSectionConsultation : FSectionModification;
}

TypeEnumerationUA TContenuAutorisationUtilisateur::Enumeration() const {
  return Cat::EnumerationDeSection(FGenreSection, Section());
}

// Reads the rights afresh on each call, so a caller sees what has just been saved. A profile that
// can no longer be read is skipped, and without a base or rights manager the result is empty;
// callers then treat the rights as unticked.
std::vector<std::pair<uint32_t, EnsembleDroitsFonctionnels>> TContenuAutorisationUtilisateur::DroitsSelection() {
  std::vector<std::pair<uint32_t, EnsembleDroitsFonctionnels>> r;
  if (!FAccesBase || !FGestionDroitsFonctionnels) return r;
  TXiGroupeUtilisateurs* profils = FAccesBase->BaseXiUTI()->GroupeUtilisateurs();
  for (uint32_t p : FProfilsSelectionnes) {
    TypeGroupeUtilisateurs profil;
    if (!profils->Lire(p, profil)) continue;
    TypeDroitsFonctionnelsAdmin droits;
    FGestionDroitsFonctionnels->GetDroitsGroupe(droits, p);
    r.emplace_back(p, EnsembleDroitsFonctionnelsDeRecord(droits));
  }
  return r;
}

// Merges the selection into one state. The first profile sets it, and a later one that disagrees
// makes it mixed; mixed matches neither condition, so it stays. Rights held as yes, no, yes give
// ticked, mixed, mixed. Headings and an empty selection give unticked.
TypeEtatCoche TContenuAutorisationUtilisateur::EtatDroit(TypeEnumerationUA AEnum, int32_t AValeur) {
  if (Cat::Droit(AEnum, AValeur) < 0) return EC::cEtatDecoche;
  EC etat = EC::cEtatDecoche;
  bool premier = true;
  for (const auto& [profil, droits] : DroitsSelection()) {
    const bool tient = Cat::Lire(AEnum, AValeur, droits);
    if (premier) {
      etat = tient ? EC::cEtatCoche : EC::cEtatDecoche;
      premier = false;
    } else if ((tient && etat == EC::cEtatDecoche) || (!tient && etat == EC::cEtatCoche)) {
      etat = EC::cEtatMixte;
    }
  }
  return etat;
}

TypeEtatCoche TContenuAutorisationUtilisateur::GetEtatDroit(int32_t AValeur) {
  return EtatDroit(Enumeration(), AValeur);
}

// Uses the base without a null check, so the caller must have tested FAccesBase first.
bool TContenuAutorisationUtilisateur::ProfilAvecAffectations(uint32_t AProfil) {
  return !FAccesBase->BaseXiUTI()->AffectationUtilisateur()->NumerosParGroupe(AProfil).empty();
}

bool TContenuAutorisationUtilisateur::EstMonoposte() {
  return FInformationApplication && FInformationApplication->GetGenre() == TypeGenreApplicationQuorlin::GAQ_Monoposte;
}

// A heading has right -1 and so never matches. The test goes by stored right number rather than by
// position, so it holds for both the administration and the modification enumeration.
bool TContenuAutorisationUtilisateur::EstLigneBaseLocale(int32_t AValeur) const {
  return FGenreSection != TypeGenreSection::Consultation && Section() == SectionAdministration &&
         Cat::Droit(Enumeration(), AValeur) == DroitConsultationAutreBase;
}

// Combines the locks in a fixed order: the profile's kind and assignments, the dependency of the
// teacher hours on the teachers' consultation right, and last the single-station rule, which
// overrides the others.
TypeCliquabiliteLigne TContenuAutorisationUtilisateur::GetCliquabiliteDroit(int32_t AValeur) {
  TypeCliquabiliteLigne r;
  TypeGroupeUtilisateurs premier;
  // Only the first selected profile is examined. If the selection is empty or that profile cannot
  // be read, no lock comes from the profile itself, but the two rules further down still apply.
  const bool avecProfil = FAccesBase && !FProfilsSelectionnes.empty() &&
                          FAccesBase->BaseXiUTI()->GroupeUtilisateurs()->Lire(FProfilsSelectionnes.front(), premier);
  if (avecProfil) {
    if (premier.Autorisations == TypeGenreAutorisation::GA_Admin) {
      // Only a super administrator may give or take the password right of
      // an administration profile.
      const bool motDePasse = FGenreSection == TypeGenreSection::Administration &&
                              Section() == SectionAdministration &&
                              Cat::NomValeur(Enumeration(), AValeur) == u"TUAAAdm_Mdp";
      // Every other right of an administration profile is locked, even for a super administrator.
      // For other kinds, the lock applies only when the user is not a super administrator and the
      // profile has users assigned to it.
      if (!(motDePasse && FEstSuperAdministrateur)) r.Inclure(O::cSelectionImposee);
    } else if (!FEstSuperAdministrateur && ProfilAvecAffectations(premier.Ident)) {
      r.Inclure(O::cSelectionImposee);
    }
  }
  // A mixed state locks these lines too: with two profiles of which one may consult teachers,
  // values 2, 6 and 10 stay locked until both may.
  if (FGenreSection == TypeGenreSection::Consultation && Section() == SectionConsultationHoraire &&
      EstLigneHoraireEnseignant(AValeur) &&
      EtatDroit(TypeEnumerationUA::TypeUA_Consult_Ens, ValeurConsultationEnseignants) != EC::cEtatCoche)
    r.Inclure(O::cSelectionImposee);
  // Replaces the whole set instead of adding to it, so a lock set above is dropped and the line is
  // simply not selectable.
  if (EstLigneBaseLocale(AValeur) && EstMonoposte()) r = TypeCliquabiliteLigne{O::cNonSelectionnable};
  return r;
}

// Walks the enumeration in declaration order, which is also the display order. Each right line
// asks for its own lock and state, and each of those reads the profiles again.
void TContenuAutorisationUtilisateur::CreerLignes() {
  TTableAffBalaise* table = GetTableAffBalaise();
  const TypeEnumerationUA e = Enumeration();
  // Carried into each sub-right line as its parent, which AppliquerCoche reads back from
  // ComplementRef. With a right at value 3 and sub-rights at 4 and 5, both receive 3. The
  // catalogue must therefore declare a right before its sub-rights.
  int32_t dernierDroit = 0;
  for (int32_t v = 0; v < Cat::NombreValeurs(e); ++v) {
    switch (Cat::Structure(e, v)) {
      case TypeStructureValeurUA::Entete:
        table->AjouterLigne(cGenreLigneEnteteDroits, uint32_t(v), 0, 0,
                            {O::cNonSelectionnable, O::cCategorie, O::cDeployee, O::cCumulableSiCheck},
                            EC::cEtatDecoche, TypeSelectionLigne::cSelectionInitiale);
        break;
      case TypeStructureValeurUA::SousDroit:
        table->AjouterLigne(cGenreLigneSousDroit, uint32_t(v), uint32_t(dernierDroit), 2, GetCliquabiliteDroit(v),
                            GetEtatDroit(v), TypeSelectionLigne::cSelectionInitiale);
        break;
      case TypeStructureValeurUA::Droit:
        table->AjouterLigne(cGenreLigneDroit, uint32_t(v), 0, 1, GetCliquabiliteDroit(v), GetEtatDroit(v),
                            TypeSelectionLigne::cSelectionInitiale);
        dernierDroit = v;
        break;
    }
  }
}

void TContenuAutorisationUtilisateur::GetTexteChamp(String& ATexte, uint32_t, const TypeContenuLigne& ALigne,
                                                    int32_t) {
  ATexte = Cat::Texte(Enumeration(), int32_t(ALigne.NumeroRef));
}

String TContenuAutorisationUtilisateur::GetTitreColonne(TListeSelec*, int32_t, TypeLigneTitre) {
  return Cat::TitreSection(FGenreSection, Section());
}

// The indentation repeats the levels given in CreerLignes. Grey text is kept for lines that are
// not selectable; lines whose selection is imposed keep their usual colour.
bool TContenuAutorisationUtilisateur::RemplirOptionsLigne(TListeSelec*, uint32_t, const TypeContenuLigne& ALigne,
                                                          int32_t, int32_t, TypeOptionsAffichageCellule& AOptions) {
  if (ALigne.GenreLigne == cGenreLigneEnteteDroits)
    AOptions.InitCumul(1, false);
  else
    AOptions.Indentation = ALigne.GenreLigne == cGenreLigneSousDroit ? 2 : 1;
  if (ALigne.GenreLigne != cGenreLigneEnteteDroits &&
      GetCliquabiliteDroit(int32_t(ALigne.NumeroRef)).Contient(O::cNonSelectionnable))
    AOptions.FontColor = TColor(0x808080);
  return true;
}

// Returns null both for a line without an image and for one whose image was never supplied, so
// callers comparing the result with a field must also check that the field is not null.
TQLPngImage* TContenuAutorisationUtilisateur::ImageDeLigne(const TypeContenuLigne& ALigne) const {
  const int32_t v = int32_t(ALigne.NumeroRef);
  if (FGenreSection != TypeGenreSection::Consultation && Section() == SectionCours &&
      ALigne.GenreLigne == cGenreLigneEnteteDroits && v == ValeurEnteteSallesCours)
    return FImageInfos;
  if (ALigne.GenreLigne != cGenreLigneEnteteDroits && AvecImageEspaceSecretariat(FGenreSection, Section(), v))
    return FImageEspaceSecretariat;
  return nullptr;
}

TQLPngImage* TContenuAutorisationUtilisateur::GetImageLigne(TListeSelec*, uint32_t, const TypeContenuLigne& ALigne,
                                                            int32_t, int32_t,
                                                            TypeOptionsAffichageImageCellule& AOptionsImage) {
  TQLPngImage* image = ImageDeLigne(ALigne);
  if (image) AOptionsImage.HAlign = taRightJustify;
  return image;
}

// Explains a lock set by GetCliquabiliteDroit. Its conditions repeat the ones there and must
// change with them, or a locked line would lose its explanation. An empty text means there is
// nothing to force.
String TContenuAutorisationUtilisateur::HintForceLigne(const TypeContenuLigne& ALigne) {
  const int32_t v = int32_t(ALigne.NumeroRef);
  if (EstLigneBaseLocale(v) && EstMonoposte()) return Res(RS_HintMonoposte);
  if (FGenreSection == TypeGenreSection::Consultation && Section() == SectionConsultationHoraire &&
      EstLigneHoraireEnseignant(v) &&
      EtatDroit(TypeEnumerationUA::TypeUA_Consult_Ens, ValeurConsultationEnseignants) != EC::cEtatCoche)
    return Res(RS_HintSansConsultationEnseignants);
  return {};
}

void TContenuAutorisationUtilisateur::GetHintLigne(String& ATexte, TListeSelec* AListe, uint32_t ANumero,
                                                   const TypeContenuLigne& ALigne, int32_t AColonne,
                                                   int32_t AElement, bool& AForcer) {
  // The inherited hint comes first, so that a forced text replaces it and a line without one keeps
  // it. A lock's explanation takes precedence over the image's.
  TContenuSelecBalaise::GetHintLigne(ATexte, AListe, ANumero, ALigne, AColonne, AElement, AForcer);
  const String force = HintForceLigne(ALigne);
  if (!force.empty()) {
    ATexte = force;
    AForcer = true;
  } else if (ImageDeLigne(ALigne) == FImageEspaceSecretariat && FImageEspaceSecretariat) {
    ATexte = Res(RS_HintEspaceSecretariat);
    AForcer = true;
  } else if (ImageDeLigne(ALigne) == FImageInfos && FImageInfos) {
    ATexte = Res(RS_HintSallesNonLimitees);
    AForcer = true;
  }
}

// Changes only the set passed in; the caller saves it. The state tested is that of the whole
// stored selection, not of ADroits, so a mixed right goes through in either direction.
void TContenuAutorisationUtilisateur::AppliquerDroit(int32_t AValeur, bool AValeurDroit,
                                                     EnsembleDroitsFonctionnels& ADroits) {
  const TypeEnumerationUA e = Enumeration();
  const EC etat = EtatDroit(e, AValeur);
  if ((AValeurDroit && etat == EC::cEtatCoche) || (!AValeurDroit && etat == EC::cEtatDecoche)) return;
  // The kind is not tested, so section 0 follows this rule in each of them. With two profiles,
  // right 0 may be cleared if both hold right 1; if only one does, right 1 is mixed, and the
  // request is refused with ADroits unchanged.
  if (!AValeurDroit && Section() == SectionGroupesTravail) {
    // Every selected profile keeps one of the work-group rights: one may
    // go only while another is held by all.
    bool autre = false;
    for (int32_t w = 0; w < Cat::NombreValeurs(e) && !autre; ++w)
      autre = w != AValeur && EtatDroit(e, w) == EC::cEtatCoche;
    if (!autre) return;
  }
  Cat::Ecrire(e, AValeur, AValeurDroit, ADroits);
}

// Applies one line's tick to each selected profile and saves each profile before the next one is
// handled, so EtatDroit sees the earlier saves.
void TContenuAutorisationUtilisateur::AppliquerCoche(const TypeContenuLigne& ALigne, bool AValeur) {
  if (!FGestionDroitsFonctionnels) return;
  const TypeEnumerationUA e = Enumeration();
  const int32_t v = int32_t(ALigne.NumeroRef);
  // The list of profiles and rights is read once, before the first save; each turn then works on
  // its own copy of one profile's rights.
  for (const auto& [profil, lus] : DroitsSelection()) {
    EnsembleDroitsFonctionnels droits = lus;
    AppliquerDroit(v, AValeur, droits);
    if (ALigne.GenreLigne == cGenreLigneDroit && !AValeur) {
      // Sub-rights directly follow their right, so the loop stops at the next right or heading.
      // Clearing a right at 3 followed by sub-rights at 4 and 5 clears both, so none stays set
      // without its parent.
      for (int32_t w = v + 1; w < Cat::NombreValeurs(e) && Cat::Structure(e, w) == TypeStructureValeurUA::SousDroit;
           ++w)
        if (EtatDroit(e, w) != EC::cEtatDecoche) AppliquerDroit(w, false, droits);
    }
    if (ALigne.GenreLigne == cGenreLigneSousDroit && AValeur &&
        EtatDroit(e, int32_t(ALigne.ComplementRef)) == EC::cEtatDecoche)
      AppliquerDroit(int32_t(ALigne.ComplementRef), true, droits);
    // A refusal leaves the profile as the controller holds it; the
    // rebuilt lines show that.
    FGestionDroitsFonctionnels->EnregistrerDroitsGroupe(profil, RecordDeEnsembleDroitsFonctionnels(droits));
  }
}

void TContenuAutorisationUtilisateur::ApresChangementEtat(TListeSelec* AListe) {
  TContenuSelecBalaise::ApresChangementEtat(AListe);
  // A call arriving while ticks are being written is ignored, so the same lines are not applied
  // again halfway through.
  if (FApplicationEnCours) return;
  std::vector<TypeContenuLigne> coches, decoches;
  TXiTableAffListeSelec<TypeContenuLigne>& xi = FTable->Table();
  for (const uint32_t n : xi.GetNumeros()) {
    TypeContenuLigne ligne;
    if (!xi.Lire(n, ligne)) continue;
    if (ligne.GenreLigne == cGenreLigneEnteteDroits) continue;
    // Comparing with the initial state keeps only real changes. A mixed line counts as changed
    // whether it is now ticked or unticked, since some profiles then differ from the choice.
    if (ligne.Selection == TypeSelectionLigne::cSelectionPlus && ligne.CheckInitiale != EC::cEtatCoche)
      coches.push_back(ligne);
    else if (ligne.Selection == TypeSelectionLigne::cSelectionMoins && ligne.CheckInitiale != EC::cEtatDecoche)
      decoches.push_back(ligne);
  }
  if (coches.empty() && decoches.empty()) return;
  FApplicationEnCours = true;
  // Ticks go before unticks because of the work-group rule. When the user swaps right 0 for right
  // 1 in one go, right 1 is already saved when right 0 is cleared, so the removal is accepted; the
  // reverse order would refuse it.
  for (const TypeContenuLigne& l : coches) AppliquerCoche(l, true);
  for (const TypeContenuLigne& l : decoches) AppliquerCoche(l, false);
  FApplicationEnCours = false;
  // The states are read again from the profiles.
  if (AListe) AListe->Actualiser(false);
}

} // namespace Quorlin
