#include "ProcessusCanauxEssai.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

// The body of the serving process (started by the tests below).
TEST(ProcessusDistant, DISABLED_Servir) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  ServirCanauxEssai(U(nom));
}

namespace {

class TAbonneNotifCanauxEssai : public TImplemente<TObjetInterfacable, INotifCanauxEssai> {
  QL_CLASSE(TAbonneNotifCanauxEssai, TObjetInterfacable)
public:
  void SurValeur(int32_t AValeur) override { Recus.push_back(AValeur); }
  std::vector<int32_t> Recus;
};

class DeuxProcessus : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(Serveur.Demarrer(CheminProgrammeCourant(), Nom));
    Client = std::make_unique<TClientCanauxEssai>(Attente.Get(), Nom);
    ASSERT_TRUE(Client->Connecter());
  }
  void TearDown() override {
    Client.reset();
    Serveur.Tuer();
  }

  TEnvironnementCanaux Environnement;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  const String Nom = u"\\\\.\\pipe\\Quorlin\\Essais\\DeuxProcessus\\Serveur";
  TProcessusServeurEssai Serveur;
  std::unique_ptr<TClientCanauxEssai> Client;
};

} // namespace

TEST_F(DeuxProcessus, AppelSynchroneRappelEtNotification) {
  EXPECT_EQ(Client->Service()->Additionner(20, 22), 42);

  TRef<TCallbackAvecAttente> rappel(Nouveau<TCallbackAvecAttente>());
  Client->Service()->LancerAsync(1, rappel.Get());
  rappel->Attendre(Attente.Get(), nullptr, 10000);
  EXPECT_TRUE(rappel->EstUnSucces());
  TRef<TCallbackAvecAttente> echec(Nouveau<TCallbackAvecAttente>());
  Client->Service()->LancerAsync(-1, echec.Get());
  EXPECT_EQ(MessageDe([&] { echec->Attendre(Attente.Get(), nullptr, 10000); }), u"valeur négative");

  TRef<TAbonneNotifCanauxEssai> abonne(Nouveau<TAbonneNotifCanauxEssai>());
  Client->Notifications().GetInvocateur<INotifCanauxEssai>()->Abonner(abonne.Get(), false);
  Client->Service()->Notifier(7);
  EXPECT_TRUE(AttendreQue(Attente.Get(), [&] { return !abonne->Recus.empty(); }));
  EXPECT_EQ(abonne->Recus, std::vector<int32_t>{7});
}

TEST_F(DeuxProcessus, LaMortDuServeurTermineLAppelEnAttente) {
  std::thread tueur([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    kill(Serveur.Pid, SIGKILL);
  });
  EXPECT_EQ(MessageDe([&] { Client->Service()->Bloquer(); }), u"Le canal de communication a été fermé.");
  tueur.join();
}
