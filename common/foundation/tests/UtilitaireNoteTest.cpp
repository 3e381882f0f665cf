#include "common/foundation/UtilitaireNote.h"
#include "foundation/GenericsEnsemble.h"
#include "platform/regional/FormatsLocaux.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <vector>

using namespace Quorlin;
using namespace Quorlin::ValeursNote;

namespace {

class UtilitaireNote : public ::testing::Test {
protected:
  void SetUp() override { ForcerLocaleFormats(u"fr_FR"); }
  void TearDown() override { ForcerLocaleFormats(String()); }
};

const double Infini = std::numeric_limits<double>::infinity();

} // namespace

TEST_F(UtilitaireNote, SpecialValuesKeepTheirExactBitsAndTexts) {
  struct TCas {
    uint64_t Motif;
    const char16_t* Long;
    const char16_t* Court;
  } cas[] = {{NonRendu, u"N.Rdu", u"NN"}, {Absent, u"Abs", u"AB"},     {Inapte, u"Inap", u"DI"},
             {Dispense, u"Disp", u"DI"},   {NonNote, u"N.Not", u"NN"}, {NonRenduZero, u"N.Rdu*", u"NN"},
             {AbsentZero, u"Abs*", u"AB"}, {Masquee, u"xx,xx", u"xx,xx"}, {Felicitations, u"20,00+", u"20,00+"}};
  for (const TCas& c : cas) {
    const TypeNote n = NoteDeMotif(c.Motif);
    EXPECT_EQ(MotifDeNote(n), c.Motif);
    EXPECT_FALSE(EstNoteNumerique(n));
    EXPECT_EQ(TUtilitaireNoteString::NoteToStr(n, false, 2, 20, true), c.Long);
    EXPECT_EQ(TUtilitaireNoteString::NoteToStr(n, false, 2, 20, true, true), c.Court);
    // Arithmetic on a special value hands it back untouched.
    EXPECT_EQ(MotifDeNote(AppliquerCoefficient(n, 2.0)), c.Motif);
  }
  EXPECT_EQ(TUtilitaireNoteString::NoteToStr(NoteDeMotif(NonNote), false, 2, 20, false, false, true, true), u"NC");
  EXPECT_EQ(TUtilitaireNoteString::NoteToStr(NoteDeMotif(Felicitations), false, 2, 20, false), u"20,00");
  EXPECT_EQ(TUtilitaireNoteString::NoteToStr(Infini, false, 2, 20, false), u"");
  EXPECT_EQ(TUtilitaireNoteString::NoteToStr(std::numeric_limits<double>::quiet_NaN(), false, 2, 20, false), u"");
}

TEST_F(UtilitaireNote, NumbersFollowTheirPattern) {
  struct TCas {
    double Valeur;
    bool AvecZero;
    int32_t Decimales;
    bool Afficher;
    const char16_t* Attendu;
  } cas[] = {{12.5, false, 2, true, u"12,50"}, {12.5, false, 2, false, u"12,5"}, {12, false, 2, false, u"12"},
             {5.5, true, 1, false, u"05,5"},   {5.5, true, 2, true, u"05,50"},   {0, false, 2, false, u"0"},
             {-3.25, false, 1, true, u"-3,3"}, {2.25, false, 1, true, u"2,3"}, {15.456, false, 0, true, u"15"}};
  for (const TCas& c : cas)
    EXPECT_EQ(TUtilitaireNoteString::NoteToStr(c.Valeur, c.AvecZero, c.Decimales, 20, false, false, c.Afficher), c.Attendu)
        << c.Valeur;
}

TEST_F(UtilitaireNote, ScaleCoefficientAndBonusTexts) {
  EXPECT_EQ(TUtilitaireNoteString::NoteToStrBareme(22, 20, 0, 20, true), u"20+");
  EXPECT_EQ(TUtilitaireNoteString::NoteToStrBareme(22, 20, 0, 20, false), u"22");
  EXPECT_EQ(TUtilitaireNoteString::NoteToStrBareme(NoteDeMotif(Felicitations), 10, 1, 20, true), u"10,0+");
  EXPECT_EQ(TUtilitaireNoteString::NoteToStrBareme(15, 20, 1, 20, true), u"15,0");
  EXPECT_EQ(TUtilitaireNoteString::BonusToStr(1.5, 1, 20, false), u"+1,5");
  EXPECT_EQ(TUtilitaireNoteString::BonusToStr(-1, 1, 20, false), u"-1,0");
  EXPECT_EQ(TUtilitaireNoteString::BonusToStr(0, 1, 20, false), u"");
  EXPECT_EQ(TUtilitaireNoteString::BonusToStr(NoteDeMotif(Absent), 1, 20, false), u"");
  EXPECT_EQ(TUtilitaireNoteString::CoefficientToStr(Infini, false, 2), u"");
  EXPECT_EQ(TUtilitaireNoteString::CoefficientToStr(NoteDeMotif(Masquee), false, 2), u"xx,xx");
  EXPECT_EQ(TUtilitaireNoteString::CoefficientToStr(2, true, 1), u"02,0");
  EXPECT_EQ(TUtilitaireNoteString::BaremeToStr(20, false, 2), u"20");
  EXPECT_EQ(TUtilitaireNoteString::BaremeToStr(20, true, 2), u"20,00");
  EXPECT_EQ(TUtilitaireNoteString::BaremeToStr(NoteDeMotif(Masquee), true, 2), u"xx,xx");
}

TEST_F(UtilitaireNote, MarksSortSpecialsFirstZeroCountedAsZeroAndCongratulationsLast) {
  const std::vector<TypeNote> ordre = {NoteDeMotif(NonNote), NoteDeMotif(Dispense), NoteDeMotif(Inapte),
                                       NoteDeMotif(Absent),  NoteDeMotif(NonRendu), NoteDeMotif(Masquee),
                                       -Infini,              -2.0,                  0.5,
                                       19.5,                 NoteDeMotif(Felicitations)};
  for (size_t i = 0; i < ordre.size(); ++i)
    for (size_t j = 0; j < ordre.size(); ++j)
      EXPECT_EQ(TCompareTypeNote::Compare(ordre[i], ordre[j]), i < j ? -1 : (i > j ? 1 : 0)) << i << " " << j;
  for (uint64_t zero : {AbsentZero, NonRenduZero}) {
    EXPECT_EQ(TCompareTypeNote::Compare(NoteDeMotif(zero), 0.0), 0);
    EXPECT_EQ(TCompareTypeNote::Compare(NoteDeMotif(zero), 0.5), -1);
    EXPECT_EQ(TCompareTypeNote::Compare(NoteDeMotif(zero), -0.5), 1);
  }
  // The sets of marks use this order.
  TypeEnsemble<TypeNote> ensemble;
  ensemble.Ajouter(12);
  ensemble.Ajouter(NoteDeMotif(Felicitations));
  ensemble.Ajouter(NoteDeMotif(Absent));
  EXPECT_EQ(MotifDeNote(ensemble[0]), Absent);
  EXPECT_EQ(MotifDeNote(ensemble[2]), Felicitations);
}

TEST_F(UtilitaireNote, NumericRules) {
  EXPECT_TRUE(EstReelFini(1e308));
  EXPECT_FALSE(EstReelFini(Infini));
  EXPECT_EQ(AppliquerCoefficient(12, 0.5), 6);
  EXPECT_TRUE(EstNoteSuperieure(12, 11, false));
  EXPECT_FALSE(EstNoteSuperieure(NoteDeMotif(Felicitations), 11, false));
  EXPECT_TRUE(EstNoteSuperieure(NoteDeMotif(Absent), 11, true));
}
