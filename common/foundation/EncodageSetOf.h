// Text form of a set of 256 members: "[" runs separated by "," "]", a run of
// one member as its number, a longer run as "first..last" ([1,3..5,9]).
#pragma once

#include "foundation/SauvegardeurProprietes.h"

namespace Quorlin {

class TEncodageSetOf {
public:
  TEncodageSetOf() = delete;
  static bool EncoderSetOfEnCHaine(String& AChaine, const TypeByteSet& ASetOf);
  // True for a well-formed text; a malformed one stops at the first bad piece,
  // the members set so far staying set.  Only the low 8 bits of numbers count.
  static bool DecoderChaineEnSetOf(StringView AChaine, TypeByteSet& ASetOf);
};

class TFabriqueurAdresseCollection {
public:
  TFabriqueurAdresseCollection() = delete;
  // The parts of a dotted address, empty parts kept; no part (an empty
  // vector) for an empty address.
  static std::vector<String> SplitAdresse(StringView AAdresse);
};

} // namespace Quorlin
