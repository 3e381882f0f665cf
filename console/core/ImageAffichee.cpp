#include "console/core/ImageAffichee.h"

#include "platform/ihm/Bitmap.h"

namespace Quorlin {

void TImageAffichee::SetImage(const TBitmap* AImage) {
  FImage = AImage;
  Invalidate();
}

void TImageAffichee::SetEtiree(bool A) {
  FEtiree = A;
  Invalidate();
}

void TImageAffichee::Paint() {
  if (!FImage) return;
  if (FEtiree)
    Canvas()->StretchDraw(ClientRect(), *FImage);
  else
    Canvas()->Draw(0, 0, *FImage);
}

} // namespace Quorlin
