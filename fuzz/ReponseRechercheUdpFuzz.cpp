// Feeds arbitrary datagrams to the console's reader of search answers: the
// frame (signature, length, check value) then the description.  A payload
// taken from a datagram of the wrong size or that does not frame back to
// the same bytes is a finding, as is a description read with no host port,
// or a crash.
#include "application/BlocPublication.h"
#include "console/core/ReponseRechercheUdp.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TBytes charge = ExtraireContenuDatagrammeUDP(AOctets, ATaille);
  if (charge.empty()) return 0;
  if (ATaille <= 12 || ATaille > KTailleMaxReponseRechercheUdp) std::abort();
  if (EncadrerBlocPublication(charge) != TBytes(AOctets, AOctets + ATaille)) std::abort();
  TypeHoteSignaleUdp hote;
  if (LireHoteSignaleUdp(charge, hote) && hote.PortTcp == 0) std::abort();
  return 0;
}
