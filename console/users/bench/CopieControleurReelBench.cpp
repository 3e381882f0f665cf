// The console's copy of the real controller's user base of 50,000 users,
// over the console's link on the running controller's local socket, after
// the first super administrator's login:
// - the whole base fetched and loaded into the copy, beside the same base
//   reopened in this process from a copy of the controller's folder;
// - one call changing 1,000 users, its notified commands played into the
//   copy before the reply returns, beside the same 1,000 changes folded into
//   that reopened base, in one durable commit and in one each.
// The controller works in a process of its own: real time throughout.
#include "console/users/tests/CopieControleurReelEssai.h"
#include "programs/controller/tests/BaseControleurEssai.h"

#include "database/commands/LectureEcritureCommandesModifications.h"
#include "platform/ihm/Application.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/TableUTI_Utilisateur.h"
#include "tests/support/JeuReelBench.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

namespace QuorlinBenchCopieControleurReel {

using namespace CopieControleurReelEssai;
namespace fs = std::filesystem;

const int32_t cNbUtilisateurs = QuorlinTest::QuantiteBanc(50000, 5000);
constexpr int32_t cNbCommandes = 1000;

// The controller's folders whose base holds the users (made by a first
// start, filled while it is stopped), the controller started again, the
// console logged in and its copy loaded.
struct TJeuReel {
  TControleurReel Controleur;
  std::unique_ptr<TConsoleEssai> Console;
  std::unique_ptr<TCopieControleurReel> Copie;
  // The controller's folder as it stood once the copy was loaded: the
  // controller keeps its own base locked.
  fs::path Relecture;
  // The users the 1,000 commands change.
  std::vector<uint32_t> Cibles;
  std::string Erreur;

  TJeuReel() {
    if (!(Erreur = DemarrerHorsEcran(Controleur)).empty() || !(Erreur = Controleur.Arreter()).empty()) return;
    const fs::path travail = Controleur.Travail();
    {
      BaseControleurEssai::TBaseControleurEssai base(travail);
      base.AjouterUtilisateurs(cNbUtilisateurs);
      if (base.NbUtilisateurs() != cNbUtilisateurs) {
        Erreur = "base not filled";
        return;
      }
    }
    if (!(Erreur = Controleur.Demarrer()).empty()) return;
    Console = std::make_unique<TConsoleEssai>();
    Copie = std::make_unique<TCopieControleurReel>(*Console, Controleur);
    if (!(Erreur = Copie->Connecter()).empty() || !(Erreur = Copie->Ouvrir(Copie->ClientCles().Get())).empty()) return;
    std::error_code erreur;
    Relecture = Controleur.Banc.Racine() / "relecture";
    fs::copy(travail, Relecture, fs::copy_options::recursive, erreur);
    if (erreur) {
      Erreur = "copy of the controller's folder: " + erreur.message();
      return;
    }
    TXiUtilisateur* utilisateurs = Copie->CopieXi->Utilisateur();
    for (uint32_t n : utilisateurs->GetNumeros())
      if (int32_t(Cibles.size()) < cNbCommandes &&
          utilisateurs->Get(n).FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_Enseignant))
        Cibles.push_back(n);
    if (int32_t(Cibles.size()) < cNbCommandes) Erreur = "not enough teachers in the copy";
  }
  // The console's side first, while its loop still runs, then the
  // controller (stopped as its service manager stops it).
  ~TJeuReel() {
    Copie.reset();
    Console.reset();
  }
};

using TBanc = QuorlinTest::TJeuReelBench<TJeuReel>;
TJeuReel& JeuReel() { return TBanc::Jeu(); }
bool Pret(benchmark::State& AEtat) { return TBanc::Pret(AEtat); }

void BM_CopieReelle_ChargementParLeSocket(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TJeuReel& jeu = JeuReel();
  for (auto _ : AEtat) {
    jeu.Copie->CopieNet->FermerBase();
    const std::string erreur = jeu.Copie->Charger();
    if (!erreur.empty()) {
      AEtat.SkipWithError(erreur.c_str());
      break;
    }
  }
  if (jeu.Copie->CopieXi->Utilisateur()->NbArticles() < cNbUtilisateurs) AEtat.SkipWithError("incomplete copy");
}
BENCHMARK(BM_CopieReelle_ChargementParLeSocket)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopieReelle_ReouvertureEnProcessus(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TJeuReel& jeu = JeuReel();
  for (auto _ : AEtat) {
    BaseControleurEssai::TBaseControleurEssai base(jeu.Relecture);
    if (base.NbUtilisateurs() < cNbUtilisateurs) AEtat.SkipWithError("incomplete base");
  }
}
BENCHMARK(BM_CopieReelle_ReouvertureEnProcessus)->Unit(benchmark::kMillisecond)->UseRealTime();

// The copy's own share of a call: the time spent reading and playing the
// notified streams, and how many there were.
class TChronoRejeu : public TImplemente<TObjetInterfacable, IAbonneExecutionCommandesSurClient> {
  QL_CLASSE(TChronoRejeu, TObjetInterfacable)
public:
  void SurAvantExecutionCommandes(bool) override { FDebut = std::chrono::steady_clock::now(); }
  void SurApresExecutionCommandes(bool) override {
    Duree += std::chrono::steady_clock::now() - FDebut;
    ++Flux;
  }
  std::chrono::steady_clock::duration Duree{};
  int64_t Flux = 0;

private:
  std::chrono::steady_clock::time_point FDebut;
};

// Each round sets or clears the same function of the 1,000 users, so that
// every round changes each of them.
bool AdminPotentiel(int32_t ATour) { return ATour % 2 == 1; }

void BM_CopieReelle_Rejeu1000Commandes(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TJeuReel& jeu = JeuReel();
  TRef<IServiceUtilisateur> service = jeu.Copie->Service<IServiceUtilisateur>();
  TRef<TChronoRejeu> chrono(Nouveau<TChronoRejeu>());
  TRef<IInvocateurMultiple<IAbonneExecutionCommandesSurClient>> invocateur =
      jeu.Copie->CopieXi->GestInvocateursCS()->GetInvocateur<IAbonneExecutionCommandesSurClient>();
  invocateur->Abonner(chrono.Get(), false);
  int32_t tour = 0;
  for (auto _ : AEtat) {
    const std::string erreur =
        jeu.Copie->Essayer([&] { service->ModifierTableauAdminPotentiel(jeu.Cibles, AdminPotentiel(++tour)); });
    if (!erreur.empty()) {
      AEtat.SkipWithError(erreur.c_str());
      break;
    }
  }
  invocateur->Desabonner(chrono.Get());
  // Beside the whole call: the copy's replay alone, in ms per call.
  AEtat.counters["rejeu_ms"] = benchmark::Counter(
      std::chrono::duration<double, std::milli>(chrono->Duree).count(), benchmark::Counter::kAvgIterations);
  AEtat.counters["flux"] = benchmark::Counter(double(chrono->Flux), benchmark::Counter::kAvgIterations);
  // Played before the reply: the copy holds the last round.
  const TypeUtilisateur dernier = jeu.Copie->CopieXi->Utilisateur()->Get(jeu.Cibles.back());
  if (dernier.FonctionsUtilisateur.Contient(TypeFonctionUtilisateur::FU_AdminBasePotentiel) != AdminPotentiel(tour))
    AEtat.SkipWithError("the copy missed the commands");
}
BENCHMARK(BM_CopieReelle_Rejeu1000Commandes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopieReelle_MemesCommandesEnProcessus(benchmark::State& AEtat) {
  if (!Pret(AEtat)) return;
  TJeuReel& jeu = JeuReel();
  BaseControleurEssai::TBaseControleurEssai base(jeu.Relecture);
  // Each commit written to the file and flushed to the disk, as the
  // controller's are.
  base.Gestion()->NetBaseUTI()->SetEcritureDirecte(true);
  TBaseXiUTI* xi = base.Gestion()->BaseXiUTI();
  // Arg: the commits the 1,000 changes take (1: the one the controller's
  // call makes; 1000: one each).
  const size_t parCommit = jeu.Cibles.size() / size_t(AEtat.range(0));
  int32_t tour = 0;
  for (auto _ : AEtat) {
    const bool admin = AdminPotentiel(++tour);
    TRef<ITransactionBase> t;
    for (size_t i = 0; i < jeu.Cibles.size(); ++i) {
      if (i % parCommit == 0) t = xi->DemarrerTransaction(false);
      const uint32_t n = jeu.Cibles[i];
      TypeUtilisateur u = xi->Utilisateur()->Get(n);
      if (admin) u.FonctionsUtilisateur.Inclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
      else u.FonctionsUtilisateur.Exclure(TypeFonctionUtilisateur::FU_AdminBasePotentiel);
      xi->Utilisateur()->ModifierArticle(n, u);
      if ((i + 1) % parCommit == 0) t->Valider();
    }
  }
}
BENCHMARK(BM_CopieReelle_MemesCommandesEnProcessus)
    ->Arg(1)
    ->Arg(cNbCommandes)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace QuorlinBenchCopieControleurReel

int main(int argc, char** argv) { return QuorlinBenchCopieControleurReel::TBanc::Main(argc, argv); }
