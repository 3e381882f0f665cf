// The rich-text engine: a subset of HTML and CSS parsed into a tree of
// nodes (blocks and inlines), laid out, paginated and drawn on any canvas
// in one pass, then hit-tested, searched and turned into plain text.
//
// One unit, its definitions split by area:
//   QLDrawHTML.cpp            the node model (tree, sizes, borders)
//   QLDrawHTMLInline.cpp      inline nodes
//   QLDrawHTMLBlocs.cpp       block nodes, line alignment, block borders
//   QLDrawHTMLStyles.cpp      attributes, CSS properties, style inheritance
//   QLDrawHTMLAnalyse.cpp     the document: life cycle and parser
//   QLDrawHTMLMiseEnPage.cpp  the layout pass and pagination
//   QLDrawHTMLBlocsDessin.cpp block layout and drawing
//   QLDrawHTMLTables.cpp      tables
//   QLDrawHTMLLignes.cpp      inline layout and drawing
//   QLDrawHTMLRecherche.cpp   hit tests, links, search, plain text
//
// The node classes and the document reach each other's fields directly, as
// the parts of one unit: the fields are public, and only the routines of
// this unit write them.  The library builds in batches of files, so a
// helper private to one file lives in a namespace named after that file.
#pragma once

#include "foundation/Chaine.h"
#include "foundation/EntitesSgml.h"
#include "foundation/Temps.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/GPGraphics.h"
#include "platform/ihm/Graphiques.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Classe.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontCombinaisons.h"
#include "ui/base/TypeJeuCouleur.h"
#include "ui/html/QLHTMLUtils.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <tuple>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(QLDrawHTML, QLDrawHTML_RS_ErrorDocumentNil, u"Impossible d'affecter un document !")
QL_RESSOURCE(QLDrawHTML, QLDrawHTML_RS_ErrorNoeudInterdit, u"Ajout noeud interdit !")
QL_RESSOURCE(QLDrawHTML, QLDrawHTML_RS_ErrorPrintOverflow, u"Dépassement de taille lors de l'impression !")

class THtmlContent;
class THtmlInLine;
class THtmlBlock;
class THtmlDocument;
class TTableManager;

// ---------------------------------------------------------------------------
// Types of the pass

QL_ENUMERATION(TypeDrawOption, doCalcSize, doForceFontSize, doCompactMode, doPrintMode, doMultiPages, doViewerMode,
               doDoNotEraseBkg)
using TypeDrawOptions = TEnsemble<TypeDrawOption>;
QL_ENUMERATION(TypeDrawError, deNotFinished)
using TypeDrawErrors = TEnsemble<TypeDrawError>;
// Extra space under each line: 3, 6, 12 and 0 px at 96 dpi.
QL_ENUMERATION(TypeLineSpacing, lsTiny, lsNormal, lsLarge, lsMemo)

// Which text-decoration keywords a node was given.
QL_ENUMERATION(TypeTextDeco, tdInherit, tdUnderline, tdLineThrough, tdNone)
using TypeTextDecos = TEnsemble<TypeTextDeco>;

// A node kind's layout routine: the node, the area it is placed in, the pen
// and the widest x reached (both moved by the routine); False when the node
// did not fit and the pass stops.
using TDrawHbNodeFunc = bool (THtmlDocument::*)(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos,
                                                 int32_t& AMaxXPos);
using TDrawHiNodeFunc = bool (THtmlDocument::*)(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos,
                                                 int32_t& AMaxXPos);

using TOnDecodeClassProc = std::function<void(const String& AClassName, THtmlContent* AHC)>;
using TOnBackgroundReady = std::function<void(THtmlDocument* ASender, TCanvas* ACanvas, const TRect& ADrawingRect)>;
using TOnDocumentDestroy = std::function<void(THtmlDocument* ASender)>;

// ---------------------------------------------------------------------------
// A list of nodes, owning them or not.

class TListeNoeudsHtml {
public:
  explicit TListeNoeudsHtml(bool AProprietaire) : FProprietaire(AProprietaire) {}
  ~TListeNoeudsHtml() { Clear(); }
  TListeNoeudsHtml(const TListeNoeudsHtml&) = delete;
  TListeNoeudsHtml& operator=(const TListeNoeudsHtml&) = delete;

  bool OwnsObjects() const { return FProprietaire; }
  void SetOwnsObjects(bool A) { FProprietaire = A; }
  int32_t Count() const { return static_cast<int32_t>(FNoeuds.size()); }
  bool Empty() const { return FNoeuds.empty(); }
  THtmlContent* operator[](int32_t AIndex) const { return FNoeuds[static_cast<size_t>(AIndex)]; }
  THtmlContent* Items(int32_t AIndex) const { return FNoeuds[static_cast<size_t>(AIndex)]; }
  THtmlContent* First() const { return FNoeuds.empty() ? nullptr : FNoeuds.front(); }
  THtmlContent* Last() const { return FNoeuds.empty() ? nullptr : FNoeuds.back(); }
  int32_t IndexOf(const THtmlContent* ANoeud) const;
  void Add(THtmlContent* ANoeud) { FNoeuds.push_back(ANoeud); }
  void Insert(int32_t AIndex, THtmlContent* ANoeud);
  // Out of the list, never freed.
  THtmlContent* Extract(THtmlContent* ANoeud);
  // Out of the list, freed when the list owns it.
  void Delete(int32_t AIndex);
  void Remove(THtmlContent* ANoeud);
  void Clear();
  // Takes out, without freeing, every node the predicate names.
  template <class P> void ExtractIf(P APredicat) { std::erase_if(FNoeuds, APredicat); }
  auto begin() const { return FNoeuds.begin(); }
  auto end() const { return FNoeuds.end(); }
  const std::vector<THtmlContent*>& Vecteur() const { return FNoeuds; }

private:
  std::vector<THtmlContent*> FNoeuds;
  bool FProprietaire;
};

// ---------------------------------------------------------------------------
// Scanning a text by position; the end of the view stands for the NUL that
// ends a text.

bool IsEndOfText(StringView ATexte, size_t APos);
void NextChar(StringView ATexte, size_t& APos);
// One further except at the end; APasse when the new position is beyond
// ALimite.
void NextCharBefore(StringView ATexte, size_t& APos, size_t ALimite, bool& APasse);
String CopyRange(StringView ATexte, size_t ADebut, size_t AFin);
// Up to the first character of ACaracteres, where the position stops; empty
// (and the position at the end) when none comes.
String ReadUntilChars(StringView ATexte, size_t& APos, StringView ACaracteres);

// Sides of the pixel arrays (TBorderPixels and the like), in the order of
// TypeBorder.
inline constexpr size_t cCoteHaut = 0, cCoteDroite = 1, cCoteBas = 2, cCoteGauche = 3;

// Lengths saturate at a million pixels: none means more on a page, and
// sums of a few of them stay within an integer.
inline constexpr int32_t cLongueurMax = 1000000;
// A real truncated toward zero within the lengths' range (0 for NaN).
inline int32_t EntierTronque(double AValeur) {
  if (std::isnan(AValeur)) return 0;
  return static_cast<int32_t>(std::trunc(std::clamp(AValeur, -double(cLongueurMax), double(cLongueurMax))));
}

// The index of a name in one of the vocabulary tables, -1 when absent.
template <size_t N> int32_t IndiceNomHtml(const std::array<StringView, N>& ANoms, StringView ANom) {
  for (size_t i = 0; i < N; ++i)
    if (ANoms[i] == ANom) return static_cast<int32_t>(i);
  return -1;
}

// The descendants of a node, depth first in document order (without
// recursion, however deep the tree).
std::vector<THtmlContent*> DescendantsHtml(THtmlContent* ANoeud);

// The parser's tag-name lookups: exact, case-sensitive.
bool TagToBlockType(StringView AName, TypeHtmlBlock& AType);
bool TagToInLineType(StringView AName, TypeHtmlInLine& AType);

// ---------------------------------------------------------------------------
// The base of every node.

class THtmlContent {
public:
  THtmlContent();
  virtual ~THtmlContent();
  THtmlContent(const THtmlContent&) = delete;
  THtmlContent& operator=(const THtmlContent&) = delete;

  // Kind tests without a cast.
  bool IsBlock() const { return FIsBlock; }
  bool IsInLine() const { return !FIsBlock; }
  THtmlBlock* AsBlock();
  THtmlInLine* AsInLine();

  // --- Fields, in the order of the model -----------------------------------
  THtmlContent* FParent = nullptr;
  bool FSelected = false;
  bool FHidden = false;
  int32_t FBorderRadius = 0;
  THtmlBlock* FParentBlock = nullptr;
  bool FOverrideFtSize = false;
  bool FFullyVisible = false;
  bool FAttrDecoded = false;
  THtmlDocument* FDocument = nullptr;  // not owned
  TRect FDrawBorderRect;
  bool FInternalUse = false;
  String FId;
  String FResourceId;
  String FClass;
  String FOnClick;
  String FOnMouseOver;
  String FOnMouseOut;
  TypeVAlignment FVAlign = TypeVAlignment::vaInherit;
  TypeHAlignment FHAlign = TypeHAlignment::haInherit;
  int32_t FTextAngle = 0;
  // Layout state saved before the node is drawn, to redraw it alone.
  TColor FBckUpBrushColor = clNone;
  TPoint FBckUpTopLeftPos;
  TRect FBckUpDrawingRect;
  int32_t FBckUpLineSize = 0;
  int32_t FBckUpIncreaseLineInputTop = 0;
  int32_t FBckUpIncreaseLineInputBottom = 0;
  bool FBckUpFirstOfTheLine = false;
  std::vector<TRect> FCalcRects;
  std::vector<TRect> FRects;
  TListeNoeudsHtml FChildNodes{true};
  TypeBlockState FState = TypeBlockState::opened;
  TColorsArray FColors{clNone, clNone, clNone};
  TypeOlAttribute FOlAttribute = TypeOlAttribute::Numeric;
  TypeUlAttribute FUlAttribute = TypeUlAttribute::ulNone;
  TypeOverflowAttribute FOverflowAttribute = TypeOverflowAttribute::oaInherit;
  TypeTxtOverflowAttr FTxtOverflowAttribute = TypeTxtOverflowAttr::toaInherit;
  TypeWhiteSpace FWhiteSpace = TypeWhiteSpace::whsInherit;
  TypeOverflowWrap FOverflowWrap = TypeOverflowWrap::owInherit;
  bool FContentModified = false;
  bool FCumulDeltaFtSize = false;
  String FTitle;
  String FURL;
  int32_t FDeltaFtSize = 0;
  String FftName;
  int32_t FftSize = 0;
  TypeParamUnit FFtUnit = TypeParamUnit::puNotDefined;
  TFontStyles FftStyles;
  TypeTextDecos FTextDeco{TypeTextDeco::tdInherit};
  TypeFontWeight FFontWeight = TypeFontWeight::fwInherit;
  TypeFontStyle FFontStyle = TypeFontStyle::ftsInherit;
  int32_t FLineHeight = 0;
  int32_t FLineHPerCent = 0;
  double FLineHFactor = 0;
  int32_t FWidth = 0;
  int32_t FHeight = 0;
  int32_t FWidthPerCent = 0;
  int32_t FHeightPerCent = 0;
  THtmlContent* FRelativeHCHeight = nullptr;
  TBorderPixels FMarginPixels{0, 0, 0, 0};
  TRect FMarginPerCent;
  TBorderPixels FBorderPixels{0, 0, 0, 0};
  TBorderColors FBorderColors{clNone, clNone, clNone, clNone};
  TBorderStyles FBorderStyles{psClear, psClear, psClear, psClear};
  TBorderPixels FPaddingPixels{0, 0, 0, 0};
  TRect FPaddingPerCent;
  TypeOnOffNot FShadowText = TypeOnOffNot::NotDefined;
  TSize FShadowSize;
  TColor FShadowClr = clNone;
  bool FPreStyle = false;
  TBorderColors FOutlineColors{clNone, clNone, clNone, clNone};
  TBorderPixels FOutlinePixels{0, 0, 0, 0};
  TBorderStyles FOutlineStyles{psClear, psClear, psClear, psClear};
  int64_t FNodeTag = 0;
  TObjet* FNodeData = nullptr;  // not owned
  TObjet* FReserved = nullptr;  // not owned

  // --- Virtual operations ---------------------------------------------------
  virtual int32_t GetBorderWidth();
  virtual void AssignDrawFunc() = 0;
  virtual TSize GetBoxSize(const TRect& AArea, bool AFill);
  virtual TRect GetContentRect(const TRect& AArea, const TPoint& APos) = 0;
  virtual int32_t GetLineHeight(int32_t ATextHeight, int32_t ASpacing);
  virtual int32_t GetPaddingLeft(int32_t ABase);
  virtual int32_t GetPaddingRight(int32_t ABase);
  virtual int32_t GetPaddingTop();
  virtual int32_t GetPaddingBottom();
  virtual bool CanAddChild();
  virtual bool HasBorders();
  // Inlines outline themselves and move the pen; blocks ignore the pen.
  virtual bool DrawBordersIfAny(TPoint& APos, int32_t& AMaxX) = 0;
  virtual bool GetBorderRects(std::vector<TRect>& ARects) = 0;
  virtual bool DecodeStyleProperty(int32_t APropertyIndex, const String& AValue);
  virtual void InheritStyle();
  virtual bool InheritsFontColor() = 0;
  // One attribute (index in HtmlAttributeNames) or, for "style", one
  // declaration named by APropertyName.
  virtual void DecodeAttribute(const String& APropertyName, int32_t AAttributeIndex, StringView AValue);
  virtual String InfosToString();
  virtual THtmlInLine* AddInlineChild(TypeHtmlInLine AType);
  virtual String TypeToString() = 0;
  virtual String DebugLine(bool AWithTree);
  virtual void DrawBorders();

  // --- Tree ----------------------------------------------------------------
  THtmlContent* Parent() const { return FParent; }
  // Also copies the new parent's alignments, text angle and link.
  void SetParent(THtmlContent* AParent);
  THtmlBlock* ParentBlock();
  THtmlDocument* Document() const { return FDocument; }
  TListeNoeudsHtml& ChildNodes() { return FChildNodes; }
  const std::vector<TRect>& Rects() const { return FRects; }
  const std::vector<TRect>& CalcRects() const { return FCalcRects; }

  // --- Colours ---------------------------------------------------------------
  TColor ColorBack() const { return FColors[0]; }
  void SetColorBack(TColor A) { FColors[0] = A; }
  TColor ColorFont();
  void SetColorFont(TColor A) { FColors[1] = A; }
  TColor ColorFrame();
  void SetColorFrame(TColor A) { FColors[2] = A; }

  // --- Other properties ------------------------------------------------------
  int32_t Width() const { return FWidth; }
  void SetHeight(int32_t A) { FHeight = A; }
  void SetHeightPerCent(int32_t A) { FHeightPerCent = A; }
  const String& URL() const { return FURL; }
  bool Updated() const { return FContentModified; }
  TRect ZoneRect();
  const String& NodeClass() const { return FClass; }
  String Title() const;
  void SetTitle(const String& A);
  const String& OnClick() const { return FOnClick; }
  const String& OnMouseOver() const { return FOnMouseOver; }
  const String& OnMouseOut() const { return FOnMouseOut; }
  int32_t TextAngle() const { return FTextAngle; }
  bool Selected() const { return FSelected; }
  void SetSelected(bool A) { FSelected = A; }
  bool FullyVisible() const { return FFullyVisible; }
  bool Hidden() const { return FHidden; }
  void SetHidden(bool A) { FHidden = A; }
  const String& FontName() const { return FftName; }
  void SetFontName(const String& A) { FftName = A; }
  int32_t FontSize() const { return FftSize; }
  void SetFontSize(int32_t A) { FftSize = A; }
  TFontStyles FontStyles() const { return FftStyles; }
  void SetFontStyles(TFontStyles A) { FftStyles = A; }
  int64_t NodeTag() const { return FNodeTag; }
  void SetNodeTag(int64_t A) { FNodeTag = A; }
  TObjet* NodeData() const { return FNodeData; }
  void SetNodeData(TObjet* A) { FNodeData = A; }
  TObjet* ReservedDoNotUse() const { return FReserved; }
  void SetReservedDoNotUse(TObjet* A) { FReserved = A; }

  // --- Sizes -----------------------------------------------------------------
  int32_t RealSize(int32_t ASize);
  int32_t RealDPISize(int32_t ASize);
  int32_t SizeOrPercent(int32_t APixels, int32_t APercent, int32_t ABase);
  int32_t GetMarginLeft(int32_t ABase);
  int32_t GetMarginRight(int32_t ABase);
  int32_t GetMarginTop();
  int32_t GetMarginBottom();
  void SetBorderPixels(int32_t APixels);
  int32_t LostBottom();
  bool IsHAligned() const;
  bool IsClipped();

  // --- Debug strings ---------------------------------------------------------
  String GetDepth();

  // --- Decoding ----------------------------------------------------------------
  // The attribute text of one tag, between its name and its end.
  void DecodeAttributes(StringView AAttributs);
  void DecodeAttributeValue(int32_t AAttributeIndex, StringView AValeur);
  // The canvas font ratio of the document, 1 without one.
  double FontRatio() const;
  static int32_t DecodeInteger(StringView AText, int32_t ABase);
  static int32_t DecodeAbsInteger(StringView AText);
  static TypeParamUnit DecodeUnit(StringView AText);
  static double DecodeFloat(StringView AText);
  static bool DecodeBorderStyle(StringView AName, TPenStyle& AStyle);
  TypeParamUnit DecodeLength(StringView AText, int32_t& APixels, int32_t& APercent, bool AAllowUnitless);
  bool DecodeSides(StringView AText, TBorderPixels& APixels, TRect& APercent);
  bool DecodeBorder(StringView AText, int32_t& AWidth, TPenStyle& AStyle, TColor& AColor);
  bool DecodeBorderAll(StringView AText, TBorderPixels& APixels, TBorderStyles& AStyles, TBorderColors& AColors);

protected:
  // Checks, links and registers a new child (its kind set by the caller).
  void AttacherEnfant(THtmlContent* AEnfant);
  bool FIsBlock = false;
};

// ---------------------------------------------------------------------------
// The grid of a table.

class TTableManager {
public:
  enum class TypeTableLayout : uint8_t { tlCollapsed, tlExpanded, tlFixed };
  struct TypeCellSizes {
    TSize OrigSize;
    TSize FinalSize;
    THtmlBlock* Block = nullptr;  // nil for a cell a span covers
  };

  explicit TTableManager(THtmlBlock* ATable);
  ~TTableManager();

  TRect FLastContextArea;
  std::vector<std::vector<TypeCellSizes>> Cells;
  int32_t MaxCols = 0;
  int32_t MaxRows = 0;
  std::vector<int32_t> ColFixedWidth;
  std::vector<int32_t> ColPerCentWidth;
  std::vector<int32_t> CellWPaddings;
  TypeTableLayout Layout = TypeTableLayout::tlFixed;
  int32_t SizePxColCnt = 0;
  int32_t SizePerCentColCnt = 0;
  int32_t NoSizeDefinedColCnt = 0;
  int32_t ReservedWidth = 0;
  THtmlBlock* Table = nullptr;  // not owned
  TCanvas* Canvas = nullptr;    // not owned
  TSize TableSize;
  int32_t WidthOrigine = 0;
  int32_t WidthFinal = 0;
  TRect CaptionCalcRect;
  std::vector<int32_t> CacheColWidths;
  std::vector<int32_t> CacheRowHeights;
  std::vector<int32_t> CacheTops;
  std::vector<int32_t> CacheLefts;
  // The block laid out before the table: every cell starts after it, in the
  // measure as in the drawing.
  THtmlBlock* BlocAvantTable = nullptr;
  // The cells measured in the current pass, by row, column, width and lines:
  // a table inside a cell is measured again at the same few widths, which
  // would make nested tables cost twice as much per level.
  uint32_t PasseMesures = 0;
  std::map<std::tuple<int32_t, int32_t, int32_t, bool>, TSize> MesuresCellules;

  bool Measure(const TRect& ARect, TPoint& APos);
  bool AreaChanged(const TRect& ARect) const;
  bool Draw(const TRect& ARect, TPoint& APos);
  void EndTable(TPoint& APos);

  int32_t GetGridWidth() const;
  void BuildCells();
  void InsertEmptyCell(int32_t ARow, int32_t ACol);
  TSize MeasureCell(int32_t AWidth, int32_t ARow, int32_t ACol, bool AWithLines);
  int32_t ComputeColWidths(bool AFinal);
  void CollapseWidths();
  void ExpandWidths();
  void ResetSpannedWidths();
  void ComputeRowHeights();
  bool CheckRowFits(const TRect& ARect, int32_t& ATop, int32_t AHeight, bool& AGoOn);
  void SetCellRects(TypeCellSizes& ACell, const TRect& ARect, int32_t AStartTop);
  TRect InflateByGrid(const TRect& ARect) const;
};

// ---------------------------------------------------------------------------
// Inline nodes: text runs, phrase elements, breaks, rules, form elements,
// pictures and icon-font glyphs.

class THtmlInLine : public THtmlContent {
public:
  THtmlInLine();
  ~THtmlInLine() override;

  String FValue;
  String FMaxLValue;
  TDrawHiNodeFunc FDrawFunc = nullptr;
  String FClearText;
  std::vector<String> FTextArray;
  TypeHtmlInLine FInLineType = TypeHtmlInLine::hiSpan;
  TypeInputAttribute FInputAttribute = TypeInputAttribute::iaText;
  TypeUrlType FUrlType = TypeUrlType::utDefault;
  bool FDown = false;
  bool FChecked = false;
  bool FDisabled = false;
  String FName;
  // Pictures: decoded from a data source (png, jpg, gif), a named picture
  // of the cache (not owned), a JPEG resource, a bitmap (bmp source, bitmap
  // resource, or the print copy of the cached picture).
  std::unique_ptr<TBitmap> FWicImg;
  TQLPngImage* FPng = nullptr;
  std::unique_ptr<TBitmap> FJpg;
  std::unique_ptr<TBitmap> FBmp;
  int32_t FInputGraphicWidth = 0;
  int32_t FRows = 0;
  int32_t FCols = 0;
  bool FReadOnly = false;
  int32_t FMaxLength = 1024;
  int32_t FInputSize = 0;
  TypeCodeChar FQuorCode = 0;
  TypeQuorFontSuperposition FQuorSuperPos = TypeQuorFontSuperposition::fsNone;
  TypeQuorFontColor FQuorSupClr = TypeQuorFontColor::fcNone;
  String FQuorStateText;
  bool FQuorDetourForce = false;
  TColor FQuorDetourColor = clNone;
  bool FQuorFontRondBlancEnDessous = false;
  TypeCodeChar FFullFrmQuorCode = 0;
  TypeQuorFontColor FFullFrmQuorClr = TypeQuorFontColor::fcNone;
  TypeQuorFontRatio FFullFrmQuorRatio = TypeQuorFontRatio::rGrand;
  bool FFullFrmDetour = false;
  // The pointer is over the node (the viewer writes it).
  bool Over = false;

  int32_t GetBorderWidth() override;
  void AssignDrawFunc() override;
  TSize GetBoxSize(const TRect& AArea, bool AFill) override;
  TRect GetContentRect(const TRect& AArea, const TPoint& APos) override;
  int32_t GetLineHeight(int32_t ATextHeight, int32_t ASpacing) override;
  bool CanAddChild() override;
  bool HasBorders() override;
  bool DrawBordersIfAny(TPoint& APos, int32_t& AMaxX) override;
  bool GetBorderRects(std::vector<TRect>& ARects) override;
  void InheritStyle() override;
  bool InheritsFontColor() override;
  void DecodeAttribute(const String& APropertyName, int32_t AAttributeIndex, StringView AValue) override;
  String InfosToString() override;
  THtmlInLine* AddInlineChild(TypeHtmlInLine AType) override;
  String TypeToString() override;
  String DebugLine(bool AWithTree) override;

  // The glyph drawn for the node in that state.
  TypeInfoChar GetInfoChar(TypeQuorFontState AState);

  const std::vector<String>& TextArray() const { return FTextArray; }
  String ClearText();
  void SetClearText(const String& A);
  String Value();
  void SetValue(const String& A);
  bool Checked() const { return FChecked; }
  void SetChecked(bool A);
  bool Disabled() const;
  void SetDisabled(bool A);
  bool Down() const { return FDown; }
  void SetDown(bool A);
  const String& Name() const { return FName; }
  bool IsReadOnly() const { return FReadOnly; }
  int32_t MaxLength() const { return FMaxLength; }
  TypeHtmlInLine InLineType() const { return FInLineType; }
  TypeInputAttribute InputType() const { return FInputAttribute; }
  TypeUrlType UrlType() const { return FUrlType; }

  // A picture of a data URI ("src").
  void DecoderSourceImage(StringView ASource);
  // A named picture ("resourceid").
  void ChargerImageRessource();
};

// ---------------------------------------------------------------------------
// Block nodes; the document is one.

class THtmlBlock : public THtmlContent {
public:
  struct TypeLineInfo {
    int32_t LineOffsetX = 0;
    int32_t WordSpacingX = 0;
    int32_t LineModulo = 0;
    int32_t TmpLineModulo = 0;
  };

  THtmlBlock();
  ~THtmlBlock() override;

  TDrawHbNodeFunc FDrawFunc = nullptr;
  TypeHtmlBlock FBlockType = TypeHtmlBlock::hbDiv;
  int32_t FRowSpan = 0;
  int32_t FColSpan = 0;
  int32_t FCellPadding = 1;
  std::unique_ptr<TTableManager> FTM;
  std::unique_ptr<std::vector<TypeLineInfo>> FLinesInfo;
  int32_t FLinesIndex = 0;
  TRect FBkpLinesRect;
  bool FOffsetNextInline = false;
  int32_t FWordsCount = 0;
  bool FEndingBlock = false;

  int32_t GetBorderWidth() override;
  void AssignDrawFunc() override;
  TRect GetContentRect(const TRect& AArea, const TPoint& APos) override;
  int32_t GetPaddingLeft(int32_t ABase) override;
  int32_t GetPaddingRight(int32_t ABase) override;
  int32_t GetPaddingTop() override;
  int32_t GetPaddingBottom() override;
  bool DrawBordersIfAny(TPoint& APos, int32_t& AMaxX) override;
  bool GetBorderRects(std::vector<TRect>& ARects) override;
  bool DecodeStyleProperty(int32_t APropertyIndex, const String& AValue) override;
  void InheritStyle() override;
  bool InheritsFontColor() override { return true; }
  void DecodeAttribute(const String& APropertyName, int32_t AAttributeIndex, StringView AValue) override;
  String TypeToString() override;
  String DebugLine(bool AWithTree) override;
  void DrawBorders() override;

  THtmlBlock* AddBlockChild(TypeHtmlBlock AType);

  // Line information: built by the measuring pass, read by the drawing pass.
  void InitLinesInfo();
  void ClearLinesInfo();
  void AddLineInfo(THtmlInLine* ALastInline, const TRect& AArea, const TPoint& APos);
  TypeLineInfo NextLineInfo();
  void ResetLinesInfo();

  TypeHtmlBlock BlockType() const { return FBlockType; }
  TTableManager::TypeTableLayout TableLayout() const;
};

// ---------------------------------------------------------------------------
// The document: the root block, the parser, the layout pass and its
// services.

class THtmlDocument : public THtmlBlock {
public:
  THtmlDocument();
  ~THtmlDocument() override;

  // --- Source and tree ---------------------------------------------------------
  String FHTMLString;
  String FPlainText;
  TListeNoeudsHtml FFlatChildNodes{false};
  const TEntitesHtml* FEntitesHtml = nullptr;
  TOnDecodeClassProc FOnDecodeClass;
  TOnDocumentDestroy FOnDestroy;
  TDateTime FPrepareTime = 0;
  bool FWordsSelected = false;
  // Objects the markup names by number ("tobject"), registered by the
  // document's owner; a text is never read as an address.
  std::map<int64_t, TObjet*> FObjetsInscrits;
  // While parsing: the nodes and blocks still open, in creation order (a
  // closed one leaves when it reaches the end).
  bool FEnAnalyse = false;
  std::vector<THtmlContent*> FNoeudsOuverts;
  std::vector<THtmlBlock*> FBlocsOuverts;
  // How many nodes of each kind are open: an end tag of a kind with none
  // open is ignored at once.
  std::array<int32_t, QlNombreValeurs(TypeHtmlBlock{})> FOuvertsParBloc{};
  std::array<int32_t, QlNombreValeurs(TypeHtmlInLine{})> FOuvertsParInline{};

  // --- Layout cursor -------------------------------------------------------------
  int32_t FDocMargin = -1;
  TSize FCurrTxtSize;
  int32_t FLineSize = 0;
  int32_t FIncreaseLineInputTop = 0;
  int32_t FIncreaseLineInputBottom = 0;
  bool FFirstOfTheLine = true;
  bool FTextHappened = false;
  bool FIgnoreSpace = false;
  THtmlContent* FCurrContent = nullptr;
  THtmlInLine* FCurrInline = nullptr;
  THtmlBlock* FCurrentUlOl = nullptr;
  THtmlBlock* FLastBlock = nullptr;
  int32_t FLiCounter = 0;
  int32_t FLiLeftSpace = 0;
  int32_t FLiIndent = 0;
  bool FOlSequence = false;
  // The flow where a box with a background began: its content is measured
  // first, then drawn again from that same flow over the painted box.
  struct TypeEtatFlux {
    int32_t LineSize = 0;
    int32_t IncreaseLineInputTop = 0;
    int32_t IncreaseLineInputBottom = 0;
    bool FirstOfTheLine = true;
    bool TextHappened = false;
    bool IgnoreSpace = false;
    THtmlBlock* LastBlock = nullptr;
    int32_t LiCounter = 0;
  };
  TypeEtatFlux FFluxAvantFond;
  int32_t FDefaultCharHeight = 0;
  int32_t FComponentSpace = 0;
  int32_t FButtonSpace = 0;
  int32_t FInputPadding = 0;
  int32_t FMinInputWidth = 0;
  int32_t FMinButtonWidth = 0;
  float FCnvsFontRatio = 1.0f;
  TCanvas* FCanvas = nullptr;  // not owned
  std::unique_ptr<TGPGraphics> FGraphics;

  // --- Pass and pagination ---------------------------------------------------------
  bool FLoaded = false;
  bool FSizeOverflow = false;
  TypeDrawOptions FDrawOptions;
  TRect FDestRect;
  TDateTime FDrawingTime = 0;
  TypeLineSpacing FLineSpacing = TypeLineSpacing::lsTiny;
  int32_t FLineSpacingPx = 0;
  int32_t FCurrentCut = 0;
  bool FPageBreak = false;
  int32_t FLastPageY = 0;
  int32_t FPageIndex = 0;
  int32_t FPageSize = 0;
  int32_t FSumTopPages = 0;
  std::vector<int32_t> FPagesHeights;
  TypeDrawOptions FMPOptions;
  std::vector<int32_t> FSuggestedCuts;
  // Counts the passes (what a pass measured holds for that pass only).
  uint32_t FNumeroPasse = 0;
  // How many nodes the pass is inside of: markup nested deeper than the
  // layout may go is not laid out (the pass reports it unfinished).
  int32_t FProfondeur = 0;
  float FZoomFactor = 1.0f;

  // --- Colours ---------------------------------------------------------------------
  bool FVClEnabled = true;
  TColor FOverrideFtClr = 0;
  TJeuxCouleurs FJeuCouleur;
  bool FCouleursAuto = true;
  TypeUrlType FUrlType = TypeUrlType::utDefault;
  TOnBackgroundReady FOnBackgroundReady;
  // The background colour of the box being laid out.
  TColor FCurrentBkgColor = clNone;

  String TypeToString() override;

  // --- Life cycle and parsing ---------------------------------------------------------
  void Reset();
  const String& HTMLString() const { return FHTMLString; }
  void SetHTMLString(const String& A);
  void SetDefaultFont(const String& AFontName, int32_t AFontSize, TFontStyles AFontStyles);
  bool PrepareDocument();
  bool AppendDocument(const String& AHTML);
  bool DocumentReady() const { return !FFlatChildNodes.Empty(); }
  static bool TestBlockType(THtmlContent* AHC, TypeHtmlsBlock ATypes);
  static bool TestInLineType(THtmlContent* AHC, TypeHtmlsInLine ATypes);
  bool EjectTableNode(THtmlContent* AHC);
  void InscrireObjet(int64_t AIdentifiant, TObjet* AObjet);
  void DesinscrireObjet(int64_t AIdentifiant);
  TObjet* ObjetInscrit(int64_t AIdentifiant) const;

  // The parser's steps.
  THtmlContent* OpenTag(const String& ATagName);
  void CloseTag(const String& ATagName);
  void AddText(StringView ATexte);
  THtmlContent* CurrentContainer();
  THtmlBlock* LastOpenedBlock();

  // --- Properties ----------------------------------------------------------------------
  TListeNoeudsHtml& FlatChildNodes() { return FFlatChildNodes; }
  bool DocumentLoaded() const { return FLoaded; }
  bool WordsSelected() const { return FWordsSelected; }
  TDateTime PrepareTime() const { return FPrepareTime; }
  TDateTime LastDrawingTime() const { return FDrawingTime; }
  TCanvas* Canvas() const { return FCanvas; }
  int32_t LineSpacingPx() const { return FLineSpacingPx; }
  const std::vector<int32_t>& PagesHeights() const { return FPagesHeights; }
  void SetPagesHeights(const std::vector<int32_t>& A);
  int32_t PageIndex() const { return FPageIndex; }
  std::vector<int32_t> SuggestedCuts() const { return FSuggestedCuts; }
  bool VCLEnabled() const { return FVClEnabled; }
  void SetVCLEnabled(bool A) { FVClEnabled = A; }
  void SetOverrideFontColor(TColor A) { FOverrideFtClr = A; }
  TypeLineSpacing LineSpacing() const { return FLineSpacing; }
  void SetLineSpacing(TypeLineSpacing A) { FLineSpacing = A; }
  int32_t DocMargin();
  void SetDocMargin(int32_t A) { FDocMargin = A; }
  float ZoomFactor() const { return FZoomFactor; }
  void SetZoomFactor(float A);
  TypeUrlType UrlType() const { return FUrlType; }
  void SetUrlType(TypeUrlType A) { FUrlType = A; }
  const TJeuxCouleurs& JeuCouleur() const { return FJeuCouleur; }
  void SetJeuCouleur(const TJeuxCouleurs& A) { FJeuCouleur = A; }
  bool CouleursAuto() const { return FCouleursAuto; }
  void SetCouleursAuto(bool A);
  void SetOnDecodeClass(TOnDecodeClassProc A) { FOnDecodeClass = std::move(A); }
  void SetOnBackgroundReady(TOnBackgroundReady A) { FOnBackgroundReady = std::move(A); }
  void SetOnDestroy(TOnDocumentDestroy A) { FOnDestroy = std::move(A); }

  // --- The pass --------------------------------------------------------------------------
  TRect Draw(TCanvas* ACanvas, const TRect& ARect, TypeDrawOptions AOptions, TypeDrawErrors& AErrors);
  void ReDrawNode(THtmlContent* AHC);
  void ShowDebugBorders(TCanvas* ACanvas, bool ABlocks, bool AInlines);
  void Ellipse(const TRect& ARect, uint8_t AAlpha);
  void Line(TPoint APt1, TPoint APt2);
  void Rectangle(const TRect& ARect);
  void RoundRectangle(const TRect& ARect, int32_t ARadius);

  void UpdateFontRatio();
  // The pen starts lower on the pages after the first of a multi-page pass.
  void InitPass(TPoint& APos);
  void ResetPages();
  bool IsDrawing() const;
  bool DrawNode(THtmlContent* AHC, const TRect& ARect, TPoint& APos, int32_t& AMaxX, bool ANoAlign);
  bool DrawChildren(THtmlContent* AContainer, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void ApplyNodeStyle(THtmlContent* AHC);
  int32_t NodeFontSize(THtmlContent* AHC);
  int32_t LineHeight();
  bool NewLine(const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void ResetLine();
  void GrowLineForInput(int32_t ATop, int32_t ABottom);
  bool EndLineIfUsed(const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool EndLineInBlock(THtmlBlock* ABlock, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  bool ParagraphBreak(THtmlBlock* ABlock, bool AOpening, const TRect& ARect, TPoint& APos, int32_t& AMaxX);
  void BeginBlockRects(THtmlContent* AHC, const TRect& ARect, const TPoint& APos);
  void EndBlockRects(THtmlContent* AHC, const TRect& AOuter, const TRect& AContent, TPoint& APos, int32_t& AMaxX);
  bool NeedsBackground(THtmlContent* AHC);
  void PaintBackground(THtmlContent* AHC, const TRect& AContent, int32_t AFirstChild);
  bool CheckBottom(int32_t ATop, int32_t ABottom, const TRect& ARect);
  void PageBreak(int32_t AY);
  void MarkNotFullyVisible(THtmlContent* AHC);
  void SetPenX(TPoint& APos, int32_t AX, int32_t& AMaxX);
  void GrowMaxX(const TRect& AOuter, const TRect& AInner, int32_t AX, int32_t& AMaxX);
  void SetBrushColor(TColor AColor);
  bool UseGdiPlus() const;
  int32_t GetOutlineLimit();

  // Colours of the skin, or fixed ones without CouleursAuto.
  TColor GetColorWindow();
  TColor GetColorNeutral();
  TColor GetColorChipBorder();
  TColor GetColorChipBack();
  TColor GetColorDisabledText();
  TColor GetColorText();
  TColor MapColor(TColor AColor);

  // --- Blocks ----------------------------------------------------------------------------
  bool DrawDivP(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawTable(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawHeading(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawList(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawListItem(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawBlockquote(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawFieldSet(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawCaption(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  void DrawMarkerText(int32_t AX, int32_t AY, const String& AText);

  // --- Inlines ---------------------------------------------------------------------------
  bool DrawTextInline(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawBreak(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawRule(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawInput(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawSelect(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawTextArea(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawImage(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawGlyph(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawInlineContainer(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  bool DrawTextRun(THtmlInLine* AHI, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos);
  // One piece of a text run; AWrap and AStop are the run's flags, AFlags its
  // DrawText format, AJustifiedBlock its justified block (or nil).
  bool PlaceWord(THtmlInLine* AHI, const String& AText, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos,
                 uint32_t AFlags, THtmlBlock* AJustifiedBlock, bool& AWrap, bool& AStop);
  TSize InputSize(THtmlInLine* AInput, const TRect& AArea, const String& AValue);
  void DrawInputCaption(THtmlInLine* AInput, const TRect& ABox, const String& AText);

  // --- Hit tests, links, search, plain text ----------------------------------------------
  bool HitTest(int32_t AX, int32_t AY, THtmlContent*& AHtmlContent);
  bool HitTestBlock(int32_t AX, int32_t AY, TypeHtmlsBlock ABlockTypes, THtmlBlock*& AHtmlBlock);
  bool HitTestInline(int32_t AX, int32_t AY, TypeHtmlsInLine AInlineTypes, THtmlInLine*& AHtmlInLine);
  void GetContentsAt(TPoint APt, std::vector<THtmlBlock*>& ABlocks, std::vector<THtmlInLine*>& AInlines);
  static THtmlContent* GetAHrefParent(THtmlContent* AHC);
  static String GetNodeText(THtmlContent* AHC);
  // The text inlines that hold the occurrences (the nodes stay the
  // document's).
  std::vector<THtmlContent*> SearchWords(const std::vector<String>& AWords, TypeSearchSensitives ASearchSensitives);
  String ToPlainText(bool AForceDecode, bool AFiltrerIndentations);
  void SaveToFile(const String& AFileName);
};

inline THtmlBlock* THtmlContent::AsBlock() { return FIsBlock ? static_cast<THtmlBlock*>(this) : nullptr; }
inline THtmlInLine* THtmlContent::AsInLine() { return FIsBlock ? nullptr : static_cast<THtmlInLine*>(this); }

} // namespace Quorlin
