// Pending definitions of the rich-text engine: each leaves this file for
// the file of its area when it is written.
#include "ui/html/QLDrawHTML.h"

namespace Quorlin {

// ---------------------------------------------------------------------------
// QLDrawHTML.cpp

int32_t TListeNoeudsHtml::IndexOf(const THtmlContent*) const { return -1; }
// The list operations store, free and return nothing, which agrees with an IndexOf that finds no
// node: its -1 means absent.
void TListeNoeudsHtml::Insert(int32_t, THtmlContent*) {}
THtmlContent* TListeNoeudsHtml::Extract(THtmlContent*) { return nullptr; }
void TListeNoeudsHtml::Delete(int32_t) {}
void TListeNoeudsHtml::Remove(THtmlContent*) {}
void TListeNoeudsHtml::Clear() {}

THtmlContent::THtmlContent() = default;
THtmlContent::~THtmlContent() = default;
// Zero here and in the padding and margin functions below: a caller that sums them adds nothing
// around the content.
int32_t THtmlContent::GetBorderWidth() { return 0; }
TSize THtmlContent::GetBoxSize(const TRect&, bool) { return {}; }
int32_t THtmlContent::GetLineHeight(int32_t, int32_t) { return 0; }
int32_t THtmlContent::GetPaddingLeft(int32_t) { return 0; }
int32_t THtmlContent::GetPaddingRight(int32_t) { return 0; }
int32_t THtmlContent::GetPaddingTop() { return 0; }
int32_t THtmlContent::GetPaddingBottom() { return 0; }
// Callers read this before adding a child, and false bars the node as a parent.
bool THtmlContent::CanAddChild() { return false; }
bool THtmlContent::HasBorders() { return false; }
String THtmlContent::InfosToString() { return {}; }
// Null means that no child was made, so a caller has to test the result before it writes text or
// attributes into it.
THtmlInLine* THtmlContent::AddInlineChild(TypeHtmlInLine) { return nullptr; }
String THtmlContent::DebugLine(bool) { return {}; }
void THtmlContent::DrawBorders() {}
void THtmlContent::SetParent(THtmlContent*) {}
THtmlBlock* THtmlContent::ParentBlock() { return nullptr; }
// clNone stands for the absence of a colour, the value the table cascade also tests for, and not
// for some default colour.
TColor THtmlContent::ColorFont() { return clNone; }
TColor THtmlContent::ColorFrame() { return clNone; }
TRect THtmlContent::ZoneRect() { return {}; }
String THtmlContent::Title() const { return {}; }
void THtmlContent::SetTitle(const String&) {}
// The size comes back as it went in, 12 for 12, whatever the zoom; returning 0 would make scaled
// lengths vanish.
int32_t THtmlContent::RealSize(int32_t A) { return A; }
int32_t THtmlContent::RealDPISize(int32_t A) { return A; }
int32_t THtmlContent::SizeOrPercent(int32_t, int32_t, int32_t) { return 0; }
int32_t THtmlContent::GetMarginLeft(int32_t) { return 0; }
int32_t THtmlContent::GetMarginRight(int32_t) { return 0; }
int32_t THtmlContent::GetMarginTop() { return 0; }
int32_t THtmlContent::GetMarginBottom() { return 0; }
void THtmlContent::SetBorderPixels(int32_t) {}
int32_t THtmlContent::LostBottom() { return 0; }
bool THtmlContent::IsHAligned() const { return false; }
bool THtmlContent::IsClipped() { return false; }
String THtmlContent::GetDepth() { return {}; }
void THtmlContent::AttacherEnfant(THtmlContent*) {}

// ---------------------------------------------------------------------------
// QLDrawHTMLStyles.cpp

bool IsEndOfText(StringView, size_t) { return true; }
// The position is passed by reference and not advanced. A loop on IsEndOfText still ends, because
// that answers true at once for each position.
void NextChar(StringView, size_t&) {}
void NextCharBefore(StringView, size_t&, size_t, bool&) {}
String CopyRange(StringView, size_t, size_t) { return {}; }
String ReadUntilChars(StringView, size_t&, StringView) { return {}; }
// False reports the property as not handled, and an override that asks the base first can then try
// its own names.
bool THtmlContent::DecodeStyleProperty(int32_t, const String&) { return false; }
void THtmlContent::InheritStyle() {}
void THtmlContent::DecodeAttribute(const String&, int32_t, StringView) {}
void THtmlContent::DecodeAttributes(StringView) {}
void THtmlContent::DecodeAttributeValue(int32_t, StringView) {}
// A ratio is a factor, so the neutral value is 1 and not 0.
double THtmlContent::FontRatio() const { return 1.0; }
int32_t THtmlContent::DecodeInteger(StringView, int32_t) { return 0; }
int32_t THtmlContent::DecodeAbsInteger(StringView) { return 0; }
TypeParamUnit THtmlContent::DecodeUnit(StringView) { return TypeParamUnit::puNotDefined; }
double THtmlContent::DecodeFloat(StringView) { return 0; }
bool THtmlContent::DecodeBorderStyle(StringView, TPenStyle&) { return false; }
// Both integers are left as the caller set them, so they have to hold usable values before the
// call.
TypeParamUnit THtmlContent::DecodeLength(StringView, int32_t&, int32_t&, bool) { return TypeParamUnit::puNotDefined; }
// This decoder and the two that follow return false and write to none of their outputs; the
// caller's borders stay as they were.
bool THtmlContent::DecodeSides(StringView, TBorderPixels&, TRect&) { return false; }
bool THtmlContent::DecodeBorder(StringView, int32_t&, TPenStyle&, TColor&) { return false; }
bool THtmlContent::DecodeBorderAll(StringView, TBorderPixels&, TBorderStyles&, TBorderColors&) { return false; }

// ---------------------------------------------------------------------------
// QLDrawHTMLInline.cpp

THtmlInLine::THtmlInLine() = default;
THtmlInLine::~THtmlInLine() = default;
int32_t THtmlInLine::GetBorderWidth() { return 0; }
void THtmlInLine::AssignDrawFunc() {}
TSize THtmlInLine::GetBoxSize(const TRect&, bool) { return {}; }
TRect THtmlInLine::GetContentRect(const TRect&, const TPoint&) { return {}; }
// Hands back its first argument, where the base class answers 0.
int32_t THtmlInLine::GetLineHeight(int32_t A, int32_t) { return A; }
bool THtmlInLine::CanAddChild() { return false; }
bool THtmlInLine::HasBorders() { return false; }
// False means no border, in step with HasBorders; neither the position nor the integer passed by
// reference changes.
bool THtmlInLine::DrawBordersIfAny(TPoint&, int32_t&) { return false; }
// The vector is not cleared, so rectangles from an earlier call remain in it; only the result says
// that there are none here.
bool THtmlInLine::GetBorderRects(std::vector<TRect>&) { return false; }
void THtmlInLine::InheritStyle() {}
bool THtmlInLine::InheritsFontColor() { return true; }
void THtmlInLine::DecodeAttribute(const String&, int32_t, StringView) {}
String THtmlInLine::InfosToString() { return {}; }
THtmlInLine* THtmlInLine::AddInlineChild(TypeHtmlInLine) { return nullptr; }
String THtmlInLine::TypeToString() { return {}; }
String THtmlInLine::DebugLine(bool) { return {}; }
TypeInfoChar THtmlInLine::GetInfoChar(TypeQuorFontState) { return {}; }
// Returned by value: changing the result does not change the node, which takes new text through
// SetClearText.
String THtmlInLine::ClearText() { return FClearText; }
// Stored as given, with no replacement of entities and no redraw.
void THtmlInLine::SetClearText(const String& A) { FClearText = A; }
String THtmlInLine::Value() { return FValue; }
void THtmlInLine::SetValue(const String& A) { FValue = A; }
void THtmlInLine::SetChecked(bool A) { FChecked = A; }
bool THtmlInLine::Disabled() const { return FDisabled; }
void THtmlInLine::SetDisabled(bool A) { FDisabled = A; }
void THtmlInLine::SetDown(bool A) { FDown = A; }
void THtmlInLine::DecoderSourceImage(StringView) {}
void THtmlInLine::ChargerImageRessource() {}

// ---------------------------------------------------------------------------
// QLDrawHTMLBlocs.cpp

bool TagToBlockType(StringView, TypeHtmlBlock&) { return false; }
// On false the type passed by reference is not written, so it may be read only after a true
// result. With both lookups false no tag name is known.
bool TagToInLineType(StringView, TypeHtmlInLine&) { return false; }
THtmlBlock::THtmlBlock() = default;
THtmlBlock::~THtmlBlock() = default;
int32_t THtmlBlock::GetBorderWidth() { return 0; }
void THtmlBlock::AssignDrawFunc() {}
TRect THtmlBlock::GetContentRect(const TRect&, const TPoint&) { return {}; }
int32_t THtmlBlock::GetPaddingLeft(int32_t) { return 0; }
int32_t THtmlBlock::GetPaddingRight(int32_t) { return 0; }
int32_t THtmlBlock::GetPaddingTop() { return 0; }
int32_t THtmlBlock::GetPaddingBottom() { return 0; }
bool THtmlBlock::DrawBordersIfAny(TPoint&, int32_t&) { return false; }
bool THtmlBlock::GetBorderRects(std::vector<TRect>&) { return false; }
bool THtmlBlock::DecodeStyleProperty(int32_t, const String&) { return false; }
void THtmlBlock::InheritStyle() {}
void THtmlBlock::DecodeAttribute(const String&, int32_t, StringView) {}
String THtmlBlock::TypeToString() { return {}; }
String THtmlBlock::DebugLine(bool) { return {}; }
void THtmlBlock::DrawBorders() {}
THtmlBlock* THtmlBlock::AddBlockChild(TypeHtmlBlock) { return nullptr; }
void THtmlBlock::InitLinesInfo() {}
void THtmlBlock::ClearLinesInfo() {}
void THtmlBlock::AddLineInfo(THtmlInLine*, const TRect&, const TPoint&) {}
// Each call gives the same default line, as no line is added and no index is advanced.
THtmlBlock::TypeLineInfo THtmlBlock::NextLineInfo() { return {}; }
void THtmlBlock::ResetLinesInfo() {}
TTableManager::TypeTableLayout THtmlBlock::TableLayout() const { return TTableManager::TypeTableLayout::tlFixed; }

// ---------------------------------------------------------------------------
// QLDrawHTMLAnalyse.cpp

THtmlDocument::THtmlDocument() = default;
THtmlDocument::~THtmlDocument() = default;
String THtmlDocument::TypeToString() { return u"html"; }
void THtmlDocument::Reset() {}
// The text is replaced and nothing else: Reset is not called, and no node is built.
void THtmlDocument::SetHTMLString(const String& A) { FHTMLString = A; }
void THtmlDocument::SetDefaultFont(const String&, int32_t, TFontStyles) {}
// False means that there are no nodes to show, here for each text, whatever SetHTMLString stored.
bool THtmlDocument::PrepareDocument() { return false; }
bool THtmlDocument::AppendDocument(const String&) { return false; }
bool THtmlDocument::TestBlockType(THtmlContent*, TypeHtmlsBlock) { return false; }
bool THtmlDocument::TestInLineType(THtmlContent*, TypeHtmlsInLine) { return false; }
bool THtmlDocument::EjectTableNode(THtmlContent*) { return false; }
// No entry is kept, so ObjetInscrit answers null for each identifier, and a caller must test for
// it.
void THtmlDocument::InscrireObjet(int64_t, TObjet*) {}
void THtmlDocument::DesinscrireObjet(int64_t) {}
TObjet* THtmlDocument::ObjetInscrit(int64_t) const { return nullptr; }
THtmlContent* THtmlDocument::OpenTag(const String&) { return nullptr; }
void THtmlDocument::CloseTag(const String&) {}
void THtmlDocument::AddText(StringView) {}
// The document is its own container, so the result is never null and may be used without a test.
THtmlContent* THtmlDocument::CurrentContainer() { return this; }
// Null means that no block is open; a caller then takes the document itself as the parent.
THtmlBlock* THtmlDocument::LastOpenedBlock() { return nullptr; }
// Only the flag changes; text and tree are kept.
void THtmlDocument::SetCouleursAuto(bool A) { FCouleursAuto = A; }

// ---------------------------------------------------------------------------
// QLDrawHTMLLignes.cpp

bool THtmlDocument::DrawTextInline(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
// Like its neighbours it returns true without drawing and leaves both references, the position and
// the integer, unchanged.
bool THtmlDocument::DrawBreak(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawRule(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawInput(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawSelect(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawTextArea(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawImage(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawGlyph(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawInlineContainer(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
bool THtmlDocument::DrawTextRun(THtmlInLine*, const TRect&, TPoint&, int32_t&) { return true; }
// The two flags at the end are references that are not written, so the caller has to initialise
// them.
bool THtmlDocument::PlaceWord(THtmlInLine*, const String&, const TRect&, TPoint&, int32_t&, uint32_t, THtmlBlock*,
                              bool&, bool&) {
  return true;
}
TSize THtmlDocument::InputSize(THtmlInLine*, const TRect&, const String&) { return {}; }
void THtmlDocument::DrawInputCaption(THtmlInLine*, const TRect&, const String&) {}

} // namespace Quorlin
