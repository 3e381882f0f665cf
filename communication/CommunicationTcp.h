// The older TCP transport.  One object owns one socket component (a
// listening socket on the server side, a client socket on the client side),
// cuts the byte stream into frames of version 5 (compressed unless they
// carry a network order), and carries a few control orders of its own
// (connection identifiers, host documents, relay bookkeeping) beside the
// network order, whose parameter is the data of the communication service
// above it.  On a server one socket may carry several logical connections: a
// relay asks for one identifier per client it forwards, and every message
// names the connection it belongs to.
//
// Frames of version 160 are the communication services' framing: a client
// hands them to its subscriber on the attach-point channel, a server refuses
// them.
//
// Everything runs on the thread of the socket events (the main thread),
// without locks.
#pragma once

#include "communication/EnvoiHost.h"
#include "communication/FiltreSockets.h"
#include "communication/I_ServiceCommunication.h"
#include "communication/ReferenceIndirecte.h"
#include "communication/Tables_CommIP.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class TBufferDynamique;
class TClientSocket;
class TCustomWinSocket;
class TServerSocket;
class TTraceSimple;
struct IAdminJournalEvenement;
enum class TypeErreurSocket : uint8_t;

QL_RESSOURCE(CommunicationTcp, RS_FormatIncorrect_S, u"Les données reçues ont un format incorrect (%s)")
QL_RESSOURCE(CommunicationTcp, RS_MauvaisFormatPaquet, u"Mauvais format de paquet")
QL_RESSOURCE(CommunicationTcp, RS_AdresseNonModifiable,
             u"Impossible de modifier l'adresse après avoir activé la communication")
QL_RESSOURCE(CommunicationTcp, RS_TailleErronee, u"Taille erronée !")
QL_RESSOURCE(CommunicationTcp, RS_SignatureInconnue_X, u"Signature inconnue \"%x\"")
QL_RESSOURCE(CommunicationTcp, RS_TailleOffusqueeIncorrecte, u"Taille offusquée incorrecte ")
QL_RESSOURCE(CommunicationTcp, RS_VersionPlusRecente, u"Tentative de connexion depuis une version plus récente.")
QL_RESSOURCE(CommunicationTcp, RS_VersionNonSupportee_D, u"Version %d non supportée")
QL_RESSOURCE(CommunicationTcp, RS_ExceptionDecodage_S, u"Exception (%s) pendant le décodage de l'ordre")
QL_RESSOURCE(CommunicationTcp, RS_TailleErroneeOrdreReseau_D, u"Taille erronée %d pour ordre CM_ENVOYER_OrdreReseau")
QL_RESSOURCE(CommunicationTcp, RS_OrdreNonTrouve_X, u"Ordre réseau 0x%x non trouvé")
QL_RESSOURCE(CommunicationTcp, RS_TailleErroneeHost_D, u"Taille erronée %d pour ordre CM_ENVOYER_HOST")
QL_RESSOURCE(CommunicationTcp, RS_TailleErroneeIdent_D, u"Taille erronée %d pour ordre CM_ENVOYER_IDENT_CONNEXION")
QL_RESSOURCE(CommunicationTcp, RS_FormatDemandeIdent, u"Format invalide pour ordre CM_DEMANDER_IDENT_CONNEXION")
QL_RESSOURCE(CommunicationTcp, RS_TailleErroneeNotifPasserelle_D,
             u"Taille erronée %d pour ordre CM_NOTIFDECONNEXIONCLIENTPASSERELLE")
QL_RESSOURCE(CommunicationTcp, RS_ParametreTronque_DX,
             u"Paramètre de %d octets annoncé pour l'ordre 0x%x au-delà de la fin du message")
QL_RESSOURCE(CommunicationTcp, RS_ConnexionEtrangere_D, u"Message pour la connexion %d qui n'est pas celle de ce socket")
QL_RESSOURCE(CommunicationTcp, RS_RelaisNonAutorise,
             u"Demande d'identifiant de connexion refusée : la connexion n'est pas un relais autorisé")
QL_RESSOURCE(CommunicationTcp, RS_RelaisComplet_D,
             u"Demande d'identifiant de connexion refusée : le relais a déjà %d clients")
QL_RESSOURCE(CommunicationTcp, RS_JournalExceptionCommunication_SS,
             u"GestionExceptionErreurCommunication - Exception %s : %s")

// The orders of the transport.
inline constexpr int32_t CM_ENVOYER_HOST = 6;
inline constexpr int32_t CM_DEMANDER_IDENT_CONNEXION = 0x110001;
inline constexpr int32_t CM_ENVOYER_IDENT_CONNEXION = 0x110002;
inline constexpr int32_t CM_NOTIFDECONNEXIONCLIENTPASSERELLE = 0x110004;
inline constexpr int32_t CM_ENVOYER_OrdreReseau = 0x70003;

inline constexpr uint8_t VersionTrameTcp = 5;
// Kinds of a frame: body compressed, or stored as it is (network orders).
inline constexpr uint8_t GenreTrameCompressee = 1;
inline constexpr uint8_t GenreTrameBrute = 7;
// Largest body of a frame, and largest emission buffer before the
// connection is dropped: 500 MiB.
inline constexpr int32_t TailleMaxTrameTcp = 524288000;
// The client's channel for the frames of the newer framing.
inline constexpr TypeIdentConnexion IdentCanalPointDAttache = 0x40000000;
// Traces of the exchanges start after this long without a read.
inline constexpr int64_t DelaiAlerteAbsenceLectureSocket = 300000;

// Received data refused; the connection it came on, as far as known.
class EMauvaisFormatEchangeDonneesException : public Exception {
  QL_CLASSE(EMauvaisFormatEchangeDonneesException, Exception)
public:
  EMauvaisFormatEchangeDonneesException(uint32_t AIdentConnexion, bool AConnexionPrete, const String& ANomCanal,
                                        const String& ARaison);
  Exception* Cloner() const override { return new EMauvaisFormatEchangeDonneesException(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }

  uint32_t FIdentConnexion;
  bool FConnexionPrete;
  String FNomCanal;
};

class EMauvaiseVersionPaquet : public Exception {
  QL_CLASSE(EMauvaiseVersionPaquet, Exception)
public:
  EMauvaiseVersionPaquet();
  Exception* Cloner() const override { return new EMauvaiseVersionPaquet(*this); }
  [[noreturn]] void Relancer() const override { throw *this; }
};

// What a relay reports of a client it forwards.
struct TypeParametresDemandeIdentConnexionAvecCanal {
  int32_t IdentConnexionClient = 0;
  // Travels as the 16 bytes of an IPv4 socket address.
  TypeAdresseSocket AdresseIpClient;
  String NomCanal;
};
TBytes EcrireDemandeIdentConnexion(const TypeParametresDemandeIdentConnexionAvecCanal& AParametres);
// False unless the three fields fill the parameter exactly.
bool LireDemandeIdentConnexion(const TBytes& AParametre, TypeParametresDemandeIdentConnexionAvecCanal& AParametres);

// Socket buffer sizes from the "sockets" section of "ConfigReseau.ini"
// ("rcvbuf" and "sndbuf" in KiB); 0 for a size the file does not give.
void LireConfigReseau(const String& ANomFichier, int32_t& ATailleReception, int32_t& ATailleEmission);

class TCommunicationTcp;
using TSurActivation = std::function<void(TCommunicationTcp* ASender)>;
using TRemplirHostClient =
    std::function<void(TCommunicationTcp* ASender, TypeIdentConnexion AIdentConnexion, TEnvoiHostClient* AHost)>;
using TRemplirHostServeur = std::function<void(TCommunicationTcp* ASender, TypeIdentConnexion AIdentConnexion,
                                               TEnvoiHostServeurMinimal* AHost)>;
using TSurReceptionHostClient = std::function<void(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient* AHost)>;
using TSurReceptionHostServeur = std::function<bool(TypeIdentConnexion AIdentConnexion,
                                                    const TypeAdresseSocket& AAdresse, TEnvoiHostServeurMinimal* AHost)>;
using TSurConnexionInterne = std::function<void(TCommunicationTcp* ASender, TypeIdentConnexion AIdentConnexion,
                                                TypeIdentConnexion AIdentConnexionServeur)>;
using TSurDeconnexionInterne = std::function<void(TypeIdentConnexion AIdentConnexion)>;
using TSurCommunicationPreteTcp =
    std::function<void(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentDirect,
                       TypeIdentConnexion AIdentServeurDonnees, TypeIdentConnexion AIdentServeurLicences)>;
using TSurErreurSocket =
    std::function<void(TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode)>;
using TOnExecutionOrdreReseau = std::function<void(TCommunicationTcp* ASender, const TypeAdresseSocket& AAdresseEmetteur,
                                                   TypeIdentConnexion AIdentConnexion, TBytes& AParametre)>;
using TSurAffectationIdentConnexion =
    std::function<void(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentConnexion)>;
using TSurSuppressionInfosDistant =
    std::function<void(TypeIdentConnexion AIdentConnexion, TypeIdentConnexion AIdentConnexionServeur)>;

class TCommunicationTcp : public TObjet {
  QL_CLASSE(TCommunicationTcp, TObjet)
public:
  TCommunicationTcp();
  // Deactivates first when active, without events.
  ~TCommunicationTcp() override;
  TCommunicationTcp(const TCommunicationTcp&) = delete;
  TCommunicationTcp& operator=(const TCommunicationTcp&) = delete;

  // True when already active; SurActivation follows a success.
  bool Activer();
  // True when already inactive; SurDesactivation follows a success.
  bool Desactiver();
  bool Actif() const { return FActif; }

  const TypeAdresseSocket& AdresseServeur() const { return FAdresseServeur; }
  // Refused while active.
  void SetAdresseServeur(const TypeAdresseSocket& AValue);
  TypeGenreApplicationQuorlin GenreApplication() const { return FGenreApplication; }
  void SetGenreApplication(TypeGenreApplicationQuorlin A) { FGenreApplication = A; }
  TypeProduitQuorlin GenreProduit() const { return FGenreProduit; }
  void SetGenreProduit(TypeProduitQuorlin A) { FGenreProduit = A; }
  const String& NomApplication() const { return FNomApplication; }
  void SetNomApplication(const String& A) { FNomApplication = A; }
  void SetProduitsCompatibles(const TypeProduitsQuorlin& AValue) { FProduitsCompatibles = AValue; }
  // Owned; the trace set before is freed.
  void SetTraceFormatEchanges(TTraceSimple* ATrace);
  TTraceSimple* TraceFormatEchanges() const { return FTraceFormatEchanges.get(); }
  IAbonneCommunication* AbonneCommunication() const { return FAbonneCommunication.Get(); }
  void SetAbonneCommunication(IAbonneCommunication* A) { FAbonneCommunication = A; }
  int32_t CodeErreur() const { return FCodeErreur; }
  TypeErreurSocket ErreurEvenement() const { return FErreurEvenement; }

  // One message whose parameter is the chunks joined in the reverse of their
  // order (the caller passes the last part first); the chunks are taken.
  void EnvoyerOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, std::vector<TBytes>& ABuffer);
  void EnvoyerOrdre(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, TBytes& ABuffer);
  void EnvoyerOrdreRecord(TypeIdentConnexion AIdentConnexion, int32_t AOrdreId, const void* ABuffer, int32_t ATaille);
  void EnvoyerHostClient(TypeIdentConnexion AIdentConnexion, TEnvoiHostClient* AHostClient,
                         TypeVersionHostClient AVersionFormatHost);
  // Fills a new document first.
  void EnvoyerHostClient(TypeIdentConnexion AIdentConnexion, TypeVersionHostClient AVersionFormatHost);
  void EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion, TEnvoiHostServeurMinimal* AHostServeur,
                          TypeVersionHostServeur AVersionFormatHost);
  void EnvoyerHostServeur(TypeIdentConnexion AIdentConnexion, TypeVersionHostServeur AVersionFormatHost);

  // The channel description (JSON).
  virtual String GetInfoConnexion(const TypeClientIP& AInfosClient) = 0;
  virtual String GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) = 0;
  // The buffer is taken.
  virtual void EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer) = 0;
  virtual TypeIdentConnexion DuClientOuAuClient(TypeIdentConnexion AIdentClient) = 0;

  // Nobody is told anything any more.
  virtual void DebrancherEvenements();
  // Deadlines of the connections, from the turn that runs the socket events.
  virtual void VerifierEcheances() {}

  TSurActivation SurActivation;
  TSurActivation SurDesactivation;
  TRemplirHostClient OnRemplirInfosHostClient;
  TRemplirHostServeur OnRemplirInfosHostServeur;
  TSurReceptionHostClient OnReceptionHostClient;
  TSurReceptionHostServeur OnReceptionHostServeur;
  TSurConnexionInterne SurConnexion;
  TSurDeconnexionInterne SurDeconnexion;
  TSurCommunicationPreteTcp SurCommunicationPrete;
  TSurErreurSocket SurErreurSocket;
  TOnExecutionOrdreReseau ExecuterOrdreReseau;

protected:
  virtual EMauvaisFormatEchangeDonneesException CreerExceptionFormat(TypeIdentConnexion AIdentConnexion,
                                                                     const String& ARaison) = 0;
  virtual void SignalerErreurFormat(TypeIdentConnexion AIdentConnexion, bool AConnexionPrete, const String& ANomCanal,
                                    const String& AMessage);
  // False stops the reading of what is left in the buffer.
  virtual bool TraiterOrdre(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentSocket,
                            TypeIdentConnexion AIdentMessage, int32_t AOrdre, TBytes& AParametre);
  virtual void EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, const TBytes& ATrame) = 0;
  // A frame of the newer framing: false refuses it.
  virtual bool TraiterPaquetVersionRecente(TBytes& APaquet) = 0;
  virtual bool ActiverCommunication() = 0;
  virtual bool DesactiverCommunication() = 0;
  virtual void RemplirInfosHostClient(TEnvoiHostClient* AHostClient);
  // The buffer (0 emission, 1 reception) of the socket's connection with one
  // more reference, and that connection's identifier; nullptr when none.
  virtual TBufferDynamique* TrouverBuffer(TCustomWinSocket* ASocket, int32_t AIndex,
                                          TypeIdentConnexion& AIdentConnexion) = 0;
  virtual void ConnexionSocket(TCustomWinSocket*) {}
  virtual void DeconnexionSocket(TCustomWinSocket*) {}
  virtual void GestionExceptionErreurCommunication(TCustomWinSocket* ASocket, const std::exception& AException);
  virtual void FermerSocket(TCustomWinSocket* ASocket) = 0;
  // Largest frame body the connection may announce.
  virtual int32_t TailleMaxTrameAdmise(TypeIdentConnexion) { return TailleMaxTrameTcp; }
  // After a read that left part of a frame waiting in the buffer.
  virtual void ControlerReceptionEnAttente() {}

  // Socket events, wired by the subclasses' components.
  void LectureSocket(TCustomWinSocket* ASocket);
  void EcritureSocket(TCustomWinSocket* ASocket);
  void TraiterErreurSocket(TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode);
  // Through the connection's emission buffer: what the socket does not take
  // at once waits for its write events.
  void EcrireBuffer(TCustomWinSocket* ASocket, TBufferDynamique* ABuffer, const TBytes& ADonnees);
  // "ConfigReseau.ini" of the application's folder on a socket.
  static void AppliquerConfigReseau(int ASocket);
  // The network order: its 14-byte header, then the buffer (taken).
  void EmettreOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer);

  bool Trace(int32_t ANiveau) const;
  void Tracer(const String& ATrace, int32_t ANiveau);
  // The idle-time turn that runs the socket events, kept while a transport
  // is active.
  void InscrireServiceSockets();
  void DesinscrireServiceSockets();
  // Raises the format exception of the identifier.
  [[noreturn]] void RefuserFormat(TypeIdentConnexion AIdent, const String& ARaison);

  bool FActif = false;
  TypeAdresseSocket FAdresseServeur;
  TypeGenreApplicationQuorlin FGenreApplication = TypeGenreApplicationQuorlin::GAQ_Indefini;
  TypeProduitQuorlin FGenreProduit{};
  String FNomApplication;
  TypeProduitsQuorlin FProduitsCompatibles;
  bool FSocketValide = false;
  int32_t FCodeErreur = 0;
  TypeErreurSocket FErreurEvenement{};
  int64_t FTickCountAlerteAbsenceLectureSocket = 0;
  bool FAlerteAbsenceLecturePremierPassage = false;
  TRef<IAbonneCommunication> FAbonneCommunication;
  std::unique_ptr<TTraceSimple> FTraceFormatEchanges;

protected:
  // exIgnore: a frame was taken, with no order to dispatch.
  enum class TypeExtraction : uint8_t { exAucune, exMessage, exIgnore };
  struct TMessageTcp {
    int32_t Ordre = 0;
    uint32_t IdentConnexion = 0;
    TBytes Parametre;
  };
  void TraiterBufferReception(TCustomWinSocket* ASocket, TBufferDynamique* ABuffer, TypeIdentConnexion AIdent);
  // One frame off the buffer (the buffer is as before when none is whole).
  TypeExtraction ExtrairePaquet(TBufferDynamique& ABuffer, TypeIdentConnexion AIdent, TMessageTcp& AMessage);

private:
  TypeExtraction ExtrairePaquetNonProtege(TBufferDynamique& ABuffer, TypeIdentConnexion AIdent,
                                          TMessageTcp& AMessage);
  bool DecoderMessage(uint8_t AVersion, uint8_t AGenre, TBytes& ACorps, TMessageTcp& AMessage);
  bool TraiterOrdreReseau(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentMessage,
                          TBytes& AParametre);

  bool FServiceSocketsInscrit = false;
};

class TCommunicationTcpClient : public TCommunicationTcp {
  QL_CLASSE(TCommunicationTcpClient, TCommunicationTcp)
public:
  TCommunicationTcpClient();
  ~TCommunicationTcpClient() override;

  bool Connecte() const { return FConnecte; }
  const String& NomCanal() const { return FNomCanal; }
  TypeIdentConnexion IdentConnexionDirecte() const { return FIdentConnexionDirecte; }
  TypeIdentConnexion IdentConnexionServeurDonnees() const { return FIdentConnexionServeurDonnees; }
  TypeIdentConnexion IdentConnexionServeurLicences() const { return FIdentConnexionServeurLicences; }
  TSurAffectationIdentConnexion SurAffectationIdentConnexion;

  String GetInfoConnexion(const TypeClientIP& AInfosClient) override;
  String GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) override;
  void EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer) override;
  TypeIdentConnexion DuClientOuAuClient(TypeIdentConnexion AIdentClient) override;
  TypeIdentConnexion DuClient(TypeIdentConnexion AIdentClient) { return DuClientOuAuClient(AIdentClient); }
  void DebrancherEvenements() override;

  // Data left unread for more than 300 s is read at the second check after
  // the deadline; false then.
  bool SurveillerDerniereLectureSocket();
  // A relay's report that a client it forwarded left (its identifier on the
  // server).
  void NotifierDeconnexionClientPasserelle(TypeIdentConnexion AIdentConnexionServeur);
  // A relay's request of an identifier for a client it forwards.
  void DemanderIdentConnexion(TypeIdentConnexion AIdentLocal, const String& ANomCanal,
                              const TypeAdresseSocket& AAdresseLocale);
  void GetTailleBuffersSocket(int32_t& AReception, int32_t& AEnvoi);
  TCustomWinSocket* Socket() const;

protected:
  EMauvaisFormatEchangeDonneesException CreerExceptionFormat(TypeIdentConnexion AIdentConnexion,
                                                             const String& ARaison) override;
  bool TraiterOrdre(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentSocket,
                    TypeIdentConnexion AIdentMessage, int32_t AOrdre, TBytes& AParametre) override;
  void EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, const TBytes& ATrame) override;
  bool TraiterPaquetVersionRecente(TBytes& APaquet) override;
  bool ActiverCommunication() override;
  bool DesactiverCommunication() override;
  void RemplirInfosHostClient(TEnvoiHostClient* AHostClient) override;
  TBufferDynamique* TrouverBuffer(TCustomWinSocket* ASocket, int32_t AIndex,
                                  TypeIdentConnexion& AIdentConnexion) override;
  void ConnexionSocket(TCustomWinSocket* ASocket) override;
  void DeconnexionSocket(TCustomWinSocket* ASocket) override;
  // Deactivates when it is the client's socket.
  void FermerSocket(TCustomWinSocket* ASocket) override;

private:
  void CreerSocket();
  void TraiterEnvoiIdentConnexion(TypeIdentConnexion AIdentMessage, const TBytes& AParametre);
  void AffecterIdentConnexion(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentConnexion);

  std::unique_ptr<TClientSocket> FSocket;
  bool FConnecte = false;
  std::array<TBufferDynamique*, 2> FBuffersCommunication{};
  TypeIdentConnexion FIdentConnexionDirecte = 0;
  TypeIdentConnexion FIdentConnexionServeurDonnees = 0;
  TypeIdentConnexion FIdentConnexionServeurLicences = 0;
  String FNomCanal;
  bool FConnexionPointDAttacheSignalee = false;
};

// A nil reference: every peer is kept; a reference that holds no filter:
// every peer is closed.
using TRefFiltreSockets = TRef<IReferenceIndirecte<TRef<IFiltreSockets>>>;

class TCommunicationTcpServeur : public TCommunicationTcp {
  QL_CLASSE(TCommunicationTcpServeur, TCommunicationTcp)
public:
  explicit TCommunicationTcpServeur(IReferenceIndirecte<TRef<IFiltreSockets>>* ARefFiltreSockets);
  ~TCommunicationTcpServeur() override;

  TSurSuppressionInfosDistant SurSuppressionInfosDistant;
  TXiClientConnecte* TableClientConnecte() const { return FTableClientConnecte.get(); }
  // Written to when received data is refused.
  void SetJournalEvenements(IAdminJournalEvenement* AJournal);
  // Relays: a connection may ask identifiers for the clients it forwards
  // only when its host document says it is a relay and its address is in
  // these blocks (sorted, without overlaps; none by default), and for at
  // most so many clients at once.
  void SetRelaisAutorises(const TypeBlocsIp& ABlocs) { FRelaisAutorises = ABlocs; }
  void SetNbMaxClientsParRelais(uint32_t ANombre) { FNbMaxClientsParRelais = ANombre; }

  String GetInfoConnexion(const TypeClientIP& AInfosClient) override;
  // Empty for an identifier the table does not hold.
  String GetInfoConnexionDepuisIdent(TypeIdentConnexion AIdentConnexion) override;
  // Dropped silently for an identifier the table does not hold.
  void EnvoyerOrdreReseau(TypeIdentConnexion AIdentConnexion, TBytes& ABuffer) override;
  TypeIdentConnexion DuClientOuAuClient(TypeIdentConnexion AIdentClient) override { return AIdentClient; }
  TypeIdentConnexion AuClient(TypeIdentConnexion AIdentConnexion) { return AIdentConnexion; }
  void DebrancherEvenements() override;
  void VerifierEcheances() override;

  // Lookups: the article number and the record; false, with an empty
  // record, when there is none (or no table).
  bool TrouverClientConnecteDIdent(TypeIdentConnexion AIdent, uint32_t& ANumero, TypeClientIP& AClientConnecte);
  bool TrouverClientConnecteDeSocket(TCustomWinSocket* ASocket, uint32_t& ANumero, TypeClientIP& AClientConnecte);
  // The record itself when direct, its relay's otherwise.
  bool TrouverParentClientConnecte(TypeIdentConnexion AIdent, uint32_t& ANumeroClientConnecte,
                                   TypeClientIP& AClientConnecte);
  bool TrouverClientConnecteAuRelais(TypeIdentConnexion AIdentConnexionServeur, uint32_t& ANumeroClientConnecte,
                                     TypeClientIP& AClientConnecte);
  void ModifierClientConnecte(uint32_t ANumeroClientConnecte, const TypeClientIP& AClientConnecte);
  void FermerConnexionClient(const TypeClientIP& AClientConnecte);
  // Removes the record and, one by one, every connection behind it.
  void ClientNumeroDeconnecte(uint32_t ANumeroClientConnecte);
  void EnvoyerIdentConnexion(TypeIdentConnexion AIdentConnexion, TypeIdentConnexion AIdentLocal,
                             TypeIdentConnexion AIdentFinal, TypeIdentConnexion AIdentSrvDonnees,
                             TypeIdentConnexion AIdentSrvLicences);
  TServerSocket* Socket() const { return FSocket.get(); }

protected:
  EMauvaisFormatEchangeDonneesException CreerExceptionFormat(TypeIdentConnexion AIdentConnexion,
                                                             const String& ARaison) override;
  bool TraiterOrdre(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentSocket,
                    TypeIdentConnexion AIdentMessage, int32_t AOrdre, TBytes& AParametre) override;
  void EnvoyerDonneesBrutes(TypeIdentConnexion AIdentConnexion, const TBytes& ATrame) override;
  bool TraiterPaquetVersionRecente(TBytes&) override { return false; }
  bool ActiverCommunication() override;
  bool DesactiverCommunication() override;
  TBufferDynamique* TrouverBuffer(TCustomWinSocket* ASocket, int32_t AIndex,
                                  TypeIdentConnexion& AIdentConnexion) override;
  void ConnexionSocket(TCustomWinSocket* ASocket) override;
  void DeconnexionSocket(TCustomWinSocket* ASocket) override;
  void GestionExceptionErreurCommunication(TCustomWinSocket* ASocket, const std::exception& AException) override;
  void FermerSocket(TCustomWinSocket* ASocket) override;
  // Strangers (no host document yet) announce at most the configured size.
  int32_t TailleMaxTrameAdmise(TypeIdentConnexion AIdent) override;
  // Over the reception budget, the connection holding the most is closed.
  void ControlerReceptionEnAttente() override;

private:
  void CreerSocket();
  // Closes the strangers whose time to send their host document is over.
  void FermerConnexionsSansHote(int64_t AMaintenant);
  uint32_t NombreConnexionsDe(const TypeAdresseSocket& AAdresse) const;
  void RecreerTable();
  void FermerConnexions();
  void TraiterHostClient(TypeIdentConnexion AIdentMessage, const TBytes& AParametre);
  void TraiterDemandeIdentConnexion(TypeIdentConnexion AIdentRelais,
                                    const TypeParametresDemandeIdentConnexionAvecCanal& AParametres);
  void SupprimerClientConnecte(uint32_t ANumeroClientConnecte);

  std::unique_ptr<TServerSocket> FSocket;
  std::unique_ptr<TXiClientConnecte> FTableClientConnecte;
  TypeIdentConnexion FIdentConnexion = 1;
  TRefFiltreSockets FRefFiltreSockets;
  TRef<IAdminJournalEvenement> FJournalEvenements;
  TypeBlocsIp FRelaisAutorises;
  uint32_t FNbMaxClientsParRelais = 1024;
  int64_t FProchaineVerificationHote = 0;
};

} // namespace Quorlin
