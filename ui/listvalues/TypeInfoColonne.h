// The description of a list's column: its identity, titles, widths and
// title look, and the voice of the list's content for that column.  The
// grid asks it, row by row, for each cell's description, for the title,
// fixed and total cells, for custom drawing, hints, cursors and editing;
// the base answers every question with an empty answer, so that a column
// overrides only what it needs.
#pragma once

#include "ui/listvalues/TypesListeQuorlin.h"

#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

class TCanvas;
class TGraphic;
// ui/base/I_Saisies.h: the key that ended an in-place edit.
enum TypeToucheDeValidation : uint8_t;

// The helper objects a screen hands its columns, by class.
using TDictionnaireObjetsColonne = std::map<const TClasse*, TObjet*>;

class TAbstractInfoColonneBase : public TObjet {
  QL_CLASSE(TAbstractInfoColonneBase, TObjet)
public:
  // Only the defaults of Initialiser: no name, no title, width 0, neither
  // allowed nor editable until the creator says so.
  TAbstractInfoColonneBase();
  // A name, a width, the title's hint; no title.
  TAbstractInfoColonneBase(const String& ANom, int32_t ALargeur, const String& ADefaultHintCelluleTitre);
  // Titles and a width.
  TAbstractInfoColonneBase(const String& ANom, const String& ATitreCourt, const String& ATitreLong, int32_t ALargeur,
                           const String& ADefaultHintCelluleTitre, bool AToujoursVisible, TGraphic* AImage);
  // Titles and a width counted in characters (LargeurDefaultAuDPI).
  TAbstractInfoColonneBase(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                           const String& ADefaultHintCelluleTitre, int32_t ANombreDefaultChar, bool AToujoursVisible,
                           TGraphic* AImage);
  // Titles and a sample text whose width gives the initial width.
  TAbstractInfoColonneBase(const String& ANom, const String& ATitreCourt, const String& ATitreLong,
                           const String& AChaineLargeurInitiale, const String& ADefaultHintCelluleTitre,
                           bool AToujoursVisible, TGraphic* AImage);
  ~TAbstractInfoColonneBase() override;
  TAbstractInfoColonneBase(const TAbstractInfoColonneBase&) = delete;
  TAbstractInfoColonneBase& operator=(const TAbstractInfoColonneBase&) = delete;

  // --- Fields ------------------------------------------------------------------
  bool FEditable = false;
  bool FFixed = false;
  TRect FRect;              // the title as last laid out
  TGraphic* FImage = nullptr;  // of the title, not owned
  TypeInfoChar FQuorFontTitre;
  TShapeInfos FShapeInfosTitre;
  TPicTextPosition FTitrePicTxtPosition = TPicTextPosition::ptpRightPicCenterTxt;
  bool FIsListBreaker = false;  // starts a new block of columns
  // The width came from saved settings: defaults no longer overwrite it.
  bool FLargeurLuePersistance = false;
  int32_t FLargeurDefautDPI96 = 0;
  String FDefaultHintCelluleTitre;
  int32_t FNombreDefaultChar = 0;  // default width in characters; 0 unused
  int32_t NombreMinChar = 3;
  int32_t NombreMaxChar = 100;
  TypeInfosCell ChaineTypeCol;  // a sample cell whose text gives the default width
  String Nom;
  int32_t Largeur = 0;  // pixels
  int32_t LargeurMM = 0;  // printed width, tenths of a millimetre
  String ChaineLargeurInitialeUC;
  int32_t Numero = 0;  // given by the list
  bool Autorisee = false;
  String TitreCourt;
  String TitreLong;
  bool ToujoursVisible = false;  // the user cannot hide it
  TypeCellBorders Borders = cToutesBordures;
  bool TitrePersonnalise = false;  // the column draws its title itself
  TCtrlColors ParametresCouleursTitre = TCtrlColors::CreateMulti(clNone, clNone, clNone, 0);
  TFontStyles StylePolice;
  bool DrawTitleLine = true;
  bool Highlighted = false;
  TypeDrawCell FStatTypeCell = TypeDrawCell::dwDefault;
  // The column's cells for the statistics, one per data row; made by the
  // descendant that fills it.
  std::unique_ptr<std::vector<TypeInfosCell>> FStatInfosCell;
  bool Selected = false;
  TypeCadran FCadran = TypeCadran::cCentral;

  // --- Properties ----------------------------------------------------------------
  bool Editable() { return GetEditable(); }
  void SetEditable(bool A) { FEditable = A; }
  bool Fixed() const { return FFixed; }
  const TRect& DisplayRect() const { return FRect; }
  void SetDisplayRect(const TRect& ARect) { FRect = ARect; }
  bool IsListBreaker() const { return FIsListBreaker; }
  // A list breaker draws no title line.
  void SetIsListBreaker(bool A);
  int32_t NombreDefaultChar() const { return FNombreDefaultChar; }
  // Above 0 it replaces the other width defaults, and gives the width
  // unless the width came from saved settings.
  void SetNombreDefaultChar(int32_t A);
  int32_t LargeurDefaultAuDPI() { return GetLargeurDefaultAuDPI(); }
  // Told by the list after it restored the width from saved settings.
  void SetLargeurLuePersistance() { FLargeurLuePersistance = true; }
  // The smallest and largest Level of the statistics cells from
  // APremierIndex on; both -1 and False for no cell.  True when the
  // smallest is at least 0.
  bool GetNiveauxMinMax(int32_t APremierIndex, int32_t& AMin, int32_t& AMax) const;

  // --- Virtual operations, in their order ------------------------------------------
  // The base's defaults; every constructor runs the base's first (a
  // descendant gives its own defaults as member initialisers).
  virtual void Initialiser();
  // The grid's drawing canvas (the capturing canvas during an export).
  virtual TCanvas* GetCanvas() { return nullptr; }
  virtual bool GetEditable() { return FEditable; }
  // A fixed column is never always visible.
  virtual void SetFixed(bool A);
  virtual int32_t GetLargeurDefaultAuDPI() { return 0; }
  // The column lies in the indentation, or carries the label, of a total
  // row drawn cell by cell.
  virtual bool ColonneDansRetraitCumul(uint32_t ANumero, int32_t APosition, const TypeInfoCumul& AInfosCumul);
  virtual bool ColonneTitreCumul(uint32_t ANumero, int32_t APosition, const TypeInfoCumul& AInfosCumul);
  virtual void RecupererObjets(TDictionnaireObjetsColonne& AObjets);
  virtual String HintCelluleTitre() { return FDefaultHintCelluleTitre; }
  // ANumero: the record the row shows.  False: no description.
  virtual bool GetInfosCell(uint32_t ANumero, TListOrvikDrawState AState, TypeInfosCell& AInfosCell);
  virtual bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind ACellKind, int32_t AIndex,
                                 TListOrvikDrawState AState, TypeInfosCell& AInfosCell);
  virtual bool GetFixedBottomTitleInfosCell(int32_t AIndex, TListOrvikDrawState AState, TypeInfosCell& AInfosCell);
  virtual bool GetTitleInfosCellAtypique(int32_t AIndex, TListOrvikDrawState AState, TypeInfosCell& AInfosCell);
  virtual void DessinerCellule(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState);
  virtual void DessinerCumulPersonnalise(uint32_t ANumero, TRect& ACellRect, TRect& ALineRect,
                                         TListOrvikDrawState AState, TypeInfoCumul& AInfosCumul);
  virtual bool CompleterInfosCumul(uint32_t ANumero, TypeInfoCumul& AInfosCumul, TypeInfosCell& ASpecialiserCell);
  virtual void DessinerCelluleOverlay(int32_t ACol, int32_t ARow, TRect& ARect, TCanvas* ACanvasOverlay,
                                      bool ASurLigneCreation, bool& ARefresh);
  virtual void DessinerCelluleTitre(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState);
  // The row where a new record is created.
  virtual void DessinerCelluleCreation(int32_t ACol, int32_t ARow, const TRect& ARect, TListOrvikDrawState AState);
  // The key that ended the edit and whether editing goes on come in and may
  // go back changed.
  virtual void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                         bool& AContinuerEdition);
  virtual bool AppliquerProcedureEditionInfosCell(uint32_t ANumero, TypeInfosCell& AInfosCell,
                                                  TypeToucheDeValidation& AToucheFinale, bool& AContinuerEdition);
  virtual bool EditableAvecProcedureEdition() { return GetEditable(); }
  virtual TypeActionEdition GetActionEdition(uint32_t ANumero, int32_t ARang);
  virtual void DessinerFixedBottomRow(int32_t ACol, int32_t ARow, TRect& ACellRect, TListOrvikDrawState AState);
  virtual void DoubleClickFixedBottomRow(int32_t ACol, int32_t ARow);
  virtual String HintFixedBottomRow(int32_t ARow);
  virtual TCursor GetFixedBottomCursor(int32_t AX, int32_t AY, int32_t ACol, int32_t ARow);
  virtual TCursor GetFixedRightCursor(int32_t AX, int32_t AY, int32_t ACol, int32_t ARow);

private:
  void InitialiserNomme(const String& ANom, const String& ADefaultHintCelluleTitre);
  void InitialiserTitres(const String& ATitreCourt, const String& ATitreLong, bool AToujoursVisible,
                         TGraphic* AImage);
};

} // namespace Quorlin
