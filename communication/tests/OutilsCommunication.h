// What the communication tests share: a main-thread wait that runs the
// idle-time services (so that the services' turns happen while a test
// waits), a subscriber that records the channel events, and a private
// runtime folder for the pipe sockets.
#pragma once

#include "communication/I_ServiceCommunication.h"
#include "foundation/AttenteBloquante.h"
#include "foundation/Temps.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace QuorlinTest {

using namespace Quorlin;

// The console-mode wait: runs the idle-time services until they have nothing
// left, then sleeps until woken.
class TAttenteServices : public TAttenteBloquante {
  QL_CLASSE(TAttenteServices, TAttenteBloquante)
protected:
  void TraiterPendantAttente(bool& APeutBloquer, bool& ATraitementEffectue) override {
    APeutBloquer = TServicesApplication::Invoquer(TypeDeclenchementServiceQuorlin::dsiIdle);
    ATraitementEffectue = true;
  }
};

class TConditionFonction : public TImplemente<TObjetInterfacable, IConditionFinDAttente> {
  QL_CLASSE(TConditionFonction, TObjetInterfacable)
public:
  TConditionFonction(std::function<bool()> ATest, int64_t ADelai)
      : FTest(std::move(ATest)), FEcheance(TickCountMs() + ADelai) {}
  bool EstRemplie(bool AArret, bool) override {
    FEchue = TickCountMs() > FEcheance;
    return AArret || FEchue || FTest();
  }
  bool Echue() const { return FEchue; }

private:
  std::function<bool()> FTest;
  int64_t FEcheance;
  bool FEchue = false;
};

// Runs the services until ATest holds; false when ADelai ms passed first.
inline bool AttendreQue(IAttente* AAttente, std::function<bool()> ATest, int64_t ADelai = 10000) {
  auto* c = Nouveau<TConditionFonction>(std::move(ATest), ADelai);
  TRef<IConditionFinDAttente> condition(c);
  AAttente->Attendre(condition.Get(), 50);
  return !c->Echue();
}

// Records every event as one line; may be called from any thread.
class TAbonneEspion : public TImplemente<TObjetInterfacable, IAbonneCommunication> {
  QL_CLASSE(TAbonneEspion, TObjetInterfacable)
public:
  void TraiterActivation() override { Noter("activation"); }
  void TraiterDesactivation() override { Noter("desactivation"); }
  void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) override {
    std::lock_guard<std::mutex> v(FVerrou);
    FCanaux.push_back(ACanal);
    FNoms.push_back(ANomCanal);
    FEvenements.push_back("ouverture");
  }
  void TraiterFermetureCanal(uint64_t) override { Noter("fermeture"); }
  void TraiterEnvoiDonnees(uint64_t, int32_t AIdEchange) override { Noter("envoi " + std::to_string(AIdEchange)); }
  void TraiterReceptionDonnees(uint64_t, TBytes& ADonnees) override {
    std::lock_guard<std::mutex> v(FVerrou);
    FRecus.push_back(ADonnees);
    FEvenements.push_back("reception " + std::to_string(ADonnees.size()));
  }
  void TraiterErreur(uint64_t, const String& AMessage, TypeGraviteErreurCommunication AGravite) override {
    Noter("erreur " + std::to_string(static_cast<int>(AGravite)) + " " + U8(AMessage));
  }
  void TraiterTrace(const String& ATrace) override { Noter("trace " + U8(ATrace)); }

  std::vector<std::string> Evenements() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FEvenements;
  }
  bool A(const std::string& AEvenement) {
    for (const auto& e : Evenements())
      if (e == AEvenement) return true;
    return false;
  }
  // An event that begins with APrefixe.
  bool ACommencantPar(const std::string& APrefixe) {
    for (const auto& e : Evenements())
      if (e.rfind(APrefixe, 0) == 0) return true;
    return false;
  }
  size_t NbRecus() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FRecus.size();
  }
  std::vector<TBytes> Recus() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FRecus;
  }
  std::vector<uint64_t> Canaux() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FCanaux;
  }
  std::vector<String> Noms() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FNoms;
  }

private:
  void Noter(std::string AEvenement) {
    std::lock_guard<std::mutex> v(FVerrou);
    FEvenements.push_back(std::move(AEvenement));
  }

  std::mutex FVerrou;
  std::vector<std::string> FEvenements;
  std::vector<TBytes> FRecus;
  std::vector<uint64_t> FCanaux;
  std::vector<String> FNoms;
};

inline TBytes Octets(const std::string& ATexte) { return TBytes(ATexte.begin(), ATexte.end()); }

// A private runtime folder for the test's sockets ($XDG_RUNTIME_DIR), and a
// clean list of idle-time services.
class TEnvironnementCanaux {
public:
  TEnvironnementCanaux() {
    char modele[] = "/tmp/quorlin-canaux-XXXXXX";
    FDossier = mkdtemp(modele);
    const char* ancien = std::getenv("XDG_RUNTIME_DIR");
    FAncien = ancien ? ancien : "";
    FAvaitAncien = ancien != nullptr;
    setenv("XDG_RUNTIME_DIR", FDossier.c_str(), 1);
    TServicesApplication::Finaliser();
  }
  ~TEnvironnementCanaux() {
    TServicesApplication::Finaliser();
    if (FAvaitAncien) setenv("XDG_RUNTIME_DIR", FAncien.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    std::filesystem::remove_all(FDossier, ec);
  }
  const std::string& Dossier() const { return FDossier; }

private:
  std::string FDossier;
  std::string FAncien;
  bool FAvaitAncien = false;
};

} // namespace QuorlinTest
