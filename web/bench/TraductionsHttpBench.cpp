// A page's translation script served by the production project (cache on)
// beside the debug project (cache off, built at every request), for a root
// of the console's size: a few hundred block entries and 40 modules.
#include "web/projects/FichierVirtuelProjetHttp.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;

namespace {

class TModuleBanc : public TModuleTraductionHttp {
  QL_CLASSE(TModuleBanc, TModuleTraductionHttp)
public:
  using TModuleTraductionHttp::TModuleTraductionHttp;

protected:
  void ConstruireTraductions() override {
    for (int i = 0; i < 20; ++i)
      AjouterTraduction(u"Groupe" + IntToStr(i % 4) + u".Texte" + IntToStr(i), u"Un texte de la console n° %d");
    AjouterTableau(u"Jours", {u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi"});
  }
};

class TRacineBanc : public TBlocTraductionRacineHttp {
  QL_CLASSE(TRacineBanc, TBlocTraductionRacineHttp)
public:
  TRacineBanc() : TBlocTraductionRacineHttp(nullptr) {}
  void CreerModules() override {
    std::vector<TRef<IModuleTraductionHttp>> modules;
    for (int i = 0; i < 40; ++i) modules.emplace_back(Nouveau<TModuleBanc>(u"Module" + IntToStr(i)));
    AjouterModules(modules);
  }
  void ConstruireTraductions() override {
    for (int i = 0; i < 400; ++i) AjouterTraduction(u"Cle" + IntToStr(i), u"Texte \"cité\" de l'entrée\r\nsuite");
  }
};

TypeEnsemble<String> FichiersPage() {
  TypeEnsemble<String> fichiers;
  for (int i = 0; i < 40; i += 2) fichiers.Ajouter(u"module" + IntToStr(i));
  return fichiers;
}

void Servir(benchmark::State& AEtat, bool ACacheActif) {
  TRef<IFichierVirtuelProjetHttp> fichier(
      Nouveau<TImplFichierVirtuelTraductions>([] { return static_cast<TBlocTraductionRacineHttp*>(Nouveau<TRacineBanc>()); },
                                              ACacheActif));
  const TypeEnsemble<String> fichiers = FichiersPage();
  for (auto _ : AEtat) {
    // A page asks for the check value (its URL) and then for the script.
    benchmark::DoNotOptimize(fichier->GetCRC32(1, u"", fichiers));
    benchmark::DoNotOptimize(fichier->GetContenu(1, u"", fichiers));
  }
}

void BM_TraductionsCacheActif(benchmark::State& AEtat) { Servir(AEtat, true); }
void BM_TraductionsSansCache(benchmark::State& AEtat) { Servir(AEtat, false); }

} // namespace

BENCHMARK(BM_TraductionsCacheActif);
BENCHMARK(BM_TraductionsSansCache);
