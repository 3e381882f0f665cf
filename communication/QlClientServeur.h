// The client-server module: one older TCP transport seen as channels.  The
// module switches the communication on and off, sends data to a connection
// and closes it; it turns the transport's events into channel events for its
// subscriber (a channel is a connection identifier) and socket errors into
// readable messages with a gravity.  A server and a client module can be
// paired into a relay, whose clients reach the upper server through the
// relay's own client connection.
//
// TQlServeurLicences is the controller's TCP endpoint: it answers each new
// connection with its identifiers.
#pragma once

#include "communication/CommunicationTcp.h"
#include "common/foundation/InformationApplication.h"

#include <memory>

namespace Quorlin {

struct IAdminJournalEvenement;

QL_RESSOURCE(QlClientServeur, RS_EnvoiModuleInactif,
             u"L'envoi de données est impossible car le module de communication est inactif.")
QL_RESSOURCE(QlClientServeur, RS_ModuleDesactivePendantEnvoi,
             u"Le module de communication est a été désactivé pendant l'envoi des données.")
QL_RESSOURCE(QlClientServeur, RS_CanalOuvertEtFerme, u"Le canal de communication a été ouvert et fermé aussitôt.")
QL_RESSOURCE(QlClientServeur, RS_EchecEnvoi_DS, u"Échec de l'envoi de données (%0:d) : %1:s")
QL_RESSOURCE(QlClientServeur, RS_EchecReception_DS, u"Échec de la réception de données (%0:d) : %1:s")
QL_RESSOURCE(QlClientServeur, RS_EchecConnexion_DS, u"Échec de la connexion (%0:d) : %1:s")
QL_RESSOURCE(QlClientServeur, RS_Deconnexion_DS, u"Déconnexion (%0:d) : %1:s")
QL_RESSOURCE(QlClientServeur, RS_ErreurCommunicationTcp_DDS, u"Erreur de communication TCP (%0:d, %1:d) : %2:s")
QL_RESSOURCE(QlClientServeur, RS_ArretServeur_S, u"GestionExceptionArretServeur : %s")

struct ICommuniquantReseau : IInterface {
  QL_INTERFACE(ICommuniquantReseau, IInterface, "{9ED433DF-DEEB-47A2-A762-50FB163D5590}")
  virtual bool GetActif() = 0;
  // Switches only when the value differs.
  virtual void SetActif(bool AValue) = 0;
  virtual TRef<IAbonneCommunication> GetAbonne() = 0;
  virtual void SetAbonne(IAbonneCommunication* AAbonne) = 0;
  virtual TypeAdresseSocket GetAdresseServeur() = 0;
  // Refused while active.
  virtual void SetAdresseServeur(const TypeAdresseSocket& AAdresse) = 0;
  // Failures are reported to the subscriber, never raised; the bytes are taken.
  virtual void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  virtual void FermerCanal(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) = 0;
};

struct IAvecPatchDonneesRecuesNonLues : IInterface {
  QL_INTERFACE(IAvecPatchDonneesRecuesNonLues, IInterface, "{4652C3FB-1EEC-470F-80BC-97A0290CB136}")
  virtual bool VerifierDonneesNonLues() = 0;
};

// No module of this program implements it.
struct IGestionIdentSurReconnexion : IInterface {
  QL_INTERFACE(IGestionIdentSurReconnexion, IInterface, "{FBF8E8F7-738B-456F-A6DC-898001F755B9}")
  virtual void GererIdentSurReconnexion() = 0;
};

// The identity of this workstation that a client module sends to servers.
struct IIdentificateurPoste : IInterface {
  QL_INTERFACE(IIdentificateurPoste, IInterface, "{6F3C2A8E-1B7D-4E52-9A04-5C8D7E1F2B39}")
  // A JSON text.
  virtual String GetIdentificationPoste() = 0;
};

class TQlClientServeur : public TImplemente<TObjetInterfacable, ICommuniquantReseau> {
  QL_CLASSE(TQlClientServeur, TObjetInterfacable)
public:
  // Unpairs, deactivates and frees the transport.
  ~TQlClientServeur() override;

  // ICommuniquantReseau
  bool GetActif() override;
  void SetActif(bool AValue) override;
  TRef<IAbonneCommunication> GetAbonne() override { return FAbonne; }
  void SetAbonne(IAbonneCommunication* AAbonne) override;
  TypeAdresseSocket GetAdresseServeur() override { return FCommunication->AdresseServeur(); }
  void SetAdresseServeur(const TypeAdresseSocket& AAdresse) override { FCommunication->SetAdresseServeur(AAdresse); }
  void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) override;
  void FermerCanal(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;

  virtual bool EstClient() { return false; }
  // Owned by the transport.
  void SetTraceFormatEchanges(TTraceSimple* ATrace) { FCommunication->SetTraceFormatEchanges(ATrace); }
  void SetGenreApplication(TypeGenreApplicationQuorlin AGenre);
  TypeGenreApplicationQuorlin GenreApplication() const { return FGenreApplication; }
  void SetGenreProduit(TypeProduitQuorlin AProduit);
  void SetNomApplication(const String& ANom);
  void SetProduitsCompatibles(const TypeProduitsQuorlin& AProduits);
  // A server and a client module held by each other: a relay.  Not owned.
  static void Apparier(TQlClientServeur* AServeur, TQlClientServeur* AClient);
  TCommunicationTcp* Communication() const { return FCommunication.get(); }

protected:
  TQlClientServeur(std::unique_ptr<TCommunicationTcp> ACommunication, IInformationApplication* AInformationApplication);

  // The connection of a socket, 0 when none.
  virtual TypeIdentConnexion TrouverIdentDeSocket(TCustomWinSocket* ASocket) = 0;
  virtual void BrancherEvenements();
  virtual void SurConnexion(TypeIdentConnexion, TypeIdentConnexion) {}
  virtual void SurDeconnexion(TypeIdentConnexion AIdentConnexion);
  virtual void SurCommunicationPrete(TypeIdentConnexion, TypeIdentConnexion, TypeIdentConnexion,
                                     TypeIdentConnexion) {}
  // True when the data was handed to the subscriber.
  virtual bool RecevoirDonnees(TypeIdentConnexion AIdentConnexion, TBytes& ADonnees);
  virtual void SurExecutionOrdreReseau(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentConnexion,
                                       TBytes& AParametre) = 0;
  // The identifier a relay uses upward for one of its connections.
  virtual TypeIdentConnexion IdentCorrespondant(TypeIdentConnexion AIdentConnexion) = 0;
  void TraiterErreurSocket(TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode);

  std::unique_ptr<TCommunicationTcp> FCommunication;
  // 1 for the controller's endpoint; relay bookkeeping runs in 0 and 2.
  uint8_t FMode = 0;
  TQlClientServeur* FApparie = nullptr;
  TRef<IAbonneCommunication> FAbonne;
  TRef<IInformationApplication> FInformationApplication;
  TypeGenreApplicationQuorlin FGenreApplication = TypeGenreApplicationQuorlin::GAQ_Client;
  TypeProduitQuorlin FGenreProduit{};
  String FNomApplication;
  TypeProduitsQuorlin FProduitsCompatibles;
};

class TQlClient;

class TQlServeur : public TQlClientServeur {
  QL_CLASSE(TQlServeur, TQlClientServeur)
public:
  // ARefFiltreSockets: nil keeps every peer; a reference without filter
  // closes every peer.
  TQlServeur(IInformationApplication* AInformationApplication, const TypeProduitsQuorlin& AProduitsCompatibles,
             IAdminJournalEvenement* AJournalEvenements, IReferenceIndirecte<TRef<IFiltreSockets>>* ARefFiltreSockets);

  TCommunicationTcpServeur* Serveur() const { return static_cast<TCommunicationTcpServeur*>(FCommunication.get()); }
  // Closes the connection; nothing is reported.
  void FermerCanal(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;

protected:
  TypeIdentConnexion TrouverIdentDeSocket(TCustomWinSocket* ASocket) override;
  void BrancherEvenements() override;
  bool RecevoirDonnees(TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) override;
  void SurExecutionOrdreReseau(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentConnexion,
                               TBytes& AParametre) override;
  TypeIdentConnexion IdentCorrespondant(TypeIdentConnexion AIdentConnexion) override;
  virtual void SurReceptionHostClient(TypeIdentConnexion, TEnvoiHostClient*) {}
  void GestionExceptionArretServeur(const std::exception& AException, const String& AContexte);

  TRef<IAdminJournalEvenement> FJournalEvenements;

private:
  TQlClient* ClientApparie() const;
};

class TQlServeurLicences : public TQlServeur {
  QL_CLASSE(TQlServeurLicences, TQlServeur)
public:
  TQlServeurLicences(IInformationApplication* AInformationApplication, const TypeProduitsQuorlin& AProduitsCompatibles,
                     IAdminJournalEvenement* AJournalEvenements,
                     IReferenceIndirecte<TRef<IFiltreSockets>>* ARefFiltreSockets);

protected:
  // A direct client gets (0, N, 0, N); a client behind a relay, whose local
  // identifier on the relay is L, gets (L, N, L, N).
  void SurCommunicationPrete(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentDirect, TypeIdentConnexion,
                             TypeIdentConnexion) override;
};

class TQlClient : public TImplemente<TQlClientServeur, IAvecPatchDonneesRecuesNonLues> {
  QL_CLASSE(TQlClient, TQlClientServeur)
public:
  // Both services may be nil.
  TQlClient(IInformationApplication* AInformationApplication, IIdentificateurPoste* AIdentificateurPoste,
            IGestionIncompatibiliteAvecVieuxServeur* AGestionIncompatibilite);

  bool EstClient() override { return true; }
  TCommunicationTcpClient* Client() const { return static_cast<TCommunicationTcpClient*>(FCommunication.get()); }
  // Reports the message, then deactivates.
  void FermerCanal(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) override;
  bool VerifierDonneesNonLues() override { return Client()->SurveillerDerniereLectureSocket(); }

protected:
  TypeIdentConnexion TrouverIdentDeSocket(TCustomWinSocket* ASocket) override;
  void BrancherEvenements() override;
  bool RecevoirDonnees(TypeIdentConnexion AIdentConnexion, TBytes& ADonnees) override;
  void SurExecutionOrdreReseau(const TypeAdresseSocket& AAdresseEmetteur, TypeIdentConnexion AIdentConnexion,
                               TBytes& AParametre) override;
  TypeIdentConnexion IdentCorrespondant(TypeIdentConnexion AIdentConnexion) override;
  virtual void SurAffectationIdentConnexion(TypeIdentConnexion AIdentLocal, TypeIdentConnexion AIdentConnexion);

private:
  void RemplirHostClient(TEnvoiHostClient* AHost);
  bool ReceptionHostServeur(TEnvoiHostServeurMinimal* AHost);
  TQlServeur* ServeurApparie() const;

  TRef<IIdentificateurPoste> FIdentificateurPoste;
  TRef<IGestionIncompatibiliteAvecVieuxServeur> FGestionIncompatibilite;
};

} // namespace Quorlin
