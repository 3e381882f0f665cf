// The kinds of animation and caption of the progress displays.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TProgressionAnimation, at3CarresAdmin, atRotate, atAlternate, atSpeedVariation, atComboPapillon,
               atComboAbeille, atCarreQuorlin)
QL_ENUMERATION(TProgressCaption, pcPerCent, pcElapsed, pcMinMax)

} // namespace Quorlin
