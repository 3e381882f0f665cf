// The controller.  For now it reads its command line, says who it is and runs
// until it is asked to stop (SIGINT or SIGTERM).
#include "platform/rtl/Chaine.h"

#include <csignal>
#include <cstdio>
#include <cstring>

#include <signal.h>

namespace {
constexpr const char* NomProgramme = "RoduruzivaVN";
constexpr const char* VersionProgramme = "1.0.0";
} // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-version") == 0) {
      std::printf("%s %s\n", NomProgramme, VersionProgramme);
      return 0;
    }
  }
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGINT);
  sigaddset(&signaux, SIGTERM);
  sigprocmask(SIG_BLOCK, &signaux, nullptr);

  std::printf("%s %s\n", NomProgramme, VersionProgramme);
  std::fflush(stdout);
  int recu = 0;
  sigwait(&signaux, &recu);
  std::printf("%s: arrêt (%s)\n", NomProgramme, recu == SIGINT ? "SIGINT" : "SIGTERM");
  return 0;
}
