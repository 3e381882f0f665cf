/*
 * Defines the live options and a constant record of their initial values.
 */
#include "common/foundation/OptionsCommunProduits.h"

namespace Quorlin {

const TypeOptionsCommunProduits OptionsCommunProduitsParDefaut{};
TypeOptionsCommunProduits OptionsCommunProduits{};

} // namespace Quorlin
