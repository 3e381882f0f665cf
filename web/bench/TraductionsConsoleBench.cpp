// The controller's own translation script for a page that loads every
// script with texts: built at each request by the debug project, kept by the
// production project.
#include "web/projects/FichierVirtuelProjetHttp.h"
#include "web/translations/ModulesTraductionHttp.h"
#include "web/translations/TraductionsRoduruziva.h"

#include <benchmark/benchmark.h>

using namespace Quorlin;

namespace {

TBlocTraductionRacineHttp* CreerRacineControleur() {
  static TRef<IInformationApplication> information(Nouveau<TInformationApplication>(
      u"Varnelle", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  return Nouveau<TGestionnaireTraductionRoduruziva>(information.Get());
}

TypeEnsemble<String> PageComplete() {
  TypeEnsemble<String> fichiers;
  for (const char16_t* f : {u"objetmessage", u"objetdate", u"objetfenetre_selectionpublic", u"objetfenetre_generationpdf",
                            u"objetfenetre_recupidmdp", u"utilitairevisios", u"lienpolitiquemotdepasse",
                            u"objetsaisiemotdepassecp", u"_interfacebandeaupied", u"moteurnotes"})
    fichiers.Ajouter(f);
  for (const TRef<IModuleTraductionHttp>& module : CreerModulesTraductionHttpCommuns())
    fichiers.Ajouter(LowerCase(module->GetNomFichier()));
  fichiers.Ajouter(u"glossaireconsolescp");
  return fichiers;
}

void ServirControleur(benchmark::State& AEtat, bool ACacheActif) {
  TRef<IFichierVirtuelProjetHttp> fichier(Nouveau<TImplFichierVirtuelTraductions>(&CreerRacineControleur, ACacheActif));
  const TypeEnsemble<String> fichiers = PageComplete();
  for (auto _ : AEtat) {
    benchmark::DoNotOptimize(fichier->GetCRC32(1, u"", fichiers));
    benchmark::DoNotOptimize(fichier->GetContenu(1, u"", fichiers));
  }
}

void BM_TraductionsControleurCacheActif(benchmark::State& AEtat) { ServirControleur(AEtat, true); }
void BM_TraductionsControleurSansCache(benchmark::State& AEtat) { ServirControleur(AEtat, false); }

} // namespace

BENCHMARK(BM_TraductionsControleurCacheActif);
BENCHMARK(BM_TraductionsControleurSansCache);
