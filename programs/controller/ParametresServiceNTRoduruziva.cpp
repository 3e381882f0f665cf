#include "programs/controller/ParametresServiceNTRoduruziva.h"

#include "programs/controller/Controleur.h"

namespace Quorlin {

TRef<IParametresServicesNT> CreerParametresServiceNTRoduruziva(IInformationApplication* AInformation,
                                                               IGestionArretApp* AGestionArret,
                                                               const String& AExecutable,
                                                               const TypeLoginOffusque& ALogin,
                                                               const TypeMotDePasseOffusque& AMotDePasse) {
  return TRef<IParametresServicesNT>(Nouveau<TParametresServicesNTMonoServeur>(
      AInformation, AGestionArret, PrefixeNomServiceControleur, PrefixeTitreServiceControleur,
      Res(RS_DescriptionServiceControleur), AExecutable, std::vector<String>{}, ALogin, AMotDePasse));
}

} // namespace Quorlin
