// Layout and drawing of the block kinds: paragraphs and divisions,
// headings, lists and their markers, block quotes, field sets with their
// legend, table captions and tables.  Every position is computed in both
// kinds of pass; painting happens only while drawing.
#include "ui/html/QLDrawHTML.h"

#include "foundation/Numerotation.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDraw6Etats.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Quorlin {

namespace QLDrawHTMLBlocsDessin {

// The state a list gives its items; a nested list keeps its own and the
// outer list finds its own again when the nested one ends.
struct TEtatListe {
  // True makes DrawListItem count and write a number; false makes it draw a bullet.
  bool OlSequence;
  int32_t LiCounter;
  // Distance from an item's content edge to its marker column. DrawList computes it once, so the
  // texts of one list line up.
  int32_t LiLeftSpace;
  // The list whose FUlAttribute picks the bullet in DrawListItem.
  THtmlBlock* CurrentUlOl;
};

// The number of an item written as its list numbers it, without the full
// stop; letters and Roman numerals in upper case.
String NumeroEnTexte(int32_t ANumero, TypeOlAttribute AType) {
  // Both letter cases share one conversion here. DrawListItem lowers or raises the finished mark
  // afterwards.
  switch (AType) {
  case TypeOlAttribute::ABCUpper:
  case TypeOlAttribute::ABCLower: return TNumerotation::IntToTypeNumerotation(ANumero, TypeNumerotation::nABC);
  case TypeOlAttribute::RomanUpper:
  case TypeOlAttribute::RomanLower: return TNumerotation::IntToTypeNumerotation(ANumero, TypeNumerotation::NRoman);
  default: return IntToStr(ANumero);
  }
}

// What the widest X of a box grows from: the area, its right edge brought
// in to the box's own when the box has a width of its own, so that only what
// the box keeps right of its content counts, not the free space beside it.
TRect CadreBoite(THtmlBlock* AHB, const TRect& AArea, const TRect& AContenu) {
  // With an area ending at 500, content ending at 300, padding 10, border 1 and margin 5, the
  // right edge becomes 316. A width of zero or less leaves the area as it is.
  TRect r = AArea;
  const int32_t largeur = AHB->GetBoxSize(AArea, false).cx;
  if (largeur > 0)
    r.Right = std::min(AArea.Right, AContenu.Right + AHB->GetPaddingRight(largeur) + AHB->GetBorderWidth() +
                                        AHB->GetMarginRight(largeur));
  return r;
}

// The first text inline below the node, in document order, that was drawn.
THtmlInLine* PremierTexteAvecRects(THtmlContent* ANoeud) {
  // The children go in reversed, so the first child lies on top of the stack and is popped first.
  std::vector<THtmlContent*> aVoir(ANoeud->FChildNodes.Vecteur().rbegin(), ANoeud->FChildNodes.Vecteur().rend());
  while (!aVoir.empty()) {
    THtmlContent* n = aVoir.back();
    aVoir.pop_back();
    if (THtmlInLine* i = n->AsInLine())
      if (i->FInLineType == TypeHtmlInLine::hiText && !i->FRects.empty()) return i;
    // The children of the popped node land above its waiting siblings, so a whole subtree is
    // searched before the next sibling. This keeps document order without recursion.
    aVoir.insert(aVoir.end(), n->FChildNodes.Vecteur().rbegin(), n->FChildNodes.Vecteur().rend());
  }
  return nullptr;
}

} // namespace QLDrawHTMLBlocsDessin

using namespace QLDrawHTMLBlocsDessin;

// Paragraphs open and close with ParagraphBreak, while divisions end a line only where one is in
// use. False tells the caller that the pass stopped in this block, in which case the closing break
// is skipped.
bool THtmlDocument::DrawDivP(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const bool paragraphe = AHB->FBlockType == TypeHtmlBlock::hbP;
  if (paragraphe) {
    if (!ParagraphBreak(AHB, true, ARect, ACurrentPos, AMaxXPos)) return false;
  } else {
    if (!EndLineIfUsed(ARect, ACurrentPos, AMaxXPos)) return false;
    BeginBlockRects(AHB, ARect, ACurrentPos);
  }
  // Cleared before the children are placed, so text that came before this division cannot cause a
  // line end after it.
  FTextHappened = false;
  const TRect contenu = AHB->GetContentRect(ARect, ACurrentPos);
  // The room is tested before any child is placed, counting the block's own height and what it
  // loses at the bottom.
  if (CheckBottom(contenu.Top, contenu.Top + AHB->FHeight + AHB->LostBottom(), ARect)) return false;

  ACurrentPos = contenu.TopLeft();
  // The children widen this local value first. AMaxXPos is raised from it afterwards through
  // CadreBoite, so that the box's right padding, border and margin can be taken into account.
  int32_t maxX = ARect.Left;
  const bool fond = NeedsBackground(AHB);
  AHB->ClearLinesInfo();
  bool resultat = DrawChildren(AHB, contenu, ACurrentPos, maxX);
  if (resultat) {
    GrowMaxX(CadreBoite(AHB, ARect, contenu), contenu, maxX, AMaxXPos);
    // A pen that has not gone past the content's left edge returns to the outer edge. With the
    // area at 10 and the content at 20, a pen at 20 goes back to 10.
    if (ACurrentPos.X <= contenu.Left) ACurrentPos.X = ARect.Left;
    if (paragraphe)
      resultat = ParagraphBreak(AHB, false, contenu, ACurrentPos, AMaxXPos);
    else if (FTextHappened)
      resultat = EndLineInBlock(AHB, contenu, ACurrentPos, AMaxXPos);
  }
  // Also runs when the children stopped early. It comes after them because the final pen position
  // is what tells how far down the block reaches.
  EndBlockRects(AHB, ARect, contenu, ACurrentPos, AMaxXPos);
  if (fond) PaintBackground(AHB, contenu, 0);
  AHB->DrawBordersIfAny(ACurrentPos, AMaxXPos);
  return resultat;
}

// Unlike DrawDivP, this makes no room test of its own and lets the children raise AMaxXPos
// directly.
bool THtmlDocument::DrawHeading(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  // A heading always starts after a line break, even at the left edge.
  if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
  BeginBlockRects(AHB, ARect, ACurrentPos);
  const TRect contenu = AHB->GetContentRect(ARect, ACurrentPos);
  ACurrentPos = contenu.TopLeft();
  const bool fond = NeedsBackground(AHB);
  AHB->ClearLinesInfo();
  // The closing line break is skipped when the children fail, so the pen stays where they stopped.
  const bool resultat =
      DrawChildren(AHB, contenu, ACurrentPos, AMaxXPos) && NewLine(contenu, ACurrentPos, AMaxXPos);
  EndBlockRects(AHB, ARect, contenu, ACurrentPos, AMaxXPos);
  if (fond) PaintBackground(AHB, contenu, 0);
  AHB->DrawBordersIfAny(ACurrentPos, AMaxXPos);
  return resultat;
}

// Sets up the numbering and marker space that DrawListItem reads while the children are drawn,
// then gives the enclosing list its own values back.
bool THtmlDocument::DrawList(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  ++FLiIndent;
  if (!EndLineIfUsed(ARect, ACurrentPos, AMaxXPos)) return false;
  BeginBlockRects(AHB, ARect, ACurrentPos);

  // Must be copied before the assignments below overwrite the four fields, because a nested list
  // works in the same document fields as its outer list.
  const TEtatListe englobante{FOlSequence, FLiCounter, FLiLeftSpace, FCurrentUlOl};
  // Called on both ways out after this point, the refusal for lack of room and the normal end. A
  // new return placed in between needs it too.
  auto restaurer = [&] {
    FOlSequence = englobante.OlSequence;
    FLiCounter = englobante.LiCounter;
    FLiLeftSpace = englobante.LiLeftSpace;
    FCurrentUlOl = englobante.CurrentUlOl;
  };
  FOlSequence = AHB->FBlockType == TypeHtmlBlock::hbOl;
  // DrawListItem adds one before it reads the counter, so the first item gets number 1.
  FLiCounter = 0;
  FCurrentUlOl = AHB;
  if (FOlSequence) {
    // Room for the widest number, measured in the list's own font.
    int32_t n = 0;
    // Direct items alone are counted. Those of a nested list belong to that list's own numbering.
    for (THtmlContent* enfant : AHB->FChildNodes)
      if (TestBlockType(enfant, {TypeHtmlBlock::hbLi})) ++n;
    const TypeOlAttribute type = AHB->FOlAttribute;
    int32_t largeur = FCanvas->TextWidth(NumeroEnTexte(n, type));
    // The last Roman numeral need not be the widest: a list of ten ends in X, yet its eighth item
    // is VIII. Doubling leaves room for such longer numerals.
    if (type == TypeOlAttribute::RomanUpper || type == TypeOlAttribute::RomanLower) largeur *= 2;
    // A last number 14 wide reserves 21, and a Roman one 42 because of the doubling above.
    FLiLeftSpace = static_cast<int32_t>(std::trunc(largeur * 1.5));
  } else
    FLiLeftSpace = AjusterParite(FDefaultCharHeight / 3, true);

  TRect contenu = AHB->GetContentRect(ARect, ACurrentPos);
  // A list without a height of its own still asks for one line.
  if (CheckBottom(contenu.Top, contenu.Top + std::max(AHB->FHeight, LineHeight()) + AHB->LostBottom(), ARect)) {
    restaurer();
    return false;
  }
  // The indent is applied to the left edge alone, so the right edge of the items stays that of the
  // list's content.
  contenu.Left += FDefaultCharHeight;
  ACurrentPos = contenu.TopLeft();
  const bool fond = NeedsBackground(AHB);
  AHB->ClearLinesInfo();
  const bool resultat = DrawChildren(AHB, contenu, ACurrentPos, AMaxXPos);
  EndBlockRects(AHB, ARect, contenu, ACurrentPos, AMaxXPos);
  if (fond) PaintBackground(AHB, contenu, 0);
  AHB->DrawBordersIfAny(ACurrentPos, AMaxXPos);
  --FLiIndent;
  restaurer();
  return resultat;
}

// Places the item's content first and its mark second, working from the list state that DrawList
// has set. FLiLeftSpace, FLiCounter and FCurrentUlOl must therefore belong to the list that holds
// this item.
bool THtmlDocument::DrawListItem(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  const TRect contenu = AHB->GetContentRect(ARect, ACurrentPos);
  if (CheckBottom(contenu.Top, contenu.Top + LineHeight(), ARect)) return false;

  // The same formula as the marker space of a bulleted list in DrawList. A bullet therefore starts
  // exactly at the content's left edge, and the text begins one gap after it.
  const int32_t ecart = AjusterParite(FDefaultCharHeight / 3, true);
  int32_t m = contenu.Left + FLiLeftSpace;
  // With content at 20, a marker space of 21 and a gap of 5, a numbered item has its mark end at
  // 46 and its text start at 51.
  if (FOlSequence) {
    m += ecart;
    // Counted after the room test above, so an item refused there takes no number in this pass.
    ++FLiCounter;
  }
  // Nested lists count in the same field while the children are drawn; the local copy holds this
  // item's number for the mark.
  const int32_t numero = FLiCounter;
  TRect texte = contenu;
  texte.Left = m + ecart;
  ACurrentPos = texte.TopLeft();
  // One line high for now. The bottom edge is corrected once the children have been placed.
  AHB->FRects = {TRect{texte.Left, contenu.Top, texte.Right, contenu.Top + LineHeight()}};
  AHB->ClearLinesInfo();

  bool resultat = DrawChildren(AHB, texte, ACurrentPos, AMaxXPos);
  if (resultat) {
    // An empty item still takes a line; an item ending in a nested list
    // does not add one.
    THtmlContent* dernier = AHB->FChildNodes.Last();
    if (!dernier) {
      if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
    } else if (!TestBlockType(dernier, {TypeHtmlBlock::hbUl, TypeHtmlBlock::hbOl}) &&
               ACurrentPos.X != texte.Left) {
      if (!NewLine(ARect, ACurrentPos, AMaxXPos)) return false;
    }
  }
  AHB->FRects[0].Bottom = ACurrentPos.Y;

  // The mark is drawn even if the children stopped early, because the item has begun here. The
  // failure is returned only after that.
  if (IsDrawing()) {
    if (FOlSequence) {
      const TypeOlAttribute type = AHB->FOlAttribute;
      // Number 4 in lower-case Roman style is built as "IV." and then lowered to "iv."; for plain
      // digits the change of case has no effect.
      String marque = Format(u"%s.", {NumeroEnTexte(numero, type)});
      if (type == TypeOlAttribute::ABCLower || type == TypeOlAttribute::RomanLower)
        marque = AnsiLowerCase(marque);
      else
        marque = AnsiUpperCase(marque);
      DrawMarkerText(m, contenu.Top, marque);
    } else {
      // The style of the first drawn text must be applied before LineHeight is read, so that the
      // bullet is centred on that text's line and not on the list's default one.
      if (THtmlInLine* premier = PremierTexteAvecRects(AHB)) ApplyNodeStyle(premier);
      const int32_t hauteurLigne = LineHeight();
      // Centres the bullet in the line: a line of 20 and a bullet of 5 put its top 7 below the
      // content's top.
      const int32_t y = contenu.Top + (hauteurLigne - ecart) / 2;
      TCanvas& canvas = *FCanvas;
      const TColor pinceauAvant = canvas.Brush()->Color();
      const TColor couleur = AHB->ColorFont() == clNone ? EchelleGris[8] : AHB->ColorFont();
      canvas.Brush()->SetColor(couleur);
      canvas.Pen()->SetWidth(AHB->RealDPISize(1));
      canvas.Pen()->SetColor(couleur);
      TypeUlAttribute puce = FCurrentUlOl ? FCurrentUlOl->FUlAttribute : TypeUlAttribute::ulNone;
      // Without a style of its own the list takes one by depth: depth 1 gives value 0, depth 5
      // gives 4 and depth 6 starts again at 0. Adding 5 before the second remainder keeps the
      // result from being negative.
      if (puce == TypeUlAttribute::ulNone) puce = static_cast<TypeUlAttribute>(((FLiIndent - 1) % 5 + 5) % 5);
      const TRect carre{m - ecart, y, m, y + ecart};
      switch (puce) {
      case TypeUlAttribute::Square: canvas.Rectangle(carre); break;
      case TypeUlAttribute::Circle:
        canvas.Brush()->SetStyle(bsClear);
        Ellipse(carre, 0);
        break;
      case TypeUlAttribute::Dash:
        DessinerSymbole(canvas, m - ecart, contenu.Top + hauteurLigne / 2, ecart, SymboleLigne, clBlack, clWhite);
        break;
      case TypeUlAttribute::Arrow:
        DessinerSymbole(canvas, m - FDefaultCharHeight / 2, contenu.Top + hauteurLigne / 4, hauteurLigne / 2,
                        SymboleFleche, clBlack, clWhite);
        break;
      default: Ellipse(carre, 0); break;
      }
      canvas.Brush()->SetColor(pinceauAvant);
    }
  }
  if (!resultat) return false;

  // The margin below the item has to fit as well; otherwise the item reports failure although its
  // content is already placed.
  if (CheckBottom(ACurrentPos.Y, ACurrentPos.Y + AHB->GetMarginBottom(), ARect)) return false;
  ACurrentPos.Y += AHB->GetMarginBottom();
  ACurrentPos.X = ARect.Left;
  return true;
}

// AX is the right edge, so marks of different lengths end in the same column: a mark 18 wide with
// AX at 46 runs from 28 to 46.
void THtmlDocument::DrawMarkerText(int32_t AX, int32_t AY, const String& AText) {
  const TSize etendue = FCanvas->TextExtent(AText);
  TRect r{AX - etendue.cx, AY, AX, AY + etendue.cy};
  FCanvas->DrawText(AText, r, DT_RIGHT | DT_NOPREFIX);
}

bool THtmlDocument::DrawBlockquote(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  if (!ParagraphBreak(AHB, true, ARect, ACurrentPos, AMaxXPos)) return false;
  // The indent follows the line height in force here and is used on both sides.
  const int32_t retrait = 3 * LineHeight();
  SetPenX(ACurrentPos, ARect.Left + retrait, AMaxXPos);
  int32_t maxX = ACurrentPos.X;
  const TSize boite = AHB->GetBoxSize(ARect, true);
  // With the area at 0, a line height of 20 and a box 500 wide, the content runs from 60 to 440.
  // The right edge is reckoned from the area, not from the pen, which has already moved in.
  const TRect contenu{ACurrentPos.X, ACurrentPos.Y, ARect.Left + boite.cx - retrait, ACurrentPos.Y + boite.cy};
  const bool fond = NeedsBackground(AHB);
  AHB->ClearLinesInfo();
  const bool resultat =
      DrawChildren(AHB, contenu, ACurrentPos, maxX) && ParagraphBreak(AHB, false, ARect, ACurrentPos, AMaxXPos);
  // The box ends its indent right of the content.
  GrowMaxX(TRect{ARect.Left, ARect.Top, std::min(ARect.Right, ARect.Left + boite.cx), ARect.Bottom}, contenu, maxX,
           AMaxXPos);
  EndBlockRects(AHB, ARect, contenu, ACurrentPos, AMaxXPos);
  if (fond) PaintBackground(AHB, contenu, 0);
  AHB->DrawBordersIfAny(ACurrentPos, AMaxXPos);
  return resultat;
}

// The legend is measured first, because its height decides where the frame and the content begin.
// It is drawn last, when the content and the background are done.
bool THtmlDocument::DrawFieldSet(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  if (!EndLineIfUsed(ARect, ACurrentPos, AMaxXPos)) return false;
  BeginBlockRects(AHB, ARect, ACurrentPos);
  THtmlBlock* legende = nullptr;
  // A legend counts as such only if it is the first child; in a later place it goes through the
  // loop like other nodes.
  if (THtmlContent* premier = AHB->FChildNodes.First())
    if (TestBlockType(premier, {TypeHtmlBlock::hbLegend})) legende = premier->AsBlock();
  const TypeDrawOptions options = FDrawOptions;
  int32_t maxX = ARect.Left;
  TRect contenu = AHB->GetContentRect(ARect, ACurrentPos);
  // Relies on BeginBlockRects having filled at least two entries. This one is the frame, and its
  // top is kept because it is moved below.
  const int32_t hautBordure = AHB->FRects[1].Top;
  int32_t h = 0;
  TRect rectLegende;

  if (legende) {
    rectLegende = TRect{contenu.Left + FButtonSpace, ACurrentPos.Y, contenu.Right - FButtonSpace, ARect.Bottom};
    TPoint posLegende = rectLegende.TopLeft();
    // Starts from zero to receive the legend's own right edge. The value then carries over to the
    // children, so a legend wider than the content still widens the box.
    maxX = 0;
    // The legend is laid out without painting and in one piece; the saved options are put back
    // straight after, before the result is looked at.
    FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
    FDrawOptions.Exclure(TypeDrawOption::doMultiPages);
    const bool place = DrawDivP(legende, rectLegende, posLegende, maxX);
    FDrawOptions = options;
    if (!place) {
      PageBreak(ACurrentPos.Y);
      return false;
    }
    rectLegende.Right = maxX;
    rectLegende.Bottom = posLegende.Y;
    h = rectLegende.Height();
    // The frame passes through the middle of the legend.
    AHB->FRects[1].Top = hautBordure + h - h / 2;
    // The content goes down by the whole legend, the frame by the rounded-up half only: for a
    // legend 15 high, 15 and 8.
    contenu.Top += h;
  }
  const int32_t y = hautBordure + h;
  if (CheckBottom(y, y + AHB->FHeight + AHB->LostBottom(), ARect)) return false;

  ACurrentPos = contenu.TopLeft();
  const bool fond = NeedsBackground(AHB);
  AHB->ClearLinesInfo();
  const int32_t premierEnfant = legende ? 1 : 0;
  bool resultat = true;
  // A copy, so the loop does not depend on the child list staying the same while nodes are drawn.
  const std::vector<THtmlContent*> enfants = AHB->FChildNodes.Vecteur();
  for (size_t i = static_cast<size_t>(premierEnfant); i < enfants.size(); ++i) {
    resultat = DrawNode(enfants[i], contenu, ACurrentPos, maxX, false);
    GrowMaxX(CadreBoite(AHB, ARect, contenu), contenu, maxX, AMaxXPos);
    if (!resultat) FDrawOptions = options;
  }
  if (resultat) {
    if (ACurrentPos.X <= contenu.Left) ACurrentPos.X = ARect.Left;
    resultat = EndLineInBlock(AHB, contenu, ACurrentPos, AMaxXPos);
  }
  EndBlockRects(AHB, ARect, contenu, ACurrentPos, AMaxXPos);
  if (fond) PaintBackground(AHB, contenu, premierEnfant);

  if (IsDrawing()) {
    if (legende) {
      // A fresh pen and the narrowed rectangle from the measuring pass make the drawn legend land
      // where room was kept for it.
      TPoint posLegende = rectLegende.TopLeft();
      int32_t maxLegende = 0;
      DrawDivP(legende, rectLegende, posLegende, maxLegende);
      // The margins are taken off on both sides, so the recorded rectangle is the legend's box
      // alone.
      legende->FRects = {TRect{rectLegende.Left + legende->GetMarginLeft(ARect.Width()), rectLegende.Top,
                               maxLegende - legende->GetMarginRight(ARect.Width()), posLegende.Y}};
    }
    AHB->DrawBorders();
  }
  return resultat;
}

// The area serves as content rectangle too, and a closing line end is made only if text was
// placed.
bool THtmlDocument::DrawCaption(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  FTextHappened = false;
  BeginBlockRects(AHB, ARect, ACurrentPos);
  AHB->ClearLinesInfo();
  bool resultat = DrawChildren(AHB, ARect, ACurrentPos, AMaxXPos);
  if (resultat && FTextHappened) resultat = EndLineInBlock(AHB, ARect, ACurrentPos, AMaxXPos);
  EndBlockRects(AHB, ARect, ARect, ACurrentPos, AMaxXPos);
  return resultat;
}

bool THtmlDocument::DrawTable(THtmlBlock* AHB, const TRect& ARect, TPoint& ACurrentPos, int32_t& AMaxXPos) {
  if (!EndLineIfUsed(ARect, ACurrentPos, AMaxXPos)) return false;
  AHB->ClearLinesInfo();
  const TRect contenu = AHB->GetContentRect(ARect, ACurrentPos);
  ACurrentPos = contenu.TopLeft();
  // The grid is created once and stays with the block, so what the measuring pass found is still
  // there when drawing.
  if (!AHB->FTM) AHB->FTM = std::make_unique<TTableManager>(AHB);
  TTableManager& grille = *AHB->FTM;
  grille.Canvas = FCanvas;

  bool resultat;
  if (!IsDrawing())
    resultat = grille.Measure(contenu, ACurrentPos);
  else {
    // Drawing in an area other than the measured one needs new measures first. They run on a copy
    // of the pen, so the drawing still starts at the content's corner.
    if (grille.AreaChanged(contenu)) {
      TPoint posMesure = ACurrentPos;
      FDrawOptions.Inclure(TypeDrawOption::doCalcSize);
      try {
        grille.Measure(contenu, posMesure);
      } catch (...) {
        // An exception must not leave the document in measuring mode, or later passes would no
        // longer paint.
        FDrawOptions.Exclure(TypeDrawOption::doCalcSize);
        throw;
      }
      FDrawOptions.Exclure(TypeDrawOption::doCalcSize);
    }
    resultat = grille.Draw(contenu, ACurrentPos);
  }
  if (resultat) grille.EndTable(ACurrentPos);
  // A table without a row holds nothing to place: the content after it is
  // laid out all the same.
  if (grille.MaxRows == 0) resultat = true;

  // FRects takes the final width and FCalcRects the original one; the two share their other edges.
  AHB->FRects = {TRect{contenu.Left, contenu.Top, contenu.Left + grille.WidthFinal, ACurrentPos.Y}};
  AHB->FCalcRects = {TRect{contenu.Left, contenu.Top, contenu.Left + grille.WidthOrigine, ACurrentPos.Y}};
  ACurrentPos.X = ARect.Left;
  // While measuring, an expanded table reports its original width: with 250 originally and 600
  // after expansion, the container hears of 250 when measuring and 600 when drawing.
  const bool etendue = !IsDrawing() && grille.Layout == TTableManager::TypeTableLayout::tlExpanded;
  GrowMaxX(CadreBoite(AHB, ARect, contenu), contenu, contenu.Left + (etendue ? grille.WidthOrigine : grille.WidthFinal), AMaxXPos);
  return resultat;
}

} // namespace Quorlin
