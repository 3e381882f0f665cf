// How the blacklists name a peer, and their trace files.  (Outside texts go
// into their lines through EchapperTexteJson, so that they stay on their
// line.)
//
// A peer is its address with an IPv4-mapped IPv6 address brought back to its
// IPv4 form, and for IPv6 its /64: one host owns a whole /64 and could
// otherwise take a fresh address for every attempt.
#pragma once

#include "communication/AdressesIp.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

// The normalised address, the /64 (host bits cleared) of an IPv6 one.
TBytes CleAdressePair(const TBytes& AAdresse);
// The text of a peer key: "10.0.0.1", "2001:db8:1:2::/64".
String TexteCleAdressePair(const TBytes& ACle);

// The daily trace ANom in ARepertoireJournaux/ANom, at most ATailleMaxMo MiB
// of files; on only when a folder is given.
TRef<ICustomJournal> CreerTraceBlacklistage(const String& ANom, const String& ARepertoireJournaux,
                                            uint32_t ATailleMaxMo);

} // namespace Quorlin
