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

uint64_t LimiteSouple() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limite.rlim_cur;
}

size_t PartInconnus(size_t AMax) { return AMax == SIZE_MAX ? SIZE_MAX : AMax - AMax / 4; }

} // namespace DescripteursDetail

using namespace DescripteursDetail;

uint64_t ReleverLimiteDescripteurs() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0) return LimiteSouple();
  if (limite.rlim_cur != limite.rlim_max) {
    limite.rlim_cur = limite.rlim_max;
    ::setrlimit(RLIMIT_NOFILE, &limite);
  }
  return LimiteSouple();
}

size_t NbMaxConnexionsReseau() {
  const uint64_t limite = LimiteSouple();
  if (limite == UINT64_MAX) return SIZE_MAX;
  const uint64_t reserve = std::min(limite / 2, std::max<uint64_t>(256, limite / 8));
  return static_cast<size_t>(limite - reserve);
}

size_t NbConnexionsReseau() { return GConnexionsReseau.load(); }

bool PrendrePlaceConnexionReseau() {
  // The limit is read at each connection: a test or an administrator may
  // change it while the process runs.
  const size_t max = NbMaxConnexionsReseau();
  std::lock_guard<std::mutex> verrou(GVerrouPlaces);
  if (GConnexionsReseau.load() >= max) return false;
  ++GConnexionsReseau;
  return true;
}

size_t NbMaxInconnusReseau() { return PartInconnus(NbMaxConnexionsReseau()); }

size_t NbInconnusReseau() { return GInconnusReseau.load(); }

bool ReseauSousCharge() {
  const size_t max = NbMaxConnexionsReseau();
  if (max == SIZE_MAX) return false;
  return GConnexionsReseau.load() >= max - max / 4 || GInconnusReseau.load() >= PartInconnus(max) / 2;
}

TypeDemandePlaceReseau DemanderPlaceInconnu(bool AInconnuCessible) {
  const size_t max = NbMaxConnexionsReseau(), maxInconnus = PartInconnus(max);
  std::lock_guard<std::mutex> verrou(GVerrouPlaces);
  const size_t n = GConnexionsReseau.load(), inconnus = GInconnusReseau.load();
  if (n < max && inconnus < maxInconnus) {
    ++GConnexionsReseau;
    ++GInconnusReseau;
    return TypeDemandePlaceReseau::Accordee;
  }
  if (AInconnuCessible && inconnus > 0) return TypeDemandePlaceReseau::ContreUnInconnu;
  if (n < max) {
    ++GConnexionsReseau;
    ++GInconnusReseau;
    return TypeDemandePlaceReseau::Accordee;
  }
  return TypeDemandePlaceReseau::Refusee;
}

void ReconnaitrePlaceReseau() { GInconnusReseau.fetch_sub(1); }

// Counts only going down never let a place be taken twice: no lock.
void RendrePlaceConnexionReseau(bool AInconnue) {
  if (AInconnue) GInconnusReseau.fetch_sub(1);
  GConnexionsReseau.fetch_sub(1);
}

} // namespace Quorlin
