#include "application/BlocPublication.h"

#include "foundation/MethodesMathematique.h"

#include <algorithm>

namespace Quorlin {

TBytes EncadrerBlocPublication(const TBytes& ACharge) {
  TBytes bloc(KTailleEnteteBlocPublication + ACharge.size());
  for (size_t i = 0; i < 8; ++i) bloc[i] = static_cast<uint8_t>(KSignatureBlocPublication >> (8 * i));
  const uint32_t controle = TMethodesMathematique::Crc32(ACharge, 0xFFFFFFFFu) ^ KMarquageProgrammeQuorlin;
  for (size_t i = 0; i < 4; ++i) bloc[8 + i] = static_cast<uint8_t>(controle >> (8 * i));
  std::copy(ACharge.begin(), ACharge.end(), bloc.begin() + KTailleEnteteBlocPublication);
  return bloc;
}

TBytes ExtraireBlocPublication(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille <= KTailleEnteteBlocPublication) return {};
  for (size_t i = 0; i < 8; ++i)
    if (AOctets[i] != static_cast<uint8_t>(KSignatureBlocPublication >> (8 * i))) return {};
  uint32_t controle = 0;
  for (size_t i = 0; i < 4; ++i) controle |= uint32_t(AOctets[8 + i]) << (8 * i);
  TBytes charge(AOctets + KTailleEnteteBlocPublication, AOctets + ATaille);
  if ((TMethodesMathematique::Crc32(charge, 0xFFFFFFFFu) ^ KMarquageProgrammeQuorlin) != controle) return {};
  return charge;
}

} // namespace Quorlin
