// The controller's own journal read as a journal list's pages through its
// journal service: every category, or the history only.
#include "console/settings/tests/ControleurConnecteEssai.h"

#include "console/settings/SourceJournalEvenementsAS.h"
#include "console/settings/TableJournalEvenements.h"
#include "foundation/Temps.h"


namespace QuorlinTest::JournalControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ControleurConnecteEssai;

// Reads the first events of a live controller's journal twice through one event source, unfiltered
// and then restricted to HIST, and compares the counts and category names. Connecter() must
// succeed before FEntite is used. A second source on the same entity, built with 0 instead of 128,
// covers the refused read.
class JournalControleurReel : public TEssaiControleurConnecte {};

TEST_F(JournalControleurReel, PagesDuJournalDuControleur) {
  ASSERT_TRUE(Connecter());
  TRef<TSourceJournalEvenementsAS> source(Nouveau<TSourceJournalEvenementsAS>(FEntite.get(), 128));
  // Each call builds its own table over the shared source. The count and the category names are
  // copied out before Liberer(), because the table must not be touched after it.
  auto lire = [&](std::vector<String> ACategories) {
    TTableAffEvenement* table =
        Nouveau<TTableAffEvenement>(source.Get(), std::move(ACategories), TypeDescripteurArticleJournal(), nullptr,
                                    UtcMsVersDateTime(MaintenantUtcMs(), false));
    table->AfficherLesPremiersEvenements();
    std::set<String> categories;
    for (int32_t i = 1; i <= table->NbLignes(); ++i) categories.insert(table->Lire(table->NumeroDeLigne(i)).Categorie);
    const int32_t n = table->NombreEvenementsAffiches();
    table->Liberer();
    return std::make_pair(n, categories);
  };
  const auto [tous, categoriesTous] = lire({});
  EXPECT_GT(tous, 0) << FControleur.Sortie();
  const auto [historique, categoriesHistorique] = lire({u"HIST"});
  // Not a strict comparison: a journal holding nothing but history gives equal counts.
  EXPECT_LE(historique, tous);
  // The filter takes the code HIST, while the rows read back carry the label Historique.
  for (const String& c : categoriesHistorique) EXPECT_EQ(c, u"Historique");
  // Without roles there is no link to read through.
  TRef<TSourceJournalEvenementsAS> sansLien(Nouveau<TSourceJournalEvenementsAS>(FEntite.get(), 0));
  EXPECT_FALSE(sansLien->GetDocumentEvenements({}, 0));
}

} // namespace QuorlinTest::JournalControleurReelTest
