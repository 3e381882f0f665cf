#include "foundation/QLFactoryGUID.h"

namespace Quorlin {

String TQLFactoryGUID::CreateGUID() { return TGUID::Nouveau().EnChaine(); }

} // namespace Quorlin
