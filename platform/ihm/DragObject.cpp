/*
 * Keeps drag pictures as 32-bit copies of one common size and remembers which one is the drag's,
 * with its hot spot. Resizing drops the pictures and that choice together, so the size is set
 * before pictures are added.
 */
#include "platform/ihm/DragObject.h"

#include <algorithm>

namespace Quorlin {

TDragImageList::TDragImageList(TComponent* AOwner) : TComponent(AOwner) {}
TDragImageList::~TDragImageList() = default;

void TDragImageList::SetSize(int32_t AWidth, int32_t AHeight) {
  if (AWidth == FWidth && AHeight == FHeight) return;
  Clear();
  FWidth = std::max(0, AWidth);
  FHeight = std::max(0, AHeight);
}

void TDragImageList::Clear() {
  FImages.clear();
  // The index would otherwise point at a picture that is gone.
  FIndexDrag = -1;
}

int32_t TDragImageList::AddMasked(const TBitmap& AImage, TColor AMasque) {
  if (FWidth <= 0 || FHeight <= 0) return -1;
  auto image = std::make_unique<TBitmap>();
  image->SetPixelFormat(pf32bit);
  image->SetSize(FWidth, FHeight);
  // A picture without alpha is opaque but for the mask colour.
  const bool alpha = AImage.PixelFormat() == pf32bit;
  const TColor masque = ColorToRGB(AMasque);
  // Only the common area is copied: a 20x10 picture in a 16x16 list gives 16x10 pixels.
  const int32_t w = std::min(FWidth, AImage.Width()), h = std::min(FHeight, AImage.Height());
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      if (AImage.Pixel(x, y) == masque) continue;
      const uint32_t argb = AImage.PixelARGB(x, y);
      // Forces full alpha when the source has none: 0x00FF8040 becomes 0xFFFF8040.
      image->SetPixelARGB(x, y, alpha ? argb : argb | 0xFF000000u);
    }
  FImages.push_back(std::move(image));
  return Count() - 1;
}

const TBitmap* TDragImageList::Image(int32_t AIndex) const {
  if (AIndex < 0 || AIndex >= Count()) return nullptr;
  return FImages[size_t(AIndex)].get();
}

bool TDragImageList::SetDragImage(int32_t AIndex, int32_t AHotSpotX, int32_t AHotSpotY) {
  // A refused index leaves the earlier choice and hot spot as they were.
  if (AIndex < 0 || AIndex >= Count()) return false;
  FIndexDrag = AIndex;
  FPointChaud = {AHotSpotX, AHotSpotY};
  return true;
}

TCursor TDragObject::GetDragCursor(bool AAccepted, int32_t, int32_t) { return AAccepted ? crDrag : crNoDrop; }

} // namespace Quorlin
