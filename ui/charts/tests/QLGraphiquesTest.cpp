#include "platform/boucle/Boucle.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/charts/QLGraphiques.h"
#include "ui/charts/tests/EssaiGraphique.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLGraphiquesTest {

using namespace Quorlin;

class TGraphiqueEssai : public TQLGraphique {
public:
  using TQLGraphique::TQLGraphique;
  using TQLGraphique::HintShow;
};

class ControleGraphique : public TEssaiGraphique<TGraphiqueEssai> {
protected:
  void SetUp() override {
    TEssaiGraphique::SetUp();
    G->GraphStrings()->SetTitle(u"");
    G->GraphDrawOptions()->SetBarGradientColor(false);
    G->GraphAxisOptions()->SetAutoOrds(false);
    G->GraphAxisOptions()->SetMaxOrd(10);
    G->GraphAxisOptions()->SetMinOrd(0);
    Barres = G->AddSerie(u"S1", clRed, skBars);
    const double valeurs[] = {4, 8, 3, 6};
    const char16_t* noms[] = {u"a", u"b", u"S1", u"d"};
    for (int i = 0; i < 4; ++i) Barres->AddValue(noms[i], valeurs[i]);
    G->OnAbsSelectionEvent = [this](TQLDrawGraphique*, int32_t AAbs) { Selections.push_back(AAbs); };
    Dessiner();
  }
  void Boucle() { TBoucle::DuThread().Traiter(0); }
  TPoint Centre(int32_t AIndice) const { return TEssaiGraphique::Centre((*Barres)[AIndice]->ValRect); }
  // A press and its release.
  void Clic(TPoint APoint) {
    Cliquer(G, APoint, mbLeft);
    Cliquer(G, APoint, mbLeft, TGenreClic::Relache);
  }
  String Bulle(TPoint APoint) {
    THintInfo info;
    info.CursorPos = APoint;
    G->HintShow(info);
    return info.HintStr;
  }

  TSerie* Barres = nullptr;
  std::vector<int32_t> Selections;
};

TEST_F(ControleGraphique, ClicSurUneBarre) {
  // With a click handler: the value is reported and the selection cleared.
  std::vector<TGraphValue*> cliquees;
  G->OnValueLClick = [&](TQLDrawGraphique*, TSerie* ASerie, TGraphValue* AValeur, int32_t, int32_t) {
    EXPECT_EQ(ASerie, Barres);
    cliquees.push_back(AValeur);
  };
  ASSERT_TRUE(G->SelectAbs(2));
  Clic(Centre(0));
  EXPECT_EQ(cliquees, std::vector<TGraphValue*>{(*Barres)[0]});
  EXPECT_EQ(G->SelectedAbs(), -1);
  Boucle();
  EXPECT_TRUE(Selections.empty());

  // Without one: the abscissa is selected, and told once the posted
  // message comes back through the loop.
  G->OnValueLClick = nullptr;
  Clic(Centre(2));
  EXPECT_EQ(G->SelectedAbs(), 3);
  EXPECT_TRUE(Selections.empty());
  Boucle();
  EXPECT_EQ(Selections, std::vector<int32_t>{3});
  // Shown on the window: the outline in the selection colour.
  Image = Capturer(G);
  EXPECT_EQ(Image->Pixel(G->AbsToX(2), G->PlotRect().Top + 20), G->GraphColors()->SelectedColor());

  // Left of the axis: cleared, nothing told.
  Clic(Point(G->AxisX() - 3, G->PlotRect().Top + 5));
  EXPECT_EQ(G->SelectedAbs(), -1);
  Boucle();
  EXPECT_EQ(Selections.size(), 1u);
}

TEST_F(ControleGraphique, FlechesDuClavier) {
  G->ClearAbsSelection();
  // No selection: Right selects nothing and tells -1.
  TaperTouche(G, VK_RIGHT, {}, u"");
  EXPECT_EQ(G->SelectedAbs(), -1);
  Boucle();
  EXPECT_EQ(Selections, std::vector<int32_t>{-1});
  // At the first abscissa Left does nothing.
  ASSERT_TRUE(G->SelectAbs(1));
  TaperTouche(G, VK_LEFT, {}, u"");
  EXPECT_EQ(G->SelectedAbs(), 1);
  Boucle();
  EXPECT_EQ(Selections.size(), 1u);
  TaperTouche(G, VK_RIGHT, {}, u"");
  Boucle();
  EXPECT_EQ(G->SelectedAbs(), 2);
  EXPECT_EQ(Selections.back(), 2);

  // Right at the last visible abscissa scrolls by one.
  for (int i = 0; i < 36; ++i) Barres->AddValue(u"", i % 9);
  G->GraphBarSizes()->SetMinMaxSize(20, 20);
  Dessiner();
  ASSERT_LT(G->LastAbs(), 39);
  EXPECT_TRUE(G->ScrollBar()->Visible());
  const int32_t derniere = G->LastAbs() + 1;
  ASSERT_TRUE(G->SelectAbs(derniere));
  TaperTouche(G, VK_RIGHT, {}, u"");
  EXPECT_EQ(G->FirstAbs(), 1);
  EXPECT_EQ(G->SelectedAbs(), derniere + 1);
  Dessiner();
  EXPECT_EQ(G->LastAbs() + 1, derniere + 1);
}

TEST_F(ControleGraphique, ZoomDesBarres) {
  TBarSizes& tailles = *G->GraphBarSizes();
  ASSERT_EQ(tailles.MinSize(), 0);
  const TPoint p = Centre(1);
  TournerMolette(G, p, -120, {ssCtrl});
  EXPECT_EQ(tailles.MinSize(), 1);
  EXPECT_EQ(tailles.MaxSize(), 1);
  // At 1 the wheel down keeps 1.
  TournerMolette(G, p, -120, {ssCtrl});
  EXPECT_EQ(tailles.MinSize(), 1);
  TournerMolette(G, p, 120, {ssCtrl});
  TournerMolette(G, p, 120, {ssCtrl});
  EXPECT_EQ(tailles.MinSize(), 3);
  EXPECT_EQ(tailles.MaxSize(), 3);
  // Ctrl+0 gives back the sizes from before the first zoom.
  TaperTouche(G, '0', {ssCtrl}, u"0");
  EXPECT_EQ(tailles.MinSize(), 0);
  EXPECT_EQ(tailles.MaxSize(), 0);
  // Ctrl+R switches between side by side and stacked bars.
  G->GraphAxisOptions()->SetAutoOrds(true);
  TaperTouche(G, 'R', {ssCtrl}, u"\x12");
  EXPECT_EQ(G->GraphDrawOptions()->DrawBarStyle(), bsRepartition);
}

TEST_F(ControleGraphique, MoletteFaitDefiler) {
  for (int i = 0; i < 36; ++i) Barres->AddValue(u"", i % 9);
  G->GraphBarSizes()->SetMinMaxSize(20, 20);
  Dessiner();
  ASSERT_TRUE(G->ScrollBar()->Visible());
  EXPECT_EQ(G->ScrollBar()->Max(), 39);
  EXPECT_EQ(G->ScrollBar()->PageSize(), G->VisibleAbs());
  TournerMolette(G, Centre(0), 120);
  EXPECT_EQ(G->ScrollBar()->Position(), 1);
  EXPECT_EQ(G->FirstAbs(), 1);
  // All fitting again: the bar goes.
  G->GraphBarSizes()->SetMinMaxSize(1, 1);
  Dessiner();
  EXPECT_FALSE(G->ScrollBar()->Visible());
  EXPECT_EQ(G->FirstAbs(), 0);
}

TEST_F(ControleGraphique, CibleEtBulles) {
  // Two lines when the value's name is its series'; three otherwise.
  EXPECT_EQ(Bulle(Centre(1)), u"S1\r\nb\r\n8");
  EXPECT_EQ(Bulle(Centre(2)), u"S1\r\n3");
  G->OnValueHint = [](TQLDrawGraphique*, TSerie*, TGraphValue* AValeur, bool& AMontrer, String& ABulle) {
    if (AValeur->ValDouble == 6) AMontrer = false;
    ABulle += u"!";
  };
  EXPECT_EQ(Bulle(Centre(3)), u"");
  EXPECT_EQ(Bulle(Centre(0)), u"S1\r\na\r\n4!");
  G->OnValueHint = nullptr;

  // Dragging past the double-click distance shows the crosshair; no hint
  // while it shows; the release takes it away.
  const TPoint depart = Point(G->PlotRect().Left + 30, G->PlotRect().Top + 30);
  Cliquer(G, depart, mbLeft);
  Deplacer(G, Point(depart.X + 2, depart.Y), {ssLeft});
  EXPECT_FALSE(G->TargetShown());
  Deplacer(G, Point(depart.X + 20, depart.Y + 5), {ssLeft});
  EXPECT_TRUE(G->TargetShown());
  EXPECT_EQ(Bulle(Centre(1)), u"");
  Cliquer(G, Point(depart.X + 20, depart.Y + 5), mbLeft, TGenreClic::Relache);
  EXPECT_FALSE(G->TargetShown());
  EXPECT_EQ(Bulle(Centre(1)), u"S1\r\nb\r\n8");
}

TEST_F(ControleGraphique, SurvolEncadreUneSerie) {
  TSerie* points = G->AddSerie(u"Points", clBlue, skDots);
  points->AddValue(u"", 9);
  Dessiner();
  Deplacer(G, Centre(1));
  EXPECT_EQ(G->HighlightedSerie(), Barres);
  // The legend's line of a series frames it too.
  const TRect ligne = points->SerLgdRect;
  Deplacer(G, Point(ligne.Left + 2, ligne.Top + 2));
  EXPECT_EQ(G->HighlightedSerie(), points);
  // Nowhere: no frame.
  Deplacer(G, Point(G->AxisX() - 2, G->PlotRect().Bottom - 2));
  EXPECT_EQ(G->HighlightedSerie(), nullptr);
  G->SetHighlightEnabled(false);
  Deplacer(G, Centre(1));
  EXPECT_EQ(G->HighlightedSerie(), nullptr);
}

} // namespace QuorlinTest::QLGraphiquesTest
