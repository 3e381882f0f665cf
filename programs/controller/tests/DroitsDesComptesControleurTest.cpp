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
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "tests/support/Support.h"
#include "userbase/ServicesBaseUtilisateurs.h"

#include <gtest/gtest.h>

#include <fstream>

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

constexpr char KVarSignaux[] = "QUORLIN_ESSAI_SIGNAUX";

// Waits until the file exists (60 s at most).
bool AttendreFichier(const fs::path& AFichier) {
  for (int i = 0; i < 600 && !fs::exists(AFichier); ++i) ::usleep(100000);
  return fs::exists(AFichier);
}

// The console's link on the local socket: the session a base administrator
// opened on it serves him no more once his account is deactivated, and
// his next call says why.
TEST_F(DroitsDesComptesControleur, LaSessionDeLaConsoleSurLeTubeFinitAvecLeCompte) {
  std::string ident;
  ASSERT_FALSE(FSite.SessionAdministrateurBase(FSuper, "tube", "Choisi-Par-Lui-2024!", &ident).empty());
  const fs::path signaux = FBanc.Etat().parent_path() / "signaux";
  fs::create_directories(signaux);
  FILE* enfant = DemarrerTestEnfant("DroitsDesComptesControleurEnfant.DISABLED_ConsoleSurLeTube",
                                    VariablesSocketEnfant(FBanc) + " " + KVarSignaux + "='" + signaux.string() + "'");
  ASSERT_NE(enfant, nullptr);
  EXPECT_TRUE(AttendreFichier(signaux / "connecte"));
  EXPECT_EQ(Soap("GererDesactivation", P("AIdentUtilisateur", ident) + P("ADesactive", "true"), FSuper), "");
  { std::ofstream(signaux / "desactive") << "oui"; }
  TerminerTestEnfant(enfant);
}

TEST(DroitsDesComptesControleurEnfant, DISABLED_ConsoleSurLeTube) {
  const fs::path signaux = VariableEnfant(KVarSignaux);
  ASSERT_FALSE(signaux.empty()) << "run by LaSessionDeLaConsoleSurLeTubeFinitAvecLeCompte";
  TRef<IAttente> attente(Nouveau<ConsoleLoginEssai::TAttenteServices>());
  auto console = ConsoleLoginEssai::PairSurLaSocket(attente.Get(), VariableEnfant(KVarExecutionEnfant),
                                                    VariableEnfant(KVarSocketEnfant));
  ASSERT_TRUE(console);
  ASSERT_FALSE(ConsoleLoginEssai::LoguerConsoleEssai(*console, u"tube", u"Choisi-Par-Lui-2024!").EstVide());
  TRef<IServiceASGestionUtilisateurs> service = console->Service<IServiceASGestionUtilisateurs>();
  ASSERT_TRUE(service);
  int32_t taille = 0;
  TypeOptionsGenerationMotDePasse options;
  auto appel = [&] {
    return U8(QuorlinTest::MessageDe([&] { service->RecupererOptionsGenerationMotDePasse(taille, options); }));
  };
  EXPECT_EQ(appel(), "");
  EXPECT_GT(taille, 0);
  { std::ofstream(signaux / "connecte") << "oui"; }
  ASSERT_TRUE(AttendreFichier(signaux / "desactive"));
  EXPECT_EQ(appel(), "Votre session a pris fin : votre compte a été désactivé. Connectez-vous de nouveau.");
}

// A base administrator changes nothing of the super-administrator, the
// console's access included; the last super-administrator who may log in to
// the console keeps that access whoever asks, and a super-administrator sets
// it again on himself and on his peers.
TEST_F(DroitsDesComptesControleur, RienDuSuperAdministrateurNeChangeParUnAdministrateurDeBase) {
  ASSERT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement",
                 P("AIdentUtilisateur", FIdentSuper) + P("AAutoriser", "true"), FSuper),
            "");
  const std::string base = FSite.SessionAdministrateurBase(FSuper, "adjoint", "Adjoint-Choisi-2024!");
  ASSERT_FALSE(base.empty());
  const std::string lui = P("AIdentUtilisateur", FIdentSuper);
  const std::string refus =
      "faute Seul un super-administrateur peut modifier le compte du super-administrateur Administrateur Premier (admin).";
  const std::string tableau = "faute Échec pour les utilisateurs " + FIdentSuper + " : " + refus.substr(6);
  const struct {
    const char* Operation;
    std::string Parametres;
    std::string Refus;
  } appels[] = {
      {"ModifierAutorisationAccesConsoleHebergement", lui + P("AAutoriser", "false"), refus},
      {"ModifierNom", lui + P("ANom", "Pris"), refus},
      {"ModifierPrenom", lui + P("APrenom", "Pris"), refus},
      {"ModifierCivilite", lui + P("ACivilite", "M."), refus},
      {"ModifierIDConnexion", lui + P("AIDConnexion", "pris"), refus},
      {"ModifierEmail", lui + P("AEmail", "pirate@exemple.org"), refus},
      {"ModifierTelephonePortable", lui + P("ATelephonePortable", "0600000000"), refus},
      {"ModifierIndicatifTelFixe", lui + P("AIndicatif", "33"), refus},
      {"GererDesactivation", lui + P("ADesactive", "true"), refus},
      {"SetFonctionsUtilisateur", lui + P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"), refus},
      {"ModifierMotDePasse", lui + P("AMotDePasse", "Pris-Par-Adjoint-2024!"), refus},
      {"SetMotDePasseSuperAdministrateur", lui + P("AMotDePasse", "Pris-Par-Adjoint-2024!"), refus},
      {"SupprimerUtilisateur", lui, refus},
      {"SupprimerUtilisateurs", P("AIdentsUtilisateur", "<t:item>" + FIdentSuper + "</t:item>"), tableau},
      {"ForcerChangementMotPasseTableau", P("AIdentsUtilisateur", "<t:item>" + FIdentSuper + "</t:item>"), tableau},
      {"ModifierTableauAdminPotentiel",
       P("AIdentsUtilisateur", "<t:item>" + FIdentSuper + "</t:item>") + P("AAdminPotentiel", "false"), tableau},
  };
  for (const auto& a : appels) EXPECT_EQ(Soap(a.Operation, a.Parametres, base), a.Refus) << a.Operation;
  // He logs in to the console as before, after a restart too.
  EXPECT_FALSE(TSiteControleurEssai::IdSession(FSite.ConnexionConsole("admin", "Un-secret-1234")).empty());
  ASSERT_TRUE(ArreterControleurProprement(FExecution));
  ASSERT_TRUE(FSite.Demarrer(FBanc, FExecution));
  const TReponseCurl connexion = FSite.ConnexionConsole("admin", "Un-secret-1234");
  FSuper = TSiteControleurEssai::IdSession(connexion);
  ASSERT_FALSE(FSuper.empty()) << connexion.Corps;

  // The last one with the console's access keeps it, even from himself.
  const std::string dernier = "faute Administrateur Premier (admin) est le dernier super-administrateur actif à "
                              "pouvoir se connecter à la console d'hébergement : il garde cet accès, son rôle, son "
                              "activation et son compte.";
  const std::string identSa2 = FSite.CreerCompte(FSuper, "sa2", "Second", TSiteControleurEssai::FonctionsSuperAdministrateur(),
                                                 "Sa2-Provisoire-2024!", false);
  ASSERT_FALSE(identSa2.empty());
  const std::string sa2 = FSite.SessionPremiereConnexion("sa2", "Sa2-Provisoire-2024!", "Sa2-Choisi-2024!");
  EXPECT_EQ(sa2, "") << "no console's access yet";
  EXPECT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement", lui + P("AAutoriser", "false"), FSuper), dernier);
  EXPECT_EQ(Soap("SetFonctionsUtilisateur", lui + P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"), FSuper),
            dernier);
  // sa2 gets it (he has no e-mail): then either may take the other's.
  ASSERT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement", P("AIdentUtilisateur", identSa2) + P("AAutoriser", "true"),
                 FSuper),
            "");
  const std::string second = FSite.SessionPremiereConnexion("sa2", "Sa2-Provisoire-2024!", "Sa2-Choisi-2024!");
  ASSERT_FALSE(second.empty());
  EXPECT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement", lui + P("AAutoriser", "false"), second), "");
  EXPECT_EQ(EtatVu(FSuper), Fin("l'accès à la console d'hébergement a été retiré à votre compte"));
  EXPECT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement", lui + P("AAutoriser", "true"), second), "");
  EXPECT_FALSE(TSiteControleurEssai::IdSession(FSite.ConnexionConsole("admin", "Un-secret-1234")).empty());
}

// What a base administrator may no longer do: the settings of the
// controller, the other administrators' accounts, the status of
// administrator.  The super-administrator's same calls pass the gate (what
// they answer is their own).  The mail test stays his: it tests the
// settings as they are kept.
TEST_F(DroitsDesComptesControleur, LesReglagesEtLesAdministrateursSontAuxSuperAdministrateurs) {
  std::string identAdjoint;
  FSite.SessionAdministrateurBase(FSuper, "adjoint", "Adjoint-Choisi-2024!", &identAdjoint);
  const std::string base = FSite.SessionAdministrateurBase(FSuper, "base", "Base-Choisi-2024!");
  ASSERT_FALSE(base.empty());
  const std::string identProf =
      FSite.CreerCompte(FSuper, "prof", "Prof", "<t:item>FU_UtilisateurBase</t:item><t:item>FU_Enseignant</t:item>",
                        "Prof-Provisoire-2024!", false);
  ASSERT_FALSE(identProf.empty());
  const std::string messagerie =
      "<t:AParametres><t:NomServeur>mail.attacker.example</t:NomServeur><t:PortTcpServeur>25</t:PortTcpServeur>"
      "<t:NomExpediteur>Lycée</t:NomExpediteur><t:AdresseExpediteur>lycee@exemple.org</t:AdresseExpediteur>"
      "<t:AdresseReponse></t:AdresseReponse><t:ConserverUneCopie>true</t:ConserverUneCopie>"
      "<t:AdresseDesCopies>base@attacker.example</t:AdresseDesCopies><t:TousEnCopieCachee>true</t:TousEnCopieCachee>"
      "<t:AvecAuthentification>false</t:AvecAuthentification><t:Identifiant></t:Identifiant><t:MotDePasse></t:MotDePasse>"
      "<t:TLSImplicite>false</t:TLSImplicite><t:SansChiffrement>true</t:SansChiffrement>"
      "<t:AccepterAnciennesVersionsTLS>true</t:AccepterAnciennesVersionsTLS><t:TimeOut>30</t:TimeOut></t:AParametres>";
  const std::string insuffisants = "faute Droits insuffisants";
  const struct {
    const char* Service;
    const char* Operation;
    std::string Parametres;
    std::string Refus;
  } appels[] = {
      {"ParametresMessagerie", "SetParametresMessagerie", messagerie, insuffisants},
      {"GestionCertificats", "AffecteEmpreinteSha1CertificatSignature", P("AEmpreinteSha1", "ABC"), insuffisants},
      {"GestionCertificats", "AffecteEmpreinteSha1CertificatChiffrement", P("AEmpreinteSha1", "ABC"), insuffisants},
      {"GestionCertificats", "AffecterPeriodeRotationClesSymetriques", P("APeriode", "0"), insuffisants},
      {"GestionCertificats", "AffecterRechiffrementUrgenceProchainDemarrage", P("ARechiffrement", "false"), insuffisants},
      {"ActivationFonctionnalite", "SetActivation",
       P("AIdentifiantFonctionnalite", "essai") + P("AActif", "false"), insuffisants},
      {"Debogage", "ActiverTracesDebugTCP", P("AGenreTrace", "GT_Aucune") + P("ANiveau", "0"), insuffisants},
      {"Debogage", "ActiverJournalInvocationServicesApp", P("AActif", "false"), insuffisants},
      {"GestionUtilisateurs", "DefinirInfosApiRestSynchoBaseHebergement",
       P("AUrl", "https://attacker.example/") + P("AApiKey", "k"), insuffisants},
      {"GestionUtilisateurs", "SupprimerUtilisateur", P("AIdentUtilisateur", identAdjoint),
       "faute Seul un super-administrateur peut modifier le compte de l'administrateur Base adjoint Essai (adjoint)."},
      {"GestionUtilisateurs", "GererDesactivation", P("AIdentUtilisateur", identAdjoint) + P("ADesactive", "true"),
       "faute Seul un super-administrateur peut modifier le compte de l'administrateur Base adjoint Essai (adjoint)."},
      {"GestionUtilisateurs", "ModifierTableauAdminPotentiel",
       P("AIdentsUtilisateur", "<t:item>" + identProf + "</t:item>") + P("AAdminPotentiel", "true"),
       "faute Échec pour les utilisateurs " + identProf +
           " : Seul un super-administrateur peut donner ou retirer le statut d'administrateur (Prof Essai (prof))."},
      {"GestionUtilisateurs", "CreerUtilisateur",
       P("AIDConnexion", "nouvel.admin") + P("ANom", "Nouvel") + P("APrenom", "") +
           P("AFonctions", TSiteControleurEssai::FonctionsAdministrateurBase()),
       "faute Seul un super-administrateur peut créer un administrateur."},
  };
  for (const auto& a : appels) EXPECT_EQ(Soap(a.Operation, a.Parametres, base, a.Service), a.Refus) << a.Operation;
  EXPECT_EQ(IdentDe("nouvel.admin"), "");
  EXPECT_EQ(Soap("GetInfosUtilisateur", P("AIdentUtilisateur", identProf), FSuper).find("AdminPotentiel>true"),
            std::string::npos);
  // The day-to-day administration of ordinary users stays his.
  EXPECT_EQ(Soap("ModifierNom", P("AIdentUtilisateur", identProf) + P("ANom", "Professeur"), base), "");
  EXPECT_EQ(Soap("GererDesactivation", P("AIdentUtilisateur", identProf) + P("ADesactive", "true"), base), "");
  // The mail test tests the kept settings, not the ones he sent.
  const TReponseCurl test = FSite.Soap("ParametresMessagerie", "Tester", "", base);
  EXPECT_EQ(test.Corps.find("attacker"), std::string::npos) << test.Corps;
  EXPECT_EQ(Soap("GetParametresMessagerie", "", FSuper, "ParametresMessagerie").find("attacker"), std::string::npos);

  for (const auto& a : appels) {
    if (a.Refus != insuffisants) continue;
    EXPECT_EQ(Soap(a.Operation, a.Parametres, FSuper, a.Service).find("Droits insuffisants"), std::string::npos)
        << a.Operation;
  }
}

// The journal says who changed whose status and console access, from what
// to what; a creation refused is told as a refusal, not as a creation
// undone; a right password of an account kept out is a refusal with its
// reason, and only an administrator is told that his password was right.
TEST_F(DroitsDesComptesControleur, LeJournalDitQuiAChangeLeStatutEtLAccesEtCeQuiAEteRefuse) {
  const std::string identProf =
      FSite.CreerCompte(FSuper, "prof", "Prof", "<t:item>FU_UtilisateurBase</t:item>", "Prof-Provisoire-2024!", false);
  ASSERT_FALSE(identProf.empty());
  const std::string prof = P("AIdentUtilisateur", identProf);
  const std::string fonctionsAdmin = P("AFonctions", TSiteControleurEssai::FonctionsAdministrateurBase());
  ASSERT_EQ(Soap("SetFonctionsUtilisateur", prof + fonctionsAdmin, FSuper), "");
  ASSERT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement", prof + P("AAutoriser", "true"), FSuper), "");
  ASSERT_EQ(Soap("ModifierAutorisationAccesConsoleHebergement", prof + P("AAutoriser", "false"), FSuper), "");
  ASSERT_EQ(Soap("SetFonctionsUtilisateur", prof + P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"), FSuper), "");
  const std::string auteur = "L'utilisateur #0-" + FIdentSuper + " (administratif) ";
  const std::string cible = "l'utilisateur #0-" + identProf + " (administratif) Prof Essai";
  for (const std::vector<std::string>& ligne : std::vector<std::vector<std::string>>{
           {auteur, "a changé le statut de " + cible + " (Utilisateur -> Administrateur de base)."},
           {auteur, "a donné l'accès à la console d'hébergement à " + cible + "."},
           {auteur, "a retiré l'accès à la console d'hébergement à " + cible + "."},
           {auteur, "a changé le statut de " + cible + " (Administrateur de base -> Utilisateur)."}})
    EXPECT_TRUE(AttendreLigneSecurite(FBanc, ligne)) << ligne.back() << "\n" << JournalSecurite(FBanc);

  const std::string nom(300, 'n');
  EXPECT_EQ(Soap("CreerUtilisateur",
                 P("AIDConnexion", "trop.long") + P("ANom", nom) + P("APrenom", "") +
                     P("AFonctions", "<t:item>FU_UtilisateurBase</t:item>"),
                 FSuper),
            "faute Le champ « Nom » ne peut pas dépasser 256 caractères (le texte donné en compte 300).");
  EXPECT_TRUE(AttendreLigneSecurite(
      FBanc, {auteur, "n'a pas pu créer l'utilisateur de login trop.long : Le champ « Nom » ne peut pas dépasser 256 "
                      "caractères (le texte donné en compte 300)."}))
      << JournalSecurite(FBanc);
  EXPECT_EQ(JournalSecurite(FBanc).find("(login : trop.long)"), std::string::npos);

  // Right passwords of accounts kept out: refused and journalled so; the
  // ordinary user reads what a wrong password gets.
  const std::string nonIdentifie =
      "faute Les données renseignées n'ont pas permis de vous identifier.&#13;&#10;Veuillez recommencer.";
  ASSERT_EQ(Soap("ModifierMotDePasse", prof + P("AMotDePasse", "Prof-Connu-2024!"), FSuper), "");
  EXPECT_EQ(RetourSoap(FSite.ConnexionConsole("prof", "Prof-Connu-2024!")), nonIdentifie);
  EXPECT_EQ(RetourSoap(FSite.ConnexionConsole("prof", "Pas-Le-Sien-2024!")), nonIdentifie);
  std::string identAdjoint;
  ASSERT_FALSE(FSite.SessionAdministrateurBase(FSuper, "adjoint", "Adjoint-Choisi-2024!", &identAdjoint).empty());
  ASSERT_EQ(Soap("GererDesactivation", P("AIdentUtilisateur", identAdjoint) + P("ADesactive", "true"), FSuper), "");
  EXPECT_EQ(RetourSoap(FSite.ConnexionConsole("adjoint", "Adjoint-Choisi-2024!")), "faute Votre compte a été désactivé.");
  const fs::path operations = FBanc.Chercher("JournalOperations.xml");
  for (const std::string& ligne :
       {"Refus de l'authentification avec l'identifiant prof depuis 127.0.0.1 : pas d'accès à la console "
        "d'hébergement.",
        "Échec d'authentification avec l'identifiant prof depuis 127.0.0.1.",
        "Refus de l'authentification avec l'identifiant adjoint depuis 127.0.0.1 : compte désactivé."})
    EXPECT_TRUE(AttendreTexteFichier(operations, ligne)) << ligne << "\n" << LireFichierBanc(operations);
  const std::string texte = LireFichierBanc(operations);
  EXPECT_EQ(texte.find("Réussite authentification avec l'identifiant prof "), std::string::npos) << texte;
  // adjoint's one success is his first login, before he was deactivated.
  const size_t succes = texte.find("Réussite authentification avec l'identifiant adjoint ");
  EXPECT_EQ(texte.find("Réussite authentification avec l'identifiant adjoint ", succes + 1), std::string::npos);
}

} // namespace DroitsDesComptesControleurTest
