// The rich-text engine over any markup: parsed, measured and drawn on the
// fixed-metrics canvas, hit-tested, searched and turned into plain text.
// The first three bytes choose the options, the search and the width; the
// rest is UTF-8 markup.  Nothing may escape but the entity error of the
// plain text of a source that gives no node: no option here raises by
// design (no multi-page pass).
#include "platform/ihm/CanvasMetriqueFixe.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"
#include "ui/html/QLDrawHTML.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  using namespace Quorlin;
  if (ATaille < 3) return 0;
  const uint8_t choix = AData[0];
  const uint8_t recherche = AData[1];
  const String html = U(std::string(reinterpret_cast<const char*>(AData) + 3, ATaille - 3));

  TCanvasMetriqueFixe canvas;
  canvas.SetEnregistrer(false);
  THtmlDocument doc;
  doc.SetHTMLString(html);
  doc.SetDefaultFont(u"Arial", 8 + (choix & 3), {});
  if (choix & 0x80) doc.SetZoomFactor(1.5f);
  if (choix & 0x40) doc.SetLineSpacing(TypeLineSpacing::lsMemo);
  TypeDrawOptions options;
  if (choix & 0x20) options.Inclure(TypeDrawOption::doCompactMode);
  if (choix & 0x10) options.Inclure(TypeDrawOption::doViewerMode);
  if (choix & 0x08) options.Inclure(TypeDrawOption::doForceFontSize);
  const int32_t largeur = 8 + 4 * AData[2];

  // Measured, then drawn into the measured height, as a control does.
  TypeDrawErrors erreurs;
  const TRect mesure =
      doc.Draw(&canvas, Bounds(0, 0, largeur, 10), options + TypeDrawOptions{TypeDrawOption::doCalcSize}, erreurs);
  const TRect zone = Bounds(0, 0, largeur, std::clamp(mesure.Height(), 1, 65535));
  doc.Draw(&canvas, zone, options, erreurs);

  // Hit tests over a grid of the area, and what they lead to.
  for (int32_t y = -1; y <= zone.Bottom; y += std::max(1, zone.Height() / 7)) {
    for (int32_t x = -1; x <= zone.Right; x += std::max(1, zone.Width() / 7)) {
      THtmlContent* noeud = nullptr;
      if (doc.HitTest(x, y, noeud)) {
        if (!noeud) __builtin_trap();
        if (noeud != &doc && doc.FlatChildNodes().IndexOf(noeud) < 0) __builtin_trap();
        (void)THtmlDocument::GetAHrefParent(noeud);
        (void)THtmlDocument::GetNodeText(noeud);
      } else if (noeud) {
        __builtin_trap();
      }
      std::vector<THtmlBlock*> blocs;
      std::vector<THtmlInLine*> inlines;
      doc.GetContentsAt({x, y}, blocs, inlines);
      THtmlInLine* lien = nullptr;
      (void)doc.HitTestInline(x, y, {TypeHtmlInLine::hiA, TypeHtmlInLine::hiInput}, lien);
    }
  }
  // Parsed, the plain text reads the nodes; a markup that gives no node
  // is read as source, where an entity left open is the one error.
  try {
    (void)doc.ToPlainText(true, (choix & 1) != 0);
  } catch (const Exception& e) {
    if (doc.DocumentReady()) __builtin_trap();
    const String m = e.Message();
    if (!m.starts_with(u"Une entité n'est pas terminée") && !m.starts_with(u"L'entité '")) __builtin_trap();
  }

  // A search splits texts into highlights but never changes the text read
  // in document order; the highlights are drawn.
  const String avant = THtmlDocument::GetNodeText(&doc);
  String mot = html.substr(std::min(html.size(), size_t(recherche & 31)), 1 + ((recherche >> 5) & 3));
  TypeSearchSensitives sensibilites;
  if (recherche & 0x80) sensibilites = {TypeSearchSensitive::ssCaseSensitive, TypeSearchSensitive::ssDiacriticsSensitive};
  const std::vector<THtmlContent*> trouves = doc.SearchWords({mot}, sensibilites);
  if (THtmlDocument::GetNodeText(&doc) != avant) __builtin_trap();
  for (THtmlContent* t : trouves) {
    THtmlInLine* texte = t->AsInLine();
    if (!texte || texte->InLineType() != TypeHtmlInLine::hiText || !t->FInternalUse) __builtin_trap();
    if (!sensibilites.EstVide() && texte->FClearText != mot) __builtin_trap();
  }
  doc.Draw(&canvas, zone, options, erreurs);
  return 0;
}
