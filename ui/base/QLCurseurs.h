// The application's own mouse cursors: numbers 1 to 42 of the screen's
// cursor table, each loaded from the program's resources by its name.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

constexpr TCursor crPremierCurseurQL = 1;
constexpr TCursor crDernierCurseurQL = 42;

// The resource name of cursor ANumero; empty outside 1..42.
StringView NomRessourceCurseurQL(TCursor ANumero);
// Loads every cursor of the table into the screen's table; a resource the
// program does not hold leaves its number on the default cursor.  Returns
// how many were loaded.
int32_t ChargerCurseursQL();
// Adds the loading to the application's initialisation procedures (once).
void InscrireChargementCurseursQL();

} // namespace Quorlin
