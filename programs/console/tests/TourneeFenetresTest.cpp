// The console's tour (programs/console/tests/TourneeEssai.h): windows that
// must let a person leave them, done by X input on the real program beside
// the real controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TourneeFenetresTest {

using namespace ControleurEssai;
using TourneeFenetres = TTourneeEssai;

// The CAS delegation window with a server address that is not a URL typed
// in: "Annuler" and Escape each close it without a word, whatever the
// field holds; moving on to another field (Tab) still says what is wrong,
// and the box closed, the window is still left by Escape.
TEST_F(TourneeFenetres, LaDelegationCasSAnnuleQuoiQueTienneSonAdresse) {
  constexpr const char* KFenetre = "TFrameParametresClientCasVN";
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  // The window opened by the "+" of the CAS row, the address typed.
  const auto ouvrirEtTaper = [&](const std::string& AEtape) {
    ASSERT_NO_FATAL_FAILURE(CliquerAjoutDelegation("Protocole CAS"));
    const std::optional<TElementEcran> adresse = AttendreControle(KFenetre, "EditUrlServeurCas");
    ASSERT_TRUE(adresse) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*adresse));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditUrlServeurCas" && E.Focus; }, 10000))
        << Console().Ecran();
    ASSERT_TRUE(Ecran().Taper("cas.exemple.fr"));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) {
      return E.Nom == "EditUrlServeurCas" && E.Texte == "cas.exemple.fr";
    }, 10000)) << Console().Ecran();
    Etape(AEtape);
  };
  const auto fermeeSansBoite = [&](const std::string& AComment) {
    EXPECT_TRUE(AttendreFiche(KFenetre, false, 20000)) << AComment << "\n" << Console().Ecran();
    EXPECT_FALSE(Chercher(BoiteDeMessage())) << AComment << "\n" << Console().Ecran();
  };

  ASSERT_NO_FATAL_FAILURE(ouvrirEtTaper("adresse-sans-schema"));
  const std::optional<TElementEcran> annuler = AttendreControle(KFenetre, "BtnCancel");
  ASSERT_TRUE(annuler) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*annuler));
  ASSERT_NO_FATAL_FAILURE(fermeeSansBoite("Annuler closes the window"));
  Etape("annulee");

  ASSERT_NO_FATAL_FAILURE(ouvrirEtTaper("adresse-sans-schema-2"));
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_NO_FATAL_FAILURE(fermeeSansBoite("Escape closes the window"));

  // Tab: the address is checked, the box says why, the focus comes back.
  ASSERT_NO_FATAL_FAILURE(ouvrirEtTaper("adresse-sans-schema-3"));
  ASSERT_TRUE(Ecran().Touches("Tab"));
  ASSERT_TRUE(Attendre(BoiteDeMessage("Elle doit impérativement commencer par"), 20000)) << Console().Ecran();
  Etape("adresse-refusee");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(BoiteDeMessage()); })) << Console().Ecran();
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditUrlServeurCas" && E.Focus; }, 10000))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_NO_FATAL_FAILURE(fermeeSansBoite("Escape after the box closes the window"));
}

} // namespace QuorlinTest::TourneeFenetresTest
