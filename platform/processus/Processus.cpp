/*
 * Finds, starts, waits for and stops processes on Linux, through /proc, posix_spawn and pidfds.
 * The background starts share ProcessusLancer, and a child nobody will wait for is handed to
 * ProcessusRecolterPlusTard so that it does not stay a zombie. TProcessusEnfant keeps its child's
 * PID until it is collected and does without a pidfd when none can be opened.
 */
#include "platform/processus/Processus.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

extern char** environ;

namespace Quorlin {

namespace {

std::string ProcessusLireLien(const std::string& AChemin) {
  std::string cible(4096, '\0');
  const ssize_t n = readlink(AChemin.c_str(), cible.data(), cible.size());
  // readlink adds no terminator and cuts silently, so a full buffer is taken as a truncated path
  // and gives an empty text, as an error does.
  if (n <= 0 || static_cast<size_t>(n) >= cible.size()) return {};
  cible.resize(static_cast<size_t>(n));
  return cible;
}

// A pidfd keeps designating the same process even if its number is reused after it ends. The
// result is negative on failure.
int ProcessusOuvrirPidfd(pid_t APid) { return static_cast<int>(syscall(SYS_pidfd_open, APid, 0)); }

bool ProcessusSignaler(int APidfd, int ASignal) {
  return syscall(SYS_pidfd_send_signal, APidfd, ASignal, nullptr, 0) == 0;
}

} // namespace

// The path is compared as text with the kernel's /proc link, so it must be absolute and free of
// symbolic links.
std::vector<pid_t> ProcessusDeLExecutable(const String& AChemin) {
  std::vector<pid_t> trouves;
  const std::string chemin = U8(AChemin);
  const uid_t moi = geteuid();
  DIR* dossier = opendir("/proc");
  if (!dossier) return trouves;
  while (dirent* entree = readdir(dossier)) {
    char* fin = nullptr;
    const long pid = std::strtol(entree->d_name, &fin, 10);
    // Entries such as "self" are not numbers and are skipped, as is the calling process.
    if (pid <= 0 || *fin != '\0' || pid == getpid()) continue;
    const std::string racine = std::string("/proc/") + entree->d_name;
    struct stat infos {};
    // The process may have ended since the directory was read.
    if (stat(racine.c_str(), &infos) != 0) continue;
    if (moi != 0 && infos.st_uid != moi) continue;
    if (ProcessusLireLien(racine + "/exe") == chemin) trouves.push_back(static_cast<pid_t>(pid));
  }
  closedir(dossier);
  return trouves;
}

// Sends SIGTERM to all the processes first, then waits for them against one shared deadline: with
// 5000 ms, if the first takes 3000, the second has 2000 left. The result counts those sent
// SIGKILL, not those that ended by themselves.
int32_t ArreterProcessus(const std::vector<pid_t>& AProcessus, int32_t ADelaiMs) {
  std::vector<int> pidfds;
  for (pid_t pid : AProcessus) {
    const int pidfd = ProcessusOuvrirPidfd(pid);
    if (pidfd < 0) continue;
    if (ProcessusSignaler(pidfd, SIGTERM))
      pidfds.push_back(pidfd);
    else
      close(pidfd);
  }
  int32_t tues = 0;
  const auto echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(ADelaiMs);
  for (int pidfd : pidfds) {
    // A pidfd becomes readable when its process has ended.
    pollfd attente{pidfd, POLLIN, 0};
    int resultat = 0;
    do {
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(echeance - std::chrono::steady_clock::now());
      // Clamped at zero because poll takes a negative timeout as endless.
      resultat = poll(&attente, 1, static_cast<int>(std::max<int64_t>(0, reste.count())));
    } while (resultat < 0 && errno == EINTR);
    if (resultat == 0 && ProcessusSignaler(pidfd, SIGKILL)) ++tues;
    close(pidfd);
  }
  return tues;
}

int32_t ExecuterProgramme(const String& AProgramme, const std::vector<String>& AArguments) {
  std::vector<std::string> textes{U8(AProgramme)};
  for (const String& argument : AArguments) textes.push_back(U8(argument));
  std::vector<char*> argv;
  // Pointers are taken only once textes is complete, since its growth would move the strings.
  for (std::string& texte : textes) argv.push_back(texte.data());
  argv.push_back(nullptr);
  // Its standard streams are this process's; nothing else of ours goes
  // with it (a listening socket would outlive us in it).
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t pid = 0;
  const int lance = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (lance != 0) return -1;
  int statut = 0;
  while (waitpid(pid, &statut, 0) < 0)
    if (errno != EINTR) return -1;
  // An exit code from 0 to 255, or -1 when the program could not be started or was ended by a
  // signal.
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

namespace {

// posix_spawnp with the argument vector alone, input from /dev/null, the
// outputs to AJournal when it is open, no other descriptor of ours, default
// signal handling and an empty mask.
int ProcessusLancer(const String& AProgramme, const std::vector<String>& AArguments, int AJournal, pid_t& APid,
                    bool ANouvelleSession = false) {
  std::vector<std::string> textes{U8(AProgramme)};
  for (const String& argument : AArguments) textes.push_back(U8(argument));
  std::vector<char*> argv;
  for (std::string& texte : textes) argv.push_back(texte.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  // File actions run in order, so the journal is copied to 1 and 2 before the close from 3 upwards
  // removes the child's original. With no journal and no new session, the outputs stay those of
  // this process.
  if (AJournal >= 0) {
    posix_spawn_file_actions_adddup2(&actions, AJournal, 1);
    posix_spawn_file_actions_adddup2(&actions, AJournal, 2);
  } else if (ANouvelleSession) {
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
  }
  // The server's sockets and files must not outlive it in a long compiler run.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  posix_spawnattr_t attributs;
  posix_spawnattr_init(&attributs);
  sigset_t signaux;
  sigemptyset(&signaux);
  posix_spawnattr_setsigmask(&attributs, &signaux);
  sigfillset(&signaux);
  // The action of these two signals cannot be changed. The others return to their default because
  // ignored signals stay ignored across exec.
  sigdelset(&signaux, SIGKILL);
  sigdelset(&signaux, SIGSTOP);
  posix_spawnattr_setsigdefault(&attributs, &signaux);
  posix_spawnattr_setflags(&attributs, static_cast<short>(POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF |
                                                          (ANouvelleSession ? POSIX_SPAWN_SETSID : 0)));
  APid = 0;
  // posix_spawnp returns the error number itself and does not report it through errno.
  const int resultat = posix_spawnp(&APid, argv[0], &actions, &attributs, argv.data(), environ);
  posix_spawnattr_destroy(&attributs);
  posix_spawn_file_actions_destroy(&actions);
  return resultat;
}

// Only this child is waited for: other parts of the program wait for their own.
void ProcessusRecolterPlusTard(pid_t APid) {
  std::thread([APid] {
    int statut = 0;
    while (waitpid(APid, &statut, 0) < 0 && errno == EINTR) {
    }
  }).detach();
}

} // namespace

int32_t DemarrerProgrammeDetache(const String& AProgramme, const std::vector<String>& AArguments,
                                 const String& AJournal) {
  int journal = -1;
  if (!AJournal.empty()) {
    // O_APPEND keeps what earlier runs wrote. O_CLOEXEC keeps the descriptor out of programs that
    // other threads start meanwhile.
    journal = open(U8(AJournal).c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0640);
    if (journal < 0) return errno;
  }
  pid_t pid = 0;
  const int resultat = ProcessusLancer(AProgramme, AArguments, journal, pid);
  if (journal >= 0) close(journal);
  if (resultat != 0) return resultat;
  ProcessusRecolterPlusTard(pid);
  return 0;
}

// ASorties stays the caller's to close; when negative, the outputs go to /dev/null. The child is
// collected in the background, so APid may designate another process once it has ended.
int32_t DemarrerProgrammeIndependant(const String& AProgramme, const std::vector<String>& AArguments, int ASorties,
                                     pid_t& APid) {
  APid = 0;
  const int resultat = ProcessusLancer(AProgramme, AArguments, ASorties, APid, true);
  if (resultat != 0) return resultat;
  ProcessusRecolterPlusTard(APid);
  return 0;
}

TProcessusEnfant::~TProcessusEnfant() {
  // The child is left running; only its collection passes to a background thread.
  if (FPid > 0 && !FTermine) ProcessusRecolterPlusTard(FPid);
  Liberer();
}

void TProcessusEnfant::Liberer() {
  if (FPidfd >= 0) close(FPidfd);
  FPidfd = -1;
}

int32_t TProcessusEnfant::Demarrer(const String& AProgramme, const std::vector<String>& AArguments, int ASorties) {
  // FPid is kept after the program ends, so an object starts one program only.
  if (FPid > 0) return EBUSY;
  pid_t pid = 0;
  const int resultat = ProcessusLancer(AProgramme, AArguments, ASorties, pid);
  if (resultat != 0) return resultat;
  FPid = pid;
  // The child has not been collected yet, so its PID cannot have been reused here. A failure is
  // tolerated: AttendreFin and Tuer have another way.
  FPidfd = ProcessusOuvrirPidfd(pid);
  if (FPidfd >= 0) fcntl(FPidfd, F_SETFD, FD_CLOEXEC);
  return 0;
}

// Does not block. waitpid can collect a child only once, so the outcome is kept in FTermine and
// FCodeSortie for later calls. ACodeSortie is left untouched when the result is false.
bool TProcessusEnfant::Termine(uint32_t& ACodeSortie) {
  if (FPid <= 0) return false;
  if (!FTermine) {
    int statut = 0;
    pid_t r;
    do {
      r = waitpid(FPid, &statut, WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;
    FTermine = true;
    if (r == FPid) {
      // A program ended by a signal gives 128 plus its number, as shells do: SIGKILL, 9, gives
      // 137.
      if (WIFEXITED(statut)) FCodeSortie = uint32_t(WEXITSTATUS(statut));
      else if (WIFSIGNALED(statut)) FCodeSortie = uint32_t(128 + WTERMSIG(statut));
    }
  }
  ACodeSortie = FCodeSortie;
  return true;
}

// A negative delay waits without limit, and zero only looks. Without a pidfd, 50 ms are spent in
// sleeps of about 20, 20 and 10.
bool TProcessusEnfant::AttendreFin(int32_t ADelaiMs, uint32_t& ACodeSortie) {
  if (FPid <= 0) return false;
  if (Termine(ACodeSortie)) return true;
  const auto echeance = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ADelaiMs, 0));
  for (;;) {
    int attente = -1;
    if (ADelaiMs >= 0) {
      const auto reste =
          std::chrono::duration_cast<std::chrono::milliseconds>(echeance - std::chrono::steady_clock::now()).count();
      attente = int(std::max<int64_t>(0, reste));
    }
    if (FPidfd >= 0) {
      // Readable once the program has ended.
      pollfd p{FPidfd, POLLIN, 0};
      const int r = poll(&p, 1, attente);
      if (r < 0 && errno == EINTR) continue;
    } else if (attente != 0) {
      // No pidfd (an old kernel): look again shortly.
      std::this_thread::sleep_for(std::chrono::milliseconds(attente < 0 ? 20 : std::min(attente, 20)));
    }
    // Tested before the deadline, so that a program ending at the last moment is still reported as
    // ended.
    if (Termine(ACodeSortie)) return true;
    if (ADelaiMs >= 0 && std::chrono::steady_clock::now() >= echeance) return false;
  }
}

void TProcessusEnfant::Tuer() {
  // Once collected, the PID may belong to another process, so no signal is sent. Until then even
  // an ended child keeps its number.
  if (FPid <= 0 || FTermine) return;
  if (FPidfd >= 0) ProcessusSignaler(FPidfd, SIGKILL);
  else kill(FPid, SIGKILL);
  uint32_t code = 0;
  // Blocks until the child has ended, and collects it.
  AttendreFin(-1, code);
}

bool DebogueurAttache() {
  std::ifstream statut("/proc/self/status");
  std::string ligne;
  while (std::getline(statut, ligne))
    if (ligne.rfind("TracerPid:", 0) == 0) return std::strtol(ligne.c_str() + 10, nullptr, 10) != 0;
  return false;
}

std::vector<pid_t> ThreadsDuProcessusCourant(bool AAvecThreadAppelant) {
  std::vector<pid_t> threads;
  const pid_t appelant = static_cast<pid_t>(syscall(SYS_gettid));
  if (DIR* dossier = opendir("/proc/self/task")) {
    while (dirent* entree = readdir(dossier)) {
      const long tid = std::strtol(entree->d_name, nullptr, 10);
      // The entries "." and ".." convert to 0 and are dropped. The list is a snapshot: threads may
      // start or end while it is read.
      if (tid > 0 && (AAvecThreadAppelant || tid != appelant)) threads.push_back(static_cast<pid_t>(tid));
    }
    closedir(dossier);
  }
  return threads;
}

} // namespace Quorlin
