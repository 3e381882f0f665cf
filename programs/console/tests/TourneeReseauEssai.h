// The console's tour on a network of two machines: the controller on
// one side, the X server, its input and every console on the other.  The
// controller announces itself on IPv4 and opens its remote administration
// on the administration port to the consoles' side of the link.
#pragma once

#include "programs/console/tests/ReseauEssai.h"
#include "programs/console/tests/TourneeEssai.h"

#include <gtest/gtest.h>

#include <regex>

namespace QuorlinTest {

class TTourneeReseauEssai : public TTourneeEssai {
protected:
  using TCote = TReseauEssai::TCote;

  // A network failure as an administrator reads it: its cause said once, in
  // words, without the system's call names or error numbers.
  static bool SansCodeSysteme(const std::string& ATexte) {
    for (const char* interne : {"0x", "(ReadFile", "(WriteFile", "(erreur ", "(Erreur de ", "WSA"})
      if (ATexte.find(interne) != std::string::npos) return false;
    return true;
  }

  void SetUp() override {
    const std::string erreur = FReseau.Creer();
    ASSERT_EQ(erreur, "") << "the test's network of two machines could not be made";
    // The test's own thread on the console's machine: the X server, its
    // input and every console run there; the controller and the calls of
    // its site on the other (an X server's socket is not reached from
    // another network namespace but through /tmp/.X11-unix, which other
    // X servers of the machine may take over).
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
    TTourneeEssai::SetUp();
  }
  void PreparerControleur() override {
    ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
    ASSERT_NO_FATAL_FAILURE(TTourneeEssai::PreparerControleur());
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
    // Started again now that its super-administrator exists: it opens to
    // the network and announces itself.  Before the first console starts:
    // the restart would cut its first link, on a loaded machine just as it
    // asks for the login, and the tour would find the box that says so.
    ASSERT_NO_FATAL_FAILURE(RelancerControleur());
  }
  // The controller stopped and started again on its machine.
  void RelancerControleur() {
    ASSERT_EQ(::kill(FControleur.Pid, SIGTERM), 0);
    ASSERT_EQ(ControleurEssai::TBancControleur::AttendreFin(FControleur), 0) << FControleur.Texte();
    Banc.OublierNotifications();
    ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
    FControleur = Banc.Lancer({"-svc"});
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
    ASSERT_TRUE(Banc.AttendreNotification("READY=1", 120000, FControleur.Pid)) << FControleur.Texte();
  }
  void TearDown() override {
    TTourneeEssai::TearDown();
    if (HasFailure())
      std::printf("--- Xvfb ---\n%s\n--- openbox ---\n%s\n", Pairs::Lire(Banc.Racine() / "ecran" / "xvfb.txt").c_str(),
                  Pairs::Lire(Banc.Racine() / "ecran" / "openbox.txt").c_str());
    FReseau.Revenir();
  }
  // Its announcement on both families, as a controller's own settings
  // have it (the IPv4 group joined); its remote administration on the
  // administration port, open to the consoles' side of the link.
  void ReglerControleur(std::string& AReglages) override {
    AReglages = std::regex_replace(AReglages, std::regex("<EcouterIpV4>false</EcouterIpV4>"),
                                   "<EcouterIpV4>true</EcouterIpV4>");
    AReglages = std::regex_replace(AReglages, std::regex("<EcouterIpV6>false</EcouterIpV6>"),
                                   "<EcouterIpV6>true</EcouterIpV6>");
    AReglages = std::regex_replace(
        AReglages, std::regex("<PARAMETRESADMINISTRATIONADISTANCE[^>]*>[\\s\\S]*</PARAMETRESADMINISTRATIONADISTANCE>"), "");
    const std::string reseau = FReseau.Adresse(TCote::Console).substr(0, FReseau.Adresse(TCote::Console).rfind('.'));
    const size_t fin = AReglages.rfind("</ROOT>");
    ASSERT_NE(fin, std::string::npos) << AReglages;
    AReglages.insert(fin, "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM></NOM><DESCRIPTIF></DESCRIPTIF>"
                          "<TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>0.0.0.0</ADRESSEECOUTE><PORTTCP>" +
                              std::to_string(KPortAdministration) + "</PORTTCP><ADRESSESAUTORISEES>" + reseau +
                              ".0/24</ADRESSESAUTORISEES></PARAMETRESADMINISTRATIONADISTANCE>");
  }
  static constexpr int KPortAdministration = 8295;
  // The SHA-256 thumbprint of the certificate the controller presents,
  // as the console shows it ("AB:CD:…").
  std::string EmpreinteControleur() {
    const auto [statut, sortie] = ExecuterCommande("openssl x509 -noout -fingerprint -sha256 -in " +
                                                   MotShell(FDonnees + "/CertificatAdministrationADistance.pem"));
    if (statut != 0 || sortie.find('=') == std::string::npos) return "";
    const std::string empreinte = sortie.substr(sortie.find('=') + 1);
    return empreinte.substr(0, empreinte.find_first_of("\r\n"));
  }

  // The title of the console's main window as the window manager shows
  // it ("" when none is found).
  std::string TitreFenetrePrincipale() {
    const std::string fenetres =
        Ecran().Executer("xdotool search --onlyvisible --name '^Administration Contrôleur'").second;
    const std::string fenetre = fenetres.substr(0, fenetres.find('\n'));
    if (fenetre.empty()) return "";
    std::string titre = Ecran().Executer("xdotool getwindowname " + fenetre).second;
    while (!titre.empty() && (titre.back() == '\n' || titre.back() == '\r')) titre.pop_back();
    return titre;
  }

  // What the console's settings files say (its list of controllers
  // among them).
  std::string ReglagesConsole() {
    std::string tout;
    std::error_code e;
    for (fs::recursive_directory_iterator d(RacineConsole(), e), fin; !e && d != fin; d.increment(e))
      if (d->is_regular_file(e) && d->path().extension() == ".xcfg" &&
          d->path().filename().string().find("Admin") != std::string::npos)
        tout += Pairs::Lire(d->path());
    return tout;
  }

  // "Ajouter un serveur..." by hand: the controller's address, the
  // administration port and a designation; the entry made.
  void AjouterParAdresse(const std::string& ADesignation = "Lycee distant") {
    ASSERT_NO_FATAL_FAILURE(CommandeDuMenu("Fichier", {"Ajouter un serveur..."}));
    const std::optional<TElementEcran> hote = AttendreControle("TFicheSaisieConnexionClient", "EditNomDHote");
    ASSERT_TRUE(hote) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*hote));
    ASSERT_TRUE(Ecran().Taper(FReseau.Adresse(TCote::Controleur)));
    const std::optional<TElementEcran> port = AttendreControle("TFicheSaisieConnexionClient", "EditPort");
    ASSERT_TRUE(port) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*port));
    ASSERT_TRUE(Ecran().Touches("ctrl+a BackSpace"));
    ASSERT_TRUE(Ecran().Taper(std::to_string(KPortAdministration)));
    const std::optional<TElementEcran> designation = AttendreControle("TFicheSaisieConnexionClient", "EditDescription");
    ASSERT_TRUE(designation) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*designation));
    ASSERT_TRUE(Ecran().Taper(ADesignation));
    Etape("adresse-et-port-d-administration");
    ASSERT_NO_FATAL_FAILURE(ValiderLaConnexion());
    Etape("controleur-ajoute");
  }
  // Whether ATexte gives, after ALibelle, the thumbprint AEmpreinte whole,
  // whatever the lines it is laid on (a message box shows 16 pairs a line).
  static bool DitEmpreinte(const std::string& ATexte, const std::string& ALibelle, const std::string& AEmpreinte) {
    const auto sansBlancs = [](std::string A) {
      std::erase_if(A, [](char C) { return C == ' ' || C == '\n'; });
      return A;
    };
    return sansBlancs(ATexte).find(sansBlancs(ALibelle) + AEmpreinte) != std::string::npos;
  }
  // The first contact's question, naming AEmpreinte, answered yes (once
  // AAvantReponse has looked at what stands before the answer).
  void FaireConfianceAuCertificat(const std::string& AEmpreinte, const std::function<void()>& AAvantReponse = {}) {
    const auto question = [&](const TElementEcran& E) {
      return DitEmpreinte(E.Texte, "Empreinte SHA-256 :", AEmpreinte);
    };
    ASSERT_TRUE(Attendre(question, 60000)) << AEmpreinte << "\n" << Console().Ecran() << Console().Sortie();
    // Pictured once the window manager has given it the keyboard (mapped
    // and drawn), where the Enter below goes.
    ASSERT_TRUE(TEcranXEssai::Attendre([&] { return Ecran().FenetreFocus().rfind("Confirmation - ", 0) == 0; }, 10000))
        << Ecran().FenetreFocus();
    Etape("empreinte-du-certificat");
    if (AAvantReponse) AAvantReponse();
    // Enter answers "Non" (the thumbprint is to be checked first): "Oui"
    // is clicked.
    const std::optional<TElementEcran> texte = Attendre(question, 10000);
    ASSERT_TRUE(texte) << Console().Ecran();
    const std::optional<TElementEcran> oui =
        Attendre([&](const TElementEcran& E) { return E.Fiche == texte->Fiche && E.Texte == "&Oui"; }, 10000);
    ASSERT_TRUE(oui) << Console().Ecran();
    ASSERT_TRUE(Cliquer(*oui));
  }
  // A remote console, the controller added by address and trusted, the
  // administrator logged in over TLS (once AAvantConnexion has done what it
  // does in the login box first shown).
  void ConnecterADistance(const std::function<void()>& AAvantConnexion = {}) {
    const std::string empreinte = EmpreinteControleur();
    ASSERT_EQ(empreinte.size(), 32u * 3 - 1) << empreinte;
    ASSERT_NO_FATAL_FAILURE(FaireConsoleADistance());
    ASSERT_NO_FATAL_FAILURE(AjouterParAdresse());
    ASSERT_NO_FATAL_FAILURE(FaireConfianceAuCertificat(empreinte));
    if (AAvantConnexion) ASSERT_NO_FATAL_FAILURE(AAvantConnexion());
    ASSERT_NO_FATAL_FAILURE(SeConnecter());
    ASSERT_TRUE(AttendreEtat("\" déverrouillée")) << Etat();
  }

  // The controller's labels' window, from its entry's menu in the side
  // bar: its description field, once it shows.
  std::optional<TElementEcran> OuvrirLibelles() {
    const std::optional<TElementEcran> entree =
        Attendre([](const TElementEcran& E) { return E.Texte == "Lycee distant"; }, 10000);
    if (!entree || !Ecran().Cliquer(entree->CentreX(), entree->CentreY(), 3)) return std::nullopt;
    CliquerLignes({"Modifier les libellés..."});
    if (HasFatalFailure()) return std::nullopt;
    return AttendreControle("TFicheSaisieLibellesServeurAdministre", "EditDescription", 30000);
  }

  // AAction run on the controller's machine (the calls of its site made
  // from there), then back on the console's.
  void SurLeControleur(const std::function<void()>& AAction) {
    ASSERT_TRUE(FReseau.Entrer(TCote::Controleur));
    AAction();
    ASSERT_TRUE(FReseau.Entrer(TCote::Console));
  }

  TReseauEssai FReseau;
};

} // namespace QuorlinTest
