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

// A user locked and unlocked as a person finds it: the "Actif" dot of his
// row says, under the pointer, what it shows and how to change it; the
// row's menu "Désactiver / Activer" changes it on the controller, and the
// hint follows.
TEST_F(TourneeListe, UnUtilisateurDesactivePuisActiveParLeMenuDeSaLigne) {
  const uint32_t ident = CreerUtilisateurSoap("jdurand", "Durand", "Jeanne");
  ASSERT_NE(ident, 0u);
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  // The hint of the dot on jdurand's row.
  const auto bulleDuPoint = [&](const std::string& AAttendu, const std::string& AEtape) {
    const std::optional<TElementEcran> login = AttendreCellule("jdurand");
    ASSERT_TRUE(login) << Console().Ecran();
    const std::optional<TElementEcran> point = Attendre([&](const TElementEcran& E) {
      return E.Classe == "cellule" && E.Fiche == login->Fiche && E.Nom.rfind("0,", 0) == 0 && E.Y == login->Y;
    });
    ASSERT_TRUE(point) << Console().Ecran();
    ASSERT_TRUE(Ecran().Deplacer(5, 5));
    ASSERT_TRUE(Ecran().Deplacer(point->CentreX(), point->CentreY()));
    const std::optional<TElementEcran> bulle =
        Attendre([&](const TElementEcran& E) { return E.Fiche == "bulle" && !E.Texte.empty(); }, 10000);
    ASSERT_TRUE(bulle) << Console().Ecran();
    EXPECT_EQ(bulle->Texte.rfind(AAttendu, 0), 0u) << bulle->Texte;
    EXPECT_NE(bulle->Texte.find("Désactiver / Activer"), std::string::npos) << bulle->Texte;
    Etape(AEtape);
  };
  const auto desactiveSurLeControleur = [&] { return ElementSoap(InfosUtilisateurSoap(ident), "EstDesactive"); };

  ASSERT_NO_FATAL_FAILURE(bulleDuPoint("Utilisateur actif", "point-actif"));
  ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne("jdurand", {"Désactiver / Activer"}));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return desactiveSurLeControleur() == "true"; }, 20000))
      << InfosUtilisateurSoap(ident);
  ASSERT_NO_FATAL_FAILURE(bulleDuPoint("Utilisateur désactivé", "point-desactive"));
  ASSERT_NO_FATAL_FAILURE(CommandeDeLaLigne("jdurand", {"Désactiver / Activer"}));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return desactiveSurLeControleur() == "false"; }, 20000))
      << InfosUtilisateurSoap(ident);
  ASSERT_NO_FATAL_FAILURE(bulleDuPoint("Utilisateur actif", "point-actif-a-nouveau"));
}

} // namespace QuorlinTest::TourneeListeTest
