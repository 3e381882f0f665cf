#include "console/core/TuningEcranPrincipaux2022.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"

namespace Quorlin {

TBorderPanel::TBorderPanel(TCustomForm* AForme) : TQLSkinPanel(AForme), FForme(AForme) {
  // 24 at 96 dpi: the strip grows with its captions at the screen's dots
  // per inch.
  SetHeight(ValeurAuDPI(24));
  SetAlign(alTop);
  SetParent(AForme);
}

void TBorderPanel::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TQLSkinPanel::MouseDown(AButton, AShift, X, Y);
  if (AButton == mbLeft && FForme) DemarrerDeplacementSysteme(FForme);
}

TBoutonSansImageEcranPrincipaux::TBoutonSansImageEcranPrincipaux(TQLPanelTitre* AOwner, const String& ALibelle,
                                                                 TColor ACouleurFace, TColor ACouleurTexteActif,
                                                                 TColor ACouleurTexteNormal)
    : TQLFlatBoutonImage(AOwner), FCouleurTexteActif(ACouleurTexteActif), FCouleurTexteNormal(ACouleurTexteNormal),
      FLibelle(ALibelle) {
  SetFaceColor(ACouleurFace);
  SetTabStop(false);
  SetDrawButtonFace(true);
  SetFaceStyle(fsRounded);
  SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  SetCaptionLineCount(1);
}

void TBoutonSansImageEcranPrincipaux::SetParent(TWinControl* AParent) {
  TQLFlatBoutonImage::SetParent(AParent);
  if (!AParent) return;
  Font()->SetStyle({fsBold});
  Font()->SetSize(9);
  Font()->SetName(u"Tahoma");
  HandleNeeded();
  SetCaption(FLibelle);
  AjusterTaille();
  SetAutosize(false);
  SetHeight(AParent->Height() - 4);
}

void TBoutonSansImageEcranPrincipaux::Paint() {
  TCanvas& canvas = *Canvas();
  const TRect r = ClientRect();
  canvas.Brush()->SetColor(FaceColor());
  canvas.FillRect(r);
  // A white outline round the white caption, on the bar's own colour; the
  // corner is given at 96 dpi, the drawing scales it.
  canvas.Brush()->SetStyle(bsClear);
  canvas.Pen()->SetColor(clWhite);
  RoundRectangleGDIPlus(canvas, r, 0, 14);
  canvas.Font()->Assign(*Font());
  canvas.Font()->SetColor(EstSurvole() || EstEnfonce() ? FCouleurTexteActif : FCouleurTexteNormal);
  canvas.Brush()->SetStyle(bsClear);
  DessinerTexteAjuste(canvas, r, Caption(), 2, {}, clNone);
}

void AppliquerLookEcranPrincipal(TQLToolBar* ABarreOutils, const std::vector<TBorderPanel*>& APanneaux,
                                 const std::vector<TQLPanelTitre*>& APanneauxTitre,
                                 const std::vector<TQLFlatBoutonImage*>& ABoutons) {
  if (!ABarreOutils) return;
  const TColor sombre = ABarreOutils->JeuCouleurs().CouleurSombre;
  ABarreOutils->SetCouleurFondBouton(sombre);
  ABarreOutils->SetCouleur(sombre);
  for (TBorderPanel* p : APanneaux)
    if (p) p->SetColor(sombre);
  for (TQLFlatBoutonImage* b : ABoutons)
    if (b) b->SetFaceColor(sombre);
  for (TQLPanelTitre* p : APanneauxTitre)
    if (p) p->SetColor(sombre);
}

void ActualiserCouleurTexteBarreOutils(TQLToolBar* ABarreOutils, bool AActive) {
  if (!ABarreOutils) return;
  const TColor couleur = AActive ? TColor(0xFFFFFF) : TColor(0xC5C5C5);
  if (ABarreOutils->CouleurTexteBouton() != couleur) ABarreOutils->SetCouleurTexteBouton(couleur);
}

} // namespace Quorlin
