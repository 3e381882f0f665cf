// A recorded page: what a canvas drew on it, kept to be replayed on a PDF,
// an image or the screen at any size.  A page is recorded once, against a
// reference device whose pixels are its coordinates.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/impression/Peripherique.h"

#include <memory>

class QPainter;

namespace Quorlin {

class TMetafileCanvas;

class TMetafile {
public:
  TMetafile();
  ~TMetafile();
  TMetafile(const TMetafile&) = delete;
  TMetafile& operator=(const TMetafile&) = delete;

  // Size in hundredths of a millimetre; when set, the page's size in pixels
  // follows from the reference device it is recorded against.
  int32_t MMWidth() const { return FMMLargeur; }
  int32_t MMHeight() const { return FMMHauteur; }
  void SetMMWidth(int32_t A) { FMMLargeur = A; }
  void SetMMHeight(int32_t A) { FMMHauteur = A; }
  // Size in pixels of the reference device.
  int32_t Width() const { return FLargeur; }
  int32_t Height() const { return FHauteur; }
  void SetWidth(int32_t A) { FLargeur = A; }
  void SetHeight(int32_t A) { FHauteur = A; }
  // Resolution of the device it was recorded against (0 before any
  // recording).
  TSize Resolution() const { return FResolution; }
  // Nothing recorded yet, or a recording still open.
  bool Empty() const;

private:
  friend class TMetafileCanvas;
  friend void RejouerMetafile(QPainter&, const TMetafile&, double, double);
  struct TEtat;
  std::unique_ptr<TEtat> F;
  int32_t FMMLargeur = 0;
  int32_t FMMHauteur = 0;
  int32_t FLargeur = 0;
  int32_t FHauteur = 0;
  TSize FResolution;
};

// Records into the metafile from its creation to its destruction, which
// closes the page.  Coordinates are pixels of the reference device; the font
// is sized for that device's resolution.
class TMetafileCanvas : public TCanvas {
public:
  TMetafileCanvas(TMetafile& AMetafile, HDC AReference);
  ~TMetafileCanvas() override;
  // The reference device the page is drawn for.
  HDC Reference() const { return FReference; }
  bool EstMetafile() const override { return true; }

private:
  struct TEnregistrement;
  std::unique_ptr<TEnregistrement> FEnregistrement;
  TMetafile& FMetafile;
  HDC FReference;
};

// The page replayed on a canvas, stretched into ARect.  Nothing for an
// empty page or a canvas without a device.
void DessinerMetafile(TCanvas& ACanvas, const TRect& ARect, const TMetafile& AMetafile);

} // namespace Quorlin
