/*
 * Converts functional rights between three forms and works out which ones a group or an
 * administrator holds. Callers see a record of flags, the calculations use a set of bits, and a
 * group's article stores bytes. BitsDesDrapeaux links flags to bits, so its order must follow the
 * record's flags. Stored rights are cut down, when read, to the ceiling for the group's
 * authorisation. An administrator's rights come from his super administrator function, or else
 * from his group on the data server.
 */
#include "userbase/rights/DroitsFonctionnels.h"

#include "userbase/BaseXiUTI.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_AffectationUtilisateur.h"

namespace Quorlin {

namespace {

// Flag n carries bit BitsDesDrapeaux[n].
constexpr std::array<int16_t, NombreDroitsFonctionnelsAdmin> BitsDesDrapeaux = {
    1,   3,   4,   5,   100, 102, 101, 50,  51,  52,  53,  6,   7,   8,   9,   10,  11,  192, 182, 181,
    12,  13,  14,  15,  16,  17,  18,  19,  20,  190, 21,  22,  23,  24,  25,  26,  27,  33,  28,  103,
    55,  30,  31,  32,  56,  57,  58,  59,  34,  35,  42,  67,  60,  68,  61,  62,  63,  64,  65,  36,
    37,  38,  39,  40,  191, 66,  41,  69,  43,  44,  45,  46,  153, 47,  70,  48,  49,  71,  72,  85,
    151, 73,  152, 74,  154, 155, 156, 157, 158, 159, 160, 161, 75,  76,  77,  78,  79,  162, 163, 164,
    80,  165, 166, 81,  167, 168, 169, 170, 82,  171, 172, 220, 173, 174, 175, 104, 83,  176, 179, 177,
    178, 84,  -1,  -1,  184, 185, 186, 187, 188, 189, 86,  87,  193, 194, 195};

} // namespace

// ADrapeau must lie between 0 and NombreDroitsFonctionnelsAdmin - 1, as the index is not checked.
// Flag 4 gives bit 100, for example; -1 means that the flag has no bit, so callers test for it
// before converting to size_t, where it would become a huge position.
int BitDuDroitFonctionnel(int ADrapeau) { return BitsDesDrapeaux[static_cast<size_t>(ADrapeau)]; }

// Both ends of an interval are included, so {185, 185} sets one bit. A pair whose first number is
// greater than its last sets nothing.
EnsembleDroitsFonctionnels EnsembleDeBits(std::initializer_list<std::pair<int, int>> AIntervalles) {
  EnsembleDroitsFonctionnels e;
  for (const auto& [premier, dernier] : AIntervalles)
    for (int b = premier; b <= dernier; ++b) e.set(static_cast<size_t>(b));
  return e;
}

// Differs from PlafondModification only by bit 220. Bits 100 to 104 are in neither, although
// PlafondRestreint has them, so the ceilings are not nested.
const EnsembleDroitsFonctionnels& PlafondAdministration() {
  static const EnsembleDroitsFonctionnels e = EnsembleDeBits({{1, 87}, {150, 195}, {220, 220}});
  return e;
}
const EnsembleDroitsFonctionnels& PlafondModification() {
  static const EnsembleDroitsFonctionnels e = EnsembleDeBits({{1, 87}, {150, 195}});
  return e;
}
const EnsembleDroitsFonctionnels& PlafondRestreint() {
  static const EnsembleDroitsFonctionnels e = EnsembleDeBits({{50, 58}, {60, 87}, {100, 104}, {185, 185}});
  return e;
}
const EnsembleDroitsFonctionnels& DroitsInitiauxModification() {
  static const EnsembleDroitsFonctionnels e =
      EnsembleDeBits({{1, 33},    {38, 40},   {42, 65},   {67, 71},   {73, 73},   {75, 87},   {150, 153},
                      {155, 161}, {164, 172}, {175, 178}, {180, 180}, {183, 183}, {190, 192}, {194, 194}});
  return e;
}
const EnsembleDroitsFonctionnels& DroitsInitiauxConsultation() {
  static const EnsembleDroitsFonctionnels e =
      EnsembleDeBits({{50, 55}, {62, 65}, {67, 71}, {75, 87}, {100, 104}, {185, 185}});
  return e;
}

// A flag without a bit is dropped even when it is set, so it comes back false after a conversion
// to a set and back.
EnsembleDroitsFonctionnels EnsembleDroitsFonctionnelsDeRecord(const TypeDroitsFonctionnelsAdmin& ADroits) {
  EnsembleDroitsFonctionnels e;
  for (int d = 0; d < NombreDroitsFonctionnelsAdmin; ++d)
    if (ADroits[d] && BitDuDroitFonctionnel(d) >= 0) e.set(static_cast<size_t>(BitDuDroitFonctionnel(d)));
  return e;
}

// A bit that no flag carries is lost here. Bit 2, for example, is within PlafondModification but
// has no entry in BitsDesDrapeaux, so it does not survive a passage through the record.
TypeDroitsFonctionnelsAdmin RecordDeEnsembleDroitsFonctionnels(const EnsembleDroitsFonctionnels& AEnsemble) {
  TypeDroitsFonctionnelsAdmin r;
  for (int d = 0; d < NombreDroitsFonctionnelsAdmin; ++d)
    r[d] = BitDuDroitFonctionnel(d) >= 0 && AEnsemble.test(static_cast<size_t>(BitDuDroitFonctionnel(d)));
  return r;
}

EnsembleDroitsFonctionnels EnsembleDroitsParDefautGroupe(uint8_t ASelecteur) {
  switch (ASelecteur) {
    case 0: return PlafondModification();
    case 1: return DroitsInitiauxModification();
    default: return DroitsInitiauxConsultation();
  }
}

// Bit b goes to byte b / 8, lowest bit first: bit 100 sets 0x10 in byte 12, since 100 = 12 * 8 +
// 4. EnsembleDroitsFonctionnelsDeOctets reads the same layout, so the two must change together.
TBytes OctetsDeEnsembleDroitsFonctionnels(const EnsembleDroitsFonctionnels& AEnsemble) {
  TBytes octets(32, 0);
  for (size_t b = 0; b < 256; ++b)
    if (AEnsemble.test(b)) octets[b / 8] = static_cast<uint8_t>(octets[b / 8] | (1u << (b % 8)));
  return octets;
}

EnsembleDroitsFonctionnels EnsembleDroitsFonctionnelsDeOctets(const TBytes& AOctets) {
  EnsembleDroitsFonctionnels e;
  // A short array is accepted: with 10 bytes only bits 0 to 79 can be set, and the rest stay
  // clear. Bytes after the 32nd are ignored.
  for (size_t b = 0; b < 256 && b / 8 < AOctets.size(); ++b)
    if ((AOctets[b / 8] >> (b % 8)) & 1) e.set(b);
  return e;
}

// --- TGestionDroitsFonctionnelsAdmin ---------------------------------------------------------------

EnsembleDroitsFonctionnels TGestionDroitsFonctionnelsAdmin::EnsembleDroitsGroupe(uint32_t ANumeroGroupe) {
  TBaseXiUTI* base = FAccesseurBase ? FAccesseurBase->GetBaseUTI() : nullptr;
  TXiGroupeUtilisateurs* groupes = base ? base->GroupeUtilisateurs() : nullptr;
  if (!groupes) return EnsembleDroitsFonctionnels().set().reset(0) & PlafondModification();
  TypeGroupeUtilisateurs groupe;
  // A group that cannot be read has no rights: the set is empty before the ceiling is applied.
  if (!groupes->TryGetArticle(ANumeroGroupe, groupe)) return EnsembleDroitsFonctionnels() & PlafondRestreint();
  const EnsembleDroitsFonctionnels stocke = EnsembleDroitsFonctionnelsDeOctets(groupe.Droits);
  // The article keeps its bits; only the answer is limited. If bits 100 and 220 are stored,
  // GA_Admin yields 220, GA_Modif neither, and the default case 100.
  switch (groupe.Autorisations) {
    case TypeGenreAutorisation::GA_Admin: return stocke & PlafondAdministration();
    case TypeGenreAutorisation::GA_Modif: return stocke & PlafondModification();
    default: return stocke & PlafondRestreint();
  }
}

void TGestionDroitsFonctionnelsAdmin::GetDroitsGroupe(TypeDroitsFonctionnelsAdmin& ADroits, uint32_t ANumeroGroupe) {
  ADroits = RecordDeEnsembleDroitsFonctionnels(EnsembleDroitsGroupe(ANumeroGroupe));
}

// No ceiling is applied here, so rights beyond the group's authorisation are passed to the service
// and filtered by EnsembleDroitsGroupe when read. False covers a missing base, a missing service
// and a std::exception raised on the way, without telling them apart.
bool TGestionDroitsFonctionnelsAdmin::EnregistrerDroitsGroupe(uint32_t ANumeroGroupe,
                                                              const TypeDroitsFonctionnelsAdmin& ADroits) {
  try {
    TBaseXiUTI* base = FAccesseurBase ? FAccesseurBase->GetBaseUTI() : nullptr;
    if (!base) return false;
    TRef<IServiceGroupeUtilisateurs> service =
        Supports<IServiceGroupeUtilisateurs>(base->GetService(IServiceGroupeUtilisateurs::IID));
    if (!service) return false;
    service->ModifierDroits(ANumeroGroupe,
                            OctetsDeEnsembleDroitsFonctionnels(EnsembleDroitsFonctionnelsDeRecord(ADroits)));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

void TGestionDroitsFonctionnelsAdmin::GetDroitsAdministrateur(TypeDroitsFonctionnelsAdmin& ADroits,
                                                              uint32_t ANumeroUtilisateur,
                                                              uint32_t ANumeroServeurDonnees) {
  TBaseXiUTI* base = FAccesseurBase ? FAccesseurBase->GetBaseUTI() : nullptr;
  // Tested before the assignment, so a super administrator's group never reduces his rights. He
  // gets the flags whose bits are in PlafondAdministration, which leaves out flag 4, whose bit is
  // 100.
  if (base && base->Utilisateur()->GetFonctionsUtilisateur(ANumeroUtilisateur).Contient(
                  TypeFonctionUtilisateur::FU_SuperAdministrateur)) {
    ADroits = RecordDeEnsembleDroitsFonctionnels(PlafondAdministration());
    return;
  }
  TypeAffectationUtilisateur affectation;
  const uint32_t groupe =
      base && base->AffectationUtilisateur()->LireAffectation(ANumeroUtilisateur, ANumeroServeurDonnees, affectation)
          ? affectation.NumeroGroupeUtilisateurs
          : 0;
  // The group's rights pass through its own ceiling in GetDroitsGroupe.
  if (groupe) GetDroitsGroupe(ADroits, groupe);
  else ADroits = RecordDeEnsembleDroitsFonctionnels(PlafondModification());
}

bool TGestionnaireDroitModifMdPUtilisateurVN::PeutModifierMotDePasse(uint32_t ANumeroAdministrateur,
                                                                     uint32_t ANumeroServeurDonnees) {
  if (!FGestion) return false;
  TypeDroitsFonctionnelsAdmin droits;
  FGestion->GetDroitsAdministrateur(droits, ANumeroAdministrateur, ANumeroServeurDonnees);
  // The index is the flag's place in the record, not a bit number of the set.
  return droits[DroitFonctionnelModifierMotDePasse];
}

} // namespace Quorlin
