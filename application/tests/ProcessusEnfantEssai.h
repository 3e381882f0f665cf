// Test bodies run in a child process, for what only a process shows: its
// exit status, its output, its signals.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "platform/boucle/Boucle.h"

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>

namespace ProcessusEnfantEssai {

struct TResultatEnfant {
  std::string Sortie;  // standard output and error together
  int Statut = -1;
};

// Runs ACorps in a child process; its answer is the exit status.
inline TResultatEnfant LancerEnfant(const std::function<int()>& ACorps, const std::function<void(pid_t, int)>& AParent = {}) {
  int tube[2];
  if (pipe(tube) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    alarm(20);
    close(tube[0]);
    dup2(tube[1], 1);
    dup2(tube[1], 2);
    // The child's main thread is a new thread: it owns the services now.
    Quorlin::TSingletonDictionnaireExtensions::Finaliser();
    Quorlin::TSingletonDictionnaireExtensions::OublierThreadProprietairePourTests();
    Quorlin::TBoucle::DuThread().AnnulerQuitter();
    int statut = 99;
    try {
      statut = ACorps();
    } catch (...) {
      statut = 98;
    }
    std::fflush(stdout);
    _exit(statut);
  }
  close(tube[1]);
  if (AParent) AParent(pid, tube[0]);
  TResultatEnfant r;
  char tampon[512];
  for (ssize_t n; (n = read(tube[0], tampon, sizeof tampon)) > 0;) r.Sortie.append(tampon, size_t(n));
  close(tube[0]);
  int etat = 0;
  waitpid(pid, &etat, 0);
  r.Statut = WIFEXITED(etat) ? WEXITSTATUS(etat) : 128 + WTERMSIG(etat);
  return r;
}

// Waits in the child until a line comes on the pipe.
inline void AttendreLigne(int ATube, std::string& ALu, const std::string& ALigne) {
  char tampon[256];
  while (ALu.find(ALigne) == std::string::npos) {
    const ssize_t n = read(ATube, tampon, sizeof tampon);
    if (n <= 0) return;
    ALu.append(tampon, size_t(n));
  }
}

} // namespace ProcessusEnfantEssai
