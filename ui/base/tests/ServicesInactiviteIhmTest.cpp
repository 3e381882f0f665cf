#include "console/foundation/ServiceQuorlin.h"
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
    if (AChaquePassage) AChaquePassage();
    return Fini;
  }
  std::function<void()> AChaquePassage;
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
  std::vector<std::pair<int, int>> vus;
  int passagesPrincipale = 0;
  int etape = 0;
  bool finA = false;
  bool finB = false;
  // Each step runs from the idle pass before it.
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
        QuitterBouclePrincipale(0);
      },
  };
  size_t suivante = 0;
  inactivite->AChaquePassage = [&] {
    vus.emplace_back(Application->ProfondeurAttente(), etape);
    if (suivante < script.size()) B.Poster(script[suivante++]);
  };
  principale->AChaquePassage = [&] { ++passagesPrincipale; };
  const TBoucle::TIdentifiant garde = B.AjouterMinuterie(20000, [] { QuitterBouclePrincipale(1); });
  EXPECT_EQ(ExecuterBouclePrincipale(), 0);
  B.SupprimerMinuterie(garde);
  const std::vector<std::pair<int, int>> attendus = {{0, 0}, {0, 1}, {1, 2}, {2, 3}, {2, 4}, {2, 5}, {1, 6}};
  EXPECT_EQ(vus, attendus);
  // The main loop's services have their pass beside the idle ones.
  EXPECT_EQ(passagesPrincipale, int(vus.size()));
}

TEST_F(ServicesInactivite, UnServiceQuiNAPasFiniRepasseSansAttendre) {
  TRef<TServiceTemoin> s = Inscrire(TypeDeclenchementServiceQuorlin::dsiIdle);
  int passages = 0;
  s->Fini = false;
  s->AChaquePassage = [&] {
    if (++passages == 5) s->Fini = true;
  };
  // Nothing else happens: only the service's own requests make the passes.
  EXPECT_TRUE(Application->AttendreQue([&] { return passages >= 5; }));
  EXPECT_EQ(passages, 5);
}

} // namespace QuorlinTest::ServicesInactiviteIhmTest
