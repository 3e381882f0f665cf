// The idle-time refresh on a manual tick clock: one pass a period, each
// object once per list, an abort ending only its own list, nothing
// refreshed while a drop-down list is open, and the runner's guard.
#include "console/core/ServiceQuorlinActualisation.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace QuorlinTest::ServiceQuorlinActualisationTest {

using namespace Quorlin;

namespace {

int64_t GHorloge = 0;
int64_t HorlogeEssai() { return GHorloge; }

// Writes its name to the journal, then does what it is told.
class TObjetActualise : public TImplemente<TObjetInterfacable, IActualisable> {
  QL_CLASSE(TObjetActualise, TObjetInterfacable)
public:
  TObjetActualise(std::string* AJournal, std::string ANom, std::function<void()> AAction = {})
      : FJournal(AJournal), FNom(std::move(ANom)), FAction(std::move(AAction)) {}
  void Actualiser() override {
    *FJournal += FNom;
    if (FAction) FAction();
  }

private:
  std::string* FJournal;
  std::string FNom;
  std::function<void()> FAction;
};

} // namespace

class Actualisation : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    GHorloge = 1000;
    FService = Nouveau<TServiceQuorlinActualisation>(10, &HorlogeEssai);
    FService->SetActif(true);
  }
  void TearDown() override {
    FService->ArreterEtLiberer();
    TEssaiIhm::TearDown();
  }
  TRef<IActualisable> Objet(std::string ANom, std::function<void()> AAction = {}) {
    return TRef<IActualisable>(Nouveau<TObjetActualise>(&FJournal, std::move(ANom), std::move(AAction)));
  }
  // What one run of the idle runner refreshed.
  std::string Passe() {
    FJournal.clear();
    if (FService->GetActif() && FService->EntrerInvocation()) {
      FService->Executer();
      FService->SortirInvocation();
    }
    return FJournal;
  }
  TServiceQuorlinActualisation* FService = nullptr;
  std::string FJournal;
};

TEST_F(Actualisation, UnePasseParPeriodeMesureeDepuisSonDebut) {
  EXPECT_EQ(FService->Periode(), 10000);
  auto a = Objet("a");
  FService->AjouterActualisable(a.Get(), false);
  EXPECT_EQ(Passe(), "a") << "switched on: the first run is a pass";
  GHorloge += 9999;
  EXPECT_EQ(Passe(), "");
  GHorloge += 1;
  EXPECT_EQ(Passe(), "a");
  // A pass that outlasts the period: the next run follows at once.
  FService->RetirerActualisable(a.Get(), false);
  FService->AjouterActualisable(Objet("l", [] { GHorloge += 15000; }).Get(), false);
  GHorloge += 10000;
  EXPECT_EQ(Passe(), "l");
  EXPECT_EQ(Passe(), "l");
  // Off then on again: the next run is a pass, whatever the clock.
  FService->SetActif(false);
  EXPECT_EQ(Passe(), "");
  FService->SetActif(true);
  EXPECT_EQ(Passe(), "l");
}

TEST_F(Actualisation, ChaqueObjetUneFoisParListeLesPrioritairesDabord) {
  auto a = Objet("a");
  auto b = Objet("b");
  FService->AjouterActualisable(a.Get(), false);
  FService->AjouterActualisable(a.Get(), false);
  FService->AjouterActualisable(b.Get(), true);
  FService->AjouterActualisable(a.Get(), true);
  EXPECT_EQ(Passe(), "baa");
  FService->RetirerActualisable(a.Get(), true);
  FService->RetirerActualisable(a.Get(), true);  // absent: nothing
  FJournal.clear();
  FService->Actualiser(false);
  EXPECT_EQ(FJournal, "a") << "without the priority list";
}

TEST_F(Actualisation, ErreursAbandonEtArretPendantLaPasse) {
  struct TCas {
    const char* Nom;
    std::function<void()> Action;
    std::string Attendu;
  };
  TServiceQuorlinActualisation* service = FService;
  const TCas cas[] = {
      {"une erreur est avalée", [] { throw Exception(u"panne"); }, "p1xp2n1n2"},
      {"un abandon finit sa liste seule", [] { throw EAbort(u""); }, "p1xn1n2"},
      {"éteint en cours de passe", [service] { service->SetActif(false); }, "p1x"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FService->SetActif(true);
    auto p1 = Objet("p1"), x = Objet("x", c.Action), p2 = Objet("p2"), n1 = Objet("n1"), n2 = Objet("n2");
    for (auto* o : {&p1, &x, &p2}) FService->AjouterActualisable(o->Get(), true);
    for (auto* o : {&n1, &n2}) FService->AjouterActualisable(o->Get(), false);
    FJournal.clear();
    FService->Actualiser(true);
    EXPECT_EQ(FJournal, c.Attendu);
    for (auto* o : {&p1, &x, &p2}) FService->RetirerActualisable(o->Get(), true);
    for (auto* o : {&n1, &n2}) FService->RetirerActualisable(o->Get(), false);
  }
}

TEST_F(Actualisation, ListeDerouleeOuverteLaPasseEstSautee) {
  FService->AjouterActualisable(Objet("a").Get(), false);
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(100, 100, 300, 200);
  auto* combo = Nouveau<TCustomComboBox>(forme);
  combo->SetParent(forme);
  combo->SetBounds(10, 10, 150, 20);
  combo->AddItem(u"un");
  forme->Show();
  Application->ProcessMessages();
  combo->SetFocus();
  Application->ProcessMessages();
  ASSERT_EQ(Screen->ActiveControl(), combo);
  combo->SetDroppedDown(true);
  ASSERT_TRUE(combo->DroppedDown());
  EXPECT_EQ(Passe(), "");
  // Skipped, not postponed: the closed list waits for the next period.
  combo->SetDroppedDown(false);
  EXPECT_EQ(Passe(), "");
  GHorloge += 10000;
  EXPECT_EQ(Passe(), "a");
  forme->Free();
}

TEST_F(Actualisation, GardeDuLanceurEtArret) {
  EXPECT_TRUE(FService->EntrerInvocation());
  EXPECT_FALSE(FService->EntrerInvocation()) << "a pass that pumps messages is not entered again";
  FService->SortirInvocation();
  EXPECT_TRUE(FService->EntrerInvocation());
  FService->SortirInvocation();

  // Registered with the idle runner, which refreshes it.
  FService->AjouterActualisable(Objet("a").Get(), false);
  FJournal.clear();
  TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
  EXPECT_EQ(FJournal, "a");

  // Stopped: withdrawn, emptied, closed to new objects.
  FService->Arreter();
  EXPECT_FALSE(TServicesApplication::Enlever(FService));
  FService->AjouterActualisable(Objet("b").Get(), false);
  FService->SetActif(true);
  EXPECT_EQ(Passe(), "");
}

} // namespace QuorlinTest::ServiceQuorlinActualisationTest
