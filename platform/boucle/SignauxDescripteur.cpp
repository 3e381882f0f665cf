#include "platform/boucle/SignauxDescripteur.h"

#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include <pthread.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Quorlin {

namespace {
[[noreturn]] void SignauxDescripteurErreur(const char* AAppel, int AErreur) {
  throw EOSError(Format(u"Erreur interne : %1:s",
                        {AErreur, TexteErreurSysteme(AErreur), Utf8VersChaine(AAppel)}));
}
} // namespace

TSignauxDescripteur::TSignauxDescripteur(const std::vector<int>& ASignaux) {
  sigemptyset(&FSignaux);
  for (int s : ASignaux) sigaddset(&FSignaux, s);
  if (int e = pthread_sigmask(SIG_BLOCK, &FSignaux, &FAncienMasque)) SignauxDescripteurErreur("pthread_sigmask", e);
  FDescripteur = signalfd(-1, &FSignaux, SFD_NONBLOCK | SFD_CLOEXEC);
  if (FDescripteur < 0) {
    const int e = errno;
    pthread_sigmask(SIG_SETMASK, &FAncienMasque, nullptr);
    SignauxDescripteurErreur("signalfd", e);
  }
}

TSignauxDescripteur::~TSignauxDescripteur() {
  close(FDescripteur);
  // Only the signals this object blocked are released.
  sigset_t liberes;
  sigemptyset(&liberes);
  for (int s = 1; s < NSIG; ++s)
    if (sigismember(&FSignaux, s) == 1 && sigismember(&FAncienMasque, s) != 1) sigaddset(&liberes, s);
  pthread_sigmask(SIG_UNBLOCK, &liberes, nullptr);
}

int TSignauxDescripteur::Lire() {
  signalfd_siginfo info;
  const ssize_t n = read(FDescripteur, &info, sizeof info);
  if (n != static_cast<ssize_t>(sizeof info)) return 0;
  return static_cast<int>(info.ssi_signo);
}

} // namespace Quorlin
