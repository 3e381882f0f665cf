/*
 * Remembers hashed login places with the date of their last success, in a map mirrored by an
 * append-only file. Construction loads the file; each recorded success updates the map first, then
 * appends one record or rewrites the file from the map. FReecrire and the count of stale records
 * decide between the two. Any failed append falls back to a rewrite, and a failed rewrite leaves
 * FReecrire set so that the next recorded success tries again.
 */
#include "sessions/blacklistage/ReussitesRecentesLogin.h"

#include "platform/rtl/FichierAtomique.h"
#include "platform/rtl/Flux.h"
#include "security/Hachage.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace Quorlin {

namespace DetailReussitesRecentes {

constexpr char Magique[4] = {'Q', 'R', 'S', 'L'};

// Lowest byte first, whatever the machine's own order: 0x0102 on 4 bytes gives 02 01 00 00.
void EcrirePetitBoutiste(uint8_t* AOctets, uint64_t AValeur, size_t ATaille) {
  for (size_t i = 0; i < ATaille; ++i) AOctets[i] = static_cast<uint8_t>(AValeur >> (8 * i));
}

uint64_t LirePetitBoutiste(const uint8_t* AOctets, size_t ATaille) {
  uint64_t r = 0;
  // The widening to 64 bits must come before the shift: a byte promotes to int, for which shifts
  // of 32 and more are undefined.
  for (size_t i = 0; i < ATaille; ++i) r |= uint64_t(AOctets[i]) << (8 * i);
  return r;
}

void EcrireEntete(uint8_t* AOctets) {
  std::memcpy(AOctets, Magique, sizeof Magique);
  EcrirePetitBoutiste(AOctets + 4, TReussitesRecentesLogin::VersionFichier, 4);
}

void EcrireEnregistrement(uint8_t* AOctets, const TReussitesRecentesLogin::TEmpreinte& AEmpreinte, int64_t ADate) {
  std::memcpy(AOctets, AEmpreinte.data(), AEmpreinte.size());
  EcrirePetitBoutiste(AOctets + AEmpreinte.size(), static_cast<uint64_t>(ADate), 8);
}

// The whole file; empty when it cannot be read.
std::vector<uint8_t> LireFichier(const String& AChemin) {
  std::vector<uint8_t> octets;
  try {
    TFileStream flux(AChemin, fmOpenRead | fmShareDenyWrite);
    octets.resize(static_cast<size_t>(flux.GetSize()));
    if (!octets.empty()) flux.ReadBuffer(octets.data(), static_cast<int64_t>(octets.size()));
  } catch (const std::exception&) {
    // A read that fails halfway leaves a buffer already sized; clearing it makes the failure look
    // like an absent file to Charger.
    octets.clear();
  }
  return octets;
}

} // namespace DetailReussitesRecentes

using namespace DetailReussitesRecentes;

// The maximum is raised to 1 because OublierPlusAnciens needs at least one entry: with 0, the
// first success would call it on an empty map.
TReussitesRecentesLogin::TReussitesRecentesLogin(String AFichier, TypeHorlogeTicks AHorlogeUtc, size_t ANombreMax)
    : FFichier(std::move(AFichier)), FHorlogeUtc(AHorlogeUtc), FNombreMax(std::max<size_t>(ANombreMax, 1)) {
  if (!FFichier.empty()) Charger();
}

size_t TReussitesRecentesLogin::THachage::operator()(const TEmpreinte& AEmpreinte) const {
  size_t h;
  // The leading bytes of a SHA-256 are already evenly spread, so they serve as the hash without
  // further mixing.
  std::memcpy(&h, AEmpreinte.data(), sizeof h);
  return h;
}

TReussitesRecentesLogin::TEmpreinte TReussitesRecentesLogin::Empreinte(const void* ACle, size_t ALongueur) {
  TEmpreinte r;
  HacherSHA256Dans(ACle, ALongueur, r);
  return r;
}

bool TReussitesRecentesLogin::Contient(const void* ACle, size_t ALongueur) const {
  if (FDates.empty()) return false;
  const auto it = FDates.find(Empreinte(ACle, ALongueur));
  // The limit is strict, as in Charger: a success exactly 30 days old no longer counts. Expired
  // entries stay in the map, and in Taille, until refreshed, evicted or dropped at the next load.
  return it != FDates.end() && it->second > FHorlogeUtc() - DureeMemoireMs;
}

void TReussitesRecentesLogin::Ajouter(const void* ACle, size_t ALongueur) {
  const TEmpreinte empreinte = Empreinte(ACle, ALongueur);
  const int64_t maintenant = FHorlogeUtc();
  auto it = FDates.find(empreinte);
  if (it != FDates.end()) {
    // A date a day old is close enough: a place that logs in all day long
    // writes once a day.
    if (it->second > maintenant - RafraichissementMs && it->second <= maintenant) return;
    // Reached also when the stored date is ahead of the clock, which brings it back to now. The
    // key's former record stays in the file, hence one more stale record.
    it->second = maintenant;
    ++FEnregistrementsPerimes;
  } else {
    // Room is made before the insertion, so that the map never exceeds FNombreMax and the new
    // place cannot be among those dropped.
    if (FDates.size() >= FNombreMax) OublierPlusAnciens();
    FDates.emplace(empreinte, maintenant);
  }
  if (FFichier.empty()) return;
  // The map already holds the new date, so a rewrite needs no append after it. With 100 keys, the
  // rewrite comes at 1125 stale records; the constant keeps small files from being rewritten
  // often.
  if (FReecrire || FEnregistrementsPerimes > FDates.size() + 1024) Reecrire();
  else AjouterAuFichier(empreinte, maintenant);
}

void TReussitesRecentesLogin::OublierPlusAnciens() {
  // An eighth at once, so that a full memory does not sort at every success.
  std::vector<std::pair<int64_t, TEmpreinte>> parDate;
  parDate.reserve(FDates.size());
  for (const auto& [empreinte, date] : FDates) parDate.emplace_back(date, empreinte);
  const size_t n = std::max<size_t>(1, parDate.size() / 8);
  // Only a partition is needed: the n oldest end up in front, in no particular order, without a
  // full sort. For 100000 entries n is 12500; for 5 it is 1.
  std::nth_element(parDate.begin(), parDate.begin() + (n - 1), parDate.end(),
                   [](const auto& A, const auto& B) { return A.first < B.first; });
  for (size_t i = 0; i < n; ++i) FDates.erase(parDate[i].second);
  // The file still holds the forgotten keys, and appending would let them come back at the next
  // load.
  FReecrire = true;
}

void TReussitesRecentesLogin::Charger() {
  const std::vector<uint8_t> octets = LireFichier(FFichier);
  const int64_t maintenant = FHorlogeUtc();
  const int64_t limite = maintenant - DureeMemoireMs;
  size_t lus = 0;
  if (octets.size() >= TailleEntete && std::memcmp(octets.data(), Magique, sizeof Magique) == 0 &&
      LirePetitBoutiste(octets.data() + 4, 4) == VersionFichier) {
    // The bound skips a record cut short: in a file of 100 bytes, two records end at 88 and the
    // last 12 bytes are ignored.
    for (size_t o = TailleEntete; o + TailleEnregistrement <= octets.size(); o += TailleEnregistrement) {
      TEmpreinte empreinte;
      std::memcpy(empreinte.data(), octets.data() + o, empreinte.size());
      // A date ahead of the clock (set back since) counts from now.
      const int64_t date =
          std::min(static_cast<int64_t>(LirePetitBoutiste(octets.data() + o + empreinte.size(), 8)), maintenant);
      // Counted before the expiry test and the merging of duplicates, so that either one makes the
      // count differ from the map's size below.
      ++lus;
      if (date <= limite) continue;
      auto [it, nouveau] = FDates.emplace(empreinte, date);
      if (!nouveau) it->second = std::max(it->second, date);
    }
  }
  while (FDates.size() > FNombreMax) OublierPlusAnciens();
  // Stale and forgotten records go now, so that the file never grows from
  // one run to the next; without a file, the first success writes it.
  FReecrire = true;
  if (octets.empty()) return;
  // The file stays as it is only if the records read equal the keys kept and its size matches
  // them, which agrees with a stale count of 0. Two records of one key give lus = 2 against one
  // entry, hence a rewrite.
  if (lus != FDates.size() || octets.size() != TailleEntete + lus * TailleEnregistrement) Reecrire();
  else FReecrire = false;
}

void TReussitesRecentesLogin::Reecrire() {
  std::vector<uint8_t> octets(TailleEntete + FDates.size() * TailleEnregistrement);
  EcrireEntete(octets.data());
  size_t o = TailleEntete;
  for (const auto& [empreinte, date] : FDates) {
    EcrireEnregistrement(octets.data() + o, empreinte, date);
    o += TailleEnregistrement;
  }
  try {
    RemplacerFichierAtomique(FFichier, octets.data(), octets.size(), 0600);
    // Cleared only once the replacement has succeeded; before that, the old file is still the one
    // in place.
    FReecrire = false;
    FEnregistrementsPerimes = 0;
  } catch (const std::exception&) {
    // Tried again at the next success.
    FReecrire = true;
  }
}

void TReussitesRecentesLogin::AjouterAuFichier(const TEmpreinte& AEmpreinte, int64_t ADate) {
  uint8_t enregistrement[TailleEnregistrement];
  EcrireEnregistrement(enregistrement, AEmpreinte, ADate);
  // Without O_CREAT, a file that has vanished makes the open fail and leads to Reecrire, which
  // also writes the header that a bare append would lack.
  const int fd = ::open(U8(FFichier).c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  bool ecrit = false;
  if (fd >= 0) {
    ssize_t n;
    do n = ::write(fd, enregistrement, sizeof enregistrement);
    while (n < 0 && errno == EINTR);
    ecrit = n == static_cast<ssize_t>(sizeof enregistrement);
    // A part written would shift every later record: the file is rewritten.
    if (::close(fd) != 0) ecrit = false;
  }
  // Loses nothing: Ajouter put this success in the map before calling, so the rewrite includes it.
  if (!ecrit) Reecrire();
}

} // namespace Quorlin
