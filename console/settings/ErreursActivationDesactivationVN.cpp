/*
 * Builds the message that asks whether to stop a server still in use, and makes the exception that
 * carries it known to the serialisation by class. The text is composed from the session counts,
 * one kind of client after the other, and handed to the base class at construction.
 */
#include "console/settings/ErreursActivationDesactivationVN.h"

#include "platform/rtl/Format.h"
#include "publication/ExtensionAdminPublicationRoduruziva.h"

namespace Quorlin {

String EErreurArretMiseEnServiceClientsConnectesVN::TexteMessage(const TypeDecompteSessions& ANbClients) {
  namespace d = detail_extension_publication_vn;
  using G = TypeGenreApplicationQuorlin;
  String message;
  // One client has its own sentence without a number, several share the counted one, and zero adds
  // nothing.
  if (ANbClients.NbClientsLourd == 1)
    message += Res(RS_UnUtilisateurConnecte) + u"\r\n";
  else if (ANbClients.NbClientsLourd != 0)
    message += Format(Res(RS_UtilisateursConnectes_D), {ANbClients.NbClientsLourd}) + u"\r\n";
  d::AjouterLigne(message, ANbClients.NbServeursHttp, G::GAQ_ServeurHttp, Res(RS_PublieeSurInternet_S),
                  Res(RS_ApplicationsConnectees_DS));
  d::AjouterLigne(message, ANbClients.NbServicesWeb, G::GAQ_ServiceWeb, Res(RS_PublieeSurInternet_S),
                  Res(RS_ApplicationsConnectees_DS));
  d::AjouterLigne(message, ANbClients.NbClientsEchangeData, G::GAQ_ClientEchangeData, Res(RS_ApplicationConnectee_S),
                  Res(RS_ApplicationsConnectees_DS));
  // The question comes last and only after at least one line, so an empty message still means that
  // nothing needs confirming.
  if (!message.empty()) message += Res(RS_ConfirmerArretServeur);
  return message;
}

EErreurArretMiseEnServiceClientsConnectesVN::EErreurArretMiseEnServiceClientsConnectesVN(
    const String& ANomServeurDonnees, const TypeDecompteSessions& ANbClients)
    : EErreurArretMiseEnServiceClientsConnectes(ANomServeurDonnees, ANbClients, String(), TexteMessage(ANbClients)) {}

namespace {
// Re-created by its name from a reply as soon as the console runs.
const bool GRefusArretServeurDeclare = [] {
  // The constant exists to run this call during static initialisation; its value carries no
  // information.
  EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectesVN>();
  return true;
}();
} // namespace

} // namespace Quorlin
