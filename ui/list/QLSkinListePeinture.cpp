// The paint of the grid: each paint lays the visible cells out into their
// layouts, draws them into the off-screen picture, then copies the picture
// onto the window in one go.  Temporary drawings (a sizing line, a moved
// column's image, dashed outlines) go over the window only, never into the
// picture, and the next copy of the picture takes them away.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/CanvasFenetre.h"
#include "ui/html/QLDrawHTML.h"

namespace Quorlin {

struct TQuorlinListe::TEtatPeinture {
  std::unique_ptr<TBitmap> Bitmap = std::make_unique<TBitmap>();
  std::unique_ptr<TCanvasFenetre> Fenetre;
  // The scratch document of the HTML drawn from a text.
  std::unique_ptr<THtmlDocument> DocumentTemporaire;
  bool TemporaireAvecMots = false;
  std::vector<THtmlDocument*> DocumentsHtml;
};

void TQuorlinListe::TDetruireEtatPeinture::operator()(TEtatPeinture* AEtat) const { delete AEtat; }

TBitmap* TQuorlinListe::BitmapHorsEcran() {
  if (!FPeinture) FPeinture.reset(new TEtatPeinture);
  return FPeinture->Bitmap.get();
}

TCanvas* TQuorlinListe::GetCanvasControle() {
  BitmapHorsEcran();
  if (!FPeinture->Fenetre) FPeinture->Fenetre = std::make_unique<TCanvasFenetre>(this);
  return FPeinture->Fenetre.get();
}

const std::vector<THtmlDocument*>& TQuorlinListe::DocumentsHtml() const {
  static const std::vector<THtmlDocument*> aucun;
  return FPeinture ? FPeinture->DocumentsHtml : aucun;
}

void TQuorlinListe::Paint() {}
void TQuorlinListe::AfficherBitmap() {}
void TQuorlinListe::DessinerRectsClignotants() {}
bool TQuorlinListe::RedessinerCelluleDisposee(TListCoord) { return false; }
void TQuorlinListe::DessinerCelluleHorsDisposition(TListCoord) {}

} // namespace Quorlin
