// For the crash tests of the files that go through TAccesDisqueMft: a disk
// layer that stops the "machine" at a chosen change to the disk, and what
// the tests with killed children share.
#pragma once

#include "database/store/AccesDisqueMft.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <functional>
#include <memory>
#include <random>
#include <thread>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace QuorlinTest {

using namespace Quorlin;

// Stops the "machine" at the N-th change to the disk: that write is torn
// (half of it lands) and every later call fails, as if the process had died.
class TAccesDisqueDefaillant : public TAccesDisqueMft {
public:
  explicit TAccesDisqueDefaillant(int64_t ALimite) : FLimite(ALimite) {}
  bool Arrete() const { return FArrete; }
  int64_t Ecritures() const { return FEcritures; }

  std::unique_ptr<TFichierDisqueMft> Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) override {
    Verifier();
    if (AMode == TypeOuvertureDisqueMft::odCreation) Compter(nullptr);
    return std::make_unique<TFichier>(this, FSysteme->Ouvrir(ANom, AMode));
  }
  bool Existe(const String& ANom) override { Verifier(); return FSysteme->Existe(ANom); }
  void Renommer(const String& A, const String& B) override { Compter(nullptr); FSysteme->Renommer(A, B); }
  void Lier(const String& A, const String& B) override { Compter(nullptr); FSysteme->Lier(A, B); }
  bool Supprimer(const String& ANom) override { Compter(nullptr); return FSysteme->Supprimer(ANom); }
  void ViderDossier(const String& ADossier) override { Verifier(); FSysteme->ViderDossier(ADossier); }

private:
  class TFichier : public TFichierDisqueMft {
  public:
    TFichier(TAccesDisqueDefaillant* AAcces, std::unique_ptr<TFichierDisqueMft> AFichier)
        : FAcces(AAcces), FFichier(std::move(AFichier)) {}
    void LireA(int64_t P, void* T, int64_t N) override { FAcces->Verifier(); FFichier->LireA(P, T, N); }
    void EcrireA(int64_t P, const void* T, int64_t N) override {
      FAcces->Compter([&] { FFichier->EcrireA(P, T, N / 2); });
      FFichier->EcrireA(P, T, N);
    }
    void ReserverA(int64_t P, int64_t N) override {
      FAcces->Compter([&] { FFichier->ReserverA(P, N / 2); });
      FFichier->ReserverA(P, N);
    }
    int64_t Taille() override { FAcces->Verifier(); return FFichier->Taille(); }
    void Redimensionner(int64_t N) override { FAcces->Compter(nullptr); FFichier->Redimensionner(N); }
    void Vider() override { FAcces->Verifier(); FFichier->Vider(); }
    void LireSansAnticiper() override { FFichier->LireSansAnticiper(); }

  private:
    TAccesDisqueDefaillant* FAcces;
    std::unique_ptr<TFichierDisqueMft> FFichier;
  };

  void Verifier() {
    if (FArrete) throw EInOutError(u"arrêt simulé");
  }
  void Compter(const std::function<void()>& ADechirure) {
    Verifier();
    if (++FEcritures == FLimite) {
      FArrete = true;
      if (ADechirure) ADechirure();
      throw EInOutError(u"arrêt simulé");
    }
  }

  std::shared_ptr<TAccesDisqueMft> FSysteme = AccesDisqueMftSysteme();
  int64_t FLimite;
  std::atomic<int64_t> FEcritures{0};
  std::atomic<bool> FArrete{false};
};

// The last value a killed child wrote to its pipe (4 bytes each), AAvant
// when it wrote none.
inline int32_t DernierAcquitte(int AFd, int32_t AAvant) {
  int32_t v = AAvant, lu;
  while (::read(AFd, &lu, 4) == 4) v = lu;
  return v;
}

// Told by a killed child of each value whose change returned.
using TypeAcquittement = std::function<void(int32_t)>;

// Runs ATours children, each killed with SIGKILL at a random moment of its
// work.  AEnfant runs in the child, endlessly: it acknowledges each value
// whose change returned; an exception ends the child.  Every other child
// is let acknowledge once before the random delay, so that a loaded machine
// still kills it in the middle of its work.  After each kill AVerifier
// checks what the child left, knowing the last value acknowledged so far,
// and returns the value the next child finds.  Stops at the first failure;
// returns the last value AVerifier returned.
inline int32_t TuerEnPleinTravail(int ATours, uint32_t AGraine, int32_t AAcquitte,
                                  const std::function<void(const TypeAcquittement&)>& AEnfant,
                                  const std::function<int32_t(int32_t)>& AVerifier) {
  std::mt19937 alea(AGraine);
  for (int tour = 0; tour < ATours && !::testing::Test::HasFailure(); ++tour) {
    SCOPED_TRACE(tour);
    int tube[2];
    if (::pipe(tube) != 0) {
      ADD_FAILURE() << "pipe";
      break;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(tube[0]);
      try {
        AEnfant([&](int32_t AValeur) {
          if (::write(tube[1], &AValeur, 4) != 4) ::_exit(3);
        });
      } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", U8(e.Message()).c_str());
        ::_exit(2);
      } catch (...) {
        ::_exit(2);
      }
      ::_exit(4);
    }
    ::close(tube[1]);
    if (pid < 0) {
      ::close(tube[0]);
      ADD_FAILURE() << "fork";
      break;
    }
    if (tour % 2) {
      pollfd attente{tube[0], POLLIN, 0};
      int32_t premier;
      if (::poll(&attente, 1, 20000) == 1 && ::read(tube[0], &premier, 4) == 4) AAcquitte = premier;
    }
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 15000)(alea)));
    ::kill(pid, SIGKILL);
    int etat;
    ::waitpid(pid, &etat, 0);
    if (!WIFSIGNALED(etat)) {
      ::close(tube[0]);
      ADD_FAILURE() << "child failed with " << WEXITSTATUS(etat);
      break;
    }
    AAcquitte = DernierAcquitte(tube[0], AAcquitte);
    ::close(tube[0]);
    AAcquitte = AVerifier(AAcquitte);
  }
  return AAcquitte;
}

} // namespace QuorlinTest
