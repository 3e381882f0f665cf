#include "application/ApplicationInstallationHebergee.h"

#include "application/ParametresServiceWebAdmin.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/I_Attente.h"
#include "foundation/Path.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include "common/foundation/DossierSpecial.h"
#include "platform/processus/Processus.h"
#include "platform/rtl/Format.h"
#include "platform/systemd/BusSystemd.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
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

// The service account's identity for a scope, root's again after it: what
// is written meanwhile in the account's folders is written as the account
// would (a link it planted leads nowhere it may not write itself), and is
// its own.  Nothing changes when the account is unknown or root.
class TIdentiteCompteService {
public:
  TIdentiteCompteService(const String& ACompte, const String& AGroupe) {
    const passwd* compte = ::getpwnam(U8(ACompte).c_str());
    const group* groupe = ::getgrnam(U8(AGroupe).c_str());
    if (!compte || !groupe || compte->pw_uid == 0 || ::geteuid() != 0) return;
    const uid_t uid = compte->pw_uid;
    const gid_t gid = groupe->gr_gid;
    const int n = ::getgroups(0, nullptr);
    FGroupes.resize(n > 0 ? static_cast<size_t>(n) : 0);
    if (n > 0 && ::getgroups(n, FGroupes.data()) != n) FGroupes.clear();
    FGid = ::getegid();
    FChange = true;
    if (::setgroups(1, &gid) != 0 || ::setegid(gid) != 0 || ::seteuid(uid) != 0) {
      Retablir();
      FChange = false;
      throw Exception(Format(Res(RS_CompteServiceImpossible_S), {ACompte}));
    }
  }
  ~TIdentiteCompteService() {
    if (FChange) Retablir();
  }
  TIdentiteCompteService(const TIdentiteCompteService&) = delete;
  TIdentiteCompteService& operator=(const TIdentiteCompteService&) = delete;

private:
  void Retablir() {
    // Root again is how the run goes on: without it nothing after is sound.
    if (::seteuid(0) != 0 || ::setegid(FGid) != 0 || ::setgroups(FGroupes.size(), FGroupes.data()) != 0)
      std::abort();
  }
  std::vector<gid_t> FGroupes;
  gid_t FGid = 0;
  bool FChange = false;
};

} // namespace detail_installation_hebergee

bool THoteInstallationServiceSystemd::EstAdministrateur() { return geteuid() == 0; }

namespace {

// The socket's path of a bus address ("unix:path=/run/dbus/system_bus_socket"),
// else the address as it is.
String CheminBus(const String& AAdresse) {
  const String premiere = AAdresse.substr(0, AAdresse.find(u';'));
  const String prefixe = u"unix:";
  if (premiere.compare(0, prefixe.size(), prefixe) != 0) return AAdresse;
  const String cle = u"path=";
  size_t debut = prefixe.size();
  while (debut < premiere.size()) {
    const size_t fin = std::min(premiere.find(u',', debut), premiere.size());
    if (premiere.compare(debut, cle.size(), cle) == 0) return premiere.substr(debut + cle.size(), fin - debut - cle.size());
    debut = fin + 1;
  }
  return AAdresse;
}

} // namespace

String CauseSystemdInjoignable(int32_t AErreur, bool AOuverture, const String& AMessageBus, const String& AAdresseBus) {
  const String raison = AMessageBus.empty() ? EnCoursDePhrase(TexteErreurSysteme(-AErreur)) : AMessageBus;
  if (!AOuverture) return Format(Res(RS_SystemdMuetSurBus_S), {raison});
  // No socket there: nothing listens for the system's bus on this machine.
  if (AErreur == -ENOENT) return Format(Res(RS_BusSystemeAbsent_S), {CheminBus(AAdresseBus)});
  return Format(Res(RS_BusSystemeInjoignable_SS), {CheminBus(AAdresseBus), raison});
}

bool THoteInstallationServiceSystemd::GestionnaireServicesJoignable(String& ACause) {
  TBusSystemd bus;
  int r = bus.Ouverture();
  const bool ouverture = r < 0;
  std::vector<TypeUniteListee> unites;
  if (r >= 0) r = bus.ListerUnites(unites);
  if (r >= 0) return true;
  ACause = CauseSystemdInjoignable(r, ouverture, bus.DerniereErreur(), AdresseBusSystemd());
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
  std::optional<detail_installation_hebergee::TIdentiteCompteService> identite;
  if (!FPersistance) {
    const String& nomCompte = FParam.ConfigInstallationServiceNT.NomCompte;
    const String compte = nomCompte.empty() ? String(KUtilisateurServiceQuorlin) : nomCompte;
    // A state folder made here is the service's at once; in one found, the
    // settings are written as the service, whose folder it is.
    const std::string etat = "/var/lib/" + U8(String(KDossierEtatQuorlin));
    if (::mkdir(etat.c_str(), 0750) == 0) {
      const passwd* p = ::getpwnam(U8(compte).c_str());
      const group* g = ::getgrnam(U8(String(KGroupeAdministrationQuorlin)).c_str());
      if (p && g && ::chown(etat.c_str(), p->pw_uid, g->gr_gid) != 0) {
        // Left to the manager, which gives a state folder made by root to
        // the service at its start.
      }
    }
    identite.emplace(compte, KGroupeAdministrationQuorlin);
    // The service's data folder starts at its unit's state folder: the
    // file is the one it reads, never one beside the program.
    const detail_installation_hebergee::TVariableEnvironnement variable("STATE_DIRECTORY", etat);
    TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecial>(InformationApplication().Get(), nullptr, nullptr));
    FPersistance = TRef<IPersistanceParametresApplicatif>(
        TPersistanceParametresApplicatif::CreatePourApplication(InformationApplication().Get(), dossiers.Get(), nullptr));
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
}

bool ServiceControleurInstallable(String& ARaison, IHoteInstallationService* AHote) {
  ARaison.clear();
  TRef<IHoteInstallationService> hote(AHote);
  if (!hote) hote = TRef<IHoteInstallationService>(Nouveau<THoteInstallationServiceSystemd>());
  String cause;
  if (hote->GestionnaireServicesJoignable(cause)) return true;
  ARaison = Format(Res(RS_ServiceNonInstallable_S), {cause});
  return false;
}

void TApplicationInstallationHebergee::InstallerService(const String& ANom) {
  // Nothing is made for a manager that would not take the unit.
  String cause;
  if (!FHote->GestionnaireServicesJoignable(cause))
    throw Exception(Format(Res(RS_GestionnaireServicesInjoignable_S), {cause}));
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
    throw Exception(Format(Res(RS_GestionnaireServicesInjoignable_S), {cause}));
  throw Exception(Format(Res(RS_InstallationServiceImpossible_S), {ANom}));
}

void TApplicationInstallationHebergee::Lancer() {
  if (!FHote->EstAdministrateur()) throw Exception(Res(RS_AdministrateurObligatoire));
  const bool parametres = FParam.ConfigAdministrationDistance.PortEcoute != 0;
  // The announcement to the administration console has no channel yet on
  // this platform: the run goes on as when the console is not there.
  const auto& service = FParam.ConfigInstallationServiceNT;
  if (!FParametresServicesNT || service.Action != TypeGenreActionInstallationHebergee::GAIH_Installation) {
    if (parametres) EcrireParametresAdministration();
    if (FParametresServicesNT && service.Action == TypeGenreActionInstallationHebergee::GAIH_Desinstallation)
      FHote->DesinstallerService(FParametresServicesNT->GetIdentifiant());
    return;
  }
  const String nom = FParametresServicesNT->GetIdentifiant();
  if (!FHote->ServiceEstInstalle(nom)) InstallerService(nom);
  // Once its account exists, and before it starts: it starts with them.
  if (parametres) EcrireParametresAdministration();
  if (FActions.Contient(TypeActionInstallationHebergee::AIH_DemarrerServiceWindowsSiCreation)) {
    TRef<IAttente> attente;
    GetExtension(attente, true);
    try {
      FHote->DemarrerService(nom, attente.Get());
    } catch (const Exception&) {
      // A service that does not start is looked at from the console.
    }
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
