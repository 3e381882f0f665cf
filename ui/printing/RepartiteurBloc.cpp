#include "ui/printing/RepartiteurBloc.h"

namespace Quorlin {

} // namespace Quorlin
