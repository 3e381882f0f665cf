// A 100 KB French text checked through IQuorlinSpellChecker, beside the same
// words given one by one to hunspell's spell, with the same dictionary, in
// the same run.  The checker also cuts the words out of the text, finds the
// repeated ones and records the errors; its goal is at most 1.5 times the
// bare calls.
#include "foundation/LanguesInterface.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/QLMSQuorlinSpellChecker.h"

#include <hunspell/hunspell.hxx>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

using namespace Quorlin;

namespace {

constexpr size_t KTailleTexteOrtho = 100 * 1024;

// Sentences drawn from a fixed stock of words (one in forty misspelt), with
// commas, full stops and line breaks: the words are what lies between the
// blanks, less the punctuation after them.
struct TTexteOrtho {
  String Texte;
  std::vector<std::string> Mots;
};

const TTexteOrtho& TexteOrtho() {
  static const TTexteOrtho t = [] {
    const std::vector<String> stock = {
        u"le", u"professeur", u"rencontre", u"les", u"élèves", u"de", u"la", u"classe", u"chaque", u"semaine",
        u"pour", u"préparer", u"emploi", u"du", u"temps", u"une", u"salle", u"est", u"réservée", u"au",
        u"deuxième", u"étage", u"bâtiment", u"principal", u"réunion", u"commence", u"à", u"huit", u"heures",
        u"et", u"finit", u"avant", u"midi", u"calendrier", u"des", u"examens", u"sera", u"publié", u"demain",
        u"matin", u"sur", u"site", u"établissement", u"groupes", u"travaux", u"dirigés", u"changent", u"après",
        u"vacances", u"aujourd'hui", u"peut-être", u"cours", u"mathématiques", u"français", u"histoire",
        u"géographie", u"enseignants", u"disponibles", u"lundi", u"mardi", u"mercredi", u"jeudi", u"vendredi",
        u"erreurr", u"emploit", u"salel", u"profeseur"};
    TTexteOrtho r;
    uint32_t graine = 12345;
    auto tirer = [&](uint32_t AN) {
      graine = graine * 1103515245u + 12345u;
      return (graine >> 16) % AN;
    };
    int32_t motsPhrase = 0;
    size_t precedent = stock.size();
    while (r.Texte.size() < KTailleTexteOrtho) {
      // One misspelt word in forty: the last four of the stock.  Never the
      // same word twice in a row, so that both sides spell every word.
      size_t i = precedent;
      while (i == precedent) i = tirer(40) == 0 ? stock.size() - 1 - tirer(4) : tirer(uint32_t(stock.size() - 4));
      precedent = i;
      String mot = stock[i];
      if (motsPhrase == 0) mot[0] = AnsiUpperCase(mot.substr(0, 1))[0];
      r.Mots.push_back(U8(mot));
      r.Texte += mot;
      ++motsPhrase;
      if (motsPhrase > 6 && tirer(5) == 0) {
        r.Texte += tirer(4) == 0 ? u".\r\n" : u". ";
        motsPhrase = 0;
      } else {
        r.Texte += tirer(8) == 0 ? u", " : u" ";
      }
    }
    return r;
  }();
  return t;
}

void PreparerOrtho() {
  ForcerLanguesInterface({0x040C});
  // No word list of the user's: the dictionary alone, on both sides.
  static const String dossier = U(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + u"/quorlin-bench-vide/";
  DefinirDossierOrthographe(dossier);
}

void BM_Orthographe_IQuorlinSpellChecker(benchmark::State& AEtat) {
  PreparerOrtho();
  const TRef<IQuorlinSpellChecker> correcteur = Nouveau<TMSQuorlinSpellChecker>();
  if (correcteur->GetLang() != u"fr-FR") {
    AEtat.SkipWithError("hunspell-fr is needed");
    return;
  }
  const TTexteOrtho& t = TexteOrtho();
  TSpellingErrors erreurs;
  for (auto _ : AEtat) {
    correcteur->Check(t.Texte, erreurs);
    benchmark::DoNotOptimize(erreurs.data());
  }
  AEtat.counters["mots"] = double(t.Mots.size());
  AEtat.counters["erreurs"] = double(erreurs.size());
}
BENCHMARK(BM_Orthographe_IQuorlinSpellChecker)->Unit(benchmark::kMillisecond);

void BM_Orthographe_HunspellSpell(benchmark::State& AEtat) {
  Hunspell hunspell("/usr/share/hunspell/fr_FR.aff", "/usr/share/hunspell/fr_FR.dic");
  const TTexteOrtho& t = TexteOrtho();
  size_t fautes = 0;
  for (auto _ : AEtat) {
    fautes = 0;
    for (const std::string& mot : t.Mots) fautes += !hunspell.spell(mot);
    benchmark::DoNotOptimize(fautes);
  }
  AEtat.counters["mots"] = double(t.Mots.size());
  AEtat.counters["erreurs"] = double(fautes);
}
BENCHMARK(BM_Orthographe_HunspellSpell)->Unit(benchmark::kMillisecond);

} // namespace
