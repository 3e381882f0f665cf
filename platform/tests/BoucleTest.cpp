#include "platform/boucle/Boucle.h"
#include "platform/sync/Evenement.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace Quorlin;

namespace BoucleTest {

TEST(Boucle, ActionsPosteesDepuisDAutresThreadsDansLOrdre) {
  TBoucle boucle;
  std::string ordre;
  std::thread t([&] {
    for (char c : std::string("abc")) boucle.Poster([&ordre, c] { ordre.push_back(c); });
    boucle.Poster([&] { boucle.Quitter(); });
  });
  boucle.Executer();
  t.join();
  EXPECT_EQ(ordre, "abc");
}

TEST(Boucle, AttenteImbriqueeGardeLOrdreDesActions) {
  // An action that runs the loop again (a modal wait) still sees the queue in order.
  TBoucle boucle;
  std::string ordre;
  boucle.Poster([&] {
    ordre.push_back('1');
    while (ordre.size() < 3) boucle.Traiter(100);
    ordre.push_back('4');
  });
  boucle.Poster([&] { ordre.push_back('2'); });
  boucle.Poster([&] { ordre.push_back('3'); });
  boucle.Traiter(0);
  EXPECT_EQ(ordre, "1234");
}

TEST(Boucle, MinuterieEtSurveillance) {
  TBoucle boucle;
  int tops = 0;
  auto id = boucle.AjouterMinuterie(5, [&] {
    if (++tops == 3) boucle.Quitter();
  });
  boucle.Executer();
  EXPECT_EQ(tops, 3);
  boucle.SupprimerMinuterie(id);
  boucle.Traiter(0);                 // the wake-up left by Quitter
  EXPECT_FALSE(boucle.Traiter(30));  // nothing fires once removed

  int tube[2];
  ASSERT_EQ(pipe(tube), 0);
  std::string lu;
  auto surv = boucle.Surveiller(tube[0], 0x001 /*EPOLLIN*/, [&](uint32_t) {
    char c;
    if (read(tube[0], &c, 1) == 1) lu.push_back(c);
  });
  ASSERT_EQ(write(tube[1], "x", 1), 1);
  EXPECT_TRUE(boucle.Traiter(1000));
  EXPECT_EQ(lu, "x");
  boucle.CesserSurveillance(surv);
  close(tube[0]);
  close(tube[1]);
}

TEST(Boucle, ReveilDepuisUnAutreThreadInterromptLAttente) {
  TBoucle boucle;
  std::thread t([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    boucle.Reveiller();
  });
  auto debut = std::chrono::steady_clock::now();
  EXPECT_TRUE(boucle.Traiter(10000));
  EXPECT_LT(std::chrono::steady_clock::now() - debut, std::chrono::seconds(5));
  t.join();
}

TEST(EvenementSynchro, AutoEtManuel) {
  TEvenementSynchro autoReset;
  autoReset.Signaler();
  EXPECT_TRUE(autoReset.Attendre(0));
  EXPECT_FALSE(autoReset.Attendre(0));  // consumed by the first wait

  TEvenementSynchro manuel(true);
  manuel.Signaler();
  EXPECT_TRUE(manuel.Attendre(0));
  EXPECT_TRUE(manuel.Attendre(0));
  manuel.Reinitialiser();
  EXPECT_FALSE(manuel.Attendre(0));

  TEvenementSynchro e;
  std::thread t([&] { e.Signaler(); });
  EXPECT_TRUE(e.Attendre(10000));
  t.join();
}

// Two threads hand a turn back and forth through two auto-reset events, each
// set while the other thread may be just about to sleep: no setting is lost
// (a lost one would leave both waiting), and none is counted twice.
TEST(EvenementSynchro, PassagesSansPerte) {
  TEvenementSynchro aller, retour;
  int perdus = 0;
  std::thread t([&] {
    for (int i = 0; i < 20000; ++i) {
      if (!aller.Attendre(5000)) {
        ++perdus;
        return;
      }
      retour.Signaler();
    }
  });
  for (int i = 0; i < 20000 && perdus == 0; ++i) {
    aller.Signaler();
    if (!retour.Attendre(5000)) ++perdus;
  }
  t.join();
  EXPECT_EQ(perdus, 0);
  EXPECT_FALSE(aller.Attendre(0));
  EXPECT_FALSE(retour.Attendre(0));

  // A manual-reset event releases every waiter.
  TEvenementSynchro manuel(true);
  std::vector<std::thread> attentes;
  std::atomic<int> liberes{0};
  for (int i = 0; i < 4; ++i)
    attentes.emplace_back([&] {
      if (manuel.Attendre(5000)) ++liberes;
    });
  manuel.Signaler();
  for (auto& a : attentes) a.join();
  EXPECT_EQ(liberes.load(), 4);
}

}  // namespace BoucleTest
