// The users' tab of the browser console against the running controller:
// users seeded through the user management service, the controller's mail
// settings pointing at Node's smtp-server on the loopback, then the
// scenario "utilisateurs" (Chromium) checks the list and acts on it; what it
// did is read back through SOAP and from the mail server.
#include "mail/tests/ServeurSmtpNodeEssai.h"
#include "programs/controller/tests/ConsolePagesEssai.h"

#include <gtest/gtest.h>

namespace ConsolePagesUtilisateursTest {

using namespace ConsolePagesEssai;

namespace {

// The password the administrator gives the seeded users: what a connection
// mail carries, what the page never shows.
constexpr char KMotDePasseDonne[] = "Vx7-Kw9q-Lm3z";

} // namespace

class ConsolePagesUtilisateurs : public TConsolePagesEssai {
protected:
  // A user created with a password given; AEmail: his address, none when
  // empty.  His ident.
  std::string CreerUtilisateur(const std::string& ALogin, const std::string& ANom, const std::string& APrenom,
                               const std::string& AEmail) {
    TReponseCurl r = Soap("GestionUtilisateurs", "CreerUtilisateur",
                          "<t:AIDConnexion>" + ALogin + "</t:AIDConnexion><t:ANom>" + ANom + "</t:ANom><t:APrenom>" +
                              APrenom + "</t:APrenom><t:AFonctions><t:item>FU_Enseignant</t:item></t:AFonctions>");
    const std::string ident = ValeurSoapEssai(r.Corps, "return");
    EXPECT_FALSE(ident.empty()) << r.Corps;
    const std::string designe = "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur>";
    if (!AEmail.empty()) {
      r = Soap("GestionUtilisateurs", "ModifierEmail", designe + "<t:AEmail>" + AEmail + "</t:AEmail>");
      EXPECT_EQ(r.Statut, 200) << r.Corps;
    }
    r = Soap("GestionUtilisateurs", "ModifierMotDePasse",
             designe + "<t:AMotDePasse>" + KMotDePasseDonne + "</t:AMotDePasse>");
    EXPECT_EQ(r.Statut, 200) << r.Corps;
    return ident;
  }

  // The controller's mail settings: the server of the port, STARTTLS, the
  // account smtp-server knows.
  void ParametrerMessagerie(int APort) {
    const TReponseCurl r = Soap(
        "ParametresMessagerie", "SetParametresMessagerie",
        "<t:AParametres><t:NomServeur>127.0.0.1</t:NomServeur><t:PortTcpServeur>" + std::to_string(APort) +
            "</t:PortTcpServeur><t:NomExpediteur>Vie scolaire</t:NomExpediteur>"
            "<t:AdresseExpediteur>vie@lycee.example</t:AdresseExpediteur><t:AdresseReponse></t:AdresseReponse>"
            "<t:ConserverUneCopie>false</t:ConserverUneCopie><t:AdresseDesCopies></t:AdresseDesCopies>"
            "<t:TousEnCopieCachee>false</t:TousEnCopieCachee><t:AvecAuthentification>true</t:AvecAuthentification>"
            "<t:Identifiant>jean</t:Identifiant><t:MotDePasse>mdp-Éé9</t:MotDePasse><t:TLSImplicite>false</t:TLSImplicite>"
            "<t:SansChiffrement>false</t:SansChiffrement>"
            "<t:AccepterAnciennesVersionsTLS>false</t:AccepterAnciennesVersionsTLS><t:TimeOut>20000</t:TimeOut>"
            "</t:AParametres>");
    ASSERT_EQ(r.Statut, 200) << r.Corps;
  }

  // Every line of the controller's security journal.
  std::string LignesJournalSecurite() {
    std::string texte;
    const fs::path dossier = Etat().Travail / "Journaux" / "Securite";
    if (fs::exists(dossier))
      for (const auto& f : fs::recursive_directory_iterator(dossier))
        if (f.is_regular_file()) texte += LireFichierBanc(f.path());
    return texte;
  }

  std::string Infos(const std::string& AIdent) {
    return Soap("GestionUtilisateurs", "GetInfosUtilisateur", "<t:AIdentUtilisateur>" + AIdent + "</t:AIdentUtilisateur>")
        .Corps;
  }
};

// The list's 11 columns and hints, a user created and deleted (the deletion
// read back from the security journal), the console
// access refused with its reasons, a user disabled (read back), the
// connection codes mailed to a selection where one user has no address:
// the warning names him, the other's mail reaches the server with his
// login (in its text, nothing attached), and nothing reaches it for the one
// left out.
TEST_F(ConsolePagesUtilisateurs, LaListeSesColonnesLaDesactivationEtLEnvoiDesCodes) {
  // Signed by the authority the controller's machine trusts.
  const fs::path pki = Site().Autorite().parent_path();
  Pairs::TAutoriteEssai(pki, "ca", false).Signer("smtp", "127.0.0.1");
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(pki, false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  ASSERT_NO_FATAL_FAILURE(ParametrerMessagerie(smtp.Port()));
  CreerUtilisateur("p.durand", "Durand", "Paul", "durand@lycee.example");
  CreerUtilisateur("s.martin", "Martin", "Sophie", "");
  const std::string bernard = CreerUtilisateur("l.bernard", "Bernard", "Luc", "bernard@lycee.example");
  ASSERT_FALSE(HasFailure());
  EXPECT_EQ(ValeurSoapEssai(Infos(bernard), "EstDesactive"), "false");

  const TSortie s = Scenario("utilisateurs", {"--desactiver=l.bernard", "--avecEMail=p.durand", "--sansEMail=s.martin",
                                              "--sansEMailNom=Sophie Martin",
                                              std::string("--motDePasse2=") + KMotDePasseDonne});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Lignes({"echec"}).empty()) << s.Texte;

  // What the page did, as the server keeps it.
  EXPECT_EQ(ValeurSoapEssai(Infos(bernard), "EstDesactive"), "true");
  const std::vector<std::string> enveloppes = smtp.Enveloppes();
  ASSERT_EQ(enveloppes.size(), 1u) << s.Texte;
  EXPECT_NE(enveloppes[0].find("durand@lycee.example"), std::string::npos) << enveloppes[0];
  EXPECT_EQ(enveloppes[0].find("martin"), std::string::npos) << enveloppes[0];
  EXPECT_NE(smtp.Courriers()[0].find("p.durand"), std::string::npos) << smtp.Courriers()[0];
  // The codes are in the mail itself: nothing is attached.
  EXPECT_NE(smtp.Courriers()[0].find("Veuillez trouver ci-dessous les diff"), std::string::npos) << smtp.Courriers()[0];
  EXPECT_EQ(smtp.Courriers()[0].find("ci-joint"), std::string::npos) << smtp.Courriers()[0];
  // The deletion made in the page, in the security journal with who made it.
  const std::string journal = LignesJournalSecurite();
  std::smatch m;
  EXPECT_TRUE(std::regex_search(journal, m,
                                std::regex("L'utilisateur #0-" + std::to_string(IdentSPR()) +
                                           " [^\\n]* a supprimé l'utilisateur #0-[0-9]+ \\(administratif\\) [^\\n]*"
                                           "\\(login : c\\.nouveau\\)\\.")))
      << journal;
}

// The connection codes' report: without mail settings, where they are set;
// a user whose address is written with accents: where the server offers
// SMTPUTF8 his mail reaches him, the address as written in the envelope and
// in "To" (never an encoded word); where it does not, the report
// says why nothing left, each detail once.
TEST_F(ConsolePagesUtilisateurs, UneAdresseAccentueeResteUneAdresse) {
  CreerUtilisateur("e.accent", "Accent", "Élève", "élève@exemple.fr");
  ASSERT_FALSE(HasFailure());
  // No mail settings yet: nothing leaves, and the page says where they are
  // set, not that nobody could receive the mail.
  TSortie s = Scenario("envoi-codes", {"--utilisateur=e.accent",
                                       "--attendu=Aucun e-mail n'est parti : le serveur de messagerie ou l'adresse de "
                                       "l'expéditeur n'est pas renseigné dans l'onglet « Paramètres e-mail ».",
                                       "--capture=envoi-sans-parametres"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Lignes({"echec"}).empty()) << s.Texte;

  const fs::path pki = Site().Autorite().parent_path();
  Pairs::TAutoriteEssai(pki, "ca", false).Signer("smtp", "127.0.0.1");
  MailEssai::TServeurSmtpNode smtp;
  ASSERT_NO_FATAL_FAILURE(smtp.Demarrer(pki, false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  ASSERT_NO_FATAL_FAILURE(ParametrerMessagerie(smtp.Port()));

  s = Scenario("envoi-codes", {"--utilisateur=e.accent", "--attendu=L'envoi s'est bien déroulé.",
                                       "--capture=envoi-adresse-accentuee"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Lignes({"echec"}).empty()) << s.Texte;
  ASSERT_EQ(smtp.Enveloppes().size(), 1u) << s.Texte;
  EXPECT_NE(smtp.Enveloppes()[0].find("\"a\":[\"élève@exemple.fr\"]"), std::string::npos) << smtp.Enveloppes()[0];
  const std::string courrier = smtp.Courriers()[0];
  std::smatch a;
  ASSERT_TRUE(std::regex_search(courrier, a, std::regex("\r\nTO: ([^\r]*)\r\n"))) << courrier;
  EXPECT_EQ(a[1].str(), "élève@exemple.fr") << courrier;

  // A server without SMTPUTF8: refused before anything is sent, and why.
  MailEssai::TServeurSmtpNode ascii;
  ascii.SansSmtpUtf8();
  ASSERT_NO_FATAL_FAILURE(ascii.Demarrer(pki, false, "\"PLAIN\",\"LOGIN\"", "smtp"));
  ASSERT_NO_FATAL_FAILURE(ParametrerMessagerie(ascii.Port()));
  s = Scenario("envoi-codes",
               {"--utilisateur=e.accent",
                "--attendu=L'adresse e-mail « élève@exemple.fr » contient, avant « @ », des caractères accentués ou "
                "spéciaux que le serveur de messagerie n'accepte pas (il ne propose pas l'extension SMTPUTF8)",
                "--capture=envoi-adresse-accentuee-refusee"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Lignes({"echec"}).empty()) << s.Texte;
  EXPECT_TRUE(ascii.Enveloppes().empty());
}

// A password an administrator gave, or one he forced to be changed, only
// lets its owner choose his own: the console opens once he did, and the
// controller keeps the one he chose as his own.
TEST_F(ConsolePagesUtilisateurs, UnMotDePasseTemporaireNeSertQuAEnChoisirUnAutre) {
  const std::string ident = CreerAdministrateurConsole("r.temporaire", "Temporaire", "Rémi", KMotDePasseDonne, true);
  ASSERT_FALSE(ident.empty());
  ASSERT_EQ(ValeurSoapEssai(Infos(ident), "MDPTemporaire"), "true");

  const TSortie s = Scenario("mot-de-passe-temporaire",
                             {"--loginAdmin=r.temporaire", std::string("--motDePasseTemporaire=") + KMotDePasseDonne,
                              "--premierMotDePasse=Remi-Choisi-2024!", "--secondMotDePasse=Remi-Apres-2025!"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Lignes({"echec"}).empty()) << s.Texte;

  // His own now, the last he chose.
  const std::string infos = Infos(ident);
  EXPECT_EQ(ValeurSoapEssai(infos, "MDPTemporaire"), "false") << infos;
  EXPECT_EQ(ValeurSoapEssai(infos, "MDPPersonnalise"), "true") << infos;
  for (const auto& [motDePasse, accepte] :
       std::vector<std::pair<std::string, bool>>{{"Remi-Apres-2025!", true}, {"Remi-Choisi-2024!", false},
                                                 {KMotDePasseDonne, false}}) {
    const TReponseCurl r = SoapSansSession("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                                           "<t:ALogin>r.temporaire</t:ALogin><t:AMotDePasse>" + motDePasse +
                                               "</t:AMotDePasse>");
    EXPECT_EQ(r.Statut == 200, accepte) << motDePasse << ": " << r.Corps;
  }
  // Each change by its author: his own twice, the force by the
  // super-administrator.
  const std::string journal = LignesJournalSecurite();
  const std::regex siens("Rémi \\(sur la session #[^)]*\\) a changé son mot de passe \\(");
  EXPECT_EQ(std::distance(std::sregex_iterator(journal.begin(), journal.end(), siens), std::sregex_iterator()), 2)
      << journal;
  EXPECT_NE(journal.find("L'état est passé de SMDP_Personnalise à SMDP_ForcerModif"), std::string::npos) << journal;
}

// Two tabs of the browser: a record saved after its user was deleted in the
// other is said to be gone, one saved after the other changed it says what
// changed and keeps nothing without the administrator's word; the controller's state changed in one is shown
// by the other once it is used again.
TEST_F(ConsolePagesUtilisateurs, DeuxOngletsLUnVoitCeQueLAutreAChange) {
  const std::string ident = CreerUtilisateur("m.double", "Double", "Marc", "");
  const std::string autre = CreerUtilisateur("a.autre", "Autre", "Anne", "");
  ASSERT_FALSE(HasFailure());
  const TSortie s = Scenario("deux-onglets", {"--utilisateur=m.double", "--nomUtilisateur=Marc Double",
                                              "--motDePasseSPR=Spr-Deux-Onglets-2024!", "--autre=a.autre"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_TRUE(s.Lignes({"echec"}).empty()) << s.Texte;
  // Deleted, not brought back by the other tab's save.
  const std::string liste = Soap("GestionUtilisateurs", "GetListeUtilisateurs").Corps;
  EXPECT_FALSE(std::regex_search(liste, std::regex(">" + ident + "<"))) << liste;
  // The other: tab B's name, tab A's first name once kept.
  EXPECT_EQ(ValeurSoapEssai(Infos(autre), "Nom"), "Durand") << Infos(autre);
  EXPECT_EQ(ValeurSoapEssai(Infos(autre), "Prenom"), "Annie") << Infos(autre);
}

} // namespace ConsolePagesUtilisateursTest
