/*
 * Starts a skin on neutral colours, so controls can read it at once.
 */
#include "ui/base/QLSkinData.h"

#include "ui/base/QLJeuxCouleurs.h"

namespace Quorlin {

TQLSkinData::TQLSkinData(TComponent* AOwner)
    : TComponent(AOwner), JeuCouleurs(JeuCouleursNeutre()),
      JeuxCouleursAnnexes{JeuCouleursNeutre(), JeuCouleursNeutre()} {}

} // namespace Quorlin
