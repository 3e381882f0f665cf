// The services of the product family under the service manager (systemd):
// installing one as a unit file, removing it, starting and stopping it,
// reading its state, and listing the family's.  Service names are unit names
// without ".service".
#pragma once

#include "common/foundation/GestionArretApp.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/Version.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Offuscation.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

struct IAttente;

QL_RESSOURCE(ServiceControlManager, RS_EtatArrete, u"Arrêté")
QL_RESSOURCE(ServiceControlManager, RS_EtatDemarrageEnCours, u"Démarrage en cours")
QL_RESSOURCE(ServiceControlManager, RS_EtatArretEnCours, u"Arrêt en cours")
QL_RESSOURCE(ServiceControlManager, RS_EtatDemarre, u"Démarré")
QL_RESSOURCE(ServiceControlManager, RS_EtatRedemarrageEnCours, u"Redémarrage en cours")
QL_RESSOURCE(ServiceControlManager, RS_EtatVaEtreSuspendu, u"Va être suspendu")
QL_RESSOURCE(ServiceControlManager, RS_EtatSuspendu, u"Suspendu")
QL_RESSOURCE(ServiceControlManager, RS_ModeAutomatique, u"Automatique")
QL_RESSOURCE(ServiceControlManager, RS_ModeManuel, u"Manuel")
QL_RESSOURCE(ServiceControlManager, RS_ModeDesactive, u"Désactivé")
QL_RESSOURCE(ServiceControlManager, RS_ServiceSupprime_S,
             u"Le service %s a été supprimé, il n'est plus enregistré comme service systemd.")
QL_RESSOURCE(ServiceControlManager, RS_ServiceArrete_S,
             u"Le service %s est arrêté, vous devez recharger la configuration de systemd (systemctl daemon-reload) et "
             u"recommencer l'opération ou redémarrer la machine.")
QL_RESSOURCE(ServiceControlManager, RS_ServiceEnDemarrage_S, u"Le service %s est en cours de démarrage ...")
QL_RESSOURCE(ServiceControlManager, RS_ServiceEnArret_S, u"Le service %s est en cours d'arrêt ...")
QL_RESSOURCE(ServiceControlManager, RS_ServiceLance_S, u"Le service %s est lancé ...")
QL_RESSOURCE(ServiceControlManager, RS_ServiceEnRedemarrage_S, u"Le service %s est en cours de redémarrage ...")
QL_RESSOURCE(ServiceControlManager, RS_ServiceVaEtreSuspendu_S, u"Le service %s va être suspendu ...")
QL_RESSOURCE(ServiceControlManager, RS_ServiceSuspendu_S, u"Le service %s est suspendu ...")
QL_RESSOURCE(ServiceControlManager, RS_ServiceDesinstalle_S, u"Le service systemd %s a bien été désinstallé.")
QL_RESSOURCE(ServiceControlManager, RS_ServiceInstalle_S,
             u"Le service systemd %s a bien été installé. Vous pouvez le démarrer.")
QL_RESSOURCE(ServiceControlManager, RS_RenouvelerPlusTard, u"Veuillez renouveler l'opération plus tard.")

// States, in the values the console shows and stores.
inline constexpr uint32_t KEtatServiceInconnu = 0;
inline constexpr uint32_t KEtatServiceArrete = 1;
inline constexpr uint32_t KEtatServiceDemarrage = 2;
inline constexpr uint32_t KEtatServiceArret = 3;
inline constexpr uint32_t KEtatServiceLance = 4;
inline constexpr uint32_t KEtatServiceRechargement = 5;

// Why the controller's service stopped.  The service exits with status 100
// plus the reason's rank (and says it in its status text); the console reads
// 1000 plus that rank back.
QL_ENUMERATION(TypeRaisonArretServiceNT, RA_NonSpecifiee, RA_MiseAJour, RA_TropInstancesLancees,
               RA_ServeurMemeContexteExecution, RA_FichierControleIncorrect)
inline constexpr int32_t KStatutSortieRaisonArret = 100;
int32_t CodeSortieRaisonArret(TypeRaisonArretServiceNT ARaison);  // 0, 1000 to 1003
int32_t StatutSortieRaisonArret(TypeRaisonArretServiceNT ARaison); // 0, 100 to 103
// Tells the manager why the service stops (its status text is the reason's
// name) and gives the exit status to end the process with.
int32_t SignalerRaisonArretService(TypeRaisonArretServiceNT ARaison);
// The code for an exit status read back: 100 to 103 give 1000 to 1003, others are kept.
int32_t CodeSortieDeStatut(int32_t AStatutSortie);

struct TypeInfosServiceNT {
  String Ident;
  String Titre;
  String Description;
  TypeVersion Version;
  String Executable;   // command line as configured
  uint32_t Etat = 0;
  uint32_t ModeDemarrage = 5;  // 2 automatic, 3 manual

  String EtatEnTexte() const;
  String ModeDemarrageEnTexte() const;
};

// The units known to the service manager, reached by position from 1.
class TListeServices : public TObjet {
  QL_CLASSE(TListeServices, TObjet)
public:
  struct TypeEntree {
    String Nom;       // without ".service"
    String Titre;
  };
  // Services only; false when the manager cannot be asked.
  bool Charger();
  int32_t Nombre() const { return static_cast<int32_t>(FEntrees.size()); }
  // Nil for 0 or beyond the count.
  const TypeEntree* GetService(int32_t AIndice) const;

private:
  std::vector<TypeEntree> FEntrees;
};

class TServiceControlManager {
public:
  TServiceControlManager() = delete;

  // The unit file, enabled at boot, then a reload.  No password is kept:
  // APassword is ignored (the service runs as ANomCompte, root when empty).
  static bool InstallerServiceNT(const String& AIdentifiant, const String& ATitre, const String& ADescription,
                                 const String& AExecutable, const String& AParametresLigneDeCommande,
                                 const String& ANomCompte, const String& AMotDePasse,
                                 const std::vector<String>& ADependances, bool AAjouterPrefixeQuorlin,
                                 bool ADebutDiffere);
  // Removes the file (a running service keeps running), then a reload.
  static bool DesinstallerServiceNT(const String& AIdentService);
  // Removes every family service matching the criterion; one report line each.
  static void DesinstallerServicesQuorlin(const String& ACritereTitre, String& AMessage);
  static bool GetInfosServiceNT(const String& AIdentifiantServiceNT, TypeInfosServiceNT& AInfosServiceNT,
                                bool AAvecVersion = true);
  static std::vector<TypeInfosServiceNT> ListerServicesQuorlin(const String& ACritereTitre, const String& AFichierExe,
                                                                bool AAvecVersionExe);
  static bool ServiceNTEstInstalle(const String& AIdentService);
  // 0 when the manager or the unit cannot be read.
  static uint32_t EtatDuServiceNT(const String& AIdentService);
  // AEtatDemande: 0 remove, 1 stopped, 4 running, other values only wait.
  // Raises the internal-error exception when the manager refuses.
  static bool ChangerEtatServiceNT(const String& AIdentService, uint32_t AEtatDemande, IAttente* AAttente,
                                   uint32_t& AEtatObtenu, int32_t& AExitCodeSpecifique);
  static bool ChangerDescriptionServiceNT(const String& AIdentService, const String& ADescription);
};

// The executable of a configured command line: between the first two double
// quotes, else up to the last ".exe"; '' without either.
String ExecutableDeLigneDeCommande(const String& ALigne);

struct IParametresServicesNT : IInterface {
  QL_INTERFACE(IParametresServicesNT, IInterface, "{EEF86A50-6129-4117-A006-BE19E2768419}")
  virtual String GetIdentifiant() = 0;
  virtual String GetTitre() = 0;
  virtual String GetDescription() = 0;
  virtual String GetExecutable() = 0;
  virtual String GetParametresLigneDeCommande() = 0;
  virtual std::vector<String> GetDependances() = 0;
  virtual TypeLoginOffusque GetLogin() = 0;
  virtual TypeMotDePasseOffusque GetMotDePasse() = 0;
  virtual void SignalerDemandeArret() = 0;
};

class TParametresServiceNT : public TImplemente<TObjetInterfacable, IParametresServicesNT> {
  QL_CLASSE(TParametresServiceNT, TObjetInterfacable)
public:
  TParametresServiceNT(IGestionArretApp* AGestionArret, const String& AIdentifiant, const String& ADescription,
                       const String& AExecutable, const String& AParametres, const std::vector<String>& ADependances,
                       const TypeLoginOffusque& ALogin, const TypeMotDePasseOffusque& AMotDePasse);
  String GetIdentifiant() override { return FIdentifiant; }
  String GetDescription() override { return FDescription; }
  String GetExecutable() override { return FExecutable; }
  String GetParametresLigneDeCommande() override { return FParametres; }
  std::vector<String> GetDependances() override { return FDependances; }
  TypeLoginOffusque GetLogin() override { return FLogin; }
  TypeMotDePasseOffusque GetMotDePasse() override { return FMotDePasse; }
  void SignalerDemandeArret() override;

protected:
  TRef<IGestionArretApp> FGestionArret;
  String FIdentifiant;
  String FDescription;
  String FExecutable;
  String FParametres;
  std::vector<String> FDependances;
  TypeLoginOffusque FLogin;
  TypeMotDePasseOffusque FMotDePasse;
};

class TParametresServiceNTStd : public TParametresServiceNT {
  QL_CLASSE(TParametresServiceNTStd, TParametresServiceNT)
public:
  TParametresServiceNTStd(IGestionArretApp* AGestionArret, const String& AIdentifiant, const String& ATitre,
                          const String& ADescription, const String& AExecutable, const String& AParametres,
                          const std::vector<String>& ADependances, const TypeLoginOffusque& ALogin,
                          const TypeMotDePasseOffusque& AMotDePasse);
  String GetTitre() override { return FTitre; }

private:
  String FTitre;
};

// One service per commercial version and installation folder: the name and
// title carry both.
class TParametresServicesNTMonoServeur : public TParametresServiceNT {
  QL_CLASSE(TParametresServicesNTMonoServeur, TParametresServiceNT)
public:
  TParametresServicesNTMonoServeur(IInformationApplication* AInformation, IGestionArretApp* AGestionArret,
                                   const String& APrefixeNom, const String& APrefixeTitre,
                                   const String& ADescription, const String& AExecutable,
                                   const std::vector<String>& ADependances, const TypeLoginOffusque& ALogin,
                                   const TypeMotDePasseOffusque& AMotDePasse);
  String GetTitre() override { return FTitre; }

private:
  String FTitre;
};

} // namespace Quorlin
