#include "database/bases/I_SessionUtilisateur.h"

namespace Quorlin {

void LeverDroitsInsuffisants() { throw EExceptionDroitsInsuffisants(Res(RS_DroitsInsuffisants)); }

// A refused right reaches the caller as it was raised.
namespace {
const bool GDeclaree = (EExceptionSerialisable::DeclarerMetaInfoClasse<EExceptionDroitsInsuffisants>(), true);
} // namespace

} // namespace Quorlin
