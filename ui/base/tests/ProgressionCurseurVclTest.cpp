#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/ProgressionCurseurVcl.h"

#include <gtest/gtest.h>

namespace QuorlinTest::ProgressionCurseurVclTest {

using namespace Quorlin;

class Curseur : public TEssaiIhm {};

// Each started progress lends the hourglass once and gives it back once:
// overlapping progresses keep it until the last one stops.
TEST_F(Curseur, SablierPreteParChaqueProgression) {
  TRef<IProgression> a = CreerProgressionCurseur();
  TRef<IProgression> b = CreerProgressionCurseur();
  a->Arreter();
  EXPECT_EQ(Screen->CurseurApplication(), crDefault);
  a->Demarrer();
  a->Demarrer();
  EXPECT_TRUE(a->GetEnCours());
  EXPECT_EQ(Screen->CurseurApplication(), crHourGlass);
  b->Demarrer();
  a->Arreter();
  EXPECT_FALSE(a->GetEnCours());
  EXPECT_EQ(Screen->CurseurApplication(), crHourGlass);
  b->Avancer(1);
  b->Arreter();
  EXPECT_EQ(Screen->CurseurApplication(), crDefault);
  // Released while started: the cursor comes back.
  a->Demarrer();
  a = nullptr;
  EXPECT_EQ(Screen->CurseurApplication(), crDefault);
  // The screen's own cursor shows again under the stack.
  Screen->SetCursor(crHandPoint);
  b->Demarrer();
  EXPECT_EQ(Screen->CurseurApplication(), crHourGlass);
  b->Arreter();
  EXPECT_EQ(Screen->CurseurApplication(), crHandPoint);
  Screen->SetCursor(crDefault);
}

TEST_F(Curseur, ValeursGardeesSansEffet) {
  TRef<IProgression> p = CreerProgressionCurseur();
  p->SetMax(100);
  p->SetPosition(150);
  p->SetMin(-3);
  p->SetOptions({TQLPatienceOption::QLPOInfinie});
  p->SetTexte(u"texte");
  p->Avancer(10);
  EXPECT_EQ(p->GetPosition(), 150);
  EXPECT_EQ(p->GetMax(), 100);
  EXPECT_EQ(p->GetMin(), -3);
  EXPECT_TRUE(p->GetOptions().Contient(TQLPatienceOption::QLPOInfinie));
  EXPECT_FALSE(p->Interrompue());
  EXPECT_EQ(p->GetIdentifiant(), TGUID{});
  EXPECT_EQ(Screen->CurseurApplication(), crDefault);
}

} // namespace QuorlinTest::ProgressionCurseurVclTest
