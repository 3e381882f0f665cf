/*
 * Checks the option objects of a chart against a small test chart that draws nothing and records
 * what they ask of it. The option objects of a test are built on the same chart, so their calls
 * land in one journal in call order. The tests go from default values to setters that clamp or
 * refuse, then to the calls a setter makes, to Assign, and last to the records that Proprietes
 * gives and ChargerProprietes reads back. The loading flag and the resolution change what the
 * objects accept or return, so a test sets them just before the call they are meant to affect.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"
#include "ui/charts/QLDrawGraphiquesOptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace QuorlinTest::QLDrawGraphiquesOptionsTest {

using namespace Quorlin;

// The chart as its options see it: what they asked of it, a loading flag
// and a resolution.
class TGraphiqueEssai : public TGraphiqueOptions {
public:
  // The journal holds call names in order and the tests compare it whole, so an extra or swapped
  // call fails them.
  void Repaint() override { FJournal.push_back("Repaint"); }
  bool ChargementEnCours() const override { return FChargement; }
  void CalcAutoOrds() override { FJournal.push_back("CalcAutoOrds"); }
  // Integer arithmetic, multiplied before dividing: a length of 10 at 144 dpi gives 10 * 144 / 96
  // = 15, and at 96 dpi it is unchanged.
  int32_t EchelleDPI(int32_t ALongueur) const override { return ALongueur * FDpi / 96; }

  // Shared by the option objects built on this chart; a test clears it before the calls it wants
  // to count.
  std::vector<std::string> FJournal;
  // While true, a minimum above its maximum is kept as it is; once false, the same values are
  // brought back into order.
  bool FChargement = false;
  int32_t FDpi = 96;
};

// Keeps the order in which the type information lists the fields, so the comparisons below fix the
// order as well as the names.
std::vector<std::string> NomsChamps(const TInfoType& AInfo) {
  std::vector<std::string> r;
  for (const TChampType& c : AInfo.Champs) r.push_back(ChaineVersUtf8(c.Nom));
  return r;
}

TEST(OptionsGraphique, ValeursParDefaut) {
  TGraphiqueEssai g;
  // The option object is a temporary that dies at the end of this line; the record is a copy and
  // can be read afterwards.
  const TypeProprietesBarSizes tailles = TBarSizes(&g).Proprietes();
  EXPECT_EQ(tailles.MinSize, 0);
  EXPECT_EQ(tailles.MaxSize, 0);
  EXPECT_EQ(tailles.BarSpace, 0);
  EXPECT_EQ(tailles.BarValueSpace, 0);

  const TypeProprietesGraphColors c = TGraphColors(&g).Proprietes();
  // Both arrays follow the order of the record's fields, so the index printed on failure gives the
  // position of the wrong colour.
  const TColor couleurs[] = {c.TitleBkgColor, c.TitleTxtColor, c.SelectedColor, c.SelectedTxtColor,
                             c.AbsColor,      c.OrdsColor,     c.GraphTxtColor, c.AxisColor,
                             c.SelectedFrameColor, c.GraphBkgClr};
  const TColor attendues[] = {RGB(197, 197, 197), clBlack, RGB(1, 117, 228), clHighlightText, clWhite,
                              clWhite,            RGB(75, 75, 75), clBlack, RGB(1, 117, 228), RGB(237, 237, 237)};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(couleurs[i], attendues[i]) << "couleur " << i;

  const TypeProprietesGraphStrings t = TGraphStrings(&g).Proprietes();
  EXPECT_EQ(t.Title, u"TITRE");
  EXPECT_EQ(t.AbsString, u"ABSCISSES");
  EXPECT_EQ(t.OrdString, u"ORDONNEES");
  EXPECT_EQ(t.Abs0String, u"");

  const TypeProprietesGraphAxisOptions a = TGraphAxisOptions(&g).Proprietes();
  EXPECT_TRUE(a.AutoOrds && a.DrawAbsLines && a.DrawOrdsLines);
  EXPECT_FALSE(a.AbsLabelOnAbsLine || a.ForceFullLabels);
  EXPECT_EQ(a.NbMinOrdLines, 5);
  EXPECT_EQ(a.PenWidth, 1);
  // These two bounds are the starting point of the MinOrd and MaxOrd cases in the next test.
  EXPECT_EQ(a.MinOrd, -10);
  EXPECT_EQ(a.MaxOrd, 10);
  EXPECT_EQ(a.AbsLabelVAlignment, taAlignBottom);

  const TypeProprietesGraphDrawOptions d = TGraphDrawOptions(&g).Proprietes();
  EXPECT_TRUE(d.DrawAbsValues && d.ContrastedTxt && d.DrawLabels && d.ShowLegend && d.ShowTarget &&
              d.SelectionAbscisse && d.DrawDotLines && d.BarGradientColor && d.BarDarkPerimeterColor);
  EXPECT_FALSE(d.BarVerticalGradient);
  EXPECT_EQ(d.DotSize, 8);
  EXPECT_EQ(d.DrawValueBarStyle, dvsVertical);
  EXPECT_EQ(d.DrawValueDotStyle, dvsHorizontal);
  EXPECT_EQ(d.DrawBarStyle, bsHistogram);
  // Building the five objects and reading their records must not ask the chart for a repaint.
  EXPECT_TRUE(g.FJournal.empty());
}

TEST(OptionsGraphique, NormalisationALaSaisie) {
  // Each case plays setters on a chart of its own and returns what can be read back as text, so
  // one or two values fit in a single comparison.
  struct TCas {
    const char* Nom;
    std::function<std::string(TGraphiqueEssai&)> Jouer;
    std::string Attendu;
  };
  // The axis cases start from the defaults -10 and 10, so 15 is cut to 10 and -20 is raised to
  // -10. A NaN takes the value of the other bound, which also means the conversion to int works on
  // a finite number.
  const TCas cas[] = {
      {"MinSize 20 seul reste 0 (MaxSize 0)",
       [](TGraphiqueEssai& g) { TBarSizes b(&g); b.SetMinSize(20); return std::to_string(b.MinSize()); }, "0"},
      {"MaxSize sous MinSize remonte a MinSize",
       [](TGraphiqueEssai& g) {
         // The two bounds are first set together, because SetMinSize alone is held down by a
         // MaxSize of 0.
         TBarSizes b(&g); b.SetMinMaxSize(20, 100); b.SetMaxSize(5);
         return std::to_string(b.MinSize()) + "/" + std::to_string(b.MaxSize()); }, "20/20"},
      {"SetMinMaxSize(20, 100) fixe les deux",
       [](TGraphiqueEssai& g) {
         TBarSizes b(&g); b.SetMinMaxSize(20, 100);
         return std::to_string(b.MinSize()) + "/" + std::to_string(b.MaxSize()); }, "20/100"},
      {"SetMinMaxSize(20, 50) avec MinSize deja 20 ne change rien",
       [](TGraphiqueEssai& g) {
         // The minimum of the second call equals the current one, so its maximum is dropped too;
         // an applied call would read 20/50.
         TBarSizes b(&g); b.SetMinMaxSize(20, 100); b.SetMinMaxSize(20, 50);
         return std::to_string(b.MinSize()) + "/" + std::to_string(b.MaxSize()); }, "20/100"},
      {"SetMinMaxSize(50, 20) refuse",
       [](TGraphiqueEssai& g) {
         TBarSizes b(&g); b.SetMinMaxSize(50, 20);
         return std::to_string(b.MinSize()) + "/" + std::to_string(b.MaxSize()); }, "0/0"},
      {"SetMinMaxSize(1, 0) refuse: minimum au-dessus d'un maximum nul",
       [](TGraphiqueEssai& g) {
         // Starting from 20/100 rather than from the defaults tells a refused call from one that
         // wrote its 0.
         TBarSizes b(&g); b.SetMinMaxSize(20, 100); b.SetMinMaxSize(1, 0);
         return std::to_string(b.MinSize()) + "/" + std::to_string(b.MaxSize()); }, "20/100"},
      {"NbMinOrdLines 1 -> 2",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetNbMinOrdLines(1); return std::to_string(a.NbMinOrdLines()); }, "2"},
      {"NbMinOrdLines 100 -> 50",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetNbMinOrdLines(100); return std::to_string(a.NbMinOrdLines()); }, "50"},
      {"PenWidth 0 -> 1",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetPenWidth(0); return std::to_string(a.PenWidth()); }, "1"},
      {"PenWidth 9 -> 8",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetPenWidth(9); return std::to_string(a.PenWidth()); }, "8"},
      {"MinOrd 15 avec MaxOrd 10 -> 10",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetMinOrd(15); return std::to_string(int(a.MinOrd())); }, "10"},
      {"MaxOrd -20 avec MinOrd -10 -> -10",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetMaxOrd(-20); return std::to_string(int(a.MaxOrd())); }, "-10"},
      {"MinOrd NaN prend MaxOrd",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetMinOrd(std::nan("")); return std::to_string(int(a.MinOrd())); }, "10"},
      {"MaxOrd NaN prend MinOrd",
       [](TGraphiqueEssai& g) { TGraphAxisOptions a(&g); a.SetMaxOrd(std::nan("")); return std::to_string(int(a.MaxOrd())); }, "-10"},
      {"MinOrd -30 garde, MaxOrd 40 garde",
       [](TGraphiqueEssai& g) {
         // -30 is under the current maximum of 10 and 40 is over the new minimum, so neither
         // setter has to correct its value.
         TGraphAxisOptions a(&g); a.SetMinOrd(-30); a.SetMaxOrd(40);
         return std::to_string(int(a.MinOrd())) + "/" + std::to_string(int(a.MaxOrd())); }, "-30/40"},
      {"DotSize lu a la resolution du graphique, garde a 96 dpi",
       [](TGraphiqueEssai& g) {
         // The size is set at 96 dpi and the resolution raised afterwards. The getter scales it to
         // 15 while the record still holds 10, so storing a form on a dense screen does not
         // enlarge the dots.
         TGraphDrawOptions d(&g); d.SetDotSize(10); g.FDpi = 144;
         return std::to_string(d.DotSize()) + "/" + std::to_string(d.Proprietes().DotSize); }, "15/10"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // A new chart and new option objects per case, so no bounds or resolution carry over from the
    // previous one.
    TGraphiqueEssai g;
    EXPECT_EQ(c.Jouer(g), c.Attendu);
  }
}

TEST(OptionsGraphique, ChaqueReglageRedessineAutoOrdsRecalculeSeulementQuandIlChange) {
  TGraphiqueEssai g;
  TGraphAxisOptions a(&g);
  // AutoOrds is already true by default, so the value does not change and only the repaint is
  // logged.
  a.SetAutoOrds(true);
  EXPECT_EQ(g.FJournal, (std::vector<std::string>{"Repaint"}));
  g.FJournal.clear();
  a.SetAutoOrds(false);
  // A real change asks for the recalculation first and the repaint second.
  EXPECT_EQ(g.FJournal, (std::vector<std::string>{"CalcAutoOrds", "Repaint"}));

  // One repaint per setter, whatever the object.
  g.FJournal.clear();
  TBarSizes b(&g);
  TGraphColors c(&g);
  TGraphStrings t(&g);
  TGraphDrawOptions d(&g);
  b.SetBarSpace(3);
  b.SetBarValueSpace(2);
  c.SetGraphBkgClr(clRed);
  t.SetTitle(u"");
  a.SetAbsLabelVAlignment(taAlignTop);
  d.SetDrawBarStyle(bsRepartition);
  d.SetDrawValueDotStyle(dvsNot);
  // Seven setter calls on five objects give seven entries; a setter that repainted twice or also
  // recalculated would raise the count.
  EXPECT_EQ(g.FJournal.size(), 7u);
  EXPECT_EQ(c.GraphBkgClr(), clRed);
  EXPECT_EQ(t.Title(), u"");
  // A refused bar zoom draws nothing.
  g.FJournal.clear();
  // The minimum is already 0, so the call is dropped with its maximum of 10, as with 20/50 in the
  // table above.
  b.SetMinMaxSize(0, 10);
  EXPECT_TRUE(g.FJournal.empty());
}

TEST(OptionsGraphique, AssignCopieCeQueChaqueObjetTransmet) {
  TGraphiqueEssai g;
  TGraphDrawOptions source(&g), cible(&g);
  // The eight values set here all differ from the defaults, so a copied option cannot be mistaken
  // for one left alone in the receiver.
  source.SetDrawBarStyle(bsRepartition);
  source.SetDotSize(12);
  source.SetShowLegend(false);
  source.SetDrawValueBarStyle(dvsHorizontal);
  source.SetBarGradientColor(false);
  source.SetBarVerticalGradient(true);
  source.SetBarDarkPerimeterColor(false);
  source.SetDrawDotLines(false);
  cible.Assign(&source);
  EXPECT_EQ(cible.DrawBarStyle(), bsRepartition);
  EXPECT_EQ(cible.DotSize(), 12);
  EXPECT_FALSE(cible.ShowLegend());
  EXPECT_EQ(cible.DrawValueBarStyle(), dvsHorizontal);
  // The bar painting and the dot lines stay the receiver's.
  EXPECT_TRUE(cible.BarGradientColor());
  // No setter was called on the receiver, so these are its defaults, the opposite of what the
  // source holds.
  EXPECT_FALSE(cible.BarVerticalGradient());
  EXPECT_TRUE(cible.BarDarkPerimeterColor());
  EXPECT_TRUE(cible.DrawDotLines());

  // Bar sizes: the two widths only.
  TBarSizes bs(&g), bc(&g);
  bs.SetMinMaxSize(4, 30);
  bs.SetBarSpace(6);
  bs.SetBarValueSpace(2);
  bc.Assign(&bs);
  EXPECT_EQ(bc.MinSize(), 4);
  EXPECT_EQ(bc.MaxSize(), 30);
  // The source holds 6 and 2 here; the receiver's 0 shows that Assign left both spaces out.
  EXPECT_EQ(bc.BarSpace(), 0);
  EXPECT_EQ(bc.BarValueSpace(), 0);

  // Axis options, colours and texts: all of them.
  TGraphAxisOptions as(&g), ac(&g);
  as.SetAutoOrds(false);
  as.SetMaxOrd(50);
  as.SetMinOrd(5);
  as.SetPenWidth(3);
  as.SetAbsLabelVAlignment(taVerticalCenter);
  as.SetForceFullLabels(true);
  // Drops what the source's setters logged, above all the CalcAutoOrds of SetAutoOrds(false). What
  // remains comes from Assign alone, with one repaint for the whole copy.
  g.FJournal.clear();
  ac.Assign(&as);
  EXPECT_EQ(g.FJournal, (std::vector<std::string>{"Repaint"}));  // copied, not recomputed
  EXPECT_FALSE(ac.AutoOrds());
  EXPECT_EQ(ac.MinOrd(), 5);
  EXPECT_EQ(ac.MaxOrd(), 50);
  EXPECT_EQ(ac.PenWidth(), 3);
  EXPECT_EQ(ac.AbsLabelVAlignment(), taVerticalCenter);
  EXPECT_TRUE(ac.ForceFullLabels());
  TGraphColors cs(&g), cc(&g);
  // Ten different values, 1 to 10, so two colours exchanged by the copy would show.
  for (int32_t i = 0; i < 10; ++i) cs.SetColor(i, i + 1);
  cc.Assign(&cs);
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(cc.GetColor(i), i + 1);
  TGraphStrings ts(&g), tc(&g);
  for (int32_t i = 0; i < 4; ++i) ts.SetString(i, String(1, char16_t(u'a' + i)));
  tc.Assign(&ts);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(tc.GetString(i), String(1, char16_t(u'a' + i)));

  // Only into the same kind.
  EXPECT_THROW(cible.Assign(&bs), EConvertError);
  // The refusal holds in both directions between bar sizes and drawing options, and a null source
  // raises the same exception.
  EXPECT_THROW(bc.Assign(&source), EConvertError);
  EXPECT_THROW(bc.Assign(nullptr), EConvertError);
}

// A form stores each object as the record of its published properties;
// reading back sets them by name, through the setters, while the chart is
// loading.
TEST(OptionsGraphique, StockageAvecLaFicheSousLesNomsPubliesEtReglesDeChargement) {
  // Renaming a field would cut it off from forms stored under the old name, so the names are
  // written out in full here.
  EXPECT_EQ(NomsChamps(InfoType<TypeProprietesBarSizes>()),
            (std::vector<std::string>{"MinSize", "MaxSize", "BarSpace", "BarValueSpace"}));
  EXPECT_EQ(NomsChamps(InfoType<TypeProprietesGraphColors>()),
            (std::vector<std::string>{"TitleBkgColor", "TitleTxtColor", "SelectedColor", "SelectedTxtColor",
                                      "AbsColor", "OrdsColor", "GraphTxtColor", "AxisColor", "SelectedFrameColor",
                                      "GraphBkgClr"}));
  EXPECT_EQ(NomsChamps(InfoType<TypeProprietesGraphStrings>()),
            (std::vector<std::string>{"Title", "AbsString", "OrdString", "Abs0String"}));
  EXPECT_EQ(NomsChamps(InfoType<TypeProprietesGraphAxisOptions>()),
            (std::vector<std::string>{"AutoOrds", "DrawAbsLines", "DrawOrdsLines", "AbsLabelOnAbsLine",
                                      "ForceFullLabels", "NbMinOrdLines", "PenWidth", "MinOrd", "MaxOrd",
                                      "AbsLabelVAlignment"}));
  EXPECT_EQ(NomsChamps(InfoType<TypeProprietesGraphDrawOptions>()),
            (std::vector<std::string>{"DrawAbsValues", "ContrastedTxt", "DrawLabels", "ShowLegend", "ShowTarget",
                                      "SelectionAbscisse", "DrawDotLines", "BarGradientColor",
                                      "BarVerticalGradient", "BarDarkPerimeterColor", "DotSize",
                                      "DrawValueBarStyle", "DrawValueDotStyle", "DrawBarStyle"}));
  // Enumerated values have names too. They are asked for by position, so inserting a value before
  // this one would shift it and fail the check.
  EXPECT_EQ(InfoType<TypeProprietesGraphAxisOptions>().ChercherChamp(u"AbsLabelVAlignment")->Type->NomValeur(2),
            u"taVerticalCenter");
  EXPECT_EQ(InfoType<TypeProprietesGraphDrawOptions>().ChercherChamp(u"DrawBarStyle")->Type->NomValeur(1),
            u"bsRepartition");

  // What a stored form holds: bounds and widths a setter alone would refuse.
  TGraphiqueEssai g;
  TBarSizes tailles(&g);
  TGraphAxisOptions axes(&g);
  // Both records start from the current defaults, so only the fields written below depart from
  // them.
  TypeProprietesBarSizes tStocke = tailles.Proprietes();
  TypeProprietesGraphAxisOptions aStocke = axes.Proprietes();
  // Writes a field through its type information, past the setters, so nothing is clamped here. The
  // cast converts nothing: the type of AValeur must be exactly that of the field, hence
  // int32_t(20) and 15.0 in the calls. A failed ASSERT_NE leaves the lambda only, not the test.
  const auto fixer = [](auto& ARecord, const char16_t* ANom, auto AValeur) {
    const TChampType* champ = InfoType<std::decay_t<decltype(ARecord)>>().ChercherChamp(ANom);
    ASSERT_NE(champ, nullptr) << ChaineVersUtf8(ANom);
    *static_cast<decltype(AValeur)*>(champ->Adresse(&ARecord)) = AValeur;
  };
  fixer(tStocke, u"MinSize", int32_t(20));
  // A minimum of 15 over a maximum of 10, a pair the setters would not let through outside
  // loading.
  fixer(aStocke, u"MinOrd", 15.0);
  fixer(aStocke, u"MaxOrd", 10.0);
  fixer(aStocke, u"PenWidth", int32_t(12));

  // Must be set before ChargerProprietes, whose setters ask the chart whether it is loading.
  g.FChargement = true;
  tailles.ChargerProprietes(tStocke);
  axes.ChargerProprietes(aStocke);
  EXPECT_EQ(tailles.MinSize(), 20);   // kept while loading
  EXPECT_EQ(tailles.MaxSize(), 0);
  EXPECT_EQ(axes.MinOrd(), 15);
  EXPECT_EQ(axes.MaxOrd(), 10);
  // Loading lifts the checks between two bounds, not the fixed range of a single value: 12 still
  // becomes 8.
  EXPECT_EQ(axes.PenWidth(), 8);      // clamped all the same

  // The same record outside loading meets the ordinary rules.
  g.FChargement = false;
  // New objects on the same chart, since the first two already hold the values accepted while
  // loading.
  TBarSizes tailles2(&g);
  TGraphAxisOptions axes2(&g);
  tailles2.ChargerProprietes(tStocke);
  axes2.ChargerProprietes(aStocke);
  // 20 is held down by the MaxSize of 0, and below it the MinOrd of 15 is cut to the MaxOrd of 10.
  EXPECT_EQ(tailles2.MinSize(), 0);
  EXPECT_EQ(axes2.MinOrd(), 10);
  EXPECT_EQ(axes2.MaxOrd(), 10);

  // Every other property goes and comes back unchanged.
  TGraphDrawOptions d(&g), d2(&g);
  // Five values away from their defaults, so d2 can only get them from the record.
  d.SetBarVerticalGradient(true);
  d.SetDrawDotLines(false);
  d.SetSelectionAbscisse(false);
  d.SetDotSize(5);
  d.SetDrawValueBarStyle(dvsNot);
  d2.ChargerProprietes(d.Proprietes());
  EXPECT_TRUE(d2.BarVerticalGradient());
  EXPECT_FALSE(d2.DrawDotLines());
  EXPECT_FALSE(d2.SelectionAbscisse());
  // The chart is still at 96 dpi, so the getter gives back the stored 5 unscaled.
  EXPECT_EQ(d2.DotSize(), 5);
  EXPECT_EQ(d2.DrawValueBarStyle(), dvsNot);
  TGraphStrings s(&g), s2(&g);
  s.SetAbs0String(u"Origine");
  s.SetOrdString(u"");
  s2.ChargerProprietes(s.Proprietes());
  EXPECT_EQ(s2.Abs0String(), u"Origine");
  EXPECT_EQ(s2.OrdString(), u"");
  EXPECT_EQ(s2.Title(), u"TITRE");
}

} // namespace QuorlinTest::QLDrawGraphiquesOptionsTest
