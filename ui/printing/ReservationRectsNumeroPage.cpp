/*
 * Looks rectangles up in insertion order: a search by page takes the oldest match, while reading
 * or replacing the last one reaches the newest entry, whatever its page.
 */
#include "ui/printing/ReservationRectsNumeroPage.h"

namespace Quorlin {

TRect TReservationRectsNumeroPage::GetRectPageNumero(int32_t ANumeroPage) const {
  for (const TCouple& c : FCouples)
    if (c.NumeroPage == ANumeroPage) return c.Rect;
  return RectParDefaut();
}

TRect TReservationRectsNumeroPage::DernierRect() const {
  return FCouples.empty() ? RectParDefaut() : FCouples.back().Rect;
}

void TReservationRectsNumeroPage::SetDernierRect(const TRect& ARect) {
  if (!FCouples.empty()) FCouples.back().Rect = ARect;
}

} // namespace Quorlin
