// Components and controls of the interface.  A windowed control owns one Qt
// widget (created when first needed; alien inside its form, a native window
// for a form); a graphic control has none: its parent paints it and routes
// the mouse to it.  Layout is ours (Align, Anchors, Margins, Padding,
// Constraints, AutoSize), not Qt's.
#pragma once

#include "platform/ihm/Canvas.h"
#include "platform/rtl/Classe.h"
#include "platform/rtl/Interface.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

class TControl;
class TWinControl;
class TCustomForm;
struct THintInfo;

// ---------------------------------------------------------------------------
// Components: ownership, names, interfaces.

enum TComponentStateElement : uint8_t { csLoading, csReading, csWriting, csDestroying, csDesigning };
inline constexpr size_t QlNombreValeurs(TComponentStateElement) { return 5; }
using TComponentState = TEnsemble<TComponentStateElement>;
enum TOperation : uint8_t { opInsert, opRemove };

using TNotifyEvent = std::function<void(TObjet* Sender)>;

class TComponent : public TObjet, public IInterface {
  QL_CLASSE(TComponent, TObjet)
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  TComponent(const TComponent&) = delete;
  TComponent& operator=(const TComponent&) = delete;
  // Destroys the component (and what it owns); the run time's Free.
  void Free();

  TComponent* Owner() const { return FProprietaire; }
  const String& Name() const { return FNom; }
  virtual void SetName(const String& ANom) { FNom = ANom; }
  int32_t Tag() const { return FTag; }
  void SetTag(int32_t A) { FTag = A; }
  TComponentState ComponentState() const { return FEtat; }
  void SetDesigning(bool A);
  int32_t ComponentCount() const { return int32_t(FComposants.size()); }
  TComponent* Components(int32_t AIndice) const { return FComposants.at(size_t(AIndice)); }
  TComponent* FindComponent(StringView ANom) const;
  void InsertComponent(TComponent* AComposant);
  void RemoveComponent(TComponent* AComposant);
  // AComposant gets Notification(this, opRemove) when this one is
  // destroyed (and this one when AComposant is); RemoveFreeNotification
  // cancels both ways.
  void FreeNotification(TComponent* AComposant);
  void RemoveFreeNotification(TComponent* AComposant);

  // Interfaces the class lists (TImplemente); components are not counted.
  int32_t QueryInterface(const TGUID& AIID, void** AObjet) override { return DoQueryInterface(AIID, AObjet); }
  int32_t _AddRef() override { return -1; }
  int32_t _Release() override { return -1; }

  // A token that expires with the component: what a wait may outlive holds
  // it (TPointeurFaible).
  std::weak_ptr<void> Vie() const { return FVie; }

protected:
  virtual bool ObtenirInterface(const TGUID& AIID, void** AObjet);
  int32_t DoQueryInterface(const TGUID& AIID, void** AObjet);
  int32_t DoAddRef() { return -1; }
  int32_t DoRelease() { return -1; }
  // Called on the owner and on every component that follows the other.
  virtual void Notification(TComponent* AComposant, TOperation AOperation);
  // First step of destruction, while the most derived class still exists.
  virtual void Destroying();

private:
  TComponent* FProprietaire = nullptr;
  String FNom;
  int32_t FTag = 0;
  TComponentState FEtat;
  std::vector<TComponent*> FComposants;
  // Told of this one's destruction, not owned.
  std::vector<TComponent*> FSuiveurs;
  std::shared_ptr<char> FVie = std::make_shared<char>(0);
};

// A pointer that reads as nullptr once its component is destroyed.
template <class T> class TPointeurFaible {
public:
  TPointeurFaible() = default;
  TPointeurFaible(T* A) : FPtr(A), FVie(A ? A->Vie() : std::weak_ptr<void>()) {}
  T* Get() const { return FVie.expired() ? nullptr : FPtr; }
  T* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }

private:
  T* FPtr = nullptr;
  std::weak_ptr<void> FVie;
};

// ---------------------------------------------------------------------------
// Controls

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient, alCustom };
enum TAnchorKind : uint8_t { akLeft, akTop, akRight, akBottom };
inline constexpr size_t QlNombreValeurs(TAnchorKind) { return 4; }
using TAnchors = TEnsemble<TAnchorKind>;
enum TMouseButton : uint8_t { mbLeft, mbRight, mbMiddle };
enum TShiftStateElement : uint8_t { ssShift, ssAlt, ssCtrl, ssLeft, ssRight, ssMiddle, ssDouble };
inline constexpr size_t QlNombreValeurs(TShiftStateElement) { return 7; }
using TShiftState = TEnsemble<TShiftStateElement>;
enum TControlStyleElement : uint8_t {
  csAcceptsControls, csCaptureMouse, csDesignInteractive, csClickEvents, csFramed, csSetCaption, csOpaque,
  csDoubleClicks, csFixedWidth, csFixedHeight, csNoDesignVisible, csReplicatable, csNoStdEvents,
  csDisplayDragImage, csReflector, csActionClient, csMenuEvents, csNeedsBorderPaint, csParentBackground,
  csPannable, csAlignWithMargins, csGestures, csPaintBlackOpaqueOnGlass, csOverrideStylePaint
};
inline constexpr size_t QlNombreValeurs(TControlStyleElement) { return 24; }
using TControlStyle = TEnsemble<TControlStyleElement>;
enum TStyleElement : uint8_t { seFont, seClient, seBorder };
inline constexpr size_t QlNombreValeurs(TStyleElement) { return 3; }
using TStyleElements = TEnsemble<TStyleElement>;

using TCursor = int16_t;
constexpr TCursor crDefault = 0;
constexpr TCursor crNone = -1;
constexpr TCursor crArrow = -2;
constexpr TCursor crCross = -3;
constexpr TCursor crIBeam = -4;
constexpr TCursor crSizeNESW = -6;
constexpr TCursor crSizeNS = -7;
constexpr TCursor crSizeNWSE = -8;
constexpr TCursor crSizeWE = -9;
constexpr TCursor crUpArrow = -10;
constexpr TCursor crHourGlass = -11;
constexpr TCursor crDrag = -12;
constexpr TCursor crNoDrop = -13;
constexpr TCursor crHSplit = -14;
constexpr TCursor crVSplit = -15;
constexpr TCursor crMultiDrag = -16;
constexpr TCursor crSQLWait = -17;
constexpr TCursor crNo = -18;
constexpr TCursor crAppStart = -19;
constexpr TCursor crHelp = -20;
constexpr TCursor crHandPoint = -21;
constexpr TCursor crSizeAll = -22;
constexpr TCursor crSize = -22;

using TMouseEvent = std::function<void(TObjet* Sender, TMouseButton Button, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseMoveEvent = std::function<void(TObjet* Sender, TShiftState Shift, int32_t X, int32_t Y)>;
using TMouseWheelEvent =
    std::function<void(TObjet* Sender, TShiftState Shift, int32_t WheelDelta, TPoint MousePos, bool& Handled)>;
using TKeyEvent = std::function<void(TObjet* Sender, uint16_t& Key, TShiftState Shift)>;
using TKeyPressEvent = std::function<void(TObjet* Sender, char16_t& Key)>;

// Virtual key codes of the keyboard events.
constexpr uint16_t VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10, VK_CONTROL = 0x11,
                   VK_MENU = 0x12, VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                   VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27, VK_DOWN = 0x28,
                   VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_NUMPAD0 = 0x60, VK_MULTIPLY = 0x6A, VK_ADD = 0x6B,
                   VK_SUBTRACT = 0x6D, VK_DECIMAL = 0x6E, VK_DIVIDE = 0x6F, VK_F1 = 0x70, VK_F2 = 0x71;

// Space around a control aligned with margins (3 pixels by default), and
// inside a container (none by default).
class TMargins {
public:
  explicit TMargins(TControl* AControle, int32_t ADefaut) : FControle(AControle), FL(ADefaut), FT(ADefaut), FR(ADefaut), FB(ADefaut) {}
  int32_t Left() const { return FL; }
  int32_t Top() const { return FT; }
  int32_t Right() const { return FR; }
  int32_t Bottom() const { return FB; }
  void SetLeft(int32_t A) { Fixer(A, FT, FR, FB); }
  void SetTop(int32_t A) { Fixer(FL, A, FR, FB); }
  void SetRight(int32_t A) { Fixer(FL, FT, A, FB); }
  void SetBottom(int32_t A) { Fixer(FL, FT, FR, A); }
  void SetBounds(int32_t L, int32_t T, int32_t R, int32_t B) { Fixer(L, T, R, B); }
  // The control's bounds with the margins around them, when it aligns
  // with margins; its own bounds otherwise.
  int32_t ControlLeft() const;
  int32_t ControlTop() const;
  int32_t ControlWidth() const;
  int32_t ControlHeight() const;

private:
  void Fixer(int32_t L, int32_t T, int32_t R, int32_t B);
  TControl* FControle;
  int32_t FL, FT, FR, FB;
};

class TSizeConstraints {
public:
  explicit TSizeConstraints(TControl* AControle) : FControle(AControle) {}
  // 0: no limit.
  int32_t MinWidth() const { return FMinL; }
  int32_t MinHeight() const { return FMinH; }
  int32_t MaxWidth() const { return FMaxL; }
  int32_t MaxHeight() const { return FMaxH; }
  void SetMinWidth(int32_t A);
  void SetMinHeight(int32_t A);
  void SetMaxWidth(int32_t A);
  void SetMaxHeight(int32_t A);

private:
  friend class TControl;
  void Appliquer();
  TControl* FControle;
  int32_t FMinL = 0, FMinH = 0, FMaxL = 0, FMaxH = 0;
};

class TControl : public TComponent {
  QL_CLASSE(TControl, TComponent)
public:
  explicit TControl(TComponent* AOwner);
  ~TControl() override;

  TWinControl* Parent() const { return FParent; }
  virtual void SetParent(TWinControl* AParent);

  int32_t Left() const { return FLeft; }
  int32_t Top() const { return FTop; }
  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  void SetLeft(int32_t A) { SetBounds(A, FTop, FWidth, FHeight); }
  void SetTop(int32_t A) { SetBounds(FLeft, A, FWidth, FHeight); }
  void SetWidth(int32_t A) { SetBounds(FLeft, FTop, A, FHeight); }
  void SetHeight(int32_t A) { SetBounds(FLeft, FTop, FWidth, A); }
  // Sizes are held to the constraints; a change realigns the parent (an
  // aligned control) or records the place anchors keep (the others).
  virtual void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
  void SetBoundsRect(const TRect& A) { SetBounds(A.Left, A.Top, A.Width(), A.Height()); }
  virtual TRect ClientRect() const { return Rect(0, 0, FWidth, FHeight); }
  int32_t ClientWidth() const { return ClientRect().Width(); }
  int32_t ClientHeight() const { return ClientRect().Height(); }
  void SetClientWidth(int32_t A) { SetWidth(FWidth - ClientWidth() + A); }
  void SetClientHeight(int32_t A) { SetHeight(FHeight - ClientHeight() + A); }
  TPoint ClientOrigin() const;
  TPoint ClientToScreen(TPoint A) const;
  TPoint ScreenToClient(TPoint A) const;

  TAlign Align() const { return FAlign; }
  void SetAlign(TAlign A);
  TAnchors Anchors() const { return FAnchors; }
  void SetAnchors(TAnchors A);
  bool AlignWithMargins() const { return FAlignWithMargins; }
  void SetAlignWithMargins(bool A);
  TMargins& Margins() { return FMargins; }
  const TMargins& Margins() const { return FMargins; }
  TSizeConstraints& Constraints() { return FConstraints; }
  bool AutoSize() const { return FAutoSize; }
  virtual void SetAutoSize(bool A);

  bool Visible() const { return FVisible; }
  virtual void SetVisible(bool A);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible itself and every parent up to a visible form.
  bool Showing() const;
  bool Enabled() const { return FEnabled; }
  virtual void SetEnabled(bool A);

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& A);
  const String& Text() const { return FCaption; }
  void SetText(const String& A) { SetCaption(A); }
  TFont* Font() { return &FFont; }
  const TFont* Font() const { return &FFont; }
  void SetFont(const TFont& A) { FFont.Assign(A); }
  bool ParentFont() const { return FParentFont; }
  void SetParentFont(bool A);
  TColor Color() const { return FColor; }
  void SetColor(TColor A);
  bool ParentColor() const { return FParentColor; }
  void SetParentColor(bool A);
  const String& Hint() const { return FHint; }
  void SetHint(const String& A) { FHint = A; }
  // Whether the control's hints show.  A control that was never told
  // takes its parent's word (ParentShowHint); telling it ends that.
  bool ShowHint() const { return FShowHint; }
  void SetShowHint(bool A) {
    FShowHint = A;
    FParentShowHint = false;
  }
  bool ParentShowHint() const { return FParentShowHint; }
  void SetParentShowHint(bool A) { FParentShowHint = A; }
  // ShowHint as it stands: the parent's word while ParentShowHint holds.
  bool ShowHintEffectif() const;
  TCursor Cursor() const { return FCursor; }
  virtual void SetCursor(TCursor A);
  TControlStyle ControlStyle() const { return FControlStyle; }
  void SetControlStyle(TControlStyle A) { FControlStyle = A; }
  TStyleElements StyleElements() const { return FStyleElements; }
  virtual void SetStyleElements(TStyleElements A) { FStyleElements = A; }

  // Pixels per inch the control is drawn at: its form's.
  virtual int32_t CurrentPPI() const;
  // Scales bounds, margins, constraints and font by M / D (a change of DPI).
  virtual void ChangeScale(int32_t M, int32_t D);
  // The constraints changed: a top-level window hands them to the window
  // manager.
  virtual void ContraintesChangees() {}

  virtual void Invalidate();
  // Painted at once; a control whose painting keeps a drawing redraws it.
  virtual void Repaint() { Invalidate(); Update(); }
  virtual void Update();
  // The front-most visible form above the control.
  TCustomForm* FormeParente() const;

  void BringToFront();
  void SendToBack();

  // Events.
  TNotifyEvent OnClick;
  TNotifyEvent OnDblClick;
  TNotifyEvent OnResize;
  TMouseEvent OnMouseDown;
  TMouseEvent OnMouseUp;
  TMouseMoveEvent OnMouseMove;
  TNotifyEvent OnMouseEnter;
  TNotifyEvent OnMouseLeave;
  TMouseWheelEvent OnMouseWheel;

  // Input, as delivered by the parent (graphic controls) or the widget.
  virtual void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  virtual void MouseMove(TShiftState AShift, int32_t X, int32_t Y);
  virtual void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  virtual void MouseEnter();
  virtual void MouseLeave();
  virtual void Click();
  virtual void DblClick();
  // The context menu is asked for (right button, menu key) at AMousePos, in
  // client coordinates: the control sets AHandled when it shows one, else
  // the request goes on to its parent.
  virtual void DoContextPopup(TPoint AMousePos, bool& AHandled);
  // While a request is handed to DoContextPopup: it came from the keyboard
  // (the menu key), not from the mouse.
  static bool MenuContextuelAuClavier();
  // A hint of the control is about to show: the control may change its
  // text (an empty text shows none).
  virtual void HintShow(THintInfo& AInfo);
  // The wheel over the control (120 a notch, positive away from the user):
  // the control, then its parents, until one handles it.
  bool MouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos);
  // OnMouseWheel, then DoMouseWheelDown or DoMouseWheelUp; whether handled.
  virtual bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos);
  virtual bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos);
  virtual bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos);

protected:
  void Destroying() override;
  virtual void Resize();
  virtual void FontChanged();
  virtual void ColorChanged();
  virtual void TextChanged() { Invalidate(); }
  virtual void VisibleChanging() {}
  virtual void EnabledChanged() { Invalidate(); }
  // Bounds as they are placed, without a realignment of the parent.
  virtual void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight);
  void ContraindreTaille(int32_t& AWidth, int32_t& AHeight) const;
  void MemoriserAncres();

private:
  friend class TWinControl;
  friend class TScrollingWinControl;
  friend class TMargins;
  friend class TSizeConstraints;

  TWinControl* FParent = nullptr;
  int32_t FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
  TAlign FAlign = alNone;
  TAnchors FAnchors{akLeft, akTop};
  bool FAlignWithMargins = false;
  TMargins FMargins{this, 3};
  TSizeConstraints FConstraints{this};
  bool FAutoSize = false;
  bool FVisible = true;
  bool FEnabled = true;
  String FCaption;
  TFont FFont;
  bool FParentFont = true;
  TColor FColor = clBtnFace;
  bool FParentColor = false;
  String FHint;
  bool FShowHint = false;
  bool FParentShowHint = true;
  TCursor FCursor = crDefault;
  TControlStyle FControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
  TStyleElements FStyleElements{seFont, seClient, seBorder};
  bool FFontDuParent = false;
  // Where anchors keep the control: its bounds and its parent's client size
  // when it was last placed by hand.
  TRect FAncreBornes;
  TSize FAncreParent;
  bool FAncreConnue = false;
  // Mouse press seen by this control, for its click.
  bool FAppuye = false;
};

// Window handles: identifiers of the windowed controls, valid while their
// widget exists.
using HWND = uintptr_t;
constexpr uint32_t GW_HWNDNEXT = 2;
constexpr uint32_t GW_HWNDPREV = 3;
bool IsWindow(HWND AFenetre);
bool IsWindowVisible(HWND AFenetre);
// The window's own flag, whatever its parents'.
bool IsWindowEnabled(HWND AFenetre);
// Returns whether the window was disabled before.
bool EnableWindow(HWND AFenetre, bool AActiver);
TWinControl* FindControl(HWND AFenetre);
// Forms only: the form above (GW_HWNDPREV) or below (GW_HWNDNEXT) in the
// stacking order of the forms; 0 at either end.
HWND GetWindow(HWND AFenetre, uint32_t ACommande);
HWND GetActiveWindow();
// Activates the form of the handle; returns the one that was active.
HWND SetActiveWindow(HWND AFenetre);

class TWinControl : public TControl {
  QL_CLASSE(TWinControl, TControl)
public:
  explicit TWinControl(TComponent* AOwner);
  ~TWinControl() override;

  int32_t ControlCount() const { return int32_t(FControles.size()); }
  TControl* Controls(int32_t AIndice) const { return FControles.at(size_t(AIndice)); }
  void InsertControl(TControl* AControle);
  void RemoveControl(TControl* AControle);
  bool ContainsControl(const TControl* AControle) const;
  // The visible graphic or windowed child at a client point, topmost first;
  // a greyed one only when asked (a hint shows on it).
  TControl* ControlAtPos(TPoint APoint, bool AAvecWindowed = false, bool AAvecInactifs = false) const;

  HWND Handle();
  bool HandleAllocated() const;
  void HandleNeeded() { Handle(); }
  // Destroys and makes again the window (the widget).
  void RecreateWnd();

  TMargins& Padding() { return FPadding; }
  const TMargins& Padding() const { return FPadding; }

  int32_t TabOrder() const;
  void SetTabOrder(int32_t A);
  bool TabStop() const { return FTabStop; }
  void SetTabStop(bool A);
  bool DoubleBuffered() const { return FDoubleBuffered; }
  void SetDoubleBuffered(bool A) { FDoubleBuffered = A; }
  bool ParentDoubleBuffered() const { return FParentDoubleBuffered; }
  void SetParentDoubleBuffered(bool A) { FParentDoubleBuffered = A; }

  virtual bool CanFocus() const;
  // Raises EInvalidOperation when the control cannot take the focus.
  virtual void SetFocus();
  bool Focused() const;
  // Keys the control takes for itself rather than leave to its form (Tab
  // to the navigation, Enter to the default button, Escape to the cancel
  // button): the control's special-key query.  None by default.
  virtual bool ToucheVoulue(uint16_t AKey) const;

  // Places the aligned and anchored children; the next two bracket changes
  // that should realign only once.
  void Realign();
  void DisableAlign() { ++FAlignDesactive; }
  void EnableAlign();
  bool AlignEnCours() const { return FAlignEnCours; }

  // Window timers by identifier; a timer calls Minuterie on its control.
  void SetTimer(uint32_t AId, uint32_t AIntervalleMs);
  void KillTimer(uint32_t AId);

  void Invalidate() override;
  void Update() override;
  void SetCursor(TCursor A) override;
  void SetVisible(bool A) override;
  void SetEnabled(bool A) override;

  TKeyEvent OnKeyDown;
  TKeyEvent OnKeyUp;
  TKeyPressEvent OnKeyPress;
  TNotifyEvent OnEnter;
  TNotifyEvent OnExit;

  virtual void KeyDown(uint16_t& AKey, TShiftState AShift);
  virtual void KeyUp(uint16_t& AKey, TShiftState AShift);
  virtual void KeyPress(char16_t& AKey);
  virtual void DoEnter();
  virtual void DoExit();
  virtual void Minuterie(uint32_t AId);

  // The painting of the window: PaintWindow, then the graphic children.
  void PeindreFenetre(TCanvas& ACanvas, const TRect& AZone);
  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void Destroying() override;
  void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void FontChanged() override;
  void ColorChanged() override;
  // The client area left to the aligned children: the padding removed.
  virtual void AdjustClientRect(TRect& ARect) const;
  virtual void AlignControls(TControl* AControle, TRect& ARect);
  // A child was just inserted (AInsertion) or removed.
  virtual void ControlListChange(TControl* /*AControle*/, bool /*AInsertion*/) {}
  // The window's own painting: its background in Color.
  virtual void PaintWindow(TCanvas& ACanvas);
  // Makes the widget; forms make a top-level window.
  virtual void CreateWnd();
  virtual void DestroyWnd();
  // Whether the window is a top-level one (a form, a popup).
  virtual bool EstFenetreHaute() const { return false; }
  // A top-level window the user may not resize: its window takes exactly
  // the control's size (window managers then offer no maximising).
  virtual bool TailleFixeFenetre() const { return false; }
  void ContraintesChangees() override;

private:
  friend class TControl;
  friend class TCustomForm;
  friend class TScrollingWinControl;
  friend struct TAccesWidget;
  void RealignerDepuis(TControl* AControle);
  void AppliquerGeometrieWidget();
  void PlacerAncres(TControl* AControle, const TRect& AZone);

  std::vector<TControl*> FControles;
  std::vector<TWinControl*> FTabulation;
  TMargins FPadding{this, 0};
  bool FTabStop = false;
  bool FDoubleBuffered = false;
  bool FParentDoubleBuffered = true;
  int32_t FAlignDesactive = 0;
  bool FAlignEnCours = false;
  bool FRealignerApres = false;
  struct TFenetre;
  std::unique_ptr<TFenetre> FFenetre;
};

// A windowed control that paints itself on its canvas.
class TCustomControl : public TWinControl {
  QL_CLASSE(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* AOwner);
  ~TCustomControl() override;
  // Draws only while the control paints.
  TCanvas* Canvas() { return &FCanvas; }
  TNotifyEvent OnPaint;

protected:
  virtual void Paint();
  void PaintWindow(TCanvas& ACanvas) override;

private:
  friend struct TAccesWidget;
  TCanvas FCanvas;
};

// A control without a window: the parent paints it on this canvas.
class TGraphicControl : public TControl {
  QL_CLASSE(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* AOwner);
  ~TGraphicControl() override;
  TCanvas* Canvas() { return &FCanvas; }
  TNotifyEvent OnPaint;
  virtual void Paint();

private:
  TCanvas FCanvas;
};

class TScrollingWinControl;

// One scroll bar of a scrolling container: shown, it takes its thickness
// (17 pixels at 96 dpi) from the client area; its position is how far the
// content is scrolled, between 0 and the range less the client extent.
class TControlScrollBar {
public:
  TControlScrollBar(TScrollingWinControl* AControle, bool AVerticale) : FControle(AControle), FVerticale(AVerticale) {}
  bool Visible() const { return FVisible; }
  void SetVisible(bool A);
  bool IsScrollBarVisible() const { return FVisible; }
  int32_t Range() const { return FRange; }
  void SetRange(int32_t A);
  int32_t Position() const { return FPosition; }
  void SetPosition(int32_t A);
  // The thickness of a bar at a DPI.
  static int32_t Epaisseur(int32_t ADpi);

private:
  TScrollingWinControl* FControle;
  bool FVerticale;
  bool FVisible = false;
  int32_t FRange = 0;
  int32_t FPosition = 0;
};

// A container that scrolls its children: ScrollInView brings one in sight.
class TScrollingWinControl : public TWinControl {
  QL_CLASSE(TScrollingWinControl, TWinControl)
public:
  explicit TScrollingWinControl(TComponent* AOwner);
  void ScrollInView(TControl* AControle);
  // How far the content is scrolled (the children moved up and left by it).
  TPoint Defilement() const { return FDefilement; }
  void ScrollBy(int32_t DX, int32_t DY);
  TControlScrollBar* HorzScrollBar() { return &FBarreH; }
  TControlScrollBar* VertScrollBar() { return &FBarreV; }
  const TControlScrollBar* HorzScrollBar() const { return &FBarreH; }
  const TControlScrollBar* VertScrollBar() const { return &FBarreV; }
  // Without the shown bars.
  TRect ClientRect() const override;
  // The left button on a shown bar: on its track, a page towards the
  // pointer; on its thumb, the thumb follows the pointer until released.
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

protected:
  // The background, then the shown bars (track and thumb).
  void PaintWindow(TCanvas& ACanvas) override;
  // After the user moved a bar's position (the scroll-bar messages).
  virtual void BarreDefilee(TControlScrollBar* ABarre);
  // A press on a bar's track before (AAvant) or after its thumb: a page.
  virtual void PagerBarre(TControlScrollBar* ABarre, bool AAvant);

private:
  friend class TControlScrollBar;
  // The track of a shown bar, in client coordinates; empty when hidden.
  TRect PisteBarre(const TControlScrollBar& ABarre) const;
  TControlScrollBar* FBarreTiree = nullptr;
  int32_t FPriseTiree = 0;  // from the thumb's start to the pointer
  TPoint FDefilement;
  TControlScrollBar FBarreH{this, false};
  TControlScrollBar FBarreV{this, true};
};

} // namespace Quorlin
