// The controller's application object: it assembles the server at
// initialise (instance slot, service link, settings, communication, user
// base), loads the user base and opens the network at start, closes
// everything at stop and removes its services at finalise.
#pragma once

#include "application/ApplicationCommune.h"
#include "serialisation/I_Interlocuteur.h"
#include "programs/controller/Controleur.h"
#include "database/persistence/InstanciateurBase.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "platform/rtl/ChaineRessource.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(ApplicationRoduruzivaVN, RS_NomControleur, u"Contrôleur Varnelle")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_RedemarrageControleur, u"Redémarrage du contrôleur")
// A start that created the user base.
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_PremierDemarrageControleur, u"Premier démarrage du contrôleur")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_ArretControleur, u"Arrêt du contrôleur")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_SiteAdministrationIndisponible_S,
             u"Le site d'administration du contrôleur n'a pas pu être créé : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_ErreurChargementUtilisateurs, u"Erreur de chargement des utilisateurs")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_UtilisateursSupprimes,
             u"Suite à une erreur, vos utilisateurs administratifs ont dû être supprimés.")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_DemarrageImpossible_SS,
             u"Le contrôleur ne peut pas démarrer (dossier des données %s) : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_DemarrageImpossible_S, u"Le contrôleur ne peut pas démarrer : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_GroupeAdministrationInconnu_S,
             u"Le groupe d'administration \"%s\" n'existe pas : seuls root et le compte du service peuvent se "
             u"connecter au contrôleur sur ce poste.")

// What the controller tells its administrator on standard error as it
// starts.
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceVersion_SD, u"Contrôleur Varnelle %s (pid %d)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceDossierDonnees_S, u"Données : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceFichierParametres_S, u"Paramètres : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceJournaux_S, u"Journaux : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceDisquePresquePlein_DS,
             u"Attention : le disque des données est presque plein (%d Kio libres sous %s) ; libérez de la place "
             u"avant que les changements ne puissent plus y être enregistrés.")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceBaseCreee_D, u"Base des utilisateurs créée (%d utilisateurs)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceBaseLue_D, u"Base des utilisateurs chargée (%d utilisateurs)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSocketLocal_S, u"Socket local : %s")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceTcpEcoute_SD, u"TCP : à l'écoute sur %s:%d")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceTcpAttenteSuperAdministrateur_S,
             u"TCP : en attente d'un super-administrateur (aucun n'existe encore : le contrôleur ne s'ouvre "
             u"au réseau qu'ensuite ; %s le crée sur le site HTTPS)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceTcpFerme,
             u"TCP : fermé (la mise en service a échoué : voir le journal des opérations)")
// And on standard error as its state changes once started.
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSuperAdministrateurCree,
             u"TCP : un super-administrateur existe ; le contrôleur s'ouvre au réseau à sa mise en service "
             u"(par la console d'administration) ou à son prochain démarrage")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceTcpHorsService, u"TCP : fermé (le contrôleur est hors service)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSignalArret_S, u"Arrêt demandé (%s)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceManqueDescripteurs_D,
             u"Connexions réseau : le contrôleur approche de sa limite de descripteurs (%d) ; les connexions qui ne "
             u"se sont pas encore identifiées cèdent leur place aux nouvelles, les plus anciennes d'abord (limite à "
             u"relever : LimitNOFILE= du service, ulimit -n)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSiteActif_SSDS, u"Site d'administration : %s://%s:%d%s/")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSiteInactif_SS,
             u"Site d'administration : désactivé (pour l'activer, contrôleur arrêté : "
             u"python3 %s \"%s\")")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSiteEnEchec, u"Site d'administration : non démarré (cause ci-dessus)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnonceSiteCertificatAutoSigne_S,
             u"Site d'administration : aucun certificat n'est lié à son port, il présente le certificat "
             u"auto-signé du contrôleur (%s)")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_AnnoncePret, u"Prêt")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_InstanceDejaLancee_S,
             u"Un autre contrôleur tient déjà la place de cette instance (%s) : cette copie s'arrête.")
QL_RESSOURCE(ApplicationRoduruzivaVN, RS_InstanceDejaLanceePid_DS,
             u"Un autre contrôleur (pid %d) tient déjà la place de cette instance (%s) : cette copie s'arrête.")

class TQlServeurLicences;
class TAdministrationHttpRoduruzivaVN;
class TConteneurProjetsHttp;
class TClientSvcMajNonGraphiquePrincipal;
class TDiffuseurMajProgrammee;
class TFournisseurFichierTemporaireApplicatif;
class TGestionBaseUtilisateurs;
class TInterlocuteurServiceCommunication;
struct IAccesseurBaseUTI;
struct IServiceLoginConfigurable;
struct IGestionInstancesApplication;
struct IGestionTraitementDiffere;
struct IPersistanceParametresApplicatif;
struct IParametresServicesNT;
struct IAbonneurInterlocuteurPourNotifieurInitialisation;
struct IConnecteurServiceCommunication;
struct IGestionChiffrementAsymSecretChiffrementSymetrique;
struct IJournalException;
struct IListeFournisseurLogStatistiques;
struct IGestionSessionsUtilisateurs;
struct IPersistanceEmpreinteCertificats;
struct IAdministrationGestionPublication;
struct ICustomJournal;
struct IGestionAdministrationADistance;

// The group whose members may reach a controller run by root on its local
// socket ("GROUPEADMINISTRATION" of the settings; "quorlin-admin" without).
String LireGroupeAdministration(IPersistanceParametresApplicatif* APersistance);
// The local administration pipe's name: product, application kind,
// distribution country and service name.
String NomTubeAdministration(IInformationApplication* AInformation, IParametresServicesNT* AParametres);

// The controller's user-base instantiator, its key blocks opened by the
// machine's certificates (those whose thumbprints AEmpreintes keeps).
// AChiffrement receives the holder of the key blocks when given.  The
// password-changes journal joins AFournisseursLog when given.  The security
// notifications are mailed through AGestionEnvoiMail when given.
TRef<TInstanciateurBaseUTIVNRoduruziva> CreerInstanciateurBaseControleur(
    IInformationApplication* AInformation, IDossierSpecial* ADossiers, IPersistanceEmpreinteCertificats* AEmpreintes,
    IJournalException* AJournalException, IInterface* AGestionSessions = nullptr,
    TRef<IGestionChiffrementAsymSecretChiffrementSymetrique>* AChiffrement = nullptr,
    IListeFournisseurLogStatistiques* AFournisseursLog = nullptr, IGestionEnvoiMail* AGestionEnvoiMail = nullptr,
    INotifieurEventImpactantSession* ANotifieurSessions = nullptr);

class TApplicationRoduruzivaVN : public TApplicationCommuneQuorlin {
  QL_CLASSE(TApplicationRoduruzivaVN, TApplicationCommuneQuorlin)
public:
  TApplicationRoduruzivaVN(IInformationApplication* AInformationApplication, IContexteExecution* AContexte);
  ~TApplicationRoduruzivaVN() override;

  void Initialiser() override;
  void Finaliser() override;
  void Demarrer() override;
  void Arreter() override;
  String NomApplication() override { return Res(RS_NomControleur); }
  // A failed phase also goes to the system journal and standard error, and
  // the process ends with status 1: a service manager then sees the failure
  // (and restarts the service when it is told to).  A failed initialise or
  // start says so in one line that names the data folder.
  void SignalerEchecInitialisation(StringView AClasse, const String& AMessage) override;
  void SignalerEchecExecution(StringView AClasse, const String& AMessage) override;
  void SignalerEchecDemarrage(const Exception& AException) override;

  // The process's exit status once Execute returned.
  int StatutSortie() const;
  // The GUIDs registered by initialise and start, in their order.
  const std::vector<TGUID>& ExtensionsEnregistrees() const { return FEnregistrees; }
  // What opening the user base gave at the last start (robuLue, robuCreee…).
  int32_t ResultatOuvertureBase() const { return FResultatOuvertureBase; }
  // Whether the TCP endpoint listens.
  bool EcouteTcp() const;
  // The remote administration (nil before initialise).
  IGestionAdministrationADistance* AdministrationADistance() const { return FAdministrationADistance.Get(); }
  // Whether the controller is in service: its publication manager says so,
  // or before it exists the TCP endpoint does.
  bool EstEnService() const;

private:
  void Enregistrer(const TGUID& AGuid, IInterface* AExtension);
  // The line of a failed initialise or start: its cause and the data folder.
  String TexteEchecDemarrage(const String& ACause);
  void PreparerTraceFormatEchanges();
  void CreerCommunication();
  void CreerTubeAdministration();
  void CreerBaseUtilisateurs();
  // Session identities and rights, the calls' languages, the controller's
  // key and the memory of the servers' service logins.
  // The delegation factory's registrations and the delegation manager.
  void CreerDelegations();
  // How rich clients reach the controller from outside ("ParamClient.pchp",
  // the publication service).
  void CreerParametresConnexionClientRiche();
  // The maker of the rich clients' WS-Federation clients, in the factory.
  void EnregistrerClientWsFed();
  // What the CAS and WS-Federation administration services ask of the
  // controller, on the delegation manager.
  void CreerAuxiliairesDelegations();
  void PreparerSessionsEtLogins(IAccesseurBaseUTI* AAccesseurBase);
  // The login services, on the managers.
  void CreerServicesLogin();
  void CreerBlacklistage();
  void CreerGestionnairesLogin();
  // CAS: the delegation instantiator, the HTTP client sessions its
  // validations go through, the login manager and the login service.
  void CreerLoginCas();
  // SAML: the delegation instantiator, the login manager and the login service.
  void CreerLoginSaml();
  // What every delegated login manager is built on: the delegation manager,
  // the gateways' callbacks, the login events, the mail sender (may be nil).
  struct TDependancesLoginDelegation;
  TDependancesLoginDelegation DependancesLoginDelegation();
  // The clients learn the service's delegations from the login manager service.
  void OffrirConfigurations(IServiceLoginConfigurable* AService);
  // WS-Federation: the delegation instantiator, the login manager, the login
  // service and the federation metadata service.
  void CreerLoginWsFed();
  // The data-exchange programs' service over the delegation settings.
  void CreerServiceParametrageDelegation();
  // The key blocks offered to the programs, the metadata verifier.
  void CreerServicesAdministration();
  // Mail: the settings storage, the background sender, the mail facility and
  // the profiles at initialise; their remote services once the sessions
  // exist; the sending chain at start, detached at stop.
  void CreerMessagerie();
  void CreerServicesMessagerie();
  void DemarrerMessagerie();
  void ArreterMessagerie();
  // The outbox: its settings and manager at initialise, its base read at
  // start and closed at stop.
  void CreerBaseEmailsEnvoyes();
  void DemarrerBaseEmailsEnvoyes();
  void ArreterBaseEmailsEnvoyes();
  // Remote administration: its services on the local socket and its TCP
  // channel.
  void CreerAdministrationADistance();
  void ChargerBaseUtilisateurs();
  void CreerPublication();
  void MettreEnService();
  void Journaliser(int32_t AStatut, const String& AMessage);
  // The start lines on the TCP listening and on the administration site.
  void AnnoncerTcp();
  void AnnoncerSiteAdministration();
  // Once started, the line of the publication's new state; and the end of
  // the wait for a super-administrator (True once it ended).
  void AnnoncerEtatPublication(bool AEnService);
  bool SurveillerAttenteSuperAdministrateur();
  friend class TEcouteurEtatPublicationControleur;
  friend class TTacheAttenteSuperAdministrateur;

  // Error reports, the simple messages' journal, the messages-to-read
  // service, the TCP events tracer and the user base's daily security
  // analysis.
  void CreerRapportsEtNotifications();
  // The journals whose files the daily export copies.
  void CreerListeFournisseursLog();
  // The daily export of the log statistics (start step).
  void CreerExportStatistiques();
  void LibererRapportsEtNotifications();

  // The administration site over HTTPS: its monitoring source, the download
  // addresses, the hosting console's address blocks, then the site with its
  // SOAP services, listening when the web administration is on (start
  // step); released, its services first, at stop.
  void CreerSiteAdministration();
  void LibererSiteAdministration();

protected:
  // The error-report manager takes the exceptions that reach the loop.
  void GererExceptionBoucle(const Exception& AException) override;
  // Journalled as the loop's exceptions are (and reported alike).
  void JournaliserExceptionTravail(const Exception& AException) override { GererExceptionBoucle(AException); }

private:

  bool FInstanceRefusee = false;
  bool FEchec = false;
  bool FGestionArretInstallee = false;
  std::vector<TGUID> FEnregistrees;
  TRef<IGestionInstancesApplication> FGestionInstancesApplication;
  TRef<IInterface> FGestionArret;
  TRef<IParametresServicesNT> FParametresServiceNT;
  TRef<IPersistanceParametresApplicatif> FParametres;
  String FFichierParametres;
  // The start's warning of a disk nearly full (empty when there is room).
  String FAvertissementDisque;
  // What the initialisation kept back (a journal it could not write), said
  // with the start's lines.
  std::vector<String> FAnnoncesInitialisation;
  TRef<TFournisseurFichierTemporaireApplicatif> FFichiersTemporaires;
  TRef<IGestionTraitementDiffere> FTraitementDiffere;
  // Communication: the TCP endpoint and the controller's main peer.
  TRef<IInterface> FRefFiltreSockets;
  TRef<TQlServeurLicences> FServeur;
  TRef<IInterface> FTimeoutInterlocuteur;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TRef<IAbonneurInterlocuteurPourNotifieurInitialisation> FAbonneurPourNotifieurInitialisation;
  TRef<IInterface> FActivation;
  // The local administration pipe and its peer.
  TRef<IInterface> FTimeoutTube;
  TRef<IConnecteurServiceCommunication> FConnecteurTube;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteurTube;
  // The user base, published on the pipe's peer with its services, and the
  // services over the whole base beside them.
  TRef<IGestionSessionsUtilisateurs> FGestionSessions;
  TRef<TInstanciateurBaseUTIVNRoduruziva> FInstanciateurBase;
  TRef<TGestionBaseUtilisateurs> FGestionBase;
  std::vector<TRef<IInterface>> FServicesControleurBase;
  // The holder of the record bases' key blocks and its service on each peer.
  TRef<IGestionChiffrementAsymSecretChiffrementSymetrique> FChiffrementBlocs;
  std::vector<TRef<IInterface>> FServicesBlocsCles;
  int32_t FResultatOuvertureBase = 0;
  // The TCP server's blacklisting and the console's service over it.
  TRef<IInterface> FBlacklistage;
  TRef<IInterface> FServiceSecuriteTCP;
  // Into and out of service; the lines that follow its state once the
  // start has said where it stands.
  TRef<IAdministrationGestionPublication> FPublication;
  TRef<IInterface> FEcouteurPublication;
  bool FEtatAnnonce = false;
  // Looks for the first super-administrator while the controller waits for one.
  TRef<IInterface> FTacheAttenteSuperAdministrateur;
  // Remote administration.
  TRef<IGestionAdministrationADistance> FAdministrationADistance;
  // The logins: the journal of their traces, the gateways' callbacks, the
  // common sealer of login blocks, the managers and the gateways' service.
  TRef<ICustomJournal> FJournalGestionJetons;
  TRef<ICustomJournal> FJournalDelegations;
  TRef<IInterface> FGestionDelegations;
  TRef<IInterface> FPasserellesLogin;
  TRef<IInterface> FDonneesLogin;
  TRef<IInterface> FGestionnaireLoginQuorlin;
  TRef<IInterface> FGestionnaireLoginParToken;
  TRef<IInterface> FServiceSignalementPasserelle;
  std::vector<TRef<IInterface>> FServicesLogin;
  // CAS logins: the HTTP client sessions, the manager.
  TRef<IInterface> FSessionsClientsHttp;
  TRef<IInterface> FGestionnaireLoginCas;
  // SAML logins: the manager.
  TRef<IInterface> FGestionnaireLoginSaml;
  TRef<IInterface> FGestionnaireLoginWsFed;
  // The local update service's client and the notices it passes to the
  // connected programs.
  TRef<TClientSvcMajNonGraphiquePrincipal> FClientSvcMaj;
  std::unique_ptr<TDiffuseurMajProgrammee> FDiffuseurMajProgrammee;
  // Mail.
  TRef<IInterface> FSessionsHttpMessagerie;
  TRef<ICustomJournal> FJournalEMail;
  TRef<IInterface> FStockageMessagerie;
  TRef<IInterface> FEnvoiMailAsync;
  TRef<IInterface> FGestionEnvoiMail;
  TRef<IInterface> FProfilsMessagerie;
  std::vector<TRef<IInterface>> FServicesMessagerie;
  // Renews the SMTP account's OAuth2 tokens ahead of their expiry.
  TRef<IInterface> FTacheJetonsMessagerie;
  // The outbox: the watch of its callers' connections, its settings and
  // its manager.
  TRef<IInterface> FDeconnexionsBBEE;
  TRef<IInterface> FConfigurationBBEE;
  TRef<IInterface> FGestionBBEE;
  // Error reports, messages, TCP events and the statistics export.
  TRef<IInterface> FGestionRapportErreur;
  TRef<IInterface> FPileMessagesSimples;
  TRef<IInterface> FServiceMessagesALire;
  TRef<IInterface> FTraceurTcp;
  TRef<IInterface> FStatistiquesHebergement;
  TRef<IListeFournisseurLogStatistiques> FListeFournisseursLog;
  // The administration site and the container of the console projects it
  // serves (released after the site).
  TRef<IInterface> FSurveillance;
  TRef<IInterface> FUrlTelechargement;
  std::unique_ptr<TConteneurProjetsHttp> FConteneurProjets;
  TRef<TAdministrationHttpRoduruzivaVN> FSiteAdministration;
};

} // namespace Quorlin
