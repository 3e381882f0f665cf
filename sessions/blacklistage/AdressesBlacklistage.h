// How the blacklists name a peer and write outside texts into their lines.
//
// A peer is its address with an IPv4-mapped IPv6 address brought back to its
// IPv4 form, and for IPv6 its /64: one host owns a whole /64 and could
// otherwise take a fresh address for every attempt.
#pragma once

#include "communication/AdressesIp.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

// Address text as the peers and the sockets write it, "::ffff:10.0.0.1"
// included (given as its IPv4 address); EConvertError RS_PasUneAdresseIp_S
// otherwise.
TBytes ChaineVersAdresseIpPair(StringView ATexte);
// The normalised address, the /64 (host bits cleared) of an IPv6 one.
TBytes CleAdressePair(const TBytes& AAdresse);
// The text of a peer key: "10.0.0.1", "2001:db8:1:2::/64".
String TexteCleAdressePair(const TBytes& ACle);
// Characters below U+0020 and U+007F written as \r, \n, \t or \xNN (and the
// backslash doubled), so that a text from outside stays on its line.
String EchapperControlesPourLigne(StringView ATexte);

} // namespace Quorlin
