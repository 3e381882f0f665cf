// Feeds arbitrary datagrams to the announcement's request check: the first
// two bytes give the length of the answer it would earn, the rest is the
// datagram, read through a receive buffer of 2048 bytes as the socket does.
// An accepted datagram that is shorter than the answer or does not begin
// with the signature and the request text is a finding, as is a crash.
#include "application/BlocPublication.h"
#include "publication/ServeurSignalementUdp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 2) return 0;
  const size_t reponse = size_t(AOctets[0]) | size_t(AOctets[1]) << 8;
  const uint8_t* datagramme = AOctets + 2;
  const size_t taille = ATaille - 2;
  const size_t lue = taille < 2048 ? taille : 2048;
  if (!EstDemandePresenceServeur(datagramme, lue, taille, reponse)) return 0;
  const size_t texte = sizeof(KTexteDemandePresenceServeur) - 1;
  if (taille < reponse || lue < 8 + texte) std::abort();
  for (size_t i = 0; i < 8; ++i)
    if (datagramme[i] != static_cast<uint8_t>(KSignatureBlocPublication >> (8 * i))) std::abort();
  if (std::memcmp(datagramme + 8, KTexteDemandePresenceServeur, texte) != 0) std::abort();
  return 0;
}
