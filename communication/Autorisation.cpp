#include "communication/Autorisation.h"

namespace Quorlin {

String StatutConnexionEnTexte(TypeStatutConnexion AStatut) {
  switch (AStatut) {
    case TypeStatutConnexion::AutoriseModif:
    case TypeStatutConnexion::AutoriseModifRestreinte: return Res(RS_ConnecteEnModification);
    case TypeStatutConnexion::AutoriseConsult: return Res(RS_ConnecteEnConsultation);
    case TypeStatutConnexion::NonAutorise:
    case TypeStatutConnexion::DemandeInvite:
    case TypeStatutConnexion::DemandeAdmin: return Res(RS_ConnexionEncours);
    default: return String();  // the other requests have no label
  }
}

} // namespace Quorlin
