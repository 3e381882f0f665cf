// The stop request a sibling program sends the running console: a
// connection to its control socket, "<runtime folder>/Quorlin/ArretDemande/"
// named after the request's name (the executable's path and the operation),
// open to its own user alone (0600, in folders of the user's own), and
// heeded only when the peer runs as the same user or as root.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <sys/types.h>

namespace Quorlin {

// The text a request carries.
inline constexpr char KTexteDemandeArret[] = "OIP_ArretDemande";

// The socket of a request's name (EnregistrerMessageInterProcessus).
std::string CheminSocketDemandeArret(const String& ANomMessage);
// Whom a console running as AMoi heeds.
bool DemandeArretAdmise(uid_t APair, uid_t AMoi);
// Connects and sends the request; False when nobody listens.
bool EnvoyerDemandeArret(const String& ANomMessage);

// Listens on the calling thread's event loop while it lives; AArret runs
// there for each request heeded.
class TEcouteDemandeArret {
public:
  TEcouteDemandeArret(const String& ANomMessage, std::function<void()> AArret);
  // Stops listening and removes its socket.
  ~TEcouteDemandeArret();
  TEcouteDemandeArret(const TEcouteDemandeArret&) = delete;
  TEcouteDemandeArret& operator=(const TEcouteDemandeArret&) = delete;

  // False when the socket could not be made (its folder unsafe, another
  // console of the same program listening).
  bool Active() const;
  const std::string& Chemin() const;
  // Connections of a peer of another user, closed unheard.
  int32_t Refusees() const;

private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
};

} // namespace Quorlin
