// The ground of the progress displays' tests: light mode, the icon font
// loaded, and the progress clock stopped at noon on the first of June 2026
// unless a test moves it.
#pragma once

#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLProgressionTypes.h"
#include "ui/base/tests/PoliceIconesEssai.h"

#include <memory>

namespace QuorlinTest {

inline constexpr Quorlin::TDateTime InstantFige = 46174.5;
inline constexpr Quorlin::TDateTime DixSecondes = 10.0 / 86400;

class TEssaiProgression : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Quorlin::OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    FPolice = std::make_unique<TPoliceIconesEssai>();
    ASSERT_NE(FPolice->Handle(), 0u);
    Instant() = InstantFige;
    Quorlin::SetHorlogeProgression([] { return Instant(); });
  }
  void TearDown() override {
    Quorlin::OptionsLibrairies.GestionThemesVCL.ModeSombre = false;
    Quorlin::SetHorlogeProgression(nullptr);
    FPolice.reset();
    TEssaiIhm::TearDown();
  }
  // What the progress clock reads.
  static Quorlin::TDateTime& Instant() {
    static Quorlin::TDateTime instant = InstantFige;
    return instant;
  }

private:
  std::unique_ptr<TPoliceIconesEssai> FPolice;
};

} // namespace QuorlinTest
