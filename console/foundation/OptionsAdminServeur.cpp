#include "console/foundation/OptionsAdminServeur.h"

namespace Quorlin {

const TypeOptionsAdminServeur OptionsAdminServeurParDefaut{};
TypeOptionsAdminServeur OptionsAdminServeur{};

} // namespace Quorlin
