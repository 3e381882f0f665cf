#include "platform/systeme/Descripteurs.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>

using namespace Quorlin;

namespace DescripteursTest {

namespace {

// Runs ACorps in a child process, whose limits the test may change freely;
// its answer (0 for success) is the exit status.
int DansUnEnfant(const std::function<int()>& ACorps) {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(ACorps());
  int statut = 0;
  ::waitpid(pid, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : 128 + WTERMSIG(statut);
}

bool DefinirLimites(rlim_t ASouple, rlim_t AStricte) {
  const rlimit limite{ASouple, AStricte};
  return ::setrlimit(RLIMIT_NOFILE, &limite) == 0;
}

} // namespace

// The hard limit this process was given (the tests cannot raise it).
rlim_t LimiteStricte() {
  rlimit limite{};
  ::getrlimit(RLIMIT_NOFILE, &limite);
  return limite.rlim_max;
}

// A service manager's soft limit of 1,024 below the hard limit: the process
// takes the hard one; with nothing above its soft limit it keeps it.
TEST(Descripteurs, LaLimiteSoupleMonteALaLimiteStricte) {
  const rlim_t stricte = LimiteStricte();
  ASSERT_GE(stricte, 2048u) << "the test's own hard limit";
  EXPECT_EQ(DansUnEnfant([stricte] {
              if (!DefinirLimites(1024, stricte)) return 2;
              if (ReleverLimiteDescripteurs() != stricte) return 3;
              rlimit apres{};
              ::getrlimit(RLIMIT_NOFILE, &apres);
              return apres.rlim_cur == stricte && apres.rlim_max == stricte ? 0 : 4;
            }),
            0);
  EXPECT_EQ(DansUnEnfant([] {
              if (!DefinirLimites(1024, 1024)) return 2;
              return ReleverLimiteDescripteurs() == 1024 ? 0 : 3;
            }),
            0);
}

// Whatever the soft limit, the connections of the network stop short of it:
// at least an eighth of it (a quarter of a small one) stays for the
// process's own files.  A place given back is taken again, and a limit
// raised meanwhile makes room.
TEST(Descripteurs, LaPartDuReseauLaisseDesDescripteursAuProcessus) {
  const rlim_t stricte = LimiteStricte();
  for (rlim_t limite : {rlim_t(300), rlim_t(1024), stricte / 2}) {
    SCOPED_TRACE(limite);
    EXPECT_EQ(DansUnEnfant([limite, stricte] {
                if (!DefinirLimites(limite, stricte)) return 2;
                size_t prises = 0;
                while (PrendrePlaceConnexionReseau()) ++prises;
                if (prises != NbConnexionsReseau() || prises != NbMaxConnexionsReseau()) return 3;
                if (prises == 0 || prises > limite - std::max<rlim_t>(limite / 8, std::min<rlim_t>(128, limite / 4)))
                  return 4;
                RendrePlaceConnexionReseau();
                if (!PrendrePlaceConnexionReseau() || PrendrePlaceConnexionReseau()) return 5;
                if (!DefinirLimites(limite * 2, stricte) || !PrendrePlaceConnexionReseau()) return 6;
                return 0;
              }),
              0);
  }
}

// Strangers take at most three quarters of the allowance; past that share a
// caller that has a stranger of its own is told to close it for the
// newcomer, one that has none gets a place beyond it while the allowance
// has one.  A stranger that showed itself a client leaves the share; once
// the allowance is full, a stranger still gives its place, nothing else
// does.
TEST(Descripteurs, LesInconnusGardentLeurPartDesPlaces) {
  const rlim_t stricte = LimiteStricte();
  EXPECT_EQ(DansUnEnfant([stricte] {
              if (!DefinirLimites(1024, stricte) || ReseauSousCharge()) return 2;
              const size_t max = NbMaxConnexionsReseau(), part = NbMaxInconnusReseau();
              if (part != max - max / 4) return 3;
              size_t inconnus = 0;
              while (DemanderPlaceInconnu(true) == TypeDemandePlaceReseau::Accordee) ++inconnus;
              if (inconnus != part || NbInconnusReseau() != part || !ReseauSousCharge()) return 4;
              if (DemanderPlaceInconnu(true) != TypeDemandePlaceReseau::ContreUnInconnu) return 5;
              // The caller closed one: its place is the newcomer's.
              RendrePlaceConnexionReseau(true);
              if (DemanderPlaceInconnu(false) != TypeDemandePlaceReseau::Accordee) return 6;
              // A listener without strangers of its own.
              if (DemanderPlaceInconnu(false) != TypeDemandePlaceReseau::Accordee || NbInconnusReseau() != part + 1)
                return 7;
              ReconnaitrePlaceReseau();
              ReconnaitrePlaceReseau();
              if (DemanderPlaceInconnu(true) != TypeDemandePlaceReseau::Accordee) return 8;
              while (PrendrePlaceConnexionReseau()) {
              }
              if (NbConnexionsReseau() != max) return 9;
              if (DemanderPlaceInconnu(true) != TypeDemandePlaceReseau::ContreUnInconnu) return 10;
              if (DemanderPlaceInconnu(false) != TypeDemandePlaceReseau::Refusee) return 11;
              // Known places given back are taken by whoever comes.
              RendrePlaceConnexionReseau();
              if (DemanderPlaceInconnu(false) != TypeDemandePlaceReseau::Accordee) return 12;
              return NbInconnusReseau() == part + 1 ? 0 : 13;
            }),
            0);
}

} // namespace DescripteursTest
