// Cleanup that runs however a scope is left, and calls whose failure must not
// stop what follows.
#pragma once

#include <exception>
#include <utility>

namespace Quorlin {

// Runs its action when the scope that declares it ends, by return or by an
// exception:
//   TFinDePortee fin([&] { SortirEtat(EtatLecture); });
// The action runs from a destructor: what it may raise it catches itself.
// Values the cleanup needs as they are now are captured by value.
template <class F> class [[nodiscard]] TFinDePortee {
public:
  explicit TFinDePortee(F AAction) : FAction(std::move(AAction)) {}
  ~TFinDePortee() { FAction(); }
  TFinDePortee(const TFinDePortee&) = delete;
  TFinDePortee& operator=(const TFinDePortee&) = delete;

private:
  F FAction;
};

// Runs AAction and drops the exception it raises: for notifications and
// hooks whose failure is theirs, not the caller's.
template <class F> void SansException(F&& AAction) {
  try {
    AAction();
  } catch (const std::exception&) {
  }
}

} // namespace Quorlin
