// An administrator's first hour, as the README tells it, by an account
// that is not root: the run command in a clone it cannot build in, the
// HTTPS site switched on in one step, the first super-administrator made by
// the script, then the browser console's login in Chromium from the site's
// root; nothing written outside the account's own folders.
#include "programs/controller/tests/BancControleur.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <regex>
#include <sched.h>
#include <sys/mount.h>

using namespace ControleurEssai;
namespace P = QuorlinTest::Pairs;

namespace PremiereHeureControleurTest {

constexpr uid_t KCompte = 65534;  // nobody, nogroup
constexpr char KLogin[] = "premier.admin";
constexpr char KMotDePasse[] = "Premiere-Heure-2026!";

fs::path Sources() { return fs::path(QUORLIN_SOURCES); }

// The folders every account may write to, each seen by the account's
// commands as an empty folder of the test's own.
// /tmp last: the others are reached through it until it is replaced.
constexpr std::pair<const char*, const char*> KDossiersPartages[] = {
    {"/var/tmp", "var-tmp"}, {"/dev/shm", "shm"}, {"/run/lock", "lock"}, {"/tmp", "tmp"}};

// The account's own folders below a root every account may cross.
class TCompteEssai {
public:
  TCompteEssai() {
    fs::permissions(FRacine.Chemin(), fs::perms(0755));
    for (const fs::path& d : {Maison(), Execution()}) {
      fs::create_directories(d);
      if (::chown(d.c_str(), KCompte, KCompte) != 0) throw std::runtime_error("chown " + d.string());
      fs::permissions(d, fs::perms(0700));
    }
    for (const auto& [dossier, nom] : KDossiersPartages) {
      fs::create_directories(Partage(nom));
      fs::permissions(Partage(nom), fs::perms(01777));
    }
    for (const auto& [chemin, point] : Gardes()) fs::create_directories(point);
  }
  ~TCompteEssai() {
    for (pid_t pid : FLances)
      if (::kill(pid, 0) == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
      }
  }
  TCompteEssai(const TCompteEssai&) = delete;
  TCompteEssai& operator=(const TCompteEssai&) = delete;
  fs::path Racine() const { return FRacine.Chemin(); }
  // What the account's commands left in the shared folders.
  std::vector<std::string> FichiersAilleurs() const {
    std::vector<std::string> trouves;
    for (const auto& [dossier, nom] : KDossiersPartages) {
      std::error_code erreur;
      for (auto it = fs::recursive_directory_iterator(Partage(nom), erreur);
           !erreur && it != fs::recursive_directory_iterator(); it.increment(erreur)) {
        bool garde = false, auDessus = false;
        for (const auto& [chemin, point] : Gardes()) {
          garde = garde || it->path() == point;
          auDessus = auDessus || EstAuDessous(point, it->path());
        }
        if (garde) it.disable_recursion_pending();
        if (garde || auDessus) continue;
        trouves.push_back(std::string(dossier) + "/" + fs::relative(it->path(), Partage(nom)).string());
      }
    }
    return trouves;
  }
  fs::path Maison() const { return FRacine.Chemin() / "maison"; }
  fs::path Execution() const { return FRacine.Chemin() / "execution"; }
  fs::path Partage(const char* ANom) const { return FRacine.Chemin() / "partages" / ANom; }
  // What the account's commands still see where a shared folder is replaced:
  // the test's root, the clone and its build (a clone may stand in /tmp),
  // each with the place it is bound to inside the replacing folder.
  std::vector<std::pair<fs::path, fs::path>> Gardes() const {
    std::vector<fs::path> chemins{FRacine.Chemin(), fs::weakly_canonical(Sources())};
    const fs::path build = fs::weakly_canonical(fs::path(ProgrammeControleur()).parent_path() / "../..");
    if (!EstAuDessous(build, chemins[1]) && build != chemins[1]) chemins.push_back(build);
    std::vector<std::pair<fs::path, fs::path>> gardes;
    for (const fs::path& chemin : chemins)
      for (const auto& [dossier, nom] : KDossiersPartages)
        if (EstAuDessous(chemin, dossier)) {
          gardes.emplace_back(chemin, Partage(nom) / chemin.lexically_relative(dossier));
          break;
        }
    return gardes;
  }
  // Whether AChemin lies strictly below ADossier.
  static bool EstAuDessous(const fs::path& AChemin, const fs::path& ADossier) {
    const fs::path relatif = AChemin.lexically_relative(ADossier);
    return !relatif.empty() && relatif != "." && *relatif.begin() != "..";
  }

  // The command started as the account, with a login's environment and
  // AEnvironnement; both outputs go to ASortie.
  pid_t Lancer(const std::vector<std::string>& AArguments, const fs::path& ASortie,
               const std::vector<std::string>& AEnvironnement = {}) const {
    const pid_t pid = ::fork();
    if (pid != 0) {
      FLances.push_back(pid);
      return pid;
    }
    // The shared folders of a mount namespace of its own are the test's.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
      ::_exit(124);
    for (const auto& [chemin, point] : Gardes())
      if (::mount(chemin.c_str(), point.c_str(), nullptr, MS_BIND, nullptr) != 0) ::_exit(124);
    for (const auto& [dossier, nom] : KDossiersPartages)
      // Recursive: the kept folders' mounts inside the replacing folders go along.
      if (::mount(Partage(nom).c_str(), dossier, nullptr, MS_BIND | MS_REC, nullptr) != 0) ::_exit(124);
    const int sortie = ::open(ASortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(sortie, 1);
    ::dup2(sortie, 2);
    const int vide = ::open("/dev/null", O_RDONLY);
    ::dup2(vide, 0);
    if (::setgroups(0, nullptr) != 0 || ::setgid(KCompte) != 0 || ::setuid(KCompte) != 0) ::_exit(126);
    std::vector<std::string> env{"HOME=" + Maison().string(), "XDG_RUNTIME_DIR=" + Execution().string(),
                                 "PATH=/usr/bin:/bin", "LANG=C.UTF-8", "USER=nobody"};
    env.insert(env.end(), AEnvironnement.begin(), AEnvironnement.end());
    std::vector<char*> e, a;
    for (std::string& v : env) e.push_back(v.data());
    e.push_back(nullptr);
    std::vector<std::string> arguments = AArguments;
    for (std::string& v : arguments) a.push_back(v.data());
    a.push_back(nullptr);
    if (::chdir(Sources().c_str()) != 0) ::_exit(125);
    ::execve(a[0], a.data(), e.data());
    ::_exit(127);
  }
  // The command run to its end: its status and what it wrote.
  std::pair<int, std::string> Executer(const std::vector<std::string>& AArguments,
                                       const std::vector<std::string>& AEnvironnement = {}) const {
    const fs::path sortie = FRacine.Chemin() / ("commande" + std::to_string(++FCommandes) + ".txt");
    const int statut = TBancControleur::AttendreFin({Lancer(AArguments, sortie, AEnvironnement), sortie}, 180000);
    return {statut, LireFichierBanc(sortie)};
  }

private:
  TDossierBanc FRacine;
  mutable int FCommandes = 0;
  mutable std::vector<pid_t> FLances;
};

// The value of the controller's start line APrefixe ("Données : "…).
std::string ValeurLigne(const std::string& ATexte, const std::string& APrefixe) {
  const size_t debut = ATexte.find("\n" + APrefixe);
  const size_t p = debut == std::string::npos ? (ATexte.rfind(APrefixe, 0) == 0 ? 0 : std::string::npos)
                                              : debut + 1;
  if (p == std::string::npos) return "";
  const size_t fin = ATexte.find('\n', p);
  return ATexte.substr(p + APrefixe.size(), fin == std::string::npos ? std::string::npos : fin - p - APrefixe.size());
}

TEST(ControleurPremiereHeure, EtapesDuReadmeParUnCompteOrdinaire) {
  ASSERT_EQ(::geteuid(), 0u) << "this test must run as root: it runs the steps as the account nobody";
  ASSERT_FALSE(ProgrammeControleur().empty());
  const std::string node = P::ProgrammeRequis("node", "nodejs");
  P::ProgrammeRequis("curl", "curl");
  ASSERT_TRUE(fs::exists("/usr/bin/chromium")) << "chromium is missing: install the Debian package chromium";
  TCompteEssai compte;
  // The clone and its build belong to another account: the run command
  // runs what the build holds.
  const fs::path build = fs::path(ProgrammeControleur()).parent_path().parent_path().parent_path();
  const std::vector<std::string> lancement{"/bin/bash", (Sources() / "scripts/run-controller.sh").string()};
  const std::vector<std::string> environnement{"BUILD_DIR=" + build.string()};

  // 1. The first start: the folders, the base, TCP waiting, the site off.
  const fs::path premier = compte.Racine() / "premier.txt";
  pid_t pid = compte.Lancer(lancement, premier, environnement);
  ASSERT_TRUE(AttendreTexteFichier(premier, "\nPrêt", 120000)) << LireFichierBanc(premier);
  std::string texte = LireFichierBanc(premier);
  const std::string donnees = ValeurLigne(texte, "Données : ");
  const std::string parametres = ValeurLigne(texte, "Paramètres : ");
  EXPECT_EQ(donnees.rfind(compte.Maison().string() + "/.local/share/Quorlin/VARNELLE/RODURUZIVA/", 0), 0u) << texte;
  EXPECT_EQ(parametres, donnees + (donnees.back() == '/' ? "" : "/") + "RoduruzivaVN.xcfg") << texte;
  EXPECT_EQ(ValeurLigne(texte, "Socket local : ").rfind(compte.Execution().string() + "/", 0), 0u) << texte;
  EXPECT_NE(texte.find("\nTCP : en attente d'un super-administrateur"), std::string::npos) << texte;
  EXPECT_NE(texte.find("\nSite d'administration : désactivé (pour l'activer, contrôleur arrêté : python3 "
                       "scripts/activer-site-https.py \"" + parametres + "\")"),
            std::string::npos)
      << texte;
  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  ASSERT_EQ(TBancControleur::AttendreFin({pid, premier}), 0) << LireFichierBanc(premier);

  // 2. The site on, in one step, on a free port.
  const int port = P::PortLibre();
  auto [statut, sortie] = compte.Executer(
      {"/usr/bin/python3", "scripts/activer-site-https.py", parametres, "--port", std::to_string(port)});
  ASSERT_EQ(statut, 0) << sortie;

  // 3. Started again: the site listens, on the controller's own certificate.
  const fs::path second = compte.Racine() / "second.txt";
  pid = compte.Lancer(lancement, second, environnement);
  ASSERT_TRUE(AttendreTexteFichier(second, "\nPrêt", 120000)) << LireFichierBanc(second);
  texte = LireFichierBanc(second);
  EXPECT_TRUE(std::regex_search(
      texte, std::regex("\nSite d'administration : https://[^:\r\n]+:" + std::to_string(port) +
                        "/vn/administration/roduruziva/\r?\n")))
      << texte;
  const fs::path certificat = fs::path(donnees) / "CertificatAdministrationADistance.pem";
  EXPECT_NE(texte.find("il présente le certificat auto-signé du contrôleur (" + certificat.string() + ")"),
            std::string::npos)
      << texte;

  // 4. The first super-administrator, by the script.  A password the
  // policy refuses: the controller's sentence, alone, and nothing created.
  const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/vn/administration/roduruziva/";
  std::tie(statut, sortie) = compte.Executer(
      {"/bin/bash", "scripts/premier-super-administrateur.sh", "--url", url, KLogin},
      {"QUORLIN_MOT_DE_PASSE=court", "QUORLIN_DONNEES=" + donnees});
  EXPECT_EQ(statut, 1) << sortie;
  EXPECT_TRUE(std::regex_match(sortie, std::regex("Le mot de passe ne respecte pas la politique de sécurité : [^\n]+\n")))
      << sortie;
  std::tie(statut, sortie) = compte.Executer(
      {"/bin/bash", "scripts/premier-super-administrateur.sh", "--url", url, KLogin},
      {"QUORLIN_MOT_DE_PASSE=" + std::string(KMotDePasse), "QUORLIN_DONNEES=" + donnees});
  ASSERT_EQ(statut, 0) << sortie << LireFichierBanc(second);
  EXPECT_NE(sortie.find("Super-administrateur « premier.admin » créé"), std::string::npos) << sortie;
  // Once is enough: a second run says why it stops.
  std::tie(statut, sortie) = compte.Executer(
      {"/bin/bash", "scripts/premier-super-administrateur.sh", "--url", url, KLogin},
      {"QUORLIN_MOT_DE_PASSE=" + std::string(KMotDePasse), "QUORLIN_DONNEES=" + donnees});
  EXPECT_EQ(statut, 1) << sortie;
  EXPECT_NE(sortie.find("déjà un super-administrateur actif"), std::string::npos) << sortie;

  // 5. The console in Chromium, from the site's root.
  const std::vector<std::string> scenario{
      node, (Sources() / "webconsole/site/tests/scenarios/premiere-connexion.js").string(),
      "--url=https://127.0.0.1:" + std::to_string(port) + "/", "--autorite=" + certificat.string(),
      "--login=" + std::string(KLogin), "--motDePasse=" + std::string(KMotDePasse),
      "--captures=" + std::string(QUORLIN_CAPTURES)};
  fs::create_directories(QUORLIN_CAPTURES);
  std::string commande;
  for (const std::string& a : scenario) commande += "'" + a + "' ";
  FILE* f = ::popen((commande + "2>&1").c_str(), "r");
  ASSERT_NE(f, nullptr);
  std::string navigateur;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) navigateur.append(tampon, n);
  const int fin = ::pclose(f);
  EXPECT_TRUE(WIFEXITED(fin) && WEXITSTATUS(fin) == 0) << navigateur;
  EXPECT_NE(navigateur.find("ok connexion"), std::string::npos) << navigateur;
  EXPECT_NE(navigateur.find("FIN"), std::string::npos) << navigateur;

  ASSERT_EQ(::kill(pid, SIGTERM), 0);
  EXPECT_EQ(TBancControleur::AttendreFin({pid, second}), 0) << LireFichierBanc(second);
  EXPECT_EQ(compte.FichiersAilleurs(), std::vector<std::string>{});
}

} // namespace PremiereHeureControleurTest
