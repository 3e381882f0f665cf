// How a total row is laid out before its text: its indentation by level,
// its tree button (expand or collapse) and its total buttons, each a square
// of two thirds of the text height.
#include "ui/list/QLSkinListePeintureInterne.h"

#include "ui/base/QLDraw6Etats.h"

#include <algorithm>

namespace Quorlin {

using namespace PeintureListe;

int32_t TQuorlinListe::PasIndentationCumul(bool AMoinsUn) const {
  return std::max(1, HauteurCaractere * 2 / 3 - (AMoinsUn ? 1 : 0));
}

int32_t TQuorlinListe::GetIndentationCumul(const TypeInfoCumul& ACumul) {
  // Level 1 starts at the cell margin, each deeper level one step further.
  const int32_t depart = LargeurColonneCoche();
  return depart + ZoomerAuDPI(4) + std::max(0, ACumul.FLevel - 1) * PasIndentationCumul(false);
}

int32_t TQuorlinListe::FinIndentationCumul(const TypeInfoCumul& ACumul) {
  const int32_t pas = PasIndentationCumul(true), ecart = ZoomerAuDPI(2);
  return GetIndentationCumul(ACumul) + pas + ecart + int32_t(ACumul.BoutonsCumul.size()) * (pas + ecart);
}

TRect TQuorlinListe::DessinerBoutonArbre(uint32_t, const TRect& ARect, const TypeInfoCumul& ACumul,
                                         TListOrvikDrawState AEtat) {
  const int32_t pas = PasIndentationCumul(true);
  const int32_t x = std::max(ARect.Left, GetIndentationCumul(ACumul));
  const TRect bouton = Bounds(x, ARect.Top + (ARect.Height() - pas) / 2, pas, pas);
  if (ACumul.EstDeployable() && !EstEnExport()) {
    TCanvas& c = *GetCanvasDessin();
    const bool selection = AEtat.Contient(TOrvikDrawState::gdSelected);
    const TColor fond = selection ? FCouleursBoutons[0] : FCouleursBoutons[8];
    const TColor marque = selection ? FCouleurSelection : FCouleursBoutons[2];
    Remplir(c, bouton, fond);
    DessinerFlecheDansRect(c, bouton, std::max(3, pas / 2), ACumul.FEstDeploye ? FlecheBas : FlecheDroite, 2, 2, marque,
                           marque);
  }
  return Rect(ARect.Left, ARect.Top, bouton.Right + ZoomerAuDPI(2), ARect.Bottom);
}

TRect TQuorlinListe::DessinerBoutonsTotal(const TRect& ARect, const TypeInfoCumul& ACumul, TListOrvikDrawState AEtat) {
  const int32_t pas = PasIndentationCumul(true), ecart = ZoomerAuDPI(2);
  TRect r = Rect(ARect.Left, ARect.Top, ARect.Left, ARect.Bottom);
  TCanvas& c = *GetCanvasDessin();
  const bool selection = AEtat.Contient(TOrvikDrawState::gdSelected);
  for (size_t i = 0; i < ACumul.BoutonsCumul.size(); ++i) {
    const TRect b = Bounds(r.Right, ARect.Top + (ARect.Height() - pas) / 2, pas, pas);
    if (!EstEnExport()) {
      // A plus sign on the button colour.
      Remplir(c, b, selection ? FCouleursBoutons[0] : FCouleursBoutons[6]);
      const TColor marque = selection ? FCouleurSelection : FCouleursBoutons[7];
      const int32_t m = std::max(1, pas / 4), cx = b.Left + pas / 2, cy = b.Top + pas / 2;
      Remplir(c, Rect(b.Left + m, cy, b.Right - m, cy + 1), marque);
      Remplir(c, Rect(cx, b.Top + m, cx + 1, b.Bottom - m), marque);
    }
    r.Right = b.Right + ecart;
  }
  return r;
}

int32_t TQuorlinListe::BoutonCumulAuX(const TypeInfoCumul& ACumul, int32_t X, TypeBoutonCumul& ABouton) {
  const int32_t pas = PasIndentationCumul(true), ecart = ZoomerAuDPI(2);
  int32_t gauche = GetIndentationCumul(ACumul) + pas + ecart;
  for (size_t i = 0; i < ACumul.BoutonsCumul.size(); ++i) {
    if (X >= gauche && X < gauche + pas) {
      ABouton = ACumul.BoutonsCumul[i];
      return int32_t(i);
    }
    gauche += pas + ecart;
  }
  return -1;
}

int32_t TQuorlinListe::LargeurPictosCellule(const TypeInfosCell& ACell) {
  const size_t n = ACell.FLeftElementInfos.size() + ACell.FRightElementInfos.size() + ACell.FCenterElementInfos.size();
  if (n == 0) return 0;
  return int32_t(n) * (TaillePicto() + Marge2()) + Marge4();
}

} // namespace Quorlin
