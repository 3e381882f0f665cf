// The main loop of a program that serves remote calls: while it sleeps it
// takes over its channels' communication loop, so a request wakes it
// directly; it must still answer every kind of call and still see its own
// events (here the stop signal, watched by the loop).
#include "application/ApplicationBoucle.h"
#include "application/ArretApplication.h"
#include "application/tests/ProcessusEnfantEssai.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/boucle/Boucle.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <thread>

namespace BoucleCanauxTest {

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Serves the test's service on a local pipe from the program's main loop,
// which the stop signals end.
class TApplicationServeurCanaux : public TApplicationQuorlinVcl {
public:
  explicit TApplicationServeurCanaux(String ANomTube)
      : TApplicationQuorlinVcl(nullptr, nullptr, false), FNomTube(std::move(ANomTube)) {}
  void Initialiser() override {
    TApplicationQuorlinVcl::Initialiser();
    TRef<IGestionArretApp> arret(Nouveau<TGestionArretAppBoucle>(Boucle()));
    InstallerGestionArret(arret.Get());
  }
  void Demarrer() override {
    TRef<IAttente> attente = TSingletonDictionnaireExtensions::GetExtension<IAttente>(false);
    FServeur = std::make_unique<TServeurCanauxEssai>(attente.Get(), FNomTube);
    std::printf("\npret\n");
    std::fflush(stdout);
  }
  void Arreter() override {
    // As the controller does: with the quit request standing, every wait
    // would give up at once and the service never see its own end.
    Boucle().AnnulerQuitter();
    FServeur.reset();
  }
  void Finaliser() override {
    InstallerGestionArret(nullptr);
    TApplicationQuorlinVcl::Finaliser();
  }

private:
  String FNomTube;
  std::unique_ptr<TServeurCanauxEssai> FServeur;
};

constexpr char KServirBoucle[] = "ProcessusDistant.DISABLED_ServirBoucleApplication";

// The exit status of APid once it has ended, -1 when it has not within ADelai.
int StatutDansLeDelai(pid_t APid, std::chrono::milliseconds ADelai) {
  const auto fin = std::chrono::steady_clock::now() + ADelai;
  int etat = 0;
  while (waitpid(APid, &etat, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > fin) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
}

} // namespace

// The serving process (started by the test below and by the benchmark): its
// status says whether the run ended cleanly, before the test framework's
// own output (its standard output is gone by then).
TEST(ProcessusDistant, DISABLED_ServirBoucleApplication) {
  const char* nom = std::getenv(VariableTubeEssai);
  if (!nom) GTEST_SKIP();
  TApplicationServeurCanaux application{U(nom)};
  application.Execute();
  std::_Exit(0);
}

// The client's side, run in a fresh process by the test below (the
// tests before it leave this one's registries as they found them only in
// part).
TEST(BoucleCanaux, DISABLED_Client) {
  TEnvironnementCanaux environnement;
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\BoucleCanaux";
  TProcessusServeurEssai serveur;
  setenv(VariableTubeEssai, U8(nom).c_str(), 1);
  ASSERT_TRUE(serveur.DemarrerTest(CheminProgrammeCourant(), KServirBoucle));
  {
    TClientCanauxEssai client(attente.Get(), nom);
    ASSERT_TRUE(client.Connecter());
    VerifierAppelsEssai(attente.Get(), client);
    // Enough calls for the main loop to sleep on the channel's loop between them.
    for (int32_t i = 0; i < 50; ++i) ASSERT_EQ(client.Service()->Additionner(i, 1), i + 1);
  }
  kill(serveur.Pid, SIGTERM);
  const int statut = StatutDansLeDelai(serveur.Pid, std::chrono::seconds(10));
  if (statut >= 0) serveur.Pid = -1;
  EXPECT_EQ(statut, 0);
}

TEST(BoucleCanaux, LaBouclePrincipaleSertLesAppelsEtVoitSesSignaux) {
  const std::string programme = CheminProgrammeCourant();
  const auto r = ProcessusEnfantEssai::LancerEnfant([&] {
    execl(programme.c_str(), programme.c_str(), "--gtest_filter=BoucleCanaux.DISABLED_Client",
          "--gtest_also_run_disabled_tests", static_cast<char*>(nullptr));
    return 127;
  });
  EXPECT_EQ(r.Statut, 0) << r.Sortie;
  EXPECT_NE(r.Sortie.find("[  PASSED  ] 1 test."), std::string::npos) << r.Sortie;
}

} // namespace BoucleCanauxTest
