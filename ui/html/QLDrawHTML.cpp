// The node model: the tree, what every node turns into pixels (sizes,
// margins, paddings, borders), its colours and its debug strings.
#include "ui/html/QLDrawHTML.h"

#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

namespace NoeudsHtml {

// Keeps the tree of HTML nodes and turns their stored styles into pixels, colours, borders and
// debug text. A parent's child list owns its nodes, while the document's flat list refers to the
// same nodes without owning them. Lengths are stored unzoomed and the size getters apply the
// document's zoom at each call, so changing the zoom needs no rewrite of the tree. The rectangles
// in FRects feed the zone and debug text. Size and colour getters fall back on the stored values
// when a node has no document, but attaching a child requires one.
String Cotes(StringView ANom, int32_t AGauche, int32_t AHaut, int32_t ADroite, int32_t ABas) {
  return Format(u"%s[%d,%d,%d,%d]", {ANom, AGauche, AHaut, ADroite, ABas});
}

// Grows A until it covers B: (0,0,10,10) with (5,-2,20,8) becomes (0,-2,20,10). An empty B at the
// origin would still pull A there, so Reunion and ZoneDe report "nothing" as false, not as an
// empty rectangle.
void Etendre(TRect& A, const TRect& B) {
  A.Left = std::min(A.Left, B.Left);
  A.Top = std::min(A.Top, B.Top);
  A.Right = std::max(A.Right, B.Right);
  A.Bottom = std::max(A.Bottom, B.Bottom);
}

// The union of the rectangles, false when there is none.
bool Reunion(const std::vector<TRect>& ARects, TRect& AResultat) {
  if (ARects.empty()) return false;
  AResultat = ARects.front();
  for (size_t i = 1; i < ARects.size(); ++i) Etendre(AResultat, ARects[i]);
  return true;
}

// A node's own rectangles win; its children are consulted when it has none, one level of recursion
// per such node. AResultat is left untouched when the result is false.
bool ZoneDe(THtmlContent* ANoeud, TRect& AResultat) {
  if (Reunion(ANoeud->FRects, AResultat)) return true;
  bool trouve = false;
  for (THtmlContent* enfant : ANoeud->FChildNodes) {
    TRect r;
    if (!ZoneDe(enfant, r)) continue;
    if (trouve) Etendre(AResultat, r);
    else AResultat = r;
    trouve = true;
  }
  return trouve;
}

} // namespace NoeudsHtml

// ---------------------------------------------------------------------------
// TListeNoeudsHtml

int32_t TListeNoeudsHtml::IndexOf(const THtmlContent* ANoeud) const {
  const auto it = std::find(FNoeuds.begin(), FNoeuds.end(), ANoeud);
  return it == FNoeuds.end() ? -1 : static_cast<int32_t>(it - FNoeuds.begin());
}

void TListeNoeudsHtml::Insert(int32_t AIndex, THtmlContent* ANoeud) {
  // Out-of-range positions are clamped: in a list of three, -5 inserts at the front and 99 at the
  // end.
  const size_t i = std::min(static_cast<size_t>(std::max(AIndex, 0)), FNoeuds.size());
  FNoeuds.insert(FNoeuds.begin() + static_cast<ptrdiff_t>(i), ANoeud);
}

THtmlContent* TListeNoeudsHtml::Extract(THtmlContent* ANoeud) {
  const int32_t i = IndexOf(ANoeud);
  if (i < 0) return nullptr;
  FNoeuds.erase(FNoeuds.begin() + i);
  return ANoeud;
}

void TListeNoeudsHtml::Delete(int32_t AIndex) {
  if (AIndex < 0 || AIndex >= Count()) return;
  THtmlContent* n = FNoeuds[static_cast<size_t>(AIndex)];
  // The node leaves the list before it is freed, so its destructor cannot meet a dead pointer
  // there.
  FNoeuds.erase(FNoeuds.begin() + AIndex);
  if (FProprietaire) delete n;
}

// An absent node gives index -1, which Delete ignores.
void TListeNoeudsHtml::Remove(THtmlContent* ANoeud) { Delete(IndexOf(ANoeud)); }

void TListeNoeudsHtml::Clear() {
  std::vector<THtmlContent*> noeuds;
  // The swap empties the list before the first destructor runs, so code reached from a destructor
  // sees no half-freed list.
  noeuds.swap(FNoeuds);
  if (FProprietaire)
    for (THtmlContent* n : noeuds) delete n;
}

// ---------------------------------------------------------------------------
// Tree

std::vector<THtmlContent*> DescendantsHtml(THtmlContent* ANoeud) {
  std::vector<THtmlContent*> r;
  const auto& enfants = ANoeud->FChildNodes.Vecteur();
  // Children are pushed in reverse so that the first one is on top of the stack. For A holding B
  // and C, followed by D, the result is A, B, C, D.
  std::vector<THtmlContent*> pile(enfants.rbegin(), enfants.rend());
  while (!pile.empty()) {
    THtmlContent* n = pile.back();
    pile.pop_back();
    r.push_back(n);
    pile.insert(pile.end(), n->FChildNodes.Vecteur().rbegin(), n->FChildNodes.Vecteur().rend());
  }
  return r;
}

THtmlContent::THtmlContent() = default;

THtmlContent::~THtmlContent() {
  // The subtree is freed without recursion, however deep the markup nests.
  std::vector<THtmlContent*> aLiberer;
  // Takes over the nodes a list owns, then turns ownership off before Clear, which would otherwise
  // free the nodes just queued. Nodes of a list that does not own them are simply forgotten.
  const auto prendre = [&aLiberer](TListeNoeudsHtml& AListe) {
    if (AListe.OwnsObjects()) aLiberer.insert(aLiberer.end(), AListe.begin(), AListe.end());
    AListe.SetOwnsObjects(false);
    AListe.Clear();
  };
  prendre(FChildNodes);
  while (!aLiberer.empty()) {
    THtmlContent* n = aLiberer.back();
    aLiberer.pop_back();
    // The children are queued before their parent is deleted, so the nested destructor finds an
    // empty list and goes no deeper.
    prendre(n->FChildNodes);
    delete n;
  }
}

void THtmlContent::SetParent(THtmlContent* AParent) {
  FParent = AParent;
  // The remembered block belonged to the old position; clearing it makes ParentBlock walk up from
  // the new parent.
  FParentBlock = nullptr;
  // A node detached with nil keeps the alignments, angle and link it had.
  if (!AParent) return;
  FVAlign = AParent->FVAlign;
  FHAlign = AParent->FHAlign;
  FTextAngle = AParent->FTextAngle;
  FURL = AParent->FURL;
}

THtmlBlock* THtmlContent::ParentBlock() {
  if (FParentBlock) return FParentBlock;
  for (THtmlContent* n = FParent; n; n = n->FParent)
    if (n->IsBlock()) return n->AsBlock();
  // With no block above, the document serves as the block, or nil when the node has none.
  return FDocument;
}

bool THtmlContent::CanAddChild() {
  // A missing document is an error in the caller and throws, whereas a closed node merely answers
  // false.
  if (!FDocument) throw Exception(Res(QLDrawHTML_RS_ErrorDocumentNil));
  return FState == TypeBlockState::opened;
}

void THtmlContent::AttacherEnfant(THtmlContent* AEnfant) {
  // Frees the child if linking or registering it throws before the child list takes it over.
  std::unique_ptr<THtmlContent> garde(AEnfant);
  AEnfant->SetParent(this);
  AEnfant->FDocument = FDocument;
  AEnfant->AssignDrawFunc();
  FDocument->FFlatChildNodes.Add(AEnfant);
  FChildNodes.Add(garde.release());
}

// ---------------------------------------------------------------------------
// Colours

TColor THtmlContent::ColorFont() {
  // The order of the tests sets the priority: disabled document, then selection, then the
  // document's override, then the node's own colour. An override of 0 means none, and clNone falls
  // back on the document's font colour.
  if (!FDocument) return FColors[1];
  if (!FDocument->FVClEnabled) return FDocument->GetColorDisabledText();
  if (FSelected) return clHighlightText;
  TColor c = FDocument->FOverrideFtClr != 0 ? FDocument->FOverrideFtClr : FColors[1];
  if (c == clNone) c = FDocument->FColors[1];
  return FDocument->MapColor(c);
}

TColor THtmlContent::ColorFrame() {
  if (!FDocument) return FColors[2];
  if (!FDocument->FVClEnabled) return FDocument->GetColorNeutral();
  if (FSelected) return clHighlightText;
  return FDocument->MapColor(FColors[2]);
}

// An empty rectangle means that neither the node nor the descendants searched have a rectangle.
TRect THtmlContent::ZoneRect() {
  TRect r;
  return NoeudsHtml::ZoneDe(this, r) ? r : TRect{};
}

String THtmlContent::Title() const { return DesechapperXml(FTitle, true); }

// FTitle holds the encoded form and Title decodes it on reading, so code that uses the field
// directly gets encoded text.
void THtmlContent::SetTitle(const String& A) { FTitle = EncoderAttributHtml(A); }

// ---------------------------------------------------------------------------
// Sizes

int32_t THtmlContent::RealSize(int32_t ASize) {
  if (!FDocument) return ASize;
  // Truncates toward zero: 5 at zoom 1.5 gives 7, and -5 gives -7.
  return EntierTronque(static_cast<double>(FDocument->FZoomFactor) * ASize);
}

int32_t THtmlContent::RealDPISize(int32_t ASize) {
  if (!FDocument || FDocument->FCnvsFontRatio == 1.0f) return RealSize(ASize);
  // Both factors are applied before the single truncation: 5 at zoom 1.5 and ratio 1.25 gives 9,
  // where truncating after the zoom would give 8.
  return EntierTronque(ASize * static_cast<double>(FDocument->FZoomFactor) *
                                         static_cast<double>(FDocument->FCnvsFontRatio));
}

// Pixels win over a percentage, and 0 means not set for both. The percentage is not zoomed, so
// ABase must already be in zoomed pixels: 10 percent of 250 gives 25.
int32_t THtmlContent::SizeOrPercent(int32_t APixels, int32_t APercent, int32_t ABase) {
  if (APixels != 0) return RealSize(APixels);
  if (APercent != 0) return EntierTronque(static_cast<double>(APercent) * ABase / 100.0);
  return 0;
}

int32_t THtmlContent::GetMarginLeft(int32_t ABase) {
  return SizeOrPercent(FMarginPixels[cCoteGauche], FMarginPerCent.Left, ABase);
}
int32_t THtmlContent::GetMarginRight(int32_t ABase) {
  return SizeOrPercent(FMarginPixels[cCoteDroite], FMarginPerCent.Right, ABase);
}
int32_t THtmlContent::GetMarginTop() { return RealSize(FMarginPixels[cCoteHaut]); }
int32_t THtmlContent::GetMarginBottom() { return RealSize(FMarginPixels[cCoteBas]); }

int32_t THtmlContent::GetPaddingLeft(int32_t ABase) {
  return SizeOrPercent(FPaddingPixels[cCoteGauche], FPaddingPerCent.Left, ABase);
}
int32_t THtmlContent::GetPaddingRight(int32_t ABase) {
  return SizeOrPercent(FPaddingPixels[cCoteDroite], FPaddingPerCent.Right, ABase);
}
// Top and bottom paddings are taken as stored, without zoom.
int32_t THtmlContent::GetPaddingTop() { return FPaddingPixels[cCoteHaut]; }
int32_t THtmlContent::GetPaddingBottom() { return FPaddingPixels[cCoteBas]; }

int32_t THtmlContent::GetBorderWidth() {
  // One width stands for all four sides, the widest: borders of 1, 0, 4 and 0 count as 4 before
  // zoom.
  return RealSize(*std::max_element(FBorderPixels.begin(), FBorderPixels.end()));
}

void THtmlContent::SetBorderPixels(int32_t APixels) { RemplirCotesPixels(FBorderPixels, APixels); }

bool THtmlContent::HasBorders() { return !CotesNuls(FBorderPixels); }

int32_t THtmlContent::LostBottom() { return GetPaddingBottom() + GetBorderWidth() + GetMarginBottom(); }

// A pixel size is zoomed and capped to the area. A percentage width is taken from the area, so 50
// percent of 301 gives 150, but a percentage height comes from the declared height of
// FRelativeHCHeight, whatever the area. Without AFill, a dimension left at 0 means that nothing
// fixed it.
TSize THtmlContent::GetBoxSize(const TRect& AArea, bool AFill) {
  TSize r;
  const int32_t largeur = AArea.Width();
  const int32_t hauteur = AArea.Height();
  if (FWidth > 0)
    r.cx = std::min(RealSize(FWidth), largeur);
  else if (FWidthPerCent > 0)
    r.cx = EntierTronque(FWidthPerCent / 100.0 * largeur);
  if (FHeight > 0)
    r.cy = std::min(RealSize(FHeight), hauteur);
  else if (FRelativeHCHeight)
    r.cy = EntierTronque(FHeightPerCent / 100.0 * RealSize(FRelativeHCHeight->FHeight));
  else if (AFill)
    r.cy = hauteur;
  if (r.cx < 0) r.cx = 0;
  if (r.cx == 0 && AFill) r.cx = largeur;
  return r;
}

// Pixels win over a percentage, and a percentage over a factor. The percentage applies to the text
// height alone, the factor to text plus spacing: for text 16 and spacing 6, 150 percent gives 24
// but a factor of 1.5 gives 33.
int32_t THtmlContent::GetLineHeight(int32_t ATextHeight, int32_t ASpacing) {
  for (THtmlContent* n = this; n; n = n->FParent) {
    if (!n->IsBlock()) continue;
    if (n->FLineHeight != 0) return RealSize(n->FLineHeight);
    if (n->FLineHPerCent != 0)
      return EntierTronque(static_cast<double>(ATextHeight) * n->FLineHPerCent / 100.0);
    if (n->FLineHFactor != 0) return EntierTronque(n->FLineHFactor * (ATextHeight + ASpacing));
    // The nearest block decides alone; a line height set on a block further out has no effect
    // here.
    break;
  }
  return ATextHeight + ASpacing;
}

bool THtmlContent::IsHAligned() const {
  return FHAlign != TypeHAlignment::haLeft && FHAlign != TypeHAlignment::haInherit;
}

// Hidden overflow clips when a height limits the box, and not in print mode, where the content is
// left whole.
bool THtmlContent::IsClipped() {
  return FOverflowAttribute == TypeOverflowAttribute::oaHidden && (FHeight > 0 || FRelativeHCHeight) &&
         !(FDocument && FDocument->FDrawOptions.Contient(TypeDrawOption::doPrintMode));
}

// ---------------------------------------------------------------------------
// Borders

void THtmlContent::DrawBorders() {
  if (!FDocument || !FDocument->FCanvas) return;
  std::vector<TRect> rects;
  if (!GetBorderRects(rects)) return;
  TCanvas& c = *FDocument->FCanvas;
  c.Brush()->SetStyle(bsClear);
  if (!CotesNuls(FBorderPixels)) {
    // Four identical sides are drawn as one shape, the path that honours the corner radius; sides
    // that differ are drawn as separate straight lines.
    const bool identiques = CotesIdentiques(FBorderPixels, FBorderColors, FBorderStyles);
    for (const TRect& r : rects) {
      if (identiques) {
        c.Pen()->SetColor(FBorderColors[0]);
        c.Pen()->SetWidth(RealSize(FBorderPixels[0]));
        c.Pen()->SetStyle(FBorderStyles[0]);
        if (FBorderRadius != 0) FDocument->RoundRectangle(r, FBorderRadius);
        else FDocument->Rectangle(r);
        continue;
      }
      // Right and Bottom lie just outside the rectangle, so the lines are drawn one pixel inside:
      // a right edge of 100 is drawn at x = 99.
      const TRect b{r.Left, r.Top, r.Right - 1, r.Bottom - 1};
      const struct {
        size_t Cote;
        TPoint De, A;
      } cotes[] = {{cCoteGauche, {b.Left, b.Top}, {b.Left, b.Bottom}},
                   {cCoteHaut, {b.Left, b.Top}, {b.Right, b.Top}},
                   {cCoteDroite, {b.Right, b.Bottom}, {b.Right, b.Top}},
                   {cCoteBas, {b.Right, b.Bottom}, {b.Left, b.Bottom}}};
      for (const auto& cote : cotes) {
        // An absent side must be skipped, since a pen of width zero can still leave a one-pixel
        // line.
        if (FBorderPixels[cote.Cote] == 0) continue;
        c.Pen()->SetColor(FBorderColors[cote.Cote]);
        c.Pen()->SetWidth(RealSize(FBorderPixels[cote.Cote]));
        c.Pen()->SetStyle(FBorderStyles[cote.Cote]);
        FDocument->Line(cote.De, cote.A);
      }
    }
  }
  // The first entry of the outline arrays serves all four sides, and style, width and colour must
  // all be set for anything to be drawn.
  if (FOutlineStyles[0] != psClear && FOutlinePixels[0] != 0 && FOutlineColors[0] != clNone) {
    c.Pen()->SetColor(FOutlineColors[0]);
    c.Pen()->SetWidth(RealSize(FOutlinePixels[0]));
    c.Pen()->SetStyle(FOutlineStyles[0]);
    const int32_t demi = FOutlinePixels[0] / 2;
    for (TRect r : rects) {
      r.Inflate(demi, demi);
      FDocument->Rectangle(r);
    }
  }
}

// ---------------------------------------------------------------------------
// Debug strings

String THtmlContent::GetDepth() {
  // The path is gathered from the node up, then written from the root down, three more spaces per
  // level. The text ends with a new line already indented for what follows: under two levels, six
  // spaces.
  std::vector<THtmlContent*> chemin;
  for (THtmlContent* n = this; n; n = n->FParent) chemin.push_back(n);
  String r;
  int32_t profondeur = 0;
  for (auto it = chemin.rbegin(); it != chemin.rend(); ++it, ++profondeur) {
    if (profondeur > 0) r += u"\r\n";
    r += StringOfChar(u' ', 3 * profondeur) + u"<" + (*it)->TypeToString() + u">";
  }
  return r + u"\r\n" + StringOfChar(u' ', 3 * profondeur);
}

String THtmlContent::DebugLine(bool AWithTree) {
  String r = AWithTree ? GetDepth() + u" " : String();
  if (!FId.empty()) r += u" " + Format(u"ID: %s ", {FId});
  // FFullyVisible starts out false, so a node for which it was not yet set is marked as well.
  if (!FFullyVisible) r += u" OVERFLW!";
  if (FOverflowAttribute == TypeOverflowAttribute::oaHidden) r += u" Overflow: hidden";
  return r;
}

String THtmlContent::InfosToString() {
  std::vector<String> items;
  if (!FftName.empty() || FftSize != 0) items.push_back(Format(u"[%s %d]", {FftName, FftSize}));
  if (!FftStyles.EstVide()) items.push_back(StyleFonteHtml(FftStyles));
  const struct {
    size_t Case;
    const char16_t* Nom;
  } couleurs[] = {{0, u"Bkg"}, {2, u"Bordr"}, {1, u"FtClr"}};
  for (const auto& c : couleurs) {
    const TColor v = FColors[c.Case];
    // Colours that are unset or equal to the document's are left out, which keeps the line to what
    // the node changes.
    if (v == clNone || (FDocument && FDocument->FColors[c.Case] == v)) continue;
    items.push_back(Format(u"%s %s", {String(c.Nom), CouleurVersTexteHtml(v)}));
  }
  if (FWidth > 0) items.push_back(Format(u"width:%d", {FWidth}));
  if (FWidthPerCent > 0) items.push_back(Format(u"width:%d%%", {FWidthPerCent}));
  // The arrays are stored top, right, bottom, left but printed left, top, right, bottom: {1,2,3,4}
  // shows as [4,1,2,3].
  const struct {
    const char16_t* Nom;
    const TBorderPixels* Pixels;
  } pixels[] = {{u"BordPx", &FBorderPixels}, {u"MargPx", &FMarginPixels}, {u"PaddPx", &FPaddingPixels}};
  for (const auto& p : pixels)
    if (!CotesNuls(*p.Pixels))
      items.push_back(NoeudsHtml::Cotes(p.Nom, (*p.Pixels)[cCoteGauche], (*p.Pixels)[cCoteHaut], (*p.Pixels)[cCoteDroite], (*p.Pixels)[cCoteBas]));
  const struct {
    const char16_t* Nom;
    const TRect* R;
  } pourcents[] = {{u"Marg%", &FMarginPerCent}, {u"Padd%", &FPaddingPerCent}};
  for (const auto& p : pourcents)
    if (*p.R != TRect{}) items.push_back(NoeudsHtml::Cotes(p.Nom, p.R->Left, p.R->Top, p.R->Right, p.R->Bottom));
  // A node spread over several rectangles shows its first one here; ZoneRect gives the union.
  if (!FRects.empty())
    items.push_back(NoeudsHtml::Cotes(u"DrawRect", FRects[0].Left, FRects[0].Top, FRects[0].Right, FRects[0].Bottom));
  if (IsHAligned()) items.push_back(u"align: " + String(HAlignmentNames[static_cast<size_t>(FHAlign)]));
  String r;
  for (size_t i = 0; i < items.size(); ++i) {
    if (i > 0) r += u", ";
    r += items[i];
  }
  return r;
}

} // namespace Quorlin
