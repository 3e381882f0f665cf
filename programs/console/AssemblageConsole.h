// What the program gives the console's pages and windows through their
// program-wide hooks: each hook by the name its declaration gives it
// ("TClasse::Nom", or "Nom" outside a class), and whether it is set.  The
// program's seam reports it, so that a test sees a hook a page declares and
// the program leaves empty.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Quorlin {

std::vector<std::pair<std::string, bool>> CrochetsConsole();

} // namespace Quorlin
