/*
 * Exercises the date-entry logic as plain functions, with no control on screen. A locale gives the
 * formats, a typed text goes through formats and rules, and the tests meet four readings: a date,
 * an unfinished one, a refusal with its message, or empty. Lire reads FRegles at call time, so a
 * test changes the rules first and types afterwards. Dates are day serials with the time as
 * fraction.
 */
#include "common/foundation/Times.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/controls/QLCalendarTexte.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLCalendarTexteTest {

using namespace Quorlin;

class QLCalendarTexte : public ::testing::Test {
protected:
  // FLocaux must be filled first, since FFormats is derived from it. DateMin is left alone and
  // shows as the serial 0.
  void SetUp() override {
    FLocaux = FormatsLocauxDe(u"fr_FR");
    FFormats = TypeFormatsSaisieDate::De(FLocaux);
    FRegles.DateMax = ComposerDate(2100, 12, 31);
  }
  // ATenue fills both date arguments of the call. Its default is not 0 because with no last date a
  // text such as 31/02/2024 would read as empty instead of refused.
  TypeLectureDate Lire(const String& ATexte, TDateTime ATenue = ComposerDate(2024, 3, 15)) {
    return LireSaisieDateChamp(ATexte, u"00/00/0000", FFormats, FRegles, ATenue, ATenue, FLocaux);
  }
  TypeFormatsLocaux FLocaux;
  TypeFormatsSaisieDate FFormats;
  TypeReglesDate FRegles;
};

TEST_F(QLCalendarTexte, FormatsFollowTheLocaleOrder) {
  EXPECT_EQ(FFormats.FormatAffichage, u"dd/mm/yyyy");
  EXPECT_EQ(FFormats.TexteVide, u"00/00/0000");
  EXPECT_EQ(EcrireDateSaisie(ComposerDate(2024, 3, 5), FFormats.FormatAffichage, FLocaux), u"05/03/2024");
  // The serial 0 is how an unset limit shows.
  EXPECT_EQ(EcrireDateSaisie(0, FFormats.FormatAffichage, FLocaux), u"30/12/1899");

  const TypeFormatsLocaux japon = FormatsLocauxDe(u"ja_JP");
  const TypeFormatsSaisieDate anneeDabord = TypeFormatsSaisieDate::De(japon);
  EXPECT_EQ(anneeDabord.FormatAffichage, u"yyyy/mm/dd");
  TDateTime d = 0;
  ASSERT_TRUE(LireDateSaisie(u"2024/03/05", anneeDabord.FormatAffichage, japon, d));
  EXPECT_EQ(d, ComposerDate(2024, 3, 5));
}

TEST_F(QLCalendarTexte, ReadsOnlyRealDatesInTheFieldsOrder) {
  struct Cas {
    const char16_t* Texte;
    bool Lue;
    int32_t Annee, Mois, Jour;
  };
  // A blank may stand for a leading zero, so " 5/ 3/2000" is 5 March, but the separators and the
  // length must match the format. 29 February passes in 2024, a leap year, and fails in 2023.
  const Cas cas[] = {
      {u"15/03/2000", true, 2000, 3, 15},
      {u" 5/ 3/2000", true, 2000, 3, 5},
      {u"29/02/2024", true, 2024, 2, 29},
      {u"29/02/2023", false, 0, 0, 0},
      {u"31/02/2024", false, 0, 0, 0},
      {u"15/13/2024", false, 0, 0, 0},
      {u"15/03/0000", false, 0, 0, 0},
      {u"00/00/0000", false, 0, 0, 0},
      {u"15/03/0020", true, 20, 3, 15},  // four digits are the year as written
      {u"15-03-2000", false, 0, 0, 0},
      {u"15/03/2000x", false, 0, 0, 0},
      {u"15/03", false, 0, 0, 0},
      {u"15/03/20000", false, 0, 0, 0},
      {u"", false, 0, 0, 0},
  };
  for (const Cas& c : cas) {
    TDateTime d = -1;
    EXPECT_EQ(LireDateSaisie(c.Texte, FFormats.FormatAffichage, FLocaux, d), c.Lue) << U8(c.Texte);
    if (c.Lue) {
      EXPECT_EQ(d, ComposerDate(c.Annee, c.Mois, c.Jour)) << U8(c.Texte);
    }
  }
}

// Typing 1985 over the zeros passes through 1000, which must neither become the date nor raise a
// message, hence lsdEnCours. Typing 2 gives 2000, already a usable year.
TEST_F(QLCalendarTexte, TypingTheYearTakesTheDateOnlyOnceItIsOfThisEra) {
  // The first year digit typed over the mask's zeros.
  TypeLectureDate l = Lire(u"15/03/2000");
  EXPECT_EQ(l.Lecture, TypeLectureSaisieDate::lsdDate);
  EXPECT_EQ(l.Date, ComposerDate(2000, 3, 15));
  l = Lire(u"15/03/1000");
  EXPECT_EQ(l.Lecture, TypeLectureSaisieDate::lsdEnCours);
  EXPECT_TRUE(l.Message.empty());
  // Year 0 is no date: the field says so.
  l = Lire(u"15/03/0000");
  EXPECT_EQ(l.Lecture, TypeLectureSaisieDate::lsdRefusee);
  EXPECT_EQ(l.Message, u"Ce format de date n'est pas valide");
}

TEST_F(QLCalendarTexte, EmptyTextsClearTheDate) {
  // The last date is 1, not 0, so lsdVide comes from the text itself. The zeros count as empty
  // even with a mask of blanks.
  for (const char16_t* t : {u"00/00/0000", u"", u"  /  /    "}) {
    const TypeLectureDate l = LireSaisieDateChamp(t, u"  /  /    ", FFormats, FRegles, 1, 1, FLocaux);
    EXPECT_EQ(l.Lecture, TypeLectureSaisieDate::lsdVide) << U8(t);
  }
  // Without a last date, whatever is not a date counts as empty.
  const TypeLectureDate l = LireSaisieDateChamp(u"31/02/2024", u"00/00/0000", FFormats, FRegles, 0, 0, FLocaux);
  EXPECT_EQ(l.Lecture, TypeLectureSaisieDate::lsdVide);
}

TEST_F(QLCalendarTexte, RefusalsSayWhy) {
  FRegles.DateMax = ComposerDate(2024, 12, 31);
  FRegles.JoursInterdits = {TbsDaysOfWeek::Sat};
  // The time of day, 0.75, plays no part: the typed day still matches.
  FRegles.AjouterDateInterdite(ComposerDate(2024, 5, 1) + 0.75);
  struct Cas {
    const char16_t* Texte;
    int32_t Code;
    const char16_t* Message;
  };
  // 16 March 2024 is a Saturday. For 31/02/2024 no rule is reached, so Code is cDateAcceptee
  // although the text is refused: a caller has to test Lecture, not Code alone.
  const Cas cas[] = {
      // Only a maximum: the minimum shows as the serial 0.
      {u"02/01/2025", cDateHorsBornes, u"La date doit être comprise entre 30/12/1899 et 31/12/2024"},
      {u"16/03/2024", cDateJourInterdit, u"Ce jour de la semaine (samedi) n'est pas autorisé"},
      {u"01/05/2024", cDateInterdite, u"Cette date ne fait pas partie des dates autorisées"},
      {u"31/02/2024", cDateAcceptee, u"Ce format de date n'est pas valide"},
  };
  for (const Cas& c : cas) {
    const TypeLectureDate l = Lire(c.Texte);
    EXPECT_EQ(l.Lecture, TypeLectureSaisieDate::lsdRefusee) << U8(c.Texte);
    EXPECT_EQ(l.Code, c.Code) << U8(c.Texte);
    EXPECT_EQ(l.Message, c.Message) << U8(c.Texte);
  }
}

TEST_F(QLCalendarTexte, RulesAdjustAndForbid) {
  FRegles.DateMin = ComposerDate(2024, 1, 10);
  FRegles.DateMax = ComposerDate(2024, 1, 20);
  FRegles.JoursInterdits = {TbsDaysOfWeek::Sun};
  const TDateTime tenue = ComposerDate(2024, 1, 12);
  int32_t code = -1;
  // A date outside the bounds moves to the nearer one: 2 January becomes the 10th, 2 February
  // becomes 20 January. A forbidden weekday within them falls back to the date held, 12 January.
  EXPECT_EQ(FRegles.Ajuster(ComposerDate(2024, 1, 2), tenue, code), FRegles.DateMin);
  EXPECT_EQ(code, cDateHorsBornes);
  EXPECT_EQ(FRegles.Ajuster(ComposerDate(2024, 2, 2), tenue, code), FRegles.DateMax);
  EXPECT_EQ(code, cDateHorsBornes);
  EXPECT_EQ(FRegles.Ajuster(ComposerDate(2024, 1, 14), tenue, code), tenue);  // a Sunday
  EXPECT_EQ(code, cDateJourInterdit);
  EXPECT_EQ(FRegles.Ajuster(ComposerDate(2024, 1, 15), tenue, code), ComposerDate(2024, 1, 15));
  EXPECT_EQ(code, cDateAcceptee);

  // A period set apart counts its last day; an empty one adds nothing.
  EXPECT_TRUE(FRegles.AjouterPeriodeInterdite(ComposerDate(2024, 1, 16), ComposerDate(2024, 1, 17) + 0.5));
  // Returns false, yet 15 January is added: with the 16th and 17th from the first period that
  // makes the three entries counted below.
  EXPECT_FALSE(FRegles.AjouterPeriodeInterdite(ComposerDate(2024, 1, 15), ComposerDate(2024, 1, 17)));
  EXPECT_FALSE(FRegles.AjouterPeriodeInterdite(ComposerDate(2024, 1, 19), ComposerDate(2024, 1, 18)));
  EXPECT_EQ(FRegles.DatesInterdites.size(), 3u);
  EXPECT_TRUE(FRegles.EstInterdite(ComposerDate(2024, 1, 16) + 0.9));
  EXPECT_TRUE(FRegles.EstInterdite(ComposerDate(2024, 1, 21)));
  EXPECT_FALSE(FRegles.EstInterdite(ComposerDate(2024, 1, 18)));
}

// The day is cut to the length of the target month. Going back 13 months from January 2024 lands
// in December 2022, and the time of day, 0.25, survives the move.
TEST_F(QLCalendarTexte, MovingByMonthsKeepsTheDayWhereItCan) {
  EXPECT_EQ(DecalerMois(ComposerDate(2024, 3, 31), 1), ComposerDate(2024, 4, 30));
  EXPECT_EQ(DecalerMois(ComposerDate(2024, 1, 31), 1), ComposerDate(2024, 2, 29));
  EXPECT_EQ(DecalerMois(ComposerDate(2024, 1, 15) + 0.25, -13), ComposerDate(2022, 12, 15) + 0.25);
  EXPECT_EQ(DecalerMois(ComposerDate(2024, 2, 29), 12), ComposerDate(2025, 2, 28));
}

} // namespace QuorlinTest::QLCalendarTexteTest
