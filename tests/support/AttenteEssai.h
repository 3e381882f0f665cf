// A wait object for code below the foundation's own: it sleeps on a
// condition variable and can be told that the application is stopping.
// Header-only, without gtest.
#pragma once

#include "platform/sync/Attente.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace QuorlinTest {

class TAttenteEssai final : public Quorlin::IAttente {
public:
  int32_t QueryInterface(const Quorlin::TGUID&, void** AObjet) override {
    *AObjet = nullptr;
    return Quorlin::E_NOINTERFACE;
  }
  int32_t _AddRef() override { return 1; }
  int32_t _Release() override { return 1; }
  void Reveiller() override {
    std::lock_guard<std::mutex> v(FVerrou);
    FReveil = true;
    FCondition.notify_all();
  }
  void ActiverReveilSurInactiviteLongue() override {}
  void DesactiverReveilSurInactiviteLongue() override {}
  void Attendre(Quorlin::IConditionFinDAttente* ACondition, int64_t) override {
    std::unique_lock<std::mutex> v(FVerrou);
    while (!ACondition->EstRemplie(FArret, false)) {
      FCondition.wait_for(v, std::chrono::milliseconds(50), [&] { return FReveil; });
      FReveil = false;
    }
  }
  bool AttenteEnCours() override { return false; }
  void* DesactiverFenetres() override { return nullptr; }
  void ReactiverFenetres(void*) override {}
  void ArreterApplication() {
    {
      std::lock_guard<std::mutex> v(FVerrou);
      FArret = true;
    }
    Reveiller();
  }

private:
  std::mutex FVerrou;
  std::condition_variable FCondition;
  bool FReveil = false;
  bool FArret = false;
};

} // namespace QuorlinTest
