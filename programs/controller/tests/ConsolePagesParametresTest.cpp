// The console's settings pages through the running controller: the security
// page (password rules, level of control, address blocks, filtering of
// applications, connections) and the mail page against Node's smtp-server.
// What a page saved is read back through SOAP, and the mail settings entered
// in the page carry a user's connection mail to the server.
#include "communication/tests/OutilsTcp.h"
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "programs/controller/tests/ConsolePagesEssai.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

using namespace Quorlin;
using namespace ConsolePagesEssai;

namespace ConsolePagesParametresTest {

namespace {

// The whole answer's elements of a name, in order.
std::vector<std::string> ValeursSoap(const std::string& ACorps, const std::string& ANom) {
  std::vector<std::string> r;
  const std::regex e("<(?:[A-Za-z0-9_]+:)?" + ANom + "(?: [^>]*)?>([^<]*)</");
  for (std::sregex_iterator i(ACorps.begin(), ACorps.end(), e), fin; i != fin; ++i) r.push_back((*i)[1]);
  return r;
}

std::string Joindre(const std::vector<std::string>& ATextes) {
  std::string r;
  for (const std::string& t : ATextes) r += (r.empty() ? "" : " ") + t;
  return r;
}

size_t OccurrencesParametres(const std::string& ATexte, const std::string& AMotif) {
  size_t n = 0;
  for (size_t p = ATexte.find(AMotif); p != std::string::npos; p = ATexte.find(AMotif, p + AMotif.size())) ++n;
  return n;
}

} // namespace

class ConsolePagesParametres : public TConsolePagesEssai {
protected:
  fs::path Pki() { return Site().Autorite().parent_path(); }
};

// A policy and a block seeded by SOAP shown by the page; what the page
// changed is what the services then give: the rules (the identifier check,
// which has no box, kept), the highest level, the forbidden block added and
// kept across a change of mode and back, the privileged one removed, the
// filtering with the client's ban; the station that reached the controller
// in service listed among the connections; the release of the suspended
// addresses journalled once.
TEST_F(ConsolePagesParametres, LaSecurite) {
  ASSERT_EQ(Soap("GestionUtilisateurs", "SetOptionSaisieMotDePasse",
                 "<t:AGenreIndividuAuthentifiable>GIAU_Administratif</t:AGenreIndividuAuthentifiable>"
                 "<t:AOptionSaisieMotDePasse><t:TailleMinMotDePasse>12</t:TailleMinMotDePasse>"
                 "<t:Options>23</t:Options></t:AOptionSaisieMotDePasse>")
                .Statut,
            200);
  ASSERT_EQ(Soap("ParametresSecurite", "SetNiveauSecurite", "<t:ANiveauSecurite>3</t:ANiveauSecurite>").Statut, 200);
  ASSERT_EQ(Soap("ParametresSecurite", "AjouterBlocIpBlackListage",
                 "<t:ABlocIp>10.0.0.0/24</t:ABlocIp><t:AGenre>GSCS_AdressePrivilegiee</t:AGenre>")
                .Statut,
            200);
  // In service, the controller knows the station that just reached its
  // TCP port.
  ASSERT_EQ(Soap("PublicationRoduruziva", "MettreEnService").Statut, 200);
  const std::string reglages = LireFichierBanc(Etat().Travail / "RoduruzivaVN.xcfg");
  const size_t port = reglages.find("<PortTCP>");
  ASSERT_NE(port, std::string::npos) << reglages;
  ASSERT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(static_cast<uint16_t>(std::stoi(reglages.substr(port + 9)))));
  std::string postes;
  for (int i = 0; i < 100 && ValeurSoapEssai(postes, "IP").empty(); ++i) {
    postes = Soap("ParametresSecurite", "GetListePostesConnectes").Corps;
    if (ValeurSoapEssai(postes, "IP").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_EQ(ValeurSoapEssai(postes, "IP"), "127.0.0.1") << postes;
  const fs::path journal = Etat().Banc.Chercher("JournalOperations.xml");
  const std::string deblocage = "<MESSAGE>Déblocage des IP suspendues</MESSAGE>";
  const size_t deblocages = OccurrencesParametres(LireFichierBanc(journal), deblocage);

  const TSortie s = Scenario("securite", {"--taille=12", "--options=23", "--bloc=10.0.0.0/24", "--poste=127.0.0.1"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;

  const TReponseCurl regles = Soap("GestionUtilisateurs", "GetOptionSaisieMotDePasse");
  EXPECT_EQ(ValeurSoapEssai(regles.Corps, "TailleMinMotDePasse"), "14") << regles.Corps;
  // The four boxes and the identifier check.
  EXPECT_EQ(ValeurSoapEssai(regles.Corps, "Options"), "31") << regles.Corps;

  const TReponseCurl parametres = Soap("ParametresSecurite", "GetParametres");
  EXPECT_EQ(ValeurSoapEssai(parametres.Corps, "NiveauSecurite"), "4") << parametres.Corps;
  EXPECT_EQ(ValeurSoapEssai(parametres.Corps, "FiltrageDesApplications"), "true") << parametres.Corps;
  EXPECT_EQ(ValeurSoapEssai(parametres.Corps, "GererParInterdiction"), "true") << parametres.Corps;
  EXPECT_EQ(ValeurSoapEssai(parametres.Corps, "InterdictionApplication"), "8") << parametres.Corps;
  EXPECT_EQ(Joindre(ValeursSoap(parametres.Corps, "BlocIp")), "192.168.1.0/24") << parametres.Corps;
  EXPECT_EQ(Joindre(ValeursSoap(parametres.Corps, "Genre")), "GSCS_AdresseInterdite") << parametres.Corps;

  ASSERT_TRUE(AttendreTexteFichier(journal, deblocage)) << LireFichierBanc(journal);
  EXPECT_EQ(OccurrencesParametres(LireFichierBanc(journal), deblocage), deblocages + 1);
}

// Former settings seeded by SOAP; the page points them at smtp-server
// (STARTTLS, a login and password it checks) and tests them; SOAP reads
// back what it saved, the password kept though never shown; the test sent
// no mail, and a user's connection mail then reaches the server from the
// sender the page entered.
TEST_F(ConsolePagesParametres, LaMessagerie) {
  // Signed by the authority the controller's machine trusts.
  Pairs::TAutoriteEssai(Pki(), "ca", false).Signer("smtp", "127.0.0.1");
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(Pki(), false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  const std::string ancien = "Ancien-secret-0042";
  ASSERT_EQ(Soap("ParametresMessagerie", "SetParametresMessagerie",
                 "<t:AParametres><t:NomServeur>smtp.ancien.example</t:NomServeur><t:PortTcpServeur>25</t:PortTcpServeur>"
                 "<t:NomExpediteur>Ancien</t:NomExpediteur><t:AdresseExpediteur>ancien@lycee.example</t:AdresseExpediteur>"
                 "<t:AdresseReponse></t:AdresseReponse><t:ConserverUneCopie>false</t:ConserverUneCopie>"
                 "<t:AdresseDesCopies></t:AdresseDesCopies><t:TousEnCopieCachee>true</t:TousEnCopieCachee>"
                 "<t:AvecAuthentification>true</t:AvecAuthentification><t:Identifiant>ancien</t:Identifiant>"
                 "<t:MotDePasse>" + ancien + "</t:MotDePasse><t:TLSImplicite>false</t:TLSImplicite>"
                 "<t:SansChiffrement>false</t:SansChiffrement>"
                 "<t:AccepterAnciennesVersionsTLS>false</t:AccepterAnciennesVersionsTLS>"
                 "<t:TimeOut>10000</t:TimeOut></t:AParametres>")
                .Statut,
            200);

  const TSortie s = Scenario("messagerie", {"--port=" + std::to_string(smtp.Port()), "--identifiant=jean",
                                            "--motDePasseSmtp=mdp-Éé9", "--ancienMotDePasse=" + ancien});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;

  const TReponseCurl lu = Soap("ParametresMessagerie", "GetParametresMessagerie");
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "NomServeur"), "127.0.0.1") << lu.Corps;
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "PortTcpServeur"), std::to_string(smtp.Port())) << lu.Corps;
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "AdresseExpediteur"), "vie@lycee.example") << lu.Corps;
  // As typed: nothing rewritten.
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "NomExpediteur"), "Vie scolaire &amp; Collège d'Arc — 2ᵉ") << lu.Corps;
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "AdresseReponse"), "rep@lycee.example") << lu.Corps;
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "Identifiant"), "jean") << lu.Corps;
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "TimeOut"), "25000") << lu.Corps;
  EXPECT_EQ(ValeurSoapEssai(lu.Corps, "MotDePasse"), "") << lu.Corps;
  // The tests reached the server; no mail did.
  EXPECT_TRUE(smtp.Enveloppes().empty());

  // A teacher's connection mail, sent with the settings the page saved.
  const TReponseCurl cree = Soap("GestionUtilisateurs", "CreerUtilisateur",
                                 "<t:AIDConnexion>p.durand</t:AIDConnexion><t:ANom>Durand</t:ANom>"
                                 "<t:APrenom>Paul</t:APrenom><t:AFonctions><t:item>FU_Enseignant</t:item></t:AFonctions>");
  const std::string ident = ValeurSoapEssai(cree.Corps, "return");
  ASSERT_FALSE(ident.empty()) << cree.Corps;
  const std::string utilisateur = "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>";
  ASSERT_EQ(Soap("GestionUtilisateurs", "ModifierEmail", utilisateur + "<t:AEmail>durand@lycee.example</t:AEmail>").Statut,
            200);
  ASSERT_EQ(Soap("GestionUtilisateurs", "ModifierMotDePasse", utilisateur + "<t:AMotDePasse>Vx7-Kw9q-Lm3z</t:AMotDePasse>")
                .Statut,
            200);
  const TReponseCurl envoi = Soap("GestionUtilisateurs", "EnvoyerMailUtilisateurs",
                                  "<t:AIdentsUtilisateur><t:item>" + ident +
                                      "</t:item></t:AIdentsUtilisateur><t:AEnvoiMDP>true</t:AEnvoiMDP>");
  const std::string identifiantEnvoi = ValeurSoapEssai(envoi.Corps, "return");
  ASSERT_FALSE(identifiantEnvoi.empty()) << envoi.Corps;
  std::string resultat;
  for (int i = 0; i < 600 && ValeurSoapEssai(resultat, "AuMoinsUnEchec").empty(); ++i) {
    resultat = Soap("ParametresMessagerie", "RecupererResultatEnvoiEmail",
                    "<t:AIdentifiantEnvoiMail>" + identifiantEnvoi + "</t:AIdentifiantEnvoiMail>")
                   .Corps;
    if (ValeurSoapEssai(resultat, "AuMoinsUnEchec").empty()) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  EXPECT_EQ(ValeurSoapEssai(resultat, "AuMoinsUnEchec"), "false") << resultat;
  const std::vector<std::string> enveloppes = smtp.Enveloppes();
  ASSERT_EQ(enveloppes.size(), 1u) << resultat;
  EXPECT_NE(enveloppes[0].find("vie@lycee.example"), std::string::npos) << enveloppes[0];
  EXPECT_NE(enveloppes[0].find("durand@lycee.example"), std::string::npos) << enveloppes[0];
  EXPECT_NE(smtp.Courriers()[0].find("p.durand"), std::string::npos) << smtp.Courriers()[0];
  // Nowhere in clear on disk, neither the former password nor the new one.
  for (const fs::directory_entry& f : fs::recursive_directory_iterator(Etat().Banc.Etat()))
    if (f.is_regular_file()) {
      const std::string contenu = LireFichierBanc(f.path());
      EXPECT_EQ(contenu.find("mdp-Éé9"), std::string::npos) << f.path();
      EXPECT_EQ(contenu.find(ancien), std::string::npos) << f.path();
    }
}

// Settings without a login against a server that wants one: the test
// offers the server the sender as a sending would, so it fails there and
// the page says what to change; with the account's login it passes.  No
// mail leaves either way.
TEST_F(ConsolePagesParametres, LeTesteurVaAussiLoinQuUnEnvoi) {
  Pairs::TAutoriteEssai(Pki(), "ca", false).Signer("smtp", "127.0.0.1");
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(Pki(), false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  ASSERT_EQ(Soap("ParametresMessagerie", "SetParametresMessagerie",
                 "<t:AParametres><t:NomServeur>127.0.0.1</t:NomServeur><t:PortTcpServeur>" + std::to_string(smtp.Port()) +
                     "</t:PortTcpServeur><t:NomExpediteur>Vie scolaire</t:NomExpediteur>"
                     "<t:AdresseExpediteur>vie@lycee.example</t:AdresseExpediteur><t:AdresseReponse></t:AdresseReponse>"
                     "<t:ConserverUneCopie>false</t:ConserverUneCopie><t:AdresseDesCopies></t:AdresseDesCopies>"
                     "<t:TousEnCopieCachee>true</t:TousEnCopieCachee>"
                     "<t:AvecAuthentification>false</t:AvecAuthentification><t:Identifiant></t:Identifiant>"
                     "<t:MotDePasse></t:MotDePasse><t:TLSImplicite>false</t:TLSImplicite>"
                     "<t:SansChiffrement>false</t:SansChiffrement>"
                     "<t:AccepterAnciennesVersionsTLS>false</t:AccepterAnciennesVersionsTLS>"
                     "<t:TimeOut>10000</t:TimeOut></t:AParametres>")
                .Statut,
            200);
  const TSortie s = Scenario("messagerie-essai", {"--identifiant=jean", "--motDePasseSmtp=mdp-Éé9"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
  EXPECT_TRUE(smtp.Enveloppes().empty());
}

} // namespace ConsolePagesParametresTest
