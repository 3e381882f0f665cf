#include "platform/systeme/Descripteurs.h"

#include <sys/resource.h>

#include <algorithm>
#include <atomic>

namespace Quorlin {

namespace DescripteursDetail {

std::atomic<size_t> GConnexionsReseau{0};

uint64_t LimiteSouple() {
  rlimit limite{};
  if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY) return UINT64_MAX;
  return limite.rlim_cur;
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
  size_t n = GConnexionsReseau.load();
  do {
    if (n >= max) return false;
  } while (!GConnexionsReseau.compare_exchange_weak(n, n + 1));
  return true;
}

void RendrePlaceConnexionReseau() { GConnexionsReseau.fetch_sub(1); }

} // namespace Quorlin
