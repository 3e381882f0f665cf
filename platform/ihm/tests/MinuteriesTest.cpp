/*
 * Checks when timers fire, in what order and what stops them, for bare timers, a window's numbered
 * timers and the timer component. Avancer moves the manual clock and runs each action at its own
 * due time, so the counts are exact without real waiting. Only the last test runs on the real
 * clock.
 */
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <string>

namespace QuorlinTest::MinuteriesTest {

using namespace Quorlin;

using Minuteries = TEssaiIhm;

TEST_F(Minuteries, LHorlogeManuelleDeclencheDansLOrdre) {
  std::string ordre;
  const int64_t debut = THorlogeIhm::Maintenant();
  TMinuterieFenetre a([&] { ordre += "a" + std::to_string(THorlogeIhm::Maintenant() - debut) + " "; });
  TMinuterieFenetre b([&] { ordre += "b" + std::to_string(THorlogeIhm::Maintenant() - debut) + " "; });
  a.Demarrer(100);
  b.Demarrer(150);
  THorlogeIhm::Avancer(99);
  EXPECT_EQ(ordre, "");
  THorlogeIhm::Avancer(201);
  // At 300 both fall due: the one started first fires first.
  EXPECT_EQ(ordre, "a100 b150 a200 a300 b300 ");
  EXPECT_EQ(THorlogeIhm::Maintenant() - debut, 300);
}

TEST_F(Minuteries, UneMinuterieArreteeDansSonActionNeRevientPas) {
  int n = 0;
  TMinuterieFenetre m([&] {});
  // Fires at 5, before m is first due at 10, so m never runs; the nine later firings stop a timer
  // already stopped.
  TMinuterieFenetre arret([&] {
    ++n;
    m.Arreter();
  });
  m.Demarrer(10);
  arret.Demarrer(5);
  THorlogeIhm::Avancer(50);
  EXPECT_FALSE(m.Active());
  EXPECT_EQ(n, 10);
}

class TControleMinute : public TWinControl {
public:
  using TWinControl::TWinControl;
  void Minuterie(uint32_t AId) override { Recus += std::to_string(AId) + " "; }
  std::string Recus;
};

TEST_F(Minuteries, MinuteriesDeFenetreParIdentifiant) {
  auto* c = Nouveau<TControleMinute>(nullptr);
  c->SetTimer(7, 40);
  c->SetTimer(9, 100);
  THorlogeIhm::Avancer(100);
  // Timer 7 fires at 40 and 80, timer 9 at 100; 7 would be due next at 120.
  EXPECT_EQ(c->Recus, "7 7 9 ");
  c->KillTimer(7);
  THorlogeIhm::Avancer(100);
  EXPECT_EQ(c->Recus, "7 7 9 9 ");
  c->Free();
  // A freed control's timers are gone with it.
  THorlogeIhm::Avancer(500);
}

TEST_F(Minuteries, ComposantMinuterie) {
  auto* t = Nouveau<TTimer>(nullptr);
  int n = 0;
  t->OnTimer = [&](TObjet*) { ++n; };
  t->SetInterval(250);
  THorlogeIhm::Avancer(1000);
  // Enabled without being asked: 1000 / 250 gives four ticks.
  EXPECT_EQ(n, 4);
  t->SetEnabled(false);
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(n, 4);
  t->Free();
}

TEST_F(Minuteries, SurLHorlogeReelleDansUneAttente) {
  THorlogeIhm::PasserEnReel();
  auto* t = Nouveau<TTimer>(nullptr);
  int n = 0;
  t->SetInterval(5);
  t->OnTimer = [&](TObjet*) { ++n; };
  // Two ticks prove that it repeats. EXPECT, not ASSERT, so that a failed wait still reaches the
  // return to the manual clock.
  EXPECT_TRUE(Application->AttendreQue([&] { return n >= 2; }));
  t->Free();
  THorlogeIhm::PasserEnManuel();
}

} // namespace QuorlinTest::MinuteriesTest
