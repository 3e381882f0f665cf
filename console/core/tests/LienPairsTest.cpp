// The local link's peers: a server without the authentication service
// leaves the pages locked (nothing is ever granted); the controller's
// group socket admits a second user of the administrators' group and keeps
// one outside it out; a socket served by a user who is neither root, this
// console's user nor the controller's account is closed before a byte of
// credentials leaves.  The users and the group are made for the test
// (useradd, groupadd): it runs as root, as CI does, and fails otherwise.
#include "console/core/tests/ServeurAdministreEssai.h"
#include "application/GestionTraitementDiffere.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "platform/communication/CheminTubeNomme.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>

namespace QuorlinTest::LienPairsTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using R = TRepondeurBoites;

constexpr char KVarTube[] = "QUORLIN_ESSAI_TUBE";
constexpr char KVarExecution[] = "QUORLIN_ESSAI_EXECUTION";
constexpr char KVarAttendu[] = "QUORLIN_ESSAI_ATTENDU";

std::string Variable(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

class LienPairs : public TEssaiConsole {};

TEST_F(LienPairs, UnServeurSansServiceDAuthentificationResteVerrouille) {
  TDossierTemporaire dossier;
  TDossierExecutionEssai execution(dossier.Chemin());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\SansAuthentification\\Serveur";
  TServeurCanauxEssai serveur(FConsole->Attente.Get(), nom);
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(Nouveau<TFabriqueConnecteursClientsTubesNommes>(nom));
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; })) << U8(session->DerniereErreur());
  std::vector<String> erreurs;
  R repondeur({Noter(R::Clic(QLBFermer), erreurs)});
  FConsole->Dialogues->Logins.push_back({KLoginAdmin, KMotDePasseAdmin});
  EXPECT_FALSE(session->Authentifier());
  EXPECT_TRUE(session->Verrouille());
  EXPECT_EQ(erreurs, std::vector<String>{u"Service non recensé {35143BFD-4BAD-4E23-8AD2-11427289EE97}"});
  // Nothing to give credentials to: none were asked for.
  EXPECT_TRUE(FConsole->Dialogues->LoginsProposes.empty());
  TRef<IServiceASAuthentification> service;
  EXPECT_FALSE(session->TryGetServiceAuthentification(service));
  EXPECT_EQ(MessageDe([&] { session->GetServiceAuthentification(); }),
            u"Service non recensé {35143BFD-4BAD-4E23-8AD2-11427289EE97}");
}

// The link lost while what the console had queued before the news of its
// end still runs (a login asked for at once, as the window shows): the
// controller is out of reach at once, and the login says so in words, not
// the service's number.
TEST_F(LienPairs, UnLienPerduAvantLeLoginNeDitPasServiceNonRecense) {
  TDossierTemporaire dossier;
  TDossierExecutionEssai execution(dossier.Chemin());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\LienPerdu\\Serveur";
  std::optional<TServeurCanauxEssai> serveur(std::in_place, FConsole->Attente.Get(), nom);
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(Nouveau<TFabriqueConnecteursClientsTubesNommes>(nom));
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  ASSERT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; })) << U8(session->DerniereErreur());
  // The main loop's queue busy: the news of the end waits in it.
  auto* file = dynamic_cast<TGestionTraitementDiffere*>(session->GestionTraitementDiffere());
  ASSERT_TRUE(file);
  file->CompteurEntree = 1;
  serveur.reset();
  EXPECT_TRUE(FConsole->Attendre([&] { return session->GetEtat() < ESA_Arrete; }, 5000));
  std::vector<String> erreurs;
  R repondeur({Noter(R::Clic(QLBFermer), erreurs)});
  EXPECT_FALSE(session->Authentifier());
  file->CompteurEntree = 0;
  EXPECT_TRUE(session->Verrouille());
  EXPECT_EQ(erreurs, std::vector<String>{u"La connexion au contrôleur vient d'être perdue : la console la rétablit "
                                         u"d'elle-même et vous demandera alors de vous connecter. S'il reste "
                                         u"injoignable, sa page en indique la cause."});
  EXPECT_TRUE(FConsole->Dialogues->LoginsProposes.empty());
}

// A user and a group of the system, made for the test and removed after it.
class TCompteEssai {
public:
  TCompteEssai() {
    const std::string suffixe = std::to_string(::getpid());
    Groupe = "qlgr" + suffixe;
    Nom = "qlus" + suffixe;
    Pret = ::geteuid() == 0 && Executer("/usr/sbin/groupadd --system " + Groupe) &&
           Executer("/usr/sbin/useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin "
                    "--gid " + Groupe + " " + Nom);
    if (!Pret) return;
    const passwd* p = ::getpwnam(Nom.c_str());
    const group* g = ::getgrnam(Groupe.c_str());
    Pret = p && g;
    if (p) Uid = p->pw_uid;
    if (g) Gid = g->gr_gid;
  }
  ~TCompteEssai() {
    Executer("/usr/sbin/userdel " + Nom);
    Executer("/usr/sbin/groupdel " + Groupe);
  }
  static bool Executer(const std::string& ACommande) { return std::system((ACommande + " >/dev/null 2>&1").c_str()) == 0; }

  std::string Nom, Groupe;
  uid_t Uid = 0;
  gid_t Gid = 0;
  bool Pret = false;
};

// This program again, as AUid with the groups given, on the child test
// LienPairs.DISABLED_Session; its exit status.
int LancerSessionEnfant(uid_t AUid, gid_t AGid, const std::vector<gid_t>& AGroupes,
                        const std::vector<std::string>& AVariables) {
  const std::string programme = fs::read_symlink("/proc/self/exe").string();
  std::vector<std::string> arguments{programme, "--gtest_also_run_disabled_tests",
                                     "--gtest_filter=LienPairs.DISABLED_Session"};
  std::vector<std::string> environnement;
  for (char** e = environ; *e; ++e) environnement.emplace_back(*e);
  for (const std::string& v : AVariables) environnement.push_back(v);
  std::vector<char*> argv, envp;
  for (std::string& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);
  for (std::string& e : environnement) envp.push_back(e.data());
  envp.push_back(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    if (::setgroups(AGroupes.size(), AGroupes.data()) != 0 || ::setgid(AGid) != 0 || ::setuid(AUid) != 0) ::_exit(125);
    ::execve(programme.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  int statut = -1;
  ::waitpid(pid, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
}

// The child: a session on the controller's socket, linked or refused as
// told.
TEST_F(LienPairs, DISABLED_Session) {
  ASSERT_FALSE(Variable(KVarTube).empty()) << "run by LeGroupeAdmetUnSecondUtilisateurEtGardeLesAutresDehors";
  TDossierExecutionEssai execution(Variable(KVarExecution));
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(
      Nouveau<TFabriqueConnecteursClientsTubesNommes>(U(Variable(KVarTube))));
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  if (Variable(KVarAttendu) == "lien") {
    EXPECT_TRUE(FConsole->Attendre([&] { return session->GetEtat() >= ESA_Arrete; }, 10000))
        << U8(session->DerniereErreur());
  } else {
    EXPECT_TRUE(FConsole->Attendre([&] { return !session->DerniereErreur().empty(); }, 10000));
    EXPECT_LT(session->GetEtat(), ESA_Arrete);
  }
}

TEST_F(LienPairs, LeGroupeAdmetUnSecondUtilisateurEtGardeLesAutresDehors) {
  ASSERT_EQ(::geteuid(), 0u) << "run as root: the test makes a user and a group of the system";
  TCompteEssai compte;
  ASSERT_TRUE(compte.Pret) << "useradd or groupadd failed (package passwd)";
  TControleurEssai controleur;
  ASSERT_TRUE(controleur.Demarrer());
  ASSERT_TRUE(controleur.Arreter());
  controleur.EcrireParametres(0, {}, compte.Groupe);
  ASSERT_TRUE(controleur.Demarrer());
  const std::vector<std::string> variables{std::string(KVarTube) + "=" + U8(controleur.NomTube()),
                                           std::string(KVarExecution) + "=" + controleur.Banc.Execution().string()};
  auto avec = [&](const char* AAttendu) {
    std::vector<std::string> v = variables;
    v.push_back(std::string(KVarAttendu) + "=" + AAttendu);
    return v;
  };
  // A second user of the group: linked.
  EXPECT_EQ(LancerSessionEnfant(compte.Uid, compte.Gid, {compte.Gid}, avec("lien")), 0);
  // The same user outside it: refused.
  EXPECT_EQ(LancerSessionEnfant(compte.Uid, 65534, {}, avec("refus")), 0);
}

// A listener at the socket the console looks for, run by AUid: the number
// of bytes it received, written to AFichier once the console went.
pid_t EcouterEnTantQue(uid_t AUid, gid_t AGid, const std::string& ASocket, const std::string& AFichier) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (::setgroups(0, nullptr) != 0 || ::setgid(AGid) != 0 || ::setuid(AUid) != 0) ::_exit(125);
  const int ecoute = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", ASocket.c_str());
  ::unlink(ASocket.c_str());
  if (::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0 || ::listen(ecoute, 4) != 0)
    ::_exit(124);
  ::chmod(ASocket.c_str(), 0666);
  // Ready: the console may come.
  const int pret = ::open((AFichier + ".pret").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  ::close(pret);
  long total = 0;
  pollfd p{ecoute, POLLIN, 0};
  if (::poll(&p, 1, 30000) == 1) {
    const int c = ::accept(ecoute, nullptr, nullptr);
    char tampon[256];
    for (;;) {
      pollfd q{c, POLLIN, 0};
      if (::poll(&q, 1, 5000) != 1) break;
      const ssize_t n = ::read(c, tampon, sizeof tampon);
      if (n <= 0) break;
      total += n;
    }
  }
  char texte[32];
  const int longueur = std::snprintf(texte, sizeof texte, "%ld", total);
  const int f = ::open(AFichier.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  (void)!::write(f, texte, static_cast<size_t>(longueur));
  ::close(f);
  ::_exit(0);
}

TEST_F(LienPairs, UnPairDUnAutreUtilisateurNeRecoitRien) {
  ASSERT_EQ(::geteuid(), 0u) << "run as root: the test makes a user of the system";
  TCompteEssai compte;
  ASSERT_TRUE(compte.Pret) << "useradd or groupadd failed (package passwd)";
  TDossierTemporaire dossier;
  fs::permissions(dossier.Chemin(), fs::perms(0755));
  TDossierExecutionEssai execution(dossier.Chemin());
  const String nom = u"\\\\.\\pipe\\Quorlin\\Essais\\AutreUtilisateur";
  const std::string socket = CheminSocketTubeNomme(nom, dossier.Chemin().string());
  // The socket's folders are the other user's.
  fs::create_directories(fs::path(socket).parent_path());
  for (fs::path d = fs::path(socket).parent_path(); d != dossier.Chemin(); d = d.parent_path())
    ASSERT_EQ(::chown(d.c_str(), compte.Uid, compte.Gid), 0);
  const std::string recu = (fs::path(socket).parent_path() / "recu").string();
  const pid_t pair = EcouterEnTantQue(compte.Uid, compte.Gid, socket, recu);
  ASSERT_GT(pair, 0);
  ASSERT_TRUE(FConsole->Attendre([&] { return fs::exists(recu + ".pret"); }));
  TRef<IFabriqueConnecteursServicesCommunication> fabrique(Nouveau<TFabriqueConnecteursClientsTubesNommes>(nom));
  TServeurAdministreEssai* session = FConsole->Session(fabrique.Get());
  EXPECT_TRUE(FConsole->Attendre([&] { return !session->DerniereErreur().empty(); }, 10000));
  EXPECT_LT(session->GetEtat(), ESA_Arrete);
  FConsole->Liberer(session);
  int statut = -1;
  ::waitpid(pair, &statut, 0);
  EXPECT_EQ(ControleurEssai::LireFichierBanc(recu), "0");
}

} // namespace QuorlinTest::LienPairsTest
