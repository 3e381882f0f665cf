/*
 * Compares with the two selection moves; any other request gives false.
 */
#include "ui/base/TypesTransfertQuorlin.h"

namespace Quorlin {

bool EstRequeteSurSelection(TypeRequete ARequete) {
  return ARequete == TypeRequete::SelecVersOrig || ARequete == TypeRequete::SelecVersDest;
}

} // namespace Quorlin
