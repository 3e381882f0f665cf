// The rights of the accounts over the running controller's HTTPS site: a
// session acts with what its account holds at each call, and ends, saying
// why, once the account is deleted, deactivated, given another status, left
// without the console's access or given a new temporary password; a session
// never acts as another account, whatever numbers the base gives again.
// Nothing of a super-administrator is changed by a lower administrator, and
// the last super-administrator who may log in to the console keeps that
// access; the controller's settings are the super-administrators'.  The
// security journal says who changed whose status and console access, and
// a refused creation as a refusal; a right password of an account kept out
// is journalled as a refusal, and only an administrator learns from the
// answer that it was right.
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace DroitsDesComptesControleurTest {

const auto P = &ParametreSoap;

std::string Fin(const std::string& ARaison) {
  return "faute Votre session a pris fin : " + ARaison + ". Connectez-vous de nouveau.";
}

// Every line of the security journal so far.
std::string JournalSecurite(const TBancControleur& ABanc) {
  const fs::path dossier = TBancControleur::ChercherSous(ABanc.Etat(), "Securite");
  std::string texte;
  if (!dossier.empty())
    for (const auto& f : fs::directory_iterator(dossier)) texte += LireFichierBanc(f.path());
  return texte;
}

// Waits for a line holding every one of the texts.
bool AttendreLigneSecurite(const TBancControleur& ABanc, const std::vector<std::string>& ATextes) {
  for (int essai = 0; essai < 100; ++essai) {
    std::istringstream lignes(JournalSecurite(ABanc));
    for (std::string l; std::getline(lignes, l);) {
      bool toutes = true;
      for (const std::string& t : ATextes) toutes = toutes && l.find(t) != std::string::npos;
      if (toutes) return true;
    }
    ::usleep(100000);
  }
  return false;
}

class DroitsDesComptesControleur : public testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FSite.DemarrerApresPremierDemarrage(FBanc, FExecution));
    FSuper = FSite.SessionPremierSuperAdministrateur("admin", "Un-secret-1234");
    ASSERT_FALSE(FSuper.empty()) << FExecution.Texte();
    FIdentSuper = IdentDe("admin");
    ASSERT_FALSE(FIdentSuper.empty());
  }
  void TearDown() override {
    if (FExecution.Pid > 0 && !TBancControleur::Termine(FExecution.Pid)) {
      EXPECT_TRUE(ArreterControleurProprement(FExecution));
    }
  }

  std::string Soap(const std::string& AOperation, const std::string& AParametres, const std::string& ASession,
                   const std::string& AService = "GestionUtilisateurs") {
    return RetourSoap(FSite.Soap(AService, AOperation, AParametres, ASession));
  }
  // The ident of the user of that login, "" when none.
  std::string IdentDe(const std::string& ALogin) {
    const TReponseCurl liste = FSite.Soap("GestionUtilisateurs", "GetListeUtilisateurs", "", FSuper);
    std::smatch m;
    std::string corps = liste.Corps;
    for (std::regex item("<[A-Za-z0-9_]*:?item>([0-9]+)<"); std::regex_search(corps, m, item); corps = m.suffix()) {
      const TReponseCurl infos =
          FSite.Soap("GestionUtilisateurs", "GetInfosUtilisateur", P("AIdentUtilisateur", m[1]), FSuper);
      if (infos.Corps.find("IDConnexion>" + ALogin + "<") != std::string::npos) return m[1];
    }
    return "";
  }
  // What a call of the console in that session answers now.
  std::string EtatVu(const std::string& ASession) {
    return Soap("EstEnService", "", ASession, "PublicationRoduruziva");
  }

  TBancControleur FBanc;
  TExecution FExecution;
  TSiteControleurEssai FSite;
  std::string FSuper;
  std::string FIdentSuper;
};

// A base administrator deleted while his tab is open, then a new
// super-administrator made: the deleted administrator's session acts no
// more, as nobody, and the journal never names him with another's name.
TEST_F(DroitsDesComptesControleur, LaSessionDUnCompteSupprimeNAgitPlusEtNeDevientPasUnAutre) {
  std::string identRogue;
  const std::string rogue = FSite.SessionAdministrateurBase(FSuper, "rogue", "Rogue-Choisi-2024!", &identRogue);
  ASSERT_FALSE(rogue.empty()) << FExecution.Texte();
  ASSERT_EQ(EtatVu(rogue), "false");
  ASSERT_EQ(Soap("SupprimerUtilisateur", P("AIdentUtilisateur", identRogue), FSuper), "");
  const std::string identSa2 = FSite.CreerCompte(FSuper, "sa2", "Second Super", TSiteControleurEssai::FonctionsSuperAdministrateur(),
                                                 "Sa2-Provisoire-2024!");
  ASSERT_FALSE(identSa2.empty());
  const std::string supprime = Fin("votre compte a été supprimé");
  EXPECT_EQ(EtatVu(rogue), supprime);
  EXPECT_EQ(Soap("CreerUtilisateur",
                 P("AIDConnexion", "intrus") + P("ANom", "Intrus") + P("APrenom", "") +
                     P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"),
                 rogue),
            supprime);
  EXPECT_EQ(Soap("SetMotDePasseSuperAdministrateur",
                 P("AIdentUtilisateur", identSa2) + P("AMotDePasse", "Pris-Par-Rogue-2024!"), rogue),
            supprime);
  EXPECT_EQ(IdentDe("intrus"), "");
  // sa2 keeps the password his super-administrator gave him.
  EXPECT_EQ(RetourSoap(FSite.ConnexionConsole("sa2", "Pris-Par-Rogue-2024!")),
            "faute Les données renseignées n'ont pas permis de vous identifier.&#13;&#10;Veuillez recommencer.");
  EXPECT_EQ(RetourSoap(FSite.ConnexionConsole("sa2", "Sa2-Provisoire-2024!")),
            "faute Votre mot de passe est temporaire : vous devez le personnaliser pour accéder à la console.");
  // Every line that names rogue's ident names him.
  ASSERT_TRUE(AttendreLigneSecurite(FBanc, {"a supprimé l'utilisateur #0-" + identRogue + " (administratif)"}))
      << JournalSecurite(FBanc);
  std::istringstream lignes(JournalSecurite(FBanc));
  for (std::string l; std::getline(lignes, l);)
    EXPECT_EQ(l.find("#0-" + identRogue + " (administratif) Second"), std::string::npos) << l;
}

// What ends the sessions of an account, and what a new login of it is then
// told.
TEST_F(DroitsDesComptesControleur, LesSessionsDUnCompteFinissentAvecSesDroits) {
  const std::string nonIdentifie =
      "faute Les données renseignées n'ont pas permis de vous identifier.&#13;&#10;Veuillez recommencer.";
  const struct {
    const char* Login;
    const char* Operation;
    std::string Parametres;
    std::string Raison;
    // What his next login with his password is answered.
    std::string Connexion;
  } cas[] = {
      {"desactive", "GererDesactivation", P("ADesactive", "true"), "votre compte a été désactivé",
       "faute Votre compte a été désactivé."},
      {"retrograde", "SetFonctionsUtilisateur", P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"),
       "le statut de votre compte est passé de « Administrateur de base » à « Utilisateur »", nonIdentifie},
      {"sansconsole", "ModifierAutorisationAccesConsoleHebergement", P("AAutoriser", "false"),
       "l'accès à la console d'hébergement a été retiré à votre compte",
       "faute Vous ne possédez pas le droit d'accès à la console d'hébergement."},
      {"force", "ForcerChangementMotPasseTableau", "", "un mot de passe temporaire a été donné à votre compte",
       "faute Votre mot de passe est temporaire : vous devez le personnaliser pour accéder à la console."},
      {"nouveau", "ModifierMotDePasse", P("AMotDePasse", "Donne-Par-Super-2024!"),
       "un mot de passe temporaire a été donné à votre compte", nonIdentifie},
  };
  for (const auto& c : cas) {
    std::string ident;
    const std::string session = FSite.SessionAdministrateurBase(FSuper, c.Login, "Choisi-Par-Lui-2024!", &ident);
    ASSERT_FALSE(session.empty()) << c.Login;
    ASSERT_EQ(EtatVu(session), "false") << c.Login;
    const std::string designe = std::string(c.Operation) == "ForcerChangementMotPasseTableau"
                                    ? P("AIdentsUtilisateur", "<t:item>" + ident + "</t:item>")
                                    : P("AIdentUtilisateur", ident);
    ASSERT_EQ(Soap(c.Operation, designe + c.Parametres, FSuper), "") << c.Login;
    EXPECT_EQ(EtatVu(session), Fin(c.Raison)) << c.Login;
    EXPECT_EQ(Soap("CreerUtilisateur",
                   P("AIDConnexion", std::string("par.") + c.Login) + P("ANom", "Par") + P("APrenom", "") +
                       P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"),
                   session),
              Fin(c.Raison))
        << c.Login;
    EXPECT_EQ(RetourSoap(FSite.ConnexionConsole(c.Login, "Choisi-Par-Lui-2024!")), c.Connexion) << c.Login;
  }
  // The others' sessions stay: the super-administrator's works on.
  EXPECT_EQ(EtatVu(FSuper), "false");
}

} // namespace DroitsDesComptesControleurTest
