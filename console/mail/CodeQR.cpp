/*
 * Encodes a text with libqrencode into a plain grid of modules, then paints that grid on a canvas.
 * The two steps share only TypeCodeQR, so a code can be redrawn at another size without being
 * encoded again.
 */
#include "console/mail/CodeQR.h"

#include "platform/ihm/Canvas.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Exception.h"

#include <qrencode.h>

#include <algorithm>
#include <memory>

namespace Quorlin {

TypeCodeQR EncoderCodeQR(const String& ATexte) {
  const std::string octets = U8(ATexte);
  // Version 0 lets the library pick the smallest symbol that fits. It returns null for empty data
  // as well as for too much, so an empty text also raises.
  std::unique_ptr<QRcode, void (*)(QRcode*)> code(
      QRcode_encodeData(int(octets.size()), reinterpret_cast<const unsigned char*>(octets.data()), 0, QR_ECLEVEL_M),
      QRcode_free);
  if (!code) throw Exception(Res(RS_CodeQRImpossible));
  TypeCodeQR resultat;
  resultat.Taille = code->width;
  resultat.Modules.resize(size_t(code->width) * size_t(code->width));
  // Bit 0 of each byte is the module's colour; the others say what part of
  // the symbol it belongs to.
  for (size_t i = 0; i < resultat.Modules.size(); ++i) resultat.Modules[i] = code->data[i] & 1;
  return resultat;
}

int32_t DessinerCodeQR(TCanvas* ACanvas, const TRect& ARect, const TypeCodeQR& ACode) {
  ACanvas->Brush()->SetColor(clWhite);
  // The white fill comes before the early returns, so the area is blank even when nothing can be
  // drawn.
  ACanvas->FillRect(ARect);
  const int32_t cote = ACode.Taille + 2 * ZoneSilenceCodeQR;
  if (ACode.Taille == 0) return 0;
  const int32_t module = std::min(ARect.Width(), ARect.Height()) / cote;
  if (module <= 0) return 0;
  // For 21 modules in a 100 by 100 area, cote is 29 and module 3. The 13 pixels left over give a
  // margin of 6, then 12 of quiet zone: drawing starts 18 from the edge.
  const int32_t gauche = ARect.Left + (ARect.Width() - cote * module) / 2 + ZoneSilenceCodeQR * module;
  const int32_t haut = ARect.Top + (ARect.Height() - cote * module) / 2 + ZoneSilenceCodeQR * module;
  ACanvas->Brush()->SetColor(clBlack);
  for (int32_t y = 0; y < ACode.Taille; ++y)
    for (int32_t x = 0; x < ACode.Taille; ++x)
      if (ACode.Sombre(x, y))
        ACanvas->FillRect(TRect{gauche + x * module, haut + y * module, gauche + (x + 1) * module,
                                haut + (y + 1) * module});
  return module;
}

} // namespace Quorlin
