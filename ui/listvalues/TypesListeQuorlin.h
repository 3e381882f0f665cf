// What every skinned list speaks: the description of one cell (what it
// holds, how it looks, where it lies) and its texts for display, export,
// statistics and the type-ahead search; the grid's coordinates, total
// rows, paint boundaries, column groups, option sets and event types.
// Value types only: a cell description owns no object, and copying it
// copies its strings, arrays and counted references.
#pragma once

#include "common/foundation/DateFormat.h"
#include "common/foundation/UtilitaireNote.h"
#include "foundation/GenericsEnsemble.h"
#include "foundation/Temps.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/DragObject.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TBitmap;
class TDragControlQuorlin;
class TDrawButton;
class TDrawControl;
class THtmlDocument;
// ui/base/QLJeuxCouleurs.h; its first value, fontDefault, is 0.
enum class TypeFontName : uint8_t;

using TypeDuree = double;  // days
using TypeCoefficient = double;

// ---------------------------------------------------------------------------
// Helpers the cells are given

// Note parameters of the timetable data a cell shows.
struct IParametresNotes : IInterface {
  QL_INTERFACE(IParametresNotes, IInterface, "{6C1E3F0A-2B7D-4E58-9A41-3D0F5C7B8E12}")
  virtual TypeNote GetBaremeGeneral() = 0;
  virtual bool GetAvecFelicitations() = 0;
  virtual int32_t GetNbDecimalesASaisir() = 0;
};

// How a duration cell writes its value; without one the cell writes hours
// and minutes.
struct IOutilDureeCP : IInterface {
  QL_INTERFACE(IOutilDureeCP, IInterface, "{A3D95B27-61C4-4F0E-8B2A-7E19C40D5F63}")
  virtual String DureeEnChaine(TypeDuree ADuree) = 0;
  virtual String DureeEnChaineAvecFormat(TypeDuree ADuree, TypeFormatDureeEnChaine AFormat) = 0;
};

// The action of a link cell.
using TLinkProc = std::function<void()>;

// ---------------------------------------------------------------------------
// Enumerations of cells

QL_ENUMERATION(TypeDrawCell, dwDefault, dwTexte, dwNombre, dwCurrency, dwDate, dwPeriode, dwTime, dwImage, dwShapeTxt,
               dwQuorFont, dwHtml, dwDuree, dwCoche, dwValTexte, dwCustom, dwTel, dwMail, dwLink, dwDrawCtrl, dwNote,
               dwNoteBareme, dwCoeff, dwBareme, dwBonus, dwSplittedCell)
// The text shown in the cell, the statistics', the type-ahead search's, the
// CSV export's.
QL_ENUMERATION(TypeInfoCellExport, iceDefault, iceStat, iceParseur, iceCsv)
// A zero shows nothing, is formatted like any value, or shows "-".
QL_ENUMERATION(TypeAffichageZero, azVide, azDefaut, azTiret)
QL_ENUMERATION(TypeTotalStyle, tsDarkTotal, tsLightTotal, tsAverage)
QL_ENUMERATION(TypeLookCell, lcStd, lcTotal)
QL_ENUMERATION(TypeSens, sVertical, sHorizontal)
QL_ENUMERATION(TypeCellBorder, cbLeft, cbTop, cbRight, cbBottom)
using TypeCellBorders = TEnsemble<TypeCellBorder>;
QL_ENUMERATION(TypeBrushHatch, cbhNot, cbhBDiagonal, cbhDiagCross)
QL_ENUMERATION(TypeCocheSelec, csPasDeCoche, csCocheVerteAvecCadre, csCocheGriseAvecCadre, csCocheVideAvecCadre,
               csCocheVerteInactiveAvecCadre, csCocheGriseInactiveAvecCadre, csCocheVideInactiveAvecCadre)
// An icon-font glyph, a shape with a glyph, a shape with a text, a picture
// resource, a drawn widget.
QL_ENUMERATION(TElementInfoKind, pkEmpty, pkQuor, pkShapeEF, pkShapeTxt, pkPng, pkDrawCtrl)

// The borders a cell starts with: the four sides.
inline constexpr TypeCellBorders cToutesBordures{TypeCellBorder::cbLeft, TypeCellBorder::cbTop,
                                                 TypeCellBorder::cbRight, TypeCellBorder::cbBottom};

// Enumerations of columns.
QL_ENUMERATION(TPicTextPosition, ptpLeftPicCenterTxt, ptpRightPicCenterTxt, ptpCenterPicLeftTxt, ptpCenterPicRightTxt)
QL_ENUMERATION(TypeCadran, cCentral, cRight, cBottom, cFooter)
QL_ENUMERATION(TypeFixedCellKind, fckFixedRow, fckFixedBottomRow, fckFixedRightCol, fckFooter)
QL_ENUMERATION(TypeActionEdition, aeDblClick, aeClick, aeAucune)

// ---------------------------------------------------------------------------
// One picture or widget placed in a cell

struct TElementInfo {
  TypeInfoChar FInfoChar;    // pkQuor, pkShapeEF
  TShapeInfos FInfoShape;    // pkShapeEF, pkShapeTxt
  String FText;              // resource name of a pkPng
  String FHintPng;
  TElementInfoKind FKind = TElementInfoKind::pkEmpty;
  TVerticalAlignment FVAlign = taAlignTop;
  TDrawControl* FDrawCtrl = nullptr;  // not owned

  static TElementInfo CreatePng(const String& AResName, const String& AHintPng, TVerticalAlignment AVAlign);
  static TElementInfo CreateQuorFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign);
  static TElementInfo CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign);
  // Only on a glyph or a shape with a glyph.
  void SetInfoChar(const TypeInfoChar& AInfoChar);
};

// The share of one part of a split cell: the width of a reference text, or
// a percentage.
struct TypeInfoSplit {
  String FChaineRef;
  int32_t FRatioPerCent = 0;
};

// ---------------------------------------------------------------------------
// The description of one cell

struct TypeInfosCell {
  TypeDrawCell FDrawCell = TypeDrawCell::dwDefault;  // dwDefault: no description
  THtmlDocument* FHtmlDoc = nullptr;                  // prepared elsewhere, not owned
  TypeTotalStyle FTotalStyle = TypeTotalStyle::tsDarkTotal;
  TypeLookCell FLookCell = TypeLookCell::lcStd;
  // The texts already computed: one for the search, one shared by the
  // other three modes (whichever of them is asked first fills it).
  mutable String FToString;
  mutable String FStringForParseur;
  // The text; the HTML source; the source text of a value with a unit; a
  // phone number; a mail address; a link.
  String FTexte;
  String FSuffix;  // currency symbol, unit of a value with a text
  String FPrefix;  // country code of a phone number
  String FHint;
  String FNomRes;  // picture resource of a dwImage
  double FValue = 0;  // number, date, time (a fraction of a day), duration (days)
  double FStopValue = 0;  // end of a period
  Currency FCurrency;
  TypeAffichageZero FAffZero = TypeAffichageZero::azVide;
  TypeDateTimeFormat FDateFormat;
  int32_t FDigit = 0;  // decimals
  TAlignment FTxtHAlign = taLeftJustify;
  TVerticalAlignment FVAlign = taVerticalCenter;
  bool FThousandSep = false;
  TypeSens FSens = TypeSens::sVertical;
  TypeNote FNote = 0;  // also the bonus of a dwBonus
  bool FAvecZero = false;
  int32_t FNbDecimalesASaisir = 0;
  TypeNote FBaremeGeneral = 0;
  bool FAvecFelicitations = false;
  bool FAuFormatIDNB = false;
  bool FAfficherDecimale = false;
  bool FAuFormatSIDI = false;
  TypeNote FBareme = 0;
  TypeCoefficient FCoefficient = 0;
  TRef<IOutilDureeCP> FIOutilDuree;
  bool FAvecFormatDuree = false;
  TypeFormatDureeEnChaine FFormatDuree = TypeFormatDureeEnChaine::fdcHeuresMinutes;
  std::vector<TElementInfo> FLeftElementInfos;
  std::vector<TElementInfo> FRightElementInfos;
  std::vector<TElementInfo> FCenterElementInfos;
  bool FCocheFille = false;  // a child mark, that depends on another
  TypeCocheSelec FTypeCoche = TypeCocheSelec::csPasDeCoche;
  TRect FCellRect;   // on the grid's canvas
  TPoint FCellPos;   // grid column (X) and row (Y)
  TFontStyles FFontStyle;
  TColor FFontColor = 0;
  TColor FCustomBkgColor = 0;
  TLinkProc FLinkProc;
  TAlignment FSinglePicHAlign = taLeftJustify;
  TElementInfo FSingleElementInfo;  // of a picture, glyph, shape or widget cell
  std::vector<TypeInfosCell> FSplittedCells;
  std::vector<TypeInfoSplit> FInfosSplit;
  bool FXXX = false;  // masked: the text is "xxx"
  bool Alterne = false;
  bool NonEditable = false;
  TypeFontName FontName{};
  int32_t Level = 0;  // of the row in its hierarchy
  TypeCellBorders Borders = cToutesBordures;
  // Grid columns the cell spans: 0 its own only.
  int32_t ColSpan = 0;
  // Exported to CSV instead of the computed text.
  String CustomExportCSV;
  TypeBrushHatch BrushHatch = TypeBrushHatch::cbhNot;
  TColor HatchColor = 0;
  // The part of a split cell being edited; -1 none.
  int32_t CustomIdEditionSplitted = -1;

  // Every field back to its default, the borders too.  The texts and lists
  // are emptied in place and keep their room: a description reset for
  // every painted or exported cell allocates nothing.
  void Initialize();
  // Every field back to its default but the borders.
  void RemettreAZero();
  void DefaultInfoCell(const TRect& ARect, TPoint APos);
  void DefaultsProps(const TRect& ARect, TPoint APos) {
    FCellRect = ARect;
    FCellPos = APos;
  }
  bool Initialized() const { return FDrawCell != TypeDrawCell::dwDefault; }
  // Made ready for reuse by the grid's cache; texts and their caches stay.
  void Invalider();
  // At the left, right or centre by AHAlign; an empty description becomes
  // a custom one.
  void AddElementsToCell(const std::vector<TElementInfo>& AElementInfos, TAlignment AHAlign);
  void AppliquerLookTotal(TypeTotalStyle AStyle);
  // The look of a copied cell in the statistics table.
  void ConvertToStat();

  // The texts never raise; a failed formatting leaves what the helpers of
  // the shared base give.
  String ToString(TypeInfoCellExport AType) const;
  String ToHint() const;
  double GetStatDouble() const;
  void PreparerChaineParseur() const { ToString(TypeInfoCellExport::iceParseur); }
  // A typed cell inferred from a typed or shown text (a number, a fraction,
  // a date, a time, a number with its unit, hours and minutes), or a text
  // cell; never raises, whatever the text.
  void CreateDepuisTexte(const String& AText);

  // Link, mail and phone cells keep their own style.
  void SetFontStyle(TFontStyles AStyle);
  void SetFontColor(TColor AColor) { FFontColor = AColor; }
  void SetCustomBkgColor(TColor AColor) { FCustomBkgColor = AColor; }
  // Only on picture, glyph and widget cells.
  void SetSingleElementInfo(const TElementInfo& AElementInfo);
  // A green or grey mark; a checked check box, radio button or switch.
  bool EstCoche() const;

  // Each starts afresh (the borders kept) and fills one kind.
  void CreateStd(const String& ATexte, TAlignment ATxtAlign = taLeftJustify, const String& AHint = String());
  void CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero, bool AAvecSeparateurMilliers);
  void CreateMonetaire(Currency AValue, int32_t APrecision, const String& ASuffix, bool AAvecSeparateurMilliers);
  void CreateDate(TDateTime ADate, TypeDateTimeFormat AFormat, TDateTime ADateFin = 0);
  void CreateTime(TDateTime ATime);
  void CreateDuree(TypeDuree ADuree, const TRef<IOutilDureeCP>& AIOutilDuree, TypeAffichageZero AZero);
  void CreateDureeAvecFormat(TypeDuree ADuree, const TRef<IOutilDureeCP>& AIOutilDuree,
                             TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero);
  void CreateImage(const String& ANomRessource, TAlignment APicHAlign, const String& AHint,
                   TVerticalAlignment APicVAlign);
  void CreateQuorFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign, TVerticalAlignment APicVAlign);
  void CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign, TVerticalAlignment APicVAlign,
                       const String& ATexte, TAlignment ATxtHAlign);
  void CreateHtmlStd(const String& AHTML);
  void CreateHtmlCache(THtmlDocument* ADoc);
  void CreateValTexte(double AValue, const String& ASuffix, const String& AOrigin, int32_t APrecision,
                      TypeAffichageZero AZero);
  void CreateNote(const TRef<IParametresNotes>& AParametresNotes, TypeNote ANote, bool AAvecZero, bool AAuFormatIDNB,
                  bool AAfficherDecimale, bool AAuFormatSIDI);
  void CreateNoteBareme(const TRef<IParametresNotes>& AParametresNotes, TypeNote ANote, TypeNote ABareme);
  void CreateCoefficient(const TRef<IParametresNotes>& AParametresNotes, TypeCoefficient ACoefficient, bool AAvecZero);
  void CreateBareme(const TRef<IParametresNotes>& AParametresNotes, TypeNote ABareme, bool AAfficherDecimale);
  void CreateBonus(const TRef<IParametresNotes>& AParametresNotes, TypeNote ABonus);
};

// The text a drawn widget shows for statistics and export: the captions of
// the buttons down, a check box's or radio button's mark, a combo box's
// choice, a switch's text; nothing for other widgets or none.
String TexteDrawControl(const TDrawControl* ADrawControl);

// ---------------------------------------------------------------------------
// Grid values

QL_ENUMERATION(TListOption, goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRangeSelect, goRowSizing,
               goColSizing, goRowMoving, goColMoving, goEditing, goTabs, goCellSelect, goThumbTracking)
using TListOptions = TEnsemble<TListOption>;
QL_ENUMERATION(TOrvikOption, AvecMultiSelec, AvecDragMulti, AvecCreation, AvecSuppression, AvecModification,
               SansSelection, AvecDragDrop, AvecSelectionFixedCol)
using TOrvikOptions = TEnsemble<TOrvikOption>;
QL_ENUMERATION(TOrvikDrawState, gdSelected, gdFixed, gdAlternate1, gdAlternate2, gdNotEditable, gdDeactivate)
using TListOrvikDrawState = TEnsemble<TOrvikDrawState>;
QL_ENUMERATION(TypeCellSelectKind, ctkRow, ctkCol, ctkCell, ctkNoSelection)
QL_ENUMERATION(TypeSelectRectDrawing, srdCellOverlay, srdLeftColOverlay, srdLeftColFixedDraw)
// The region and layer of an in-cell widget.
QL_ENUMERATION(TypeDrawCtrlKind, dckInnerCells, dckInnerCellsOverlay, dckFixedBottomCells, dckFixedRightCells,
               dckFixedCellsOverlay)
QL_ENUMERATION(TDropTargetInfo, dtiExchangePos, dtiReceiveDrop, dtiOuterDrop)
QL_ENUMERATION(TypePartieColonne, pcLeft, pcLeftCenter, pcRight)
QL_ENUMERATION(TypePartieLigne, plTopFixed, plTopFixedCenter, plBottomFixed)
QL_ENUMERATION(TypeVisible, vComplete, vPartielle)
QL_ENUMERATION(TypeCadranMatrix, cmLeftFixed, cmTopFixed, cmRightFixed, cmBottomFixed, cmHorzNormal, cmVertNormal)
QL_ENUMERATION(TypeLimite, lDebut, lFin)
QL_ENUMERATION(TypeBoutonCumul, bcPlus)
// How a total row is drawn.
QL_ENUMERATION(TypeDessinCumul, dcLigne, dcLigneCustom, dcTitre, dcCellule, dcCustom)
QL_ENUMERATION(TypeOptionCumul, ocSelectionnable, ocEditable, ocDeployable, ocDraggable)
using TypeOptionsCumul = TEnsemble<TypeOptionCumul>;
QL_ENUMERATION(TypeCelluleCumul, ccNonDefinie, ccPremiereCelluleDeNiveau, ccRepetition)
// The expand arrow of a total row without children: hidden, greyed, or
// decided by looking for children.
QL_ENUMERATION(TypeGestionFlecheSansFils, gfssInvisible, gfssGrisee, gfssACalculer)

// A cell of the grid.
struct TListCoord {
  int32_t X = 0;  // column
  int32_t Y = 0;  // row
  static constexpr TListCoord Create(int32_t AX, int32_t AY) { return {AX, AY}; }
  friend constexpr bool operator==(const TListCoord&, const TListCoord&) = default;
};

// How a total (grouping) row looks and behaves.
struct TypeInfoCumul {
  bool FEstDeploye = false;
  int32_t FLevel = 0;
  int32_t FLevelMax = 0;  // levels of the hierarchy
  TypeCelluleCumul FCelluleCumul = TypeCelluleCumul::ccNonDefinie;
  String Texte;
  TypeDessinCumul DessinCumul = TypeDessinCumul::dcLigne;
  TypeOptionsCumul OptionsCumul;
  // The column that carries the label of a row drawn cell by cell; -1 by
  // level.
  int32_t CustomColIndex = 0;
  int32_t CustomIndentNegatif = 0;
  int32_t CustomLastLevelOrRepetitionIndent = 0;
  TypeGestionFlecheSansFils GestionFlecheSansFils = TypeGestionFlecheSansFils::gfssInvisible;
  bool Initialized = false;  // filled by a content
  std::vector<TypeBoutonCumul> BoutonsCumul;
  // The buttons drawn greyed and not clicked (their hint says why).
  bool BoutonsCumulInactifs = false;
  bool AvecCouleurs = false;
  uint32_t NumeroArticle = 0;

  // Level 0 of a hierarchy of levels becomes its level 1 (of 2 at least).
  static TypeInfoCumul CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax,
                                   TypeDessinCumul ADessinCumul);
  static TypeInfoCumul CreateLigneSeule(bool AEstDeploye, TypeDessinCumul ADessinCumul) {
    return CreateLevel(AEstDeploye, 1, 2, ADessinCumul);
  }
  void DeclarerTypeCellule(TypeCelluleCumul ATypeCelluleCumul) { FCelluleCumul = ATypeCelluleCumul; }
  // Deployable, not a title, and not on the last level.
  bool EstDeployable() const;
};

// The boundaries the grid computes for one paint, in pixels.
struct TListOrvikDrawInfo {
  int32_t EffectiveHorzLineWidth = 0;
  int32_t EffectiveVertLineWidth = 0;
  int32_t FixedBoundaryX = 0;
  int32_t FixedBoundaryY = 0;
  int32_t FullVisBoundaryX = 0;
  int32_t FullVisBoundaryY = 0;
  int32_t ListBoundaryX = 0;
  int32_t ListBoundaryY = 0;
  int32_t CoinFixeDroitX = 0;
  int32_t CoinFixeDroitY = 0;
  int32_t ListHeight = 0;
  int32_t ListWidth = 0;
  // First or last index of each part, fully or partly visible.
  std::array<std::array<int32_t, 2>, 3> FTabIndexCol{};
  std::array<std::array<int32_t, 2>, 3> FTabIndexRow{};
  int32_t FSumFixedRight = 0;
  int32_t FSumFixedBottom = 0;

  int32_t GetIndexCol(TypePartieColonne APartieColonne, TypeVisible AVisibleColonne) const {
    return FTabIndexCol[size_t(APartieColonne)][size_t(AVisibleColonne)];
  }
  int32_t GetIndexRow(TypePartieLigne APartieRow, TypeVisible AVisible) const {
    return FTabIndexRow[size_t(APartieRow)][size_t(AVisible)];
  }
  void ReinitialiserColonnes();
  void ReinitialiserRows();
};

// The first and last index of each region of the grid's matrix.
struct TypeDelimiteurCadranMatrix {
  std::array<std::array<int32_t, 2>, 6> FTabLimitesCadransMatrix{};

  int32_t GetLimite(TypeCadranMatrix ACadran, TypeLimite ALimite) const {
    return FTabLimitesCadransMatrix[size_t(ACadran)][size_t(ALimite)];
  }
  void SetLimites(TypeCadranMatrix ACadran, int32_t ADebut, int32_t AFin) {
    FTabLimitesCadransMatrix[size_t(ACadran)] = {ADebut, AFin};
  }
  void Reinitialiser();
};

// Columns shown under one title.
struct TGroupeColonne {
  int32_t ID = 0;
  int32_t Index = 0;
  String Titre;
  TRect Rect;
  // Title buttons, owned by the grid.
  TDrawButton* BtnParametres = nullptr;
  TDrawButton* BtnAction = nullptr;
  TDrawButton* BtnPopup = nullptr;
  TypeEnsemble<String> NomsColonnes;
  int32_t Row = 0;
  bool PeintureOk = false;
  TObjet* Data = nullptr;  // not owned
  int32_t Tag = 0;
  uint32_t Numero = 0;
};

// The bitmap the grid draws icon-font glyphs into, in 32-bit pixels.
class TQuorFontBmp {
public:
  TQuorFontBmp();
  ~TQuorFontBmp();
  TQuorFontBmp(const TQuorFontBmp&) = delete;
  TQuorFontBmp& operator=(const TQuorFontBmp&) = delete;
  static std::unique_ptr<TQuorFontBmp> CreateBmp(int32_t AWidth, int32_t AHeight);
  std::unique_ptr<TBitmap> Bmp;
};

// Raised by the grid for invalid operations on its rows and columns.
QL_EXCEPTION(EInvalidListOperation, Exception)

// The digits grouped by three with the locale's thousands separator (row
// counts).
String FormaterEntierMilliers(int64_t AValeur);

// ---------------------------------------------------------------------------
// Events of the grid and of its outer list

using TMovedEvent = std::function<void(TObjet* Sender, int32_t FromIndex, int32_t ToIndex)>;
using TCountEvent = std::function<void(TObjet* Sender)>;
using TTopLeftEvent = std::function<void(TObjet* Sender, TListCoord OldTopLeft, TListCoord NewTopLeft)>;
using TOrvikDrawCellEvent =
    std::function<void(TObjet* Sender, int32_t Col, int32_t Row, TRect& Rect, TListOrvikDrawState State)>;
using TSizeEvent = std::function<void(TObjet* Sender, int32_t Numero)>;
using TKeyDownEvent = std::function<void(TObjet* Sender, uint16_t& Key, TShiftState Shift)>;
using TDragInfosEvent = std::function<void(TObjet* Sender, TDragControlQuorlin* ADragInfos, TDragState AState,
                                           TListCoord AOrigin, TListCoord ADestination)>;
using TDropInfosEvent = std::function<void(TObjet* Sender, TDragControlQuorlin* ADragInfos,
                                           TDropTargetInfo ATargetInfo, TListCoord AOrigin, TListCoord ADestination)>;
using TDragCreateEvent =
    std::function<bool(TControl* Sender, TListCoord AOrigin, TDragControlQuorlin*& ACustomDragCtrl)>;
using TOnCalcColWidth = std::function<void(TObjet* Sender, int32_t ACol, int32_t& AColWidth, bool& AAccept)>;
using TRequeteEvent = std::function<bool(TObjet* Sender, TListCoord Cellule)>;
using TCreationEvent = std::function<bool(TObjet* Sender)>;
// The data row that matches the typed text, -1 for none; asked before the
// list parser.
using TParseurEvent = std::function<int32_t(TObjet* Sender, const String& Chaine)>;
using TChaineEvent = std::function<String(TObjet* Sender, int32_t ACol, int32_t ARow)>;
using TDeploiementEvent = std::function<void(TObjet* Sender, bool ADeployer)>;
using TProcBoutonClick =
    std::function<void(TObjet* ASender, uint32_t ANumero, TypeBoutonCumul ABouton, const TRect& ABoundsRect)>;
using TFuncBoutonHint = std::function<String(uint32_t ANumero, TypeBoutonCumul ABouton)>;
using TAutoriserSizeEvent = std::function<void(TObjet* Sender, int32_t ACol, bool& AAccept)>;
using TAutoriserMoveEvent = std::function<bool(TObjet* Sender, int32_t ACol, int32_t APosColDest)>;
using TSurAccederHintEvent = std::function<String(TObjet* Sender, int32_t AColonne, int32_t ALigne,
                                                  const String& ANomCol, int32_t& ALargeurSup)>;
using TSurForcerHintEvent = std::function<bool(TObjet* Sender, int32_t ANumLigne, const String& ANomCol)>;

} // namespace Quorlin
