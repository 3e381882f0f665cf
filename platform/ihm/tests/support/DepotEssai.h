// Drags of files simulated for the tests: the events a window receives when
// another program drags file URLs over it.
#pragma once

#include "platform/ihm/Control.h"

#include <string>
#include <vector>

namespace QuorlinTest {

enum class TEtapeDepot { Entree, Survol, Sortie, Depot };

struct TOptionsDepot {
  // Client point of the control.
  Quorlin::TPoint Point{5, 5};
  bool Ctrl = false;
  bool Shift = false;
};

// Sends one drag event to the control's window with these URLs (as a
// text/uri-list); returns the effect the window accepted (DROPEFFECT_*),
// 0 when it ignored the event.
int32_t EnvoyerGlissement(Quorlin::TWinControl* AControle, TEtapeDepot AEtape, const std::vector<std::string>& AUrls,
                          const TOptionsDepot& AOptions = {});

// A text dragged from another program and dropped at a point of the
// control, on the part of its window under that point; returns the effect
// the drop was accepted with, 0 when refused.
int32_t DeposerTexte(Quorlin::TWinControl* AControle, Quorlin::TPoint APoint, const Quorlin::String& ATexte);

} // namespace QuorlinTest
