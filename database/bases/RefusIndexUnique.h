// Whether a failed creation or modification was refused by a table's unique
// index (another article already holds the key): raised by the table in
// this process, or come back from the controller as the result of the
// creation or modification that names its index.
#pragma once

#include <exception>

namespace Quorlin {

bool EstRefusIndexUnique(const std::exception& E);

} // namespace Quorlin
