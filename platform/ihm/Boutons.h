// Push button, scroll bar and track bar: windowed controls that paint
// themselves on our canvas and answer the mouse with the original
// platform's events.
#pragma once

#include "platform/ihm/Control.h"

#include <functional>

namespace Quorlin {

class TButton : public TCustomControl {
  QL_CLASSE(TButton, TCustomControl)
public:
  explicit TButton(TComponent* AOwner);
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool A);
  // The form's default button takes Enter when the focus is on no other
  // button; its cancel button takes Escape (TCustomForm::ToucheDialogue).
  bool Default() const { return FDefault; }
  void SetDefault(bool A) { FDefault = A; }
  bool Cancel() const { return FCancel; }
  void SetCancel(bool A) { FCancel = A; }

protected:
  // The face, its frame (doubled while pressed) and the centred caption.
  void Paint() override;
  // The colours of the painting: the system's by default.
  virtual TColor CouleurFace() const { return clBtnFace; }
  virtual TColor CouleurCadre() const { return clBtnShadow; }
  virtual TColor CouleurTexte() const { return Enabled() ? Font()->Color() : clGrayText; }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  // Space presses the button that has the focus, as the mouse does.
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;

private:
  bool FWordWrap = false;
  bool FEnfonce = false;
  bool FEspaceEnfonce = false;
  bool FDefault = false;
  bool FCancel = false;
};

// Check boxes and radio buttons: the system's click notification (a
// release of the left button inside, or Space) goes to NotificationClic,
// which toggles; a state set by code fires OnClick unless ClicksDisabled.
enum TCheckBoxState : uint8_t { cbUnchecked, cbChecked, cbGrayed };

class TButtonControl : public TCustomControl {
  QL_CLASSE(TButtonControl, TCustomControl)
public:
  explicit TButtonControl(TComponent* AOwner);
  virtual bool GetChecked() const { return false; }
  virtual void SetChecked(bool) {}
  bool Checked() const { return GetChecked(); }
  bool ClicksDisabled() const { return FClicksDisabled; }
  void SetClicksDisabled(bool A) { FClicksDisabled = A; }
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool A);
  // Text on the right of the box (taRightJustify) or on its left.
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment A);
  // The control's own click notification; True when it was consumed.
  virtual bool NotificationClic() { return false; }

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;

private:
  bool FClicksDisabled = false;
  bool FWordWrap = false;
  bool FPresse = false;
  TAlignment FAlignment = taRightJustify;
};

class TCustomCheckBox : public TButtonControl {
  QL_CLASSE(TCustomCheckBox, TButtonControl)
public:
  explicit TCustomCheckBox(TComponent* AOwner);
  bool GetChecked() const override { return FState == cbChecked; }
  void SetChecked(bool A) override { SetState(A ? cbChecked : cbUnchecked); }
  TCheckBoxState State() const { return FState; }
  virtual void SetState(TCheckBoxState A);
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool A) { FAllowGrayed = A; }
  // Unchecked, (grayed,) checked, unchecked...
  virtual void Toggle();
  bool NotificationClic() override;

private:
  TCheckBoxState FState = cbUnchecked;
  bool FAllowGrayed = false;
};

class TRadioButton : public TButtonControl {
  QL_CLASSE(TRadioButton, TButtonControl)
public:
  explicit TRadioButton(TComponent* AOwner);
  bool GetChecked() const override { return FChecked; }
  // Checking one unchecks the other radio buttons of its parent.
  void SetChecked(bool A) override;
  bool NotificationClic() override;

private:
  bool FChecked = false;
};

enum TScrollBarKind : uint8_t { sbHorizontal, sbVertical };
enum TScrollCode : uint8_t {
  scLineUp, scLineDown, scPageUp, scPageDown, scPosition, scTrack, scTop, scBottom, scEndScroll
};
using TScrollEvent = std::function<void(TObjet* Sender, TScrollCode ACode, int32_t& APosition)>;

class TScrollBar : public TCustomControl {
  QL_CLASSE(TScrollBar, TCustomControl)
public:
  // A held arrow or track repeats its step after a pause, then at a pace,
  // on a window timer of this number.
  static constexpr uint32_t IdRepetition = 0x7F01;
  static constexpr uint32_t DelaiAvantRepetitionMs = 400;
  static constexpr uint32_t IntervalleRepetitionMs = 50;

  explicit TScrollBar(TComponent* AOwner);

  TScrollBarKind Kind() const { return FKind; }
  void SetKind(TScrollBarKind A);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }
  int32_t PageSize() const { return FPageSize; }
  int32_t SmallChange() const { return FSmallChange; }
  int32_t LargeChange() const { return FLargeChange; }
  void SetMin(int32_t A) { SetParams(FPosition, A, FMax); }
  void SetMax(int32_t A) { SetParams(FPosition, FMin, A); }
  void SetPosition(int32_t A) { SetParams(A, FMin, FMax); }
  // The range may not end below its start nor below the page, and the page
  // may not exceed the maximum (EInvalidOperation).  The position is held
  // to the range.
  void SetParams(int32_t APosition, int32_t AMin, int32_t AMax);
  void SetPageSize(int32_t A);
  void SetSmallChange(int32_t A) { FSmallChange = A; }
  void SetLargeChange(int32_t A) { FLargeChange = A; }

  TNotifyEvent OnChange;
  TScrollEvent OnScroll;

  // One scroll message, as the bar's mouse handling sends it: the position
  // the code leads to is offered to Scroll, which may change it, then taken.
  void Defiler(TScrollCode ACode, int32_t APosition);

protected:
  virtual void Change();
  virtual void Scroll(TScrollCode ACode, int32_t& APosition);
  // The track, the arrows' faces, and the frames and thumb.
  void Paint() override;
  virtual TColor CouleurPiste() const { return clScrollBar; }
  virtual TColor CouleurFleches() const { return clBtnFace; }
  virtual TColor CouleurCurseur() const { return clBtnShadow; }
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void Minuterie(uint32_t AId) override;

private:
  int32_t Longueur() const;
  int32_t Epaisseur() const;
  int32_t Fleche() const;
  TRect RectCurseur() const;
  int32_t PositionAuPoint(int32_t ACoordonnee) const;

  TScrollBarKind FKind = sbHorizontal;
  int32_t FMin = 0;
  int32_t FMax = 100;
  int32_t FPosition = 0;
  int32_t FPageSize = 0;
  int32_t FSmallChange = 1;
  int32_t FLargeChange = 1;
  bool FGlisse = false;
  int32_t FDecalageGlisse = 0;
  bool FRepetee = false;
  TScrollCode FRepetition = scLineDown;
};

enum TTrackBarOrientation : uint8_t { trHorizontal, trVertical };

class TTrackBar : public TCustomControl {
  QL_CLASSE(TTrackBar, TCustomControl)
public:
  explicit TTrackBar(TComponent* AOwner);
  TTrackBarOrientation Orientation() const { return FOrientation; }
  void SetOrientation(TTrackBarOrientation A);
  int32_t Min() const { return FMin; }
  int32_t Max() const { return FMax; }
  int32_t Position() const { return FPosition; }
  // The range is put in order; the position is held to it.
  void SetRange(int32_t AMin, int32_t AMax);
  void SetPosition(int32_t A);
  // Where the thumb's middle stands for position APosition, in pixels
  // from the bar's top (vertical) or left (horizontal): what stands beside
  // a position is placed by it.
  int32_t CentreDePosition(int32_t APosition) const;
  TNotifyEvent OnChange;

protected:
  void Paint() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

private:
  int32_t PositionAuPoint(int32_t X, int32_t Y) const;
  TTrackBarOrientation FOrientation = trHorizontal;
  int32_t FMin = 0;
  int32_t FMax = 10;
  int32_t FPosition = 0;
  bool FGlisse = false;
};

} // namespace Quorlin
