// What the system asks about the local machine's network: its name and DNS
// domain, its IPv4 addresses, whether an address is one of its own, and the
// program that holds a local port (so that a failed bind can name it).
#pragma once

#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(UtilitairesIpHlpApi, RS_EchecGetNetworkParams_DS, u"Impossible d'accéder aux paramètres réseau : %1:s")

// The host name and its DNS domain ("" when none); raises
// RS_EchecGetNetworkParams_DS when the system cannot give the name.
void NomEtDomainePosteLocal(String& AHote, String& ADomaine);
// "host.domain", or "host" without a domain.
String NomCompletPosteLocal();

// File name of the program holding the local port in the IPv4 TCP, IPv4
// UDP or IPv6 UDP endpoints; "" when none can be found.  Never raises.
String ApplicationUtilisantPortTcp(uint16_t APort);
String ApplicationUtilisantPortUdp(uint16_t APort);
String ApplicationUtilisantPortUdpIPv6(uint16_t APort);

// The IPv4 addresses of the interfaces that are up, loopback excepted, in
// the system's order: as dotted texts when AEnTexte, else as 32-bit numbers
// in network order.
void AdressesIPv4DeLHote(bool AEnTexte, std::vector<String>& ATextes, std::vector<uint32_t>& ANombres);
std::vector<String> AdressesIPv4DeLHoteEnTexte();
String JoindreParVirgules(const std::vector<String>& ATextes);
// The same joined by ", ".
String AdressesIPv4DeLHoteEnUneLigne();
// AReponseBoucleLocale for a loopback address; otherwise whether one of the
// machine's interfaces holds the address.  False for a text that is no
// address.
bool EstAdresseLocale(StringView AAdresse, bool AReponseBoucleLocale);

} // namespace Quorlin
