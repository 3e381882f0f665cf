#include "ui/list/QLSkinListe.h"

#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDrawControls.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/list/QLSkinListeMetaCellules.h"
#include "database/tables/IndexComparaison.h"
#include "ui/listvalues/CanvasExportCSV.h"

#include <algorithm>

namespace Quorlin {

namespace {

constexpr int32_t KTailleMaxExtents = 134217725;

// The owner of grids made without one: every question gets its neutral
// answer.
IListeExterne& ListeSansProprietaire() {
  static IListeExterne l;
  return l;
}

} // namespace

// ---------------------------------------------------------------------------
// Extent arrays

void ModifierExtents(TExtents& AExtents, int32_t AIndex, int32_t AAmount, int32_t ADefault) {
  if (AAmount == 0) return;
  const int32_t ancienne = int32_t(AExtents.size());
  if (AIndex < 0 || AIndex > ancienne) throw EInvalidListOperation(Res(QLSkinListe_RS_IndexHorsLimites));
  const int64_t nouvelle = int64_t(ancienne) + AAmount;
  if (nouvelle < 0) throw EInvalidListOperation(Res(QLSkinListe_RS_TropSupprimees));
  if (nouvelle > KTailleMaxExtents) throw EInvalidListOperation(Res(QLSkinListe_RS_GrilleTropGrande));
  AExtents.resize(size_t(nouvelle));
  for (size_t i = size_t(AIndex); i < AExtents.size(); ++i) AExtents[i] = ADefault;
  if (AExtents.empty()) TExtents().swap(AExtents);
}

void MettreAJourExtents(TExtents& AExtents, int32_t ANewSize, int32_t ADefault) {
  const int32_t ancienne = int32_t(AExtents.size());
  ModifierExtents(AExtents, ancienne, ANewSize - ancienne, ADefault);
}

void DeplacerExtent(TExtents& AExtents, int32_t AFrom, int32_t ATo) {
  if (AExtents.empty()) return;
  const int32_t n = int32_t(AExtents.size());
  if (AFrom < 0 || AFrom >= n || ATo < 0 || ATo >= n) throw EInvalidListOperation(Res(QLSkinListe_RS_IndexHorsLimites));
  const auto de = AExtents.begin() + AFrom, vers = AExtents.begin() + ATo;
  if (AFrom < ATo)
    std::rotate(de, de + 1, vers + 1);
  else if (AFrom > ATo)
    std::rotate(vers, de, de + 1);
}

// ---------------------------------------------------------------------------
// Construction

TQuorlinListe::TQuorlinListe(TComponent* AOwner) : THerite(AOwner) { Construire(); }

TQuorlinListe::TQuorlinListe(IListeExterne& AProprietaire) : THerite(nullptr) {
  FProprietaire = &AProprietaire;
  Construire();
}

void TQuorlinListe::Construire() {
  HintCursor = 2;
  NormalCursor = Cursor();
  RatioZoomVertical = RatioZoomHorizontal = 1.0;
  FixedColor = GetCouleurFond();
  SetColor(GetCouleurFond());
  SelectionClicDroit = true;
  for (auto& l : FControlesDessines) l = std::make_unique<TListeDrawControls>();
  InitialiserStyleControle(this, {});
  FColCount = 5;
  FRowCount = 5;
  FFixedCols = 1;
  FFixedRows = 1;
  FListLineWidth = 1;
  FOrvikOptions = {TOrvikOption::AvecMultiSelec};
  ColonnesEnEdition.clear();
  RectDepot = {-1, -1, -1, -1};
  FOptions = {TListOption::goFixedVertLine, TListOption::goFixedHorzLine, TListOption::goVertLine,
              TListOption::goHorzLine, TListOption::goThumbTracking};
  FDefaultMinColWidth = 5;
  FDefaultColWidth = 64;
  LargeurSeparateur = 5;
  SetTabStop(true);
  Editable = true;
  ZoomAutorise = true;
  AppliquerJeuCouleurs(JeuCouleursNeutre());
  SetBounds(Left(), Top(), FColCount * FDefaultColWidth, FRowCount * FDefaultRowHeight);
  LignesSelectionnees.Vider();
  Initialiser();
}

TQuorlinListe::~TQuorlinListe() {
  try {
    Detruire();
  } catch (...) {
  }
}

void TQuorlinListe::Detruire() {
  if (FEnDestruction) return;
  FEnDestruction = true;
  if (FInterfaceurListe) DelierInterfaceur();
  // The descriptions let go of their title buttons while the widget lists
  // still hold them.
  ViderColonnes();
  for (auto& l : FControlesDessines) l.reset();
  FLienListeDeroulante.reset();
  CanvasExport.reset();
  CacheGlyphes.clear();
  FInterfaceurListe = nullptr;
}

IListeExterne& TQuorlinListe::Externe() const { return FProprietaire ? *FProprietaire : ListeSansProprietaire(); }

// ---------------------------------------------------------------------------
// Setters

void TQuorlinListe::SetColCount(int32_t AValeur) {
  if (AValeur == FColCount) return;
  const int32_t fixes = FFixedCols;
  if (AValeur == 0) {
    FFixedCols = 0;
  } else {
    AValeur = std::max(AValeur, 1);
    if (FFixedCols >= AValeur) FFixedCols = AValeur - 1;
  }
  ModifierTaille(AValeur, FRowCount, true);
  // Fewer fixed columns: the scrolled part starts right after them, as when
  // they are set, or the column no longer fixed would never show.
  if (FFixedCols != fixes) Initialiser();
}

void TQuorlinListe::SetRowCount(int32_t AValeur) {
  if (AValeur == FRowCount) return;
  const int32_t fixes = FFixedRows;
  // A list with a title row keeps it; one without may have no row at all
  // (its counter says 0, not the empty row it would otherwise draw).
  AValeur = std::max(AValeur, std::min(FFixedRows, 1));
  if (AValeur == FRowCount) return;
  if (FFixedRows > AValeur) FFixedRows = AValeur;
  ModifierTaille(FColCount, AValeur, true);
  if (FFixedRows != fixes) Initialiser();
}

void TQuorlinListe::SetFixedCols(int32_t AValeur) {
  if (AValeur == FFixedCols) return;
  FFixedCols = AValeur;
  if (FColCount < AValeur) SetColCount(AValeur);
  Initialiser();
  Invalidate();
}

void TQuorlinListe::SetFixedRows(int32_t AValeur) {
  if (AValeur == FFixedRows) return;
  FFixedRows = AValeur;
  ExtentsModifies();
  if (FRowCount < AValeur) SetRowCount(AValeur);
  Initialiser();
  Invalidate();
}

void TQuorlinListe::SetDefaultColWidth(int32_t AValeur) {
  FColWidths.clear();
  FDefaultColWidth = std::max(AValeur, FDefaultMinColWidth);
  ExtentChange(cDiffereLargeurs);
}

void TQuorlinListe::SetDefaultRowHeight(int32_t AValeur) {
  FRowHeights.clear();
  FDefaultRowHeight = AValeur;
  ExtentsModifies();
  ExtentChange(cDiffereHauteurs);
}

void TQuorlinListe::SetDefaultMinColWidth(int32_t AValeur) {
  if (AValeur == FDefaultMinColWidth) return;
  if (FDefaultColWidth < FDefaultMinColWidth) FDefaultColWidth = FDefaultMinColWidth;
  if (FColWidths.empty()) FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  FDefaultMinColWidth = AValeur;
  for (int32_t& l : FColWidths) l = std::max(l, AValeur);
  ColWidthsChanged();
  Invalidate();
}

void TQuorlinListe::SetColWidths(int32_t AIndice, int32_t ALargeur) {
  if (FColWidths.empty()) FColWidths.assign(size_t(FColCount), FDefaultColWidth);
  if (AIndice < 0 || AIndice >= FColCount || AIndice >= int32_t(FColWidths.size()))
    throw EInvalidListOperation(Res(QLSkinListe_RS_IndiceHorsLimites));
  FColWidths[size_t(AIndice)] = std::max(ALargeur, FDefaultMinColWidth);
  ExtentChange(cDiffereLargeurs);
}

void TQuorlinListe::SetRowHeights(int32_t AIndice, int32_t AHauteur) {
  if (FRowHeights.empty()) FRowHeights.assign(size_t(FRowCount), FDefaultRowHeight);
  if (AIndice < 0 || AIndice >= FRowCount || AIndice >= int32_t(FRowHeights.size()))
    throw EInvalidListOperation(Res(QLSkinListe_RS_IndiceHorsLimites));
  FRowHeights[size_t(AIndice)] = AHauteur;
  ExtentsModifies();
  ExtentChange(cDiffereHauteurs);
}

void TQuorlinListe::SetListLineWidth(int32_t AValeur) {
  if (AValeur == FListLineWidth) return;
  FListLineWidth = AValeur;
  ExtentsModifies();
  Invalidate();
}

void TQuorlinListe::SetCouleurLigneCreation(TColor AValeur) {
  if (AValeur == FCouleurLigneCreation) return;
  FCouleurLigneCreation = AValeur;
  Invalidate();
}

void TQuorlinListe::SetOptions(TListOptions AValeur) {
  if (AValeur == FOptions) return;
  const bool avant = FOptions.Contient(TListOption::goCellSelect);
  const bool apres = AValeur.Contient(TListOption::goCellSelect);
  if (apres && !avant)
    ViderLignesSelectionnees();
  else if (avant && !apres)
    CellulesSelectionnees.clear();
  FOptions = AValeur;
  ExtentsModifies();
  Invalidate();
}

void TQuorlinListe::SetOrvikOptions(TOrvikOptions AValeur) {
  if (AValeur == FOrvikOptions) return;
  if (AValeur.Contient(TOrvikOption::SansSelection)) AValeur.Exclure(TOrvikOption::AvecMultiSelec);
  if (AValeur.Contient(TOrvikOption::AvecCreation) && !FOrvikOptions.Contient(TOrvikOption::AvecCreation) &&
      FFixedRows == 0)
    SetFixedRows(1);
  FOrvikOptions = AValeur;
  ExtentsModifies();
}

void TQuorlinListe::SetLeftCol(int32_t AValeur) {
  if (AValeur != FTopLeft.X) DeplacerTopLeft(AValeur, FTopLeft.Y);
}

void TQuorlinListe::SetTopRow(int32_t AValeur) {
  if (AValeur != FTopLeft.Y) DeplacerTopLeft(FTopLeft.X, AValeur);
}

void TQuorlinListe::ExtentsModifies() { ++FVersionLignes; }

void TQuorlinListe::ExtentChange(uint8_t AGenre) {
  if (FMiseAJourBloquee) {
    FChangementsDifferes |= AGenre;
    return;
  }
  if (AGenre == cDiffereLargeurs)
    ColWidthsChanged();
  else
    RowHeightsChanged();
  Invalidate();
}

// ---------------------------------------------------------------------------
// Size

void TQuorlinListe::ModifierTaille(int32_t AColCount, int32_t ARowCount, bool ANotifier) {
  InfosCellsColonne.clear();
  IListeExterne& e = Externe();
  e.ActualiserDepuisLignes();
  if (!FInterfaceurListe && e.RechercheAffichee()) e.FermerRecherche(ARowCount == FRowCount);
  const int32_t ancienCols = FColCount, ancienRows = FRowCount;
  // The selected rows follow their records across the change.
  if (ANotifier) MemoriserSelection();
  FColCount = AColCount;
  FRowCount = ARowCount;
  ExtentsModifies();
  if (FFixedCols > AColCount) FFixedCols = AColCount;
  if (ancienRows != ARowCount) RowCountChanging();
  if (FFixedRows > ARowCount) FFixedRows = ARowCount;
  try {
    if (!FColWidths.empty()) MettreAJourExtents(FColWidths, AColCount, FDefaultColWidth);
    if (!FRowHeights.empty()) MettreAJourExtents(FRowHeights, ARowCount, FDefaultRowHeight);
    Invalidate();
    e.DimensionsChangees(ancienCols, ancienRows, AColCount, ARowCount);
    if (ancienRows != ARowCount) RowCountChanged();
    if (ANotifier) {
      std::vector<uint32_t> numeros;
      for (const auto& [ligne, numero] : NumerosParLigne) numeros.push_back(numero);
      RestaurerSelection(numeros);
    }
  } catch (...) {
    FColCount = ancienCols;
    FRowCount = ancienRows;
    ExtentsModifies();
    if (!FColWidths.empty() && int32_t(FColWidths.size()) != ancienCols)
      FColWidths.resize(size_t(ancienCols), FDefaultColWidth);
    if (!FRowHeights.empty() && int32_t(FRowHeights.size()) != ancienRows)
      FRowHeights.resize(size_t(ancienRows), FDefaultRowHeight);
    e.DimensionsChangees(AColCount, ARowCount, ancienCols, ancienRows);
    Invalidate();
    throw;
  }
  Invalidate();
}

// ---------------------------------------------------------------------------
// Update lock

void TQuorlinListe::DebutMiseAJour() {
  if (FMiseAJourBloquee) return;
  FMiseAJourBloquee = true;
  FChangementsDifferes = 0;
}

void TQuorlinListe::FinMiseAJour() {
  if (FMiseAJourBloquee) {
    FMiseAJourBloquee = false;
    const uint8_t differes = FChangementsDifferes;
    FChangementsDifferes = 0;
    if (differes & cDiffereLargeurs) ColWidthsChanged();
    if (differes & cDiffereHauteurs) RowHeightsChanged();
    if (differes & cDiffereColonnes) {
      AppliquerColonnes();
      Initialiser();
    }
    Invalidate();
  }
  FChangementsDifferes = 0;
}

void TQuorlinListe::Invalidate() {
  if (FMiseAJourBloquee) return;
  InvaliderFenetre(false);
  THerite::Invalidate();
  // Children (editors over cells) are repainted with the cells below them.
  std::function<void(TWinControl*)> enfants = [&](TWinControl* AParent) {
    for (int32_t i = 0; i < AParent->ControlCount(); ++i) {
      TControl* c = AParent->Controls(i);
      c->Invalidate();
      if (auto* w = dynamic_cast<TWinControl*>(c)) enfants(w);
    }
  };
  enfants(this);
}

void TQuorlinListe::ChangeScale(int32_t M, int32_t D) {
  THerite::ChangeScale(M, D);
  if (M == D || D == 0) return;
  DebutMiseAJour();
  try {
    if (!FOptions.Contient(TListOption::goRowSizing)) {
      ReinitialiserZoom(false);
      for (int32_t& h : FRowHeights) h = MulDiv(h, M, D);
      FDefaultRowHeight = MulDiv(FDefaultRowHeight, M, D);
      HauteurTitre1 = MulDiv(HauteurTitre1, M, D);
      HauteurTitre2 = MulDiv(HauteurTitre2, M, D);
      LargeurSeparateur = MulDiv(LargeurSeparateur, M, D);
      ExtentsModifies();
      FChangementsDifferes |= cDiffereHauteurs;
    }
    if (FOptions.Contient(TListOption::goColSizing)) {
      for (int32_t i = 0; i < Colonnes.Count() && i < FColCount; ++i) {
        TAbstractInfoColonne* c = Colonnes[i];
        if (!c->FLargeurLuePersistance) SetColWidths(i, c->LargeurDefaultAuDPI());
      }
    } else {
      for (int32_t& l : FColWidths) l = MulDiv(l, M, D);
      FDefaultColWidth = MulDiv(FDefaultColWidth, M, D);
      FChangementsDifferes |= cDiffereLargeurs;
    }
    EchelleAppliquee = true;
  } catch (...) {
    FinMiseAJour();
    throw;
  }
  FinMiseAJour();
}

void TQuorlinListe::Resize() {
  InvaliderFenetre(true);
  THerite::Resize();
  CalculerDisposition();
}

// ---------------------------------------------------------------------------
// The bound table

void TQuorlinListe::LierInterfaceur(const TRef<IInterfaceurListe>& AInterfaceur) {
  if (FInterfaceurListe) DelierInterfaceur();
  FInterfaceurListe = AInterfaceur;
  IListeExterne& e = Externe();
  if (FInterfaceurListe) {
    std::weak_ptr<void> vie = Vie();
    FInterfaceurListe->SetSurModification([this, vie](const std::vector<uint32_t>&, uint8_t AGenre) {
      if (vie.expired()) return;
      IListeExterne& ex = Externe();
      if ((AGenre == cModificationAjout || AGenre == cModificationSuppression || AGenre == cModificationVidage) &&
          ex.RechercheAffichee())
        ex.FermerRecherche(false);
      ex.Rafraichir(AGenre);
    });
    FInterfaceurListe->SetSurDestruction([this, vie](TObjet*) {
      if (!vie.expired()) LibererInterfaceur();
    });
    // The grid hands itself under each service it offers: one it does not
    // offer leaves the interfaceur's slot empty.
    FInterfaceurListe->SetDrawControlManager(Supports<IDrawControlManager>(this));
    FInterfaceurListe->SetSelectionManager(TRef<ISelectionManagerListe>(this));
    e.ReconstruireMenuTri();
  }
  e.FermerFenetreTableur();
}

void TQuorlinListe::DelierInterfaceur() {
  TRef<IInterfaceurListe> i = FInterfaceurListe;
  FInterfaceurListe = nullptr;
  if (!i) return;
  i->SetSurModification(nullptr);
  i->SetSurDestruction(nullptr);
  i->SetDrawControlManager(nullptr);
  i->SetSelectionManager(nullptr);
}

void TQuorlinListe::LibererInterfaceur() { DelierInterfaceur(); }

bool TQuorlinListe::NumeroDeLigne(int32_t ARow, uint32_t& ANumero, bool AAffichee) {
  ANumero = 0;
  if (ARow < FFixedRows || !FInterfaceurListe) return false;
  // The interfaceur tells no display state of its own: a row it indexes is
  // shown.
  (void)AAffichee;
  TIndexComparaison_* index = FInterfaceurListe->GetIndexTri();
  if (!index) return false;
  TRetenuesExport& r = FRetenuesExport;
  if (r.Actif && r.Row == ARow && r.Index == index) {
    // What waits goes into the index first, which counts it as a change.
    index->Count();
    if (r.Compteur == index->CompteurModifications()) {
      ANumero = r.Numero;
      return ANumero != 0;
    }
  }
  ANumero = index->NumeroDeRang(ARow - FFixedRows + 1);
  if (r.Actif) {
    r.Row = ARow;
    r.Numero = ANumero;
    r.Index = index;
    r.Compteur = index->CompteurModifications();
  }
  return ANumero != 0;
}

// ---------------------------------------------------------------------------
// Virtual operations

void TQuorlinListe::TopLeftChanged() { Externe().TopLeftChange(); }

void TQuorlinListe::RowCountChanging() { AvantChangementNombreLignes(); }

void TQuorlinListe::RowCountChanged() { NombreLignesChange(); }

void TQuorlinListe::TopLeftMoved(const TListCoord& AOld, const TListCoord& ANew) {
  Externe().AvantTopLeftChange(AOld, ANew);
}

bool TQuorlinListe::PeutModifier() {
  return FOrvikOptions.Contient(TOrvikOption::AvecCreation) || FOrvikOptions.Contient(TOrvikOption::AvecModification);
}

bool TQuorlinListe::DoCreation() { return Externe().SurCreation(); }

void TQuorlinListe::SansPeinture(const std::function<void()>& AAction) {
  // The handler may change the rows under the grid: nothing is painted
  // until it returns, then everything is.
  PeintureSuspendue = true;
  try {
    AAction();
  } catch (...) {
    PeintureSuspendue = false;
    Invalidate();
    throw;
  }
  PeintureSuspendue = false;
  Invalidate();
}

void TQuorlinListe::DoModification() {
  SansPeinture([this] { Externe().SurModification(); });
}

void TQuorlinListe::SupprimerSelection() {
  SansPeinture([this] { Externe().SurSuppression(); });
  DonnerFocusSiPossible(this);
}

void TQuorlinListe::RowHeightsChanged() { HauteursLignesChangees(); }

// ---------------------------------------------------------------------------
// Widgets drawn in cells

TListeDrawControls& TQuorlinListe::ControlesDessines(int32_t AGroupe) const {
  return *FControlesDessines.at(size_t(AGroupe));
}

void TQuorlinListe::EnregistrerWidget(TDrawControl* AWidget, int32_t AGroupe) {
  if (!AWidget) return;
  std::weak_ptr<void> vie = Vie();
  AWidget->OnCanDraw = [this, vie](TDrawControl*) { return !vie.expired() && !PeintureSuspendue; };
  AWidget->OnGetZoom = [this, vie](TDrawControl*) { return vie.expired() ? 1.0 : RatioZoomVertical; };
  ControlesDessines(AGroupe).Ajouter(AWidget);
}

void TQuorlinListe::RetirerWidget(TDrawControl* AWidget) {
  if (!AWidget) return;
  if (BoutonDebugHtml == AWidget) BoutonDebugHtml = nullptr;
  for (auto& l : FControlesDessines) {
    if (!l) continue;
    for (TDrawControl* w : *l)
      if (w == AWidget) {
        l->Supprimer(AWidget);
        return;
      }
  }
}

TDrawControl* TQuorlinListe::WidgetSousPoint(TPoint APoint, int32_t AGroupe) const {
  const TListeDrawControls& l = ControlesDessines(AGroupe);
  for (size_t i = l.Count(); i-- > 0;)
    if (l[i]->ContientPoint(APoint)) return l[i];
  return nullptr;
}

void TQuorlinListe::SetLienListeDeroulante(std::unique_ptr<TAbstractAutoCloseListBox> ALien) {
  FLienListeDeroulante = std::move(ALien);
}

TCanvas* TQuorlinListe::CanvasBitmap() { return BitmapHorsEcran()->Canvas(); }

} // namespace Quorlin
