// The console's icon font for the length of one test, registered as the
// console does at start-up and withdrawn afterwards: a screen drawn with it
// owes nothing to the fonts of the machine, and no later test of the same
// program draws with it unawares.
#pragma once

#include "platform/ihm/Polices.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLQuorFont.h"

#include <cstdint>

namespace QuorlinTest {

class TPoliceIconesEssai {
public:
  TPoliceIconesEssai() : FHandle((AssurerApplicationIhm(), Quorlin::ChargerPoliceQuorFont())) {}
  ~TPoliceIconesEssai() { Quorlin::RetirerPoliceMemoire(FHandle); }
  TPoliceIconesEssai(const TPoliceIconesEssai&) = delete;
  TPoliceIconesEssai& operator=(const TPoliceIconesEssai&) = delete;
  // 0 when the font could not be registered.
  uintptr_t Handle() const { return FHandle; }

private:
  uintptr_t FHandle;
};

} // namespace QuorlinTest
