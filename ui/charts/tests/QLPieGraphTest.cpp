// The pie chart and its legend: the geometry written back into the values
// (slices, grouping, labels, hit test), the texts (labels, legend columns,
// hints) in the user's locale, the mouse, wheel and keys, the ring's centre
// and the legend's sections; and the ring pie with its legend as pictures.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/charts/QLPieGraph.h"

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLJeuxCouleurs.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <numbers>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class Camembert : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    ForcerLocaleFormats(u"fr_FR");
    FixerDoubleClic(4, 500);
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 640, 400);
    Pie = Nouveau<TQLPieGraph>(Forme);
    Pie->SetBounds(0, 0, 400, 300);
    Pie->SetParent(Forme);
    Forme->Show();
  }
  void TearDown() override {
    Forme->Free();
    LibererDoubleClic();
    ForcerLocaleFormats(u"");
    TEssaiIhm::TearDown();
  }
  // Draws the control again and gives its picture.
  static std::unique_ptr<TBitmap> Peindre(TQLDoubleBufferedCtrl* AControle) {
    AControle->Rafraichir();
    return Capturer(AControle);
  }
  TQLPieLegend* AjouterLegende() {
    auto* legende = Nouveau<TQLPieLegend>(Forme);
    legende->SetBounds(410, 0, 200, 200);
    legende->SetParent(Forme);
    Pie->SetLegend(legende);
    return legende;
  }
  // The point at a screen angle (degrees, clockwise from 3 o'clock) and a
  // fraction of the radius.
  TPoint PointPolaire(double ADegres, double AFraction) const {
    const double d = ADegres * std::numbers::pi / 180;
    return Point(Pie->Centre().X + int32_t(std::lround(Pie->Rayon() * AFraction * std::cos(d))),
                 Pie->Centre().Y + int32_t(std::lround(Pie->Rayon() * AFraction * std::sin(d))));
  }
  TForm* Forme = nullptr;
  TQLPieGraph* Pie = nullptr;
};

TEST_F(Camembert, CercleEtRayonSelonLaPlaceEtLeMode) {
  Pie->Valeurs()->AddValue(u"A", 1, clRed);
  Peindre(Pie);
  // Labels around: a quarter of the height; no title, centred.
  EXPECT_EQ(Pie->Diametre(), 300);
  EXPECT_EQ(Pie->Rayon(), 75);
  EXPECT_EQ(Pie->Centre(), Point(200, 150));
  EXPECT_EQ(Pie->RectCamembert(), Rect(125, 75, 275, 225));
  EXPECT_TRUE(Pie->RectTrou().IsEmpty());
  // A ring takes the whole room, less 2 pixels for the antialiased edge.
  Pie->SetDonutMode(true);
  Peindre(Pie);
  EXPECT_EQ(Pie->Rayon(), 149);
  EXPECT_EQ(Pie->RectTrou(), Rect(200 - 74, 150 - 74, 200 + 74, 150 + 74));
  // A title takes one and a half of its line, the centre moves down.
  Pie->SetDonutMode(false);
  Pie->SetCaption(u"Répartition");
  Peindre(Pie);
  const int32_t th = int32_t(Pie->HauteurLigne() * 1.5);
  EXPECT_GT(Pie->HauteurLigne(), 0);
  EXPECT_EQ(Pie->Diametre(), 300 - th);
  EXPECT_EQ(Pie->Centre(), Point(200, th + (300 - th) / 2));
  // Narrow: the width decides.
  Pie->SetCaption(u"");
  Pie->SetBounds(0, 0, 120, 300);
  Peindre(Pie);
  EXPECT_EQ(Pie->Diametre(), 120);
  EXPECT_EQ(Pie->Rayon(), 30);
}

TEST_F(Camembert, TotalEtPourcentagesSuiventLesValeurs) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  TGraphValue* b = Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  EXPECT_DOUBLE_EQ(Pie->Total(), 4);
  EXPECT_DOUBLE_EQ(a->ValPerCent, 25);
  EXPECT_DOUBLE_EQ(b->ValPerCent, 75);
  // A missing value counts as 0.
  TGraphValue* c = Pie->Valeurs()->AddValue(u"C", NaN, clGreen);
  EXPECT_DOUBLE_EQ(Pie->Total(), 4);
  EXPECT_DOUBLE_EQ(c->ValPerCent, 0);
  EXPECT_DOUBLE_EQ(b->ValPerCent, 75);
  Pie->Valeurs()->Clear();
  EXPECT_DOUBLE_EQ(Pie->Total(), 0);
  // Nothing to share: the circle's outline only.
  auto image = Peindre(Pie);
  const TColor fond = ColorToRGB(Pie->Color());
  EXPECT_EQ(image->Pixel(200, 150), fond);
  bool contour = false;
  for (int32_t x = 270; x <= 280; ++x) contour = contour || image->Pixel(x, 150) != fond;
  EXPECT_TRUE(contour);
}

TEST_F(Camembert, UneSeuleValeurFaitUnDisquePleinMemeSurvolee) {
  TGraphValue* v = Pie->Valeurs()->AddValue(u"Seule", 10, clRed);
  for (bool survolee : {false, true}) {
    SCOPED_TRACE(survolee);
    Pie->SetValeurSurvolee(survolee ? v : nullptr);
    auto image = Peindre(Pie);
    EXPECT_EQ(v->ValPieInfo.ValANG1, v->ValPieInfo.ValANG2);
    EXPECT_FLOAT_EQ(std::abs(v->ValPieInfo.ValSweepAngle), 360);
    EXPECT_FLOAT_EQ(v->ValPieInfo.ValStartAngle, 0);
    for (double angle : {0.0, 90.0, 180.0, 270.0}) {
      const TPoint p = PointPolaire(angle, 0.6);
      EXPECT_EQ(image->Pixel(p.X, p.Y), ColorToRGB(clRed)) << angle;
    }
  }
}

TEST_F(Camembert, LesPetitesValeursSeRegroupentDansAutresDessineEnDernier) {
  TGraphValue* deux = Pie->Valeurs()->AddValue(u"Deux", 2, clRed);
  TGraphValue* trois = Pie->Valeurs()->AddValue(u"Trois", 3, clBlue);
  TGraphValue* grand = Pie->Valeurs()->AddValue(u"Grand", 95, clYellow);
  Pie->SetRegroupAngleLessThan(5);
  TQLPieLegend* legende = AjouterLegende();
  auto image = Peindre(Pie);

  EXPECT_TRUE(deux->ValPieInfo.ValGrouped);
  EXPECT_TRUE(trois->ValPieInfo.ValGrouped);
  EXPECT_FALSE(grand->ValPieInfo.ValGrouped);
  TGraphValue* autres = Pie->Autres();
  EXPECT_EQ(autres->ValName, u"Autres");
  EXPECT_DOUBLE_EQ(autres->ValDouble, 5);
  EXPECT_DOUBLE_EQ(autres->ValPerCent, 5);
  // Last: from the end of the big slice back to the start.
  EXPECT_EQ(autres->ValPieInfo.ValANG1, grand->ValPieInfo.ValANG2);
  EXPECT_EQ(autres->ValPieInfo.ValANG2, grand->ValPieInfo.ValANG1);
  EXPECT_FLOAT_EQ(autres->ValPieInfo.ValStartAngle, -95 * 3.6f);
  // In its own colour, half-way along its slice (counter-clockwise).
  const TPoint milieu = PointPolaire(-97.5 * 3.6, 0.6);
  EXPECT_EQ(image->Pixel(milieu.X, milieu.Y), ColorToRGB(Pie->CouleurAutres()));
  // The grouped values have no label; the others value has one.
  for (TGraphValue* v : {deux, trois}) {
    EXPECT_TRUE(v->ValRect.IsEmpty());
    EXPECT_EQ(v->ValPieInfo.ValM1, TPoint());
  }
  EXPECT_FALSE(grand->ValRect.IsEmpty());
  EXPECT_FALSE(autres->ValRect.IsEmpty());
  // The legend: the big value, then "Autres", then its members below it.
  const int32_t hGrand = grand->ValPieInfo.ValLgdRect.Top;
  const int32_t hAutres = autres->ValPieInfo.ValLgdRect.Top;
  EXPECT_LT(hGrand, hAutres);
  EXPECT_LT(hAutres, deux->ValPieInfo.ValLgdRect.Top);
  EXPECT_LT(deux->ValPieInfo.ValLgdRect.Top, trois->ValPieInfo.ValLgdRect.Top);
  EXPECT_EQ(legende->ValeurAuPoint(2, hAutres + 1), autres);
  EXPECT_EQ(legende->ValeurAuPoint(2, deux->ValPieInfo.ValLgdRect.Top + 1), deux);
  // The mouse over a row hovers its value in the pie, and shows its hint.
  legende->MouseMove(TShiftState(), 2, hAutres + 1);
  EXPECT_EQ(Pie->ValeurSurvolee(), autres);
  THintInfo info;
  info.CursorPos = Point(2, hAutres + 1);
  legende->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Autres\r\n5/100 (5,0%)");
  EXPECT_EQ(info.HintMaxWidth, 400);
  EXPECT_EQ(info.ReshowTimeout, 1500u);
  legende->MouseLeave();
  EXPECT_EQ(Pie->ValeurSurvolee(), nullptr);
}

TEST_F(Camembert, AngleDeDepartBorneEtMolette) {
  struct TCas {
    double Donne;
    double Lu;
  };
  for (const TCas& c : {TCas{-90, 270}, TCas{400, 360}, TCas{-400, 0}, TCas{45, 45}, TCas{360, 360}}) {
    Pie->SetStartAtAngle(c.Donne);
    EXPECT_DOUBLE_EQ(Pie->StartAtAngle(), c.Lu) << c.Donne;
  }
  struct TCasMolette {
    double Avant;
    int32_t Delta;
    double Apres;
  };
  const TPoint ecran = Pie->ClientToScreen(Point(5, 5));
  for (const TCasMolette& c : {TCasMolette{0, -120, 354}, TCasMolette{360, 120, 6}, TCasMolette{90, 120, 96},
                               TCasMolette{90, -120, 84}, TCasMolette{90, 0, 84}}) {
    Pie->SetStartAtAngle(c.Avant);
    EXPECT_TRUE(Pie->MouseWheel(TShiftState(), c.Delta, ecran));
    EXPECT_DOUBLE_EQ(Pie->StartAtAngle(), c.Apres) << c.Avant << " " << c.Delta;
  }
  Pie->SetRotationMolette(false);
  Pie->SetStartAtAngle(90);
  Pie->MouseWheel(TShiftState(), 120, ecran);
  EXPECT_DOUBLE_EQ(Pie->StartAtAngle(), 90);
}

TEST_F(Camembert, ValeurAuPointSelonSensEtDepart) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  TGraphValue* b = Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  struct TCas {
    TQLPieGraph::TOrientation Sens;
    double Depart;
    double Angle;  // on screen, clockwise from 3 o'clock
    TGraphValue* Attendue;
  };
  const TCas cas[] = {
      {TQLPieGraph::ClockWise, 0, 45, a},          {TQLPieGraph::ClockWise, 0, 135, b},
      {TQLPieGraph::ClockWise, 0, 315, b},         {TQLPieGraph::ClockWise, 90, 135, a},
      {TQLPieGraph::ClockWise, 90, 45, b},         {TQLPieGraph::CounterClockWise, 0, -45, a},
      {TQLPieGraph::CounterClockWise, 0, 45, b},   {TQLPieGraph::CounterClockWise, 0, 180, b},
      {TQLPieGraph::CounterClockWise, 90, -135, a}, {TQLPieGraph::CounterClockWise, 90, -45, b},
  };
  for (const TCas& c : cas) {
    Pie->SetOrientation(c.Sens);
    Pie->SetStartAtAngle(c.Depart);
    auto image = Peindre(Pie);
    const TPoint p = PointPolaire(c.Angle, 0.5);
    EXPECT_EQ(Pie->ValeurAuPoint(p.X, p.Y), c.Attendue) << int(c.Sens) << " " << c.Depart << " " << c.Angle;
    // What is found is what is drawn there.
    EXPECT_EQ(image->Pixel(p.X, p.Y), ColorToRGB(c.Attendue->ValColor)) << c.Angle;
  }
  // Nothing at the very centre nor outside the circle away from the labels;
  // a label finds its value.
  EXPECT_EQ(Pie->ValeurAuPoint(Pie->Centre().X, Pie->Centre().Y), nullptr);
  EXPECT_EQ(Pie->ValeurAuPoint(2, 2), nullptr);
  const TRect etiquette = b->ValRect;
  ASSERT_FALSE(etiquette.IsEmpty());
  EXPECT_EQ(Pie->ValeurAuPoint(etiquette.Left + 2, etiquette.Top + 2), b);
}

TEST_F(Camembert, EtiquettesSansChevauchementHorsDuCercle) {
  // Five thin slices side by side and one large: the labels push apart.
  for (int i = 0; i < 5; ++i) Pie->Valeurs()->AddValue(Format(u"Valeur %d", {i}), 1, clRed);
  Pie->Valeurs()->AddValue(u"Reste", 95, clBlue);
  Peindre(Pie);
  const int32_t n = Pie->Valeurs()->Count();
  for (int32_t i = 0; i < n; ++i) {
    TGraphValue* v = Pie->Valeurs()->Items(i);
    ASSERT_FALSE(v->ValRect.IsEmpty()) << i;
    const int64_t dx = v->ValPieInfo.ValM2.X - Pie->Centre().X;
    const int64_t dy = v->ValPieInfo.ValM2.Y - Pie->Centre().Y;
    EXPECT_GT(dx * dx + dy * dy, int64_t(Pie->Rayon()) * Pie->Rayon()) << i;
    for (int32_t j = 0; j < i; ++j) {
      TRect r;
      EXPECT_FALSE(IntersectRect(r, v->ValRect, Pie->Valeurs()->Items(j)->ValRect)) << i << " " << j;
    }
  }
}

TEST_F(Camembert, EtiquettesTourneesLeLongDuRayon) {
  // Two halves from 45 degrees: counter-clockwise the first lies up-left,
  // clockwise down-left.
  Pie->Valeurs()->AddValue(u"A", 1, clRed);
  Pie->Valeurs()->AddValue(u"B", 1, clBlue);
  Pie->SetTextStyle(TQLPieGraph::tsAngular);
  Peindre(Pie);
  TCanvasCapture capture;
  capture.SetFont(*Pie->Font());
  struct TCas {
    TQLPieGraph::TOrientation Sens;
    int32_t A;
    int32_t B;
  };
  // Counter-clockwise: the median's angle plus the start, in tenths; a label
  // on the left half turned half a turn to read from left to right.
  for (const TCas& c : {TCas{TQLPieGraph::CounterClockWise, 900 + 450 - 1800, 2700 + 450},
                        TCas{TQLPieGraph::ClockWise, -900 - 450 - 1800, -2700 - 450}}) {
    SCOPED_TRACE(int(c.Sens));
    Pie->SetOrientation(c.Sens);
    Pie->SetStartAtAngle(45);
    Pie->CanvasExterne = &capture;
    capture.Vider();
    Pie->Repaint();
    Pie->CanvasExterne = nullptr;
    std::map<String, int32_t> orientations;
    for (const auto& t : capture.Textes()) orientations[t.Texte] = t.Police.Orientation();
    ASSERT_EQ(orientations.count(u"A - (50,00%)"), 1u);
    EXPECT_EQ(orientations[u"A - (50,00%)"], c.A);
    EXPECT_EQ(orientations[u"B - (50,00%)"], c.B);
  }
}

TEST_F(Camembert, CopieEtLiaisonDeLaLegende) {
  Pie->Valeurs()->AddValue(u"A", 1, clRed);
  Pie->SetCouleurBordure(clNone);
  Pie->SetColor(clYellow);
  Pie->SetStartAtAngle(30);
  Pie->SetOrientation(TQLPieGraph::ClockWise);
  Pie->SetRegroupAngleLessThan(3);
  Pie->SetDrawLines(false);
  Pie->SetDonutMode(true);
  auto* copie = Nouveau<TQLPieGraph>(Forme);
  copie->Assign(*Pie);
  EXPECT_EQ(copie->CouleurBordure(), clYellow);
  EXPECT_DOUBLE_EQ(copie->StartAtAngle(), 30);
  EXPECT_EQ(copie->Orientation(), TQLPieGraph::ClockWise);
  EXPECT_DOUBLE_EQ(copie->RegroupAngleLessThan(), 3);
  EXPECT_FALSE(copie->DrawLines());
  // The ring flag is the pie's own.
  EXPECT_FALSE(copie->DonutMode());
  ASSERT_EQ(copie->Valeurs()->Count(), 1);
  EXPECT_NE(copie->Valeurs()->Items(0), Pie->Valeurs()->Items(0));
  EXPECT_DOUBLE_EQ(copie->Total(), 1);

  // A legend follows one pie; the pie it leaves, and a pie that goes, let
  // it go.
  TQLPieLegend* legende = AjouterLegende();
  EXPECT_EQ(legende->Camembert(), Pie);
  copie->SetLegend(legende);
  EXPECT_EQ(legende->Camembert(), copie);
  EXPECT_EQ(Pie->Legend(), nullptr);
  copie->Free();
  EXPECT_EQ(legende->Camembert(), nullptr);
  Pie->SetLegend(legende);
  legende->Free();
  EXPECT_EQ(Pie->Legend(), nullptr);
  Peindre(Pie);
}

TEST_F(Camembert, TextesDesEtiquettesDeLaLegendeEtDeLaBulle) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 12.5, clRed);
  TGraphValue* b = Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  TGraphValue* c = Pie->Valeurs()->AddValue(u"C", -2.5, clGreen);
  TQLPieLegend* legende = AjouterLegende();
  EXPECT_EQ(legende->TexteValeur(a), u"12,50");
  EXPECT_EQ(legende->TexteValeur(b), u"3");
  // A negative number keeps its fraction.
  EXPECT_EQ(legende->TexteValeur(c), u"-2,50");
  EXPECT_EQ(legende->TextePourcentage(b), u"23,08%");
  Pie->OnFormatColValEvent = [](TQLPieGraph*, TGraphValue* AValeur, String& ATexte) {
    if (AValeur->ValName == u"B") ATexte = u"trois";
  };
  EXPECT_EQ(legende->TexteValeur(b), u"trois");

  // Labels: name and percentage, percentage only, name only.
  EXPECT_EQ(Pie->TexteEtiquette(b), u"B - (23,08%)");
  Pie->SetDrawLabels(false);
  EXPECT_EQ(Pie->TexteEtiquette(b), u"(23,08%)");
  Pie->SetDrawLabels(true);
  Pie->SetDrawValues(false);
  EXPECT_EQ(Pie->TexteEtiquette(b), u"B");
  Pie->OnValueDrawTxtEvent = [](TQLPieGraph*, TGraphValue*, String& ATexte) { ATexte += u"!"; };
  EXPECT_EQ(Pie->TexteEtiquette(b), u"B!");
  EXPECT_EQ(legende->TexteNom(b), u"B!");

  // Hint: 3 out of 7.
  Pie->Valeurs()->Clear();
  TGraphValue* trois = Pie->Valeurs()->AddValue(u"Trois", 3, clBlue);
  Pie->Valeurs()->AddValue(u"Quatre", 4, clRed);
  EXPECT_EQ(Pie->TexteBulle(trois), u"Trois\r\n3/7 (42,9%)");
  Pie->Valeurs()->AddValue(u"Demi", 0.5, clRed);
  EXPECT_EQ(Pie->TexteBulle(trois), u"Trois\r\n3/7,5 (40,0%)");
  Pie->OnValueHint = [](TQLPieGraph*, TGraphValue*, bool& AMontrer, String&) { AMontrer = false; };
  EXPECT_EQ(Pie->TexteBulle(trois), u"");
}

TEST_F(Camembert, ValeursNullesDansLaLegende) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 5, clRed);
  TGraphValue* b = Pie->Valeurs()->AddValue(u"B", 0, clBlue);
  TGraphValue* c = Pie->Valeurs()->AddValue(u"C", NaN, clGreen);
  TGraphValue* d = Pie->Valeurs()->AddValue(u"D", 3, clYellow);
  TQLPieLegend* legende = AjouterLegende();
  EXPECT_EQ(legende->NullValuesLegend(), u"Valeurs nulles");
  Peindre(Pie);
  Peindre(legende);
  TCanvasCapture capture;
  capture.SetFont(*legende->Font());
  legende->CanvasExterne = &capture;

  auto haut = [](TGraphValue* v) { return v->ValPieInfo.ValLgdRect.Top; };
  auto listee = [](TGraphValue* v) { return !v->ValPieInfo.ValLgdRect.IsEmpty(); };
  auto entete = [&] {
    for (const auto& t : capture.Textes())
      if (t.Texte == u"Valeurs nulles") return true;
    return false;
  };
  struct TCas {
    bool Dessiner;
    bool GarderPlace;
  };
  for (const TCas& cas : {TCas{true, true}, TCas{true, false}, TCas{false, false}, TCas{false, true}}) {
    SCOPED_TRACE(testing::Message() << cas.Dessiner << cas.GarderPlace);
    legende->SetDrawNullValues(cas.Dessiner);
    legende->SetKeepNullValuesPosition(cas.GarderPlace);
    capture.Vider();
    legende->Repaint();
    EXPECT_TRUE(listee(a) && listee(d));
    if (cas.Dessiner && cas.GarderPlace) {
      // In their places in the list.
      EXPECT_LT(haut(a), haut(b));
      EXPECT_LT(haut(b), haut(c));
      EXPECT_LT(haut(c), haut(d));
      EXPECT_FALSE(entete());
    } else if (cas.Dessiner) {
      // Under their heading, after the others.
      EXPECT_LT(haut(a), haut(d));
      EXPECT_LT(haut(d), haut(b));
      EXPECT_LT(haut(b), haut(c));
      EXPECT_TRUE(entete());
    } else {
      EXPECT_FALSE(listee(b));
      EXPECT_FALSE(listee(c));
      EXPECT_FALSE(entete());
    }
  }
  legende->CanvasExterne = nullptr;
}

TEST_F(Camembert, LegendeALaTailleDeSonContenu) {
  Pie->Valeurs()->AddValue(u"Un nom assez long", 12.5, clRed);
  Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  TQLPieLegend* legende = AjouterLegende();
  Peindre(Pie);
  const TSize t = legende->Sizes();
  const int32_t h0 = legende->GetCanvas()->TextHeight(u"0");
  EXPECT_GT(t.cx, legende->GetCanvas()->TextWidth(u"Un nom assez long"));
  EXPECT_EQ(legende->Width(), t.cx + h0);
  EXPECT_EQ(legende->Height(), t.cy + h0);
  // Without the percentage column, narrower; aligned at the top, the
  // width is the alignment's.
  legende->SetColumns(TQLPieLegend::TColumns{TQLPieLegend::colVal});
  EXPECT_LT(legende->Sizes().cx, t.cx);
  // Edges along the content.
  legende->SetColumns(TQLPieLegend::TColumns{TQLPieLegend::colVal, TQLPieLegend::colPercent});
  legende->SetEdges(TQLPieLegend::TBevelEdges{TQLPieLegend::beLeft, TQLPieLegend::beBottom});
  legende->SetEdgeClr(clRed);
  auto image = Peindre(legende);
  EXPECT_EQ(image->Pixel(0, t.cy / 2), ColorToRGB(clRed));
  EXPECT_EQ(image->Pixel(t.cx / 2, t.cy - 1), ColorToRGB(clRed));
  EXPECT_NE(image->Pixel(t.cx - 1, t.cy / 2), ColorToRGB(clRed));
  // Without the value column there is no total line: the rows decide.
  legende->SetColumns(TQLPieLegend::TColumns{});
  EXPECT_GT(legende->Sizes().cy, 0);
  EXPECT_LT(legende->Sizes().cy, t.cy);
}

TEST_F(Camembert, SelectionAuClavierEtParProgramme) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  TGraphValue* b = Pie->Valeurs()->AddValue(u"B", 2, clBlue);
  TGraphValue* c = Pie->Valeurs()->AddValue(u"C", 3, clGreen);
  Peindre(Pie);
  std::vector<std::pair<TGraphValue*, TPoint>> clics;
  Pie->OnValueClick = [&](TQLPieGraph*, TGraphValue* v, int32_t X, int32_t Y) { clics.push_back({v, Point(X, Y)}); };

  uint16_t gauche = VK_LEFT;
  uint16_t droite = VK_RIGHT;
  Pie->KeyDown(gauche, TShiftState());
  EXPECT_EQ(Pie->ValeurSelectionnee(), a);
  Pie->KeyDown(gauche, TShiftState());
  EXPECT_EQ(Pie->ValeurSelectionnee(), b);
  EXPECT_FALSE(a->ValSelected);
  EXPECT_TRUE(b->ValSelected);
  Pie->KeyDown(droite, TShiftState());
  Pie->KeyDown(droite, TShiftState());
  EXPECT_EQ(Pie->ValeurSelectionnee(), c);
  ASSERT_EQ(clics.size(), 4u);
  EXPECT_EQ(clics.back(), std::make_pair(c, Pie->Centre()));

  // Selecting by program keeps the other flags; without notice, no event.
  Pie->SelectionnerValeur(a, false);
  EXPECT_TRUE(a->ValSelected && c->ValSelected);
  EXPECT_EQ(clics.size(), 4u);
  // A value from elsewhere selects nothing.
  TGraphValue etrangere;
  Pie->SelectionnerValeur(&etrangere, true);
  EXPECT_EQ(Pie->ValeurSelectionnee(), nullptr);
  EXPECT_FALSE(etrangere.ValSelected);
  Pie->DeselectionnerTout();
  EXPECT_FALSE(a->ValSelected || b->ValSelected || c->ValSelected);
}

TEST_F(Camembert, ClicEtDoubleClicSurUnePart) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  Peindre(Pie);
  const TPoint p = PointPolaire(-45, 0.5);
  ASSERT_EQ(Pie->ValeurAuPoint(p.X, p.Y), a);
  std::vector<String> evenements;
  auto clic = [&](TPoint AOu) {
    Cliquer(Pie, AOu, mbLeft, TGenreClic::Appui);
    Cliquer(Pie, AOu, mbLeft, TGenreClic::Relache);
  };
  Pie->OnValueClick = [&](TQLPieGraph*, TGraphValue* v, int32_t, int32_t) { evenements.push_back(u"clic " + v->ValName); };
  clic(p);
  clic(p);
  EXPECT_EQ(evenements, (std::vector<String>{u"clic A", u"clic A"}));

  evenements.clear();
  Pie->OnValueDblClick = [&](TQLPieGraph*, TGraphValue* v, int32_t, int32_t) {
    evenements.push_back(u"double " + v->ValName);
  };
  clic(p);
  THorlogeIhm::Avancer(300);
  clic(p);  // within 500 ms: a double click
  THorlogeIhm::Avancer(100);
  clic(p);  // the pair was used: a click again
  THorlogeIhm::Avancer(600);
  clic(p);  // too late for a pair
  EXPECT_EQ(evenements, (std::vector<String>{u"clic A", u"double A", u"clic A", u"clic A"}));
  // Away from the slices nothing fires.
  evenements.clear();
  clic(Point(2, 290));
  EXPECT_TRUE(evenements.empty());
}

TEST_F(Camembert, BoutonsDeModeEtSurvol) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  Peindre(Pie);
  // Two buttons of 16 at the top right, 4 from the edges.
  EXPECT_EQ(Pie->RectBoutonBeignet(), Bounds(400 - 4 - 16, 4, 16, 16));
  EXPECT_EQ(Pie->RectBoutonCamembert(), Bounds(400 - 4 - 16 - 4 - 16, 4, 16, 16));
  const TRect rb = Pie->RectBoutonBeignet();
  Cliquer(Pie, Point(rb.Left + 8, rb.Top + 8), mbLeft, TGenreClic::Appui);
  Cliquer(Pie, Point(rb.Left + 8, rb.Top + 8), mbLeft, TGenreClic::Relache);
  EXPECT_TRUE(Pie->DonutMode());
  const TRect rc = Pie->RectBoutonCamembert();
  Cliquer(Pie, Point(rc.Left + 8, rc.Top + 8), mbLeft, TGenreClic::Appui);
  EXPECT_FALSE(Pie->DonutMode());

  // The mouse over a slice hovers it; over a button, the hand.
  const TPoint p = PointPolaire(-45, 0.5);
  Pie->MouseMove(TShiftState(), p.X, p.Y);
  EXPECT_EQ(Pie->ValeurSurvolee(), a);
  EXPECT_EQ(Pie->Cursor(), crDefault);
  Pie->MouseMove(TShiftState(), rc.Left + 8, rc.Top + 8);
  EXPECT_EQ(Pie->Cursor(), crHandPoint);
  THintInfo info;
  info.CursorPos = Point(rc.Left + 8, rc.Top + 8);
  Pie->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Mode camembert");
  EXPECT_EQ(info.HintMaxWidth, 600);
  EXPECT_EQ(info.HideTimeout, 1000u);
  info.CursorPos = p;
  Pie->HintShow(info);
  EXPECT_EQ(info.HintStr, u"A\r\n1/4 (25,0%)");
  EXPECT_EQ(info.ReshowTimeout, 100u);
  info.CursorPos = Point(2, 290);
  Pie->HintShow(info);
  EXPECT_EQ(info.HintStr, u"");
  EXPECT_EQ(info.ReshowTimeout, 0u);
  // The hovered slice stands out of the circle, widened by 5 degrees.
  auto image = Peindre(Pie);
  EXPECT_FLOAT_EQ(a->ValPieInfo.ValStartAngle, 5);
  EXPECT_FLOAT_EQ(a->ValPieInfo.ValSweepAngle, -100);
  const TPoint dehors = PointPolaire(-45, 1.07);
  EXPECT_EQ(image->Pixel(dehors.X, dehors.Y), ColorToRGB(clRed));
  Pie->MouseLeave();
  EXPECT_EQ(Pie->ValeurSurvolee(), nullptr);
  // A value that leaves the series is neither hovered nor selected any more.
  Pie->SetValeurSurvolee(a);
  Pie->SelectionnerValeur(a, false);
  Pie->Valeurs()->Remove(a);
  EXPECT_EQ(Pie->ValeurSurvolee(), nullptr);
  EXPECT_EQ(Pie->ValeurSelectionnee(), nullptr);
  Peindre(Pie);
  EXPECT_DOUBLE_EQ(Pie->Total(), 3);
}

TEST_F(Camembert, ModeBeignetEtSonCentre) {
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  TGraphValue* b = Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  // No label at all is a ring; leaving the ring shows everything again.
  Pie->SetDrawLabels(false);
  Pie->SetDrawValues(false);
  EXPECT_TRUE(Pie->DonutMode());
  Pie->SetDonutMode(false);
  EXPECT_TRUE(Pie->DrawLabels() && Pie->DrawLines() && Pie->DrawValues());
  Pie->SetDonutMode(true);

  const TColor fond = ColorToRGB(Pie->Color());
  auto encreAuCentre = [&](const TBitmap& AImage) {
    const TPoint c = Pie->Centre();
    const int32_t d = Pie->Rayon() / 4;
    for (int32_t y = c.Y - d; y <= c.Y + d; ++y)
      for (int32_t x = c.X - d; x <= c.X + d; ++x)
        if (AImage.Pixel(x, y) != fond) return true;
    return false;
  };
  // Two selected values and no hover: the centre stays empty.
  Pie->SelectionnerValeur(a, false);
  Pie->SelectionnerValeur(b, false);
  EXPECT_FALSE(encreAuCentre(*Peindre(Pie)));
  // One selected: its value and label are written in the hole.
  Pie->DeselectionnerTout();
  Pie->SelectionnerValeur(b, false);
  EXPECT_TRUE(encreAuCentre(*Peindre(Pie)));
  // The hovered value first; the event may change the texts or refuse them.
  std::vector<String> textes;
  Pie->OnValueDonut = [&](TQLPieGraph*, TGraphValue* v, String& AValeur, String& ADescription) {
    textes.push_back(v->ValName + u":" + AValeur + u":" + ADescription);
    return false;
  };
  Pie->SetValeurSurvolee(a);
  EXPECT_FALSE(encreAuCentre(*Peindre(Pie)));
  ASSERT_FALSE(textes.empty());
  EXPECT_EQ(textes.back(), u"A:1,0:A - (25,00%)");
}

TEST_F(Camembert, DessinHorsEcranSansSurvolNiBoutons) {
  // Drawn on another canvas (a page), the hovered slice is drawn with the
  // others and no button is placed.
  TGraphValue* a = Pie->Valeurs()->AddValue(u"A", 1, clRed);
  Pie->Valeurs()->AddValue(u"B", 3, clBlue);
  Peindre(Pie);
  Pie->SetValeurSurvolee(a);
  TBitmap page(400, 300);
  page.Canvas()->SetFont(*Pie->Font());
  Pie->CanvasExterne = page.Canvas();
  Peindre(Pie);
  Pie->CanvasExterne = nullptr;
  EXPECT_TRUE(Pie->RectBoutonBeignet().IsEmpty());
  const TPoint p = PointPolaire(-45, 0.5);
  EXPECT_EQ(page.Pixel(p.X, p.Y), ColorToRGB(clRed));
}

// The ring pie with its legend, as the statistics window shows it.
TEST_F(Camembert, ReferenceBeignetEtLegende) {
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  for (bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    auto* forme = Nouveau<TForm>(nullptr);
    forme->SetBounds(0, 0, 400, 300);
    forme->SetColor(GetCouleurFond());
    auto* pie = Nouveau<TQLPieGraph>(forme);
    pie->SetAlign(alClient);
    pie->SetParent(forme);
    auto* legende = Nouveau<TQLPieLegend>(forme);
    legende->SetAlign(alRight);
    legende->SetParent(forme);
    for (TQLDoubleBufferedCtrl* c : std::initializer_list<TQLDoubleBufferedCtrl*>{pie, legende}) {
      c->SetColor(GetCouleurFond());
      c->Font()->SetColor(GetCouleurTexte(true));
    }
    pie->SetCouleurBordure(clNone);
    pie->SetLegend(legende);
    pie->SetCaption(u"Statuts");
    legende->SetCaption(u"4 séries");
    pie->BeginUpdate();
    pie->Valeurs()->AddValue(u"Enseignants", 12.5, 0xC0DCC0);
    pie->Valeurs()->AddValue(u"Élèves", 30, 0xFF6666);
    pie->Valeurs()->AddValue(u"Personnels", 7, 0x66FFFF);
    pie->Valeurs()->AddValue(u"Invités", 0, 0x9966FF);
    pie->SetDonutMode(true);
    pie->EndUpdate();
    forme->Show();
    TGraphValue* selection = pie->Valeurs()->Items(1);
    pie->SelectionnerValeur(selection, false);
    // The legend sizes itself as the pie draws; the pie follows 100 ms later.
    Capturer(forme);
    THorlogeIhm::Avancer(200);
    pie->Rafraichir();
    legende->Rafraichir();
    auto image = Capturer(forme);
    EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / (sombre ? "beignet-legende-sombre.png"
                                                                        : "beignet-legende-clair.png")));
    forme->Free();
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
}

} // namespace
