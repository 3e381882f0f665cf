#include "foundation/Temps.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>
#include <string>

using namespace Quorlin;

namespace TempsTest {

TEST(Temps, Iso8601AllerRetour) {
  struct Cas { int64_t ms; const char* texte; uint16_t jourSemaine; };
  const Cas cas[] = {
      {0, "1601-01-01T00:00:00.000Z", 1},
      {9435312000000, "1899-12-30T00:00:00.000Z", 6},
      {11644473600000, "1970-01-01T00:00:00.000Z", 4},
      {12596301296789, "2000-02-29T12:34:56.789Z", 2},
      {13353724799999, "2024-02-29T23:59:59.999Z", 4},
      {265046774399999, "9999-12-31T23:59:59.999Z", 5},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.texte);
    EXPECT_EQ(U8(UtcMsVersIso8601(c.ms)), c.texte);
    EXPECT_EQ(Iso8601VersUtcMs(U(c.texte)), c.ms);
    TSystemTime s;
    UtcMsVersSystemTime(s, c.ms);
    EXPECT_EQ(s.wDayOfWeek, c.jourSemaine);
    // The day of the week plays no part on the way back.
    s.wDayOfWeek = 0;
    EXPECT_EQ(SystemTimeVersUtcMs(s), c.ms);
  }
}

TEST(Temps, Iso8601DeMauvaiseFormeRefuse) {
  for (const char* texte : {"2024-01-01T00:00:00Z", "2024-01-01 00:00:00.000Z",
                            "2024-01-01T00:00:00.000", "2024/01/01T00:00:00.000Z",
                            "2024-01-01T00:00:00.000Z ", ""}) {
    SCOPED_TRACE(texte);
    try {
      Iso8601VersUtcMs(U(texte));
      ADD_FAILURE() << "accepté";
    } catch (const EConvertError&) {
      ADD_FAILURE() << "erreur de conversion au lieu du message de forme";
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()),
                "'" + std::string(texte) + "' ne correspond pas à une date et une heure correctes");
    }
  }
}

TEST(Temps, DateImpossibleRefuseeParLaConversion) {
  for (const char* texte : {"2024-02-30T00:00:00.000Z", "1900-02-29T00:00:00.000Z",
                            "2024-13-01T00:00:00.000Z", "2024-00-10T00:00:00.000Z",
                            "2024-01-01T24:00:00.000Z", "2024-01-01T23:60:00.000Z",
                            "2024-01-01T23:00:60.000Z", "1600-12-31T23:59:59.999Z",
                            "-001-01-01T00:00:00.000Z", "0000-01-01T00:00:00.000Z"}) {
    SCOPED_TRACE(texte);
    try {
      Iso8601VersUtcMs(U(texte));
      ADD_FAILURE() << "accepté";
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()).rfind("Erreur interne : ", 0), 0u)
          << U8(e.Message());
    }
  }
  // A field that is not a number fails its conversion.
  EXPECT_THROW(Iso8601VersUtcMs(u"2024-0a-01T00:00:00.000Z"), EConvertError);

  for (int64_t ms : {int64_t(-1), std::numeric_limits<int64_t>::max() / 10000 + 1,
                     std::numeric_limits<int64_t>::max()}) {
    TSystemTime s;
    try {
      UtcMsVersSystemTime(s, ms);
      ADD_FAILURE() << ms << " accepté";
    } catch (const Exception& e) {
      EXPECT_EQ(U8(e.Message()).rfind("Erreur interne : ", 0), 0u);
    }
  }
}

TEST(Temps, DateTimeEnUtc) {
  EXPECT_EQ(UtcMsVersDateTime(0, true), -109205.0);
  EXPECT_EQ(DateTimeVersUtcMs(0.0, true), int64_t(109205) * 86400000);
  EXPECT_EQ(UtcMsVersDateTime(int64_t(109205) * 86400000 + 43200000, true), 0.5);
  // Half milliseconds go to the even neighbour: 2^-11 day is 42187.5 ms.
  EXPECT_EQ(DateTimeVersUtcMs(-109205.0 + std::ldexp(1.0, -11), true), 42188);
  EXPECT_EQ(DateTimeVersUtcMs(-109205.0 + 3 * std::ldexp(1.0, -11), true), 126562);
  // Going there and back keeps the millisecond over the years that matter.
  for (int64_t ms = 11644473600000; ms < 14000000000000; ms += 987654321)
    EXPECT_EQ(DateTimeVersUtcMs(UtcMsVersDateTime(ms, true), true), ms);
}

namespace {

// Runs a test under a fixed local time zone (Paris rules, written out so that
// no zone database is needed), then puts the process's zone back.
class TempsLocal : public ::testing::Test {
protected:
  void SetUp() override {
    if (const char* tz = std::getenv("TZ")) FAncien = tz;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  void TearDown() override {
    if (FAncien) setenv("TZ", FAncien->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  // The wall-clock reading "AHeure" as a TDateTime.
  static TDateTime Heure(const char* AHeure) { return UtcMsVersDateTime(Iso8601VersUtcMs(U(AHeure)), true); }

  std::optional<std::string> FAncien;
};

} // namespace

TEST_F(TempsLocal, HeureLocaleVersUtc) {
  struct Cas { const char* local; const char* utc; };
  const Cas cas[] = {
      {"2024-01-15T13:00:00.250Z", "2024-01-15T12:00:00.250Z"},  // winter, +1
      {"2024-07-01T12:00:00.000Z", "2024-07-01T10:00:00.000Z"},  // summer, +2
      {"2024-03-31T03:00:00.000Z", "2024-03-31T01:00:00.000Z"},  // first summer time
      // Repeated when summer time ends: taken as standard time.
      {"2024-10-27T02:30:00.000Z", "2024-10-27T01:30:00.000Z"},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.local);
    const int64_t utc = DateTimeVersUtcMs(Heure(c.local), false);
    EXPECT_EQ(U8(UtcMsVersIso8601(utc)), c.utc);
    EXPECT_EQ(UtcMsVersDateTime(utc, false), Heure(c.local));
  }
  // The first pass through the repeated hour reads as 02:30 too.
  EXPECT_EQ(UtcMsVersDateTime(Iso8601VersUtcMs(u"2024-10-27T00:30:00.000Z"), false),
            Heure("2024-10-27T02:30:00.000Z"));
}

TEST_F(TempsLocal, HeureSauteeRefusee) {
  for (const char* heure : {"2024-03-31T02:00:00.000Z", "2024-03-31T02:59:59.999Z"}) {
    SCOPED_TRACE(heure);
    EXPECT_THROW(DateTimeVersUtcMs(Heure(heure), false), ELocalTimeInvalid);
    EXPECT_THROW(DateTimeVersTick(Heure(heure), false), ELocalTimeInvalid);
  }
  EXPECT_NO_THROW(DateTimeVersUtcMs(Heure("2024-03-31T01:59:59.999Z"), false));
}

TEST(Temps, HorlogesConcordent) {
  const int64_t tick = TickCountMs();
  const int64_t utc = TickVersUtcMs(tick);
  EXPECT_NEAR(double(UtcMsVersTick(utc)), double(tick), 50);
  // The UTC clock reads the present, not another epoch.
  EXPECT_GT(MaintenantUtcMs(), Iso8601VersUtcMs(u"2020-01-01T00:00:00.000Z"));
  EXPECT_NEAR(double(Iso8601VersTick(TickVersIso8601(tick))), double(tick), 50);
  EXPECT_NEAR(double(DateTimeVersTick(TickVersDateTime(tick, true), true)), double(tick), 50);
  // Ticks never go back.
  int64_t precedent = TickCountMs();
  for (int i = 0; i < 1000; ++i) {
    const int64_t t = TickCountMs();
    ASSERT_GE(t, precedent);
    precedent = t;
  }
}

TEST(Temps, FileTime) {
  struct Cas { uint32_t bas, haut; int64_t ms; };
  const Cas cas[] = {
      {0, 0, 0},
      {9999, 0, 0},
      {0xD53E8000, 0x019DB1DE, 11644473600000},  // 1970-01-01
      {0xFFFFC568, 0xFFFFFFFF, -1},              // -15000: truncated toward zero
  };
  for (const Cas& c : cas) EXPECT_EQ(FileTimeVersMs(TFileTime{c.bas, c.haut}), c.ms);
}

TEST(Temps, DelaiEnTimeout) {
  struct Cas { int64_t delai; uint32_t attente; };
  const Cas cas[] = {
      {-5, DelaiInfini},
      {0, DelaiInfini},
      {1, 1},
      {0xFFFFFFFE, 0xFFFFFFFE},
      // Too long for 32 bits: the longest finite wait, never no wait or an endless one.
      {0xFFFFFFFF, 0xFFFFFFFE},
      {int64_t(1) << 32, 0xFFFFFFFE},
      {(int64_t(1) << 32) + 5, 0xFFFFFFFE},
      {std::numeric_limits<int64_t>::max(), 0xFFFFFFFE},
  };
  for (const Cas& c : cas) EXPECT_EQ(DelaiEnTimeout(c.delai), c.attente) << c.delai;
}

TEST(Temps, DureesEnUnites) {
  struct Cas { double jours; int32_t unitesParJour; int64_t unites; };
  const Cas cas[] = {
      {1.5 / 86400, 86400, 2},    // halves go up
      {2.5 / 1440, 1440, 3},
      {-1.5 / 86400, 86400, -1},
      {0.1, 86400, 8640},
      {1.25, 24, 30},
      {1.0 / 86400000 * 1234, 86400000, 1234},
  };
  for (const Cas& c : cas) EXPECT_EQ(DureeEnUnites(c.jours, c.unitesParJour), c.unites) << c.jours;

  for (int32_t unitesParJour : {24, 1440, 86400, 86400000})
    for (int64_t v : {int64_t(0), int64_t(1), int64_t(7), int64_t(59), int64_t(3599), int64_t(86399),
                      int64_t(123456789), int64_t(-42)}) {
      double d = -1;
      DureeDepuisUnites(d, unitesParJour, v);
      EXPECT_EQ(DureeEnUnites(d, unitesParJour), v) << unitesParJour << " " << v;
    }
  double d;
  DureeDepuisUnites(d, 24, 36);
  EXPECT_EQ(d, 1.5);
}

TEST_F(TempsLocal, ValeursHorsLimitesRefusees) {
  for (double dt : {std::nan(""), 1e300, -1e300}) {
    EXPECT_THROW(DateTimeVersUtcMs(dt, false), ERangeError) << dt;
    EXPECT_THROW(DateTimeVersUtcMs(dt, true), ERangeError) << dt;
  }
  EXPECT_THROW(UtcMsVersDateTime(std::numeric_limits<int64_t>::max(), false), ERangeError);
}

}  // namespace TempsTest
