// Forms: top-level windows.  A form shown modally runs the application's
// nested wait until it has a modal result.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

enum TFormStateElement : uint8_t { fsCreating, fsVisible, fsShowing, fsModal, fsCreatedMDIChild, fsActivated };
inline constexpr size_t QlNombreValeurs(TFormStateElement) { return 6; }
using TFormState = TEnsemble<TFormStateElement>;
enum TCloseAction : uint8_t { caNone, caHide, caFree, caMinimize };
enum TFormBorderStyle : uint8_t { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
// The buttons of a form's title bar; a form the user may not resize has
// no maximise button whatever they hold.
enum TBorderIcon : uint8_t { biSystemMenu, biMinimize, biMaximize, biHelp };
inline constexpr size_t QlNombreValeurs(TBorderIcon) { return 4; }
using TBorderIcons = TEnsemble<TBorderIcon>;
enum TPosition : uint8_t {
  poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
  poMainFormCenter, poOwnerFormCenter
};

enum TWindowState : uint8_t { wsNormal, wsMinimized, wsMaximized };

using TModalResult = int32_t;
constexpr TModalResult mrNone = 0;
constexpr TModalResult mrOk = 1;
constexpr TModalResult mrCancel = 2;
constexpr TModalResult mrAbort = 3;
constexpr TModalResult mrRetry = 4;
constexpr TModalResult mrIgnore = 5;
constexpr TModalResult mrYes = 6;
constexpr TModalResult mrNo = 7;
constexpr TModalResult mrClose = 8;
constexpr TModalResult mrHelp = 9;
constexpr TModalResult mrTryAgain = 10;
constexpr TModalResult mrContinue = 11;
constexpr TModalResult mrAll = 12;
constexpr TModalResult mrNoToAll = 13;
constexpr TModalResult mrYesToAll = 14;

using TCloseEvent = std::function<void(TObjet* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = std::function<void(TObjet* Sender, bool& CanClose)>;
using TActivationFenetreEvent = std::function<void(TObjet* Sender, bool AActive)>;

class TCustomForm : public TScrollingWinControl {
  QL_CLASSE(TCustomForm, TScrollingWinControl)
public:
  explicit TCustomForm(TComponent* AOwner);
  ~TCustomForm() override;

  TFormState FormState() const { return FEtatForme; }
  TModalResult ModalResult() const { return FModalResult; }
  // A result ends the modal wait of the form.
  void SetModalResult(TModalResult A);
  // Raises EInvalidOperation on a form already visible or modal.
  virtual TModalResult ShowModal();
  // A modal form ends with mrCancel; another asks CloseQuery and OnClose,
  // then hides (or frees, or keeps) itself.  Closing the main form ends the
  // application.
  void Close();
  virtual bool CloseQuery();
  // Frees the form once the current event is handled.
  void Release();

  bool Active() const { return FActive; }
  TWinControl* ActiveControl() const { return FControleActif.Get(); }
  void SetActiveControl(TWinControl* A);
  void SetFocus() override;
  bool CanFocus() const override;
  bool KeyPreview() const { return FKeyPreview; }
  void SetKeyPreview(bool A) { FKeyPreview = A; }
  // Asked first for every key pressed in the form: True when the key ran a
  // command (it then goes no further).  The base gives it to the action
  // lists the form owns, directly or through its components.
  virtual bool IsShortCut(uint16_t AKey, TShiftState AShift);
  // Enter or Escape that the control with the focus did not take: Enter
  // presses the button with the focus, else the form's default button;
  // Escape its cancel button; neither with Shift, Ctrl or Alt held.  True
  // when a button was pressed (the key then goes no further).
  virtual bool ToucheDialogue(uint16_t AKey, TShiftState AShift);
  TFormBorderStyle BorderStyle() const { return FBordure; }
  void SetBorderStyle(TFormBorderStyle A);
  TBorderIcons BorderIcons() const { return FIcones; }
  void SetBorderIcons(TBorderIcons A);
  TPosition Position() const { return FPositionForme; }
  virtual void SetPosition(TPosition A) { FPositionForme = A; }
  // Pixels per inch the form was designed at; the screen's by default.
  int32_t PixelsPerInch() const { return FPixelsParPouce; }
  void SetPixelsPerInch(int32_t A);
  int32_t CurrentPPI() const override;
  // Shown modally, a form hidden without a result ends its wait as
  // cancelled; with this set it waits on, hidden, until it has a result.
  bool AttenteMasquee() const { return FAttenteMasquee; }
  void SetAttenteMasquee(bool A) { FAttenteMasquee = A; }
  // How opaque the window is drawn (255: fully); what lies under it shows
  // through the rest.
  uint8_t AlphaBlendValue() const { return FOpacite; }
  void SetAlphaBlendValue(uint8_t A);
  // The mouse and the keyboard go through the window to what lies under it.
  bool TransparentALaSaisie() const { return FTransparentSaisie; }
  void SetTransparentALaSaisie(bool A);
  // A popup is a top-level window without decoration that closes on an
  // outside click.
  bool Popup() const { return FPopup; }
  void SetPopup(bool A) { FPopup = A; }
  // Maximised, the form covers the work area of its monitor and keeps the
  // bounds it comes back to (BornesNormales, which are its bounds while it
  // is not).
  TWindowState WindowState() const { return FEtatFenetre; }
  void SetWindowState(TWindowState A);
  TRect BornesNormales() const { return FEtatFenetre == wsNormal ? BoundsRect() : FBornesNormales; }
  void SetBornesNormales(const TRect& A);
  // Internal: the window manager changed the state.
  void EtatFenetreSysteme(TWindowState AEtat, const TRect& ABornesNormales);

  TNotifyEvent OnShow;
  TNotifyEvent OnHide;
  TNotifyEvent OnActivate;
  TNotifyEvent OnDeactivate;
  // The window shows itself active or not: it took the keyboard, or lost it
  // to another window, of this program (a box it opened) or of another.
  TActivationFenetreEvent OnActivationFenetre;
  TCloseEvent OnClose;
  TCloseQueryEvent OnCloseQuery;
  TNotifyEvent OnCreate;
  TNotifyEvent OnDestroy;

  void SetVisible(bool A) override;
  // Shown again above the other windows, restored when minimised, given the
  // keyboard (a form it shows modally comes above it): what a second copy
  // of the program asks of the first.
  void AmenerAuPremierPlan();
  // The window became (or stopped being) the active one.
  void Activer();
  void Desactiver();
  // Internal: the window system gave the window the keyboard, or took it.
  void ActivationFenetre(bool AActive);

protected:
  void Destroying() override;
  void CreateWnd() override;
  // The window's title follows the caption, shown or not.
  void TextChanged() override;
  // A form placed in a parent control is a child window there.
  bool EstFenetreHaute() const override { return Parent() == nullptr; }
  virtual void DoShow();
  virtual void DoHide();
  virtual void DoClose(TCloseAction& AAction);
  void PaintWindow(TCanvas& ACanvas) override;

private:
  void PlacerALOuverture();
  // The window manager's hints from the border style and icons.
  void AppliquerBordure();
  // The window's type for the window manager, before it is shown.
  void AnnoncerTypeFenetre();
  bool TailleFixeFenetre() const override;
  TFormState FEtatForme;
  TModalResult FModalResult = mrNone;
  bool FActive = false;
  TPointeurFaible<TWinControl> FControleActif;
  bool FKeyPreview = false;
  TFormBorderStyle FBordure = bsSizeable;
  TBorderIcons FIcones{biSystemMenu, biMinimize, biMaximize};
  bool FTypeDialogue = false;
  TPosition FPositionForme = poDesigned;
  int32_t FPixelsParPouce;
  bool FPopup = false;
  bool FAttenteMasquee = false;
  uint8_t FOpacite = 255;
  bool FTransparentSaisie = false;
  bool FLiberationDemandee = false;
  TWindowState FEtatFenetre = wsNormal;
  TRect FBornesNormales;
  bool FEtatDuSysteme = false;
};

class TForm : public TCustomForm {
  QL_CLASSE(TForm, TCustomForm)
public:
  explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
};

} // namespace Quorlin
