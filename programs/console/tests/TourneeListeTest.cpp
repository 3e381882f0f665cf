// The console's tour (programs/console/tests/TourneeEssai.h): the users'
// list as a person works it with the keyboard and the mouse, by X input on
// the real program beside the real controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TourneeListeTest {

using namespace ControleurEssai;
using TourneeListe = TTourneeEssai;

// Ctrl+F in the list shows its search field with the focus in it: the
// letters typed then go to the field, not to the list's type-ahead.
TEST_F(TourneeListe, CtrlFDonneLeFocusALaRecherche) {
  ASSERT_NE(CreerUtilisateurSoap("jdurand", "Durand", "Jeanne"), 0u);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  const std::optional<TElementEcran> cellule = AttendreCellule("jdurand");
  ASSERT_TRUE(cellule) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*cellule));
  ASSERT_TRUE(Ecran().Touches("ctrl+f"));
  const std::optional<TElementEcran> champ =
      Attendre([](const TElementEcran& E) { return E.Classe == "TEditRechercheListe" && E.Focus; }, 10000);
  ASSERT_TRUE(champ) << "Ctrl+F gives the focus to the search field\n" << Console().Ecran();
  Etape("recherche-ouverte");
  ASSERT_TRUE(Ecran().Taper("durand"));
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Classe == "TEditRechercheListe" && E.Texte == "durand" && E.Focus;
  }, 10000)) << Console().Ecran();
  Etape("recherche-tapee");
}

} // namespace QuorlinTest::TourneeListeTest
