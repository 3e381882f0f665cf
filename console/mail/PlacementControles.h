// The mail windows' controls made in code: owned by the window, placed in
// their parent at bounds given at 96 dpi and taken at the screen's, named as
// the window's published controls.
#pragma once

#include "platform/ihm/Control.h"
#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

template <class T>
T* PlacerControle(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t ALeft, int32_t ATop,
                  int32_t AWidth, int32_t AHeight, const String& ACaption = String()) {
  T* c = Nouveau<T>(AOwner);
  c->SetParent(AParent);
  c->SetName(ANom);
  c->SetBounds(ValeurAuDPI(ALeft), ValeurAuDPI(ATop), ValeurAuDPI(AWidth), ValeurAuDPI(AHeight));
  if (!ACaption.empty()) c->SetCaption(ACaption);
  return c;
}

// A button of a window's bottom bar, right aligned in a bar AHauteurBarre
// high (at 96 dpi): a button's height, centred in the bar, a gap beside
// the next one; taken at the screen's dots per inch.
inline void PlacerBoutonDeBarre(TControl* ABouton, int32_t AHauteurBarre) {
  const int32_t libre = ValeurAuDPI(AHauteurBarre) - ValeurAuDPI(25);
  ABouton->SetAlign(alRight);
  ABouton->SetAlignWithMargins(true);
  ABouton->Margins().SetBounds(ValeurAuDPI(4), libre / 2, ValeurAuDPI(8), libre - libre / 2);
}

} // namespace Quorlin
