// Hints: the hint window and the application's hint machinery.  The
// machinery watches the mouse: when it rests on a control with a hint for
// HintPause, the control may change the hint (HintShow), the application's
// OnShowHint may too and choose the window class, the window measures the
// text (CalcHintRect) and shows it below the pointer (ActivateHintData);
// it hides after HintHidePause, when the pointer leaves the control, or on
// a press of a button or a key.
#pragma once

#include "platform/ihm/Control.h"

#include <functional>

namespace Quorlin {

class THintWindow;
using THintWindowClass = std::function<THintWindow*(TComponent* AOwner)>;
template <class T> THintWindowClass ClasseFenetreBulle() {
  return [](TComponent* AOwner) -> THintWindow* { return Nouveau<T>(AOwner); };
}

struct THintInfo {
  TControl* HintControl = nullptr;
  THintWindowClass HintWindowClass;
  // Screen point the window goes to (below the pointer).
  TPoint HintPos;
  int32_t HintMaxWidth = 0;
  TColor HintColor = clInfoBk;
  // The pointer, in the control's client coordinates.
  TPoint CursorPos;
  String HintStr;
  // Milliseconds after which, the pointer still on the control, the hint
  // is asked for again (a control whose parts have hints of their own); 0:
  // never.
  uint32_t ReshowTimeout = 0;
  // Milliseconds the hint stays shown; 0: the application's HintHidePause.
  uint32_t HideTimeout = 0;
  // Data for the window, which takes ownership of it.
  TObjet* HintData = nullptr;
};

using TShowHintEvent = std::function<void(String& HintStr, bool& CanShow, THintInfo& HintInfo)>;

// A borderless popup that never takes the focus.
class THintWindow : public TCustomControl {
  QL_CLASSE(THintWindow, TCustomControl)
public:
  explicit THintWindow(TComponent* AOwner);
  // The window's size for a hint, at most AMaxWidth wide.
  virtual TRect CalcHintRect(int32_t AMaxWidth, const String& AHint, TObjet* AData);
  // Shows the hint in ARect (screen); frees AData when it keeps none.
  virtual void ActivateHintData(const TRect& ARect, const String& AHint, TObjet* AData);
  void ActivateHint(const TRect& ARect, const String& AHint) { ActivateHintData(ARect, AHint, nullptr); }
  // Whether the machinery may hide the hint now.
  virtual bool ShouldHideHint();
  void ReleaseHandle();

protected:
  void CreateWnd() override;
  bool EstFenetreHaute() const override { return true; }
  void Paint() override;
};

// The application's hint machinery (one per process).
class TGestionBulles {
public:
  static bool ShowHint() { return FShowHint; }
  static void SetShowHint(bool A);
  // Milliseconds: the rest before a hint shows, and how long it stays.
  static uint32_t HintPause() { return FHintPause; }
  static void SetHintPause(uint32_t A) { FHintPause = A; }
  static uint32_t HintHidePause() { return FHintHidePause; }
  static void SetHintHidePause(uint32_t A) { FHintHidePause = A; }
  static TColor HintColor() { return FHintColor; }
  static void SetHintColor(TColor A) { FHintColor = A; }
  static TShowHintEvent OnShowHint;
  // The window showing a hint, nullptr when none shows.
  static THintWindow* FenetreAffichee();
  static void CancelHint();
  // The pointer rests at a screen point over the control (the event filter
  // calls it; tests may too).
  static void SourisSur(TControl* AControle, TPoint AEcran);
  // The control asked for the hint when the pointer is over ASous: the
  // first up its parents whose hints show; nullptr when none.
  static TControl* ControleABulle(TControl* ASous);
  // Shows the hint of the control at once, as the end of the pause would.
  static void ActivateHint(TControl* AControle, TPoint AEcran);
  // The pointer rests on a part of a window that is no control (a menu's
  // line), ARect on the screen; AElement tells it from the others (nullptr:
  // on none), the same one again keeps its hint as it is.  Its hint shows
  // after the pause as a control's does, through OnShowHint, level with the
  // part, right of its end (left of its start when the screen ends first):
  // below the pointer it would cover the next part.
  static void SourisSurElement(const void* AElement, const String& AHint, const TRect& ARect);
  // The part is gone (its window closed): its hint too.
  static void ElementDisparu(const void* AElement);

private:
  static inline bool FShowHint = true;
  static inline uint32_t FHintPause = 500;
  static inline uint32_t FHintHidePause = 2500;
  static inline TColor FHintColor = clInfoBk;
};

} // namespace Quorlin
