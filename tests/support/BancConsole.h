// The real console program run offscreen beside a real controller: on the
// controller bench's folders (its runtime folder, where the console finds
// the controller's socket and declaration; its data folder, where the
// console keeps its own settings), one screen of 1920 x 1080 pixels at 96
// dpi, its message boxes answered by script, and driven through the
// program's test seam (programs/console/PiloteConsole.h): commands written
// on its standard input, one answer line each on its standard output.
// Or shown on an X server (DefinirAffichage): driven from outside by X
// input, the seam then only reads what the screen shows.
#pragma once

#include "tests/support/BancControleur.h"

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace ControleurEssai {

// The console under test: QUORLIN_CONSOLE, else the one the tests were
// built beside.
inline std::string ProgrammeConsole() {
  if (const char* p = std::getenv("QUORLIN_CONSOLE")) return p;
#if defined(QUORLIN_CONSOLE_ESSAI)
  return QUORLIN_CONSOLE_ESSAI;
#else
  return "";
#endif
}

class TBancConsole {
public:
  // ABanc: the controller's bench whose folders the console uses.
  explicit TBancConsole(const TBancControleur& ABanc) : FRacine(ABanc.Racine()), FEtat(ABanc.Etat()),
                                                         FExecution(ABanc.Execution()) {
    // A console that ended must not end the test when a command is written.
    ::signal(SIGPIPE, SIG_IGN);
    fs::create_directories(FExecution);
    fs::permissions(FExecution, fs::perms::owner_all, fs::perm_options::replace);
    // The console's process folder of the bench's own: run as root it would
    // take its instance slot in the machine's runtime folder, where the
    // console of another test may hold it.
    FProcessus = FRacine / "processus-console";
    fs::create_directories(FProcessus);
    fs::permissions(FProcessus, fs::perms::owner_all, fs::perm_options::replace);
    FEcran = FRacine / "ecran-console.json";
    std::ofstream(FEcran) << "{\"screens\":[{\"name\":\"Essai\",\"x\":0,\"y\":0,\"width\":1920,\"height\":1080,"
                             "\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n";
  }
  ~TBancConsole() { Tuer(); }
  TBancConsole(const TBancConsole&) = delete;
  TBancConsole& operator=(const TBancConsole&) = delete;

  // Comma-separated answers of the boxes ("Yes", "No", "OK", "Echap"...).
  void DefinirReponsesBoites(const std::string& AReponses) { FReponses = AReponses; }
  // On the X server ADisplay (":N") rather than offscreen, with the
  // desktop's session bus ABus when given; the boxes are then left to their
  // user and the seam only reads.
  void DefinirAffichage(const std::string& ADisplay, const std::string& ABus = {}) {
    FAffichage = ADisplay;
    FBus = ABus;
  }
  // A variable of the console's environment beside the bench's.
  void DefinirVariable(const std::string& ANom, const std::string& AValeur) { FVariables.emplace_back(ANom, AValeur); }
  // A variable of the bench's taken out of the console's environment
  // (QUORLIN_PILOTE_CONSOLE: a program with no seam, as the ones the
  // console starts).
  void RetirerVariable(const std::string& ANom) { FRetirees.push_back(ANom); }

  // Runs AProgramme with AArguments in front of Lancer's, in place of the
  // console itself (a script that starts it).
  void DefinirLanceur(const std::string& AProgramme, std::vector<std::string> AArguments) {
    FLanceur = AProgramme;
    FArgumentsLanceur = std::move(AArguments);
  }

  // Starts the program with AArguments; false when it could not be run.
  bool Lancer(const std::vector<std::string>& AArguments = {}) {
    const std::string programme = FLanceur.empty() ? ProgrammeConsole() : FLanceur;
    if (programme.empty() || !fs::exists(programme)) return false;
    int entree[2], sortie[2];
    if (::pipe2(entree, O_CLOEXEC) != 0 || ::pipe2(sortie, O_CLOEXEC) != 0) return false;
    // Numbered across the process: two consoles on one bench's folders
    // (a second copy beside the first) each keep their own output.
    static int lancements = 0;
    FSortieTexte = FRacine / ("console" + std::to_string(++lancements) + ".txt");
    FPid = ::fork();
    if (FPid == 0) {
      ::dup2(entree[0], 0);
      ::dup2(sortie[1], 1);
      const int erreurs = ::open(FSortieTexte.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(erreurs, 2);
      if (FAffichage.empty()) {
        ::setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + FEcran.string()).c_str(), 1);
        ::setenv("QUORLIN_PILOTE_CONSOLE", "1", 1);
      } else {
        ::unsetenv("QT_QPA_PLATFORM");
        ::unsetenv("WAYLAND_DISPLAY");
        ::setenv("DISPLAY", FAffichage.c_str(), 1);
        if (!FBus.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", FBus.c_str(), 1);
        ::setenv("QT_XCB_GL_INTEGRATION", "none", 1);
        ::setenv("QUORLIN_PILOTE_CONSOLE", "lecture", 1);
      }
      ::setenv("QT_ENABLE_HIGHDPI_SCALING", "0", 1);
      ::setenv("QT_FONT_DPI", "96", 1);
      ::setenv("QT_NO_GLIB", "1", 1);
      ::setenv("QUORLIN_REPONSES_BOITES", FReponses.c_str(), 1);
      ::setenv("XDG_RUNTIME_DIR", FExecution.c_str(), 1);
      ::setenv("RUNTIME_DIRECTORY", FProcessus.c_str(), 1);
      ::setenv("XDG_DATA_HOME", FEtat.c_str(), 1);
      ::setenv("STATE_DIRECTORY", FEtat.c_str(), 1);
      ::setenv("XDG_CACHE_HOME", (FRacine / "cache").c_str(), 1);
      ::setenv("HOME", FRacine.c_str(), 1);
      ::setenv(Quorlin::KVariableDossierVerrous, (FRacine / "verrous").c_str(), 1);
      for (const auto& [nom, valeur] : FVariables) ::setenv(nom.c_str(), valeur.c_str(), 1);
      for (const std::string& nom : FRetirees) ::unsetenv(nom.c_str());
      ::setenv("QUORLIN_CONSOLE", ProgrammeConsole().c_str(), 1);
      std::vector<char*> arguments{const_cast<char*>(programme.c_str())};
      for (const std::string& a : FArgumentsLanceur) arguments.push_back(const_cast<char*>(a.c_str()));
      for (const std::string& a : AArguments) arguments.push_back(const_cast<char*>(a.c_str()));
      arguments.push_back(nullptr);
      ::execv(programme.c_str(), arguments.data());
      ::_exit(127);
    }
    ::close(entree[0]);
    ::close(sortie[1]);
    FEntree = entree[1];
    FSortie = sortie[0];
    return FPid > 0;
  }

  // The answer line of one command ("ok", "erreur …"); empty when the
  // console did not answer within ADelaiMs or ended.
  std::string Commande(const std::string& ALigne, int ADelaiMs = 30000) {
    const std::string texte = ALigne + "\n";
    if (FEntree < 0 || ::write(FEntree, texte.data(), texte.size()) != ssize_t(texte.size())) return {};
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    for (;;) {
      if (const size_t p = FLu.find('\n'); p != std::string::npos) {
        std::string ligne = FLu.substr(0, p);
        FLu.erase(0, p + 1);
        return ligne;
      }
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
      if (reste <= 0) return {};
      pollfd p{FSortie, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(reste)) != 1) return {};
      char tampon[512];
      const ssize_t n = ::read(FSortie, tampon, sizeof tampon);
      if (n <= 0) return {};
      FLu.append(tampon, size_t(n));
    }
  }

  // Everything the program writes on its standard output until it closes
  // it (it ended) or ADelaiMs passed, when the seam is not in use.
  std::string SortieStandard(int ADelaiMs = 30000) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    std::string tout = FLu;
    FLu.clear();
    for (;;) {
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now()).count();
      if (reste <= 0 || FSortie < 0) return tout;
      pollfd p{FSortie, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(reste)) != 1) return tout;
      char tampon[4096];
      const ssize_t n = ::read(FSortie, tampon, sizeof tampon);
      if (n <= 0) return tout;
      tout.append(tampon, size_t(n));
    }
  }

  // What a command wrote into its file (empty when it failed).
  std::string Lire(const std::string& ACommande) {
    const fs::path fichier = FRacine / ("reponse-" + ACommande + ".txt");
    fs::remove(fichier);
    if (Commande(ACommande + " " + fichier.string()) != "ok") return {};
    return LireFichierBanc(fichier);
  }
  std::string Etat() { return Lire("etat"); }
  std::string Arbre() { return Lire("arbre"); }
  std::string Boites() { return Lire("boites"); }
  // What the screen shows of the console (forms and controls in screen
  // pixels, menus open, the focus).
  std::string Ecran() { return Lire("ecran"); }
  bool Capturer(const fs::path& AFichier) { return Commande("capture " + AFichier.string()) == "ok"; }

  // True once AEtat (what "etat" writes) satisfies ACondition, within
  // ADelaiMs: the console's links run on their own time.
  bool AttendreEtat(const std::function<bool(const std::string&)>& ACondition, int ADelaiMs = 30000) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    for (;;) {
      if (ACondition(Etat())) return true;
      if (Termine() || std::chrono::steady_clock::now() > fin) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

  // The main window closed as by its user; the exit status (-1 when the
  // program did not end in time).
  int Quitter(int ADelaiMs = 30000) {
    Commande("quitter", ADelaiMs);
    return AttendreFin(ADelaiMs);
  }
  int AttendreFin(int ADelaiMs = 30000) {
    if (FPid <= 0) return FStatut;
    TExecution e;
    e.Pid = FPid;
    FStatut = TBancControleur::AttendreFin(e, ADelaiMs);
    FPid = -1;
    Fermer();
    return FStatut;
  }
  bool Termine() const { return FPid <= 0 || TBancControleur::Termine(FPid); }
  // What the program wrote on its standard error.
  std::string Sortie() const { return LireFichierBanc(FSortieTexte); }
  pid_t Pid() const { return FPid; }

private:
  void Tuer() {
    if (FPid > 0) {
      ::kill(FPid, SIGKILL);
      ::waitpid(FPid, nullptr, 0);
      FPid = -1;
    }
    Fermer();
  }
  void Fermer() {
    if (FEntree >= 0) ::close(FEntree);
    if (FSortie >= 0) ::close(FSortie);
    FEntree = FSortie = -1;
  }

  fs::path FRacine, FEtat, FExecution, FProcessus, FEcran, FSortieTexte;
  std::string FReponses;
  std::string FAffichage;
  std::string FBus;
  std::string FLanceur;
  std::vector<std::string> FArgumentsLanceur;
  std::vector<std::pair<std::string, std::string>> FVariables;
  std::vector<std::string> FRetirees;
  pid_t FPid = -1;
  int FEntree = -1;
  int FSortie = -1;
  int FStatut = -1;
  std::string FLu;
};

} // namespace ControleurEssai
