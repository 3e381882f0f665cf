// Small text conversions.
#pragma once

#include "foundation/ObjetInterfacable.h"

namespace Quorlin {

class TMethodesConversionChaine : public TClasseNonInstanciable {
public:
  // The text before the first ASeparateur; ATexteADecoder keeps what follows
  // it ('' when it does not occur), so repeated calls read the fields of a
  // separated list one by one.  An empty separator gives the whole text and
  // leaves it in place.
  static String DecodeTexte(String& ATexteADecoder, StringView ASeparateur);
};

} // namespace Quorlin
