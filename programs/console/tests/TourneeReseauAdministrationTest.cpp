// Remote administration switched on from the page of the controller's own
// machine, across a network of two machines.  The console of the
// controller's machine (it reaches the controller through the machine's
// local socket) allows remote administration and names the blocks of
// addresses that may connect; a console on the other machine, with folders
// of its own, is refused while its address lies outside them, gets in by
// itself once they hold it, and is shut out again when remote
// administration is switched off.  Both consoles stand side by side on one
// X screen.
#include "programs/console/tests/TourneeReseauEssai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <regex>

namespace QuorlinTest::TourneeReseauAdministrationTest {

using namespace ControleurEssai;
using TCote = TReseauEssai::TCote;

class TourneeReseauAdministration : public TTourneeReseauEssai {
protected:
  void SetUp() override {
    TTourneeReseauEssai::SetUp();
    if (HasFatalFailure()) return;
    // A console whose login box is open while its controller restarts
    // keeps its former link until the box closes: the machine's console
    // is started again beside the controller as it now runs.
    ::kill(Console().Pid(), SIGTERM);
    Console().AttendreFin(60000);
    ASSERT_NO_FATAL_FAILURE(LancerConsole());
  }
  void TearDown() override {
    if (FAutreConsole) EXPECT_EQ(ImagesAbsentes(FAutreConsole->Sortie()), "");
    if (HasFailure() && FAutreConsole) std::printf("--- autre console ---\n%s\n", FAutreConsole->Sortie().c_str());
    TTourneeReseauEssai::TearDown();
  }
  // Room for both consoles' main windows side by side.
  std::string GeometrieEcran() const override { return "2400x1080x24"; }
  // The controller starts with no remote administration: its page
  // switches it on.
  void ReglerControleur(std::string& AReglages) override {
    TTourneeReseauEssai::ReglerControleur(AReglages);
    AReglages = std::regex_replace(
        AReglages, std::regex("<PARAMETRESADMINISTRATIONADISTANCE[^>]*>[\\s\\S]*</PARAMETRESADMINISTRATIONADISTANCE>"), "");
  }

  // A remote console started on the console's machine with folders of
  // its own, the machine's console left running; its main window moved
  // right of the other's.  The steps act on it until Basculer().
  void LancerConsoleDistante() {
    ASSERT_NO_FATAL_FAILURE(PlacerFenetre(0));
    FAutreConsole = std::move(FConsole);
    // No controller ever ran on that machine: its first start is remote.
    ASSERT_NO_FATAL_FAILURE(LancerConsole(&FAutreMachine));
    ASSERT_TRUE(TEcranXEssai::Attendre(
        [&] { return Ecran().FenetreFocus().find("Administration à distance") != std::string::npos; }, 120000))
        << Ecran().FenetreFocus() << FConsole->Sortie();
    ASSERT_NO_FATAL_FAILURE(PlacerFenetre(1260));
  }
  // The console's main window given the keyboard and moved to AX.
  void PlacerFenetre(int AX) {
    ASSERT_NO_FATAL_FAILURE(DonnerLeClavier());
    ASSERT_EQ(Ecran().Executer("xdotool getwindowfocus windowmove " + std::to_string(AX) + " 165").first, 0);
    ASSERT_TRUE(Attendre([&](const TElementEcran& E) {
      return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur" && E.X == AX;
    }, 10000)) << Console().Ecran();
  }
  // The steps on the other console, which gets the keyboard.
  void Basculer() {
    std::swap(FConsole, FAutreConsole);
    ASSERT_NO_FATAL_FAILURE(DonnerLeClavier());
  }
  // A click on the console's main window's title bar gives it the
  // keyboard (to the box it shows, if any).
  void DonnerLeClavier() {
    const std::optional<TElementEcran> principale = Attendre(
        [](const TElementEcran& E) { return E.Profondeur == 0 && E.Classe == "TFormePrincipaleAdminServeur"; });
    ASSERT_TRUE(principale) << Console().Ecran();
    ASSERT_TRUE(Ecran().Cliquer(principale->CentreX(), principale->Y - 10));
    std::string pid;
    ASSERT_TRUE(TEcranXEssai::Attendre([&] {
      pid = Ecran().Executer("xdotool getwindowfocus getwindowpid").second;
      return std::atoi(pid.c_str()) == Console().Pid();
    }, 10000)) << pid << " / " << Console().Pid() << "\n" << Ecran().FenetreFocus();
  }

  // What a command run on the controller's machine prints (its errors
  // too).
  std::string SurLeControleur(const std::string& ACommande) {
    if (!FReseau.Entrer(TCote::Controleur)) return "the controller's side cannot be entered";
    const std::string sortie = ExecuterCommande(ACommande + " 2>&1").second;
    FReseau.Entrer(TCote::Console);
    return sortie;
  }
  // The remote administration the controller keeps in its settings file.
  std::string SectionStockee() {
    const std::string reglages = Pairs::Lire(ValeurLigne(FControleur.Texte(), "Paramètres : "));
    std::smatch m;
    if (!std::regex_search(reglages, m, std::regex("<PARAMETRESADMINISTRATIONADISTANCE[^>]*>[\\s\\S]*"
                                                   "</PARAMETRESADMINISTRATIONADISTANCE>")))
      return "";
    return m[0];
  }
  // The thumbprint of the certificate the administration port presents to
  // a TLS client of that side ("" when the connection ends before the
  // handshake).
  std::string EmpreintePresentee(TCote ACote) {
    const std::string commande = "timeout 20 openssl s_client -connect " + FReseau.Adresse(TCote::Controleur) + ":" +
                                 std::to_string(KPortAdministration) +
                                 " </dev/null 2>/dev/null | openssl x509 -noout -fingerprint -sha256";
    const std::string sortie = ACote == TCote::Controleur ? SurLeControleur(commande)
                                                          : ExecuterCommande(commande + " 2>&1").second;
    const size_t egal = sortie.find("Fingerprint=");
    if (egal == std::string::npos) return "";
    const std::string empreinte = sortie.substr(egal + 12);
    return empreinte.substr(0, empreinte.find_first_of("\r\n"));
  }
  // A TCP connection from the console's machine to the administration
  // port is accepted.
  bool PortOuvertDepuisLaConsole() {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(KPortAdministration));
    ::inet_pton(AF_INET, FReseau.Adresse(TCote::Controleur).c_str(), &a.sin_addr);
    const bool ouvert = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    ::close(s);
    return ouvert;
  }
  // A block added through the page's IP range dialog: one address by
  // block, else a range; the list then shows ABlocAttendu.
  void AjouterPlage(const std::string& ADebut, const std::string& AFin, const std::string& ABlocAttendu) {
    const std::optional<TElementEcran> creation = Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFormePrincipaleAdminServeur" && E.Classe == "cellule" && E.Nom == "0,1";
    });
    ASSERT_TRUE(creation) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*creation));
    ASSERT_TRUE(AttendreFiche("TFicheAjoutePlageIP")) << Console().Ecran();
    const auto saisir = [&](const std::string& APanneau, const std::string& AAdresse) {
      std::optional<TElementEcran> panneau;
      ASSERT_TRUE(TEcranXEssai::Attendre([&] { return (panneau = Controle("TFicheAjoutePlageIP", APanneau)) && panneau->Actif; }))
          << APanneau << "\n" << Console().Ecran();
      ASSERT_TRUE(Cliquer(*panneau));
      ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Fiche == "TFicheAjoutePlageIP" && E.Focus; }, 10000));
      ASSERT_TRUE(Ecran().Taper(AAdresse));
      ASSERT_TRUE(Ecran().Touches("Return"));
      ASSERT_TRUE(Attendre([&](const TElementEcran& E) { return E.Nom == APanneau && E.Texte == AAdresse; }, 10000))
          << APanneau << " " << AAdresse << "\n" << Console().Ecran();
    };
    if (ADebut == AFin) {
      ASSERT_NO_FATAL_FAILURE(saisir("QLPanelEditIPDebut", ADebut));
    } else {
      const std::optional<TElementEcran> parPlage = AttendreControle("TFicheAjoutePlageIP", "irdbtnConfigPlage");
      ASSERT_TRUE(parPlage) << Console().Ecran();
      ASSERT_TRUE(Cliquer(*parPlage));
      ASSERT_NO_FATAL_FAILURE(saisir("QLPanelEditPlageDebut", ADebut));
      ASSERT_NO_FATAL_FAILURE(saisir("QLPanelEditPlageFin", AFin));
    }
    Etape("bloc-saisi");
    const std::optional<TElementEcran> valider = Attendre([](const TElementEcran& E) {
      return E.Fiche == "TFicheAjoutePlageIP" && E.Nom == "btnOk" && E.Actif;
    }, 10000);
    ASSERT_TRUE(valider) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*valider));
    ASSERT_TRUE(AttendreFiche("TFicheAjoutePlageIP", false, 10000)) << Console().Ecran();
    EXPECT_TRUE(AttendreCellule(ABlocAttendu, 10000)) << ABlocAttendu << "\n" << Console().Ecran();
  }
  // The remote console's page says the controller cannot be reached.
  // The unreachable page, once it shows (saying AMorceau).
  std::optional<TElementEcran> AttendreInaccessible(const std::string& AMorceau = {}, int ADelaiMs = 60000) {
    return Attendre([&](const TElementEcran& E) {
      return E.Classe == "TQLHTMLViewer" && E.Texte.find("Contrôleur injoignable") != std::string::npos &&
             E.Texte.find(AMorceau) != std::string::npos;
    }, ADelaiMs);
  }

  TBancControleur FAutreMachine;
  std::unique_ptr<TBancConsole> FAutreConsole;
};

TEST_F(TourneeReseauAdministration, LesBlocsAutorisesOuvrentEtFermentLaConsoleDistante) {
  const std::string controleur = FReseau.Adresse(TCote::Controleur);
  const std::string reseau = controleur.substr(0, controleur.rfind('.'));
  const auto refus = [](const TElementEcran& E) {
    return E.Texte.find("Impossible d'activer l'administration à distance") != std::string::npos ||
           E.Texte.find("Impossible de désactiver l'administration à distance") != std::string::npos;
  };

  // --- On the controller's machine: switched on, one block that leaves
  // the other machine out.
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat() << Console().Ecran();
  ASSERT_NO_FATAL_FAILURE(OuvrirPage("Administration à distance"));
  std::optional<TElementEcran> caseAutoriser = AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser");
  ASSERT_TRUE(caseAutoriser) << Console().Ecran();
  ASSERT_FALSE(caseAutoriser->Coche) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*caseAutoriser));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && E.Coche; })) << Console().Ecran();
  EXPECT_FALSE(Chercher(refus)) << Console().Ecran();
  const std::optional<TElementEcran> adresse = AttendreControle("TFormePrincipaleAdminServeur", "cbAdresseEcoute");
  ASSERT_TRUE(adresse);
  EXPECT_EQ(adresse->Texte, "Toutes les adresses IPv4");
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "LabelAucuneAdresseDefinie"; }, 10000))
      << Console().Ecran();
  Etape("administration-autorisee-sans-bloc");
  // On and kept; with no block nobody is let in, not even the
  // controller's own machine.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return SectionStockee().find("<TCPACTIF>true</TCPACTIF>") != std::string::npos; }, 10000))
      << SectionStockee();
  EXPECT_NE(SectionStockee().find("<PORTTCP>8295</PORTTCP>"), std::string::npos) << SectionStockee();
  EXPECT_TRUE(PortOuvertDepuisLaConsole());
  EXPECT_EQ(EmpreintePresentee(TCote::Controleur), "");

  ASSERT_NO_FATAL_FAILURE(AjouterPlage(controleur, controleur, controleur + "/32"));
  Etape("bloc-du-controleur-seul");
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    return SectionStockee().find("<ADRESSESAUTORISEES>" + controleur + "/32</ADRESSESAUTORISEES>") != std::string::npos;
  }, 10000)) << SectionStockee();
  // The controller's machine is let in, the other machine is not.
  const std::string empreinte = EmpreinteControleur();
  ASSERT_EQ(empreinte.size(), 32u * 3 - 1) << empreinte;
  EXPECT_EQ(EmpreintePresentee(TCote::Controleur), empreinte);
  EXPECT_EQ(EmpreintePresentee(TCote::Console), "");

  // --- On the other machine: refused, with the reasons to check.
  ASSERT_NO_FATAL_FAILURE(LancerConsoleDistante());
  ASSERT_NO_FATAL_FAILURE(AjouterParAdresse());
  const std::optional<TElementEcran> inaccessible = AttendreInaccessible();
  ASSERT_TRUE(inaccessible) << Console().Ecran();
  EXPECT_NE(inaccessible->Texte.find("que votre adresse IP est autorisée sur le serveur"), std::string::npos)
      << inaccessible->Texte;
  EXPECT_FALSE(Chercher([](const TElementEcran& E) { return E.Texte.find("Empreinte SHA-256") != std::string::npos; }))
      << Console().Ecran();
  // The page says the reason in words: the connection closed before TLS,
  // and the allowed blocks to check; the controller is not said off.
  EXPECT_TRUE(AttendreInaccessible("blocs d'adresses autorisés de son administration à distance", 30000))
      << Console().Ecran();
  // This desktop's address named: the one to find in the blocks; and that
  // the console tries again by itself, for the administrator who mends
  // the blocks.
  EXPECT_TRUE(AttendreInaccessible("l'adresse IP de ce poste (" + FReseau.Adresse(TCote::Console) +
                                   ") ne fait sans doute pas partie", 10000))
      << Console().Ecran();
  EXPECT_TRUE(AttendreInaccessible("toutes les 4 secondes : si vous venez de corriger les blocs du contrôleur, "
                                   "patientez.", 10000))
      << Console().Ecran();
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Contrôleur injoignable"; }, 10000))
      << Console().Ecran();
  Etape("console-hors-des-blocs-refusee");

  // --- The block widened on the controller's machine to the whole link:
  // the remote console gets in by itself.
  ASSERT_NO_FATAL_FAILURE(Basculer());
  ASSERT_NO_FATAL_FAILURE(AjouterPlage(reseau + ".0", reseau + ".255", reseau + ".0/24"));
  // Said under the list: which block the new one replaced; the list, filled
  // by then, no longer shows it.
  EXPECT_TRUE(Attendre([&](const TElementEcran& E) {
    return E.Nom == "LabelBlocsRemplaces" && E.Texte == "Le bloc " + controleur + "/32 est compris dans " + reseau +
                                                       ".0/24 : il est remplacé par celui-ci.";
  }, 10000)) << Console().Ecran();
  EXPECT_FALSE(AttendreCellule(controleur + "/32", 0)) << "the wider block holds the narrower one\n"
                                                       << Console().Ecran();
  Etape("bloc-du-reseau");
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    const std::string s = SectionStockee();
    return s.find("<ADRESSESAUTORISEES>" + reseau + ".0/24</ADRESSESAUTORISEES>") != std::string::npos &&
           s.find(controleur + "/32") == std::string::npos;
  }, 10000)) << SectionStockee();
  // Nothing done on the remote console meanwhile: its next attempt, within
  // its 4 s, finds the certificate to trust.  Its question is watched on
  // the X screen: reading the console's own screen would wake it, as a
  // click does.
  const auto elargi = std::chrono::steady_clock::now();
  std::swap(FConsole, FAutreConsole);
  ASSERT_TRUE(TEcranXEssai::Attendre([&] {
    return Ecran().Executer("xdotool search --onlyvisible --name '^Confirmation - '").first == 0;
  }, 10000)) << "no attempt within 10 s\n" << Console().Ecran();
  std::printf("[ tournée  ] bloc ajouté, lien repris après %lld ms\n",
              (long long)std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                                elargi).count());
  ASSERT_NO_FATAL_FAILURE(DonnerLeClavier());
  ASSERT_NO_FATAL_FAILURE(FaireConfianceAuCertificat(empreinte));
  ASSERT_NO_FATAL_FAILURE(SeConnecter());
  ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Texte == "Utilisateurs du réseau"; }));
  EXPECT_FALSE(Chercher([](const TElementEcran& E) {
    return E.Classe == "TGraphicOngletAS" && E.Texte == "Administration à distance";
  })) << "the page is the controller's own machine's only\n" << Console().Ecran();
  AttendrePageDesRuvuveres();
  Etape("console-distante-connectee");

  // --- Switched off on the controller's machine: the port closes, the
  // remote console is shut out.
  ASSERT_NO_FATAL_FAILURE(Basculer());
  caseAutoriser = AttendreControle("TFormePrincipaleAdminServeur", "chkAutoriser");
  ASSERT_TRUE(caseAutoriser) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*caseAutoriser));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && !E.Coche; })) << Console().Ecran();
  EXPECT_FALSE(Chercher(refus)) << Console().Ecran();
  Etape("administration-a-distance-coupee");
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !PortOuvertDepuisLaConsole(); }, 10000));
  EXPECT_EQ(SectionStockee().find("<TCPACTIF>"), std::string::npos) << SectionStockee();
  ASSERT_NO_FATAL_FAILURE(Basculer());
  // Nothing listens on the port any more: said so, with what to check.
  const std::optional<TElementEcran> coupee =
      AttendreInaccessible("refuse la connexion sur ce port : aucun programme n'y écoute. Le contrôleur est "
                           "peut-être arrêté ou son administration à distance désactivée", 30000);
  EXPECT_TRUE(coupee) << Console().Ecran();
  if (coupee) EXPECT_TRUE(SansCodeSysteme(coupee->Texte)) << coupee->Texte;
  if (coupee) EXPECT_NE(coupee->Texte.find("tente de nouveau la connexion toutes les 4 secondes"), std::string::npos)
      << coupee->Texte;
  Etape("console-distante-coupee");

  // --- "Valeurs par défaut" switches it off as the box does: the page
  // shows it off, and the port is closed with it.
  ASSERT_NO_FATAL_FAILURE(Basculer());
  ASSERT_TRUE(Cliquer(*caseAutoriser));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && E.Coche; })) << Console().Ecran();
  ASSERT_TRUE(TEcranXEssai::Attendre([&] { return PortOuvertDepuisLaConsole(); }, 10000));
  const std::optional<TElementEcran> parDefaut = Attendre([](const TElementEcran& E) {
    return E.Fiche == "TFormePrincipaleAdminServeur" && E.Nom == "btnDefaut" && E.Actif;
  }, 10000);
  ASSERT_TRUE(parDefaut) << Console().Ecran();
  // Its hint says what it resets, and what it keeps.
  EXPECT_TRUE(TEcranXEssai::Attendre([&] {
    if (!Ecran().Deplacer(parDefaut->X + parDefaut->L + 200, parDefaut->CentreY()) ||
        !Ecran().Deplacer(parDefaut->CentreX(), parDefaut->CentreY()))
      return false;
    const std::optional<TElementEcran> bulle = Attendre([](const TElementEcran& E) { return E.Fiche == "bulle"; }, 5000);
    return bulle && bulle->Texte.find("Désactive l'administration à distance et remet le port") != std::string::npos &&
           bulle->Texte.find("blocs d'adresses autorisés sont conservés") != std::string::npos;
  }, 30000)) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*parDefaut));
  // Asked first: the consoles of other machines lose the controller.
  const std::optional<TElementEcran> question = Attendre(BoiteDeMessage(
      "désactivent l'administration à distance et remettent son port à 8295 : les consoles qui administrent ce "
      "contrôleur depuis d'autres postes perdront leur accès"));
  ASSERT_TRUE(question) << Console().Ecran();
  Etape("valeurs-par-defaut-question");
  const std::optional<TElementEcran> oui =
      Attendre([&](const TElementEcran& E) { return E.Fiche == question->Fiche && E.Texte == "&Oui"; });
  ASSERT_TRUE(oui) << Console().Ecran();
  ASSERT_TRUE(Cliquer(*oui));
  ASSERT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && !E.Coche; })) << Console().Ecran();
  EXPECT_FALSE(Chercher(refus)) << Console().Ecran();
  // The button greys itself: the keyboard goes on from the box.
  EXPECT_TRUE(Attendre([](const TElementEcran& E) { return E.Nom == "chkAutoriser" && E.Focus; }))
      << Console().Ecran();
  Etape("valeurs-par-defaut");
  EXPECT_TRUE(TEcranXEssai::Attendre([&] { return !PortOuvertDepuisLaConsole(); }, 10000))
      << "the page shows remote administration off: the port no longer answers";
  EXPECT_EQ(SectionStockee().find("<TCPACTIF>"), std::string::npos) << SectionStockee();
}

} // namespace QuorlinTest::TourneeReseauAdministrationTest
