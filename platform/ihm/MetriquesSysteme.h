// What the windows ask of the system: the sizes of its cursor and scroll
// bars at a DPI, where the mouse is, and the move of a window dragged by
// the mouse, which the window manager runs.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/ihm/Graphiques.h"

#include <cstdint>

namespace Quorlin {

class TCustomForm;

constexpr int32_t SM_CXVSCROLL = 2;
constexpr int32_t SM_CYHSCROLL = 3;
constexpr int32_t SM_CXCURSOR = 13;
constexpr int32_t SM_CYCURSOR = 14;
constexpr int32_t SM_CXHSCROLL = 21;
constexpr int32_t SM_CXDOUBLECLK = 36;
constexpr int32_t SM_CYDOUBLECLK = 37;
constexpr int32_t SM_CYMENUCHECK = 72;

// The metric scaled from 96 dpi; 0 for a metric not kept here.  The
// double-click rectangle is the desktop's, whatever the DPI.
int32_t GetSystemMetricsForDpi(int32_t AIndice, int32_t ADpi);

// The most time in milliseconds between the two clicks of a double click.
uint32_t GetDoubleClickTime();
// Tests pin the double-click rectangle's side and time (4 and 500 are the
// original platform's defaults); LibererDoubleClic gives them back.
void FixerDoubleClic(int32_t ADistance, uint32_t ATemps);
void LibererDoubleClic();

// The mouse on the screen.  Tests pin it (FixerPositionCurseur) so that
// nothing depends on the host's pointer; LibererPositionCurseur gives it back.
TPoint GetCursorPos();
void FixerPositionCurseur(TPoint APoint);
void LibererPositionCurseur();
// The modifier keys (Shift, Alt, Ctrl) the input being handled came with.
TShiftState EtatModificateursClavier();

// The window manager moves the form with the mouse until the button is
// released; False when it cannot (no window, or a platform without it).
bool DemarrerDeplacementSysteme(TCustomForm* AForme);

} // namespace Quorlin
