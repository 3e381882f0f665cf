/*
 * Defines the changeable options record and a constant one holding the defaults.
 */
#include "common/foundation/OptionsAdminServeur.h"

namespace Quorlin {

const TypeOptionsAdminServeur OptionsAdminServeurParDefaut{};
TypeOptionsAdminServeur OptionsAdminServeur{};

} // namespace Quorlin
