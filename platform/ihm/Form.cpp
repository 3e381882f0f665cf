/*
 * Runs a form as a window: its creation, border, showing, activation, modal wait, closing and
 * deferred deletion. SetVisible is the centre: showing creates the handle, places the form, fires
 * OnShow, then maps and activates the window, and hiding undoes this. ShowModal shows the form and
 * waits for FModalResult, while Close on a modal form merely sets that result, so the closing
 * questions are asked in one place. Handlers may destroy the form, which is why the closing paths
 * hold a weak pointer and test it before touching a member again. Settings made before the handle
 * exists are kept in fields and applied by CreateWnd.
 */
#include "platform/ihm/Form.h"

#include "platform/ihm/Actions.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Exception.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMetaObject>
#include <QWidget>
#include <QWindow>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace Quorlin {

namespace {

// Without a window manager (offscreen tests), the state is ours alone.
bool FormeAvecGestionnaireFenetres() {
  // The name is empty until the QGuiApplication exists, which counts as having no window manager.
  const QString plateforme = QGuiApplication::platformName();
  return !plateforme.isEmpty() && plateforme != QLatin1String("offscreen") && plateforme != QLatin1String("minimal");
}

// The name the running X window manager gives itself (its check window's
// _NET_WM_NAME), empty off X or without a window manager.
std::string NomGestionnaireFenetres() {
  // The interface is null on any platform but X11, and the connection then stays null too.
  const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
  xcb_connection_t* c = x11 ? x11->connection() : nullptr;
  if (!c) return {};
  auto atome = [c](const char* ANom) {
    xcb_intern_atom_reply_t* r =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(ANom)), ANom), nullptr);
    const xcb_atom_t a = r ? r->atom : XCB_ATOM_NONE;
    std::free(r);
    return a;
  };
  // Reads a property as raw bytes. A missing property or one of another type gives an empty
  // string, so callers need only check the content. The 256 counts 32-bit units, hence at most
  // 1024 bytes.
  auto lire = [c](xcb_window_t AFenetre, xcb_atom_t AAtome, xcb_atom_t AType) {
    std::string valeur;
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c, xcb_get_property(c, 0, AFenetre, AAtome, AType, 0, 256), nullptr);
    if (r && r->type == AType)
      valeur.assign(static_cast<const char*>(xcb_get_property_value(r)), xcb_get_property_value_length(r));
    std::free(r);
    return valeur;
  };
  const xcb_screen_t* ecran = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
  if (!ecran) return {};
  const std::string controle = lire(ecran->root, atome("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
  // The property must hold exactly one window id; an empty or odd-sized answer means no usable
  // check window, and the copy below would read past it.
  if (controle.size() != sizeof(xcb_window_t)) return {};
  xcb_window_t gestionnaire;
  std::memcpy(&gestionnaire, controle.data(), sizeof gestionnaire);
  return lire(gestionnaire, atome("_NET_WM_NAME"), atome("UTF8_STRING"));
}

// Openbox draws a minimise button on every window it takes for a normal
// window or a dialog, whatever its hints ask; a window it takes for a
// torn-off menu gets its close button only.  Under openbox a dialog is
// announced as such a window first, then as a dialog.
bool DialogueAnnonceCommeMenu() {
  // Asked once, at the first call, and kept for the whole process: each query costs several round
  // trips to the X server.
  static const bool openbox = NomGestionnaireFenetres() == "Openbox";
  return openbox;
}

} // namespace

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), FPixelsParPouce(Screen ? Screen->PixelsPerInch() : PixelsParPouceEcran()) {
  // A form starts hidden, in its own font.
  TControl::SetVisible(false);
  // Set here so that the form does not take its font from a parent if it is later embedded in one.
  SetParentFont(false);
  TControl::SetBounds(0, 0, 320, 240);
  if (Screen) Screen->AjouterForme(this);
}

// When the form is deleted directly, the destruction steps run here, while its fields and handlers
// still exist; in the base destructors this class's override would no longer be reached.
TCustomForm::~TCustomForm() {
  if (!ComponentState().Contient(csDestroying)) TCustomForm::Destroying();
}

void TCustomForm::Destroying() {
  // A second call does nothing, so OnDestroy is not fired twice when Destroying ran before the
  // destructor.
  if (ComponentState().Contient(csDestroying)) return;
  if (OnDestroy) {
    try {
      OnDestroy(this);
    } catch (...) {
      // The exception stops here: this can run inside the destructor, where letting it out would
      // end the program.
      if (Application) Application->HandleException(this);
    }
  }
  if (Screen) Screen->RetirerForme(this);
  TScrollingWinControl::Destroying();
}

void TCustomForm::TextChanged() {
  TScrollingWinControl::TextChanged();
  if (QWidget* w = HandleAllocated() ? WidgetDe(this) : nullptr) w->setWindowTitle(QString::fromStdU16String(Caption()));
}

// Applies what was set while there was no handle. The border comes first; the input flags are then
// added to the flags it chose.
void TCustomForm::CreateWnd() {
  TScrollingWinControl::CreateWnd();
  if (QWidget* w = WidgetDe(this)) {
    w->setWindowTitle(QString::fromStdU16String(Caption()));
    AppliquerBordure();
    if (FTransparentSaisie) w->setWindowFlags(w->windowFlags() | Qt::WindowTransparentForInput | Qt::WindowDoesNotAcceptFocus);
    if (FOpacite != 255) w->setWindowOpacity(FOpacite / 255.0);
  }
}

// Qt wants a fraction: 255 gives 1.0 (opaque), 51 gives 0.2. Without a handle the value waits for
// CreateWnd.
void TCustomForm::SetAlphaBlendValue(uint8_t A) {
  FOpacite = A;
  if (HandleAllocated()) WidgetDe(this)->setWindowOpacity(A / 255.0);
}

void TCustomForm::SetTransparentALaSaisie(bool A) {
  if (A == FTransparentSaisie) return;
  FTransparentSaisie = A;
  if (!HandleAllocated()) return;
  // A change of flags hides the window: it is shown again as it was.
  QWidget* w = WidgetDe(this);
  const bool visible = w->isVisible();
  w->setWindowFlag(Qt::WindowTransparentForInput, A);
  w->setWindowFlag(Qt::WindowDoesNotAcceptFocus, A);
  if (visible) w->show();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle A) {
  if (A == FBordure) return;
  FBordure = A;
  AppliquerBordure();
}

void TCustomForm::SetBorderIcons(TBorderIcons A) {
  if (A == FIcones) return;
  FIcones = A;
  AppliquerBordure();
}

bool TCustomForm::TailleFixeFenetre() const {
  return !Parent() && !FPopup && (FBordure == bsSingle || FBordure == bsDialog || FBordure == bsToolWindow);
}

void TCustomForm::AppliquerBordure() {
  // An embedded form has no window frame of its own, so its border style changes nothing here.
  if (!HandleAllocated() || Parent()) return;
  QWidget* w = WidgetDe(this);
  // Popups and tool tips keep their type; the type mask below would turn them into ordinary
  // windows.
  if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip) return;
  if (TailleFixeFenetre()) {
    w->setFixedSize(Width(), Height());
  } else {
    // setFixedSize set both the minimum and the maximum, so both are released before the form's
    // own constraints are put back.
    w->setMinimumSize(0, 0);
    w->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    ContraintesChangees();
  }
  // A change of flags hides the window: it is shown again as it was.
  const bool visible = w->isVisible();
  Qt::WindowFlags f = w->windowFlags();
  // Only the decoration flags are cleared; others, such as those for input transparency, pass
  // through unchanged.
  f &= ~(Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
         Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint |
         Qt::WindowContextHelpButtonHint);
  // A window of a fixed size that offers no minimising is a dialog to the
  // window manager, transient for the program's windows: desktops that go by
  // the type (GNOME's) give it neither minimising nor maximising.  Openbox
  // gives every normal or dialog window its minimise button whatever it asks
  // (and, the maximising refused, a greyed one beside it).
  const bool typeDialogue = TailleFixeFenetre() && (!FIcones.Contient(biMinimize) || FBordure == bsDialog ||
                                                    FBordure == bsToolWindow);
  // Examples: bsSingle with biMinimize and biMaximize is a normal window with a minimise button
  // and no maximise button, as it cannot be resized. bsDialog with the same icons is a dialog with
  // neither.
  f = (f & ~Qt::WindowType_Mask) | (typeDialogue ? Qt::Dialog : Qt::Window);
  if (FBordure == bsNone) {
    f |= Qt::FramelessWindowHint;
  } else {
    // The buttons asked for, those a dialog or a tool window never has left out.
    const bool redimensionnable = FBordure == bsSizeable || FBordure == bsSizeToolWin;
    const bool dialogue = FBordure == bsDialog || FBordure == bsToolWindow || FBordure == bsSizeToolWin;
    f |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (FIcones.Contient(biSystemMenu)) f |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (FIcones.Contient(biMinimize) && !dialogue) f |= Qt::WindowMinimizeButtonHint;
    if (FIcones.Contient(biMaximize) && !dialogue && redimensionnable) f |= Qt::WindowMaximizeButtonHint;
    if (FIcones.Contient(biHelp) && dialogue) f |= Qt::WindowContextHelpButtonHint;
  }
  FTypeDialogue = typeDialogue && FBordure != bsNone;
  // Stopping when nothing changed avoids hiding and showing the window again, which would flicker.
  if (f == w->windowFlags()) return;
  // The window keeps its place: new flags make Qt place it again.
  const QRect place = w->geometry();
  w->setWindowFlags(f);
  w->setGeometry(place);
  if (visible) w->show();
}

void TCustomForm::AnnoncerTypeFenetre() {
  if (!FormeAvecGestionnaireFenetres() || QGuiApplication::platformName() != QLatin1String("xcb")) return;
  QWidget* w = WidgetDe(this);
  if (w->windowType() != Qt::Dialog) return;
  // Read by Qt's X11 backend when it writes the window's flags: the type
  // first in _NET_WM_WINDOW_TYPE, Qt's own (a dialog) after it.
  const char* const propriete = "_q_xcb_wm_window_type";
  const QVariant voulu = FTypeDialogue && DialogueAnnonceCommeMenu() ? QVariant(0x10) : QVariant();
  // Asking for the id forces the native window into being; before that windowHandle() can be null.
  w->winId();
  QWindow* fenetre = w->windowHandle();
  // An unchanged property needs no rewriting. An invalid QVariant stands for "not set", so a form
  // that stops being such a dialog has its property removed.
  if (!fenetre || fenetre->property(propriete) == voulu) return;
  fenetre->setProperty(propriete, voulu);
  // The type is written again with the flags, only when they change.
  const Qt::WindowFlags drapeaux = fenetre->flags();
  // The extra flag serves only to make the two calls differ, so that the type is written; the
  // second call puts the original flags back.
  fenetre->setFlags(drapeaux | Qt::BypassGraphicsProxyWidget);
  fenetre->setFlags(drapeaux);
}

void TCustomForm::SetPixelsPerInch(int32_t A) {
  if (A > 0) FPixelsParPouce = A;
}

// The density of the screen now, unlike FPixelsParPouce, which is the form's own and may be
// changed by SetPixelsPerInch.
int32_t TCustomForm::CurrentPPI() const { return Screen ? Screen->PixelsPerInch() : PixelsParPouceEcran(); }

// Centres the form on the main form, its owner or the work area; other position settings leave the
// bounds as they are.
void TCustomForm::PlacerALOuverture() {
  TControl* reference = nullptr;
  switch (FPositionForme) {
    case poMainFormCenter: reference = Application ? Application->MainForm() : nullptr; break;
    case poOwnerFormCenter: reference = dynamic_cast<TCustomForm*>(Owner()); break;
    case poScreenCenter:
    case poDesktopCenter: break;
    default: return;
  }
  // The main form cannot be centred on itself; like a form without a reference, it goes to the
  // centre of the work area.
  if (reference == this) reference = nullptr;
  TRect zone = reference ? reference->BoundsRect() : (Screen ? Screen->WorkAreaRect() : Rect(0, 0, 800, 600));
  // In a zone at (0, 0) of 1920 by 1040, a form of 320 by 240 goes to (800, 400). One larger than
  // the zone overflows it equally on both sides.
  SetBounds(zone.Left + (zone.Width() - Width()) / 2, zone.Top + (zone.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::SetVisible(bool A) {
  if (Parent()) {
    // Embedded: shown and hidden as any child control.
    if (A == Visible()) return;
    TScrollingWinControl::SetVisible(A);
    if (A) {
      FEtatForme.Inclure(fsVisible);
      DoShow();
    } else {
      DoHide();
      FEtatForme.Exclure(fsVisible);
    }
    return;
  }
  // Showing a form already visible only activates it: no new placing and no second OnShow.
  if (A == Visible()) {
    if (A) Activer();
    return;
  }
  if (A) {
    HandleNeeded();
    // Hiding does not remove fsShowing, so the form is placed at its first showing and later comes
    // back where the user left it.
    if (!FEtatForme.Contient(fsShowing)) PlacerALOuverture();
    FEtatForme.Inclure(fsShowing);
    TControl::SetVisible(true);
    FEtatForme.Inclure(fsVisible);
    // OnShow runs before the window is mapped, so what the handler changes is there at first
    // sight; the caption is written again just after for that reason.
    DoShow();
    QWidget* w = WidgetDe(this);
    w->setWindowTitle(QString::fromStdU16String(Caption()));
    // Needs to precede show(): window managers read the window type when the window is mapped.
    AnnoncerTypeFenetre();
    if (FEtatFenetre != wsNormal && FormeAvecGestionnaireFenetres())
      w->setWindowState(FEtatFenetre == wsMaximized ? Qt::WindowMaximized : Qt::WindowMinimized);
    w->show();
    w->raise();
    if (Screen) Screen->FormeMontree(this);
    // A popup form is shown without taking activation from the form in use.
    if (!FPopup) {
      Activer();
      w->activateWindow();
    }
  } else {
    // OnHide fires while the form still counts as visible; deactivation follows once the window is
    // hidden.
    DoHide();
    TControl::SetVisible(false);
    FEtatForme.Exclure(fsVisible);
    if (HandleAllocated()) WidgetDe(this)->hide();
    if (FActive) Desactiver();
    if (Screen) Screen->FormeCachee(this);
  }
}

void TCustomForm::DoShow() {
  if (OnShow) OnShow(this);
}

void TCustomForm::DoHide() {
  if (OnHide) OnHide(this);
}

void TCustomForm::DoClose(TCloseAction& AAction) {
  if (OnClose) OnClose(this, AAction);
}

bool TCustomForm::CloseQuery() {
  bool peutFermer = true;
  if (OnCloseQuery) OnCloseQuery(this, peutFermer);
  return peutFermer;
}

// The modal wait looks at FModalResult only when it wakes, hence the call to Reveiller. Setting
// mrNone wakes nothing, since it asks for no end.
void TCustomForm::SetModalResult(TModalResult A) {
  FModalResult = A;
  if (A != mrNone && FEtatForme.Contient(fsModal) && Application) Application->Reveiller();
}

// Shows the form and returns only once a result is accepted, or the application ends. The form
// must be hidden, enabled and not already modal.
TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || FEtatForme.Contient(fsModal))
    throw EInvalidOperation(u"Impossible de rendre modale une fenêtre visible");
  if (!Application) throw EInvalidOperation(u"Aucune application pour attendre la fenêtre modale");
  TPointeurFaible<TCustomForm> moi(this);
  FEtatForme.Inclure(fsModal);
  FModalResult = mrNone;
  HandleNeeded();
  // Set before Show, because Qt ignores a change of modality on a window already visible.
  WidgetDe(this)->setWindowModality(Qt::ApplicationModal);
  try {
    Show();
    for (;;) {
      // The wait ends on a result, or when the form is hidden, unless FAttenteMasquee allows it to
      // wait hidden.
      const bool atteint = Application->AttendreQue(
          [this] { return FModalResult != mrNone || (!Visible() && !FAttenteMasquee); }, this);
      // Handlers run during the wait may have deleted the form; no member may be read before this
      // test.
      if (!moi) return mrCancel;
      if (!atteint) {
        // The application ends.
        FModalResult = mrCancel;
        break;
      }
      // A modal form hidden without a result ends as cancelled.
      if (FModalResult == mrNone) FModalResult = mrCancel;
      // caNone means "stay open", so a refusal by CloseQuery and a handler choosing caNone take
      // the same path below.
      TCloseAction action = caNone;
      if (CloseQuery()) {
        action = caHide;
        DoClose(action);
      }
      if (!moi) return mrCancel;
      if (action == caNone) {
        // The refused result has to be cleared or the next wait would end at once. If a button
        // sets mrOk and OnCloseQuery refuses, the result returns to mrNone, the form is shown
        // again if it was hidden, and the wait resumes.
        FModalResult = mrNone;
        if (!Visible()) Show();
        continue;
      }
      // Release only queues the deletion, so the fields read after the loop are still there.
      if (action == caFree) Release();
      break;
    }
  } catch (...) {
    // The modal state is undone before the exception goes on; left in place, it would make the
    // next ShowModal throw.
    if (moi) {
      FEtatForme.Exclure(fsModal);
      if (HandleAllocated()) WidgetDe(this)->setWindowModality(Qt::NonModal);
      Hide();
    }
    throw;
  }
  // Copied before Hide, whose OnHide handler could set another result.
  const TModalResult r = FModalResult;
  FEtatForme.Exclure(fsModal);
  Hide();
  if (HandleAllocated()) WidgetDe(this)->setWindowModality(Qt::NonModal);
  return r;
}

void TCustomForm::Close() {
  // CloseQuery and OnClose are not called here for a modal form: the loop in ShowModal calls them
  // when it sees the result, so each is asked once.
  if (FEtatForme.Contient(fsModal)) {
    SetModalResult(mrCancel);
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  TPointeurFaible<TCustomForm> moi(this);
  DoClose(action);
  // The weak pointer is tested first, as OnClose may have deleted the form; caNone leaves it open.
  if (!moi || action == caNone) return;
  // Closing the main form ends the application whatever action was chosen, caNone excepted.
  if (Application && Application->MainForm() == this) {
    Application->Terminate();
    return;
  }
  switch (action) {
    case caHide:
    case caMinimize: Hide(); break;
    case caFree: Release(); break;
    default: break;
  }
}

void TCustomForm::Release() {
  // Keeps a second request from queueing another deletion.
  if (FLiberationDemandee) return;
  FLiberationDemandee = true;
  Hide();
  TPointeurFaible<TCustomForm> moi(this);
  // The deletion waits for the event loop, since Release is often called from a handler of the
  // form itself, still on the stack. The weak pointer makes the queued call harmless if the owner
  // deletes the form first.
  QMetaObject::invokeMethod(
      QCoreApplication::instance(),
      [moi] {
        if (TCustomForm* f = moi.Get()) f->Free();
      },
      Qt::QueuedConnection);
}

void TCustomForm::SetWindowState(TWindowState A) {
  if (A == FEtatFenetre) return;
  // Read while the old state still holds, so that the bounds to return to are not taken from the
  // maximised window.
  const TRect normales = BornesNormales();
  FEtatFenetre = A;
  FBornesNormales = normales;
  if (A == wsMaximized) SetBoundsRect(Screen ? Screen->WorkAreaRectDe(normales) : normales);
  else if (A == wsNormal) SetBoundsRect(normales);
  // When the change came from the window manager it must not be sent back to it. Without a window
  // manager, the fields and bounds above are the whole state.
  if (FEtatDuSysteme || !HandleAllocated() || !FormeAvecGestionnaireFenetres()) return;
  QWidget* w = WidgetDe(this);
  w->setWindowState(A == wsMaximized ? Qt::WindowMaximized : A == wsMinimized ? Qt::WindowMinimized : Qt::WindowNoState);
}

// While the form is maximised or minimised the bounds are only remembered, and applied on the
// return to wsNormal.
void TCustomForm::SetBornesNormales(const TRect& A) {
  if (FEtatFenetre == wsNormal) SetBoundsRect(A);
  else FBornesNormales = A;
}

void TCustomForm::EtatFenetreSysteme(TWindowState AEtat, const TRect& ABornesNormales) {
  // Also stops the echo of a change the form itself asked for, as FEtatFenetre already has that
  // value.
  if (AEtat == FEtatFenetre) return;
  // The window manager placed the window already.
  FEtatDuSysteme = true;
  const TRect bornes = BoundsRect();
  FEtatFenetre = AEtat;
  FBornesNormales = ABornesNormales;
  if (AEtat != wsNormal) SetBoundsRect(bornes);
  FEtatDuSysteme = false;
}

namespace {

// Searches the components owned, at any depth, and stops at the first action list that answers the
// shortcut.
bool FormeRaccourciDansComposants(const TComponent* AProprietaire, uint16_t AKey, TShiftState AShift) {
  for (int32_t i = 0; i < AProprietaire->ComponentCount(); ++i) {
    TComponent* c = AProprietaire->Components(i);
    if (auto* liste = dynamic_cast<TActionList*>(c); liste && liste->IsShortCut(AKey, AShift)) return true;
    // A form's own windows answer their own keys.
    if (!dynamic_cast<TCustomForm*>(c) && FormeRaccourciDansComposants(c, AKey, AShift)) return true;
  }
  return false;
}

} // namespace

bool TCustomForm::IsShortCut(uint16_t AKey, TShiftState AShift) {
  return FormeRaccourciDansComposants(this, AKey, AShift);
}

namespace {

// The first shown, enabled button of the tree that AChoisi picks.
TButton* BoutonDansArbre(TWinControl* AControle, const std::function<bool(const TButton&)>& AChoisi) {
  // Depth first, in the order of the controls. A hidden or disabled container is skipped with all
  // it holds, so a default button on a hidden page is not picked.
  for (int32_t i = 0; i < AControle->ControlCount(); ++i) {
    auto* w = dynamic_cast<TWinControl*>(AControle->Controls(i));
    if (!w || !w->Visible() || !w->Enabled()) continue;
    if (auto* b = dynamic_cast<TButton*>(w); b && AChoisi(*b)) return b;
    if (TButton* b = BoutonDansArbre(w, AChoisi)) return b;
  }
  return nullptr;
}

} // namespace

bool TCustomForm::ToucheDialogue(uint16_t AKey, TShiftState AShift) {
  // With Shift, Ctrl or Alt held, the key is left to whoever else wants it.
  if ((AKey != VK_RETURN && AKey != VK_ESCAPE) || AShift.Contient(ssShift) || AShift.Contient(ssCtrl) ||
      AShift.Contient(ssAlt))
    return false;
  TButton* bouton = nullptr;
  if (AKey == VK_RETURN) {
    // The button with the focus wins over the default one: with the focus on a Cancel button,
    // Enter clicks Cancel even if OK is the default.
    bouton = dynamic_cast<TButton*>(FControleActif.Get());
    if (!bouton || !bouton->CanFocus() || bouton->FormeParente() != this)
      bouton = BoutonDansArbre(this, [](const TButton& B) { return B.Default(); });
  } else {
    bouton = BoutonDansArbre(this, [](const TButton& B) { return B.Cancel(); });
  }
  if (!bouton || !bouton->CanFocus()) return false;
  // The click may close or free the form, so nothing of it is touched afterwards.
  bouton->Click();
  return true;
}

// Only records the control; the keyboard focus moves to it when SetFocus runs.
void TCustomForm::SetActiveControl(TWinControl* A) { FControleActif = A; }

bool TCustomForm::CanFocus() const { return Visible() && Enabled(); }

void TCustomForm::SetFocus() {
  if (!CanFocus()) throw EInvalidOperation(u"Impossible de focaliser une fenêtre désactivée ou invisible");
  Activer();
  if (HandleAllocated()) WidgetDe(this)->activateWindow();
  // The recorded control may be gone, hidden or disabled by now; the focus is then left where it
  // is. Excluding the form itself avoids focusing it as its own child.
  if (TWinControl* c = FControleActif.Get(); c && c != this && c->CanFocus()) WidgetDe(c)->setFocus(Qt::OtherFocusReason);
}

void TCustomForm::AmenerAuPremierPlan() {
  if (!Visible() || !HandleAllocated()) return;
  // Mapped again by the window manager, in the state it had before.
  const auto restaurer = [](TCustomForm* AForme) {
    QWidget* w = WidgetDe(AForme);
    if (w->isMinimized() || AForme->FEtatFenetre == wsMinimized) {
      // Clears only the minimised bit, so a window maximised before it was minimised comes back
      // maximised.
      w->setWindowState((w->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
      // The field is written directly: SetWindowState would also change the bounds, which the
      // window manager is restoring.
      if (AForme->FEtatFenetre == wsMinimized) AForme->FEtatFenetre = w->isMaximized() ? wsMaximized : wsNormal;
    }
    w->show();
    w->raise();
    w->activateWindow();
  };
  restaurer(this);
  // A dialog it waits on, minimised on its own, comes back too, above it
  // and with the keyboard (a minimised window never takes it).
  if (Screen)
    for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
      TCustomForm* f = Screen->CustomForms(i);
      // Modal forms are restored after this one, so that each ends above it and the last takes the
      // keyboard.
      if (f != this && f->Visible() && f->HandleAllocated() && f->FormState().Contient(fsModal)) restaurer(f);
    }
}

void TCustomForm::Activer() {
  // Already active: Screen is told again, but OnActivate does not fire a second time.
  if (FActive) {
    if (Screen) Screen->FormeActivee(this);
    return;
  }
  if (Screen) {
    // The form active until now is deactivated first, so its OnDeactivate comes before this form's
    // OnActivate.
    if (TCustomForm* avant = Screen->ActiveCustomForm(); avant && avant != this) avant->Desactiver();
    Screen->FormeActivee(this);
  }
  // Set before the event, so a handler that calls SetFocus does not fire OnActivate again.
  FActive = true;
  FEtatForme.Inclure(fsActivated);
  if (OnActivate) OnActivate(this);
}

void TCustomForm::Desactiver() {
  if (!FActive) return;
  FActive = false;
  if (OnDeactivate) OnDeactivate(this);
}

// A loss of activation reported here fires OnActivationFenetre only. FActive stays true until
// another form is activated or this one is hidden.
void TCustomForm::ActivationFenetre(bool AActive) {
  if (AActive) Activer();
  if (OnActivationFenetre) OnActivationFenetre(this, AActive);
}

void TCustomForm::PaintWindow(TCanvas& ACanvas) { TScrollingWinControl::PaintWindow(ACanvas); }

} // namespace Quorlin
