// The outer list every list screen places: a skinned panel that owns and
// arranges the pieces of a list (the inner grid, a vertical bar at the
// right with the list's buttons and scroll bar, a horizontal bar at the
// bottom with the counters, the zoom buttons and the scroll bar, an
// optional free caption zone under the cells, fixed rows at the bottom and
// fixed columns at the right).  Everything that reads or changes the
// content goes through the grid; the list answers the grid's questions
// (IListeExterne), relays its events and lays the pieces out again after
// every change that moves one, at most once under its update lock.
// TQLSkinListe is the form windows configure it through.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "foundation/Temps.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TAbstractInfoColonne;
class TAbstractInfoColonneBase;
class THourglass;
class THtmlBlock;
class THtmlInLine;
struct TJeuxCouleurs;
class TQLAscenseurHListe;
class TQLAscenseurVListe;
class TEditRechercheListe;
class TQLSmartSearch;
class TQLLabel;
class TQLPopupMenu;
class TMenuContextuel;
class TQLSkinListeBoutonImage;
class TQLSkinListeParametrable;
struct TypeInfosCell;
struct IDecorateurChoixColonne;
struct IInterfaceurListe;
struct IDrawControlManager;
struct IPersistanceColonnes;
struct TypeDescriptifColonne;
struct TResultInfo;
class TQuorlinListe;
enum class TypeBoutonInterne : uint8_t;
enum TypeToucheDeValidation : uint8_t;

// ---------------------------------------------------------------------------
// Vocabulary of the list's properties and events

enum TScrollStyle : uint8_t { ssNone, ssHorizontal, ssVertical, ssBoth };
enum TDragMode : uint8_t { dmManual, dmAutomatic };
QL_ENUMERATION(TActionPersoColonne, pcParDefaut, pcAvantModale, pcApresModale)
// The sort levels (1, 2) a sort changed.
using TypeTrisChanges = TypeEnsemble<int32_t>;

// Asked by the list to copy the text of all the lists it manages.
struct IGestionExportCSVMultiListes : IInterface {
  QL_INTERFACE(IGestionExportCSVMultiListes, IInterface, "{6D1F0C3A-93B2-4E57-A8C4-2F7B51E09D63}")
  virtual String TexteListes(const String& ADelimiteur) = 0;
};

using TOrvikContinuerEditionProc = std::function<void(TQuorlinListe* Sender, TListCoord Cellule,
                                                      TypeToucheDeValidation ToucheFinale, TListCoord& OffsetSuivant)>;
using TOrvikTerminerEditionProc = std::function<void(TQuorlinListe* Sender)>;
using TOrvikTerminerCreationProc = std::function<bool(TQuorlinListe* Sender)>;
using TFlechesEvent = std::function<void(TObjet* Sender, bool& ABasEnabled, bool& AHautEnabled)>;
using TTrisChangesEvent = std::function<void(TObjet* Sender, const TypeTrisChanges& TrisChanges)>;
using TTriAutoriseEvent =
    std::function<void(TObjet* Sender, int32_t AX, int32_t AY, const String& AColName, bool& AAccept)>;
using THintTitreEvent = std::function<String(TObjet* Sender, int32_t ACol, int32_t ARow)>;
using TDrawControlClick = std::function<void(TDrawControl* ACtrl, uint32_t ANumero, TAbstractInfoColonneBase* AInfoCol,
                                             TypeDrawCtrlKind AZone)>;
using TNotifyEventTag = std::function<void(TObjet* Sender, intptr_t ATag)>;
using TPersoColonneEvt = std::function<bool(TObjet* Sender, TActionPersoColonne AAction)>;
using TListeHitTestEvent =
    std::function<void(TObjet* ASender, int32_t ACol, int32_t ARow, TAbstractInfoColonne* AInfoCol,
                       const std::vector<THtmlBlock*>& AHtmlBlocks, const std::vector<THtmlInLine*>& AHtmlInlines)>;
using TListeBeforeBrowse =
    std::function<void(TObjet* ASender, int32_t ACol, int32_t ARow, THtmlInLine* AHRef, bool& AExecute)>;
using TOnIndexationLigne = std::function<void(TObjet* ASender, int32_t ACol, int32_t ARow,
                                              TypeIndexation& ATypeIndexation, String& AText)>;

class TQLCustomSkinListe;
struct IDataSourceListe;
struct IFicheStats;
struct IEspionStructureListe;
struct IFicheVisuTableAff;
class TCustomForm;
class TMenuItem;

// One of the two counters of the horizontal bar, as screens see it.
class TInfosLibelle {
public:
  TInfosLibelle(TQLCustomSkinListe& AListe, TQLLabel& ALabel) : FSkinListe(&AListe), FLabel(&ALabel) {}
  static std::unique_ptr<TInfosLibelle> CreateLib(TQLCustomSkinListe& AListe, TQLLabel& ALabel) {
    return std::make_unique<TInfosLibelle>(AListe, ALabel);
  }

  TAlignment Alignment() const;
  void SetAlignment(TAlignment A);
  // The label takes the width of its text: the bar lays itself out again.
  const String& Caption() const;
  void SetCaption(const String& A);
  bool Visible() const;
  void SetVisible(bool A);
  const String& Hint() const;
  void SetHint(const String& A);
  bool Autosize() const { return FAutosize; }
  void SetAutosize(bool A);
  TColor CustomColor() const { return FCustomColor; }
  void SetCustomColor(TColor A);
  TColor FontColor() const { return FCustomFontColor; }
  void SetFontColor(TColor A);
  // The list writes the counter itself.
  bool Automatique = true;
  TQLLabel* Label() const { return FLabel; }

private:
  TQLCustomSkinListe* FSkinListe;
  TQLLabel* FLabel;
  bool FAutosize = true;
  TColor FCustomColor = clNone;
  TColor FCustomFontColor = clNone;
};

// One sort level of the list (1 or 2): the column it sorts and its
// direction.  Made by the list on first need.
class TCurseurTri {
public:
  TCurseurTri() = default;
  void Init(int32_t AIdxTri, TQLCustomSkinListe* AListe);

  int32_t NumeroTri() const { return FNumeroTri; }
  int32_t NumeroColonne() const { return FNumeroColonne; }
  // A column that cannot carry this level (the other level's, or one not
  // displayed) gives way to its nearest neighbour in display order that
  // can, left first; a column taken anew is sorted on, ascending.
  void SetNumeroColonne(int32_t AValeur);
  // Empty when none; an unknown name changes nothing.
  String NomColonne() const;
  void SetNomColonne(const String& ANom);
  // 1 ascending, -1 descending.
  int8_t SensTri() const { return FSensTri; }
  // Set by the sort menu when the other level took this level's column.
  bool InversionPopup = false;
  bool Dragging = false;
  TRect ArrowRect{};
  TRect TextRect{};

private:
  friend class TQLCustomSkinListe;
  bool PeutPorter(int32_t AColonne, int32_t AAutre) const;
  TQLCustomSkinListe* FQLSkinListe = nullptr;
  int32_t FNumeroTri = 0;
  int32_t FNumeroColonne = 0;
  int8_t FSensTri = 1;
};

// The caption under the cells.
class TInfosZoneLibre {
public:
  explicit TInfosZoneLibre(TQLCustomSkinListe& AListe) : FSkinListe(&AListe) {}
  static std::unique_ptr<TInfosZoneLibre> CreateLibre(TQLCustomSkinListe& AListe) {
    return std::make_unique<TInfosZoneLibre>(AListe);
  }
  const String& Caption() const { return FCaption; }
  // Stored trimmed.
  void SetCaption(const String& A);
  bool Visible() const { return FVisible; }
  void SetVisible(bool A);
  // The list is laid out again when it shows.
  void Actualiser();

private:
  TQLCustomSkinListe* FSkinListe;
  bool FVisible = false;
  String FCaption;
};

// ---------------------------------------------------------------------------
// The outer list

class TQLCustomSkinListe : public TQLCustomSkinPanel {
  using THerite = TQLCustomSkinPanel;
  QL_CLASSE(TQLCustomSkinListe, TQLCustomSkinPanel)
public:
  // Updates recorded under the update lock (bit numbers of MisesAJourDifferees).
  static constexpr uint8_t ddArranger = 1;
  static constexpr uint8_t ddBarres = 2;
  // The half second before the progress dial shows, in days.
  static constexpr double DelaiSablier = 5.787037037037037e-6;

  using TOnSelectKind = std::function<void(TQLCustomSkinListe* ASender, int32_t ACol, int32_t ARow,
                                           TypeCellSelectKind& ACellTrackKind)>;
  using TOnSelectCustomRect =
      std::function<void(TQLCustomSkinListe* ASender, int32_t ACol, int32_t ARow, TypeCellSelectKind ACellTrackKind,
                         TypeSelectRectDrawing AStageDrawing, TRect& ACustomRect)>;
  using TOnEditCustomRect =
      std::function<void(TQLCustomSkinListe* ASender, int32_t ACol, int32_t ARow, TRect& ACustomRect)>;
  using TFileListeCustomDrag =
      std::function<void(TObjet* ASender, TPoint APos, int32_t ACol, int32_t ARow, TRect& ADragRect)>;

  // A fixed row at the bottom (totals): it follows the grid's default row
  // height until it is given one of its own.
  class TypeFixedBottomRow {
  public:
    explicit TypeFixedBottomRow(TQLCustomSkinListe& AListe);
    static std::unique_ptr<TypeFixedBottomRow> CreateRow(TQLCustomSkinListe& AListe) {
      return std::make_unique<TypeFixedBottomRow>(AListe);
    }
    // With the zoom and the list's DPI.
    int32_t RowHeight() const;
    // Pixels at 96 dpi and zoom 1; the list is laid out again.
    void SetRowHeight(int32_t AValeur);
    bool SuitHauteurParDefaut() const { return FDefaultRowHeight; }

  private:
    friend class TQLCustomSkinListe;
    TQuorlinListe* FQuorlinListe;
    TQLCustomSkinListe* FSkinListe;
    int32_t FRowHeight = 0;
    bool FDefaultRowHeight = true;
  };

  // A fixed column at the right, painting a column description.
  class TypeFixedRightCol {
  public:
    explicit TypeFixedRightCol(TQLCustomSkinListe& AListe);
    int32_t ColWidth() const;
    void SetColWidth(int32_t AValeur);
    TAbstractInfoColonne* InfoColonne = nullptr;  // not owned
    int32_t FooterCellCnt = 0;
    bool SuitLargeurParDefaut() const { return FDefaultColWidth; }

  private:
    friend class TQLCustomSkinListe;
    TQuorlinListe* FQuorlinListe;
    TQLCustomSkinListe* FSkinListe;
    int32_t FColWidth = 0;
    bool FDefaultColWidth = true;
  };

  explicit TQLCustomSkinListe(TComponent* AOwner);
  ~TQLCustomSkinListe() override;
  void AfterConstruction() override;

  TQuorlinListe* Liste() const { return FListe; }
  TQLAscenseurVListe* AscenseurV() const { return FAscenseurV; }
  TQLAscenseurHListe* AscenseurH() const { return FAscenseurH; }
  // What the grid asks of its owner.
  IListeExterne& Externe() const;

  // --- Virtual operations, in their order ------------------------------------------------
  virtual void DoBoutonFlecheClick(intptr_t ATag);
  // True when the screen's handler set the two states.
  virtual bool DoUpdateEtatBoutonsFleches(bool& ABasEnabled, bool& AHautEnabled);
  virtual TQuorlinListe* CreerListe();
  virtual void DoDeploiement(bool ADeployer);
  // The arrow, deploy and search buttons' states from the rows and the
  // selection.
  virtual void UpdateEtatBoutonsFleches();
  // A descendant may adjust the grid's colours after a colour set.
  virtual void AdapterCouleurs(TQuorlinListe& AListe) { (void)AListe; }
  virtual void DoBeforeMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  virtual void DoMouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  virtual void DoMouseMove(TShiftState AShift, int32_t X, int32_t Y);
  virtual void DoMouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y);
  virtual bool DoDragCreate(TListCoord AOrigin, TDragControlQuorlin*& ADrag);
  virtual void DoDragInfos(TDragControlQuorlin* ADrag, TDragState AState, TListCoord AOrigin, TListCoord ADestination);
  virtual void DoDropInfos(TDragControlQuorlin* ADrag, TDropTargetInfo ATarget, TListCoord AOrigin,
                           TListCoord ADestination);
  // False, changing nothing, when the lock is held already.
  virtual bool DebutMiseAJour();
  // Runs what the lock held back: one bar refresh, one layout.
  virtual void FinMiseAJour();

  bool VerrouMiseAJour() const { return FVerrouMiseAJour; }
  uint8_t MisesAJourDifferees() const { return FMisesAJourDifferees; }
  void DiffererMiseAJour(uint8_t AGenre) { FMisesAJourDifferees |= AGenre; }

  // --- Layout -----------------------------------------------------------------------------
  void ArrangerControles();
  // How many times the pieces were laid out (the update lock's measure).
  uint32_t NombreDispositions() const { return FNombreDispositions; }
  void Invalidate() override;
  // The fixed rows and columns given a size of their own follow a change
  // of DPI.
  void ChangeScale(int32_t M, int32_t D) override;
  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  // The grid's background, where no row is, in place of the colour set's
  // (clNone: the colour set's); kept through later colour sets.
  void SetCouleurFondGrille(TColor ACouleur);

  // --- Sizes ------------------------------------------------------------------------------
  int32_t LargeurBarreVerticale = 0;
  int32_t HauteurBarreHorizontale = 0;
  int32_t HauteurZoneLibre = 0;
  int32_t GetLargeurBarreVerticale() const { return LargeurBarreVerticale; }
  int32_t GetHauteurBarreHorizontale() const { return HauteurBarreHorizontale; }
  bool GetBarreVerticaleVisible() const;
  bool GetBarreHorizontaleVisible() const;
  int32_t GetLargeurHorsColonnes();
  int32_t GetLargeurIdeale();
  int32_t GetLargeurColonnePourRemplir(int32_t ANumero);
  int32_t GetLargeurColonnePourRemplirNom(StringView ANom);
  int32_t GetHauteurHorsLignes();
  int32_t GetHauteurMinimaleBarreVerticale() const;
  int32_t GetHauteurMinimale();
  int32_t GetHauteurIdeale();
  int32_t GetHauteurPourLignes(int32_t ANombre);
  // Each column's natural width (what its content asks for); the answer is
  // the width the list needs for them.
  int32_t CalculerLargeursNaturelles();
  const std::vector<int32_t>& LargeursInitiales() const { return FLargeursInitiales; }
  void OublierLargeursInitiales() { FLargeursInitiales.clear(); }
  // The list's width spread over its columns in proportion to their
  // natural widths, each kept within what it accepts.
  void AjusterLargeursColonnes();
  // 0: 18-pixel rows, 1: 22, 2: 26 (at 96 dpi).
  void AppliquerTailleLignes(uint8_t ANiveau);
  // A size at 96 dpi, at the list's DPI and zoom.
  int32_t ADimension(int32_t AValeur) const;

  // --- Fixed bottom rows and right columns ------------------------------------------------
  void SetNombreLignesFixesBas(int32_t ANombre);
  int32_t NombreLignesFixesBas() const { return int32_t(FLignesFixesBas.size()); }
  TypeFixedBottomRow& LigneFixeBas(int32_t AIndice) { return *FLignesFixesBas.at(size_t(AIndice)); }
  int32_t GetHauteurLigneFixeBas(int32_t AIndice) const;
  int32_t GetHauteurLignesFixesBas() const;
  int32_t GetEpaisseurLignesFixesBas(int32_t ALigne) const;
  void ReinitialiserHauteursLignesFixesBas();
  int32_t ColonneFixeTotal() const { return FColonneFixeTotal; }
  void SetColonneFixeTotal(int32_t AValeur);
  // The export button's menu built again (its hint and items).
  void ActualiserMenuExport();
  void ReconstruireMenuExport() { ActualiserMenuExport(); }
  // The screen's own fixed right columns (none in the console).
  TypeFixedRightCol& AjouterColonneFixeDroite(TAbstractInfoColonne* AColonne);
  int32_t NombreColonnesFixesDroite() const { return int32_t(FColonnesFixesDroite.size()); }
  TypeFixedRightCol& ColonneFixeDroite(int32_t AIndice) { return *FColonnesFixesDroite.at(size_t(AIndice)); }
  int32_t GetLargeurColonnesFixesDroite() const;
  int32_t GetEpaisseurColonnesFixesDroite(int32_t ALigne) const;

  // --- Free zone --------------------------------------------------------------------------
  TInfosZoneLibre& GetZoneLibre() { return *FZoneLibre; }
  void AfficherZoneLibre(bool AVisible, const String& ACaption);
  void CalculerHauteurZoneLibre(int32_t ALargeur);
  void DessinerZoneLibre();

  // --- Progress of the grid's long operations ---------------------------------------------
  // The operation begins now; the dial shows once it has run half a second.
  void DemarrerProgression();
  void AfficherProgression(double AMin, double AMax, double APosition);
  void MasquerProgression();
  TRect GetRectSablier() const;
  THourglass* Sablier() const { return FSablier; }
  TDateTime DebutProgression = 0;

  // --- The rows the search hides ------------------------------------------------------------
  bool RechercheAffichee() const { return FRechercheAffichee; }
  const TypeEnsemble<int32_t>& LignesMasquees() const { return FLignesMasquees; }
  // The search shows (or not) and hides these grid rows: the grid's row
  // positions are laid out again.
  void DefinirRecherche(bool AAffichee, const TypeEnsemble<int32_t>& ALignesMasquees);
  uint32_t GenerationRecherche() const { return FGenerationRecherche; }

  // --- Properties (the published form's) ----------------------------------------------------
  int32_t ColCount() const;
  void SetColCount(int32_t A);
  int32_t RowCount() const;
  void SetRowCount(int32_t A);
  int32_t FixedCols() const;
  void SetFixedCols(int32_t A);
  int32_t FixedRows() const;
  void SetFixedRows(int32_t A);
  int32_t DefaultColWidth() const;
  void SetDefaultColWidth(int32_t A);
  int32_t DefaultMinColWidth() const;
  void SetDefaultMinColWidth(int32_t A);
  int32_t DefaultRowHeight() const;
  void SetDefaultRowHeight(int32_t A);
  int32_t ListLineWidth() const;
  void SetListLineWidth(int32_t A);
  TListOptions Options() const;
  void SetOptions(TListOptions A);
  TOrvikOptions OrvikOptions() const;
  void SetOrvikOptions(TOrvikOptions A);
  bool Editable() const;
  void SetEditable(bool A);
  bool GetEnabled() const;
  void SetEnabled(bool A) override;
  TCursor GetCursor() const;
  void SetCursor(TCursor A) override;
  TCursor NormalCursor() const;
  void SetNormalCursor(TCursor A);
  TCursor HintCursor() const;
  void SetHintCursor(TCursor A);
  TCursor DragCursor() const { return FDragCursor; }
  void SetDragCursor(TCursor A) { FDragCursor = A; }
  TDragMode DragMode() const { return FDragMode; }
  void SetDragMode(TDragMode A) { FDragMode = A; }
  TScrollStyle ScrollBars() const;
  void SetScrollBars(TScrollStyle A);
  int32_t NombreTris() const { return FNombreTris; }
  void SetNombreTris(int32_t A);
  bool ShowHintTitre = false;
  const TRef<IGestionExportCSVMultiListes>& GestionExportCSVMultiListes() const { return FGestionExportCSVMultiListes; }
  void SetGestionExportCSVMultiListes(const TRef<IGestionExportCSVMultiListes>& A);
  // The objects stay: assigning one from another list sets nothing.
  TInfosLibelle& LibelleExtraction() const { return *FLibelleExtraction; }
  TInfosLibelle& LibelleSelection() const { return *FLibelleSelection; }
  void SetLibelleExtraction(const TInfosLibelle&) {}
  void SetLibelleSelection(const TInfosLibelle&) {}
  String LibelleCreationLong;
  String LibelleCreationCourt;
  // The command buttons by their kind (the eleven Avec... properties).
  bool GetAvecBouton(TypeBoutonInterne AGenre) const;
  void SetAvecBouton(TypeBoutonInterne AGenre, bool AValeur);
  TQLSkinListeBoutonImage* GetBoutonInterne(TypeBoutonInterne AGenre);
  bool AvecBoutonSansCumul() const;
  void SetAvecBoutonSansCumul(bool A);
  int32_t NombreNiveaux() const;
  void SetNombreNiveaux(int32_t A);
  int32_t NiveauCourant() const { return FNiveauCourant; }
  void SetNiveauCourant(int32_t A);
  int32_t NombreCumuls = 0;
  bool ModeTableur = false;
  // The screen sizes the title rows itself (the transfer control).
  bool HauteursTitresLibres = false;
  // Shown in the frame of the list (set at construction).
  bool AvecCadre = true;
  bool AvecVisualisation = true;
  // The structure spy watching the list: set, the grid's releases send it
  // the selected cells' descriptions.
  TRef<IEspionStructureListe> EspionStructure;

  // --- Events -----------------------------------------------------------------------------
  TOrvikDrawCellEvent OnDrawCell;
  TDrawControlClick OnDrawControlClick;
  TProcBoutonClick OnBoutonCumulClick;
  TFuncBoutonHint OnBoutonCumulHint;
  TMovedEvent OnColumnMoved;
  TNotifyEvent OnColWidthsChanged;
  TSizeEvent SurTailleColonneChangee;
  TOnCalcColWidth OnCalcColWidth;
  TTopLeftEvent OnPreTopLeftChanged;
  TNotifyEvent OnTopLeftChanged;
  TCountEvent OnRowCountChanged;
  TNotifyEvent OnRowHeightsChanged;
  TMovedEvent OnRowMoved;
  TNotifyEvent SurSauverPointeurs;
  TRequeteEvent SurAccederAuPremier;
  TRequeteEvent SurAvancer;
  TNotifyEvent SurRestaurerPointeurs;
  TParseurEvent SurParseur;
  TRequeteEvent SurRequeteSelection;
  TRequeteEvent SurRequeteModification;
  TRequeteEvent SurRequeteDeplacement;
  TRequeteEvent SurRequeteSuppression;
  TRequeteEvent SurRequeteCreation;
  TNotifyEvent SurRequeteSelectionBloc;
  TCreationEvent SurCreation;
  TNotifyEvent SurModification;
  TNotifyEvent SurSuppression;
  TOrvikContinuerEditionProc SurContinuerEdition;
  TOrvikTerminerEditionProc SurTerminerEdition;
  TOrvikTerminerCreationProc SurTerminerCreation;
  TAutoriserMoveEvent SurAutoriserDeplacementColonne;
  TAutoriserSizeEvent SurAutoriserChangerTailleColonne;
  TTriAutoriseEvent SurAutoriserTri;
  TTrisChangesEvent SurTrierColonnes;
  TNotifyEvent SurAfficherInfos;
  TNotifyEvent SurSelection;
  TOnSelectKind OnSelectKind;
  TOnSelectCustomRect OnSelectCustomRect;
  TOnEditCustomRect OnEditCustomRect;
  THintTitreEvent OnHintTitre;
  TSurAccederHintEvent SurAccederHint;
  TSurForcerHintEvent SurForcerHint;
  TChaineEvent OnDragTitle;
  TDragCreateEvent OnDragCreate;
  TDragInfosEvent OnDragInfos;
  TDropInfosEvent OnDropInfos;
  // Hides the panel's: the list tells the cell under the files too.
  TFileListeCustomDrag OnFileCustomDrag;
  TListeHitTestEvent OnHtmlNodeMouseUp;
  TListeHitTestEvent OnHtmlNodeMouseMove;
  TListeBeforeBrowse OnHtmlBeforeBrowse;
  TOnIndexationLigne OnIndexationLigne;
  // OnKeyDown, OnMouseDown, OnMouseMove, OnMouseUp, OnMouseEnter and
  // OnMouseLeave are the control's own, fired for the grid.
  TMouseEvent OnBeforeMouseDown;
  TDeploiementEvent SurDeploiement;
  TFlechesEvent SurUpdateEtatBoutonsFleches;
  TNotifyEventTag OnBoutonFlecheClick;
  TNotifyEvent OnBoutonCleClick;
  TNotifyEvent OnBoutonCrayonClick;
  TNotifyEvent OnBoutonPlusClick;
  TNotifyEvent OnBoutonPoubelleClick;
  TNotifyEvent OnBoutonDeploiementClick;
  TNotifyEvent OnBoutonStatClick;
  TNotifyEvent OnBoutonFamillesClick;
  TNotifyEvent OnBoutonImportClick;
  TNotifyEvent OnBoutonNiveauClick;
  TNotifyEvent OnBoutonCSVClick;
  TPersoColonneEvt OnActionPersoColonne;
  // A bar's scroll begins and ends (Sender: the bar).
  TNotifyEvent OnBeginScroll;
  TNotifyEvent OnEndScroll;

  // --- Search in the displayed rows -----------------------------------------------------------
  // The search panel exists and shows.
  bool RechercheEnCours() const;
  // Ctrl+F and the search button: nothing on a list without data rows.
  void OuvrirRecherche();
  // The edit's lines, one per displayed row; False when there is nothing to
  // search.
  bool PreparerRecherche();
  // The lines again after the rows changed order, the typed text kept.
  void RelancerRecherche();
  // Every row shows again; with ARestaurerSelection the rows selected before
  // the search come back when nothing was chosen during it.
  void FermerRecherche(bool ARestaurerSelection);
  // Over the title row, in the top right corner.
  void PositionnerRecherche();
  TQLSkinPanel* PanneauRecherche() const { return FPanneauRecherche; }
  TQLSmartSearch* EditRecherche() const;

  // --- Sorting ----------------------------------------------------------------------------------
  // Level 1 or 2, made on first need (nil for any other level).
  TCurseurTri* GetCurseurTri(int32_t ANiveau);
  // Nil while not made.
  TCurseurTri* CurseurTri(int32_t ANiveau) const;
  void SetColonneTri(int32_t ANiveau);
  String GetNomColonneTri(int32_t ANiveau) const;
  void SetNomColonneTri(int32_t ANiveau, const String& ANom);
  // Each cursor checks its column again (one just hidden gives way).
  void ActualiserCurseursTri();
  // The table behind the list reorders its rows (SurTrierColonnes); the
  // selection, the rows the search hides and the rows' own heights follow
  // their records.
  void TrierColonne(TCurseurTri& ACurseur, int32_t ANumero, int32_t ASens);
  void ConstruireMenuTri();
  void TriMenuClick(TObjet* Sender);
  TQLPopupMenu* MenuTri() const { return FMenuTri; }
  // The column a title click opened the sort menu on.
  int32_t ColonneMenuTri = 0;
  // The name of the column numbered ANumero, empty when none.
  String GetNomColonne(int32_t ANumero) const;

  // --- Selection follow-up, counters, arrows, keys and copy --------------------------------------
  // After every change of the grid's selection.
  void DoSelection();
  // The two counters of the horizontal bar.
  void AfficherInfos();
  TypeCellSelectKind GetTypeSelection(TListCoord ACellule) { return TypeSelection(ACellule); }
  void AdapterTypeSelection(TListCoord ACellule);
  void TraiterToucheEnfoncee(uint16_t& AKey, TShiftState AShift);
  void TraiterRaccourci(uint16_t& AKey, TShiftState AShift);
  // Ctrl+C (the selection) and Ctrl+Shift+C (the whole list).
  void CopierListe(bool ASelection);
  // The export menu's copy of one level (-1: every level).
  void CopierNiveau(int32_t ANiveau, int32_t AParametre, TComponent* AComposant);
  void SetInterfaceurListe(const TRef<IInterfaceurListe>& AInterfaceur);
  TRef<IInterfaceurListe> GetInterfaceurListe() const;
  // What screens read and change of the selection and the geometry, the
  // grid's own (selected rows numbered from 1 below the fixed rows).
  std::vector<uint32_t> GetSelection() const;
  uint32_t GetLigneSelectionnee(int32_t AIndice) const;
  int32_t GetNombreLignesSelectionnees() const;
  bool SelectionnerLigne(uint32_t ALigne);
  bool DeselectionnerLigne(uint32_t ALigne);
  void ViderSelection();
  void SelectionnerTout();
  void RendreSelectionVisible();
  void SetNombreLignes(int32_t ANombre, uint8_t AMode, int32_t ALigneCourante);
  void SetNombreLignesDonnees(int32_t ANombre, bool AConserverSelection);
  int32_t GetRow() const;
  void SetRow(int32_t A);
  int32_t GetCol() const;
  void SetCol(int32_t A);
  int32_t GetColWidths(int32_t ACol) const;
  void SetColWidths(int32_t ACol, int32_t ALargeur);
  int32_t GetRowHeights(int32_t ARow);
  void SetRowHeights(int32_t ARow, int32_t AHauteur);
  TColor GetCouleurSelection() const;
  // The border the screens' width computations count.
  int32_t GetEpaisseurBordure() const { return 1; }

  // --- Copies of the list (the grid's export) ----------------------------------------------
  // The displayed rows, or those of one grouping level (ANiveau >= 0), to
  // the clipboard as tab-separated text (GestionExportCSVMultiListes
  // gives every list's text when set).
  void CopierLignes(int32_t ANiveau);
  // Ctrl+C (ASelection) and Ctrl+Shift+C.
  void CopierParClavier(bool ASelection);
  // Ctrl+P and the export menu's entry: the list print dialog, when the
  // program installed it.
  void ImprimerListe();
  // What the list shows, in words ("Utilisateurs"): the printed list's and
  // its file's name.  Empty: "Liste".
  String TitreListe;
  // Before the export button's menu shows: the selection's entry enabled
  // when something is selected; for the structure spy, one entry per
  // grouping level.
  void OuvrirMenuExport();
  TQLPopupMenu* MenuExport = nullptr;  // owned by the vertical bar
  // The process allows the statistics mode (its entry in the export menu).
  static inline bool ModeStatistiquesAutorise = false;

  // --- Columns: operations, saved layout and the chooser ------------------------------------------
  // The grid's operations of the same names; positions from 1, numbers are
  // the columns' Numero.
  int32_t AjouterColonne(TAbstractInfoColonne* AColonne);
  bool SupprimerColonne(const String& ANom);
  // The fixed right columns go too.
  void ViderColonnes();
  void AppliquerColonnes();
  int32_t NombreColonnes() const;
  TAbstractInfoColonne* GetInfoColonne(int32_t ANumero) const;
  TAbstractInfoColonne* GetColonneOrdonneeNommee(StringView ANom) const;
  // The position in display order, hidden columns counted; -1 when none.
  int32_t GetNumeroColonne(StringView ANom) const;
  int32_t GetNumeroColonneNommee(StringView ANom) const;
  int32_t GetNumeroColonneAffichee(int32_t APosition) const;
  int32_t GetNumeroColonneOrdonnee(int32_t APosition) const;
  int32_t GetPositionAffichee(int32_t ANumero) const;
  int32_t GetPositionOrdonnee(int32_t ANumero) const;
  String GetNomColonneAffichee(int32_t APosition) const;
  bool EstColonneVisible(int32_t ANumero) const;
  bool EstColonneVisibleNommee(StringView ANom) const;
  void SetColonneVisible(const String& ANom, bool AVisible);
  void DeplacerColonneNommee(const String& ANom, int32_t APosition);
  int32_t GetLargeurColonne(StringView ANom) const;
  void SetLargeurColonne(const String& ANom, int32_t ALargeur);
  int32_t GetLargeurColonneNumero(int32_t ANumero) const;
  void SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur);
  void SetSequenceSaisie(int32_t ANumero, int32_t APosition);
  int32_t GetNombreCumuls() const { return NombreCumuls; }
  void SetNombreCumuls(int32_t A) { NombreCumuls = A; }

  // What a saved layout holds (AFlags of SauverColonnes and ChargerColonnes).
  static constexpr uint8_t cpcRangs = 0x01;
  static constexpr uint8_t cpcLargeurs = 0x02;  // only with goColSizing
  static constexpr uint8_t cpcVisibilite = 0x04;
  static constexpr uint8_t cpcDisponibilite = 0x08;
  static constexpr uint8_t cpcEditabilite = 0x10;
  static constexpr uint8_t cpcTris = 0x20;
  static constexpr uint8_t cpcCumuls = 0x40;
  static constexpr uint8_t cpcNiveaux = 0x80;
  void SauverColonnes(IPersistanceColonnes& APersistance, uint8_t AFlags);
  // True when the layout knows one of the columns.  Values it does not
  // hold stay as they were.
  bool ChargerColonnes(IPersistanceColonnes& APersistance, uint8_t AFlags);
  // The column chooser: AFixes cannot move, ACachees are not offered,
  // APalettes show a colour palette, ACumulables may group.  False when the
  // user cancels or no chooser factory is set.
  bool OuvrirChoixColonnes(const std::vector<String>& AFixes, const std::vector<String>& ACachees,
                           const std::vector<String>& APalettes, const std::vector<String>& ACumulables,
                           int32_t& ANombreCumuls, int32_t ANombreCumulMax,
                           const TRef<IDecorateurChoixColonne>& ADecorateur, bool AAvecBoutonDefaut);
  // The chooser's descriptions of the columns, sorted as it shows them;
  // AAvecTitreCourt: some column has a short title.
  std::vector<TypeDescriptifColonne> DescriptifsChoixColonnes(
      const std::vector<String>& AFixes, const std::vector<String>& ACachees, const std::vector<String>& APalettes,
      const std::vector<String>& ACumulables, int32_t& ANombreAffichees, bool& AAvecTitreCourt);
  // The chooser's default-widths button.
  void AppliquerLargeursParDefautChoix();
  // The key button of the vertical bar without its own handler.
  void ChoisirColonnesParDefaut();
  // === Cell and title hints (QLSkinListeExterneBulles.cpp) ===================
  // The grid's hint request: HintStr becomes the hint of the cell under
  // CursorPos, or stays empty.
  void RenseignerHint(THintInfo& AInfo);
  // For cell ACellule under APoint (grid client coordinates): True when
  // AHint is to be shown; ATexte the plain text it comes from.  A data
  // cell's own text shows only when it does not fit (or SurForcerHint).
  bool ConstruireHintCellule(TListCoord ACellule, TPoint APoint, String& ATexte, String& AHint);
  // The grid's factory of in-cell widgets, which contents ask for theirs.
  TRef<IDrawControlManager> GestionControles();
  // === End of cell and title hints ==========================================

  // The requests and notifications of the grid, with the answers they give
  // when the screen has no handler and what the list does after them.
  bool RequeteSelection(TListCoord ACellule);
  bool RequeteModification(TListCoord ACellule);
  bool RequeteDeplacement(TListCoord ACellule);
  bool RequeteSuppression(TListCoord ACellule);
  // Refused while the search shows, whatever the handler says.
  bool RequeteCreation(TListCoord ACellule);
  TypeCellSelectKind TypeSelection(TListCoord ACellule);
  // Only with goColMoving, never from or to the check column's place; the
  // handler is asked only then.
  bool AutoriserDeplacementColonne(int32_t ACol, int32_t APosColDest);
  // The grid row the typed text designates, -1 to leave the search to the
  // grid.
  int32_t LigneParseur(const String& AChaine);
  // Without a handler the extra text is empty.
  void IndexationLigne(int32_t ACol, int32_t ARow, TypeIndexation& ATypeIndexation, String& AText);
  void TerminerEdition();
  bool TerminerCreation();

  // === Menus, extra buttons, switches, file drags ===================================
  // (QLSkinListeMenus.cpp, QLSkinListeFichiers.cpp)
  // The context menu, made on first use with the list as owner and opened
  // by the grid's right click; the model screens fill, over it, made on
  // first use too.
  TQLPopupMenu* GetMenuPopup();
  TMenuContextuel* GetMenuContextuel();
  // A flat button owned by the list, on the vertical bar (else the
  // horizontal one), inserted among the bar's extra buttons at APosition,
  // appended when APosition is outside 0 .. their count; no tab stop.  The
  // caller sets its glyph, hint and OnClick.
  TQLSkinListeBoutonImage* AjouterBouton(bool ABarreVerticale, int32_t APosition);
  // The grid's first column of check boxes; on, it keeps a fixed column.
  bool GetAvecColonneCoche() const;
  void SetAvecColonneCoche(bool A);
  // The zoom buttons follow.
  void SetAvecZoom(bool A);
  // Where a file dragged at APoint (the list's client coordinates) would
  // go, in the grid's coordinates: the cell under it, the whole visible
  // row over the creation row, nothing over the titles or off the cells;
  // OnFileCustomDrag may change it.
  TRect RectCibleFichier(TPoint APoint);
  // The mark drawn last for a file drag, empty when none.
  TRect DernierRectFichier() const { return FDernierRectFichier; }
  // A drag of rows over, dropped on or ended on any part of the list
  // reaches these as if it concerned the list itself: a party lying inside
  // the list is the list, the point is in the list's coordinates for
  // OnDragOver.
  using TDragOverListeEvent =
      std::function<void(TObjet* Sender, TObjet* ASource, int32_t X, int32_t Y, TDragState AState, bool& AAccept)>;
  using TDragDropListeEvent = std::function<void(TObjet* Sender, TObjet* AAutre, int32_t X, int32_t Y)>;
  TDragOverListeEvent OnDragOver;
  TDragDropListeEvent OnDragDrop;
  TDragDropListeEvent OnEndDrag;
  void RelaisDragOver(TControl* ASur, TObjet* AAutre, TPoint APoint, TDragState AState, bool& AAccept);
  void RelaisDragDrop(TControl* ASur, TObjet* AAutre, TPoint APoint);
  void RelaisEndDrag(TControl* ASur, TObjet* AAutre, TPoint APoint);
  // The list a control lies in (itself included), nil for none.
  static TQLCustomSkinListe* ListeDe(TObjet* AControle);

protected:
  bool DoFileDragEnter(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) override;
  bool DoFileDragOver(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) override;
  bool DoFileDrop(TShiftState AShift, TPoint APoint, TDragCursor& ACursor) override;
  bool DoFileDragLeave() override;
  // The panel's entries, then the list's: title heights, fixed bottom rows
  // and right columns, sort levels, its context menu.
  std::unique_ptr<TypeDicoDebug> InfosDebug() override;

private:
  void EffacerMarqueFichier();
  TQLPopupMenu* FMenuPopup = nullptr;  // owned by the list as a component
  std::shared_ptr<TMenuContextuel> FMenuContextuel;  // made where its type is complete
  TRect FDernierRectFichier;

public:
  // === End of menus, extra buttons, switches, file drags ============================
  // === Fixed cells under a point, the configurable list (QLSkinListeCellulesFixes.cpp)
  // The description of the cell under APoint (the grid's client
  // coordinates) among the fixed bottom rows, or the fixed right columns,
  // as the last paint laid them out, with its column (the grid's, or the
  // right column's index) and row (the grid's, or the bottom row's index);
  // nil and (-1, -1) over none.
  const TypeInfosCell* TrouverCelluleLigneFixeBas(TPoint APoint, int32_t& ACol, int32_t& ARow);
  const TypeInfosCell* TrouverCelluleColonneFixeDroite(TPoint APoint, int32_t& ACol, int32_t& ARow);
  // The name of the column whose span holds X (the grid's client
  // coordinates), among the fixed right columns beyond the ordinary ones;
  // empty over none.
  String NomColonneEnX(int32_t X);
  // The configurable list that hosts this one (its constructor tells it).
  void SetListeParametrable(TQLSkinListeParametrable* AListe);
  // === End of fixed cells under a point ==============================================

  // === Spreadsheet mode and statistics (QLSkinListeTableur.cpp) ====================
  // The export menu's entry: the mode and its statistics window (from the
  // process's factory) open together, and close together.
  void OuvrirModeTableur();
  void FermerFenetreStatistiques();
  bool FenetreStatistiquesOuverte();
  // The selection options are kept, then widened to ranges of cells; the
  // mode is not left while its window is open.
  void EntrerModeTableur();
  void QuitterModeTableur();
  // A new cell selection begins: the statistics are forgotten, the window
  // waits.
  void SignalerSelectionEnCours();
  void ReinitialiserStatistiques();
  void ViderStatistiquesColonnes();
  // The selected cells' descriptions to the source, then the window.
  void DefinirCellulesStatistiques(const std::vector<TypeInfosCell>& ACellules);
  // A mouse selection (of cells or headers) ends: its statistics follow.
  void TerminerSelectionTableur(TMouseButton AButton);
  // The row numbers and the column letters, on the list's canvas.
  void DessinerEnTetesTableur();
  // Left of the grid and above its first data row.
  bool EstDansCoinTableur(int32_t X, int32_t Y);
  // The hover and drags of the headers; True when the move was theirs.
  bool SuivreEnTetesTableur(TShiftState AShift, int32_t X, int32_t Y);
  void OublierSurvolEnTete() { FEnTeteSurvole = {-1, -1}; }
  // The header under a point of the list: (column, 0) in the letters,
  // (0, row) in the numbers, else the grid's cell; (-1, -1) for none.
  TListCoord EnTeteSousPoint(int32_t X, int32_t Y);
  TListCoord AncreEnTete() const { return FAncreEnTete; }
  TListCoord EnTeteSurvole() const { return FEnTeteSurvole; }
  // The source of the mode's statistics (nil off the mode).
  IDataSourceListe* SourceStatistiques() const { return FSourceStatistiques.Get(); }
  // The record viewer of the vertical bar's button (the process's viewer
  // factory); nothing without one.
  void BasculerFenetreVisualisation();
  void FermerFenetreVisualisation();
  // The viewer, while open, shows the record of the first selected row.
  void SuivreSelectionVisualisation();
  // The list's own statistics source class over its grid.
  virtual TRef<IDataSourceListe> CreerSourceStatistiques();
  // The export menu's entry of the mode, while the menu has it.
  TPointeurFaible<TMenuItem> EntreeModeTableur;

protected:
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

private:
  // The window's interface while its form lives; forgotten, never
  // released, once the form is gone.
  IFicheStats* FicheStatistiques();
  // The grid's rectangle of data cells, under the first shown data row.
  TRect ZoneDonneesGrille();
  void TeinterZoneGrille(const TRect& AZone);
  TRef<IDataSourceListe> FSourceStatistiques;
  TRef<IFicheStats> FFicheStatistiques;
  TPointeurFaible<TCustomForm> FFormeStatistiques;
  TRef<IFicheVisuTableAff> FFicheVisualisation;
  TPointeurFaible<TCustomForm> FFormeVisualisation;
  TListOptions FOptionsAvantTableur;
  TOrvikOptions FOrvikOptionsAvantTableur;
  TListCoord FAncreEnTete{-1, -1};
  TListCoord FEnTeteSurvole{-1, -1};

public:
  // === End of spreadsheet mode and statistics ======================================

protected:
  void CreateWnd() override;
  void Paint() override;
  void Resize() override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void InitialiserSkinData(TQLSkinData* ASkinData) override;

private:
  class TListeExterne;
  friend class TListeExterne;
  friend class TypeFixedBottomRow;
  friend class TypeFixedRightCol;
  bool EnDestruction() const;
  int32_t GetMarqueCadre();
  void MettreAJourBarres();
  void InformerBarresDefilement();

  std::unique_ptr<TListeExterne> FExterne;
  TQuorlinListe* FListe = nullptr;
  TColor FCouleurFondGrille = clNone;
  TQLAscenseurVListe* FAscenseurV = nullptr;
  TQLAscenseurHListe* FAscenseurH = nullptr;
  std::unique_ptr<TInfosLibelle> FLibelleExtraction;
  std::unique_ptr<TInfosLibelle> FLibelleSelection;
  std::unique_ptr<TInfosZoneLibre> FZoneLibre;
  std::vector<std::unique_ptr<TypeFixedBottomRow>> FLignesFixesBas;
  std::vector<std::unique_ptr<TypeFixedRightCol>> FColonnesFixesDroite;
  std::vector<int32_t> FLargeursInitiales;
  int32_t FColonneFixeTotal = 0;
  bool FVerrouMiseAJour = false;
  uint8_t FMisesAJourDifferees = 0;
  uint32_t FNombreDispositions = 0;
  THourglass* FSablier = nullptr;
  bool FRechercheAffichee = false;
  TypeEnsemble<int32_t> FLignesMasquees;
  uint32_t FGenerationRecherche = 0;
  int32_t FNiveauCourant = 0;
  int32_t FNombreTris = 0;
  TCursor FDragCursor = crDrag;
  TDragMode FDragMode = dmManual;
  TRef<IGestionExportCSVMultiListes> FGestionExportCSVMultiListes;
  // Search, sorting.
  String TexteRechercheEnCours() const;
  void RechercheTerminee(const String& ATexte, const std::vector<TResultInfo>& AResultats);
  void RechercheElementChoisi();
  void RechercheKillFocus();
  void OuvrirMenuTri(TPoint APoint);
  TQLSkinPanel* FPanneauRecherche = nullptr;
  TEditRechercheListe* FEditRecherche = nullptr;
  std::vector<uint32_t> FSelectionAvantRecherche;
  std::unique_ptr<TCurseurTri> FCurseursTri[2];
  TQLPopupMenu* FMenuTri = nullptr;
};

// The form windows place and configure.
class TQLSkinListe : public TQLCustomSkinListe {
  QL_CLASSE(TQLSkinListe, TQLCustomSkinListe)
public:
  using TQLCustomSkinListe::TQLCustomSkinListe;
};

} // namespace Quorlin
