/*
 * Narrows a session down to a server's by its validity, its kind and then the application kind in
 * its information object.
 */
#include "sessions/session/SessionServeurInstallation.h"

#include "common/foundation/InformationApplication.h"
#include "sessions/I_InformationsSessionClientExecutable.h"

namespace Quorlin {

bool EstSessionServeurInstallation(ISessionUtilisateur* ASession) {
  if (!ASession || !ASession->EstValide() || ASession->GetGenreSession() != TypeGenreSession::gsClientExecutable)
    return false;
  TGUID guid;
  TRef<IInterface> informations;
  ASession->GetInformationsSession(guid, informations);
  TRef<IInformationsSessionClientExecutable> client = Supports<IInformationsSessionClientExecutable>(informations);
  if (!client) return false;
  using enum TypeGenreApplicationQuorlin;
  const uint8_t genre = client->GetGenreApplication();
  // GAQ_AdminRoduruziva, which GenreApplicationServeurOuConsole accepts, gives false here. Nothing
  // in this function raises a refusal of its own.
  return genre == static_cast<uint8_t>(GAQ_ServeurDonnees) || genre == static_cast<uint8_t>(GAQ_Relais);
}

} // namespace Quorlin
