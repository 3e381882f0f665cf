// Cost of comparing two articles through a lookup key built from field
// names, beside the same comparison written by hand.
#include "database/tables/InfosChamps.h"

#include <benchmark/benchmark.h>

namespace QuorlinBenchComparateurChamps {

using namespace Quorlin;

struct TypeArticleBench {
  uint32_t Ident = 0;
  int32_t Rang = 0;
  String Nom;
};
QL_CHAMPS(TypeArticleBench, Ident, Rang, Nom)

std::vector<TypeArticleBench> Articles() {
  std::vector<TypeArticleBench> articles(1024);
  for (size_t i = 0; i < articles.size(); ++i) {
    articles[i].Ident = static_cast<uint32_t>(i % 7);
    articles[i].Rang = static_cast<int32_t>((i * 7919) % 1000) - 500;
    articles[i].Nom = u"Nom " + IntToStr(static_cast<int64_t>((i * 31) % 97));
  }
  return articles;
}

void ParCle(benchmark::State& AEtat, std::vector<String> ACle) {
  auto infos = CreerInfosChamps(&InfoType<TypeArticleBench>(), true);
  auto cle = TComparateurChamps::CreerDepuisChamps(ACle, *infos);
  const auto articles = Articles();
  size_t i = 0;
  for (auto _ : AEtat) {
    const auto& a = articles[i & 1023];
    const auto& b = articles[(i * 13 + 5) & 1023];
    benchmark::DoNotOptimize(cle->ComparerArticles(&a, &b));
    ++i;
  }
}

void ALaMain(benchmark::State& AEtat) {
  const auto articles = Articles();
  size_t i = 0;
  for (auto _ : AEtat) {
    const auto& a = articles[i & 1023];
    const auto& b = articles[(i * 13 + 5) & 1023];
    int32_t r = a.Ident < b.Ident ? -1 : (a.Ident > b.Ident ? 1 : 0);
    if (!r) r = a.Rang < b.Rang ? -1 : (a.Rang > b.Rang ? 1 : 0);
    benchmark::DoNotOptimize(r);
    ++i;
  }
}

BENCHMARK(ALaMain);
BENCHMARK_CAPTURE(ParCle, Cardinal_Entier, std::vector<String>{u"Ident", u"Rang"});
BENCHMARK_CAPTURE(ParCle, Texte, std::vector<String>{u"Nom"});
BENCHMARK_CAPTURE(ParCle, TexteSansAccents, std::vector<String>{u"Nom^"});

} // namespace QuorlinBenchComparateurChamps
