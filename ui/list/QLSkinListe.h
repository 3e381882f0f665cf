// The inner grid of every skinned list: one control for the whole grid,
// whose rows are virtual (a row costs an entry of the extent array, never a
// window).  It holds the counts, extents, fixed areas, scroll position and
// zoom; the column descriptions in creation order, in display order and as
// displayed; the binding to the table behind it (IInterfaceurListe); the
// selected rows and cells; the colours of every cell state; the widgets
// drawn in cells.  Every pixel position comes from CalculerAxes, a layout
// computed for a client size, and the conversions over it.
//
// Its outer list (IListeExterne) creates it with CreateListe and gives it
// what lies beside the grid: fixed rows at the bottom, fixed columns at the
// right, the rows its search hides, its bars and requests.  The grid holds
// no cell content: the column descriptions and the interfaceur give each
// cell's description when asked.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/TypeJeuCouleur.h"
#include "ui/html/I_InfoDebug.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/list/I_UtilitaireAffichageColonne.h"
#include "ui/list/QLSkinListeColonnes.h"
#include "ui/listvalues/CanvasExportCSV.h"
#include "ui/listvalues/I_InterfaceurListe.h"
#include "ui/listvalues/TypesListeQuorlin.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Quorlin {

class TAbstractAutoCloseListBox;
class THtmlContent;
class THtmlDocument;
class TCanvasExportCSV;
class TListeDrawControls;
class TDrawButton;
class THtmlDebugButton;
class TDrawRadioButton;
class TPopupMenu;
class TDragObject;
class TDragControlQuorlin;
class TQLSkinListeParametrable;
enum TypeToucheDeValidation : uint8_t;

// The picture one cell of an export showed: its glyph, or a copy of its
// image; neither when the cell showed only text.
struct TImageCelluleExportee {
  TypeInfoChar Glyphe;
  std::shared_ptr<const TBitmap> Image;
  bool Vide() const { return !Glyphe.Initialized() && !Image; }
};

QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_IndiceHorsLimites, u"Indice de grille hors limites")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_IndexHorsLimites, u"Index de grille hors limites")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_TropSupprimees, u"Trop de lignes ou colonnes supprimées")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_GrilleTropGrande, u"Grille trop grande pour l'opération")
// The notices of the copies to the clipboard.
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_ClipboardList, u"La liste a été copiée dans le presse-papiers")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_ClipboardCountOk, u"La sélection a été copiée dans le presse-papiers")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_ClipboardCumul, u"Les lignes ont été copiées dans le presse-papiers")
// The default hints of a column's title buttons.
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_ParametresHint, u"Ouvrir les paramètres")
QL_RESSOURCE(QLSkinListe, QLSkinListe_RS_PopupHint, u"Afficher les options")

// ---------------------------------------------------------------------------
// Extent arrays: one width (height) per column (row); empty means that every
// index has the default extent.

using TExtents = std::vector<int32_t>;

// Grows or shrinks the array by AAmount from AIndex (0 .. size), the
// elements from AIndex on set to ADefault; raises EInvalidListOperation
// and leaves the array as it was on a bad index, too many removed or a
// size above 134,217,725.
void ModifierExtents(TExtents& AExtents, int32_t AIndex, int32_t AAmount, int32_t ADefault);
void MettreAJourExtents(TExtents& AExtents, int32_t ANewSize, int32_t ADefault);
// Moves one element, shifting those between; nothing on an empty array.
void DeplacerExtent(TExtents& AExtents, int32_t AFrom, int32_t ATo);

// A hint zone registered by a paint: kind 0 for a text, another kind for a
// pictogram (which wins over the texts under it).
struct TypeDrawHint {
  uint8_t FPicto = 0;
  String FTexte;
  TRect FRect;
  static TypeDrawHint CreateHint(const String& AText, const TRect& ARect, uint8_t APicto) {
    return {APicto, AText, ARect};
  }
};

// The columns one cell covers: first and last column, pixel edges, the span
// the first cell gave, and whether the span was cut at the last column or
// at the end of the fixed columns.
struct TypeFusionCellule {
  int32_t PremiereColonne = 0;
  int32_t DerniereColonne = 0;
  int32_t Gauche = 0;
  int32_t Droite = 0;
  int32_t NombreColonnes = 1;
  bool Tronquee = false;
};

// Backgrounds by cell state, in the order of the state table.
using TypeCouleursEtats = std::array<TColor, 9>;

class TQuorlinListe : public TImplemente<TCustomControl, ISelectionManagerListe, ICommandesDebug, IInfoDebug> {
  using THerite = TImplemente<TCustomControl, ISelectionManagerListe, ICommandesDebug, IInfoDebug>;
  QL_CLASSE(TQuorlinListe, TCustomControl)
public:
  // Changes recorded under the update lock.
  static constexpr uint8_t cDiffereLargeurs = 1;
  static constexpr uint8_t cDiffereHauteurs = 2;
  static constexpr uint8_t cDiffereColonnes = 4;
  // Window timers.
  static constexpr uint32_t cTimerSuiviSouris = 1;
  static constexpr uint32_t cTimerClignotement = 2;
  static constexpr uint32_t cTimerDefilement = 3;
  static constexpr uint32_t cTimerRecherche = 4;
  static constexpr int32_t cNiveauZoomMax = 6;

  // A grid without an outer list (its owner's questions get the neutral
  // answers of IListeExterne).
  explicit TQuorlinListe(TComponent* AOwner);
  // The grid of an outer list, which outlives it.
  explicit TQuorlinListe(IListeExterne& AProprietaire);
  static TQuorlinListe* CreateListe(IListeExterne& AProprietaire) { return Nouveau<TQuorlinListe>(AProprietaire); }
  ~TQuorlinListe() override;

  IListeExterne* Proprietaire() const { return FProprietaire; }

  // --- Counts and extents ----------------------------------------------------------
  int32_t ColCount() const { return FColCount; }
  // 0 also removes the fixed columns; otherwise at least 1, and at least
  // one column scrolls.
  void SetColCount(int32_t AValeur);
  int32_t RowCount() const { return FRowCount; }
  void SetRowCount(int32_t AValeur);
  int32_t FixedCols() const { return FFixedCols; }
  void SetFixedCols(int32_t AValeur);
  int32_t FixedRows() const { return FFixedRows; }
  void SetFixedRows(int32_t AValeur);
  int32_t DefaultColWidth() const { return FDefaultColWidth; }
  // Forgets every column's own width.
  void SetDefaultColWidth(int32_t AValeur);
  int32_t DefaultRowHeight() const { return FDefaultRowHeight; }
  void SetDefaultRowHeight(int32_t AValeur);
  int32_t DefaultMinColWidth() const { return FDefaultMinColWidth; }
  void SetDefaultMinColWidth(int32_t AValeur);
  int32_t ListLineWidth() const { return FListLineWidth; }
  void SetListLineWidth(int32_t AValeur);
  TListOptions Options() const { return FOptions; }
  void SetOptions(TListOptions AValeur);
  TOrvikOptions OrvikOptions() const { return FOrvikOptions; }
  void SetOrvikOptions(TOrvikOptions AValeur);
  TColor CouleurLigneCreation() const { return FCouleurLigneCreation; }
  void SetCouleurLigneCreation(TColor AValeur);
  // Raises EInvalidListOperation past the last column (row).
  void SetColWidths(int32_t AIndice, int32_t ALargeur);
  void SetRowHeights(int32_t AIndice, int32_t AHauteur);
  // Empty while every column (row) has the default extent.
  const TExtents& ColWidths() const { return FColWidths; }
  const TExtents& RowHeights() const { return FRowHeights; }
  // Both counts at once; the counts and extents are put back when it
  // raises.  ANotifier carries the selected rows by record.
  void ModifierTaille(int32_t AColCount, int32_t ARowCount, bool ANotifier);

  // --- Scroll position and current cell ---------------------------------------------
  TListCoord TopLeft() const { return FTopLeft; }
  int32_t LeftCol() const { return FTopLeft.X; }
  int32_t TopRow() const { return FTopLeft.Y; }
  void SetLeftCol(int32_t AValeur);
  void SetTopRow(int32_t AValeur);
  int32_t Col() const { return FCol; }
  int32_t Row() const { return FRow; }
  // Only a cell inside the grid.
  void SetCourante(int32_t ACol, int32_t ARow);
  // Back to the first scrolled cell; the type-ahead search is reset.
  void Initialiser();
  void DeplacerTopLeft(int32_t ALeft, int32_t ATop);
  void MontrerCellule(TListCoord ACellule);
  static void BornerCoord(TListCoord& ACoord, int32_t AMinCol, int32_t AMinRow, int32_t AMaxCol, int32_t AMaxRow);

  // --- Update lock ------------------------------------------------------------------------
  // Does not nest: a lock already held stays, and one FinMiseAJour ends it.
  void DebutMiseAJour();
  void FinMiseAJour();
  bool MiseAJourBloquee() const { return FMiseAJourBloquee; }
  uint8_t ChangementsDifferes() const { return FChangementsDifferes; }
  void Invalidate() override;

  // --- The bound table ---------------------------------------------------------------------
  void LierInterfaceur(const TRef<IInterfaceurListe>& AInterfaceur);
  void DelierInterfaceur();
  // The table goes: the layout is saved first, then the binding goes.
  void LibererInterfaceur();
  const TRef<IInterfaceurListe>& InterfaceurListe() const { return FInterfaceurListe; }
  // The record a data row shows (0 and False for a title row, without
  // interfaceur or display index, or outside it).
  bool NumeroDeLigne(int32_t ARow, uint32_t& ANumero, bool AAffichee = false);

  // --- Virtual operations, in their order --------------------------------------------------
  virtual void ChangerZoom(int32_t ADelta);
  virtual void TopLeftChanged();
  virtual void RowCountChanging();
  virtual void RowCountChanged();
  virtual void TopLeftMoved(const TListCoord& AOld, const TListCoord& ANew);
  virtual bool PeutModifier();
  virtual bool DoCreation();
  virtual void DoModification();
  virtual void SupprimerSelection();
  virtual bool AccepteToucheEdition() { return true; }
  virtual bool AccepteTouche(uint16_t, TShiftState) { return true; }
  virtual void RowHeightsChanged();

  // --- Extents as laid out ------------------------------------------------------------------
  // Not zoomed; the default past the last column or without widths.
  int32_t GetColWidth(int32_t ACol) const;
  int32_t GetRowHeightBrute(int32_t ARow) const;
  // Zoomed; the standard title heights; 0 for a row the search hides.
  int32_t GetRowHeight(int32_t ARow);
  int32_t Zoomer(int32_t AValeur) const;
  int32_t ZoomerAuDPI(int32_t AValeur) const;
  int32_t MargeCellule() const { return ZoomerAuDPI(4); }
  // The creation row's caption as the list draws it, in its font: the row,
  // the plus's box, the text shown (the long caption when it fits the room
  // left after the plus, else the short one), where it starts and how wide
  // it is.  False when the list draws no creation row.
  struct TLegendeCreation {
    TRect Ligne, Plus;
    String Texte;
    int32_t X = 0, Y = 0, Largeur = 0;
  };
  bool LegendeCreation(TLegendeCreation& ALegende);
  int32_t DemiMarge() const { return ZoomerAuDPI(2); }
  bool TitresStandard();

  // --- Layout -------------------------------------------------------------------------------
  // Mode 2 (the paint's) puts the fixed bottom rows at the bottom of the
  // client area, another mode after the last row drawn; mode 0 records no
  // display rectangle in the column descriptions.
  void CalculerAxes(TListOrvikDrawInfo& AInfo, int32_t AWidth, int32_t AHeight, uint8_t AMode);
  // For the present size, in mode 2.
  void CalculerDrawInfo(TListOrvikDrawInfo& AInfo);
  // The layout kept for the hit tests that read the last one.
  void CalculerDisposition();
  const TListOrvikDrawInfo& DrawInfo() const { return StructPaint.FDrawInfo; }
  int32_t LargeurColonnesVisibles(const TListOrvikDrawInfo& AInfo) const;
  int32_t LimiteTitres(const TListOrvikDrawInfo& AInfo);
  int32_t XDebutSaisieCreation();
  TListCoord PagesVisibles(const TListOrvikDrawInfo& AInfo) const;

  // --- Cells and pixels ----------------------------------------------------------------------
  // With ACoupe, 0 once the position passes the grid's (client's) edge.
  int32_t PositionColonne(int32_t ACol, const TListOrvikDrawInfo& AInfo, bool ACoupe) const;
  int32_t PositionLigne(int32_t ARow, const TListOrvikDrawInfo& AInfo, bool ACoupe);
  // Height + line (ALigne) of the scrolled rows ADebut .. AFin - 1 that
  // show, read from the kept row positions; rows before FixedRows count
  // nothing.
  int64_t HauteurLignesDefilees(int32_t ADebut, int32_t AFin, int32_t ALigne);
  // ABox: left and right columns, top and bottom rows.  ARect is left as
  // it came when nothing of the box shows.
  void RectangleGrille(const TRect& ABox, TRect& ARect, bool AAvecLigne, bool ACoupe, const TListOrvikDrawInfo& AInfo);
  // Empty for a reversed box.
  TRect BoxRect(int32_t ALeft, int32_t ATop, int32_t ARight, int32_t ABottom, bool ACoupe = false);
  TRect CellRect(int32_t ACol, int32_t ARow, bool ACoupe = false);
  TRect CellRectDansInfo(int32_t ACol, int32_t ARow, const TListOrvikDrawInfo& AInfo, bool ACoupe = false);
  TRect CellRectEcran(int32_t ACol, int32_t ARow, bool ACoupe = false);
  // (-1, -1) outside the cells; rows the search hides are never found.
  TListCoord CoordDepuisPoint(int32_t X, int32_t Y, const TListOrvikDrawInfo& AInfo);
  TListCoord MouseCoord(int32_t X, int32_t Y);
  // AEtat 2: a column's right border (AIndice, APosition); 1: a row's
  // bottom border; 0: none.  Reads the last layout.
  void DetecterBordTaille(int32_t X, int32_t Y, uint8_t& AEtat, int32_t& AIndice, int32_t& APosition);
  // 0 inside the drawn cells, 1 right of them, 2 below, 3 both.
  uint8_t ZoneDuPoint(TPoint APoint) const;
  TAbstractInfoColonne* ColonneEnX(int32_t X) const;

  // --- Scrolling ------------------------------------------------------------------------------
  // The scroll position that shows ACellule as the last column and row.
  TListCoord CalculerTopLeftMax(TListCoord ACellule, const TListOrvikDrawInfo& AInfo);
  void SetRectsClignotants(const std::vector<TRect>& ARects);
  void ArreterClignotement();
  const std::vector<TRect>& RectsClignotants() const { return FRectsClignotants; }
  int32_t PhaseClignotement() const { return FPhaseClignotement; }
  int32_t LongueurTiret() const { return FLongueurTiret; }
  // Timer 1: the pointer is followed until it leaves the client area.
  void DemarrerSuiviSouris();
  // Timer 3, started by the drag handling: one step towards the pointer
  // while it lies in the band round the scrolled cells.
  void DefilerVersPoint(TPoint AClient);

  // --- Zoom -------------------------------------------------------------------------------------
  int32_t NiveauZoom() const { return FNiveauZoom; }
  int32_t TaillePolice() const;
  int32_t GetTaillePolice() const { return TaillePolice(); }
  void AppliquerPoliceNormale();
  void AppliquerPoliceGrasse();
  void MesurerCaractere();
  void CalculerRatiosZoom();
  bool ZoomPossible();
  void ReinitialiserZoom(bool ARepeindre);

  // --- Columns --------------------------------------------------------------------------------
  // The answer is the new column's number.
  int32_t AjouterColonne(TAbstractInfoColonne* AColonne);
  int32_t AjouterColonneDescription(TAbstractInfoColonne* AColonne) { return AjouterColonne(AColonne); }
  bool SupprimerColonne(int32_t ANumero);
  void ViderColonnes();
  void SetColonneVisibleNumero(int32_t ANumero, bool AVisible);
  void SetColonneVisibleParNumero(int32_t ANumero, bool AVisible) { SetColonneVisibleNumero(ANumero, AVisible); }
  void SetColonneVisible(const String& ANom, bool AVisible);
  void DeplacerColonne(int32_t ANumero, int32_t APosition);
  void DeplacerColonneNommee(const String& ANom, int32_t APosition);
  void DeplacerColonneParNom(const String& ANom, int32_t APosition) { DeplacerColonneNommee(ANom, APosition); }
  // Both arrays of one length; authorisation is not checked.
  void DefinirOrdreColonnes(const std::vector<int32_t>& ANumeros, const std::vector<bool>& AVisibles);
  void SetLargeurColonneNumero(int32_t ANumero, int32_t ALargeur);
  void SetLargeurColonne(const String& ANom, int32_t ALargeur);
  void AppliquerLargeursParDefaut();
  void AppliquerColonnes();
  void ReconstruireColonnesAffichees();
  // The grid's widths into the descriptions (after the user sized them).
  void SynchroniserLargeursColonnes();
  void ColWidthsChanged() { SynchroniserLargeursColonnes(); }
  void SetSequenceSaisie(int32_t ANumero, int32_t APosition);
  // After the user moved a displayed column or a row.
  void ColonneDeplacee(int32_t ADe, int32_t AVers);
  void LigneDeplacee(int32_t ADe, int32_t AVers);
  // (name, visible) pairs in display order; the first FixedCols are shown
  // whatever they say.
  void AppliquerDispositionColonnes(const std::vector<std::pair<String, bool>>& AColonnes);
  // The displayed names in display order, each stored name that is not
  // displayed after the displayed one before it in the stored order.
  static std::vector<String> FusionnerOrdre(const std::vector<String>& ANomsAffiches,
                                            const std::vector<String>& ANomsStockes);

  TAbstractInfoColonne* GetInfoColonne(int32_t ANumero) const;
  TAbstractInfoColonne* GetColonneAffichee(int32_t AIndice) const;
  TAbstractInfoColonne* GetColonneOrdonnee(int32_t AIndice) const;
  TAbstractInfoColonne* GetInfoColonneAffichee(int32_t APosition) const;
  TAbstractInfoColonne* GetColonneAfficheeNommee(StringView ANom) const;
  TAbstractInfoColonne* GetColonneOrdonneeNommee(StringView ANom) const;
  int32_t GetNumeroColonneAffichee(int32_t APosition) const;
  int32_t GetNumeroColonneOrdonnee(int32_t APosition) const;
  int32_t GetNumeroColonneNommee(StringView ANom) const;
  int32_t GetPositionColonne(StringView ANom) const;
  int32_t PositionColonneParNom(StringView ANom) const { return GetPositionColonne(ANom); }
  int32_t GetPositionAffichee(int32_t ANumero) const;
  int32_t GetPositionOrdonnee(int32_t ANumero) const;
  String GetNomColonne(int32_t ANumero) const;
  String GetNomColonneAffichee(int32_t APosition) const;
  bool EstColonneVisible(int32_t ANumero) const;
  bool EstColonneVisibleNommee(StringView ANom) const;
  bool ColonneAffichee(StringView ANom) const { return EstColonneVisibleNommee(ANom); }
  int32_t GetLargeurColonneNumero(int32_t ANumero) const;
  int32_t GetLargeurColonne(StringView ANom) const;
  int32_t NombreColonnes() const { return ColonnesOrdreCreation.Count(); }
  TAbstractInfoColonne* ColonneOrdonnee(int32_t AIndice) const { return GetColonneOrdonnee(AIndice); }
  TAbstractInfoColonne* ColonneParNom(StringView ANom) const { return Colonnes.ParNom(ANom); }
  std::vector<String> NomsColonnesVisibles() const;
  int32_t LargeurColonneCoche();
  int32_t XSeparateurCoche() { return LargeurColonneCoche(); }
  static TypeDrawCell TypeCelluleMajoritaire(const std::vector<TypeInfosCell>& ACellules);

  // --- Widgets drawn in cells -----------------------------------------------------------------
  // Group 0: inner cells, 1: fixed right cells, 2: fixed bottom cells.
  TListeDrawControls& ControlesDessines(int32_t AGroupe) const;
  // The widget gets the grid's hooks and joins the group.
  void EnregistrerWidget(TDrawControl* AWidget, int32_t AGroupe);
  // Out of the first group that holds it, and freed.
  void RetirerWidget(TDrawControl* AWidget);
  // The shown widget of the group under a client point, nil when none.
  TDrawControl* WidgetSousPoint(TPoint APoint, int32_t AGroupe) const;
  // Each makes the title button in AChamp, or updates its hint when it is
  // there already.
  void CreerBoutonTitreAction(TDrawButton*& AChamp, const TypeInfoChar& AInfo, const String& AHint,
                              TNotifyEvent AOnClick, const String& ATexte);
  void CreerBoutonTitreParametre(TDrawButton*& AChamp, const String& AHint, TNotifyEvent AOnClick);
  void CreerBoutonTitrePopup(TDrawButton*& AChamp, TObjet* APopupMenu, const String& AHint, TNotifyEvent AOnClick);
  TAbstractAutoCloseListBox* LienListeDeroulante() const { return FLienListeDeroulante.get(); }
  void SetLienListeDeroulante(std::unique_ptr<TAbstractAutoCloseListBox> ALien);

  // --- Cell descriptions ------------------------------------------------------------------------
  bool GetInfosCellColonne(int32_t ACol, int32_t ARow, const TRect& ARect, TypeInfosCell& AInfos);
  // True on a total row (AInfoCumul then completed by the columns).
  bool GetInfoCumulLigne(int32_t ARow, TypeInfoCumul& AInfoCumul);
  bool GetInfoCumulCellule(int32_t ACol, int32_t ARow, TypeInfoCumul& AInfoCumul, TypeInfosCell& AInfos,
                           uint32_t ANumero = 0);
  bool CompleterInfoCumul(int32_t ACol, TypeInfoCumul& AInfoCumul, TypeInfosCell& AInfos);
  bool CompleterInfoCumulColonne(TAbstractInfoColonne* AColonne, TypeInfoCumul& AInfoCumul, TypeInfosCell& AInfos,
                                 int32_t ACol);
  void EtatsDessinCellule(const TypeInfosCell& AInfos, TListOrvikDrawState& AEtat);
  TListOrvikDrawState EtatsDessinInfos(const TypeInfosCell& AInfos, uint8_t AAlterne);
  int32_t NombreColonnesCellule(TListCoord ACellule);
  bool ChercherFusion(TListCoord ACellule, TypeFusionCellule& AFusion, bool ADepuisDebut);
  TListCoord PremiereColonneFusion(TListCoord ACellule);
  bool FusionTitre(TypeFusionCellule& AFusion, int32_t ACol, int32_t ARow, int32_t& ALargeur, int32_t AMax);
  // What the cell shows, read back by repainting it on a capturing canvas.
  void TexteAfficheCellule(TListCoord ACellule, String& ATexte, int32_t& ALargeur);
  void HintSousPoint(String& ATexte, TPoint APoint) const;
  void GetInfosCell(TypeInfosCell& AInfos, TListCoord ACellule);
  bool LectureInfosEnCours() const { return FLectureInfosEnCours; }

  // --- Selection ------------------------------------------------------------------------------
  // Rows are data rows, numbered from 1 below the fixed rows.
  std::vector<uint32_t> GetLignesSelectionnees() const;
  uint32_t GetLigneSelectionnee(int32_t AIndice) const;
  int32_t NombreLignesSelectionnees() const { return LignesSelectionnees.Nombre(); }
  bool LigneSelectionnee(uint32_t ALigne) const { return LignesSelectionnees.Contient(ALigne); }
  bool AjouterLigneSelection(uint32_t ALigne);
  bool RetirerLigneSelection(uint32_t ALigne);
  void ViderSelectionLignes();
  void ViderLignesSelectionnees();
  void SetSelection(const std::vector<int32_t>& ALignes);
  void ToutSelectionner();
  void MontrerSelection();
  void MontrerCellulesSelectionnees();
  void ActualiserNombreLignes(int32_t ANombre, uint8_t AMode, int32_t ALigneHaut);
  void ActualiserNombreLignesEtMontrer(int32_t ANombre, bool AMontrer);
  void SetSelectionLignes(const TypeEnsemble<uint32_t>& ALignes);
  void SetLignesSelectionnees(const std::vector<uint32_t>& ALignes);
  bool EstSelectionnable(TListCoord ACellule, bool ATestFixe);
  bool PeutSelectionner(TListCoord ACellule, bool ATestFixe);
  void EffacerSelectionColonnes();
  // The records of the selected rows, and the rows that show them again.
  void MemoriserSelection();
  void RestaurerSelection(const std::vector<uint32_t>& ANumeros);

  // === Keyboard, mouse and cell input ===================================
  // (QLSkinListeClavier.cpp, QLSkinListeSouris.cpp, QLSkinListeSaisie.cpp)
  // --- Requests: each answers False without asking when its option is off --
  bool PeutCreerSurCellule(TListCoord ACellule);
  bool PeutModifierCellule(TListCoord ACellule);
  bool PeutSupprimerCellule(TListCoord ACellule);
  bool PeutDeplacerCellule(TListCoord ACellule);
  bool EstLigneCreation(TListCoord ACellule) const;
  // --- Selection by keyboard and mouse ------------------------------------------
  // A data row alone (and the current cell), when it may be selected.
  void SelectionnerLigne(TListCoord ACellule);
  // From the anchor to ACellule's row; only while rows are selected.
  void SelectionnerPlageLignes(TListCoord ACellule);
  // A cell alone (the first column of its merged cell).
  void SelectionnerCellule(TListCoord ACellule);
  // The cells of the rectangle, in the order of the move from AFrom to ATo.
  void SelectionnerBloc(TListCoord AFrom, TListCoord ATo);
  void SelectionnerColonne(int32_t ACol, bool ASelect);
  void SelectionnerSeulementColonne(int32_t ACol);
  void SelectionnerColonnes(int32_t AFrom, int32_t ATo);
  void SupprimerSelectionSiPossible();
  // The next (previous) row that may be selected; ACellule keeps its row
  // and the answer is False when none.
  bool LigneSuivanteSelectionnable(TListCoord& ACellule);
  bool LignePrecedenteSelectionnable(TListCoord& ACellule);
  void SetCouranteEtCliquer(int32_t ACol, int32_t ARow);
  // --- The point of the last left press ------------------------------------------
  void OublierPointClic() { PointClic = {-1, -1}; }
  bool PointClicConnu() const { return PointClic.X != -1 || PointClic.Y != -1; }
  // Within the double-click distance of the press.
  bool ProcheDuPointClic(int32_t X, int32_t Y) const;
  // --- In-place input bookkeeping --------------------------------------------------
  void OuvrirEdition(TListCoord ACellule);
  void OuvrirEditionRect(TListCoord ACellule, const TRect& ARect);
  void FermerEdition();
  void FermerEditionEtInvalider();
  // The input of a new row in the creation row, from column ACol.
  void SaisirLigneCreation(int32_t ACol);
  // --- The cell input chain ---------------------------------------------------------
  // True when the last editor of the chain was validated.  AMode 1: a
  // press at (X, Y) starts it.  Refused while a chain runs.
  bool EditerCellule(TListCoord ACellule) { return EditerCelluleDepuis(ACellule, 0, 0, 0); }
  bool EditerCelluleDepuis(TListCoord ACellule, uint8_t AMode, int32_t X, int32_t Y);
  void MontrerColonneEditee(TListCoord ACellule);
  // The rectangle an editor asks for (the outer list's without an open edit).
  void RectEditionCellule(TRect& ARect, const TRect& ACellRect);
  bool ChaineSaisieEnCours() const { return FChaineSaisieEnCours; }
  // --- Mouse helpers ----------------------------------------------------------------------
  bool PrendreFocusSouris(int32_t X, int32_t Y);
  bool SelectionnerParClic(TListCoord ACellule, TShiftState AShift);
  bool ClicDeclencheEdition(TListCoord ACellule, TShiftState AShift, TMouseButton AButton);
  void ClicControleDessine(TDrawControl* AWidget, int32_t X, int32_t Y);
  void ReinitialiserControlesDessines();
  // The HTML contents of ADocument under (X, Y) to the outer list's move
  // (ARelache False) or release event; False when none was fired.
  bool SignalerNoeudHtml(THtmlDocument* ADocument, int32_t X, int32_t Y, bool ARelache);
  // Message 0x2400: the column sized by a double click on its border fits
  // its content.
  static constexpr uint32_t cMessageAjusterColonne = 0x2400;
  void AjusterColonneRedimensionnee();
  // --- Fields -------------------------------------------------------------------------------
  int32_t IndiceRedimension = 0;
  int32_t PositionRedimension = 0;
  int32_t IndiceDeplacement = 0;
  int32_t PositionDeplacement = 0;
  TRect RectImageDeplacement;
  bool DeplacementEnCours = false;
  bool RedimensionEnCours = false;
  TPoint PointClic{-1, -1};
  TListCoord DerniereCellulePlage{-1, -1};
  uint8_t EtatCurseur = 0;
  bool IgnorerMouseUp = false;
  // Set by Left or Right on a row with a record, cleared by every key
  // press and mouse press: the arrow of the current row shows the focus.
  bool FocusFlecheClavier = false;
  // The link of an HTML cell under the pointer (a node of a document the
  // last paint drew), nil when none.
  THtmlContent* LienSurvole = nullptr;
  // The widget that keeps the mouse from its press to its release.
  TDrawControl* BoutonDebugHtml = nullptr;
  bool CadreEditionDessine = false;
  TRect RectEdition;
  TRect RectEditionEcran;
  // === End of keyboard, mouse and cell input ============================

  // --- Colours ---------------------------------------------------------------------------------
  void AppliquerJeuCouleurs(const TJeuxCouleurs& AJeu);
  TColor CouleurFondEtat(TListOrvikDrawState AEtat) const;
  // Focused while the grid or its list has the focus or a cell is edited.
  TColor CouleurSelection() const;
  // In dark mode a black or unset text turns light, unless the cell being
  // drawn stands on a background of its own (FFondPropreCellule), where it
  // takes that background's contrasting colour.
  TColor CouleurTexteAdaptee(TListOrvikDrawState AEtat, TColor ACouleur) const;
  // The background a cell paints of its own (a custom colour, a total's
  // look) while its contents are drawn; clNone otherwise.
  TColor FFondPropreCellule = clNone;
  void CouleursTotal(TListOrvikDrawState AEtat, TypeTotalStyle AStyle, TColor& AFond, TColor& ATexte) const;
  TColor CouleurNiveau(TListOrvikDrawState AEtat, int32_t ANiveau, int32_t ANombreNiveaux) const;
  TColor CouleurTexteNiveau(TListOrvikDrawState AEtat, int32_t ANiveau, int32_t ANombreNiveaux) const;
  static bool NiveauColore(int32_t ANiveau, int32_t ANombreNiveaux);
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }
  TColor CouleurTexteTitre() const { return FCouleurTexteTitre; }
  TColor CouleurAccentTitre() const { return FCouleurAccentTitre; }
  // The canvas cells are drawn on: the capture's during an export, the
  // paint's during a paint, else the grid's own.  Asked by every paint
  // procedure of every cell: inline.
  TCanvas* GetCanvasDessin() {
    if (CanvasExport) return CanvasExport.get();
    if (CanvasPeinture) return CanvasPeinture;
    return CanvasBitmap();
  }


  // --- Painting ------------------------------------------------------------------------------
  // What the paint of the grid is made of: the off-screen picture it is
  // drawn into, the layouts of the visible cells, the named paint
  // procedures the columns draw through (each records its name while the
  // trace is on), and the capture of texts that replaces drawing while the
  // drawing canvas is a capturing one (exports, measuring).
  class TMetaInfosCell;
  struct TEtatPeinture;
  struct TDetruireEtatPeinture {
    void operator()(TEtatPeinture* AEtat) const;
  };
  // What a picture procedure used: the text's and the picture's rectangles,
  // whether the text was squeezed beside the picture, whether a title gave
  // way to its short form.
  struct TypeRectsImageTexte {
    TRect RectTexte;
    TRect RectImage;
    bool TexteComprime = false;
    bool TitreCourt = false;
  };
  // Stage 0 (the whole paint), 1 (the cells) or 2 (after them): AContinuer
  // False skips the stage.
  using TSurEtapeDessin = std::function<void(TObjet* Sender, int32_t AEtape, bool& AContinuer)>;
  TSurEtapeDessin SurEtapeDessin;
  using TSurDessinLigneTaille = std::function<void(TObjet* Sender, TCanvas* ACanvas, int32_t ACol, const TRect& ARect)>;
  TSurDessinLigneTaille SurDessinLigneTaille;
  // The names of the outermost paint procedures entered for the cell being
  // painted, while the trace is on (one switch for the whole process).
  static inline bool DebugProcsPeinture = false;

  // --- For the developer tools (QLSkinListeDebug.cpp) ---------------------------------
  // AHint (plain or marked HTML) followed by the table of what made the
  // cell under the client point: column, row, record, total row, cell
  // description; marked HTML.
  String InfosDebugCellule(const String& AHint, int32_t X, int32_t Y);
  // The HTML cell's source in the source editor; an edited source redraws it.
  void OnShowSourceButtonClick(THtmlDebugButton* AButton);
  std::unique_ptr<TDbgCommandList> GetCommandesDebug() override;
  std::unique_ptr<TypeDicoDebug> GetInfosDebug(TypeDebugGeneriques AGenres) override;
  // Whether the outer list's SurAccederHint gives more than the automatic
  // hint, column by column, as an HTML report.
  String EvaluationSurAccederHint();
  // That report in a new private file (UTF-8), named after the outer list;
  // False when none could be written.
  bool ExporterEvaluationSurAccederHint(String& AChemin);
  // The painting spy over every cell, then the cell painted through the
  // most procedures shown and its row alone selected.
  void MontrerPireCellule();
  // The structure spy watching the outer list receives the descriptions of
  // the selected cells, in their order.
  void EnvoyerSelectionEspion();
  std::vector<String> ProcsPeinture;
  int32_t ProfondeurProcs = 0;
  int32_t MaxProcs = 0;
  TListCoord CelluleMaxProcs{-1, -1};
  bool PeintureEnCours = false;
  int32_t ReentreesPeinture = 0;
  // The searched words, upper-cased and without accents, while the
  // owner's smart search runs.
  std::vector<String> MotsRecherche;
  bool CacheGlyphesActif = true;

  // The picture the grid is drawn into, copied onto the window in one go.
  TBitmap* BitmapHorsEcran();
  TCanvas* CanvasBitmap();
  // The window's own canvas, for the temporary drawings only.
  TCanvas* GetCanvasControle();
  bool DemanderEtape(int32_t AEtape);
  void DessinerGrille();
  void CalculerMetaInfos(const TListOrvikDrawInfo& AInfo);
  void DessinerMetaInfos();
  void InvaliderMetaInfos();
  void BordsColonnes();
  void DessinerLigneTaille(const TListOrvikDrawInfo& AInfo, int32_t AIndice, int32_t APosition);
  void DessinerImageDeplacement(const TRect& ASource, int32_t ADe, int32_t AVers);
  void DessinerTiretsClignotants();
  void EncadrerZone(TCanvas& ACanvas, const TRect& ARect);
  TRect RectLibelleCreation();
  void DessinerLigneCreation();
  // The parts of a split cell placed in its rectangle.
  void DecouperCellule(const TRect& ARect, TypeInfosCell& ACell);
  void DisposerSousCellules(TypeInfosCell& ACell) { DecouperCellule(ACell.FCellRect, ACell); }
  int32_t LargeurContenuCellule(const TypeInfosCell& ACell);
  bool CelluleFusionnee(TListCoord& ACell, TRect& ARect);
  bool BlocFusionne(TListCoord ACell, TypeFusionCellule& ABloc, bool ADepuisDebut);
  // The grid's own font (whatever a widget left on the canvas), normal,
  // at the zoomed size.
  void AppliquerPoliceDessin();
  void AppliquerPoliceTitre() { AppliquerPoliceGrasse(); }

  // The layout the paint reads: boundaries, column borders, the matrix.
  void DisposerPourPeinture();
  // The window must be painted again (its size changed, with
  // ARedimensionnee): what it holds no longer stands.
  void InvaliderFenetre(bool ARedimensionnee);
  void DessinerAutourDesCellules(const TListOrvikDrawInfo& AInfo);
  void DessinerMarquesTri(const TListOrvikDrawInfo& AInfo);
  void PlacerBoutonsDebugHtml();
  // The cell pipeline.
  void DessinerMetaCellule(const TListOrvikDrawInfo& AInfo, TMetaInfosCell& AMeta);
  void DessinerInfosCell(TypeInfosCell& ACell, TListOrvikDrawState AEtat, bool ATransparent);
  void DessinerTexteCumul(const TRect& ARect, TypeInfoCumul& ACumul, TypeInfosCell& ACell, TListOrvikDrawState AEtat);
  TRect RectTexteCumul(TAbstractInfoColonne* AColonne, const TRect& ARect, const TypeInfoCumul& ACumul);
  void DessinerTitreColonne(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow, const TRect& ARect,
                            TListOrvikDrawState AEtat);
  void DessinerCelluleErreur(const TRect& ARect, const String& AMessage);
  void DebutProcPeinture(const char16_t* ANom);
  void FinProcPeinture();
  void CollecterProcsPeinture(TListCoord ACell);
  // The parts of the cell pipeline.
  void DessinerContenuMeta(TMetaInfosCell& AMeta, const TRect& ARect, TListOrvikDrawState AEtat);
  bool DessinerRepetitionCumul(TMetaInfosCell& AMeta, TRect& ARect);
  int32_t DessinerBoutonsCumul(TMetaInfosCell& AMeta, const TRect& ARect, TListOrvikDrawState AEtat);
  void DessinerElements(TRect& ARect, std::vector<TElementInfo>& AElements, int32_t ACote, bool ALimite,
                        int32_t AMarge, int32_t ALargeurPicto, int32_t ALargeurMax, TColor AFond);
  void DessinerSousCellules(TypeInfosCell& ACell, TListOrvikDrawState AEtat, bool ATransparent);
  // Fills a layout for a record: its total row completed by the column,
  // its state and the column's description of the cell.
  void RemplirMetaInfosCell(TMetaInfosCell& AMeta, const TRect& ARect, uint32_t ANumero, const TypeInfoCumul& ACumul,
                            int32_t ACol, int32_t ARow, const TypeCellBorders& ABordures);
  // The description a data cell gives when painted on a capturing canvas.
  void InfosCellPeinte(TypeInfosCell& AInfos, const TListOrvikDrawInfo& AInfo, TListCoord ACell,
                       TypeInfoCellExport AMode);
  // What painting the cell writes and the width it takes.
  // (The owner's record walk is saved around it.)
  void TexteCellule(TListCoord ACell, String& ATexte, int32_t& ALargeur);

  // === Total rows: tree arrow, buttons, deployment ============================
  // Pixels at the grid's zoom.  The arrow's side: two thirds of the text
  // height, one less deployed.
  int32_t TailleFleche(bool ADeploye) const;
  int32_t PasIndentationCumul(bool AMoinsUn) const { return TailleFleche(AMoinsUn); }
  // Where the row's arrow starts: its level's indentation (by character
  // widths for a line-shaped total, by the columns before its level's or
  // its own column otherwise).
  int32_t IndentationNiveau(const TypeInfoCumul& AInfo, bool AAvecMarge);
  // The row shows its arrow: a level above the last, deployable or told to
  // show it without children (a title has none).
  bool FlecheCumulDessinee(const TypeInfoCumul& AInfo) const;
  // Where the caption starts: after the arrow (a title has none).
  int32_t GetIndentationCumul(const TypeInfoCumul& AInfo);
  // Both ends included.
  bool SurFlecheCumul(const TypeInfoCumul& AInfo, int32_t X);
  int32_t TailleBouton() const;
  int32_t EspacementBoutons() const;
  // The button at AIndice in BoutonsCumul.
  int32_t PositionBouton(const TypeInfoCumul& AInfo, int32_t AIndice);
  int32_t FinBouton(const TypeInfoCumul& AInfo, int32_t AIndice) { return PositionBouton(AInfo, AIndice) + TailleBouton(); }
  // After the last button; the caption's start without buttons.
  int32_t FinBoutons(const TypeInfoCumul& AInfo);
  int32_t FinIndentationCumul(const TypeInfoCumul& AInfo) { return FinBoutons(AInfo); }
  // The position in BoutonsCumul of the button under X (ABouton: it); -1.
  int32_t BoutonCumulSousX(const TypeInfoCumul& AInfo, int32_t X, TypeBoutonCumul& ABouton);
  int32_t BoutonCumulAuX(const TypeInfoCumul& AInfo, int32_t X, TypeBoutonCumul& ABouton) {
    return BoutonCumulSousX(AInfo, X, ABouton);
  }
  void DessinerBoutonCumul(TCanvas& ACanvas, const TRect& ARect, const TypeInfoCumul& AInfo, TListOrvikDrawState AEtat,
                           TypeBoutonCumul ABouton, bool ASurvole);
  // ARect: from the cell's left to after the buttons (and a half margin).
  void RectBoutonsCumul(TRect& ARect, const TRect& ACellRect, const TypeInfoCumul& AInfo, TListOrvikDrawState AEtat);
  // ARect: the cell, its right at the caption's start.
  void DessinerFlecheCumul(TRect& ARect, TCanvas& ACanvas, uint32_t ANumero, const TRect& ACellRect,
                           const TypeInfoCumul& AInfo, TListOrvikDrawState AEtat, bool ASurvole);
  TRect DessinerBoutonArbre(uint32_t ANumero, const TRect& ARect, const TypeInfoCumul& ACumul, TListOrvikDrawState AEtat);
  TRect DessinerBoutonsTotal(const TRect& ARect, const TypeInfoCumul& ACumul, TListOrvikDrawState AEtat);
  // Deploys (folds) one total row, everything, or down to a level; the
  // selected rows stay selected by their records.  Refused while the
  // outer list's search runs.
  bool DeployerCumul(const TypeInfoCumul& AInfo, bool AValeur);
  void ToutDeployer(bool AValeur);
  bool DeployerJusquAuNiveau(int32_t ANiveau);
  void PreparerDeploiement(std::vector<uint32_t>& ANumerosSelection, bool& AAvecSelection,
                           std::vector<uint32_t>& ALignes);
  void AppliquerDeploiement(bool AValeur, uint32_t ANumero, const std::vector<uint32_t>& ANumerosSelection,
                            bool AAvecSelection, const std::vector<uint32_t>& ALignes);
  // === End of total rows ======================================================

  int32_t LargeurPictosCellule(const TypeInfosCell& ACell);
  // The hint regions a paint registered: the last pictogram under the
  // point, else the last text.
  void EnregistrerHint(const String& ATexte, const TRect& ARect, bool APicto);
  String TexteHintEnregistre(TPoint APoint) const;

  // Sizes at the grid's DPI and zoom.
  int32_t AuZoom(int32_t AValeur) const;
  int32_t ADimension(int32_t AValeur) const;
  int32_t Marge2() const { return ADimension(2); }
  int32_t Marge3() const { return ADimension(3); }
  int32_t Marge4() const { return ADimension(4); }
  int32_t HauteurAvecMarges(int32_t AHauteur);
  static bool HauteurSuffisante(const TRect& ARect, int32_t AMarge, int32_t AHauteur) {
    return ARect.Height() >= AHauteur + 2 * AMarge;
  }
  int32_t TaillePictoBase() const;
  int32_t TaillePicto() const;
  int32_t RetraitPicto(int32_t AGenre) const;
  int32_t TaillePictoInterieur(int32_t AGenre) const;
  TRect RectPicto(const TRect& ARect, int32_t AGenre) const;

  // Export: the drawing canvas captures instead of drawing.
  bool EstEnExport();
  bool EstCalculTaille();
  bool EstCalculInfoCell();
  bool CaptureTexte(const TRect& ARect, TRect& AResultat, int32_t ADecalage, const String& ATexte, TFontStyles AStyle,
                    TColor ACouleurTexte, TColor ACouleurFond);
  bool CaptureTexteXY(int32_t X, int32_t Y, const String& ATexte, TFontStyles AStyle, TColor ACouleurTexte,
                      TColor ACouleurFond);
  TCanvasExportCSV* CreerCanvasExport(TModeExport AMode);
  void LibererCanvasExport();
  void PreparerCelluleExport(const TRect& ARect);
  void EtendreZoneExport(const TRect& ARect);

  // Text and background procedures.  AOptions: bit 0 one line, bit 1 no
  // ellipsis.  A colour clNone is the procedure's default.
  void DessinerTexte(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat, int32_t AMarge,
                     TAlignment AHAlign, TVerticalAlignment AVAlign, TFontStyles AStyle, uint8_t AOptions);
  void DrawStdCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                   TAlignment AHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse,
                   TVerticalAlignment AVAlign = taVerticalCenter, int32_t AMarge = -1);
  void DrawFixedCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                     TAlignment AHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse,
                     TVerticalAlignment AVAlign = taVerticalCenter);
  void FillStdCell(const TRect& ARect, TListOrvikDrawState AEtat);
  bool DessinerFondTotal(const TypeInfosCell& ACell, const TRect& ARect, TListOrvikDrawState AEtat);
  void DrawShadeCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                     TAlignment AHAlign, TFontStyles AStyle, int32_t AMarge = -1);
  void DrawStdCumul(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat, int32_t ANiveau,
                    int32_t ANombreNiveaux, TAlignment AHAlign, TFontStyles AStyle, TColor ACouleurTexte);
  void DessinerAspectEditable(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                              TColor ABande, TAlignment AHAlign, TColor ACouleurTexte, TFontStyles AStyle);
  void DrawEditableCumul(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                         TAlignment AHAlign, int32_t ANiveau, int32_t ANombreNiveaux, TFontStyles AStyle);
  void DrawTotalCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                     TAlignment AHAlign, TypeTotalStyle ATotal, TFontStyles AStyle, TColor ACouleurTexte,
                     TVerticalAlignment AVAlign = taVerticalCenter);
  void DrawEditableTotalCell(TRect& AOut, const TRect& ARect, const String& ATexte, TListOrvikDrawState AEtat,
                             TAlignment AHAlign, TypeTotalStyle ATotal, TFontStyles AStyle, TColor ACouleurTexte);
  void DrawDeactivatedCell(const TRect& ARect);
  void DrawTitleExt(TRect& AOut, const TRect& ARect, const String& ATexte, TColor ACadre, TAlignment AHAlign,
                    TVerticalAlignment AVAlign, bool ARempli, TColor ACouleurTexte, TColor ACouleurFond,
                    TFontStyles AStyle);
  void DrawTitle(TRect& AOut, const TRect& ARect, const String& ALong, const String& ACourt, bool ARempli,
                 TColor ACadre, TColor ACouleurTexte, TColor ACouleurFond, TFontStyles AStyle);

  // Picture, glyph, shape, check and HTML procedures.
  static String NomImageCoche(TypeCocheSelec AGenre, bool APetite);
  const TGraphic* ImageCoche(TypeCocheSelec AGenre, bool APetite);
  TRect DrawStdCocheTitle(const TRect& ARect, TypeCocheSelec AGenre);
  TRect DrawStdCoche(const TRect& ARect, TypeCocheSelec AGenre, bool APetite);
  void DrawQuorFontType(TRect& AOut, const TRect& ARect, const TypeInfoChar& AGlyphe, TListOrvikDrawState AEtat,
                        TAlignment AHAlign, TVerticalAlignment AVAlign, TColor AFond);
  void DessinerImageEtTexte(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                            const TypeInfoChar* AGlyphe, const TShapeInfos* AForme, TAlignment ACote,
                            TVerticalAlignment AVAlign, TListOrvikDrawState AEtat, const String& ATexte,
                            TAlignment ATexteHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse,
                            bool AAvecMarge);
  void DrawPicCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                   TListOrvikDrawState AEtat, TAlignment ACote, TVerticalAlignment AVAlign, const String& ATexte,
                   TAlignment ATexteHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse);
  void DrawQuorFontCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TypeInfoChar& AGlyphe,
                        TListOrvikDrawState AEtat, TAlignment ACote, TVerticalAlignment AVAlign,
                        const String& ATexte, TAlignment ATexteHAlign, TFontStyles AStyle, TColor ACouleurTexte,
                        TBrushStyle ABrosse);
  void DrawShapeCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TShapeInfos& AForme,
                     TListOrvikDrawState AEtat, TAlignment ACote, TVerticalAlignment AVAlign, const String& ATexte,
                     TAlignment ATexteHAlign, TFontStyles AStyle, TColor ACouleurTexte, TBrushStyle ABrosse);
  void DrawPicShadeCell(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage, TAlignment ACote,
                        TVerticalAlignment AVAlign, TListOrvikDrawState AEtat, const String& ATexte,
                        TAlignment AHAlign, TFontStyles AStyle, int32_t AMarge = -1);
  void DrawPicCumul(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage, TAlignment ACote,
                    TVerticalAlignment AVAlign, TListOrvikDrawState AEtat, const String& ATexte, int32_t ANiveau,
                    int32_t ANombreNiveaux, TAlignment ATexteHAlign);
  void DrawPicEditableCumul(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                            TAlignment ACote, TVerticalAlignment AVAlign, TListOrvikDrawState AEtat,
                            const String& ATexte, int32_t ANiveau, int32_t ANombreNiveaux, TAlignment ATexteHAlign,
                            TFontStyles AStyle);
  void DrawShapeQuorFont(TRect& AOut, const TRect& ARect, const TypeInfoChar& AGlyphe, const TShapeInfos& AForme,
                         TAlignment ACote, TVerticalAlignment AVAlign);
  void DrawShapeText(TRect& AOut, const TRect& ARect, const String& ATexte, TypeCharShape AGenre,
                     const TCtrlColors& ACouleurs, TypePerimetre APerimetre, TAlignment ACote,
                     TVerticalAlignment AVAlign);
  void DessinerTitreImage(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                          const TypeInfoChar* AGlyphe, const TShapeInfos* AForme, TPicTextPosition APosition,
                          const String& ALong, const String& ACourt);
  void DrawShapeTitle(TypeRectsImageTexte& AResultat, const TRect& ARect, const TShapeInfos& AForme,
                      TPicTextPosition APosition, const String& ALong, const String& ACourt);
  void DrawQuorFontTitle(TypeRectsImageTexte& AResultat, const TRect& ARect, const TypeInfoChar& AGlyphe,
                         TPicTextPosition APosition, const String& ALong, const String& ACourt);
  void DrawPicTitle(TypeRectsImageTexte& AResultat, const TRect& ARect, const TGraphic* AImage,
                    TPicTextPosition APosition, const String& ALong, const String& ACourt);
  // HTML: mode 0 from a text (the scratch document), 1 a cell's own
  // document, 2 the text engine's highlighted words.
  void ChargerHtmlTemporaire(const String& AHtml);
  void PreparerDocumentHtml(THtmlDocument& ADocument);
  void DessinerDocumentHtml(TRect& AOut, const TRect& ARect, THtmlDocument& ADocument, TListOrvikDrawState AEtat,
                            THtmlContent* ANoeud, uint8_t AMode, bool ABrosseVide);
  void DrawStdHTML(TRect& AOut, const TRect& ARect, const String& AHtml, TListOrvikDrawState AEtat, bool ABrosseVide);
  void DrawStdHTMLCache(TRect& AOut, const TRect& ARect, THtmlDocument* ADocument, TListOrvikDrawState AEtat,
                        THtmlContent* ANoeud, bool ABrosseVide);
  bool MesurerHtml(int32_t ALargeur, const String& AHtml, int32_t& AHauteur);
  int32_t HauteurHtml(int32_t ALargeur, const String& AHtml);
  int32_t HauteurTexte(int32_t ALargeur, const String& ATexte, TFontStyles AStyle);
  // The HTML documents the last paint drew in cells; forgotten when
  // their cells change under them.
  const std::vector<THtmlDocument*>& DocumentsHtml() const;
  void OublierDocumentsHtml();

  // === Structure: meta-cell matrix, measuring, column groups, editing ========
  // TMetaInfosCell and TLigneMetaInfosCells are defined in
  // QLSkinListeMetaCellules.h.
  class TLigneMetaInfosCells;
  struct TypeStructPaint;
  using TMatriceMetaInfosCells = std::vector<std::unique_ptr<TLigneMetaInfosCells>>;
  // --- The meta-cell matrix ----------------------------------------------------------
  // The regions, counts and line rows of the matrix for a layout; the cache
  // grows to what they need.  The outer list's layout calls it with
  // StructPaint and its FDrawInfo.
  void CalculerMatriceCadrans(TypeStructPaint& AStruct, const TListOrvikDrawInfo& AInfo);
  // The meta column of a fixed or scrolled grid column, of a fixed right
  // column (from 0), read against StructPaint's layout.
  int32_t PositionVisibleColonne(int32_t ACol) const;
  int32_t IndiceMetaColonneDroite(int32_t AIndice) const;
  // The top or scrolled line that shows a grid row; the bottom line that
  // shows a fixed bottom row; -1 when none.
  int32_t IndiceMetaLigne(int32_t ARow) const;
  int32_t IndiceMetaLigneBas(int32_t AIndice) const;
  TListCoord CoordonneesMeta(TListCoord ACellule) const;
  // 0: column outside the matrix, 1: line outside, 2: inside.
  uint8_t EtatCoordMeta(TListCoord AMeta) const;
  // As EtatCoordMeta, inside: 2 for an initialised meta-cell, 3 for one
  // the layout did not fill (AMetaCellule is set for both).
  uint8_t LireMetaCellule(TListCoord AMeta, TMetaInfosCell*& AMetaCellule) const;
  // The meta-cell carrying a grid cell: a cell merged into the one at its
  // left gives the block's first meta-cell; nil when none.
  TMetaInfosCell* MetaCelluleDeCellule(TListCoord ACellule) const;
  // The initialised meta-cell under a client point in a region; nil
  // when none.  cFooter looks among the fixed right columns of the
  // bottom lines.
  TMetaInfosCell* MetaCelluleAuPoint(TPoint APoint, TypeCadran ACadran) const;
  // The grid row under Y; -1 when none.
  int32_t LigneAuY(int32_t Y, const TListOrvikDrawInfo& AInfo);
  // The right and bottom border lines asked for; a list breaker first
  // loses twice LargeurSeparateur at its right.
  void DefinirBordsMetaCellule(TMetaInfosCell& AMeta, int32_t ALargeurVert, int32_t ALargeurHorz, bool ADroite,
                               bool ABas, TColor ACouleur, int32_t ADx, int32_t ADy) const;
  // Where a cell's value is edited: its rectangle (or its merged block's,
  // a total row's text part), narrowed to one text line by AMarge.
  TRect RectEditionCellule(int32_t ACol, int32_t ARow, int32_t AMarge);
  // The edit rectangle of the cell at the centre of ARect; ARect itself
  // outside the cells.
  TRect RectTexteEdition(const TRect& ARect);

  // --- The metrics cache ----------------------------------------------------------------
  // At least ALignes lines of at least AColonnes meta-cells; never shrinks.
  static void DimensionnerCacheMeta(TMatriceMetaInfosCells& ACache, int32_t ALignes, int32_t AColonnes);

  // --- Measuring and collecting ------------------------------------------------------------
  // ALargeur within what column ACol accepts (its sample value, its
  // character counts, its title buttons and picture).
  int32_t BornerLargeurColonne(int32_t ACol, int32_t ALargeur);
  // The width column ACol's content needs (OnCalcColWidth first, then its
  // sample value, else every row painted on a capturing canvas); with
  // AAppliquer the column takes it.  0 outside the grid or when refused.
  int32_t CalculerLargeurColonne(int32_t ACol, bool AAppliquer);
  // The measuring's share of the fixed bottom rows, and the largest width
  // the outer list leaves the column.
  void MesurerLignesBas(const TListOrvikDrawInfo& AInfo, TAbstractInfoColonne* AColonne, int32_t ACol,
                        int32_t& ALargeur, int32_t& ALargeurMax);
  // InfosCellsColonne becomes the description of every row's cell of
  // column ACol (empty ones for the fixed rows), read by painting them.
  void CollecterInfosCellsColonne(int32_t ACol, TypeInfoCellExport AMode);

  // --- Column groups --------------------------------------------------------------------
  // Copies; EnregistrerGroupe stores one back at its Index.
  bool TrouverGroupeDeColonne(StringView ANom, TGroupeColonne& AGroupe, int32_t ARow) const;
  bool TrouverGroupe(int32_t AID, TGroupeColonne& AGroupe, int32_t ARow) const;
  void EnregistrerGroupe(const TGroupeColonne& AGroupe);
  // The group's Index; a new group (AID, ARow) takes the title.
  int32_t AjouterColonneAuGroupe(const String& ANom, int32_t AID, int32_t ARow, const String& ATitre);
  void DefinirGroupe(int32_t AID, const String& ATitre, int32_t ARow);
  // The header rectangle of the group of column ANom at title row ARow,
  // from the title cell of grid column ACol1 - 1 in ARect; the group's
  // ID, or 0 with ARect grown over the title rows no group of the
  // column covers.
  int32_t RectGroupe(const String& ANom, int32_t ACol1, TRect& ARect, int32_t ARow, bool AEtendreLignes,
                     bool ACentralSeul, TAbstractInfoColonne* AColonne);
  void ConserverGroupesColonnes(bool AConserver);
  bool AvecGroupesColonnes() const { return !GroupesColonnes.empty(); }

  // --- Scrolling limit, editing and small services -----------------------------------------
  // The first visible cell pulled back so that the grid never scrolls past
  // its last cell.
  void LimiterTopLeft(const TListOrvikDrawInfo& AInfo);
  // Runs the column's edit procedure on a cell.  A split cell edits, by
  // AModeDecoupe: 0 every part, 1 the parts under APoint (their
  // identifiers added to AIdentifiants), 2 the parts AIdentifiants names.
  void AppliquerEdition(TAbstractInfoColonne* AColonne, int32_t ACol, int32_t ARow,
                        TypeToucheDeValidation& AToucheFinale, bool& AContinuer, uint8_t AModeDecoupe,
                        TPoint APoint, std::vector<int32_t>& AIdentifiants);
  // The frame round the cell edited in place.
  virtual void DessinerCadreEdition();
  // A click on a column title: sorting, or the sort menu.
  void ClicTitre(const String& ANom, int32_t X, int32_t Y);
  // The hint texts as marked HTML in a styled block; empty for a blank
  // text.  ACouleurs: background, text, frame (clNone: none).
  String MettreEnFormeHintHtml(const String& ATexte, const std::array<TColor, 3>& ACouleurs, TFontStyles AStyle);
  String FormeHintCellule(const String& ATexte, const std::array<TColor, 3>& ACouleurs, TFontStyles AStyle,
                          int32_t ALargeur);
  bool EstCelluleEnEdition(int32_t ACol, int32_t ARow);
  bool ColonneDansVue(const TListOrvikDrawInfo& AInfo, int32_t ACol) const;
  std::vector<String> NomsColonnes() const { return NomsColonnesVisibles(); }
  // ARect narrowed to one text line with AMarge round it.
  TRect RectUneLigne(const TRect& ARect, int32_t AMarge) const;
  void TracerLigneSeparation(int32_t X1, int32_t Y, int32_t X2);
  void MasquerNotice();
  void DemanderDisposition();
  // The cell edited in place, in client coordinates.
  TRect RectCelluleEditee;
  // The edit frame surrounds a text rectangle (cleared when editing ends).
  bool CadreEditionSurTexte = false;
  // The meta-cell of single-cell work (measuring, hover, debug).
  TMetaInfosCell& MetaCelluleTravail();

private:
  std::unique_ptr<TMetaInfosCell> FMetaCelluleTravail;

public:
  // === End of structure ===================================================

  // === Context menu, owner services, export ===================================
  // The context menu asked for at a screen point ((-1, -1) from the
  // keyboard): shown for the selection when the grid has a menu; AResultat
  // becomes 1 then, whether or not a menu showed.
  void WMContextMenu(TPoint APositionEcran, int32_t& AResultat);
  void AfficherMenuContextuel(TPoint APositionEcran, TPopupMenu* AMenu);
  TPopupMenu* PopupMenu = nullptr;  // not owned
  // Runs before the menu shows; AHandled set: no menu.
  std::function<void(TObjet* Sender, TPoint APosition, bool& AHandled)> OnContextPopup;
  // The owner hears that the row count changes and changed, and that row
  // heights changed.
  virtual void AvantChangementNombreLignes();
  virtual void NombreLignesChange();
  virtual void HauteursLignesChangees();
  // Spreadsheet references: "A" .. "Z", then two letters; the data row's
  // number from 1; both together ("B3").
  static String LettresColonne(int32_t ACol);
  String NumeroLigneReference(int32_t ARow) const;
  String ReferenceCellule(TListCoord ACellule) const;
  void AnnulerRechercheClavier();
  // The move to the next cell after an in-place edit ended with AToucheFinale.
  TListCoord OffsetSuivantParDefaut(TypeToucheDeValidation AToucheFinale) const;
  // A column title is being renamed in place.
  bool EditionTitre = false;
  // The widgets of a region (mode 1 adds the overlay kind, 2 keeps it
  // alone); nil and no kind outside the regions.
  TListeDrawControls* ListeControlesRegion(TypeCadran ARegion, uint8_t AMode, TEnsemble<TypeDrawCtrlKind>& AGenres) const;
  static int32_t IndiceListeControles(TypeDrawCtrlKind AGenre);
  static TypeDrawCtrlKind GenreControle(int32_t AIndiceListe, bool AOverlay);
  void EteindreSurvolControles(TypeDrawCtrlKind AGenre, int32_t AIndice);
  // The widgets drawn over their cells (the overlay kinds).
  std::set<const TDrawControl*> ControlesSuperposes;
  TListOrvikDrawState AjouterEtatAlternance(int32_t ARow, TListOrvikDrawState AEtat) const;

  // Export by repainting: every cell of the displayed rows is painted on
  // the capturing canvas and read back.  ANiveau -1: every level.  With
  // APressePapiers the text goes to the clipboard with its notice and the
  // answer is empty.  Nothing when the columns do not match their
  // descriptions.
  // AImages, when given, receives for each line the picture of each of its
  // fields (none for the title lines): what a print shows beside the texts.
  std::vector<String> ExporterLignes(char16_t ADelimiteur, const TSurAccederHintEvent& ASurAccederHint,
                                     int32_t ANiveau, bool ASelection, bool APressePapiers,
                                     std::vector<std::vector<TImageCelluleExportee>>* AImages = nullptr);
  // The clipboard takes a non-empty text as Unicode, and the owner shows
  // AMessage for 2500 ms.
  void CopierDansPressePapiers(const String& ATexte, const String& AMessage);
  // The fields joined by the delimiter, quoted where they must be.
  static String LigneDelimitee(const std::vector<String>& AChamps, char16_t ADelimiteur);
  static String LigneDelimitee(std::span<const String> AChamps, char16_t ADelimiteur);
  String TexteCelluleExport(int32_t ACol, int32_t ARow, const TSurAccederHintEvent& ASurAccederHint);
  String TexteCelluleExportDans(const TListOrvikDrawInfo& AInfo, int32_t ACol, int32_t ARow,
                                const TSurAccederHintEvent& ASurAccederHint);
  // A description's text; False for a description that is not set.
  bool TexteInfosCell(const TypeInfosCell& AInfos, String& ATexte);
  int32_t GetLargeurExport() const;
  const TGraphic* GetImageExport() const;
  // A cell that writes only its text in an export notes what it shows
  // beside it: a print draws it.
  void NoterImageExport(const TGraphic* AImage, const TypeInfoChar& AGlyphe);
  String GetTexteExport() const;
  // The same into ATexte, which keeps its room.
  void LireTexteExport(String& ATexte) const;
  // The grouping level of each grid row (Level), for the copy of one level.
  std::vector<TypeInfosCell> NiveauxLignes;
  // === End of context menu, owner services, export ============================

  // === Hints, hover and in-cell widgets ===========================================
  // (QLSkinListeBulles.cpp, QLSkinListeSurvol.cpp)
  // The hint under AInfo.CursorPos: an HTML cell's title or link, the
  // widget's hint, a hint the paint registered, a total row's button, a
  // fixed bottom row, else the outer list's cell and title hints; asked
  // again every 400 ms while one shows.
  void HintShow(THintInfo& AInfo) override;
  // The mouse-move tracker (AMode 0: the grid's own cells): highlights
  // drawn over the window's copy of the picture, never in it.
  void SuivreSurvol(TShiftState AShift, int32_t X, int32_t Y, uint8_t AMode);
  // The overlay goes (the picture copied back) when one is drawn.
  void MasquerSurvol();
  // Nothing hovered any more; timer 1 stops.
  void ReinitialiserSurvol();
  // Ctrl held: the hovered cell's column and row outlined.
  void SurlignerCadreEdition();
  void ReevaluerSurvol();
  // The first widget of the region of (X, Y) that takes the point.
  TDrawControl* ControleSousPoint(int32_t X, int32_t Y, uint8_t AModeRegion, bool AAvecCaches = false) const;
  // The shown widgets covering ARect drawn again on the window.
  void RedessinerControlesSous(const TRect& ARect);
  // Over a title: the highlight of a sortable or movable column.
  void SurvolerTitre(int32_t X, int32_t Y, TListCoord ACellule);
  // A title's sort arrow: three quarters of the height of "0", odd, its
  // top so that it sits at the bottom of ARect.
  void TailleFlecheTri(const TRect& ARect, int32_t& ATaille, int32_t& AHaut);
  // --- Marks of the selection, the type-ahead box (QLSkinListeMarques.cpp) ---
  // The row's leading fixed cell (the last fixed column, else the first
  // displayed one) as the last layout placed it, widened to the left edge;
  // empty when the row is not laid out.
  TRect RectCelluleTete(int32_t ARow) const;
  // Painted: each row holding a selected cell (or each selected row) marked
  // in its leading cell, tinted with a line of the selection colour at its
  // right; not in spreadsheet mode, nor when the fixed column takes the
  // selection itself, nor in an export.
  void DessinerMarquesSelection();
  // The type-ahead candidate over the window: its cell framed, the visible
  // part of the range it was sought in framed with arrows at its visible
  // ends, the typed text in a tag green for an exact find, red for an
  // approximate one.
  void DessinerBoiteRecherche();
  // The cell the type-ahead found, (-1, -1) for none.
  TListCoord CandidatRecherche{-1, -1};
  // --- Windowed children (QLSkinListeEnfants.cpp) ---
  // Set while the grid hosts a windowed child other than the combo boxes'
  // shared drop-down list (an in-place editor): the hover is not followed.
  bool AvecControleEnfant = false;
  // Over a total row's arrow or button: it shows hovered (True).
  bool SurvolerBoutonCumul(int32_t X, int32_t Y, TListCoord ACellule, uint8_t AMode);
  // Bits of what the overlay shows: 1 widgets, 2 a column's overlay, 4 a
  // highlight, 8 the Ctrl outline, 16 a title preview, 32 a total button.
  uint8_t EtatSurvol = 0;
  TListCoord CelluleSurvol{-1, -1};
  bool SurvolDessine = false;
  TDrawControl* ControleSurvole = nullptr;
  // The link zone of an HTML cell the overlay frames (compared only).
  THtmlContent* ZoneHtmlSurvolee = nullptr;
  // The Ctrl outline goes with the key.
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;
  // The highlight the overlay drew last (empty when none).
  TRect RectSurvol;

  // The factory of in-cell widgets the contents ask (QLSkinListeControles.cpp).
  TRef<IDrawControlManager> GestionControles();
  // The canvases a widget of a kind draws on, and whether it is drawn
  // over its cell.
  void CanvasControle(TypeDrawCtrlKind AGenre, TCanvas*& ACanvas, TCanvas*& ACanvasDirect, bool& AOverlay);
  // Binds the grid's hooks to the widget and appends it to list AListe.
  void AjouterControle(TDrawControl* AWidget, int32_t AListe, bool AOverlay);
  // Places a widget in ARect (ASansMarge: flush with its edges); the
  // answer is where it went; the widget is shown there.
  TRect PlacerControle(TDrawControl* AWidget, const TRect& ARect, TAlignment AHorizontal, bool AAvecMarge,
                       TVerticalAlignment AVertical, bool ASansMarge = false);
  TDrawControl* ChercherControle(const String& ANom, const TClasse& AClasse) const;
  TDrawButton* ChercherBouton(const String& ANom) const;
  // A widget of the grid takes input: not while the owner handles a
  // creation or deletion request, the grid paints or exports.
  bool ControleActif(const TDrawControl* AWidget) const;
  // A radio button checked: the others of its group, in every list, not.
  void CocherGroupeRadio(TDrawRadioButton* ABouton);
  // Set while the owner handles a creation or deletion request.
  bool RequeteEnCours = false;
  // === End of hints, hover and in-cell widgets ====================================

  // --- ISelectionManagerListe ------------------------------------------------------------------
  // The adapter's entry: the rows become these, nobody is told.
  void SetSelection(const std::vector<uint32_t>& ALignes) override { SetLignesSelectionnees(ALignes); }
  std::vector<uint32_t> GetSelection() override { return GetLignesSelectionnees(); }

  // --- Fields ------------------------------------------------------------------------------------
  uint8_t TailleLignes = 0;  // 0: 18-pixel rows, 1: 22, other: 26 (at 96 dpi)
  TColor FixedColor = clNone;
  bool SelectionClicDroit = true;
  bool EchelleAppliquee = false;
  bool Editable = true;
  bool EditionEnCours = false;
  bool PeintureSuspendue = false;
  TListCoord CelluleEdition{-1, -1};
  bool AvecCellulesFusionnees = false;
  bool AvecColonneCoche = false;
  int32_t NombreNiveaux = 0;
  bool ZoomAutorise = true;
  // The title heights of the row-height rules (set by the outer list).
  int32_t HauteurTitre1 = 0;
  int32_t HauteurTitre2 = 0;
  int32_t LargeurSeparateur = 5;
  // 0 idle; 1, 2: a row, a column resized; 3, 4: moved; 5: a selection
  // extended.
  uint8_t EtatGrille = 0;
  uint8_t ModeEdition = 0;
  int32_t PremiereColonneCreation = 0;
  bool SaisieNouvelleLigne = false;
  bool DessinTemporaireAffiche = false;
  TCursor NormalCursor = crDefault;
  TCursor HintCursor = 2;
  int32_t LargeurCaractere = 0;
  int32_t HauteurCaractere = 0;
  double RatioZoomVertical = 1.0;
  double RatioZoomHorizontal = 1.0;
  int32_t SeuilHauteurZoom = 0;
  // Whether the column groups take title rows.
  bool GroupesColonnesAffiches = true;
  TRect RectDepot{-1, -1, -1, -1};

  // === Drag and drop ===============================================================
  // (QLSkinListeGlisser.cpp)
  // The mark of a drop over ARect, drawn on the window over the picture:
  // green when the drop is taken, red when refused.
  void DessinerMarqueDepot(const TRect& ARect, bool AAccepte);
  // Whatever was drawn over the picture goes.
  void EffacerMarqueDepot();
  static constexpr TColor CouleurDepotRefuse = 0x0000FF;
  static constexpr TColor CouleurDepotAccepte = 0x008000;
  // The drag of this grid's rows under way, from the mouse move that makes
  // it to the end of the drag; not owned.
  TDragControlQuorlin* ContexteGlisser = nullptr;
  // A drag object was just made by the mouse move.
  bool GlisserActif = false;
  // Set while the grid itself reports that the drag left it.
  bool GlisserInterne = false;
  // Every move over the grid is followed, even within one cell (drop lines
  // that depend on the height within the row).
  bool GlisserToujoursSuivi = false;
  // RectDepot holds the target cell (Left, Top) and the origin cell (Right,
  // Bottom).  The drag starts from the origin cell; without one
  // there is no drag and the answer is False.  Timer 3 scrolls meanwhile.
  bool DebutGlisser();
  // A move of a drag over the grid, (X, Y) in its client coordinates: the
  // outer list's OnDragInfos decides, the grid marks the target.
  void DragOver(TDragObject* ASource, int32_t X, int32_t Y, TDragState AState, bool& AAccept);
  // Rows of another list dropped here.
  void DragDrop(TDragObject* ASource, int32_t X, int32_t Y);
  // The drag of this grid's rows ends, (X, Y) in its client coordinates;
  // ATarget is the control under the pointer, nil for none.
  void DoEndDrag(TControl* ATarget, int32_t X, int32_t Y);
  // The cell a drag over (X, Y) aims at, kept within the scrolled cells.
  TListCoord CelluleCibleGlisser(int32_t X, int32_t Y);
  // The outer list's OnDropInfos with RectDepot's cells.
  virtual void DragOverListe(TDragControlQuorlin* ASource, TDropTargetInfo AMode);
  // The drop's highlight, line and arrows over the target.
  void DessinerMarquesGlisser(TDragControlQuorlin& ADrag, TListCoord ACellule);
  // The drag followed by the grid's own mouse capture: a move with the left
  // button held (True while a drag goes on, started here once the pointer
  // left the clicked point), and the release (True when it ended a drag).
  bool SuivreGlisser(TShiftState AShift, int32_t X, int32_t Y);
  bool TerminerGlisserSouris(int32_t X, int32_t Y);
  // The control under a screen point, the deepest child first; nil off the
  // grid's form.
  TControl* ControleSousEcran(TPoint AEcran) const;
  // The control under the pointer (the grid, a part of a list) hears the
  // drag at a screen point: a grid's own DragOver, then its list's relay.
  void SurvolerCibleGlisser(TDragControlQuorlin& ADrag, TControl* ACible, TPoint AEcran, TDragState AEtat,
                            bool& AAccepte);
  TControl* CibleGlisser = nullptr;  // the control the drag is over
  bool GlisserAccepte = false;
  // Escape during a drag of this grid's rows (QLSkinListeAnnulation.cpp):
  // the control under the pointer hears the drag leave while it is being
  // cancelled, the grid and its list hear its end with no target, and
  // nothing is dropped or deleted.  False when no drag goes on.
  bool AnnulerGlisser();
  // === End of drag and drop ========================================================
  // === Column layout ================================================================
  // A screen that describes its columns through a utility keeps their
  // order itself: a saved layout then holds no ranks.
  TRef<IUtilitaireAffichageColonneMinimal> UtilitaireAffichageColonne;
  // The configurable list hosting the outer list, nil for none; not owned.
  TQLSkinListeParametrable* ListeParametrable = nullptr;
  // === End of column layout =========================================================
  // === Spreadsheet mode and statistics (QLSkinListeStatistiques.cpp) ================
  // Drops the statistics descriptions every column collected.
  void ViderInfosCellsColonnes();
  // False when AColonne is not one of the grid's displayed columns; else
  // its FStatInfosCell holds the statistics description of every row's
  // cell (the fixed rows' empty) and FStatTypeCell their common kind.
  bool PreparerStatsColonne(TAbstractInfoColonneBase* AColonne);
  // The descriptions of the selected cells, in selection order, each with
  // its grid position and level.
  std::vector<TypeInfosCell> DescriptionsCellulesSelectionnees();
  // In the owner's spreadsheet mode: the selected cells go to its
  // statistics.
  void MettreAJourStatistiques();
  // A key released in the owner's spreadsheet mode: the keyboard selection
  // ends and its statistics follow.
  void TerminerToucheTableur();
  // Frames the given cells on the window over the last picture, the first
  // one scrolled into view.
  void MontrerCellulesStatistiques(const std::vector<TPoint>& ACellules);
  // The name of the column of the owner's sort cursor AIndice (1, 2),
  // empty when none.
  String NomColonneTri(int32_t AIndice) const;
  // === End of spreadsheet mode and statistics ======================================

  TypeEnsemble<uint32_t> LignesSelectionnees;
  std::vector<TListCoord> CellulesSelectionnees;
  int32_t AncreSelection = 0;
  String TexteRecherche;
  uint8_t EtatRecherche = 0;
  int32_t PremiereLigneRecherche = 0;
  int32_t DerniereLigneRecherche = 0;
  std::array<uint64_t, 3> ResultatRecherche{};
  std::vector<TypeInfosCell> InfosCellsColonne;
  std::vector<TypeInfosCell> InfosCellsExport;
  // Grid row to record, of the rows selected before a change of size.
  std::map<int32_t, uint32_t> NumerosParLigne;
  std::vector<TypeDrawHint> HintsDessines;
  std::vector<TGroupeColonne> GroupesColonnes;
  // Creation numbers of the columns visited when a new row is typed in.
  std::vector<int32_t> ColonnesEnEdition;
  TTableInfoColonneOrdreCreation ColonnesOrdreCreation;
  TTableInfoColonneOrdonnee ColonnesOrdonnees;
  TTableInfoColonneOrdonnee Colonnes;
  // Creates the description of a column a saved layout names and the grid
  // has not (bound by the outer list).
  std::function<TAbstractInfoColonne*(const String& ANom)> FabriqueColonnes;
  std::unique_ptr<TCanvasExportCSV> CanvasExport;
  TCanvas* CanvasPeinture = nullptr;
  // Rendered icon-font glyphs, emptied when the zoom changes.
  std::unordered_map<TypeInfoChar, std::unique_ptr<TQuorFontBmp>, TComparateurInfoCharPourRendu::Hachage,
                     TComparateurInfoCharPourRendu::Egalite>
      CacheGlyphes;

  struct TypeStructPaint {
    TListOrvikDrawInfo FDrawInfo;
    std::vector<TypeCellBorders> FTabConsignes;
    // The metrics cache of the displayed rows: it only grows, the counts
    // below say how much of it the last layout uses.
    TMatriceMetaInfosCells FMatricesInfosCells;
    TRect FRectClickCreation;
    TypeDelimiteurCadranMatrix FCadranMatrice;
    int32_t FNbRowsVisible = 0;
    int32_t FNBColsVisible = 0;
    // The row each matrix line shows: a grid row for the top and scrolled
    // lines, the index of a fixed bottom row for the bottom ones.
    std::vector<int32_t> FListYToRow;
  };
  TypeStructPaint StructPaint;

protected:
  // Follows the windowed children for AvecControleEnfant.
  void ControlListChange(TControl* AControle, bool AInsertion) override;
  // The context menu's request: WMContextMenu at the screen point.
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void Minuterie(uint32_t AId) override;
  // Keyboard, mouse and cell input.
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  // The selection's colour follows the focus.
  void DoEnter() override;
  void DoExit() override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;
  void Click() override;
  void DblClick() override;
  void ChangeScale(int32_t M, int32_t D) override;
  void Resize() override;
  // Drag state of the mouse handling: timer 3 scrolls only while it is
  // neither 0 nor 5.
  virtual uint8_t EtatGlisser() { return ContexteGlisser ? 1 : 0; }
  // The hover state goes and timer 1 stops.
  virtual void EffacerSurvol();
  // The off-screen picture back on the window, after a temporary drawing.
  virtual void AfficherBitmap();
  void Paint() override;
  // The dashed outlines drawn again at the new phase.
  virtual void DessinerRectsClignotants();
  // Draws a cell of the last paint again, on the drawing canvas; False when
  // the paint did not lay it out.
  virtual bool RedessinerCelluleDisposee(TListCoord ACell);
  // Draws a cell from a spare layout on the drawing canvas.
  virtual void DessinerCelluleHorsDisposition(TListCoord ACell);
  // The in-place editor moves to RectCelluleEditee (a split cell's parts
  // are edited one after the other).
  virtual void SuivreCelluleEditee() {}

private:
  void Construire();
  void Detruire();
  IListeExterne& Externe() const;
  void ReinitialiserRecherche();
  void DemarrerClignotement();
  void TopLeftDeplace(const TListCoord& AOld);
  bool MolettePreliminaire(TShiftState AShift, TPoint AMousePos, bool ABas, bool& AReponse);
  void ExtentsModifies();
  // A width (cDiffereLargeurs) or height changed: told now, or at the end
  // of the update lock.
  void ExtentChange(uint8_t AGenre);
  void SansPeinture(const std::function<void()>& AAction);
  // Row positions of the scrolled rows, kept until a height changes.
  void AssurerCachePositions(int32_t ALigne);
  int64_t CumulLignes(int32_t ARow);
  bool CompleterCumul(TAbstractInfoColonne* AColonne, int32_t ACol, TypeInfoCumul& AInfoCumul, TypeInfosCell& AInfos,
                      bool AGarderPremiere);
  void BasculerAffichageColonne(TAbstractInfoColonne* AColonne, bool AVisible);
  bool ColonneCochePresente() const;
  TRef<IInterfaceurListe> InterfaceurSiSelectionParReferences() const;
  uint8_t Selectionnabilite(TListCoord ACellule, bool ATestFixe);

  // Keyboard, mouse and cell input.
  void RechercheTypeAhead();
  void BrancheRecherche(int32_t ARow, int32_t& ANiveau);
  bool LigneAtteignable(TListCoord ACellule);
  void FlecheSurLigne(TListCoord& ACellule, bool ADroite);
  // The grid row of a record, -1 when it does not show.
  int32_t LigneDuNumero(uint32_t ANumero);
  void DeplacerVueVers(TListCoord ACellule, TListCoord& ATopLeft);
  void ClotureRelache(TMouseButton AButton, int32_t X, int32_t Y, bool AClicSimple, bool AProche, bool AAvecMouseUp);
  bool FChaineSaisieEnCours = false;
  IListeExterne* FProprietaire = nullptr;
  String HintAutomatique(TListCoord ACellule);
  String TableColonnesDebug(const TTableInfoColonneOrdonnee& AColonnes, bool AAffichees, int32_t& ARang) const;
  String TableGroupesDebug() const;
  int32_t FColCount = 0;
  int32_t FRowCount = 0;
  int32_t FFixedCols = 0;
  int32_t FFixedRows = 0;
  int32_t FCol = 0;
  int32_t FRow = 0;
  int32_t FDefaultColWidth = 0;
  int32_t FDefaultRowHeight = 0;
  int32_t FDefaultMinColWidth = 0;
  int32_t FListLineWidth = 0;
  TListOptions FOptions;
  TOrvikOptions FOrvikOptions;
  TColor FCouleurLigneCreation = clNone;
  TExtents FColWidths;
  TExtents FRowHeights;
  TListCoord FTopLeft{0, 0};
  bool FMiseAJourBloquee = false;
  uint8_t FChangementsDifferes = 0;
  bool FEnDestruction = false;
  bool FLectureInfosEnCours = false;
  // While the lines of an export are gathered (Actif), what its cells would
  // each ask again: the DPI of its sizes and the last size worked out, the
  // cell font applied, and the last row's record number (trusted only
  // while the index and its count of changes are the same).
  struct TRetenuesExport {
    bool Actif = false;
    int32_t Dpi = 96;
    // The last size worked out at that DPI and the zoom it was for.
    int32_t Valeur = -1;
    double Ratio = 0;
    int32_t Resultat = 0;
    // The cell font last applied, on which canvas, at which versions of
    // its font and of the grid's, and at which size.
    const void* CanvasPolice = nullptr;
    uint32_t VersionPolice = 0;
    uint32_t VersionPoliceGrille = 0;
    int32_t TaillePolice = 0;
    int32_t PppPolice = 0;
    // The row's record number.
    int32_t Row = -1;
    uint32_t Numero = 0;
    const void* Index = nullptr;
    int32_t Compteur = 0;
  };
  mutable TRetenuesExport FRetenuesExport;
  friend struct TExportEnCours;
  TRef<IInterfaceurListe> FInterfaceurListe;
  std::array<std::unique_ptr<TListeDrawControls>, 3> FControlesDessines;
  TRef<IDrawControlManager> FGestionControles;
  std::unique_ptr<TAbstractAutoCloseListBox> FLienListeDeroulante;
  int32_t FNiveauZoom = 1;
  std::vector<TRect> FRectsClignotants;
  int32_t FPhaseClignotement = 0;
  int32_t FLongueurTiret = 0;

  // Cumulated height + line of the scrolled rows: FCumul[i] is the sum over
  // rows FixedRows .. FixedRows + i - 1, for the key it was built with.
  struct TCleCache {
    uint64_t Version = 0;
    uint32_t GenerationRecherche = 0;
    bool Recherche = false;
    int32_t Ligne = 0;
    double Ratio = 1.0;
    friend bool operator==(const TCleCache&, const TCleCache&) = default;
  };
  std::unique_ptr<TEtatPeinture, TDetruireEtatPeinture> FPeinture;
  std::vector<int64_t> FCumul;
  TCleCache FCleCache;
  bool FCacheValide = false;
  uint64_t FVersionLignes = 1;

  // Colours.
  TJeuxCouleurs FJeuCouleurs;
  TColor FCouleurFond = clNone;
  TColor FCouleurLignes = clNone;
  TColor FCouleurLignesFixes = clNone;
  TColor FCouleurCadreTitre = clNone;
  TColor FCouleurRepere = clNone;
  TColor FCouleurFondRepetition = clNone;
  TColor FCouleurTexteRepetition = clNone;
  TColor FCouleurFondTitre = clNone;
  TColor FCouleurTexteTitre = clNone;
  TColor FCouleurAccentTitre = clNone;
  std::array<TColor, 10> FCouleursNiveaux{};
  std::array<TColor, 10> FCouleursBoutons{};
  // Per total style: background, with gdAlternate1, with gdAlternate2, text.
  std::array<TColor, 12> FCouleursTotaux{};
  TypeCouleursEtats FCouleursEtats{};

public:
  // The selection background of the paint in progress (recomputed at each
  // paint from CouleurSelection).
  TColor FCouleurSelection = clNone;
  TColor CouleurFond() const { return FCouleurFond; }
  TColor CouleurLignes() const { return FCouleurLignes; }
  TColor CouleurLignesFixes() const { return FCouleurLignesFixes; }
  TColor CouleurCadreTitre() const { return FCouleurCadreTitre; }
  TColor CouleurRepere() const { return FCouleurRepere; }
  TColor CouleurFondRepetition() const { return FCouleurFondRepetition; }
  TColor CouleurTexteRepetition() const { return FCouleurTexteRepetition; }
  TColor CouleurFondTitre() const { return FCouleurFondTitre; }
  const std::array<TColor, 10>& CouleursNiveaux() const { return FCouleursNiveaux; }
  const std::array<TColor, 10>& CouleursBoutons() const { return FCouleursBoutons; }
  // What a list adjusts after a colour set (its AdapterCouleurs).
  void SetCouleursBoutons(const std::array<TColor, 10>& ACouleurs) { FCouleursBoutons = ACouleurs; }
  void SetCouleurFond(TColor ACouleur) { FCouleurFond = ACouleur; }
  const TypeCouleursEtats& CouleursEtats() const { return FCouleursEtats; }
};

} // namespace Quorlin
