// The statistics of selected cells: the five functions of each kind and
// column as the cells a list would draw, in French and American settings,
// and the groups the pies show (ranges, years, months, days, hours,
// minutes, initials), their order, colours and cells.
#include "ui/charts/StatistiquesListe.h"

#include "platform/regional/FormatsLocaux.h"
#include "ui/charts/tests/StatsSansListe.h"

#include "common/foundation/Times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace QuorlinTest::StatistiquesListeTest {

using namespace Quorlin;
using Z = TypeAffichageZero;

std::string U8(const String& A) { return ChaineVersUtf8(A); }

using MoteurEssai = TStatsSansListe;

// The two prefixes show which method made a text: a duration built with CreateDureeAvecFormat
// should come back as "formatée 60", while a text made without the format reads "simple 90".
// Durations are fractions of a day, so 1440 turns them into minutes.
class OutilDureeStats : public TImplemente<TObjetInterfacable, IOutilDureeCP> {
  QL_CLASSE(OutilDureeStats, TObjetInterfacable)
public:
  // Rounding matters here: 60 / 1440.0 has no exact binary form, and a plain cast of the product
  // could give 59 instead of 60.
  String DureeEnChaine(TypeDuree ADuree) override { return u"simple " + IntToStr(int64_t(std::lround(ADuree * 1440))); }
  String DureeEnChaineAvecFormat(TypeDuree ADuree, TypeFormatDureeEnChaine) override {
    return u"formatée " + IntToStr(int64_t(std::lround(ADuree * 1440)));
  }
};

// ACreer fills the value first; the position and the level are written after it, so whatever the
// callback puts in those two fields is overwritten.
TypeInfosCell Cellule(int32_t AColonne, int32_t ALigne, const std::function<void(TypeInfosCell&)>& ACreer,
                      int32_t ANiveau = 0) {
  TypeInfosCell c;
  ACreer(c);
  c.FCellPos = TPoint{AColonne, ALigne};
  c.Level = ANiveau;
  return c;
}
// A NaN passed as AValeur stands for a cell without a value in these tests.
TypeInfosCell Nombre(int32_t AColonne, int32_t ALigne, double AValeur, int32_t ANiveau = 0) {
  return Cellule(AColonne, ALigne, [&](TypeInfosCell& c) { c.CreateNombre(AValeur, 0, Z::azVide, false); }, ANiveau);
}
TypeInfosCell Texte(int32_t AColonne, int32_t ALigne, const String& ATexte) {
  return Cellule(AColonne, ALigne, [&](TypeInfosCell& c) { c.CreateStd(ATexte); });
}
// Dividing by 1440.0 and not 1440 keeps the fraction: 23h50 is 1430 / 1440.0, about 0.993 of a
// day, where an integer division would give 0.
double HeureMinute(int32_t AHeure, int32_t AMinute) { return (AHeure * 60 + AMinute) / 1440.0; }

// The five texts, min, max, sum, average, count.
std::vector<std::string> Textes(const TFuncResult& AResultat) {
  std::vector<std::string> textes;
  for (const TypeInfosCell& c : AResultat) textes.push_back(U8(c.ToString(TypeInfoCellExport::iceDefault)));
  return textes;
}

// Runs each TEST_P once per locale. The locale is forced through a free function and is not held
// by the fixture, which is why TearDown has to call it again for the tests that follow.
class StatistiquesParLocale : public ::testing::TestWithParam<const char16_t*> {
protected:
  void SetUp() override { ForcerLocaleFormats(GetParam()); }
  void TearDown() override { ForcerLocaleFormats(u""); }
  // The parameter is a bare pointer, so it is wrapped in a String to compare the characters and
  // not the addresses.
  bool Francais() const { return String(GetParam()) == u"fr_FR"; }
  // The same text in both settings but for the decimal separator.
  std::string Sep(std::string ATexte) const {
    // Replaces each comma in the text, so the expected texts must hold no comma but the decimal
    // one: "19,00" becomes "19.00" in the American run.
    if (!Francais())
      for (char& c : ATexte)
        if (c == ',') c = '.';
    return ATexte;
  }

  // GoogleTest builds a new fixture for each test and parameter, so no test inherits the cells of
  // another one.
  TRef<MoteurEssai> FMoteur{Nouveau<MoteurEssai>()};
};

TEST_P(StatistiquesParLocale, CinqFonctionsParGenreEtParColonne) {
  const TRef<IOutilDureeCP> outil(Nouveau<OutilDureeStats>());
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each column holds a single kind of cell, which lets the cases below filter by kind, by column
  // or by both. Numbers fill two columns, to tell a total over the columns (4, 2, 10 and 3 make
  // 19) from that of column 1 (4 and 2 make 6).
  std::vector<TypeInfosCell> cellules{
      Nombre(1, 1, 4), Nombre(1, 2, 2), Nombre(1, 3, nan), Nombre(2, 1, 10), Nombre(2, 2, 3),
      Cellule(3, 1, [](TypeInfosCell& c) { c.CreateMonetaire(Currency::DeReel(0.1), 2, u"€", false); }),
      Cellule(3, 2, [](TypeInfosCell& c) { c.CreateMonetaire(Currency::DeReel(0.2), 2, u"€", false); }),
      Cellule(3, 3, [](TypeInfosCell& c) { c.CreateMonetaire(Currency::DeReel(1234.0001), 2, u"€", false); }),
      // 23h50 and 1 day 0h20: 2 days 0h10, the seconds dropped.
      Cellule(4, 1, [](TypeInfosCell& c) { c.CreateDuree(HeureMinute(23, 50) + 30 / 86400.0, nullptr, Z::azVide); }),
      Cellule(4, 2, [](TypeInfosCell& c) { c.CreateDuree(1 + HeureMinute(0, 20), nullptr, Z::azVide); }),
      Cellule(5, 1, [&](TypeInfosCell& c) {
        c.CreateDureeAvecFormat(HeureMinute(1, 0), outil, TypeFormatDureeEnChaine::fdcSequences, Z::azVide);
      }),
      Cellule(5, 2, [&](TypeInfosCell& c) {
        c.CreateDureeAvecFormat(HeureMinute(2, 0), outil, TypeFormatDureeEnChaine::fdcSequences, Z::azVide);
      }),
      Cellule(6, 1, [](TypeInfosCell& c) { c.CreateStd(u"x"); c.FDrawCell = TypeDrawCell::dwCoche;
                      c.FTypeCoche = TypeCocheSelec::csCocheVerteAvecCadre; }),
      Cellule(6, 2, [](TypeInfosCell& c) { c.CreateStd(u"x"); c.FDrawCell = TypeDrawCell::dwCoche;
                      c.FTypeCoche = TypeCocheSelec::csCocheVideAvecCadre; }),
      Cellule(7, 1, [](TypeInfosCell& c) { c.CreateNoteBareme(nullptr, 0.5, 20); }),
      Cellule(7, 2, [](TypeInfosCell& c) { c.CreateNoteBareme(nullptr, 0.75, 20); }),
      Texte(8, 1, u"douze"),
  };
  FMoteur->CalculerStatistiques(-1, &cellules);
  TXiStatsData* stats = FMoteur->GetStatsData();
  // The row count includes the NaN cell (three rows in column 1, two in column 2), whereas the
  // count function below leaves it out and gives 4. The text cell is not counted at all under its
  // kind.
  EXPECT_EQ(stats->FNbLignesParType[size_t(TypeDrawCell::dwNombre)], 5);
  EXPECT_EQ(stats->FNbLignesParType[size_t(TypeDrawCell::dwTexte)], 0);

  // Attendus follows the order of Textes: minimum, maximum, sum, average, count. It stays empty
  // for amounts and checks, which have their own branches in the loop. A Colonne of 0 or -1 takes
  // the kind over the whole selection.
  struct TCas {
    const char* Nom;
    TypeDrawCell Genre;
    int32_t Colonne;
    std::vector<std::string> Attendus;
  };
  // Duration sums pass 24 hours without turning into days: 1430 and 1460 minutes make 2890, shown
  // as 48h10, and half of that is 24h05. In column 5 the bounds and the sum keep the column's
  // format, but the average of 60 and 120 minutes goes through the plain one.
  const std::vector<TCas> cas{
      {"nombres de toutes les colonnes, NaN écarté", TypeDrawCell::dwNombre, 0,
       {"2", "10", Sep("19,00"), Sep("4,75"), "4"}},
      {"nombres de la colonne 1", TypeDrawCell::dwNombre, 1, {"2", "4", Sep("6,00"), Sep("3,00"), "2"}},
      {"nombres d'une colonne absente", TypeDrawCell::dwNombre, 9, {"0", "0", "0", "0", "0"}},
      {"montants exacts aux dix-millièmes", TypeDrawCell::dwCurrency, -1, {}},
      {"durées en jours, heures et minutes", TypeDrawCell::dwDuree, 4, {"23h50", "24h20", "48h10", "24h05", "2"}},
      {"durée au format de la colonne, moyenne simple", TypeDrawCell::dwDuree, 5,
       {"formatée 60", "formatée 120", "formatée 180", "simple 90", "2"}},
      {"coches comptées, moyenne nulle", TypeDrawCell::dwCoche, -1, {}},
      {"textes hors des statistiques", TypeDrawCell::dwTexte, -1, {"0", "0", "0", "0", "0"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TFuncResult r;
    // With nothing to compute the function returns false, yet the result must still be filled: the
    // cases for the absent column and for texts read five "0" from it.
    const bool calcule = CalculerFonctionsStats(*stats, c.Genre, c.Colonne, -1, r);
    if (c.Genre == TypeDrawCell::dwCurrency) {
      ASSERT_TRUE(calcule);
      // Valeur counts ten-thousandths, so the sum is exact: 1000 + 2000 + 12340001 = 12343001. A
      // third of it is 4114333.67, and the average must round to the nearest unit, 4114334, not
      // truncate.
      EXPECT_EQ(r[size_t(TFuncType::ftSum)].FCurrency.Valeur, 12343001);
      EXPECT_EQ(r[size_t(TFuncType::ftAvg)].FCurrency.Valeur, 4114334);
      EXPECT_EQ(r[size_t(TFuncType::ftMin)].FCurrency.Valeur, 1000);
      EXPECT_EQ(r[size_t(TFuncType::ftSum)].FSuffix, u"€");
    } else if (c.Genre == TypeDrawCell::dwCoche) {
      ASSERT_TRUE(calcule);
      // One box is ticked and the other is empty, yet the sum is 2: it counts the check cells,
      // whatever their state.
      EXPECT_EQ(r[size_t(TFuncType::ftSum)].GetStatDouble(), 2);
      EXPECT_EQ(r[size_t(TFuncType::ftAvg)].GetStatDouble(), 0);
      EXPECT_EQ(r[size_t(TFuncType::ftCnt)].GetStatDouble(), 2);
    } else {
      // The fifth text is the count, so a case expecting "0" there also expects the function to
      // return false.
      EXPECT_EQ(calcule, c.Attendus[4] != "0");
      EXPECT_EQ(Textes(r), c.Attendus);
    }
  }
  // A mark with its scale averages over the scale as well.
  TFuncResult notes;
  ASSERT_TRUE(CalculerFonctionsStats(*stats, TypeDrawCell::dwNoteBareme, -1, -1, notes));
  // The result is 0.625, the mean of the 0.5 and 0.75 given to the cells; the scale travels beside
  // it in FBareme and is not multiplied in.
  EXPECT_DOUBLE_EQ(notes[size_t(TFuncType::ftAvg)].FNote, 25.0 / 20 / 2);
  EXPECT_EQ(notes[size_t(TFuncType::ftAvg)].FBareme, 20);
}

// The minimum and the maximum lead to the first cell holding their value,
// whatever comes before it (a cell without a value, the other bound).
TEST(StatistiquesListe, LesBornesMenentALaPremiereCelluleDeLeurValeur) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct TCas {
    const char* Nom;
    std::vector<double> Valeurs;  // rows 1, 2, ...
    int32_t LigneMin, LigneMax;
  };
  // Ties must keep the earliest row: in the first case 1 stands in rows 3 and 4 and 5 in rows 5
  // and 6, so the bounds point to rows 3 and 5. The all-positive and the negative lists would also
  // expose a bound that started from 0 instead of from the first real value.
  const std::vector<TCas> cas{
      {"égalités après une cellule sans valeur", {nan, 3, 1, 1, 5, 5, 2}, 3, 5},
      {"la première cellule porte le maximum", {9, 1, 9, 4, 1}, 2, 1},
      {"la première cellule porte le minimum", {-2, 7, -2, 7}, 1, 2},
      {"toutes égales", {2, 2, 2}, 1, 1},
      {"une seule valeur entre des cellules vides", {nan, nan, 6, nan}, 3, 3},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    std::vector<TypeInfosCell> cellules;
    for (size_t i = 0; i < c.Valeurs.size(); ++i) cellules.push_back(Nombre(1, int32_t(i + 1), c.Valeurs[i]));
    // A new engine for each case, so a bound cannot be left over from the previous list.
    TRef<MoteurEssai> moteur(Nouveau<MoteurEssai>());
    moteur->CalculerStatistiques(-1, &cellules);
    TFuncResult r;
    ASSERT_TRUE(CalculerFonctionsStats(*moteur->GetStatsData(), TypeDrawCell::dwNombre, -1, -1, r));
    // The result cell carries the position of the cell it came from, which is how a bound can lead
    // back to the list.
    EXPECT_EQ(r[size_t(TFuncType::ftMin)].FCellPos.Y, c.LigneMin);
    EXPECT_EQ(r[size_t(TFuncType::ftMax)].FCellPos.Y, c.LigneMax);
  }
  // Cells without a value only: nothing to compute.
  std::vector<TypeInfosCell> vides{Nombre(1, 1, nan), Nombre(1, 2, nan)};
  TRef<MoteurEssai> moteur(Nouveau<MoteurEssai>());
  moteur->CalculerStatistiques(-1, &vides);
  TFuncResult r;
  EXPECT_FALSE(CalculerFonctionsStats(*moteur->GetStatsData(), TypeDrawCell::dwNombre, -1, -1, r));
}

// The suffix is the first two letters, "fr" or "en". GoogleTest requires distinct names within a
// suite, so a second locale of the same language would need a longer suffix.
INSTANTIATE_TEST_SUITE_P(Locales, StatistiquesParLocale, ::testing::Values(u"fr_FR", u"en_US"),
                         [](const auto& AInfo) { return U8(AInfo.param).substr(0, 2); });

// The groups as "key=value" in display order.
std::vector<std::string> Groupes(IDataAccess& AAcces) {
  std::vector<std::string> groupes;
  // Values are rounded to whole numbers, which hides floating-point noise in the sums: 20 + 23.33
  // + 26.67 reads as 70.
  for (const TGroupedValues& g : *AAcces.GetValeursGroupees())
    groupes.push_back(U8(g.FCaption) + "=" + std::to_string(std::lround(g.FValue)));
  return groupes;
}

TEST_P(StatistiquesParLocale, LesNombresNombreuxSeGroupentParTranches) {
  // 31 distinct values from 0 to 100, 0 ten times: 40 cells.
  std::vector<TypeInfosCell> cellules;
  for (int32_t i = 0; i <= 30; ++i) cellules.push_back(Nombre(1, i, i * 100.0 / 30));
  for (int32_t i = 0; i < 9; ++i) cellules.push_back(Nombre(1, 31 + i, 0));
  FMoteur->CalculerStatistiques(-1, &cellules);
  const std::vector<std::string> groupes = Groupes(*FMoteur);
  auto trouver = [&](const std::string& ACle) {
    // A search with rfind from position 0 is a prefix test. The "=" closes the key, so a longer
    // caption that begins alike does not match; a missing key gives an empty string and a readable
    // failure.
    for (const std::string& g : groupes)
      if (g.rfind(ACle + "=", 0) == 0) return g;
    return std::string();
  };
  // Summed by range: 20, 23.3 and 26.7 in the third.
  EXPECT_EQ(trouver(Sep("20,0 < X < 30,0")), Sep("20,0 < X < 30,0") + "=70");
  // A value on a boundary belongs to the range that starts with it, despite the strict signs in
  // the caption: 100 stands alone in 100 to 110, which makes eleven ranges of ten.
  EXPECT_EQ(trouver(Sep("100,0 < X < 110,0")), Sep("100,0 < X < 110,0") + "=100");
  EXPECT_EQ(groupes.size(), 11u);
  // Order follows the sum and not the range: 90, 93.3 and 96.7 make 280, ahead of the 250 of the
  // range before.
  EXPECT_EQ(groupes.front(), Sep("90,0 < X < 100,0") + "=280");

  // Twice as many cells: one group per value.
  for (int32_t i = 0; i < 40; ++i) cellules.push_back(Nombre(1, 40 + i, 0));
  // There are still 31 distinct values but now 80 cells, so the choice of ranges depends on the
  // number of cells too, not just on how many values differ.
  FMoteur->CalculerStatistiques(-1, &cellules);
  EXPECT_EQ(FMoteur->GetValeursGroupees()->size(), 31u);
}

TEST_P(StatistiquesParLocale, DatesParAnneeMoisOuJourEtHeuresParHeureOuMinute) {
  const auto date = [](int32_t ALigne, TDateTime AValeur) {
    return Cellule(1, ALigne,
                   [&](TypeInfosCell& c) { c.CreateDate(AValeur, {TypeOptionDateTimeFormat::dfAnnee4Digits}); });
  };
  const auto heure = [](int32_t ALigne, int32_t AHeure, int32_t AMinute) {
    return Cellule(2, ALigne, [&](TypeInfosCell& c) { c.CreateTime(HeureMinute(AHeure, AMinute)); });
  };
  // Despite its name this holds two short month names, January at index 0 and May at index 1.
  const std::vector<std::string> janvier = {Francais() ? "janv." : "Jan", Francais() ? "mai" : "May"};
  struct TCas {
    const char* Nom;
    std::vector<TypeInfosCell> Cellules;
    std::vector<std::string> Attendus;
  };
  // The span of the values picks the unit, and groups merge on that unit alone: 10 January and 10
  // February both fall under "10", as do 8h10 and 9h10. Unlike numbers, which are summed, these
  // groups count their cells. In the last case 8h10 and 8h20 are ten minutes apart, but the
  // duration beside them makes the hour the unit.
  const std::vector<TCas> cas{
      {"de 2019 à 2023 par année, la date vide à part",
       {date(1, ComposerDate(2019, 5, 1)), date(2, ComposerDate(2023, 1, 1)), date(3, ComposerDate(2019, 6, 1)),
        date(4, 0)},
       {"2019=2", "2023=1", "<vide>=1"}},
      {"de janvier à mai par mois, les années confondues",
       {date(1, ComposerDate(2021, 1, 10)), date(2, ComposerDate(2021, 5, 1)), date(3, ComposerDate(2022, 1, 3))},
       {janvier[0] + "=2", janvier[1] + "=1"}},
      {"du 10 janvier au 5 avril par jour",
       {date(1, ComposerDate(2021, 1, 10)), date(2, ComposerDate(2021, 4, 5)), date(3, ComposerDate(2021, 2, 10))},
       {"10=2", "5=1"}},
      {"de 8h10 à 9h40 par minute", {heure(1, 8, 10), heure(2, 9, 40), heure(3, 9, 10)}, {"10=2", "40=1"}},
      {"de 8h à 12h par heure", {heure(1, 8, 0), heure(2, 12, 0), heure(3, 8, 30)}, {"8=2", "12=1"}},
      {"les durées font grouper les heures par heure",
       {heure(1, 8, 10), heure(2, 8, 20),
        Cellule(3, 1, [](TypeInfosCell& c) { c.CreateDuree(HeureMinute(1, 0), nullptr, Z::azVide); })},
       {"8=2", "01h00=1"}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The same engine serves each case in turn, so a computation must replace the groups of the
    // one before.
    FMoteur->CalculerStatistiques(-1, &c.Cellules);
    EXPECT_EQ(Groupes(*FMoteur), c.Attendus);
  }
}

TEST(StatistiquesListe, GroupesParValeurDecroissanteColoresEtMenantASesCellules) {
  ForcerLocaleFormats(u"fr_FR");
  TRef<MoteurEssai> moteur(Nouveau<MoteurEssai>());
  std::vector<TypeInfosCell> cellules;
  // Eleven texts, the k-th k times, then checks of every kind.
  int32_t ligne = 0;
  // Text number k fills k consecutive rows, 66 in total, so t3 begins at row 4, after one t1 and
  // two t2.
  for (int32_t k = 1; k <= 11; ++k)
    for (int32_t i = 0; i < k; ++i) cellules.push_back(Texte(1, ++ligne, u"t" + IntToStr(k)));
  // The empty box and the absent box both end up in the "<vide>" group, which therefore counts 2;
  // the grey one gives "X" with 1.
  const TypeCocheSelec coches[] = {TypeCocheSelec::csCocheGriseInactiveAvecCadre, TypeCocheSelec::csCocheVideAvecCadre,
                                   TypeCocheSelec::csPasDeCoche};
  for (TypeCocheSelec coche : coches)
    cellules.push_back(Cellule(2, ++ligne, [&](TypeInfosCell& c) {
      c.CreateStd(u"");
      c.FDrawCell = TypeDrawCell::dwCoche;
      c.FTypeCoche = coche;
    }));
  cellules.push_back(Cellule(3, ++ligne, [](TypeInfosCell& c) { c.CreateHtmlStd(u"<b>gras</b>"); }));
  moteur->CalculerStatistiques(-1, &cellules);
  const std::vector<TGroupedValues>& groupes = *moteur->GetValeursGroupees();
  // Eleven texts plus the "<vide>" and "X" groups; the HTML cell adds none.
  ASSERT_EQ(groupes.size(), 13u);
  EXPECT_EQ(groupes[0].FCaption, u"t11");
  EXPECT_EQ(groupes[0].FColor, cPaletteStatistiques[0]);
  EXPECT_EQ(groupes[10].FCaption, u"<vide>");  // two unticked checks
  // The eleventh group takes the first colour again: the palette starts over once it is used up.
  EXPECT_EQ(groupes[10].FColor, cPaletteStatistiques[0]);
  EXPECT_EQ(groupes[11].FCaption, u"t1");
  EXPECT_EQ(groupes[12].FCaption, u"X");
  // The kind tells this group from a text cell that would happen to read "X".
  EXPECT_EQ(groupes[12].FType, TypeDrawCell::dwCoche);
  for (size_t j = 1; j < groupes.size(); ++j) EXPECT_GE(groupes[j - 1].FValue, groupes[j].FValue);
  // The index holds positions in the vector of cells, not rows: the first entry for t3 is 3, and
  // the cell there is at row 4.
  const TypeEnsemble<int32_t>& t3 = moteur->GetIndexParValeur()->Valeur(u"t3");
  ASSERT_EQ(t3.Nombre(), 3);
  EXPECT_EQ(cellules[size_t(t3[0])].FCellPos.Y, 4);
  // The HTML cell is neither grouped nor listed among the texts.
  for (const String& t : moteur->GetTextes()) EXPECT_NE(t, u"gras");

  // Past 30 distinct texts, texts group by their first letter.
  std::vector<TypeInfosCell> noms;
  // The number makes each name distinct while the letter alternates: even values of i from 0 to 30
  // give sixteen names in "a", odd ones fifteen in "b".
  for (int32_t i = 0; i < 31; ++i) noms.push_back(Texte(1, i, String(1, char16_t(u'a' + i % 2)) + IntToStr(i)));
  moteur->CalculerStatistiques(-1, &noms);
  EXPECT_EQ(Groupes(*moteur), (std::vector<std::string>{"a=16", "b=15"}));

  // Nil cells change nothing but the level; no cell clears everything.
  moteur->CalculerStatistiques(2, nullptr);
  EXPECT_EQ(moteur->FNiveau, 2);
  // These are still the two initials computed from the names above.
  EXPECT_EQ(moteur->GetValeursGroupees()->size(), 2u);
  const std::vector<TypeInfosCell> aucune;
  moteur->CalculerStatistiques(-1, &aucune);
  EXPECT_TRUE(moteur->GetValeursGroupees()->empty());
  EXPECT_EQ(moteur->GetTextes().Nombre(), 0);
  EXPECT_EQ(moteur->GetStatsData()->NbLignes(), 0);
  ForcerLocaleFormats(u"");
}

TEST(StatistiquesListe, LeNiveauZeroNeGardeQueLeNiveauZero) {
  TRef<MoteurEssai> moteur(Nouveau<MoteurEssai>());
  const std::vector<TypeInfosCell> cellules{Nombre(1, 1, 5, 0), Nombre(1, 2, 7, 1), Nombre(1, 3, 5, 0)};
  moteur->CalculerStatistiques(0, &cellules);
  EXPECT_EQ(Groupes(*moteur), (std::vector<std::string>{"5=10"}));
  TFuncResult r;
  // The last argument filters by level. The cell of level 1 is found although the groups were
  // computed for level 0, so the level given to CalculerStatistiques narrows the groups but not
  // the data behind the functions.
  ASSERT_TRUE(CalculerFonctionsStats(*moteur->GetStatsData(), TypeDrawCell::dwNombre, -1, 1, r));
  EXPECT_EQ(r[size_t(TFuncType::ftCnt)].GetStatDouble(), 1);
  // Level -1 lifts the filter, and the 7 of level 1 joins the groups after the two 5s, whose sum
  // is 10.
  moteur->CalculerStatistiques(-1, &cellules);
  EXPECT_EQ(Groupes(*moteur), (std::vector<std::string>{"5=10", "7=7"}));
  moteur->ViderStatistiques();
  EXPECT_TRUE(moteur->GetCellules()->empty());
  EXPECT_EQ(moteur->GetIndexParValeur()->Count(), 0);
}

} // namespace QuorlinTest::StatistiquesListeTest
