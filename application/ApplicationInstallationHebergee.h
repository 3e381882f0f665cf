// The short console run that prepares a hosted installation: web
// administration settings, then the controller's service unit installed and
// started, or removed.  It needs root.
#pragma once

#include "application/ApplicationConsole.h"
#include "application/ParamInstallationHebergee.h"
#include "common/foundation/PersistanceParametresApplicatif.h"
#include "common/foundation/ServiceControlManager.h"
#include "platform/systemd/UniteSystemd.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

QL_RESSOURCE(ApplicationInstallationHebergee, RS_AdministrateurObligatoire,
             u"Vous devez être un administrateur pour lancer l'application en mode installation hébergée")

// Each failure in one sentence: what failed, why, what to do.
QL_RESSOURCE(ApplicationInstallationHebergee, RS_GroupeAdministrationImpossible_S,
             u"Le groupe d'administration %s n'a pas pu être créé : vérifiez que groupadd est installé (paquet "
             u"passwd) et que /etc/group peut être modifié, puis recommencez.")
QL_RESSOURCE(ApplicationInstallationHebergee, RS_CompteServiceImpossible_S,
             u"Le compte du service %s n'a pas pu être créé : vérifiez que useradd est installé (paquet passwd) et "
             u"que /etc/passwd peut être modifié, puis recommencez.")
QL_RESSOURCE(ApplicationInstallationHebergee, RS_InstallationServiceImpossible_S,
             u"Le service %s n'a pas pu être installé car systemd a refusé son unité : sa raison est dans le journal "
             u"du système (journalctl -xe), corrigez-la puis recommencez.")
// The controller may run without a service, as it may already: the
// refusal says so rather than asking to stop it.
QL_RESSOURCE(ApplicationInstallationHebergee, RS_GestionnaireServicesInjoignable_S,
             u"Le service du contrôleur n'a pas été installé : systemd ne répond pas sur cette machine (%s). "
             u"Le contrôleur peut y fonctionner sans service systemd : s'il tourne déjà, il n'y a rien à faire ; sinon, "
             u"démarrez-le par la commande «\u00A0Démarrer le contrôleur\u00A0» du menu Fichier de la console. "
             u"Recommencez l'installation une fois systemd démarré.")
// Why the console offers no installation of the service.
QL_RESSOURCE(ApplicationInstallationHebergee, RS_ServiceNonInstallable_S,
             u"Le service du contrôleur ne peut pas être installé : systemd ne répond pas sur cette machine (%s). "
             u"Le contrôleur y fonctionne sans service systemd.")

// Why systemd does not answer, in the brackets of the two above.
QL_RESSOURCE(ApplicationInstallationHebergee, RS_BusSystemeAbsent_S, u"son bus système, %s, est absent")
QL_RESSOURCE(ApplicationInstallationHebergee, RS_BusSystemeInjoignable_SS,
             u"son bus système, %s, ne peut pas être joint : %s")
QL_RESSOURCE(ApplicationInstallationHebergee, RS_SystemdMuetSurBus_S,
             u"son bus système répond, mais pas systemd : %s")

// The cause put in those brackets: AErreur the negative errno of opening
// the bus at AAdresseBus (AOuverture) or of asking systemd on it, with the
// bus's own message when it gave one.
String CauseSystemdInjoignable(int32_t AErreur, bool AOuverture, const String& AMessageBus, const String& AAdresseBus);

QL_ENUMERATION(TypeActionInstallationHebergee, AIH_DemarrerServiceWindowsSiCreation, AIH_SignalerPresenceAppAdmin)
using TypeActionsInstallationHebergee = TEnsemble<TypeActionInstallationHebergee>;

inline constexpr uint16_t KPortEcouteInstallationParDefaut = 8081;
// The system group of the controller's administrators: group of the service
// and of its runtime folder.
inline constexpr char16_t KGroupeAdministrationQuorlin[] = u"quorlin-admin";
// The system account the controller's service runs as unless the
// installation names another, its primary group the administration group.
inline constexpr char16_t KUtilisateurServiceQuorlin[] = u"quorlin";
// The state folder below /var/lib; the runtime folder below /run, open to
// that group only.
inline constexpr char16_t KDossierEtatQuorlin[] = u"quorlin";
inline constexpr char16_t KDossierExecutionQuorlin[] = u"quorlin";
inline constexpr uint32_t KModeDossierExecutionQuorlin = 0750;

// What the run asks of the machine; replaced in tests.
struct IHoteInstallationService : IInterface {
  QL_INTERFACE(IHoteInstallationService, IInterface, "{5B0E2C4A-7D41-4F0E-9B8A-3C6E1D2F4A71}")
  virtual bool EstAdministrateur() = 0;
  // The service manager answers; otherwise ACause says why.
  virtual bool GestionnaireServicesJoignable(String& ACause) = 0;
  virtual bool ServiceEstInstalle(const String& ANom) = 0;
  // The group exists afterwards: created as a system group when missing
  // (ACree then True).
  virtual bool AssurerGroupeSysteme(const String& ANom, bool& ACree) = 0;
  // The account exists afterwards: created when missing (ACree then True)
  // as a system user of AGroupe whose home is AMaison (not made), without a
  // login shell.
  virtual bool AssurerUtilisateurSysteme(const String& ANom, const String& AGroupe, const String& AMaison,
                                         bool& ACree) = 0;
  // Undo the two above when the installation fails.
  virtual void SupprimerUtilisateurSysteme(const String& ANom) = 0;
  virtual void SupprimerGroupeSysteme(const String& ANom) = 0;
  // The unit of a service not installed yet, enabled at boot.
  virtual bool InstallerService(const TypeDefinitionUnite& ADefinition) = 0;
  virtual bool DemarrerService(const String& ANom, IAttente* AAttente) = 0;
  virtual bool DesinstallerService(const String& ANom) = 0;
};

// The service manager of the machine; root is effective uid 0.
class THoteInstallationServiceSystemd : public TImplemente<TObjetInterfacable, IHoteInstallationService> {
  QL_CLASSE(THoteInstallationServiceSystemd, TObjetInterfacable)
public:
  bool EstAdministrateur() override;
  // The manager lists its units over the system bus.
  bool GestionnaireServicesJoignable(String& ACause) override;
  bool ServiceEstInstalle(const String& ANom) override;
  // groupadd --system.
  bool AssurerGroupeSysteme(const String& ANom, bool& ACree) override;
  // useradd --system --no-create-home, the shell nologin.
  bool AssurerUtilisateurSysteme(const String& ANom, const String& AGroupe, const String& AMaison,
                                 bool& ACree) override;
  // userdel, groupdel.
  void SupprimerUtilisateurSysteme(const String& ANom) override;
  void SupprimerGroupeSysteme(const String& ANom) override;
  // Refused when the account does not exist.
  bool InstallerService(const TypeDefinitionUnite& ADefinition) override;
  bool DemarrerService(const String& ANom, IAttente* AAttente) override;
  bool DesinstallerService(const String& ANom) override;
};

// Whether the controller's service can be installed on this machine, as
// the installation itself judges it (its service manager answers); when not,
// ARaison says why in a sentence for the console.  A nil host is the
// machine's.
bool ServiceControleurInstallable(String& ARaison, IHoteInstallationService* AHote = nullptr);

class TApplicationInstallationHebergee : public TApplicationQuorlinConsole {
  QL_CLASSE(TApplicationInstallationHebergee, TApplicationQuorlinConsole)
public:
  // An empty text installs with the web administration on port 8081.  A nil
  // host is the machine's; a nil persistence is the settings file of the
  // service's data folder (below its state folder), opened only when there
  // are settings to write.  Raises on a malformed text.
  TApplicationInstallationHebergee(const String& AParametres, IInformationApplication* AInformation,
                                   IParametresServicesNT* AParametresServicesNT, IContexteExecution* AContexte,
                                   const String& AIDComposant, TypeActionsInstallationHebergee AActions,
                                   IHoteInstallationService* AHote = nullptr,
                                   IPersistanceParametresApplicatif* APersistance = nullptr);

  void Initialiser() override;
  void Lancer() override;
  void Finaliser() override;

  const TypeParamInstallationHebergee& Param() const { return FParam; }
  // The controller's unit: run as the settings' account, else the
  // dedicated one, in the administration group, with its state and runtime
  // folders.
  TypeDefinitionUnite DefinitionUnite() const;

private:
  void EcrireParametresAdministration();
  void InstallerService(const String& ANom);

  TypeParamInstallationHebergee FParam;
  TRef<IParametresServicesNT> FParametresServicesNT;
  TypeActionsInstallationHebergee FActions;
  String FIDComposant;
  TRef<IHoteInstallationService> FHote;
  TRef<IPersistanceParametresApplicatif> FPersistance;
  bool FPersistanceEnregistree = false;
};

} // namespace Quorlin
