// Reading and writing print options in the property tree: nodes, and the
// integers kept for one-byte enumerations.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>

namespace Quorlin {

class TProprietes;

// An empty node added at the path, owned by the tree.
TProprietes& AjouterNoeudOptions(TProprietes& AProprietes, StringView AChemin);
// The node at the path; nil when there is none; the tree's type-mismatch
// error when the value there is not a node.
TProprietes* NoeudOptions(TProprietes& AProprietes, StringView AChemin);

// An integer kept for a one-byte enumeration of ANombre values: its low
// byte, as stored files always had it.  False when the key is absent or the
// byte is no value of the enumeration, which then keeps its current value.
bool LireOctetEnumeration(TProprietes& AProprietes, StringView ACle, uint8_t ANombre, uint8_t& AOctet);

template <class E>
void LireEnumerationOptions(TProprietes& AProprietes, StringView ACle, E& AValeur, uint8_t ANombre) {
  uint8_t octet = 0;
  if (LireOctetEnumeration(AProprietes, ACle, ANombre, octet)) AValeur = static_cast<E>(octet);
}

} // namespace Quorlin
