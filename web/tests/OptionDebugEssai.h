// The developer-mode library option, set for one test and restored after.
#pragma once

#include "foundation/OptionsLibrairies.h"

namespace QuorlinTest {

class TOptionDebug {
public:
  explicit TOptionDebug(bool AValeur) : FAncienne(Quorlin::OptionsLibrairies.debug) {
    Quorlin::OptionsLibrairies.debug = AValeur;
  }
  ~TOptionDebug() { Quorlin::OptionsLibrairies.debug = FAncienne; }
  TOptionDebug(const TOptionDebug&) = delete;
  TOptionDebug& operator=(const TOptionDebug&) = delete;

private:
  bool FAncienne;
};

} // namespace QuorlinTest
