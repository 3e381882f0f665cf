// The type-ahead search over a column's cells: by value in number, date
// and unit columns, by text elsewhere, near misses, accents and case, the
// length compared, the date a partial text names.
#include "ui/listvalues/ParseurListe.h"

#include "common/foundation/Times.h"
#include "platform/regional/FormatsLocaux.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace QuorlinTest::ParseurListeTest {

using namespace Quorlin;
using P = TypeMethodeParseur;

class Parseur : public ::testing::Test {
protected:
  void SetUp() override { ForcerLocaleFormats(u"fr_FR"); }
  void TearDown() override { ForcerLocaleFormats(u""); }

  // One cell per value, on grid rows 1, 2, 3...
  static std::vector<TypeInfosCell> Colonne(size_t ANombre, const std::function<void(TypeInfosCell&, size_t)>& ACreer) {
    std::vector<TypeInfosCell> cellules(ANombre);
    for (size_t i = 0; i < ANombre; ++i) {
      ACreer(cellules[i], i);
      cellules[i].FCellPos = {0, int32_t(i + 1)};
    }
    return cellules;
  }
  static std::vector<TypeInfosCell> Textes(std::initializer_list<const char16_t*> ATextes) {
    const std::vector<const char16_t*> textes(ATextes);
    return Colonne(textes.size(), [&](TypeInfosCell& c, size_t i) { c.CreateStd(textes[i]); });
  }
};

TEST_F(Parseur, ColonneDeNombres) {
  const std::vector<double> valeurs = {5, 10, 20};
  const auto cellules = Colonne(3, [&](TypeInfosCell& c, size_t i) {
    c.CreateNombre(valeurs[i], 0, TypeAffichageZero::azDefaut, false);
  });
  struct TCas {
    const char16_t* Tape;
    P Methode;
    int32_t Ligne;
    double Distance;
  };
  const TCas cas[] = {
      {u"10", P::apValeur, 2, 0},
      // The first larger value.
      {u"12", P::apValeurPresque, 3, 8},
      // Every cell smaller: the last one, by the fallback.
      {u"25", P::apPire, 3, 3},
      // 5 is larger, but "10" starts with what was typed.
      {u"1", P::apStartsWith, 2, 0},
  };
  for (const TCas& c : cas) {
    const TMatchParse m = TParseurListe::Parser(c.Tape, cellules, TypeDrawCell::dwNombre);
    EXPECT_EQ(m.Methode, c.Methode) << U8(c.Tape);
    EXPECT_EQ(m.Index, c.Ligne) << U8(c.Tape);
    EXPECT_DOUBLE_EQ(m.Distance, c.Distance) << U8(c.Tape);
  }
}

TEST_F(Parseur, ColonneDeTextes) {
  struct TCas {
    std::vector<TypeInfosCell> Cellules;
    const char16_t* Tape;
    P Methode;
    int32_t Ligne;
  };
  const auto noms = Textes({u"dupont", u"durand", u"martin"});
  const TCas cas[] = {
      {noms, u"du", P::apStartsWith, 1},
      // Both differ from "dv" by one code at the second character: the
      // later one.
      {noms, u"dv", P::apOrd, 2},
      // The nearest first character.
      {noms, u"zz", P::apOrd, 3},
      {noms, u"Mar", P::apStartsWith, 3},
      // Accents and case aside.
      {Textes({u"Dupont", u"Élève", u"Zoé"}), u"ele", P::apStartsWith, 2},
      {Textes({u"Automne", u"Eté", u"Hiver"}), u"éte", P::apStartsWith, 2},
      // Only the first 20 characters typed count.
      {Textes({u"ab", u"abcdefghijklmnopqrstuvwxyz"}), u"abcdefghijklmnopqrstXYZ", P::apStartsWith, 2},
  };
  for (const TCas& c : cas) {
    const TMatchParse m = TParseurListe::Parser(c.Tape, c.Cellules, TypeDrawCell::dwTexte);
    EXPECT_EQ(m.Methode, c.Methode) << U8(c.Tape);
    EXPECT_EQ(m.Index, c.Ligne) << U8(c.Tape);
    EXPECT_EQ(m.Ponderation, 4) << U8(c.Tape);
  }
  const TMatchParse proche = TParseurListe::Parser(u"dv", noms, TypeDrawCell::dwTexte);
  EXPECT_EQ(proche.Profondeur, 2);
  EXPECT_DOUBLE_EQ(proche.Distance, 1);
  EXPECT_FALSE(proche.Avant);
}

TEST_F(Parseur, ColonneDeDates) {
  // Day first: "12" is the 12th of the first dated row's month.
  auto dates = [](std::vector<int32_t> AJours) {
    return Colonne(AJours.size(), [&](TypeInfosCell& c, size_t i) {
      c.CreateDate(ComposerDate(2024, 3, AJours[i]), {TypeOptionDateTimeFormat::dfAnnee4Digits});
    });
  };
  TMatchParse m = TParseurListe::Parser(u"12", dates({5, 12, 20}), TypeDrawCell::dwDate);
  EXPECT_EQ(m.Methode, P::apValeur);
  EXPECT_EQ(m.Index, 2);
  m = TParseurListe::Parser(u"12", dates({5, 15, 20}), TypeDrawCell::dwDate);
  EXPECT_EQ(m.Methode, P::apValeurPresque);
  EXPECT_EQ(m.Index, 2);
  EXPECT_DOUBLE_EQ(m.Distance, 3);
  // The month typed, the year of the first row.
  m = TParseurListe::Parser(u"20/04", dates({5, 15, 20}), TypeDrawCell::dwDate);
  EXPECT_EQ(m.Methode, P::apPire);
  EXPECT_EQ(m.Index, -1);
  m = TParseurListe::Parser(u"20/3", dates({5, 15, 20}), TypeDrawCell::dwDate);
  EXPECT_EQ(m.Methode, P::apValeur);
  EXPECT_EQ(m.Index, 3);
}

TEST_F(Parseur, ColonneDeValeursAvecUnite) {
  const auto cellules = Colonne(3, [](TypeInfosCell& c, size_t i) {
    const double valeurs[] = {2, 3, 3};
    const char16_t* unites[] = {u"kg", u"g", u"Kg"};
    c.CreateValTexte(valeurs[i], unites[i], u"", 0, TypeAffichageZero::azDefaut);
  });
  // The value alone, then with its unit (the cells' case aside).
  TMatchParse m = TParseurListe::Parser(u"3", cellules, TypeDrawCell::dwValTexte);
  EXPECT_EQ(m.Methode, P::apValeur);
  EXPECT_EQ(m.Index, 2);
  m = TParseurListe::Parser(u"3k", cellules, TypeDrawCell::dwValTexte);
  EXPECT_EQ(m.Methode, P::apStartsWith);
  EXPECT_EQ(m.Index, 3);
  m = TParseurListe::Parser(u"2,5 kg", cellules, TypeDrawCell::dwValTexte);
  EXPECT_EQ(m.Methode, P::apValeurTextePresque);
  EXPECT_EQ(m.Index, 2);
  EXPECT_DOUBLE_EQ(m.Distance, 0.5);
}

TEST_F(Parseur, SansCelluleNiRien) {
  const TMatchParse vide = TParseurListe::Parser(u"abc", {}, TypeDrawCell::dwTexte);
  EXPECT_EQ(vide.Methode, P::apPire);
  EXPECT_EQ(vide.Index, -1);
  // Nothing typed finds nothing in a text column.
  const TMatchParse rien = TParseurListe::Parser(u"", Textes({u"a", u"b"}), TypeDrawCell::dwTexte);
  EXPECT_EQ(rien.Index, -1);
}

} // namespace QuorlinTest::ParseurListeTest
