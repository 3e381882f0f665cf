// Pictures: the abstract graphic that controls and image routines draw, and
// the bitmap, a picture in memory with its own canvas.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/rtl/Classe.h"

#include <memory>
#include <vector>

namespace Quorlin {

enum TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };

class TGraphic : public TObjet {
  QL_CLASSE(TGraphic, TObjet)
public:
  virtual int32_t Width() const = 0;
  virtual int32_t Height() const = 0;
  virtual bool Empty() const { return Width() <= 0 || Height() <= 0; }
  bool Transparent() const { return FTransparent; }
  virtual void SetTransparent(bool A) { FTransparent = A; }
  // Drawn stretched into ARect (the original run time's TCanvas.StretchDraw).
  virtual void Dessiner(TCanvas& ACanvas, const TRect& ARect) const = 0;

private:
  bool FTransparent = false;
};

class TBitmap : public TGraphic {
  QL_CLASSE(TBitmap, TGraphic)
public:
  TBitmap();
  TBitmap(int32_t AWidth, int32_t AHeight);
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;
  void Assign(const TBitmap& A);

  int32_t Width() const override;
  int32_t Height() const override;
  // New pixels are black, fully transparent in pf32bit.
  void SetSize(int32_t AWidth, int32_t AHeight);
  void SetWidth(int32_t A) { SetSize(A, Height()); }
  void SetHeight(int32_t A) { SetSize(Width(), A); }
  TPixelFormat PixelFormat() const;
  // pf32bit keeps an alpha channel; the others are opaque.
  void SetPixelFormat(TPixelFormat A);

  TCanvas* Canvas();
  // The colour of a pixel, without its alpha; clNone outside the bitmap.
  TColor Pixel(int32_t X, int32_t Y) const;
  // 0xAARRGGBB, not premultiplied; 0 outside.
  uint32_t PixelARGB(int32_t X, int32_t Y) const;
  // Ignored outside; the alpha is kept only in pf32bit.
  void SetPixelARGB(int32_t X, int32_t Y, uint32_t AARGB);
  // Every pixel as PixelARGB gives it, row after row (Width() per row), in
  // one pass: for code that reads a whole picture.
  std::vector<uint32_t> PixelsARGB() const;

  // PNG, BMP, JPEG or GIF, told by their signature; False on any other
  // format (metafiles included) and on a picture it cannot read.
  bool ChargerDepuisOctets(const uint8_t* AOctets, size_t ATaille);
  bool LoadFromFile(const String& AFichier);
  // The format follows the extension (.png, .bmp, .jpg); False on failure.
  bool SaveToFile(const String& AFichier) const;
  TBytes EnregistrerPng() const;

  void Dessiner(TCanvas& ACanvas, const TRect& ARect) const override;

private:
  friend struct TAccesCanvas;
  struct TEtat;
  std::unique_ptr<TEtat> F;
};

// The picture resized to AWidth x AHeight by bicubic interpolation (the
// alpha channel kept and weighted, so that transparent pixels lend no
// colour); nothing for a size below 1 or the picture's own.
void RedimensionnerBicubique(TBitmap& ABitmap, int32_t AWidth, int32_t AHeight);

} // namespace Quorlin
