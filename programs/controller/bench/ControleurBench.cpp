// The controller's start with a base of 50,000 users: from exec to its
// READY=1, beside the in-process reopening of the same file (read only, as
// U3's reopen benchmark reads it).  The start writes the base whole only
// when the file needs it (appended commands to fold in, another version),
// and opens its sockets.
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <csignal>
#include <memory>

namespace ControleurBench {

using namespace ControleurEssai;
using namespace BaseControleurEssai;

constexpr int32_t cNbUtilisateurs = 50000;

// A controller's folders whose base holds the users: made by a first start,
// then filled.
struct TJeuControleur {
  TBancControleur Banc;
  fs::path Travail;
  bool Pret = false;

  TJeuControleur() {
    const TExecution e = Banc.Lancer({"-svc"});
    if (!Banc.AttendreNotification("READY=1", 120000, e.Pid)) return;
    ::kill(e.Pid, SIGTERM);
    if (TBancControleur::AttendreFin(e) != 0) return;
    Travail = Banc.Chercher("Ruvuvere.profils").parent_path();
    TBaseControleurEssai base(Travail);
    base.AjouterUtilisateurs(cNbUtilisateurs);
    Pret = base.NbUtilisateurs() == cNbUtilisateurs;
  }
};

TJeuControleur& JeuControleur() {
  static TJeuControleur jeu;
  return jeu;
}

void BM_Controleur_ExecJusquAPret(benchmark::State& AEtat) {
  TJeuControleur& jeu = JeuControleur();
  if (!jeu.Pret) AEtat.SkipWithError("base not made");
  for (auto _ : AEtat) {
    jeu.Banc.OublierNotifications();
    const TExecution e = jeu.Banc.Lancer({"-svc"});
    if (!jeu.Banc.AttendreNotification("READY=1", 120000, e.Pid)) AEtat.SkipWithError("not ready");
    AEtat.PauseTiming();
    ::kill(e.Pid, SIGTERM);
    if (TBancControleur::AttendreFin(e) != 0) AEtat.SkipWithError("unclean stop");
    AEtat.ResumeTiming();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_Controleur_ExecJusquAPret)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(QuorlinTest::DureeMinBanc(5.0));

// Arg 0: read only (U3's reopen); 1: opened as the start opens it (the
// start's share of the work on the base).
void BM_Controleur_ReouvertureEnProcessus(benchmark::State& AEtat) {
  TJeuControleur& jeu = JeuControleur();
  if (!jeu.Pret) AEtat.SkipWithError("base not made");
  for (auto _ : AEtat) {
    TBaseControleurEssai base(jeu.Travail, AEtat.range(0) != 0);
    if (base.NbUtilisateurs() != cNbUtilisateurs) AEtat.SkipWithError("incomplete base");
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbUtilisateurs);
}
BENCHMARK(BM_Controleur_ReouvertureEnProcessus)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(QuorlinTest::DureeMinBanc(5.0));

} // namespace ControleurBench
