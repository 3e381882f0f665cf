// A peer's receiver of the active features: each list received, in order.
// Notifications arrive on the communication thread's turn and are read from
// the test's thread.
#pragma once

#include "application/ActivationFonctionnalite.h"

#include <mutex>
#include <vector>

namespace Quorlin::EssaiActivation {

class TRecepteurFonctionnalitesEssai : public TImplemente<TObjetInterfacable, INotifCSActivationFonctionnalite> {
  QL_CLASSE(TRecepteurFonctionnalitesEssai, TObjetInterfacable)
public:
  void SurModification(const std::vector<String>& AFonctionnalitesActives) override {
    std::lock_guard garde(FVerrou);
    FRecus.push_back(AFonctionnalitesActives);
  }
  std::vector<std::vector<String>> Recus() {
    std::lock_guard garde(FVerrou);
    return FRecus;
  }

private:
  std::mutex FVerrou;
  std::vector<std::vector<String>> FRecus;
};

} // namespace Quorlin::EssaiActivation
