#include "platform/ihm/Bitmap.h"

#include "platform/ihm/Interne.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QString>

namespace Quorlin {

namespace {

QImage::Format FormatQt(TPixelFormat AFormat) {
  return AFormat == pf32bit ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

QImage ImageVide(int32_t AWidth, int32_t AHeight, TPixelFormat AFormat) {
  if (AWidth <= 0 || AHeight <= 0) return QImage();
  QImage i(AWidth, AHeight, FormatQt(AFormat));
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
  QImage& FImage;
};

} // namespace

struct TBitmap::TEtat {
  QImage Image;
  TPixelFormat Format = pfDevice;
  std::unique_ptr<TCanvasBitmap> Canvas;

  void FermerCanvas() {
    if (Canvas) TAccesCanvas::Fermer(*Canvas);
  }
};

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
  F->Image = A.F->Image.copy();
  F->Format = A.F->Format;
  SetTransparent(A.Transparent());
}

int32_t TBitmap::Width() const { return F->Image.width(); }
int32_t TBitmap::Height() const { return F->Image.height(); }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == Width() && AHeight == Height()) return;
  F->FermerCanvas();
  QImage nouvelle = ImageVide(AWidth, AHeight, F->Format);
  if (!F->Image.isNull() && !nouvelle.isNull()) {
    // What was drawn stays where it was.
    QPainter p(&nouvelle);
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
  const QColor c = F->Image.pixelColor(X, Y);
  return RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()));
}

uint32_t TBitmap::PixelARGB(int32_t X, int32_t Y) const {
  F->FermerCanvas();
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) return 0;
  return F->Image.pixelColor(X, Y).rgba();
}

bool TBitmap::ChargerDepuisOctets(const uint8_t* AOctets, size_t ATaille) {
  QImage i;
  if (!AOctets || !i.loadFromData(AOctets, qsizetype(ATaille))) return false;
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

} // namespace Quorlin
