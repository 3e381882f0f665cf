/*
 * Places boxes and pictures inside a container and rounds integers to odd or even values.
 * DessinerImageAlignee asks RectImageAjustee for the picture's rectangle, and that one works out
 * the reduced size and leaves the placing to RectAligne. Nothing is kept between calls.
 */
#include "ui/base/QLDrawTypes.h"

namespace Quorlin {

TRect RectAligne(int32_t AWidth, int32_t AHeight, const TRect& AConteneur, TAlignment AHorizontal,
                 TVerticalAlignment AVertical) {
  TRect r = AConteneur;
  switch (AHorizontal) {
    case taLeftJustify: r.Right = r.Left + AWidth; break;
    case taRightJustify: r.Left = r.Right - AWidth; break;
    case taCenter: {
      const int32_t marge = (AConteneur.Width() - AWidth) / 2;
      r.Left = AConteneur.Left + marge;
      r.Right = AConteneur.Right - marge;
      break;
    }
  }
  switch (AVertical) {
    case taAlignTop: r.Bottom = r.Top + AHeight; break;
    case taAlignBottom: r.Top = r.Bottom - AHeight; break;
    case taVerticalCenter:
      r.Top = AConteneur.Top + (AConteneur.Height() - AHeight) / 2;
      r.Bottom = r.Top + AHeight;
      break;
  }
  return r;
}

bool RectImageAjustee(const TRect& AConteneur, const TGraphic* AImage, TAlignment AHorizontal,
                      TVerticalAlignment AVertical, TRect& ARect) {
  if (!AImage || AImage->Empty() || AConteneur.Width() < 1 || AConteneur.Height() < 1) {
    ARect = Rect(AConteneur.Left, AConteneur.Top, AConteneur.Left, AConteneur.Bottom);
    return false;
  }
  int32_t w = AImage->Width(), h = AImage->Height();
  if (AConteneur.Width() < w) {
    w = AConteneur.Width();
    h = int32_t(double(int64_t(AConteneur.Width()) * AImage->Height()) / AImage->Width());
  }
  // Tests the height left by the width step but scales from the picture's own size, so rounding
  // does not add up. A 200 x 200 picture in a 100 x 50 container becomes 100 x 100, then 50 x 50.
  if (AConteneur.Height() < h) {
    h = AConteneur.Height();
    w = int32_t(double(int64_t(AConteneur.Height()) * AImage->Width()) / AImage->Height());
  }
  ARect = RectAligne(w, h, AConteneur, AHorizontal, AVertical);
  // A centred box can come back from RectAligne one pixel too wide, so the exact size is set
  // again.
  ARect.SetWidth(w);
  ARect.SetHeight(h);
  return true;
}

TRect DessinerImageAlignee(TCanvas& ACanvas, const TRect& AConteneur, const TGraphic* AImage, TAlignment AHorizontal,
                           TVerticalAlignment AVertical) {
  TRect r;
  if (!RectImageAjustee(AConteneur, AImage, AHorizontal, AVertical, r)) return r;
  if (r.Width() >= AImage->Width() && r.Height() >= AImage->Height())
    AImage->Dessiner(ACanvas, Bounds(r.Left, r.Top, AImage->Width(), AImage->Height()));
  else
    AImage->Dessiner(ACanvas, r);
  return r;
}

int32_t AjusterParite(int32_t AValeur, bool AVersLeHaut) {
  // Compares with 0 and not with 1, because -3 % 2 is -1 in C++.
  if (AValeur % 2 != 0) return AValeur;
  return AVersLeHaut ? AValeur + 1 : AValeur - 1;
}

int32_t AjusterPair(int32_t AValeur, bool AVersLeHaut) {
  if (AValeur % 2 == 0) return AValeur;
  return AVersLeHaut ? AValeur + 1 : AValeur - 1;
}

} // namespace Quorlin
