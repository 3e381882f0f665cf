// The controller's side of remote administration: the local socket through
// which consoles of this machine reach it (made by the owner, with its
// rights on the socket and its folder) and the optional TCP channel for the
// consoles of other machines, carried by TLS and kept to the allowed IP
// blocks.  The administration services are registered on the local socket's
// interlocutor; the TCP interlocutor is linked to it, so a TCP console's
// calls reach the same services.
#pragma once

#include "common/foundation/DossierSpecial.h"
#include "communication/FiltreSockets.h"
#include "common/foundation/ServiceControlManager.h"
#include "common/foundation/ServiceQuorlin.h"
#include "common/foundation/GestionArretApp.h"
#include "foundation/Version.h"
#include "http/handlers/I_GestionAdministrationADistance.h"
#include "publication/remoteadmin/ServiceAdministrationApplicatifServeur.h"
#include "security/ContexteSecuriteTLS.h"
#include "serialisation/InvocateurMultiple.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

struct IAbonneCommunication;
struct IAdminJournalEvenement;
struct IAttente;
struct IClientSvcMaj;
struct IFabriqueProgressionAsync;
struct INotificationMessagesServeur;
struct IConnecteurServiceCommunication;
struct IGestionDonneesAnnexes;
struct IGestionSessionsUtilisateurs;
struct IGestionTraitementDiffere;
struct IInformationApplication;
struct IPersistanceParametresApplicatif;
struct IRefJsonObject;
class TGestionnaireInvocateursMultiplesCS;
class TInterlocuteurServiceCommunication;
struct IInvocateurService;
class TListeProxiesServicesInvocables;
struct TypeSignalementConsole;

QL_RESSOURCE(GestionAdministrationADistance, RS_EchecLancementAdministrationADistance,
             u"Echec lancement administration à distance")
QL_RESSOURCE(GestionAdministrationADistance, RS_ErreurActivationAdministrationADistance_S,
             u"Erreur lors de l'activation de l'administration à distance : %s")
QL_RESSOURCE(GestionAdministrationADistance, RS_SocketLocaleRecreee,
             u"La socket locale de l'administration à distance a disparu : elle est recréée.")
QL_RESSOURCE(GestionAdministrationADistance, RS_AdresseEcouteInvalide_S,
             u"L'adresse d'écoute \"%s\" n'est pas une adresse IPv4 ou IPv6.")
// What the machine's administrator is told of the TCP channel.
QL_RESSOURCE(GestionAdministrationADistance, RS_AnnonceEcouteTcp_SD,
             u"Administration à distance : à l'écoute sur %s:%d (consoles des autres postes)")
QL_RESSOURCE(GestionAdministrationADistance, RS_AnnonceTcpDesactive,
             u"Administration à distance : désactivée (les consoles des autres postes n'entrent pas ; page "
             u"« Administration à distance » de la console de ce poste)")
QL_RESSOURCE(GestionAdministrationADistance, RS_AnnonceConsoleArrivee_S,
             u"Administration à distance : une console de %s s'est connectée")
QL_RESSOURCE(GestionAdministrationADistance, RS_AnnonceConsolePartie_S,
             u"Administration à distance : la console de %s s'est déconnectée")

// The file, in the data folder, of the certificate the TCP channel shows
// when the settings name none.
inline constexpr const char16_t* NomFichierCertificatAdministrationADistance =
    u"CertificatAdministrationADistance.pem";

struct TypeCollaborateursAdministrationADistance {
  TRef<IInformationApplication> InformationApplication;
  TRef<IAttente> Attente;
  TRef<IAdminJournalEvenement> JournalEvenement;
  TRef<IPersistanceParametresApplicatif> Persistance;
  TRef<IGestionSessionsUtilisateurs> GestionSessions;
  TRef<IGestionTraitementDiffere> TraitementDiffere;
  TRef<IGestionArretApp> GestionArret;
  TypeAccesPolitiqueRapportErreur PolitiqueRapportErreur;
  // This program's identity record, given to the interlocutors it makes.
  TRef<IRefJsonObject> Identification;
  // The annex-data handlers of an interlocutor's calls (languages,
  // sessions); nil: none.
  std::function<TRef<IGestionDonneesAnnexes>(IInterlocuteur*)> DonneesAnnexes;
  // Where the self-made certificate is kept.
  String DossierDonnees;
  // Where the list of the servers administered on this machine is kept.
  TRef<IDossierSpecial> DossierSpecial;
  // The local socket's pipe name and the service's name, as the list
  // records them.
  String NomTube;
  String IdentifiantService;
  // The service whose description shows the labels (nil: none).
  TRef<IParametresServicesNT> ParametresService;
  // The administrators' group (a gid; -1: none): the list is given to it,
  // and the consoles signalled at start must run as one of its users.
  int64_t GroupeAdministration = -1;
  // Whole files the consoles read or write on this machine stop there.
  int64_t TailleMaxFichierDistant = 16 * 1024 * 1024;
  // What the consoles are told as it happens (each may be nil): the update
  // client's notices, the progress of work done for them, the messages the
  // server has for its administrators.
  TRef<IClientSvcMaj> ClientSvcMaj;
  TRef<IInvocateurMultiple<IFabriqueProgressionAsync>> SourceProgression;
  TRef<IInvocateurMultiple<INotificationMessagesServeur>> SourceMessagesServeur;
  // Where the machine's administrator is told of the TCP channel, one line
  // each: its port when it opens, its closing, the consoles of other
  // machines that come (once they have spoken) and go.  Nil: nowhere.
  std::function<void(const String& ALigne)> Annoncer;
};

class TGestionAdministrationADistance : public TImplemente<TObjetInterfacable, IGestionAdministrationADistance> {
  QL_CLASSE(TGestionAdministrationADistance, TObjetInterfacable)
public:
  // AInterlocuteurTube: the local socket's server interlocutor; nil in the
  // hosted installation, which only updates the installed version.
  TGestionAdministrationADistance(const TypeCollaborateursAdministrationADistance& ACollaborateurs,
                                  TInterlocuteurServiceCommunication* AInterlocuteurTube, const String& AIDComposant);
  ~TGestionAdministrationADistance() override;
  void AfterConstruction() override;

  void Demarrer(uint32_t AOptions) override;
  void Arreter() override;
  void MettreAJourVersionInstallation() override;
  void SetParametresAdministration(bool AActiver, const String& AAdresseEcoute, uint16_t APortTCP) override;
  void AffecterBlocsIpAutorisees(const TypeBlocsIp& ABlocsIpAutorisees) override;
  void GetParametresAdministration(TypeParametresAdministrationDistance& AParametres, TypeBlocsIp& ABlocsIpAutorisees,
                                   String& AMessage) override;
  void InitialiserParametres() override;
  void SetPortTCPParDefaut(uint16_t APort) override;
  TRef<IInterlocuteur> GetInterlocuteur() override;
  void Liberer() override;
  void AffecterLibelles(const String& ANom, const String& ADescriptif) override;

  // Whether the TCP channel listens.
  bool TcpOuvert() const;
  // The invoker of a notification to the consoles of the local socket, and
  // of the TCP channel while it listens (nil when the channel is gone).
  template <class I> TRef<I> NotificationConsolesTube();
  template <class I> TRef<I> NotificationConsolesTcp();
  // The update notices to the consoles of the local socket alone: a TCP
  // console, which reaches the local socket's services through the link,
  // is left out (nil once released).
  TGestionnaireInvocateursMultiplesCS* NotificationsConsolesLocales() const { return FNotificationsLocales.get(); }
  // The SHA-256 thumbprint of the certificate the TCP channel shows (empty
  // before its first activation).
  TBytes EmpreinteCertificatTcp() const { return FEmpreinteCertificatTcp; }

  // The service's description with the labels: " (name - description)",
  // either alone when the other is empty, nothing when both are.
  static String DescriptionService(const String& ADescriptionBase, const String& ANom, const String& ADescriptif);

  // The pipe name of the declaration sockets of the consoles of a version,
  // without the user's folder and the socket's name.
  static String NomDossierDeclarationConsoles(IInformationApplication* AInformation, const String& AIDComposant,
                                              const TypeVersion& AVersion);

protected:
  // The administration services, on the local socket's interlocutor.
  virtual void EnregistrerServices(TListeProxiesServicesInvocables* AListe);
  // The notifications the consoles of a channel receive, declared on its
  // interlocutor's invocation manager with the invoker given.
  virtual void DeclarerProxiesNotification(TGestionnaireInvocateursMultiplesCS* AGestionnaire,
                                           IInvocateurService* AInvocateur);
  // Kept alive as long as the manager.
  void AjouterService(IInterface* AService) { FServices.emplace_back(AService); }
  const TypeCollaborateursAdministrationADistance& Collaborateurs() const { return FCollaborateurs; }
  TInterlocuteurServiceCommunication* InterlocuteurTube() const { return FInterlocuteurTube.Get(); }

private:
  void Enregistrer();
  void DeclarerServeurAdministrable();
  void MettreAJourDescriptionService();
  String CheminExecutable() const;
  // Tells the consoles of that version, each at its own declaration socket,
  // that this server has started.
  void SignalerConsoles(const TypeVersion& AVersion);
  void SignalerDemarrage(const String& ANomTube);
  void SuivreSignalements();
  void FermerSignalement(TypeSignalementConsole& ASignalement);
  void ActiverTCP(bool AActiver, bool AOuvrir);
  void Annoncer(const String& ALigne) const;
  // The channel's state for the administrator.
  void AnnoncerEtatTcp() const;
  void OuvrirTCP();
  void FermerTCP();
  TRef<IInfoIdentificationTLS> IdentificationTLS();
  void Journaliser(const String& ACategorie, int32_t AStatut, const String& AMessage);
  void AbonnerTransmissions();
  void DesabonnerTransmissions();
  void SurveillerTube();
  void ArreterSurveillanceTube();

  TypeCollaborateursAdministrationADistance FCollaborateurs;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteurTube;
  String FIDComposant;
  std::vector<TRef<IInterface>> FServices;
  // The TCP channel.
  TRef<TFiltreSocketsParAdresseIp> FFiltre;
  TRef<IInterface> FTimeoutTcp;
  TRef<IConnecteurServiceCommunication> FConnecteurTcp;
  TRef<TInterlocuteurServiceCommunication> FInterlocuteurTcp;
  // Follows the consoles of the channel for the administrator.
  TRef<IAbonneCommunication> FSuiviConsolesTcp;
  bool FTcpOuvert = false;
  TBytes FEmpreinteCertificatTcp;
  // Settings.
  String FNom;
  String FDescriptif;
  bool FTcpActif = false;
  String FAdresseEcoute = u"0.0.0.0";
  uint16_t FPortTcp = 0;
  uint16_t FPortTcpParDefaut = 0;
  TypeBlocsIp FBlocsIpAutorises;
  String FEmpreinteCertificat;  // hexadecimal, of a certificate of the machine's "MY" store
  String FErreurTcp;
  // The version the list recorded for this server before this start.
  TypeVersion FVersionPrecedente;
  // The consoles being told of the start, until each is done, and the
  // main-loop service that follows them.
  std::vector<std::unique_ptr<TypeSignalementConsole>> FSignalements;
  TRef<IServiceQuorlin> FServiceSignalements;
  // The connection journal of the local socket (none without a data folder).
  TRef<IAbonneInterlocuteur> FJournalConnexions;
  // The update notices to the consoles of the local socket alone.
  std::unique_ptr<TGestionnaireInvocateursMultiplesCS> FNotificationsLocales;
  // The subscribers that pass the update, progress and message events on.
  TRef<IInterface> FAbonneClientSvcMaj;
  TRef<IInterface> FAbonneProgression;
  TRef<IInterface> FAbonneMessagesServeur;
  // Keeps the local socket listening.
  TRef<IServiceQuorlin> FSurveillanceTube;
  uint64_t FMinuterieSurveillance = 0;
  int64_t FInodeSocketTube = 0;
};

} // namespace Quorlin
