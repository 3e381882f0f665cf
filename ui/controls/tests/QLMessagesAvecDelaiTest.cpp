// The countdown of a box, on the manual clock: the first expiry closes the
// box; a delay of 0 stops it; a new delay counts from the call.
#include "platform/boucle/Boucle.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLMessagesAvecDelai.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::QLMessagesAvecDelaiTest {

using namespace Quorlin;

class Delai : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FBoite = Nouveau<TForm>(nullptr);
    FBoite->SetBounds(100, 100, 300, 200);
    FDelai = Nouveau<TQLCustomDelai>(FBoite, FBoite);
  }
  // Shows the box modally and runs AEtapes once it is on screen; whether
  // the box was still open after the steps (it is then closed by hand).
  bool Modale(const std::function<void()>& AEtapes) {
    bool ouverte = false;
    TBoucle::DuThread().Poster([&] {
      AEtapes();
      ouverte = FBoite->Visible() && FBoite->ModalResult() == mrNone;
      if (ouverte) FBoite->SetModalResult(mrYes);
    });
    FResultat = FBoite->ShowModal();
    return ouverte;
  }
  TForm* FBoite = nullptr;
  TQLCustomDelai* FDelai = nullptr;
  TModalResult FResultat = mrNone;
};

TEST_F(Delai, ExpireEtFermeLaBoite) {
  EXPECT_EQ(FDelai->GetDelai(), 0u);
  bool avantEcheance = false;
  EXPECT_FALSE(Modale([&] {
    FDelai->SetDelai(1000);
    THorlogeIhm::Avancer(999);
    avantEcheance = FBoite->Visible() && FBoite->ModalResult() == mrNone;
    THorlogeIhm::Avancer(1);
  }));
  EXPECT_TRUE(avantEcheance);
  EXPECT_FALSE(FBoite->Visible());
  EXPECT_NE(FResultat, mrYes);
  // Expiring on a box that is not shown closes nothing.
  THorlogeIhm::Avancer(1000);
  EXPECT_FALSE(FBoite->Visible());
}

TEST_F(Delai, ArretEtRedemarrage) {
  struct TCas {
    const char* Nom;
    std::function<void(TQLCustomDelai*)> Etapes;
    bool Ouverte;
    uint32_t DelaiFinal;
  };
  const TCas cas[] = {
      {"zéro arrête", [](TQLCustomDelai* D) {
         D->SetDelai(1000);
         THorlogeIhm::Avancer(500);
         D->SetDelai(0);
         THorlogeIhm::Avancer(5000);
       }, true, 0},
      {"le second délai compte depuis l'appel", [](TQLCustomDelai* D) {
         D->SetDelai(1000);
         THorlogeIhm::Avancer(600);
         D->SetDelai(500);
         THorlogeIhm::Avancer(499);
       }, true, 500},
      {"le second délai expire", [](TQLCustomDelai* D) {
         D->SetDelai(1000);
         THorlogeIhm::Avancer(600);
         D->SetDelai(500);
         THorlogeIhm::Avancer(500);
       }, false, 500},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FDelai->SetDelai(0);
    uint32_t delai = 0;
    EXPECT_EQ(Modale([&] {
      c.Etapes(FDelai);
      delai = FDelai->GetDelai();
    }), c.Ouverte);
    EXPECT_EQ(delai, c.DelaiFinal);
  }
}

// Without a box the countdown never starts.
TEST_F(Delai, SansBoite) {
  auto* seul = Nouveau<TQLCustomDelai>(FBoite, nullptr);
  seul->SetDelai(1000);
  EXPECT_EQ(seul->GetDelai(), 0u);
  EXPECT_EQ(seul->Timer(), nullptr);
}

} // namespace QuorlinTest::QLMessagesAvecDelaiTest
