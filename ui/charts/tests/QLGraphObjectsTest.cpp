/*
 * Checks the data objects behind the charts without drawing any chart: single values, the comparer
 * that orders them, the series that holds them and the list of series. A value gets its id and its
 * series' address when an owning series takes it in, the series sorts through its comparer, and
 * Assign builds separate copies at both levels. Small tables of cases drive the comparer, the
 * number texts and the minimum bar height. The locale and the double-click size are set outside
 * the objects under test, so the fixtures that force them undo it in TearDown.
 */
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Exception.h"
#include "ui/charts/QLGraphObjects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace QuorlinTest::QLGraphObjectsTest {

using namespace Quorlin;

// Stands for a missing value; the cases below show where it counts as 0 and where it gives no
// text.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

std::string U8(const String& A) { return ChaineVersUtf8(A); }

// Compare promises only a sign, so results are reduced to -1, 0 or 1 before they are checked.
int Signe(int32_t A) { return A < 0 ? -1 : (A > 0 ? 1 : 0); }

TEST(TValueComparer, ParValeurPuisParNomSansCasseAscii) {
  struct TCas {
    double Gauche;
    const char16_t* NomGauche;
    double Droite;
    const char16_t* NomDroite;
    int Attendu;
  };
  // The tolerance is relative: 1E-13 at 1.0 and 1E-7 at 1E6 are the same share of the value and
  // count as equal, so the name decides. 1E-11 at 1.0 and 1E-5 at 1E6 are a hundred times larger,
  // and there the value decides whatever the names.
  const TCas cas[] = {
      {1.0, u"b", 2.0, u"a", -1},                  // the value first
      {-3.5, u"a", -4.0, u"a", 1},
      {1.0, u"b", 1.0 + 1E-13, u"a", 1},          // within the tolerance: by name
      {1.0, u"a", 1.0 + 1E-13, u"b", -1},
      {1.0, u"a", 1.0 + 1E-11, u"a", -1},         // beyond it
      {1E6, u"a", 1E6 + 1E-7, u"b", -1},          // the tolerance grows with the values
      {1E6, u"b", 1E6 + 1E-5, u"a", -1},
      {2.0, u"Total", 2.0, u"TOTAL", 0},          // ASCII letters folded
      {2.0, u"\u00e9t\u00e9", 2.0, u"\u00c9T\u00c9", 1},  // é and É are not
      {2.0, u"ab", 2.0, u"abc", -1},              // a prefix first
      {NaN, u"a", 0.0, u"b", -1},                 // a missing value sorts as 0
      {NaN, u"b", -0.5, u"a", 1},
  };
  TValueComparer comparateur;
  for (const TCas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Gauche << " " << U8(c.NomGauche) << " / " << c.Droite << " "
                                      << U8(c.NomDroite));
    TGraphValue g, d;
    g.ValDouble = c.Gauche;
    g.ValName = c.NomGauche;
    d.ValDouble = c.Droite;
    d.ValName = c.NomDroite;
    EXPECT_EQ(Signe(comparateur.Compare(&g, &d)), c.Attendu);
    // The swapped call must give the opposite sign, since a sort relies on it; a rule applied to
    // the left operand only, say for NaN, would show up here.
    EXPECT_EQ(Signe(comparateur.Compare(&d, &g)), -c.Attendu);
  }
}

class ValeurTexte : public ::testing::Test {
protected:
  // Runs after a failed check too, so the en_US formats left by the last case do not reach the
  // next test.
  void TearDown() override { ForcerLocaleFormats(u""); }
};

TEST_F(ValeurTexte, EntiersSansDecimalesLesAutresAvecDeuxAuSeparateurDeLUtilisateur) {
  struct TCas {
    double Valeur;
    // 0 means that no backup is set.
    double Secours;
    const char16_t* FrFR;
    const char16_t* EnUS;
  };
  // The backup replaces the value when it is not 0 and the value is anything but 0: 2 with 7.25
  // gives 7.25, 0 with 5 stays 0. NaN without a backup gives an empty text. Decimals are rounded
  // to two, and thousands are not separated, as 1234567 shows.
  const TCas cas[] = {
      {NaN, 0, u"", u""},
      {3, 0, u"3", u"3"},
      {-12, 0, u"-12", u"-12"},
      {2.5, 0, u"2,50", u"2.50"},
      {1.0 / 3.0, 0, u"0,33", u"0.33"},
      {2, 7.25, u"7,25", u"7.25"},      // the backup, when both are set
      {0, 5, u"0", u"0"},               // not when the value is 0
      {NaN, 4, u"4", u"4"},             // a missing value is not 0
      {1234567, 0, u"1234567", u"1234567"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Valeur << " / " << c.Secours);
    TGraphValue v;
    v.ValDouble = c.Valeur;
    v.ValDoubleBackup = c.Secours;
    ForcerLocaleFormats(u"fr_FR");
    EXPECT_EQ(U8(v.ValDoubleToString()), U8(c.FrFR));
    // The same object is formatted again under the second locale, so a text kept from the first
    // call would fail here.
    ForcerLocaleFormats(u"en_US");
    EXPECT_EQ(U8(v.ValDoubleToString()), U8(c.EnUS));
  }
}

class RectangleMinimal : public ::testing::Test {
protected:
  // A fixed double-click size of 4 pixels makes the expected rectangles independent of the
  // machine's settings.
  void SetUp() override { FixerDoubleClic(4, 500); }
  void TearDown() override { LibererDoubleClic(); }
};

TEST_F(RectangleMinimal, UneBarreBasseGranditDeLaHauteurDuDoubleClicLoinDuZero) {
  struct TCas {
    double Valeur;
    TRect Barre;
    TRect Attendu;
  };
  // A bar no taller than 4 pixels gains 4 on the side away from zero, and the other edge stays.
  // From 40 to 42 with a positive value, the top becomes 40 - 4 = 36; from 50 to 52 with a
  // negative one, the bottom becomes 52 + 4 = 56. The growth is not a clamp: a height of 4 becomes
  // 8, while 5 stays 5.
  const TCas cas[] = {
      {5, Rect(10, 40, 16, 42), Rect(10, 36, 16, 42)},    // 2 px up to 6, upwards
      {-5, Rect(10, 50, 16, 52), Rect(10, 50, 16, 56)},   // downwards for a negative value
      {NaN, Rect(10, 40, 16, 42), Rect(10, 36, 16, 42)},  // a missing value counts as 0
      {5, Rect(10, 40, 16, 44), Rect(10, 36, 16, 44)},    // as tall as the double-click: still grown
      {5, Rect(10, 40, 16, 45), Rect(10, 40, 16, 45)},    // taller: unchanged
      {5, TRect(), Rect(0, -4, 0, 0)},                    // never drawn
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(::testing::Message() << c.Valeur << " (" << c.Barre.Top << ".." << c.Barre.Bottom << ")");
    TGraphValue v;
    v.ValDouble = c.Valeur;
    v.ValRect = c.Barre;
    EXPECT_EQ(v.ValRectMin(), c.Attendu);
  }
}

// A value comparer that counts its calls.
class TComparateurCompte : public TValueComparer {
public:
  // Passes the work on to the base class, so the order is that of the ordinary comparer and only
  // the count is added.
  int32_t Compare(const TGraphValue* ALeft, const TGraphValue* ARight) const override {
    ++FAppels;
    return TValueComparer::Compare(ALeft, ARight);
  }
  // Mutable because Compare is const; the tests set it back to 0 before the Sort they want to
  // observe.
  mutable int FAppels = 0;
};

std::vector<std::string> Noms(const TSerie& ASerie) {
  std::vector<std::string> r;
  for (const TGraphValue* v : ASerie) r.push_back(U8(v->ValName));
  return r;
}

TEST(TSerie, TrierDeuxFoisNeTrieQuUneFoisUnAjoutFaitRetrier) {
  auto comparateur = std::make_shared<TComparateurCompte>();
  // The comparer is shared with the series, so the test can still read its counter.
  TSerie s(comparateur, true);
  s.AddValue(u"c", 3);
  s.AddValue(u"a", 1);
  // The missing value sorts as 0, which puts b before a at 1.
  s.AddValue(u"b", NaN);
  s.Sort();
  EXPECT_EQ(Noms(s), (std::vector<std::string>{"b", "a", "c"}));
  EXPECT_GT(comparateur->FAppels, 0);
  comparateur->FAppels = 0;
  s.Sort();
  // No comparison at all means that the series remembered it was in order and skipped the work.
  EXPECT_EQ(comparateur->FAppels, 0);

  s.AddValue(u"d", 2);
  s.Sort();
  EXPECT_GT(comparateur->FAppels, 0);
  EXPECT_EQ(Noms(s), (std::vector<std::string>{"b", "a", "d", "c"}));

  // Every change forgets the order: removal, extraction, reversal.
  const auto changements = std::vector<std::function<void(TSerie&)>>{
      [](TSerie& l) { l.Delete(0); },
      [](TSerie& l) { delete l.Extract(l.Last()); },
      [](TSerie& l) { l.Reverse(); },
  };
  // The changes run one after another on the same series. Each turn sorts first, so that only the
  // change itself can explain the comparisons made by the second Sort. The value added at the
  // start of each turn makes up for the one removed, which leaves enough values for a sort to
  // compare.
  for (const auto& changer : changements) {
    s.AddValue(u"z", -1);
    s.Sort();
    changer(s);
    comparateur->FAppels = 0;
    s.Sort();
    EXPECT_GT(comparateur->FAppels, 0);
  }
}

TEST(TSerie, UneSerieProprietaireNumeroteSesValeursUneCopieGardeLeNumeroDeLaSource) {
  TSerie source;
  source.SerColor = 0x123456;
  // Without a colour argument the value takes SerColor as it is at this moment, so the colour has
  // to be set before the values are added.
  TGraphValue* a = source.AddValue(u"a", 1);
  TGraphValue* b = source.AddValue(u"b", 2, clRed, bsDiagCross);
  EXPECT_EQ(a->ValId, 0);
  EXPECT_EQ(b->ValId, 1);
  EXPECT_EQ(a->ValSerie, &source);
  EXPECT_EQ(a->ValColor, 0x123456);   // the series' colour by default
  EXPECT_EQ(a->ValBrushStyle, bsSolid);
  EXPECT_EQ(b->ValColor, clRed);
  EXPECT_EQ(b->ValBrushStyle, bsDiagCross);

  // A value that already carries an id or a series keeps them.
  auto* marquee = Nouveau<TGraphValue>();
  marquee->ValId = 7;
  // The series now owns the value and frees it. The id set beforehand is enough to keep both
  // fields as they were, so ValSerie stays null.
  source.Add(marquee);
  EXPECT_EQ(marquee->ValId, 7);
  EXPECT_EQ(marquee->ValSerie, nullptr);

  // Declared after the source and so destroyed before it: the copied values still point to the
  // source as their series.
  TSerie copie;
  copie.Assign(&source);
  ASSERT_EQ(copie.Count(), 3);
  EXPECT_EQ(copie[1]->ValId, 1);
  EXPECT_EQ(copie[1]->ValSerie, &source);
  EXPECT_NE(copie[1], b);
  EXPECT_EQ(copie[1]->ValColor, clRed);

  // A list that does not own its values leaves them unnumbered.
  TSerie temporaire(std::make_shared<TValueComparer>(), false);
  TGraphValue libre;
  temporaire.Add(&libre);
  EXPECT_EQ(libre.ValId, -1);
  EXPECT_EQ(libre.ValSerie, nullptr);
}

TEST(TSerie, LAvertissementSuitChaqueChangementEtVoitEncoreLaValeurRetiree) {
  // Declared outside the block because the series still calls the handler while it is being
  // destroyed.
  std::vector<std::string> vus;
  {
    TSerie s;
    s.SerOnNotify = [&](TGraphValue* AItem, TCollectionNotification AAction) {
      // The value is still there when the handler hears of its removal.
      vus.push_back(std::to_string(int(AAction)) + ":" + U8(AItem->ValName) + ":" + std::to_string(AItem->ValId));
    };
    s.AddValue(u"a", 1);
    s.AddValue(u"b", 2);
    s.AddValue(u"c", 3);
    // Extract hands the value over to the caller, who must delete it; Delete below frees it
    // itself.
    delete s.Extract(s[1]);
    s.Delete(0);
    s.AddValue(u"d", 4);
  }  // freed: each remaining value heard
  // Each entry is action, name and id: 1 for an addition, 3 for an extraction, 5 for a deletion.
  // The id is already set when an addition is heard. With only c left, d gets id 1 although b had
  // it before, so ids are not unique over the life of a series. Destruction goes from the last
  // value to the first.
  EXPECT_EQ(vus, (std::vector<std::string>{"1:a:0", "1:b:1", "1:c:2", "3:b:1", "5:a:0", "1:d:1", "5:d:1",
                                           "5:c:2"}));
}

TEST(TSerie, HorsDeLaListeArgumentHorsLimites) {
  TSerie s;
  s.AddValue(u"a", 1);
  // Index 1 equals the count, the first index past the end.
  EXPECT_THROW(s.Items(1), EArgumentOutOfRangeException);
  EXPECT_THROW(s.Items(-1), EArgumentOutOfRangeException);
  EXPECT_THROW(s.Delete(3), EArgumentOutOfRangeException);
  EXPECT_EQ(s.Items(0)->ValName, u"a");
}

TEST(TGraphValue, AssignCopieLesDonneesPasCeQueLeDessinAEcrit) {
  TSerie serie;
  TGraphValue source;
  source.ValId = 4;
  source.ValSerie = &serie;
  source.ValSelected = true;
  source.ValColor = 1;
  source.ValTxtColor = 2;
  source.ValTxtBrushColor = 3;
  source.ValName = u"nom";
  source.ValHint = u"bulle";
  source.ValDouble = 6.5;
  source.ValBrushStyle = bsCross;
  source.ValPenStyle = psDot;
  source.ValPenWidth = 3;
  source.ValObject = &serie;
  source.ValTag = 9;
  source.ValBrushAlpha = 80;
  source.ValPieInfo.ValGrouped = true;
  source.ValPieInfo.ValSweepAngle = 12.5f;
  source.AssignValuesVector(1.5, -2);
  // From here on come the fields that drawing fills in; they get values other than the defaults so
  // that a copy of them would be noticed below.
  source.ValDomain = {3, 8};
  source.ValRect = Rect(1, 2, 3, 4);
  source.ValPerCent = 50;
  source.ValDoubleBackup = 1;

  TGraphValue copie;
  copie.Assign(&source);
  EXPECT_EQ(copie.ValId, 4);
  EXPECT_EQ(copie.ValSerie, &serie);
  EXPECT_TRUE(copie.ValSelected);
  EXPECT_EQ(copie.ValColor, 1);
  EXPECT_EQ(copie.ValTxtColor, 2);
  EXPECT_EQ(copie.ValTxtBrushColor, 3);
  EXPECT_EQ(copie.ValName, u"nom");
  EXPECT_EQ(copie.ValHint, u"bulle");
  EXPECT_EQ(copie.ValDouble, 6.5);
  EXPECT_EQ(copie.ValBrushStyle, bsCross);
  EXPECT_EQ(copie.ValPenStyle, psDot);
  EXPECT_EQ(copie.ValPenWidth, 3);
  EXPECT_EQ(copie.ValObject, &serie);
  EXPECT_EQ(copie.ValTag, 9);
  EXPECT_EQ(copie.ValBrushAlpha, 80);
  EXPECT_EQ(copie.ValPieInfo, source.ValPieInfo);
  EXPECT_EQ(copie.VecCenterGraphCenterRect->X(), 1.5);
  EXPECT_EQ(copie.VecCenterGraphCenterRect->Y(), -2);
  // The vector is held by pointer, so the copy needs its own; with a shared one, moving one
  // value's vector would move the other's.
  EXPECT_NE(copie.VecCenterGraphCenterRect.get(), source.VecCenterGraphCenterRect.get());
  EXPECT_EQ(copie.ValDomain, TGraphValue::TDomain());
  EXPECT_EQ(copie.ValRect, TRect());
  EXPECT_EQ(copie.ValPerCent, 0);
  EXPECT_EQ(copie.ValDoubleBackup, 0);
}

TEST(TGraphValue, ValeurNeuve) {
  TGraphValue v;
  // -1 marks a value not yet numbered, which lets an owning series give it an id.
  EXPECT_EQ(v.ValId, -1);
  EXPECT_EQ(v.ValSerie, nullptr);
  EXPECT_EQ(v.ValColor, clNone);
  EXPECT_EQ(v.ValTxtColor, clNone);
  EXPECT_EQ(v.ValTxtBrushColor, clNone);
  EXPECT_EQ(v.ValDouble, 0);
  EXPECT_EQ(v.ValBrushStyle, bsSolid);
  EXPECT_EQ(v.ValPieInfo, TGraphValue::TPieValueRec());
  ASSERT_NE(v.VecCenterGraphCenterRect, nullptr);
  EXPECT_EQ(v.ValDoubleNoNan(), 0);
  v.ValDouble = NaN;
  EXPECT_EQ(v.ValDoubleNoNan(), 0);
}

class SerieMotif : public TEssaiIhm {};

TEST_F(SerieMotif, LeMotifNeSeCopieQueVersUneSerieQuiEnMontreUn) {
  TSerie source;
  // Pattern creates the bitmap on first use, so merely asking for it must not make the series
  // count as patterned; HasPattern also needs a size that is not empty.
  EXPECT_FALSE(source.HasPattern());
  EXPECT_TRUE(source.Pattern()->Empty());
  EXPECT_FALSE(source.HasPattern());  // made, but empty
  source.Pattern()->SetSize(4, 2);
  source.Pattern()->Canvas()->SetPixel(1, 1, clRed);
  EXPECT_TRUE(source.HasPattern());

  TSerie sansMotif;
  sansMotif.Assign(&source);
  EXPECT_FALSE(sansMotif.HasPattern());

  TSerie avecMotif;
  // A single pixel is enough to mark the target as showing a pattern; Assign then replaces it with
  // the source's, size included.
  avecMotif.Pattern()->SetSize(1, 1);
  avecMotif.Assign(&source);
  ASSERT_TRUE(avecMotif.HasPattern());
  EXPECT_EQ(avecMotif.Pattern()->Width(), 4);
  EXPECT_EQ(avecMotif.Pattern()->Pixel(1, 1), clRed);
}

TEST(TSeries, LaListeDuGraphiqueNumeroteSesSeriesEtEnCopieChacune) {
  TSeries series(true);
  // Add passes both series to the list, which was built as their owner, so the test does not free
  // them.
  auto* a = Nouveau<TSerie>();
  a->SerName = u"a";
  a->SerKind = skBars;
  a->SerDotShape = dsTriangle;
  a->SerArea = true;
  a->SerFlag = 3;
  a->SerShowMedian = true;
  a->SerMedian = 2.5;
  a->SerNoLgdSymbol = true;
  a->AddValue(u"x", 1);
  a->AddValue(u"y", 2);
  auto* b = Nouveau<TSerie>();
  b->SerName = u"b";
  series.Add(a);
  series.Add(b);
  EXPECT_EQ(a->SerId, 0);
  EXPECT_EQ(b->SerId, 1);

  TSeries copie(false);
  copie.Assign(&series);
  ASSERT_EQ(copie.Count(), 2);
  TSerie* ca = copie[0];
  EXPECT_NE(ca, a);
  EXPECT_EQ(ca->SerName, u"a");
  EXPECT_EQ(ca->SerKind, skBars);
  EXPECT_EQ(ca->SerDotShape, dsTriangle);
  EXPECT_TRUE(ca->SerArea);
  EXPECT_EQ(ca->SerFlag, 3);
  EXPECT_TRUE(ca->SerShowMedian);
  EXPECT_EQ(ca->SerMedian, 2.5);
  EXPECT_TRUE(ca->SerNoLgdSymbol);
  // The values are copied along with the series' own fields, in the same order.
  EXPECT_EQ(Noms(*ca), (std::vector<std::string>{"x", "y"}));
  EXPECT_EQ(copie[1]->SerId, 1);
  // The copies belong to nobody but themselves: free them by hand.
  for (TSerie* s : copie) delete s;
}

} // namespace QuorlinTest::QLGraphObjectsTest
