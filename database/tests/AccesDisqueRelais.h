// For tests that change what some files meet on the disk: the system's disk
// layer, with the files whose name ends with a chosen suffix passed through a
// file of the test's own.
#pragma once

#include "database/store/AccesDisqueMft.h"

#include <memory>

namespace QuorlinTest {

using namespace Quorlin;

class TAccesDisqueRelais : public TAccesDisqueMft {
public:
  explicit TAccesDisqueRelais(String ASuffixe) : FSuffixe(std::move(ASuffixe)) {}

  std::unique_ptr<TFichierDisqueMft> Ouvrir(const String& ANom, TypeOuvertureDisqueMft AMode) override {
    auto fichier = FSysteme->Ouvrir(ANom, AMode);
    if (!ANom.ends_with(FSuffixe)) return fichier;
    return Relayer(std::move(fichier));
  }
  bool Existe(const String& ANom) override { return FSysteme->Existe(ANom); }
  void Renommer(const String& A, const String& B) override { FSysteme->Renommer(A, B); }
  void Lier(const String& A, const String& B) override { FSysteme->Lier(A, B); }
  bool Supprimer(const String& ANom) override { return FSysteme->Supprimer(ANom); }
  void ViderDossier(const String& ADossier) override { FSysteme->ViderDossier(ADossier); }

protected:
  // A file passing every call on; a test overrides what it changes.
  class TFichierRelais : public TFichierDisqueMft {
  public:
    explicit TFichierRelais(std::unique_ptr<TFichierDisqueMft> AFichier) : FFichier(std::move(AFichier)) {}
    void LireA(int64_t P, void* T, int64_t N) override { FFichier->LireA(P, T, N); }
    void EcrireA(int64_t P, const void* T, int64_t N) override { FFichier->EcrireA(P, T, N); }
    int64_t Taille() override { return FFichier->Taille(); }
    void Redimensionner(int64_t N) override { FFichier->Redimensionner(N); }
    void Vider() override { FFichier->Vider(); }

  protected:
    std::unique_ptr<TFichierDisqueMft> FFichier;
  };

  // The test's own file over a file of the chosen suffix.
  virtual std::unique_ptr<TFichierDisqueMft> Relayer(std::unique_ptr<TFichierDisqueMft> AFichier) = 0;

private:
  String FSuffixe;
  std::shared_ptr<TAccesDisqueMft> FSysteme = AccesDisqueMftSysteme();
};

} // namespace QuorlinTest
