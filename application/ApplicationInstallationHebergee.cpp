#include "application/ApplicationInstallationHebergee.h"

#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/I_Attente.h"
#include "foundation/Path.h"
#include "platform/rtl/Exception.h"

#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"

#include <grp.h>
#include <pwd.h>
#include <unistd.h>

namespace Quorlin {

bool THoteInstallationServiceSystemd::EstAdministrateur() { return geteuid() == 0; }

bool THoteInstallationServiceSystemd::ServiceEstInstalle(const String& ANom) {
  return TServiceControlManager::ServiceNTEstInstalle(ANom);
}

bool THoteInstallationServiceSystemd::AssurerGroupeSysteme(const String& ANom) {
  if (ANom.empty() || ANom.front() == u'-') return false;
  if (getgrnam(U8(ANom).c_str()) != nullptr) return true;
  // 9: created meanwhile by someone else.
  const int32_t statut = ExecuterProgramme(u"/usr/sbin/groupadd", {u"--system", u"--", ANom});
  return statut == 0 || statut == 9;
}

bool THoteInstallationServiceSystemd::AssurerUtilisateurSysteme(const String& ANom, const String& AGroupe,
                                                                 const String& AMaison) {
  if (ANom.empty() || ANom.front() == u'-' || AGroupe.empty() || AGroupe.front() == u'-') return false;
  if (getpwnam(U8(ANom).c_str()) != nullptr) return true;
  // 9: created meanwhile by someone else.
  const int32_t statut =
      ExecuterProgramme(u"/usr/sbin/useradd", {u"--system", u"--gid", AGroupe, u"--no-create-home", u"--home-dir",
                                               AMaison, u"--shell", u"/usr/sbin/nologin", u"--", ANom});
  return statut == 0 || statut == 9;
}

bool THoteInstallationServiceSystemd::InstallerService(const TypeDefinitionUnite& ADefinition) {
  // The unit must name an account the manager can switch to.
  if (!ADefinition.Utilisateur.empty() && getpwnam(U8(ADefinition.Utilisateur).c_str()) == nullptr) return false;
  return InstallerEtRechargerUnite(ADefinition);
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
      if (!FHote->ServiceEstInstalle(nom)) {
        if (!FHote->AssurerGroupeSysteme(KGroupeAdministrationQuorlin))
          throw Exception(Format(Res(RS_GroupeAdministrationImpossible_S), {String(KGroupeAdministrationQuorlin)}));
        // The dedicated account is made here; an account the installation
        // names must exist already.
        if (FParam.ConfigInstallationServiceNT.NomCompte.empty() &&
            !FHote->AssurerUtilisateurSysteme(KUtilisateurServiceQuorlin, KGroupeAdministrationQuorlin,
                                              u"/var/lib/" + String(KDossierEtatQuorlin)))
          throw Exception(Format(Res(RS_CompteServiceImpossible_S), {String(KUtilisateurServiceQuorlin)}));
        if (!FHote->InstallerService(DefinitionUnite()))
          throw Exception(Format(Res(RS_InstallationServiceImpossible_S), {nom}));
      }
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

TypeDefinitionUnite TApplicationInstallationHebergee::DefinitionUnite() const {
  TypeDefinitionUnite definition;
  definition.Nom = FParametresServicesNT->GetIdentifiant();
  // The prefix lists it among the family's services.
  definition.Titre = u"Quorlin - " + FParametresServicesNT->GetTitre();
  definition.Description = FParametresServicesNT->GetDescription();
  definition.Executable = TPath::FichierProgramme();
  definition.Parametres = FParametresServicesNT->GetParametresLigneDeCommande();
  const String& compte = FParam.ConfigInstallationServiceNT.NomCompte;
  definition.Utilisateur = compte.empty() ? String(KUtilisateurServiceQuorlin) : compte;
  definition.Groupe = KGroupeAdministrationQuorlin;
  definition.DossierEtat = KDossierEtatQuorlin;
  definition.DossierExecution = KDossierExecutionQuorlin;
  definition.ModeDossierExecution = KModeDossierExecutionQuorlin;
  definition.Dependances = FParametresServicesNT->GetDependances();
  definition.DebutDiffere = true;
  return definition;
}

void TApplicationInstallationHebergee::Finaliser() {
  SupprimerExtension(IGestionParametresServiceWebAdmin::IID);
  SupprimerExtension(IPersistanceParametresApplicatif::IID);
  if (FParametresServicesNT) SupprimerExtension(IParametresServicesNT::IID);
  TApplicationQuorlinConsole::Finaliser();
}

} // namespace Quorlin
