// A drag of rows seen by the screens as one over the whole list: whatever
// part of it the pointer is over (grid, bars, their buttons), the list's
// own drag events fire, and a party lying inside the list is the list.
#include "ui/list/QLSkinListeExterne.h"

namespace Quorlin {

namespace {

TObjet* CommeLaListe(TObjet* AAutre) {
  if (TQLCustomSkinListe* l = TQLCustomSkinListe::ListeDe(AAutre)) return l;
  return AAutre;
}

} // namespace

TQLCustomSkinListe* TQLCustomSkinListe::ListeDe(TObjet* AControle) {
  for (auto* c = dynamic_cast<TControl*>(AControle); c; c = c->Parent())
    if (auto* l = dynamic_cast<TQLCustomSkinListe*>(c)) return l;
  return nullptr;
}

void TQLCustomSkinListe::RelaisDragOver(TControl* ASur, TObjet* AAutre, TPoint APoint, TDragState AState,
                                        bool& AAccept) {
  const TPoint p = ASur && ASur != this ? ScreenToClient(ASur->ClientToScreen(APoint)) : APoint;
  if (OnDragOver) OnDragOver(this, CommeLaListe(AAutre), p.X, p.Y, AState, AAccept);
}

void TQLCustomSkinListe::RelaisDragDrop(TControl*, TObjet* AAutre, TPoint APoint) {
  if (OnDragDrop) OnDragDrop(this, CommeLaListe(AAutre), APoint.X, APoint.Y);
}

void TQLCustomSkinListe::RelaisEndDrag(TControl*, TObjet* AAutre, TPoint APoint) {
  if (OnEndDrag) OnEndDrag(this, CommeLaListe(AAutre), APoint.X, APoint.Y);
}

} // namespace Quorlin
