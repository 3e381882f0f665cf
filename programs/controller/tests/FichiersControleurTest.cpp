// What a session of use leaves in the controller's folders.  The controller
// is started under a umask that lets everything through, logins are tried,
// the first super-administrator is made and gets a new password in his
// session, the controller is put into service over its HTTPS site, then
// stopped: every file it wrote is 0600 or 0640, every folder 0700 or 0750
// (the consoles' rendezvous aside, which the administrators' group reaches),
// and no session id is written whole anywhere, only its fingerprint.
#include "application/OptionsWrapper.h"
#include "foundation/EntitesSgml.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "security/Hachage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <grp.h>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace SiteControleurEssai;

namespace FichiersControleurTest {

// The process's umask for the guard's life (the controller inherits it).
class TMasqueCreation {
public:
  explicit TMasqueCreation(mode_t AMasque) : FAvant(::umask(AMasque)) {}
  ~TMasqueCreation() { ::umask(FAvant); }
  TMasqueCreation(const TMasqueCreation&) = delete;
  TMasqueCreation& operator=(const TMasqueCreation&) = delete;

private:
  mode_t FAvant;
};

std::string Minuscules(std::string A) {
  std::transform(A.begin(), A.end(), A.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return A;
}

// The first 8 hexadecimal digits of the SHA-256 of the id's text.
std::string Empreinte(const std::string& AIdSession) {
  const TBytes h = HacherTexteSHA256(U(AIdSession));
  return U8(TamponVersHexa(h.data(), 4, false));
}

// A session of the controller's use, from its first start to its last stop
// below ABanc; the ids of the administration sessions it opened.
void SessionDUsage(TBancControleur& ABanc, std::vector<std::string>& ASessions) {
  TSiteControleurEssai site;
  TExecution e;
  fs::path travail;
  ASSERT_TRUE(site.PreparerApresPremierDemarrage(ABanc, e, travail));
  // The service manager empties the runtime folder when the service stops.
  fs::remove_all(ABanc.Execution());
  // The test's own certificates: private, so that whatever stands wider
  // below the root was made so by the controller.
  for (const auto& entree : fs::recursive_directory_iterator(ABanc.Certificats()))
    fs::permissions(entree.path(), entree.is_directory() ? fs::perms(0700) : fs::perms(0600));
  fs::permissions(ABanc.Certificats(), fs::perms(0700));
  ASSERT_TRUE(site.Demarrer(ABanc, e));

  // The first super-administrator, made in the session of the first
  // connection, then a wrong and a right password for him.
  TReponseCurl r = site.Soap("GestionUtilisateurs", "CreerSessionPourCreationPremierSuperAdministrateur");
  const std::string premiere = TSiteControleurEssai::IdSession(r);
  ASSERT_FALSE(premiere.empty()) << r.Statut << " " << r.Corps << e.Texte();
  r = site.Soap("GestionUtilisateurs", "CreerPremierSuperAdministrateur",
                             "<t:ANom>Administrateur</t:ANom><t:APrenom>Premier</t:APrenom><t:ALogin>admin</t:ALogin>"
                             "<t:AMotDePasse>Un-secret-1234</t:AMotDePasse>",
                             premiere);
  const std::string admin = TSiteControleurEssai::IdSession(r);
  ASSERT_FALSE(admin.empty()) << r.Corps << e.Texte();
  std::smatch trouve;
  ASSERT_TRUE(std::regex_search(r.Corps, trouve, std::regex("IdentUtilisateur[^>]*>([0-9]+)<"))) << r.Corps;
  const std::string ident = trouve.str(1);
  const auto connexion = [&](const std::string& AMotDePasse) {
    return site.Soap("GestionUtilisateurs", "GetConnexionExterneAutorisee",
                     "<t:ALogin>admin</t:ALogin><t:AMotDePasse>" + AMotDePasse + "</t:AMotDePasse>");
  };
  r = connexion("Pas-le-bon-1234");
  EXPECT_NE(r.Corps.find(":Fault>"), std::string::npos) << r.Corps;
  r = connexion("Un-secret-1234");
  EXPECT_EQ(r.Corps.find(":Fault>"), std::string::npos) << r.Corps;

  // In his session: a new password for him (a line of the security journal
  // and one of the operations journal), the controller put into service.
  r = site.Soap("GestionUtilisateurs", "SetMotDePasseSuperAdministrateur",
                "<t:AIdentUtilisateur>" + ident + "</t:AIdentUtilisateur><t:AMotDePasse>Un-autre-secret-5678"
                                                         "</t:AMotDePasse>",
                admin);
  EXPECT_EQ(r.Corps.find(":Fault>"), std::string::npos) << r.Corps;
  r = site.Soap("PublicationRoduruziva", "MettreEnService", "", admin);
  EXPECT_EQ(r.Corps.find(":Fault>"), std::string::npos) << r.Corps;
  const fs::path journal = ABanc.Chercher("JournalOperations.xml");
  EXPECT_TRUE(AttendreTexteFichier(journal, "<MESSAGE>Mise en service du contrôleur</MESSAGE>"))
      << LireFichierBanc(journal);
  ASSERT_TRUE(ArreterControleurProprement(e));

  EXPECT_FALSE(ABanc.Chercher("ListeServeursAdministrables.xml").empty());
  ASSERT_TRUE(fs::is_directory(travail / "Journaux" / "Securite"));
  ASessions = {premiere, admin};
}

// What the test itself put below the root: the root, the notification
// socket, the outputs of the runs.
bool FaitParLeTest(const TBancControleur& ABanc, const fs::path& AChemin) {
  if (AChemin == ABanc.Racine() / "notify") return true;
  return AChemin.parent_path() == ABanc.Racine() && AChemin.filename().string().rfind("sortie", 0) == 0;
}

TEST(FichiersControleur, ToutCeQueLeControleurEcritLuiResteReserveQuelQueSoitLeMasque) {
  TBancControleur banc;
  // The service manager makes the state folder from the unit's mode.
  fs::permissions(banc.Etat(), fs::perms(0750));
  TMasqueCreation masque(0);
  std::vector<std::string> sessions;
  ASSERT_NO_FATAL_FAILURE(SessionDUsage(banc, sessions));

  // The administrators' group of the settings.
  const group* administrateurs = ::getgrnam("nogroup");
  ASSERT_NE(administrateurs, nullptr);
  const gid_t groupe = administrateurs->gr_gid;
  fs::path consoles;
  std::vector<std::string> ecarts;
  size_t fichiers = 0;
  for (auto it = fs::recursive_directory_iterator(banc.Racine()); it != fs::recursive_directory_iterator(); ++it) {
    if (FaitParLeTest(banc, it->path())) continue;
    struct stat s {};
    ASSERT_EQ(::lstat(it->path().c_str(), &s), 0) << it->path();
    const mode_t mode = s.st_mode & 07777;
    bool admis = S_ISSOCK(s.st_mode) || S_ISLNK(s.st_mode);
    if (S_ISDIR(s.st_mode)) admis = mode == 0700 || mode == 0750;
    // The consoles' declaration folder, where each console of the group
    // makes its own: the group's, sticky.
    if (S_ISDIR(s.st_mode) && mode == 01770 && s.st_gid == groupe) {
      admis = true;
      consoles = it->path();
    }
    if (S_ISREG(s.st_mode)) {
      admis = mode == 0600 || mode == 0640;
      ++fichiers;
    }
    if (!admis) {
      char texte[8];
      std::snprintf(texte, sizeof texte, "%04o", unsigned(mode));
      ecarts.push_back(fs::relative(it->path(), banc.Racine()).string() + " " + texte);
    }
  }
  EXPECT_GT(fichiers, 10u);
  std::string liste;
  for (const std::string& l : ecarts) liste += l + "\n";
  EXPECT_TRUE(ecarts.empty()) << liste;
  // The consoles of the group pass through every folder above theirs.
  ASSERT_FALSE(consoles.empty());
  for (fs::path p = consoles.parent_path(); p != banc.Racine(); p = p.parent_path()) {
    struct stat s {};
    ASSERT_EQ(::stat(p.c_str(), &s), 0) << p;
    EXPECT_TRUE(s.st_gid == groupe && (s.st_mode & S_IXGRP)) << p;
  }
}

// The sessions' traces switched on by the option file an operator leaves in
// the program's options folder.
void TracerSessions(const TBancControleur& ABanc) {
  const fs::path dossier = ABanc.DossierOptions(ProgrammeControleur());
  fs::create_directories(dossier);
  TOptionsWrapper::DefinirDossierOptions(U(dossier.string()) + u"/");
  // Bound to a copy of the defaults: this process's options stay as they are.
  TOptionsWrapperRecord<TypeOptionsCommunProduits> communs(nullptr, OptionsCommunProduitsParDefaut);
  communs.ReinitialiserOptions();
  communs.Valeurs()->Affecter(u"TracesSessionsUtilisateurs", TypeValeurProp(true));
  communs.SauverXml();
  TOptionsWrapper::DefinirDossierOptions(u"");
}

TEST(FichiersControleur, LesJournauxNeGardentDesSessionsQueLEmpreinte) {
  TBancControleur banc;
  TracerSessions(banc);
  std::vector<std::string> sessions;
  ASSERT_NO_FATAL_FAILURE(SessionDUsage(banc, sessions));

  // Every file of the tree, read whole; the ids in any case, with or
  // without their braces.
  std::string tout;
  for (auto it = fs::recursive_directory_iterator(banc.Racine()); it != fs::recursive_directory_iterator(); ++it)
    if (it->is_regular_file()) tout += Minuscules(LireFichierBanc(it->path())) + "\n";
  for (const std::string& id : sessions) {
    const std::string nu = Minuscules(id.substr(1, id.size() - 2));
    EXPECT_EQ(tout.find(nu), std::string::npos) << id;
  }
  // The trace of the site's requests follows the administrator's by the
  // same fingerprint.
  const std::string trace = LireFichierBanc(TBancControleur::ChercherSous(banc.Etat(), "DebugConsoleHeb.traces"));
  EXPECT_NE(trace.find("Id session = \"#" + Empreinte(sessions[1]) + "\""), std::string::npos) << trace;
  // The security journal names each session by its fingerprint: the
  // creation in the session of the first connection, the new password in
  // the administrator's.
  const fs::path securite = TBancControleur::ChercherSous(banc.Etat(), "Securite");
  ASSERT_FALSE(securite.empty());
  std::string journal;
  for (const auto& f : fs::directory_iterator(securite)) journal += LireFichierBanc(f.path());
  EXPECT_NE(journal.find("(sur la session #" + Empreinte(sessions[0]) + ") a créé un nouvel utilisateur"),
            std::string::npos)
      << journal;
  EXPECT_NE(journal.find("(sur la session #" + Empreinte(sessions[1]) + ") a changé son mot de passe"),
            std::string::npos)
      << journal;
}

} // namespace FichiersControleurTest
