#include "foundation/AttenteBloquante.h"
#include "foundation/QLThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <thread>
#include <vector>

using namespace Quorlin;
using namespace std::chrono;

namespace AttenteTest {

namespace {

// Condition answering from a function, counting how often it was asked.
class TConditionFonction : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
public:
  explicit TConditionFonction(std::function<bool(int)> AFonction) : FFonction(std::move(AFonction)) {}
  bool EstRemplie(bool, bool) override { return FFonction(++FAppels); }
  int FAppels = 0;

private:
  std::function<bool(int)> FFonction;
};

// Records each sleep's bound instead of sleeping.
class TAttenteEspion : public TAttenteBloquante {
public:
  std::vector<int64_t> FBornes;
  std::function<void()> FPendantSommeil;

protected:
  void Dormir(int64_t ABorneMs) override {
    FBornes.push_back(ABorneMs);
    if (FPendantSommeil) FPendantSommeil();
  }
};

} // namespace

TEST(Attente, DelaiNulNAttendPasEtDelaiAttendSonEcheance) {
  TRef<TAttenteEspion> espion(Nouveau<TAttenteEspion>());
  AttendreDelai(espion.Get(), 0);
  EXPECT_TRUE(espion->FBornes.empty());

  TRef<IAttente> attente(Nouveau<TAttenteBloquante>());
  auto debut = steady_clock::now();
  AttendreDelai(attente.Get(), 60);
  EXPECT_GE(steady_clock::now() - debut, milliseconds(60));
  // A negative delay is already over at the first check.
  AttendreDelai(attente.Get(), -5);
}

TEST(Attente, ReveilAvantLAttenteEtReveilDUnAutreThread) {
  TRef<TAttenteBloquante> attente(Nouveau<TAttenteBloquante>());
  // A wake-up given while nobody sleeps makes the next sleep return at once.
  attente->Reveiller();
  TRef<TConditionFonction> deuxieme(Nouveau<TConditionFonction>([](int n) { return n >= 2; }));
  attente->Attendre(deuxieme.Get(), 0);
  EXPECT_EQ(deuxieme->FAppels, 2);

  std::atomic<bool> fait{false};
  TRef<TConditionFonction> drapeau(Nouveau<TConditionFonction>([&](int) { return fait.load(); }));
  std::thread t([&] {
    std::this_thread::sleep_for(milliseconds(20));
    fait = true;
    attente->Reveiller();
  });
  attente->Attendre(drapeau.Get(), 0);  // unbounded: only the wake-up ends it
  t.join();
  EXPECT_TRUE(fait.load());
}

// Turns that do work: a wake-up given before a turn is answered by it, but
// one given during a turn (another thread posting work the turn has already
// passed) still cuts the next sleep short, turn after turn.
TEST(Attente, ReveilPendantUnTourQuiTravailleNEstPasPerdu) {
  class TAttenteTravail : public TAttenteBloquante {
  public:
    int FTours = 0;
    std::function<void(int)> FPendantTour;

  protected:
    void TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) override {
      APeutBloquer = true;
      ATraitementEffectue = true;
      if (FPendantTour) FPendantTour(++FTours);
    }
  };
  TRef<TAttenteTravail> attente(Nouveau<TAttenteTravail>());
  std::atomic<bool> secours{false};
  std::atomic<int> travail{0};
  // Turns 1 to 3 each see work posted (as by another thread) once they have
  // passed it: the condition holds only after a 4th turn has taken it in.
  attente->FPendantTour = [&](int ATour) {
    if (ATour <= 3) {
      ++travail;
      attente->Reveiller();
    }
  };
  TRef<TConditionFonction> condition(
      Nouveau<TConditionFonction>([&](int) { return attente->FTours >= 4 || secours.load(); }));
  attente->Reveiller();  // given before the wait: the first turn answers it
  std::atomic<bool> fini{false};
  std::thread garde([&] {
    for (int i = 0; i < 500 && !fini.load(); ++i) std::this_thread::sleep_for(milliseconds(10));
    if (!fini.load()) {
      secours = true;
      attente->Reveiller();
    }
  });
  attente->Attendre(condition.Get(), 0);  // unbounded: only wake-ups end the sleeps
  fini = true;
  garde.join();
  EXPECT_FALSE(secours.load());
  EXPECT_EQ(travail.load(), 3);
  EXPECT_EQ(attente->FTours, 4);
}

TEST(Attente, BornesImbriqueesEtReveilSurInactivite) {
  struct Cas { int64_t externe, interne, attenduInterne; };
  const Cas cas[] = {{5000, 0, 5000}, {5000, 1000, 1000}, {1000, 5000, 1000}, {0, 0, 0}};
  for (const Cas& c : cas) {
    TRef<TAttenteEspion> attente(Nouveau<TAttenteEspion>());
    int tourExterne = 0;
    TRef<TConditionFonction> interne(Nouveau<TConditionFonction>([](int n) { return n >= 2; }));
    TRef<TConditionFonction> externe(Nouveau<TConditionFonction>([&](int n) {
      if (n == 1) {
        attente->Attendre(interne.Get(), c.interne);
        tourExterne = 1;
      }
      return n >= 2;
    }));
    attente->Attendre(externe.Get(), c.externe);
    ASSERT_EQ(attente->FBornes.size(), 2u);
    EXPECT_EQ(attente->FBornes[0], c.attenduInterne);
    EXPECT_EQ(attente->FBornes[1], c.externe);  // outer bound back after the inner wait
    EXPECT_EQ(attente->DelaiMaxAvantVerif(), 0);
    EXPECT_EQ(tourExterne, 1);
  }

  TRef<TAttenteEspion> attente(Nouveau<TAttenteEspion>());
  attente->ActiverReveilSurInactiviteLongue();
  attente->ActiverReveilSurInactiviteLongue();
  attente->DesactiverReveilSurInactiviteLongue();
  TRef<TConditionFonction> c(Nouveau<TConditionFonction>([](int n) { return n >= 3; }));
  attente->Attendre(c.Get(), 0);
  TRef<TConditionFonction> c2(Nouveau<TConditionFonction>([](int n) { return n >= 2; }));
  attente->Attendre(c2.Get(), 90000);
  EXPECT_EQ(attente->FBornes, (std::vector<int64_t>{60000, 60000, 60000}));
}

TEST(Attente, AttenteEnCoursEtRestaurationApresException) {
  TRef<TAttenteBloquante> attente(Nouveau<TAttenteBloquante>());
  bool vuEnCours = false;
  TRef<TConditionFonction> leve(Nouveau<TConditionFonction>([&](int) -> bool {
    vuEnCours = attente->AttenteEnCours();
    throw Exception(u"échec de la condition");
  }));
  EXPECT_THROW(attente->Attendre(leve.Get(), 300), Exception);
  EXPECT_TRUE(vuEnCours);
  EXPECT_FALSE(attente->AttenteEnCours());
  EXPECT_EQ(attente->DelaiMaxAvantVerif(), 0);
}

TEST(Attente, ConditionDelaiSurArretApplication) {
  TRef<TConditionAttenteDelai> c(Nouveau<TConditionAttenteDelai>(100000));
  EXPECT_FALSE(c->EstRemplie(false, false));
  EXPECT_TRUE(c->EstRemplie(true, false));
  EXPECT_TRUE(c->EstRemplie(false, false));  // latched
  EXPECT_EQ(CreerExceptionArretApplication().Message(), u"Arrêt de l'application en cours...");
}

namespace {
class TThreadEssai : public TQLThread {
public:
  TThreadEssai(IReveilThread* AReveil, std::function<void(TThreadEssai&)> ACorps)
      : TQLThread(AReveil, true), FCorps(std::move(ACorps)) {}
  ~TThreadEssai() override { Terminate(); WaitFor(); }
  using TQLThread::SignalerFinInitialisation;

protected:
  void Execute() override { FCorps(*this); }

private:
  std::function<void(TThreadEssai&)> FCorps;
};
} // namespace

TEST(QLThread, PoigneeDeMainDeDemarrage) {
  struct Cas { const char* nom; std::function<void(TThreadEssai&)> corps; const char16_t* attendu; };
  const Cas cas[] = {
      {"initialisé", [](TThreadEssai& t) { t.SignalerFinInitialisation(); while (!t.Terminated()) std::this_thread::sleep_for(milliseconds(1)); }, nullptr},
      {"levée avant", [](TThreadEssai&) { throw EInOutError(u"port occupé"); }, u"port occupé"},
      {"fin sans signal", [](TThreadEssai&) {}, u"Aucun message"},
  };
  for (const Cas& c : cas) {
    TThreadEssai t(nullptr, c.corps);
    t.Start();
    if (!c.attendu) {
      EXPECT_NO_THROW(t.AttendreFinInitialisation()) << c.nom;
      t.Terminate();
      t.AttendreArret();
      continue;
    }
    try {
      t.AttendreFinInitialisation();
      ADD_FAILURE() << c.nom;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.attendu) << c.nom;
    }
  }
}

TEST(QLThread, ReveilleLAttenteQuiLeControleEnFinissant) {
  TRef<TAttenteBloquante> attente(Nouveau<TAttenteBloquante>());
  TThreadEssai t(attente.Get(), [](TThreadEssai& th) {
    th.SignalerFinInitialisation();
    std::this_thread::sleep_for(milliseconds(10));
  });
  t.Start();
  TRef<TConditionFonction> fini(Nouveau<TConditionFonction>([&](int) { return t.Finished(); }));
  attente->Attendre(fini.Get(), 0);  // unbounded: ended by the thread's wake-up
  t.AttendreArret();
}

}  // namespace AttenteTest
