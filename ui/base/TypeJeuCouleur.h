// A named colour set: the accent colours of a skin or of a window.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeEnumFlagCouleurs, fcClaire, fcMoyen, fcFoncee)

struct TJeuxCouleurs {
  TColor CouleurClaire = clNone;
  TColor CouleurMoyen = clNone;
  TColor CouleurFoncee = clNone;
  TColor CouleurSombre = clNone;
  String Nom;
  // The tint a flag names, in the order of the fields.
  TColor Couleur(TypeEnumFlagCouleurs AFlag) const;
};

} // namespace Quorlin
