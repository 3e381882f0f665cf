#include "foundation/GenericsEnsemble.h"

namespace Quorlin {

// The instantiations used all over the system, compiled once here.
template class TypeEnsemble<String>;
template class TypeEnsemble<int32_t>;
template class TypeEnsemble<uint32_t>;
template class TypeEnsemble<TGUID>;

} // namespace Quorlin
