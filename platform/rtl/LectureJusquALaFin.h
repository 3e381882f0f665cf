// Reading the rest of an open file in one call, for the readers that keep
// the descriptor they checked (its identity, its lock) rather than reopen.
#pragma once

#include <cerrno>
#include <cstdint>

#include <unistd.h>

namespace Quorlin {

// Appends what is left of ADescripteur to ADonnees (a byte string or TBytes).
// Returns 0 at the end of the file, else the errno of the failed read.
template <class TConteneur>
int LireJusquALaFin(int ADescripteur, TConteneur& ADonnees) {
  uint8_t tampon[65536];
  for (;;) {
    const ssize_t n = ::read(ADescripteur, tampon, sizeof tampon);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) return 0;
    ADonnees.insert(ADonnees.end(), tampon, tampon + n);
  }
}

} // namespace Quorlin
