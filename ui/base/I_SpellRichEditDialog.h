// The spelling dialog as other windows open it: through the process's
// instantiator, which the console installs at start-up.  Callers test it
// for nil.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <functional>

namespace Quorlin {

QL_ENUMERATION(TypeMemoFontColor, mfcDefault, mfcRed, mfcGreen, mfcBlue, mfcOrange, mfcGrayed)

// What a rich edit's character counter shows.
struct TCountCharInfo {
  int32_t FTxtLength = 0;
  String FCaption;
  TypeMemoFontColor FCaptionClr = TypeMemoFontColor::mfcDefault;
};

using TOnCountCharProc = std::function<void(TObjet* ASender, const String& AText, TCountCharInfo& AInfos)>;

struct ISpellRichEditDialog;
// Asked when the user closes the dialog: True lets the corrected text go,
// False keeps the dialog on the text.
using TOnValiderCorrection = std::function<bool(ISpellRichEditDialog* ADialogue)>;

struct ISpellRichEditDialog : IInterface {
  QL_INTERFACE(ISpellRichEditDialog, IInterface, "{92E8971C-5710-4D1B-9466-C4FFFD6E81CD}")
  virtual void SetTexte(const String& ATexte) = 0;
  virtual void GetTexte(String& ATexte) = 0;
  virtual bool EstModifie() = 0;
  virtual void SetMaxCaracteres(int32_t AMax) = 0;
};

struct IInstanciateurSpellRichEditDialog : IInterface {
  QL_INTERFACE(IInstanciateurSpellRichEditDialog, IInterface, "{2A6EE5C1-74F9-4F95-B31F-3E9C325E9847}")
  // Opens the dialog on a control's text, placed in the anchor rectangle
  // (placements as RectAligne's); True when the corrected text is to
  // replace the control's.
  virtual bool Executer(TControl* AControle, int32_t AMaxCaracteres, const TRect& AAncrage, int32_t APlacementHorz,
                        int32_t APlacementVert, const String& ATexte, String& ATexteCorrige,
                        const TOnCountCharProc& AOnCountChar, const TOnValiderCorrection& AOnValidation,
                        const TNotifyEvent& AOnAffichage, int32_t AMode) = 0;
  // False when no dialog is shown; otherwise gives its text and loads the new one.
  virtual bool EchangerTexte(const String& ANouveauTexte, String& ATexteCourant) = 0;
};

// The process's instantiator; empty until the console sets it.
extern TRef<IInstanciateurSpellRichEditDialog> InstanciateurDialogueCorrection;

} // namespace Quorlin
