#include "platform/impression/Metafile.h"

#include "platform/ihm/Interne.h"
#include "platform/impression/Interne.h"

#include <QPainter>
#include <QPicture>

namespace Quorlin {

struct TMetafile::TEtat {
  QPicture Image;
  bool EnEnregistrement = false;
  bool Enregistre = false;
};

const QPicture& TAccesMetafile::Image(const TMetafile& AMetafile) { return AMetafile.F->Image; }

TMetafile::TMetafile() : F(std::make_unique<TEtat>()) {}

TMetafile::~TMetafile() = default;

bool TMetafile::Empty() const { return !F->Enregistre || F->EnEnregistrement; }

struct TMetafileCanvas::TEnregistrement {
  QPainter Peintre;
};

namespace {

// The page's size in pixels of a device of that resolution: from its size in
// hundredths of a millimetre when it has one.
TSize TaillePixels(const TMetafile& AMetafile, TSize AResolution) {
  if (AMetafile.MMWidth() > 0 && AMetafile.MMHeight() > 0)
    return {MulDiv(AMetafile.MMWidth(), AResolution.cx, 2540), MulDiv(AMetafile.MMHeight(), AResolution.cy, 2540)};
  return {AMetafile.Width(), AMetafile.Height()};
}

} // namespace

TMetafileCanvas::TMetafileCanvas(TMetafile& AMetafile, HDC AReference)
    : FEnregistrement(std::make_unique<TEnregistrement>()), FMetafile(AMetafile), FReference(AReference) {
  const TSize resolution = AReference ? AReference->Resolution() : TSize{PixelsParPouceEcran(), PixelsParPouceEcran()};
  const TSize taille = TaillePixels(AMetafile, resolution);
  AMetafile.FResolution = resolution;
  AMetafile.FLargeur = taille.cx;
  AMetafile.FHauteur = taille.cy;
  AMetafile.F->Image = QPicture();
  AMetafile.F->Image.setBoundingRect(QRect(0, 0, taille.cx, taille.cy));
  AMetafile.F->EnEnregistrement = true;
  QPainter& p = FEnregistrement->Peintre;
  p.begin(&AMetafile.F->Image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, true);
  TAccesCanvas::Lier(*this, &p);
  // Points become pixels of the reference device.
  Font()->SetPixelsPerInch(resolution.cy);
}

TMetafileCanvas::~TMetafileCanvas() {
  TAccesCanvas::Lier(*this, nullptr);
  FEnregistrement->Peintre.end();
  // The painter's end measures what was drawn: the page keeps its own size.
  FMetafile.F->Image.setBoundingRect(QRect(0, 0, FMetafile.Width(), FMetafile.Height()));
  FMetafile.F->EnEnregistrement = false;
  FMetafile.F->Enregistre = true;
}

void RejouerMetafile(QPainter& APeintre, const TMetafile& AMetafile, double AEchelleX, double AEchelleY) {
  const QPicture& image = TAccesMetafile::Image(AMetafile);
  // A picture plays itself scaled from its own resolution to the device's:
  // that scaling is undone, the page's pixels are the reference device's.
  const QPaintDevice* d = APeintre.device();
  const double dx = d && d->logicalDpiX() > 0 ? double(image.logicalDpiX()) / d->logicalDpiX() : 1.0;
  const double dy = d && d->logicalDpiY() > 0 ? double(image.logicalDpiY()) / d->logicalDpiY() : 1.0;
  APeintre.save();
  APeintre.scale(AEchelleX * dx, AEchelleY * dy);
  APeintre.drawPicture(0, 0, image);
  APeintre.restore();
}

void DessinerMetafile(TCanvas& ACanvas, const TRect& ARect, const TMetafile& AMetafile) {
  if (AMetafile.Empty() || AMetafile.Width() <= 0 || AMetafile.Height() <= 0 || ARect.IsEmpty()) return;
  QPainter* p = TAccesCanvas::Peintre(ACanvas);
  if (!p) return;
  p->save();
  p->translate(ARect.Left, ARect.Top);
  RejouerMetafile(*p, AMetafile, double(ARect.Width()) / AMetafile.Width(),
                  double(ARect.Height()) / AMetafile.Height());
  p->restore();
}

} // namespace Quorlin
