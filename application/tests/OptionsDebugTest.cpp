/*
 * Exercises the process-wide buffer of debugger texts and the option sets that describe the debug
 * and library settings. The buffer trades a text for a numeric key and later gives back the text
 * or its quoted size. Its content outlives a test, so the checks compare keys with one another
 * instead of expecting fixed numbers. The option tests read names, order and descriptions through
 * the wrappers.
 */
#include "application/OptionsDebug.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <thread>
#include <unistd.h>
#include <vector>

using namespace Quorlin;

namespace OptionsDebugTest {

TEST(TamponEvaluationsDebogueur, ClesTextesEtTailles) {
  const uint32_t premiere = TTamponEvaluationsDebogueur::AjouterEvaluation(u"l'a");
  EXPECT_GE(premiere, 1u);
  // Key 0 stands for the empty text. Real keys therefore start at 1.
  EXPECT_EQ(TTamponEvaluationsDebogueur::AjouterEvaluation(u""), 0u);
  const uint32_t seconde = TTamponEvaluationsDebogueur::AjouterEvaluation(u"Élève");
  EXPECT_EQ(seconde, premiere + 1) << "an empty text consumes no key";

  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(premiere), u"l'a");
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(seconde), u"Élève");
  // The size is that of the text as a quoted literal: 3 characters, one more for the doubled quote
  // and 2 enclosing quotes make 6. "Élève" gives 5 + 2 = 7, so accented letters count as one. The
  // empty text still needs its 2 quotes.
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(premiere), 6) << "'l''a'";
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(seconde), 7);
  EXPECT_EQ(TTamponEvaluationsDebogueur::GetEvaluation(0), u"");
  EXPECT_EQ(TTamponEvaluationsDebogueur::TailleEvaluation(0), 2);
  // A key that was never given out raises an error instead of returning an empty text.
  EXPECT_THROW(TTamponEvaluationsDebogueur::GetEvaluation(seconde + 1000), EListError);
}

TEST(TamponEvaluationsDebogueur, ClesDistinctesDepuisPlusieursThreads) {
  // One vector per thread, so the threads share nothing but the buffer under test. The outer
  // vector keeps its size, and the references captured below stay valid.
  std::vector<std::vector<uint32_t>> cles(4);
  std::vector<std::thread> threads;
  for (auto& c : cles)
    threads.emplace_back([&c] {
      for (int i = 0; i < 500; ++i) c.push_back(TTamponEvaluationsDebogueur::AjouterEvaluation(u"x"));
    });
  for (auto& t : threads) t.join();
  std::vector<uint32_t> toutes;
  for (const auto& c : cles) toutes.insert(toutes.end(), c.begin(), c.end());
  std::sort(toutes.begin(), toutes.end());
  EXPECT_EQ(std::adjacent_find(toutes.begin(), toutes.end()), toutes.end());
  // Four threads times 500 texts make 2000 keys. Being distinct and spanning 1999, they follow one
  // another without a hole.
  EXPECT_EQ(toutes.back() - toutes.front(), 1999u);
}

// The child process reports through its exit code: 0 when the message raised by the late addition
// is the expected one, 1 otherwise. Leaving with _exit skips the usual end-of-process cleanup.
TEST(TamponEvaluationsDebogueur, UneFoisDetruitIlNeRenaitPas) {
  // In a child: the buffer is process-wide.
  EXPECT_EXIT(
      {
        TTamponEvaluationsDebogueur::AjouterEvaluation(u"avant");
        TTamponEvaluationsDebogueur::Finaliser();
        const String message =
            QuorlinTest::MessageDe([] { TTamponEvaluationsDebogueur::AjouterEvaluation(u"après"); });
        _exit(message == Res(RS_TamponEvaluationsDetruit) ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

TEST(OptionsDebug, JeuReleaseParDefautEtDescriptions) {
  // The library options still hold their defaults when this choice is made.
  EXPECT_FALSE(OptionsDebugParDefaut().PageDebogageServiceWeb);
  EXPECT_TRUE(TypeOptionsDebug::JeuDebug().PageDebogageServiceWeb);
  EXPECT_EQ(OptionsDebugParDefaut().repartiteur_salles.MaxDeposeOptimiseur, u"4,3,2");

  TOptionsWrapperDebug wrapper;
  EXPECT_EQ(wrapper.NomOptions(), u"Options VN Debug");
  const auto& infos = wrapper.InfosOptions();
  ASSERT_EQ(infos.size(), 35u);
  bool vu = false;
  for (const auto& info : infos) {
    if (info.Chemin == u"PageDebogageServiceWeb") {
      vu = true;
      EXPECT_EQ(info.Description, u"Active ou désactive la page de débogage du service web sous /debug");
    }
  }
  // Without this flag, a renamed option would let the loop finish without having compared the
  // description.
  EXPECT_TRUE(vu);
  // Fixes a rank as well as a path: options of a nested group are listed under the group name, a
  // dot and the field name.
  EXPECT_EQ(infos[23].Chemin, u"repartiteur_salles.LimiteBacktrackingRepartitionSalles");
}

TEST(OptionsDeclarees, DescriptionsDesOptionsLibrairies) {
  TOptionsWrapperLibrairies wrapper;
  int decrites = 0;
  for (const auto& info : wrapper.InfosOptions()) {
    if (info.Description.empty()) continue;
    ++decrites;
    if (info.Chemin == u"reseau.TaillePaquetsFlux") {
      EXPECT_EQ(info.Description, u"Taille des \"paquets\" lors de l'envoi de flux (en Ko)");
    }
  }
  EXPECT_EQ(decrites, 13) << "each description names an existing option";
}

} // namespace OptionsDebugTest
