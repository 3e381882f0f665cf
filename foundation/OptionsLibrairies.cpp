#include "foundation/OptionsLibrairies.h"

namespace Quorlin {

const TypeOptionsLibrairies OptionsLibrairiesParDefaut{};
TypeOptionsLibrairies OptionsLibrairies{};

} // namespace Quorlin
