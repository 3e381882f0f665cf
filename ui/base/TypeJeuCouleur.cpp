/*
 * Maps a flag to its stored tint; a value outside the three cases gives clNone.
 */
#include "ui/base/TypeJeuCouleur.h"

namespace Quorlin {

TColor TJeuxCouleurs::Couleur(TypeEnumFlagCouleurs AFlag) const {
  switch (AFlag) {
    case TypeEnumFlagCouleurs::fcClaire: return CouleurClaire;
    case TypeEnumFlagCouleurs::fcMoyen: return CouleurMoyen;
    case TypeEnumFlagCouleurs::fcFoncee: return CouleurFoncee;
  }
  return clNone;
}

} // namespace Quorlin
