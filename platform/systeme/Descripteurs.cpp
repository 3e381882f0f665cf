/*
 * Shares out the process's descriptors among network connections by two counters, one for all
 * connections and one for the strangers among them. Places are taken under one mutex, against
 * limits computed afresh from the soft limit at each request; they are given back by plain atomic
 * decrements. TInconnusEcoute keeps one listener's strangers and picks which one yields.
 * PrendrePlaceInconnu joins the two: it asks for a place, has the chosen stranger closed if need
 * be, then asks again.
 */
#include "platform/systeme/Descripteurs.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace Quorlin {

namespace DescripteursDetail {

std::atomic<size_t> GConnexionsReseau{0};
std::atomic<size_t> GInconnusReseau{0};
// Both counts change together where a stranger's place is decided.
std::mutex GVerrouPlaces;

std::mutex GVerrouSignalement;
std::function<void(uint64_t)> GSignalementManque;
std::atomic<bool> GManqueSignale{false};

uint64_t LimiteSouple() {
  rlimit limite{};
  // A limit that cannot be read counts as unlimited, like RLIM_INFINITY; callers test for
  // UINT64_MAX.
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limite.rlim_cur;
}

// Three quarters, rounded up; subtracting avoids the overflow that AMax * 3 could meet. 768 gives
// 576.
size_t PartInconnus(size_t AMax) { return AMax == SIZE_MAX ? SIZE_MAX : AMax - AMax / 4; }

// An administrator who sees connections closed for newcomers knows why, and
// which limit to raise.
void SignalerManque() {
  // The exchange lets a single caller through, even when several threads run out at once, until a
  // new callback is set.
  if (GManqueSignale.exchange(true)) return;
  // Copied under the lock and called after its release, so the callback may itself set another one
  // without deadlock.
  std::function<void(uint64_t)> signalement;
  {
    std::lock_guard<std::mutex> verrou(GVerrouSignalement);
    signalement = GSignalementManque;
  }
  if (signalement) signalement(LimiteSouple());
}

} // namespace DescripteursDetail

using namespace DescripteursDetail;

uint64_t ReleverLimiteDescripteurs() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return LimiteSouple();
  if (limite.rlim_cur != limite.rlim_max) {
    limite.rlim_cur = limite.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limite);
  }
  // Read again rather than assumed, so a refused setrlimit shows in the result.
  return LimiteSouple();
}

size_t NbMaxConnexionsReseau() {
  const uint64_t limite = LimiteSouple();
  if (limite == UINT64_MAX) return SIZE_MAX;
  // A limit of 1,024 reserves 256 and leaves 768; 65,536 reserves 8,192; 300 reserves only its
  // half, 150.
  const uint64_t reserve = std::min(limite / 2, std::max<uint64_t>(256, limite / 8));
  return static_cast<size_t>(limite - reserve);
}

size_t NbConnexionsReseau() { return GConnexionsReseau.load(); }

bool PrendrePlaceConnexionReseau() {
  // The limit is read at each connection: a test or an administrator may
  // change it while the process runs.
  const size_t max = NbMaxConnexionsReseau();
  std::lock_guard<std::mutex> verrou(GVerrouPlaces);
  if (GConnexionsReseau.load() >= max) {
    SignalerManque();
    return false;
  }
  ++GConnexionsReseau;
  return true;
}

size_t NbMaxInconnusReseau() { return PartInconnus(NbMaxConnexionsReseau()); }

size_t NbInconnusReseau() { return GInconnusReseau.load(); }

bool ReseauSousCharge() {
  const size_t max = NbMaxConnexionsReseau();
  if (max == SIZE_MAX) return false;
  // With 768 places, load begins at 576 connections or at 288 strangers.
  return GConnexionsReseau.load() >= max - max / 4 || GInconnusReseau.load() >= PartInconnus(max) / 2;
}

TypeDemandePlaceReseau DemanderPlaceInconnu(bool AInconnuCessible) {
  const size_t max = NbMaxConnexionsReseau(), maxInconnus = PartInconnus(max);
  TypeDemandePlaceReseau reponse = TypeDemandePlaceReseau::Refusee;
  {
    std::lock_guard<std::mutex> verrou(GVerrouPlaces);
    const size_t n = GConnexionsReseau.load(), inconnus = GInconnusReseau.load();
    if (n < max && inconnus < maxInconnus) {
      ++GConnexionsReseau;
      ++GInconnusReseau;
      return TypeDemandePlaceReseau::Accordee;
    }
    // Takes no place and changes no count: the caller must free one and ask again. This holds even
    // while the allowance has room, once the strangers' share is full.
    if (AInconnuCessible && inconnus > 0) {
      reponse = TypeDemandePlaceReseau::ContreUnInconnu;
    } else if (n < max) {
      ++GConnexionsReseau;
      ++GInconnusReseau;
      reponse = TypeDemandePlaceReseau::Accordee;
    }
  }
  // Past the strangers' share, whatever the answer.
  SignalerManque();
  return reponse;
}

// The total stays as it is, since the connection keeps its place. Call it once per stranger: the
// count is unsigned and would wrap below zero.
void ReconnaitrePlaceReseau() { GInconnusReseau.fetch_sub(1); }

uint32_t DelaiInconnusReseau(uint32_t ADelai, uint32_t ADelaiSousCharge) {
  return ReseauSousCharge() ? std::min(ADelai, ADelaiSousCharge) : ADelai;
}

void DefinirSignalementManqueDescripteurs(std::function<void(uint64_t ALimite)> ASignalement) {
  std::lock_guard<std::mutex> verrou(GVerrouSignalement);
  GSignalementManque = std::move(ASignalement);
  // Arms the report again, so the new callback hears of the next shortage even if an earlier one
  // was reported.
  GManqueSignale = false;
}

void TInconnusEcoute::Ajouter(uint64_t AId, std::vector<uint8_t> AClient, int64_t AInstant) {
  if (FParId.count(AId)) return;
  // Counted before AClient is moved into the list on the next line.
  ++FParClient[AClient];
  FOrdre.push_back({AId, std::move(AClient), AInstant});
  // List iterators stay valid while other entries come and go, which lets Retirer erase from the
  // middle without a search.
  FParId.emplace(AId, std::prev(FOrdre.end()));
}

bool TInconnusEcoute::Retirer(uint64_t AId) {
  const auto i = FParId.find(AId);
  if (i == FParId.end()) return false;
  const auto client = FParClient.find(i->second->Client);
  // A client at zero leaves the map, so ACeder finds an empty map exactly when no stranger is
  // left. The key is read from the list entry, which must therefore be erased afterwards.
  if (client != FParClient.end() && --client->second == 0) FParClient.erase(client);
  FOrdre.erase(i->second);
  FParId.erase(i);
  return true;
}

std::optional<uint64_t> TInconnusEcoute::ACeder(const std::vector<uint8_t>& AClient) const {
  const auto plus = std::max_element(FParClient.begin(), FParClient.end(),
                                     [](const auto& A, const auto& B) { return A.second < B.second; });
  if (plus == FParClient.end()) return std::nullopt;
  const auto siens = FParClient.find(AClient);
  // If the largest holder has 3, a newcomer whose client has 1 gets a place (1 + 2 = 3) and both
  // end at 2; one whose client has 2 is refused.
  if ((siens == FParClient.end() ? 0 : siens->second) + 2 > plus->second) return std::nullopt;
  for (const TEntree& e : FOrdre)
    if (e.Client == plus->first) return e.Id;
  return std::nullopt;
}

std::vector<uint64_t> TInconnusEcoute::VenusAvant(int64_t ALimite) const {
  std::vector<uint64_t> r;
  // In the order they came: the instants only grow.
  for (const TEntree& e : FOrdre) {
    if (e.Instant > ALimite) break;
    r.push_back(e.Id);
  }
  return r;
}

bool PrendrePlaceInconnu(TInconnusEcoute& AInconnus, const std::vector<uint8_t>& AClient,
                         const std::function<bool(uint64_t AId)>& ACeder) {
  const TypeDemandePlaceReseau demande = DemanderPlaceInconnu(!AInconnus.Vide());
  if (demande != TypeDemandePlaceReseau::ContreUnInconnu) return demande == TypeDemandePlaceReseau::Accordee;
  const std::optional<uint64_t> cible = AInconnus.ACeder(AClient);
  // After a false answer AInconnus is not touched again, as it may have gone with the listener.
  if (!cible || !ACeder(*cible)) return false;
  // Passing false rules out a second ContreUnInconnu, so there is no loop. The answer may still be
  // a refusal if another thread took the freed place meanwhile.
  return DemanderPlaceInconnu(false) == TypeDemandePlaceReseau::Accordee;
}

// Counts only going down never let a place be taken twice: no lock.
void RendrePlaceConnexionReseau(bool AInconnue) {
  // Strangers go down first, so that the total still covers them between the two steps.
  if (AInconnue) GInconnusReseau.fetch_sub(1);
  GConnexionsReseau.fetch_sub(1);
}

} // namespace Quorlin
