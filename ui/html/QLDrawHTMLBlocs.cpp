// Block nodes: creation defaults, the line information with which a block
// aligns and justifies its lines, the content box, cell paddings, the
// colour cascade of tables, and the frame of a field set around its legend.
#include "ui/html/QLDrawHTML.h"

#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>

namespace Quorlin {

namespace BlocsHtml {

// Builds block nodes and answers for their boxes, lines, borders and colours. AddBlockChild
// creates a child, attaches it and then gives it the defaults of its kind; decoded attributes and
// styles refine these. While measuring, InitLinesInfo starts a block's line list and AddLineInfo
// adds an entry per line; while drawing, NextLineInfo reads the entries in the same order, so both
// passes must break the lines alike. Tables, rows and cells settle their background through
// InheritStyle, which walks up the parents.
bool EstCellule(TypeHtmlBlock A) { return A == TypeHtmlBlock::hbTd || A == TypeHtmlBlock::hbTh; }

bool EstDeTableau(TypeHtmlBlock A) {
  return A == TypeHtmlBlock::hbTable || A == TypeHtmlBlock::hbTr || EstCellule(A);
}

// The kinds whose style attribute is read.
bool AccepteStyle(TypeHtmlBlock A) {
  switch (A) {
  case TypeHtmlBlock::hbCaption:
  case TypeHtmlBlock::hbHead:
  case TypeHtmlBlock::hbMeta:
  case TypeHtmlBlock::hbScript:
  case TypeHtmlBlock::hbLink:
    return false;
  default:
    return true;
  }
}

} // namespace BlocsHtml

// The index in the name table is cast to the enum, so both must keep the same order. AType is
// written only on success.
bool TagToBlockType(StringView AName, TypeHtmlBlock& AType) {
  const int32_t i = IndiceNomHtml(HtmlBlockNames, AName);
  if (i < 0) return false;
  AType = TypeHtmlBlock(i);
  return true;
}

bool TagToInLineType(StringView AName, TypeHtmlInLine& AType) {
  const int32_t i = IndiceNomHtml(HtmlInLineNames, AName);
  if (i < 0) return false;
  AType = TypeHtmlInLine(i);
  return true;
}

THtmlBlock::THtmlBlock() { FIsBlock = true; }

THtmlBlock::~THtmlBlock() = default;

String THtmlBlock::TypeToString() { return String(HtmlBlockNames[static_cast<size_t>(FBlockType)]); }

THtmlBlock* THtmlBlock::AddBlockChild(TypeHtmlBlock AType) {
  // Tested before the allocation, so the exception leaves nothing behind.
  if (!CanAddChild()) throw Exception(Res(QLDrawHTML_RS_ErrorNoeudInterdit));
  auto* b = new THtmlBlock();
  b->FBlockType = AType;
  AttacherEnfant(b);
  switch (AType) {
  case TypeHtmlBlock::hbTh:
  case TypeHtmlBlock::hbCaption:
    b->FHAlign = TypeHAlignment::haCenter;
    break;
  case TypeHtmlBlock::hbH1:
  case TypeHtmlBlock::hbH2:
  case TypeHtmlBlock::hbH3:
  case TypeHtmlBlock::hbH4:
  case TypeHtmlBlock::hbH5:
  case TypeHtmlBlock::hbH6: {
    // One step per heading level; the index relies on the six kinds being consecutive. For hbH3 it
    // is 2, so FDeltaFtSize becomes 4.
    static constexpr int32_t pas[] = {8, 6, 4, 2, 1, 0};
    b->FftStyles = TFontStyles{fsBold};
    b->FDeltaFtSize = pas[static_cast<int>(AType) - static_cast<int>(TypeHtmlBlock::hbH1)];
    break;
  }
  case TypeHtmlBlock::hbFieldSet:
    RemplirCotesStyles(b->FBorderStyles, psSolid);
    RemplirCotesCouleurs(b->FBorderColors, GetCouleurBordure());
    RemplirCotesPixels(b->FBorderPixels, 1);
    b->FPaddingPixels = {7, 0, 7, 7};
    break;
  default:
    break;
  }
  return b;
}

void THtmlBlock::AssignDrawFunc() {
  // By kind, in the order of TypeHtmlBlock.  Rows, cells and legends are
  // laid out by their table or field set; head, meta, script and link are
  // not shown.
  using D = THtmlDocument;
  static constexpr TDrawHbNodeFunc fonctions[] = {
      &D::DrawDivP,    &D::DrawDivP,    &D::DrawTable,    nullptr,          nullptr,       nullptr,
      nullptr,         nullptr,         nullptr,          nullptr,          &D::DrawHeading, &D::DrawHeading,
      &D::DrawHeading, &D::DrawHeading, &D::DrawHeading,  &D::DrawHeading,  &D::DrawList,  &D::DrawList,
      &D::DrawListItem, &D::DrawBlockquote, &D::DrawFieldSet, nullptr,      &D::DrawCaption};
  // Catches a missing or surplus entry when a kind is added, but not two entries in the wrong
  // order.
  static_assert(std::size(fonctions) == QlNombreValeurs(TypeHtmlBlock{}));
  FDrawFunc = fonctions[static_cast<size_t>(FBlockType)];
}

TTableManager::TypeTableLayout THtmlBlock::TableLayout() const {
  return FTM ? FTM->Layout : TTableManager::TypeTableLayout::tlFixed;
}

// ---------------------------------------------------------------------------
// Line information

void THtmlBlock::InitLinesInfo() {
  // In the drawing pass the entries survive ClearLinesInfo, and the rewound index leads back to
  // the first of them.
  if (!FLinesInfo) FLinesInfo = std::make_unique<std::vector<TypeLineInfo>>();
  ClearLinesInfo();
  FLinesIndex = 0;
  FWordsCount = 0;
  FBkpLinesRect = TRect{};
  FOffsetNextInline = true;
}

void THtmlBlock::ClearLinesInfo() {
  // The drawing pass keeps what the measuring pass built.
  if (FLinesInfo && !(FDocument && FDocument->IsDrawing())) FLinesInfo->clear();
}

void THtmlBlock::AddLineInfo(THtmlInLine* ALastInline, const TRect& AArea, const TPoint& APos) {
  if (!FLinesInfo) return;
  // A cell's area is used as it stands; for other blocks margins, paddings and border have to come
  // off first.
  const TRect r = BlocsHtml::EstCellule(FBlockType) ? AArea : GetContentRect(AArea, APos);
  // The width left over to the right of the line. With 50 pixels left a right-aligned line shifts
  // by 50, a centred one by 25.
  const int32_t libre = r.Right - APos.X;
  TypeLineInfo ligne;
  switch (FHAlign) {
  case TypeHAlignment::haRight:
    ligne.LineOffsetX = libre;
    break;
  case TypeHAlignment::haCenter:
    ligne.LineOffsetX = libre / 2;
    break;
  case TypeHAlignment::haJustify: {
    // A line ended by force, like the last line of the block, is not stretched.
    const bool finForcee = ALastInline && (ALastInline->FInLineType == TypeHtmlInLine::hiBr ||
                                           ALastInline->FInLineType == TypeHtmlInLine::hiHr);
    // At least two words are needed, as the number of gaps is the divisor. 50 pixels over 8 words
    // give 7 gaps of 7 pixels, with 1 left over in LineModulo.
    if (FWordsCount > 1 && !FEndingBlock && !finForcee) {
      ligne.WordSpacingX = libre / (FWordsCount - 1);
      ligne.LineModulo = ligne.TmpLineModulo = libre % (FWordsCount - 1);
    }
    break;
  }
  default:
    break;
  }
  FLinesInfo->push_back(ligne);
  FWordsCount = 0;
}

// Passes on only the offset. Past the last entry the line gets default values, and the index still
// advances.
THtmlBlock::TypeLineInfo THtmlBlock::NextLineInfo() {
  TypeLineInfo r;
  if (FLinesInfo && FLinesIndex >= 0 && static_cast<size_t>(FLinesIndex) < FLinesInfo->size())
    r.LineOffsetX = (*FLinesInfo)[static_cast<size_t>(FLinesIndex)].LineOffsetX;
  ++FLinesIndex;
  if (FDocument) FDocument->FFirstOfTheLine = true;
  return r;
}

// TmpLineModulo is the working copy of the remainder; this restores it from the LineModulo that
// AddLineInfo computed.
void THtmlBlock::ResetLinesInfo() {
  if (!FLinesInfo) return;
  for (TypeLineInfo& l : *FLinesInfo) l.TmpLineModulo = l.LineModulo;
}

// ---------------------------------------------------------------------------
// Box

TRect THtmlBlock::GetContentRect(const TRect& AArea, const TPoint& APos) {
  const TSize s = GetBoxSize(AArea, true);
  const int32_t w = GetBorderWidth();
  TRect r;
  // With the area at 10, a margin of 5, a padding of 7 and a border of 1 the content starts at 23.
  r.Left = AArea.Left + GetMarginLeft(s.cx) + GetPaddingLeft(s.cx) + w;
  r.Top = APos.Y + GetMarginTop() + GetPaddingTop() + w;
  // The nearer limit wins: the block's own width or the area's edge less margin and padding.
  r.Right = std::min(r.Left + s.cx, AArea.Right - GetMarginRight(s.cx) - GetPaddingRight(s.cx)) - w;
  // Only a clipped block has a bottom of its own; it is kept from rising above r.Top, so the
  // height is not negative.
  if (IsClipped())
    r.Bottom = std::max(r.Top, std::min(r.Top + s.cy - GetMarginBottom() - GetPaddingBottom() - w, AArea.Bottom));
  else
    r.Bottom = AArea.Bottom;
  return r;
}

// A cell adds FCellPadding, which InheritStyle copies when its walk reaches the table, to its own
// padding.
int32_t THtmlBlock::GetPaddingLeft(int32_t ABase) {
  return THtmlContent::GetPaddingLeft(ABase) + (BlocsHtml::EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}
int32_t THtmlBlock::GetPaddingRight(int32_t ABase) {
  return THtmlContent::GetPaddingRight(ABase) + (BlocsHtml::EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}
int32_t THtmlBlock::GetPaddingTop() {
  return THtmlContent::GetPaddingTop() + (BlocsHtml::EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}
int32_t THtmlBlock::GetPaddingBottom() {
  return THtmlContent::GetPaddingBottom() + (BlocsHtml::EstCellule(FBlockType) ? RealDPISize(FCellPadding) : 0);
}

// The halving is an integer division: directly under a table with a border of 3 a cell gets at
// most 1, under a border of 1 none.
int32_t THtmlBlock::GetBorderWidth() {
  const int32_t w = THtmlContent::GetBorderWidth();
  // A cell directly in a table shares the table's grid line with its neighbours.
  if (BlocsHtml::EstCellule(FBlockType) && FParent && FParent->IsBlock() &&
      FParent->AsBlock()->FBlockType == TypeHtmlBlock::hbTable)
    return std::min(w, FParent->GetBorderWidth() / 2);
  return w;
}

bool THtmlBlock::GetBorderRects(std::vector<TRect>& ARects) {
  ARects.clear();
  if (!FDrawBorderRect.IsEmpty()) {
    ARects.push_back(FDrawBorderRect);
    return true;
  }
  if (FRects.empty()) return false;
  // Tables, rows and cells are framed by their first rectangle, other blocks by their second,
  // which may not exist yet.
  if (BlocsHtml::EstDeTableau(FBlockType)) {
    ARects.push_back(FRects[0]);
    return true;
  }
  if (FRects.size() < 2) return false;
  ARects.push_back(FRects[1]);
  return true;
}

bool THtmlBlock::DrawBordersIfAny(TPoint&, int32_t&) {
  if (!HasBorders()) return false;
  // Measuring also gets the answer that borders exist, but only the drawing pass paints them.
  if (FDocument && FDocument->IsDrawing()) DrawBorders();
  return true;
}

void THtmlBlock::DrawBorders() {
  if (FBlockType != TypeHtmlBlock::hbFieldSet || GetBorderWidth() <= 0) {
    THtmlContent::DrawBorders();
    return;
  }
  if (!FDocument || !FDocument->FCanvas || FRects.size() < 2) return;
  TCanvas& c = *FDocument->FCanvas;
  const TRect b = FRects[1];
  const int32_t p = std::min(GetBorderWidth(), FDocument->GetOutlineLimit());
  THtmlBlock* legende = nullptr;
  // A legend counts only as the first child and once it has a rectangle; otherwise the frame is
  // drawn closed.
  if (!FChildNodes.Empty() && FChildNodes[0]->IsBlock() &&
      FChildNodes[0]->AsBlock()->FBlockType == TypeHtmlBlock::hbLegend && !FChildNodes[0]->FRects.empty())
    legende = FChildNodes[0]->AsBlock();
  c.Pen()->SetWidth(p);
  c.Pen()->SetStyle(psSolid);
  if (legende) {
    const TRect& lr = legende->FRects[0];
    const int32_t gauche = lr.Left, droite = lr.Right;
    // The top edge runs near the middle of the legend: for a legend from 10 to 26 and a pen of 1,
    // y is 17.
    const int32_t y = (lr.Top + lr.Bottom) / 2 - p;
    c.Pen()->SetColor(FBorderColors[0]);
    // One stroke from the left of the legend round the box to its right, leaving a gap of p on
    // each side of it.
    c.MoveTo(gauche - p, y);
    c.LineTo(b.Left, y);
    c.LineTo(b.Left, b.Bottom);
    c.LineTo(b.Right, b.Bottom);
    c.LineTo(b.Right, y);
    c.LineTo(droite + p, y);
    c.Pen()->SetColor(FDocument->GetColorWindow());
    c.MoveTo(b.Left + p, y + p);
    // The limits keep this inner line from running backwards when the legend touches a side of the
    // frame.
    c.LineTo(std::max(gauche - p, b.Left + p), y + p);
    c.MoveTo(std::min(droite + p, b.Right - p), y + p);
    c.LineTo(b.Right - p, y + p);
  } else {
    c.Brush()->SetColor(FBorderColors[0]);
    c.FrameRect(b);
    c.Pen()->SetColor(FDocument->GetColorWindow());
    c.MoveTo(b.Left + p, b.Top + p);
    c.LineTo(b.Right - p, b.Top + p);
  }
}

// ---------------------------------------------------------------------------
// Decoding

void THtmlBlock::DecodeAttribute(const String& APropertyName, int32_t AAttributeIndex, StringView AValue) {
  THtmlContent::DecodeAttribute(APropertyName, AAttributeIndex, AValue);
  if (AAttributeIndex < 0 || AAttributeIndex >= static_cast<int32_t>(HtmlAttributeNames.size())) return;
  const StringView nom = HtmlAttributeNames[static_cast<size_t>(AAttributeIndex)];
  if (nom == u"style") {
    if (!BlocsHtml::AccepteStyle(FBlockType)) return;
    const int32_t propriete = IndiceNomHtml(CssPropertyNames, APropertyName);
    if (propriete >= 0) DecodeStyleProperty(propriete, AnsiLowerCase(AValue));
  } else if (nom == u"type") {
    if (FBlockType == TypeHtmlBlock::hbUl) {
      const int32_t i = IndiceNomHtml(UlAttributeNames, AValue);
      if (i >= 0) FUlAttribute = TypeUlAttribute(i);
    } else if (FBlockType == TypeHtmlBlock::hbOl) {
      const int32_t i = IndiceNomHtml(OlAttributeNames, AValue);
      if (i >= 0) FOlAttribute = TypeOlAttribute(i);
    }
  } else if (nom == u"rowspan" || nom == u"colspan") {
    int32_t n = DecodeAbsInteger(AValue);
    // A span of 1 or less is stored as 0, so 0 stands for no spanning and the smallest other value
    // is 2.
    if (n <= 1) n = 0;
    (nom == u"rowspan" ? FRowSpan : FColSpan) = n;
  } else if (nom == u"cellpadding") {
    FCellPadding = DecodeAbsInteger(AValue);
  }
}

bool THtmlBlock::DecodeStyleProperty(int32_t APropertyIndex, const String& AValue) {
  if (THtmlContent::DecodeStyleProperty(APropertyIndex, AValue)) return true;
  if (APropertyIndex < 0 || APropertyIndex >= static_cast<int32_t>(CssPropertyNames.size())) return false;
  const StringView nom = CssPropertyNames[static_cast<size_t>(APropertyIndex)];
  if (nom == u"line-height") {
    // Filled with the current values, which remain if DecodeLength writes only one of them.
    int32_t pixels = FLineHeight, pourcent = FLineHPerCent;
    const TypeParamUnit unite = DecodeLength(AValue, pixels, pourcent, true);
    FLineHeight = pixels;
    FLineHPerCent = pourcent;
    if (unite == TypeParamUnit::puNotDefined) {
      // A bare number is a factor: "1.5".
      FLineHFactor = DecodeFloat(AValue);
      FLineHeight = 0;
    }
    return true;
  }
  if (nom == u"list-style-type") {
    const int32_t i = IndiceNomHtml(UlAttributeNames, AValue);
    if (i >= 0) FUlAttribute = TypeUlAttribute(i);
    return true;
  }
  if (nom == u"transform") {
    // The 7 skips "rotate(". 450 becomes 90 and -450 becomes -90; without a rotation the angle
    // stays.
    const size_t p = AValue.find(u"rotate(");
    // The whole number is read, then brought within one turn, sign kept.
    if (p != String::npos) FTextAngle = DecodeInteger(StringView(AValue).substr(p + 7), 0) % 360;
    return true;
  }
  return false;
}

void THtmlBlock::InheritStyle() {
  THtmlContent::InheritStyle();
  if (!BlocsHtml::EstDeTableau(FBlockType)) return;
  bool defautTh = false;
  // The walk starts at the node itself, so its own background wins, then the row's, then the
  // table's; the nearest table ends it.
  for (THtmlContent* n = this; n; n = n->FParent) {
    THtmlBlock* b = n->AsBlock();
    if (!b) continue;
    const TColor fond = b->FColors[0];
    switch (b->FBlockType) {
    case TypeHtmlBlock::hbTable:
      if (fond != clNone) FColors[0] = fond;
      FCellPadding = b->FCellPadding;
      return;
    case TypeHtmlBlock::hbTr:
      if (fond != clNone) {
        FColors[0] = fond;
        return;
      }
      // A row without a background must not wipe the neutral one a heading cell has just received.
      if (!defautTh) FColors[0] = clNone;
      break;
    case TypeHtmlBlock::hbTd:
      if (fond != clNone) {
        FColors[0] = fond;
        return;
      }
      FColors[0] = clNone;
      break;
    case TypeHtmlBlock::hbTh:
      if (fond != clNone) {
        FColors[0] = fond;
        return;
      }
      // A provisional background: a colour on the row or the table still replaces it, while the
      // text colour stays.
      FColors[0] = GetCouleurFondNeutre();
      FColors[1] = GetCouleurTexte(true);
      defautTh = true;
      break;
    default:
      break;
    }
  }
}

String THtmlBlock::DebugLine(bool AWithTree) {
  String r = THtmlContent::DebugLine(AWithTree);
  // Only a table that already has its manager shows a layout.
  if (FBlockType == TypeHtmlBlock::hbTable && FTM) {
    switch (FTM->Layout) {
    case TTableManager::TypeTableLayout::tlCollapsed:
      r += u" Collapsed";
      break;
    case TTableManager::TypeTableLayout::tlExpanded:
      r += u" Expanded";
      break;
    case TTableManager::TypeTableLayout::tlFixed:
      r += u" Fixed";
      break;
    }
  }
  return r;
}

} // namespace Quorlin
