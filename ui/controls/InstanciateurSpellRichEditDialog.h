// What opens the full spelling correction dialog for the console: the
// instance the console keeps as InstanciateurDialogueCorrection.  It runs
// one dialog at a time and can swap the text of the one shown.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "ui/base/I_SpellRichEditDialog.h"

namespace Quorlin {

class TInstanciateurRichEditDialog
    : public TImplemente<TObjetInterfacable, IInstanciateurSpellRichEditDialog> {
  QL_CLASSE(TInstanciateurRichEditDialog, TObjetInterfacable)
public:
  // The dialog belongs to the control's form, else to the main form; True
  // with the corrected text when it closed with OK.
  bool Executer(TControl* AControle, int32_t AMaxCaracteres, const TRect& AAncrage, int32_t APlacementHorz,
                int32_t APlacementVert, const String& ATexte, String& ATexteCorrige,
                const TOnCountCharProc& AOnCountChar, const TOnValiderCorrection& AOnValidation,
                const TNotifyEvent& AOnAffichage, int32_t AMode) override;
  bool EchangerTexte(const String& ANouveauTexte, String& ATexteCourant) override;

  // The dialog shown now, nil when none.
  ISpellRichEditDialog* DialogueAffiche() const { return FDialogue; }

private:
  ISpellRichEditDialog* FDialogue = nullptr;  // a component's, not counted
};

} // namespace Quorlin
