// Connection status of a client, with its display label.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

// The type spans the ordinals 0 to 9 and its ordinals travel in binary
// streams; 3, 4, 5 and 9 are reserved and hold placeholder names.
QL_ENUMERATION(TypeStatutConnexion, AutoriseModif, AutoriseModifRestreinte, AutoriseConsult, StatutReserve3,
               StatutReserve4, StatutReserve5, NonAutorise, DemandeInvite, DemandeAdmin, StatutReserve9)

QL_RESSOURCE(Autorisation, RS_ConnecteEnModification, u"Connecté en modification")
QL_RESSOURCE(Autorisation, RS_ConnecteEnConsultation, u"Connecté en consultation")
QL_RESSOURCE(Autorisation, RS_ConnexionEncours, u"Connexion en cours")

String StatutConnexionEnTexte(TypeStatutConnexion AStatut);

} // namespace Quorlin
