// The watch over calls to another process: windows disabled and hourglass
// at once, the waiting window three seconds on, its button interrupting the
// waiting calls, everything given back when the last call ends.
#include "communication/Interlocuteur.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "tests/support/Support.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/PatienceInterlocuteur.h"
#include "ui/controls/QLMerePatience.h"

#include <gtest/gtest.h>

namespace QuorlinTest::PatienceInterlocuteurTest {

using namespace Quorlin;
using QuorlinTest::MessageDe;

// The time in milliseconds that the handlers read through Horloge. Tests move it by hand, so three
// seconds or a minute pass without any real waiting.
int64_t GMaintenant = 0;
int64_t Horloge() { return GMaintenant; }

// A handler that never shows its window.
class TPatienceSansFenetre : public TPatienceInterlocuteur {
public:
  using TPatienceInterlocuteur::TPatienceInterlocuteur;
  // Holds back the window only; the disabling and the hourglass must still take place.
  bool DoitAfficher() override { return false; }
};

// No call really leaves the process: the tests announce its start and end themselves with Debut
// and Fin, and play the idle passes by calling Verifier.
class PatienceInterlocuteur : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    GMaintenant = 1000;
    FPrincipale = Nouveau<TForm>(nullptr);
    FPrincipale->SetBounds(100, 100, 600, 400);
    FPrincipale->Show();
    FInterlocuteur = TRef<TInterlocuteur>(
        Nouveau<TInterlocuteur>(0, nullptr, nullptr, false, nullptr, nullptr, false, nullptr, nullptr));
  }
  void TearDown() override {
    // Closed before its reference is dropped, and the form is deleted before the base fixture is
    // taken down.
    FInterlocuteur->Fermer();
    FInterlocuteur = nullptr;
    delete FPrincipale;
    TEssaiIhm::TearDown();
  }
  IInterlocuteur* Lien() { return FInterlocuteur->CommeInterlocuteur(); }
  // Gives null at two stages: while the handler has no progression, and when the factory knows no
  // window for its identifier. The static_cast is unchecked and relies on the handler using a
  // TFabriqueMerePatience.
  static TQLMerePatience* Fenetre(TPatienceInterlocuteur& AGestion) {
    if (!AGestion.Progression()) return nullptr;
    auto* fabrique = static_cast<TFabriqueMerePatience*>(AGestion.Fabrique()->GetFabriqueAsync().Get());
    return fabrique->Fenetre(AGestion.Progression()->GetIdentifiant());
  }
  // Enabled as the window system sees it.
  bool PrincipaleActive() const { return IsWindowEnabled(FPrincipale->Handle()); }
  TForm* FPrincipale = nullptr;
  TRef<TInterlocuteur> FInterlocuteur;
};

TEST_F(PatienceInterlocuteur, WindowAfterThreeSecondsAndItsButtonInterruptsTheCalls) {
  TRef<TPatienceInterlocuteur> gestion(Nouveau<TPatienceInterlocuteur>(true, 0, &Horloge));
  // The number 1 identifies the call; the Fin below has to give the same one.
  gestion->Debut(Lien(), TGUID(), TGUID(), 1, 0);
  // At once: the other windows disabled, the hourglass, no window yet.
  EXPECT_FALSE(PrincipaleActive());
  EXPECT_EQ(Screen->CurseurApplication(), crHourGlass);
  gestion->Verifier();
  EXPECT_EQ(Fenetre(*gestion), nullptr);

  // Not before the delay is past.
  GMaintenant += TPatienceInterlocuteur::DelaiAffichageMs;
  // The time elapsed now equals the delay exactly, which is not enough: the window opens on the
  // first pass after it, here one millisecond later.
  gestion->Verifier();
  EXPECT_EQ(Fenetre(*gestion), nullptr);
  GMaintenant += 1;
  gestion->Verifier();
  TQLMerePatience* fenetre = Fenetre(*gestion);
  // ASSERT, because the lines below dereference the window.
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->Visible());
  EXPECT_TRUE(fenetre->BoutonInterrompre()->Showing());
  EXPECT_FALSE(PrincipaleActive());

  const TPoint centre = Point(fenetre->BoutonInterrompre()->Width() / 2, fenetre->BoutonInterrompre()->Height() / 2);
  Cliquer(fenetre->BoutonInterrompre(), centre, mbLeft, TGenreClic::Appui);
  Cliquer(fenetre->BoutonInterrompre(), centre, mbLeft, TGenreClic::Relache);
  gestion->Verifier();
  EXPECT_TRUE(gestion->InterruptionEnCours());
  // A call started meanwhile is refused.
  EXPECT_EQ(MessageDe([&] { gestion->Debut(Lien(), TGUID(), TGUID(), 2, 0); }), u"Interruption en cours.");

  // The interruption does not end the wait by itself; the call still has to finish. The refused
  // call 2 was not counted, so this one Fin is enough to release everything.
  gestion->Fin(Lien(), 1);
  EXPECT_FALSE(gestion->Attente());
  EXPECT_FALSE(gestion->InterruptionEnCours());
  EXPECT_TRUE(PrincipaleActive());
  EXPECT_EQ(Screen->CurseurApplication(), crDefault);
}

TEST_F(PatienceInterlocuteur, CallsEndedInTimeOrKeptHiddenShowNoWindow) {
  struct Cas {
    const char* Nom;
    bool SansFenetre;
    int64_t Duree;
  };
  // 2000 stays under the three-second delay. 60000 is far beyond it, so in that case only
  // DoitAfficher can keep the window away.
  const Cas cas[] = {
      {"answered within the delay", false, 2000},
      {"a handler that keeps its window hidden", true, 60000},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TRef<TPatienceInterlocuteur> gestion(c.SansFenetre ? Nouveau<TPatienceSansFenetre>(true, 0, &Horloge)
                                                       : Nouveau<TPatienceInterlocuteur>(true, 0, &Horloge));
    gestion->Debut(Lien(), TGUID(), TGUID(), 1, 0);
    // Two calls overlap: the wait ends with the last.
    gestion->Debut(Lien(), TGUID(), TGUID(), 2, 0);
    // The clock is not reset between cases: it goes from 1000 to 3000, then to 63000. What counts
    // is the time since each handler's own Debut.
    GMaintenant += c.Duree;
    gestion->Verifier();
    EXPECT_EQ(Fenetre(*gestion), nullptr);
    EXPECT_FALSE(PrincipaleActive());
    EXPECT_EQ(Screen->CurseurApplication(), crHourGlass);
    gestion->Fin(Lien(), 1);
    // Call 2 is still waiting, so the form must stay disabled; giving it back at the first Fin
    // would let the user act during a call.
    EXPECT_FALSE(PrincipaleActive());
    gestion->Fin(Lien(), 2);
    EXPECT_TRUE(PrincipaleActive());
    EXPECT_EQ(Screen->CurseurApplication(), crDefault);
  }
}

} // namespace QuorlinTest::PatienceInterlocuteurTest
