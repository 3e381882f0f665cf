/*
 * Builds the refusal raised when the controller is asked to stop while data servers are connected
 * to it. VerifierArretMiseEnService takes the session counts and, when it refuses, hands them to
 * the exception, whose constructor has TexteMessage turn them into text. TexteMessage gathers most
 * of its lines through AjouterLigne, which gets the title of a kind from NomGenre. The exception
 * class is registered for serialisation during static initialisation.
 */
#include "publication/ExtensionAdminPublicationRoduruziva.h"

#include "common/foundation/InformationApplication.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/rtl/Format.h"

namespace Quorlin {

namespace detail_extension_publication_vn {

String NomGenre(TypeGenreApplicationQuorlin AGenre) {
  TRef<IInformationApplication> information;
  // Tested in this order: the interface must be known to the dictionary, then the lookup must
  // succeed, then the reference must not be null. If any of these fails, a generic title is built
  // from the kind alone, so a refusal can still be worded.
  if (!TSingletonDictionnaireExtensions::Connait(IInformationApplication::IID) ||
      !TSingletonDictionnaireExtensions::TryGetExtension(information) || !information)
    return TitreApplicationDe(String(), AGenre);
  return information->TexteVersionProduit(TypeVersion(), 0, otvTitre, information->GetProduit(), AGenre);
}

void AjouterLigne(String& AMessage, int32_t ANombre, TypeGenreApplicationQuorlin AGenre, const String& AUn_S,
                  const String& APlusieurs_DS) {
  // A zero count leaves the text untouched; TexteMessage relies on this to tell whether anything
  // is connected.
  if (ANombre == 0) return;
  const String nom = NomGenre(AGenre);
  // The singular text takes the name only, the plural one the count and then the name, so the
  // arguments must stay in the order of %d and %s. A count of 3 gives "3 applications <name> sont
  // connectées." for data servers.
  AMessage += (ANombre == 1 ? Format(AUn_S, {nom}) : Format(APlusieurs_DS, {ANombre, nom})) + u"\r\n";
}

} // namespace detail_extension_publication_vn

String EErreurArretMiseEnServiceClientsConnectesVNRoduruziva::TexteMessage(const TypeDecompteSessions& ANbClients) {
  namespace d = detail_extension_publication_vn;
  using G = TypeGenreApplicationQuorlin;
  // With NbServeurs 2, NbClientsLourd 1 and the rest 0, the result is the plural server line, "Un
  // utilisateur est connecté." and the question.
  String message;
  d::AjouterLigne(message, ANbClients.NbServeurs, G::GAQ_ServeurDonnees,
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServeurConnecte_S),
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServeursConnectes_DS));
  // Users are worded without a kind's name, so this count cannot go through AjouterLigne, whose
  // texts expect one.
  if (ANbClients.NbClientsLourd == 1)
    message += Res(ErreursActivationDesactivationVNRoduruziva_RS_UtilisateurConnecte) + u"\r\n";
  else if (ANbClients.NbClientsLourd != 0)
    message += Format(Res(ErreursActivationDesactivationVNRoduruziva_RS_UtilisateursConnectes_D),
                      {ANbClients.NbClientsLourd}) +
               u"\r\n";
  d::AjouterLigne(message, ANbClients.NbServeursHttp, G::GAQ_ServeurHttp,
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServeurHttpConnecte_S),
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServeursHttpConnectes_DS));
  d::AjouterLigne(message, ANbClients.NbServicesWeb, G::GAQ_ServiceWeb,
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServiceWebConnecte_S),
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServicesWebConnectes_DS));
  // The data-exchange clients share the texts of other kinds.
  d::AjouterLigne(message, ANbClients.NbClientsEchangeData, G::GAQ_ClientEchangeData,
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServeurConnecte_S),
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_ServicesWebConnectes_DS));
  d::AjouterLigne(message, ANbClients.NbRelais, G::GAQ_Relais,
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_RelaisConnecte_S),
                  Res(ErreursActivationDesactivationVNRoduruziva_RS_RelaisConnectes_DS));
  // The question is added only after at least one line, which keeps the text empty when nothing is
  // connected.
  if (!message.empty()) message += Res(ErreursActivationDesactivationVNRoduruziva_RS_ConfirmerDesactivation);
  return message;
}

// TexteMessage is static, so it can be called here to supply an argument of the base constructor,
// before the object exists.
EErreurArretMiseEnServiceClientsConnectesVNRoduruziva::EErreurArretMiseEnServiceClientsConnectesVNRoduruziva(
    const String& ANomServeurDonnees, const TypeDecompteSessions& ANbClients)
    : EErreurArretMiseEnServiceClientsConnectes(ANomServeurDonnees, ANbClients, String(), TexteMessage(ANbClients)) {}

void TExtensionAdminPublicationRoduruziva::VerifierArretMiseEnService() {
  // One snapshot serves both the test and the message, so the two cannot disagree if sessions
  // change meanwhile.
  const TypeDecompteSessions decompte = FGestionSessions->GetDecompteSessions();
  // Only NbServeurs decides: with 0 servers and 5 users the stop goes ahead without an exception.
  if (decompte.NbServeurs > 0) throw EErreurArretMiseEnServiceClientsConnectesVNRoduruziva(String(), decompte);
}

namespace detail_extension_publication_vn {
// The comma operator runs the registration for its effect and yields true; the constant serves
// only to have the call made.
const bool GRefusDeclare =
    (EExceptionSerialisable::DeclarerMetaInfoClasse<EErreurArretMiseEnServiceClientsConnectesVNRoduruziva>(), true);
} // namespace detail_extension_publication_vn

} // namespace Quorlin
