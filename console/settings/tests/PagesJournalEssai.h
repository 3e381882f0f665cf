// Journal pages as texts for the journal list's tests: events a number of
// days before 2025-12-10, and a source that serves the pages and records
// what it was asked.
#pragma once

#include "console/settings/TableJournalEvenements.h"
#include "platform/rtl/Format.h"

#include <vector>

namespace QuorlinTest::PagesJournalEssai {

using namespace Quorlin;

// 2025-12-10 and the days before it.
constexpr TDateTime KAujourdhui = 46001;

inline String DateXml(int32_t AJoursAvant, int32_t AHeure) {
  return Format(u"2025-12-%.2dT%.2d:00:00", {10 - AJoursAvant, AHeure});
}

inline String Evenement(int32_t AJoursAvant, int32_t AHeure, const String& ACategorie, const String& AMessage,
                        const String& AStatut = u"0") {
  return u"<EVENT><CATEGORIE>" + ACategorie + u"</CATEGORIE><STATUT>" + AStatut + u"</STATUT><MESSAGE>" + AMessage +
         u"</MESSAGE><DATE>" + DateXml(AJoursAvant, AHeure) + u"</DATE></EVENT>";
}

inline String Page(const String& AEvenements, bool ASuivant) {
  return String(u"<ROOT><JOURNALSUIVANT>") + (ASuivant ? u"true" : u"false") + u"</JOURNALSUIVANT><EVENTS>" +
         AEvenements + u"</EVENTS></ROOT>";
}

// Pages as texts, page 0 first; records what is asked.
class TSourcePages : public TImplemente<TObjetInterfacable, ISourceJournalEvenements> {
public:
  std::vector<String> Pages;
  std::vector<int32_t> Demandees;
  std::vector<std::vector<String>> Categories;
  TDocumentXml GetDocumentEvenements(const std::vector<String>& ACategories, int32_t AIndice) override {
    Demandees.push_back(AIndice);
    Categories.push_back(ACategories);
    if (AIndice < 0 || AIndice >= int32_t(Pages.size())) return {};
    return DocumentPageJournal(Pages[size_t(AIndice)]);
  }
  TDocumentXml GetDocumentExtraction(const TypeDescripteurArticleJournal&) override { return {}; }
};

// Five pages, two days each: page n holds "pn a" (Historique, day 2n + 1
// before today) and "pn b" (Base, an error, day 2n).
inline void CinqPages(TSourcePages& ASource) {
  for (int32_t n = 0; n < 5; ++n)
    ASource.Pages.push_back(Page(Evenement(2 * n + 1, 9, u"HIST", Format(u"p%d a", {n})) +
                                     Evenement(2 * n, 10, u"BASE", Format(u"p%d b", {n}), u"2"),
                                 n < 4));
}

} // namespace QuorlinTest::PagesJournalEssai
