/*
 * Finds a service's port by name and protocol in the system's services database; APort is written
 * only on success.
 */
#include "platform/communication/ServiceReseau.h"

#include <netdb.h>
#include <netinet/in.h>

namespace Quorlin {

bool PortDuService(StringView ANom, StringView AProtocole, uint16_t& APort) {
  std::string nom = U8(ANom), protocole = U8(AProtocole);
  // A protocol given by its number goes by its name.
  if (!protocole.empty() && protocole.find_first_not_of("0123456789") == std::string::npos) {
    protoent entree, *trouve = nullptr;
    char tampon[1024];
    if (getprotobynumber_r(std::stoi(protocole), &entree, tampon, sizeof(tampon), &trouve) != 0 || !trouve) return false;
    // p_name points into tampon, so it is copied before the block ends.
    protocole = trouve->p_name;
  }
  servent entree, *trouve = nullptr;
  char tampon[4096];
  // An unknown service can return 0 with trouve null, hence both tests.
  if (getservbyname_r(nom.c_str(), protocole.c_str(), &entree, tampon, sizeof(tampon), &trouve) != 0 || !trouve)
    return false;
  // s_port is in network order: port 80 reads 0x5000 on a little-endian machine before ntohs.
  APort = ntohs(static_cast<uint16_t>(trouve->s_port));
  return true;
}

} // namespace Quorlin
