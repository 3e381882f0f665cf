// The controller.  The first word may ask for a short run instead (hosted
// installation, closing of the other running copies); otherwise the
// controller runs as the system's service until it is asked to stop.
#include "application/ApplicationConsole.h"
#include "application/ApplicationInstallationHebergee.h"
#include "application/FermetureApplicationsSoeurs.h"
#include "application/LienServiceSysteme.h"
#include "application/OptionsWrapper.h"
#include "application/ParametresServiceWebAdmin.h"
#include "programs/controller/Controleur.h"
#include "programs/controller/ParametresServiceNTRoduruziva.h"
#include "foundation/InitialisationProcessus.h"
#include "foundation/Path.h"
#include "foundation/LigneDeCommande.h"
#include "platform/rtl/Exception.h"
#include "platform/systeme/CreationDossiers.h"
#include "platform/systeme/Descripteurs.h"
#include "platform/systeme/GrandesZones.h"
#include "common/foundation/RucheParametres.h"
#include "foundation/Version.h"

#include <cstdio>
#include <optional>

using namespace Quorlin;

namespace {
constexpr const char* NomProgramme = "RoduruzivaVN";

// The user base is read into the heap at every start: a 50,000-user base
// takes about 100 MiB of it.
void PreparerTasControleur() { PreparerTasServeur(size_t(256) << 20); }

TRef<IInformationApplication> InformationControleur() {
  return TRef<IInformationApplication>(Nouveau<TInformationApplicationCommuneQuorlin>(
      TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE, 2));
}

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
  TRef<IInformationApplication> information = InformationControleur();
  TRef<IParametresServicesNT> service = CreerParametresServiceNTRoduruziva(
      information.Get(), nullptr, TPath::FichierProgramme(), TypeLoginOffusque(), TypeMotDePasseOffusque());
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

// What -h and --help print: the words and switches the program reads.
constexpr const char* TexteAide =
    "Utilisation : %1$s -svc              le contrôleur, au premier plan, comme le lance systemd\n"
    "              %1$s -version          sa version (aussi --version)\n"
    "              %1$s -h                cette aide (aussi --help)\n"
    "              %1$s MOT [...]         une courte exécution :\n"
    "\n"
    "  INSTALLATION_SERVICEWINDOWS  installe l'unité systemd du contrôleur et la démarre (root)\n"
    "  INSTALLATION_HB <texte>      installation hébergée, paramètres en une chaîne (root)\n"
    "  SIGNALEMENT_APPADMIN         signale le contrôleur à la console d'administration (root)\n"
    "  FERMETUREAPPSOEURS [-RechercherUniquement]\n"
    "                               ferme les autres copies du contrôleur de ce compte\n"
    "\n"
    "Options :\n"
    "  -ForcerSuffixeXFCGApp <s>    lit le fichier de paramètres \"%1$s_<s>.xcfg\"\n"
    "  -Locale <n>                  la langue des textes\n"
    "  --                           rien n'est lu au-delà\n"
    "\n"
    "Sans -svc, le contrôleur ne démarre que sous un débogueur ou quand l'option\n"
    "\"autoriserlancementserveursansservicent\" du fichier \"Options CommunProduits.xml\"\n"
    "de son dossier d'options est active (mise au point) ; l'option \"debug\" du\n"
    "fichier \"Options Librairies.xml\" le met en service sans super-administrateur.\n";

// The controller itself, once the check that it runs as a service passed.
// ATasPrepare: the heap was prepared at the very start.
int ExecuterControleur(bool ATasPrepare) {
  try {
    VerifierLancementEnServiceWindows();
  } catch (const Exception& e) {
    TApplicationMinAffichageMessage application(e.Message(), String());
    return ExecuterApplication(application);
  }
  // Run without the service's switch (an option or a debugger allowed it).
  if (!ATasPrepare) PreparerTasControleur();
  return ExecuterControleurRoduruzivaVN(InformationControleur().Get());
}
} // namespace

int main() {
  // Its accounts, journals and settings are the controller's and its group's
  // to read only, whatever umask it was started with.
  RetenirDroitsCreation(027);
  // A service manager's usual soft limit of 1,024 descriptors is soon used
  // up by the network's connections: the controller takes all it may.
  ReleverLimiteDescripteurs();
  // The service's run prepares its heap first thing; a run by hand (the
  // version, a short run, the text that the controller runs as a service)
  // has no base to read and leaves the heap alone.
  const bool tasPrepare = LigneDeCommandeModeService();
  if (tasPrepare) PreparerTasControleur();
  const std::string version = U8(VersionExecutable().EnChaine(u".", 0));
  if (const std::optional<int> statut = TLigneDeCommande::RepondreQuestion(TexteAide, NomProgramme, version))
    return *statut;
  if (TLigneDeCommande::ParametrePresent(u"version")) {
    // A script that asked for the version learns when it did not get it.
    const bool ecrit = std::printf("%s %s\n", NomProgramme, version.c_str()) > 0;
    return ecrit && std::fflush(stdout) == 0 ? 0 : 1;
  }
  try {
    InstallerRuchesFichiers();
    InscrireOptionsDemarrage(false);
    // The web console's options are read with the others: a developer's
    // file may serve the console from the source tree.
    TOptionsWrapper::InscrireClasseOptions(
        [] { return std::make_unique<TOptionsWrapperCommunProduitsFichiersInternet>(); });
    ExecuterInitialisationProcessus();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "Échec à l'initialisation - [%s]\n", U8(MessageException(e)).c_str());
    return 1;
  }
  if (const std::optional<int> statut = ExecuterModeCourt()) return *statut;
  return ExecuterControleur(tasPrepare);
}
