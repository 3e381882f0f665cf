#include "ui/printing/RenduImage.h"

namespace Quorlin {

} // namespace Quorlin
