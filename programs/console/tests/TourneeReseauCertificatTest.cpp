// A console on another machine and its controller's certificate: the first
// contact's question is asked once, and not again once answered no unless
// the page's link asks it again; once trusted, the controller comes back
// presenting another one (a new key and self-signed certificate where it
// takes its own), and the console refuses the link on its own, asks nothing
// that would trust the new one, keeps the thumbprint it trusted, and says
// why on the unreachable page (and in the hint and the box of its "Voir la
// dernière erreur"); the change, legitimate, is trusted from the page's
// link once its question is answered yes.
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <thread>

namespace QuorlinTest::TourneeReseauCertificatTest {

using namespace ControleurEssai;
using TCote = TReseauEssai::TCote;

class TourneeReseauCertificat : public TTourneeReseauEssai {
protected:
  // Between two of the console's attempts at a link that is down.
  static constexpr int KDelaiReconnexionMs = 4000;
  // Another key and self-signed certificate for the controller's address,
  // written where the controller takes its own (certificate, then key).
  void RemplacerCertificatControleur() {
    const fs::path dossier = Banc.Racine() / "autre-certificat";
    fs::create_directories(dossier);
    const std::string adresse = FReseau.Adresse(TCote::Controleur);
    const auto [statut, sortie] = ExecuterCommande(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 30 -subj " +
        MotShell("/CN=" + adresse) + " -addext " +
        MotShell("subjectAltName=IP:" + adresse + ",DNS:localhost,IP:127.0.0.1") + " -keyout " +
        MotShell((dossier / "cle.pem").string()) + " -out " + MotShell((dossier / "cert.pem").string()) + " 2>&1");
    ASSERT_EQ(statut, 0) << sortie;
    Pairs::Ecrire(FDonnees + "/CertificatAdministrationADistance.pem",
                  Pairs::Lire(dossier / "cert.pem") + Pairs::Lire(dossier / "cle.pem"));
  }
  // The thumbprint the console keeps for its one remote entry ("" when none).
  std::string EmpreinteRetenue() {
    std::smatch m;
    const std::string reglages = ReglagesConsole();
    return std::regex_search(reglages, m, std::regex("<EMPREINTECERTIFICAT>([0-9A-Fa-f]*)</EMPREINTECERTIFICAT>"))
               ? std::string(m[1])
               : std::string();
  }
  static std::string SansDeuxPoints(const std::string& AEmpreinte) {
    return std::regex_replace(AEmpreinte, std::regex(":"), "");
  }
  // The unreachable page, once it shows: the server's out of reach or its
  // certificate's refusal, both with a link to the connection parameters.
  std::optional<TElementEcran> AttendrePageInaccessible() {
    return Attendre([](const TElementEcran& E) {
      return E.Classe == "TQLHTMLViewer" && E.Texte.find("aramètres de connexion") != std::string::npos;
    });
  }
  // A certificate refused: the banner and the bar say so, in their own
  // words, and never that the controller is out of reach (it answered).
  void EtatCertificatRefuse() {
    EXPECT_TRUE(Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Texte == "Certificat du serveur refusé";
    }, 10000)) << Console().Ecran();
    EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == "Certificat refusé"; },
                         10000))
        << Console().Ecran();
    EXPECT_FALSE(Chercher([](const TElementEcran& E) {
      return E.Texte == "Contrôleur injoignable" || E.Texte == "Injoignable";
    })) << Console().Ecran();
  }
  // A link of the unreachable page: the one of what its refusal allows
  // (ACelleDuRefus), else the connection parameters'.
  std::optional<TElementEcran> LienDeLaPage(bool ACelleDuRefus, int ADelaiMs = 10000) {
    return Attendre([&](const TElementEcran& E) {
      return E.Classe == "lien" && (E.Nom.rfind("action-erreur:", 0) == 0) == ACelleDuRefus;
    }, ADelaiMs);
  }
  // What the unreachable page says, once it says AMorceau.
  // The refusal is the first thing the page says (its title), and no
  // check of a server out of reach comes with it, nor a line that would
  // only open the same text again (the page is the last error whole).
  std::optional<TElementEcran> PageDisant(const std::string& AMorceau, int ADelaiMs = 30000) {
    return Attendre([&](const TElementEcran& E) {
      const size_t debut = E.Texte.find_first_not_of(" \n");
      return E.Classe == "TQLHTMLViewer" && E.Texte.find("Les paramètres de connexion") != std::string::npos &&
             E.Texte.find("Voir la dernière erreur") == std::string::npos &&
             debut != std::string::npos && E.Texte.find(AMorceau) < E.Texte.find('\n', debut) &&
             E.Texte.find("injoignable") == std::string::npos &&
             E.Texte.find("que le serveur est démarré") == std::string::npos;
    }, ADelaiMs);
  }
  static constexpr const char* KCertificatChange = "n'est pas celui auquel ce poste fait confiance";
  // A question shown that would trust a certificate (the first contact's).
  std::optional<TElementEcran> QuestionCertificat() {
    return Chercher([](const TElementEcran& E) {
      return E.Fiche != "bulle" && E.Fiche != "TFormePrincipaleAdminServeur" &&
             (E.Texte.find("faire confiance") != std::string::npos ||
                                    E.Texte.find("Empreinte SHA-256 :") != std::string::npos);
    });
  }
};

// The first contact's question, left open across the console's attempts
// and answered no, is not asked again until the console starts again;
// connected over TLS with the certificate trusted; the controller restarted
// with another certificate.  The console, trying again on its own, refuses
// the link: no question about the new certificate shows (a stray Enter
// trusts nothing), the thumbprint kept stays the first one, the page says
// the server cannot be reached, and the hint of its red line says the
// certificate presented is not the one trusted, with both thumbprints.
// The controller, read back on its own machine, serves under the new one.
// Each refusal is said on the page itself, its red line opens it in a box,
// and the page's links work: the first contact's question asked again, the
// connection parameters, and the renewed certificate trusted once its
// question is answered yes.
TEST_F(TourneeReseauCertificat, UnCertificatChangeEstRefuseSansEtreEpingle) {
  const std::string premiere = EmpreinteControleur();
  ASSERT_EQ(premiere.size(), 32u * 3 - 1) << premiere;
  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  ASSERT_NO_FATAL_FAILURE(AjouterParAdresse());
  // The first contact's question left open while the console tries the
  // link again (every 4 s), then answered no: nothing kept, and not asked
  // again by the attempts that follow.
  const std::optional<TElementEcran> premierContact = Attendre([&](const TElementEcran& E) {
    return DitEmpreinte(E.Texte, "Empreinte SHA-256 :", premiere);
  });
  ASSERT_TRUE(premierContact) << Console().Ecran() << Console().Sortie();
  // It names the entry as the administrator typed it, and its address.
  EXPECT_NE(premierContact->Texte.find("Le serveur « Lycee distant » (" + FReseau.Adresse(TCote::Controleur) + ")"),
            std::string::npos)
      << premierContact->Texte;
  // Behind the question, the page waits for the answer: nothing says the
  // server is out of reach.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "TQLHTMLViewer" &&
           E.Texte.find("La console attend votre réponse") != std::string::npos &&
           E.Texte.find("injoignable") == std::string::npos;
  }, 10000)) << Console().Ecran();
  // The title above says the same.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Texte == "Certificat du serveur à vérifier";
  }, 10000)) << Console().Ecran();
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Texte == "Contrôleur injoignable" || E.Texte == "Injoignable";
  })) << Console().Ecran();
  EXPECT_TRUE(Chercher([](const TElementEcran& E) { return E.Classe == "TQLLabel" && E.Texte == "À vérifier"; }))
      << "the side bar waits too\n" << Console().Ecran();
  Etape("premier-contact");
  std::this_thread::sleep_for(std::chrono::milliseconds(KDelaiReconnexionMs + 1000));
  const std::optional<TElementEcran> non =
      Attendre([](const TElementEcran& E) { return E.Classe == "TQLButton" && E.Texte == "&Non"; }, 10000);
  ASSERT_TRUE(non) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*non));
  const bool demandeeDeNouveau = TEcranXEssai::Attendre(
      [&] { return QuestionCertificat().has_value(); }, KDelaiReconnexionMs + 1500);
  EXPECT_FALSE(demandeeDeNouveau) << "asked again once refused\n" << Console().Ecran();
  EXPECT_EQ(EmpreinteRetenue(), "") << ReglagesConsole();
  if (demandeeDeNouveau) ASSERT_TRUE(Ecran().Touches("Escape"));
  // The reason, on the unreachable page.
  std::optional<TElementEcran> page = AttendrePageInaccessible();
  ASSERT_TRUE(page) << Console().Ecran();
  // Said on the page itself, with the thumbprint refused.
  page = PageDisant("Vous n'avez pas fait confiance au certificat");
  ASSERT_TRUE(page) << Console().Ecran();
  EXPECT_TRUE(DitEmpreinte(page->Texte, "Empreinte SHA-256 :", premiere)) << page->Texte;
  EtatCertificatRefuse();
  // The window's title names the remote administration and the
  // controller shown; it stays the same across the console's and the
  // controller's restarts.
  const std::string titre = TitreFenetrePrincipale();
  EXPECT_NE(titre.find(" (64 bits) - Administration à distance / " + FReseau.Adresse(TCote::Controleur)),
            std::string::npos)
      << titre;
  Etape("premier-contact-refuse");
  // The page's link asks the question again (answered no once more).
  std::optional<TElementEcran> lien = LienDeLaPage(true);
  ASSERT_TRUE(lien) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*lien));
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche != "TFormePrincipaleAdminServeur" && DitEmpreinte(E.Texte, "Empreinte SHA-256 :", premiere);
  }, 20000)) << Console().Ecran();
  Etape("premier-contact-redemande");
  // Enter, as a stray key would, answers "Non": nothing is trusted.
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus().rfind("Confirmation - ", 0) == 0; }, 10000))
      << Ecran().FenetreFocus();
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TQLButton" && E.Texte == "&Non" && E.Focus; },
                       10000))
      << Console().Ecran();
  ASSERT_TRUE(Ecran().Touches("Return"));
  EXPECT_TRUE(PageDisant("Vous n'avez pas fait confiance au certificat")) << Console().Ecran();
  EXPECT_EQ(EmpreinteRetenue(), "") << ReglagesConsole();

  // Started again, the console asks again; trusted, kept for the entry.
  // The entry stands in the side bar where it stood before.
  const auto tuile = [&] {
    return Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "TControleServeurAdministrable";
    }, 10000);
  };
  const std::optional<TElementEcran> avant = tuile();
  ASSERT_TRUE(avant) << Console().Ecran();
  ::kill(Console().Pid(), SIGTERM);
  Console().AttendreFin(60000);
  ASSERT_NO_FATAL_FAILURE(LancerConsole());
  ASSERT_NO_FATAL_FAILURE(FaireConfianceAuCertificat(premiere));
  const std::optional<TElementEcran> apres = tuile();
  ASSERT_TRUE(apres) << Console().Ecran();
  EXPECT_EQ(apres->Y, avant->Y) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return EmpreinteRetenue() == SansDeuxPoints(premiere); }, 30000))
      << premiere << "\n" << ReglagesConsole();
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  EXPECT_EQ(TitreFenetrePrincipale(), titre) << "the console started again";
  AttendrePageDesRuvuveres();
  Etape("connecte-avec-le-premier-certificat");

  ASSERT_NO_FATAL_FAILURE(RemplacerCertificatControleur());
  ASSERT_NO_FATAL_FAILURE(RelancerControleur());
  const std::string nouvelle = EmpreinteControleur();
  ASSERT_EQ(nouvelle.size(), 32u * 3 - 1) << nouvelle;
  ASSERT_NE(nouvelle, premiere);
  // The controller is up and answers under its new certificate (the calls
  // trust only that one): the console's refusal is its own.
  ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
  const std::string reponse = OuvrirSessionSoap(KLogin, KMotDePasse);
  ASSERT_TRUE(FReseau.Entrer(TCote::Console));
  ASSERT_FALSE(ElementSoap(reponse, "IdSession").empty())
      << "the controller does not answer under its new certificate\n" << reponse;

  // The unreachable page, once the link is tried again.
  page = AttendrePageInaccessible();
  ASSERT_TRUE(page) << Console().Ecran() << Console().Sortie();
  EXPECT_EQ(TitreFenetrePrincipale(), titre) << "the controller started again";
  // The link lost with the restart is not blamed on the allowed blocks nor
  // the port: the page says it is lost and tried again, or already the
  // changed certificate.
  EXPECT_EQ(page->Texte.find("fermé la connexion avant l'échange sécurisé"), std::string::npos) << page->Texte;
  Etape("serveur-inaccessible");

  // Once the console has tried the new certificate (every 4 s), the page
  // says it: both thumbprints, the risk, and how to accept a legitimate
  // change.
  page = PageDisant(KCertificatChange);
  ASSERT_TRUE(page) << Console().Ecran();
  // Each thumbprint whole on a line of its own, after its name.
  for (const std::string& morceau :
       {"Empreinte SHA-256 présentée :  " + nouvelle + "  Empreinte SHA-256 de confiance :  " + premiere + "  ",
        std::string("Ce peut être une attaque"),
        std::string("openssl x509 -noout -fingerprint -sha256 -in \"D/CertificatAdministrationADistance.pem\""),
        std::string("Faire confiance au nouveau certificat")})
    EXPECT_NE(page->Texte.find(morceau), std::string::npos) << morceau << "\n" << page->Texte;
  EtatCertificatRefuse();
  Etape("certificat-change-refuse");
  // The connection parameters from the page's other link.
  lien = LienDeLaPage(false);
  ASSERT_TRUE(lien) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*lien));
  ASSERT_TRUE(AttendreFiche("TFicheSaisieConnexionClient", true, 10000)) << Console().Ecran();
  Etape("parametres-de-connexion");
  ASSERT_TRUE(Ecran().Touches("Escape"));
  ASSERT_TRUE(AttendreFiche("TFicheSaisieConnexionClient", false, 10000)) << Console().Ecran();

  // Several attempts later: nothing asked, a stray Enter trusts nothing,
  // the thumbprint kept is still the first one, and the reason stays.
  ASSERT_TRUE(Ecran().Touches("Return"));
  const bool questionOuEpinglage = TEcranXEssai::Attendre(
      [&] { return QuestionCertificat().has_value() || EmpreinteRetenue() != SansDeuxPoints(premiere); }, 10000);
  EXPECT_FALSE(questionOuEpinglage) << Console().Ecran() << ReglagesConsole();
  EXPECT_EQ(EmpreinteRetenue(), SansDeuxPoints(premiere)) << ReglagesConsole();
  EXPECT_TRUE(PageDisant(KCertificatChange)) << Console().Ecran();
  Etape("toujours-refuse");

  // The change legitimate: trusted from the page's link, once its question
  // (both thumbprints) is answered yes; the new one kept, and the login.
  // Enter answers "Non" there (the change may be an attack): the first
  // thumbprint stays; "Oui" must be chosen.
  const auto demanderNouveau = [&] {
    const std::optional<TElementEcran> lienNouveau = LienDeLaPage(true);
    ASSERT_TRUE(lienNouveau) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*lienNouveau));
    ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
      return DitEmpreinte(E.Texte, "Empreinte SHA-256 présentée :", nouvelle) &&
             DitEmpreinte(E.Texte, "Empreinte SHA-256 de confiance :", premiere) &&
             E.Fiche != "TFormePrincipaleAdminServeur";
    }, 10000)) << Console().Ecran();
  };
  ASSERT_NO_FATAL_FAILURE(demanderNouveau());
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Classe == "TQLButton" && E.Texte == "&Non" && E.Focus; },
                       10000))
      << "Enter must not trust a changed certificate\n" << Console().Ecran();
  // Headed as what it is: a change, not a stranger.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche != "TFormePrincipaleAdminServeur" && E.Texte.find("Le certificat du serveur a changé") != std::string::npos;
  }, 10000)) << Console().Ecran();
  Etape("nouveau-certificat-demande");
  ASSERT_TRUE(Ecran().Touches("Return"));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return !Chercher([](const TElementEcran& E) {
    return E.Classe == "TQLButton" && E.Texte == "&Non";
  }); }, 10000)) << Console().Ecran();
  EXPECT_EQ(EmpreinteRetenue(), SansDeuxPoints(premiere)) << ReglagesConsole();
  ASSERT_NO_FATAL_FAILURE(demanderNouveau());
  const std::optional<TElementEcran> oui =
      Attendre([](const TElementEcran& E) { return E.Classe == "TQLButton" && E.Texte == "&Oui"; }, 10000);
  ASSERT_TRUE(oui) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*oui));
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return EmpreinteRetenue() == SansDeuxPoints(nouvelle); }, 30000))
      << nouvelle << "\n" << ReglagesConsole();
  // Linked again, and locked until the administrator logs in: he unlocks
  // it from its lock.
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Console verrouillée"; }, 30000))
      << Console().Ecran();
  const std::optional<TElementEcran> verrou =
      AttendreControle("TFormePrincipaleAdminServeur", "BtnVerrou", 10000);
  ASSERT_TRUE(verrou) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*verrou));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  EXPECT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  // Unlocked, the controller's page comes back whole: its list of data
  // servers with its "+".
  EXPECT_TRUE(Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "_bPlus" && E.L > 0 && E.Actif;
  }, 30000)) << Console().Ecran();
  EXPECT_EQ(TitreFenetrePrincipale(), titre) << "linked again under the new certificate";
  Etape("connecte-avec-le-nouveau-certificat");
}

// The same screens at 144 dpi.
class TourneeReseauCertificat144 : public TourneeReseauCertificat {
protected:
  std::string GeometrieEcran() const override { return KGeometrie144Dpi; }
  void PreparerConsole() override { PreparerConsoleA144Dpi(); }
};

// At 144 dpi, the first contact's question, then, the certificate changed, the
// page that refuses it, the hint of its red line and the question that
// would trust the new one: each thumbprint and the command whole, inside
// its frame (pictured).
TEST_F(TourneeReseauCertificat144, LesEmpreintesTiennentDansLeursCadres) {
  const std::string premiere = EmpreinteControleur();
  ASSERT_EQ(premiere.size(), 32u * 3 - 1) << premiere;
  ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
  ASSERT_NO_FATAL_FAILURE(AjouterParAdresse());
  ASSERT_NO_FATAL_FAILURE(FaireConfianceAuCertificat(premiere));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  AttendrePageDesRuvuveres();
  Etape("connecte-a-distance");

  ASSERT_NO_FATAL_FAILURE(RemplacerCertificatControleur());
  ASSERT_NO_FATAL_FAILURE(RelancerControleur());
  const std::string nouvelle = EmpreinteControleur();
  ASSERT_NE(nouvelle, premiere);
  const std::optional<TElementEcran> page = PageDisant(KCertificatChange);
  ASSERT_TRUE(page) << Console().Ecran();
  EXPECT_TRUE(DitEmpreinte(page->Texte, "Empreinte SHA-256 présentée :", nouvelle)) << page->Texte;
  Etape("certificat-change-refuse");

  const std::optional<TElementEcran> lien = LienDeLaPage(true);
  ASSERT_TRUE(lien) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*lien));
  ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Fiche != "TFormePrincipaleAdminServeur" && E.Fiche != "bulle" &&
           DitEmpreinte(E.Texte, "Empreinte SHA-256 présentée :", nouvelle) &&
           DitEmpreinte(E.Texte, "Empreinte SHA-256 de confiance :", premiere);
  }, 10000)) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus().rfind("Confirmation - ", 0) == 0; }, 10000))
      << Ecran().FenetreFocus();
  Etape("nouveau-certificat-demande");
  // Enter answers "Non" there: nothing trusted.
  ASSERT_TRUE(Ecran().Touches("Return"));
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return EmpreinteRetenue() == SansDeuxPoints(premiere); }, 10000))
      << ReglagesConsole();
}

} // namespace QuorlinTest::TourneeReseauCertificatTest
