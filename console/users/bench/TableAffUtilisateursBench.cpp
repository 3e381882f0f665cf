// The user list's display table over the console's copy of a base of
// 50,000 users, each in one of the 20 sub-families of the family that
// groups the list:
// - rebuilt from an empty table (the list's first fill), and again over
//   the rows it holds (each refresh), the shown order made each time;
// - beside the bare flat display table filled with the same 50,000 rows
//   and put in the same order (by login).
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "console/users/tests/TableAffUtilisateursEssai.h"

#include "foundation/GestionIcu.h"
#include "ui/listframework/XiTableAffListe.h"
#include "tests/support/DureesBanc.h"

#include <benchmark/benchmark.h>

namespace QuorlinBenchTableAffUtilisateurs {

using namespace CopieBaseUTIEssai;
using namespace TableAffUtilisateursEssai;

const int32_t cNbUtilisateurs = QuorlinTest::QuantiteBanc(50000, 5000);
constexpr int32_t cNbSousFamilles = 20;
constexpr int32_t cColonneLogin = 1;

struct TJeu {
  TCopieEssai Copie;
  uint32_t Famille = 0;
  TRef<TGestionCopieEssai> Gestion;
  // The user rows as the grouped table makes them, for the flat table.
  std::vector<TypeAffUtilisateur> Lignes;
};

// The controller's base with its family, then the copy loaded once.
TJeu& Jeu() {
  static TJeu* jeu = [] {
    auto* j = new TJeu();
    j->Copie.Preparer(cNbUtilisateurs);
    TBaseXiUTI* base = j->Copie.Gestion->BaseXiUTI();
    const auto nom = [](int32_t ARang) { return u"Classe " + IntToStr((ARang * 7) % cNbSousFamilles); };
    const uint32_t famille = FamilleRepartissantUtilisateurs(base, u"Classes", cNbSousFamilles, nom);
    j->Copie.Liaison.PomperTout();
    j->Copie.Charger();
    j->Famille = j->Copie.CopieXi->FamilleBU()->NumeroParIdent(base->FamilleBU()->IdentParNumero(famille));
    j->Gestion = TRef<TGestionCopieEssai>(Nouveau<TGestionCopieEssai>(j->Copie.CopieXi));
    TTableAffUtilisateur table(j->Gestion.Get(), nullptr, cColonneLogin);
    table.Reconstruire(true, j->Famille, j->Famille);
    for (uint32_t n : table.Table().GetNumeros()) {
      TypeAffUtilisateur ligne = table.Table().Lire(n);
      if (ligne.EstRubrique()) continue;
      ligne.FChampParente = 0;
      ligne.NumeroRubrique = 0;
      j->Lignes.push_back(std::move(ligne));
    }
    return j;
  }();
  return *jeu;
}

// The grouped table's shown rows: its rubrics, and their users once deployed.
void Verifier(benchmark::State& AEtat, TTableAffUtilisateur& ATable) {
  if (ATable.Table().NbArticles() != uint32_t(cNbUtilisateurs + cNbSousFamilles) ||
      ATable.NombreRangs() != cNbSousFamilles + cNbUtilisateurs)
    AEtat.SkipWithError("lignes manquantes");
}

void Afficher(TTableAffUtilisateur& ATable) {
  ATable.ActualiserAffichage();
}

void BM_TableAffUtilisateurs_ConstruiteGroupee(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  TypeEnsemble<uint32_t> deployees;
  {
    TTableAffUtilisateur table(jeu.Gestion.Get(), nullptr, cColonneLogin);
    table.Reconstruire(true, jeu.Famille, jeu.Famille);
    DeployerEtAfficher(table);
    deployees = table.RubriquesDeployees;
  }
  for (auto _ : AEtat) {
    TTableAffUtilisateur table(jeu.Gestion.Get(), nullptr, cColonneLogin);
    table.RubriquesDeployees = deployees;
    table.Reconstruire(true, jeu.Famille, jeu.Famille);
    Afficher(table);
    AEtat.PauseTiming();
    Verifier(AEtat, table);
    AEtat.ResumeTiming();
  }
}
BENCHMARK(BM_TableAffUtilisateurs_ConstruiteGroupee)->Unit(benchmark::kMillisecond);

void BM_TableAffUtilisateurs_RebatieGroupee(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  TTableAffUtilisateur table(jeu.Gestion.Get(), nullptr, cColonneLogin);
  table.Reconstruire(true, jeu.Famille, jeu.Famille);
  DeployerEtAfficher(table);
  for (auto _ : AEtat) {
    table.Reconstruire(true, jeu.Famille, jeu.Famille);
    Afficher(table);
  }
  Verifier(AEtat, table);
}
BENCHMARK(BM_TableAffUtilisateurs_RebatieGroupee)->Unit(benchmark::kMillisecond);

// The bare display table, one level, ordered by login as the list orders it.
class TTablePlate : public TXiTableAffListe<TypeAffUtilisateur> {
public:
  int32_t ComparerContenus(const TypeAffUtilisateur& A, const TypeAffUtilisateur& B) override {
    return ComparerTextesListeUtilisateurs(A.LoginUtilisateur, B.LoginUtilisateur);
  }
};

void BM_TableAffPlate_RemplieDesMemesLignes(benchmark::State& AEtat) {
  TJeu& jeu = Jeu();
  for (auto _ : AEtat) {
    auto* table = Nouveau<TTablePlate>();
    table->DeclarerChamps(u"", u"", u"", u"FDeployee", u"FValeurTri", u"FVisible");
    for (const TypeAffUtilisateur& ligne : jeu.Lignes) table->Ajouter(ligne);
    // Shown rows, then their order, as the grouped table's display does.
    table->ActualiserFiltreVisibilite();
    table->ActualiserIndexTri();
    if (table->NbLignes() != cNbUtilisateurs) AEtat.SkipWithError("lignes manquantes");
    table->Liberer();
  }
}
BENCHMARK(BM_TableAffPlate_RemplieDesMemesLignes)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchTableAffUtilisateurs
