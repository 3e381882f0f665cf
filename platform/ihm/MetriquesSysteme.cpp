/*
 * Scroll bar, cursor and check mark sizes are fixed numbers scaled by the DPI; the double-click
 * limits and the mouse position come from Qt. The globals below stand in for Qt when a value is
 * pinned or when no Qt application exists, so a Fixer function, its Liberer and the getter share a
 * flag and a value. Dragging a form is handed over to the window manager.
 */
#include "platform/ihm/MetriquesSysteme.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/Interne.h"

#include <QCursor>
#include <QGuiApplication>
#include <QStyleHints>
#include <QWidget>
#include <QWindow>

namespace Quorlin {

namespace {

bool GCurseurFixe = false;
TPoint GPositionCurseur;
bool GDoubleClicFixe = false;
int32_t GDistanceDoubleClic = 4;
uint32_t GTempsDoubleClic = 500;

int32_t DistanceDoubleClic() {
  if (GDoubleClicFixe || !QGuiApplication::instance()) return GDistanceDoubleClic;
  return QGuiApplication::styleHints()->mouseDoubleClickDistance();
}

} // namespace

// A size of 32 asked at 144 dpi gives 32 * 144 / 96 = 48.
int32_t GetSystemMetricsForDpi(int32_t AIndice, int32_t ADpi) {
  switch (AIndice) {
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CXHSCROLL: return MulDiv(17, ADpi, 96);
    case SM_CXCURSOR:
    case SM_CYCURSOR: return MulDiv(32, ADpi, 96);
    // The check mark of a menu item.
    case SM_CYMENUCHECK: return MulDiv(15, ADpi, 96);
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return DistanceDoubleClic();
    default: return 0;
  }
}

TPoint GetCursorPos() {
  if (GCurseurFixe || !QGuiApplication::instance()) return GPositionCurseur;
  const QPoint p = QCursor::pos();
  return {p.x(), p.y()};
}

void FixerPositionCurseur(TPoint APoint) {
  GCurseurFixe = true;
  GPositionCurseur = APoint;
}

// Only the flag is dropped: without a Qt application, GetCursorPos goes on giving the last point
// pinned.
void LibererPositionCurseur() { GCurseurFixe = false; }

uint32_t GetDoubleClickTime() {
  if (GDoubleClicFixe || !QGuiApplication::instance()) return GTempsDoubleClic;
  return static_cast<uint32_t>(QGuiApplication::styleHints()->mouseDoubleClickInterval());
}

void FixerDoubleClic(int32_t ADistance, uint32_t ATemps) {
  GDoubleClicFixe = true;
  GDistanceDoubleClic = ADistance;
  GTempsDoubleClic = ATemps;
}

// The defaults are put back too, because the getters still read them when there is no Qt
// application.
void LibererDoubleClic() {
  GDoubleClicFixe = false;
  GDistanceDoubleClic = 4;
  GTempsDoubleClic = 500;
}

// A form placed inside another control is refused, as the window manager moves top-level windows
// only.
bool DemarrerDeplacementSysteme(TCustomForm* AForme) {
  if (!AForme || AForme->Parent()) return false;
  QWidget* w = WidgetDe(AForme);
  if (!w || !w->isVisible()) return false;
  // A press may hold the mouse for a child: the window manager takes it.
  if (QWidget* saisie = QWidget::mouseGrabber()) saisie->releaseMouse();
  QWindow* fenetre = w->windowHandle();
  return fenetre && fenetre->startSystemMove();
}

TShiftState EtatModificateursClavier() {
  return EtatTouchesQt(int(QGuiApplication::keyboardModifiers().toInt()), 0);
}

} // namespace Quorlin
