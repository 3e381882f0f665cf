// The running controller's administration site driven by real peers: zeep
// reads every WSDL and calls through the gate with and without an
// administrator's session, headless Chromium loads the console's page, and
// Node's smtp-server receives the mails the site has the controller send.
// Each test starts its own controller under HTTPS with a certificate of a
// test authority that the controller's machine trusts.
#include "communication/tests/OutilsTcp.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

using namespace Quorlin;
using namespace ControleurEssai;
namespace Pairs = QuorlinTest::Pairs;

namespace SiteAdministrationPairsControleurTest {

namespace {

constexpr const char16_t* KAdministrateur = u"admin";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";
// The child that keeps a data server connected meets its parent through
// files of this folder.
constexpr char KVarRendezVous[] = "QUORLIN_ESSAI_RENDEZVOUS";
constexpr char KVarPortTcp[] = "QUORLIN_ESSAI_PORT_TCP";

fs::path Sources() { return fs::path(QUORLIN_SOURCES); }

using SiteControleurEssai::Executer;
using SiteControleurEssai::TSortie;

// Occurrences of a text in a file.
size_t Occurrences(const fs::path& AFichier, const std::string& ATexte) {
  const std::string contenu = LireFichierBanc(AFichier);
  size_t n = 0;
  for (size_t p = contenu.find(ATexte); p != std::string::npos; p = contenu.find(ATexte, p + ATexte.size())) ++n;
  return n;
}

std::string Hist(const std::string& AMessage) {
  return "<CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>" + AMessage + "</MESSAGE>";
}

std::string Joindre(const std::vector<std::string>& ATextes) {
  std::string r;
  for (const std::string& t : ATextes) r += (r.empty() ? "" : " ") + t;
  return r;
}

} // namespace

// A controller listening on TCP and publishing its administration site over
// HTTPS, and the session of the first super-administrator the hosting
// operator gave it.
class SiteAdministrationPairs : public testing::Test {
protected:
  void SetUp() override {
    // The first run makes the base.
    ASSERT_TRUE(FSite.PreparerApresPremierDemarrage(FBanc, FExecution, FTravail));
    const std::string parametres = LireFichierBanc(Parametres());
    const size_t port = parametres.find("<PortTCP>");
    ASSERT_NE(port, std::string::npos) << parametres;
    FPortTcp = static_cast<uint16_t>(std::stoi(parametres.substr(port + 9)));
    // The profiles service merges a file of the import folder.
    fs::create_directories(FTravail / "Import");
    fs::copy_file(FTravail / "Ruvuvere.profils", FTravail / "Import" / "copie.profils");
    ASSERT_EQ(Executer({"/usr/bin/python3", "-c", "import zeep"}).Statut, 0)
        << "python3-zeep is missing: install the Debian package python3-zeep (scripts/setup.sh)";
    ASSERT_TRUE(FSite.Demarrer(FBanc, FExecution));
    // The hosting operator gives the base its first super-administrator.
    SiteControleurEssai::TReponseCurl reponse;
    FSession = FSite.SessionPremierSuperAdministrateur(U8(KAdministrateur), U8(KMotDePasse), &reponse);
    ASSERT_FALSE(FSession.empty()) << reponse.Corps << FExecution.Texte();
  }
  void TearDown() override {
    if (FExecution.Pid > 0 && !TBancControleur::Termine(FExecution.Pid)) {
      EXPECT_TRUE(ArreterControleurProprement(FExecution));
    }
  }

  // Until its first super-administrator the controller stayed out of
  // service: put in service, it listens on its TCP port.
  void MettreEnService() {
    const TSortie s = Zeep("en-service");
    ASSERT_TRUE(s.Contient("en-service True")) << s.Texte;
    ASSERT_TRUE(AttendreTexteFichier(JournalOperations(), Hist("Mise en service du contrôleur")))
        << LireFichierBanc(JournalOperations());
    ASSERT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(FPortTcp));
  }

  std::string Base() const {
    const std::string url = FSite.Url();
    return url.substr(0, url.size() - 1);
  }
  fs::path JournalOperations() const { return FBanc.Chercher("JournalOperations.xml"); }
  fs::path Parametres() const { return FTravail / "RoduruzivaVN.xcfg"; }
  fs::path Pki() const { return FSite.Autorite().parent_path(); }

  // A part of the zeep driver in the administrator's session.
  TSortie Zeep(const std::string& APartie, const std::vector<std::string>& AArguments = {}) {
    // Debian's python, where python3-zeep is installed.
    std::vector<std::string> a{"/usr/bin/python3",
                               (Sources() / "programs/controller/tests/data/zeep_site_controleur.py").string(), Base(),
                               FSite.Autorite().string(), FSession, APartie};
    a.insert(a.end(), AArguments.begin(), AArguments.end());
    return Executer(a);
  }

  TBancControleur FBanc;
  fs::path FTravail;
  TExecution FExecution;
  SiteControleurEssai::TSiteControleurEssai FSite;
  uint16_t FPortTcp = 0;
  std::string FSession;
};

// All 22 descriptions read by zeep with their addresses and actions; one
// operation of each of the 21 services answered; the monitoring, a SAML
// set's settings and the outbox base answer through the site.
TEST_F(SiteAdministrationPairs, LesWsdlSeLisentEtChaqueServiceRepond) {
  const std::vector<std::string> wsdl{
      "AdminRoduruziva", "GestionStatistiques", "GestionProfilsUtilisateurs", "Debogage", "UrlTelechargement",
      "SurveillanceRoduruzivaVN", "GestionWsFed", "GestionSaml", "ParametresAdministrationDistanceTcp", "BaseBBEE",
      "GestionCAS", "GestionUtilisateurs", "ParametresMiseAJourAutomatique", "PublicationRoduruziva",
      "GestionDelegationsAuthentification", "ClientsHttp", "ActivationFonctionnalite", "GestionCertificats",
      "ParametresSecurite", "InfosServeurs", "APropos", "ParametresMessagerie"};
  TSortie s = Zeep("wsdl", wsdl);
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  for (const std::string& nom : wsdl) EXPECT_TRUE(s.Contient("wsdl " + nom + " ok")) << nom << "\n" << s.Texte;
  const std::vector<std::string> appels = s.Lignes({"appel "});
  EXPECT_EQ(appels.size(), 21u) << s.Texte;
  for (const std::string& l : appels) EXPECT_EQ(l.substr(l.size() - 3), " ok") << l;

  s = Zeep("infos");
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("informations <VERSION <TAILLEPROCESSUS")) << s.Texte;
  EXPECT_TRUE(s.Contient("saml https://idp.lycee.example/metadata")) << s.Texte;
  EXPECT_EQ(s.Lignes({"bbee chargee="}).size(), 1u) << s.Texte;
}

// Without a session the gate refuses every operation but the anonymous
// ones of the download addresses, the version and the hosting console's
// logins (the two that create the first super-administrator refuse anyone
// once the base has one); an administrator's session goes through
// everywhere, where only those two and the user base's own check of a
// secondary server it does not know refuse it.
TEST_F(SiteAdministrationPairs, LaMatriceDesAutorisations) {
  const TSortie s = Zeep("matrice");
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("anonymes " +
                         Joindre({"APropos.GetInfosVersion", "GestionUtilisateurs.CreerSessionPourResponsableHebergement",
                                  "GestionUtilisateurs.DemandeGenerationMotDePasseTelechargementCertificat",
                                  "GestionUtilisateurs.GetConnexionAdministrateurServeurAutorisee",
                                  "GestionUtilisateurs.GetConnexionExterneAutorisee",
                                  "GestionUtilisateurs.NecessiteCreationPremierSuperAdministrateur",
                                  "GestionUtilisateurs.PersonnaliserMotDePasseEtCreerSessionPourAdministrateur",
                                  "GestionUtilisateurs.VerifierAccesUrlConsoleHebergement",
                                  "GestionUtilisateurs.VerifierAccesUrlConsoleHebergementEtCreerSessionPourAdministrateur",
                                  "GestionUtilisateurs.VerifierAutorisationTelechargementCertificatAdministrateur",
                                  "UrlTelechargement.GetURLInstallClient",
                                  "UrlTelechargement.GetURLInstallClientPreConfigure"})))
      << s.Texte;
  EXPECT_TRUE(s.Contient("refus-admin " + Joindre({"GestionUtilisateurs.CreerPremierSuperAdministrateur",
                                                   "GestionUtilisateurs.CreerSessionPourCreationPremierSuperAdministrateur",
                                                   "InfosServeurs.SupprimerServeurSecondaire"})))
      << s.Texte;
  // Every operation of the 21 services was called.
  EXPECT_TRUE(s.Contient("operations 225")) << s.Texte;
}

// Two halves of a block of one kind are kept as the whole block; a block
// of 33 bits is refused with the block message; clearing the blacklist
// journals exactly one line.
TEST_F(SiteAdministrationPairs, LaSecuriteParLeSite) {
  TSortie s = Zeep("securite");
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("blocs 10.0.0.0/24:GSCS_AdresseRelais")) << s.Texte;
  EXPECT_TRUE(s.Contient("bloc-33 faute \"192.168.0.0/33\" n'est pas un bloc d'adresses IP valide.")) << s.Texte;
  const fs::path journal = JournalOperations();
  const size_t hist = Occurrences(journal, "<CATEGORIE>HIST</CATEGORIE>");
  s = Zeep("effacer");
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("effacer acceptee")) << s.Texte;
  ASSERT_TRUE(AttendreTexteFichier(journal, Hist("Déblocage des IP suspendues"))) << LireFichierBanc(journal);
  EXPECT_EQ(Occurrences(journal, "<CATEGORIE>HIST</CATEGORIE>"), hist + 1) << LireFichierBanc(journal);
  EXPECT_EQ(Occurrences(journal, Hist("Déblocage des IP suspendues")), 1u);
}

// The mail settings come back whole but for the password, which a second
// setting without one keeps: the test against smtp-server, which asks for
// it, succeeds with a trace; the users' connection mail reaches it.
TEST_F(SiteAdministrationPairs, LaMessagerieVersSmtpServer) {
  // Signed by the authority the controller's machine trusts.
  Pairs::TAutoriteEssai(Pki(), "ca", false).Signer("smtp", "127.0.0.1");
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(Pki(), false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  TSortie s = Zeep("messagerie", {std::to_string(smtp.Port())});
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("lu MotDePasse motdepasse=''")) << s.Texte;
  EXPECT_TRUE(s.Contient("relu aucune")) << s.Texte;
  EXPECT_TRUE(s.Contient("tester True")) << s.Texte;
  EXPECT_EQ(s.Lignes({"trace vide"}).size(), 0u) << s.Texte;
  // Nothing but the test reached the server.
  EXPECT_TRUE(smtp.Enveloppes().empty());
  // The password is stored, never in clear.
  for (const fs::directory_entry& f : fs::recursive_directory_iterator(FBanc.Etat()))
    if (f.is_regular_file()) { EXPECT_EQ(LireFichierBanc(f.path()).find("mdp-Éé9"), std::string::npos) << f.path(); }

  s = Zeep("courriels");
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"resultat echec=False"}).size(), 1u) << s.Texte;
  const std::vector<std::string> enveloppes = smtp.Enveloppes();
  ASSERT_EQ(enveloppes.size(), 1u) << s.Texte;
  EXPECT_NE(enveloppes[0].find("durand@lycee.example"), std::string::npos) << enveloppes[0];
  EXPECT_NE(enveloppes[0].find("vie@lycee.example"), std::string::npos) << enveloppes[0];
  EXPECT_NE(smtp.Courriers()[0].find("p.durand"), std::string::npos) << smtp.Courriers()[0];
}

// An SMTP server whose certificate no authority of the machine vouches for:
// the test of the settings fails and says why in French, not in OpenSSL's
// English; nothing reaches the server.
TEST_F(SiteAdministrationPairs, LaMessagerieVersUnCertificatSansAutoriteDeConfiance) {
  const fs::path dossier = Pki() / "inconnue";
  fs::create_directories(dossier);
  Pairs::TAutoriteEssai(dossier, "inconnue").Signer("smtp", "127.0.0.1");
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(dossier, false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  const TSortie s = Zeep("messagerie", {std::to_string(smtp.Port())});
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("tester False")) << s.Texte;
  const std::string trace = s.Ligne("trace-texte");
  EXPECT_NE(trace.find("le certificat du correspondant n'est garanti par aucune autorité de confiance de cette machine"),
            std::string::npos)
      << s.Texte;
  EXPECT_EQ(trace.find("verify failed"), std::string::npos) << trace;
  EXPECT_TRUE(smtp.Enveloppes().empty());
}

// A change of the TCP port while in service takes the controller out of
// service and back once, on the new port; the rich clients' external
// address is written in its settings' order and served to them.
TEST_F(SiteAdministrationPairs, LaPublicationParLeSite) {
  const fs::path journal = JournalOperations();
  const std::string arret = Hist("Arrêt de la mise en service du contrôleur");
  const std::string miseEnService = Hist("Mise en service du contrôleur");
  ASSERT_NO_FATAL_FAILURE(MettreEnService());
  const size_t arrets = Occurrences(journal, arret), misesEnService = Occurrences(journal, miseEnService);
  const uint16_t nouveau = ConsoleLoginEssai::PortLibreLogin();
  const TSortie s = Zeep("publication", {std::to_string(nouveau)});
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Contient("parametres True True " + std::to_string(nouveau))) << s.Texte;
  EXPECT_EQ(s.Lignes({"en-service True"}).size(), 2u) << s.Texte;
  EXPECT_EQ(Occurrences(journal, arret), arrets + 1) << LireFichierBanc(journal);
  EXPECT_EQ(Occurrences(journal, miseEnService), misesEnService + 1) << LireFichierBanc(journal);
  EXPECT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(nouveau));
  EXPECT_FALSE(QuorlinTest::ConnexionBoucleLocaleAcceptee(FPortTcp));

  const std::string parametres = LireFichierBanc(Parametres());
  const size_t section = parametres.find("<PARAMETRESCONNEXIONCLIENTRICHE VERSION=\"1\">");
  ASSERT_NE(section, std::string::npos) << parametres;
  const size_t designation = parametres.find("<DESIGNATION>Lycée Varnelle</DESIGNATION>", section);
  const size_t adresse = parametres.find("<ADRESSEEXTERNE>ent.lycee.example</ADRESSEEXTERNE>", section);
  const size_t port = parametres.find("<PORTEXTERNE>4430</PORTEXTERNE>", section);
  const size_t fin = parametres.find("</PARAMETRESCONNEXIONCLIENTRICHE>", section);
  EXPECT_TRUE(designation < adresse && adresse < port && port < fin) << parametres.substr(section);
  // Handed to the rich clients from then on.
  EXPECT_EQ(FSite.Requete("ParamClient.pchp").Corps, "Roduruziva=ent.lycee.example:4430");
}

// A data server connected: the stop that checks clients is refused with
// the declared fault, and the controller stays in service.
TEST_F(SiteAdministrationPairs, LArretEstRefuseAvecUnServeurConnecte) {
  ASSERT_NO_FATAL_FAILURE(MettreEnService());
  Pairs::TDossier rendezVous("rendez-vous");
  FILE* enfant = DemarrerTestEnfant("SiteAdministrationPairsEnfant.DISABLED_ServeurDeDonneesConnecte",
                                    std::string(KVarRendezVous) + "='" + rendezVous.Chemin().string() + "' " +
                                        KVarPortTcp + "=" + std::to_string(FPortTcp));
  const bool connecte = AttendreTexteFichier(rendezVous.Chemin() / "connecte", "oui", 60000);
  TSortie s;
  if (connecte) s = Zeep("arret");
  Pairs::Ecrire(rendezVous.Chemin() / "fin", "oui");
  TerminerTestEnfant(enfant);
  ASSERT_TRUE(connecte);
  ASSERT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"arret faute REDesactivationImpossibleClientsConnectes Un Serveur Varnelle est connecté."}).size(),
            1u)
      << s.Texte;
  EXPECT_TRUE(s.Contient("en-service True")) << s.Texte;
}

TEST(SiteAdministrationPairsEnfant, DISABLED_ServeurDeDonneesConnecte) {
  using namespace ConsoleLoginEssai;
  const fs::path rendezVous = VariableEnfant(KVarRendezVous);
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TPairControleurEssai serveur(attente.Get(), static_cast<uint16_t>(std::stoi(VariableEnfant(KVarPortTcp))),
                               TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_TRUE(serveur.Connecter());
  TRef<IServiceLoginQuorlin> login = serveur.Service<IServiceLoginQuorlin>();
  ASSERT_TRUE(login);
  const TResultatLoginEssai r =
      LoguerEssai(serveur, login.Get(), KAdministrateur, KMotDePasse, TypeGenreApplicationQuorlin::GAQ_ServeurDonnees);
  ASSERT_EQ(r.Resultat, TypeResultatReponseLogin::RRL_LoginOk);
  Pairs::Ecrire(rendezVous / "connecte", "oui");
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return fs::exists(rendezVous / "fin"); }, 120000));
  EXPECT_TRUE(serveur.Connecte());
}

// The console's page in headless Chromium: served, titled, and without an
// error in the console, a failed request or a refused one (the page names
// its icon, so the browser asks nothing of the host's root).
TEST_F(SiteAdministrationPairs, LaConsoleSeChargeDansChromium) {
  const std::string node = Pairs::ProgrammeRequis("node", "nodejs");
  ASSERT_TRUE(fs::exists("/usr/bin/chromium")) << "chromium is missing: install the Debian package chromium";
  ASSERT_TRUE(fs::exists(Sources() / "tests/peers/node_modules/playwright-core"))
      << "playwright-core is missing: run scripts/setup.sh (npm ci in tests/peers)";
  const TSortie s = Executer(
      {node, (Sources() / "tests/peers/console-chromium.js").string(), FSite.Url("index.html"), FSite.Autorite().string()});
  ASSERT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("statut 200")) << s.Texte;
  EXPECT_TRUE(s.Contient("titre Console d'administration du contrôleur Varnelle")) << s.Texte;
  EXPECT_EQ(s.Lignes({"erreur-", "echec", "statut-requete"}), std::vector<std::string>{}) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
}

} // namespace SiteAdministrationPairsControleurTest
