// Services the skinned forms, dialogs and containers share: giving the
// focus safely, the form a dialog belongs to, scrolling a control into
// view, the smallest size that shows a container's content, restacking
// aligned controls, and a debug overlay that frames a control.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/rtl/InfoType.h"

#include <vector>

namespace Quorlin {

// Sets the focus when the control can take it; an EInvalidOperation of the
// platform is swallowed.  Whether the control has the focus.
bool DonnerFocusSiPossible(TWinControl* AControle);
// The topmost modal form above the main form (none excluded), else the
// main form; nil without one.
TCustomForm* GetFicheParentePourDialogue(TCustomForm* AExclue);
// The owner of message boxes and dialogs: that form, else the application.
TComponent* GetProprietairePourDialogue();
void RendreVisibleParDefilement(TControl* AControle);
TSize GetTailleMinimaleContenu(TWinControl* AConteneur, bool ARecursif);
TSize GetTailleMinimale(TWinControl* AControle, bool ARecursif);
// Stacks controls of one parent and one alignment (top, bottom, left or
// right) in the array's order; returns the first free coordinate after
// them, 0 when nothing was done.
int32_t OrdonnerControlesAlignes(const std::vector<TControl*>& AControles);

QL_ENUMERATION(TypeOptionInfosControle, oicNomEtClasse, oicBornes, oicCadreSeulementSiEnfants)
using TypeOptionsInfosControle = TEnsemble<TypeOptionInfosControle>;
void DessinerInfosControle(TCanvas& ACanvas, TControl* AControle, TypeOptionsInfosControle AOptions,
                           TAlignment AAlignH, TVerticalAlignment AAlignV);

} // namespace Quorlin
