#include "ui/base/QLProgressionTypes.h"

#include <atomic>

namespace Quorlin {

namespace {

TDateTime MaintenantSysteme() { return UtcMsVersDateTime(MaintenantUtcMs(), false); }

std::atomic<TypeHorlogeProgression> GHorloge{&MaintenantSysteme};

} // namespace

TDateTime MaintenantProgression() { return GHorloge.load()(); }

void SetHorlogeProgression(TypeHorlogeProgression AHorloge) {
  GHorloge.store(AHorloge ? AHorloge : &MaintenantSysteme);
}

} // namespace Quorlin
