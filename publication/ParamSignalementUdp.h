// The settings of the controller's UDP announcement: which sockets listen,
// the multicast groups, the port and the interfaces served, with their XML
// form inside the connection-parameters section.
#pragma once

#include "platform/reseau/Reseau.h"
#include "platform/rtl/Chaine.h"
#include "platform/xml/DomXml.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// The port a controller announces itself on unless told otherwise, where
// consoles search for it.
inline constexpr uint16_t PortSignalementUdpParDefaut = 21200;
// The groups consoles search on.
inline constexpr const char16_t* GroupeMulticastSignalementIPv4 = u"239.192.000.048";
inline constexpr const char16_t* GroupeMulticastSignalementIPv6 = u"ff88::30";

class TParamSignalementUdp {
public:
  TParamSignalementUdp() = default;

  // Both families listen when the port is not 0; the IPv4 group is joined.
  static TParamSignalementUdp CreateStd(uint16_t APort);

  bool AuMoinsUnProtocoleActif() const { return EcouterIpV4 || EcouterIpV6; }
  // False when a group that would be joined has the other family.
  bool ParamCoherents() const;

  // Appends the six settings, then "Interfaces" when the list is not empty.
  void SerialiserDansXml(const TNoeudXml& ANoeud) const;
  // Each setting present under the node replaces the held one; the others
  // stay.  Raises on a Boolean other than "true", "1", "false", "0", on an
  // address of the wrong family, and on a port that is no number within
  // 0..65535; nothing changes then.
  void DeserialiserDepuisXml(const TNoeudXml& ANoeud);

  bool EcouterIpV4 = false;
  bool JoindreGroupeMulticastV4 = false;
  bool EcouterIpV6 = false;
  TypeAdresseSocket AdresseGroupeMulticastV4;
  TypeAdresseSocket AdresseGroupeMulticastV6;
  uint16_t PortUdp = 0;
  // Names of the network interfaces answered on; empty: every interface.
  std::vector<String> Interfaces;
};

// A port text: a decimal number within 0..65535; anything else raises the
// integer conversion error, never wraps.
uint16_t PortDepuisTexteParametres(StringView ATexte);

} // namespace Quorlin
