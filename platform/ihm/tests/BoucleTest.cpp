#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/Exception.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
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
  int lancements = 0;
  B.Poster([&] {
    ++lancements;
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
  // The action that waits is never run again by the loops inside it.
  EXPECT_EQ(lancements, 1);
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
  TScenarioProfondeurs scenario;
  Application->OnIdle = [&](TObjet*, bool&) { scenario.Passage(); };
  EXPECT_EQ(scenario.Executer(), TScenarioProfondeurs::PassagesAttendus());
}

// Work of the idle pass may wait (a call to another process, a box): its
// wait gets idle passes of its own, so its condition is asked again and the
// work that would end it runs.
TEST_F(BoucleIhm, UneAttenteOuverteParLePassageInactifFinit) {
  int passagesImbriques = 0;
  bool ouverte = false, finie = false, resultat = false;
  int profondeurFin = -1;
  Application->OnIdle = [&](TObjet*, bool&) {
    if (Application->ProfondeurAttente() >= 1 && ouverte && !finie) {
      // What ends the wait is idle work too.
      ++passagesImbriques;
      finie = true;
      return;
    }
    if (ouverte) return;
    ouverte = true;
    resultat = Application->AttendreQue([&] { return finie; });
    profondeurFin = Application->ProfondeurAttente();
  };
  const TBoucle::TIdentifiant garde = B.AjouterMinuterie(20000, [&] { finie = true; });
  EXPECT_TRUE(Application->AttendreQue([&] { return ouverte && profondeurFin >= 0; }));
  B.SupprimerMinuterie(garde);
  EXPECT_TRUE(resultat);
  EXPECT_EQ(passagesImbriques, 1);
  EXPECT_EQ(profondeurFin, 1);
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

// A hold of the user's input that starts and ends during waits leaves them
// as they were: each ends when its condition holds, not before, the inner
// one first; holds are counted.
TEST_F(BoucleIhm, UneRetenueDesSaisiesLaisseLesAttentesFinirAleurHeure) {
  bool interieureFinie = false, exterieure = false, resultatInterieur = false;
  std::vector<std::string> ordre;
  std::unique_ptr<TRetenueSaisies> retenue;
  B.Poster([&] {
    retenue = std::make_unique<TRetenueSaisies>();
    auto seconde = std::make_unique<TRetenueSaisies>();
    EXPECT_TRUE(Application->SaisiesRetenues());
    // The end of the hold, then of the wait, come later from the loop.
    B.Poster([&] { retenue.reset(); });
    B.Poster([&, s = std::shared_ptr<TRetenueSaisies>(std::move(seconde))]() mutable {
      s.reset();
      B.Poster([&] { interieureFinie = true; });
    });
    resultatInterieur = Application->AttendreQue([&] { return interieureFinie; });
    ordre.push_back("interieure");
    EXPECT_FALSE(Application->SaisiesRetenues());
    exterieure = true;
  });
  const TBoucle::TIdentifiant garde = B.AjouterMinuterie(20000, [&] { interieureFinie = exterieure = true; });
  EXPECT_TRUE(Application->AttendreQue([&] { return exterieure; }));
  ordre.push_back("exterieure");
  B.SupprimerMinuterie(garde);
  EXPECT_TRUE(resultatInterieur);
  EXPECT_EQ(ordre, (std::vector<std::string>{"interieure", "exterieure"}));
  EXPECT_FALSE(Application->SaisiesRetenues());
}

} // namespace QuorlinTest::BoucleTest
