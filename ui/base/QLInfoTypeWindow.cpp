/*
 * Sizes a hint window to its text and picks its place before showing it.
 */
#include "ui/base/QLInfoTypeWindow.h"

#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

TInfoTipWindow::TInfoTipWindow(TControl* AControl) : THintWindow(AControl), FControl(AControl) { SetColor(clWhite); }

TPoint TInfoTipWindow::DisplayHint(const String& AHint, const TRect& ALimites, TPoint APosition) {
  const TRect taille = CalcHintRect(ValeurAuDPI(250), AHint, nullptr);
  const int32_t largeur = taille.Width();
  const int32_t hauteur = taille.Height();
  TPoint coin = APosition;
  // Only Y changes: with a right limit of 1000, a tip 200 wide and 40 high at (900, 500) goes to
  // (900, 460).
  if (APosition.X + largeur > ALimites.Right)
    coin.Y = APosition.Y - hauteur > ALimites.Top ? APosition.Y - hauteur : APosition.Y + Height();
  ActivateHint(Bounds(coin.X, coin.Y, largeur, hauteur), AHint);
  return ClientOrigin();
}

} // namespace Quorlin
