#include "ui/html/QLHTMLViewerTexte.h"

#include <algorithm>

namespace Quorlin {

namespace {

bool ContientRect(const TListTxtInfo& AListe, const TRect& ARect) {
  return std::any_of(AListe.begin(), AListe.end(), [&](const TRectTextInfo& i) { return i.FTxtRect == ARect; });
}

} // namespace

void CalculerSelection(THtmlDocument& ADoc, TPoint AP1, TPoint AP2, int32_t ALargeur, TListTxtInfo& AListe) {
  AListe.Effacer();
  const TPoint s = AP1.Y < AP2.Y ? AP1 : AP2;
  const TPoint e = AP1.Y < AP2.Y ? AP2 : AP1;
  const TRect bande = Rect(0, s.Y, ALargeur, e.Y + 1);
  const int32_t xMin = std::min(s.X, e.X), xMax = std::max(s.X, e.X);
  bool dansBande = false;
  for (THtmlContent* n : ADoc.FlatChildNodes()) {
    if (!THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText})) continue;
    THtmlInLine* hi = n->AsInLine();
    if (hi->TextAngle() != 0 || Trim(hi->ClearText()).empty()) continue;
    const auto& rects = hi->Rects();
    for (size_t i = 0; i < rects.size(); ++i) {
      const TRect& r = rects[i];
      TRect inter;
      if (!IntersectRect(inter, r, bande)) continue;
      bool toucheS = false, apresS = false, toucheE = false, avantE = false;
      // Only the columns of the band inside the rectangle can meet it.
      for (int32_t x = std::max(bande.Left, r.Left); x <= std::min(bande.Right, r.Right - 1); ++x) {
        if (r.Contains(Point(x, s.Y))) {
          toucheS = true;
          apresS = apresS || x >= s.X;
        }
        if (r.Contains(Point(x, e.Y))) {
          toucheE = true;
          avantE = avantE || x <= e.X;
        }
      }
      const bool dedans = r.Top > bande.Top && r.Bottom < bande.Bottom;
      const bool avant = dansBande;
      dansBande = dansBande || dedans || (toucheS != toucheE);
      if (dansBande && !avant) AListe.Effacer();
      const bool prendre = dansBande ? (apresS || avantE || dedans) : (r.Right >= xMin && r.Left <= xMax);
      if (prendre && !ContientRect(AListe, r))
        AListe.Ajouter({i < hi->TextArray().size() ? hi->TextArray()[i] : String(), r});
    }
  }
}

String TexteSelection(const TListTxtInfo& AListe) {
  String r;
  int32_t hautPrecedent = 0;
  bool premier = true;
  for (const TRectTextInfo& i : AListe) {
    if (i.FTxtInfo.empty()) continue;
    // A new line by its top, the first line of the document (top 0) included.
    if (!premier && i.FTxtRect.Top != hautPrecedent) r += u"\r\n";
    r += i.FTxtInfo;
    hautPrecedent = i.FTxtRect.Top;
    premier = false;
  }
  return r;
}

namespace {

constexpr StringView cCRLF = u"\r\n";

bool FinitPar(const String& ATexte, StringView AFin) {
  return ATexte.size() >= AFin.size() && StringView(ATexte).substr(ATexte.size() - AFin.size()) == AFin;
}

void EcrireTexteBrut(THtmlContent* ANoeud, String& AResultat);

void EcrireEnfants(THtmlContent* ANoeud, String& AResultat) {
  for (THtmlContent* enfant : ANoeud->ChildNodes()) EcrireTexteBrut(enfant, AResultat);
}

void EcrireTexteBrut(THtmlContent* ANoeud, String& AResultat) {
  if (ANoeud->IsBlock()) {
    const TypeHtmlBlock type = ANoeud->AsBlock()->BlockType();
    if (type == TypeHtmlBlock::hbHead || type == TypeHtmlBlock::hbMeta || type == TypeHtmlBlock::hbScript ||
        type == TypeHtmlBlock::hbLink)
      return;
    if (type != TypeHtmlBlock::hbTd && !AResultat.empty() && !FinitPar(AResultat, cCRLF)) AResultat += cCRLF;
    String t;
    EcrireEnfants(ANoeud, t);
    if (Trim(t).empty()) return;
    if (type == TypeHtmlBlock::hbLi) {
      t = u"● " + t;
    } else if (type == TypeHtmlBlock::hbTable || type == TypeHtmlBlock::hbFieldSet) {
      t = u"┌" + StringOfChar(u'─', 49) + u"┐" + String(cCRLF) + t;
      t = StringReplaceTout(t, cCRLF, u"\r\n│ ");
      if (!FinitPar(t, cCRLF)) t += cCRLF;
      t += u"└" + StringOfChar(u'─', 49) + u"┘" + String(cCRLF);
    } else if (type == TypeHtmlBlock::hbTd) {
      t += u"│ ";
    }
    AResultat += t;
    return;
  }
  THtmlInLine* hi = ANoeud->AsInLine();
  switch (hi->InLineType()) {
  case TypeHtmlInLine::hiBr:
    AResultat += cCRLF;
    break;
  case TypeHtmlInLine::hiHr:
    AResultat += StringOfChar(u'─', 51) + String(cCRLF);
    break;
  case TypeHtmlInLine::hiText:
    if (!FinitPar(AResultat, u" ")) AResultat += u' ';
    AResultat += hi->ClearText();
    break;
  default:
    EcrireEnfants(hi, AResultat);
  }
}

} // namespace

String TexteBrutDocument(THtmlDocument& ADoc) {
  if (!ADoc.DocumentReady()) ADoc.PrepareDocument();
  String r;
  EcrireEnfants(&ADoc, r);
  return r;
}

} // namespace Quorlin
