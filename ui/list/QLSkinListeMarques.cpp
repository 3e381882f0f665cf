// Marks the paint draws for the selection in each selected row's leading
// cell, and the type-ahead box drawn over the window.
#include "foundation/OptionsLibrairies.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/listvalues/ParseurListe.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeMetaCellules.h"

#include <algorithm>
#include <set>

namespace Quorlin {

namespace {

// Passed to RemplirRectTransparent for the wash over the leading cell; the edge strip painted
// after it takes the same colour through a solid brush.
constexpr uint8_t KOpaciteMarque = 30;

} // namespace

// The leading cell is in the last fixed column, or in the first scrolled column when none is
// fixed. Its left edge is moved to 0, so with three fixed columns the rectangle runs from the
// list's edge to the right side of column 2.
TRect TQuorlinListe::RectCelluleTete(int32_t ARow) const {
  const int32_t col = FFixedCols > 0 ? FFixedCols - 1 : LeftCol();
  TMetaInfosCell* m = MetaCelluleDeCellule({col, ARow});
  // An empty rectangle tells the caller that the row has no initialised, laid-out cell to mark.
  if (!m || !m->FInitialized || m->FCellRect.IsEmpty()) return TRect();
  TRect r = m->FCellRect;
  r.Left = 0;
  return r;
}

void TQuorlinListe::DessinerMarquesSelection() {
  if (CanvasExport || FOrvikOptions.Contient(TOrvikOption::AvecSelectionFixedCol) || Externe().ModeTableur()) return;
  // A set keeps one entry per row: several selected cells in one row would otherwise lay the
  // translucent wash several times and darken it.
  std::set<int32_t> lignes;
  if (FOptions.Contient(TListOption::goCellSelect)) {
    for (const TListCoord& c : CellulesSelectionnees) lignes.insert(c.Y);
  } else {
    // Selected rows are numbered from 1 after the fixed rows, so with two fixed rows the value 1
    // becomes grid row 2, the first one below them.
    for (size_t i = 0; i < size_t(LignesSelectionnees.Nombre()); ++i)
      lignes.insert(int32_t(LignesSelectionnees[i]) + FFixedRows - 1);
  }
  TCanvas& c = *GetCanvasDessin();
  const int32_t epaisseur = 2;
  for (int32_t row : lignes) {
    const TRect r = RectCelluleTete(row);
    if (r.IsEmpty()) continue;
    RemplirRectTransparent(c, KOpaciteMarque, r, clNone, FCouleurSelection);
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(FCouleurSelection);
    // The strip is two pixels wide on the cell's right edge; the max keeps it inside a cell
    // narrower than that.
    c.FillRect(Rect(std::max(r.Left, r.Right - epaisseur), r.Top, r.Right, r.Bottom));
  }
}

// The font is set first because the arrow height and the tag size are both measured with it. A
// candidate with a negative row, or whose cell has no rectangle, gets no frame, only the tag.
void TQuorlinListe::DessinerBoiteRecherche() {
  TCanvas& f = *GetCanvasControle();
  f.Font()->SetName(Font()->Name());
  f.Font()->SetSize(TaillePolice() + 2);
  f.Font()->SetStyle({fsBold});
  const TColor selection = CouleurSelection();
  const int32_t hauteurTexte = std::max(1, f.TextHeight(TexteRecherche));
  TRect boite;
  const TListCoord c = CandidatRecherche;
  const TRect cellule = c.Y >= 0 ? CellRect(c.X, c.Y) : TRect();
  if (!cellule.IsEmpty()) {
    f.Brush()->SetStyle(bsClear);
    f.Pen()->SetStyle(psSolid);
    f.Pen()->SetWidth(2);
    f.Pen()->SetColor(selection);
    f.Rectangle(cellule);
    // The visible part of the rows the candidate was sought in.
    const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
    const int32_t derniereVisible = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vPartielle);
    // The searched range is cut to the rows on view: rows 5 to 200, with 40 at the top and 60 the
    // last visible, give 40 to 60. If nothing remains, the box stays on the candidate's cell.
    const int32_t haut = std::max(PremiereLigneRecherche, TopRow());
    const int32_t bas = std::min(DerniereLigneRecherche, derniereVisible);
    const TRect rHaut = CellRect(c.X, haut), rBas = CellRect(c.X, bas);
    boite = cellule;
    if (haut <= bas && !rHaut.IsEmpty() && !rBas.IsEmpty()) {
      boite = Rect(rHaut.Left - 2, rHaut.Top - 2, rHaut.Right + 1, rBas.Bottom + 1);
      f.Pen()->SetWidth(1);
      f.Pen()->SetColor(GetCouleurTexteContrastee(selection));
      f.Rectangle(boite);
      const int32_t x = boite.Left + 2;
      // An arrow is drawn only at an end of the range that is on view; a missing arrow means the
      // range goes on past that edge.
      if (PremiereLigneRecherche >= TopRow())
        DessinerFleche(f, x, boite.Top, hauteurTexte, FlecheBas, selection, selection);
      if (DerniereLigneRecherche <= derniereVisible)
        DessinerFleche(f, x, boite.Bottom - hauteurTexte, hauteurTexte, FlecheHaut, selection, selection);
    }
  }
  // The tag: the typed text and, for the structure spy, how it was found.
  String methode;
  if (OptionsLibrairies.EspionStructureQuorlin) {
    if (EtatRecherche == 1) methode = NomValeur(TypeMethodeParseur::apStartsWith);
    else if (EtatRecherche == 2) methode = u"Code externe produit";
  }
  const String texte = methode.empty() ? TexteRecherche : TexteRecherche + u" " + methode;
  const int32_t marge = Marge4();
  const TSize t = f.TextExtent(texte);
  const int32_t largeur = t.cx + 2 * marge, hauteur = t.cy + marge;
  TRect tag;
  String affiche = texte;
  if (boite.IsEmpty()) {
    // With no box to sit beside, the tag goes to the top right corner, and starts at 0 if it is
    // wider than the window.
    tag = Bounds(std::max(0, ClientWidth() - largeur - marge), 0, largeur, hauteur);
  } else {
    tag = Bounds(boite.Right + 2, boite.Top, largeur, hauteur);
    // The tag moves to the left only if it overflows on the right and fits there. With a width of
    // 300, a box from 200 to 280 and a tag of 60, the right side would end at 342, so it takes 138
    // to 198.
    if (tag.Right > ClientWidth() && boite.Left - 2 - largeur >= 0) {
      tag = Bounds(boite.Left - 2 - largeur, boite.Top, largeur, hauteur);
      // On the left side the order is reversed, so that the typed text stays next to the box.
      if (!methode.empty()) affiche = methode + u" " + TexteRecherche;
    }
  }
  // An exact find is green; nothing found, red.
  const TColor fond = cellule.IsEmpty() ? GetCouleurRouge(false) : GetCouleurVerte(false);
  f.Brush()->SetStyle(bsSolid);
  f.Brush()->SetColor(fond);
  f.FillRect(tag);
  f.Font()->SetColor(GetCouleurTexteContrastee(fond));
  f.Brush()->SetStyle(bsClear);
  f.TextOut(tag.Left + marge, tag.Top + marge / 2, affiche);
}

} // namespace Quorlin
