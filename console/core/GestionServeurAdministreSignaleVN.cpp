#include "console/core/GestionServeurAdministreSignaleVN.h"

#include "console/core/GestionASBaseUTI.h"
#include "console/users/IdentitesSessionsConsole.h"
#include "http/hostconfig/ConfigAdminWindows.h"

namespace Quorlin {

void TGestionServeurAdministreSignaleVN::DeclarerInstanciateursSession() {
  auto* base = GetObjet<TGestionASBaseUTI>();
  if (base) EnregistrerIdentitesSessionsConsole(GestionSessions(), static_cast<IAccesseurBaseUTI*>(base));
  TGestionServeurAdministreSignale::DeclarerInstanciateursSession();
}

String TGestionServeurAdministreSignaleVN::GetLibelleActionServiceWindows(uint8_t AGenre) {
  switch (AGenre) {
    case 0: return Res(RS_InstallerServiceControleur);
    case 1: return Res(RS_DemarrerServiceControleur);
    case 3: return Res(RS_DemarrerControleur);
    default: return Res(RS_ArreterServiceControleur);
  }
}

TypeParamGestionServiceWindows TGestionServeurAdministreSignaleVN::CreerParametresServiceWindows() {
  // The unit is installed by the controller's own installer mode, which
  // knows its names; the console gives it nothing more.
  return {};
}

} // namespace Quorlin
