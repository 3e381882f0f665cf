/*
 * Keeps a picture in a QImage that is reached in two ways: callers draw on it through a canvas
 * made on demand, while the methods read, write or replace its pixels directly. The canvas may
 * hold the image open for painting, so a method closes it before touching pixels, and the next
 * drawing opens it again. Loading, resizing and SetSize build a separate image first, which then
 * takes the old one's place under the same reference. Pixels are stored premultiplied in pf32bit
 * and opaque otherwise, but pass in and out as plain ARGB.
 */
#include "platform/ihm/Bitmap.h"

#include "platform/ihm/Interne.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Quorlin {

namespace {

// The pixels have just two layouts in memory, both 32 bits wide: pf8bit or pf24bit is remembered
// as the bitmap's format yet stored as RGB32, and pf32bit alone has an alpha channel.
QImage::Format FormatQt(TPixelFormat AFormat) {
  return AFormat == pf32bit ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QImage ImageVide(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat) {
  if (AWidth <= 0 || AHeight <= 0) return QImage();
  QImage i(AWidth, AHeight, FormatQt(AFormat));
  // A new QImage holds uninitialised memory, so the fill is what gives its pixels a defined value.
  i.fill(AFormat == pf32bit ? QColor(Qt::transparent) : QColor(Qt::black));
  return i;
}

// The bitmap's canvas always has a device: its image, opened on the first
// drawing and closed whenever the image is read.
class TCanvasBitmap : public TCanvas {
public:
  explicit TCanvasBitmap(QImage& AImage) : FImage(AImage) {}
  uintptr_t Handle() const override { return reinterpret_cast<uintptr_t>(this); }

protected:
  bool OuvrirPeripherique() override {
    TAccesCanvas::OuvrirSur(*this, FImage);
    return !FImage.isNull();
  }

private:
  // Refers to the image member of TEtat itself, so the canvas follows when another image is
  // assigned to that member.
  QImage& FImage;
};

} // namespace

struct TBitmap::TEtat {
  QImage Image;
  TPixelFormat Format = pfDevice;
  std::unique_ptr<TCanvasBitmap> Canvas;

  // Ends the painting but keeps the canvas object, so a pointer obtained from Canvas() stays good
  // for further drawing.
  void FermerCanvas() {
    if (Canvas) TAccesCanvas::Fermer(*Canvas);
  }
};

// A caller that replaces the image through this reference must keep its layout in step with
// PixelFormat(), which is stored apart.
QImage& TAccesCanvas::Image(TBitmap& ABitmap) {
  ABitmap.F->FermerCanvas();
  return ABitmap.F->Image;
}

const QImage& TAccesCanvas::Image(const TBitmap& ABitmap) {
  ABitmap.F->FermerCanvas();
  return ABitmap.F->Image;
}

TBitmap::TBitmap() : F(std::make_unique<TEtat>()) {}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() { F->FermerCanvas(); }

void TBitmap::Assign(const TBitmap& A) {
  if (&A == this) return;
  A.F->FermerCanvas();
  F->FermerCanvas();
  // copy() gives this bitmap pixels of its own; both canvases are closed by then, so the source's
  // latest drawing is included.
  F->Image = A.F->Image.copy();
  F->Format = A.F->Format;
  SetTransparent(A.Transparent());
}

int32_t TBitmap::Width() const { return F->Image.width(); }
int32_t TBitmap::Height() const { return F->Image.height(); }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  F->FermerCanvas();
  // A width or height of 0 yields a null image here, and the old picture is dropped.
  QImage nouvelle = ImageVide(AWidth, AHeight, F->Format);
  if (!F->Image.isNull() && !nouvelle.isNull()) {
    // What was drawn stays where it was.
    QPainter p(&nouvelle);
    // Source mode copies the old pixels together with their alpha instead of blending them over
    // the fill.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(0, 0, F->Image);
  }
  F->Image = std::move(nouvelle);
}

TPixelFormat TBitmap::PixelFormat() const { return F->Format; }

void TBitmap::SetPixelFormat(TPixelFormat A) {
  if (A == F->Format) return;
  F->FermerCanvas();
  F->Format = A;
  if (!F->Image.isNull()) F->Image = F->Image.convertToFormat(FormatQt(A));
}

TCanvas* TBitmap::Canvas() {
  if (!F->Canvas) F->Canvas = std::make_unique<TCanvasBitmap>(F->Image);
  return F->Canvas.get();
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const {
  F->FermerCanvas();
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return clNone;
  // pixelColor undoes the premultiplication: a stored 0x80800000 gives red 255, and its alpha of
  // 128 is left out of the result.
  const QColor c = F->Image.pixelColor(X, Y);
  return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

uint32_t TBitmap::PixelARGB(int32_t X, int32_t Y) const {
  F->FermerCanvas();
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  return F->Image.pixelColor(X, Y).rgba();
}

std::vector<uint32_t> TBitmap::PixelsARGB() const {
  F->FermerCanvas();
  const QImage image = F->Image.convertToFormat(QImage::Format_ARGB32);
  const size_t l = size_t(std::max(0, image.width()));
  std::vector<uint32_t> pixels(l * size_t(std::max(0, image.height())));
  // Pixel (X, Y) lands at index Y * Width() + X. Rows are copied one at a time through
  // constScanLine, so nothing depends on how QImage spaces them.
  for (int y = 0; y < image.height(); ++y) std::memcpy(pixels.data() + size_t(y) * l, image.constScanLine(y), l * 4);
  return pixels;
}

void TBitmap::SetPixelARGB(int32_t X, int32_t Y, uint32_t AARGB) {
  F->FermerCanvas();
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return;
  // Outside pf32bit the alpha is forced to 255, so 0x00FF0000 is written as opaque red.
  F->Image.setPixelColor(X, Y, QColor::fromRgba(F->Format == pf32bit ? AARGB : (AARGB | 0xFF000000u)));
}

namespace {

// The readers we accept, by signature: never a metafile, never whatever
// other plug-in Qt may find on the machine.
const char* FormatParSignature(const uint8_t* AOctets, size_t ATaille) {
  auto commence = [&](const char* ASignature, size_t ALongueur) {
    // The length is tested first, so memcmp does not read past a buffer shorter than the
    // signature.
    return ATaille >= ALongueur && std::memcmp(AOctets, ASignature, ALongueur) == 0;
  };
  if (commence("\x89PNG\r\n\x1a\n", 8)) return "PNG";
  if (commence("\xFF\xD8\xFF", 3)) return "JPEG";
  if (commence("GIF87a", 6) || commence("GIF89a", 6)) return "GIF";
  if (commence("BM", 2)) return "BMP";
  return nullptr;
}

} // namespace

bool TBitmap::ChargerDepuisOctets(const uint8_t* AOctets, size_t ATaille) {
  QImage i;
  const char* format = AOctets ? FormatParSignature(AOctets, ATaille) : nullptr;
  // Decoding goes to a local image, so a failure leaves the bitmap, its format and its canvas as
  // they were.
  if (!format || !i.loadFromData(AOctets, qsizetype(ATaille), format)) return false;
  F->FermerCanvas();
  F->Format = i.hasAlphaChannel() ? pf32bit : pfDevice;
  F->Image = i.convertToFormat(FormatQt(F->Format));
  return true;
}

bool TBitmap::LoadFromFile(const String& AFichier) {
  QImage i;
  if (!i.load(QString::fromStdU16String(AFichier))) return false;
  F->FermerCanvas();
  F->Format = i.hasAlphaChannel() ? pf32bit : pfDevice;
  F->Image = i.convertToFormat(FormatQt(F->Format));
  return true;
}

bool TBitmap::SaveToFile(const String& AFichier) const {
  F->FermerCanvas();
  if (F->Image.isNull()) return false;
  return F->Image.save(QString::fromStdU16String(AFichier));
}

TBytes TBitmap::EnregistrerPng() const {
  F->FermerCanvas();
  QByteArray octets;
  QBuffer tampon(&octets);
  tampon.open(QIODevice::WriteOnly);
  if (F->Image.isNull() || !F->Image.save(&tampon, "PNG")) return {};
  return TBytes(octets.begin(), octets.end());
}

void TBitmap::Dessiner(TCanvas& ACanvas, const TRect& ARect) const { ACanvas.StretchDraw(ARect, *this); }

namespace {

// Keys' cubic convolution kernel (a = -0.5).
double NoyauBicubique(double X) {
  X = std::fabs(X);
  // The kernel is 1 at 0 and falls to 0 at 1 and 2, with a negative lobe between those two.
  // Halfway between two pixels the four weights are -0.0625, 0.5625, 0.5625 and -0.0625, which can
  // overshoot the source's range.
  if (X < 1) return (1.5 * X - 2.5) * X * X + 1;
  if (X < 2) return ((-0.5 * X + 2.5) * X - 4) * X + 2;
  return 0;
}

// Weights of one axis: for each target index, the source indices and their
// weights.  Enlarging samples the kernel at the source's spacing; reducing
// widens it to the target's, so that every source pixel counts.
struct TPoidsAxe {
  // The first source index for each target index; it may be negative, and the run may pass the
  // last pixel, so readers clamp it.
  std::vector<int32_t> Debut;
  std::vector<std::vector<double>> Poids;
};

TPoidsAxe PoidsAxe(int32_t ASource, int32_t ACible) {
  TPoidsAxe axe;
  const double echelle = double(ASource) / ACible;
  const double etendue = std::max(1.0, echelle);
  for (int32_t i = 0; i < ACible; ++i) {
    // Pixel centres are matched, not left edges. Going from 2 to 4 pixels, target 0 has its centre
    // at -0.25 and takes source indices -2 to 1; going from 8 to 4, the centre is 0.5 and the
    // doubled reach takes -3 to 4.
    const double centre = (i + 0.5) * echelle - 0.5;
    const int32_t debut = int32_t(std::floor(centre - 2 * etendue)) + 1;
    const int32_t fin = int32_t(std::floor(centre + 2 * etendue));
    std::vector<double> poids;
    double somme = 0;
    for (int32_t j = debut; j <= fin; ++j) {
      const double w = NoyauBicubique((j - centre) / etendue);
      poids.push_back(w);
      somme += w;
    }
    // Dividing by the sum makes the weights add up to 1, so an area of one colour keeps its level.
    for (double& w : poids) w /= somme;
    axe.Debut.push_back(debut);
    axe.Poids.push_back(std::move(poids));
  }
  return axe;
}

} // namespace

void RedimensionnerBicubique(TBitmap& ABitmap, int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1 || (AWidth == ABitmap.Width() && AHeight == ABitmap.Height())) return;
  if (ABitmap.Width() < 1 || ABitmap.Height() < 1) return;
  const QImage source = TAccesCanvas::Image(ABitmap).convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const int32_t sl = source.width(), sh = source.height();
  const TPoidsAxe ax = PoidsAxe(sl, AWidth), ay = PoidsAxe(sh, AHeight);
  // Premultiplied channels, so that the colour of a transparent pixel
  // weighs nothing; horizontal pass, then vertical.
  std::vector<double> passe(size_t(AWidth) * sh * 4);
  for (int32_t y = 0; y < sh; ++y) {
    const QRgb* ligne = reinterpret_cast<const QRgb*>(source.constScanLine(y));
    for (int32_t x = 0; x < AWidth; ++x) {
      double c[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < ax.Poids[x].size(); ++k) {
        // Clamping repeats the edge pixel for indices outside the row: -2 and -1 both read pixel
        // 0.
        const QRgb p = ligne[std::clamp(ax.Debut[x] + int32_t(k), 0, sl - 1)];
        const double w = ax.Poids[x][k];
        c[0] += w * qAlpha(p); c[1] += w * qRed(p); c[2] += w * qGreen(p); c[3] += w * qBlue(p);
      }
      // Sums are kept as unrounded, unclamped doubles, so rounding happens once, after the
      // vertical pass.
      std::copy(c, c + 4, &passe[(size_t(y) * AWidth + x) * 4]);
    }
  }
  QImage cible(AWidth, AHeight, QImage::Format_ARGB32_Premultiplied);
  for (int32_t y = 0; y < AHeight; ++y) {
    QRgb* ligne = reinterpret_cast<QRgb*>(cible.scanLine(y));
    for (int32_t x = 0; x < AWidth; ++x) {
      double c[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < ay.Poids[y].size(); ++k) {
        const double* p = &passe[(size_t(std::clamp(ay.Debut[y] + int32_t(k), 0, sh - 1)) * AWidth + x) * 4];
        const double w = ay.Poids[y][k];
        for (int i = 0; i < 4; ++i) c[i] += w * p[i];
      }
      // Alpha is settled first because a premultiplied channel may not exceed it: with an alpha of
      // 100, a channel that overshoots to 104.3 becomes 100, and -3 becomes 0.
      const int a = std::clamp(int(std::lround(c[0])), 0, 255);
      auto canal = [&](double v) { return std::clamp(int(std::lround(v)), 0, a); };
      ligne[x] = qRgba(canal(c[1]), canal(c[2]), canal(c[3]), a);
    }
  }
  const TPixelFormat format = ABitmap.PixelFormat();
  // The result goes back to the layout that belongs to the bitmap's unchanged PixelFormat.
  TAccesCanvas::Image(ABitmap) = cible.convertToFormat(format == pf32bit ? QImage::Format_ARGB32_Premultiplied
                                                                          : QImage::Format_RGB32);
}

} // namespace Quorlin
