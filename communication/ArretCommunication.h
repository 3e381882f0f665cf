// Exceptions after which a communication link must stop.
#pragma once

#include <exception>

namespace Quorlin {

// The exception carries the marker of those after which the communication
// must stop (it never becomes an answer).
bool DoitArreterCommunication(const std::exception& AException);

} // namespace Quorlin
