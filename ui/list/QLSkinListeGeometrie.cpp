// Where every cell of the grid lies: extents with zoom and title heights,
// the layout for a client size, cells and pixels, scrolling, the wheel,
// the zoom and the grid's timers.
#include "ui/list/QLSkinListe.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/I_ActionCommande.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// The original platform's Round: halves to the even neighbour.
int32_t Arrondi(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

// Heights before DPI and zoom, which the caller applies. Any setting other than 0 and 1 gives 26,
// so an unexpected value acts as the largest size rather than failing.
int32_t HauteurTailleLignes(uint8_t ATailleLignes) {
  switch (ATailleLignes) {
    case 0: return 18;
    case 1: return 22;
    default: return 26;
  }
}

// The size of the lists' cells at zoom level 1.
int32_t TaillePoliceDeBase() { return ::Quorlin::GetTaillePolice(GetNiveauTaillePolice(), TypeFontName::fontDefault); }

} // namespace

// ---------------------------------------------------------------------------
// Extents

int32_t TQuorlinListe::GetColWidth(int32_t ACol) const {
  // Both bounds are tested because FColWidths may be shorter than FColCount: a column without its
  // own entry takes the default width, and so does an index outside the grid. The width comes back
  // as stored; no zoom ratio is applied here, unlike the row heights.
  if (!FColWidths.empty() && ACol >= 0 && ACol < FColCount && ACol < int32_t(FColWidths.size()))
    return FColWidths[size_t(ACol)];
  return FDefaultColWidth;
}

// The stored height, before zoom and before the search hides anything. GetRowHeight and the
// position cache both build on it, so a rule added to one of them has to be added to the other.
int32_t TQuorlinListe::GetRowHeightBrute(int32_t ARow) const {
  if (!FRowHeights.empty() && ARow >= 0 && ARow < FRowCount && ARow < int32_t(FRowHeights.size()))
    return FRowHeights[size_t(ARow)];
  return FDefaultRowHeight;
}

// Halves go to the even neighbour: with a ratio of 1.25, a height of 18 gives 22.5 and so 22,
// while 22 gives 27.5 and so 28.
int32_t TQuorlinListe::Zoomer(int32_t AValeur) const { return Arrondi(AValeur * RatioZoomVertical); }

int32_t TQuorlinListe::ZoomerAuDPI(int32_t AValeur) const {
  TRetenuesExport& r = FRetenuesExport;
  // Outside an export the current DPI is asked on each call. During one, the DPI held in
  // FRetenuesExport replaces it.
  if (!r.Actif) return Arrondi(ValeurPourDPI(AValeur, GetDPICourant()) * RatioZoomVertical);
  // An export asks the same margins for every cell.
  if (r.Valeur != AValeur || r.Ratio != RatioZoomVertical) {
    // A memory of one entry: asking again for the same value at the same ratio costs no
    // conversion. Dpi is not part of the test, so it has to stay the same for as long as a kept
    // result can be reused.
    r.Valeur = AValeur;
    r.Ratio = RatioZoomVertical;
    r.Resultat = Arrondi(ValeurPourDPI(AValeur, r.Dpi) * RatioZoomVertical);
  }
  return r.Resultat;
}

// True when the title rows still have the standard height, which lets GetRowHeight replace it with
// the title heights. A single title row of another height makes the answer false for all of them,
// and so keeps the stored heights.
bool TQuorlinListe::TitresStandard() {
  if (Externe().HauteursTitresLibres()) return false;
  if (FRowHeights.empty()) return true;
  // The cap makes sizes 22 and 26 share a standard title height of 22; only the setting 0 gives a
  // lower one, 18. The comparison below is exact, so stored title heights must have come from the
  // same DPI conversion.
  const int32_t standard = ValeurPourDPI(std::min(22, HauteurTailleLignes(TailleLignes)), CurrentPPI());
  const bool creation = FOrvikOptions.Contient(TOrvikOption::AvecCreation);
  // The creation row, when there is one, is the last fixed row and does not count as a title:
  // three fixed rows with creation are two titles, rows 0 and 1.
  const int32_t titres = FFixedRows - (creation ? 1 : 0);
  for (int32_t r = 0; r < titres; ++r)
    if (GetRowHeightBrute(r) != standard) return false;
  return true;
}

// The height as laid out, zoom included. 0 means that the row takes no room at all, and the loops
// that add up rows then leave out its separating line too.
int32_t TQuorlinListe::GetRowHeight(int32_t ARow) {
  if (ARow < FFixedRows) {
    const bool creation = FOrvikOptions.Contient(TOrvikOption::AvecCreation);
    const int32_t titres = FFixedRows - (creation ? 1 : 0);
    if (ARow < titres && TitresStandard()) {
      // The cases go from the simplest layout to the least. With two titles and column groups, row
      // 0 takes HauteurTitre2 and row 1 HauteurTitre1. With two titles, no groups and a sort, row
      // 1 takes HauteurTitre1 while row 0 falls through to its stored height.
      if (titres == 1) return Zoomer(HauteurTitre1);
      if (titres == 2 && !GroupesColonnes.empty()) return Zoomer(ARow == 0 ? HauteurTitre2 : HauteurTitre1);
      if (Externe().NombreTris() > 0 && ARow == titres - 1) return Zoomer(HauteurTitre1);
    }
  } else {
    IListeExterne& e = Externe();
    // The search is asked about scrolled rows only, so titles and the creation row stay in place
    // while rows are filtered out.
    if (e.RechercheAffichee() && e.LigneMasqueeParRecherche(ARow)) return 0;
  }
  return Zoomer(GetRowHeightBrute(ARow));
}

// ---------------------------------------------------------------------------
// Row positions, kept between the changes that move them

void TQuorlinListe::AssurerCachePositions(int32_t ALigne) {
  IListeExterne& e = Externe();
  const bool recherche = e.RechercheAffichee();
  // Everything the sums depend on must be in this key. The row count and the stored heights are
  // not compared themselves, so a change to them has to show in FVersionLignes or clear
  // FCacheValide. The search generation counts as 0 while no search is shown, so that it cannot
  // force a rebuild then.
  const TCleCache cle{FVersionLignes, recherche ? e.GenerationRecherche() : 0, recherche, ALigne, RatioZoomVertical};
  if (FCacheValide && cle == FCleCache) return;
  const int32_t n = std::max(0, FRowCount - FFixedRows);
  // One entry more than there are scrolled rows: entry i is the sum before scrolled row i, and the
  // last entry is the total. A grid with no scrolled rows still has entry 0.
  FCumul.resize(size_t(n) + 1);
  FCumul[0] = 0;
  // GetRowHeight of a scrolled row, with the search asked once and the
  // zoom worked out once per run of equal heights.
  int32_t brute = FDefaultRowHeight, zoomee = Zoomer(brute);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t row = FFixedRows + i;
    int32_t h = 0;
    if (!recherche || !e.LigneMasqueeParRecherche(row)) {
      const int32_t b = GetRowHeightBrute(row);
      // The zoom is recalculated only when the stored height differs from the previous one, which
      // in a grid of equal rows means not at all inside the loop.
      if (b != brute) {
        brute = b;
        zoomee = Zoomer(b);
      }
      h = zoomee;
    }
    // A hidden row repeats the previous sum. Heights 20, 0, 20 with a line of 1 give 0, 21, 21,
    // 42, so the hidden row and the one after it start at the same place.
    FCumul[size_t(i) + 1] = FCumul[size_t(i)] + (h > 0 ? h + ALigne : 0);
  }
  FCleCache = cle;
  FCacheValide = true;
}

// Height + line of the scrolled rows before ARow (from FixedRows), rows past
// the last one at the default height.
int64_t TQuorlinListe::CumulLignes(int32_t ARow) {
  const int32_t i = ARow - FFixedRows;
  // The first scrolled row, and any fixed row passed by mistake, has nothing before it.
  if (i <= 0) return 0;
  // AssurerCachePositions must have run first: with FCumul still empty this would be -1 and the
  // reads below would fall outside the vector.
  const int32_t n = int32_t(FCumul.size()) - 1;
  if (i <= n) return FCumul[size_t(i)];
  const int32_t h = Zoomer(FDefaultRowHeight);
  // Beyond the end, the total is extended by default rows: with 10 scrolled rows, asking for index
  // 12 adds two default heights, each with the line width the cache was built for.
  return FCumul[size_t(n)] + int64_t(i - n) * (h > 0 ? h + FCleCache.Ligne : 0);
}

// The range includes ADebut and leaves out AFin; fixed rows are cut off its start. An empty range
// returns before the cache is touched. ALigne belongs to the cache key, so callers that alternate
// between two line widths rebuild all the sums each time.
int64_t TQuorlinListe::HauteurLignesDefilees(int32_t ADebut, int32_t AFin, int32_t ALigne) {
  ADebut = std::max(ADebut, FFixedRows);
  if (AFin <= ADebut) return 0;
  AssurerCachePositions(ALigne);
  return CumulLignes(AFin) - CumulLignes(ADebut);
}

// ---------------------------------------------------------------------------
// Layout

void TQuorlinListe::CalculerAxes(TListOrvikDrawInfo& AInfo, int32_t AWidth, int32_t AHeight, uint8_t AMode) {
  // AMode decides the side effects. 0 only measures, any other value also rewrites the display
  // rectangles of the columns, and 2 also holds the fixed bottom rows against the lower edge. The
  // fields are filled from left to right and top to bottom, each boundary being the start of the
  // next part.
  AInfo = TListOrvikDrawInfo();
  IListeExterne& e = Externe();
  const bool lignesVerticales =
      FOptions.Contient(TListOption::goFixedVertLine) || FOptions.Contient(TListOption::goVertLine);
  const bool lignesHorizontales =
      FOptions.Contient(TListOption::goFixedHorzLine) || FOptions.Contient(TListOption::goHorzLine);
  const int32_t lv = lignesVerticales ? FListLineWidth : 0;
  const int32_t lh = lignesHorizontales ? FListLineWidth : 0;
  // Mind the crossed names: EffectiveHorzLineWidth is the thickness of the vertical lines, a gap
  // along x, and EffectiveVertLineWidth that of the horizontal lines, a gap along y. Code that
  // works on columns must use the first, code that works on rows the second.
  AInfo.EffectiveHorzLineWidth = lv;
  AInfo.EffectiveVertLineWidth = lh;

  // Fixed right columns: all of them and the lines between them.
  const int32_t nbDroite = e.NombreColonnesFixesDroite();
  int32_t sommeDroite = 0;
  for (int32_t i = 0; i < nbDroite; ++i) sommeDroite += e.ColonneFixeDroite(i).ColWidth;
  // Three columns of 50 with lines of 1 make 152: two lines, with none after the last column.
  if (nbDroite >= 2) sommeDroite += (nbDroite - 1) * lv;
  AInfo.FSumFixedRight = sommeDroite;
  AInfo.ReinitialiserColonnes();
  AInfo.ReinitialiserRows();

  auto& cols = AInfo.FTabIndexCol;
  auto& rows = AInfo.FTabIndexRow;
  constexpr size_t gauche = size_t(TypePartieColonne::pcLeft), centre = size_t(TypePartieColonne::pcLeftCenter),
                   droite = size_t(TypePartieColonne::pcRight);
  constexpr size_t haut = size_t(TypePartieLigne::plTopFixed), milieu = size_t(TypePartieLigne::plTopFixedCenter),
                   bas = size_t(TypePartieLigne::plBottomFixed);
  constexpr size_t complet = size_t(TypeVisible::vComplete), partiel = size_t(TypeVisible::vPartielle);

  // Columns laid out for the display rectangles: column, left, right.
  struct TPlacee {
    TAbstractInfoColonne* Colonne;
    int32_t Gauche, Droite;
  };
  // The rectangles are gathered here and handed to the columns at the very end, once the old ones
  // have been cleared, and not at all in mode 0.
  std::vector<TPlacee> placees;
  auto placer = [&](int32_t ACol, int32_t AGauche, int32_t ADroite) {
    // An index without a column object still takes its width in the layout but gets no rectangle.
    if (TAbstractInfoColonne* c = Colonnes[ACol]) placees.push_back({c, AGauche, ADroite});
  };

  // A walk over columns from X: each one that fits sets its full and
  // partial indices and the full-visibility X; the first that overflows is
  // partly visible only when more than one line of it shows.
  const int32_t limiteX = AWidth - sommeDroite;
  auto parcourirColonnes = [&](int32_t ADebut, int32_t AFin, int32_t X, std::array<int32_t, 2>& AIndices) {
    for (int32_t c = ADebut; c < AFin; ++c) {
      const int32_t w = GetColWidth(c);
      if (X + w > limiteX) {
        // With a limit of 100 and lines of 1, a column of 50 starting at 60 shows 40 pixels and is
        // placed from 60 to 100. One starting at 99 would show a single pixel and is left out, and
        // the partial index stays on the column before it.
        if (limiteX - X > lv) {
          AIndices[partiel] = c;
          placer(c, X, limiteX);
        }
        // Returning the limit rather than X tells the caller that the width is used up: a further
        // walk from there finds no room for a column.
        return limiteX;
      }
      AIndices[complet] = AIndices[partiel] = c;
      placer(c, X, X + w);
      X += w + lv;
      AInfo.FullVisBoundaryX = X;
    }
    return X;
  };

  // Fixed columns.
  AInfo.FixedBoundaryX = parcourirColonnes(0, FFixedCols, 0, cols[gauche]);
  // Starting value for when no scrolled column shows. The centre's partial index then names a
  // fixed column, which is how XDebutSaisieCreation sees that the scrolled part is out of view.
  cols[centre][partiel] = cols[gauche][partiel];

  int32_t y = 0;
  for (int32_t r = 0; r < FFixedRows; ++r) {
    const int32_t h = GetRowHeight(r);
    // A row of height 0 brings no line, the same rule as in PositionLigne and in the position
    // cache; the three must agree or cells and lines would drift apart.
    if (h > 0) y += h + lh;
  }
  AInfo.FixedBoundaryY = y;
  // Fixed rows are counted as fully shown whatever AHeight is; unlike the fixed columns they are
  // never cut.
  rows[haut][complet] = rows[haut][partiel] = FFixedRows - 1;

  AInfo.ListHeight = AHeight;
  AInfo.ListWidth = AWidth;
  AInfo.ListBoundaryX = AInfo.FixedBoundaryX;
  // The walk over the fixed columns has set this field as well. Cleared here, it stays 0 unless a
  // scrolled column fits completely.
  AInfo.FullVisBoundaryX = 0;
  AInfo.FullVisBoundaryY = 0;
  // The first scrolled column counts as complete even when it is wider than the window.
  // MontrerCellule then finds it visible and does not try to scroll further for it.
  cols[centre][complet] = FTopLeft.X;

  // Scrolled columns, when every fixed one fits.
  if (cols[gauche][partiel] == cols[gauche][complet])
    AInfo.ListBoundaryX = parcourirColonnes(FTopLeft.X, FColCount, AInfo.ListBoundaryX, cols[centre]);

  // Fixed right columns, the first one at the far right.
  AInfo.CoinFixeDroitX = AInfo.ListBoundaryX + sommeDroite;
  {
    // Placed from the corner towards the left: with the cells ending at 400 and two columns of 50
    // with a line of 1, the corner is at 501, the first column lies from 451 to 501 and the second
    // from 400 to 450.
    int32_t d = AInfo.CoinFixeDroitX;
    bool premiere = true;
    for (int32_t i = 0; i < nbDroite; ++i) {
      const TypeFixedRightCol f = e.ColonneFixeDroite(i);
      if (!f.InfoColonne) continue;
      // The line is taken off before each column except the first one placed, which touches the
      // corner.
      if (!premiere) d -= lv;
      const int32_t g = d - f.ColWidth;
      if (g < AInfo.ListBoundaryX) {
        if (AInfo.ListBoundaryX - g > lh) {
          cols[droite][partiel] = i;
          placees.push_back({f.InfoColonne, AInfo.ListBoundaryX, d});
        }
        break;
      }
      cols[droite][complet] = cols[droite][partiel] = i;
      placees.push_back({f.InfoColonne, g, d});
      d = g;
      premiere = false;
    }
  }

  // Scrolled rows, then the fixed bottom rows.
  AInfo.ListBoundaryY = AInfo.FixedBoundaryY;
  // Same rule as for the columns: the top row counts as complete even if it is taller than the
  // room left.
  rows[milieu][complet] = FTopLeft.Y;
  const int32_t nbBas = e.NombreLignesFixesBas();
  int32_t sommeBas = 0;
  for (int32_t i = 0; i < nbBas; ++i) sommeBas += e.LigneFixeBas(i).RowHeight;
  if (nbBas >= 2) sommeBas += (nbBas - 1) * lh;
  AInfo.FSumFixedBottom = sommeBas;
  // Kept at 0 or more, so that a window lower than its bottom rows does not give a negative limit.
  const int32_t limiteY = std::max(0, AHeight - sommeBas);
  y = AInfo.ListBoundaryY;
  for (int32_t r = FTopLeft.Y; r < FRowCount; ++r) {
    const int32_t h = GetRowHeight(r);
    // Rows hidden by the search never become an index, so the last complete row is one that can be
    // seen, unless it is still the starting value.
    if (h <= 0) continue;
    if (y + h > limiteY) {
      if (limiteY - y > lh) rows[milieu][partiel] = r;
      y = limiteY;
      break;
    }
    rows[milieu][complet] = rows[milieu][partiel] = r;
    // With no fixed bottom rows, nothing follows the last row and its line is not counted, so the
    // drawn area ends with the cell itself.
    const bool derniere = r == FRowCount - 1 && nbBas == 0;
    y += h + (derniere ? 0 : lh);
    AInfo.FullVisBoundaryY = y;
  }
  AInfo.ListBoundaryY = y;

  if (nbBas == 0) {
    AInfo.CoinFixeDroitY = AInfo.ListBoundaryY;
  } else {
    // With a height of 300, bottom rows of 20 and cells ending at 120, mode 2 moves the boundary
    // to 280, and the bottom rows lie against the lower edge. In the other modes they start at
    // 120, right under the cells.
    if (AMode == 2) AInfo.ListBoundaryY = std::max(AHeight - sommeBas, AInfo.ListBoundaryY);
    const int32_t limiteBas = std::min(AInfo.ListBoundaryY + sommeBas, AHeight);
    int32_t b = AInfo.ListBoundaryY;
    for (int32_t i = 0; i < nbBas; ++i) {
      const int32_t h = e.LigneFixeBas(i).RowHeight;
      if (b + h > limiteBas) {
        if (limiteBas - b > lh) rows[bas][partiel] = i;
        b = limiteBas;
        break;
      }
      rows[bas][complet] = rows[bas][partiel] = i;
      b += h;
      if (i < nbBas - 1) b += lh;
    }
    AInfo.CoinFixeDroitY = b;
  }

  if (AMode != 0) {
    // All rectangles are emptied before the placed ones are set: ColonneEnX and
    // XDebutSaisieCreation take an empty rectangle to mean that the column is out of view, and one
    // left from an earlier layout would deceive them.
    for (TAbstractInfoColonne* c : ColonnesOrdreCreation) c->SetDisplayRect(TRect());
    for (int32_t i = 0; i < nbDroite; ++i)
      if (TAbstractInfoColonne* c = e.ColonneFixeDroite(i).InfoColonne) c->SetDisplayRect(TRect());
    for (const TPlacee& p : placees) p.Colonne->SetDisplayRect(Rect(p.Gauche, 0, p.Droite, Height()));
  }
}

// Mode 2, so each call also rewrites the display rectangles of the columns, even when it is made
// merely to find a cell under the mouse.
void TQuorlinListe::CalculerDrawInfo(TListOrvikDrawInfo& AInfo) { CalculerAxes(AInfo, Width(), Height(), 2); }

// Refreshes the kept layout. DetecterBordTaille, ZoneDuPoint and XDebutSaisieCreation read it
// without recalculating, so it has to be refreshed after a change of size, scroll or extents
// before they are called.
void TQuorlinListe::CalculerDisposition() { CalculerDrawInfo(StructPaint.FDrawInfo); }

// Counts one column past the last complete one, at its full width. With no fixed columns, columns
// of 100, lines of 1 and columns 0 to 2 complete, the result is 404 and not 303, as long as a
// fourth column exists.
int32_t TQuorlinListe::LargeurColonnesVisibles(const TListOrvikDrawInfo& AInfo) const {
  int32_t l = AInfo.FixedBoundaryX;
  const int32_t fin =
      std::min(FColCount - 1, AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete) + 1);
  for (int32_t c = FTopLeft.X; c <= fin; ++c) l += GetColWidth(c) + AInfo.EffectiveHorzLineWidth;
  return l;
}

// The bottom of the titles without the line under them. A title of 22 and a creation row of 18
// with lines of 1 put FixedBoundaryY at 42: less 1 is 41, less 19 is 22, the bottom of the title.
int32_t TQuorlinListe::LimiteTitres(const TListOrvikDrawInfo& AInfo) {
  int32_t y = AInfo.FixedBoundaryY - AInfo.EffectiveVertLineWidth;
  if (FOrvikOptions.Contient(TOrvikOption::AvecCreation) && FFixedRows > 0)
    y -= GetRowHeight(FFixedRows - 1) + AInfo.EffectiveVertLineWidth;
  return y;
}

// Where entry in the creation row starts, in pixels from the left. 0 is returned whenever no
// usable column is in view. Apart from the check box case, the answer depends on the last kept
// layout.
int32_t TQuorlinListe::XDebutSaisieCreation() {
  if (AvecColonneCoche && PremiereColonneCreation < 2) {
    // The check box column is column 0; once it has been scrolled away it no longer pushes the
    // entry to the right.
    if (FColCount == 0 || (FFixedCols == 0 && FTopLeft.X != 0)) return 0;
    return GetColWidth(0) + FListLineWidth;
  }
  if (PremiereColonneCreation < 1 || PremiereColonneCreation > FColCount - 1) return 0;
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  if (info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle) < FFixedCols) return 0;
  int32_t c = PremiereColonneCreation;
  // If the wanted column has been scrolled off to the left, entry starts at the first scrolled
  // column in view.
  if (c >= FFixedCols && c < FTopLeft.X) c = FTopLeft.X;
  // A column the last layout did not place has an empty display rectangle.
  TAbstractInfoColonne* colonne = Colonnes[c];
  if (!colonne || colonne->DisplayRect().IsEmpty()) return 0;
  return colonne->DisplayRect().Left;
}

// Both values are at least 1, so a page step always moves. With a first index of 5 and a last
// complete one of 9, the result is 4 columns and 5 rows: the last complete column is not counted,
// the last complete row is.
TListCoord TQuorlinListe::PagesVisibles(const TListOrvikDrawInfo& AInfo) const {
  return {std::max(1, AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete) - FTopLeft.X),
          std::max(1, AInfo.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete) - FTopLeft.Y + 1)};
}

// ---------------------------------------------------------------------------
// Cells and pixels

int32_t TQuorlinListe::PositionColonne(int32_t ACol, const TListOrvikDrawInfo& AInfo, bool ACoupe) const {
  const int32_t l = AInfo.EffectiveHorzLineWidth;
  int32_t x, debut;
  if (ACol < FFixedCols) {
    x = 0;
    debut = 0;
  } else if (ACol < FTopLeft.X) {
    // 0 serves both as the left edge and as the answer for a column out of view. RectangleGrille
    // relies on this second meaning, so another value for it would break the tests there.
    return 0;
  } else {
    x = ACol < FColCount ? AInfo.FixedBoundaryX : AInfo.CoinFixeDroitX;
    debut = FTopLeft.X;
  }
  for (int32_t c = debut; c < ACol; ++c) {
    x += GetColWidth(c) + l;
    // When cutting, the walk stops as soon as it leaves the drawn cells, which also spares it the
    // remaining columns of a wide grid.
    if (ACoupe && x > AInfo.ListBoundaryX) return 0;
  }
  return x;
}

// Fixed rows are added up one by one, scrolled rows come from the sums kept in the cache, so a
// distant row costs no more than a near one. As for columns, 0 also means out of view.
int32_t TQuorlinListe::PositionLigne(int32_t ARow, const TListOrvikDrawInfo& AInfo, bool ACoupe) {
  const int32_t l = AInfo.EffectiveVertLineWidth;
  if (ARow < FFixedRows) {
    int32_t y = 0;
    for (int32_t r = 0; r < ARow; ++r) {
      const int32_t h = GetRowHeight(r);
      if (h > 0) y += h + l;
      if (ACoupe && y > AInfo.ListHeight) return 0;
    }
    return y;
  }
  if (ARow < FTopLeft.Y) return 0;
  if (ARow == FTopLeft.Y) return AInfo.FixedBoundaryY;
  AssurerCachePositions(l);
  // Difference of two sums: with the fixed part ending at 42, 210 before ARow and 105 before the
  // top row, the row starts at 147. When cutting, the 64-bit value is compared before it is
  // narrowed.
  const int64_t y = AInfo.FixedBoundaryY + CumulLignes(ARow) - CumulLignes(FTopLeft.Y);
  if (ACoupe && y > AInfo.ListHeight) return 0;
  return int32_t(y);
}

void TQuorlinListe::RectangleGrille(const TRect& ABox, TRect& ARect, bool AAvecLigne, bool ACoupe,
                                    const TListOrvikDrawInfo& AInfo) {
  // ABox holds column and row indices, both ends included, not pixels. ARect is left untouched
  // when nothing is in view, so the caller must pass an empty one.
  int32_t gauche = ABox.Left, haut = ABox.Top, droite = ABox.Right, bas = ABox.Bottom;
  const int32_t dernierePartielle = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  const int32_t derniereColonne = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete);
  const int32_t derniereLigne = AInfo.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  if (ACoupe && (gauche > dernierePartielle + 1 || haut > derniereLigne + 1)) return;

  // A box that begins among the columns scrolled away is shortened to the first one in view; one
  // that lies wholly among them leaves ARect as it was. The rows follow the same rule further
  // down.
  if (gauche >= FFixedCols && gauche < FTopLeft.X) {
    if (droite < FTopLeft.X) return;
    gauche = FTopLeft.X;
  }
  if (droite > derniereColonne) {
    droite = derniereColonne == FColCount - 1 ? derniereColonne : derniereColonne + 1;
    // The column after the last complete one may not start inside the drawn cells. Position 0
    // reveals this, and the box then ends one column earlier.
    if (PositionColonne(droite, AInfo, ACoupe) == 0) --droite;
  }
  if (haut >= FFixedRows && haut < FTopLeft.Y) {
    if (bas < FTopLeft.Y) return;
    haut = FTopLeft.Y;
  }
  // Here ACoupe matters: without it, the box keeps its true last row, even far below the window.
  if (ACoupe && bas > derniereLigne) {
    bas = derniereLigne == FRowCount - 1 ? derniereLigne : derniereLigne + 1;
    if (PositionLigne(bas, AInfo, ACoupe) == 0) --bas;
  }

  ARect.Left = PositionColonne(gauche, AInfo, ACoupe);
  int32_t x = PositionColonne(droite, AInfo, ACoupe);
  // 0 is taken as out of view and replaced by the left side. When it is a real 0, the left side is
  // 0 as well, so nothing changes.
  if (x == 0) x = ARect.Left;
  ARect.Right = x + GetColWidth(droite) + (AAvecLigne ? AInfo.EffectiveHorzLineWidth : 0);
  ARect.Top = PositionLigne(haut, AInfo, ACoupe);
  int32_t y = PositionLigne(bas, AInfo, ACoupe);
  if (y == 0) y = ARect.Top;
  // The height comes from GetRowHeight, so the rectangle of a single row hidden by the search has
  // no height and is empty.
  ARect.Bottom = y + GetRowHeight(bas) + (AAvecLigne ? AInfo.EffectiveVertLineWidth : 0);
  if (ACoupe) {
    ARect.Bottom = std::min(ARect.Bottom, AInfo.ListHeight);
    ARect.Right = std::min(ARect.Right, AInfo.ListWidth);
  }
}

// A box with its ends reversed gives an empty rectangle. A full layout is calculated for each
// call; where one is already at hand, CellRectDansInfo avoids repeating it for every cell.
TRect TQuorlinListe::BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool ACoupe) {
  TRect r;
  if (ARight < ALeft || ABottom < ATop) return r;
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  RectangleGrille(Rect(ALeft, ATop, ARight, ABottom), r, false, ACoupe, info);
  return r;
}

TRect TQuorlinListe::CellRect(int32_t ACol, int32_t ARow, bool ACoupe) {
  return BoxRect(ACol, ARow, ACol, ARow, ACoupe);
}

TRect TQuorlinListe::CellRectDansInfo(int32_t ACol, int32_t ARow, const TListOrvikDrawInfo& AInfo, bool ACoupe) {
  TRect r;
  // -1 is what CoordDepuisPoint gives for no cell, so its result can be passed on without a test.
  if (ACol == -1 || ARow == -1) return r;
  RectangleGrille(Rect(ACol, ARow, ACol, ARow), r, false, ACoupe, AInfo);
  return r;
}

TRect TQuorlinListe::CellRectEcran(int32_t ACol, int32_t ARow, bool ACoupe) {
  TRect r = CellRect(ACol, ARow, ACoupe);
  const TPoint o = ClientOrigin();
  r.Offset(o.X, o.Y);
  return r;
}

TListCoord TQuorlinListe::CoordDepuisPoint(int32_t X, int32_t Y, const TListOrvikDrawInfo& AInfo) {
  // The result is either a whole cell or -1 for both parts, never a column without a row. Points
  // right of ListBoundaryX, including those over the fixed right columns, give no cell.
  TListCoord r{-1, -1};
  if (X >= 0 && X <= AInfo.ListBoundaryX) {
    const int32_t l = AInfo.EffectiveHorzLineWidth;
    int32_t debut, fin, x;
    if (X < AInfo.FixedBoundaryX) {
      debut = 0;
      fin = FFixedCols - 1;
      x = 0;
    } else {
      debut = FTopLeft.X;
      fin = FColCount - 1;
      x = AInfo.FixedBoundaryX;
    }
    for (int32_t c = debut; c <= fin; ++c) {
      x += GetColWidth(c) + l;
      // The line after a column belongs to that column: with no fixed columns, widths of 100 and
      // lines of 1, X = 100 still falls in the first column and X = 101 in the second.
      if (X < x) {
        r.X = c;
        break;
      }
    }
  }
  if (r.X != -1) r.Y = LigneAuY(Y, AInfo);
  if (r.X == -1 || r.Y == -1) return {-1, -1};
  return r;
}

TListCoord TQuorlinListe::MouseCoord(int32_t X, int32_t Y) {
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  return CoordDepuisPoint(X, Y, info);
}

// AEtat tells what was found: 0 nothing, 1 the lower edge of a row, 2 the right edge of a column.
// AIndice is that row or column and APosition the pixel of its edge. Columns are tried before
// rows, against the last kept layout.
void TQuorlinListe::DetecterBordTaille(int32_t X, int32_t Y, uint8_t& AEtat, int32_t& AIndice, int32_t& APosition) {
  AEtat = 0;
  AIndice = -1;
  APosition = 0;
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  TListOptions options = FOptions;
  // In the designer, columns can be resized whatever the options say; the change is made to a
  // local copy.
  if (ComponentState().Contient(csDesigning)) options.Inclure(TListOption::goColSizing);
  const bool colonnes = options.Contient(TListOption::goColSizing);
  const bool lignes = options.Contient(TListOption::goRowSizing);
  if (!colonnes && !lignes) return;
  const int32_t lv = info.EffectiveHorzLineWidth, lh = info.EffectiveVertLineWidth;
  const int32_t limite = info.ListBoundaryX + lv;

  // The creation row is left out of the sensitive area, so a click on its cells is not taken for a
  // column edge.
  const int32_t basTitres =
      FOrvikOptions.Contient(TOrvikOption::AvecCreation) ? LimiteTitres(info) : info.FixedBoundaryY;
  if (X > 0 && X < limite && colonnes && Y < basTitres) {
    // A thin line gets a band of 10 pixels around it: with a line of 1 the shift is 4, so an edge
    // at 100 answers from 96 to 105.
    const int32_t bande = std::max(10, lv);
    const int32_t decalage = lv < 10 ? (10 - lv) / 2 : 0;
    const bool defilees = X > info.FixedBoundaryX;
    const int32_t debut = defilees ? FTopLeft.X : 0, fin = defilees ? FColCount - 1 : FTopLeft.X - 1;
    int32_t x = defilees ? info.FixedBoundaryX : 0;
    for (int32_t c = debut; c <= fin; ++c) {
      x += GetColWidth(c);
      int32_t bord = x, gaucheBande = x - decalage;
      const bool derniere = x > limite;
      if (derniere) {
        // Cut by the edge of the drawn cells: the band just inside it.
        bord = info.ListBoundaryX;
        gaucheBande = limite - bande;
      }
      if (X >= gaucheBande && X < gaucheBande + bande) {
        // Fixed columns start as refused and scrolled ones as accepted; the external list receives
        // that answer by reference and can change it either way.
        bool accepte = c >= FFixedCols;
        Externe().SurAutoriserChangerTailleColonne(c, accepte);
        if (accepte) {
          AEtat = 2;
          AIndice = c;
          APosition = bord;
        }
        // The search ends even when the resize was refused, so a neighbouring edge is not offered
        // instead.
        return;
      }
      if (derniere) break;
      x += lv;
    }
  }

  if (Y > info.FixedBoundaryY && lignes && X < info.FixedBoundaryX) {
    // Same principle as for columns with 7 pixels: a line of 1 gives a shift of 3, and the band
    // runs from 3 above the edge to 3 below. It is active over the fixed columns only.
    const int32_t bande = std::max(7, lh);
    const int32_t decalage = lh < 7 ? (7 - lh) / 2 : 0;
    int32_t y = info.FixedBoundaryY;
    for (int32_t r = FTopLeft.Y; r < FRowCount && y <= ClientHeight(); ++r) {
      const int32_t h = GetRowHeight(r);
      y += h;
      const int32_t hautBande = y - decalage;
      if (Y >= hautBande && Y < hautBande + bande) {
        AEtat = 1;
        AIndice = r;
        APosition = y;
        return;
      }
      if (h > 0) y += lh;
    }
  }
}

// Two bits that add up: 0 over the cells, 1 to the right of them, 2 below, 3 in the corner beyond
// both. The boundaries themselves still count as cells.
uint8_t TQuorlinListe::ZoneDuPoint(TPoint APoint) const {
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  const bool droite = APoint.X > info.ListBoundaryX, dessous = APoint.Y > info.ListBoundaryY;
  return uint8_t((droite ? 1 : 0) + (dessous ? 2 : 0));
}

TAbstractInfoColonne* TQuorlinListe::ColonneEnX(int32_t X) const {
  for (TAbstractInfoColonne* c : Colonnes) {
    // The right side is excluded and the rectangles do not cover the lines, so a point on a line
    // between two columns finds none, whereas CoordDepuisPoint gives the column before the line.
    const TRect& r = c->DisplayRect();
    if (!r.IsEmpty() && X >= r.Left && X < r.Right) return c;
  }
  return nullptr;
}

// ---------------------------------------------------------------------------
// Scrolling

TListCoord TQuorlinListe::CalculerTopLeftMax(TListCoord ACellule, const TListOrvikDrawInfo& AInfo) {
  // Finds the first column and row that leave ACellule fully in view as the last one, by walking
  // back from it until the room is used up. A cell too large for the window is its own answer.
  TListCoord r = ACellule;
  {
    const int32_t l = AInfo.EffectiveHorzLineWidth;
    // One line is added because the last column needs none after it: 201 pixels hold two columns
    // of 100 with a line of 1, since 202 goes to 101 and then to exactly 0.
    int32_t x = AInfo.ListWidth - AInfo.FSumFixedRight + l;
    for (int32_t c = ACellule.X; c >= FFixedCols; --c) {
      x -= GetColWidth(c) + l;
      if (x < AInfo.FixedBoundaryX) break;
      r.X = c;
    }
  }
  {
    const int32_t l = AInfo.EffectiveVertLineWidth;
    int32_t y = AInfo.ListHeight - AInfo.FSumFixedBottom + l;
    for (int32_t rr = ACellule.Y; rr >= FFixedRows; --rr) {
      const int32_t h = GetRowHeight(rr);
      // Hidden rows use no room, so the walk passes over them and more rows fit.
      if (h > 0) y -= h + l;
      if (y < AInfo.FixedBoundaryY) break;
      r.Y = rr;
    }
  }
  return r;
}

void TQuorlinListe::MontrerCellule(TListCoord ACellule) {
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  // Fixed cells are always in place; asking for one brings the first scrolled column or row into
  // view instead.
  ACellule.X = std::max(ACellule.X, FFixedCols);
  ACellule.Y = std::max(ACellule.Y, FFixedRows);
  const int32_t derniereColonne = info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete);
  const int32_t derniereLigne = info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete);
  if (ACellule.X >= FTopLeft.X && ACellule.X <= derniereColonne && ACellule.Y >= FTopLeft.Y &&
      ACellule.Y <= derniereLigne)
    return;
  const TListCoord ancien = FTopLeft;
  // Calculated from the old layout, before FTopLeft changes. A cell beyond the right or lower side
  // becomes the last in view, one before the first becomes the first, so the grid moves no further
  // than needed.
  const TListCoord max = CalculerTopLeftMax(ACellule, info);
  Update();
  if (ACellule.X < FTopLeft.X)
    FTopLeft.X = ACellule.X;
  else if (ACellule.X > derniereColonne)
    FTopLeft.X = max.X;
  if (ACellule.Y < FTopLeft.Y)
    FTopLeft.Y = ACellule.Y;
  else if (ACellule.Y > derniereLigne)
    FTopLeft.Y = max.Y;
  TopLeftDeplace(ancien);
}

// The position is taken as given, without limits; DefilerVersPoint, for one, limits it with
// BornerCoord first. An unchanged position triggers neither painting nor notification.
void TQuorlinListe::DeplacerTopLeft(int32_t ALeft, int32_t ATop) {
  if (ALeft == FTopLeft.X && ATop == FTopLeft.Y) return;
  const TListCoord ancien = FTopLeft;
  FTopLeft = {ALeft, ATop};
  TopLeftDeplace(ancien);
}

// FTopLeft already holds the new position here, and AOld the previous one. TopLeftMoved gets both,
// and TopLeftChanged comes last, after the repaint has been requested.
void TQuorlinListe::TopLeftDeplace(const TListCoord& AOld) {
  TopLeftMoved(AOld, FTopLeft);
  Invalidate();
  TopLeftChanged();
}

void TQuorlinListe::SetCourante(int32_t ACol, int32_t ARow) {
  // A cell outside the grid is ignored without notice and the current one kept. Nothing is
  // scrolled or repainted here.
  if (ACol < 0 || ACol >= FColCount || ARow < 0 || ARow >= FRowCount) return;
  FCol = ACol;
  FRow = ARow;
}

void TQuorlinListe::Initialiser() {
  if (FEnDestruction || ComponentState().Contient(csDestroying)) return;
  // The current cell goes back to the start only if the grid was scrolled. In a grid with fixed
  // rows alone, SetCourante refuses the target, so FTopLeft moves but the current cell does not.
  if (FTopLeft.X != FFixedCols || FTopLeft.Y != FFixedRows) {
    FTopLeft = {FFixedCols, FFixedRows};
    SetCourante(FFixedCols, FFixedRows);
    TopLeftChanged();
  }
  ReinitialiserRecherche();
}

void TQuorlinListe::ReinitialiserRecherche() {
  ResultatRecherche = {};
  // Noted before the text is cleared, since it decides whether there is a timer to stop and a
  // display to refresh.
  const bool affiche = !TexteRecherche.empty();
  TexteRecherche.clear();
  if (affiche) {
    KillTimer(cTimerRecherche);
    AfficherBitmap();
  }
  EtatRecherche = 0;
}

void TQuorlinListe::BornerCoord(TListCoord& ACoord, int32_t AMinCol, int32_t AMinRow, int32_t AMaxCol,
                                int32_t AMaxRow) {
  // std::clamp needs its lower limit not to exceed the upper one. In an empty grid the maximum can
  // fall below the minimum, for example 0 against 1; it is then raised to 1 and the minimum wins.
  ACoord.X = std::clamp(ACoord.X, AMinCol, std::max(AMinCol, AMaxCol));
  ACoord.Y = std::clamp(ACoord.Y, AMinRow, std::max(AMinRow, AMaxRow));
}

void TQuorlinListe::SetRectsClignotants(const std::vector<TRect>& ARects) {
  if (!FRectsClignotants.empty()) {
    KillTimer(cTimerClignotement);
    // With no new rectangles, no later step will draw over the old dashes, so a repaint is needed
    // to remove them.
    if (ARects.empty()) Invalidate();
  }
  FRectsClignotants = ARects;
  if (!FRectsClignotants.empty()) DemarrerClignotement();
}

// Stops the movement only: the rectangles stay in FRectsClignotants, and DemarrerClignotement can
// resume with them.
void TQuorlinListe::ArreterClignotement() { KillTimer(cTimerClignotement); }

void TQuorlinListe::DemarrerClignotement() {
  // Half the character height, so the characters must have been measured before; Minuterie uses
  // twice this length as the period of the pattern.
  FLongueurTiret = HauteurCaractere / 2;
  SetTimer(cTimerClignotement, 40);
}

void TQuorlinListe::DemarrerSuiviSouris() {
  DessinTemporaireAffiche = true;
  SetTimer(cTimerSuiviSouris, 150);
}

// The picture is about to cover the window again: whatever the overlay
// showed is forgotten with it.
void TQuorlinListe::EffacerSurvol() {
  ReinitialiserSurvol();
  SurvolDessine = false;
  ControleSurvole = nullptr;
  ZoneHtmlSurvolee = nullptr;
  RectSurvol = TRect();
}

// Moves by at most one column and one row per call; the scrolling timer repeats it for as long as
// a drag lasts.
void TQuorlinListe::DefilerVersPoint(TPoint AClient) {
  TListOrvikDrawInfo info;
  CalculerDrawInfo(info);
  const int32_t dpi = CurrentPPI();
  const TRect zone = Rect(0, 0, info.ListBoundaryX + GetSystemMetricsForDpi(SM_CXVSCROLL, dpi),
                          info.ListBoundaryY + GetSystemMetricsForDpi(SM_CYHSCROLL, dpi));
  const TRect cellules = Rect(info.FixedBoundaryX, info.FixedBoundaryY, info.ListBoundaryX, info.ListBoundaryY);
  // Two cases leave the grid still: a point over the scrolled cells, and one beyond the strip, as
  // wide as a scroll bar, around them. Over the fixed cells, the grid scrolls back.
  if (!zone.Contains(AClient) || cellules.Contains(AClient)) return;
  TListCoord t = FTopLeft;
  const bool derniereCoupee =
      info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete) < FColCount - 1;
  // No sideways movement when every column is in view and the first one is in its place.
  if (derniereCoupee || FTopLeft.X > FFixedCols) {
    if (AClient.X < info.FixedBoundaryX)
      --t.X;
    else if (AClient.X >= info.ListBoundaryX)
      ++t.X;
  }
  if (AClient.Y < info.FixedBoundaryY)
    --t.Y;
  else if (AClient.Y >= info.ListBoundaryY)
    ++t.Y;
  // The limit is the position that shows the last cell, so dragging cannot scroll into the void
  // past the end.
  const TListCoord max = CalculerTopLeftMax({FColCount - 1, FRowCount - 1}, info);
  BornerCoord(t, FFixedCols, FFixedRows, max.X, max.Y);
  if (!(t == FTopLeft)) DeplacerTopLeft(t.X, t.Y);
}

void TQuorlinListe::Minuterie(uint32_t AId) {
  switch (AId) {
    case cTimerSuiviSouris: {
      const TPoint p = ScreenToClient(GetCursorPos());
      // The position is polled on every tick. While the cursor is inside nothing happens; once it
      // is out, the hover state is cleared before the picture is shown again, so that the refresh
      // finds nothing hovered.
      if (ClientRect().Contains(p)) return;
      EffacerSurvol();
      AfficherBitmap();
      Externe().SourisQuitteGrille(p);
      return;
    }
    case cTimerClignotement: {
      // The phase does not advance during these states, so the dashes resume where they stopped.
      if (PeintureSuspendue || (EtatGrille >= 1 && EtatGrille <= 5) || !HandleAllocated() || CanvasPeinture) return;
      // A dash and a gap of equal length: with FLongueurTiret at 8, the phase runs from 0 to 15
      // and starts again.
      if (++FPhaseClignotement >= 2 * FLongueurTiret) FPhaseClignotement = 0;
      DessinerRectsClignotants();
      return;
    }
    case cTimerDefilement: {
      const uint8_t etat = EtatGlisser();
      if (etat == 0 || etat == 5) return;
      DefilerVersPoint(ScreenToClient(GetCursorPos()));
      return;
    }
    case cTimerRecherche:
      ReinitialiserRecherche();
      AfficherBitmap();
      return;
    default: THerite::Minuterie(AId);
  }
}

// ---------------------------------------------------------------------------
// The wheel

bool TQuorlinListe::MolettePreliminaire(TShiftState AShift, TPoint AMousePos, bool ABas, bool& AReponse) {
  // Returns true when the wheel step is settled, with AReponse as the value the caller must
  // return; false leaves the step to the grid. An open drop-down list uses up the step by closing,
  // and the grid stays where it is.
  if (FLienListeDeroulante && FLienListeDeroulante->DroppedDown()) {
    FLienListeDeroulante->Hide();
    AReponse = false;
    return true;
  }
  const bool traite = ABas ? THerite::DoMouseWheelDown(AShift, AMousePos) : THerite::DoMouseWheelUp(AShift, AMousePos);
  // During editing the grid does not scroll under the editor, even if the inherited handling did
  // nothing; the reply is then false.
  if (traite || EditionEnCours) {
    AReponse = traite;
    return true;
  }
  return false;
}

bool TQuorlinListe::DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) {
  bool reponse = false;
  if (MolettePreliminaire(AShift, AMousePos, true, reponse)) return reponse;
  if (AShift.Contient(ssCtrl)) {
    ChangerZoom(-1);
  } else if (Externe().BarreVerticaleVisible()) {
    TListOrvikDrawInfo info;
    CalculerDrawInfo(info);
    // The layout is calculated afresh, as the last possible top row depends on the height and on
    // the rows the search hides.
    if (FTopLeft.Y < CalculerTopLeftMax({FColCount - 1, FRowCount - 1}, info).Y) SetTopRow(FTopLeft.Y + 1);
  }
  // True even at the last row, where nothing moved.
  return true;
}

bool TQuorlinListe::DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) {
  bool reponse = false;
  if (MolettePreliminaire(AShift, AMousePos, false, reponse)) return reponse;
  if (AShift.Contient(ssCtrl)) {
    ChangerZoom(+1);
  } else if (Externe().BarreVerticaleVisible()) {
    // Going up needs no layout: the limit is simply the first scrolled row.
    if (FTopLeft.Y > FFixedRows) SetTopRow(FTopLeft.Y - 1);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Zoom

int32_t TQuorlinListe::TaillePolice() const {
  // Each zoom level adds one to the base size, and level 1 adds nothing: a base of 9 gives 11 at
  // level 3.
  return TaillePoliceDeBase() + FNiveauZoom - 1;
}

void TQuorlinListe::AppliquerPoliceNormale() {
  TFont* f = GetCanvasDessin()->Font();
  f->SetStyle({});
  f->SetSize(TaillePolice());
}

void TQuorlinListe::AppliquerPoliceGrasse() {
  TFont* f = GetCanvasDessin()->Font();
  f->SetStyle({fsBold});
  f->SetSize(TaillePolice());
}

// Leaves the drawing canvas in the normal font. FNiveauZoom must be up to date first, as the size
// comes from it through TaillePolice.
void TQuorlinListe::MesurerCaractere() {
  AppliquerPoliceNormale();
  const TSize t = GetCanvasDessin()->TextExtent(u"0");
  LargeurCaractere = t.cx;
  HauteurCaractere = t.cy;
}

void TQuorlinListe::CalculerRatiosZoom() {
  TCanvas* c = GetCanvasDessin();
  TFont* f = c->Font();
  f->SetStyle({});
  f->SetSize(TaillePoliceDeBase());
  const TSize a = c->TextExtent(u"0");
  f->SetSize(TaillePolice());
  const TSize b = c->TextExtent(u"0");
  // If the text could not be measured, the former ratios stay, which avoids a division by zero.
  if (a.cy <= 0 || a.cx <= 0) return;
  // The ratio comes from measured text, not from font sizes: a character 15 high that becomes 18
  // gives 1.2, and a row of 20 then becomes 24. The cells thus grow as the text really does.
  RatioZoomVertical = double(b.cy) / a.cy;
  RatioZoomHorizontal = RatioZoomVertical * b.cx / a.cx;
  ExtentsModifies();
}

bool TQuorlinListe::ZoomPossible() {
  IListeExterne& e = Externe();
  return ZoomAutorise && !e.AvecExportMultiListes() && e.BarreVerticaleDefilante();
}

void TQuorlinListe::ReinitialiserZoom(bool ARepeindre) {
  IListeExterne& e = Externe();
  if (IActionCmd* b = e.BoutonInterne(u"ZoomMoins")) b->SetEnabled(false);
  if (IActionCmd* b = e.BoutonInterne(u"ZoomPlus")) b->SetEnabled(true);
  // The buttons are set even when the level is already 1; the rest would change nothing then.
  if (FNiveauZoom == 1) return;
  FNiveauZoom = 1;
  CacheGlyphes.clear();
  // The order counts: the level is set first because the measurement uses it, and the threshold
  // below comes after because it needs the new character height.
  MesurerCaractere();
  RatioZoomVertical = RatioZoomHorizontal = 1.0;
  ExtentsModifies();
  SeuilHauteurZoom = (MargeCellule() + HauteurCaractere) * 2;
  if (ARepeindre) Invalidate();
}

void TQuorlinListe::ChangerZoom(int32_t ADelta) {
  if (ZoomPossible()) {
    if (FNiveauZoom == 1) ReinitialiserZoom(false);
    const int32_t niveau = std::clamp(FNiveauZoom + ADelta, 1, cNiveauZoomMax);
    IListeExterne& e = Externe();
    if (IActionCmd* b = e.BoutonInterne(u"ZoomMoins")) b->SetEnabled(niveau > 1);
    if (IActionCmd* b = e.BoutonInterne(u"ZoomPlus")) b->SetEnabled(niveau < cNiveauZoomMax);
    // At either end of the range a further step changes nothing, so the costly recalculation is
    // skipped.
    if (niveau != FNiveauZoom) {
      FNiveauZoom = niveau;
      CacheGlyphes.clear();
      // After the new level, which it reads through TaillePolice, and before the realignment, so
      // that the latter finds the new ratios in place.
      CalculerRatiosZoom();
      e.RealignerApresZoom();
      Invalidate();
    }
  }
  // Done even when zooming is not possible, so any call closes an open drop-down list.
  if (FLienListeDeroulante && FLienListeDeroulante->DroppedDown()) FLienListeDeroulante->Hide();
}

} // namespace Quorlin
