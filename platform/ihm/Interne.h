// What the units of platform/ihm share about one another's Qt objects.  Not
// for use outside platform/ihm and its Qt sibling platform/impression: the
// Qt classes are only named here, their headers stay in the .cpp files.
#pragma once

#include "platform/ihm/Control.h"

#include <cstdint>

class QPainter;
class QImage;
class QFont;
class QWidget;

namespace Quorlin {

class TCanvas;
class TBitmap;
class TFont;
class TWinControl;

struct TAccesCanvas {
  // Binds a painter owned elsewhere (a control's painting); nullptr unbinds.
  static void Lier(TCanvas& ACanvas, QPainter* APeintre);
  // The canvas's painter, opening its device when it opens one on demand;
  // nullptr when it has none.  The caller may change the painter's state:
  // an open SaveDC of the canvas gets it saved first.
  static QPainter* Peintre(TCanvas& ACanvas);
  // The same painter for the canvas's own primitives, which save nothing.
  static QPainter* PeintreCanvas(TCanvas& ACanvas);
  // The painter for a primitive that sets its own pen and brush and gives
  // every other change back before it returns (the anti-aliased drawing):
  // nothing is saved for it, and the canvas sets its pen and brush again
  // before it next draws with them.
  static QPainter* PeintreTrace(TCanvas& ACanvas);
  // A canvas that opened a painter on its own image (a bitmap's) closes it.
  static void OuvrirSur(TCanvas& ACanvas, QImage& AImage);
  static void Fermer(TCanvas& ACanvas);
  // The bitmap's image, its canvas closed first so that it can be read or
  // replaced.
  static QImage& Image(TBitmap& ABitmap);
  static const QImage& Image(const TBitmap& ABitmap);
};

// The Qt font of one of ours, sized in pixels.
QFont PoliceQt(const TFont& APolice);
// A font was registered: the canvases measure their texts again.
void PolicesChangees();

// A scroll bar of ours: the thumb in its track for an extent shown of a
// range at a position (empty without a range), and its painting.
TRect PouceBarreDefilement(const TRect& APiste, int32_t AEtendue, int32_t ARange, int32_t APosition, bool AVerticale,
                           int32_t AEpaisseur);
void DessinerBarreDefilement(TCanvas& ACanvas, const TRect& APiste, const TRect& APouce);

// The widget of a windowed control, created when needed.
QWidget* WidgetDe(TWinControl* AControle);
// Inside a catch block: the application reports what was raised.
void SignalerErreur(TObjet* AEmetteur);
// The control whose window the widget is; nullptr for any other widget.
TWinControl* ControleDeWidget(QWidget* AWidget);
// Qt's keys and modifiers in the terms of the keyboard events.
// The numeric pad's keys (AModificateurs holding Qt's keypad flag) have
// codes of their own: VK_NUMPAD0 to VK_NUMPAD0 + 9, VK_ADD, VK_SUBTRACT...
uint16_t ToucheVirtuelle(int ACle, int AModificateurs = 0);
TShiftState EtatTouchesQt(int AModificateurs, int ABoutons);

} // namespace Quorlin
