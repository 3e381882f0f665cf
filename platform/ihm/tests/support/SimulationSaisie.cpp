/*
 * Builds Qt input events by hand and sends them straight to the widget that would get them from
 * the window system. Positions arrive as client points of a control and are mapped to the child
 * widget under them, then to the screen. Sending is synchronous, so the handlers have run when a
 * call returns. The menu functions act on the active popup, and TFenetreSysteme shows a real menu
 * or combo list to test whether a press gets through to it.
 */
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <cctype>

#include "platform/ihm/Interne.h"
#include "platform/ihm/MetriquesSysteme.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QAbstractItemView>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QAction>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QPointer>
#include <QWidget>

namespace QuorlinTest {

using namespace Quorlin;

namespace {

// A control made of several widgets names the one that takes its keys as focus proxy; without a
// proxy the control's own widget gets them.
QWidget* Receveur(TWinControl* AControle) {
  QWidget* w = WidgetDe(AControle);
  return w->focusProxy() ? w->focusProxy() : w;
}

// Gives the Qt key for a virtual key code, or failing that for the text. The named keys are tried
// before the text, so Backspace with its control character still gives Key_Backspace.
int CleQt(uint16_t AVk, const String& ATexte) {
  // The numeric pad's keys (sent with the keypad flag).
  if (AVk >= VK_NUMPAD0 && AVk <= VK_NUMPAD0 + 9) return Qt::Key_0 + (AVk - VK_NUMPAD0);
  switch (AVk) {
    case VK_MULTIPLY: return Qt::Key_Asterisk;
    case VK_ADD: return Qt::Key_Plus;
    case VK_SUBTRACT: return Qt::Key_Minus;
    case VK_DECIMAL: return Qt::Key_Period;
    case VK_DIVIDE: return Qt::Key_Slash;
    default: break;
  }
  switch (AVk) {
    case VK_BACK: return Qt::Key_Backspace;
    case VK_TAB: return Qt::Key_Tab;
    case VK_RETURN: return Qt::Key_Return;
    case VK_ESCAPE: return Qt::Key_Escape;
    case VK_LEFT: return Qt::Key_Left;
    case VK_RIGHT: return Qt::Key_Right;
    case VK_UP: return Qt::Key_Up;
    case VK_DOWN: return Qt::Key_Down;
    case VK_HOME: return Qt::Key_Home;
    case VK_END: return Qt::Key_End;
    case VK_PRIOR: return Qt::Key_PageUp;
    case VK_NEXT: return Qt::Key_PageDown;
    case VK_DELETE: return Qt::Key_Delete;
    case VK_INSERT: return Qt::Key_Insert;
    default: break;
  }
  if (AVk >= VK_F1 && AVk < VK_F1 + 24) return Qt::Key_F1 + (AVk - VK_F1);
  // Qt numbers these keys by their ASCII codes, as the virtual keys do, so the value passes
  // unchanged.
  if ((AVk >= '0' && AVk <= '9') || (AVk >= 'A' && AVk <= 'Z')) return AVk;
  // Typed characters come here with code 0: "a" becomes "A", 0x41, which is Qt::Key_A. Text of
  // another length gives key 0.
  if (ATexte.size() == 1) return QChar(ATexte[0]).toUpper().unicode();
  return 0;
}

Qt::KeyboardModifiers Modificateurs(TShiftState AEtat) {
  Qt::KeyboardModifiers m;
  if (AEtat.Contient(ssShift)) m |= Qt::ShiftModifier;
  if (AEtat.Contient(ssCtrl)) m |= Qt::ControlModifier;
  if (AEtat.Contient(ssAlt)) m |= Qt::AltModifier;
  return m;
}

} // namespace

void TaperTouche(TWinControl* AControle, uint16_t AVk, TShiftState AEtat, const String& ATexte) {
  QWidget* w = Receveur(AControle);
  const int cle = CleQt(AVk, ATexte);
  const QString texte = QString::fromStdU16String(ATexte);
  Qt::KeyboardModifiers modificateurs = Modificateurs(AEtat);
  // The pad's codes form one run from digit 0 to the divide key. The flag is what tells pad 5 from
  // the 5 of the main row, since CleQt gives Key_5 for both.
  if (AVk >= VK_NUMPAD0 && AVk <= VK_DIVIDE) modificateurs |= Qt::KeypadModifier;
  QKeyEvent appui(QEvent::KeyPress, cle, modificateurs, texte);
  QApplication::sendEvent(w, &appui);
  QPointer<QWidget> vivant(w);
  if (!vivant) return;
  QKeyEvent relache(QEvent::KeyRelease, cle, modificateurs, texte);
  QApplication::sendEvent(w, &relache);
}

// Code 0 matches no virtual key, so the key is worked out from the character itself.
void TaperCaractere(TWinControl* AControle, char16_t ACaractere) {
  TaperTouche(AControle, 0, TShiftState(), String(1, ACaractere));
}

// One press and release for each UTF-16 unit, in order.
void TaperTexte(TWinControl* AControle, const String& ATexte) {
  for (char16_t c : ATexte) TaperCaractere(AControle, c);
}

// Sends a single event: a whole click takes a call with Appui and another with Relache, and Double
// sends the double-click event alone.
void Cliquer(TWinControl* AControle, TPoint APoint, TMouseButton ABouton, TGenreClic AGenre, TShiftState ATouches) {
  QWidget* fenetre = WidgetDe(AControle);
  // childAt finds nothing where the control has no visible child; the control's own widget is then
  // the target.
  QWidget* cible = fenetre->childAt(APoint.X, APoint.Y);
  if (!cible) cible = fenetre;
  const QPointF local = cible->mapFrom(fenetre, QPointF(APoint.X, APoint.Y));
  const QPointF ecran = cible->mapToGlobal(local);
  const Qt::MouseButton bouton = ABouton == mbLeft ? Qt::LeftButton : ABouton == mbRight ? Qt::RightButton
                                                                                         : Qt::MiddleButton;
  const QEvent::Type type = AGenre == TGenreClic::Appui    ? QEvent::MouseButtonPress
                            : AGenre == TGenreClic::Double ? QEvent::MouseButtonDblClick
                                                           : QEvent::MouseButtonRelease;
  // Qt's button mask holds the buttons still down after the event, so it is empty for a release
  // while the button that changed is still named.
  QMouseEvent e(type, local, ecran, bouton, AGenre == TGenreClic::Relache ? Qt::NoButton : Qt::MouseButtons(bouton),
                Modificateurs(ATouches));
  QApplication::sendEvent(cible, &e);
}

void DemanderMenuContextuel(TWinControl* AControle, TPoint APoint, bool AClavier) {
  QWidget* fenetre = WidgetDe(AControle);
  QWidget* cible = fenetre->childAt(APoint.X, APoint.Y);
  if (!cible) cible = fenetre;
  const QPoint local = cible->mapFrom(fenetre, QPoint(APoint.X, APoint.Y));
  const QPoint ecran = cible->mapToGlobal(local);
  // A keyboard request carries the widget's corner, not the point asked for. The pointer is
  // therefore put at that point first, for handlers that read the cursor position.
  if (AClavier) FixerPositionCurseur({ecran.x(), ecran.y()});
  // From the keyboard, the window system gives the focus widget's text
  // cursor, not the pointer.
  QContextMenuEvent e(AClavier ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                      AClavier ? QPoint(0, 0) : local, AClavier ? cible->mapToGlobal(QPoint(0, 0)) : ecran);
  QApplication::sendEvent(cible, &e);
}

namespace {
// Null as well when the active popup is something else, such as a combo box's list.
QMenu* MenuOuvert() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }

// A caption as it shows: its marks out ("&&" is an "&"), the letter the
// first one marks apart.
std::string SansMarques(const std::string& ATexte, char* AAcces = nullptr) {
  std::string lu;
  // "&Ouvrir && lire" gives "Ouvrir & lire" and the letter "o". An "&" at the very end has nothing
  // to mark and stays. The letter is stored only while *AAcces is 0, so the caller must clear it
  // beforehand.
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] == '&' && i + 1 < ATexte.size()) {
      ++i;
      // The cast keeps UTF-8 bytes above 127 in the range tolower accepts.
      if (ATexte[i] != '&' && AAcces && !*AAcces) *AAcces = char(std::tolower(static_cast<unsigned char>(ATexte[i])));
    }
    lu += ATexte[i];
  }
  return lu;
}
} // namespace

bool MenuMontre(std::vector<TElementMenuMontre>& AElements, TPoint& AEcran) {
  // The list is emptied even when no menu is shown; AEcran is then left as it was.
  AElements.clear();
  QMenu* menu = MenuOuvert();
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    // The "-" stays for a separator; for other items the caption replaces it.
    TElementMenuMontre e{"-", a->isEnabled(), a->isChecked()};
    if (!a->isSeparator()) e.Libelle = SansMarques(a->text().toStdString(), &e.Acces);
    AElements.push_back(e);
  }
  AEcran = {menu->x(), menu->y()};
  return true;
}

bool ChoisirDansMenu(const std::string& ALibelle) {
  QMenu* menu = MenuOuvert();
  if (!menu) return false;
  for (QAction* a : menu->actions()) {
    const std::string texte = a->text().toStdString();
    // The first match wins when two items share a caption. Separators are skipped even if they
    // carry a text.
    if (a->isSeparator() || (texte != ALibelle && SansMarques(texte) != ALibelle)) continue;
    // The menu goes away before the action runs, so a handler that opens a window or another menu
    // does not find this one still active.
    menu->close();
    // trigger() does nothing on a disabled action, so the result tells that an item matched, not
    // that its handler ran.
    a->trigger();
    return true;
  }
  return false;
}

void FermerMenu() {
  if (QMenu* menu = MenuOuvert()) menu->close();
}

// The menu is rendered from its widget, not copied from the screen, so it needs no visible
// display. Image gives a reference, and assigning to it replaces the bitmap's picture.
std::unique_ptr<TBitmap> CapturerMenu() {
  auto b = std::make_unique<TBitmap>();
  b->SetPixelFormat(pf32bit);
  if (QMenu* menu = MenuOuvert())
    TAccesCanvas::Image(*b) = menu->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  return b;
}

namespace {

// The widget under a client point of the control, and the point in it.
QWidget* CibleAuPoint(TWinControl* AControle, TPoint APoint, QPointF& ALocal) {
  QWidget* fenetre = WidgetDe(AControle);
  QWidget* cible = fenetre->childAt(APoint.X, APoint.Y);
  if (!cible) cible = fenetre;
  ALocal = cible->mapFrom(fenetre, QPointF(APoint.X, APoint.Y));
  return cible;
}

// Reads only the mouse buttons of the set, as Modificateurs reads only its keys; one TShiftState
// can thus carry both and be passed to each.
Qt::MouseButtons Boutons(TShiftState AEtat) {
  Qt::MouseButtons b;
  if (AEtat.Contient(ssLeft)) b |= Qt::LeftButton;
  if (AEtat.Contient(ssRight)) b |= Qt::RightButton;
  if (AEtat.Contient(ssMiddle)) b |= Qt::MiddleButton;
  return b;
}

} // namespace

void Deplacer(TWinControl* AControle, TPoint APoint, TShiftState ABoutons) {
  QPointF local;
  QWidget* cible = CibleAuPoint(AControle, APoint, local);
  // No button changes during a move, hence NoButton; the held ones go in the mask, which is how a
  // drag differs from a plain hover.
  QMouseEvent e(QEvent::MouseMove, local, cible->mapToGlobal(local), Qt::NoButton, Boutons(ABoutons),
                Modificateurs(ABoutons));
  QApplication::sendEvent(cible, &e);
}

void TournerMolette(TWinControl* AControle, TPoint APoint, int32_t ADelta, TShiftState AEtat) {
  QPointF local;
  QWidget* cible = CibleAuPoint(AControle, APoint, local);
  // The first, empty QPoint is the pixel delta of touchpads. The second is the angle in eighths of
  // a degree, vertical only: 120 is 15 degrees, one notch.
  QWheelEvent e(local, cible->mapToGlobal(local), QPoint(), QPoint(0, ADelta), Boutons(AEtat), Modificateurs(AEtat),
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(cible, &e);
}

// Owns the menu or the combo box, whichever was made; Cible only borrows the widget that takes the
// press.
struct TFenetreSysteme::TEtat : QObject {
  std::unique_ptr<QMenu> Menu;
  std::unique_ptr<QComboBox> Combo;
  QPointer<QWidget> Cible;
  bool Recu = false;
  bool eventFilter(QObject*, QEvent* AEvenement) override {
    // Filters on the application run before this one, which sits on the target. A press stopped by
    // one of them never gets here and Recu stays false.
    if (AEvenement->type() == QEvent::MouseButtonPress) Recu = true;
    return false;
  }
};

// Class names other than "#32768" give the combo box's list.
TFenetreSysteme::TFenetreSysteme(const String& ANomClasse) : F(new TEtat) {
  if (ANomClasse == u"#32768") {
    F->Menu = std::make_unique<QMenu>();
    F->Menu->addAction(QStringLiteral("Article"));
    F->Menu->popup(QPoint(10, 10));
    F->Cible = F->Menu.get();
  } else {
    F->Combo = std::make_unique<QComboBox>();
    F->Combo->addItems({QStringLiteral("Un"), QStringLiteral("Deux")});
    F->Combo->show();
    F->Combo->showPopup();
    // In a Qt item view the viewport receives the mouse, not the view around it.
    F->Cible = F->Combo->view()->viewport();
  }
  F->Cible->installEventFilter(F);
}

TFenetreSysteme::~TFenetreSysteme() {
  // The popup is hidden while its widget is still whole; deleting F then destroys the widget.
  if (F->Combo) F->Combo->hidePopup();
  if (F->Menu) F->Menu->hide();
  delete F;
}

bool TFenetreSysteme::Cliquer() {
  // Cleared for each press, so that an earlier one does not count for this call.
  F->Recu = false;
  const QPointF local(3, 3);
  QMouseEvent e(QEvent::MouseButtonPress, local, F->Cible->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                Qt::NoModifier);
  QApplication::sendEvent(F->Cible, &e);
  return F->Recu;
}

void FixerPressePapiers(const String& ATexte) {
  QApplication::clipboard()->setText(QString::fromStdU16String(ATexte));
}

// Both forms go in one QMimeData, because each new content set on the clipboard replaces the one
// before. The clipboard takes ownership of the object, so it is not deleted here.
void FixerPressePapiersRiche(const String& ATexte, const std::string& AHtml) {
  auto* donnees = new QMimeData;
  donnees->setHtml(QString::fromStdString(AHtml));
  donnees->setText(QString::fromStdU16String(ATexte));
  QApplication::clipboard()->setMimeData(donnees);
}

// The event goes to the application object, not to a window, so application-wide filters see it
// too.
void PasserArrierePlan() {
  QApplicationStateChangeEvent fond(Qt::ApplicationInactive);
  QCoreApplication::sendEvent(qApp, &fond);
}

void RevenirApplication() {
  QApplicationStateChangeEvent retour(Qt::ApplicationActive);
  QCoreApplication::sendEvent(qApp, &retour);
}

void PasserAutreApplication() {
  PasserArrierePlan();
  RevenirApplication();
}

} // namespace QuorlinTest
