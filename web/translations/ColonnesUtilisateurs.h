// The columns of the user list: their short labels and their hints, shared by
// the console's list and the browser console's texts.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeColonneUtilisateurs, CU_Actif, CU_IdConnexion, CU_Nom, CU_Prenom, CU_Civilite, CU_Statut,
               CU_MotDePasse, CU_Email, CU_IndicatifFixe, CU_TelephoneFixe, CU_IndicatifPortable,
               CU_TelephonePortable)

String LibelleColonneUtilisateur(TypeColonneUtilisateurs AColonne);
// Empty for the columns whose label says it all.
String HintColonneUtilisateur(TypeColonneUtilisateurs AColonne);

} // namespace Quorlin
