// The kinds of animation and caption of the progress displays, and the
// clock their elapsed and remaining times are read from.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TProgressionAnimation, at3CarresAdmin, atRotate, atAlternate, atSpeedVariation, atComboPapillon,
               atComboAbeille, atCarreQuorlin)
QL_ENUMERATION(TProgressCaption, pcPerCent, pcElapsed, pcMinMax)
using TProgressCaptions = TEnsemble<TProgressCaption>;

// Local time now, as the progress displays see it; tests give a clock of
// their own (nullptr puts the system's back).
using TypeHorlogeProgression = TDateTime (*)();
TDateTime MaintenantProgression();
void SetHorlogeProgression(TypeHorlogeProgression AHorloge);

} // namespace Quorlin
