// Two passes that paint a column's cells on a capturing canvas without
// exporting anything: measuring the width the column's content needs (the
// automatic width, also used by the outer list to fit its columns) and
// collecting every row's description of the column (statistics, the
// type-ahead parser).  The bounds a column puts on its width are here too.
#include "ui/list/QLSkinListeMetaCellules.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLDrawBoutons.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Usable area of the layouts the passes paint in: unlimited.
constexpr int32_t KZoneIllimitee = 65535;

// The capturing canvas of a pass, in the grid's export slot for the pass
// only: one already there (an export under way) is put back after it, also
// when the pass raises.
class TCapturePassage {
public:
  TCapturePassage(TQuorlinListe& AGrille, TModeExport AMode) : FGrille(AGrille) {
    FPrecedent = std::move(AGrille.CanvasExport);
    FCanvas = AGrille.CreerCanvasExport(AMode);
  }
  ~TCapturePassage() {
    FGrille.LibererCanvasExport();
    FGrille.CanvasExport = std::move(FPrecedent);
  }
  TCapturePassage(const TCapturePassage&) = delete;
  TCapturePassage& operator=(const TCapturePassage&) = delete;
  TCanvasExportCSV& Canvas() const { return *FCanvas; }

private:
  TQuorlinListe& FGrille;
  std::unique_ptr<TCanvasExportCSV> FPrecedent;
  TCanvasExportCSV* FCanvas;
};

// The walk over the data rows tells the outer list where it is: saved
// before the first data row, restored at the end (also on error) when it
// was saved.
class TParcoursLignes {
public:
  explicit TParcoursLignes(IListeExterne& AExterne) : FExterne(AExterne) {}
  ~TParcoursLignes() {
    if (FSauve) FExterne.RestaurerPointeurs();
  }
  TParcoursLignes(const TParcoursLignes&) = delete;
  TParcoursLignes& operator=(const TParcoursLignes&) = delete;
  void Ligne(TListCoord ACellule) {
    if (!FSauve) {
      FSauve = true;
      FExterne.SauverPointeurs();
      FExterne.AccederAuPremier(ACellule);
    } else {
      FExterne.Avancer(ACellule);
    }
  }

private:
  IListeExterne& FExterne;
  bool FSauve = false;
};

// A bottom cell of a column before ACol (from the first column of the
// bottom rows) spans ACol.
bool CelluleBasCouverte(TQuorlinListe& AGrille, int32_t ACol, int32_t ABas, int32_t ADebut) {
  for (int32_t c = ADebut; c < ACol; ++c) {
    TAbstractInfoColonne* colonne = AGrille.Colonnes[c];
    TypeInfosCell cellule;
    TListOrvikDrawState etat;
    if (colonne && colonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, ABas, etat, cellule) &&
        c + cellule.ColSpan - 1 >= ACol)
      return true;
  }
  return false;
}

} // namespace

// ---------------------------------------------------------------------------
// Bounds of a column's width

int32_t TQuorlinListe::BornerLargeurColonne(int32_t ACol, int32_t ALargeur) {
  MesurerCaractere();
  const int32_t car = LargeurCaractere;
  const int32_t pad = MargeCellule();
  const int32_t ecart = ZoomerAuDPI(3);
  int32_t min, max;
  if (TAbstractInfoColonne* c = Colonnes[ACol]) {
    int32_t type = 0;
    if (c->LargeurChaineTypeCol(type)) {
      min = type;
      max = 2 * type;
    } else {
      min = c->NombreMinChar * car;
      max = c->NombreMaxChar * car + 2 * pad;
    }
    min += 2 * pad;
    int32_t titre = 0;
    for (TDrawButton* b : {c->FBtnTitlePopupMenu, c->FBtnTitleParametre, c->FBtnTitleAction})
      if (b) titre += int32_t(b->GetWidth()) + ecart;
    if (c->FImage)
      titre += c->FImage->Width() + ecart;
    else if (c->FQuorFontTitre.Initialized())
      titre += car + ecart;
    if (titre > 0) {
      min = std::max(min, titre + ecart);
      max = std::max(max, titre + ecart);
    }
  } else {
    min = 3 * car;
    max = 100 * car;
  }
  if (ALargeur < min) return min;
  return ALargeur > max ? max : ALargeur;
}

// ---------------------------------------------------------------------------
// Measuring a column

int32_t TQuorlinListe::CalculerLargeurColonne(int32_t ACol, bool AAppliquer) {
  if (ACol < 0 || ACol >= FColCount) return 0;
  IListeExterne& e = Externe();
  bool accepte = true;
  int32_t largeur = 0;
  int32_t largeurMax = Width();
  e.CalcColWidth(ACol, largeur, accepte);
  if (!accepte) return 0;
  TAbstractInfoColonne* colonne = Colonnes[ACol];
  if (largeur == 0 && colonne) {
    AppliquerPoliceDessin();
    colonne->LargeurChaineTypeCol(largeur);
  }
  if (largeur == 0) {
    TListOrvikDrawInfo info;
    CalculerAxes(info, KZoneIllimitee, KZoneIllimitee, 0);
    TCapturePassage capture(*this, TModeExport::meCalcSize);
    TParcoursLignes parcours(e);
    TMetaInfosCell& m = MetaCelluleTravail();
    const TRect premiere = CellRectDansInfo(ACol, 0, info);
    const int32_t gauche = premiere.Left;
    int32_t y = premiere.Top;
    const int32_t ligne = info.EffectiveVertLineWidth;
    const TypeCellBorders bordures = colonne ? colonne->Borders : cToutesBordures;
    for (int32_t r = 0; r < FRowCount; ++r) {
      const int32_t hauteur = GetRowHeight(r);
      TRect rect = Rect(gauche, y, gauche + GetColWidth(ACol), y + hauteur);
      y += hauteur + ligne;
      uint32_t numero = 0;
      NumeroDeLigne(r, numero);
      m.Invalider();
      m.FInfosCumul.Initialized = false;
      TypeInfoCumul cumul;
      if (numero != 0 && FInterfaceurListe && FInterfaceurListe->GetInfoCumul(numero, cumul)) {
        cumul.Initialized = true;
        cumul.NumeroArticle = numero;
      }
      if (r >= FFixedRows) parcours.Ligne({ACol, r});
      m.FInfoCol = colonne;
      RemplirMetaInfosCell(m, rect, numero, cumul, ACol, r, bordures);
      TypeFusionCellule bloc;
      if (AvecCellulesFusionnees && BlocFusionne({ACol, r}, bloc, true)) {
        // A block is measured from its first column only, at its width.
        if (bloc.PremiereColonne != ACol) continue;
        rect.Right = rect.Left + (bloc.Droite - bloc.Gauche);
      }
      PreparerCelluleExport(rect);
      m.FState = {};
      m.AssignPosCellRect(ACol, r, rect);
      DessinerMetaCellule(info, m);
      largeur = std::max(largeur, capture.Canvas().GetWidth());
    }
    MesurerLignesBas(info, colonne, ACol, largeur, largeurMax);
  }
  if (largeur > 0) {
    largeur = BornerLargeurColonne(ACol, largeur) + 2 * MargeCellule();
    if (AAppliquer) {
      // The default row height, not the minimum width, bounds it here.
      if (largeur < FDefaultRowHeight)
        largeur = FDefaultRowHeight;
      else if (largeur > largeurMax - FDefaultRowHeight)
        largeur = largeurMax - FDefaultRowHeight;
      if (largeur == GetColWidth(ACol))
        Invalidate();
      else
        SetColWidths(ACol, largeur);
    } else {
      largeur = std::max(largeur, FDefaultRowHeight);
    }
  }
  return largeur;
}

void TQuorlinListe::MesurerLignesBas(const TListOrvikDrawInfo& AInfo, TAbstractInfoColonne* AColonne, int32_t ACol,
                                     int32_t& ALargeur, int32_t& ALargeurMax) {
  IListeExterne& e = Externe();
  TWinControl* liste = e.ControleListe();
  ALargeurMax = (liste ? liste->Width() : Width()) - e.LargeurHorsColonnes();
  if (!AColonne || !CanvasExport) return;
  const int32_t debut = std::max(0, e.ColonneFixeTotal() - 1);
  TMetaInfosCell& m = MetaCelluleTravail();
  for (int32_t b = 0; b < e.NombreLignesFixesBas(); ++b) {
    if (AvecCellulesFusionnees && CelluleBasCouverte(*this, ACol, b, debut)) continue;
    m.Invalider();
    m.FCellRect = Rect(0, 0, GetColWidth(ACol), e.LigneFixeBas(b).RowHeight);
    PreparerCelluleExport(m.FCellRect);
    const TPoint position{ACol - debut, b};
    m.FInfosCell.DefaultsProps(m.FCellRect, position);
    if (AColonne->GetFixedInfosCell(0, TypeFixedCellKind::fckFixedBottomRow, b, m.FState, m.FInfosCell)) {
      m.FInfosCell.DefaultsProps(m.FCellRect, position);
      m.FResultatGetInfosCell = true;
    }
    m.FInfoCol = AColonne;
    m.FCadran = TypeCadran::cBottom;
    m.FPositionCell = {ACol, FRowCount + b};
    DessinerMetaCellule(AInfo, m);
    ALargeur = std::max(ALargeur, CanvasExport->GetWidth());
  }
}

// ---------------------------------------------------------------------------
// Collecting a column's descriptions

void TQuorlinListe::CollecterInfosCellsColonne(int32_t ACol, TypeInfoCellExport AMode) {
  if (ACol < 0 || ACol >= FColCount) return;
  TListOrvikDrawInfo info;
  CalculerAxes(info, KZoneIllimitee, KZoneIllimitee, 0);
  InfosCellsColonne.clear();
  // Inside a statistics capture the collecting paints on it.
  std::unique_ptr<TCapturePassage> capture;
  if (!CanvasExport || CanvasExport->ModeExport() != TModeExport::meCalcInfoCell)
    capture = std::make_unique<TCapturePassage>(
        *this, AMode == TypeInfoCellExport::iceStat ? TModeExport::meCalcInfoCell : TModeExport::meInfosCell);
  TParcoursLignes parcours(Externe());
  const TRect premiere = CellRectDansInfo(ACol, 0, info);
  int32_t y = premiere.Top;
  InfosCellsColonne.reserve(size_t(FRowCount));
  for (int32_t r = 0; r < FRowCount; ++r) {
    const int32_t hauteur = GetRowHeight(r);
    const TRect rect = Rect(premiere.Left, y, premiere.Right, y + hauteur);
    y += hauteur + info.EffectiveVertLineWidth;
    if (r >= FFixedRows) parcours.Ligne({ACol, r});
    PreparerCelluleExport(rect);
    TypeInfosCell cellule;
    if (r >= FFixedRows) InfosCellPeinte(cellule, info, {ACol, r}, AMode);
    InfosCellsColonne.push_back(std::move(cellule));
  }
}

} // namespace Quorlin
