// The controller.  The first word may ask for a short run instead (hosted
// installation, closing of the other running copies); otherwise, for now, it
// says who it is and runs until it is asked to stop (SIGINT or SIGTERM).
#include "application/ApplicationConsole.h"
#include "application/ApplicationInstallationHebergee.h"
#include "application/FermetureApplicationsSoeurs.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/Path.h"
#include "foundation/LigneDeCommande.h"
#include "platform/rtl/Exception.h"
#include "console/foundation/RucheParametres.h"
#include "console/foundation/Version.h"

#include <csignal>
#include <cstdio>
#include <optional>

#include <signal.h>

using namespace Quorlin;

namespace {
constexpr const char* NomProgramme = "RoduruzivaVN";

// The controller's service.
constexpr const char16_t* PrefixeNomService = u"CTRLVN";
constexpr const char16_t* PrefixeTitreService = u"Contrôleur Varnelle";
constexpr const char16_t* DescriptionService =
    u"Contrôleur Varnelle. Gestion de ruvuveres annuels pour l'enseignement supérieur et la formation.";

template <class A> int ExecuterApplication(A& AApplication) {
  AApplication.Execute();
  return AApplication.CodeSortie();
}

// The installer runs: the parameters given after "INSTALLATION_HB", or those
// each other word stands for.
int ExecuterInstallation(const String& AMot) {
  using G = TypeGenreActionInstallationHebergee;
  using A = TypeActionInstallationHebergee;
  TypeParamInstallationHebergee parametres;
  TypeActionsInstallationHebergee actions;
  if (AMot == u"INSTALLATION_HB") {
    parametres = TexteVersParamInstallationHebergee(TLigneDeCommande::ParamStr(2));
  } else if (AMot == u"INSTALLATION_SERVICEWINDOWS") {
    parametres.ConfigInstallationServiceNT.Action = G::GAIH_Installation;
    actions = {A::AIH_DemarrerServiceWindowsSiCreation};
  } else {
    actions = {A::AIH_SignalerPresenceAppAdmin};
  }
  TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2));
  TRef<IParametresServicesNT> service(Nouveau<TParametresServicesNTMonoServeur>(
      information.Get(), nullptr, PrefixeNomService, PrefixeTitreService, DescriptionService,
      TPath::FichierProgramme(), std::vector<String>{}, TypeLoginOffusque(), TypeMotDePasseOffusque()));
  TApplicationInstallationHebergee application(ParamInstallationHebergeeVersTexte(parametres), information.Get(),
                                               service.Get(), nullptr, u"ADMINRODURUZIVA", actions);
  return ExecuterApplication(application);
}

// The exit status of the short run the first word asks for; nothing for the
// controller itself.  The word is compared exactly.
std::optional<int> ExecuterModeCourt() {
  const String mot = TLigneDeCommande::ParamStr(1);
  const bool installation =
      mot == u"INSTALLATION_HB" || mot == u"INSTALLATION_SERVICEWINDOWS" || mot == u"SIGNALEMENT_APPADMIN";
  if (!installation && mot != u"FERMETUREAPPSOEURS") return std::nullopt;
  try {
    if (installation) return ExecuterInstallation(mot);
    TApplicationFermetureApplicationSoeurs application;
    return ExecuterApplication(application);
  } catch (const Exception& e) {
    // Parameters that cannot be read: the run only says why.
    TApplicationMinAffichageMessage application(e.Message(), String());
    return ExecuterApplication(application);
  }
}
} // namespace

int main() {
  const std::string version = U8(VersionExecutable().EnChaine(u".", 0));
  if (TLigneDeCommande::ParametrePresent(u"version")) {
    // A script that asked for the version learns when it did not get it.
    const bool ecrit = std::printf("%s %s\n", NomProgramme, version.c_str()) > 0;
    return ecrit && std::fflush(stdout) == 0 ? 0 : 1;
  }
  try {
    InstallerRuchesFichiers();
    ExecuterInitialisationProcessus();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Échec à l'initialisation - [%s]\n", U8(MessageException(e)).c_str());
    return 1;
  }
  if (const std::optional<int> statut = ExecuterModeCourt()) return *statut;
  sigset_t signaux;
  sigemptyset(&signaux);
  sigaddset(&signaux, SIGINT);
  sigaddset(&signaux, SIGTERM);
  sigprocmask(SIG_BLOCK, &signaux, nullptr);

  std::printf("%s %s\n", NomProgramme, version.c_str());
  std::fflush(stdout);
  int recu = 0;
  sigwait(&signaux, &recu);
  std::printf("%s: arrêt (%s)\n", NomProgramme, recu == SIGINT ? "SIGINT" : "SIGTERM");
  return 0;
}
