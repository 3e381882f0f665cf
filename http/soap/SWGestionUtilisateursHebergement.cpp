#include "http/soap/SWGestionUtilisateurs.h"

namespace Quorlin {

TPartieServiceSoap PartieHebergementGestionUtilisateurs() { return {}; }

} // namespace Quorlin
