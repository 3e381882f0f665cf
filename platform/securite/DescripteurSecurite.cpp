#include "platform/securite/DescripteurSecurite.h"

#include <cerrno>
#include <iterator>

namespace Quorlin {

namespace {

// Account aliases of the SDDL syntax; those missing from the three lists
// below name nobody who can reach a local object.
constexpr StringView GAlias[] = {
    u"AA", u"AC", u"AN", u"AO", u"AP", u"AU", u"BA", u"BG", u"BO", u"BU", u"CA", u"CD", u"CG",
    u"CN", u"CO", u"CY", u"DA", u"DC", u"DD", u"DG", u"DU", u"EA", u"ED", u"EK", u"ER", u"ES",
    u"HA", u"HI", u"IS", u"IU", u"LA", u"LG", u"LS", u"LU", u"LW", u"ME", u"MP", u"MU", u"NO",
    u"NS", u"NU", u"OW", u"PA", u"PO", u"PS", u"PU", u"RA", u"RC", u"RD", u"RE", u"RM", u"RO",
    u"RS", u"RU", u"SA", u"SI", u"SO", u"SS", u"SU", u"SY", u"UD", u"WD", u"WR"};
constexpr StringView GTousLesUtilisateurs[] = {u"WD", u"AU", u"BU", u"IU", u"S-1-1-0",
                                               u"S-1-5-11", u"S-1-5-32-545", u"S-1-5-4"};
constexpr StringView GAdministrateurs[] = {u"BA", u"SY", u"LS", u"NS", u"S-1-5-18",
                                           u"S-1-5-19", u"S-1-5-20", u"S-1-5-32-544"};
constexpr StringView GProprietaire[] = {u"OW", u"CO", u"S-1-3-4", u"S-1-3-0"};

constexpr StringView GCodesDroits[] = {u"GA", u"GR", u"GW", u"GX", u"RC", u"SD", u"WD",
                                       u"WO", u"RP", u"WP", u"CC", u"DC", u"LC", u"SW",
                                       u"LO", u"DT", u"CR", u"FA", u"FR", u"FW", u"FX",
                                       u"KA", u"KR", u"KW", u"KX", u"NR", u"NW", u"NX"};
// The access mask of each code above, in the same order.
constexpr uint32_t GMasquesCodesDroits[] = {
    0x10000000, 0x80000000, 0x40000000, 0x20000000, 0x20000, 0x10000, 0x40000,
    0x80000,    0x10,       0x20,       0x1,        0x2,     0x4,     0x8,
    0x80,       0x40,       0x100,      0x1F01FF,   0x120089, 0x120116, 0x1200A0,
    0xF003F,    0x20019,    0x20006,    0x20019,    0x1,     0x2,     0x4};
static_assert(std::size(GMasquesCodesDroits) == std::size(GCodesDroits));
constexpr StringView GCodesDrapeauxEntree[] = {u"CI", u"OI", u"NP", u"IO", u"ID",
                                               u"SA", u"FA", u"TP", u"CR"};

template <size_t N> bool Parmi(StringView AValeur, const StringView (&AListe)[N]) {
  for (StringView v : AListe)
    if (v == AValeur) return true;
  return false;
}

bool EstChiffre(char16_t C) { return C >= u'0' && C <= u'9'; }
bool EstHexa(char16_t C) {
  return EstChiffre(C) || (C >= u'a' && C <= u'f') || (C >= u'A' && C <= u'F');
}

// "S-1-" then groups of digits separated by "-".
bool EstSidNumerique(StringView A) {
  if (A.size() < 5 || A.substr(0, 4) != u"S-1-") return false;
  bool chiffreAttendu = true;
  for (char16_t c : A.substr(4)) {
    if (EstChiffre(c)) chiffreAttendu = false;
    else if (c == u'-' && !chiffreAttendu) chiffreAttendu = true;
    else return false;
  }
  return !chiffreAttendu;
}

bool LireSid(StringView A, TypeAyantDroit& AAyantDroit) {
  if (!(A.size() == 2 && Parmi(A, GAlias)) && !EstSidNumerique(A)) return false;
  if (Parmi(A, GTousLesUtilisateurs)) AAyantDroit = TypeAyantDroit::adTousLesUtilisateurs;
  else if (Parmi(A, GAdministrateurs)) AAyantDroit = TypeAyantDroit::adAdministrateurs;
  else if (Parmi(A, GProprietaire)) AAyantDroit = TypeAyantDroit::adProprietaire;
  else AAyantDroit = TypeAyantDroit::adAucunUtilisateurLocal;
  return true;
}

// Generic rights and the data rights of files map onto read, write, execute;
// the other rights have no local counterpart.
uint32_t DroitsDuMasque(uint64_t AMasque) {
  uint32_t d = 0;
  if (AMasque & 0x10000000u) d |= DROITS_TOUS;       // GENERIC_ALL
  if (AMasque & 0x20000000u) d |= DROIT_EXECUTER;    // GENERIC_EXECUTE
  if (AMasque & 0x40000000u) d |= DROIT_ECRIRE;      // GENERIC_WRITE
  if (AMasque & 0x80000000u) d |= DROIT_LIRE;        // GENERIC_READ
  if (AMasque & 0x1u) d |= DROIT_LIRE;               // FILE_READ_DATA
  if (AMasque & 0x2u) d |= DROIT_ECRIRE;             // FILE_WRITE_DATA
  if (AMasque & 0x20u) d |= DROIT_EXECUTER;          // FILE_EXECUTE
  return d;
}

bool LireDroits(StringView A, uint32_t& ADroits, uint32_t& AMasque) {
  ADroits = 0;
  AMasque = 0;
  if (A.empty()) return false;
  if (A.size() > 2 && (A.substr(0, 2) == u"0x" || A.substr(0, 2) == u"0X")) {
    uint64_t masque = 0;
    if (A.size() > 10) return false;
    for (char16_t c : A.substr(2)) {
      if (!EstHexa(c)) return false;
      masque = masque * 16 + (EstChiffre(c) ? c - u'0' : (c | 0x20) - u'a' + 10);
    }
    ADroits = DroitsDuMasque(masque);
    AMasque = static_cast<uint32_t>(masque);
    return true;
  }
  if (EstChiffre(A[0])) {
    uint64_t masque = 0;
    for (char16_t c : A) {
      if (!EstChiffre(c)) return false;
      masque = masque * 10 + (c - u'0');
      if (masque > 0xFFFFFFFFu) return false;
    }
    ADroits = DroitsDuMasque(masque);
    AMasque = static_cast<uint32_t>(masque);
    return true;
  }
  if (A.size() % 2 != 0) return false;
  for (size_t i = 0; i < A.size(); i += 2) {
    const StringView code = A.substr(i, 2);
    size_t n = 0;
    while (n < std::size(GCodesDroits) && GCodesDroits[n] != code) ++n;
    if (n == std::size(GCodesDroits)) return false;
    AMasque |= GMasquesCodesDroits[n];
    if (code == u"GA" || code == u"FA" || code == u"KA") ADroits |= DROITS_TOUS;
    else if (code == u"GR" || code == u"FR" || code == u"KR") ADroits |= DROIT_LIRE;
    else if (code == u"GW" || code == u"FW" || code == u"KW") ADroits |= DROIT_ECRIRE;
    else if (code == u"GX" || code == u"FX" || code == u"KX") ADroits |= DROIT_EXECUTER;
  }
  return true;
}

bool LireDrapeauxEntree(StringView A) {
  if (A.size() % 2 != 0) return false;
  for (size_t i = 0; i < A.size(); i += 2)
    if (!Parmi(A.substr(i, 2), GCodesDrapeauxEntree)) return false;
  return true;
}

std::vector<StringView> Decouper(StringView A, char16_t ASeparateur) {
  std::vector<StringView> parts;
  size_t debut = 0;
  for (size_t i = 0; i <= A.size(); ++i)
    if (i == A.size() || A[i] == ASeparateur) {
      parts.push_back(A.substr(debut, i - debut));
      debut = i + 1;
    }
  return parts;
}

// One "(type;flags;rights;object;inherited object;account[;resource])".
bool LireEntree(StringView A, bool ADacl, TEntreeDroits& AEntree) {
  const std::vector<StringView> champs = Decouper(A, u';');
  if (champs.size() != 6 && champs.size() != 7) return false;
  if (ADacl) {
    if (champs[0] == u"A") AEntree.Refus = false;
    else if (champs[0] == u"D") AEntree.Refus = true;
    else return false;  // object and callback entries have no local meaning
    if (!champs[3].empty() || !champs[4].empty() || champs.size() != 6) return false;
  } else if (champs[0].empty()) {
    return false;
  }
  if (!LireDrapeauxEntree(champs[1]) || !LireDroits(champs[2], AEntree.Droits, AEntree.Masque) ||
      !LireSid(champs[5], AEntree.AyantDroit))
    return false;
  AEntree.Compte = String(champs[5]);
  return true;
}

// Flags then entries of a DACL or SACL, up to the next part or the end.
bool LireListe(StringView A, size_t& APos, bool ADacl, TDescripteurSecurite& ADescripteur) {
  bool sansControle = false;
  for (;;) {
    const StringView reste = A.substr(APos);
    if (reste.substr(0, 17) == u"NO_ACCESS_CONTROL") { sansControle = true; APos += 17; }
    else if (reste.substr(0, 2) == u"AI" || reste.substr(0, 2) == u"AR") APos += 2;
    else if (reste.substr(0, 1) == u"P") APos += 1;
    else break;
  }
  std::vector<TEntreeDroits> entrees;
  while (APos < A.size() && A[APos] == u'(') {
    const size_t fin = A.find(u')', APos);
    if (fin == StringView::npos) return false;
    TEntreeDroits entree;
    if (!LireEntree(A.substr(APos + 1, fin - APos - 1), ADacl, entree)) return false;
    entrees.push_back(entree);
    APos = fin + 1;
  }
  if (ADacl) {
    // NO_ACCESS_CONTROL stands for a null DACL: entries beside it make no sense.
    if (sansControle && !entrees.empty()) return false;
    ADescripteur.SansControleAcces = sansControle;
    ADescripteur.DaclPresente = true;
    ADescripteur.Entrees = std::move(entrees);
  }
  return true;
}

bool EstDebutPartie(StringView A, size_t APos) {
  return APos + 1 < A.size() && A[APos + 1] == u':' &&
         (A[APos] == u'O' || A[APos] == u'G' || A[APos] == u'D' || A[APos] == u'S');
}

bool Analyser(StringView A, TDescripteurSecurite& ADescripteur) {
  bool vues[4] = {};
  size_t pos = 0;
  while (pos < A.size()) {
    if (!EstDebutPartie(A, pos)) return false;
    const char16_t partie = A[pos];
    bool& vue = vues[partie == u'O' ? 0 : partie == u'G' ? 1 : partie == u'D' ? 2 : 3];
    if (vue) return false;
    vue = true;
    pos += 2;
    if (partie == u'O' || partie == u'G') {
      size_t fin = pos;
      while (fin < A.size() && !EstDebutPartie(A, fin)) ++fin;
      // An alias is two letters, so "O:BAG:SY" splits after "BA".
      if (fin - pos > 2 && A.substr(pos, 2) != u"S-") fin = pos + 2;
      TypeAyantDroit ignore;
      if (!LireSid(A.substr(pos, fin - pos), ignore)) return false;
      pos = fin;
    } else if (!LireListe(A, pos, partie == u'D', ADescripteur)) {
      return false;
    }
  }
  return true;
}

bool Concerne(TypeAyantDroit AAyantDroit, uint32_t AUid, uint32_t AUidProprietaire) {
  switch (AAyantDroit) {
  case TypeAyantDroit::adTousLesUtilisateurs: return true;
  case TypeAyantDroit::adAdministrateurs: return AUid == 0;
  case TypeAyantDroit::adProprietaire: return AUid == AUidProprietaire;
  case TypeAyantDroit::adAucunUtilisateurLocal: return false;
  }
  return false;
}

} // namespace

bool ConvertirSddl(StringView ASddl, TDescripteurSecurite& ADescripteur) {
  TDescripteurSecurite resultat;
  if (!Analyser(ASddl, resultat)) {
    errno = EINVAL;
    return false;
  }
  ADescripteur = std::move(resultat);
  return true;
}

uint32_t DroitsAccordes(const TDescripteurSecurite& ADescripteur, uint32_t AUid,
                        uint32_t AUidProprietaire) {
  if (ADescripteur.SansControleAcces) return DROITS_TOUS;
  uint32_t accordes = 0;
  uint32_t refuses = 0;
  for (const TEntreeDroits& e : ADescripteur.Entrees) {
    if (!Concerne(e.AyantDroit, AUid, AUidProprietaire)) continue;
    const uint32_t nonDecides = e.Droits & ~(accordes | refuses);
    (e.Refus ? refuses : accordes) |= nonDecides;
  }
  return accordes;
}

bool AccesAutorise(const TDescripteurSecurite& ADescripteur, uint32_t AUid,
                   uint32_t AUidProprietaire, uint32_t ADroitsDemandes) {
  return (DroitsAccordes(ADescripteur, AUid, AUidProprietaire) & ADroitsDemandes) == ADroitsDemandes;
}

uint32_t ModeFichier(const TDescripteurSecurite& ADescripteur, uint32_t AUidProprietaire) {
  // Any uid that is neither root nor the owner stands for an ordinary user.
  uint32_t ordinaire = 65534;
  while (ordinaire == 0 || ordinaire == AUidProprietaire) --ordinaire;
  const uint32_t proprietaire = DroitsAccordes(ADescripteur, AUidProprietaire, AUidProprietaire);
  const uint32_t autres = DroitsAccordes(ADescripteur, ordinaire, AUidProprietaire);
  return (proprietaire << 6) | (autres << 3) | autres;
}

} // namespace Quorlin
