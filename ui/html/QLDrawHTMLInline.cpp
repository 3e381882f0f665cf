// Inline nodes: creation defaults per kind, their own attributes (input
// state, pictures, glyphs, link class), the state the hosting controls
// change, the glyph they draw, their box and their share of inheritance.
#include "ui/html/QLDrawHTML.h"

#include "ui/base/I_GestionCacheImages.h"

#include <algorithm>
#include <unordered_set>

namespace Quorlin {

namespace InlinesHtml {

using enum TypeHtmlInLine;

// The value of an enumeration named as in the code ("fsCheckAll"); false
// for any other text.
template <class E> bool ValeurNommee(StringView ANom, E& AValeur) {
  // Relies on the values running from 0 without gaps. On failure AValeur is left untouched, so a
  // caller keeps the setting it had.
  for (size_t i = 0; i < QlNombreValeurs(E{}); ++i)
    if (NomValeur(static_cast<E>(i)) == ANom) {
      AValeur = static_cast<E>(i);
      return true;
    }
  return false;
}

// Standard Base64; false on any character outside the alphabet.
bool DecoderBase64(StringView ATexte, TBytes& AOctets) {
  // Line breaks are refused like other foreign characters, so a caller has to strip them first.
  AOctets.clear();
  uint32_t tampon = 0;
  int32_t bits = 0;
  for (char16_t c : ATexte) {
    int32_t v;
    if (c >= u'A' && c <= u'Z') v = c - u'A';
    else if (c >= u'a' && c <= u'z') v = c - u'a' + 26;
    else if (c >= u'0' && c <= u'9') v = c - u'0' + 52;
    else if (c == u'+') v = 62;
    else if (c == u'/') v = 63;
    else if (c == u'=') break;
    else return false;
    // Six bits enter per character and a byte leaves once eight are waiting. For "TWFu" the
    // waiting bits go 6, 12, 10, 8, and the last three characters give out 4D, 61 and 6E. Older
    // bits shifted out at the top have already been written.
    tampon = (tampon << 6) | static_cast<uint32_t>(v);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      AOctets.push_back(static_cast<uint8_t>((tampon >> bits) & 0xFF));
    }
  }
  // Fewer than eight leftover bits are dropped without an error, and text that yields no byte
  // counts as a failure.
  return !AOctets.empty();
}

// Consulted by HasBorders: a kind left out here shows no border, whatever its styles say.
bool PeutAvoirBordure(TypeHtmlInLine A) {
  switch (A) {
  case hiSpan: case hiA: case hiSub: case hiSup: case hiDel: case hiIns: case hiMark: case hiDfn: case hiCode:
  case hiCite: case hiVar: case hiKbd: case hiSamp: case hiAddress: case hiPre: case hiImg: case hiQuorFont:
    return true;
  default:
    return false;
  }
}

// Guards the style attribute in DecodeAttribute; for the kinds left out the whole attribute is
// ignored.
bool AccepteStyle(TypeHtmlInLine A) {
  switch (A) {
  case hiSpan: case hiA: case hiHr: case hiInput: case hiSelect: case hiTextArea: case hiPre: case hiImg:
  case hiQuorFont:
    return true;
  default:
    return false;
  }
}

// These kinds are closed as soon as AddInlineChild has created them.
bool CreeFerme(TypeHtmlInLine A) {
  return A == hiText || A == hiBr || A == hiHr || A == hiInput || A == hiImg || A == hiQuorFont;
}

// The clear texts of the inline descendants, depth first.
void TextesDescendants(THtmlContent* ANoeud, String& ATexte) {
  for (THtmlContent* n : DescendantsHtml(ANoeud))
    if (THtmlInLine* i = n->AsInLine()) ATexte += i->FClearText;
}

// The node's descendants out of the document's list (not freed).
void RetirerDescendantsDuDocument(THtmlDocument* ADocument, THtmlContent* ANoeud) {
  const std::vector<THtmlContent*> noeuds = DescendantsHtml(ANoeud);
  // The set makes each membership test cheap, so the document's list is filtered in a single sweep
  // even for a large subtree.
  const std::unordered_set<THtmlContent*> ensemble(noeuds.begin(), noeuds.end());
  ADocument->FFlatChildNodes.ExtractIf([&](THtmlContent* n) { return ensemble.contains(n); });
}

} // namespace InlinesHtml

THtmlInLine::THtmlInLine() = default;
THtmlInLine::~THtmlInLine() { FTextArray.clear(); }

// The name table is indexed by the enumeration value, so the two must keep the same order.
String THtmlInLine::TypeToString() { return String(HtmlInLineNames[static_cast<size_t>(FInLineType)]); }

// ---------------------------------------------------------------------------
// Creation

THtmlInLine* THtmlContent::AddInlineChild(TypeHtmlInLine AType) {
  // A forbidden parent raises an exception before anything is allocated.
  if (!CanAddChild()) throw Exception(Res(QLDrawHTML_RS_ErrorNoeudInterdit));
  auto* n = new THtmlInLine();
  n->FInLineType = AType;
  AttacherEnfant(n);
  // Closing comes after attaching, so the new node is already in the tree when its state is set.
  if (InlinesHtml::CreeFerme(AType)) n->FState = TypeBlockState::closed;
  switch (AType) {
  case TypeHtmlInLine::hiA:
    // A default that a class attribute can replace later. The parent needs a document here, since
    // the pointer is read without a test.
    n->FUrlType = FDocument->FUrlType;
    break;
  case TypeHtmlInLine::hiSub:
    n->FVAlign = TypeVAlignment::vaAlignBottom;
    break;
  case TypeHtmlInLine::hiSup:
    n->FVAlign = TypeVAlignment::vaAlignTop;
    break;
  case TypeHtmlInLine::hiStrong:
  case TypeHtmlInLine::hiB:
    // The style set and the weight field describe the same thing and have to change together;
    // italics below do likewise with FFontStyle.
    n->FftStyles.Inclure(fsBold);
    n->FFontWeight = TypeFontWeight::fwBold;
    break;
  case TypeHtmlInLine::hiEm:
  case TypeHtmlInLine::hiI:
    n->FftStyles.Inclure(fsItalic);
    n->FFontStyle = TypeFontStyle::ftsItalic;
    break;
  case TypeHtmlInLine::hiHr:
    n->FColors[2] = cl3DDkShadow;
    break;
  case TypeHtmlInLine::hiDel:
    // Assigns the whole set, where bold and italic above add to it.
    n->FftStyles = TFontStyles{fsStrikeOut};
    break;
  case TypeHtmlInLine::hiIns:
    n->FftStyles = TFontStyles{fsUnderline};
    break;
  case TypeHtmlInLine::hiMark:
    n->FColors[0] = 0x00FFFF;
    break;
  case TypeHtmlInLine::hiDfn:
  case TypeHtmlInLine::hiCite:
  case TypeHtmlInLine::hiVar:
  case TypeHtmlInLine::hiAddress:
    n->FftStyles = TFontStyles{fsItalic};
    n->FFontStyle = TypeFontStyle::ftsItalic;
    break;
  case TypeHtmlInLine::hiCode:
  case TypeHtmlInLine::hiKbd:
  case TypeHtmlInLine::hiSamp:
  case TypeHtmlInLine::hiPre:
    n->FftName = u"Courier New";
    break;
  case TypeHtmlInLine::hiInput:
    n->SetBorderPixels(1);
    break;
  default:
    break;
  }
  return n;
}

// A refused kind gives a null pointer here instead of the exception of the base method, so callers
// must test the result.
THtmlInLine* THtmlInLine::AddInlineChild(TypeHtmlInLine AType) {
  // A text area holds text only.
  if (FInLineType == TypeHtmlInLine::hiTextArea && AType != TypeHtmlInLine::hiText) return nullptr;
  return THtmlContent::AddInlineChild(AType);
}

// Text and input nodes are leaves, even where the base would accept a child. AddInlineChild turns
// a refusal into an exception.
bool THtmlInLine::CanAddChild() {
  const bool r = THtmlContent::CanAddChild();
  return r && FInLineType != TypeHtmlInLine::hiText && FInLineType != TypeHtmlInLine::hiInput;
}

// Binds the drawing method by kind. A kind without a case is drawn as a plain container of its
// children.
void THtmlInLine::AssignDrawFunc() {
  switch (FInLineType) {
  case TypeHtmlInLine::hiText: FDrawFunc = &THtmlDocument::DrawTextInline; break;
  case TypeHtmlInLine::hiBr: FDrawFunc = &THtmlDocument::DrawBreak; break;
  case TypeHtmlInLine::hiHr: FDrawFunc = &THtmlDocument::DrawRule; break;
  case TypeHtmlInLine::hiInput: FDrawFunc = &THtmlDocument::DrawInput; break;
  case TypeHtmlInLine::hiSelect: FDrawFunc = &THtmlDocument::DrawSelect; break;
  case TypeHtmlInLine::hiTextArea: FDrawFunc = &THtmlDocument::DrawTextArea; break;
  case TypeHtmlInLine::hiImg: FDrawFunc = &THtmlDocument::DrawImage; break;
  case TypeHtmlInLine::hiQuorFont: FDrawFunc = &THtmlDocument::DrawGlyph; break;
  default: FDrawFunc = &THtmlDocument::DrawInlineContainer; break;
  }
}

// ---------------------------------------------------------------------------
// State

String THtmlInLine::Value() {
  // A limit of zero or less means none. Otherwise the cut text is made on first reading and kept:
  // "abcdef" with a limit of 4 gives "abcd". Code that changes FValue or FMaxLength must therefore
  // empty FMaxLValue.
  if (FMaxLength <= 0) return FValue;
  if (FMaxLValue.empty() && !FValue.empty()) FMaxLValue = FValue.substr(0, static_cast<size_t>(FMaxLength));
  return FMaxLValue;
}

void THtmlInLine::SetValue(const String& A) {
  // An equal value returns early, so FContentModified is raised by real changes alone. The three
  // setters below follow the same rule.
  if (FInLineType != TypeHtmlInLine::hiInput || A == FValue) return;
  FValue = A;
  FMaxLValue.clear();
  FContentModified = true;
}

// The state of the hosting control counts too, so a node can read as disabled while its own flag
// is false. SetDisabled compares with that flag, not with this result.
bool THtmlInLine::Disabled() const { return FDisabled || (FDocument && !FDocument->FVClEnabled); }

void THtmlInLine::SetDisabled(bool A) {
  if (FInLineType != TypeHtmlInLine::hiInput || A == FDisabled) return;
  FDisabled = A;
  FContentModified = true;
}

void THtmlInLine::SetDown(bool A) {
  if (FInLineType != TypeHtmlInLine::hiInput || A == FDown) return;
  FDown = A;
  FContentModified = true;
}

void THtmlInLine::SetChecked(bool A) {
  if (FInLineType != TypeHtmlInLine::hiInput || A == FChecked) return;
  FChecked = A;
  FContentModified = true;
}

String THtmlInLine::ClearText() {
  switch (FInLineType) {
  case TypeHtmlInLine::hiSpan: {
    String r;
    InlinesHtml::TextesDescendants(this, r);
    return r;
  }
  case TypeHtmlInLine::hiText:
  case TypeHtmlInLine::hiSelect:
  case TypeHtmlInLine::hiOption:
    return FClearText;
  case TypeHtmlInLine::hiTextArea: {
    // The node's own text comes first, then that of its descendants.
    String t = FClearText;
    InlinesHtml::TextesDescendants(this, t);
    String r;
    r.reserve(t.size());
    for (char16_t c : t) {
      // Carriage returns are stored alone and widened on reading: "a\rb" comes out as "a\r\nb".
      r.push_back(c);
      if (c == u'\r') r.push_back(u'\n');
    }
    return r;
  }
  default:
    return {};
  }
}

void THtmlInLine::SetClearText(const String& A) {
  switch (FInLineType) {
  case TypeHtmlInLine::hiSpan:
    // Changes the first direct text child and leaves the rest, while ClearText joins all
    // descendants. A span holding "a" and "b" that is set to "x" reads back as "xb". Without a
    // direct text child nothing changes.
    for (THtmlContent* enfant : FChildNodes) {
      THtmlInLine* i = enfant->AsInLine();
      if (i && i->FInLineType == TypeHtmlInLine::hiText) {
        i->FClearText = A;
        break;
      }
    }
    break;
  case TypeHtmlInLine::hiText:
  case TypeHtmlInLine::hiSelect: {
    String t = A;
    SupprimerCaracteres(t, u"\t\n\r", false);
    FClearText = t;
    break;
  }
  case TypeHtmlInLine::hiInput:
    // For input nodes the text is the value, and this applies to the text kind only; check boxes
    // and the like keep theirs.
    if (FInputAttribute == TypeInputAttribute::iaText) {
      String t = A;
      SupprimerCaracteres(t, u"\t\n\r", true);
      FValue = t;
      // The cut copy belongs to the old value and would otherwise still be returned by Value.
      FMaxLValue.clear();
    }
    break;
  case TypeHtmlInLine::hiTextArea: {
    if (!FDocument) break;
    // Must come before the children are cleared, because it walks them to find what to take out of
    // the document's flat list. That list would otherwise keep pointers to nodes no longer in the
    // tree.
    InlinesHtml::RetirerDescendantsDuDocument(FDocument, this);
    FChildNodes.Clear();
    String t = A;
    // The carriage return is missing from this set on purpose of the format: ClearText turns it
    // into a line end.
    SupprimerCaracteres(t, u"\t\n", true);
    if (!t.empty()) {
      // The area is opened just for this insertion and closed again; an empty text leaves it
      // without a child.
      FState = TypeBlockState::opened;
      if (THtmlInLine* texte = AddInlineChild(TypeHtmlInLine::hiText)) texte->FClearText = t;
      FState = TypeBlockState::closed;
    }
    break;
  }
  default:
    break;
  }
}

// ---------------------------------------------------------------------------
// Glyph

TypeInfoChar THtmlInLine::GetInfoChar(TypeQuorFontState AState) {
  // Outside the normal state the glyph loses its own superposition colour and its background,
  // while code, shape and font colour stay.
  const bool normal = AState == TypeQuorFontState::efsNormal;
  const TypeQuorFontColor marque = normal ? FQuorSupClr : TypeQuorFontColor::fcBaseColor;
  const TVerticalAlignment alignement = DeTypeVAlignment(FVAlign);
  // A named superposition wins over the state text, which is used only when there is none.
  TypeInfoChar r =
      FQuorSuperPos != TypeQuorFontSuperposition::fsNone
          ? TypeInfoChar::CreateFull(FQuorCode, FQuorSuperPos, alignement, marque, TypeQuorFontState::efsNormal)
          : TypeInfoChar::CreateFullSupText(FQuorCode, FQuorStateText, alignement, marque,
                                            TypeQuorFontState::efsNormal);
  // A code of zero means no full-frame glyph, in which case its ratio, colour and outline settings
  // are not used.
  if (FFullFrmQuorCode != 0) {
    auto cadre = TypeFullFrameSuperpositionInfoChar::CreateFFBasic(FFullFrmQuorCode, FFullFrmQuorRatio, FFullFrmQuorClr);
    cadre.Detoure = FFullFrmDetour;
    r.FullFrameSuperpositionInfo = {cadre};
  }
  r.DetourageForce = FQuorDetourForce;
  r.DetourageColor = FQuorDetourColor;
  r.AvecRondBlancDessous = FQuorFontRondBlancEnDessous;
  r.FontColor = FColors[1];
  if (normal) r.BkgColor = FColors[0];
  return r;
}

// ---------------------------------------------------------------------------
// Box

TRect THtmlInLine::GetContentRect(const TRect& AArea, const TPoint& APos) {
  const TSize s = GetBoxSize(AArea, true);
  TRect r;
  r.Left = APos.X + GetPaddingLeft(s.cx);
  r.Top = APos.Y + GetPaddingTop();
  r.Right = r.Left + s.cx - GetPaddingRight(s.cx);
  r.Bottom = r.Top + s.cy - GetPaddingBottom();
  return r;
}

TSize THtmlInLine::GetBoxSize(const TRect& AArea, bool AFill) {
  if (FInLineType != TypeHtmlInLine::hiTextArea) return THtmlContent::GetBoxSize(AArea, AFill);
  // Sizes are reckoned from a capital M in the canvas's current font; without a document or canvas
  // they fall to zero.
  const TSize m = FDocument && FDocument->FCanvas ? FDocument->FCanvas->TextExtent(u"M") : TSize{};
  TSize r;
  // The columns and rows win, then the common size, then 25 by 2 characters. With an M of 8 by 16,
  // 20 columns and 3 rows give 160 by 80, the height including two extra rows; with nothing set
  // the box is 200 by 32. Only the width from the columns is held to the area.
  if (FCols > 0) r.cx = std::min(FCols * m.cx, AArea.Width());
  if (FRows > 0) r.cy = (FRows + 2) * m.cy;
  const TSize commun = THtmlContent::GetBoxSize(AArea, false);
  if (r.cx == 0) r.cx = commun.cx;
  if (r.cy == 0) r.cy = commun.cy;
  if (r.cx == 0) r.cx = 25 * m.cx;
  if (r.cy == 0) r.cy = 2 * m.cy;
  return r;
}

int32_t THtmlInLine::GetLineHeight(int32_t ATextHeight, int32_t ASpacing) {
  // The requested spacing is ignored in a text area.
  if (FInLineType == TypeHtmlInLine::hiTextArea) return ATextHeight;
  return THtmlContent::GetLineHeight(ATextHeight, ASpacing);
}

int32_t THtmlInLine::GetBorderWidth() {
  const int32_t w = THtmlContent::GetBorderWidth();
  // A node in a document has its border held to the document's outline limit; a detached node
  // keeps the full width.
  return FDocument ? std::min(w, FDocument->GetOutlineLimit()) : w;
}

bool THtmlInLine::HasBorders() { return InlinesHtml::PeutAvoirBordure(FInLineType) && THtmlContent::HasBorders(); }

bool THtmlInLine::DrawBordersIfAny(TPoint& APos, int32_t& AMaxX) {
  if (!HasBorders()) return false;
  // The pen moves 2 to the right in measuring as in drawing, so both passes give the same layout;
  // the border itself is painted in one of them.
  if (FDocument) {
    if (FDocument->IsDrawing()) DrawBorders();
    FDocument->SetPenX(APos, APos.X + 2, AMaxX);
  }
  return true;
}

// Builds one rectangle per line so that a border can follow wrapped text, then widens each by
// padding and border. The result tells whether there is anything to frame.
bool THtmlInLine::GetBorderRects(std::vector<TRect>& ARects) {
  ARects.clear();
  // One rectangle per line of the descendants.
  for (THtmlContent* n : DescendantsHtml(this)) {
    const THtmlInLine* i = n->AsInLine();
    if (!(i && i->FInLineType == TypeHtmlInLine::hiBr))
      for (const TRect& r : n->FRects) {
        if (r.IsEmpty()) continue;
        // Compared with the last rectangle alone, which works for pieces that arrive line by line.
        // Two pieces on the same top, from 10 to 40 and from 40 to 70, become one from 10 to 70.
        if (!ARects.empty() && ARects.back().Top == r.Top) {
          ARects.back().Right = std::max(ARects.back().Right, r.Right);
          ARects.back().Bottom = std::max(ARects.back().Bottom, r.Bottom);
        } else {
          ARects.push_back(r);
        }
      }
  }
  // A node whose descendants have no usable rectangles falls back on its own, then on the border
  // rectangle kept from drawing.
  if (ARects.empty()) ARects = FRects;
  if (ARects.empty() && FDrawBorderRect.Height() > 0) ARects.push_back(FDrawBorderRect);
  const int32_t base = FBckUpDrawingRect.Width();
  // Half the border plus one: a border of 3 gives 2, so with a padding of 4 the rectangle grows by
  // 6 on that side.
  const int32_t demi = GetBorderWidth() / 2 + 1;
  const int32_t gauche = GetPaddingLeft(base) + demi, droite = GetPaddingRight(base) + demi;
  const int32_t haut = GetPaddingTop() + demi, bas = GetPaddingBottom() + demi;
  for (TRect& r : ARects) {
    r.Left -= gauche;
    r.Right += droite;
    r.Top -= haut;
    r.Bottom += bas;
  }
  return !ARects.empty();
}

// ---------------------------------------------------------------------------
// Inheritance

void THtmlInLine::InheritStyle() {
  THtmlContent::InheritStyle();
  // A background already set, by the node or by the base method, ends the search.
  if (FColors[0] != clNone) return;
  for (THtmlContent* a = FParent; a; a = a->FParent) {
    // The nearest inline ancestor with a background gives it. The climb stops at the first block,
    // except for glyph nodes, which look through blocks up to the root.
    if (a->IsBlock() && FInLineType != TypeHtmlInLine::hiQuorFont) break;
    if (a->FColors[0] != clNone) {
      FColors[0] = a->FColors[0];
      break;
    }
  }
}

bool THtmlInLine::InheritsFontColor() { return FInLineType != TypeHtmlInLine::hiInput && FInLineType != TypeHtmlInLine::hiTextArea; }

// ---------------------------------------------------------------------------
// Attributes

void THtmlInLine::DecodeAttribute(const String& APropertyName, int32_t AAttributeIndex, StringView AValue) {
  // The base handles the common attributes first; what follows adds the inline ones and may refine
  // its result.
  THtmlContent::DecodeAttribute(APropertyName, AAttributeIndex, AValue);
  if (AAttributeIndex < 0 || AAttributeIndex >= static_cast<int32_t>(HtmlAttributeNames.size())) return;
  const StringView nom = HtmlAttributeNames[static_cast<size_t>(AAttributeIndex)];
  // Run for both href and class, because either may come first. The class gives style and colour,
  // then an address starting with # overrides the colour, so that order has to stay.
  const auto styleLien = [this] {
    AppliquerStyleLien(FUrlType, FftStyles, FColors[1]);
    if (!FURL.empty() && FURL[0] == u'#' && FDocument) FColors[1] = FDocument->GetColorDisabledText();
  };
  if (nom == u"style") {
    if (!InlinesHtml::AccepteStyle(FInLineType)) return;
    // An unknown property is skipped. The value is lowered before decoding, so its letter case
    // does not matter.
    const int32_t propriete = IndiceNomHtml(CssPropertyNames, APropertyName);
    if (propriete >= 0) DecodeStyleProperty(propriete, AnsiLowerCase(AValue));
  } else if (nom == u"href") {
    if (FInLineType != TypeHtmlInLine::hiA) return;
    FURL = DesechapperXml(AValue, false);
    // An empty address leaves the node without link styling.
    if (!FURL.empty()) styleLien();
  } else if (nom == u"class") {
    if (FInLineType != TypeHtmlInLine::hiA) return;
    FUrlType = TypeUrlDeClasse(AValue);
    styleLien();
  } else if (nom == u"type") {
    if (FInLineType != TypeHtmlInLine::hiInput) return;
    const int32_t i = IndiceNomHtml(InputAttributeNames, AValue);
    if (i < 0) return;
    FInputAttribute = TypeInputAttribute(i);
    // Fills in an alignment only where none was chosen, so an explicit one set earlier survives
    // the type attribute.
    if (FHAlign == TypeHAlignment::haInherit) FHAlign = TypeHAlignment::haRight;
  } else if (nom == u"value") {
    FValue = AValue;
    FMaxLValue.clear();
  } else if (nom == u"checked") {
    // Presence alone counts and the value is not read, so checked="false" also checks the box. The
    // same goes for disabled, down and readonly.
    FChecked = true;
  } else if (nom == u"disabled") {
    FDisabled = true;
  } else if (nom == u"down") {
    FDown = true;
  } else if (nom == u"readonly") {
    FReadOnly = true;
  } else if (nom == u"name") {
    FName = AValue;
  } else if (nom == u"rows") {
    FRows = DecodeAbsInteger(AValue);
  } else if (nom == u"cols") {
    FCols = DecodeAbsInteger(AValue);
  } else if (nom == u"maxlength") {
    FMaxLength = DecodeAbsInteger(AValue);
    // A new limit makes the cut copy stale, even though the value itself is the same.
    FMaxLValue.clear();
  } else if (nom == u"size") {
    FInputSize = DecodeAbsInteger(AValue);
  } else if (nom == u"src") {
    if (FInLineType == TypeHtmlInLine::hiImg) DecoderSourceImage(AValue);
  } else if (nom == u"resourceid") {
    FResourceId = AValue;
    ChargerImageRessource();
  } else if (nom == u"quorcode") {
    // The first character of the value is the glyph code and anything after it is ignored; an
    // empty value gives 0.
    FQuorCode = AValue.empty() ? 0 : AValue[0];
  } else if (nom == u"ffquorcode") {
    FFullFrmQuorCode = AValue.empty() ? 0 : AValue[0];
  } else if (nom == u"quorsup") {
    // An unknown name is ignored like any other bad value.
    InlinesHtml::ValeurNommee(AValue, FQuorSuperPos);
  } else if (nom == u"quorsupclr") {
    InlinesHtml::ValeurNommee(AValue, FQuorSupClr);
  } else if (nom == u"ffquorclr") {
    InlinesHtml::ValeurNommee(AValue, FFullFrmQuorClr);
  } else if (nom == u"ffquorratio") {
    InlinesHtml::ValeurNommee(AValue, FFullFrmQuorRatio);
  } else if (nom == u"quorsuptxt") {
    FQuorStateText = AValue;
  } else if (nom == u"quordtrfr") {
    FQuorDetourForce = true;
  } else if (nom == u"quorblcds") {
    FQuorFontRondBlancEnDessous = true;
  } else if (nom == u"ffquordtr") {
    FFullFrmDetour = true;
  } else if (nom == u"quordtrclr") {
    TexteVersCouleur(AValue, FQuorDetourColor, clNone);
  }
}

void THtmlInLine::DecoderSourceImage(StringView ASource) {
  // Both pictures go first, so a source that is refused or cannot be read leaves the node without
  // a picture instead of with the old one.
  FWicImg.reset();
  FBmp.reset();
  String source(ASource);
  // DecoderBase64 fails on line breaks, which long embedded data often contains.
  SupprimerCaracteres(source, u"\r\n", true);
  int32_t genre = -1;
  // The position of the matching prefix is the picture kind, so the order of ImageDataPrefixes and
  // the constants below must agree.
  for (size_t i = 0; i < ImageDataPrefixes.size(); ++i)
    if (StartsStr(ImageDataPrefixes[i], source)) {
      genre = static_cast<int32_t>(i);
      break;
    }
  // Files and addresses are never loaded; only PNG, JPEG, GIF and BMP
  // pictures are read.
  constexpr int32_t cTiff = 3, cBmp = 4;
  // No match leaves -1 and is refused along with the TIFF kind and those after BMP.
  if (genre < 0 || genre == cTiff || genre > cBmp) return;
  TBytes octets;
  if (!InlinesHtml::DecoderBase64(StringView(source).substr(ImageDataPrefixes[static_cast<size_t>(genre)].size()), octets)) return;
  auto image = std::make_unique<TBitmap>();
  // Data that loads but gives a picture without width or height is dropped as well.
  if (!image->ChargerDepuisOctets(octets.data(), octets.size()) || image->Width() <= 0 || image->Height() <= 0)
    return;
  // BMP data becomes a transparent bitmap in FBmp and the other kinds go to FWicImg, so one source
  // fills one of the two.
  if (genre == cBmp) {
    image->SetTransparent(true);
    FBmp = std::move(image);
  } else {
    FWicImg = std::move(image);
  }
}

void THtmlInLine::ChargerImageRessource() {
  FPng = nullptr;
  if (FResourceId.empty()) return;
  try {
    FPng = GetImageCache(FResourceId);
  } catch (const Exception&) {
    // No cache registered: no picture, and the rest of the text still reads.
    FPng = nullptr;
  }
  // For printing, the picture is rendered once onto the window colour and kept as a bitmap of the
  // node's own. FPng is then cleared, which leaves FBmp as the one to draw.
  if (FPng && FDocument && FDocument->FDrawOptions.Contient(TypeDrawOption::doPrintMode)) {
    FBmp = std::make_unique<TBitmap>();
    FPng->InitTransparentBitmap(*FBmp, FDocument->GetColorWindow());
    FPng = nullptr;
  }
}

// ---------------------------------------------------------------------------
// Debug strings

String THtmlInLine::InfosToString() {
  String r = THtmlContent::InfosToString();
  if (!FName.empty()) r += u", name=" + FName;
  if (!FValue.empty()) r += u", value=" + FValue;
  // The checked and disabled states are listed only for the input kinds that can be switched. The
  // disabled value is the node's own flag, without the state of the host.
  if (FInLineType == TypeHtmlInLine::hiInput &&
      (FInputAttribute == TypeInputAttribute::iaCheckbox || FInputAttribute == TypeInputAttribute::iaRadio ||
       FInputAttribute == TypeInputAttribute::iaToggleSwitch))
    r += u", checked=" + IntToStr(FChecked ? 1 : 0) + u", disabled=" + IntToStr(FDisabled ? 1 : 0);
  return r;
}

String THtmlInLine::DebugLine(bool AWithTree) {
  String r = THtmlContent::DebugLine(AWithTree);
  if (!FURL.empty()) r += u" => @" + FURL;
  if (!FClearText.empty()) r += u" " + FClearText;
  return r;
}

} // namespace Quorlin
