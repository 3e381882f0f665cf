#include "application/ApplicationInstallationHebergee.h"

#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "foundation/I_Attente.h"
#include "foundation/Path.h"
#include "platform/rtl/Exception.h"

#include "common/foundation/DossierSpecial.h"
#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"
#include "platform/systemd/BusSystemd.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace Quorlin {

namespace detail_installation_hebergee {

// The environment's value for a scope, then the one before.
class TVariableEnvironnement {
public:
  TVariableEnvironnement(const char* ANom, const std::string& AValeur) : FNom(ANom) {
    if (const char* avant = std::getenv(ANom)) FAvant = avant;
    ::setenv(ANom, AValeur.c_str(), 1);
  }
  ~TVariableEnvironnement() {
    if (FAvant) ::setenv(FNom, FAvant->c_str(), 1);
    else ::unsetenv(FNom);
  }
  TVariableEnvironnement(const TVariableEnvironnement&) = delete;
  TVariableEnvironnement& operator=(const TVariableEnvironnement&) = delete;

private:
  const char* FNom;
  std::optional<std::string> FAvant;
};

// The settings written as root go to the service's account and group: the
// file, its lock and the folders made for them below the state folder.
void DonnerAuCompteService(const String& AFichier, const String& AEtat, const String& ACompte,
                           const String& AGroupe) {
  const passwd* compte = ::getpwnam(U8(ACompte).c_str());
  const group* groupe = ::getgrnam(U8(AGroupe).c_str());
  if (!compte || !groupe || compte->pw_uid == 0) return;
  const uid_t uid = compte->pw_uid;
  const gid_t gid = groupe->gr_gid;
  const std::string fichier = U8(AFichier), etat = U8(AEtat);
  std::vector<std::string> chemins{fichier, fichier + ".verrou"};
  if (fichier.compare(0, etat.size() + 1, etat + "/") == 0)
    for (size_t p = fichier.rfind('/'); p != std::string::npos && p >= etat.size(); p = fichier.rfind('/', p - 1))
      chemins.push_back(fichier.substr(0, p));
  // Not followed: a link is never a way to give away another file.
  for (const std::string& chemin : chemins)
    if (::lchown(chemin.c_str(), uid, gid) != 0) {
      // Left to the manager, which gives a state folder made by root to
      // the service at its first start.
    }
}

} // namespace detail_installation_hebergee

bool THoteInstallationServiceSystemd::EstAdministrateur() { return geteuid() == 0; }

bool THoteInstallationServiceSystemd::GestionnaireServicesJoignable(String& ACause) {
  TBusSystemd bus;
  int r = bus.Ouverture();
  std::vector<TypeUniteListee> unites;
  if (r >= 0) r = bus.ListerUnites(unites);
  if (r >= 0) return true;
  ACause = bus.DerniereErreur().empty() ? U(std::strerror(-r)) : bus.DerniereErreur();
  return false;
}

bool THoteInstallationServiceSystemd::ServiceEstInstalle(const String& ANom) {
  return TServiceControlManager::ServiceNTEstInstalle(ANom);
}

bool THoteInstallationServiceSystemd::AssurerGroupeSysteme(const String& ANom, bool& ACree) {
  ACree = false;
  if (ANom.empty() || ANom.front() == u'-') return false;
  if (getgrnam(U8(ANom).c_str()) != nullptr) return true;
  // 9: created meanwhile by someone else.
  const int32_t statut = ExecuterProgramme(u"/usr/sbin/groupadd", {u"--system", u"--", ANom});
  ACree = statut == 0;
  return statut == 0 || statut == 9;
}

bool THoteInstallationServiceSystemd::AssurerUtilisateurSysteme(const String& ANom, const String& AGroupe,
                                                                 const String& AMaison, bool& ACree) {
  ACree = false;
  if (ANom.empty() || ANom.front() == u'-' || AGroupe.empty() || AGroupe.front() == u'-') return false;
  if (getpwnam(U8(ANom).c_str()) != nullptr) return true;
  // 9: created meanwhile by someone else.
  const int32_t statut =
      ExecuterProgramme(u"/usr/sbin/useradd", {u"--system", u"--gid", AGroupe, u"--no-create-home", u"--home-dir",
                                               AMaison, u"--shell", u"/usr/sbin/nologin", u"--", ANom});
  ACree = statut == 0;
  return statut == 0 || statut == 9;
}

void THoteInstallationServiceSystemd::SupprimerUtilisateurSysteme(const String& ANom) {
  if (!ANom.empty() && ANom.front() != u'-') ExecuterProgramme(u"/usr/sbin/userdel", {u"--", ANom});
}

void THoteInstallationServiceSystemd::SupprimerGroupeSysteme(const String& ANom) {
  if (!ANom.empty() && ANom.front() != u'-') ExecuterProgramme(u"/usr/sbin/groupdel", {u"--", ANom});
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
  // Nothing is opened on disk yet: a run without the rights only says so.
  if (FParametresServicesNT) AjouterExtension(IParametresServicesNT::IID, FParametresServicesNT.Get());
}

void TApplicationInstallationHebergee::EcrireParametresAdministration() {
  String fichier;
  if (!FPersistance) {
    // The service's data folder starts at its unit's state folder: the
    // file is the one it reads, never one beside the program.
    const detail_installation_hebergee::TVariableEnvironnement etat(
        "STATE_DIRECTORY", "/var/lib/" + U8(String(KDossierEtatQuorlin)));
    TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecial>(InformationApplication().Get(), nullptr, nullptr));
    TPersistanceParametresApplicatif* persistance =
        TPersistanceParametresApplicatif::CreatePourApplication(InformationApplication().Get(), dossiers.Get(), nullptr);
    FPersistance = TRef<IPersistanceParametresApplicatif>(persistance);
    fichier = persistance->Chemin();
  }
  AjouterExtension(IPersistanceParametresApplicatif::IID, FPersistance.Get());
  TRef<IGestionParametresServiceWebAdmin> parametres(Nouveau<TParametresServiceWebAdmin>(FPersistance.Get()));
  AjouterExtension(IGestionParametresServiceWebAdmin::IID, parametres.Get());
  FPersistanceEnregistree = true;
  const auto& admin = FParam.ConfigAdministrationDistance;
  parametres->SetSecurise(admin.EstSecurise);
  parametres->SetPortTCP(admin.PortEcoute);
  parametres->SetRacineURL(admin.RacineUrl);
  parametres->SetAdministrable(1);
  FFichierParametresService = fichier;
}

void TApplicationInstallationHebergee::DonnerParametresAuService() {
  if (FFichierParametresService.empty()) return;
  const String& compte = FParam.ConfigInstallationServiceNT.NomCompte;
  detail_installation_hebergee::DonnerAuCompteService(FFichierParametresService,
                                                      u"/var/lib/" + String(KDossierEtatQuorlin),
                                                      compte.empty() ? String(KUtilisateurServiceQuorlin) : compte,
                                                      KGroupeAdministrationQuorlin);
}

void TApplicationInstallationHebergee::InstallerService(const String& ANom) {
  // Nothing is made for a manager that would not take the unit.
  String cause;
  if (!FHote->GestionnaireServicesJoignable(cause))
    throw Exception(Format(Res(RS_GestionnaireServicesInjoignable_SS), {cause, ANom}));
  bool groupeCree = false, compteCree = false;
  if (!FHote->AssurerGroupeSysteme(KGroupeAdministrationQuorlin, groupeCree))
    throw Exception(Format(Res(RS_GroupeAdministrationImpossible_S), {String(KGroupeAdministrationQuorlin)}));
  // What this run made goes again when the service is not installed.
  auto defaire = [&] {
    if (compteCree) FHote->SupprimerUtilisateurSysteme(KUtilisateurServiceQuorlin);
    if (groupeCree) FHote->SupprimerGroupeSysteme(KGroupeAdministrationQuorlin);
  };
  // The dedicated account is made here; an account the installation names
  // must exist already.
  if (FParam.ConfigInstallationServiceNT.NomCompte.empty() &&
      !FHote->AssurerUtilisateurSysteme(KUtilisateurServiceQuorlin, KGroupeAdministrationQuorlin,
                                        u"/var/lib/" + String(KDossierEtatQuorlin), compteCree)) {
    defaire();
    throw Exception(Format(Res(RS_CompteServiceImpossible_S), {String(KUtilisateurServiceQuorlin)}));
  }
  if (FHote->InstallerService(DefinitionUnite())) return;
  defaire();
  // The manager may have gone between the two questions.
  if (!FHote->GestionnaireServicesJoignable(cause))
    throw Exception(Format(Res(RS_GestionnaireServicesInjoignable_SS), {cause, ANom}));
  throw Exception(Format(Res(RS_InstallationServiceImpossible_S), {ANom}));
}

void TApplicationInstallationHebergee::Lancer() {
  if (!FHote->EstAdministrateur()) throw Exception(Res(RS_AdministrateurObligatoire));
  if (FParam.ConfigAdministrationDistance.PortEcoute != 0) EcrireParametresAdministration();
  // The announcement to the administration console has no channel yet on
  // this platform: the run goes on as when the console is not there.
  const auto& service = FParam.ConfigInstallationServiceNT;
  if (!FParametresServicesNT) {
    DonnerParametresAuService();
    return;
  }
  const String nom = FParametresServicesNT->GetIdentifiant();
  switch (service.Action) {
    case TypeGenreActionInstallationHebergee::GAIH_Installation: {
      if (!FHote->ServiceEstInstalle(nom)) InstallerService(nom);
      // Its account exists now.
      DonnerParametresAuService();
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
      DonnerParametresAuService();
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
  if (FPersistanceEnregistree) {
    SupprimerExtension(IGestionParametresServiceWebAdmin::IID);
    SupprimerExtension(IPersistanceParametresApplicatif::IID);
  }
  if (FParametresServicesNT) SupprimerExtension(IParametresServicesNT::IID);
  TApplicationQuorlinConsole::Finaliser();
}

} // namespace Quorlin
