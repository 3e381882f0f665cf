// A text as a QR code (libqrencode, error correction M), and its drawing as
// square modules with the standard quiet zone of 4 modules.
#pragma once

#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

class TCanvas;
struct TRect;


QL_RESSOURCE(CodeQR, RS_CodeQRImpossible, u"Impossible de construire le QR code de cette adresse.")

struct TypeCodeQR {
  int32_t Taille = 0;            // modules per side, quiet zone excluded
  std::vector<uint8_t> Modules;  // row by row, 1 for a dark module
  bool Sombre(int32_t AX, int32_t AY) const { return Modules[size_t(AY) * size_t(Taille) + size_t(AX)] != 0; }
};

inline constexpr int32_t ZoneSilenceCodeQR = 4;

// The UTF-8 bytes of ATexte; raises when the text is too long for a code.
TypeCodeQR EncoderCodeQR(const String& ATexte);
// Fills ARect white and draws the dark modules black, the largest whole
// module size that fits the code and its quiet zone, centred.  Gives that
// module size (0 when nothing fits).
int32_t DessinerCodeQR(TCanvas* ACanvas, const TRect& ARect, const TypeCodeQR& ACode);

} // namespace Quorlin
