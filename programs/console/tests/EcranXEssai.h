// An X server of the test's own for the console's tour: Xvfb on the first
// free display (-displayfd), one screen of 1920 x 1080 pixels (by default) in 24 bits at
// 96 dpi, a French keyboard (accented letters are keys of their own, as a
// French administrator types them), with the openbox window manager; the
// pointer and the keyboard driven by xdotool (X input, as a person's), the
// screen read back by ImageMagick's import, the clipboard by xclip.  Beside
// it, the session bus of its own that a desktop gives its programs (Qt's
// programs otherwise start one each by dbus-launch, left running after
// them).  A missing program fails the test and names its Debian package.
#pragma once

#include "tests/support/PairsReseauEssai.h"

#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <iterator>
#include <poll.h>
#include <regex>
#include <signal.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace QuorlinTest {

namespace fs = std::filesystem;

// The programs the tour needs, each with the Debian package that brings it.
inline std::vector<std::pair<std::string, std::string>> ProgrammesEcranX() {
  return {{"Xvfb", "xvfb"},       {"openbox", "openbox"},  {"xdotool", "xdotool"},
          {"import", "imagemagick"}, {"xprop", "x11-utils"}, {"setxkbmap", "x11-xkb-utils"},
          {"xclip", "xclip"}, {"dbus-daemon", "dbus-daemon"}, {"xmodmap", "x11-xserver-utils"}};
}

// The word quoted for the shell.
inline std::string MotShell(const std::string& AMot) {
  std::string r = "'";
  for (char c : AMot) r += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return r + "'";
}

// A shell command line run to its end: its exit status and what it wrote
// (both outputs).
inline std::pair<int, std::string> ExecuterCommande(const std::string& ACommande) {
  FILE* f = ::popen((ACommande + " 2>&1").c_str(), "r");
  if (!f) return {-1, ""};
  std::string sortie;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) sortie.append(tampon, n);
  const int statut = ::pclose(f);
  return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, sortie};
}

class TEcranXEssai {
public:
  // AJournaux: where the server's and the window manager's outputs go;
  // AGeometrie: the screen's pixels and depth.
  explicit TEcranXEssai(const fs::path& AJournaux, const std::string& AGeometrie = "1920x1080x24")
      : FJournaux(AJournaux), FGeometrie(AGeometrie) {
    for (const auto& [programme, paquet] : ProgrammesEcranX()) Pairs::ProgrammeRequis(programme, paquet);
    fs::create_directories(FJournaux);
    try {
      DemarrerServeur();
      DemarrerBus();
      DemarrerGestionnaireFenetres();
    } catch (...) {
      // What started before the failure goes with it.
      Arreter(FGestionnaire);
      Arreter(FBus);
      Arreter(FServeur);
      throw;
    }
  }
  ~TEcranXEssai() {
    Arreter(FGestionnaire);
    Arreter(FBus);
    Arreter(FServeur);
  }
  TEcranXEssai(const TEcranXEssai&) = delete;
  TEcranXEssai& operator=(const TEcranXEssai&) = delete;

  // ":N", the DISPLAY of the programs shown there.
  const std::string& Affichage() const { return FAffichage; }
  // The DBUS_SESSION_BUS_ADDRESS of the programs shown there.
  const std::string& BusSession() const { return FAdresseBus; }

  // An X client's command line run against the server: its exit status and
  // what it wrote.
  std::pair<int, std::string> Executer(const std::string& ACommande) const {
    return ExecuterCommande("DISPLAY=" + FAffichage + " " + ACommande);
  }

  // The pointer moved to (X, Y) of the screen, then AClics clicks of the
  // button (1 left, 3 right).
  bool Cliquer(int X, int Y, int ABouton = 1, int AClics = 1) const {
    return Deplacer(X, Y) &&
           Executer("xdotool click --repeat " + std::to_string(AClics) + " " + std::to_string(ABouton)).first == 0;
  }
  // The pointer moved to (X, Y), once the server has it there.  (xdotool's
  // own wait for the move never ends when the pointer is there already.)
  bool Deplacer(int X, int Y) const {
    const std::string ici = "x:" + std::to_string(X) + " y:" + std::to_string(Y) + " ";
    const auto position = [&] { return Executer("xdotool getmouselocation").second.rfind(ici, 0) == 0; };
    if (position()) return true;
    if (Executer("xdotool mousemove " + std::to_string(X) + " " + std::to_string(Y)).first != 0) return false;
    return Attendre(position, 10000);
  }
  // The text typed on the keyboard into the window that has the focus, one
  // character every ADelaiMs (xdotool's delay is between a key's press and
  // its release, and again before the next press).
  bool Taper(const std::string& ATexte, int ADelaiMs = 12) const {
    return Executer("xdotool type --delay " + std::to_string(2 * ADelaiMs) + " -- " + MotShell(ATexte)).first == 0;
  }
  // Keys pressed in turn, by their X names ("Return", "Escape", "ctrl+a").
  bool Touches(const std::string& ATouches) const {
    return Executer("xdotool key --delay 30 " + ATouches).first == 0;
  }
  // The whole screen into a PNG file, at zlib's fastest level: a tour keeps
  // one at every step, and the default level took twice the time for a file
  // a third smaller.
  bool Capturer(const fs::path& AFichier) const {
    return Executer("import -window root -quality 11 " + MotShell(AFichier.string())).first == 0;
  }
  // The clipboard's text, as a program pasting it reads it; "" when it
  // holds none.
  std::string PressePapiers() const {
    // (xclip speaks on its error output only when it fails.)
    auto [statut, sortie] = Executer("xclip -o -selection clipboard");
    return statut == 0 ? sortie : "";
  }
  // The name of the window that has the keyboard, "" when none.
  std::string FenetreFocus() const {
    auto [statut, sortie] = Executer("xdotool getwindowfocus getwindowname");
    while (!sortie.empty() && (sortie.back() == '\n' || sortie.back() == '\r')) sortie.pop_back();
    return statut == 0 ? sortie : "";
  }

  // True once ACondition holds, tried every 100 ms for ADelaiMs.
  static bool Attendre(const std::function<bool()>& ACondition, int ADelaiMs = 60000) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
    for (;;) {
      if (ACondition()) return true;
      if (std::chrono::steady_clock::now() > fin) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  }

private:
  // A program started with DISPLAY set, its outputs into AJournal.
  pid_t Lancer(const std::vector<std::string>& AArguments, const fs::path& AJournal, int AGardee = -1) const {
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int vide = ::open("/dev/null", O_RDONLY);
      const int journal = ::open(AJournal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(vide, 0);
      ::dup2(journal, 1);
      ::dup2(journal, 2);
      if (AGardee >= 0) ::fcntl(AGardee, F_SETFD, 0);
      // A home of the screen's own: the window manager keeps its state
      // there, apart from the other screens'.
      ::setenv("HOME", FJournaux.c_str(), 1);
      if (!FAffichage.empty()) ::setenv("DISPLAY", FAffichage.c_str(), 1);
      if (!FAdresseBus.empty()) ::setenv("DBUS_SESSION_BUS_ADDRESS", FAdresseBus.c_str(), 1);
      std::vector<char*> arguments;
      for (const std::string& a : AArguments) arguments.push_back(const_cast<char*>(a.c_str()));
      arguments.push_back(nullptr);
      ::execvp(arguments[0], arguments.data());
      ::_exit(127);
    }
    return pid;
  }

  static void Arreter(pid_t& APid) {
    if (APid <= 0) return;
    ::kill(APid, SIGTERM);
    int statut = 0;
    for (int i = 0; i < 100 && ::waitpid(APid, &statut, WNOHANG) == 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (::waitpid(APid, &statut, WNOHANG) == 0) {
      ::kill(APid, SIGKILL);
      ::waitpid(APid, &statut, 0);
    }
    APid = -1;
  }

  // A server started with AArguments, which writes on the descriptor
  // given by ADescripteur(fd) a line once it accepts clients: that line
  // ("" when none came within a minute), the server's pid in APid.
  std::string LancerServeurAnnonce(const std::function<std::vector<std::string>(int)>& AArguments,
                                   const fs::path& AJournal, pid_t& APid) const {
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
    APid = Lancer(AArguments(tube[1]), AJournal, tube[1]);
    ::close(tube[1]);
    std::string ligne;
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (ligne.find('\n') == std::string::npos && std::chrono::steady_clock::now() < fin) {
      pollfd p{tube[0], POLLIN, 0};
      if (::poll(&p, 1, 500) != 1) continue;
      char tampon[256];
      const ssize_t n = ::read(tube[0], tampon, sizeof tampon);
      if (n <= 0) break;
      ligne.append(tampon, size_t(n));
    }
    ::close(tube[0]);
    while (!ligne.empty() && (ligne.back() == '\n' || ligne.back() == ' ')) ligne.pop_back();
    return ligne;
  }

  void DemarrerServeur() {
    // The server writes the number of the display it took once it accepts
    // clients.
    const std::string numero = LancerServeurAnnonce(
        [this](int ATube) {
          return std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(ATube), "-screen", "0", FGeometrie,
                                          "-dpi", "96", "-nolisten", "tcp", "-noreset"};
        },
        FJournaux / "xvfb.txt", FServeur);
    if (numero.empty())
      throw std::runtime_error("Xvfb gave no display: " + Pairs::Lire(FJournaux / "xvfb.txt"));
    FAffichage = ":" + numero;
  }

  // The session bus, on a socket of the screen's folder (reached from any
  // network namespace), its address once it listens.
  void DemarrerBus() {
    const std::string adresse = LancerServeurAnnonce(
        [this](int ATube) {
          return std::vector<std::string>{"dbus-daemon", "--session", "--nofork", "--nopidfile",
                                          "--address=unix:path=" + (FJournaux / "bus").string(),
                                          "--print-address=" + std::to_string(ATube)};
        },
        FJournaux / "dbus.txt", FBus);
    if (adresse.empty())
      throw std::runtime_error("dbus-daemon gave no address: " + Pairs::Lire(FJournaux / "dbus.txt"));
    FAdresseBus = adresse;
  }

  // The accented letters the French keyboard makes with a dead key (â, ë,
  // É...) put on keys of their own before any program starts: xdotool would
  // otherwise change the keyboard's mapping for each of them as it types,
  // and a program that has not yet read the new mapping when the key comes
  // loses the letter.
  void PlacerLettresAccentuees() {
    static const char* const Lettres[][2] = {
        {"acircumflex", "Acircumflex"}, {"ecircumflex", "Ecircumflex"}, {"icircumflex", "Icircumflex"},
        {"ocircumflex", "Ocircumflex"}, {"ucircumflex", "Ucircumflex"}, {"adiaeresis", "Adiaeresis"},
        {"ediaeresis", "Ediaeresis"},   {"idiaeresis", "Idiaeresis"},   {"odiaeresis", "Odiaeresis"},
        {"udiaeresis", "Udiaeresis"},   {"Eacute", "Egrave"},           {"Agrave", "Ccedilla"},
        {"oe", "OE"},                   {"ae", "AE"},                   {"guillemotleft", "guillemotright"}};
    auto [statut, table] = Executer("xmodmap -pke");
    if (statut != 0) throw std::runtime_error("xmodmap -pke: " + table);
    // The keys that give nothing, from the last.
    std::vector<int> libres;
    std::istringstream lignes(table);
    for (std::string ligne; std::getline(lignes, ligne);) {
      int code = 0;
      char reste[2] = {};
      if (std::sscanf(ligne.c_str(), "keycode %d = %1s", &code, reste) == 1) libres.push_back(code);
    }
    if (libres.size() < std::size(Lettres))
      throw std::runtime_error("the keyboard has too few free keys for the accented letters:\n" + table);
    std::string expressions;
    for (size_t i = 0; i < std::size(Lettres); ++i)
      expressions += " -e " + MotShell("keycode " + std::to_string(libres[libres.size() - 1 - i]) + " = " +
                                       Lettres[i][0] + " " + Lettres[i][1]);
    auto [statutPose, sortie] = Executer("xmodmap" + expressions);
    if (statutPose != 0) throw std::runtime_error("xmodmap: " + sortie);
  }

  void DemarrerGestionnaireFenetres() {
    // The French keyboard; its compilation may fail once on a loaded
    // machine where another screen compiles its own at the same moment.
    for (int essai = 1;; ++essai) {
      auto [statut, sortie] = Executer("setxkbmap fr");
      if (statut == 0) break;
      if (essai == 3) throw std::runtime_error("setxkbmap fr: " + sortie);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    PlacerLettresAccentuees();
    // The system's openbox settings (its bindings, focus and placement),
    // always without the minimise animation, whatever the machine's file
    // says of it: a window restored is on the screen whole at once, so a
    // picture taken when the window manager says it is back shows it.
    const fs::path systeme = "/etc/xdg/openbox/rc.xml";
    std::error_code erreur;
    if (!fs::is_regular_file(systeme, erreur))
      throw std::runtime_error(systeme.string() + " is missing: install it again with the Debian package openbox "
                               "(apt-get install --reinstall -o Dpkg::Options::=--force-confmiss openbox)");
    std::string reglages = Pairs::Lire(systeme);
    static const std::regex animation(R"(<animateIconify>\s*[A-Za-z]*\s*</animateIconify>)");
    const std::string sans = "<animateIconify>no</animateIconify>";
    if (std::regex_search(reglages, animation)) reglages = std::regex_replace(reglages, animation, sans);
    else if (const size_t p = reglages.find("<theme>"); p != std::string::npos) reglages.insert(p + 7, sans);
    else throw std::runtime_error(systeme.string() + " has no <theme> section to turn the minimise animation off in");
    const fs::path fichier = FJournaux / "openbox-rc.xml";
    Pairs::Ecrire(fichier, reglages);
    FGestionnaire = Lancer({"openbox", "--config-file", fichier.string()}, FJournaux / "openbox.txt");
    // Ready once it names itself on the root window, and the settings it
    // took: these.
    std::string lu;
    if (!Attendre([&] {
          return Executer("xprop -root _NET_SUPPORTING_WM_CHECK").second.find("window id") != std::string::npos &&
                 (lu = Executer("xprop -root _OB_CONFIG_FILE").second).find("\"" + fichier.string() + "\"") !=
                     std::string::npos;
        }))
      throw std::runtime_error("openbox did not start on " + fichier.string() + ": " + lu +
                               Pairs::Lire(FJournaux / "openbox.txt"));
  }

  fs::path FJournaux;
  std::string FGeometrie;
  std::string FAffichage;
  std::string FAdresseBus;
  pid_t FServeur = -1;
  pid_t FBus = -1;
  pid_t FGestionnaire = -1;
};

} // namespace QuorlinTest
