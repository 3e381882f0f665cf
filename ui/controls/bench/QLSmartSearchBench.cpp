// 10,000 street-like candidates ranked for a two-word query by the smart
// search, beside ICU's collation search (primary strength: case and accents
// ignored) looking for the same query in the same strings, and beside ICU
// looking for it in the candidates' normalised forms made once.  The smart
// search does more (word positions, loose word order, masks, sorting); its
// goal is at most three times the bare scan.  The candidates' normalised
// forms are cached between searches, as in the edit: the warm run is the
// one to compare, with the cached ICU scan; the cold run normalises every
// candidate first, as the collation search does in effect.
#include "platform/rtl/Chaine.h"
#include "ui/controls/QLSmartSearchRecherche.h"

#include <unicode/coll.h>
#include <unicode/normalizer2.h>
#include <unicode/stsearch.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

using namespace Quorlin;

namespace {

constexpr int KCandidats = 10000;
const StringView KRequete = u"du pont";

std::vector<String> Candidats() {
  const std::vector<String> voies = {u"Rue", u"Allée", u"Boulevard", u"Chemin", u"Impasse", u"Quai", u"Place"};
  const std::vector<String> noms = {u"du Pont", u"de l'Église", u"des Écoles", u"Saint-Étienne", u"du Château",
                                    u"Pont du Rhône", u"des Prés", u"du Général Leclerc", u"Émile Zola",
                                    u"de la Forêt", u"du Moulin", u"Jean Jaurès", u"du grand Pont"};
  const std::vector<String> villes = {u"Lyon", u"Besançon", u"Orléans", u"Saint-Maur", u"Nîmes", u"Épinal"};
  std::vector<String> r;
  for (int i = 0; i < KCandidats; ++i) {
    r.push_back(IntToStr(1 + i % 97) + u" " + voies[size_t(i) % voies.size()] + u" " +
                noms[size_t(i / 7) % noms.size()] + u", " + villes[size_t(i / 91) % villes.size()]);
  }
  return r;
}

TRechercheSmartSearch& Recherche() {
  static TRechercheSmartSearch r = [] {
    TRechercheSmartSearch x;
    for (const auto& c : Candidats()) x.Candidats().push_back({c, nullptr});
    return x;
  }();
  return r;
}

void BM_SmartSearch_Classer(benchmark::State& AEtat) {
  auto& recherche = Recherche();
  TSearchResults resultats;
  recherche.Classer(KRequete, sdPosIndependant, KMaxResultsDefaut, resultats);  // the cache, as after a first search
  for (auto _ : AEtat) {
    recherche.Classer(KRequete, sdPosIndependant, KMaxResultsDefaut, resultats);
    benchmark::DoNotOptimize(resultats.data());
  }
  AEtat.counters["resultats"] = double(resultats.size());
}
BENCHMARK(BM_SmartSearch_Classer)->Unit(benchmark::kMicrosecond);

void BM_SmartSearch_ClasserSansCache(benchmark::State& AEtat) {
  auto& recherche = Recherche();
  TSearchResults resultats;
  for (auto _ : AEtat) {
    recherche.Candidats();  // drops the normalised forms
    recherche.Classer(KRequete, sdPosIndependant, KMaxResultsDefaut, resultats);
    benchmark::DoNotOptimize(resultats.data());
  }
}
BENCHMARK(BM_SmartSearch_ClasserSansCache)->Unit(benchmark::kMicrosecond);

void BM_IcuContientSansCasseNiAccents(benchmark::State& AEtat) {
  std::vector<icu::UnicodeString> textes;
  for (const auto& c : Candidats()) textes.emplace_back(c.data(), int32_t(c.size()));
  UErrorCode e = U_ZERO_ERROR;
  std::unique_ptr<icu::Collator> collateur(icu::Collator::createInstance(icu::Locale::getFrench(), e));
  collateur->setStrength(icu::Collator::PRIMARY);
  const icu::UnicodeString motif(KRequete.data(), int32_t(KRequete.size()));
  icu::StringSearch recherche(motif, textes[0], static_cast<icu::RuleBasedCollator*>(collateur.get()), nullptr, e);
  if (U_FAILURE(e)) {
    AEtat.SkipWithError("ICU collation search unavailable");
    return;
  }
  int trouves = 0;
  for (auto _ : AEtat) {
    trouves = 0;
    for (const auto& t : textes) {
      recherche.setText(t, e);
      if (recherche.first(e) != USEARCH_DONE) ++trouves;
    }
    benchmark::DoNotOptimize(trouves);
  }
  AEtat.counters["trouves"] = double(trouves);
}
BENCHMARK(BM_IcuContientSansCasseNiAccents)->Unit(benchmark::kMicrosecond);

// ICU with a cache as ours: each candidate's form without accents, in
// capitals (decomposed, its marks dropped, upper-cased), made once; each
// search normalises the query alike and looks for it in every cached form.
icu::UnicodeString FormeNormalisee(const icu::UnicodeString& ATexte, const icu::Normalizer2& ADecomposition) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::UnicodeString decompose = ADecomposition.normalize(ATexte, e);
  icu::UnicodeString r;
  for (int32_t i = 0; i < decompose.length();) {
    const UChar32 c = decompose.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) r.append(c);
    i += U16_LENGTH(c);
  }
  return r.toUpper(icu::Locale::getFrench());
}

void BM_IcuContientFormesNormaliseesEnCache(benchmark::State& AEtat) {
  UErrorCode e = U_ZERO_ERROR;
  const icu::Normalizer2* decomposition = icu::Normalizer2::getNFDInstance(e);
  if (U_FAILURE(e)) {
    AEtat.SkipWithError("ICU normalisation unavailable");
    return;
  }
  std::vector<icu::UnicodeString> formes;
  for (const auto& c : Candidats())
    formes.push_back(FormeNormalisee(icu::UnicodeString(c.data(), int32_t(c.size())), *decomposition));
  int trouves = 0;
  for (auto _ : AEtat) {
    const icu::UnicodeString motif =
        FormeNormalisee(icu::UnicodeString(KRequete.data(), int32_t(KRequete.size())), *decomposition);
    trouves = 0;
    for (const auto& f : formes)
      if (f.indexOf(motif) >= 0) ++trouves;
    benchmark::DoNotOptimize(trouves);
  }
  AEtat.counters["trouves"] = double(trouves);
}
BENCHMARK(BM_IcuContientFormesNormaliseesEnCache)->Unit(benchmark::kMicrosecond);

} // namespace
