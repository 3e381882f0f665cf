#include "foundation/GenericsListe.h"

namespace Quorlin {

// The instantiations used all over the system, compiled once here.
template class TypeListe<String>;
template class TypeListe<int32_t>;
template class TypeListe<uint32_t>;

} // namespace Quorlin
