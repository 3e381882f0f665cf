// The application object on the offscreen platform, made once, for
// benchmarks and tools that run outside the tests' fixtures.
#pragma once

#include "platform/ihm/Application.h"

#include <cstdlib>

namespace QuorlinTest {

inline void AssurerApplicationHorsEcran() {
  using namespace Quorlin;
  if (Application && Application->Initialisee()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  (Application ? Application : Nouveau<TApplication>(nullptr))->Initialize();
}

} // namespace QuorlinTest
