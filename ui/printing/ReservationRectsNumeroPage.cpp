#include "ui/printing/ReservationRectsNumeroPage.h"

namespace Quorlin {

} // namespace Quorlin
