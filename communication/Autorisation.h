// Connection status of a client, with its display label.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/InfoType.h"

namespace Quorlin {

// The access a client holds or asks for; the ordinals travel in binary
// streams.
QL_ENUMERATION(TypeStatutConnexion, AutoriseModif, AutoriseModifRestreinte, AutoriseConsult, DemandeModif,
               DemandeModifRestreinte, DemandeConsult, NonAutorise, DemandeInvite, DemandeAdmin, DemandeAutomatique)

QL_RESSOURCE(Autorisation, RS_ConnecteEnModification, u"Connecté en modification")
QL_RESSOURCE(Autorisation, RS_ConnecteEnConsultation, u"Connecté en consultation")
QL_RESSOURCE(Autorisation, RS_ConnexionEncours, u"Connexion en cours")

String StatutConnexionEnTexte(TypeStatutConnexion AStatut);

} // namespace Quorlin
