// The tour of a base administrator whose account changes while he works:
// he logs in from the login box, the users' list greys for him what only a
// super-administrator may do and says so in its hint; the super-
// administrator then deactivates him on the controller's site, and his next
// change in the list is answered once, in the controller's words, before
// the login box comes back for someone who may.
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::TourneeFinDeSessionTest {

class TourneeFinDeSession : public TTourneeEssai {};

TEST_F(TourneeFinDeSession, LeCompteDesactivePendantLaSessionLeDitUneFoisEtRameneALaConnexion) {
  // Made by the super-administrator on the site: the base administrator
  // chooses his password from the temporary one he was given, and a pupil.
  const std::string adjoint = CreerAdministrateurDeBaseSoap("p.morel", "Morel", "Paul");
  ASSERT_FALSE(adjoint.empty());
  const std::string temporaire = Soap("GestionUtilisateurs", "ModifierMotDePasse",
                                      "<t:AIdentUtilisateur>" + adjoint +
                                          "</t:AIdentUtilisateur><t:AMotDePasse>Tournee-Provisoire-2026</t:AMotDePasse>");
  ASSERT_EQ(temporaire.find("Fault"), std::string::npos) << temporaire;
  ASSERT_TRUE(MotDePasseTemporaireOuvreLaSession("p.morel", "Tournee-Provisoire-2026", "Paul-Choisi-2026!"));
  ASSERT_NE(CreerUtilisateurSoap("c.bernard", "Bernard", "Claire"), 0u);

  ASSERT_NO_FATAL_FAILURE(SeConnecter("p.morel", "Paul-Choisi-2026!"));
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_NO_FATAL_FAILURE(OuvrirPageUtilisateurs());
  // The super-administrator's deletion is not his: greyed, its hint the
  // controller's reason.
  ASSERT_NO_FATAL_FAILURE(LigneGriseeDitPourquoi(
      KLogin, "Supprimer la sélection", "Seul un super-administrateur peut modifier le compte du super-administrateur"));
  Etape("suppression-du-super-administrateur-grisee");
  ASSERT_TRUE(Ecran().Touches("Escape"));

  // Deactivated on the site meanwhile.
  const std::string desactive = Soap("GestionUtilisateurs", "GererDesactivation",
                                     "<t:AIdentUtilisateur>" + adjoint +
                                         "</t:AIdentUtilisateur><t:ADesactive>true</t:ADesactive>");
  ASSERT_EQ(desactive.find("Fault"), std::string::npos) << desactive;

  // His next change in the list: the controller's sentence, once.
  ASSERT_NO_FATAL_FAILURE(ModifierNomDansLaListe("Bernard", "Bernard-Roche", false));
  const std::string phrase = "Votre session a pris fin : votre compte a été désactivé. Connectez-vous de nouveau.";
  const std::optional<TElementEcran> dit = Attendre([&](const TElementEcran& E) {
    return E.Fiche == "TQLInformationNCheckBox" && E.Classe == "TQLHTMLViewer" &&
           E.Texte.find(phrase) != std::string::npos;
  }, 30000);
  ASSERT_TRUE(dit) << Console().Ecran();
  Etape("session-finie");
  ASSERT_NO_FATAL_FAILURE(FermerBoite(dit->Fiche));
  // Then the login box, no other message; the super-administrator logs in
  // and the console is his.
  EXPECT_TRUE(AttendreFiche(KBoiteConnexion)) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Fiche == "TQLInformationNCheckBox"; }))
      << Console().Ecran();
  EXPECT_TRUE(AttendreEtat("\" verrouillée")) << Etat();
  Etape("connexion-redemandee");
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  EXPECT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  EXPECT_TRUE(AttendreCellule("Bernard")) << Console().Ecran();
}

} // namespace QuorlinTest::TourneeFinDeSessionTest
