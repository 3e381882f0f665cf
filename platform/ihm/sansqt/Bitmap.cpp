// Pictures without Qt: pixels kept in memory, a canvas that draws nothing,
// and no reader of picture formats (every picture is refused, as a picture
// in a format we do not read).
#include "platform/ihm/Bitmap.h"

#include <algorithm>
#include <vector>

namespace Quorlin {

// Pixels holds exactly Largeur * Hauteur values. Reads and writes index it after checking only
// Dedans, so the three must change together, as in SetSize and Assign.
struct TBitmap::TEtat {
  int32_t Largeur = 0;
  int32_t Hauteur = 0;
  TPixelFormat Format = pfDevice;
  // 0xAARRGGBB, row after row.
  std::vector<uint32_t> Pixels;
  std::unique_ptr<TCanvas> Canvas;

  bool Dedans(int32_t X, int32_t Y) const { return X >= 0 && Y >= 0 && X < Largeur && Y < Hauteur; }
  // In every format but pf32bit the alpha byte stays 0xFF, so a fresh pixel is opaque black there
  // and fully transparent in pf32bit.
  uint32_t Vide() const { return Format == pf32bit ? 0u : 0xFF000000u; }
};

TBitmap::TBitmap() : F(std::make_unique<TEtat>()) {}

TBitmap::TBitmap(int32_t AWidth, int32_t AHeight) : TBitmap() { SetSize(AWidth, AHeight); }

TBitmap::~TBitmap() = default;

// The canvas is not copied: a pointer already handed out by Canvas() stays valid and stays this
// bitmap's own.
void TBitmap::Assign(const TBitmap& A) {
  if (&A == this) return;
  F->Largeur = A.F->Largeur;
  F->Hauteur = A.F->Hauteur;
  F->Format = A.F->Format;
  F->Pixels = A.F->Pixels;
  SetTransparent(A.Transparent());
}

int32_t TBitmap::Width() const { return F->Largeur; }
int32_t TBitmap::Height() const { return F->Hauteur; }

void TBitmap::SetSize(int32_t AWidth, int32_t AHeight) {
  AWidth = std::max(AWidth, 0);
  AHeight = std::max(AHeight, 0);
  // There is one empty shape: 0 x 12 becomes 0 x 0.
  if (AWidth == 0 || AHeight == 0) AWidth = AHeight = 0;
  if (AWidth == F->Largeur && AHeight == F->Hauteur) return;
  // What was drawn stays where it was.
  std::vector<uint32_t> nouveaux(size_t(AWidth) * size_t(AHeight), F->Vide());
  // Rows are copied one by one because the row length changes: from 4 x 3 to 6 x 2, four pixels go
  // from offsets 0 and 4 to 0 and 6. Largeur must still be the old width here.
  for (int32_t y = 0; y < std::min(AHeight, F->Hauteur); ++y)
    std::copy_n(F->Pixels.begin() + ptrdiff_t(y) * F->Largeur, std::min(AWidth, F->Largeur),
                nouveaux.begin() + ptrdiff_t(y) * AWidth);
  F->Pixels = std::move(nouveaux);
  F->Largeur = AWidth;
  F->Hauteur = AHeight;
}

TPixelFormat TBitmap::PixelFormat() const { return F->Format; }

void TBitmap::SetPixelFormat(TPixelFormat A) {
  if (A == F->Format) return;
  F->Format = A;
  // The alpha lost here does not come back with pf32bit: 0x00112233 stays 0xFF112233.
  if (A != pf32bit)
    for (uint32_t& p : F->Pixels) p |= 0xFF000000u;
}

TCanvas* TBitmap::Canvas() {
  if (!F->Canvas) F->Canvas = std::make_unique<TCanvas>();
  return F->Canvas.get();
}

TColor TBitmap::Pixel(int32_t X, int32_t Y) const {
  // Outside the picture this gives clNone, while PixelARGB gives 0, which a transparent black
  // pixel gives too.
  if (!F->Dedans(X, Y)) return clNone;
  const uint32_t p = F->Pixels[size_t(Y) * size_t(F->Largeur) + size_t(X)];
  return RGB(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p));
}

uint32_t TBitmap::PixelARGB(int32_t X, int32_t Y) const {
  return F->Dedans(X, Y) ? F->Pixels[size_t(Y) * size_t(F->Largeur) + size_t(X)] : 0;
}

void TBitmap::SetPixelARGB(int32_t X, int32_t Y, uint32_t AARGB) {
  if (!F->Dedans(X, Y)) return;
  F->Pixels[size_t(Y) * size_t(F->Largeur) + size_t(X)] = F->Format == pf32bit ? AARGB : (AARGB | 0xFF000000u);
}

bool TBitmap::ChargerDepuisOctets(const uint8_t*, size_t) { return false; }
bool TBitmap::LoadFromFile(const String&) { return false; }
bool TBitmap::SaveToFile(const String&) const { return false; }
TBytes TBitmap::EnregistrerPng() const { return {}; }

void TBitmap::Dessiner(TCanvas& ACanvas, const TRect& ARect) const { ACanvas.StretchDraw(ARect, *this); }

// The nearest pixel: nothing is shown here, only sizes matter.
void RedimensionnerBicubique(TBitmap& ABitmap, int32_t AWidth, int32_t AHeight) {
  if (AWidth < 1 || AHeight < 1 || (AWidth == ABitmap.Width() && AHeight == ABitmap.Height())) return;
  if (ABitmap.Width() < 1 || ABitmap.Height() < 1) return;
  TBitmap source;
  // SetSize crops or pads the pixels of ABitmap, so the scaling reads from a copy taken before it.
  source.Assign(ABitmap);
  ABitmap.SetSize(AWidth, AHeight);
  // Integer division picks the source pixel: from 2 columns to 4 it reads 0, 0, 1, 1.
  for (int32_t y = 0; y < AHeight; ++y)
    for (int32_t x = 0; x < AWidth; ++x)
      ABitmap.SetPixelARGB(x, y, source.PixelARGB(x * source.Width() / AWidth, y * source.Height() / AHeight));
}

} // namespace Quorlin
