// The answer of a proxy script, read strictly: entries separated by ";",
// each "DIRECT" or "PROXY host:port".  Anything else (SOCKS, HTTPS, stray
// words, a bad port) is ignored rather than guessed at.
#pragma once

#include "platform/rtl/Chaine.h"

#include <vector>

namespace Quorlin {

struct TypeEntreeReponsePac {
  bool Direct = false;
  String Proxy;  // host:port, empty for DIRECT
  friend bool operator==(const TypeEntreeReponsePac&, const TypeEntreeReponsePac&) = default;
};

// The usable entries in the script's order; empty when there is none.
std::vector<TypeEntreeReponsePac> AnalyserReponsePac(std::string_view AReponse);

// The proxies of the entries separated by ";" ('' when all are DIRECT).
String ListeProxiesReponsePac(const std::vector<TypeEntreeReponsePac>& AEntrees);

} // namespace Quorlin
