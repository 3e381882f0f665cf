/*
 * Replaces each pixel of a bitmap, in place, by its weighted grey. Images in other formats are
 * first converted to 32 bits, since the loop reads each line as QRgb values.
 */
#include "platform/impression/ImageImpression.h"

#include "platform/ihm/Interne.h"

#include <QImage>

#include <cmath>

namespace Quorlin {

void ConvertirEnNiveauxDeGris(TBitmap& ABitmap) {
  QImage& image = TAccesCanvas::Image(ABitmap);
  if (image.isNull()) return;
  if (image.format() != QImage::Format_ARGB32 && image.format() != QImage::Format_RGB32)
    image = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
  for (int y = 0; y < image.height(); ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      const QRgb c = ligne[x];
      // nearbyint rounds halves to even in the default rounding mode.
      const int g = int(std::nearbyint(0.3 * qRed(c) + 0.59 * qGreen(c) + 0.11 * qBlue(c)));
      ligne[x] = qRgb(g, g, g);
    }
  }
}

} // namespace Quorlin
