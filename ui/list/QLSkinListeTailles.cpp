// What the screens size their lists by (the width of every column, the
// height of every row or of a number of rows, the width that fills the
// list), the fixed rows at the bottom and columns at the right, the free
// caption zone under the cells, the row size levels, and the progress dial
// of the grid's long operations.
#include "ui/list/QLSkinListeExterne.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLHourglass.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLProgressionTypes.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeAscenseurs.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace {

// The original platform's Round: halves to the even neighbour.
int32_t ArrondiTailles(double AValeur) { return static_cast<int32_t>(std::nearbyint(AValeur)); }

} // namespace

// ---------------------------------------------------------------------------
// Fixed bottom rows and right columns

TQLCustomSkinListe::TypeFixedBottomRow::TypeFixedBottomRow(TQLCustomSkinListe& AListe)
    : FQuorlinListe(AListe.Liste()), FSkinListe(&AListe), FDefaultRowHeight(true) {}

// The two branches scale differently. The default height is already in screen pixels, since
// AppliquerTailleLignes converts it to the DPI when setting it, so only the zoom applies. A height
// set by hand is stored raw and gets both the zoom and the DPI here. With a default of 18 and a
// zoom of 1.25, 22.5 rounds to the even 22.
int32_t TQLCustomSkinListe::TypeFixedBottomRow::RowHeight() const {
  const TQuorlinListe& g = *FQuorlinListe;
  if (FDefaultRowHeight) return ArrondiTailles(g.DefaultRowHeight() * g.RatioZoomVertical);
  // Rows below the small-height threshold grow with the vertical zoom.
  const double ratio = FRowHeight >= g.SeuilHauteurZoom ? g.RatioZoomHorizontal : g.RatioZoomVertical;
  return ValeurPourDPI(ArrondiTailles(FRowHeight * ratio), FSkinListe->CurrentPPI());
}

// Stores the unscaled value. RowHeight applies zoom and DPI at every read, so a caller must not
// pass a height it has already scaled.
void TQLCustomSkinListe::TypeFixedBottomRow::SetRowHeight(int32_t AValeur) {
  FDefaultRowHeight = false;
  FRowHeight = AValeur;
  FSkinListe->ArrangerControles();
}

TQLCustomSkinListe::TypeFixedRightCol::TypeFixedRightCol(TQLCustomSkinListe& AListe)
    : FQuorlinListe(AListe.Liste()), FSkinListe(&AListe), FDefaultColWidth(true) {}

// Unlike RowHeight, this returns the width as stored, with no zoom or DPI step of its own.
int32_t TQLCustomSkinListe::TypeFixedRightCol::ColWidth() const {
  return FDefaultColWidth ? FQuorlinListe->DefaultColWidth() : FColWidth;
}

void TQLCustomSkinListe::TypeFixedRightCol::SetColWidth(int32_t AValeur) {
  FDefaultColWidth = false;
  FColWidth = AValeur;
  FSkinListe->ArrangerControles();
}

// A negative count means none. Growing appends rows at the default height and leaves the present
// ones as they are; shrinking drops rows from the end, and the heights set on those are lost.
void TQLCustomSkinListe::SetNombreLignesFixesBas(int32_t ANombre) {
  ANombre = std::max(0, ANombre);
  while (int32_t(FLignesFixesBas.size()) < ANombre) FLignesFixesBas.push_back(TypeFixedBottomRow::CreateRow(*this));
  if (int32_t(FLignesFixesBas.size()) > ANombre) FLignesFixesBas.resize(size_t(ANombre));
  ActualiserMenuExport();
  ArrangerControles();
}

// An index outside the existing rows gives 0, so callers can ask without checking the count first.
int32_t TQLCustomSkinListe::GetHauteurLigneFixeBas(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= int32_t(FLignesFixesBas.size())) return 0;
  return FLignesFixesBas[size_t(AIndice)]->RowHeight();
}

int32_t TQLCustomSkinListe::GetHauteurLignesFixesBas() const {
  int32_t h = 0;
  for (const auto& l : FLignesFixesBas) h += l->RowHeight();
  return h;
}

// Counts only the lines between the fixed rows: 3 rows with 1-pixel lines give 2. The line that
// parts them from the grid's last row is counted in GetHauteurHorsLignes.
int32_t TQLCustomSkinListe::GetEpaisseurLignesFixesBas(int32_t ALigne) const {
  return FLignesFixesBas.size() >= 2 ? ALigne * int32_t(FLignesFixesBas.size() - 1) : 0;
}

void TQLCustomSkinListe::ReinitialiserHauteursLignesFixesBas() {
  if (!FListe) return;
  for (auto& l : FLignesFixesBas) {
    // Rows with a height of their own are left alone.
    if (!l->FDefaultRowHeight) continue;
    l->SetRowHeight(FListe->DefaultRowHeight());
    // SetRowHeight has just cleared this flag. Without setting it again the row would stop
    // following the default height, and the next call would skip it.
    l->FDefaultRowHeight = true;
  }
  Invalidate();
}

void TQLCustomSkinListe::SetColonneFixeTotal(int32_t AValeur) {
  FColonneFixeTotal = AValeur;
  ArrangerControles();
}

TQLCustomSkinListe::TypeFixedRightCol& TQLCustomSkinListe::AjouterColonneFixeDroite(TAbstractInfoColonne* AColonne) {
  FColonnesFixesDroite.push_back(std::make_unique<TypeFixedRightCol>(*this));
  // Must be set before the layout below, because GetLargeurColonnesFixesDroite leaves out a column
  // that has no InfoColonne. The returned reference stays valid when more columns are added: the
  // vector moves its pointers, not the columns.
  FColonnesFixesDroite.back()->InfoColonne = AColonne;
  ArrangerControles();
  return *FColonnesFixesDroite.back();
}

int32_t TQLCustomSkinListe::GetLargeurColonnesFixesDroite() const {
  int32_t l = 0;
  for (const auto& c : FColonnesFixesDroite)
    if (c->InfoColonne) l += c->ColWidth();
  return l;
}

int32_t TQLCustomSkinListe::GetEpaisseurColonnesFixesDroite(int32_t ALigne) const {
  return FColonnesFixesDroite.size() >= 2 ? ALigne * int32_t(FColonnesFixesDroite.size() - 1) : 0;
}

// ---------------------------------------------------------------------------
// Free zone

void TInfosZoneLibre::SetCaption(const String& A) {
  if (A == FCaption) return;
  // A caption made of blanks is stored empty, and CalculerHauteurZoneLibre then gives the zone no
  // height.
  FCaption = Trim(A);
  Actualiser();
}

void TInfosZoneLibre::SetVisible(bool A) {
  if (A == FVisible) return;
  FVisible = A;
  Actualiser();
}

// Before the window exists, or while the list is hidden, a change is only recorded; it takes
// effect at the next layout.
void TInfosZoneLibre::Actualiser() {
  if (FSkinListe->HandleAllocated() && FSkinListe->Visible()) FSkinListe->ArrangerControles();
}

void TQLCustomSkinListe::AfficherZoneLibre(bool AVisible, const String& ACaption) {
  FZoneLibre->SetVisible(AVisible);
  FZoneLibre->SetCaption(ACaption);
}

// Sets HauteurZoneLibre, the value DessinerZoneLibre works from, so it has to run before the paint
// and again when the width changes, as the caption may then wrap differently. A height of 0 is
// what turns the zone off.
void TQLCustomSkinListe::CalculerHauteurZoneLibre(int32_t ALargeur) {
  if (!FZoneLibre || !FZoneLibre->Visible() || FZoneLibre->Caption().empty() || !FListe) {
    HauteurZoneLibre = 0;
    return;
  }
  // Measured in the drawing font, also outside a paint (the grid's canvas
  // has no device then), within the margins it is drawn between.
  FListe->AppliquerPoliceDessin();
  const int32_t largeur = std::max(0, ALargeur - 2 * FListe->MargeCellule());
  const int32_t t = MesurerTexteDansRectAuDPI(FListe->GetCanvasDessin()->Font(), FZoneLibre->Caption(),
                                              Rect(0, 0, largeur, 0), DT_WORDBREAK | DT_NOPREFIX, CurrentPPI())
                        .cy;
  // A fifth is added to the text for air, with a floor of one and a half default rows. With rows
  // of 22, a 16-pixel line gives max(19, 33) = 33, and three such lines, 48 pixels, give max(57,
  // 33) = 57.
  HauteurZoneLibre = std::max(int32_t(1.2 * t), int32_t(1.5 * FListe->DefaultRowHeight()));
}

void TQLCustomSkinListe::DessinerZoneLibre() {
  if (HauteurZoneLibre <= 0 || !FListe) return;
  TCanvas& c = *Canvas();
  c.SetFont(*Font());
  c.Font()->SetSize(FListe->TaillePolice());
  c.Brush()->SetStyle(bsClear);
  int32_t y0 = FListe->Top() + FListe->Height();
  if (!FLignesFixesBas.empty() && GetBarreHorizontaleVisible()) y0 += HauteurBarreHorizontale;
  const int32_t marge = FListe->MargeCellule();
  const TRect zone = Rect(marge, y0, FListe->Width() - marge, y0 + HauteurZoneLibre);
  // One line is centred; a caption that wraps reads from the left.
  TRect mesure = Rect(0, 0, zone.Width(), 0);
  c.DrawText(FZoneLibre->Caption(), mesure, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  // Anything taller than a single line of text has wrapped: with lines of 16, a measure of 32
  // counts as several lines.
  const bool plusieursLignes = mesure.Height() > c.TextHeight(u"0");
  DessinerTexteAjuste(c, zone, FZoneLibre->Caption(), plusieursLignes ? taLeftJustify : taCenter,
                      TypeOptionsTexte{otSansEllipse}, clNone);
  c.Pen()->SetStyle(psSolid);
  c.Pen()->SetWidth(1);
  c.Pen()->SetColor(FListe->CouleurLignes());
  const int32_t bas = FListe->Top() + FListe->Height();
  c.MoveTo(0, bas);
  c.LineTo(FListe->Left() + FListe->Width(), bas);
}

// ---------------------------------------------------------------------------
// Measures

bool TQLCustomSkinListe::GetBarreVerticaleVisible() const { return FAscenseurV && FAscenseurV->Visible(); }

bool TQLCustomSkinListe::GetBarreHorizontaleVisible() const { return FAscenseurH && FAscenseurH->Visible(); }

// The width that no cell uses: the left edge, the lines between columns, the vertical bar or a
// 1-pixel edge in its place, and the lines between the fixed right columns. With 4 columns,
// 1-pixel lines, a 17-pixel bar and no fixed columns, outside ModeTableur, that is 1 + 3 + 17 =
// 21.
int32_t TQLCustomSkinListe::GetLargeurHorsColonnes() {
  TListOrvikDrawInfo info;
  FListe->CalculerDrawInfo(info);
  const int32_t lw = info.EffectiveHorzLineWidth;
  return (ModeTableur ? FListe->Left() : 1) + lw * (FListe->ColCount() - 1) +
         (GetBarreVerticaleVisible() ? FAscenseurV->Width() : 1) + GetEpaisseurColonnesFixesDroite(lw);
}

int32_t TQLCustomSkinListe::GetLargeurIdeale() {
  int32_t l = GetLargeurHorsColonnes() + GetLargeurColonnesFixesDroite();
  for (int32_t c = 0; c < FListe->ColCount(); ++c) l += FListe->GetColWidth(c);
  return l;
}

// Takes the column's own width out of the ideal width and gives it what remains. With a list 500
// wide, an ideal width of 430 and a column of 100, the result is 500 - 330 = 170. It is zero or
// negative when the other columns already fill the list, so callers must allow for that.
int32_t TQLCustomSkinListe::GetLargeurColonnePourRemplir(int32_t ANumero) {
  return Width() - (GetLargeurIdeale() - FListe->GetLargeurColonneNumero(ANumero));
}

// Column numbers start at 1; a name that gives no such number yields 0.
int32_t TQLCustomSkinListe::GetLargeurColonnePourRemplirNom(StringView ANom) {
  const int32_t numero = FListe->GetNumeroColonneNommee(ANom);
  return numero > 0 ? GetLargeurColonnePourRemplir(numero) : 0;
}

// Height counterpart of GetLargeurHorsColonnes. Fixed bottom rows add one line, the one under the
// grid's last row: 5 grid rows and 3 fixed ones make 5 + 2 = 7 lines.
int32_t TQLCustomSkinListe::GetHauteurHorsLignes() {
  TListOrvikDrawInfo info;
  FListe->CalculerDrawInfo(info);
  const int32_t lh = info.EffectiveVertLineWidth;
  const int32_t lignes = FLignesFixesBas.empty() ? FListe->RowCount() - 1 : FListe->RowCount();
  return (ModeTableur ? FListe->Top() : 1) + lh * lignes +
         (GetBarreHorizontaleVisible() ? FAscenseurH->Height() : 1) + GetEpaisseurLignesFixesBas(lh);
}

int32_t TQLCustomSkinListe::GetHauteurMinimaleBarreVerticale() const {
  if (!GetBarreVerticaleVisible()) return 0;
  // Room for the two arrows, taken to be as tall as the bar is wide, plus the thumb.
  return 2 * FAscenseurV->ScrollBar()->Width() + FAscenseurV->CurseurDisposition();
}

int32_t TQLCustomSkinListe::GetHauteurMinimale() {
  const int32_t m = GetHauteurMinimaleBarreVerticale() + (GetBarreHorizontaleVisible() ? FAscenseurH->Height() : 0);
  int64_t total = GetHauteurHorsLignes();
  for (int32_t r = 0; r < FListe->RowCount(); ++r) {
    total += FListe->GetRowHeight(r);
    // Once the rows pass what the scroll bars need, the answer is known and the remaining rows are
    // not measured, which keeps long lists cheap.
    if (total > m) return m;
  }
  return std::max(int32_t(total) + GetHauteurLignesFixesBas(), m);
}

int32_t TQLCustomSkinListe::GetHauteurIdeale() {
  int64_t total = GetHauteurHorsLignes();
  for (int32_t r = 0; r < FListe->RowCount(); ++r) total += FListe->GetRowHeight(r);
  total += GetHauteurLignesFixesBas();
  return std::max(int32_t(std::min<int64_t>(total, INT32_MAX)), GetHauteurMinimale());
}

// Counts rows at the default height, whatever heights individual rows have, and leaves out the
// fixed bottom rows. Ten rows of 22 with 1-pixel lines and no horizontal bar need 1 + 9 + 220 + 1
// = 231.
int32_t TQLCustomSkinListe::GetHauteurPourLignes(int32_t ANombre) {
  TListOrvikDrawInfo info;
  FListe->CalculerDrawInfo(info);
  return 1 + (ANombre - 1) * info.EffectiveVertLineWidth + ANombre * FListe->DefaultRowHeight() +
         (GetBarreHorizontaleVisible() ? FAscenseurH->Height() : 1);
}

int32_t TQLCustomSkinListe::ADimension(int32_t AValeur) const { return FListe->ZoomerAuDPI(AValeur); }

// ---------------------------------------------------------------------------
// Column widths

int32_t TQLCustomSkinListe::CalculerLargeursNaturelles() {
  // Besides returning the natural total width, this fills FLargeursInitiales, the proportions
  // AjusterLargeursColonnes shares the list's width by.
  int32_t a = GetLargeurHorsColonnes();
  FLargeursInitiales.assign(size_t(std::max(0, FListe->ColCount())), 0);
  for (int32_t c = 0; c < FListe->ColCount(); ++c) {
    FLargeursInitiales[size_t(c)] = FListe->CalculerLargeurColonne(c, false);
    a += FLargeursInitiales[size_t(c)];
  }
  // Room for the horizontal scroll bar's arrows beside what starts it; its
  // thumb is as wide as its arrows here.
  const int32_t pouce = GetSystemMetricsForDpi(SM_CXHSCROLL, CurrentPPI());
  const int32_t debut = FAscenseurH ? FAscenseurH->ScrollBar()->Left() : 0;
  return std::max(a, 2 * pouce + debut + (FAscenseurV ? FAscenseurV->Width() : 0));
}

void TQLCustomSkinListe::AjusterLargeursColonnes() {
  const int32_t n = FListe->ColCount();
  if (n <= 0) return;
  // The natural widths are measured again only when the number of columns has changed; otherwise
  // the stored proportions serve again.
  if (int32_t(FLargeursInitiales.size()) != n) CalculerLargeursNaturelles();
  std::vector<int32_t> p = FLargeursInitiales;
  int64_t s = 0;
  for (int32_t v : p) s += v;
  // With no natural width at all there is nothing to share by, and the divisions below would be by
  // zero.
  if (s == 0) return;
  // What the cells may share. Natural widths of 100, 200 and 100 in 600 pixels become 150, 300 and
  // 150. The type is 64-bit so that the product of width and space cannot overflow before the
  // division.
  int64_t a = Width() - GetLargeurHorsColonnes();
  const bool pris = DebutMiseAJour();
  int64_t u = 0;
  bool bornees = false;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t w = int32_t(p[size_t(i)] * a / s);
    const int32_t d = FListe->BornerLargeurColonne(i, w);
    // This pass writes only the columns whose share is below their minimum. Natural widths of 100,
    // 100 and 200 in 300 pixels give 75, 75 and 150; if the first must have 120, it gets that, and
    // the others share 180 as 60 and 120.
    if (d > w) {
      FListe->SetColWidths(i, d);
      // Marks the column as settled, so that neither the new sum nor the second sharing counts it.
      p[size_t(i)] = -1;
      u += d;
      bornees = true;
    }
  }
  if (!bornees) {
    for (int32_t i = 0; i < n; ++i) {
      const int32_t d = FListe->BornerLargeurColonne(i, int32_t(p[size_t(i)] * a / s));
      FListe->SetColWidths(i, d);
      u += d;
    }
  } else {
    // The clamped columns keep their minimum; the others share what is left.
    a -= u;
    s = 0;
    for (int32_t v : p)
      if (v > 0) s += v;
    // The sum is 0 when every column with a natural width was raised to its minimum.
    if (s > 0)
      for (int32_t i = 0; i < n; ++i) {
        if (p[size_t(i)] <= 0) continue;
        const int32_t d = FListe->BornerLargeurColonne(i, int32_t(p[size_t(i)] * a / s));
        FListe->SetColWidths(i, d);
        u += d;
      }
  }
  // The pixels lost to truncation go to the first columns that take them.
  int64_t reste = Width() - GetLargeurHorsColonnes() - u;
  // Three equal columns in 100 pixels get 33 each, and the first takes the missing pixel. If a
  // column at 33 is offered 10 more but stops at 37, the other 6 pass to the next one.
  for (int32_t i = 0; i < n && reste > 0; ++i) {
    const int32_t w = int32_t(FListe->GetColWidth(i) + reste);
    const int32_t d = FListe->BornerLargeurColonne(i, w);
    FListe->SetColWidths(i, d);
    if (d >= w) break;
    reste = w - d;
  }
  // Closes the update only if this call opened it.
  if (pris) FinMiseAJour();
}

// ---------------------------------------------------------------------------
// Row size

void TQLCustomSkinListe::AppliquerTailleLignes(uint8_t ANiveau) {
  const int32_t dpi = CurrentPPI();
  FListe->TailleLignes = ANiveau;
  // Levels from 2 up all share the tallest rows. The heights here are given before conversion to
  // the current DPI.
  const int32_t base = ANiveau == 0 ? 18 : ANiveau == 1 ? 22 : 26;
  FListe->SetDefaultRowHeight(ValeurPourDPI(base, dpi));
  FListe->HauteurTitre1 = ValeurPourDPI(30, dpi);
  FListe->HauteurTitre2 = ValeurPourDPI(18, dpi);
  InitialiserPoliceAuNiveau(Font());
  // Has to follow the line above: the grid takes over the list's font, which has only now been set
  // for the level.
  FListe->SetFont(*Font());
}

// ---------------------------------------------------------------------------
// Progress

void TQLCustomSkinListe::DemarrerProgression() { DebutProgression = MaintenantProgression(); }

void TQLCustomSkinListe::AfficherProgression(double AMin, double AMax, double APosition) {
  // Short operations show nothing.
  if (MaintenantProgression() - DebutProgression < DelaiSablier) return;
  // The dial is created on first need and kept for later operations. It is hidden at birth so that
  // it does not show before it has a place.
  if (!FSablier) {
    FSablier = Nouveau<THourglass>(this);
    FSablier->SetVisible(false);
    FSablier->SetParent(this);
  }
  // The place is computed only when the dial appears, not at every progress step.
  if (!FSablier->Visible()) {
    FSablier->SetBoundsRect(GetRectSablier());
    FSablier->BringToFront();
    FSablier->SetVisible(true);
  }
  FSablier->DefinirProgression(DebutProgression, AMin, AMax, APosition);
}

void TQLCustomSkinListe::MasquerProgression() {
  // An operation that ended within the delay may never have created the dial.
  if (FSablier) FSablier->SetVisible(false);
}

// Centres a square on the grid's client area. Its half side is a quarter of the grid's smaller
// dimension, up to 60 scaled pixels: at a scale of 1, an 800 by 400 grid gives min(100, 60) = 60,
// so a dial 120 wide, and an 800 by 120 grid gives one 60 wide.
TRect TQLCustomSkinListe::GetRectSablier() const {
  const TRect client = FListe->ClientRect();
  const int32_t cx = FListe->Left() + client.Width() / 2, cy = FListe->Top() + client.Height() / 2;
  const int32_t demi = std::min(std::min(FListe->Width(), FListe->Height()) / 4, ADimension(60));
  return Rect(cx - demi, cy - demi, cx + demi, cy + demi);
}

} // namespace Quorlin
