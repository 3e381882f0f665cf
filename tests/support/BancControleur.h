// The real controller started as its service manager starts it ("-svc",
// a notification socket), in folders of the test's own: its state, its
// sockets, its journal, its settings and its instance slot all stay below
// one temporary folder, so that a controller running elsewhere on the
// machine (the service, another run of the tests) never refuses it.
#pragma once

#include "application/GestionInstancesApplication.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <grp.h>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ControleurEssai {

namespace fs = std::filesystem;

// The program under test: QUORLIN_CONTROLEUR, else the one the benchmark
// or the tests were built beside.
inline std::string ProgrammeControleur() {
  if (const char* p = std::getenv("QUORLIN_CONTROLEUR")) return p;
#if defined(QUORLIN_CONTROLEUR_BENCH)
  return QUORLIN_CONTROLEUR_BENCH;
#elif defined(QUORLIN_CONTROLEUR_ESSAI)
  return QUORLIN_CONTROLEUR_ESSAI;
#else
  return "";
#endif
}

inline std::string LireFichierBanc(const fs::path& AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

// The file holds the text, within ADelaiMs (the program writes it on its
// own time).
inline bool AttendreTexteFichier(const fs::path& AChemin, const std::string& ATexte, int ADelaiMs = 30000) {
  const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  while (LireFichierBanc(AChemin).find(ATexte) == std::string::npos) {
    if (std::chrono::steady_clock::now() > fin) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A folder of its own, removed with everything in it (the benchmark does
// not link the tests' support).
class TDossierBanc {
public:
  TDossierBanc() {
    std::string modele = (fs::temp_directory_path() / "quorlin-controleur-XXXXXX").string();
    if (!::mkdtemp(modele.data())) throw std::runtime_error("mkdtemp");
    FChemin = modele;
  }
  ~TDossierBanc() {
    std::error_code erreur;
    fs::remove_all(FChemin, erreur);
  }
  TDossierBanc(const TDossierBanc&) = delete;
  TDossierBanc& operator=(const TDossierBanc&) = delete;
  const fs::path& Chemin() const { return FChemin; }

private:
  fs::path FChemin;
};

// A run of the program: its pid and the file its two outputs go to.
struct TExecution {
  pid_t Pid = -1;
  fs::path Sortie;
  std::string Texte() const { return LireFichierBanc(Sortie); }
};

class TBancControleur {
public:
  TBancControleur() {
    // Peers of other users must reach the socket folder below this one.
    fs::permissions(FRacine.Chemin(), fs::perms(0755));
    fs::create_directories(Etat());
    FNotification = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    const std::string chemin = (FRacine.Chemin() / "notify").string();
    std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", chemin.c_str());
    if (::bind(FNotification, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) != 0)
      throw std::runtime_error("notification socket: " + chemin);
  }
  ~TBancControleur() {
    for (TExecution& e : FExecutions)
      if (e.Pid > 0 && ::kill(e.Pid, 0) == 0) {
        ::kill(e.Pid, SIGKILL);
        ::waitpid(e.Pid, nullptr, 0);
      }
    for (std::thread& t : FLecteurs) t.join();
    ::close(FNotification);
  }
  TBancControleur(const TBancControleur&) = delete;
  TBancControleur& operator=(const TBancControleur&) = delete;

  fs::path Racine() const { return FRacine.Chemin(); }
  fs::path Etat() const { return FRacine.Chemin() / "etat"; }
  fs::path Execution() const { return FRacine.Chemin() / "run"; }
  // The folder of the machine-wide instance slot that the runs are given in
  // place of the machine's: a private one unless a test names another.
  const fs::path& DossierVerrous() const { return FDossierVerrous; }
  void DefinirDossierVerrous(const fs::path& ADossier) { FDossierVerrous = ADossier; }
  // The controller's machine certificate folders ("MY", "ROOT", "CA"...).
  fs::path Certificats() const { return FRacine.Chemin() / "certificats"; }
  // The folder of the option files a program reads at start: below the
  // state folder, named after the program's path.
  fs::path DossierOptions(const std::string& AProgramme) const {
    std::string nom = AProgramme;
    while (!nom.empty() && nom[0] == '/') nom.erase(0, 1);
    for (char& c : nom)
      if (c == '/') c = '#';
    return Etat() / "Quorlin" / "_Interne" / "Applications" / nom;
  }

  // The account the next runs start as, as a service manager switches to
  // it (the folders of the bench become its own); root's by default.
  void LancerEnTantQue(uid_t AUid, gid_t AGid) {
    FCompte = {AUid, AGid};
    for (const auto& entree : fs::recursive_directory_iterator(FRacine.Chemin()))
      if (::lchown(entree.path().c_str(), AUid, AGid) != 0) throw std::runtime_error("lchown: " + entree.path().string());
    if (::chown(FRacine.Chemin().c_str(), AUid, AGid) != 0) throw std::runtime_error("chown");
  }

  // The descriptor limits (soft, hard) the next runs start with, as a
  // service manager would set them; 0 keeps the test's own.
  void LimiterDescripteurs(rlim_t ASouple, rlim_t AStricte = 0) {
    FLimiteSouple = ASouple;
    FLimiteStricte = AStricte;
  }

  // Starts the program with AArguments (the "-svc" of the service manager
  // when asked); ANotification: with the test's notification socket.
  // ATerminal: on a pseudo-terminal of its own, as an administrator starts
  // it by hand (what it writes there is copied to the run's file).
  TExecution Lancer(const std::vector<std::string>& AArguments, bool ANotification = true, bool ATerminal = false) {
    TExecution e;
    e.Sortie = FRacine.Chemin() / ("sortie" + std::to_string(FExecutions.size()) + ".txt");
    const std::string programme = ProgrammeControleur();
    int maitre = -1;
    std::string esclave;
    if (ATerminal) {
      maitre = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
      if (maitre < 0 || ::grantpt(maitre) != 0 || ::unlockpt(maitre) != 0) throw std::runtime_error("posix_openpt");
      esclave = ::ptsname(maitre);
    }
    e.Pid = ::fork();
    if (e.Pid == 0) {
      if (ATerminal) {
        ::setsid();
        const int terminal = ::open(esclave.c_str(), O_RDWR);
        if (terminal < 0) ::_exit(125);
        ::dup2(terminal, 0);
        ::dup2(terminal, 1);
        ::dup2(terminal, 2);
      } else {
        const int sortie = ::open(e.Sortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(sortie, 1);
        ::dup2(sortie, 2);
      }
      ::setenv("STATE_DIRECTORY", Etat().c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", Execution().c_str(), 1);
      ::setenv("RUNTIME_DIRECTORY", (FRacine.Chemin() / "processus").c_str(), 1);
      ::setenv("HOME", FRacine.Chemin().c_str(), 1);
      ::setenv("QUORLIN_CERTIFICATS_MACHINE", Certificats().c_str(), 1);
      ::setenv(Quorlin::KVariableDossierVerrous, FDossierVerrous.c_str(), 1);
      if (ANotification) ::setenv("NOTIFY_SOCKET", (FRacine.Chemin() / "notify").c_str(), 1);
      else ::unsetenv("NOTIFY_SOCKET");
      rlimit limite{};
      ::getrlimit(RLIMIT_NOFILE, &limite);
      if (FLimiteStricte) limite.rlim_max = FLimiteStricte;
      if (FLimiteSouple) limite.rlim_cur = std::min(FLimiteSouple, limite.rlim_max);
      if ((FLimiteSouple || FLimiteStricte) && ::setrlimit(RLIMIT_NOFILE, &limite) != 0) ::_exit(126);
      if (FCompte && (::setgroups(0, nullptr) != 0 || ::setgid(FCompte->second) != 0 || ::setuid(FCompte->first) != 0))
        ::_exit(124);
      // Its standard streams alone, as a service manager gives them: what
      // the test process holds stays out of it.
      ::close_range(3, ~0U, 0);
      std::vector<char*> arguments{const_cast<char*>(programme.c_str())};
      for (const std::string& a : AArguments) arguments.push_back(const_cast<char*>(a.c_str()));
      arguments.push_back(nullptr);
      ::execv(programme.c_str(), arguments.data());
      ::_exit(127);
    }
    if (ATerminal) {
      // Read until the last holder of the terminal's other side is gone.
      FLecteurs.emplace_back([maitre, fichier = e.Sortie] {
        std::ofstream copie(fichier, std::ios::binary);
        char tampon[4096];
        for (;;) {
          const ssize_t n = ::read(maitre, tampon, sizeof tampon);
          if (n <= 0) break;
          copie.write(tampon, n);
          copie.flush();
        }
        ::close(maitre);
      });
    }
    FExecutions.push_back(e);
    return e;
  }

  // True once a notification holds the line (READY=1, STOPPING=1…); every
  // notification read is kept.  False at once when APid (if given) ended.
  bool AttendreNotification(const std::string& ALigne, int ADelaiMs = 120000, pid_t APid = -1) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    for (;;) {
      if (ContientLigne(ALigne)) return true;
      if (APid > 0 && Termine(APid)) {
        // What it sent before it ended is read first.
        char tampon[4096];
        for (ssize_t n; (n = ::recv(FNotification, tampon, sizeof tampon, MSG_DONTWAIT)) > 0;)
          FNotifications.emplace_back(tampon, static_cast<size_t>(n));
        return ContientLigne(ALigne);
      }
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
      if (reste <= 0) return false;
      pollfd p{FNotification, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(std::min<long long>(reste, 500))) == 1) {
        char tampon[4096];
        const ssize_t n = ::recv(FNotification, tampon, sizeof tampon, 0);
        if (n > 0) FNotifications.emplace_back(tampon, static_cast<size_t>(n));
      }
    }
  }
  const std::vector<std::string>& Notifications() const { return FNotifications; }
  void OublierNotifications() { FNotifications.clear(); }

  // The run ended (it is not reaped: AttendreFin gives its status).
  static bool Termine(pid_t APid) {
    siginfo_t info{};
    return ::waitid(P_PID, static_cast<id_t>(APid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == APid;
  }

  // The exit status (128 + signal when killed); -1 when the run did not end
  // in time (it is then killed).
  static int AttendreFin(const TExecution& AExecution, int ADelaiMs = 120000) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    int statut = 0;
    while (::waitpid(AExecution.Pid, &statut, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > fin) {
        ::kill(AExecution.Pid, SIGKILL);
        ::waitpid(AExecution.Pid, nullptr, 0);
        return -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
  }

  // The first file of that name below the state folder; empty when none.
  fs::path Chercher(const std::string& ANom) const { return ChercherSous(Etat(), ANom); }
  static fs::path ChercherSous(const fs::path& ADossier, const std::string& ANom) {
    std::error_code erreur;
    for (auto it = fs::recursive_directory_iterator(ADossier, erreur); !erreur && it != fs::recursive_directory_iterator();
         it.increment(erreur))
      if (it->path().filename() == ANom) return it->path();
    return {};
  }
  // The first socket below the runtime folder.
  fs::path Socket() const {
    std::error_code erreur;
    for (auto it = fs::recursive_directory_iterator(Execution(), erreur);
         !erreur && it != fs::recursive_directory_iterator(); it.increment(erreur))
      if (it->is_socket()) return it->path();
    return {};
  }

private:
  bool ContientLigne(const std::string& ALigne) const {
    for (const std::string& n : FNotifications) {
      std::istringstream lignes(n);
      for (std::string l; std::getline(lignes, l);)
        if (l == ALigne) return true;
    }
    return false;
  }

  TDossierBanc FRacine;
  fs::path FDossierVerrous = FRacine.Chemin() / "verrous";
  int FNotification = -1;
  rlim_t FLimiteSouple = 0;
  rlim_t FLimiteStricte = 0;
  std::optional<std::pair<uid_t, gid_t>> FCompte;
  std::vector<std::string> FNotifications;
  std::vector<TExecution> FExecutions;
  std::vector<std::thread> FLecteurs;
};

} // namespace ControleurEssai
