// The grid's windowed children: while one other than the combo boxes'
// shared drop-down list is there (an in-place editor), the hover is not
// followed.
#include "ui/list/QLSkinListe.h"

#include "ui/base/QLListBox.h"

namespace Quorlin {

void TQuorlinListe::ControlListChange(TControl* AControle, bool AInsertion) {
  THerite::ControlListChange(AControle, AInsertion);
  // Counted again each time, so that removing the last child clears it
  // whether or not the drop-down list exists.  (The list is a child from
  // its making, before the grid holds it.)
  bool avec = false;
  for (int32_t i = 0; i < ControlCount() && !avec; ++i) {
    const TControl* c = Controls(i);
    avec = dynamic_cast<const TWinControl*>(c) && !dynamic_cast<const TAutoCloseListBox*>(c);
  }
  AvecControleEnfant = avec;
}

} // namespace Quorlin
