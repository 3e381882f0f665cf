#include "application/ApplicationInstallationHebergee.h"

#include "application/ParametresServiceWebAdmin.h"
#include "application/PersistanceParametresApplicatif.h"
#include "foundation/I_Attente.h"
#include "foundation/Path.h"
#include "platform/rtl/Exception.h"

#include <pwd.h>
#include <unistd.h>

namespace Quorlin {

bool THoteInstallationServiceSystemd::EstAdministrateur() { return geteuid() == 0; }

bool THoteInstallationServiceSystemd::ServiceEstInstalle(const String& ANom) {
  return TServiceControlManager::ServiceNTEstInstalle(ANom);
}

bool THoteInstallationServiceSystemd::InstallerService(IParametresServicesNT* AParametres, const String& ANomCompte) {
  // The unit must name an account the manager can switch to.
  if (!ANomCompte.empty() && getpwnam(U8(ANomCompte).c_str()) == nullptr) return false;
  return TServiceControlManager::InstallerServiceNT(
      AParametres->GetIdentifiant(), AParametres->GetTitre(), AParametres->GetDescription(), TPath::FichierProgramme(),
      AParametres->GetParametresLigneDeCommande(), ANomCompte, String(), AParametres->GetDependances(), false, false);
}

bool THoteInstallationServiceSystemd::DemarrerService(const String& ANom, IAttente* AAttente) {
  uint32_t etat = 0;
  int32_t code = 0;
  return TServiceControlManager::ChangerEtatServiceNT(ANom, KEtatServiceLance, AAttente, etat, code);
}

bool THoteInstallationServiceSystemd::DesinstallerService(const String& ANom) {
  return TServiceControlManager::DesinstallerServiceNT(ANom);
}

TApplicationInstallationHebergee::TApplicationInstallationHebergee(
    const String& AParametres, IInformationApplication* AInformation, IParametresServicesNT* AParametresServicesNT,
    IContexteExecution* AContexte, const String& AIDComposant, TypeActionsInstallationHebergee AActions,
    IHoteInstallationService* AHote, IPersistanceParametresApplicatif* APersistance)
    : TApplicationQuorlinConsole(AInformation, AContexte, false), FParametresServicesNT(AParametresServicesNT),
      FActions(AActions), FIDComposant(AIDComposant), FHote(AHote), FPersistance(APersistance) {
  if (!FHote) FHote = TRef<IHoteInstallationService>(Nouveau<THoteInstallationServiceSystemd>());
  if (!AParametres.empty()) {
    FParam = TexteVersParamInstallationHebergee(AParametres);
  } else {
    FParam.ConfigInstallationServiceNT.Action = TypeGenreActionInstallationHebergee::GAIH_Installation;
    FParam.ConfigAdministrationDistance.PortEcoute = KPortEcouteInstallationParDefaut;
  }
  if (!FParam.ConfigDivers.SurchargeProgramData.empty()) {
    String dossier = TPath::RepertoireApplication();
    while (dossier.size() > 1 && dossier.back() == u'/') dossier.pop_back();
    SurchargeRepertoiresWindows()->AjouterSurcharge(dossier, FParam.ConfigDivers.SurchargeProgramData);
  }
}

void TApplicationInstallationHebergee::Initialiser() {
  TApplicationQuorlinConsole::Initialiser();
  if (FParametresServicesNT) AjouterExtension(IParametresServicesNT::IID, FParametresServicesNT.Get());
  if (!FPersistance) {
    FPersistance = TRef<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::Create(InformationApplication().Get(), String(), nullptr));
  }
  AjouterExtension(IPersistanceParametresApplicatif::IID, FPersistance.Get());
  TRef<IGestionParametresServiceWebAdmin> admin(Nouveau<TParametresServiceWebAdmin>(FPersistance.Get()));
  AjouterExtension(IGestionParametresServiceWebAdmin::IID, admin.Get());
}

void TApplicationInstallationHebergee::Lancer() {
  if (!FHote->EstAdministrateur()) throw Exception(Res(RS_AdministrateurObligatoire));
  const auto& admin = FParam.ConfigAdministrationDistance;
  if (admin.PortEcoute != 0) {
    TRef<IGestionParametresServiceWebAdmin> parametres;
    GetExtension(parametres, false);
    parametres->SetSecurise(admin.EstSecurise);
    parametres->SetPortTCP(admin.PortEcoute);
    parametres->SetRacineURL(admin.RacineUrl);
    parametres->SetAdministrable(1);
  }
  // The announcement to the administration console has no channel yet on
  // this platform: the run goes on as when the console is not there.
  const auto& service = FParam.ConfigInstallationServiceNT;
  if (!FParametresServicesNT) return;
  const String nom = FParametresServicesNT->GetIdentifiant();
  switch (service.Action) {
    case TypeGenreActionInstallationHebergee::GAIH_Installation: {
      if (!FHote->ServiceEstInstalle(nom) && !FHote->InstallerService(FParametresServicesNT.Get(), service.NomCompte))
        return;
      if (FActions.Contient(TypeActionInstallationHebergee::AIH_DemarrerServiceWindowsSiCreation)) {
        TRef<IAttente> attente;
        GetExtension(attente, true);
        try {
          FHote->DemarrerService(nom, attente.Get());
        } catch (const Exception&) {
          // A service that does not start is looked at from the console.
        }
      }
      break;
    }
    case TypeGenreActionInstallationHebergee::GAIH_Desinstallation:
      FHote->DesinstallerService(nom);
      break;
    default:
      break;
  }
}

void TApplicationInstallationHebergee::Finaliser() {
  SupprimerExtension(IGestionParametresServiceWebAdmin::IID);
  SupprimerExtension(IPersistanceParametresApplicatif::IID);
  if (FParametresServicesNT) SupprimerExtension(IParametresServicesNT::IID);
  TApplicationQuorlinConsole::Finaliser();
}

} // namespace Quorlin
