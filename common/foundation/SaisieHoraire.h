// Validation of a typed duration: "8h30", "830", "8", "1,5" (hours with
// decimals), a number of sequences, within bounds.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeOptionSaisieDuree, SD_EnCentieme, SD_TraitementHeure, SD_AutoriserValeurVide,
               SD_AutoriserValeurIndefinie, SD_EnSequence)
using TypeOptionsSaisieDuree = TEnsemble<TypeOptionSaisieDuree>;

QL_ENUMERATION(TypeErreurSaisieHoraire, esAucune, esFormatInvalide, esDureeHorsLimite)

class TSaisieHoraire {
public:
  TSaisieHoraire() = delete;

  // Durations in days; the minimum is allowed, the maximum is not.
  // ADureeSaisie holds what was read, even out of bounds.
  static TypeErreurSaisieHoraire ValiderSaisie(StringView AChaine, TypeOptionsSaisieDuree AOptionSaisieDuree,
                                               double ADureeMin, double ADureeMax, double ADureeSequence,
                                               double& ADureeSaisie);
};

} // namespace Quorlin
