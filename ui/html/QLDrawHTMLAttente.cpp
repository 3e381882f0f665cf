// Pending definitions of the rich-text engine: each leaves this file for
// the file of its area when it is written.
#include "ui/html/QLDrawHTML.h"

namespace Quorlin {

// ---------------------------------------------------------------------------
// QLDrawHTMLMiseEnPage.cpp

int32_t THtmlDocument::DocMargin() { return 0; }
void THtmlDocument::SetZoomFactor(float A) { FZoomFactor = A; }
TRect THtmlDocument::Draw(TCanvas*, const TRect& ARect, TypeDrawOptions, TypeDrawErrors&) { return ARect; }
void THtmlDocument::ReDrawNode(THtmlContent*) {}
void THtmlDocument::ShowDebugBorders(TCanvas*, bool, bool) {}
void THtmlDocument::Ellipse(const TRect&, uint8_t) {}
void THtmlDocument::Line(TPoint, TPoint) {}
void THtmlDocument::Rectangle(const TRect&) {}
void THtmlDocument::RoundRectangle(const TRect&, int32_t) {}
void THtmlDocument::UpdateFontRatio() {}
void THtmlDocument::InitPass() {}
void THtmlDocument::ResetPages() {}
bool THtmlDocument::IsDrawing() const { return false; }
bool THtmlDocument::DrawNode(THtmlContent*, const TRect&, TPoint&, int32_t&, bool) { return true; }
bool THtmlDocument::DrawChildren(THtmlContent*, const TRect&, TPoint&, int32_t&) { return true; }
void THtmlDocument::ApplyNodeStyle(THtmlContent*) {}
int32_t THtmlDocument::NodeFontSize(THtmlContent*) { return 8; }
int32_t THtmlDocument::LineHeight() { return 0; }
bool THtmlDocument::NewLine(const TRect&, TPoint&, int32_t&) { return true; }
void THtmlDocument::ResetLine() {}
void THtmlDocument::GrowLineForInput(int32_t, int32_t) {}
bool THtmlDocument::EndLineIfUsed(const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::EndLineInBlock(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::ParagraphBreak(THtmlBlock*, bool, const TRect&, TPoint&, int32_t&) { return true; }
void THtmlDocument::BeginBlockRects(THtmlContent*, const TRect&, const TPoint&) {}
void THtmlDocument::EndBlockRects(THtmlContent*, const TRect&, const TRect&, TPoint&, int32_t&) {}
bool THtmlDocument::NeedsBackground(THtmlContent*) { return false; }
void THtmlDocument::PaintBackground(THtmlContent*, const TRect&, int32_t) {}
bool THtmlDocument::CheckBottom(int32_t, int32_t, const TRect&) { return false; }
void THtmlDocument::PageBreak(int32_t) {}
void THtmlDocument::MarkNotFullyVisible(THtmlContent*) {}
void THtmlDocument::SetPenX(TPoint& APos, int32_t AX, int32_t& AMaxX) { APos.X = AX; AMaxX = std::max(AMaxX, AX); }
void THtmlDocument::GrowMaxX(const TRect&, const TRect&, int32_t, int32_t&) {}
void THtmlDocument::SetBrushColor(TColor) {}
bool THtmlDocument::UseGdiPlus() const { return false; }
int32_t THtmlDocument::GetOutlineLimit() { return 1; }
TColor THtmlDocument::GetColorWindow() { return clWhite; }
TColor THtmlDocument::GetColorNeutral() { return clGray; }
TColor THtmlDocument::GetColorChipBorder() { return 0x767679; }
TColor THtmlDocument::GetColorChipBack() { return clSilver; }
TColor THtmlDocument::GetColorDisabledText() { return clGrayText; }
TColor THtmlDocument::GetColorText() { return clBlack; }
TColor THtmlDocument::MapColor(TColor A) { return A; }

// ---------------------------------------------------------------------------
// QLDrawHTMLBlocsDessin.cpp

bool THtmlDocument::DrawDivP(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawTable(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawHeading(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawList(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawListItem(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawBlockquote(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawFieldSet(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawCaption(THtmlBlock*, const TRect&, TPoint&, int32_t&) { return true; }
void THtmlDocument::DrawMarkerText(int32_t, int32_t, const String&) {}

// ---------------------------------------------------------------------------
// QLDrawHTMLTables.cpp

TTableManager::TTableManager(THtmlBlock* ATable) : Table(ATable) {}
TTableManager::~TTableManager() = default;
bool TTableManager::Measure(const TRect&, TPoint&) { return false; }
bool TTableManager::AreaChanged(const TRect&) const { return false; }
bool TTableManager::Draw(const TRect&, TPoint&) { return false; }
void TTableManager::EndTable(TPoint&) {}
int32_t TTableManager::GetGridWidth() const { return 1; }
void TTableManager::BuildCells() {}
void TTableManager::InsertEmptyCell(int32_t, int32_t) {}
TSize TTableManager::MeasureCell(int32_t, int32_t, int32_t, bool) { return {}; }
int32_t TTableManager::ComputeColWidths(bool) { return 0; }
void TTableManager::CollapseWidths() {}
void TTableManager::ExpandWidths() {}
void TTableManager::ResetSpannedWidths() {}
void TTableManager::ComputeRowHeights() {}
bool TTableManager::CheckRowFits(const TRect&, int32_t&, int32_t, bool& AGoOn) { AGoOn = true; return true; }
void TTableManager::SetCellRects(TypeCellSizes&, const TRect&, int32_t) {}
TRect TTableManager::InflateByGrid(const TRect& ARect) const { return ARect; }

// ---------------------------------------------------------------------------
// QLDrawHTMLLignes.cpp

bool THtmlDocument::DrawTextInline(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawBreak(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawRule(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawInput(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawSelect(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawTextArea(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawImage(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawGlyph(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawInlineContainer(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawTextRun(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::PlaceWord(THtmlInLine*, const String&, const TRect&, TPoint&, int32_t&, uint32_t, THtmlBlock*,
                              bool&, bool&) {
  return true;
}
TSize THtmlDocument::InputSize(THtmlInLine*, const TRect&, const String&) { return {}; }
void THtmlDocument::DrawInputCaption(THtmlInLine*, const TRect&, const String&) {}

// ---------------------------------------------------------------------------
// QLDrawHTMLRecherche.cpp

bool THtmlDocument::HitTest(int32_t, int32_t, THtmlContent*& A) { A = nullptr; return false; }
bool THtmlDocument::HitTestBlock(int32_t, int32_t, TypeHtmlsBlock, THtmlBlock*&) { return false; }
bool THtmlDocument::HitTestInline(int32_t, int32_t, TypeHtmlsInLine, THtmlInLine*&) { return false; }
void THtmlDocument::GetContentsAt(TPoint, std::vector<THtmlBlock*>&, std::vector<THtmlInLine*>&) {}
THtmlContent* THtmlDocument::GetAHrefParent(THtmlContent*) { return nullptr; }
String THtmlDocument::GetNodeText(THtmlContent*) { return {}; }
std::vector<THtmlContent*> THtmlDocument::SearchWords(const std::vector<String>&, TypeSearchSensitives) { return {}; }
String THtmlDocument::ToPlainText(bool, bool) { return {}; }
void THtmlDocument::SaveToFile(const String&) {}

} // namespace Quorlin
