// The program's one assembly point: what the console's pages and windows
// receive through their program-wide hooks, given once the application is
// made and taken back after its run.  CrochetsConsole names each hook as
// its declaration does ("TClasse::Nom", or "Nom" outside a class) and says
// whether it is set: the program's seam reports it, so that a test sees a
// hook a page declares and the program leaves empty.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace Quorlin {

class TApplicationQuorlin;

void AssemblerConsole(TApplicationQuorlin* AApplication);
void DesassemblerConsole();
std::vector<std::pair<std::string, bool>> CrochetsConsole();

} // namespace Quorlin
