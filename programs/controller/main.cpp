// The controller.  For now it reads its command line, says who it is and runs
// until it is asked to stop (SIGINT or SIGTERM).
#include "foundation/InitialisationProcessus.h"
#include "foundation/LigneDeCommande.h"
#include "platform/rtl/Exception.h"
#include "console/foundation/RucheParametres.h"
#include "console/foundation/Version.h"

#include <csignal>
#include <cstdio>

#include <signal.h>

using namespace Quorlin;

namespace {
constexpr const char* NomProgramme = "RoduruzivaVN";
} // namespace

int main() {
  const std::string version = U8(VersionExecutable().EnChaine(u".", 0));
  if (TLigneDeCommande::ParametrePresent(u"version")) {
    // A script that asked for the version learns when it did not get it.
    const bool ecrit = std::printf("%s %s\n", NomProgramme, version.c_str()) > 0;
    return ecrit && std::fflush(stdout) == 0 ? 0 : 1;
  }
  try {
    InstallerRuchesFichiers();
    ExecuterInitialisationProcessus();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Échec à l'initialisation - [%s]\n", U8(MessageException(e)).c_str());
    return 1;
  }
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGINT);
  sigaddset(&signaux, SIGTERM);
  sigprocmask(SIG_BLOCK, &signaux, nullptr);

  std::printf("%s %s\n", NomProgramme, version.c_str());
  std::fflush(stdout);
  int recu = 0;
  sigwait(&signaux, &recu);
  std::printf("%s: arrêt (%s)\n", NomProgramme, recu == SIGINT ? "SIGINT" : "SIGTERM");
  return 0;
}
