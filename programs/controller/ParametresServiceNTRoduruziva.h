// The controller's service identity, one routine for the running controller
// and its installer modes, so that the installed unit and the running one
// agree.
#pragma once

#include "common/foundation/ServiceControlManager.h"
#include "platform/rtl/ChaineRessource.h"

namespace Quorlin {

QL_RESSOURCE(ParametresServiceNTRoduruziva, RS_DescriptionServiceControleur,
             u"Contrôleur Varnelle. Gestion de ruvuveres annuels pour l'enseignement supérieur et la formation.")

// AGestionArret: the controller's own stop when it does not run as a
// service (nil for the installer); AExecutable: the program itself.
TRef<IParametresServicesNT> CreerParametresServiceNTRoduruziva(IInformationApplication* AInformation,
                                                               IGestionArretApp* AGestionArret,
                                                               const String& AExecutable,
                                                               const TypeLoginOffusque& ALogin,
                                                               const TypeMotDePasseOffusque& AMotDePasse);

} // namespace Quorlin
