#include "common/foundation/DateFormat.h"
#include "common/foundation/IntervalDateTime.h"
#include "common/foundation/SaisieHoraire.h"
#include "common/foundation/Times.h"
#include "foundation/GenericsEnsemble.h"
#include "platform/regional/FormatsLocaux.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Quorlin;

namespace TempsSaisiesTest {

namespace {

// Every test runs under a locale it names, whatever the host's.
class LocaleForcee : public ::testing::Test {
protected:
  void TearDown() override { ForcerLocaleFormats(u""); }
};

constexpr double Heure = 1.0 / 24;
constexpr double Minute = 1.0 / 1440;

using O = TypeOptionSaisieDuree;
using E = TypeErreurSaisieHoraire;

TEST_F(LocaleForcee, ValiderSaisieReadsHoursMinutesAndRefusesBadInput) {
  ForcerLocaleFormats(u"fr_FR");
  struct Cas {
    const char16_t* Texte;
    TypeOptionsSaisieDuree Options;
    double Min, Max;
    E Erreur;
    double Duree;
  } cas[] = {
      {u" 8", {}, 0, 1, E::esAucune, 8 * Heure},
      {u"830", {}, 0, 1, E::esAucune, 8 * Heure + 30 * Minute},
      {u"830", {}, 0, 40, E::esAucune, 830 * Heure},
      {u"0830", {}, 0, 40, E::esAucune, 8 * Heure + 30 * Minute},  // a leading zero means hours and minutes
      {u"99", {}, 0, 1, E::esDureeHorsLimite, 99 * Heure},         // below 100: hours, then too long
      {u"8h30", {}, 0, 1, E::esAucune, 8 * Heure + 30 * Minute},
      {u"8h", {}, 0, 1, E::esAucune, 8 * Heure},
      {u"+ 2:05", {}, 0, 1, E::esAucune, 2 * Heure + 5 * Minute},
      {u"8:75", {}, 0, 1, E::esFormatInvalide, 0},
      {u"8h30 12", {}, 0, 1, E::esFormatInvalide, 0},
      {u"-0h30", {}, 0, 1, E::esDureeHorsLimite, -30 * Minute},
      {u"-0h30", {}, -1, 1, E::esAucune, -30 * Minute},
      {u"24h00", {}, 0, 1, E::esDureeHorsLimite, 1},  // the maximum itself is out
      {u"0h00", {}, 0, 1, E::esAucune, 0},            // the minimum itself is in
      {u"", {}, 0, 1, E::esFormatInvalide, 0},
      {u" \t\r\n", {}, 0, 1, E::esFormatInvalide, 0},
      {u"-", {}, 0, 1, E::esFormatInvalide, 0},
      {u"h30", {}, 0, 1, E::esFormatInvalide, 0},
      {u"35204650", {}, 0, 1e9, E::esDureeHorsLimite, 0},
      {u"1h35204650", {}, 0, 1e9, E::esDureeHorsLimite, 0},
      {u"1,5", {O::SD_EnCentieme}, 0, 1, E::esAucune, 1.5 * Heure},
      {u"1.5", {O::SD_EnCentieme}, 0, 1, E::esAucune, 1.5 * Heure},
      {u"-1,25 ", {O::SD_EnCentieme}, -1, 1, E::esAucune, -1.25 * Heure},
      {u"1,5h", {O::SD_EnCentieme}, 0, 1, E::esFormatInvalide, 0},
      {u"3", {O::SD_EnSequence}, 0, 1, E::esAucune, 3 * 0.1},
      {u"2,5", {O::SD_EnSequence}, 0, 1, E::esAucune, 2.5 * 0.1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    double duree = -99;
    EXPECT_EQ(TSaisieHoraire::ValiderSaisie(c.Texte, c.Options, c.Min, c.Max, 0.1, duree), c.Erreur);
    EXPECT_NEAR(duree, c.Duree, 1e-9);
  }
}

TEST_F(LocaleForcee, ValiderSaisieTakesEitherDecimalSeparatorWhateverTheLocale) {
  for (const char16_t* locale : {u"en_US", u"fr_FR", u"de_CH"}) {
    ForcerLocaleFormats(locale);
    for (const char16_t* texte : {u"1,5", u"1.5"}) {
      double duree = 0;
      EXPECT_EQ(TSaisieHoraire::ValiderSaisie(texte, {O::SD_EnCentieme}, 0, 1, 0, duree), E::esAucune);
      EXPECT_NEAR(duree, 1.5 * Heure, 1e-12);
    }
  }
}

TEST_F(LocaleForcee, DateFieldFormatsFollowTheLocaleOrderAndSeparator) {
  struct Cas {
    const char16_t* Locale;
    const char16_t *Affichage, *Masque, *Vide;
  } cas[] = {
      {u"fr_FR", u"dd/mm/yyyy", u"!90\\/90\\/0000;1;0", u"00/00/0000"},
      {u"en_US", u"mm/dd/yyyy", u"!90\\/90\\/0000;1;0", u"00/00/0000"},
      {u"ja_JP", u"yyyy/mm/dd", u"!0000\\/90\\/90;1;0", u"0000/00/00"},
      {u"de_DE", u"dd/mm/yyyy", u"!90\\.90\\.0000;1;0", u"00.00.0000"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Locale));
    ForcerLocaleFormats(c.Locale);
    String affichage, masque, vide;
    GetFormatsSaisieDate(affichage, masque, vide);
    EXPECT_EQ(affichage, c.Affichage);
    EXPECT_EQ(masque, c.Masque);
    EXPECT_EQ(vide, c.Vide);
  }
}

TEST(TempsEnTexte, HoursMinutesAndHundredths) {
  ForcerLocaleFormats(u"fr_FR");
  EXPECT_EQ(TCustomTime::HeureEnChaine(850, false, true, u""), u"8h30");
  EXPECT_EQ(TCustomTime::HeureEnChaine(850, true, true, u""), u"8,50");
  EXPECT_EQ(TCustomTime::HeureEnChaine(-25, false, true, u""), u"-0h15");
  EXPECT_EQ(TCustomTime::HeureEnChaine(850, false, true, u":"), u"8:30");
  EXPECT_EQ(TCustomTime::HeureEnChaine(850, false, false, u":"), u"830");
  EXPECT_EQ(TCustomTime::MinuteToString(510, false), u"8h30");
  EXPECT_EQ(TCustomTime::MinuteToString(-75, false), u"-1h15");
  EXPECT_EQ(TCustomTime::MinuteToString(75000, true), u"1 250h00");
  EXPECT_EQ(TCustomTime::MinuteToString(75000, false), u"1250h00");
  EXPECT_EQ(TCustomTime::MinuteToCentihour(1), 2);
  EXPECT_EQ(TCustomTime::MinuteToCentihour(-30), -50);
  EXPECT_EQ(TCustomTime::MinuteToCentihour(510), 850);
  EXPECT_EQ(TCustomTime::CentihourToString(850, false), u"8,50");
  EXPECT_EQ(TCustomTime::CentihourToString(850, true), u"8,5");
  EXPECT_EQ(TCustomTime::CentihourToString(800, true), u"8");
  EXPECT_EQ(TCustomTime::CentihourToString(805, true), u"8,05");
  EXPECT_EQ(TCustomTime::FormatHeure(ComposerDate(2024, 4, 5) + 8 * Heure + 30 * Minute), u"08h30");
  EXPECT_EQ(FormaterDureeHeures(1.5 + 5 * Minute, 0), u"36h05");
  EXPECT_EQ(FormaterDureeHeures(1.5 + 5 * Minute + 7.0 / 86400, fdAvecSecondes), u"36h05mn07s");
  ForcerLocaleFormats(u"");
}

TEST_F(LocaleForcee, DatesAndPeriodsInADayMonthYearLocale) {
  ForcerLocaleFormats(u"fr_FR");
  const TDateTime vendredi = ComposerDate(2024, 4, 5);
  EXPECT_EQ(DecomposerDate(vendredi).JourSemaine, 5);
  EXPECT_EQ(FormaterDate(vendredi, fdAnneeQuatreChiffres), u"05/04/2024");
  EXPECT_EQ(FormaterDate(vendredi, 0), u"05/04");
  EXPECT_EQ(FormaterDate(vendredi, fdAnneeDeuxChiffres), u"05/04/24");
  EXPECT_EQ(FormaterDate(vendredi, fdJourLong | fdAnneeQuatreChiffres), u"vendredi 05/04/2024");
  EXPECT_EQ(FormaterDate(vendredi + 9 * Heure + 5 * Minute, fdAvecHeure), u"05/04 à 09:05");
  EXPECT_EQ(FormaterPeriode(vendredi + 9 * Heure, vendredi + 10.5 * Heure, fdAvecHeure | fdAnneeQuatreChiffres),
            u"05/04/2024 de 09:00 à 10:30");
  EXPECT_EQ(FormaterPeriode(vendredi + 9 * Heure, vendredi + 9 * Heure, fdAvecHeure), u"05/04 à 09:00");
  EXPECT_EQ(FormaterPeriode(vendredi, vendredi + 3, fdAnneeQuatreChiffres), u"du 05/04/2024 au 08/04/2024");

  ForcerLocaleFormats(u"ja_JP");
  EXPECT_EQ(FormaterDate(vendredi, 0), u"04/05");
  EXPECT_EQ(FormaterDate(vendredi, fdAnneeQuatreChiffres), u"2024/04/05");
}

TEST_F(LocaleForcee, PartialDatesReadInTheLocaleOrder) {
  struct Cas {
    const char16_t *Locale, *Texte;
    bool Resultat;
    uint16_t Annee, Mois, Jour;
  } cas[] = {
      {u"fr_FR", u"31/2", true, 0, 2, 31},   {u"fr_FR", u"5/4/2024", true, 2024, 4, 5},
      {u"fr_FR", u"45/13", true, 0, 12, 31}, {u"fr_FR", u"7", true, 0, 0, 7},
      {u"fr_FR", u"0/4", false, 0, 0, 0},    {u"fr_FR", u"x/4", false, 0, 0, 0},
      {u"en_US", u"4/5/2024", true, 2024, 4, 5}, {u"ja_JP", u"2024/4", true, 2024, 4, 1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    ForcerLocaleFormats(c.Locale);
    uint16_t a = 0, m = 0, j = 0;
    EXPECT_EQ(DecoderDatePartielle(c.Texte, a, m, j), c.Resultat);
    if (c.Resultat) {
      EXPECT_EQ(a, c.Annee);
      EXPECT_EQ(m, c.Mois);
      EXPECT_EQ(j, c.Jour);
    }
  }
}

TEST(IntervalDateTime, BoundsAndArrayOrdering) {
  const auto i = TypeIntervalDateTime::Create(10, 20);
  EXPECT_TRUE(i.Contient(10));
  EXPECT_TRUE(i.Contient(20));
  EXPECT_FALSE(i.Contient(20.0000001));
  EXPECT_TRUE(i.Inclut(TypeIntervalDateTime::Create(10 + 0.1 / MsParJour, 20)));  // same millisecond
  EXPECT_FALSE(i.Inclut(TypeIntervalDateTime::Create(9, 20)));
  EXPECT_TRUE(TypeIntervalDateTime::Create(1, 5) < TypeIntervalDateTime::Create(1, 6));

  const TCompareIntervalDateTimeDynArray croissant(false), decroissant(true);
  const TIntervalDatetimeDynArray a{{1, 2}, {5, 6}}, b{{5, 6}, {1, 2}}, c{{5, 7}}, vide;
  EXPECT_EQ(croissant.Compare(a, b), 0);  // both reordered alike
  EXPECT_LT(croissant.Compare(a, c), 0);
  EXPECT_GT(decroissant.Compare(a, c), 0);
  EXPECT_EQ(croissant.Compare(a, {{5, 6}}), 0);  // an equal prefix is equal
  EXPECT_EQ(croissant.Compare(a, vide), -1);
  EXPECT_EQ(croissant.Compare(vide, a), 1);
  EXPECT_EQ(croissant.Compare(vide, vide), 0);
  // Sorted sets of such arrays use the ascending comparer from the start.
  EXPECT_EQ(TypeEnsemble<TIntervalDatetimeDynArray>::Comparateur(), &ComparerIntervalDatetimeDynArray);
}

} // namespace

} // namespace TempsSaisiesTest
