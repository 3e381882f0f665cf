// The controller's journal page against the real controller: the history
// without a category column, every category with it when opened with Shift
// and Ctrl held, and the page as it shows.
#include "console/settings/tests/ControleurConnecteEssai.h"

#include "console/settings/JournalDesEvenements.h"
#include "console/settings/TableJournalEvenements.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/controls/QLSkinPanel.h"

namespace QuorlinTest::PageJournalReelleTest {

using namespace Quorlin;
using namespace QuorlinTest::ControleurConnecteEssai;

// Builds the journal page through its factory under three simulated keyboard states and checks
// which columns and event categories result. The factory asks EtatClavier for the held keys, so
// that callback is set before each CreerFrame call. A last page, made with no key held, is placed
// in a window to check its captions.
class PageJournalReelle : public TEssaiControleurConnecte {};

TEST_F(PageJournalReelle, HistoriqueOuToutesLesCategories) {
  ASSERT_TRUE(Connecter());
  TRef<TInstanciateurJournalDesEvenements> instanciateur(
      Nouveau<TInstanciateurJournalDesEvenements>(FEntite.get(), 128));
  struct TCas {
    const char* Nom;
    TShiftState Touches;
    bool AvecCategorie;
  };
  // Shift alone must give the same page as no key; only both keys together bring the category
  // column.
  for (const TCas& c : {TCas{"plain", {}, false}, TCas{"Shift alone", {ssShift}, false},
                        TCas{"Shift and Ctrl", {ssShift, ssCtrl}, true}}) {
    SCOPED_TRACE(c.Nom);
    // The lambda holds c by reference, so it is good for this pass only. Each pass installs a new
    // one, and the last is replaced after the loop before another frame is made.
    instanciateur->EtatClavier = [&c] { return c.Touches; };
    // Made without an owner, so the unique_ptr frees it; journal and table point into it and end
    // with the pass.
    std::unique_ptr<TControl> frame(instanciateur->CreerFrame(nullptr));
    auto* journal = dynamic_cast<TFrameJournalDesEvenementsAS*>(frame.get());
    ASSERT_TRUE(journal);
    const std::vector<String> colonnes = journal->Colonnes();
    EXPECT_EQ(std::find(colonnes.begin(), colonnes.end(), u"colCategorie") != colonnes.end(), c.AvecCategorie);
    std::set<String> categories;
    TTableAffEvenement* table = journal->Table();
    for (int32_t i = 1; i <= table->NbLignes(); ++i) categories.insert(table->Lire(table->NumeroDeLigne(i)).Categorie);
    if (!c.AvecCategorie) {
      for (const String& cat : categories) EXPECT_EQ(cat, u"Historique");
    } else {
      // Unfiltered, the categories depend on what the controller logged, so only the presence of
      // events is checked.
      EXPECT_GT(table->NombreEvenementsAffiches(), 0) << FControleur.Sortie();
    }
  }
  // Its own controls.
  instanciateur->EtatClavier = [] { return TShiftState{}; };
  std::unique_ptr<TQLSkinForm> fenetre(Nouveau<TQLSkinForm>(nullptr));
  fenetre->SetBounds(0, 0, 800, 300);
  // Kept as a raw pointer, unlike the frames above, because this one is created with the window as
  // its owner.
  TControl* page = instanciateur->CreerFrame(fenetre.get());
  auto* journal = static_cast<TFrameJournalDesEvenementsAS*>(page);
  page->SetAlign(alClient);
  page->SetParent(fenetre.get());
  EXPECT_EQ(journal->CaseEnvoiRapports()->Caption(),
            u"Envoyer automatiquement les rapports d'erreurs du service à QUORLIN");
  EXPECT_EQ(journal->BtnRafraichir()->Caption(), u"Rafraîchir");
}

} // namespace QuorlinTest::PageJournalReelleTest
