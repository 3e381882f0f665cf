// The console's tour (programs/console/tests/TourneeEssai.h): windows that
// must let a person leave them, done by X input on the real program beside
// the real controller.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TourneeFenetresTest {

using namespace ControleurEssai;
using TourneeFenetres = TTourneeEssai;

// The delegations' page first: its protocols in one order in its list and
// in its table's columns, its counter of delegations at none, its greyed
// certificate buttons saying why.  Then the CAS delegation window: its
// server address labelled, the service URL's hint giving an example, the
// links it gives filled as the address is typed.  With a server address
// that is not a URL typed in: "Annuler" and Escape each close it without a
// word, whatever the field holds; moving on to another field (Tab) still
// says what is wrong, and the box closed, the window is still left by
// Escape.
TEST_F(TourneeFenetres, LaDelegationCasSAnnuleQuoiQueTienneSonAdresse) {
  constexpr const char* KFenetre = "TFrameParametresClientCasVN";
  constexpr const char* KPrincipale = "TFormePrincipaleAdminServeur";
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  // The hint shown where the pointer rests on AElement holds AMotif.
  const auto bulleSur = [&](const TElementEcran& AElement, const std::string& AMotif) {
    EXPECT_TRUE(Ecran().Deplacer(AElement.CentreX() - 10, AElement.CentreY()));
    EXPECT_TRUE(Ecran().Deplacer(AElement.CentreX(), AElement.CentreY()));
    return Attendre([&](const TElementEcran& E) {
      return (E.Fiche == "QTipLabel" || E.Fiche == "bulle") && E.Texte.find(AMotif) != std::string::npos;
    }, 20000).has_value();
  };

  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Déléguer l'authentification"));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "cellule" && E.Texte == "Protocole CAS"; }))
      << Console().Ecran();
  {
    // The rows top down, the columns left to right: one order.
    const std::vector<TElementEcran> ecran = LireEcran();
    const auto place = [&](const std::string& ATexte, bool AColonne) {
      for (const TElementEcran& e : ecran)
        if (e.Classe == "cellule" && e.Texte == ATexte) return AColonne ? e.X : e.Y;
      return -1;
    };
    std::vector<std::pair<int, std::string>> lignes, colonnes;
    for (const std::string nom : {"CAS", "SAML2", "WS-Federation"}) {
      lignes.emplace_back(place("Protocole " + nom, false), nom);
      colonnes.emplace_back(place(nom, true), nom);
    }
    for (const auto& [p, nom] : lignes) EXPECT_GE(p, 0) << nom << "\n" << Console().Ecran();
    for (const auto& [p, nom] : colonnes) EXPECT_GE(p, 0) << nom << "\n" << Console().Ecran();
    std::sort(lignes.begin(), lignes.end());
    std::sort(colonnes.begin(), colonnes.end());
    for (size_t i = 0; i < lignes.size(); ++i)
      EXPECT_EQ(lignes[i].second, colonnes[i].second) << i << "\n" << Console().Ecran();
    // The delegations' counter, the first list's: no delegation yet.
    std::optional<TElementEcran> compteur;
    for (const TElementEcran& e : ecran)
      if (e.Fiche == KPrincipale && e.Nom == "Extraction" && (!compteur || e.Y < compteur->Y)) compteur = e;
    ASSERT_TRUE(compteur) << Console().Ecran();
    EXPECT_EQ(compteur->Texte, "0") << Console().Ecran();
  }
  const std::optional<TElementEcran> choisir = AttendreControle(KPrincipale, "btnGestionCertificat");
  ASSERT_TRUE(choisir) << Console().Ecran();
  EXPECT_FALSE(choisir->Actif) << Console().Ecran();
  // No delegation yet: the first step is to create one.
  EXPECT_TRUE(bulleSur(*choisir, "Le certificat sert aux délégations actives et il n'y en a aucune : créez-en d'abord une"))
      << Console().Ecran();
  Etape("certificat-sans-delegation-active");
  ASSERT_TRUE(Ecran().Deplacer(5, 5));

  // The window opened by the "+" of the CAS row, the address typed: the
  // links it gives follow.
  const auto ouvrirEtTaper = [&](const std::string& AEtape) {
    ASSERT_NO_FATAL_FAILURE(CliquerAjoutDelegation("Protocole CAS"));
    const std::optional<TElementEcran> adresse = AttendreControle(KFenetre, "EditUrlServeurCas");
    ASSERT_TRUE(adresse) << Console().Ecran();
    const std::optional<TElementEcran> libelle = Controle(KFenetre, "LabelUrlServeurCas");
    ASSERT_TRUE(libelle) << Console().Ecran();
    EXPECT_EQ(libelle->Texte, "URL du serveur CAS :");
    EXPECT_LT(libelle->X + libelle->L, adresse->X) << Console().Ecran();
    EXPECT_LT(std::abs(libelle->CentreY() - adresse->CentreY()), adresse->H / 2) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*adresse));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditUrlServeurCas" && E.Focus; }, 10000))
        << Console().Ecran();
    ASSERT_TRUE(Ecran().Taper("cas.exemple.fr"));
    ASSERT_TRUE(Attendre([](const TElementEcran& E) {
      return E.Nom == "EditUrlServeurCas" && E.Texte == "cas.exemple.fr";
    }, 10000)) << Console().Ecran();
    for (const char* lien : {"EditUrlAuthServeurCas", "EditUrlValidServeurCas"})
      EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
        return E.Fiche == KFenetre && E.Nom == lien && E.Texte.rfind("cas.exemple.fr/", 0) == 0;
      }, 10000)) << lien << "\n" << Console().Ecran();
    Etape(AEtape);
  };
  const auto fermeeSansBoite = [&](const std::string& AComment) {
    EXPECT_TRUE(AttendreFiche(KFenetre, false, 20000)) << AComment << "\n" << Console().Ecran();
    EXPECT_FALSE(Chercher(BoiteDeMessage())) << AComment << "\n" << Console().Ecran();
  };

  ASSERT_NO_FATAL_FAILURE(ouvrirEtTaper("adresse-sans-schema"));
  // What the controller's service URL is, with an example.
  const std::optional<TElementEcran> service = Controle(KFenetre, "EditUrlService");
  ASSERT_TRUE(service) << Console().Ecran();
  EXPECT_TRUE(bulleSur(*service, "par exemple https://varnelle.mon-lycee.fr/vn")) << Console().Ecran();
  Etape("url-de-service-expliquee");
  const std::optional<TElementEcran> annuler = AttendreControle(KFenetre, "BtnCancel");
  ASSERT_TRUE(annuler) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*annuler));
  ASSERT_NO_FATAL_FAILURE(fermeeSansBoite("Annuler closes the window"));
  Etape("annulee");

  ASSERT_NO_FATAL_FAILURE(ouvrirEtTaper("adresse-sans-schema-2"));
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_NO_FATAL_FAILURE(fermeeSansBoite("Escape closes the window"));

  // Tab: the address is checked, the box names it and says why, the focus
  // comes back.
  ASSERT_NO_FATAL_FAILURE(ouvrirEtTaper("adresse-sans-schema-3"));
  ASSERT_TRUE(Ecran().Touches("Tab"));
  ASSERT_TRUE(Attendre(BoiteDeMessage("Elle doit impérativement commencer par «\u00a0https://\u00a0»."), 20000))
      << Console().Ecran();
  // The box names the field refused.
  EXPECT_TRUE(Attendre(BoiteDeMessage("L'URL du serveur CAS n'est pas valide"), 5000)) << Console().Ecran();
  Etape("adresse-refusee");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher(BoiteDeMessage()); })) << Console().Ecran();
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "EditUrlServeurCas" && E.Focus; }, 10000))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_NO_FATAL_FAILURE(fermeeSansBoite("Escape after the box closes the window"));
}

} // namespace QuorlinTest::TourneeFenetresTest
