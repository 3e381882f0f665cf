// One console login with the controller's own protocol (its four calls)
// beside four calls that do nothing on the same TCP channel to the running
// controller, in the same run: the login's own work against the channel's.
#include "login/configurations/ConfigurationsLogin.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <memory>

namespace LoginBench {

using namespace ControleurEssai;
using namespace BaseControleurEssai;
using namespace ConsoleLoginEssai;

constexpr const char16_t* KLoginBanc = u"admin";
constexpr const char16_t* KMotDePasseBanc = u"Un-secret-1234";

// A controller with a super administrator, listening on TCP, and a console
// connected to it.
struct TJeuLogin {
  TBancControleur Banc;
  TExecution Execution;
  TRef<IAttente> Attente{Nouveau<TAttenteServices>()};
  std::unique_ptr<TConsoleTcpLogin> Console;
  TRef<IServiceLoginQuorlin> Service;
  TRef<IManagerServiceLogin> Configurations;
  bool Pret = false;

  TJeuLogin() {
    TExecution e = Banc.Lancer({"-svc"});
    if (!Banc.AttendreNotification("READY=1", 120000, e.Pid)) return;
    ::kill(e.Pid, SIGTERM);
    if (TBancControleur::AttendreFin(e) != 0) return;
    const fs::path travail = Banc.Chercher("Ruvuvere.profils").parent_path();
    {
      TBaseControleurEssai base(travail);
      base.AjouterSuperAdministrateur(KLoginBanc, true);
    }
    const uint16_t port = PortLibreLogin();
    EcrireParametres(travail, port, "nogroup");
    Banc.OublierNotifications();
    Execution = Banc.Lancer({"-svc"});
    if (!Banc.AttendreNotification("READY=1", 120000, Execution.Pid)) return;
    Console = std::make_unique<TConsoleTcpLogin>(Attente.Get(), port);
    if (!Console->Connecter()) return;
    Service = Console->Service<IServiceLoginQuorlin>();
    Configurations = Console->Service<IManagerServiceLogin>();
    Pret = Service && Configurations;
  }
  ~TJeuLogin() {
    Service = nullptr;
    Configurations = nullptr;
    Console.reset();
    if (Execution.Pid > 0) {
      ::kill(Execution.Pid, SIGTERM);
      TBancControleur::AttendreFin(Execution);
    }
  }
};

TJeuLogin& JeuLogin() {
  static TJeuLogin jeu;
  return jeu;
}

void BM_Login_ProtocolePropre(benchmark::State& AEtat) {
  TJeuLogin& jeu = JeuLogin();
  if (!jeu.Pret) {
    AEtat.SkipWithError("controller not ready");
    return;
  }
  for (auto _ : AEtat) {
    const TResultatLoginEssai r = LoguerEssai(*jeu.Console, jeu.Service.Get(), KLoginBanc, KMotDePasseBanc);
    if (r.Resultat != TypeResultatReponseLogin::RRL_LoginOk) {
      AEtat.SkipWithError("login refused");
      break;
    }
    // Each login finds the controller as the first one did: its session is
    // closed outside the measure, so the sessions do not pile up.
    AEtat.PauseTiming();
    DeloguerEssai(*jeu.Console, jeu.Service.Get(), r.Jeton);
    AEtat.ResumeTiming();
  }
}
BENCHMARK(BM_Login_ProtocolePropre)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(QuorlinTest::DureeMinBanc(3.0));

void BM_Login_QuatreAppelsVides(benchmark::State& AEtat) {
  TJeuLogin& jeu = JeuLogin();
  if (!jeu.Pret) {
    AEtat.SkipWithError("controller not ready");
    return;
  }
  // The calls run in a logged-in console's session, as a console makes them.
  const TResultatLoginEssai r = LoguerEssai(*jeu.Console, jeu.Service.Get(), KLoginBanc, KMotDePasseBanc);
  if (r.Resultat != TypeResultatReponseLogin::RRL_LoginOk) {
    AEtat.SkipWithError("login refused");
    return;
  }
  for (auto _ : AEtat) {
    for (int i = 0; i < 4; ++i) {
      TListeConfigurationsLogin l = jeu.Configurations->RecupererConfigurations();
      for (auto* c : l) c->Liberer();
    }
  }
  DeloguerEssai(*jeu.Console, jeu.Service.Get(), r.Jeton);
}
BENCHMARK(BM_Login_QuatreAppelsVides)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(QuorlinTest::DureeMinBanc(3.0));

} // namespace LoginBench
