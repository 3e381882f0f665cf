// A skin: the colour data that every skinnable control of a window shares.
// The skin manager owns the skins and hands them out by number; controls
// only point at them.
#pragma once

#include "platform/ihm/Control.h"
#include "ui/base/QLProgressionTypes.h"
#include "ui/base/TypeJeuCouleur.h"

#include <array>
#include <functional>

namespace Quorlin {

class TQLSkinData : public TComponent {
  QL_CLASSE(TQLSkinData, TComponent)
public:
  // Every colour set starts as "NEUTRE", the animation as atComboPapillon.
  explicit TQLSkinData(TComponent* AOwner);

  // Accent colours of lists, titles and panels.
  TJeuxCouleurs JeuCouleurs;
  // Entry 1: the window colour set (waiting windows and their gauges),
  // written into every skin by the manager.  Entry 0 has no reader.
  std::array<TJeuxCouleurs, 2> JeuxCouleursAnnexes;
  // The animation of waiting gauges, written into every skin by the manager.
  TProgressionAnimation AnimationAttente = TProgressionAnimation::atComboPapillon;

  void SetJeuCouleurs(const TJeuxCouleurs& AJeu) { JeuCouleurs = AJeu; }
};

// Called when a control receives (non-nil) skin data.
using TEventInitSkinData = std::function<void(TQLSkinData* AQLSkinData)>;

} // namespace Quorlin
