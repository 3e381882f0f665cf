#include "platform/sync/Evenement.h"

#include <chrono>

namespace Quorlin {

void TEvenementSynchro::Signaler() {
  {
    std::lock_guard<std::mutex> verrou(FVerrou);
    FSignale = true;
  }
  if (FManuel) FCondition.notify_all();
  else FCondition.notify_one();
}

void TEvenementSynchro::Reinitialiser() {
  std::lock_guard<std::mutex> verrou(FVerrou);
  FSignale = false;
}

bool TEvenementSynchro::Attendre(int64_t ADelaiMs) {
  std::unique_lock<std::mutex> verrou(FVerrou);
  if (ADelaiMs < 0) {
    FCondition.wait(verrou, [this] { return FSignale; });
  } else if (!FCondition.wait_for(verrou, std::chrono::milliseconds(ADelaiMs), [this] { return FSignale; })) {
    return false;
  }
  if (!FManuel) FSignale = false;
  return true;
}

bool TEvenementSynchro::EstSignale() const {
  std::lock_guard<std::mutex> verrou(FVerrou);
  return FSignale;
}

} // namespace Quorlin
