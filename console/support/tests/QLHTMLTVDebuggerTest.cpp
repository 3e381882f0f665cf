// The HTML layout debugger: the document's tree, the check that marks the
// nodes drawn elsewhere than computed, the selection that points at a node.
#include "console/support/QLHTMLTVDebugger.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include "platform/ihm/Saisies.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"
#include "ui/html/tests/VisionneuseEssai.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace QLHTMLTVDebuggerTest {

class DebogueurHtml : public TEssaiVisionneuse {
protected:
  // Every node drawn where it was computed, then the debugger on it.
  void Charger(const String& AHTML) {
    FVue->AfficherHTML(AHTML);
    int32_t y = 0;
    for (THtmlContent* n : FVue->Document()->FlatChildNodes()) {
      n->FCalcRects = {Bounds(0, y, 100, 10)};
      n->FRects = n->FCalcRects;
      y += 10;
    }
    FDebogueur = Nouveau<TQLHtmlDebugger>(FForme, FVue);
    FDebogueur->ChargerDocument();
  }
  // The nodes of that tag in document order.
  std::vector<THtmlContent*> Noeuds(const String& AType) {
    std::vector<THtmlContent*> r;
    for (THtmlContent* n : FVue->Document()->FlatChildNodes())
      if (n->TypeToString() == AType) r.push_back(n);
    return r;
  }
  // The contents of the tree's red, checked nodes.
  std::vector<THtmlContent*> Marques() {
    std::vector<THtmlContent*> r;
    TQLTreeviewListe* arbre = FDebogueur->TVDebug();
    for (uint32_t numero : arbre->GetNumeros()) {
      const TypeTreeNode noeud = arbre->LireNoeud(numero);
      if (noeud.Checked && noeud.FontColor == 255) r.push_back(FDebogueur->ContenuDeNoeud(noeud));
    }
    return r;
  }
  TQLHtmlDebugger* FDebogueur = nullptr;
};

TEST_F(DebogueurHtml, TheTreeHoldsEveryNodeOfTheDocumentUnderItsRoot) {
  Charger(u"<div><p>un <b>deux</b></p></div><p>trois</p>");
  TQLTreeviewListe* arbre = FDebogueur->TVDebug();
  EXPECT_EQ(arbre->GetNombreNoeuds(), int32_t(FVue->Document()->FlatChildNodes().Count()) + 1);
  const uint32_t racine = arbre->GetPremierNoeud();
  EXPECT_EQ(FDebogueur->ContenuDeNoeud(arbre->LireNoeud(racine)), FVue->Document());
  EXPECT_TRUE(arbre->LireNoeud(racine).EstDeploye);
}

TEST_F(DebogueurHtml, ExactlyTheNodesDrawnElsewhereAreMarkedRed) {
  Charger(u"<div><p>un</p><p>deux</p><p>trois</p><p>quatre</p></div>"
          u"<table><tr><td>a</td><td>b</td></tr></table>");
  const std::vector<THtmlContent*> p = Noeuds(u"p");
  const std::vector<THtmlContent*> td = Noeuds(u"td");
  ASSERT_EQ(p.size(), 4u);
  ASSERT_EQ(td.size(), 2u);
  p[0]->FRects[0].Offset(3, 0);         // moved
  p[2]->FRects[0].Right += 5;           // wider
  td[0]->FRects[0].Right += 20;         // a cell widened by its table: fine
  td[1]->FRects[0].Bottom += 4;         // a cell taller: not
  EXPECT_EQ(FDebogueur->VerifierRectangles(), 3);
  EXPECT_EQ(Marques(), (std::vector<THtmlContent*>{p[0], p[2], td[1]}));
  EXPECT_TRUE(DessinDiffereDuCalcul(p[0]));
  EXPECT_FALSE(DessinDiffereDuCalcul(td[0]));

  // Mended, a node loses its mark at the next check.
  p[0]->FRects = p[0]->FCalcRects;
  EXPECT_EQ(FDebogueur->VerifierRectangles(), 2);
  EXPECT_EQ(Marques(), (std::vector<THtmlContent*>{p[2], td[1]}));
}

TEST_F(DebogueurHtml, ChoosingANodeDescribesItsRectanglesAndPointingAtOneDoesNot) {
  Charger(LignesHtml(150));
  const std::vector<THtmlContent*> p = Noeuds(u"p");
  THtmlContent* bas = p.back();
  bas->FCalcRects = {Bounds(0, 900, 100, 10)};
  bas->FRects = {Bounds(0, 905, 100, 10)};
  TQLTreeviewListe* arbre = FDebogueur->TVDebug();

  // Pointing: selected, no text, no scrolling.
  FVue->SetPositionDefilement(0);
  FDebogueur->SelectionnerContenu(bas);
  const uint32_t choisi = arbre->GetDernierNoeudSelectionne();
  ASSERT_NE(choisi, 0u);
  EXPECT_EQ(FDebogueur->ContenuDeNoeud(arbre->LireNoeud(choisi)), bas);
  EXPECT_EQ(FDebogueur->Memo()->Text(), u"");
  EXPECT_EQ(FVue->PositionDefilement(), 0);

  // Choosing: described, scrolled to 20 pixels above the drawn top.
  arbre->ChangerNoeudSelectionne(choisi);
  const String texte = FDebogueur->Memo()->Text();
  EXPECT_NE(texte.find(u"Calc rect [0,900,100,910] 100x10\r\nDraw rect [0,905,100,915] 100x10"), String::npos) << U8(texte);
  EXPECT_EQ(FVue->PositionDefilement(), 885);
}

TEST_F(DebogueurHtml, ATitleShowsInTheNodesHintAndNoTitleAddsNothing) {
  Charger(u"<p title=\"le &lt;titre&gt;\">un</p><p>deux</p>");
  TQLTreeviewListe* arbre = FDebogueur->TVDebug();
  const std::vector<uint32_t> fils = arbre->GetNumerosFils(arbre->GetPremierNoeud());
  ASSERT_EQ(fils.size(), 2u);
  EXPECT_EQ(FDebogueur->HintNoeud(arbre->LireNoeud(fils[0])), u"<div>Title: le &lt;titre&gt;<div>");
  EXPECT_EQ(FDebogueur->HintNoeud(arbre->LireNoeud(fils[1])), u"");
}

TEST_F(DebogueurHtml, TheFactoryWantsAnHtmlViewer) {
  TInstanciateurTVDebugger fabrique;
  auto* panneau = Nouveau<TForm>(FForme);
  EXPECT_THROW(fabrique.Creer(panneau), EInvalidCast);
  TRef<IHtmlTVDebugger> debogueur = fabrique.Creer(FVue);
  ASSERT_TRUE(debogueur);
  EXPECT_EQ(debogueur->GetFiche()->Owner(), FForme);
}

} // namespace QLHTMLTVDebuggerTest
