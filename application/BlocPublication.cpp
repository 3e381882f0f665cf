/*
 * Wraps a payload in a 12-byte header, signature then masked CRC-32, and stops compiling should
 * the mask or the kind byte differ from those of the answers' reader.
 */
#include "application/BlocPublication.h"

#include "common/foundation/CompatibiliteApplications.h"
#include "foundation/MethodesMathematique.h"

#include <algorithm>

namespace Quorlin {

// The console reads the controller's answers with the same mask.
static_assert(KMarquageProgrammeQuorlin == KMasqueControleDatagramme);
static_assert(KGenreBlocPublication == KGenreDatagrammeReponse);

TBytes EncadrerBlocPublication(const TBytes& ACharge) {
  TBytes bloc(KTailleEnteteBlocPublication + ACharge.size());
  // Shifting writes the low byte first whatever the host's byte order: bloc[0] is 0x50, bloc[1] is
  // 0x51.
  for (size_t i = 0; i < 8; ++i) bloc[i] = static_cast<uint8_t>(KSignatureBlocPublication >> (8 * i));
  const uint32_t controle = TMethodesMathematique::Crc32(ACharge, 0xFFFFFFFFu) ^ KMarquageProgrammeQuorlin;
  for (size_t i = 0; i < 4; ++i) bloc[8 + i] = static_cast<uint8_t>(controle >> (8 * i));
  std::copy(ACharge.begin(), ACharge.end(), bloc.begin() + KTailleEnteteBlocPublication);
  return bloc;
}

} // namespace Quorlin
