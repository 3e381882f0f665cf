// The paint of the grid: each paint lays the visible cells out into their
// layouts, draws them into the off-screen picture, then copies the picture
// onto the window in one go.  Temporary drawings (a sizing line, a moved
// column's image, dashed outlines) go over the window only, never into the
// picture, and the next copy of the picture takes them away.
#include "ui/list/QLSkinListePeintureInterne.h"

namespace Quorlin {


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


// ---------------------------------------------------------------------------
// The trace of the paint procedures

void TQuorlinListe::DebutProcPeinture(const char16_t* ANom) {
  if (!DebugProcsPeinture) return;
  if (ProfondeurProcs == 0) ProcsPeinture.emplace_back(ANom);
  ++ProfondeurProcs;
}

void TQuorlinListe::FinProcPeinture() {
  if (ProfondeurProcs > 0) --ProfondeurProcs;
}

// ---------------------------------------------------------------------------
// Hint regions

void TQuorlinListe::EnregistrerHint(const String& ATexte, const TRect& ARect, bool APicto) {
  if (ATexte.empty() || EstEnExport()) return;
  HintsDessines.push_back(TypeDrawHint::CreateHint(ATexte, ARect, APicto ? 1 : 0));
}

String TQuorlinListe::TexteHintEnregistre(TPoint APoint) const {
  String texte;
  HintSousPoint(texte, APoint);
  return texte;
}

// ---------------------------------------------------------------------------
// The capturing canvas

TCanvasExportCSV* TQuorlinListe::CreerCanvasExport(TModeExport AMode) {
  AppliquerPoliceDessin();
  CanvasExport = std::make_unique<TCanvasExportCSV>(*BitmapHorsEcran()->Canvas(), Marge4(), Marge2(), AMode);
  return CanvasExport.get();
}

void TQuorlinListe::LibererCanvasExport() { CanvasExport.reset(); }

void TQuorlinListe::PreparerCelluleExport(const TRect& ARect) {
  if (CanvasExport) CanvasExport->PrepareNextCellExportCSV(ARect);
}

void TQuorlinListe::EtendreZoneExport(const TRect& ARect) {
  if (CanvasExport) CanvasExport->UpdateRect(ARect);
}

} // namespace Quorlin
