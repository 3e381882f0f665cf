// The message hook of the interface thread: keys and mouse messages with
// their screen position and whether the application is the active one;
// nothing is swallowed, and a removed hook hears nothing more.
#include "platform/ihm/Saisies.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::CrochetMessagesTest {

using namespace Quorlin;

using CrochetMessages = TEssaiIhm;

TEST_F(CrochetMessages, ToucheEtSourisAvecPositionEtActivation) {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(100, 50, 300, 200);
  auto* edit = Nouveau<TEdit>(forme);
  edit->SetParent(forme);
  edit->SetBounds(10, 10, 100, 24);
  forme->Show();
  std::vector<TMessageSaisie> vus;
  const HHOOK crochet = SetWindowsHookMessages([&](const TMessageSaisie& M) { vus.push_back(M); });
  ASSERT_NE(crochet, 0u);
  RevenirApplication();

  TaperCaractere(edit, u'a');
  EXPECT_EQ(edit->Text(), u"a") << "the key still reaches the edit";
  ASSERT_GE(vus.size(), 2u);
  EXPECT_EQ(vus.front().Message, WM_KEYDOWN);
  EXPECT_EQ(vus.back().Message, WM_KEYUP);

  vus.clear();
  Deplacer(forme, {30, 40});
  ASSERT_FALSE(vus.empty());
  EXPECT_EQ(vus.front().Message, WM_MOUSEMOVE);
  const TPoint ecran = forme->ClientToScreen({30, 40});
  EXPECT_EQ(vus.front().pt.X, ecran.X);
  EXPECT_EQ(vus.front().pt.Y, ecran.Y);
  EXPECT_TRUE(vus.front().ApplicationActive);

  vus.clear();
  PasserArrierePlan();
  Deplacer(forme, {31, 40});
  Cliquer(forme, {31, 40}, mbRight);
  TournerMolette(forme, {31, 40}, 120);
  RevenirApplication();
  ASSERT_GE(vus.size(), 3u);
  for (const TMessageSaisie& m : vus) EXPECT_FALSE(m.ApplicationActive) << m.Message;
  EXPECT_EQ(vus.front().Message, WM_MOUSEMOVE);
  bool clic = false, molette = false;
  for (const TMessageSaisie& m : vus) {
    clic = clic || m.Message == WM_RBUTTONDOWN;
    molette = molette || m.Message == WM_MOUSEWHEEL;
  }
  EXPECT_TRUE(clic);
  EXPECT_TRUE(molette);

  EXPECT_TRUE(UnhookWindowsHookEx(crochet));
  EXPECT_FALSE(UnhookWindowsHookEx(crochet));
  vus.clear();
  TaperCaractere(edit, u'b');
  EXPECT_TRUE(vus.empty());
}

} // namespace QuorlinTest::CrochetMessagesTest
