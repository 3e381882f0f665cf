// The main thread's wait as a nested wait of the interface's loop: what the
// loop runs meanwhile, the wake-ups from other threads and from its bound,
// the end of the wait when its host form goes, and the windows disabled in
// pairs.
#include "foundation/Temps.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/AttenteIhm.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace QuorlinTest::AttenteIhmTest {

using namespace Quorlin;

class TCondition : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
public:
  explicit TCondition(std::function<bool()> ATest) : FTest(std::move(ATest)) {}
  bool EstRemplie(bool AAbandon, bool) override {
    ++Questions;
    if (AAbandon) Abandon = true;
    return AAbandon || FTest();
  }
  int Questions = 0;
  bool Abandon = false;

private:
  std::function<bool()> FTest;
};

class AttenteIhm : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FAttente = TRef<TAttenteIhm>(Nouveau<TAttenteIhm>());
  }
  void Attendre(TCondition* ACondition, int64_t ABorne = 0) {
    TRef<IConditionFinDAttente> garde(ACondition);
    FAttente->Attendre(ACondition, ABorne);
  }
  TRef<TAttenteIhm> FAttente;
};

TEST_F(AttenteIhm, TheLoopRunsMeanwhileAndAnyWakeUpEndsTheWait) {
  // Work the loop runs during the wait fulfils it.
  bool fait = false;
  bool enCours = false;
  TBoucle::DuThread().Poster([&] {
    enCours = FAttente->AttenteEnCours();
    fait = true;
  });
  // Read after the wait, which lets go of its reference.
  TRef<TCondition> c(Nouveau<TCondition>([&] { return fait; }));
  Attendre(c.Get());
  EXPECT_TRUE(enCours);
  EXPECT_FALSE(FAttente->AttenteEnCours());
  EXPECT_FALSE(c->Abandon);

  // Another thread's wake-up, with nothing posted.
  std::atomic<bool> pret{false};
  std::thread autre([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    pret = true;
    FAttente->Reveiller();
  });
  Attendre(Nouveau<TCondition>([&] { return pret.load(); }));
  autre.join();
  EXPECT_TRUE(pret);

  // Nothing at all happens: the bound asks again.
  const int64_t echeance = TickCountMs() + 100;
  Attendre(Nouveau<TCondition>([&] { return TickCountMs() > echeance; }), 20);
  EXPECT_GT(TickCountMs(), echeance);
}

TEST_F(AttenteIhm, TheWaitEndsWhenItsHostFormGoes) {
  TForm* hote = Nouveau<TForm>(nullptr);
  hote->SetBounds(100, 100, 300, 200);
  hote->Show();
  Application->SetMainForm(hote);
  // The wait outlives its form only to tell its work to give up.
  TBoucle::DuThread().Poster([hote] { delete hote; });
  auto* c = Nouveau<TCondition>([] { return false; });
  TRef<IConditionFinDAttente> garde(c);
  FAttente->Attendre(c, 0);
  EXPECT_TRUE(c->Abandon);
  EXPECT_FALSE(FAttente->AttenteEnCours());
}

TEST_F(AttenteIhm, WindowsDisabledForAModalWaitComeBackWithTheirPair) {
  TForm* f = Nouveau<TForm>(nullptr);
  f->SetBounds(100, 100, 300, 200);
  f->Show();
  void* liste = FAttente->DesactiverFenetres();
  EXPECT_FALSE(IsWindowEnabled(f->Handle()));
  FAttente->ReactiverFenetres(liste);
  EXPECT_TRUE(IsWindowEnabled(f->Handle()));
  delete f;
}

} // namespace QuorlinTest::AttenteIhmTest
