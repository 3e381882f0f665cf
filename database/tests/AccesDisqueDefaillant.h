// For the crash tests of the files that go through TAccesDisqueMft: a disk
// layer that stops the "machine" at a chosen change to the disk, and what
// the tests with killed children share.
#pragma once

#include "database/store/AccesDisqueMft.h"

#include <atomic>
#include <functional>
#include <memory>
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
    int64_t Taille() override { FAcces->Verifier(); return FFichier->Taille(); }
    void Redimensionner(int64_t N) override { FAcces->Compter(nullptr); FFichier->Redimensionner(N); }
    void Vider() override { FAcces->Verifier(); FFichier->Vider(); }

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

} // namespace QuorlinTest
