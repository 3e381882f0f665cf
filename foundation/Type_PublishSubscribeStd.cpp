#include "foundation/Type_PublishSubscribeStd.h"

namespace Quorlin {

String NomOperation(TypeOperation AOperation) { return NomValeur(AOperation); }

} // namespace Quorlin
