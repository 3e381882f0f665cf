/*
 * Picks the application to run from the first word of the command line and the switch maj, and has
 * the factory build it. The order of the tests is the rule of precedence, so moving one changes
 * what a mixed command line starts.
 */
#include "console/core/ModesConsole.h"

#include "foundation/LigneDeCommande.h"

namespace Quorlin {

TRef<IInformationApplication> CreerInformationApplicationConsole() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva, true, TypePaysDistribution::FRANCE,
      2));
}

TApplicationQuorlin* CreerApplication(TFabriqueModesConsole& AFabrique) {
  const String mot = TLigneDeCommande::ParamStr(1);
  // The closing of the other copies runs without the console's identity.
  if (mot == u"FERMETUREAPPSOEURS" && !TLigneDeCommande::ParametrePresent(u"maj"))
    return AFabrique.CreerFermetureApplicationsSoeurs();
  // The reference held here ends on return, so an application that keeps the information needs its
  // own.
  TRef<IInformationApplication> information = CreerInformationApplicationConsole();
  if (mot == u"CONFIG_ADMIN_WINDOWS") return AFabrique.CreerConfigAdminWindows(information.Get(), TLigneDeCommande::ParamStr(2));
  // Tested before the words below: IMPORT_CERTIFICAT with maj starts the update.
  if (TLigneDeCommande::ParametrePresent(u"maj"))
    return AFabrique.CreerMiseAJour(information.Get(), TypeGenreApplicationQuorlin::GAQ_Roduruziva);
  if (mot == u"IMPORT_CERTIFICAT") return AFabrique.CreerImportCertificat(information.Get());
  if (mot == u"INSTALLATION_ADMINADISTANCE") return AFabrique.CreerInstallationAdminADistance(information.Get());
  // No word, or an unknown one, opens the console.
  return AFabrique.CreerConsole(information.Get(), PortsInterditsServeursADistance);
}

} // namespace Quorlin
