#include "platform/boucle/Boucle.h"
#include "platform/rtl/Exception.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace QuorlinTest::BoucleTest {

using namespace Quorlin;

class BoucleIhm : public TEssaiIhm {
protected:
  void TearDown() override {
    Application->OnIdle = nullptr;
    TEssaiIhm::TearDown();
  }
  TBoucle& B = TBoucle::DuThread();
};

TEST_F(BoucleIhm, ActionDUnAutreThreadPendantUneFenetreModaleOuverteParUneActionDeLaBoucle) {
  auto* forme = Nouveau<TForm>(nullptr);
  std::mutex verrou;
  std::condition_variable montree;
  bool estMontree = false;
  forme->OnShow = [&](TObjet*) {
    std::lock_guard<std::mutex> v(verrou);
    estMontree = true;
    montree.notify_all();
  };
  TModalResult resultat = mrNone;
  bool finie = false;
  bool modaleVue = false;
  int profondeurAction = -1;
  B.Poster([&] {
    resultat = forme->ShowModal();
    finie = true;
  });
  std::thread autre([&] {
    std::unique_lock<std::mutex> v(verrou);
    montree.wait(v, [&] { return estMontree; });
    v.unlock();
    B.Poster([&] {
      modaleVue = forme->FormState().Contient(fsModal);
      profondeurAction = Application->ProfondeurAttente();
      forme->SetModalResult(mrOk);
    });
  });
  // Should the bridge fail, the wait ends anyway and the checks say why.
  const TBoucle::TIdentifiant garde = B.AjouterMinuterie(20000, [&] {
    if (forme->Visible()) forme->SetModalResult(mrAbort);
    finie = true;
  });
  EXPECT_TRUE(Application->AttendreQue([&] { return finie; }));
  autre.join();
  B.SupprimerMinuterie(garde);
  EXPECT_EQ(resultat, mrOk);
  EXPECT_TRUE(modaleVue);
  EXPECT_EQ(profondeurAction, 2);
  EXPECT_FALSE(forme->Visible());
  EXPECT_FALSE(forme->FormState().Contient(fsModal));
}

TEST_F(BoucleIhm, UneMinuterieDeLaBoucleSeDeclencheDansUneAttenteImbriquee) {
  auto* forme = Nouveau<TForm>(nullptr);
  int profondeur = -1;
  const TBoucle::TIdentifiant id = B.AjouterMinuterie(5, [&] {
    profondeur = Application->ProfondeurAttente();
    forme->SetModalResult(mrOk);
  });
  EXPECT_EQ(forme->ShowModal(), mrOk);
  B.SupprimerMinuterie(id);
  EXPECT_EQ(profondeur, 1);
}

TEST_F(BoucleIhm, UnPassageInactifParPasseAChaqueProfondeur) {
  // Each step runs from the idle handler of the pass before it, so that
  // exactly one idle pass follows each step.
  std::vector<std::pair<int, int>> vus;  // (depth, step)
  int etape = 0;
  bool finB = false;
  bool finA = false;
  std::vector<std::function<void()>> script = {
      [&] { etape = 1; },
      [&] {
        etape = 2;
        Application->AttendreQue([&] { return finA; });
      },
      [&] {
        etape = 3;
        Application->AttendreQue([&] { return finB; });
      },
      [&] { etape = 4; },
      [&] {
        etape = 5;
        finB = true;
      },
      [&] {
        etape = 6;
        finA = true;
      },
      [&] {
        etape = 7;
        QCoreApplication::exit(0);
      },
  };
  size_t suivante = 0;
  Application->OnIdle = [&](TObjet*, bool&) {
    vus.emplace_back(Application->ProfondeurAttente(), etape);
    if (suivante < script.size()) B.Poster(script[suivante++]);
  };
  const TBoucle::TIdentifiant garde = B.AjouterMinuterie(20000, [] { QCoreApplication::exit(1); });
  EXPECT_EQ(QCoreApplication::exec(), 0);
  B.SupprimerMinuterie(garde);
  // One pass after each step, at the depth it left: when a step ends a
  // wait, the next step runs in the loop below before that loop is idle.
  const std::vector<std::pair<int, int>> attendus = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 6}};
  EXPECT_EQ(vus, attendus);
}

TEST_F(BoucleIhm, UneAttenteFinitAvecSonHote) {
  auto* forme = Nouveau<TForm>(nullptr);
  B.Poster([&] { forme->Free(); });
  EXPECT_FALSE(Application->AttendreQue([] { return false; }, forme));
  // A condition already met does not wait.
  EXPECT_TRUE(Application->AttendreQue([] { return true; }));
}

TEST_F(BoucleIhm, UneExceptionDUneActionNeSortPasDeLaBoucle) {
  std::vector<String> erreurs;
  Application->OnException = [&](TObjet*, const Exception& e) { erreurs.push_back(e.Message()); };
  bool apres = false;
  B.Poster([] { throw EInvalidOperation(u"échec voulu"); });
  B.Poster([&] { apres = true; });
  EXPECT_TRUE(Application->AttendreQue([&] { return apres; }));
  Application->OnException = nullptr;
  EXPECT_EQ(erreurs, std::vector<String>{u"échec voulu"});
}

} // namespace QuorlinTest::BoucleTest
