/*
 * Checks the chart itself: its ordinate scale, its layout, the drawing of its series and the
 * search for the value under a point. The scale is computed directly from a table of bounds. The
 * other tests set options and series on G, call Dessiner, then read bounds, rectangles or pixels,
 * so a change has to be followed by a new drawing before its effect is read. Where margins depend
 * on the font, positions are compared with other positions of the same chart and not with fixed
 * numbers.
 */
#include "ui/charts/QLDrawGraphiques.h"
#include "ui/charts/tests/EssaiGraphique.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace QuorlinTest::QLDrawGraphiquesTest {

using namespace Quorlin;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class TGraphiqueEssai : public TQLDrawGraphique {
public:
  using TQLDrawGraphique::TQLDrawGraphique;
  // Writes the first visible abscissa without any check, so a test can put the window too far
  // right and see the next drawing bring it back.
  void FixerPremiere(int32_t A) { FFirstAbs = A; }
};

class Graphique : public TEssaiGraphique<TGraphiqueEssai> {
protected:
  // A plot without title, axis titles or legend: only what a test adds.
  void Depouiller() {
    G->GraphStrings()->SetTitle(u"");
    G->GraphStrings()->SetAbsString(u"");
    G->GraphStrings()->SetOrdString(u"");
    G->GraphDrawOptions()->SetShowLegend(false);
  }
  // Automatic bounds go off first, or the next drawing would replace these. The maximum precedes
  // the minimum because MinOrd is cut to MaxOrd: with a maximum of 10, a minimum of 20 set first
  // would end at 10.
  void BornesFixes(double AMin, double AMax) {
    G->GraphAxisOptions()->SetAutoOrds(false);
    G->GraphAxisOptions()->SetMaxOrd(AMax);
    G->GraphAxisOptions()->SetMinOrd(AMin);
  }
  TSerie* Serie(TSerieKind AGenre, std::initializer_list<double> AValeurs, TColor ACouleur = clRed) {
    // The number comes from the current count, so names run S1, S2 and start again at S1 after
    // Clear.
    TSerie* s = G->AddSerie(u"S" + IntToStr(G->Series()->Count() + 1), ACouleur, AGenre);
    for (double v : AValeurs) s->AddValue(u"", v);
    return s;
  }
  // Pixels darker than the light greys of the chart's background.
  int Encre(const TRect& AZone) const {
    int n = 0;
    for (int32_t y = AZone.Top; y < AZone.Bottom; ++y)
      for (int32_t x = AZone.Left; x < AZone.Right; ++x) {
        const TColor c = Image->Pixel(x, y);
        // All three components must be dark: pure red, with 255 in one of them, is not counted,
        // nor is the default background at 237.
        if (GetRValue(c) < 160 && GetGValue(c) < 160 && GetBValue(c) < 160) ++n;
      }
    return n;
  }
};

// ---------------------------------------------------------------------------
// Scale

TEST(EchelleOrdonnees, PasEtGraduations) {
  struct TCas {
    const char* Quoi;
    // The values matter beyond the bounds, since the step depends on whether they are whole: over
    // 45 to 55, 50 gives a step of 2 and 50.5 a step of 2.5.
    std::vector<double> Valeurs;
    double Min, Max;
    // A wanted minimum, not a guarantee: whole values from 0 to 3 get four lines when five are
    // asked for.
    int32_t NbLignes;
    bool Auto;
    std::vector<double> Graduations;
    // The bounds expected after the call, which may widen the ones it receives.
    double MinAttendu, MaxAttendu;
  };
  // With fixed bounds 0 to 10, a step of 5 gives three lines and 2.5 does not suit whole values,
  // so 2 is taken, with six lines. Equal, infinite or missing bounds give no ticks and come back
  // unchanged.
  const TCas cas[] = {
      // 100 and 50 give too few lines; 25 is the first divisor giving five.
      {"0..100", {0, 100}, 0, 100, 5, true, {0, 25, 50, 75, 100}, 0, 100},
      // 0.5 is refused for whole values and 1 taken with fewer lines.
      {"entiers 0..3", {0, 1, 2, 3}, 0, 3, 5, true, {0, 1, 2, 3}, 0, 3},
      {"-5..30", {-5, 30}, -5, 30, 5, true, {-5, 0, 5, 10, 15, 20, 25, 30}, -5, 30},
      // 2.5 refused for whole values: 2, and the bounds widen to it.
      {"45..55 entiers", {50}, 45, 55, 5, true, {44, 46, 48, 50, 52, 54, 56}, 44, 56},
      {"45..55 decimales", {50.5}, 45, 55, 5, true, {45, 47.5, 50, 52.5, 55}, 45, 55},
      {"bornes fixes", {1, 9}, 0, 10, 5, false, {0, 2, 4, 6, 8, 10}, 0, 10},
      {"bornes egales", {0, 0}, 0, 0, 5, true, {}, 0, 0},
      {"borne infinie", {1}, 0, std::numeric_limits<double>::infinity(), 5, true, {}, 0,
       std::numeric_limits<double>::infinity()},
      {"borne manquante", {1}, NaN, 10, 5, true, {}, NaN, 10},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Quoi);
    TSeries series(true);
    auto* s = new TSerie();
    series.Add(s);
    for (double v : c.Valeurs) s->AddValue(u"", v);
    // Copies, because the call writes the widened bounds back into its arguments and the case is
    // const.
    double mini = c.Min, maxi = c.Max;
    EXPECT_EQ(TQLDrawGraphique::CalcOrdScale(&series, mini, maxi, c.NbLignes, c.Auto), c.Graduations);
    // NaN is not equal to itself, so EXPECT_EQ would fail even on the right result.
    if (std::isnan(c.MinAttendu))
      EXPECT_TRUE(std::isnan(mini));
    else
      EXPECT_EQ(mini, c.MinAttendu);
    EXPECT_EQ(maxi, c.MaxAttendu);
  }
}

TEST_F(Graphique, BornesAutomatiques) {
  Depouiller();
  // No series: background and axes only, no ticks.
  Dessiner();
  EXPECT_EQ(G->NbAbs(), 0);
  EXPECT_TRUE(G->OrdTicks().empty());
  // With no abscissa to share it, the whole plot width counts as one slot.
  EXPECT_EQ(G->AbsWidth(), G->PlotRect().Width());
  // A single value: 10 % each side, then the scale of whole numbers.
  Serie(skBars, {50});
  Dessiner();
  // 50 gives 45 to 55, and the step of 2 widens that to 44 and 56. The drawing writes the result
  // back into the axis options.
  EXPECT_EQ(G->GraphAxisOptions()->MinOrd(), 44);
  EXPECT_EQ(G->GraphAxisOptions()->MaxOrd(), 56);
  EXPECT_EQ(G->OrdTicks(), (std::vector<double>{44, 46, 48, 50, 52, 54, 56}));

  // Nothing but zeros: no ticks, every bar flat on the zero line.
  G->Series()->Clear();
  TSerie* zeros = Serie(skBars, {0, 0, 0});
  Dessiner();
  EXPECT_TRUE(G->OrdTicks().empty());
  for (TGraphValue* v : *zeros) {
    EXPECT_EQ(v->ValRect.Top, G->ZeroY());
    // A zero value keeps a bar one pixel high, so its rectangle is not empty.
    EXPECT_EQ(v->ValRect.Height(), 1);
  }

  // Stacked: from 0 to the largest abscissa total.
  G->Series()->Clear();
  Serie(skBars, {3, 1});
  Serie(skBars, {2, 6});
  G->GraphDrawOptions()->SetDrawBarStyle(bsRepartition);
  Dessiner();
  // 3 + 2 = 5 on the first abscissa and 1 + 6 = 7 on the second; the larger one sets the maximum.
  EXPECT_EQ(G->AbsTotals(), (std::vector<double>{5, 7}));
  EXPECT_EQ(G->GraphAxisOptions()->MinOrd(), 0);
  EXPECT_EQ(G->GraphAxisOptions()->MaxOrd(), 7);
}

// ---------------------------------------------------------------------------
// Layout and coordinates

TEST_F(Graphique, AllersRetoursCoordonnees) {
  // Values on both sides of zero, so the conversions are tried with a negative minimum.
  Serie(skBars, {-5, 30, 12, 7, -2, 18});
  const TSize tailles[] = {{400, 300}, {250, 180}, {640, 480}, {160, 120}};
  for (const TSize t : tailles) {
    SCOPED_TRACE(testing::Message() << t.cx << " x " << t.cy);
    G->SetBounds(0, 0, t.cx, t.cy);
    Dessiner();
    const TRect plot = G->PlotRect();
    const double mini = G->GraphAxisOptions()->MinOrd();
    const double maxi = G->GraphAxisOptions()->MaxOrd();
    EXPECT_EQ(G->OrdToY(maxi), plot.Top);
    EXPECT_EQ(G->OrdToY(mini), plot.Bottom);
    // The ordinate covered by one pixel. OrdToY gives whole pixels, so a round trip may be off by
    // that much: 40 units over 200 pixels allow 0.2.
    const double pixel = (maxi - mini) / plot.Height();
    for (double v : G->OrdTicks()) EXPECT_NEAR(G->YToOrd(G->OrdToY(v)), v, pixel);
    for (int32_t i = G->FirstAbs(); i <= G->LastAbs(); ++i) {
      // AbsToX gives the left edge of a slot and XToAbs a fractional abscissa, so the edge returns
      // exactly i and the middle falls strictly between i and i + 1.
      EXPECT_DOUBLE_EQ(G->XToAbs(G->AbsToX(i)), i);
      const double milieu = G->XToAbs(G->AbsToX(i) + G->AbsWidth() / 2);
      EXPECT_GT(milieu, i);
      EXPECT_LT(milieu, i + 1);
    }
  }
}

TEST_F(Graphique, FenetreDesAbscissesVisibles) {
  Depouiller();
  TSerie* s = Serie(skBars, {});
  for (int i = 0; i < 40; ++i) s->AddValue(u"", i % 7);
  // Equal bounds fix the bar at 20 pixels. The slot takes one more, and 40 slots would need 840
  // pixels.
  G->GraphBarSizes()->SetMinMaxSize(20, 20);
  Dessiner();
  ASSERT_EQ(G->NbAbs(), 40);
  EXPECT_EQ(G->AbsWidth(), 21);
  EXPECT_EQ(G->FirstAbs(), 0);
  // Read from the chart rather than written as a number, because it depends on the margins left by
  // the texts.
  const int32_t visibles = G->VisibleAbs();
  EXPECT_LT(visibles, 40);
  EXPECT_EQ(G->LastAbs(), visibles - 1);
  // The plot ends with the last visible slot.
  EXPECT_EQ(G->PlotRect().Right, G->AbsToX(G->LastAbs() + 1));
  // Near the end, the window moves left so that no slot stays empty.
  G->FixerPremiere(38);
  Dessiner();
  EXPECT_EQ(G->LastAbs(), 39);
  // Starting at 38, only abscissas 38 and 39 would remain, so the first one moves back until the
  // last slot holds 39.
  EXPECT_EQ(G->FirstAbs(), 40 - visibles);
  EXPECT_EQ(G->VisibleAbs(), visibles);
}

TEST_F(Graphique, TitresReserventLeurPlace) {
  Depouiller();
  Serie(skBars, {1, 2});
  Dessiner();
  const TRect nu = G->PlotRect();
  const int32_t h = G->TextHeight();
  G->GraphStrings()->SetTitle(u"Titre");
  Dessiner();
  // The title takes one and a half text heights, cut to whole pixels: a height of 13 would give
  // 19.
  EXPECT_EQ(G->PlotRect().Top, nu.Top + int32_t(1.5 * h));
  EXPECT_EQ(G->PlotRect().Bottom, nu.Bottom);
  G->GraphStrings()->SetAbsString(u"Abscisses");
  Dessiner();
  EXPECT_EQ(G->PlotRect().Bottom, nu.Bottom - h);
}

TEST_F(Graphique, LegendeArreteeParUneFleche) {
  G->GraphStrings()->SetTitle(u"");
  // Too low for the twelve lines of the legend.
  G->SetBounds(0, 0, 400, 120);
  for (int i = 0; i < 12; ++i) Serie(skBars, {double(i)});
  Dessiner();
  // Lines up to the plot's height, the last ones left out.
  EXPECT_LE(G->LegendHeight(), G->PlotRect().Height());
  // A series left out of the legend has an empty legend rectangle.
  EXPECT_TRUE((*G->Series())[11]->SerLgdRect.IsEmpty());
  EXPECT_FALSE((*G->Series())[0]->SerLgdRect.IsEmpty());
}

// ---------------------------------------------------------------------------
// Series

TEST_F(Graphique, DepassementsMarques) {
  Depouiller();
  // Text under the plot would be counted as ink where the "-" is looked for.
  G->GraphDrawOptions()->SetDrawAbsValues(false);
  BornesFixes(0, 10);
  TSerie* s = Serie(skBars, {15, -3, 5});
  Dessiner();
  const TRect plot = G->PlotRect();
  const TRect haut = (*s)[0]->ValRect;
  const TRect negatif = (*s)[1]->ValRect;
  const TRect normal = (*s)[2]->ValRect;
  // Cut at the top and marked "+" above the plot.
  EXPECT_EQ(haut.Top, plot.Top);
  EXPECT_GT(Encre(Rect(haut.Left, plot.Top - 8, haut.Right, plot.Top)), 0);
  // Below an axis without negative part: no bar, "-" under the plot.
  EXPECT_TRUE(negatif.IsEmpty());
  // The rectangle is empty in height only: its left and right still give the bar's column. The
  // strip starts one pixel under the plot's bottom, the row where ordinate 0 falls.
  EXPECT_GT(Encre(Rect(negatif.Left, plot.Bottom + 1, negatif.Right, plot.Bottom + 9)), 0);
  // A value inside the bounds has neither.
  EXPECT_EQ(Encre(Rect(normal.Left, plot.Top - 8, normal.Right, plot.Top)), 0);
  EXPECT_EQ(Encre(Rect(normal.Left, plot.Bottom + 1, normal.Right, plot.Bottom + 9)), 0);
}

TEST_F(Graphique, BarresEmpilees) {
  Depouiller();
  G->GraphDrawOptions()->SetDrawBarStyle(bsRepartition);
  TSerie* a = Serie(skBars, {3});
  TSerie* b = Serie(skBars, {-2});
  Dessiner();
  // Stacked by their sizes (5 high), while the total is the signed sum.
  EXPECT_EQ(G->AbsTotals(), std::vector<double>{1});
  const TRect ra = (*a)[0]->ValRect;
  const TRect rb = (*b)[0]->ValRect;
  EXPECT_EQ(ra.Top, G->OrdToY(3));
  EXPECT_EQ(ra.Bottom, G->OrdToY(0));
  // The -2 is drawn as 2 units upwards from the top of the 3, so from 3 to 5.
  EXPECT_EQ(rb.Top, G->OrdToY(5));
  EXPECT_EQ(rb.Bottom, G->OrdToY(3));
}

TEST_F(Graphique, ValeurManquanteCoupeLignesEtAires) {
  Depouiller();
  G->GraphDrawOptions()->SetDrawLabels(false);
  // Labels and values written near the points could cover the pixels read below.
  G->GraphDrawOptions()->SetDrawValueDotStyle(dvsNot);
  BornesFixes(0, 5);
  TSerie* points = Serie(skDots, {2, NaN, 3, 4});
  // A thicker line, so that the middle computed in whole pixels still falls on it.
  points->SerPenWidth = 3;
  Dessiner();
  const auto rouge = [&](TPoint P) {
    const TColor c = Image->Pixel(P.X, P.Y);
    return GetRValue(c) > 180 && GetGValue(c) < 120 && GetBValue(c) < 120;
  };
  const TPoint c0 = Centre((*points)[0]->ValRect);
  const TPoint c2 = Centre((*points)[2]->ValRect);
  const TPoint c3 = Centre((*points)[3]->ValRect);
  EXPECT_TRUE((*points)[1]->ValRect.IsEmpty());
  EXPECT_TRUE(rouge(Point((c2.X + c3.X) / 2, (c2.Y + c3.Y) / 2)));
  // The middle between the first and third points lies over the missing one, where a line joining
  // them would pass.
  EXPECT_FALSE(rouge(Point((c0.X + c2.X) / 2, (c0.Y + c2.Y) / 2)));

  // An area closes before the gap and opens again after it.
  G->Series()->Clear();
  TSerie* aire = Serie(skDots, {2, NaN, 3}, clBlue);
  aire->SerArea = true;
  Dessiner();
  // Two pixels above the zero line, clear of the axis and low enough to be inside the area for
  // both values.
  const int32_t y = G->ZeroY() - 2;
  const TColor fond = G->GraphColors()->GraphBkgClr();
  const int32_t milieu0 = ((*aire)[0]->ValDomain.X1 + (*aire)[0]->ValDomain.X2) / 2;
  // A missing value still has its slot on the abscissa axis, though its drawn rectangle is empty.
  const int32_t milieu1 = ((*aire)[1]->ValDomain.X1 + (*aire)[1]->ValDomain.X2) / 2;
  const int32_t milieu2 = ((*aire)[2]->ValDomain.X1 + (*aire)[2]->ValDomain.X2) / 2;
  EXPECT_NE(Image->Pixel(milieu0, y), fond);
  EXPECT_EQ(Image->Pixel(milieu1, y), fond);
  EXPECT_NE(Image->Pixel(milieu2, y), fond);
}

TEST_F(Graphique, MoyenneEtMediane) {
  TSerie* barres = Serie(skBars, {1, 2, 3, 4});
  barres->SerShowMedian = true;
  TSerie* points = Serie(skDots, {1, NaN, 3});
  points->SerShowAverage = true;
  Dessiner();
  EXPECT_DOUBLE_EQ(barres->SerMedian, 2.5);
  // The missing value adds nothing to the sum but counts in the divisor: (1 + 3) / 3, not 4 / 2.
  EXPECT_DOUBLE_EQ(points->SerAverage, 4.0 / 3.0);
  // The average is filled in only when it is shown; here it stays 0 although the values would give
  // 2.5.
  EXPECT_EQ(barres->SerAverage, 0);
}

TEST_F(Graphique, DessinRefuseParLEvenement) {
  Depouiller();
  // Flat colour and no text, so the centre of a drawn bar is exactly the colour of its series.
  G->GraphDrawOptions()->SetBarGradientColor(false);
  G->GraphDrawOptions()->SetDrawValueBarStyle(dvsNot);
  G->GraphDrawOptions()->SetDrawLabels(false);
  BornesFixes(0, 10);
  TSerie* s = Serie(skBars, {5, 6, 7});
  std::vector<double> apres;
  G->OnValDrawEvt = [](TQLDrawGraphique*, TCanvas*, TGraphValue* AValeur, bool& ADefaut) {
    // Refusing the default drawing also skips the event that follows it, which is why 6 is absent
    // from the list below.
    if (AValeur->ValDouble == 6) ADefaut = false;
  };
  G->OnValAfterDrawEvt = [&](TQLDrawGraphique*, TCanvas*, TGraphValue* AValeur, bool&) {
    apres.push_back(AValeur->ValDouble);
  };
  Dessiner();
  EXPECT_EQ(apres, (std::vector<double>{5, 7}));
  EXPECT_EQ(Image->Pixel(Centre((*s)[0]->ValRect).X, Centre((*s)[0]->ValRect).Y), clRed);
  EXPECT_NE(Image->Pixel(Centre((*s)[1]->ValRect).X, Centre((*s)[1]->ValRect).Y), clRed);
}

TEST_F(Graphique, ValeurSousLePoint) {
  Depouiller();
  G->GraphDrawOptions()->SetBarGradientColor(false);
  G->GraphDrawOptions()->SetDrawValueBarStyle(dvsNot);
  G->GraphDrawOptions()->SetDrawLabels(false);
  BornesFixes(0, 10);
  TSerie* barres = Serie(skBars, {4, 8, 2}, clRed);
  TSerie* autres = Serie(skBars, {3, 5, 6}, clBlue);
  // Background values of 9 rise above all the bars, so they test that the bars are both drawn over
  // them and found first.
  TSerie* fond = Serie(skBackground, {9, 9, 9}, clSilver);
  Dessiner();
  for (TSerie* s : {barres, autres})
    for (TGraphValue* v : *s) {
      const TPoint p = Centre(v->ValRect);
      EXPECT_EQ(G->GetValueAt(p.X, p.Y), v);
      // The value found and the colour seen at the same point must belong to the same series.
      EXPECT_EQ(Image->Pixel(p.X, p.Y), s->SerColor);
    }
  // Background series are not hit.
  const TRect r = (*fond)[0]->ValRect;
  // Just under the top of the 9, higher than the bars of 4 and 3 on this abscissa, so only the
  // background is there.
  EXPECT_EQ(G->GetValueAt(r.Left + 1, r.Top + 1), nullptr);
}

} // namespace QuorlinTest::QLDrawGraphiquesTest
