// Timers of the interface thread.  They run on Qt timers, or on a manual
// clock that tests move forward: then nothing fires until Avancer.
#pragma once

#include "platform/ihm/Control.h"

#include <cstdint>
#include <functional>
#include <memory>

namespace Quorlin {

class THorlogeIhm {
public:
  // Switching stops the timers that run; they start again with Demarrer.
  static void PasserEnManuel();
  static void PasserEnReel();
  static bool Manuelle();
  // Milliseconds of the manual clock.
  static int64_t Maintenant();
  // Moves the manual clock, firing every timer that falls due, in order.
  static void Avancer(int64_t AMillisecondes);
};

class TMinuterieFenetre {
public:
  explicit TMinuterieFenetre(std::function<void()> AAction);
  ~TMinuterieFenetre();
  TMinuterieFenetre(const TMinuterieFenetre&) = delete;
  TMinuterieFenetre& operator=(const TMinuterieFenetre&) = delete;

  // Fires every AIntervalleMs (at least 1) until Arreter.
  void Demarrer(uint32_t AIntervalleMs);
  void Arreter();
  bool Active() const;
  uint32_t Intervalle() const;

  struct TEtat;

private:
  std::unique_ptr<TEtat> F;
};

// The timer component: OnTimer every Interval milliseconds while Enabled.
class TTimer : public TComponent {
  QL_CLASSE(TTimer, TComponent)
public:
  explicit TTimer(TComponent* AOwner);
  ~TTimer() override;
  uint32_t Interval() const { return FIntervalle; }
  void SetInterval(uint32_t A);
  bool Enabled() const { return FActive; }
  void SetEnabled(bool A);
  TNotifyEvent OnTimer;

private:
  void Actualiser();
  uint32_t FIntervalle = 1000;
  bool FActive = true;
  TMinuterieFenetre FMinuterie;
};

} // namespace Quorlin
