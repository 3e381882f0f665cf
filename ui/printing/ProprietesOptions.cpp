/*
 * Adds and finds option nodes, and checks the bytes stored for enumerations before they are used.
 */
#include "ui/printing/ProprietesOptions.h"

#include "foundation/SauvegardeurProprietes.h"

namespace Quorlin {

TProprietes& AjouterNoeudOptions(TProprietes& AProprietes, StringView AChemin) {
  AProprietes.Ajouter(AChemin, TypeValeurProp(new TProprietes));
  // Fetched back by its path, so the caller fills the node the tree holds.
  return *AProprietes.GetAvecException(AChemin).EnProprietes();
}

TProprietes* NoeudOptions(TProprietes& AProprietes, StringView AChemin) {
  if (!AProprietes.ProprieteExiste(AChemin)) return nullptr;
  return AProprietes.GetAvecException(AChemin).EnProprietes();
}

bool LireOctetEnumeration(TProprietes& AProprietes, StringView ACle, uint8_t ANombre, uint8_t& AOctet) {
  if (!AProprietes.ProprieteExiste(ACle)) return false;
  // With four values, 258 gives byte 2 and is accepted; 7 is refused.
  const auto octet = static_cast<uint8_t>(AProprietes.GetAvecException(ACle).EnInteger() & 0xFF);
  if (octet >= ANombre) return false;
  AOctet = octet;
  return true;
}

} // namespace Quorlin
