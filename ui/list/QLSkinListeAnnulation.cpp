// A drag of rows given up with Escape: the party under the pointer hears
// the drag leave it while it is being cancelled, the source its end with
// no target.
#include "ui/list/I_ListeExterne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listvalues/QLDragControlQuorlin.h"

namespace Quorlin {

bool TQuorlinListe::AnnulerGlisser() {
  TDragControlQuorlin* drag = ContexteGlisser;
  if (!drag) return false;
  drag->SetCancelling(true);
  // Where the pointer last was in the drag.
  const TPoint ecran = drag->DragPos();
  const TPoint point = ScreenToClient(ecran);
  TControl* cible = CibleGlisser;
  auto liberer = [&] {
    delete drag;
    CibleGlisser = nullptr;
    GlisserAccepte = false;
  };
  try {
    if (cible) {
      bool accepte = drag->AcceptDrag();
      SurvolerCibleGlisser(*drag, cible, ecran, dsDragLeave, accepte);
    }
    drag->SetDragTarget(nullptr);
    DoEndDrag(nullptr, point.X, point.Y);
    Externe().RelaisEndDrag(this, nullptr, point);
  } catch (...) {
    liberer();
    throw;
  }
  liberer();
  return true;
}

} // namespace Quorlin
