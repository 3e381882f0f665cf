/*
 * Ties the flow and grid panels to the skin, frames the occupied cells of a grid on request and
 * sizes a grid to the controls it holds. Each panel owns a skin helper created in its constructor:
 * SetParent initialises it when the component's state set is empty, and PaintWindow catches up if
 * that has not happened by the time of painting. Paint gets its frames from RectCellule, which
 * relies on TailleCellule for spans. The fitting at the end stands apart: it measures the
 * controls, writes absolute sizes into the rows and columns, then resizes the panel.
 */
#include "ui/base/QLGridPanel.h"

#include "ui/base/QLFlowPanel.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace {

// What both panels take of the skin at their creation.
void PreparerPanneau(TCustomPanel* APanneau) {
  InitialiserStyleControle(APanneau, {});
  InitialiserPoliceStandard(APanneau->Font());
  APanneau->SetBevelOuter(bvNone);
  APanneau->SetBevelInner(bvNone);
  APanneau->SetBevelWidth(1);
  APanneau->SetBorderStyle(bsNone);
  APanneau->SetBorderWidth(0);
  // Without this the parent's font could replace the standard one set above.
  APanneau->SetParentFont(false);
  APanneau->SetShowCaption(false);
  APanneau->SetParentColor(true);
}

} // namespace

// ---------------------------------------------------------------------------

TQLCustomFlowPanel::TQLCustomFlowPanel(TComponent* AOwner) : TImplemente<TCustomFlowPanel, ISkinnable>(AOwner) {
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  // The lambda defers the virtual call to the moment the skin data is initialised, so that an
  // override in a derived class can be reached; a direct call from the constructor would stop at
  // this class's version.
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* A) { InitialiserSkinData(A); });
  PreparerPanneau(this);
}

TQLCustomFlowPanel::~TQLCustomFlowPanel() { FQLSkinInformations.reset(); }

void TQLCustomFlowPanel::SetParent(TWinControl* AParent) {
  TImplemente<TCustomFlowPanel, ISkinnable>::SetParent(AParent);
  // With any state flag set the initialisation is left to PaintWindow.
  if (ComponentState().EstVide() && FQLSkinInformations) FQLSkinInformations->InitSiNecessaire();
}

void TQLCustomFlowPanel::PaintWindow(TCanvas& ACanvas) {
  // Comes before the inherited painting, so that the skin data is ready when the panel draws.
  if (FQLSkinInformations && !FQLSkinInformations->IsInitialized()) FQLSkinInformations->Init();
  TImplemente<TCustomFlowPanel, ISkinnable>::PaintWindow(ACanvas);
}

// ---------------------------------------------------------------------------

TQLCustomGridPanel::TQLCustomGridPanel(TComponent* AOwner) : TImplemente<TCustomGridPanel, ISkinnable>(AOwner) {
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* A) { InitialiserSkinData(A); });
  SetColor(GetCouleurFond());
  PreparerPanneau(this);
}

TQLCustomGridPanel::~TQLCustomGridPanel() { FQLSkinInformations.reset(); }

void TQLCustomGridPanel::SetParent(TWinControl* AParent) {
  TImplemente<TCustomGridPanel, ISkinnable>::SetParent(AParent);
  if (ComponentState().EstVide() && FQLSkinInformations) FQLSkinInformations->InitSiNecessaire();
}

void TQLCustomGridPanel::PaintWindow(TCanvas& ACanvas) {
  if (FQLSkinInformations && !FQLSkinInformations->IsInitialized()) FQLSkinInformations->Init();
  TImplemente<TCustomGridPanel, ISkinnable>::PaintWindow(ACanvas);
}

void TQLCustomGridPanel::SetDrawBorders(bool A) {
  FDrawBorders = A;
  Invalidate();
}

// Both ends are clamped to the grid: in a grid of 3 columns, an item at column 1 with a span of 3
// would end at 3, is cut to 2, and gets the widths of columns 1 and 2. An item wholly outside adds
// nothing and yields 0.
TSize TQLCustomGridPanel::TailleCellule(const TControlItem& AItem) const {
  TSize t{0, 0};
  const auto& colonnes = ColumnCollection();
  const auto& lignes = RowCollection();
  const int32_t finC = std::min(AItem.Column + AItem.ColumnSpan - 1, int32_t(colonnes.size()) - 1);
  const int32_t finL = std::min(AItem.Row + AItem.RowSpan - 1, int32_t(lignes.size()) - 1);
  for (int32_t i = std::max(0, AItem.Column); i <= finC; ++i) t.cx += colonnes[size_t(i)].Size;
  for (int32_t i = std::max(0, AItem.Row); i <= finL; ++i) t.cy += lignes[size_t(i)].Size;
  return t;
}

TRect TQLCustomGridPanel::RectCellule(const TControlItem* AItem) const {
  if (!AItem) return {};
  const auto& colonnes = ColumnCollection();
  const auto& lignes = RowCollection();
  if (AItem->Column < 0 || AItem->Row < 0 || AItem->Column >= int32_t(colonnes.size()) ||
      AItem->Row >= int32_t(lignes.size()))
    return {};
  // Looks only at the first column and row of the item; a zero one further along the span does not
  // empty the rectangle.
  if (colonnes[size_t(AItem->Column)].Value == 0 || lignes[size_t(AItem->Row)].Value == 0) return {};
  TRect r = CellRect(AItem->Column, AItem->Row);
  const TSize t = TailleCellule(*AItem);
  // CellRect covers the first cell only, so its origin is kept and its size replaced by that of
  // the whole span.
  r.SetWidth(t.cx);
  r.SetHeight(t.cy);
  // The size is already set, so the move keeps it: a cell starting at x = 50 and 60 wide goes to
  // 49 and stays 60 wide.
  if (AItem->Column > 0) r.Offset(-1, 0);
  if (AItem->Row > 0) r.Offset(0, -1);
  return r;
}

void TQLCustomGridPanel::Paint() {
  TImplemente<TCustomGridPanel, ISkinnable>::Paint();
  if (!FDrawBorders) return;
  TCanvas& c = *Canvas();
  c.Brush()->SetStyle(bsSolid);
  c.Brush()->SetColor(GetCouleurBordure());
  // Goes through the controls, not the cells: a cell without a control gets no frame, and a
  // spanning control gets one around all its cells.
  for (const TControlItem& item : ControlCollection()) {
    const TRect r = RectCellule(&item);
    if (!r.IsEmpty()) c.FrameRect(r);
  }
}

// ---------------------------------------------------------------------------
// Fitting a grid to its content

namespace {

// A control over several cells: what they must hold together.
struct TypeSpanAjust {
  // Both indexes are inclusive and must be valid in the vector given to AjusterSur, which does not
  // check them.
  int32_t FIndexSpanDebut;
  int32_t FIndexSpanFin;
  int32_t FDimSpan;
  // The cells before the last take what they have; the last one gets the rest.
  void AjusterSur(std::vector<TCellItem>& ACellules) const {
    // With 100 to hold over cells of 30, 40 and 10, the rest falls to 70, then 30, and the last
    // cell grows from 10 to 30.
    int32_t reste = FDimSpan;
    for (int32_t i = FIndexSpanDebut; i < FIndexSpanFin; ++i) {
      const int32_t taille = int32_t(ACellules[size_t(i)].Value);
      // The cells so far already hold the control, so the last one keeps its size.
      if (taille >= reste) return;
      reste -= taille;
    }
    TCellItem& derniere = ACellules[size_t(FIndexSpanFin)];
    derniere.Value = std::max(int32_t(derniere.Value), reste);
  }
};

int32_t HauteurExterieure(TControl* A) {
  return A->Height() + (A->AlignWithMargins() ? A->Margins().Top() + A->Margins().Bottom() : 0);
}

int32_t LargeurExterieure(TControl* A) {
  return A->Width() + (A->AlignWithMargins() ? A->Margins().Left() + A->Margins().Right() : 0);
}

// Absolute sizes, the spans applied; the answer is their sum.
int32_t AppliquerTailles(std::vector<TCellItem>& ACellules, const std::vector<int32_t>& ATailles,
                         const std::vector<TypeSpanAjust>& ASpans, size_t ANombre) {
  // Cells from ANombre on keep their style and value; a span must therefore not end among them.
  for (size_t i = 0; i < ANombre; ++i) {
    ACellules[i].SizeStyle = ssAbsolute;
    ACellules[i].Value = ATailles[i];
  }
  // Runs after every base size is written, and in order: a later span sees the cells already
  // widened by earlier ones, and does not add the same room twice.
  for (const TypeSpanAjust& s : ASpans) s.AjusterSur(ACellules);
  int32_t somme = 0;
  for (size_t i = 0; i < ANombre; ++i) somme += int32_t(ACellules[i].Value);
  return somme;
}

} // namespace

void AjusterGridPanelAuContenu(TCustomGridPanel* APanneau) {
  if (!APanneau || !APanneau->Visible()) return;
  const TAlign a = APanneau->Align();
  // In these alignments the parent dictates the width, so the last column is left to absorb it and
  // the client width is not touched.
  const bool largeurPleine = a == alTop || a == alBottom || a == alClient;
  std::vector<TCellItem>& lignes = APanneau->RowCollection();
  std::vector<TCellItem>& colonnes = APanneau->ColumnCollection();
  if (lignes.empty() || colonnes.empty()) return;
  const int32_t derniereColonne = int32_t(colonnes.size()) - 1;
  std::vector<int32_t> hauteurs(lignes.size(), 0), largeurs(colonnes.size(), 0);
  std::vector<TypeSpanAjust> spansLignes, spansColonnes;
  for (const TControlItem& item : APanneau->ControlCollection()) {
    TControl* c = item.Control;
    // Skipped before the alignment is changed, so no control is left at alNone.
    if (!c || item.Row >= int32_t(lignes.size()) || item.Column > derniereColonne) continue;
    // Measured as placed by hand.
    const TAlign alignement = c->Align();
    c->SetAlign(alNone);
    const int32_t finLigne = std::min(item.Row + item.RowSpan - 1, int32_t(lignes.size()) - 1);
    const int32_t h = HauteurExterieure(c);
    if (finLigne == item.Row)
      hauteurs[size_t(item.Row)] = std::max(hauteurs[size_t(item.Row)], h);
    else
      spansLignes.push_back({item.Row, finLigne, h});
    // A control in the last column of a full-width panel counts for the height but not for the
    // width. One that spans into that column is dropped below for the same reason.
    if (!(largeurPleine && item.Column == derniereColonne)) {
      const int32_t finColonne = std::min(item.Column + item.ColumnSpan - 1, derniereColonne);
      const int32_t l = LargeurExterieure(c);
      if (finColonne == item.Column)
        largeurs[size_t(item.Column)] = std::max(largeurs[size_t(item.Column)], l);
      else if (!(largeurPleine && finColonne == derniereColonne))
        spansColonnes.push_back({item.Column, finColonne, l});
    }
    c->SetAlign(alignement);
  }
  const int32_t hauteur = AppliquerTailles(lignes, hauteurs, spansLignes, lignes.size());
  // For a full-width panel this sum lacks the last column, which does no harm as it is then not
  // used.
  const int32_t largeur =
      AppliquerTailles(colonnes, largeurs, spansColonnes, largeurPleine ? colonnes.size() - 1 : colonnes.size());
  APanneau->SetClientHeight(hauteur);
  if (!largeurPleine) APanneau->SetClientWidth(largeur);
  APanneau->MettreAJourGrille();
}

} // namespace Quorlin
