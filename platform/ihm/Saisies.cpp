/*
 * Builds line, memo, rich text, masked and list controls on Qt, along with mouse and message hooks
 * and helpers for popup windows. The text controls put a Qt editor inside their own window in
 * CreateWnd() and let go of it in DestroyWnd(). In between, Caption() and the editor's text follow
 * each other, and a comparison on both sides ends the loop. Keys reach the form and the control
 * before the editor, and a handler takes a key by setting it to 0. The list box paints itself and
 * holds its own items, selection and scroll position.
 */
#include "platform/ihm/Saisies.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/PressePapiers.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QProxyStyle>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QMimeData>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGuiApplication>
#include <QWheelEvent>
#include <QDragEnterEvent>
#include <QTextLayout>
#include <QScrollBar>
#include <QPointer>
#include <QResizeEvent>
#include <QWidget>

#include <algorithm>
#include <type_traits>
#include <vector>

namespace Quorlin {

namespace {

// ---------------------------------------------------------------------------
// Mouse hooks: one application event filter while any is installed.

struct TCrochet {
  HHOOK Id;
  TCrochetSouris Fonction;
};

std::vector<TCrochet>& Crochets() {
  static std::vector<TCrochet> c;
  return c;
}
// Both kinds of hook draw their ids from this counter, so an id names a single hook and
// UnhookWindowsHookEx() can search the two lists in turn. It starts at 1 because 0 is what the
// install functions return for an empty function.
HHOOK GProchainCrochet = 1;

// Translates a Qt mouse event into a Windows message number, with 0 for an event the hooks are not
// told of. On a window's frame just the left press counts, so a right press on a title bar gives
// 0.
uint32_t MessageSouris(const QMouseEvent& AEvenement) {
  const QEvent::Type t = AEvenement.type();
  if (t == QEvent::NonClientAreaMouseButtonPress) return AEvenement.button() == Qt::LeftButton ? WM_NCLBUTTONDOWN : 0;
  const bool appui = t == QEvent::MouseButtonPress;
  const bool double_ = t == QEvent::MouseButtonDblClick;
  const bool relache = t == QEvent::MouseButtonRelease;
  if (!appui && !double_ && !relache) return 0;
  switch (AEvenement.button()) {
    case Qt::LeftButton: return appui ? WM_LBUTTONDOWN : double_ ? WM_LBUTTONDBLCLK : WM_LBUTTONUP;
    case Qt::RightButton: return appui ? WM_RBUTTONDOWN : double_ ? WM_RBUTTONDBLCLK : WM_RBUTTONUP;
    case Qt::MiddleButton: return appui ? WM_MBUTTONDOWN : double_ ? WM_MBUTTONDBLCLK : WM_MBUTTONUP;
    default: return 0;
  }
}

// The window a click lands in, as a hook sees it.
TMouseHookStruct InfoFenetre(QWidget* AWidget, QPoint AEcran) {
  TMouseHookStruct info;
  info.pt = {AEcran.x(), AEcran.y()};
  info.Visible = AWidget->isVisible();
  info.Enabled = AWidget->isEnabled();
  QWidget* fenetre = AWidget->window();
  // Climbs from the clicked widget to the nearest one that belongs to a control. The top window is
  // the last one looked at: its parentWidget() would lead on to the window that owns it, which was
  // not clicked.
  for (QWidget* w = AWidget; w; w = w == fenetre ? nullptr : w->parentWidget()) {
    if (TWinControl* c = ControleDeWidget(w)) {
      info.hwnd = c->HandleAllocated() ? c->Handle() : 0;
      // A combo box's drop-down list is the system's "ComboLBox".
      info.NomClasse = dynamic_cast<TListeComboBox*>(c) ? String(u"ComboLBox") : String(c->ClassName());
      return info;
    }
  }
  // A window of the system: a menu, a combo box's list, another Qt window.
  if (qobject_cast<QMenu*>(fenetre)) info.NomClasse = u"#32768";
  else if (fenetre->inherits("QComboBoxPrivateContainer")) info.NomClasse = u"ComboLBox";
  else info.NomClasse = QString::fromLatin1(fenetre->metaObject()->className()).toStdU16String();
  return info;
}

// Sees the mouse events of the whole application and calls the mouse hooks from the newest to the
// oldest. A hook that returns true swallows the click: Qt drops the event and the older hooks are
// not asked.
class TFiltreSouris : public QObject {
public:
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    const QEvent::Type t = AEvenement->type();
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseButtonRelease && t != QEvent::MouseButtonDblClick &&
        t != QEvent::NonClientAreaMouseButtonPress)
      return false;
    if (!AObjet->isWidgetType()) return false;
    auto* souris = static_cast<QMouseEvent*>(AEvenement);
    const uint32_t message = MessageSouris(*souris);
    if (!message) return false;
    auto* widget = static_cast<QWidget*>(AObjet);
    // A press that a child left unhandled comes again for its parent: the
    // hooks saw it once already.
    const QPoint ecran = souris->globalPosition().toPoint();
    // A repeat has the type, time stamp and screen position of the last event and comes to an
    // ancestor of the widget seen then. Pressing a label in a panel gives the label first, then
    // the panel with the same stamp: the second is let through without calling the hooks. FDernier
    // is a QPointer, so a widget destroyed in the meantime reads as null and nothing matches.
    if (FDernier && FDernierType == t && FDernierInstant == souris->timestamp() && FDernierePosition == ecran &&
        FDernier->isAncestorOf(widget) == false && widget->isAncestorOf(FDernier))
      return false;
    FDernier = widget;
    FDernierType = t;
    FDernierInstant = souris->timestamp();
    FDernierePosition = ecran;
    const TMouseHookStruct info = InfoFenetre(widget, ecran);
    // Hooks may come and go while they run: a copy, the last installed first.
    const std::vector<TCrochet> crochets = Crochets();
    for (auto it = crochets.rbegin(); it != crochets.rend(); ++it) {
      try {
        if (it->Fonction(message, info)) return true;
      } catch (...) {
        // A hook that throws is reported, and the older ones still get their turn.
        SignalerErreur(Application);
      }
    }
    return false;
  }

private:
  QPointer<QWidget> FDernier;
  QEvent::Type FDernierType = QEvent::None;
  quint64 FDernierInstant = 0;
  QPoint FDernierePosition;
};

std::unique_ptr<TFiltreSouris>& Filtre() {
  static std::unique_ptr<TFiltreSouris> f;
  return f;
}

// Message hooks: an application event filter of their own, which also
// follows whether the application is the active one.
struct TCrochetMessage {
  HHOOK Id;
  TCrochetMessages Fonction;
};

std::vector<TCrochetMessage>& CrochetsMessages() {
  static std::vector<TCrochetMessage> c;
  return c;
}

// The numbering for message hooks, with keys, moves and the wheel added to the clicks. Alt held
// down turns a key into its WM_SYS form. The wheel is horizontal when the x angle alone is not
// zero: (120, 0) gives WM_MOUSEHWHEEL, (120, 120) gives WM_MOUSEWHEEL.
uint32_t MessageSaisie(const QEvent& AEvenement) {
  switch (AEvenement.type()) {
    case QEvent::KeyPress: {
      const auto& touche = static_cast<const QKeyEvent&>(AEvenement);
      return touche.modifiers() & Qt::AltModifier ? WM_SYSKEYDOWN : WM_KEYDOWN;
    }
    case QEvent::KeyRelease: {
      const auto& touche = static_cast<const QKeyEvent&>(AEvenement);
      return touche.modifiers() & Qt::AltModifier ? WM_SYSKEYUP : WM_KEYUP;
    }
    case QEvent::MouseMove: return WM_MOUSEMOVE;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: return MessageSouris(static_cast<const QMouseEvent&>(AEvenement));
    case QEvent::Wheel: {
      const auto& molette = static_cast<const QWheelEvent&>(AEvenement);
      return molette.angleDelta().y() == 0 && molette.angleDelta().x() != 0 ? WM_MOUSEHWHEEL : WM_MOUSEWHEEL;
    }
    default: return 0;
  }
}

// Observes without blocking: the hooks give no answer and eventFilter() returns false on every
// path, so the widget gets its event whatever a hook does. The hooks run from the newest to the
// oldest, on a copy of the list, since one of them may add or remove hooks.
class TFiltreMessages : public QObject {
public:
  // The state is read once at creation, because the change events tell of later changes and not of
  // the present state.
  TFiltreMessages() : FActive(QGuiApplication::applicationState() == Qt::ApplicationActive) {}
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::ApplicationStateChange) {
      FActive = static_cast<QApplicationStateChangeEvent*>(AEvenement)->applicationState() == Qt::ApplicationActive;
      return false;
    }
    if (!AObjet->isWidgetType()) return false;
    const uint32_t message = MessageSaisie(*AEvenement);
    if (!message) return false;
    TMessageSaisie saisie;
    saisie.Message = message;
    saisie.ApplicationActive = FActive;
    // MessageSaisie() returns key and mouse messages and nothing else, so this range test and the
    // next one decide which cast of the event is valid. A message added there has to fall in the
    // range that matches its event class.
    if (message <= WM_KEYLAST) {
      const auto* touche = static_cast<QKeyEvent*>(AEvenement);
      saisie.Touche = ToucheVirtuelle(touche->key(), int(touche->modifiers().toInt()));
    }
    if (message >= WM_MOUSEFIRST) {
      QPoint ecran = QCursor::pos();
      if (AEvenement->type() == QEvent::Wheel) ecran = static_cast<QWheelEvent*>(AEvenement)->globalPosition().toPoint();
      else ecran = static_cast<QMouseEvent*>(AEvenement)->globalPosition().toPoint();
      saisie.pt = {ecran.x(), ecran.y()};
    }
    const std::vector<TCrochetMessage> crochets = CrochetsMessages();
    for (auto it = crochets.rbegin(); it != crochets.rend(); ++it) {
      try {
        it->Fonction(saisie);
      } catch (...) {
        SignalerErreur(Application);
      }
    }
    return false;
  }

private:
  bool FActive;
};

std::unique_ptr<TFiltreMessages>& FiltreMessages() {
  static std::unique_ptr<TFiltreMessages> f;
  return f;
}

} // namespace

// The application's event filter is created with the first hook and taken down by
// UnhookWindowsHookEx() with the last one. An empty function is refused with 0.
HHOOK SetWindowsHookMessages(TCrochetMessages ACrochet) {
  if (!ACrochet) return 0;
  if (!FiltreMessages() && QCoreApplication::instance()) {
    FiltreMessages() = std::make_unique<TFiltreMessages>();
    QCoreApplication::instance()->installEventFilter(FiltreMessages().get());
  }
  const HHOOK id = GProchainCrochet++;
  CrochetsMessages().push_back({id, std::move(ACrochet)});
  return id;
}

HHOOK SetWindowsHookSouris(TCrochetSouris ACrochet) {
  if (!ACrochet) return 0;
  if (!Filtre() && QCoreApplication::instance()) {
    Filtre() = std::make_unique<TFiltreSouris>();
    QCoreApplication::instance()->installEventFilter(Filtre().get());
  }
  const HHOOK id = GProchainCrochet++;
  Crochets().push_back({id, std::move(ACrochet)});
  return id;
}

// Looks for the id among the message hooks, then among the mouse hooks, and returns false when
// neither list has it. Removing the last hook of a kind also takes its event filter off the
// application before freeing it.
bool UnhookWindowsHookEx(HHOOK AHook) {
  auto& m = CrochetsMessages();
  auto message = std::find_if(m.begin(), m.end(), [AHook](const TCrochetMessage& x) { return x.Id == AHook; });
  if (message != m.end()) {
    m.erase(message);
    if (m.empty() && FiltreMessages()) {
      if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(FiltreMessages().get());
      FiltreMessages().reset();
    }
    return true;
  }
  auto& c = Crochets();
  auto it = std::find_if(c.begin(), c.end(), [AHook](const TCrochet& x) { return x.Id == AHook; });
  if (it == c.end()) return false;
  c.erase(it);
  if (c.empty() && Filtre()) {
    if (QCoreApplication::instance()) QCoreApplication::instance()->removeEventFilter(Filtre().get());
    Filtre().reset();
  }
  return true;
}

// An unknown handle, a control whose window is not created yet, or no modal dialog on screen: the
// answer is false in the three cases.
bool FenetreBloqueeParModale(HWND AFenetre) {
  TWinControl* c = FindControl(AFenetre);
  if (!c || !c->HandleAllocated()) return false;
  QWidget* modale = QApplication::activeModalWidget();
  if (!modale) return false;
  QWidget* fenetre = WidgetDe(c)->window();
  return fenetre != modale && !modale->isAncestorOf(fenetre);
}

void MessageBeep(uint32_t) {
  if (QCoreApplication::instance()) QApplication::beep();
}

// ---------------------------------------------------------------------------
// TCustomEdit

namespace {

constexpr bool EstTouche(int ACle, std::initializer_list<int> ACles) {
  for (int c : ACles)
    if (c == ACle) return true;
  return false;
}

} // namespace

// What the Qt line reaches of its edit.
struct TAccesEdition {
  static bool Peindre(TCustomEdit* AEdit, TCanvas& ACanvas) { return AEdit->PeindreSurEdition(ACanvas); }
  static TRect Zone(const TCustomEdit* AEdit) { return AEdit->ZoneEdition(); }
};

namespace {

// The Qt edit inside a control's window (a line edit, or the memo's plain
// text edit): keys and focus go through the control first.  Enter is a key
// for the line edit; the memo takes it as a line break.
template <class QBase> class TEditionQt : public QBase {
public:
  TEditionQt(TWinControl* AControle, QWidget* AParent, bool ARetourSaisi)
      : QBase(AParent), FControle(AControle), FRetourSaisi(ARetourSaisi) {}
  // Asked whether the control keeps a key for itself; event() consults it for Tab. Left empty, it
  // counts as a no. The controls set it right after creating the editor.
  std::function<bool(uint16_t)> Voulue;

protected:
  // QWidget::event() uses Tab to move the focus before keyPressEvent() gets a chance, so a Tab the
  // control wants has to be sent on from here. With Ctrl or Alt held, Tab follows Qt's usual path.
  bool event(QEvent* AEvenement) override {
    // Tab goes to the form's navigation unless the edit takes it.
    if (AEvenement->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(AEvenement);
      if (EstTouche(k->key(), {Qt::Key_Tab, Qt::Key_Backtab}) &&
          !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && FControle && Voulue && Voulue(VK_TAB)) {
        keyPressEvent(k);
        return true;
      }
    }
    return QBase::event(AEvenement);
  }

  // Runs the key through Filtrer() and, if nothing took it there, through Transmettre() to the Qt
  // editor. Once the control is gone the key is accepted and dropped.
  void keyPressEvent(QKeyEvent* AEvenement) override {
    TWinControl* c = FControle.Get();
    AEvenement->accept();
    if (!c) return;
    try {
      if (!Filtrer(c, AEvenement)) Transmettre(c, AEvenement);
    } catch (...) {
      SignalerErreur(c);
    }
    // Keys the edit does not use stop here: its own window is the control.
    AEvenement->accept();
  }

  // The form comes first when it previews keys, then the control, then Qt. A handler stops the key
  // by setting vk to 0, and it may also destroy the control, hence the weak pointer tested before
  // the later steps. A key without a virtual code goes through none of them.
  void keyReleaseEvent(QKeyEvent* AEvenement) override {
    TWinControl* c = FControle.Get();
    AEvenement->accept();
    if (!c) return;
    try {
      uint16_t vk = ToucheVirtuelle(AEvenement->key(), int(AEvenement->modifiers().toInt()));
      const TShiftState etat = EtatTouchesQt(int(AEvenement->modifiers().toInt()), 0);
      TCustomForm* forme = c->FormeParente();
      TPointeurFaible<TWinControl> vivant(c);
      if (forme && forme->KeyPreview() && vk) forme->KeyUp(vk, etat);
      if (vk && vivant) c->KeyUp(vk, etat);
      if (vk && vivant) QBase::keyReleaseEvent(AEvenement);
    } catch (...) {
      SignalerErreur(c);
    }
    AEvenement->accept();
  }

  // The wheel over a line edit is its control's first (a number field
  // steps with it), then its parents'; the memo scrolls itself.
  void wheelEvent(QWheelEvent* AEvenement) override {
    TWinControl* c = FControle.Get();
    if constexpr (std::is_base_of_v<QLineEdit, QBase>) {
      if (c) {
        try {
          const QPoint g = AEvenement->globalPosition().toPoint();
          if (c->MouseWheel(EtatTouchesQt(int(AEvenement->modifiers().toInt()), int(AEvenement->buttons().toInt())),
                            AEvenement->angleDelta().y(), {g.x(), g.y()})) {
            AEvenement->accept();
            return;
          }
        } catch (...) {
          SignalerErreur(c);
          return;
        }
      }
    }
    QBase::wheelEvent(AEvenement);
  }

  // After the line has drawn itself, the control may paint over it through PeindreSurEdition(),
  // whose result says whether it did. The canvas borrows the painter of this one call, so it is
  // unbound before the painter goes out of scope, after an exception as well.
  void paintEvent(QPaintEvent* AEvenement) override {
    QBase::paintEvent(AEvenement);
    if constexpr (std::is_base_of_v<QLineEdit, QBase>) {
      auto* edit = dynamic_cast<TCustomEdit*>(FControle.Get());
      if (!edit) return;
      QPainter peintre(this);
      TCanvas canvas;
      TAccesCanvas::Lier(canvas, &peintre);
      bool peint = false;
      try {
        peint = TAccesEdition::Peindre(edit, canvas);
      } catch (...) {
        SignalerErreur(edit);
      }
      TAccesCanvas::Lier(canvas, nullptr);
      // What was painted over the line hides the caret: drawn again.
      if (peint && this->hasFocus() && !this->isReadOnly()) {
        const QRect r = this->cursorRect();
        peintre.fillRect(QRect(r.center().x(), r.top(), 1, r.height()), this->palette().color(QPalette::Text));
      }
    }
  }

  // The form learns its active control before DoEnter() runs, so an enter handler that asks the
  // form for it finds this control.
  void focusInEvent(QFocusEvent* AEvenement) override {
    QBase::focusInEvent(AEvenement);
    TWinControl* c = FControle.Get();
    if (!c) return;
    try {
      if (TCustomForm* f = c->FormeParente()) f->SetActiveControl(c);
      c->DoEnter();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  // Exit handlers may throw, as TCustomMaskEdit::DoExit() does for an incomplete text. The error
  // is reported here, when Qt has already moved the focus.
  void focusOutEvent(QFocusEvent* AEvenement) override {
    QBase::focusOutEvent(AEvenement);
    TWinControl* c = FControle.Get();
    if (!c) return;
    try {
      c->DoExit();
    } catch (...) {
      SignalerErreur(c);
    }
  }

  TWinControl* Controle() const { return FControle.Get(); }

private:
  // A key the filters let through, to the Qt edit.  In the rich edit every
  // line break ends a paragraph (Qt's Shift+Return would only break the
  // line), and Return alone breaks none without WantReturns.
  void Transmettre(TWinControl* c, QKeyEvent* AEvenement) {
    if constexpr (std::is_base_of_v<QTextEdit, QBase>) {
      if (EstTouche(AEvenement->key(), {Qt::Key_Return, Qt::Key_Enter})) {
        auto* riche = static_cast<TCustomRichEdit*>(c);
        // Shift+Return breaks the line even without WantReturns. In a read-only text the key is
        // used up and changes nothing.
        if (!riche->WantReturns() && !(AEvenement->modifiers() & Qt::ShiftModifier)) return;
        if (!this->isReadOnly()) this->insertPlainText(QStringLiteral("\n"));
        return;
      }
    }
    QBase::keyPressEvent(AEvenement);
  }

  void Inserer(const QString& ATexte) {
    if constexpr (std::is_base_of_v<QLineEdit, QBase>)
      this->insert(ATexte);
    else
      this->insertPlainText(ATexte);
  }

  // KeyDown and KeyPress of the form (preview) and the control; True when
  // the key is handled here and the Qt edit must not see it.
  bool Filtrer(TWinControl* c, QKeyEvent* AEvenement) {
    // The steps run in a fixed order: the form's shortcuts, KeyDown of the form and of the
    // control, the dialog keys, then KeyPress for the characters of the key. As soon as one step
    // takes the key, the later ones do not see it.
    const int cle = AEvenement->key();
    uint16_t vk = ToucheVirtuelle(cle, int(AEvenement->modifiers().toInt()));
    const uint16_t vkAvant = vk;
    const TShiftState etat = EtatTouchesQt(int(AEvenement->modifiers().toInt()), 0);
    TCustomForm* forme = c->FormeParente();
    if (vk && forme && forme->IsShortCut(vk, etat)) return true;
    const bool apercu = forme && forme->KeyPreview();
    TPointeurFaible<TWinControl> vivant(c);
    if (apercu && vk) forme->KeyDown(vk, etat);
    if (vk && vivant) c->KeyDown(vk, etat);
    if (!vivant) return true;
    // A code that was there before the handlers and is 0 now was taken by one of them. Testing vk
    // alone would also stop keys that have no virtual code, whose characters still have to be
    // typed.
    if (vkAvant && !vk) return true;
    // Enter and Escape the edit does not take go to the form's buttons.
    if (vk && forme && !c->ToucheVoulue(vk) && forme->ToucheDialogue(vk, etat)) return true;
    // Tab, Enter and Escape are keys, not characters typed into the text
    // (but for the memo's Enter).
    const bool retour = EstTouche(cle, {Qt::Key_Return, Qt::Key_Enter});
    if (EstTouche(cle, {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Escape}) || (retour && !FRetourSaisi)) return true;
    bool refuse = false, remplace = false;
    QString texte;
    for (QChar q : AEvenement->text()) {
      char16_t ch = q.unicode();
      if (apercu) forme->KeyPress(ch);
      if (ch && vivant) c->KeyPress(ch);
      if (!vivant) return true;
      // One refused character rejects the whole text of the key, even when the key brings several.
      // A changed one makes the text go in from here: if KeyPress turns 'a' into 'A', Inserer()
      // puts "A" and Qt must not see the key, or it would type its 'a' too.
      if (!ch) refuse = true;
      else if (ch != q.unicode()) remplace = true;
      if (ch) texte.append(QChar(ch));
    }
    if (refuse) return true;
    // For Enter a changed character has no effect: the editor makes its own line break.
    if (remplace && !retour) {
      Inserer(texte);
      return true;
    }
    return false;
  }

  // Reads as null once the control is destroyed, which the event handlers test before they use it.
  TPointeurFaible<TWinControl> FControle;
  bool FRetourSaisi;
};

using TLigneEdition = TEditionQt<QLineEdit>;
using TMemoEdition = TEditionQt<QPlainTextEdit>;

// Keeps the line edit over its part of the window (the whole of it unless
// told otherwise).
class TSuiviTaille : public QObject {
public:
  explicit TSuiviTaille(QWidget* ALigne, std::function<QRect(QWidget*)> AZone = nullptr)
      : FLigne(ALigne), FZone(std::move(AZone)) {}
  // Returns false so that the window still handles its own resize.
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    if (AEvenement->type() == QEvent::Resize && FLigne) Placer(static_cast<QWidget*>(AObjet));
    return false;
  }
  void Placer(QWidget* AFenetre) {
    if (FLigne) FLigne->setGeometry(FZone ? FZone(AFenetre) : AFenetre->rect());
  }

private:
  QPointer<QWidget> FLigne;
  std::function<QRect(QWidget*)> FZone;
};

// The character a password line shows for each one of its text.
class TStyleMasque : public QProxyStyle {
public:
  explicit TStyleMasque(char16_t ACaractere) : FCaractere(ACaractere) {}
  void FixerCaractere(char16_t ACaractere) { FCaractere = ACaractere; }
  // Replaces a single hint and leaves the others to the base style. Qt expects the character as
  // its code: u'*' is returned as 42.
  int styleHint(StyleHint AIndice, const QStyleOption* AOption, const QWidget* AWidget,
                QStyleHintReturn* ARetour) const override {
    if (AIndice == SH_LineEdit_PasswordCharacter) return int(FCaractere);
    return QProxyStyle::styleHint(AIndice, AOption, AWidget, ARetour);
  }

private:
  char16_t FCaractere;
};

QRect RectQt(const TRect& A) { return QRect(A.Left, A.Top, A.Width(), A.Height()); }

Qt::Alignment AlignementQt(TAlignment A) {
  switch (A) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    default: return Qt::AlignLeft | Qt::AlignVCenter;
  }
}

} // namespace

namespace {

// The control's colour behind the text, its font's colour for the text.
void AppliquerCouleurs(QWidget* AEdition, TWinControl* AControle) {
  // ColorToRGB() comes first because a TColor may name a system colour such as clWindow, which
  // carries no red, green and blue parts of its own.
  const TColor fond = ColorToRGB(AControle->Color()), texte = ColorToRGB(AControle->Font()->Color());
  QPalette p = AEdition->palette();
  p.setColor(QPalette::Base, QColor(GetRValue(fond), GetGValue(fond), GetBValue(fond)));
  p.setColor(QPalette::Text, QColor(GetRValue(texte), GetGValue(texte), GetBValue(texte)));
  AEdition->setPalette(p);
}

// Before the window goes: the Qt edit no longer speaks to the control.
void DetacherEdition(QWidget* AEdition, std::unique_ptr<TSuiviTaille>& ASuivi) {
  // The signals are cut before the window is destroyed, so a late change of text does not reach a
  // control in the middle of DestroyWnd(). The resize filter is taken off the window before
  // reset() frees it.
  if (AEdition) {
    QObject::disconnect(AEdition, nullptr, nullptr, nullptr);
    if (AEdition->parentWidget() && ASuivi) AEdition->parentWidget()->removeEventFilter(ASuivi.get());
  }
  ASuivi.reset();
}

} // namespace

struct TCustomEdit::TEdition {
  // The line belongs to the control's window and is destroyed with it; the QPointer then reads as
  // null instead of dangling.
  QPointer<TLigneEdition> Ligne;
  std::unique_ptr<TSuiviTaille> Suivi;
};

namespace {

// A character of 0 means plain text. Any other one is given to the line's style first and the
// password mode is entered last, when Qt asks the style for it.
void AppliquerMasque(QLineEdit* ALigne, char16_t ACaractere) {
  if (!ACaractere) {
    ALigne->setEchoMode(QLineEdit::Normal);
    return;
  }
  // One style per line, its character changed in place.
  if (auto* style = dynamic_cast<TStyleMasque*>(ALigne->style())) {
    style->FixerCaractere(ACaractere);
  } else {
    style = new TStyleMasque(ACaractere);
    // setStyle() does not take ownership, so the line is made the parent of the style and frees it
    // when it goes.
    style->setParent(ALigne);
    ALigne->setStyle(style);
  }
  // The line reads the character when it enters the password mode.
  if (ALigne->echoMode() == QLineEdit::Password) ALigne->setEchoMode(QLineEdit::Normal);
  ALigne->setEchoMode(QLineEdit::Password);
}

} // namespace

// No Qt line exists yet. Until CreateWnd() the control lives on its fields and Caption(), which is
// why the other methods test FEdition->Ligne before they use it.
TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner), FEdition(std::make_unique<TEdition>()) {
  SetBounds(0, 0, 121, 21);
  SetTabStop(true);
  SetColor(clWindow);
}

// Defined here, where TEdition is a complete type, as the unique_ptr needs it in order to delete
// the object.
TCustomEdit::~TCustomEdit() = default;

// Builds the Qt line from the state kept so far. The text is set before textChanged is connected,
// so opening the window fires no OnChange. Ligne is stored before ColorChanged() runs, because
// that method colours the line through it.
void TCustomEdit::CreateWnd() {
  TWinControl::CreateWnd();
  QWidget* fenetre = WidgetDe(this);
  auto* ligne = new TLigneEdition(this, fenetre, false);
  ligne->Voulue = [this](uint16_t AKey) { return ToucheVoulue(AKey); };
  ligne->setFrame(false);
  ligne->setGeometry(RectQt(ZoneEdition()));
  ligne->setAlignment(AlignementQt(AlignementTexte()));
  ligne->setReadOnly(FLectureSeule);
  if (FLongueurMax > 0) ligne->setMaxLength(FLongueurMax);
  ligne->setFont(PoliceQt(*Font()));
  ligne->setText(QString::fromStdU16String(Caption()));
  ligne->show();
  // Focus given to the control's window lands in the line.
  fenetre->setFocusProxy(ligne);
  FEdition->Ligne = ligne;
  FEdition->Suivi = std::make_unique<TSuiviTaille>(ligne, [this](QWidget*) { return RectQt(ZoneEdition()); });
  fenetre->installEventFilter(FEdition->Suivi.get());
  AppliquerMasque(ligne, FCaractereMasque);
  ColorChanged();
  TPointeurFaible<TCustomEdit> vivant(this);
  // The line is also the context of the connection, which therefore ends with it, while vivant
  // covers the control. When SetCaption() leads back to TextChanged(), that method finds the two
  // texts equal and stops. A text set by the program comes here too, through setText(), and fires
  // OnChange as typing does.
  QObject::connect(ligne, &QLineEdit::textChanged, ligne, [this, vivant](const QString& ATexte) {
    if (!vivant) return;
    try {
      const String texte = ATexte.toStdU16String();
      if (texte != Caption()) SetCaption(texte);
      Change();
    } catch (...) {
      SignalerErreur(this);
    }
  });
}

void TCustomEdit::DestroyWnd() {
  // Detached first, while the line and its window still exist; the base class then destroys the
  // window.
  DetacherEdition(FEdition->Ligne, FEdition->Suivi);
  FEdition->Ligne = nullptr;
  TWinControl::DestroyWnd();
}

void TCustomEdit::Change() {
  if (OnChange) OnChange(this);
}

// The plain edit keeps no key, so Tab, Enter and Escape go to the form. A descendant that wants
// one answers true for it; event() asks about Tab, and Filtrer() asks before the form's dialog
// keys.
bool TCustomEdit::ToucheVoulue(uint16_t) const { return false; }

// Carries the control's text to the line. The comparison ends the loop with the textChanged
// handler, and it leaves the caret alone while the user types, since setText() moves it to the
// end.
void TCustomEdit::TextChanged() {
  TWinControl::TextChanged();
  if (TLigneEdition* l = FEdition->Ligne) {
    const QString texte = QString::fromStdU16String(Caption());
    if (l->text() != texte) l->setText(texte);
  }
}

void TCustomEdit::FontChanged() {
  TWinControl::FontChanged();
  if (TLigneEdition* l = FEdition->Ligne) l->setFont(PoliceQt(*Font()));
}

void TCustomEdit::ColorChanged() {
  TWinControl::ColorChanged();
  if (TLigneEdition* l = FEdition->Ligne) AppliquerCouleurs(l, this);
}

// Qt's selectionStart() is -1 without a selection, so the caret position is used then. In "abcd"
// with "bc" selected the result is 1; with the caret after "c" and nothing selected it is 3.
int32_t TCustomEdit::SelStart() const {
  const TLigneEdition* l = FEdition->Ligne;
  if (!l) return 0;
  return l->hasSelectedText() ? l->selectionStart() : l->cursorPosition();
}

// Moving the caret also drops the selection, so a range is set with SetSelStart() first and
// SetSelLength() second.
void TCustomEdit::SetSelStart(int32_t A) {
  if (TLigneEdition* l = FEdition->Ligne) l->setCursorPosition(A);
}

int32_t TCustomEdit::SelLength() const {
  const TLigneEdition* l = FEdition->Ligne;
  return l ? int32_t(l->selectedText().size()) : 0;
}

void TCustomEdit::SetSelLength(int32_t A) {
  if (TLigneEdition* l = FEdition->Ligne) l->setSelection(SelStart(), A);
}

String TCustomEdit::SelText() const {
  const TLigneEdition* l = FEdition->Ligne;
  return l ? l->selectedText().toStdU16String() : String();
}

// The Qt line does the insertion, in place of the selected text, so the window that holds it is
// asked for first.
void TCustomEdit::SetSelText(const String& A) {
  HandleNeeded();
  if (TLigneEdition* l = FEdition->Ligne) l->insert(QString::fromStdU16String(A));
}

void TCustomEdit::SelectAll() {
  if (TLigneEdition* l = FEdition->Ligne) l->selectAll();
}

void TCustomEdit::PasteFromClipboard() {
  HandleNeeded();
  if (TLigneEdition* l = FEdition->Ligne) l->paste();
}

void TCustomEdit::SetReadOnly(bool A) {
  FLectureSeule = A;
  if (TLigneEdition* l = FEdition->Ligne) l->setReadOnly(A);
}

// The part of the window given to the line, here the whole of it. A descendant that answers
// something narrower calls RecalculerZoneEdition() to move a line that already exists; resizes are
// followed by TSuiviTaille.
TRect TCustomEdit::ZoneEdition() const { return Rect(0, 0, Width(), Height()); }

// A line without a frame keeps this margin of its own before its text.
int32_t TCustomEdit::RetraitTexteZone() { return 2; }

void TCustomEdit::RecalculerZoneEdition() {
  if (TLigneEdition* l = FEdition->Ligne) {
    l->setGeometry(RectQt(ZoneEdition()));
    l->setAlignment(AlignementQt(AlignementTexte()));
  }
  Invalidate();
}

bool TCustomEdit::PeindreSurEdition(TCanvas&) { return false; }

void TCustomEdit::SetPasswordChar(char16_t A) {
  if (A == FCaractereMasque) return;
  FCaractereMasque = A;
  if (TLigneEdition* l = FEdition->Ligne) {
    AppliquerMasque(l, A);
    l->update();
  }
}

// Zero or less means no limit of the control's own. Qt's default of 32767 is put back then, since
// setMaxLength(0) would let no character in.
void TCustomEdit::SetMaxLength(int32_t A) {
  FLongueurMax = std::max(0, A);
  if (TLigneEdition* l = FEdition->Ligne) l->setMaxLength(FLongueurMax > 0 ? FLongueurMax : 32767);
}

// ---------------------------------------------------------------------------
// TCustomMemo

namespace {

// The memo's text as the control keeps it: CR LF between lines.
String TexteMemo(const QString& ATexte) {
  // Qt's editor separates lines with a lone "\n", so a break grows by one character: "a\nb", 3
  // long, becomes "a\r\nb", 4 long.
  return StringReplaceTout(ATexte.toStdU16String(), u"\n", u"\r\n");
}

QString TexteQtMemo(const String& ATexte) {
  // The CR LF pairs are replaced before the lone CRs; in the other order one pair would become two
  // line breaks. "a\r\nb\rc" gives "a\nb\nc".
  return QString::fromStdU16String(StringReplaceTout(StringReplaceTout(ATexte, u"\r\n", u"\n"), u"\r", u"\n"));
}

} // namespace

struct TCustomMemo::TEdition {
  QPointer<TMemoEdition> Memo;
  std::unique_ptr<TSuiviTaille> Suivi;
  // Carries the settings over to the Qt memo in one go, so a setter stores its field and calls
  // this. Without a window nothing happens here, and the stored fields are applied by CreateWnd().
  void Appliquer(const TCustomMemo& AMemo) {
    TMemoEdition* m = Memo;
    if (!m) return;
    m->setReadOnly(AMemo.ReadOnly());
    m->setLineWrapMode(AMemo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    m->setTabChangesFocus(!AMemo.WantTabs());
    m->setVerticalScrollBarPolicy(AMemo.BarreVerticale() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(AMemo.BarreHorizontale() ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  }
};

TCustomMemo::TCustomMemo(TComponent* AOwner) : TWinControl(AOwner), FEdition(std::make_unique<TEdition>()) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomMemo::~TCustomMemo() = default;

// The same order as in the line edit: the text goes in before the connection is made, and Memo is
// stored before Appliquer() and ColorChanged(), which work through it. The last argument of the
// editor's constructor lets Enter through as typed text.
void TCustomMemo::CreateWnd() {
  TWinControl::CreateWnd();
  QWidget* fenetre = WidgetDe(this);
  auto* memo = new TMemoEdition(this, fenetre, true);
  memo->Voulue = [this](uint16_t AKey) { return AKey == VK_TAB && FTabulations; };
  memo->setFrameShape(QFrame::NoFrame);
  memo->setGeometry(fenetre->rect());
  memo->setFont(PoliceQt(*Font()));
  memo->setPlainText(TexteQtMemo(Caption()));
  memo->show();
  fenetre->setFocusProxy(memo);
  FEdition->Memo = memo;
  FEdition->Appliquer(*this);
  FEdition->Suivi = std::make_unique<TSuiviTaille>(memo);
  fenetre->installEventFilter(FEdition->Suivi.get());
  ColorChanged();
  TPointeurFaible<TCustomMemo> vivant(this);
  QObject::connect(memo, &QPlainTextEdit::textChanged, memo, [this, vivant]() {
    if (!vivant) return;
    try {
      TMemoEdition* m = FEdition->Memo;
      if (!m) return;
      QString q = m->toPlainText();
      // QPlainTextEdit has no maximum length of its own, so the limit is applied after the change.
      // A line break counts as one here: with a limit of 5, "abcd\nef" is cut to "abcd\n", which
      // Caption() then holds as 6 characters with its CR LF. Signals are blocked during the cut so
      // that this handler does not run inside itself.
      if (FLongueurMax > 0 && q.size() > FLongueurMax) {
        // Cut what went past the limit, the caret at the end of what stays.
        const QSignalBlocker bloque(m);
        q.truncate(FLongueurMax);
        m->setPlainText(q);
        m->moveCursor(QTextCursor::End);
      }
      const String texte = TexteMemo(q);
      if (texte != Caption()) SetCaption(texte);
      Change();
    } catch (...) {
      SignalerErreur(this);
    }
  });
}

void TCustomMemo::DestroyWnd() {
  DetacherEdition(FEdition->Memo, FEdition->Suivi);
  FEdition->Memo = nullptr;
  TWinControl::DestroyWnd();
}

void TCustomMemo::Change() {
  if (OnChange) OnChange(this);
}

// Compared in Qt's form, so a Caption() that differs just by its kind of line end leaves the memo
// alone. setPlainText() would lose the caret position and the undo steps.
void TCustomMemo::TextChanged() {
  TWinControl::TextChanged();
  if (TMemoEdition* m = FEdition->Memo) {
    const QString texte = TexteQtMemo(Caption());
    if (m->toPlainText() != texte) m->setPlainText(texte);
  }
}

void TCustomMemo::FontChanged() {
  TWinControl::FontChanged();
  if (TMemoEdition* m = FEdition->Memo) m->setFont(PoliceQt(*Font()));
}

void TCustomMemo::ColorChanged() {
  TWinControl::ColorChanged();
  if (TMemoEdition* m = FEdition->Memo) AppliquerCouleurs(m, this);
}

// Positions count a line break as the two characters of CR LF, as in Text.
int32_t TCustomMemo::SelStart() const {
  // The text before the selection is converted and measured. In "ab\ncd" with the caret before
  // "c", Qt's position is 3; "ab\n" becomes "ab\r\n" and the result is 4.
  const TMemoEdition* m = FEdition->Memo;
  if (!m) return 0;
  const int debut = m->textCursor().selectionStart();
  return int32_t(TexteMemo(m->toPlainText().left(debut)).size());
}

// The way back from SelStart(): the first A characters of Caption() are put in Qt's form, and
// their length is the document position. In "ab\r\ncd", 4 gives 3, and so does 3, between CR and
// LF, because a lone CR is a break too. Values outside the text are clamped to its ends.
void TCustomMemo::SetSelStart(int32_t A) {
  TMemoEdition* m = FEdition->Memo;
  if (!m) return;
  const String texte = Caption();
  const int32_t pos = std::clamp(A, 0, int32_t(texte.size()));
  QTextCursor c = m->textCursor();
  c.setPosition(TexteQtMemo(texte.substr(0, size_t(pos))).size());
  m->setTextCursor(c);
}

// The selected part is converted before it is measured, so a selected line break counts as two.
int32_t TCustomMemo::SelLength() const {
  const TMemoEdition* m = FEdition->Memo;
  if (!m) return 0;
  const QTextCursor c = m->textCursor();
  const QString t = m->toPlainText().mid(c.selectionStart(), c.selectionEnd() - c.selectionStart());
  return int32_t(TexteMemo(t).size());
}

// Both ends are positions in Caption() and are converted separately. The first setPosition()
// places the anchor and the second keeps it, which leaves the caret at the end of the range. A
// negative length counts as 0.
void TCustomMemo::SetSelLength(int32_t A) {
  TMemoEdition* m = FEdition->Memo;
  if (!m) return;
  const String texte = Caption();
  const int32_t debut = SelStart();
  const int32_t fin = std::clamp(debut + std::max(0, A), 0, int32_t(texte.size()));
  QTextCursor c = m->textCursor();
  c.setPosition(TexteQtMemo(texte.substr(0, size_t(debut))).size());
  c.setPosition(TexteQtMemo(texte.substr(0, size_t(fin))).size(), QTextCursor::KeepAnchor);
  m->setTextCursor(c);
}

void TCustomMemo::SelectAll() {
  if (TMemoEdition* m = FEdition->Memo) m->selectAll();
}

void TCustomMemo::SetReadOnly(bool A) {
  FLectureSeule = A;
  FEdition->Appliquer(*this);
}

// Takes effect at the next change of the text; what the memo holds already is not cut here.
void TCustomMemo::SetMaxLength(int32_t A) { FLongueurMax = std::max(0, A); }

void TCustomMemo::SetWordWrap(bool A) {
  FRetourLigne = A;
  FEdition->Appliquer(*this);
}

void TCustomMemo::SetWantTabs(bool A) {
  FTabulations = A;
  FEdition->Appliquer(*this);
}

void TCustomMemo::SetBarreVerticale(bool A) {
  FBarreVerticale = A;
  FEdition->Appliquer(*this);
}

// Counts lines as they are shown: a wrapped paragraph counts for the lines of its layout, and one
// that is not laid out yet counts as 1. Without a window there is no wrapping to consult, so the
// line feeds are counted plus one, and an empty text has one line.
int32_t TCustomMemo::LineCount() const {
  const TMemoEdition* m = FEdition->Memo;
  if (!m) {
    const String texte = Caption();
    return int32_t(std::count(texte.begin(), texte.end(), u'\n')) + 1;
  }
  int32_t n = 0;
  for (QTextBlock b = m->document()->begin(); b.isValid(); b = b.next())
    n += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
  return n;
}

// A positive number moves towards the end; the scroll bar keeps the value within its range.
void TCustomMemo::DefilerLignes(int32_t ANombre) {
  if (TMemoEdition* m = FEdition->Memo)
    m->verticalScrollBar()->setValue(m->verticalScrollBar()->value() + ANombre * m->verticalScrollBar()->singleStep());
}

void TCustomMemo::SetBarreHorizontale(bool A) {
  FBarreHorizontale = A;
  FEdition->Appliquer(*this);
}

String TCustomMemo::SelText() const {
  const TMemoEdition* m = FEdition->Memo;
  if (!m) return String();
  // The selected text of a QTextCursor has U+2029 between paragraphs and not "\n", so that is put
  // back before the change to CR LF.
  return TexteMemo(m->textCursor().selectedText().replace(QChar::ParagraphSeparator, QChar(u'\n')));
}

void TCustomMemo::SetSelText(const String& A) {
  if (TMemoEdition* m = FEdition->Memo) m->insertPlainText(TexteQtMemo(A));
}

namespace {

QTextCursor CurseurPlage(const QPlainTextEdit& AMemo, int32_t ADebut, int32_t AFin) {
  // Positions here are those of the document, where a line break is one character, unlike
  // SelStart(), which counts two. "abc" has a characterCount() of 4 with the final separator, so
  // both ends are clamped to 0..3.
  QTextCursor c(AMemo.document());
  // The document ends with a paragraph separator no one can select.
  const int fin = AMemo.document()->characterCount() - 1;
  c.setPosition(std::clamp(ADebut, 0, fin));
  c.setPosition(std::clamp(AFin, 0, fin), QTextCursor::KeepAnchor);
  return c;
}

// The result is merged into the existing format: the properties set here change and others, such
// as the font family, stay. Normal weight and no underline are therefore set explicitly, or
// merging would not remove an earlier bold or wave.
QTextCharFormat FormatQt(const TCustomMemo::TFormatCaracteres& AFormat) {
  const TColor couleur = ColorToRGB(AFormat.Couleur);
  QTextCharFormat f;
  f.setForeground(QColor(GetRValue(couleur), GetGValue(couleur), GetBValue(couleur)));
  f.setFontWeight(AFormat.Gras ? QFont::Bold : QFont::Normal);
  f.setUnderlineStyle(AFormat.SouligneOndule ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline);
  if (AFormat.SouligneOndule) f.setUnderlineColor(f.foreground().color());
  return f;
}

} // namespace

void TCustomMemo::FormaterPlage(int32_t ADebut, int32_t AFin, const TFormatCaracteres& AFormat) {
  TMemoEdition* m = FEdition->Memo;
  if (!m) return;
  // A format is no change of the text: OnChange does not fire.
  const QSignalBlocker bloque(m);
  CurseurPlage(*m, ADebut, AFin).mergeCharFormat(FormatQt(AFormat));
}

// Position 0 is read with the cursor at 1. Without a window the default format is returned.
TCustomMemo::TFormatCaracteres TCustomMemo::FormatCaractere(int32_t APosition) const {
  const TMemoEdition* m = FEdition->Memo;
  if (!m) return {};
  // The format before the cursor: that of the character it stands after.
  const QTextCharFormat f = CurseurPlage(*m, APosition + 1, APosition + 1).charFormat();
  const QColor c = f.foreground().color();
  return {TColor(RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()))), f.fontWeight() >= QFont::Bold,
          f.underlineStyle() == QTextCharFormat::WaveUnderline};
}

// Meant for what is typed next at the caret; if there is a selection, Qt applies the format to it
// as well. The signals are blocked as in FormaterPlage().
void TCustomMemo::SetFormatSaisie(const TFormatCaracteres& AFormat) {
  TMemoEdition* m = FEdition->Memo;
  if (!m) return;
  const QSignalBlocker bloque(m);
  m->mergeCurrentCharFormat(FormatQt(AFormat));
}

// cursorRect() answers in the coordinates of the scrolling viewport, so the point is mapped to the
// control's window, where the caller places things.
TPoint TCustomMemo::PositionCaractere(int32_t APosition) const {
  const TMemoEdition* m = FEdition->Memo;
  if (!m) return {};
  const QPoint p = m->viewport()->mapTo(m->parentWidget(), m->cursorRect(CurseurPlage(*m, APosition, APosition)).topLeft());
  return {p.x(), p.y()};
}

// ---------------------------------------------------------------------------
// TCustomRichEdit

// What the Qt rich edit reaches of its control.
struct TAccesRicheEdition {
  static void Peindre(TCustomRichEdit* AEdit, TCanvas& ACanvas, const TRect& ATexte) {
    AEdit->PeindreSurEdition(ACanvas, ATexte);
  }
  static bool Menu(TCustomRichEdit* AEdit, TPoint AEcran) { return AEdit->MenuContextuel(AEcran); }
  static void Coller(TCustomRichEdit* AEdit, const String& ATexte) { AEdit->CollerTexte(ATexte); }
  static void Lien(TCustomRichEdit* AEdit, const String& AUrl) { AEdit->LienClique(AUrl); }
  static TRect Zone(const TCustomRichEdit* AEdit) { return AEdit->ZoneEdition(); }
};

namespace {

// The document's text as the control keeps it: every paragraph or line
// separator a CR LF, everything else as typed (no-break spaces stay).
String TexteRiche(const QString& ABrut) {
  String r;
  r.reserve(size_t(ABrut.size()) + 16);
  for (QChar q : ABrut) {
    const char16_t c = q.unicode();
    if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) r += u"\r\n";
    else r += c;
  }
  return r;
}

String TexteRiche(const QTextDocument& ADocument) {
  // Raw text is used because toPlainText() would turn no-break spaces into ordinary ones.
  QString brut = ADocument.toRawText();
  // The separator that ends the document is no character of the text.
  if (brut.size() >= ADocument.characterCount() && !brut.isEmpty()) brut.chop(1);
  return TexteRiche(brut);
}

// The plain text of the Qt edit from ours: a line break is '\n'.
QString TexteQtRiche(const String& ATexte) { return TexteQtMemo(ATexte); }

// The addresses of a text, as the rich edit shows them as links: from a
// scheme or "www." at the start of a word to the next blank, less the
// punctuation that ends a sentence around them.
std::vector<TMarqueTexte> LiensDuTexte(const QString& ATexte) {
  static const QLatin1StringView KDebuts[] = {QLatin1StringView("http://"), QLatin1StringView("https://"),
                                              QLatin1StringView("ftp://"), QLatin1StringView("mailto:"),
                                              QLatin1StringView("www.")};
  const auto blanc = [](QChar c) { return c.isSpace() || c == QChar::ParagraphSeparator || c == QChar::LineSeparator; };
  std::vector<TMarqueTexte> r;
  const qsizetype n = ATexte.size();
  qsizetype i = 0;
  while (i < n) {
    const bool debutMot = i == 0 || blanc(ATexte[i - 1]) || QStringView(u"(<\"'[").contains(ATexte[i - 1]);
    qsizetype longueurDebut = 0;
    if (debutMot)
      for (QLatin1StringView d : KDebuts)
        if (QStringView(ATexte).mid(i).startsWith(d, Qt::CaseInsensitive)) longueurDebut = d.size();
    if (!longueurDebut) {
      ++i;
      continue;
    }
    qsizetype fin = i;
    while (fin < n && !blanc(ATexte[fin]) && !QStringView(u"<>\"").contains(ATexte[fin])) ++fin;
    while (fin > i + longueurDebut && QStringView(u".,;:!?)]'\"").contains(ATexte[fin - 1])) --fin;
    if (fin > i + longueurDebut) r.push_back({int32_t(i), int32_t(fin - i), smOndulation, clBlue});
    i = std::max(fin, i + 1);
  }
  return r;
}

// The rich control's Qt editor. It takes in plain text, which goes through the control, and
// refuses drops on both the widget and the viewport, where a scroll area receives them. Mouse
// events act on the text first and are then reported to the control.
class TRicheEdition : public TEditionQt<QTextEdit> {
public:
  TRicheEdition(TCustomRichEdit* AControle, QWidget* AParent) : TEditionQt<QTextEdit>(AControle, AParent, true) {
    setAcceptRichText(false);
    setAcceptDrops(false);
    viewport()->setAcceptDrops(false);
  }
  TCustomRichEdit* Riche() const { return static_cast<TCustomRichEdit*>(Controle()); }
  void FixerMarges(int32_t AGauche, int32_t ADroite) { setViewportMargins(AGauche, 0, ADroite, 0); }

protected:
  // Only text comes in, and through the control.
  bool canInsertFromMimeData(const QMimeData* ASource) const override { return ASource && ASource->hasText(); }
  // Pasted text comes in here. Line ends are brought to "\n" and then to CR LF, so CollerTexte()
  // gets one form whatever the source used; by default that method goes on to SetSelText().
  void insertFromMimeData(const QMimeData* ASource) override {
    TCustomRichEdit* c = Riche();
    if (!c || !ASource || !ASource->hasText()) return;
    try {
      QString texte = ASource->text();
      texte.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
      TAccesRicheEdition::Coller(c, TexteMemo(texte));
    } catch (...) {
      SignalerErreur(c);
    }
  }
  // A menu popping up over the text leaves it the focus (the original
  // platform sends no loss of focus then): the control hears nothing.
  void focusInEvent(QFocusEvent* AEvenement) override {
    if (AEvenement->reason() == Qt::PopupFocusReason) QTextEdit::focusInEvent(AEvenement);
    else TEditionQt<QTextEdit>::focusInEvent(AEvenement);
  }
  void focusOutEvent(QFocusEvent* AEvenement) override {
    if (AEvenement->reason() == Qt::PopupFocusReason) QTextEdit::focusOutEvent(AEvenement);
    else TEditionQt<QTextEdit>::focusOutEvent(AEvenement);
  }
  void dragEnterEvent(QDragEnterEvent* AEvenement) override { AEvenement->ignore(); }
  void dragMoveEvent(QDragMoveEvent* AEvenement) override { AEvenement->ignore(); }
  void dropEvent(QDropEvent* AEvenement) override { AEvenement->ignore(); }

  void contextMenuEvent(QContextMenuEvent* AEvenement) override {
    TCustomRichEdit* c = Riche();
    AEvenement->accept();
    if (!c) return;
    try {
      const QPoint g = AEvenement->globalPos();
      // A request from the keyboard has no mouse position and is told apart by (-1, -1).
      const TPoint ecran = AEvenement->reason() == QContextMenuEvent::Mouse ? TPoint{g.x(), g.y()} : TPoint{-1, -1};
      if (TAccesRicheEdition::Menu(c, ecran)) return;
    } catch (...) {
      SignalerErreur(c);
      return;
    }
    // Not the control's: the request goes the usual way, from its window.
    if (QWidget* fenetre = parentWidget()) {
      // A new event is needed because the position has to be in the window's coordinates, not the
      // editor's.
      QContextMenuEvent e(AEvenement->reason(), fenetre->mapFromGlobal(AEvenement->globalPos()),
                          AEvenement->globalPos(), AEvenement->modifiers());
      QApplication::sendEvent(fenetre, &e);
    }
  }

  void mousePressEvent(QMouseEvent* AEvenement) override {
    // The text position under the press is kept before Qt handles the event; the release is
    // compared with it. -1 stands for another button.
    FAppuiLien = AEvenement->button() == Qt::LeftButton ? cursorForPosition(AEvenement->position().toPoint()).position()
                                                        : -1;
    QTextEdit::mousePressEvent(AEvenement);
    Souris(AEvenement, false);
  }
  void mouseDoubleClickEvent(QMouseEvent* AEvenement) override {
    QTextEdit::mouseDoubleClickEvent(AEvenement);
    Souris(AEvenement, false);
  }
  void mouseReleaseEvent(QMouseEvent* AEvenement) override {
    QTextEdit::mouseReleaseEvent(AEvenement);
    TPointeurFaible<TCustomRichEdit> vivant(Riche());
    Souris(AEvenement, true);
    // Pressed and released on a link without selecting: the link is followed.
    const int32_t appui = FAppuiLien;
    FAppuiLien = -1;
    TCustomRichEdit* c = vivant.Get();
    if (!c || AEvenement->button() != Qt::LeftButton || appui < 0 || textCursor().hasSelection()) return;
    // The link is followed when the release falls on the same text position as the press. Dragging
    // away and letting go elsewhere does nothing.
    if (cursorForPosition(AEvenement->position().toPoint()).position() != appui) return;
    for (const TMarqueTexte& l : c->Liens())
      if (appui >= l.Debut && appui <= l.Debut + l.Longueur) {
        // The raw text has the same positions as the link marks. The address is copied out before
        // the call and the loop is left right after it, because the handler may change the text
        // and with it the list being walked.
        const QString brut = document()->toRawText();
        try {
          TAccesRicheEdition::Lien(c, brut.mid(l.Debut, l.Longueur).toStdU16String());
        } catch (...) {
          SignalerErreur(c);
        }
        return;
      }
  }

  // Painted after the text and on the viewport, the widget a QTextEdit draws its text in.
  // QRect::right() is the last pixel itself, 99 for a width of 100, hence the + 1 to get the
  // exclusive edge TRect uses.
  void paintEvent(QPaintEvent* AEvenement) override {
    TEditionQt<QTextEdit>::paintEvent(AEvenement);
    TCustomRichEdit* c = Riche();
    if (!c) return;
    QPainter peintre(viewport());
    TCanvas canvas;
    TAccesCanvas::Lier(canvas, &peintre);
    try {
      const QRect r = viewport()->rect();
      TAccesRicheEdition::Peindre(c, canvas, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
    } catch (...) {
      SignalerErreur(c);
    }
    TAccesCanvas::Lier(canvas, nullptr);
  }

private:
  // Where the left button went down on the text, -1 when it is not down.
  int32_t FAppuiLien = -1;
  // Presses and releases the text took, then the control's, in its window's
  // coordinates.
  void Souris(QMouseEvent* AEvenement, bool ARelache) {
    TCustomRichEdit* c = Riche();
    TMouseButton bouton;
    switch (AEvenement->button()) {
      case Qt::LeftButton: bouton = mbLeft; break;
      case Qt::RightButton: bouton = mbRight; break;
      case Qt::MiddleButton: bouton = mbMiddle; break;
      default: return;
    }
    if (!c) return;
    try {
      const QPoint p = viewport()->mapTo(parentWidget(), AEvenement->position().toPoint());
      TShiftState etat = EtatTouchesQt(int(AEvenement->modifiers().toInt()), int(AEvenement->buttons().toInt()));
      if (ARelache) {
        c->MouseUp(bouton, etat, p.x(), p.y());
        return;
      }
      TPointeurFaible<TCustomRichEdit> vivant(c);
      // A double click is reported as DblClick(), then as a press with ssDouble in its state. The
      // first handler may destroy the control, so it is tested again before the second call.
      if (AEvenement->type() == QEvent::MouseButtonDblClick) {
        etat.Inclure(ssDouble);
        c->DblClick();
      }
      if (vivant) c->MouseDown(bouton, etat, p.x(), p.y());
    } catch (...) {
      SignalerErreur(c);
    }
  }
};

QTextCursor CurseurRiche(const QTextEdit& AEdit, int32_t ADebut, int32_t AFin) {
  // Works as CurseurPlage() does for the memo: ADebut is the anchor, AFin the caret, a line break
  // counts as one, and both ends are clamped.
  QTextCursor c(AEdit.document());
  // The document ends with a paragraph separator no one can select.
  const int fin = AEdit.document()->characterCount() - 1;
  c.setPosition(std::clamp(ADebut, 0, fin));
  c.setPosition(std::clamp(AFin, 0, fin), QTextCursor::KeepAnchor);
  return c;
}

} // namespace

struct TCustomRichEdit::TEdition {
  QPointer<TRicheEdition> Edit;
  std::unique_ptr<TSuiviTaille> Suivi;
  // The marks while there is no window, and those to give the next one.
  std::vector<TMarqueTexte> Marques;
  // The marks on the text (their cursors follow it) and the links found at
  // the last change; the text shows both.
  QList<QTextEdit::ExtraSelection> SelectionsMarques;
  std::vector<TMarqueTexte> Liens;
  // setExtraSelections() replaces the whole list, so links and marks have to be handed over
  // together each time either of them changes.
  void Afficher() {
    TRicheEdition* e = Edit;
    if (!e) return;
    QList<QTextEdit::ExtraSelection> selections;
    for (const TMarqueTexte& l : Liens) {
      QTextEdit::ExtraSelection s;
      s.cursor = CurseurRiche(*e, l.Debut, l.Debut + l.Longueur);
      const TColor couleur = ColorToRGB(l.Couleur);
      s.format.setForeground(QColor(GetRValue(couleur), GetGValue(couleur), GetBValue(couleur)));
      s.format.setFontUnderline(true);
      selections.append(s);
    }
    selections.append(SelectionsMarques);
    e->setExtraSelections(selections);
  }
  // Runs with AActifs false as well: the emptied list is displayed, which takes the old links off
  // the text.
  void ChercherLiens(bool AActifs) {
    TRicheEdition* e = Edit;
    Liens.clear();
    if (e && AActifs) {
      QString brut = e->document()->toRawText();
      if (brut.size() >= e->document()->characterCount() && !brut.isEmpty()) brut.chop(1);
      Liens = LiensDuTexte(brut);
    }
    Afficher();
  }
  void Appliquer(const TCustomRichEdit& AEdit) {
    TRicheEdition* e = Edit;
    if (!e) return;
    e->setReadOnly(AEdit.ReadOnly());
    e->setLineWrapMode(AEdit.WordWrap() ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    e->setTabChangesFocus(!AEdit.WantTabs());
    e->setOverwriteMode(AEdit.ModeRemplacement());
    // HideScrollBars() lets the bar vanish while the text fits; without it the bar stays in place.
    e->setVerticalScrollBarPolicy(!AEdit.BarreVerticale()   ? Qt::ScrollBarAlwaysOff
                                  : AEdit.HideScrollBars() ? Qt::ScrollBarAsNeeded
                                                           : Qt::ScrollBarAlwaysOn);
    e->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  }
};

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TWinControl(AOwner), FEdition(std::make_unique<TEdition>()) {
  SetBounds(0, 0, 185, 89);
  SetTabStop(true);
  SetColor(clWindow);
}

TCustomRichEdit::~TCustomRichEdit() = default;

void TCustomRichEdit::CreateWnd() {
  TWinControl::CreateWnd();
  QWidget* fenetre = WidgetDe(this);
  auto* edit = new TRicheEdition(this, fenetre);
  edit->Voulue = [this](uint16_t AKey) { return AKey == VK_TAB && FTabulations; };
  edit->setFrameShape(QFrame::NoFrame);
  // The document's own margin would add to the ones set by FixerMarges(), so it is removed.
  edit->document()->setDocumentMargin(0);
  edit->FixerMarges(FMargeGauche, FMargeDroite);
  edit->setGeometry(RectQt(ZoneEdition()));
  edit->setFont(PoliceQt(*Font()));
  edit->setPlainText(TexteQtRiche(Caption()));
  edit->show();
  fenetre->setFocusProxy(edit);
  FEdition->Edit = edit;
  FEdition->Appliquer(*this);
  FEdition->Suivi = std::make_unique<TSuiviTaille>(edit, [this](QWidget*) { return RectQt(ZoneEdition()); });
  fenetre->installEventFilter(FEdition->Suivi.get());
  ColorChanged();
  // The marks kept while there was no window become cursors in the new document. The text has to
  // be in place by now, or their positions would be clamped to an empty document.
  SetMarques(FEdition->Marques);
  FEdition->ChercherLiens(FAdresses);
  TPointeurFaible<TCustomRichEdit> vivant(this);
  QObject::connect(edit, &QTextEdit::textChanged, edit, [this, vivant]() {
    if (!vivant) return;
    try {
      TRicheEdition* e = FEdition->Edit;
      if (!e) return;
      // Links are searched before OnChange fires, so a handler that reads Liens() gets those of
      // the new text.
      FEdition->ChercherLiens(FAdresses);
      const String texte = TexteRiche(*e->document());
      if (texte != Caption()) SetCaption(texte);
      Change();
    } catch (...) {
      SignalerErreur(this);
    }
  });
}

// The marks are read back from their cursors while the editor still exists, so shifts caused by
// typing are kept, and CreateWnd() puts them on the next editor. The cursors are dropped before
// the document they point into goes away.
void TCustomRichEdit::DestroyWnd() {
  FEdition->Marques = Marques();
  FEdition->SelectionsMarques.clear();
  FEdition->Liens.clear();
  DetacherEdition(FEdition->Edit, FEdition->Suivi);
  FEdition->Edit = nullptr;
  TWinControl::DestroyWnd();
}

void TCustomRichEdit::Change() {
  if (OnChange) OnChange(this);
}

void TCustomRichEdit::TextChanged() {
  TWinControl::TextChanged();
  if (TRicheEdition* e = FEdition->Edit) {
    if (TexteRiche(*e->document()) != Caption()) e->setPlainText(TexteQtRiche(Caption()));
  }
}

void TCustomRichEdit::FontChanged() {
  TWinControl::FontChanged();
  if (TRicheEdition* e = FEdition->Edit) e->setFont(PoliceQt(*Font()));
}

void TCustomRichEdit::ColorChanged() {
  TWinControl::ColorChanged();
  if (TRicheEdition* e = FEdition->Edit) AppliquerCouleurs(e, this);
}

// A document position, where a line break counts as one although Caption() has CR LF for it. In
// "ab\r\ncd" the letter c is at 3; the memo's SelStart() would say 4.
int32_t TCustomRichEdit::SelStart() const {
  const TRicheEdition* e = FEdition->Edit;
  return e ? e->textCursor().selectionStart() : 0;
}

void TCustomRichEdit::SetSelStart(int32_t A) {
  TRicheEdition* e = FEdition->Edit;
  if (!e) return;
  e->setTextCursor(CurseurRiche(*e, A, A));
}

int32_t TCustomRichEdit::SelLength() const {
  const TRicheEdition* e = FEdition->Edit;
  if (!e) return 0;
  const QTextCursor c = e->textCursor();
  return c.selectionEnd() - c.selectionStart();
}

void TCustomRichEdit::SetSelLength(int32_t A) {
  TRicheEdition* e = FEdition->Edit;
  if (!e) return;
  const int32_t debut = SelStart();
  e->setTextCursor(CurseurRiche(*e, debut, debut + std::max(0, A)));
}

String TCustomRichEdit::SelText() const {
  const TRicheEdition* e = FEdition->Edit;
  return e ? TexteRiche(e->textCursor().selectedText()) : String();
}

void TCustomRichEdit::SetSelText(const String& A) {
  HandleNeeded();
  TRicheEdition* e = FEdition->Edit;
  if (!e) return;
  // One step for undo, apart from the typing around it.
  QTextCursor c = e->textCursor();
  c.beginEditBlock();
  if (A.empty()) c.removeSelectedText();
  else c.insertText(TexteQtRiche(A));
  c.endEditBlock();
  // c is a copy of the editor's cursor, so it is put back to move the visible caret behind the
  // inserted text.
  e->setTextCursor(c);
  e->ensureCursorVisible();
}

void TCustomRichEdit::SelectAll() {
  if (TRicheEdition* e = FEdition->Edit) e->selectAll();
}

// Counts a line break as one, as SelStart() does, with a window or without: "ab\r\ncd" gives 5
// either way. The separator that ends the document is taken off.
int32_t TCustomRichEdit::GetTextLen() const {
  if (const TRicheEdition* e = FEdition->Edit) return e->document()->characterCount() - 1;
  return int32_t(TexteQtRiche(Caption()).size());
}

void TCustomRichEdit::SetReadOnly(bool A) {
  FLectureSeule = A;
  FEdition->Appliquer(*this);
}

void TCustomRichEdit::SetWordWrap(bool A) {
  FRetourLigne = A;
  FEdition->Appliquer(*this);
}

void TCustomRichEdit::SetBarreVerticale(bool A) {
  FBarreVerticale = A;
  FEdition->Appliquer(*this);
}

void TCustomRichEdit::SetHideScrollBars(bool A) {
  FMasquerBarres = A;
  FEdition->Appliquer(*this);
}

void TCustomRichEdit::SetModeRemplacement(bool A) {
  FRemplacement = A;
  FEdition->Appliquer(*this);
}

void TCustomRichEdit::SetMargesTexte(int32_t AGauche, int32_t ADroite) {
  FMargeGauche = std::max(0, AGauche);
  FMargeDroite = std::max(0, ADroite);
  if (TRicheEdition* e = FEdition->Edit) e->FixerMarges(FMargeGauche, FMargeDroite);
}

// A read-only text offers no undo, even when steps from earlier typing are left.
bool TCustomRichEdit::CanUndo() const {
  const TRicheEdition* e = FEdition->Edit;
  return e && !FLectureSeule && e->document()->isUndoAvailable();
}

void TCustomRichEdit::Undo() {
  if (TRicheEdition* e = FEdition->Edit) e->undo();
}

int32_t TCustomRichEdit::NombreAnnulations() const {
  const TRicheEdition* e = FEdition->Edit;
  return e ? e->document()->availableUndoSteps() : 0;
}

void TCustomRichEdit::CutToClipboard() {
  if (TRicheEdition* e = FEdition->Edit) e->cut();
}

void TCustomRichEdit::CopyToClipboard() {
  if (TRicheEdition* e = FEdition->Edit) e->copy();
}

void TCustomRichEdit::PasteFromClipboard() {
  HandleNeeded();
  if (TRicheEdition* e = FEdition->Edit) e->paste();
}

// Read-only is tested here because a QTextCursor edits the document directly and does not know of
// the widget's read-only state.
void TCustomRichEdit::ClearSelection() {
  TRicheEdition* e = FEdition->Edit;
  if (!e || FLectureSeule) return;
  QTextCursor c = e->textCursor();
  c.removeSelectedText();
  e->setTextCursor(c);
}

int32_t TCustomRichEdit::LineCount() const {
  const TRicheEdition* e = FEdition->Edit;
  if (!e) {
    const String texte = Caption();
    return int32_t(std::count(texte.begin(), texte.end(), u'\n')) + 1;
  }
  int32_t n = 0;
  for (QTextBlock b = e->document()->begin(); b.isValid(); b = b.next())
    n += b.layout() && b.layout()->lineCount() > 0 ? b.layout()->lineCount() : 1;
  return n;
}

// APoint is in the coordinates of the control's window. The result is a position between
// characters, counted as SelStart() counts, and 0 without a window.
int32_t TCustomRichEdit::CaractereAuPoint(TPoint APoint) const {
  const TRicheEdition* e = FEdition->Edit;
  if (!e) return 0;
  const QPoint p = e->viewport()->mapFrom(e->parentWidget(), QPoint(APoint.X, APoint.Y));
  return e->cursorForPosition(p).position();
}

TPoint TCustomRichEdit::PositionCaractere(int32_t APosition) const {
  const TRicheEdition* e = FEdition->Edit;
  if (!e) return {};
  const QPoint p = e->viewport()->mapTo(e->parentWidget(), e->cursorRect(CurseurRiche(*e, APosition, APosition)).topLeft());
  return {p.x(), p.y()};
}

void TCustomRichEdit::DefilerAuDebut() {
  if (TRicheEdition* e = FEdition->Edit) {
    e->verticalScrollBar()->setValue(0);
    e->horizontalScrollBar()->setValue(0);
  }
}

// Without a window the marks wait in FEdition->Marques. With one, a mark becomes a cursor over its
// range, which Qt moves along when text is inserted before it. A negative length counts as 0, and
// a range past the end is clamped.
void TCustomRichEdit::SetMarques(const std::vector<TMarqueTexte>& AMarques) {
  TRicheEdition* e = FEdition->Edit;
  if (!e) {
    FEdition->Marques = AMarques;
    return;
  }
  QList<QTextEdit::ExtraSelection> selections;
  selections.reserve(qsizetype(AMarques.size()));
  for (const TMarqueTexte& m : AMarques) {
    QTextEdit::ExtraSelection s;
    s.cursor = CurseurRiche(*e, m.Debut, m.Debut + std::max(0, m.Longueur));
    const TColor couleur = ColorToRGB(m.Couleur);
    s.format.setUnderlineStyle(m.Style == smPointille ? QTextCharFormat::DotLine : QTextCharFormat::WaveUnderline);
    s.format.setUnderlineColor(QColor(GetRValue(couleur), GetGValue(couleur), GetBValue(couleur)));
    selections.append(s);
  }
  FEdition->SelectionsMarques = selections;
  FEdition->Afficher();
}

// Rebuilt from the cursors, so the positions are where the marks stand now: a mark set at 10 reads
// 13 after three characters were typed before it.
std::vector<TMarqueTexte> TCustomRichEdit::Marques() const {
  if (!FEdition->Edit) return FEdition->Marques;
  std::vector<TMarqueTexte> r;
  for (const QTextEdit::ExtraSelection& s : FEdition->SelectionsMarques) {
    const QColor c = s.format.underlineColor();
    r.push_back({s.cursor.selectionStart(), s.cursor.selectionEnd() - s.cursor.selectionStart(),
                 s.format.underlineStyle() == QTextCharFormat::DotLine ? smPointille : smOndulation,
                 TColor(RGB(uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue())))});
  }
  return r;
}

// Searches at once, so links appear or vanish without waiting for the next change of the text.
void TCustomRichEdit::SetEnableURLs(bool A) {
  FAdresses = A;
  FEdition->ChercherLiens(A);
}

const std::vector<TMarqueTexte>& TCustomRichEdit::Liens() const { return FEdition->Liens; }

void TCustomRichEdit::LienClique(const String&) {}

TRect TCustomRichEdit::ZoneEdition() const { return Rect(0, 0, Width(), Height()); }

void TCustomRichEdit::RecalculerZoneEdition() {
  if (TRicheEdition* e = FEdition->Edit) e->setGeometry(RectQt(ZoneEdition()));
  Invalidate();
}

void TCustomRichEdit::PeindreSurEdition(TCanvas&, const TRect&) {}

// False means not handled: contextMenuEvent() then sends the request on to the control's window.
bool TCustomRichEdit::MenuContextuel(TPoint) { return false; }

// Pasted text passes through here, so a descendant can change or refuse it before it goes in.
void TCustomRichEdit::CollerTexte(const String& ATexte) { SetSelText(ATexte); }

// ---------------------------------------------------------------------------
// TCustomListBox

TCustomListBox::TCustomListBox(TComponent* AOwner) : TCustomControl(AOwner) {
  SetBounds(0, 0, 121, 97);
  SetTabStop(true);
  SetColor(clWindow);
}

// New items clear the multiple selection, its anchor and the scroll position. The current index is
// kept as far as it fits: index 5 with 3 new items becomes 2, and an empty list gives -1.
void TCustomListBox::SetItems(std::vector<String> A) {
  FItems = std::move(A);
  FItemIndex = std::min(FItemIndex, Count() - 1);
  FChoix.clear();
  FAncre = -1;
  FTopIndex = 0;
  Invalidate();
}

void TCustomListBox::SetMultiSelect(bool A) {
  FChoixMultiple = A;
  FChoix.clear();
  Invalidate();
}

// FChoix may be empty or shorter than the list; an item without an entry reads as not selected.
bool TCustomListBox::Selected(int32_t AIndex) const {
  if (!FChoixMultiple) return AIndex >= 0 && AIndex == FItemIndex;
  return AIndex >= 0 && size_t(AIndex) < FChoix.size() && FChoix[size_t(AIndex)] != 0;
}

void TCustomListBox::SetSelected(int32_t AIndex, bool A) {
  if (AIndex < 0 || AIndex >= Count()) return;
  // In single selection this acts on the current item: deselecting it leaves none, and deselecting
  // another one changes nothing.
  if (!FChoixMultiple) {
    if (A) SetItemIndex(AIndex);
    else if (AIndex == FItemIndex) SetItemIndex(-1);
    return;
  }
  // The flags are created at the first need, since SetItems() and ClearSelection() leave the
  // vector empty.
  if (FChoix.size() < FItems.size()) FChoix.resize(FItems.size(), 0);
  FChoix[size_t(AIndex)] = A ? 1 : 0;
  Invalidate();
}

int32_t TCustomListBox::SelCount() const {
  if (!FChoixMultiple) return FItemIndex >= 0 ? 1 : 0;
  int32_t n = 0;
  for (size_t i = 0; i < FChoix.size() && i < FItems.size(); ++i) n += FChoix[i] != 0;
  return n;
}

void TCustomListBox::ClearSelection() {
  if (!FChoixMultiple) {
    SetItemIndex(-1);
    return;
  }
  FChoix.clear();
  Invalidate();
}

void TCustomListBox::SelectAll() {
  if (!FChoixMultiple) return;
  FChoix.assign(FItems.size(), 1);
  Invalidate();
}

void TCustomListBox::DeleteItem(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  FItems.erase(FItems.begin() + AIndex);
  if (size_t(AIndex) < FChoix.size()) FChoix.erase(FChoix.begin() + AIndex);
  if (FItemIndex >= Count()) FItemIndex = Count() - 1;
  // A shorter list could leave the view scrolled past its end. With 10 items, 4 lines visible and
  // a top index of 6, one deletion brings the top back to 9 - 4 = 5.
  FTopIndex = std::clamp(FTopIndex, 0, std::max(0, Count() - LignesVisibles()));
  Invalidate();
}

// The range from the anchor to AIndex replaces the whole selection. Without AEtendre, or when the
// anchor is not in the list, the anchor moves to AIndex and one line is selected. A click on 2 and
// a Shift+click on 5 select 2 to 5; a further Shift+click on 1 selects 1 to 2, as the anchor stays
// at 2.
void TCustomListBox::ChoisirJusquA(int32_t AIndex, bool AEtendre) {
  if (AIndex < 0 || AIndex >= Count()) return;
  if (!AEtendre || FAncre < 0 || FAncre >= Count()) FAncre = AIndex;
  FChoix.assign(FItems.size(), 0);
  for (int32_t i = std::min(FAncre, AIndex); i <= std::max(FAncre, AIndex); ++i) FChoix[size_t(i)] = 1;
  SetItemIndex(AIndex);
  Invalidate();
}

void TCustomListBox::SetStyle(TListBoxStyle A) {
  FStyle = A;
  Invalidate();
}

// The height set by the program counts for lbOwnerDrawFixed alone; otherwise the line follows the
// font. A font height may be negative, hence the absolute value: -13 gives 13 + 3 = 16.
int32_t TCustomListBox::ItemHeight() const {
  if (FStyle == lbOwnerDrawFixed && FHauteurLigne > 0) return FHauteurLigne;
  TFont f;
  f.Assign(*Font());
  return std::abs(f.Height()) + 3;
}

void TCustomListBox::SetItemHeight(int32_t A) {
  FHauteurLigne = std::max(0, A);
  // Another line height changes how many lines fit, so the top index is clamped anew.
  SetTopIndex(FTopIndex);
  Invalidate();
}

// At least 1, so that paging still moves in a box lower than one line; the inner max() keeps the
// division away from zero.
int32_t TCustomListBox::LignesVisibles() const {
  return std::max(1, ClientHeight() / std::max(1, ItemHeight()));
}

// The last top index allowed is the one that still fills the box: 20 items with 6 visible give 14.
void TCustomListBox::SetTopIndex(int32_t A) {
  A = std::clamp(A, 0, std::max(0, Count() - LignesVisibles()));
  if (A == FTopIndex) return;
  FTopIndex = A;
  Invalidate();
}

// -1 stands for no current item, and values past the end become the last one. In an empty list
// both bounds are -1.
void TCustomListBox::SetItemIndex(int32_t A) {
  A = std::clamp(A, -1, Count() - 1);
  if (A == FItemIndex) return;
  FItemIndex = A;
  // The selected line comes into view.
  const int32_t visibles = LignesVisibles();
  // Scrolls just as far as needed: the item becomes the first line when it lies above the view and
  // the last one when it lies below. With top 0 and 5 lines visible, item 7 gives a top of 7 - 5 +
  // 1 = 3.
  if (A >= 0 && A < FTopIndex) FTopIndex = A;
  else if (A >= FTopIndex + visibles) FTopIndex = A - visibles + 1;
  Invalidate();
}

// With a top index of 3 and lines of 16, a point 40 pixels down gives 3 + 40 / 16 = 5. The empty
// space under the last item gives -1.
int32_t TCustomListBox::ItemAtPos(TPoint APoint) const {
  const TRect client = ClientRect();
  if (APoint.Y < client.Top || APoint.X < client.Left || APoint.X >= client.Right) return -1;
  const int32_t i = FTopIndex + (APoint.Y - client.Top) / std::max(1, ItemHeight());
  return i < Count() ? i : -1;
}

// Not limited to the visible lines: an item scrolled out of view gets a rectangle above or below
// the client area.
TRect TCustomListBox::ItemRect(int32_t AIndex) const {
  const TRect client = ClientRect();
  const int32_t h = ItemHeight();
  const int32_t y = client.Top + (AIndex - FTopIndex) * h;
  return Rect(client.Left, y, client.Right, y + h);
}

// Works from Height() and the frame and not from ClientRect(), which calls this method and would
// recurse. The product is taken in 64 bits because a long list times its line height may not fit
// in 32.
bool TCustomListBox::BarreVerticaleVisible() const {
  return int64_t(Count()) * ItemHeight() > Height() - 2 * FCadre;
}

// The base rectangle less the frame, and less the width of the scroll bar when it shows. The max()
// calls keep a very small box from getting a negative size. Items are laid out inside this
// rectangle, and the bar's track begins at its right edge.
TRect TCustomListBox::ClientRect() const {
  TRect r = TCustomControl::ClientRect();
  r = Rect(r.Left + FCadre, r.Top + FCadre, std::max(r.Left + FCadre, r.Right - FCadre),
           std::max(r.Top + FCadre, r.Bottom - FCadre));
  if (BarreVerticaleVisible()) r.Right = std::max(r.Left, r.Right - GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI()));
  return r;
}

void TCustomListBox::SetEpaisseurCadre(int32_t A) {
  FCadre = std::max(0, A);
  SetTopIndex(FTopIndex);
  Invalidate();
}

TRect TCustomListBox::PisteBarre() const {
  const TRect client = ClientRect();
  return Rect(client.Right, client.Top, std::max(client.Right, Width() - FCadre), client.Bottom);
}

TRect TCustomListBox::PouceBarre() const {
  return PouceBarreDefilement(PisteBarre(), LignesVisibles(), Count(), FTopIndex, true,
                              GetSystemMetricsForDpi(SM_CXVSCROLL, CurrentPPI()));
}

// The mouse and the wheel scroll through here. Defilement() is called when the top index did
// change, so pushing against either end of the list reports nothing.
void TCustomListBox::DefilerA(int32_t APremier) {
  const int32_t avant = FTopIndex;
  SetTopIndex(APremier);
  if (FTopIndex != avant) Defilement();
}

// The base class runs first; a key its handlers set to 0 falls into the default case and moves
// nothing. In an empty list the target comes out as -1 or 0: ChoisirJusquA() ignores both and
// SetItemIndex() clamps them to -1.
void TCustomListBox::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TCustomControl::KeyDown(AKey, AShift);
  const int32_t page = LignesVisibles();
  int32_t cible = FItemIndex;
  switch (AKey) {
    case VK_UP: cible = std::max(0, FItemIndex - 1); break;
    case VK_DOWN: cible = std::min(Count() - 1, FItemIndex + 1); break;
    case VK_PRIOR: cible = std::max(0, FItemIndex - page); break;
    case VK_NEXT: cible = std::min(Count() - 1, FItemIndex + page); break;
    case VK_HOME: cible = Count() > 0 ? 0 : -1; break;
    case VK_END: cible = Count() - 1; break;
    default: return;
  }
  if (FChoixMultiple) ChoisirJusquA(cible, AShift.Contient(ssShift));
  else SetItemIndex(cible);
}

void TCustomListBox::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // The bar is painted by the control itself, so a press on it arrives as an ordinary one and has
  // to be sorted out before it is taken for a click on an item.
  if (BarreVerticaleVisible() && PisteBarre().Contains({X, Y})) {
    MouseDownNonClient(AButton, AShift, X, Y);
    return;
  }
  if (AButton == mbLeft) {
    const int32_t i = ItemAtPos({X, Y});
    // Ctrl toggles this line without touching the others and makes it the anchor for a later
    // Shift+click.
    if (i >= 0 && FChoixMultiple && AShift.Contient(ssCtrl)) {
      FAncre = i;
      SetSelected(i, !Selected(i));
      SetItemIndex(i);
    } else if (i >= 0 && FChoixMultiple) {
      ChoisirJusquA(i, AShift.Contient(ssShift));
    } else if (i >= 0) {
      SetItemIndex(i);
    }
  }
  // Called last, so the control's mouse handlers find the new item already chosen.
  TCustomControl::MouseDown(AButton, AShift, X, Y);
}

void TCustomListBox::MouseDownNonClient(TMouseButton AButton, TShiftState, int32_t, int32_t Y) {
  if (AButton != mbLeft) return;
  const TRect pouce = PouceBarre();
  // On the thumb the distance from its top edge is kept, which starts a drag; above or below it
  // the list moves by one page.
  if (Y >= pouce.Top && Y < pouce.Bottom) FPrisePouce = Y - pouce.Top;
  else DefilerA(FTopIndex + (Y < pouce.Top ? -LignesVisibles() : LignesVisibles()));
}

void TCustomListBox::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  if (FPrisePouce >= 0) {
    const TRect piste = PisteBarre();
    // The thumb's top edge, as a share of the track, becomes the first line. With a track of 200
    // pixels, 100 items, a grip 5 pixels into the thumb and the mouse 55 below the track's top, 50
    // * 100 / 200 = 25. DefilerA() keeps the result within the list.
    DefilerA(piste.Height() > 0 ? MulDiv(Y - FPrisePouce - piste.Top, Count(), piste.Height()) : 0);
    return;
  }
  TCustomControl::MouseMove(AShift, X, Y);
}

void TCustomListBox::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  // -1 means no drag, so MouseMove() goes back to its ordinary work.
  if (AButton == mbLeft) FPrisePouce = -1;
  TCustomControl::MouseUp(AButton, AShift, X, Y);
}

// The base class is asked first and may take the wheel. Otherwise a delta of 120 takes 3 off the
// top index and -240 adds 6. The result is true even at the ends of the list, so the wheel counts
// as used there too.
bool TCustomListBox::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  if (TCustomControl::DoMouseWheel(AShift, AWheelDelta, AMousePos)) return true;
  // Three lines a notch.
  DefilerA(FTopIndex - AWheelDelta * 3 / 120);
  return true;
}

void TCustomListBox::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  TCanvas& c = *Canvas();
  const bool choisi = AEtat.Contient(odSelected);
  c.Brush()->SetColor(choisi ? clHighlight : Color());
  c.FillRect(ARect);
  c.Font()->SetColor(choisi ? clHighlightText : Font()->Color());
  TRect r = ARect;
  r.Left += 2;
  // DT_NOPREFIX shows an ampersand as it is instead of underlining the letter after it.
  c.DrawText(FItems[size_t(AIndex)], r, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TCustomListBox::Paint() {
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  c.Brush()->SetColor(Color());
  c.FillRect(ClientRect());
  const int32_t h = ItemHeight();
  const bool focus = Focused();
  for (int32_t i = FTopIndex, y = 0; i < Count() && y < ClientHeight(); ++i, y += h) {
    TOwnerDrawState etat;
    if (Selected(i)) etat.Inclure(odSelected);
    if (i == FItemIndex && focus) etat.Inclure(odFocused);
    if (!Enabled()) etat.Inclure(odDisabled);
    // Set again for each line because DrawItem() changes the font colour on the canvas, and the
    // next line must not inherit it.
    c.SetFont(*Font());
    DrawItem(i, ItemRect(i), etat);
  }
  if (BarreVerticaleVisible()) DessinerBarreDefilement(c, PisteBarre(), PouceBarre());
  if (FCadre > 0) {
    // Last, over a line cut at the bottom.
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(clWindowFrame);
    // One-pixel frames nested inwards: an FCadre of 2 draws one at the edge and one a pixel
    // further in.
    for (int32_t k = 0; k < FCadre; ++k) c.FrameRect(Rect(k, k, Width() - k, Height() - k));
  }
}

// Any command other than SW_HIDE shows the window in the same way: on top, without taking the
// activation from the window in use. A control whose window is not created yet is left as it is.
void ShowWindow(TWinControl* AFenetre, int32_t ACommande) {
  if (!AFenetre || !AFenetre->HandleAllocated()) return;
  QWidget* w = WidgetDe(AFenetre);
  AFenetre->SetVisible(ACommande != SW_HIDE);
  if (ACommande == SW_HIDE) {
    w->hide();
  } else {
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    w->show();
    w->raise();
  }
}

namespace {

// The cancel mode of a popup: a modal form blocks its window, or the
// application goes to the background.
class TAnnulationMode : public QObject {
public:
  // The window is the parent of this object and deletes it when it goes, so callers can create it
  // with new and keep no pointer.
  TAnnulationMode(QWidget* AFenetre, std::function<void()> AAction, bool AAvecModale = true)
      : QObject(AFenetre), FAction(std::move(AAction)), FAvecModale(AAvecModale) {
    if (AAvecModale) AFenetre->installEventFilter(this);
    qApp->installEventFilter(this);
  }
  bool eventFilter(QObject* AObjet, QEvent* AEvenement) override {
    // Qt sends WindowBlocked to the window a modal dialog shuts off and ApplicationStateChange to
    // the application object, hence the different objects the two tests look for.
    const bool bloquee = FAvecModale && AEvenement->type() == QEvent::WindowBlocked && AObjet == parent();
    const bool fond = AEvenement->type() == QEvent::ApplicationStateChange && AObjet == qApp &&
                      static_cast<QApplicationStateChangeEvent*>(AEvenement)->applicationState() != Qt::ApplicationActive;
    if (bloquee || fond) {
      try {
        FAction();
      } catch (...) {
        SignalerErreur(Application);
      }
    }
    return false;
  }

private:
  std::function<void()> FAction;
  bool FAvecModale;
};

} // namespace

void RendreSurgissanteSansActivation(TWinControl* AFenetre, TWinControl* AProprietaire,
                                     std::function<void()> AAnnulation) {
  QWidget* w = WidgetDe(AFenetre);
  QWidget* proprietaire = AProprietaire ? WidgetDe(AProprietaire)->window() : nullptr;
  // Read before setParent(), which hides the widget while it changes its window flags; the
  // visibility is restored at the end.
  const bool visible = w->isVisible();
  // The popup stays out of the focus on two levels: this flag tells the window system, and
  // Qt::NoFocus below tells Qt itself.
  w->setParent(proprietaire, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
  w->setAttribute(Qt::WA_ShowWithoutActivating);
  w->setFocusPolicy(Qt::NoFocus);
  w->setVisible(visible);
  if (AAnnulation) new TAnnulationMode(w, std::move(AAnnulation));
}

// The focus is often in a Qt editor inside a control, which is not a control's window itself. The
// search climbs to the first widget that is one and ends at the top window; 0 when there is none.
HWND GetFocus() {
  for (QWidget* w = QApplication::focusWidget(); w; w = w->isWindow() ? nullptr : w->parentWidget())
    if (TWinControl* c = ControleDeWidget(w)) return c->Handle();
  return 0;
}

void RendreSurgissante(TWinControl* AFenetre, TWinControl* AProprietaire) {
  QWidget* w = WidgetDe(AFenetre);
  QWidget* proprietaire = AProprietaire ? WidgetDe(AProprietaire)->window() : nullptr;
  const bool visible = w->isVisible();
  // Unlike RendreSurgissanteSansActivation(), this popup can take the focus, and it stays above
  // other windows. Its visibility is saved and restored around setParent() for the same reason.
  w->setParent(proprietaire, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
  w->setFocusPolicy(Qt::StrongFocus);
  w->setVisible(visible);
}

void MontrerAuPremierPlan(TWinControl* AFenetre, const TRect& AEcran) {
  AFenetre->SetBounds(AEcran.Left, AEcran.Top, AEcran.Width(), AEcran.Height());
  QWidget* w = WidgetDe(AFenetre);
  // The screen rectangle is given to the widget as well as to the control, before the window is
  // shown, so it appears in its place.
  w->setGeometry(AEcran.Left, AEcran.Top, AEcran.Width(), AEcran.Height());
  w->show();
  w->raise();
  w->activateWindow();
}

// Passes false for the modal case: the action runs when the application leaves the foreground, and
// a modal dialog over the window does not trigger it.
void SurveillerArrierePlan(TWinControl* AFenetre, std::function<void()> AAction) {
  new TAnnulationMode(WidgetDe(AFenetre), std::move(AAction), false);
}

} // namespace Quorlin


namespace Quorlin {

// ---------------------------------------------------------------------------
// TCustomMaskEdit

TCustomMaskEdit::TCustomMaskEdit(TComponent* AOwner) : TCustomEdit(AOwner) {}

TCustomMaskEdit::~TCustomMaskEdit() = default;

// The mask fixes the length, one character for each of its positions, and the present text is put
// into its shape. Without a mask the length limit is lifted.
void TCustomMaskEdit::SetEditMask(const String& A) {
  if (A == FMasqueTexte) return;
  FMasqueTexte = A;
  FMasque = TMasqueSaisie(A);
  if (IsMasked()) {
    SetMaxLength(int32_t(FMasque.Positions().size()));
    SetText(FMasque.Formater(Text()));
  } else {
    SetMaxLength(0);
  }
}

void TCustomMaskEdit::SetEditText(const String& A) { SetText(A); }

String TCustomMaskEdit::TexteLu() const { return IsMasked() ? FMasque.TexteLu(Text()) : Text(); }

void TCustomMaskEdit::TextChanged() {
  // A text given by the program takes the mask's shape.
  if (IsMasked() && !FMiseEnForme) {
    const String forme = FMasque.Formater(Text());
    if (forme != Text()) {
      // This SetText() leads to TextChanged() again; with the flag up, the inner call passes the
      // shaped text on to TCustomEdit, so the outer one has nothing left to do and returns. The
      // flag goes down after an exception too, or later texts would no longer be shaped.
      FMiseEnForme = true;
      try {
        SetText(forme);
      } catch (...) {
        FMiseEnForme = false;
        throw;
      }
      FMiseEnForme = false;
      return;
    }
  }
  TCustomEdit::TextChanged();
}

namespace {

// The text and caret after a change made under the mask.
void Appliquer(TCustomMaskEdit* AEdit, const String& ATexte, int32_t ACaret) {
  // The text goes first, because giving the line a new one moves its caret.
  if (ATexte != AEdit->Text()) AEdit->SetText(ATexte);
  AEdit->SetSelStart(ACaret);
  AEdit->SetSelLength(0);
}

} // namespace

// Left to the Qt line, Backspace, Delete, cut and paste would shift the characters out of their
// mask positions. They are worked out by FMasque on copies of the text and caret, which
// Appliquer() then puts back. Other keys, such as the arrows, are not touched.
void TCustomMaskEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  TCustomEdit::KeyDown(AKey, AShift);
  if (!IsMasked() || !AKey || ReadOnly()) return;
  const bool ctrl = AShift.Contient(ssCtrl);
  const bool coller = (ctrl && AKey == u'V') || (AShift.Contient(ssShift) && AKey == VK_INSERT);
  const bool couper = (ctrl && AKey == u'X') || (AShift.Contient(ssShift) && AKey == VK_DELETE);
  if (AKey != VK_BACK && AKey != VK_DELETE && !coller && !couper) return;
  String texte = Text();
  int32_t caret = SelStart();
  const int32_t selection = SelLength();
  if (coller) {
    FMasque.Coller(texte, caret, selection, TextePressePapiers());
  } else {
    if (couper) {
      if (selection <= 0) return;
      FixerTextePressePapiers(SelText());
    }
    FMasque.Effacer(texte, caret, selection, AKey == VK_BACK);
  }
  // Tells TEditionQt::Filtrer() that the key is used, so the Qt line does not carry it out a
  // second time.
  AKey = 0;
  Appliquer(this, texte, caret);
}

// Codes below 32 are control characters, not text, and pass unchanged. A character the mask
// refuses gives a beep. Refused or not, AKey ends as 0, so the Qt line does not type it as well.
void TCustomMaskEdit::KeyPress(char16_t& AKey) {
  TCustomEdit::KeyPress(AKey);
  if (!IsMasked() || AKey < 32 || ReadOnly()) return;
  String texte = Text();
  int32_t caret = SelStart();
  if (FMasque.Taper(texte, caret, SelLength(), AKey))
    Appliquer(this, texte, caret);
  else
    MessageBeep(MB_OK);
  AKey = 0;
}

// A negative position means that nothing is missing. Otherwise the caret is put on the first place
// still to be filled before the exception is thrown.
void TCustomMaskEdit::ValidateEdit() {
  if (!IsMasked()) return;
  const int32_t manquante = FMasque.PremiereManquante(Text());
  if (manquante < 0) return;
  MessageBeep(MB_OK);
  SetSelStart(manquante);
  SetSelLength(0);
  throw EDBEditError(u"Valeur d'entrée incorrecte. Utilisez la touche Échap pour abandonner les modifications");
}

// When ValidateEdit() throws, the base DoExit() is not reached, so an incomplete text does not go
// through the ordinary exit. The check is left out while the form is being designed.
void TCustomMaskEdit::DoExit() {
  if (IsMasked() && !ComponentState().Contient(csDesigning)) ValidateEdit();
  TCustomEdit::DoExit();
}

} // namespace Quorlin
