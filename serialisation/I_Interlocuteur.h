// The interfaces of the remote-call parties (interlocutors) shared by both
// programs, the records describing a connected interlocutor and the route to
// it, and the helpers that link two interlocutors of one process or find one
// by role.  The interlocutors themselves live in the communication library.
#pragma once

#include "serialisation/ExceptionSerialisable.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Guid.h"
#include "platform/rtl/Interface.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/InvocateurMultiple.h"

#include <vector>

namespace Quorlin {

struct IRefJsonObject;
struct IFormatter;
struct IContexteSerialisation;
struct IGestionDonneesAnnexes;
struct IGestionnaireReponsesServicesInvocables;
struct IInvocateurService;
class TListeProxiesServicesInvocables;
class TGestionnaireInvocateursMultiplesCS;

QL_RESSOURCE(I_Interlocuteur, RS_InterlocuteurNonTrouve, u"Interlocuteur non trouvé.")
QL_RESSOURCE(I_Interlocuteur, RS_CanalFerme, u"Le canal de communication a été fermé.")

struct IInterlocuteur;

// One hop of the messages between parties: a channel, or an interlocutor of
// the same process.
struct IIntermediaire : IInterface {
  QL_INTERFACE(IIntermediaire, IInterface, "{F524DF84-1632-4EFC-8012-9BCBD5F45606}")
  // The hop's JSON description.
  virtual TRef<IRefJsonObject> GetInfoProtection() = 0;
  virtual void TransmettreMessage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible,
                                  int32_t AIdRequete, int32_t AAutorisations, const TBytes& ADonnees) = 0;
};

// A hop that is a communication channel.
struct IIntermediaireCommunication : IIntermediaire {
  QL_INTERFACE(IIntermediaireCommunication, IIntermediaire, "{95F924F4-C372-4D35-AAC9-49350272DC39}")
  // Installs the channel's session key.
  virtual void DefinirCleChiffrement(const TBytes& ACle) = 0;
  virtual void FermerCanalIntermediaire() = 0;
};

struct IFabriqueInvocateursInterlocuteurs : IInterface {
  QL_INTERFACE(IFabriqueInvocateursInterlocuteurs, IInterface, "{D1558057-22F9-4E24-86F7-BAFECF3197DF}")
  virtual TRef<IInvocateurService> CreerInvocateur(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible,
                                                   int32_t AIdRequete, int32_t AAutorisations) = 0;
};

// The connector that owns an interlocutor's communication service.
struct IConnecteurInterlocuteur : IInterface {
  QL_INTERFACE(IConnecteurInterlocuteur, IInterface, "{0481516F-EE93-4486-9FBB-4D8C77DC26AC}")
  virtual bool EstActif() = 0;
  virtual void Activer(bool AActiver) = 0;
  virtual TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
};

// Watches how long requests wait for their answer.
struct IGestionAttenteMaxInterlocuteur : IInterface {
  QL_INTERFACE(IGestionAttenteMaxInterlocuteur, IInterface, "{60D12B3A-2F24-4351-99B0-8F4A5354A189}")
  virtual void Debut(IInterlocuteur* AInterlocuteur, const TGUID& AIdSource, const TGUID& AIdCible,
                     int32_t AIdRequete, int32_t AAutorisations) = 0;
  virtual void Fin(IInterlocuteur* AInterlocuteur, int32_t AIdRequete) = 0;
};

// Subscriber to an interlocutor's events; may sit in another process.
struct IAbonneInterlocuteur : IInterface {
  QL_INTERFACE(IAbonneInterlocuteur, IInterface, "{9E81C8CE-FD73-4EB6-B124-7D4A04DD4EAD}")
  virtual void SurConnexion(IInterlocuteur* AInterlocuteur) = 0;
  virtual void SurDeconnexion(IInterlocuteur* AInterlocuteur) = 0;
  // A subscriber that refuses the party sets AException (owned by the caller
  // from then on).
  virtual void SurVerificationContraintesApplicatives(const TGUID& AIdInterlocuteurImage, Exception*& AException) = 0;
  virtual void SurAjoutIdentifiantImage(const TGUID& AIdentifiant) = 0;
  virtual void SurSuppressionIdentifiantImage(const TGUID& AIdentifiant) = 0;
  virtual void SurTrace(const String& AMessage) = 0;
  virtual void SurErreur(IInterlocuteur* AInterlocuteur, const String& AMessage, bool AFatale) = 0;
  virtual void SurEnvoiNotification(IInterlocuteur* AInterlocuteur, const TGUID& AIdCible, int32_t AAutorisations,
                                    bool& AAutoriserEnvoi) = 0;
  virtual void SurActivationConnecteur() = 0;
  virtual void SurDesactivationConnecteur() = 0;
};

// One hop of an itinerary: an interlocutor, or a plain hop known by its JSON
// description.
struct TypeInfoEtapeItineraire {
  TRef<IRefJsonObject> InfoProtection_;
  bool EstInterlocuteur = false;
  TGUID IDInterlocuteur{};
  TRef<IInterlocuteur> Interlocuteur;  // in memory only, never written

  // The interlocutor's own description for an interlocutor step.
  TRef<IRefJsonObject> GetInfoProtection() const;

  static TypeInfoEtapeItineraire CreerPourInterlocuteur(IInterlocuteur* AInterlocuteur);
  static TypeInfoEtapeItineraire CreerPourIntermediaire(IIntermediaire* AIntermediaire);
};

// The step's description as JSON bytes (empty when none), the flag, and the
// identifier only for an interlocutor step.
void EcrireEtapeItineraire(const TypeInfoEtapeItineraire& AEtape, IFormatter* AFormateur);
// Reads the same; the identifier is left as it was for a plain hop.
void LireEtapeItineraire(TypeInfoEtapeItineraire& AEtape, IFormatter* AFormateur);

// One route as passed between interlocutors of one process.
struct TypeInfoInterlocuteurConnecte {
  TGUID Identifiant{};
  TRef<IInterlocuteur> Cible;
  TGUID IdIsolation{};
  std::vector<TypeInfoEtapeItineraire> InfoItineraire;
  bool InfoItineraireProvisoire = false;

  static TypeInfoInterlocuteurConnecte Create(const TGUID& AIdentifiant, IInterlocuteur* ACible,
                                              const TGUID& AIdIsolation,
                                              std::vector<TypeInfoEtapeItineraire> AInfoItineraire,
                                              bool AInfoItineraireProvisoire);
};

using TypeInfosInterlocuteursConnectes = std::vector<TypeInfoInterlocuteurConnecte>;

// One party of the remote-call system.
struct IInterlocuteur : IIntermediaire {
  QL_INTERFACE(IInterlocuteur, IIntermediaire, "{C9C09F2B-DEB1-4224-B008-D7852952F4A4}")
  virtual int32_t GetRoles() = 0;
  virtual TListeProxiesServicesInvocables* GetListeProxies() = 0;
  virtual TGestionnaireInvocateursMultiplesCS* GetGestionnaireInvocateursMultiplesCS() = 0;
  virtual TRef<IGestionDonneesAnnexes> GetGestionDonneesAnnexes() = 0;
  virtual void SetGestionDonneesAnnexes(IGestionDonneesAnnexes* A) = 0;
  virtual TRef<IContexteSerialisation> GetContexteSerialisationBase() = 0;
  virtual void SetContexteSerialisationBase(IContexteSerialisation* A) = 0;
  virtual TRef<IContexteSerialisation> GetContexteSerialisation() = 0;
  virtual bool EstActif() = 0;
  virtual void Activer(bool AActif) = 0;
  virtual TRef<IConnecteurInterlocuteur> GetConnecteur() = 0;
  virtual bool ConnecteurActif() = 0;
  virtual void ActiverConnecteur(bool AActif) = 0;
  virtual TRef<IFabriqueInvocateursInterlocuteurs> GetFabriqueInvocateurs() = 0;
  virtual bool EstImage() = 0;
  virtual TGUID GetIdentifiant() = 0;
  virtual TGUID GetIdInterlocuteurOrig() = 0;
  virtual TGUID GetIdInterlocuteurDeclarant() = 0;
  virtual TGUID GetIdInterlocuteurImage() = 0;
  virtual int32_t GetIdRequeteEnCours() = 0;
  virtual TGUID GetIdImageNotifiee() = 0;
  virtual void SetIdImageNotifiee(const TGUID& AId) = 0;
  virtual std::vector<TRef<IInterlocuteur>> GetInterlocuteursConnectes() = 0;
  virtual std::vector<TGUID> GetIdentifiantsImage() = 0;
  virtual TRef<IGestionnaireReponsesServicesInvocables> GetGestionnaireReponses() = 0;
  virtual TRef<IInvocateurMultiple<IAbonneInterlocuteur>> GetAbonnes() = 0;
  // With AAjouterEtape, each route's itinerary gets this interlocutor's step.
  virtual TypeInfosInterlocuteursConnectes GetInfosInterlocuteursConnectes(IIntermediaire* AIntermediaire,
                                                                           bool AAjouterEtape) = 0;
  virtual void AjouterInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                              IIntermediaire* AIntermediaire, bool ARefuserDoublons) = 0;
  virtual void RetirerInterlocuteursConnectes(const TypeInfosInterlocuteursConnectes& AInfos,
                                              IIntermediaire* AIntermediaire) = 0;
  virtual std::vector<TypeInfoEtapeItineraire> GetInfoItineraire(const TGUID& AId) = 0;
  virtual void EnvoyerRequete(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                              int32_t AAutorisations, const TGUID& AGuidService, int32_t AIndiceMethode,
                              const TBytes& AParametres, const TBytes& ADonneesAnnexes) = 0;
  virtual void EnvoyerReponse(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                              int32_t AAutorisations, bool AEstException, const TBytes& ADonnees) = 0;
  virtual void EnvoyerCleIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur,
                                       const TBytes& ACle) = 0;
  virtual void FermerIntermediaire(const TGUID& AIdSource, const TGUID& AIdCible, const TGUID& AIdInterlocuteur) = 0;
  virtual bool AutoriserEnvoiNotification(const TGUID& AIdCible, int32_t AAutorisations) = 0;
  virtual TBytes SerialiserException(Exception* AException) = 0;
  // The caller owns the exception returned.
  virtual Exception* DeserialiserException(const TBytes& ADonnees) = 0;
  virtual void InterrompreAttente(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                                  int32_t AAutorisations, const String& AMessage) = 0;
  virtual void Bloquer(const TGUID& AIdSource, int32_t ADureeEnMinutes, const String& ARaison) = 0;
  virtual void ChargerProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) = 0;
  virtual void LibererProxies(TGestionnaireInvocateursMultiplesCS* AGestionnaire) = 0;
  virtual bool ProxiesCharges() = 0;
  virtual void ViderNotificationsEnAttente() = 0;
  virtual void VerifierContraintesApplicatives() = 0;
  virtual TBytes SerialiserDonneesAnnexes(int32_t AAutorisations) = 0;
  virtual void Fermer() = 0;
};

// The connections of other processes an interlocutor reaches its parties
// through.  A program reaches each interlocutor of this process under an
// identifier of its own, all of them through its one channel: the channel
// is what ties them to one another.
struct IConnexionsInterlocuteur : IInterface {
  QL_INTERFACE(IConnexionsInterlocuteur, IInterface, "{4C1B7E2A-93D5-4F60-A8E1-5D2C07B9F314}")
  // The channel of this process the party known here as AId is reached
  // through, past the interlocutors of this process its route crosses; for
  // the caller of a request being run, the channel the request came on.  Nil
  // for a party of this process and for one not reached.
  virtual TRef<IIntermediaire> GetCanalVers(const TGUID& AId) = 0;
  // The interlocutor of this process standing for the party known here as
  // AId (the one whose images it is when the party is a caller); nil when
  // none.
  virtual TRef<IInterlocuteur> GetCibleVers(const TGUID& AId) = 0;
};

// Declared once both interfaces its methods name are complete.
QL_SERVICE_INVOCABLE(IAbonneInterlocuteur,
  (SurConnexion, AInterlocuteur),
  (SurDeconnexion, AInterlocuteur),
  (SurVerificationContraintesApplicatives, AIdInterlocuteurImage, AException),
  (SurAjoutIdentifiantImage, AIdentifiant),
  (SurSuppressionIdentifiantImage, AIdentifiant),
  (SurTrace, AMessage),
  (SurErreur, AInterlocuteur, AMessage, AFatale),
  (SurEnvoiNotification, AInterlocuteur, AIdCible, AAutorisations, AAutoriserEnvoi),
  (SurActivationConnecteur),
  (SurDesactivationConnecteur))

// Raised when the wait for an answer is interrupted; travels in answers.
QL_EXCEPTION(EInterruptionAttenteReponse, EExceptionSerialisable)

// Links two active interlocutors of one process: each learns the other's
// routes through it.  A failure leaves A as it was.
void RelierInterlocuteurs(IInterlocuteur* A, IInterlocuteur* B);
// Each forgets the routes it learnt through the other.
void DelierInterlocuteurs(IInterlocuteur* A, IInterlocuteur* B);
// True when the parties AInterlocuteur knows as A and B are one connection:
// the same identifier, or two identifiers reached through the same channel.
bool MemeConnexion(IInterlocuteur* AInterlocuteur, const TGUID& A, const TGUID& B);
// The first connected interlocutor sharing a role bit with ARoles; nil when
// none or without AInterlocuteur.
TRef<IInterlocuteur> TrouverInterlocuteur(IInterlocuteur* AInterlocuteur, int32_t ARoles);
// The same, raising "Interlocuteur non trouvé." when none.
TRef<IInterlocuteur> TrouverInterlocuteurExige(IInterlocuteur* AInterlocuteur, int32_t ARoles);
// The caller raises it (Relancer) and frees it.
Exception* CreerExceptionInterlocuteurNonTrouve();

// Answers an interlocutor of given roles on request.
struct IFournisseurInterlocuteur : IInterface {
  QL_INTERFACE(IFournisseurInterlocuteur, IInterface, "{DDE5A166-768B-4C8D-BD32-E1C247D9630F}")
  // Raises "Interlocuteur non trouvé." when none.
  virtual TRef<IInterlocuteur> GetInterlocuteur(int32_t ARoles) = 0;
  virtual TRef<IInterlocuteur> GetInterlocuteurOuNil(int32_t ARoles) = 0;
};

// The source itself when it has one of the roles, else one of its connected
// interlocutors.
class TFournisseurInterlocuteur : public TImplemente<TObjetInterfacable, IFournisseurInterlocuteur> {
  QL_CLASSE(TFournisseurInterlocuteur, TObjetInterfacable)
public:
  explicit TFournisseurInterlocuteur(IInterlocuteur* AInterlocuteur);
  TRef<IInterlocuteur> GetInterlocuteur(int32_t ARoles) override;
  TRef<IInterlocuteur> GetInterlocuteurOuNil(int32_t ARoles) override;

private:
  TRef<IInterlocuteur> FInterlocuteur;
};

} // namespace Quorlin
