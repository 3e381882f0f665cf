// The ground of the layout tests: a document laid out on the fixed-metrics
// canvas, where a 15-point font is 20 px high, every character 10 px wide
// and a line of text 25 px, so that positions are plain numbers.  With the
// tiny spacing a line advances by 28.
#pragma once

#include "platform/ihm/CanvasMetriqueFixe.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLDrawHTML.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace QuorlinTest {

class TEssaiDocumentHtml : public TEssaiIhm {
protected:
  std::unique_ptr<Quorlin::THtmlDocument> FDoc = std::make_unique<Quorlin::THtmlDocument>();
  Quorlin::TCanvasMetriqueFixe FCanvas;
  Quorlin::TypeDrawErrors FErreurs;

  // A new document of that text, in the 15-point font, with that margin.
  void Charger(const Quorlin::String& AHtml, int32_t AMarge = 0) {
    FDoc = std::make_unique<Quorlin::THtmlDocument>();
    FDoc->SetHTMLString(AHtml);
    FDoc->SetDefaultFont(u"Arial", 15, {});
    FDoc->SetDocMargin(AMarge);
  }
  Quorlin::TRect Mesurer(const Quorlin::TRect& ARect, Quorlin::TypeDrawOptions AEnPlus = {}) {
    FCanvas.Vider();
    return FDoc->Draw(&FCanvas, ARect, AEnPlus + Quorlin::TypeDrawOptions{Quorlin::TypeDrawOption::doCalcSize},
                      FErreurs);
  }
  Quorlin::TRect Dessiner(const Quorlin::TRect& ARect, Quorlin::TypeDrawOptions AOptions = {}) {
    FCanvas.Vider();
    return FDoc->Draw(&FCanvas, ARect, AOptions, FErreurs);
  }
  bool Inacheve() const { return FErreurs.Contient(Quorlin::TypeDrawError::deNotFinished); }
  // The texts written by the last pass, in order.
  std::vector<Quorlin::String> Textes() const {
    std::vector<Quorlin::String> t;
    for (const auto& trace : FCanvas.Traces()) t.push_back(trace.Texte);
    return t;
  }
  const Quorlin::TCanvasMetriqueFixe::TTrace* Trace(const Quorlin::String& ATexte) const {
    for (const auto& trace : FCanvas.Traces())
      if (trace.Texte == ATexte) return &trace;
    return nullptr;
  }
  // Where a text was written; a failure and an impossible place when it was
  // not.
  Quorlin::TRect Ou(const Quorlin::String& ATexte) const {
    if (const auto* t = Trace(ATexte)) return t->Rect;
    ADD_FAILURE() << "not written: " << Quorlin::U8(ATexte);
    return Quorlin::Rect(-1000, -1000, -1000, -1000);
  }
  // The text run of exactly that text; a failure and nil when none.
  Quorlin::THtmlInLine* TexteNoeud(const Quorlin::String& ATexte) const {
    for (Quorlin::THtmlContent* n : FDoc->FlatChildNodes())
      if (Quorlin::THtmlDocument::TestInLineType(n, {Quorlin::TypeHtmlInLine::hiText}) &&
          n->AsInLine()->FClearText == ATexte)
        return n->AsInLine();
    ADD_FAILURE() << "no text " << Quorlin::U8(ATexte);
    return nullptr;
  }
  // The blocks of that kind, in document order.
  std::vector<Quorlin::THtmlBlock*> Blocs(Quorlin::TypeHtmlBlock AType) const {
    std::vector<Quorlin::THtmlBlock*> v;
    for (Quorlin::THtmlContent* n : FDoc->FlatChildNodes())
      if (Quorlin::THtmlDocument::TestBlockType(n, {AType})) v.push_back(n->AsBlock());
    return v;
  }
};

} // namespace QuorlinTest
