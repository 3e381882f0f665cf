// The console's copy of a controller's user base of 50,000 users, over the
// communication tests' link in one process:
// - the whole base fetched and loaded into the copy, beside the same base
//   read back from the controller's file in the same process;
// - a commit of 1,000 changed users played into the copy, beside the same
//   commit folded into the controller's base alone (the copy not linked).
#include "console/users/tests/CopieBaseUTIEssai.h"

#include "database/persistence/NetBase.h"
#include "foundation/Path.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace QuorlinBenchCopieBaseUTI {

using namespace CopieBaseUTIEssai;

const int32_t cNbUtilisateurs = QuorlinTest::QuantiteBanc(50000, 5000);
constexpr int32_t cNbCommandes = 1000;

TCopieEssai& Jeu() {
  static TCopieEssai* jeu = [] {
    auto* j = new TCopieEssai();
    j->Preparer(cNbUtilisateurs);
    j->Gestion->Enregistrer();
    return j;
  }();
  return *jeu;
}

// 1,000 users renamed in one commit of the controller's.
void Renommer1000(TCopieEssai& AJeu, int32_t ATour) {
  TBaseXiUTI* base = AJeu.Gestion->BaseXiUTI();
  const std::vector<uint32_t> numeros = base->Utilisateur()->GetNumeros();
  TRef<ITransactionBase> t = base->DemarrerTransaction(false);
  for (int32_t i = 0; i < cNbCommandes; ++i) {
    const uint32_t n = numeros[size_t(i) % numeros.size()];
    TypeUtilisateur u = base->Utilisateur()->Get(n);
    u.Nom = Format(u"Nom %d tour %d", {i, ATour});
    base->Utilisateur()->ModifierArticle(n, u);
  }
  t->Valider();
}

void BM_Copie_ChargementParLeLien(benchmark::State& AEtat) {
  TCopieEssai& jeu = Jeu();
  for (auto _ : AEtat) {
    jeu.CopieNet->FermerBase();
    jeu.Charger();
  }
  if (jeu.CopieXi->Utilisateur()->NbArticles() < cNbUtilisateurs) AEtat.SkipWithError("copie incomplète");
}
BENCHMARK(BM_Copie_ChargementParLeLien)->Unit(benchmark::kMillisecond);

void BM_Copie_RelectureDuFichierDuControleur(benchmark::State& AEtat) {
  TCopieEssai& jeu = Jeu();
  // The controller keeps its file locked: the same bytes are reopened from
  // a copy, as the user base's own benchmark does.
  const std::filesystem::path fichier = U8(jeu.Gestion->NetBaseUTI()->NomFichier());
  const std::filesystem::path relecture = fichier.parent_path() / "relecture.Aut";
  std::filesystem::copy_file(fichier, relecture, std::filesystem::copy_options::overwrite_existing);
  const String nom = U(relecture.string());
  for (auto _ : AEtat) {
    TBaseXiUTI* xi = nullptr;
    TNetBaseUTI* net = nullptr;
    jeu.Gestion->CreerBaseDeTravail(xi, net);
    net->LireBaseDepuisFichiers(nom, {TypeModeOuvertureFichier::GOF_LectureSeule}, nullptr, 0, 0, 0, false, nullptr,
                                nullptr);
    if (xi->Utilisateur()->NbArticles() < cNbUtilisateurs) AEtat.SkipWithError("relecture incomplète");
    net->Liberer();
    delete xi;
  }
}
BENCHMARK(BM_Copie_RelectureDuFichierDuControleur)->Unit(benchmark::kMillisecond);

void BM_Copie_Rejeu1000Commandes(benchmark::State& AEtat) {
  TCopieEssai& jeu = Jeu();
  if (!jeu.CopieNet->InterlocuteurSubstitut()) jeu.Charger();
  int32_t tour = 0;
  for (auto _ : AEtat) {
    Renommer1000(jeu, ++tour);
    jeu.Liaison.PomperTout();
  }
}
BENCHMARK(BM_Copie_Rejeu1000Commandes)->Unit(benchmark::kMillisecond);

void BM_Copie_MemesCommandesAuControleurSeul(benchmark::State& AEtat) {
  TCopieEssai& jeu = Jeu();
  // The copy left: the commit reaches no one.
  jeu.CopieNet->FermerBase();
  int32_t tour = 0;
  for (auto _ : AEtat) {
    Renommer1000(jeu, ++tour);
    jeu.Liaison.PomperTout();
  }
}
BENCHMARK(BM_Copie_MemesCommandesAuControleurSeul)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchCopieBaseUTI
