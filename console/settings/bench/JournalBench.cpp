// Ten journal pages of 1,000 events each, as the controller serves them:
// read into the journal list's rows (each page's text parsed, its events
// read, the rows made, shown and sorted), beside the same texts parsed by
// bare libxml2 into DOM trees in the same run.
#include "console/settings/TableJournalEvenements.h"

#include "platform/rtl/Format.h"

#include <benchmark/benchmark.h>
#include <libxml/parser.h>

#include <string>
#include <vector>

namespace QuorlinBenchJournal {

using namespace Quorlin;

constexpr int32_t cNbPages = 10;
constexpr int32_t cNbEvenements = 1000;
constexpr TDateTime cAujourdhui = 46001;  // 2025-12-10

const char16_t* const KCategories[] = {u"HIST", u"BASE", u"SECURITE", u"SAUVEGARDE"};

// Page n: its events one minute apart, the older pages further back.
String TextePage(int32_t APage) {
  String texte = Format(u"<ROOT><JOURNALPRECEDENT>%s</JOURNALPRECEDENT><JOURNALSUIVANT>%s</JOURNALSUIVANT><EVENTS>",
                        {String(APage > 0 ? u"true" : u"false"), String(APage + 1 < cNbPages ? u"true" : u"false")});
  for (int32_t i = 0; i < cNbEvenements; ++i) {
    const int32_t minutes = (cNbPages - APage) * cNbEvenements + i;
    const int32_t jour = 1 + minutes / 1440 % 28, heure = minutes / 60 % 24, minute = minutes % 60;
    texte += Format(u"<EVENT><CATEGORIE>%s</CATEGORIE><STATUT>%d</STATUT><MESSAGE>Connexion de l'utilisateur "
                    u"numéro %d depuis le poste %d</MESSAGE><DATE>2025-11-%.2dT%.2d:%.2d:00+01:00</DATE></EVENT>",
                    {String(KCategories[i % 4]), i % 3, i, APage, jour, heure, minute});
  }
  return texte + u"</EVENTS></ROOT>";
}

const std::vector<std::string>& PagesUtf8() {
  static const std::vector<std::string> pages = [] {
    std::vector<std::string> r;
    for (int32_t n = 0; n < cNbPages; ++n) r.push_back(U8(TextePage(n)));
    return r;
  }();
  return pages;
}

// The pages' texts, parsed at each request as the controller's source does.
class TSourceBench : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
public:
  TDocumentXml GetDocumentEvenements(const std::vector<String>&, int32_t AIndice) override {
    if (AIndice < 0 || AIndice >= cNbPages) return {};
    return DocumentPageJournal(Utf8VersChaine(PagesUtf8()[size_t(AIndice)]));
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }
};

void BM_PagesJournalDansLaListe(benchmark::State& AEtat) {
  TRef<ISourceJournalEvenements> source(Nouveau<TSourceBench>());
  for (auto _ : AEtat) {
    TTableAffEvenement* table =
        Nouveau<TTableAffEvenement>(source.Get(), std::vector<String>(), TypeDescripteurArticleJournal(), nullptr,
                                    cAujourdhui);
    // As the list opens, then back to before the oldest page: every page
    // read.
    table->AfficherLesPremiersEvenements();
    table->AfficherLesEvements(cAujourdhui - 400, cAujourdhui);
    if (table->NombreEvenementsAffiches() != cNbPages * cNbEvenements) {
      static std::string erreur;
      erreur = "events missing: " + std::to_string(table->NombreEvenementsAffiches()) + " shown, pages " +
               std::to_string(table->DernierePage() + 1);
      AEtat.SkipWithError(erreur.c_str());
    }
    table->Liberer();
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbPages * cNbEvenements);
}
BENCHMARK(BM_PagesJournalDansLaListe)->Unit(benchmark::kMillisecond);

void BM_PagesJournalLibxml2Dom(benchmark::State& AEtat) {
  const std::vector<std::string>& pages = PagesUtf8();
  for (auto _ : AEtat) {
    for (const std::string& page : pages) {
      xmlDocPtr doc = xmlReadMemory(page.data(), int(page.size()), nullptr, "UTF-8", XML_PARSE_NONET);
      if (!doc) AEtat.SkipWithError("page not read");
      benchmark::DoNotOptimize(doc);
      xmlFreeDoc(doc);
    }
  }
  AEtat.SetItemsProcessed(AEtat.iterations() * cNbPages * cNbEvenements);
}
BENCHMARK(BM_PagesJournalLibxml2Dom)->Unit(benchmark::kMillisecond);

} // namespace QuorlinBenchJournal
