// The grid's marks of a drop under way: drawn on the window over the last
// picture, taken away by copying the picture back.
#include "ui/base/QLDraw6Etats.h"
#include "ui/list/QLSkinListe.h"

namespace Quorlin {

void TQuorlinListe::DessinerMarqueDepot(const TRect& ARect, bool AAccepte) {
  TCanvas* c = GetCanvasControle();
  if (!c || !c->Handle() || ARect.IsEmpty()) return;
  if (DessinTemporaireAffiche) AfficherBitmap();
  DessinTemporaireAffiche = true;
  RemplirRectTransparent(*c, 80, ARect, clNone, AAccepte ? CouleurDepotAccepte : CouleurDepotRefuse);
}

void TQuorlinListe::EffacerMarqueDepot() {
  EffacerSurvol();
  if (DessinTemporaireAffiche) AfficherBitmap();
}

} // namespace Quorlin
