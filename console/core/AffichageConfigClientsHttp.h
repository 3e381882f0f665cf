// The opening of the HTTP client configuration window, which the
// configuration menu's command runs: given by the program (the window lives
// above this library).  Left empty, the command does nothing.
#pragma once

#include <functional>

namespace Quorlin {

class TControl;
struct IAttente;
struct ISessionsClientsHttp;

using TypeAffichageConfigClientsHttp = std::function<void(TControl* AProprietaire, ISessionsClientsHttp* ASessions,
                                                          IAttente* AAttente)>;
void DefinirAffichageConfigClientsHttp(TypeAffichageConfigClientsHttp AAffichage);
bool EstDefiniAffichageConfigClientsHttp();

} // namespace Quorlin
