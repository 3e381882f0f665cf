/*
 * Checks that services registered with the application get their passes while its message loop
 * waits. The fixture connects the service list to Application, and the tests register witness
 * services whose callbacks record passes, then let a depth scenario or AttendreQue drive the loop.
 * Registration goes through static calls, so teardown must take the witnesses out again before
 * disconnecting.
 */
#include "common/foundation/ServiceQuorlin.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/ServicesInactiviteIhm.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>
#include <vector>

namespace QuorlinTest::ServicesInactiviteIhmTest {

using namespace Quorlin;

// Records the depth of the wait each run happens at.
class TServiceTemoin : public TServiceQuorlinNonReentrant {
public:
  TServiceTemoin() : TServiceQuorlinNonReentrant(true) {}
  bool Executer() override {
    // The callback runs before Fini is read, so it can decide the result of the very pass it is
    // called from.
    if (AChaquePassage) AChaquePassage();
    return Fini;
  }
  std::function<void()> AChaquePassage;
  // False asks for another pass; true lets the service rest until the next wait.
  bool Fini = true;
};

class ServicesInactivite : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    BrancherServicesApplication(Application);
  }
  void TearDown() override {
    for (auto& s : Services) TServicesApplication::Enlever(s.Get());
    DebrancherServicesApplication(Application);
    TEssaiIhm::TearDown();
  }
  // The service is held both by the caller and by Services, which TearDown walks to unregister it.
  TRef<TServiceTemoin> Inscrire(TypeDeclenchementServiceQuorlin ADeclenchement) {
    TRef<TServiceTemoin> s(Nouveau<TServiceTemoin>());
    TServicesApplication::Ajouter(s.Get(), ADeclenchement, TypePrioriteServiceQuorlin::psiIndifferent, true);
    Services.push_back(s);
    return s;
  }
  std::vector<TRef<TServiceTemoin>> Services;
  TBoucle& B = TBoucle::DuThread();
};

TEST_F(ServicesInactivite, UnPassageParAttenteAuxProfondeursZeroEtDeux) {
  TRef<TServiceTemoin> inactivite = Inscrire(TypeDeclenchementServiceQuorlin::dsiIdle);
  TRef<TServiceTemoin> principale = Inscrire(TypeDeclenchementServiceQuorlin::dsiBouclePrincApp);
  TScenarioProfondeurs scenario;
  int passagesPrincipale = 0;
  inactivite->AChaquePassage = [&] { scenario.Passage(); };
  principale->AChaquePassage = [&] { ++passagesPrincipale; };
  const std::vector<std::pair<int, int>> vus = scenario.Executer();
  EXPECT_EQ(vus, TScenarioProfondeurs::PassagesAttendus());
  // The main loop's services have their pass beside the idle ones.
  EXPECT_EQ(passagesPrincipale, int(vus.size()));
}

TEST_F(ServicesInactivite, UnServiceQuiNAPasFiniRepasseSansAttendre) {
  TRef<TServiceTemoin> s = Inscrire(TypeDeclenchementServiceQuorlin::dsiIdle);
  int passages = 0;
  s->Fini = false;
  s->AChaquePassage = [&] {
    // Passes 1 to 4 return false and call for another; the fifth sets Fini first and returns true,
    // so the count stops at 5.
    if (++passages == 5) s->Fini = true;
  };
  // Nothing else happens: only the service's own requests make the passes.
  EXPECT_TRUE(Application->AttendreQue([&] { return passages >= 5; }));
  EXPECT_EQ(passages, 5);
}

} // namespace QuorlinTest::ServicesInactiviteIhmTest
