// The session of a controller the console reaches through the inter-process
// layer: a local one that declared itself (local socket) or a remote one
// (TCP under TLS).  It owns the link: the connector, the console's
// interlocutor for that server, the subscribers that follow the link and
// the server's notifications, and an idle-time service that tries the link
// again every 4 seconds.  It computes the server's state from the link and
// from its service unit, checks that a remote server is of the console's
// version, keeps the console in step with the server's version through the
// update client, logs the administrator in, and offers two actions: stop
// the administered application, and install, start or stop its service.
#pragma once

#include "common/foundation/ServiceQuorlin.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/core/ListeServeursAdministresADistance.h"
#include "foundation/Version.h"
#include "platform/reseau/Reseau.h"
#include "security/ContexteSecuriteTLS.h"
#include "sessions/delegation/ServicesASAuthentification.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

namespace Quorlin {

struct IAbonneClientSvcMaj;
struct IChiffreur;
struct IAbonneInterlocuteur;
struct IClientSvcMajSecondaire;
struct IContexteExecution;
struct IRefJsonObject;
struct TypeParamGestionServiceWindows;
struct TypeParamConfigAdminWindows;
struct IGestionMessageSimple;
class TInterlocuteurServiceCommunication;

QL_RESSOURCE(GestionServeurAdministreSignale, RS_ServiceWindowsAssocie_S, u"Service systemd associé : %s")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ControleurDemarreSeul_DS,
             u"Le contrôleur a été démarré comme un programme indépendant (processus %0:d) : il continue de "
             u"fonctionner quand la console se ferme, mais il ne redémarrera pas avec la machine. Pour qu'il démarre "
             u"avec la machine, choisissez «\u00a0Installer le service systemd du contrôleur\u00a0» dans le menu Fichier. "
             u"Ses messages vont dans %1:s.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ControleurDemarreSeulSansService_DSS,
             u"Le contrôleur a été démarré comme un programme indépendant (processus %0:d) : il continue de "
             u"fonctionner quand la console se ferme, mais il ne redémarrera pas avec la machine. %2:s Après un "
             u"redémarrage de la machine, démarrez-le de nouveau par «\u00a0Démarrer le contrôleur\u00a0» dans le menu Fichier. "
             u"Ses messages vont dans %1:s.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ArreterApplication_S, u"Arrêter l'application %s")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ConfirmerArretApplication_S,
             u"Voulez-vous vraiment arrêter l'application %s ?")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ConfirmerArretService_S,
             u"Voulez-vous vraiment arrêter le service du contrôleur %s ?")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ArretDeconnecteUtilisateurs_S,
             u"Les utilisateurs connectés à « %s » seront déconnectés et ne pourront plus se connecter avant son "
             u"redémarrage.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ServeurIncompatible, u"Serveur incompatible")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ApplicationsIncompatibles_SS,
             u"%s ne peut pas administrer à distance %s.\r\nLes deux applications sont incompatibles.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_PaysDistributionDifferents_SS,
             u"Les deux applications ne sont pas du même pays de distribution (%s - %s).")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_DeverrouillerInterface,
             u"Voulez-vous déverrouiller l'interface utilisateur ?")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_SpecialHebergement, u"SPECIAL HEBERGEMENT !!!")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_AuthentificationTemporairementRefusee,
             u"Vous n'êtes temporairement plus autorisé à vous authentifier, veuillez réessayer plus tard.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ResteBlocageLogin_D,
             u"Après trop de mots de passe erronés depuis ce poste, le contrôleur refuse toute tentative pendant encore environ %d minutes.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ResteBlocageLoginUneMinute,
             u"Après trop de mots de passe erronés depuis ce poste, le contrôleur refuse toute tentative pendant encore environ 1 minute.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_DureeBlocageLogin,
             u"Le blocage dure 3 minutes après le troisième échec, puis 6, 12, 24 et jusqu'à 30 minutes si les échecs se répètent.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ServeurNonAuthentique,
             u"Ce serveur n'est pas authentique, veuillez contacter votre administrateur.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_CreationSuperAdministrateur, u"Création d'un super-administrateur")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ExplicationCreationSuperAdministrateur,
             u"La mise en service de la base nécessite la création d'au moins un super-administrateur qui aura tous les droits sur la base et ses données.\r\nMerci de renseigner tous les champs ci-dessous afin de créer le premier super-administrateur.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ConfianceCertificat_SS,
             u"Le serveur %0:s présente un certificat que ce poste ne reconnaît pas.\r\nEmpreinte SHA-256 : %1:s\r\n\r\nVérifiez cette empreinte auprès de l'administrateur du contrôleur : sur le poste du contrôleur et sous son compte, la commande suivante la donne, où D est le dossier de données du contrôleur (il l'affiche à son démarrage, sur sa ligne qui commence par «\u00a0Données\u00a0:\u00a0») :\r\nopenssl x509 -noout -fingerprint -sha256 -in \"D/CertificatAdministrationADistance.pem\"\r\n\r\nVoulez-vous faire confiance à ce certificat ?")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_CertificatInconnu, u"Certificat inconnu")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_CertificatChange, u"Le certificat du serveur a changé")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_CertificatNonReconnu_SS,
             u"Le certificat présenté par le serveur a changé : ce n'est pas celui auquel ce poste fait confiance, la connexion est refusée.\r\nEmpreinte SHA-256 présentée : %0:s\r\nEmpreinte SHA-256 de confiance : %1:s")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_CertificatRefuse_S,
             u"Vous n'avez pas fait confiance au certificat présenté par le serveur : la connexion est refusée.\r\nEmpreinte SHA-256 : %s\r\n\r\nPour que la question vous soit posée de nouveau, cliquez sur «\u00a0Vérifier de nouveau le certificat du serveur\u00a0» (ou redémarrez la console).")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_RisqueCertificatChange,
             u"Ce peut être une attaque : un autre poste se fait peut-être passer pour le serveur. Ne faites pas confiance au nouveau certificat sans l'avoir vérifié.\r\n\r\nSi le changement est légitime (certificat du contrôleur renouvelé), comparez l'empreinte présentée avec celle que donne, sur le poste du contrôleur et sous son compte, la commande suivante, où D est le dossier de données du contrôleur (il l'affiche à son démarrage, sur sa ligne qui commence par «\u00a0Données\u00a0:\u00a0») :\r\nopenssl x509 -noout -fingerprint -sha256 -in \"D/CertificatAdministrationADistance.pem\"\r\npuis cliquez sur «\u00a0Faire confiance au nouveau certificat\u00a0».")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ConfianceNouveauCertificat_SSS,
             u"Le serveur %0:s présente un autre certificat que celui auquel ce poste fait confiance.\r\nEmpreinte SHA-256 présentée : %1:s\r\nEmpreinte SHA-256 de confiance : %2:s\r\n\r\nN'y faites confiance que si l'administrateur du contrôleur vous confirme l'empreinte présentée : sinon, un autre poste peut se faire passer pour le serveur. Voulez-vous faire confiance au nouveau certificat ?")

QL_RESSOURCE(GestionServeurAdministreSignale, RS_ReseauInjoignable_S,
             u"Réseau injoignable : ce poste n'a pas de route vers le contrôleur.\r\nVérifiez le câble ou le Wi-Fi de ce poste, son adresse et sa passerelle ; la console tente de nouveau la connexion toutes les 4 secondes.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_DelaiDepasse_S,
             u"Réseau injoignable : le contrôleur ne répond plus.\r\nVérifiez le réseau entre ce poste et le contrôleur, et que son pare-feu laisse passer le port TCP de l'administration à distance (8295 par défaut) ; la console tente de nouveau la connexion toutes les 4 secondes.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_ConnexionRefusee_S,
             u"Le poste du contrôleur refuse la connexion sur ce port : aucun programme n'y écoute. Le contrôleur est peut-être arrêté ou son administration à distance désactivée, ou le port saisi n'est pas celui de l'administration à distance (8295 par défaut).\r\nLa console tente de nouveau la connexion toutes les 4 secondes.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_FermeeAvantTLS,
             u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : l'adresse IP de ce poste ne fait sans doute pas partie des blocs d'adresses autorisés de son administration à distance, ou le port saisi n'est pas celui de l'administration à distance (8295 par défaut) mais le port TCP du contrôleur (21200 par défaut) ou celui d'un serveur de ruvuvere (21201 par défaut).\r\nLa console tente de nouveau la connexion toutes les 4 secondes : si vous venez de corriger les blocs du contrôleur, patientez.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_FermeeAvantTLS_S,
             u"Le contrôleur a fermé la connexion avant l'échange sécurisé (TLS) : l'adresse IP de ce poste (%s) ne fait sans doute pas partie des blocs d'adresses autorisés de son administration à distance, ou le port saisi n'est pas celui de l'administration à distance (8295 par défaut) mais le port TCP du contrôleur (21200 par défaut) ou celui d'un serveur de ruvuvere (21201 par défaut).\r\nLa console tente de nouveau la connexion toutes les 4 secondes : si vous venez de corriger les blocs du contrôleur, patientez.")

QL_RESSOURCE(GestionServeurAdministreSignale, RS_LienPerduAvantLogin,
             u"La connexion au contrôleur vient d'être perdue : la console la rétablit d'elle-même et vous demandera alors de vous connecter. S'il reste injoignable, sa page en indique la cause.")
QL_RESSOURCE(GestionServeurAdministreSignale, RS_LienPerdu,
             u"La connexion au contrôleur a été perdue : il redémarre peut-être, ou son administration à distance vient d'être désactivée, ou l'adresse IP de ce poste ne fait plus partie de ses blocs d'adresses autorisés.\r\nLa console tente de nouveau la connexion toutes les 4 secondes ; s'il reste injoignable, la cause sera indiquée ici.")

// The reason a link to a remote controller failed, in words an administrator
// acts on: a network away, nothing listening, a connection closed before
// TLS (an address outside the allowed blocks, a port of another kind); any
// other message as it stands.
// APoigneeInterrompue: the connection was made and its handshake began but
// did not end (TLS never up), whatever the system's error number says.
// AAdresseLocale: this desktop's address on the way to the controller, named
// in the connection closed before TLS when known.
String ExpliquerErreurLienDistant(const String& AMessage, bool APoigneeInterrompue = false,
                                  const String& AAdresseLocale = String());
// The address this desktop speaks from to AHote (a name or an address), as
// its routes choose it; empty when none.
String AdresseLocaleVers(const String& AHote);
// What the box says once the controller was started as a program of its
// own (APid, its messages in ASortie): with ARaisonSansService empty, the
// service can be installed and the Fichier menu's line is advised; else
// that reason, and how to start it again after the machine restarts.
String TexteControleurDemarreSeul(int64_t APid, const String& ASortie, const String& ARaisonSansService);

// The roles of the console's interlocutor for a server, of the calls it
// makes (the controller offers its administration services to these client
// kinds), and the roles of the controller's interlocutors it tells apart.
inline constexpr int32_t RolesInterlocuteurConsoleServeurAdministre = 0x400;
inline constexpr uint32_t TypesClientConsoleServeurAdministre = 0x2880;
inline constexpr int32_t RoleInterlocuteurAdministrationServeur = 0x100;
inline constexpr int32_t RoleRelaisTcpAdministrationServeur = 0x200;
inline constexpr int32_t RoleInterlocuteurControleur = 0x8;
inline constexpr int32_t RoleInterlocuteurBaseUtilisateurs = 0x2;
inline constexpr int32_t OptionConnecteurServeurAdministre = 17;
// How long the controller refuses a workstation's logins after too many
// failures, the first time and at most.
inline constexpr int64_t DureeBlocageLoginMs = 180000;
inline constexpr int64_t DureeMaxBlocageLoginMs = 1800000;
// Between two attempts at the link.
inline constexpr int64_t DelaiReconnexionServeurAdministreMs = 4000;
// The longest an attempt to reach the server is left going before the
// next one takes its place.
inline constexpr int64_t DureeTentativeServeurAdministreMs = 10000;
// How long after a link that was up is lost a connection closed before TLS
// is said to be the loss (a controller restarting), not the allowed blocks
// or the port.
inline constexpr int64_t DureeLienPerduServeurAdministreMs = 20000;

// A service action of the host (start, stop…): done here as root, else by
// the console's host configuration mode under pkexec; a failure is shown.
void GererServicesWindows(const TypeParamConfigAdminWindows& AParametres, IAttente* AAttente);

// The console's checks of a remote controller under TLS (1.2 at least): a
// chain to the trusted authorities, or the certificate whose thumbprint is
// pinned.  A certificate the first contact cannot check is refused and its
// thumbprint kept, for the administrator to confirm on the main thread;
// once pinned, another certificate is refused and never pinned in its place.
class TIdentificationTLSServeurAdministre : public TImplemente<TObjetInterfacable, IInfoIdentificationTLS> {
  QL_CLASSE(TIdentificationTLSServeurAdministre, TObjetInterfacable)
public:
  // ANomServeur: the host as entered (checked as a name or an address).
  // AEpinglage nil: the pin lives as long as this object.
  TIdentificationTLSServeurAdministre(const String& ANomServeur, IEpinglageCertificatServeur* AEpinglage);

  ssl_st* NouvelleConnexion() override;
  bool EstClient() override { return true; }

  const String& NomServeur() const { return FNomServeur; }
  // The thumbprint a connection was refused for since the last call, and
  // whether it was against a pinned one; empty when none.
  TBytes PrendreEmpreinteRefusee(bool& AContrePinglee);
  TBytes EmpreintePinglee();
  void Epingler(const TBytes& AEmpreinte);
  // The pin AAncienne replaced by ANouvelle, on the administrator's word;
  // false (nothing changed) when the pin is no longer AAncienne.
  bool RemplacerEpingle(const TBytes& AAncienne, const TBytes& ANouvelle);
  // The last connection made its TCP link and began its handshake, which
  // did not end: the server closed or broke it before TLS was up.
  bool PoigneeInterrompue() const {
    const std::shared_ptr<std::atomic<uint8_t>> poignee = std::atomic_load(&FPoignee);
    return poignee && poignee->load() == EtatTLSNegociation;
  }

private:
  // On the handshake's thread, for a certificate whose chain did not pass.
  bool Accepter(const TBytes& AEmpreinte);

  String FNomServeur;
  TRef<IEpinglageCertificatServeur> FEpinglage;
  TRef<IInfoIdentificationTLS> FTls;
  std::mutex FVerrou;
  TBytes FEmpreinte;  // the pin, read once from the store
  TBytes FRefusee;
  bool FRefuseeContrePinglee = false;
  // The handshake of the last connection made.
  std::shared_ptr<std::atomic<uint8_t>> FPoignee;
};

// The connectors of a local controller: its local socket, whose peer must
// be root, this console's user or the controller's service account.
class TFabriqueConnecteursClientsTubesNommes
    : public TImplemente<TObjetInterfacable, IFabriqueConnecteursServicesCommunication> {
  QL_CLASSE(TFabriqueConnecteursClientsTubesNommes, TObjetInterfacable)
public:
  explicit TFabriqueConnecteursClientsTubesNommes(const String& ANomTubeNomme);
  TRef<IConnecteurServiceCommunication> CreerConnecteur(IAttente* AAttente,
                                                        IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs) override;
  void ConfigurerConnecteur(IConnecteurServiceCommunication*) override {}
  bool EstLocal() override { return true; }
  const String& NomTubeNomme() const { return FNomTubeNomme; }

private:
  String FNomTubeNomme;
};

// The connectors of a remote controller: TCP under TLS at one address.
class TFabriqueConnecteursClientsSockets
    : public TImplemente<TObjetInterfacable, IFabriqueConnecteursServicesCommunication> {
  QL_CLASSE(TFabriqueConnecteursClientsSockets, TObjetInterfacable)
public:
  // ANomServeur: the host as entered, which the certificate is checked
  // against; AEpinglage: where its pinned thumbprint is kept (may be nil).
  TFabriqueConnecteursClientsSockets(const TypeAdresseSocket& AAdresse, const String& ANomServeur,
                                     IEpinglageCertificatServeur* AEpinglage);
  TRef<IConnecteurServiceCommunication> CreerConnecteur(IAttente* AAttente,
                                                        IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs) override;
  // Gives a socket connector this factory's address.
  void ConfigurerConnecteur(IConnecteurServiceCommunication* AConnecteur) override;
  bool EstLocal() override { return false; }
  const TypeAdresseSocket& Adresse() const { return FAdresse; }
  TIdentificationTLSServeurAdministre* IdentificationTLS() const { return FTls.Get(); }

private:
  TypeAdresseSocket FAdresse;
  TRef<TIdentificationTLSServeurAdministre> FTls;
};

class TGestionServeurAdministreSignale;

// Tries the link again at idle time, every 4 seconds.  Idle time comes only
// when something wakes the console: while the link is down, the loop is
// woken when the next attempt is due.
class TServiceReconnexionServeurAdministre : public TServiceQuorlinNonReentrant {
  QL_CLASSE(TServiceReconnexionServeurAdministre, TServiceQuorlinNonReentrant)
public:
  TServiceReconnexionServeurAdministre(TGestionServeurAdministreSignale* AGestion, TypeHorlogeTicks AHorloge);
  ~TServiceReconnexionServeurAdministre() override;
  // When due, the next attempt 4 s on, then Reconnecter.
  bool Executer() override;
  // Switched off, nothing more wakes the loop for it.
  void SetActif(bool AActif) override;
  int64_t Prochain() const { return FProchain; }

private:
  void Reveiller(bool AAvecLien);

  TGestionServeurAdministreSignale* FGestion;  // the owner
  TypeHorlogeTicks FHorloge;
  int64_t FProchain;
  // The loop's timer that wakes it for the attempt due at FReveilPour.
  uint64_t FMinuterie = 0;
  int64_t FReveilPour = 0;
  std::weak_ptr<const void> FTemoinBoucle;
};

class TGestionServeurAdministreSignale : public TGestionServeurAdministre {
  QL_CLASSE(TGestionServeurAdministreSignale, TGestionServeurAdministre)
public:
  // AFabriqueConnecteurs nil: a TCP connector on an empty address, to be
  // targeted later.  AGenreContexte and AGUIDDeclaration: the execution
  // context of the server's folders (none without an identifier).
  // AClientSvcMaj: kept for a remote server only.  AInfoConnexion: the
  // console's description of itself, sent with the link.
  TGestionServeurAdministreSignale(IFabriqueConnecteursServicesCommunication* AFabriqueConnecteurs,
                                   int32_t AGenreContexte, const String& AGUIDDeclaration,
                                   IVerrouillageAdministrationAuthentification* AVerrouillage,
                                   IGestionTraitementDiffere* AGestionTraitementDiffere,
                                   IInformationApplication* AInformationApplicationConsole,
                                   bool AProposerCreationSuperAdministrateur, const String& AIcone,
                                   const String& AIconeGrande, TypeGenreApplicationQuorlin AGenreApplication,
                                   IAttente* AAttente, IClientSvcMajSecondaire* AClientSvcMaj,
                                   IRefJsonObject* AInfoConnexion, TypeHorlogeTicks AHorloge = nullptr);
  ~TGestionServeurAdministreSignale() override;
  // The first attempt at the link, once everything is in place.
  void AfterConstruction() override;

  // Caption of the service action: 0 install, 1 start, 2 stop, 3 start the
  // server's own run (no unit installed, the server stopped).
  virtual String GetLibelleActionServiceWindows(uint8_t AGenre) = 0;
  // The server's service, from CheminCompletExe.
  virtual TypeParamGestionServiceWindows CreerParametresServiceWindows() = 0;

  bool EstConnecte() override;
  uint8_t GetNatureEntite() override { return EstLocal() ? NatureEntiteServeurLocal : NatureEntiteServeurDistant; }
  String GetDescription() override;
  String GetTitre() override;
  bool Authentifier() override;
  void SetVerrouille(bool AVerrouille) override;
  TypeEtatServeurAdministre GetEtat() override;
  bool ServiceRecense(const TGUID& AGuid) override;
  bool TryGetServiceDeGuid(const TGUID& AGuid, TRef<IInterface>& AService) override;
  TRef<IInterlocuteur> GetInterlocuteurPourRoles(int32_t ARoles) override;
  void ActionServeurUpdate() override {}
  void ActionServeurExecute() override {}

  // A call of the session the administrator logged in with was answered
  // APhrase: the controller ended that session (his account changed).
  // Nothing else of what the action under way tried is shown; once it is
  // over, the entity locks, says APhrase once and asks for a login.  On the
  // main thread.
  void SurSessionTerminee(const String& APhrase);
  // That telling, from the main loop.
  void DireFinSession();

  // A new attempt at the link.
  void Reconnecter();
  // The link's failure in the administrator's words, this desktop's
  // address named where it is the one to check.
  String ExpliquerErreurLien(const String& AMessage, bool APoigneeInterrompue);
  // The server as its questions name it: "« name » (address)".
  String DesignationServeur();
  bool ServiceWindowsDemarre();
  bool ServiceWindowsInstalle();
  // No unit installed and the server stopped, its program known: its own
  // run can be started again.
  bool LancementPersonnelPossible();
  // Where the output of its own run goes when no journal takes it.
  String FichierSortieLancementPersonnel();
  // The service of the server installed (and started), by the controller's
  // own installer mode under pkexec.
  void InstallerServiceWindows(bool ADemarrer);
  void SetInformationApplication(IInformationApplication* AInformation);
  void MettreAJourInformationApplication(const TypeVersion& AVersion, const TypePlateforme& APlateforme,
                                         TypePaysDistribution APays);
  // A remote server of the console's version: another version is refused
  // (the reconnections stop for a different version, and a newer one is
  // asked of the update client).
  bool VerifierCompatibilite(IInformationApplication* AInfoServeur);
  String MessageIncompatible(IInformationApplication* AInfoServeur);

  // The login's steps (Authentifier runs them).  True when an interactive
  // login is still needed.
  bool TenterAuthentificationAutomatique(bool ADeverrouillageSpecial, TypeJetonLogin& AJeton,
                                         uint32_t& AIdentUtilisateur);
  // The refusal of a workstation locked out by its failed logins, with the
  // time left as this console can reckon it.
  String TexteAuthentificationRefusee();
  // Raises on failure.
  void AuthentifierUtilisateur(const String& ALogin, const String& AMotDePasse, TypeJetonLogin& AJeton,
                               uint32_t& AIdentUtilisateur);
  // Raises "Ce serveur n'est pas authentique…" when the answer does not
  // decipher; the secret then enciphers the link.
  void VerifierReponseAuthentification(IChiffreur* ADechiffreur, const TBytes& AReponse, uint32_t& AIdentUtilisateur,
                                       bool& ANecessiteCreation);
  bool CreerPremierSuperAdministrateur(TypeLoginOffusque& ALogin);
  void ReauthentifierAvecIdentifiantsMemorises(TypeJetonLogin& AJeton, uint32_t& AIdentUtilisateur,
                                               bool ANotifier);

  const String& GUIDDeclaration() const { return FGUIDDeclaration; }
  TypeModeDeverrouillageSpecialHebergement ModeDeverrouillageSpecialHebergement() const {
    return FModeDeverrouillageSpecialHebergement;
  }
  void SetModeDeverrouillageSpecialHebergement(TypeModeDeverrouillageSpecialHebergement AMode) {
    FModeDeverrouillageSpecialHebergement = AMode;
  }
  TServiceReconnexionServeurAdministre* ServiceReconnexion() const { return FServiceReconnexion.Get(); }
  const String& IdentifiantServiceWindows() const { return FIdentifiantServiceWindows; }
  void SetIdentifiantServiceWindows(const String& AIdentifiant) { FIdentifiantServiceWindows = AIdentifiant; }
  IConnecteurServiceCommunication* Connecteur() const { return FConnecteur.Get(); }
  TInterlocuteurServiceCommunication* Interlocuteur() const { return FInterlocuteur.Get(); }
  IInterlocuteur* InterlocuteurServeur() const { return FInterlocuteurServeur.Get(); }
  IContexteExecution* ContexteExecution() const { return FContexteExecution.Get(); }
  const String& AdresseServeur() const { return FAdresseServeur; }
  void SetAdresseServeur(const String& AAdresse) { FAdresseServeur = AAdresse; }
  // Until the first attempt at the link, made as the session is built, has
  // returned to its creator.
  bool EnConstruction() const { return FEnConstruction; }
  IClientSvcMajSecondaire* ClientSvcMaj() const { return FClientSvcMaj.Get(); }
  TAction* ActionArreterApplication() const { return FActionArreterApplication.get(); }
  TAction* ActionServiceWindows() const { return FActionServiceWindows.get(); }
  // The TLS checks of a remote server's link; nil for a local one.
  TIdentificationTLSServeurAdministre* IdentificationTLS() const { return FTls.Get(); }

  // From the link's subscriber: at once, the version check of a remote
  // server (false refuses it); then, from the main loop, the handling of
  // the link's coming and going.
  bool AccepterConnexion(IInterlocuteur* AInterlocuteur);
  void SurConnexionServeur(IInterlocuteur* AInterlocuteur);
  void SurDeconnexionServeur(IInterlocuteur* AInterlocuteur);
  void SurErreurLien(IInterlocuteur* AInterlocuteur, const String& AMessage);
  // Asks whether to trust the certificate of that thumbprint, which the
  // link refused at a first contact; pins it and tries again when trusted.
  void DemanderConfianceCertificat(const TBytes& AEmpreinte);
  // The unreachable page's link: for a certificate refused against the one
  // trusted, the question whether to trust the one presented instead (both
  // thumbprints shown; trusted, it replaces the pin and the link is tried
  // again); for a certificate answered no, the first contact's question
  // asked again at the next attempt.
  TypeActionErreurConnexion ActionErreurConnexion() override { return FActionErreurConnexion.load(); }
  void ExecuterActionErreurConnexion() override;
  bool QuestionCertificatEnCours() const override { return FQuestionCertificatEnCours; }

protected:
  void SurNouvelleDerniereErreur() override;

private:
  void ActionArreterApplicationUpdate();
  void ActionArreterApplicationExecute();
  // The question before the controller stops (its application or its
  // service): True when confirmed.
  bool ConfirmerArret(const String& AQuestion);
  void ActionServiceWindowsUpdate();
  void ActionServiceWindowsExecute();
  IVerrouillageAdminAS* VerrouillageAdminAS();

  TRef<IAbonneClientSvcMaj> FAbonneClientSvcMaj;
  String FGUIDDeclaration;
  TypeModeDeverrouillageSpecialHebergement FModeDeverrouillageSpecialHebergement =
      TypeModeDeverrouillageSpecialHebergement::MDSH_Aucun;
  TRef<TServiceReconnexionServeurAdministre> FServiceReconnexion;
  String FIdentifiantServiceWindows;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteur;
  TRef<IAbonneInterlocuteur> FAbonneInterlocuteur;
  TRef<IInterlocuteur> FInterlocuteurServeur;
  TRef<IContexteExecution> FContexteExecution;
  String FAdresseServeur;
  TRef<IClientSvcMajSecondaire> FClientSvcMaj;
  std::unique_ptr<TAction> FActionArreterApplication;
  std::unique_ptr<TAction> FActionServiceWindows;
  TRef<TIdentificationTLSServeurAdministre> FTls;
  TRef<IInterface> FPatience;
  TRef<IFabriqueInvocateursInterlocuteurs> FFabriqueInvocateurs;
  TRef<IInterface> FTimeout;
  TRef<IRefJsonObject> FInfoConnexion;
  TRef<IInterface> FContexteSerialisation;
  TRef<IFabriqueConnecteursServicesCommunication> FFabriqueConnecteurs;
  bool FQuestionCertificatEnCours = false;
  // When the attempt still going started (tick clock), 0 when none is.
  int64_t FDebutTentative = 0;
  // The certificate the administrator would not trust, for this session.
  TBytes FEmpreinteNonAcceptee;
  // The attempt's certificate was refused: its message stays until the next
  // attempt (the channel's own errors that follow would hide it).
  bool FCertificatRefuse = false;
  // When the link that was up was lost (tick clock), 0 when it is up or
  // was never made: its own end, and the attempts while a restarting
  // controller closes them, blame neither the allowed blocks nor the port.
  int64_t FPerteLien = 0;
  // The link is up since its last start: its first error or its end is
  // its loss.
  bool FLienEtabli = false;
  // A link was made once: the next one is a link made again.
  bool FLienDejaEtabli = false;
  // The link that was up is lost: noted; False when it was not up.
  bool NoterPerteLien();
  bool FEnConstruction = true;
  std::atomic<TypeActionErreurConnexion> FActionErreurConnexion{TypeActionErreurConnexion::aecAucune};
  // The certificate refused against the pin, and that pin, as last seen.
  TBytes FEmpreintePresentee, FEmpreinteDeConfiance;
  std::mutex FVerrouEmpreintes;
  // The last failed login this console saw (tick clock, 0: none), and the
  // refusals it met since it started.
  int64_t FDernierEchecLogin = 0;
  int32_t FBlocagesVus = 0;
  bool FBlocageVu = false;
  // A page refresh already waits on the main loop.
  std::atomic<bool> FAnnonceErreurEnAttente{false};
  // The controller's words on the end of the session, until they are told,
  // and the error boxes kept quiet meanwhile.
  String FFinSession;
  TRef<IGestionMessageSimple> FSourdineFinSession;
  // The error boxes let through again.
  void RetirerSourdineFinSession();
};

// Posted when a server's link comes up: reads how it may be unlocked on a
// hosted server (none when it cannot tell).
class TTraitementDiffereGestionAuthentificationSpecialHebergement : public TTraitementDiffereAbonneEntiteAdministrable {
  QL_CLASSE(TTraitementDiffereGestionAuthentificationSpecialHebergement, TTraitementDiffereAbonneEntiteAdministrable)
public:
  using TTraitementDiffereAbonneEntiteAdministrable::TTraitementDiffereAbonneEntiteAdministrable;

protected:
  void TraiterEntite() override;
};

} // namespace Quorlin
