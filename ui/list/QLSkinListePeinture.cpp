// The paint of the grid: each paint lays the visible cells out into their
// layouts, draws them into the off-screen picture, then copies the picture
// onto the window in one go.  Temporary drawings (a sizing line, a moved
// column's image, dashed outlines) go over the window only, never into the
// picture, and the next copy of the picture takes them away.
#include "ui/list/QLSkinListePeintureInterne.h"

#include "foundation/OptionsLibrairies.h"
#include "ui/base/QLDessinMarques.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLGDIPlus.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/I_GestionCacheImages.h"
#include "ui/controls/QLSmartSearchRecherche.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {


// The smart pointer FPeinture frees the paint state through this deleter. It is defined where
// TEtatPeinture is a complete type, because a delete through an incomplete type would not run its
// destructor.
void TQuorlinListe::TDetruireEtatPeinture::operator()(TEtatPeinture* AEtat) const { delete AEtat; }

// The paint state is created by the first call that needs it. The picture stays owned by
// FPeinture, so callers use the pointer and never free it.
TBitmap* TQuorlinListe::BitmapHorsEcran() {
  if (!FPeinture) FPeinture.reset(new TEtatPeinture);
  return FPeinture->Bitmap.get();
}

TCanvas* TQuorlinListe::GetCanvasControle() {
  // Called for its side effect: it creates FPeinture, which the next line dereferences.
  BitmapHorsEcran();
  if (!FPeinture->Fenetre) FPeinture->Fenetre = std::make_unique<TCanvasFenetre>(this);
  return FPeinture->Fenetre.get();
}

// Does nothing until a window canvas exists, and does not create one. After a resize the canvas is
// told of the new size before it is invalidated.
void TQuorlinListe::InvaliderFenetre(bool ARedimensionnee) {
  if (!FPeinture || !FPeinture->Fenetre) return;
  if (ARedimensionnee) FPeinture->Fenetre->Redimensionner();
  FPeinture->Fenetre->Invalider();
}

// Empties a list of bare pointers; the documents themselves are not deleted here.
void TQuorlinListe::OublierDocumentsHtml() {
  if (FPeinture) FPeinture->DocumentsHtml.clear();
}

// Puts the grid's font on the drawing canvas. While an export is active, FRetenuesExport remembers
// what was set, so that the next cell can leave early instead of setting the same font again.
void TQuorlinListe::AppliquerPoliceDessin() {
  TCanvas& c = *GetCanvasDessin();
  TRetenuesExport& r = FRetenuesExport;
  // The cells of an export each ask for the font that is already there.
  const int32_t taille = TaillePolice();
  // Both fonts are compared by version number, the canvas by address, and the size and pixels per
  // inch by value. One difference is enough to set the font again, for instance after a cell has
  // changed the canvas font and its version moved.
  if (r.Actif && r.CanvasPolice == &c && r.VersionPolice == c.Font()->Version() &&
      r.VersionPoliceGrille == Font()->Version() && r.TaillePolice == taille &&
      r.PppPolice == c.Font()->PixelsPerInch())
    return;
  c.Font()->SetName(Font()->Name());
  AppliquerPoliceNormale();
  if (!r.Actif) return;
  r.CanvasPolice = &c;
  // Read after the font has been set: the two calls above may move the version themselves, and an
  // earlier value would then make the next comparison fail every time.
  r.VersionPolice = c.Font()->Version();
  r.VersionPoliceGrille = Font()->Version();
  r.TaillePolice = taille;
  r.PppPolice = c.Font()->PixelsPerInch();
}

const std::vector<THtmlDocument*>& TQuorlinListe::DocumentsHtml() const {
  // A const method cannot create the paint state, so an empty static list gives the returned
  // reference something lasting to refer to.
  static const std::vector<THtmlDocument*> aucun;
  return FPeinture ? FPeinture->DocumentsHtml : aucun;
}



// ---------------------------------------------------------------------------
// The trace of the paint procedures

void TQuorlinListe::DebutProcPeinture(const char16_t* ANom) {
  // The depth rises with each nested procedure, but a name is recorded only at depth 0. If A calls
  // B, the depth goes 1, 2, 1, 0 and only A enters ProcsPeinture. Each start needs its matching
  // FinProcPeinture, or later outermost names are lost.
  if (!DebugProcsPeinture) return;
  if (ProfondeurProcs == 0) ProcsPeinture.emplace_back(ANom);
  ++ProfondeurProcs;
}

void TQuorlinListe::FinProcPeinture() {
  // The switch is not tested here, so a trace turned off halfway still unwinds. The guard keeps
  // the depth from going negative when the matching start was not counted.
  if (ProfondeurProcs > 0) --ProfondeurProcs;
}

// ---------------------------------------------------------------------------
// Hint regions

void TQuorlinListe::EnregistrerHint(const String& ATexte, const TRect& ARect, bool APicto) {
  // A capture puts nothing on the window, so it must not leave hint regions behind; an empty text
  // has nothing to show.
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
  // The font is set before the new capturing canvas is built over the picture's canvas.
  AppliquerPoliceDessin();
  // Assigning to the slot destroys a capturing canvas already there. A caller that must keep the
  // earlier one moves it out first, as TCapturePassage does.
  CanvasExport = std::make_unique<TCanvasExportCSV>(*BitmapHorsEcran()->Canvas(), Marge4(), Marge2(), AMode);
  return CanvasExport.get();
}

// The pointer that CreerCanvasExport returned is dangling after this call.
void TQuorlinListe::LibererCanvasExport() { CanvasExport.reset(); }

void TQuorlinListe::PreparerCelluleExport(const TRect& ARect) {
  // Outside a capture this does nothing, so the measuring and collecting loops can call it without
  // a test of their own.
  if (CanvasExport) CanvasExport->PrepareNextCellExportCSV(ARect);
}

void TQuorlinListe::EtendreZoneExport(const TRect& ARect) {
  if (CanvasExport) CanvasExport->UpdateRect(ARect);
}

} // namespace Quorlin

namespace Quorlin {

using namespace PeintureListe;

namespace {

// Fixed cells: gdFixed and gdNotEditable.
const TListOrvikDrawState KEtatFixe{TOrvikDrawState::gdFixed, TOrvikDrawState::gdNotEditable};

bool AvecBord(const TypeCellBorders& ABords, TypeCellBorder ABord) { return ABords.Contient(ABord); }

} // namespace

// ---------------------------------------------------------------------------
// The paint

void TQuorlinListe::Paint() {
  // Fetched first because the call creates FPeinture->Fenetre, which the next line dereferences.
  TCanvas& fenetre = *GetCanvasControle();
  FPeinture->Fenetre->Peindre(*Canvas(), [this] {
    EffacerSurvol();
    // Step 0 lets a handler take over the drawing. When it stops the grid here, step 2 is not
    // announced either, but the picture is still copied to the window with whatever it holds.
    if (!DemanderEtape(0)) {
      DessinerGrille();
      // With the paint suspended DessinerGrille returns at once and the picture keeps its last
      // content; the outer list must not draw over that a second time.
      if (!PeintureSuspendue) Externe().DessinerApresGrille(*BitmapHorsEcran()->Canvas());
      DemanderEtape(2);
    }
    AfficherBitmap();
  });
  (void)fenetre;
  THerite::Paint();
}

// The result is the reverse of the handler's flag: true means that the handler asked to stop.
// Without a handler it is false and the drawing goes on.
bool TQuorlinListe::DemanderEtape(int32_t AEtape) {
  if (!SurEtapeDessin) return false;
  bool continuer = true;
  SurEtapeDessin(this, AEtape, continuer);
  return !continuer;
}

void TQuorlinListe::AfficherBitmap() {
  TCanvas& fenetre = *GetCanvasControle();
  // The copy covers the window from its top-left corner, which is what removes a sizing line or a
  // moved column's image.
  fenetre.Draw(0, 0, *FPeinture->Bitmap);
  // Cleared here, so a temporary drawing must set the flag after calling this method, not before.
  DessinTemporaireAffiche = false;
  // The type-ahead box over the picture, never in it.
  if (!TexteRecherche.empty() && EtatRecherche != 0) DessinerBoiteRecherche();
}

void TQuorlinListe::DisposerPourPeinture() {
  // The order counts: the band matrix is computed from the layout in FDrawInfo. BordsColonnes
  // fills FTabConsignes, which CalculerMetaInfos later reads by grid column.
  CalculerDisposition();
  BordsColonnes();
  CalculerMatriceCadrans(StructPaint, StructPaint.FDrawInfo);
}

// Paints into the off-screen picture only. The layout comes first, then the reset of what the last
// paint left (meta-cells, widgets, hints), the background, the layout pass, the drawing pass and
// what surrounds the cells. An exception clears the paint flags before it goes on to the caller.
void TQuorlinListe::DessinerGrille() {
  if (PeintureSuspendue) return;
  IListeExterne& e = Externe();
  DisposerPourPeinture();
  // Runs after the layout because it walks the displayed rows counted in StructPaint. The passes
  // below rely on it: a meta-cell they do not fill must be invalid, or it would be drawn with its
  // old content.
  InvaliderMetaInfos();
  // Counts paints entered while another is still running; the end of a paint sets the count back
  // to 0.
  if (PeintureEnCours) ++ReentreesPeinture;
  PeintureEnCours = true;
  TBitmap& bitmap = *BitmapHorsEcran();
  TCanvas& c = *GetCanvasDessin();
  try {
    // Kept for the whole paint, as CalculerMetaInfos gives this colour to every selected central
    // cell.
    FCouleurSelection = CouleurSelection();
    MotsRecherche.clear();
    const String recherche = e.TexteRechercheIntelligente();
    // Cuts the search text at spaces and drops empty pieces. With two spaces in "ab  cd", the cuts
    // fall at 2 and 3: "ab" is kept, the empty piece at 3 is skipped, and "cd" is taken from 4 to
    // the end.
    for (size_t debut = 0; debut < recherche.size();) {
      size_t fin = recherche.find(u' ', debut);
      if (fin == String::npos) fin = recherche.size();
      if (fin > debut) MotsRecherche.push_back(NormaliserPourRecherche(StringView(recherche).substr(debut, fin - debut)));
      debut = fin + 1;
    }
    // The widgets: shown again by the cells that hold them.
    const TPoint origine = ClientToScreen(Point(0, 0));
    // The three groups are those DessinerMetaInfos redraws after the main cells, the fixed right
    // columns and the bottom rows.
    for (int32_t g = 0; g < 3; ++g) {
      TListeDrawControls& l = ControlesDessines(g);
      // Walked from the end because the loop can remove the current widget, which then only
      // concerns positions already visited. The test comes before the decrement, so the unsigned
      // index stops at 0 without wrapping.
      for (size_t i = l.Count(); i-- > 0;) {
        TDrawControl* w = l[i];
        w->SetOrigineEcran(origine);
        // These widgets keep their visible state from one paint to the next; only their screen
        // origin is brought up to date.
        if (w->Etats.Contient(edToujoursDirect)) continue;
        // PlacerBoutonsDebugHtml creates new buttons at each paint, so those of the previous one
        // are removed rather than hidden; otherwise they would pile up.
        if (OptionsLibrairies.debug && dynamic_cast<THtmlDebugButton*>(w)) {
          l.Supprimer(w);
          continue;
        }
        w->SetVisible(false);
      }
    }
    CanvasPeinture = nullptr;
    FPeinture->DocumentsHtml.clear();
    // Hint regions belong to one paint: the cells register theirs again as they are drawn.
    HintsDessines.clear();
    e.AfficherInfos();
    // An empty rectangle means no creation row. DessinerAutourDesCellules sets it again when the
    // option is on, and LegendeCreation refuses a rectangle without height.
    StructPaint.FRectClickCreation = TRect();
    MesurerCaractere();
    const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
    // The picture is at least as wide as the window, and wider when the visible columns need it: a
    // client width of 800 with 950 pixels of columns gives 950. Both sizes stay within 0 to 65535.
    const int32_t largeur = std::clamp(std::max(ClientWidth(), LargeurColonnesVisibles(info)), 0, 65535);
    const int32_t hauteur = std::clamp(ClientHeight(), 0, 65535);
    // A capture draws nothing: the picture stays as it was.
    if (!EstEnExport()) {
      // Compared first, so that the picture is resized only when its size is wrong. An empty
      // client area still gets one pixel each way.
      if (bitmap.Width() != largeur || bitmap.Height() != hauteur)
        bitmap.SetSize(std::max(largeur, 1), std::max(hauteur, 1));
      // The whole picture is cleared, since cells that are not laid out draw nothing and would let
      // the previous paint show through.
      Remplir(c, Rect(0, 0, bitmap.Width(), bitmap.Height()), FCouleurFond);
    }
    // Step 1 comes between the background and the cells: a handler that stops here leaves only the
    // cleared background, and nothing is laid out.
    if (!DemanderEtape(1)) {
      // Each call needs the one before: the drawing pass reads the filled meta-cells, and the
      // surroundings take their rectangles from them and go over the cells.
      CalculerMetaInfos(info);
      DessinerMetaInfos();
      DessinerAutourDesCellules(info);
    }
  } catch (...) {
    // Without this reset, one failed paint would leave the grid marked as painting, and
    // DessinerRectsClignotants would return early from then on.
    PeintureEnCours = false;
    ReentreesPeinture = 0;
    DessinerCadreEdition();
    c.Brush()->SetColor(FCouleurFond);
    throw;
  }
  PeintureEnCours = false;
  ReentreesPeinture = 0;
  DessinerCadreEdition();
  c.Brush()->SetColor(FCouleurFond);
}

// Runs after the cells, so what it draws lies over them: background beyond the last cell,
// separators, creation row, title rules, sort marks, selection frame and column highlights.
void TQuorlinListe::DessinerAutourDesCellules(const TListOrvikDrawInfo& AInfo) {
  IListeExterne& e = Externe();
  TCanvas& c = *GetCanvasDessin();
  // The names cross: lv is the gap between two columns, where vertical lines go, and comes from
  // EffectiveHorzLineWidth; lh is the gap between two rows and comes from EffectiveVertLineWidth.
  const int32_t lv = AInfo.EffectiveHorzLineWidth, lh = AInfo.EffectiveVertLineWidth;
  const int32_t largeurVisible = LargeurColonnesVisibles(AInfo);
  const int32_t finX = AInfo.CoinFixeDroitX, finY = AInfo.CoinFixeDroitY;
  // What lies beyond the cells keeps the background.
  // (Right of the fixed right columns too, which end the layout.)
  if (finX < ClientWidth()) Remplir(c, Rect(std::max(largeurVisible, finX), 0, ClientWidth(), finY), FCouleurFond);
  // Starts below the line that closes the last row, so that line is not erased.
  if (finY < ClientHeight()) Remplir(c, Rect(0, finY + lh, ClientWidth(), ClientHeight()), FCouleurFond);
  auto ligne = [&](int32_t X1, int32_t Y1, int32_t X2, int32_t Y2, TColor ACouleur) {
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(std::max(1, FListLineWidth));
    c.Pen()->SetColor(ACouleur);
    c.MoveTo(X1, Y1);
    c.LineTo(X2, Y2);
  };
  if (AvecColonneCoche && FColCount > 0) {
    // The separator stands just after the checkbox column: a width of 24 and a line of 1 give 25,
    // or 24 when the outer list asks for the shifted line.
    const int32_t x = GetColWidth(0) + FListLineWidth - (e.LigneCocheDecalee() ? 1 : 0);
    ligne(x, 0, x, ClientHeight(), FCouleurLignes);
  }
  // An index of 0 or more means that at least one fixed bottom row shows, if only in part; without
  // one there is no boundary to draw.
  if (AInfo.GetIndexRow(TypePartieLigne::plBottomFixed, TypeVisible::vPartielle) >= 0)
    ligne(0, AInfo.ListBoundaryY, ClientWidth(), AInfo.ListBoundaryY, FCouleurLignes);
  if (AInfo.GetIndexCol(TypePartieColonne::pcRight, TypeVisible::vPartielle) >= 0)
    ligne(AInfo.ListBoundaryX, AInfo.FixedBoundaryY, AInfo.ListBoundaryX, finY, FCouleurLignes);
  if (FOrvikOptions.Contient(TOrvikOption::AvecCreation)) {
    // Set before the row is drawn, because DessinerLigneCreation finds its place through this
    // field. The code below then adjusts it through a reference, so the stored click zone follows
    // what is painted.
    StructPaint.FRectClickCreation = RectLibelleCreation();
    if (ModeEdition != 4) DessinerLigneCreation();
    TRect& clic = StructPaint.FRectClickCreation;
    // When entry does not start at the left edge, the part before it goes back to the background.
    // The click zone then begins one line width earlier, where that part ends.
    if (PremiereColonneCreation > 0 || AvecColonneCoche) {
      const int32_t x = clic.Left - lv;
      Remplir(c, Rect(0, clic.Top, std::max(0, x), clic.Bottom), FCouleurFond);
      clic.Left = x;
    }
    const int32_t derniere = AInfo.GetIndexCol(TypePartieColonne::pcRight, TypeVisible::vPartielle);
    if (derniere >= 0) {
      // With fixed right columns the click zone stops at the first of them, and the creation row
      // over those columns is filled with the background. Row 0 will do for both reads, as only
      // the horizontal edges are used.
      TMetaInfosCell* premiere = nullptr;
      TMetaInfosCell* fin = nullptr;
      if (LireMetaCellule({IndiceMetaColonneDroite(0), 0}, premiere) == 2 &&
          LireMetaCellule({IndiceMetaColonneDroite(derniere), 0}, fin) == 2) {
        clic.Right = premiere->FCellRect.Left;
        Remplir(c, Rect(clic.Right, clic.Top, std::max(premiere->FCellRect.Right, fin->FCellRect.Right), clic.Bottom),
                FCouleurFond);
      }
    }
  }
  c.Brush()->SetStyle(bsClear);
  if (OptionsLibrairies.debug) PlacerBoutonsDebugHtml();
  c.Pen()->SetWidth(1);
  // False when the only fixed row is the creation row. One fixed row with AvecCreation has no
  // title to underline; two fixed rows have one.
  const bool titres = FFixedRows > 0 && !(FFixedRows == 1 && FOrvikOptions.Contient(TOrvikOption::AvecCreation));
  if (titres) {
    const int32_t y = LimiteTitres(AInfo);
    const int32_t epaisseur = std::max(1, ValeurAuDPI(1));
    if (Colonnes.EstVide()) {
      Remplir(c, Rect(0, y, largeurVisible, y + epaisseur), FCouleurRepere);
    } else {
      for (TAbstractInfoColonne* col : Colonnes) {
        const TRect d = col->DisplayRect();
        // An empty DisplayRect means the column has no place on the window at the moment, so it
        // gets no rule.
        if (!col->DrawTitleLine || d.IsEmpty()) continue;
        // Each rule runs over the line on both sides of its column, so that the rules of
        // neighbouring columns meet without a gap.
        Remplir(c, Rect(d.Left - lv, y, d.Right + lv, y + epaisseur), FCouleurRepere);
      }
    }
    DessinerMarquesTri(AInfo);
  }
  if (FOptions.Contient(TListOption::goCellSelect) && !CellulesSelectionnees.empty()) {
    // One frame surrounds all the selected cells on display, including unselected cells that lie
    // between them. Selected cells outside the layout are skipped, and without a displayed one
    // there is no frame.
    TRect cadre;
    bool premier = true;
    for (const TListCoord& s : CellulesSelectionnees) {
      TMetaInfosCell* m = MetaCelluleDeCellule(s);
      if (!m || !m->FInitialized) continue;
      // The first rectangle is taken as it is; a union with the initial empty one could pull the
      // frame to the origin.
      cadre = premier ? m->FCellRect : UnionRect(cadre, m->FCellRect);
      premier = false;
    }
    if (!premier) {
      c.Brush()->SetStyle(bsSolid);
      c.Brush()->SetColor(FCouleurRepere);
      c.FrameRect(cadre);
    }
  }
  DessinerMarquesSelection();
  // The highlight is translucent and comes last, so that it tints the cells and marks already
  // drawn.
  for (TAbstractInfoColonne* col : Colonnes)
    if (col->Highlighted && !col->DisplayRect().IsEmpty())
      RemplirRectTransparent(c, 30, col->DisplayRect(), clNone, GetCouleurSurlignage());
}

void TQuorlinListe::DessinerMarquesTri(const TListOrvikDrawInfo& AInfo) {
  IListeExterne& e = Externe();
  // The titles are in the last fixed row, or the one above it when the creation row takes the last
  // place. Two fixed rows with creation give row 0; one fixed row with creation gives -1, and
  // there is nothing to mark.
  int32_t rangTitre = FFixedRows - 1;
  if (FOrvikOptions.Contient(TOrvikOption::AvecCreation)) --rangTitre;
  if (rangTitre < 0) return;
  TCanvas& c = *GetCanvasDessin();
  const int32_t derniere = AInfo.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vPartielle);
  // The sort levels are 1 and 2, as the title click asks them.
  for (int32_t i = 1; i <= e.NombreTris(); ++i) {
    const int32_t numero = e.ColonneCurseurTri(i);
    // Zero or less means that this level has no sort column.
    if (numero <= 0) continue;
    // The displayed position counts from 1 and the grid column from 0. A position of 0 becomes -1
    // and falls to the search among the fixed right columns.
    const int32_t position = GetPositionAffichee(numero) - 1;
    TMetaInfosCell* m = nullptr;
    // Fixed columns qualify by their position alone, the others only when they lie between the
    // scroll position and the last column at least partly visible.
    if (position >= 0 && (position < FFixedCols || (position >= LeftCol() && position <= derniere))) {
      // Only a result of 2 is taken as a usable meta-cell; for another result the pointer is
      // dropped, so that no mark is drawn at a stale place.
      if (LireMetaCellule(CoordonneesMeta({position, rangTitre}), m) != 2) m = nullptr;
    } else {
      // Reached also by a column scrolled out of view. It matches no fixed right column, m stays
      // null and the mark is left out.
      const TAbstractInfoColonne* col = GetInfoColonne(numero);
      for (int32_t k = 0; col && k < e.NombreColonnesFixesDroite(); ++k)
        if (e.ColonneFixeDroite(k).InfoColonne == col && LireMetaCellule({IndiceMetaColonneDroite(k), rangTitre}, m) != 2)
          m = nullptr;
    }
    if (m) e.DessinerMarqueTri(i, c, m->FCellRect);
  }
}

void TQuorlinListe::PlacerBoutonsDebugHtml() {
  for (THtmlDocument* d : FPeinture->DocumentsHtml) {
    // A document without rectangles has no place where a button could go.
    if (d->Rects().empty()) continue;
    auto* b = Nouveau<THtmlDebugButton>(this, GetCanvasDessin(), GetCanvasControle(), false, crDefault);
    b->SetInfoChar(TypeInfoChar::CreateBasic(C_icon_bug, 255, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rGrand),
                   0, 0);
    b->Nom = u"DebugHtml";
    b->SetHint(u"Voir le source HTML de la cellule");
    b->Couleurs = TCtrlColors::CreateMulti(255, clWhite, clNone, clNone);
    // The button keeps a bare pointer to the document. While the debug option is on,
    // DessinerGrille removes the old buttons before it empties the document list.
    b->Document = d;
    b->OnClick = [this, b](TObjet*) { OnShowSourceButtonClick(b); };
    // The button is two units lower than a default row, and at least 1, before zooming: a height
    // of 20 gives 18, a height of 2 gives 1.
    const int32_t taille = ZoomerAuDPI(std::max(1, FDefaultRowHeight - 2));
    b->Height = uint32_t(taille);
    b->Width = uint32_t(taille);
    EnregistrerWidget(b, 0);
    b->SetPosition(d->Rects().front().TopLeft());
    b->SetVisible(true);
  }
}

// Resets every meta-cell of the displayed lines, also those beyond the displayed columns. The
// second bound covers a cache that has fewer lines than the layout counts.
void TQuorlinListe::InvaliderMetaInfos() {
  for (int32_t i = 0; i < StructPaint.FNbRowsVisible && i < int32_t(StructPaint.FMatricesInfosCells.size()); ++i) {
    TLigneMetaInfosCells& l = *StructPaint.FMatricesInfosCells[size_t(i)];
    l.InvaliderCumul();
    for (int32_t j = 0; j < l.Count(); ++j) l[j].Invalider();
  }
}

// ---------------------------------------------------------------------------
// The layout pass

void TQuorlinListe::RemplirMetaInfosCell(TMetaInfosCell& AMeta, const TRect& ARect, uint32_t ANumero,
                                         const TypeInfoCumul& ACumul, int32_t ACol, int32_t ARow,
                                         const TypeCellBorders& ABordures) {
  // The caller sets FInfoCol and FState beforehand: both are read below, and neither is reset
  // here.
  AMeta.FNumeroArticle = ANumero;
  AMeta.FCellRect = ARect;
  AMeta.FPositionCell = {ACol, ARow};
  AMeta.FInfosCell.Initialize();
  AMeta.FInfosCell.Borders = ABordures;
  // The defaults are applied before the column is asked and again after its answer, so that
  // whatever the answer leaves out still has a rectangle and a position.
  AMeta.FInfosCell.DefaultsProps(ARect, {ACol, ARow});
  // A copy for this cell: the column completes it below without touching the row's own
  // description.
  AMeta.FInfosCumul = ACumul;
  TAbstractInfoColonne* colonne = AMeta.FInfoCol;
  // A cell without a column stops here, with its defaults and no description.
  if (!colonne) return;
  // On a total row the column completes the total instead of describing a record. A refusal
  // empties the description, which would lose the borders and defaults, so both are set again.
  // CalculerMetaInfos may still ask for the ordinary description at the deepest level.
  if (AMeta.FInfosCumul.Initialized) {
    if (!CompleterInfoCumulColonne(colonne, AMeta.FInfosCumul, AMeta.FInfosCell, ACol)) AMeta.FInfosCell.Initialize();
    AMeta.FInfosCell.Borders = ABordures;
    AMeta.FInfosCell.DefaultsProps(ARect, {ACol, ARow});
    return;
  }
  // Raised only while the column's code runs. Both ways out lower it, or the grid would believe a
  // description is still being read after a failure.
  FLectureInfosEnCours = true;
  try {
    // The column receives a copy, so what it does to this state never reaches the meta-cell.
    TListOrvikDrawState etat = AMeta.FState;
    AMeta.FResultatGetInfosCell = colonne->GetInfosCell(ANumero, etat, AMeta.FInfosCell);
  } catch (...) {
    FLectureInfosEnCours = false;
    // A description cut short by an exception is dropped rather than left half filled.
    AMeta.FInfosCell.Initialize();
    throw;
  }
  FLectureInfosEnCours = false;
  if (AMeta.FResultatGetInfosCell) {
    AMeta.FInfosCell.DefaultsProps(ARect, {ACol, ARow});
    EtatsDessinCellule(AMeta.FInfosCell, AMeta.FState);
    if (AMeta.FInfosCell.NonEditable) AMeta.FState.Inclure(TOrvikDrawState::gdNotEditable);
  }
}

// Fills the meta-cells without painting. First come the grid's own cells, then the fixed right
// columns, the bottom rows and the corner where those meet; a last pass settles the borders
// between neighbours. Throughout, i and j are displayed line and column, and FListYToRow turns i
// into a grid row or the index of a bottom row.
void TQuorlinListe::CalculerMetaInfos(const TListOrvikDrawInfo& AInfo) {
  IListeExterne& e = Externe();
  TypeStructPaint& s = StructPaint;
  const TypeDelimiteurCadranMatrix& cadrans = s.FCadranMatrice;
  auto limite = [&](TypeCadranMatrix ACadran, TypeLimite AL) { return cadrans.GetLimite(ACadran, AL); };
  const int32_t lv = AInfo.EffectiveHorzLineWidth, lh = AInfo.EffectiveVertLineWidth;
  const bool fixesV = FOptions.Contient(TListOption::goFixedVertLine), fixesH = FOptions.Contient(TListOption::goFixedHorzLine);
  const bool normV = FOptions.Contient(TListOption::goVertLine), normH = FOptions.Contient(TListOption::goHorzLine);
  const int32_t hautFin = limite(TypeCadranMatrix::cmTopFixed, TypeLimite::lFin);
  const int32_t centreDebut = limite(TypeCadranMatrix::cmVertNormal, TypeLimite::lDebut);
  const int32_t centreFin = limite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin);
  const int32_t basDebut = limite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut);
  const int32_t basFin = limite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lFin);
  const int32_t gaucheFin = limite(TypeCadranMatrix::cmLeftFixed, TypeLimite::lFin);
  const int32_t normalFin = limite(TypeCadranMatrix::cmHorzNormal, TypeLimite::lFin);
  const int32_t droiteDebut = limite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
  const int32_t droiteFin = limite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin);
  // Either band can be absent, hence the larger of the two ends. With neither, the result is
  // negative and the column loops do not run.
  const int32_t derniereColonneMeta = std::max(gaucheFin, normalFin);
  const bool avecCreation = FOrvikOptions.Contient(TOrvikOption::AvecCreation);
  const int32_t xCreation = avecCreation ? XDebutSaisieCreation() : 0;
  auto meta = [&](int32_t I, int32_t J) -> TMetaInfosCell& { return (*s.FMatricesInfosCells[size_t(I)])[J]; };
  // Turns a displayed column into a grid column. With 2 fixed columns and LeftCol at 5, displayed
  // columns 0, 1, 2, 3 are grid columns 0, 1, 5, 6.
  auto grilleDeMeta = [&](int32_t J) { return J < FFixedCols ? J : J - FFixedCols + LeftCol(); };

  // The rows: positions of every line.
  std::vector<int32_t> hauts(size_t(s.FNbRowsVisible), 0), hauteurs(size_t(s.FNbRowsVisible), 0);
  {
    int32_t y = 0;
    // The position starts again at the boundary of each band instead of running on. A row of
    // height 0 takes no room for its line either: heights 20, 0, 20 with a line of 1 give tops 0,
    // 21, 21.
    for (int32_t i = 0; i < s.FNbRowsVisible; ++i) {
      if (i == centreDebut) y = AInfo.FixedBoundaryY;
      if (i == basDebut) y = AInfo.ListBoundaryY;
      const int32_t r = s.FListYToRow[size_t(i)];
      // In the bottom band r is an index among the bottom rows, so the height comes from the outer
      // list; GetRowHeight would read an unrelated grid row.
      const int32_t h = i >= basDebut && basDebut >= 0 ? e.LigneFixeBas(r).RowHeight : GetRowHeight(r);
      hauts[size_t(i)] = y;
      hauteurs[size_t(i)] = h;
      if (h > 0) y += h + lh;
    }
  }
  // The columns: left edge of every grid column laid out.
  auto gaucheColonne = [&](int32_t J) {
    int32_t x = 0;
    if (J < FFixedCols) {
      for (int32_t c = 0; c < J; ++c) x += GetColWidth(c) + lv;
    } else {
      // Scrolled columns are added up from the first displayed one. With FixedBoundaryX at 100, a
      // first width of 80 and a line of 1, the left edges are 100 and 181.
      x = AInfo.FixedBoundaryX;
      for (int32_t c = LeftCol(); c < grilleDeMeta(J); ++c) x += GetColWidth(c) + lv;
    }
    return x;
  };
  std::vector<int32_t> gauches(size_t(std::max(0, derniereColonneMeta + 1)), 0);
  for (int32_t j = 0; j <= derniereColonneMeta; ++j) gauches[size_t(j)] = gaucheColonne(j);

  auto consignes = [&](int32_t ACol) {
    // A column outside the border table gets all its borders.
    return ACol >= 0 && ACol < int32_t(s.FTabConsignes.size()) ? s.FTabConsignes[size_t(ACol)] : cToutesBordures;
  };
  // Meta-cells are reused, so the old widths and points are cleared before the new ones are
  // computed. FTabLeftVertPoints is not cleared here, because the main loop has set it just
  // before.
  auto finirLignes = [&](TMetaInfosCell& M, bool AFixe) {
    const TColor couleur = AFixe ? FCouleurLignesFixes : FCouleurLignes;
    const bool v = AFixe ? fixesV : normV, h = AFixe ? fixesH : normH;
    M.FWidthVert = M.FWidthHorz = 0;
    M.FTabRightVertPoints.clear();
    M.FTabHorzPoints.clear();
    DefinirBordsMetaCellule(M, v ? lv : 0, h ? lh : 0, v && lv > 0, h && lh > 0, couleur, lv / 2, lh / 2);
  };

  // The grid's own cells: fixed and scrolled rows and columns.
  const int32_t derniereLigneHaute = std::max(hautFin, centreFin);
  // The first data row shows gdAlternate1, the next gdAlternate2...
  int32_t alternance = 3;
  for (int32_t i = 0; i <= derniereLigneHaute; ++i) {
    const int32_t row = s.FListYToRow[size_t(i)];
    const bool titre = row < FFixedRows;
    TLigneMetaInfosCells& ligne = *s.FMatricesInfosCells[size_t(i)];
    uint32_t numero = 0;
    TypeInfoCumul cumulLigne;
    if (!titre) {
      // The flip counts displayed data rows, not grid rows: after a scroll, the data row that
      // comes to the top starts again with 2.
      alternance = alternance == 2 ? 3 : 2;
      if (NumeroDeLigne(row, numero) && FInterfaceurListe) {
        // The record number is filled in before the question. If the answer is no, the whole
        // description is replaced, so that nothing written during the call survives.
        cumulLigne.NumeroArticle = numero;
        if (FInterfaceurListe->GetInfoCumul(numero, cumulLigne)) {
          cumulLigne.Initialized = true;
          cumulLigne.NumeroArticle = numero;
        } else {
          cumulLigne = TypeInfoCumul();
        }
      }
      // Kept on the line as well, because the fixed right columns read it in their own loop
      // further down.
      ligne.FInfosCumul = cumulLigne;
    }
    // The loop has no step of its own: a merged cell moves j past every column it covers.
    for (int32_t j = 0; j <= derniereColonneMeta;) {
      TMetaInfosCell& M = meta(i, j);
      const int32_t col = grilleDeMeta(j);
      const bool colonneFixe = j < FFixedCols;
      const bool fixe = titre || colonneFixe;
      M.FInitialized = true;
      M.FCadran = TypeCadran::cCentral;
      M.FInfoCol = Colonnes[col];
      M.FState = fixe ? KEtatFixe : TListOrvikDrawState{};
      M.FAlternance = titre ? 0xFF : uint8_t(alternance);
      if (!titre) {
        M.FState.Inclure(alternance == 2 ? TOrvikDrawState::gdAlternate1 : TOrvikDrawState::gdAlternate2);
        if (colonneFixe) M.FState = Sans(M.FState, TOrvikDrawState::gdFixed) + KEtatFixe;
      }
      int32_t largeur = GetColWidth(col);
      int32_t derniere = col;
      // A merged cell takes the width of the columns it covers.
      if (AvecCellulesFusionnees) {
        TypeFusionCellule f;
        int32_t l = 0;
        const bool fusion = titre ? FusionTitre(f, col, row, l, 65535) : ChercherFusion({col, row}, f, false);
        // Only the block's first column is widened. Columns 3 to 5 with widths 50, 60, 70 and a
        // line of 1 give 50 + 61 + 71 = 182.
        if (fusion && f.PremiereColonne == col && f.DerniereColonne > col) {
          // The block is cut at the last displayed column, as no meta-cell exists beyond it.
          derniere = std::min(f.DerniereColonne, grilleDeMeta(derniereColonneMeta));
          for (int32_t c = col + 1; c <= derniere; ++c) largeur += lv + GetColWidth(c);
        }
      }
      const TRect rect = Bounds(gauches[size_t(j)], hauts[size_t(i)], largeur, hauteurs[size_t(i)]);
      M.FLeftCol = col;
      M.FRightCol = derniere;
      M.FCellRect = rect;
      M.FPositionCell = {col, row};
      // Title rows are never selected. For data rows the option decides between single cells,
      // found by their coordinates, and whole rows, numbered from 1 at the first data row: with 2
      // fixed rows, grid row 2 is number 1.
      if (!titre && !FOrvikOptions.Contient(TOrvikOption::SansSelection) && !e.CelluleJamaisSelectionnee({col, row})) {
        const bool choisie =
            FOptions.Contient(TListOption::goCellSelect)
                ? std::find(CellulesSelectionnees.begin(), CellulesSelectionnees.end(), TListCoord{col, row}) !=
                      CellulesSelectionnees.end()
                : LignesSelectionnees.Contient(uint32_t(row - FFixedRows + 1));
        if (choisie) M.FState.Inclure(TOrvikDrawState::gdSelected);
      }
      if (M.FInfoCol && !M.FInfoCol->Editable()) M.FState.Inclure(TOrvikDrawState::gdNotEditable);
      const TypeCellBorders bords = consignes(col);
      if (titre) {
        // A title gets only its defaults in this pass; the column is not asked for a description.
        M.FInfosCell.Initialize();
        M.FInfosCell.DefaultsProps(rect, {col, row});
        M.FInfosCell.Borders = bords;
      } else {
        RemplirMetaInfosCell(M, rect, numero, cumulLigne, col, row, bords);
        if (cumulLigne.Initialized) {
          // A reference to the cell's own copy of the total: what is changed through it does not
          // reach the row's description.
          TypeInfoCumul& cu = M.FInfosCumul;
          // Rows above the deepest level show the first alternate state whatever their rank, so
          // that total rows look alike.
          if (cu.FLevel != cu.FLevelMax) M.FState = Sans(Sans(M.FState, TOrvikDrawState::gdAlternate2), TOrvikDrawState::gdAlternate1) + TListOrvikDrawState{TOrvikDrawState::gdAlternate1};
          // At the deepest level the cell's description decides whether it can be edited; above
          // it, the total's ocEditable option does.
          const bool editable = cu.FLevel == cu.FLevelMax ? !M.FInfosCell.NonEditable
                                                           : cu.OptionsCumul.Contient(TypeOptionCumul::ocEditable);
          if (editable)
            M.FState.Exclure(TOrvikDrawState::gdNotEditable);
          else
            M.FState.Inclure(TOrvikDrawState::gdNotEditable);
          // Total rows drop the fixed state, even in the fixed columns.
          M.FState.Exclure(TOrvikDrawState::gdFixed);
          // A deepest-level row that the total left undescribed can still show its record: for the
          // drawing kinds tested here, the column is asked for its ordinary description.
          if (cu.FLevel == cu.FLevelMax && !M.FInfosCell.Initialized()) {
            const bool ligneEntiere = cu.DessinCumul == TypeDessinCumul::dcLigne ||
                                      cu.DessinCumul == TypeDessinCumul::dcLigneCustom ||
                                      cu.DessinCumul == TypeDessinCumul::dcTitre;
            const bool parCellule = cu.FCelluleCumul != TypeCelluleCumul::ccRepetition &&
                                    (cu.DessinCumul == TypeDessinCumul::dcCellule || cu.DessinCumul == TypeDessinCumul::dcCustom);
            if ((ligneEntiere || parCellule) && M.FInfoCol) {
              M.FResultatGetInfosCell = M.FInfoCol->GetInfosCell(numero, M.FState, M.FInfosCell);
              M.FInfosCell.DefaultsProps(rect, {col, row});
              M.FInfosCell.Borders = bords;
              // With no indent to apply, the cell's total is emptied, so the cell is no longer
              // treated as part of a total row.
              if (parCellule && cu.CustomLastLevelOrRepetitionIndent <= 0) cu = TypeInfoCumul();
            }
          }
        }
      }
      // Later assignments win: first the title or state colour, then the creation row, then the
      // checkbox column, which shows the list's background on every row.
      M.FBrushColor = titre && !(avecCreation && row == FFixedRows - 1) ? FCouleurFondTitre : CouleurFondEtat(M.FState);
      M.FFontColor = titre ? FCouleurTexteTitre : CouleurTexteAdaptee(M.FState, clNone);
      if (avecCreation && row == FFixedRows - 1)
        M.FBrushColor = rect.Left < xCreation ? FCouleurFond : FCouleurLigneCreation;
      if (AvecColonneCoche && col == 0) M.FBrushColor = FCouleurFond;
      // A list breaker before this cell draws a second line at its left.
      M.FTabLeftVertPoints.clear();
      // The neighbour is the column displayed before this one, which after a scroll need not be
      // the previous grid column.
      if (j > 0) {
        TAbstractInfoColonne* avant = Colonnes[grilleDeMeta(j - 1)];
        if (avant && avant->IsListBreaker())
          M.FTabLeftVertPoints = {{rect.Left - lv, rect.Top}, {rect.Left - lv, rect.Bottom + lh}};
      }
      finirLignes(M, fixe);
      // No horizontal lines in the checkbox column: the width and the points are both cleared
      // after finirLignes has set them.
      if (AvecColonneCoche && col == 0) {
        M.FWidthHorz = 0;
        M.FTabHorzPoints.clear();
      }
      // The columns a merged cell covers carry no layout of their own.
      for (int32_t k = j + 1; k <= j + (derniere - col) && k <= derniereColonneMeta; ++k) {
        // A covered cell keeps position -1, so it is never drawn. It is marked initialised all the
        // same, with the block's borders and rectangle, because the border pass reads its
        // neighbours' borders only from initialised cells.
        TMetaInfosCell& couverte = meta(i, k);
        couverte.Invalider();
        couverte.FInitialized = true;
        couverte.FInfosCell.Borders = bords;
        couverte.FCellRect = rect;
      }
      // For a block over columns 3 to 5 this adds 3; for a plain cell it adds 1.
      j += 1 + (derniere - col);
    }
  }

  // Fixed right columns: titles, then the scrolled rows.
  if (droiteDebut >= 0) {
    for (int32_t j = droiteDebut; j <= droiteFin; ++j) {
      // These cells are identified by their rank k among the fixed right columns, in FPositionCell
      // too, and not by a grid column.
      const int32_t k = j - droiteDebut;
      const TypeFixedRightCol f = e.ColonneFixeDroite(k);
      // A place without a column stays invalid, and the drawing pass skips it.
      if (!f.InfoColonne) continue;
      // The horizontal edges come from the column's DisplayRect, the vertical ones from the row
      // positions computed above.
      const TRect d = f.InfoColonne->DisplayRect();
      int32_t alt = 3;
      bool totalLigne = false;
      for (int32_t i = 0; i <= derniereLigneHaute; ++i) {
        TMetaInfosCell& M = meta(i, j);
        const int32_t row = s.FListYToRow[size_t(i)];
        const bool titre = row < FFixedRows;
        if (!titre) alt = alt == 2 ? 3 : 2;
        M.FInitialized = true;
        M.FCadran = TypeCadran::cRight;
        M.FInfoCol = f.InfoColonne;
        M.FState = KEtatFixe;
        M.FPositionCell = {k, row};
        M.FCellRect = Rect(d.Left, hauts[size_t(i)], d.Right, hauts[size_t(i)] + hauteurs[size_t(i)]);
        M.FInfosCell.Initialize();
        M.FInfosCell.DefaultsProps(M.FCellRect, {k, row});
        if (titre) {
          if (avecCreation && row == FFixedRows - 1) {
            M.FBrushColor = FCouleurLigneCreation;
          } else {
            M.FBrushColor = CouleurFondEtat(M.FState);
            // A title the column does not describe in a special way keeps the defaults set above.
            if (f.InfoColonne->GetTitleInfosCellAtypique(row, M.FState, M.FInfosCell)) {
              M.FResultatGetInfosCell = true;
              M.FInfosCell.DefaultsProps(M.FCellRect, {k, row});
              EtatsDessinCellule(M.FInfosCell, M.FState);
            }
          }
        } else {
          if (alt == 2) M.FState.Inclure(TOrvikDrawState::gdAlternate1);
          else M.FState.Inclure(TOrvikDrawState::gdAlternate2);
          uint32_t numero = 0;
          NumeroDeLigne(row, numero);
          M.FNumeroArticle = numero;
          TLigneMetaInfosCells& ligne = *s.FMatricesInfosCells[size_t(i)];
          if (k == 0) totalLigne = false;
          if (ligne.FInfosCumul.Initialized) {
            // Each column completes its own copy of the row's total, so one column's answer does
            // not show in the next.
            M.FInfosCumul = ligne.FInfosCumul;
            if (M.FInfosCumul.FLevel < M.FInfosCumul.FLevelMax) {
              M.FState = Sans(M.FState, TOrvikDrawState::gdAlternate2);
              M.FState.Inclure(TOrvikDrawState::gdAlternate1);
            }
            if (f.InfoColonne->CompleterInfosCumul(numero, M.FInfosCumul, M.FInfosCell)) {
              if (M.FInfosCumul.FLevel < M.FInfosCumul.FLevelMax &&
                  (M.FInfosCumul.DessinCumul == TypeDessinCumul::dcLigne ||
                   M.FInfosCumul.DessinCumul == TypeDessinCumul::dcTitre)) {
                // The total's text takes every fixed right column.
                M.FCellRect.Left = AInfo.ListBoundaryX;
                M.FCellRect.Right = AInfo.ListBoundaryX + AInfo.FSumFixedRight;
                totalLigne = true;
              }
            } else {
              M.FInfosCell.Initialize();
            }
          } else if (f.InfoColonne->GetFixedInfosCell(numero, TypeFixedCellKind::fckFixedRightCol, row, M.FState,
                                                      M.FInfosCell)) {
            M.FResultatGetInfosCell = true;
            M.FInfosCell.DefaultsProps(M.FCellRect, {k, row});
            EtatsDessinCellule(M.FInfosCell, M.FState);
          }
          M.FBrushColor = CouleurFondEtat(M.FState);
          if (totalLigne && k > 0) M.Invalider();
        }
        // A cell invalidated just above must not be given borders again.
        if (M.FInitialized) finirLignes(M, true);
      }
    }
  }

  // Fixed bottom rows.
  if (basDebut >= 0) {
    const int32_t n = std::min(e.ColonnesTitreLignesBas(), grilleDeMeta(derniereColonneMeta) + 1);
    for (int32_t i = basDebut; i <= basFin; ++i) {
      const int32_t b = s.FListYToRow[size_t(i)];
      // A bottom row without height is not laid out: its meta-cells stay invalid.
      if (hauteurs[size_t(i)] <= 0) continue;
      const int32_t y = hauts[size_t(i)], h = hauteurs[size_t(i)];
      int32_t j = 0;
      // Common start of every bottom cell. FPositionCell puts bottom rows after the grid rows, so
      // with 50 rows the bottom row 1 is at 51, while the description receives the plain index and
      // a column counted from ColonneFixeTotal.
      auto fixerCellule = [&](TMetaInfosCell& M, int32_t ACol, const TRect& ARect, TListOrvikDrawState AEtat) {
        M.FInitialized = true;
        M.FCadran = TypeCadran::cBottom;
        M.FInfoCol = Colonnes[ACol];
        M.FState = AEtat;
        M.FCellRect = ARect;
        M.FPositionCell = {ACol, FRowCount + b};
        M.FInfosCell.Initialize();
        M.FInfosCell.DefaultsProps(ARect, {ACol - e.ColonneFixeTotal(), b});
        M.FBrushColor = CouleurFondEtat(AEtat);
      };
      if (n > 0) {
        // The checkbox column gets a title cell of its own, but only when it is displayed: it is
        // fixed, or the grid is not scrolled sideways.
        if (AvecColonneCoche && (FFixedCols > 0 || LeftCol() == 0) && j <= derniereColonneMeta) {
          TMetaInfosCell& M = meta(i, j);
          fixerCellule(M, 0, Bounds(gauches[0], y, GetColWidth(0), h), KEtatFixe);
          if (M.FInfoCol && M.FInfoCol->GetFixedBottomTitleInfosCell(b, M.FState, M.FInfosCell)) {
            M.FResultatGetInfosCell = true;
            M.FInfosCell.DefaultsProps(M.FCellRect, {0, b});
          }
          finirLignes(M, true);
          ++j;
        }
        const int32_t fin = std::min(n - 1, derniereColonneMeta);
        if (j <= fin) {
          int32_t largeur = 0;
          // The remaining title columns form one wide cell, with the lines between them but none
          // after the last: widths 50, 60, 70 and a line of 1 give 182.
          for (int32_t k = j; k <= fin; ++k) largeur += GetColWidth(grilleDeMeta(k)) + (k < fin ? lv : 0);
          TMetaInfosCell& M = meta(i, j);
          fixerCellule(M, grilleDeMeta(j), Bounds(gauches[size_t(j)], y, largeur, h), KEtatFixe);
          if (M.FInfoCol && M.FInfoCol->GetFixedBottomTitleInfosCell(b, M.FState, M.FInfosCell)) {
            M.FResultatGetInfosCell = true;
            M.FInfosCell.DefaultsProps(M.FCellRect, M.FInfosCell.FCellPos);
          }
          finirLignes(M, true);
          // The columns under the wide title cell are invalidated, so that they do not draw over
          // it.
          for (int32_t k = j + 1; k <= fin; ++k) meta(i, k).Invalider();
          j = fin + 1;
        }
      }
      for (; j <= derniereColonneMeta; ++j) {
        const int32_t col = grilleDeMeta(j);
        TMetaInfosCell& M = meta(i, j);
        TAbstractInfoColonne* colonne = Colonnes[col];
        // Bottom cells under fixed columns look fixed; the others take no state, or only the
        // non-editable one when their column cannot be edited.
        const TListOrvikDrawState etat = j < FFixedCols                          ? KEtatFixe
                                         : colonne && !colonne->Editable() ? TListOrvikDrawState{TOrvikDrawState::gdNotEditable}
                                                                                  : TListOrvikDrawState{};
        fixerCellule(M, col, Bounds(gauches[size_t(j)], y, GetColWidth(col), h), etat);
        if (colonne && colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, b, M.FState, M.FInfosCell)) {
          M.FResultatGetInfosCell = true;
          M.FInfosCell.DefaultsProps(M.FCellRect, M.FInfosCell.FCellPos);
          EtatsDessinCellule(M.FInfosCell, M.FState);
        }
        // Bottom rows use the line options and colour of fixed cells, also under the scrolled
        // columns.
        finirLignes(M, true);
      }
    }
    // The corner of fixed right columns and bottom rows.
    if (droiteDebut >= 0) {
      for (int32_t j = droiteDebut; j <= droiteFin; ++j) {
        const int32_t k = j - droiteDebut;
        const TypeFixedRightCol f = e.ColonneFixeDroite(k);
        if (!f.InfoColonne) continue;
        const int32_t pieds = e.LignesPiedColonneDroite(k);
        const TRect d = f.InfoColonne->DisplayRect();
        for (int32_t i = basDebut; i <= basFin; ++i) {
          const int32_t b = s.FListYToRow[size_t(i)];
          // A right column can have fewer footer rows than the grid has bottom rows; the cells
          // past its count stay invalid.
          if (b >= pieds || hauteurs[size_t(i)] <= 0) continue;
          TMetaInfosCell& M = meta(i, j);
          M.FInitialized = true;
          M.FCadran = TypeCadran::cFooter;
          M.FInfoCol = f.InfoColonne;
          M.FState = KEtatFixe;
          M.FFontColor = FCouleurLignes;
          M.FBrushColor = CouleurFondEtat(M.FState);
          M.FCellRect = Rect(d.Left, hauts[size_t(i)], d.Right, hauts[size_t(i)] + hauteurs[size_t(i)]);
          M.FPositionCell = {k, FRowCount + b};
          M.FInfosCell.Initialize();
          M.FInfosCell.DefaultsProps(M.FCellRect, {k, b});
          if (f.InfoColonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFooter, b, M.FState, M.FInfosCell)) {
            M.FResultatGetInfosCell = true;
            M.FInfosCell.DefaultsProps(M.FCellRect, {k, b});
          }
          finirLignes(M, true);
        }
      }
    }
  }

  // Cells without a border towards their neighbour take the line's room.
  for (int32_t i = 0; i < s.FNbRowsVisible; ++i) {
    for (int32_t j = 0; j < s.FNBColsVisible; ++j) {
      TMetaInfosCell& M = meta(i, j);
      // Cells covered by a merged block are passed over; the block's first cell deals with the
      // borders for them.
      if (!M.FInitialized || M.FPositionCell.X < 0) continue;
      const TypeCellBorders& b = M.FInfosCell.Borders;
      // For a merged cell the neighbour is the one after the whole span: a span of three columns
      // starting at j looks at j + 3.
      int32_t suivante = j + 1 + (M.FRightCol - M.FLeftCol);
      // The side is open if either the cell or its neighbour gives up the shared border. A
      // neighbour that is absent or not laid out does not open it.
      const bool droiteOuverte =
          !AvecBord(b, TypeCellBorder::cbRight) ||
          (suivante < s.FNBColsVisible && meta(i, suivante).FInitialized &&
           !AvecBord(meta(i, suivante).FInfosCell.Borders, TypeCellBorder::cbLeft));
      const bool basOuvert = !AvecBord(b, TypeCellBorder::cbBottom) ||
                             (i + 1 < s.FNbRowsVisible && meta(i + 1, j).FInitialized &&
                              !AvecBord(meta(i + 1, j).FInfosCell.Borders, TypeCellBorder::cbTop));
      // With a right edge at 120 and a line of 1, the cell now ends at 121. The width goes to 0,
      // which tells the drawing pass to leave the line out.
      if (droiteOuverte && M.FWidthVert > 0) {
        M.FCellRect.Right += M.FWidthVert;
        M.FWidthVert = 0;
      }
      if (basOuvert && M.FWidthHorz > 0) {
        M.FCellRect.Bottom += M.FWidthHorz;
        M.FWidthHorz = 0;
      }
      // Replaces the colour chosen earlier, and only for central cells: selected rows do not
      // colour the fixed right columns or the bottom rows.
      if (M.FCadran == TypeCadran::cCentral && M.FState.Contient(TOrvikDrawState::gdSelected))
        M.FBrushColor = FCouleurSelection;
      // The rectangle may have grown, so the description's defaults are computed again, at the
      // same position.
      M.FInfosCell.DefaultsProps(M.FCellRect, M.FInfosCell.FCellPos);
    }
  }
}

// ---------------------------------------------------------------------------
// The drawing pass

void TQuorlinListe::DessinerMetaInfos() {
  // Draws the bands in a fixed order: main cells, fixed right columns, bottom rows. A band painted
  // later covers what an earlier one let run into its area. The corner cells come with the right
  // columns, whose loop also takes in the bottom rows.
  IListeExterne& e = Externe();
  TypeStructPaint& s = StructPaint;
  const TypeDelimiteurCadranMatrix& cadrans = s.FCadranMatrice;
  TCanvas& c = *GetCanvasDessin();
  c.SetFont(*Font());
  auto limite = [&](TypeCadranMatrix ACadran, TypeLimite AL) { return cadrans.GetLimite(ACadran, AL); };
  const int32_t derniereLigneHaute = std::max(limite(TypeCadranMatrix::cmTopFixed, TypeLimite::lFin),
                                              limite(TypeCadranMatrix::cmVertNormal, TypeLimite::lFin));
  const int32_t derniereColonne = std::max(limite(TypeCadranMatrix::cmLeftFixed, TypeLimite::lFin),
                                           limite(TypeCadranMatrix::cmHorzNormal, TypeLimite::lFin));
  auto dessiner = [&](TMetaInfosCell& M) {
    // Leaves out cells the layout did not fill and those a merged block covers.
    if (!M.FInitialized || M.FPositionCell.X < 0) return;
    c.Pen()->SetStyle(psSolid);
    // The points count only together with a width: the border pass sets the width to 0 without
    // clearing them.
    if (M.FWidthVert > 0 && M.FTabRightVertPoints.size() == 2) {
      c.Pen()->SetWidth(M.FWidthVert);
      c.Pen()->SetColor(M.FColorVert);
      c.MoveTo(M.FTabRightVertPoints[0].X, M.FTabRightVertPoints[0].Y);
      c.LineTo(M.FTabRightVertPoints[1].X, M.FTabRightVertPoints[1].Y);
    }
    // This second line at the left is independent of the cell's own border widths, hence the
    // list's line width, raised to at least 1.
    if (M.FTabLeftVertPoints.size() == 2) {
      c.Pen()->SetWidth(std::max(1, FListLineWidth));
      c.Pen()->SetColor(M.FColorVert);
      c.MoveTo(M.FTabLeftVertPoints[0].X, M.FTabLeftVertPoints[0].Y);
      c.LineTo(M.FTabLeftVertPoints[1].X, M.FTabLeftVertPoints[1].Y);
    }
    if (M.FWidthHorz > 0 && M.FTabHorzPoints.size() == 2) {
      c.Pen()->SetWidth(M.FWidthHorz);
      c.Pen()->SetColor(M.FColorHorz);
      c.MoveTo(M.FTabHorzPoints[0].X, M.FTabHorzPoints[0].Y);
      c.LineTo(M.FTabHorzPoints[1].X, M.FTabHorzPoints[1].Y);
    }
    c.Pen()->SetWidth(1);
    // Filled after the lines, so that the part of a wide pen stroke that falls inside the cell is
    // covered.
    Remplir(c, M.FCellRect, M.FBrushColor);
    c.Font()->SetColor(M.FFontColor);
    DessinerMetaCellule(StructPaint.FDrawInfo, M);
  };
  // Each group is redrawn right after its band, over the cells that hold the widgets and before
  // the next band is painted.
  auto widgets = [&](int32_t AGroupe) {
    for (TDrawControl* w : ControlesDessines(AGroupe))
      if (w->GetVisible()) w->Redessiner();
  };
  bool lignesDeDonnees = false;
  for (int32_t i = 0; i <= derniereLigneHaute; ++i) {
    TLigneMetaInfosCells& ligne = *s.FMatricesInfosCells[size_t(i)];
    const int32_t row = s.FListYToRow[size_t(i)];
    // The outer list follows the data rows only; title rows do not move it. The column test also
    // protects ligne[0], which needs at least one meta-cell.
    if (row >= FFixedRows && derniereColonne >= 0) {
      const TListCoord premiere = ligne[0].FPositionCell;
      if (!lignesDeDonnees) {
        // Saved once, before the first move, so that the position found before the paint can be
        // put back at the end.
        e.SauverPointeurs();
        e.AccederAuPremier(premiere);
        lignesDeDonnees = true;
      } else {
        e.Avancer(premiere);
      }
    }
    for (int32_t j = 0; j <= derniereColonne; ++j) dessiner(ligne[j]);
  }
  widgets(0);
  const int32_t droiteDebut = limite(TypeCadranMatrix::cmRightFixed, TypeLimite::lDebut);
  if (droiteDebut >= 0)
    for (int32_t i = 0; i < s.FNbRowsVisible; ++i)
      for (int32_t j = droiteDebut; j <= limite(TypeCadranMatrix::cmRightFixed, TypeLimite::lFin); ++j)
        dessiner((*s.FMatricesInfosCells[size_t(i)])[j]);
  widgets(1);
  const int32_t basDebut = limite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lDebut);
  if (basDebut >= 0)
    for (int32_t i = basDebut; i <= limite(TypeCadranMatrix::cmBottomFixed, TypeLimite::lFin); ++i)
      for (int32_t j = 0; j <= derniereColonne; ++j) dessiner((*s.FMatricesInfosCells[size_t(i)])[j]);
  widgets(2);
  // A paint without data rows saved nothing, so there is nothing to restore.
  if (lignesDeDonnees) e.RestaurerPointeurs();
}

// ---------------------------------------------------------------------------
// Borders, split cells, merged cells

void TQuorlinListe::BordsColonnes() {
  // Works out which borders each column keeps, in a table indexed by grid column. A full set of
  // four borders, or a column drawn without vertical lines, is kept as declared.
  const int32_t n = Colonnes.Count();
  std::vector<TypeCellBorders>& r = StructPaint.FTabConsignes;
  r.assign(size_t(n), cToutesBordures);
  for (int32_t i = 0; i < n; ++i) r[size_t(i)] = Colonnes[i]->Borders;
  for (int32_t i = 0; i < n; ++i) {
    // Neighbours are read from the columns' own declarations, not from the table being filled, so
    // a side removed from one column does not spread to the next.
    TypeCellBorders b = Colonnes[i]->Borders;
    const bool fixe = i < FFixedCols;
    const bool lignes = fixe ? FOptions.Contient(TListOption::goFixedVertLine) : FOptions.Contient(TListOption::goVertLine);
    if ((b.Contient(TypeCellBorder::cbLeft) && b.Contient(TypeCellBorder::cbTop) && b.Contient(TypeCellBorder::cbRight) &&
         b.Contient(TypeCellBorder::cbBottom)) ||
        !lignes)
      continue;
    // A side is kept only when the neighbour keeps its side too.
    if (i > 0 && b.Contient(TypeCellBorder::cbLeft) && !Colonnes[i - 1]->Borders.Contient(TypeCellBorder::cbRight))
      b.Exclure(TypeCellBorder::cbLeft);
    if (i + 1 < n && b.Contient(TypeCellBorder::cbRight) && !Colonnes[i + 1]->Borders.Contient(TypeCellBorder::cbLeft))
      b.Exclure(TypeCellBorder::cbRight);
    // For example, a column with only left and right borders, next to a left neighbour without a
    // right border, ends with its right border alone.
    r[size_t(i)] = b;
  }
}

// Shares the rectangle among the parts of a split cell, along its width or its height, and gives
// each part its defaults. Parts that are split themselves are handled by recursion.
void TQuorlinListe::DecouperCellule(const TRect& ARect, TypeInfosCell& ACell) {
  std::vector<TypeInfosCell>& parts = ACell.FSplittedCells;
  const int32_t n = int32_t(parts.size());
  if (n == 0) return;
  const bool horizontal = ACell.FSens == TypeSens::sHorizontal;
  const int32_t debut = horizontal ? ARect.Left : ARect.Top;
  const int32_t fin = horizontal ? ARect.Right : ARect.Bottom;
  const int32_t taille = fin - debut;
  std::vector<int32_t> tailles(size_t(n), 0);
  bool finAuBord = true;
  // The size descriptions count only when there is one for each part; otherwise the parts are
  // equal. For 100 pixels and 3 parts that gives 33, 33, and 34 for the last, which is stretched
  // to the edge.
  if (int32_t(ACell.FInfosSplit.size()) == n) {
    TCanvas& c = *GetCanvasDessin();
    int32_t mesures = 0, pourcents = 0;
    for (int32_t i = 0; i < n; ++i) {
      const TypeInfoSplit& s = ACell.FInfosSplit[size_t(i)];
      if (!s.FChaineRef.empty()) {
        // The style must be set before the measure, as bold text is usually wider. The canvas font
        // keeps the style of the last part measured.
        c.Font()->SetStyle(parts[size_t(i)].FFontStyle);
        const TSize t = c.TextExtent(s.FChaineRef);
        tailles[size_t(i)] = (horizontal ? t.cx : t.cy) + 2 * MargeCellule();
        mesures += tailles[size_t(i)];
      } else {
        pourcents += s.FRatioPerCent;
      }
    }
    // Known only after all the measured parts. Percentages apply to this remainder and not to the
    // whole cell: with 300 pixels and 60 measured, 25 and 75 percent give 60 and 180.
    const int32_t reste = taille - mesures;
    for (int32_t i = 0; i < n; ++i) {
      const TypeInfoSplit& s = ACell.FInfosSplit[size_t(i)];
      // Below 1 the part keeps its measured size.
      if (s.FRatioPerCent >= 1) tailles[size_t(i)] = int32_t(std::nearbyint(double(reste) * s.FRatioPerCent / 100.0));
    }
    // When the shares reach 100 percent the last part goes to the edge and absorbs the rounding;
    // below that, free room is left at the end.
    finAuBord = pourcents >= 100;
  } else {
    for (int32_t i = 0; i < n; ++i) tailles[size_t(i)] = taille / n;
  }
  int32_t p = debut;
  for (int32_t i = 0; i < n; ++i) {
    int32_t q = p + tailles[size_t(i)];
    if (i == n - 1 && finAuBord) q = fin;
    const TRect r = horizontal ? Rect(p, ARect.Top, q, ARect.Bottom) : Rect(ARect.Left, p, ARect.Right, q);
    TypeInfosCell& part = parts[size_t(i)];
    part.DefaultsProps(r, ACell.FCellPos);
    // Comes after the part's own defaults, since the nested parts divide the rectangle just
    // computed.
    if (part.FDrawCell == TypeDrawCell::dwSplittedCell) DecouperCellule(r, part);
    p = q;
  }
}

// Adds up the widths of the cell's elements and of its text, then the margins. Nothing is wrapped
// or cut here: the result is the width the content needs on one line.
int32_t TQuorlinListe::LargeurContenuCellule(const TypeInfosCell& ACell) {
  TCanvas& c = *GetCanvasDessin();
  int32_t somme = 0, nombre = 0;
  auto element = [&](const TElementInfo& E) {
    int32_t l = 0;
    switch (E.FKind) {
      // An empty element leaves before the count, so it brings no margin.
      case TElementInfoKind::pkEmpty: return;
      case TElementInfoKind::pkQuor: l = RectPicto(Rect(0, 0, 0, 0), int32_t(E.FInfoChar.FRatio)).Width(); break;
      case TElementInfoKind::pkShapeEF: l = TaillePicto() - 2 * ADimension(1); break;
      case TElementInfoKind::pkShapeTxt:
        // The shape is laid out in a box 10000 wide, so that the available room does not limit the
        // width read back.
        l = DessinerTexteDansForme(c, E.FInfoShape.FShape, Bounds(0, 0, 10000, TaillePicto() - 2 * ADimension(1)),
                                   E.FInfoShape.Colors, E.FInfoShape.FText, E.FInfoShape.FPerimetre, true, true)
                .RectForme.Width();
        break;
      case TElementInfoKind::pkPng: {
        const TGraphic* g = ImageDuCache(E.FText);
        // An image missing from the cache has no width but is still counted, so its margin stays.
        l = g ? g->Width() : 0;
        break;
      }
      case TElementInfoKind::pkDrawCtrl: l = E.FDrawCtrl ? E.FDrawCtrl->LargeurPreferee() : 0; break;
    }
    somme += l;
    ++nombre;
  };
  element(ACell.FSingleElementInfo);
  for (const auto* l : {&ACell.FLeftElementInfos, &ACell.FCenterElementInfos, &ACell.FRightElementInfos})
    for (const TElementInfo& E : *l) element(E);
  const String texte = ACell.ToString(TypeInfoCellExport::iceDefault);
  if (!texte.empty()) {
    c.Font()->SetStyle(ACell.FFontStyle);
    somme += c.TextWidth(texte);
    ++nombre;
  }
  // With a pictogram of 16, a text of 40, Marge2 at 2 and a cell margin of 4, the result is 56 + 4
  // + 4 = 64. Content without width stays at 0 and gets no margins.
  if (somme > 0) somme += Marge2() * nombre + MargeCellule();
  return somme;
}

// On true, ACell has moved to the block's first column and ARect is the whole block. On false,
// which includes the first column itself, both arguments are as the caller gave them.
bool TQuorlinListe::CelluleFusionnee(TListCoord& ACell, TRect& ARect) {
  if (!AvecCellulesFusionnees) return false;
  TMetaInfosCell* m = MetaCelluleDeCellule(ACell);
  if (!m || !m->FInitialized || m->FPositionCell.X < 0) return false;
  if (m->FLeftCol != ACell.X && m->FRightCol >= ACell.X && m->FLeftCol <= ACell.X) {
    ACell.X = m->FLeftCol;
    ARect = m->FCellRect;
    return true;
  }
  return false;
}

bool TQuorlinListe::BlocFusionne(TListCoord ACell, TypeFusionCellule& ABloc, bool ADepuisDebut) {
  // Without merged cells the block is the cell's own column, so a caller can use its bounds
  // although the answer is false.
  if (!AvecCellulesFusionnees) {
    ABloc = TypeFusionCellule();
    ABloc.PremiereColonne = ABloc.DerniereColonne = ACell.X;
    return false;
  }
  // Title rows and data rows have separate searches. The width that FusionTitre hands back is not
  // needed here, and ADepuisDebut matters only for data rows.
  return ACell.Y < FFixedRows ? [&] {
    int32_t l = 0;
    return FusionTitre(ABloc, ACell.X, ACell.Y, l, 65535);
  }()
                               : ChercherFusion(ACell, ABloc, ADepuisDebut);
}

// ---------------------------------------------------------------------------
// The creation row

TRect TQuorlinListe::RectLibelleCreation() {
  const TListOrvikDrawInfo& info = StructPaint.FDrawInfo;
  // The creation row is the last fixed row; without fixed rows the result is an empty rectangle.
  const int32_t row = FFixedRows - 1;
  if (row < 0) return TRect();
  TRect r;
  TMetaInfosCell* m = nullptr;
  // Only the top and bottom of this cell matter, since the left and right edges are replaced
  // below. When the cell is not laid out, CellRect supplies them.
  if (LireMetaCellule({0, row}, m) == 2 && m) {
    r = m->FCellRect;
  } else {
    const int32_t col = std::max(0, info.GetIndexCol(TypePartieColonne::pcLeftCenter, TypeVisible::vComplete));
    r = CellRect(col, row);
  }
  r.Left = XDebutSaisieCreation();
  r.Right = info.ListBoundaryX;
  return r;
}

// Works out where the caption goes without drawing it. False means there is nothing to write: no
// text, no creation option, or no room reserved by the current paint.
bool TQuorlinListe::LegendeCreation(TLegendeCreation& ALegende) {
  IListeExterne& e = Externe();
  const String longue = e.LibelleCreationLong(), courte = e.LibelleCreationCourt();
  const TRect r = StructPaint.FRectClickCreation;
  if ((longue.empty() && courte.empty()) || r.Height() <= 0 || !FOrvikOptions.Contient(TOrvikOption::AvecCreation))
    return false;
  TCanvas& c = *GetCanvasDessin();
  InitialiserPolice(c.Font(), {}, TaillePolice(), GetCouleurTexte(Enabled()));
  c.Font()->SetName(u"Arial");
  // The font set here stays on the canvas, and DessinerLigneCreation writes with it, so the widths
  // measured below match the text drawn.
  AppliquerPoliceNormale();
  const int32_t h = c.TextHeight(longue.empty() ? courte : longue);
  ALegende.Ligne = r;
  // Centres the text in the row: a top of 40, a row of 24 and a text height of 14 give 45.
  ALegende.Y = r.Top + (r.Height() - h) / 2;
  const int32_t x = r.Left + MargeCellule();
  ALegende.Plus = Bounds(x, ALegende.Y, std::max(1, h), std::max(1, h));
  // The text begins 1.4 row heights after the margin, which leaves room for the plus sign: a row
  // of 24 gives 33, the fraction being cut.
  ALegende.X = x + int32_t(std::trunc(GetRowHeight(FFixedRows - 1) * 1.4));
  // The long caption when it fits before the row's end, a cell's margin
  // kept.
  const int32_t place = r.Right - MargeCellule() - ALegende.X;
  ALegende.Texte = longue.empty() || c.TextWidth(longue) > place ? courte : longue;
  ALegende.Largeur = c.TextWidth(ALegende.Texte);
  return true;
}

void TQuorlinListe::DessinerLigneCreation() {
  TLegendeCreation legende;
  if (!LegendeCreation(legende)) return;
  TCanvas& c = *GetCanvasDessin();
  const TRect& r = legende.Ligne;
  Remplir(c, r, FCouleurLigneCreation);
  // The line at the left is needed only when entry starts after the first column that is not the
  // checkbox column.
  if (PremiereColonneCreation > (AvecColonneCoche ? 1 : 0)) {
    c.Pen()->SetColor(FCouleurLignes);
    c.Pen()->SetWidth(1);
    c.MoveTo(r.Left, r.Top);
    c.LineTo(r.Left, r.Bottom);
  }
  {
    // The block ends the graphics object before the canvas is used again for the text.
    auto g = CreerGPGraphics(c);
    DessinerPlusCercle(*g, c, FCouleurRepere, legende.Plus);
  }
  // With a clear brush the text does not paint a box of its own over the bar.
  c.Brush()->SetStyle(bsClear);
  c.TextRect(r, legende.X, legende.Y, legende.Texte);
}

// ---------------------------------------------------------------------------
// Temporary drawings: on the window only, over the last picture

void TQuorlinListe::DessinerLigneTaille(const TListOrvikDrawInfo& AInfo, int32_t AIndice, int32_t APosition) {
  TCanvas& c = *GetCanvasControle();
  if (!c.Handle()) return;
  // Takes away the previous line before the next is drawn. The flag goes up afterwards, because
  // AfficherBitmap lowers it.
  if (DessinTemporaireAffiche) AfficherBitmap();
  DessinTemporaireAffiche = true;
  const TColor couleur = GetCouleurSurlignage();
  try {
    // State 1 draws one horizontal line across the list at APosition. In the other states the
    // column is tinted from its left edge to APosition.
    if (EtatGrille == 1) {
      c.Pen()->SetWidth(DemiMarge());
      c.Pen()->SetColor(couleur);
      c.MoveTo(0, APosition);
      c.LineTo(AInfo.ListBoundaryX, APosition);
    } else {
      const TRect cellule = CellRectDansInfo(AIndice, 0, AInfo, true);
      const TRect r = Rect(cellule.Left, 0, APosition, ClientHeight());
      RemplirRectTransparent(c, 30, r, clNone, couleur);
      // When APosition is at or before the column's left edge there is no width to show: no arrows
      // are drawn and the handler is not called.
      if (r.Width() > 0) {
        const int32_t t = HauteurCaractere;
        // The arrows stand on both sides of the moving edge: with a character height of 10 and an
        // edge at 200, they start at 180 and 205.
        DessinerFleche(c, APosition - t - t, AInfo.FixedBoundaryY, t, FlecheGauche, couleur, clWhite);
        DessinerFleche(c, APosition + t / 2, AInfo.FixedBoundaryY, t, FlecheDroite, couleur, clWhite);
        if (SurDessinLigneTaille) SurDessinLigneTaille(this, &c, AIndice, r);
      }
    }
  } catch (...) {
    // The pen belongs to the shared window canvas, so its width goes back to 1 on failure as well.
    c.Pen()->SetWidth(1);
    throw;
  }
  c.Pen()->SetWidth(1);
}

void TQuorlinListe::DessinerImageDeplacement(const TRect& ASource, int32_t ADe, int32_t AVers) {
  TCanvas& c = *GetCanvasControle();
  if (!c.Handle() || ASource.IsEmpty()) return;
  if (DessinTemporaireAffiche) AfficherBitmap();
  DessinTemporaireAffiche = true;
  TBitmap& image = *FPeinture->Bitmap;
  // Pieces are read from the off-screen picture and not from the window, so an earlier overlay is
  // never copied along. Pixels outside the picture are skipped.
  auto copier = [&](const TRect& ADepuis, int32_t X, int32_t Y) {
    TBitmap morceau(std::max(1, ADepuis.Width()), std::max(1, ADepuis.Height()));
    for (int32_t y = 0; y < ADepuis.Height(); ++y)
      for (int32_t x = 0; x < ADepuis.Width(); ++x)
        if (ADepuis.Left + x < image.Width() && ADepuis.Top + y < image.Height() && ADepuis.Left + x >= 0 &&
            ADepuis.Top + y >= 0)
          morceau.SetPixelARGB(x, y, image.PixelARGB(ADepuis.Left + x, ADepuis.Top + y));
    c.Draw(X, Y, morceau);
  };
  TRect dest;
  // State 3 moves a row: its image goes to the top of the target row, or of the row after it when
  // moving down. Otherwise a column moves, and the columns it passes are shown shifted.
  if (EtatGrille == 3) {
    const TRect cible = CellRect(0, AVers > ADe ? AVers + 1 : AVers);
    dest = Bounds(cible.Left, cible.Top, ASource.Width(), ASource.Height());
  } else {
    const TRect premiere = CellRect(ADe, 0);
    dest = Bounds(premiere.Left, premiere.Top, ASource.Width(), ASource.Height());
    const int32_t lv = StructPaint.FDrawInfo.EffectiveHorzLineWidth;
    // Columns passed on the way right slide left by the moved column's width and one line. With a
    // source of 100, passed columns of 60 and 80 and a line of 1, they slide by 101 and the moved
    // column goes right by 61 + 81 = 142.
    if (AVers > ADe) {
      int32_t decalage = 0;
      for (int32_t col = ADe + 1; col <= AVers; ++col) {
        const TRect r = CellRect(col, 0);
        copier(Rect(r.Left, 0, r.Right + lv, ClientHeight()), r.Left - ASource.Width() - lv, 0);
        decalage += r.Width() + lv;
      }
      dest.Offset(decalage, 0);
    } else if (AVers < ADe) {
      // The same in the other direction: the columns passed slide right, and the moved one goes
      // left by the sum of their widths and lines.
      int32_t decalage = 0;
      for (int32_t col = AVers; col < ADe; ++col) {
        const TRect r = CellRect(col, 0);
        copier(Rect(r.Left, 0, r.Right + lv, ClientHeight()), r.Left + ASource.Width() + lv, 0);
        decalage += r.Width() + lv;
      }
      dest.Offset(-decalage, 0);
    }
  }
  // Drawn after the shifted columns, so that the moved one lies on top.
  copier(ASource, dest.Left, dest.Top);
  // The shifted pieces have the full height and carried parts of the creation row with them; its
  // picture is put back in its own place.
  if (FOrvikOptions.Contient(TOrvikOption::AvecCreation)) {
    const TRect l = StructPaint.FRectClickCreation;
    if (!l.IsEmpty()) copier(l, l.Left, l.Top);
  }
  RemplirRectTransparent(c, 30, dest, clNone, GetCouleurSurlignage());
}

void TQuorlinListe::DessinerTiretsClignotants() {
  TCanvas& c = *GetCanvasControle();
  if (!c.Handle()) return;
  // At least 1, as the next line divides by twice this length.
  const int32_t longueur = std::max(1, FLongueurTiret);
  // The pattern repeats every two lengths, one dash and one gap, so a larger phase comes back to
  // the same picture.
  const int32_t phase = FPhaseClignotement % (2 * longueur);
  for (const TRect& r : FRectsClignotants) {
    // White bands two pixels wide centred on each side.
    const TRect cotes[] = {Rect(r.Left - 1, r.Top - 1, r.Right + 1, r.Top + 1), Rect(r.Right - 1, r.Top - 1, r.Right + 1, r.Bottom + 1),
                           Rect(r.Left - 1, r.Bottom - 1, r.Right + 1, r.Bottom + 1), Rect(r.Left - 1, r.Top - 1, r.Left + 1, r.Bottom + 1)};
    for (const TRect& b : cotes) Remplir(c, b, clWhite);
    c.Brush()->SetColor(clGreen);
    // Clockwise from the top-left corner, shifted by the phase.
    auto tirets = [&](int32_t ALongueur, const std::function<void(int32_t, int32_t)>& ABande) {
      // Starting before the side lets a dash enter gradually. With a length of 4, a phase of 3 and
      // a side of 10, the dashes cover 0 to 1 and 5 to 9.
      int32_t p = -phase;
      while (p < ALongueur) {
        const int32_t a = std::max(0, p), b = std::min(ALongueur, p + longueur);
        if (b > a) ABande(a, b);
        p += 2 * longueur;
      }
    };
    tirets(r.Width(), [&](int32_t a, int32_t b) { c.FillRect(Rect(r.Left + a, r.Top - 1, r.Left + b, r.Top + 1)); });
    tirets(r.Height(), [&](int32_t a, int32_t b) { c.FillRect(Rect(r.Right - 1, r.Top + a, r.Right + 1, r.Top + b)); });
    // The bottom and left sides are measured from their far end, so that the dashes run around the
    // rectangle in one direction as the phase grows.
    tirets(r.Width(), [&](int32_t a, int32_t b) { c.FillRect(Rect(r.Right - b, r.Bottom - 1, r.Right - a, r.Bottom + 1)); });
    tirets(r.Height(), [&](int32_t a, int32_t b) { c.FillRect(Rect(r.Left - 1, r.Bottom - b, r.Left + 1, r.Bottom - a)); });
  }
}

void TQuorlinListe::DessinerRectsClignotants() {
  // During a paint the picture is unfinished, and copying it would show it half drawn.
  if (PeintureEnCours) return;
  if (DessinTemporaireAffiche) AfficherBitmap();
  // The white bands are painted again at each call and cover the former dashes, so the picture
  // need not be copied between two phases.
  DessinerTiretsClignotants();
}

// Draws nested outlines around the zone, with a strip up to the top edge and another to the left
// edge that lead to its column and its row.
void TQuorlinListe::EncadrerZone(TCanvas& ACanvas, const TRect& ARect) {
  const TColor couleur = GetCouleurSurlignage();
  auto cadre = [&](const TRect& R, TColor ACouleur) {
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(ACouleur);
    ACanvas.FrameRect(R);
  };
  TRect r = ARect;
  r.Inflate(1, 1);
  const TRect colonne = Rect(r.Left, 0, r.Right, r.Bottom), ligne = Rect(0, r.Top, r.Right, r.Bottom);
  cadre(colonne, couleur);
  cadre(ligne, couleur);
  TRect c1 = colonne, l1 = ligne;
  c1.Inflate(1, 1);
  l1.Inflate(1, 1);
  cadre(c1, clWhite);
  cadre(l1, clWhite);
  // The zone's outlines come after the two strips and cover them where they cross. Outwards from
  // ARect they are white at 1, the highlight colour at 2 and 3, and white at 4.
  cadre(r, clWhite);
  for (int32_t k = 1; k <= 2; ++k) {
    TRect e = r;
    e.Inflate(k, k);
    cadre(e, couleur);
  }
  TRect e3 = r;
  e3.Inflate(3, 3);
  cadre(e3, clWhite);
}

// ---------------------------------------------------------------------------
// Cells painted again outside a paint

bool TQuorlinListe::RedessinerCelluleDisposee(TListCoord ACell) {
  // Reuses the description stored by the last layout, without asking the column again. False means
  // that the cell is not laid out, or is covered by a merged block, and nothing was drawn.
  TMetaInfosCell* m = MetaCelluleDeCellule(ACell);
  if (!m || !m->FInitialized || m->FPositionCell.X < 0) return false;
  if (CanvasExport) CanvasExport->PrepareNextCellExportCSV(m->FCellRect);
  // Only the content is drawn: the border lines and the background fill belong to
  // DessinerMetaInfos and are not repeated here.
  DessinerMetaCellule(StructPaint.FDrawInfo, *m);
  return true;
}

void TQuorlinListe::DessinerCelluleHorsDisposition(TListCoord ACell) {
  if (ACell.X < 0 || ACell.X >= FColCount || ACell.Y < 0 || ACell.Y >= FRowCount) return;
  TMetaInfosCell& m = MetaCelluleTravail();
  // The work meta-cell is shared with the measuring and collecting passes and still holds its last
  // use, so it is reset first. No reference to it should be kept beyond the call.
  m.Invalider();
  m.FInitialized = true;
  m.FInfoCol = Colonnes[ACell.X];
  const TRect r = CellRect(ACell.X, ACell.Y);
  uint32_t numero = 0;
  NumeroDeLigne(ACell.Y, numero);
  TypeInfoCumul cumul;
  GetInfoCumulLigne(ACell.Y, cumul);
  // Here a total is recognised by its number of levels, not by the answer of GetInfoCumulLigne.
  if (cumul.FLevelMax > 0) cumul.Initialized = true;
  // Set before RemplirMetaInfosCell, which hands this state to the column. Title rows are given an
  // empty total below, so they never take the total-row path.
  m.FState = ACell.Y < FFixedRows || ACell.X < FFixedCols ? KEtatFixe : TListOrvikDrawState{};
  RemplirMetaInfosCell(m, r, numero, ACell.Y < FFixedRows ? TypeInfoCumul() : cumul, ACell.X, ACell.Y,
                       ACell.X < int32_t(StructPaint.FTabConsignes.size()) ? StructPaint.FTabConsignes[size_t(ACell.X)]
                                                                          : cToutesBordures);
  DessinerMetaCellule(StructPaint.FDrawInfo, m);
}

void TQuorlinListe::CollecterProcsPeinture(TListCoord ACell) {
  // Emptied before the bounds test, so a column out of range leaves an empty trace and not the
  // previous one.
  ProcsPeinture.clear();
  if (ACell.X < 0 || ACell.X >= FColCount) return;
  TListOrvikDrawInfo info;
  CalculerAxes(info, 65535, 65535, 0);
  // The outer list is moved to the cell before it is painted, as the drawing pass does for its
  // rows.
  Externe().Avancer(ACell);
  CreerCanvasExport(TModeExport::meInfosCell);
  try {
    if (StructPaint.FNbRowsVisible > 0 && StructPaint.FNBColsVisible > 0)
      if (TMetaInfosCell* m = MetaCelluleDeCellule(ACell)) {
        PreparerCelluleExport(m->FCellRect);
        // The trace is collected whatever the switch says.
        const bool avant = DebugProcsPeinture;
        // Two levels of clean-up follow: the inner one puts the switch back as it was, the outer
        // one frees the capturing canvas. Both also act when the cell's drawing raises.
        DebugProcsPeinture = true;
        try {
          DessinerMetaCellule(info, *m);
        } catch (...) {
          DebugProcsPeinture = avant;
          throw;
        }
        DebugProcsPeinture = avant;
      }
  } catch (...) {
    LibererCanvasExport();
    throw;
  }
  LibererCanvasExport();
}

void TQuorlinListe::TexteCellule(TListCoord ACell, String& ATexte, int32_t& ALargeur) {
  IListeExterne& e = Externe();
  // The outer list has to stand on the cell's row while the text is read. Its position is restored
  // on both ways out, so the caller does not see the move.
  e.SauverPointeurs();
  try {
    e.Avancer(ACell);
    TexteAfficheCellule(ACell, ATexte, ALargeur);
  } catch (...) {
    e.RestaurerPointeurs();
    throw;
  }
  e.RestaurerPointeurs();
}

// Gets a cell's description from the column if it gives one. Otherwise the cell is painted on the
// capturing canvas and what the painting left there is used. ACell.X must be an existing column,
// as it is not checked here.
void TQuorlinListe::InfosCellPeinte(TypeInfosCell& AInfos, const TListOrvikDrawInfo& AInfo, TListCoord ACell,
                                    TypeInfoCellExport AMode) {
  AInfos.Initialize();
  // Only a canvas created here is freed here. CollecterInfosCellsColonne installs one for the
  // whole column, and it has to survive each cell.
  const bool propre = !CanvasExport;
  if (propre) CreerCanvasExport(AMode == TypeInfoCellExport::iceStat ? TModeExport::meCalcInfoCell : TModeExport::meInfosCell);
  try {
    TMetaInfosCell& m = MetaCelluleTravail();
    m.Invalider();
    m.FInitialized = true;
    m.FInfoCol = Colonnes[ACell.X];
    const TRect r = CellRectDansInfo(ACell.X, ACell.Y, AInfo);
    CanvasExport->PrepareNextCellExportCSV(r);
    // Clears the description the previous cell left on the canvas, which would otherwise be
    // returned for a cell that describes nothing.
    CanvasExport->InfoCell().Initialize();
    uint32_t numero = 0;
    NumeroDeLigne(ACell.Y, numero);
    TypeInfoCumul cumul;
    if (GetInfoCumulLigne(ACell.Y, cumul)) cumul.Initialized = true;
    RemplirMetaInfosCell(m, r, numero, cumul, ACell.X, ACell.Y, cToutesBordures);
    // A description already known makes the painting unnecessary.
    if (m.FInfosCell.Initialized()) {
      AInfos = m.FInfosCell;
    } else {
      DessinerMetaCellule(AInfo, m);
      AInfos = CanvasExport->InfoCell();
      const String texte = CanvasExport->GetTexte();
      // Last resort: a cell that painted text without describing itself becomes a standard text
      // cell. One that painted nothing stays uninitialised.
      if (!AInfos.Initialized() && !texte.empty()) AInfos.CreateStd(texte);
    }
    // Applied whichever way the description was obtained, so the rectangle, position and level
    // refer to this cell and its row.
    AInfos.DefaultsProps(r, {ACell.X, ACell.Y});
    AInfos.Level = cumul.FLevel;
  } catch (...) {
    if (propre) LibererCanvasExport();
    throw;
  }
  if (propre) LibererCanvasExport();
}

} // namespace Quorlin
