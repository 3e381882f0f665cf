// Communication services: the transport under every remote call between two
// processes.  A service owns one endpoint (a local pipe server or client, a
// TCP listening or client socket), opens channels on it, reads and writes
// whole messages on them and reports what happens to its subscribers as
// channel events, always on the main thread.  A connector builds the endpoint
// and its service and hands the service to an interlocutor.
#pragma once

#include "serialisation/I_Interlocuteur.h"
#include "common/foundation/ServiceQuorlin.h"
#include "platform/communication/PortTerminaison.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/InvocateurMultiple.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// All bits set: no channel; in events, the endpoint as a whole.
inline constexpr uint64_t CANAL_INVALIDE = HANDLE_CANAL_INVALIDE;

// gecPonctuelle: the channel or the operation failed, the service goes on;
// gecFatale: fatal for the channel; gecIncompatibilite: the peer does not
// speak this protocol.
QL_ENUMERATION(TypeGraviteErreurCommunication, gecPonctuelle, gecFatale, gecIncompatibilite)

// Channel events, in the order they are declared.
struct IAbonneCommunication : IInterface {
  QL_INTERFACE(IAbonneCommunication, IInterface, "{0BB182BD-AF95-47E5-8BDC-2413E9C9DD7E}")
  // The endpoint is ready and the first channel openings are started.
  virtual void TraiterActivation() = 0;
  // Every channel is closed and the endpoint released.
  virtual void TraiterDesactivation() = 0;
  // ANomCanal: the endpoint's JSON description of the channel.
  virtual void TraiterOuvertureCanal(uint64_t ACanal, const String& ANomCanal) = 0;
  // Sent before the channel is closed.
  virtual void TraiterFermetureCanal(uint64_t ACanal) = 0;
  // A write that carried a non-zero exchange identifier has completed.
  virtual void TraiterEnvoiDonnees(uint64_t ACanal, int32_t AIdEchange) = 0;
  // One whole message; a subscriber may take the bytes and clear them.
  virtual void TraiterReceptionDonnees(uint64_t ACanal, TBytes& ADonnees) = 0;
  virtual void TraiterErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite) = 0;
  // A trace event as a JSON text.
  virtual void TraiterTrace(const String& ATrace) = 0;
};
QL_SERVICE_INVOCABLE(IAbonneCommunication,
  (TraiterActivation),
  (TraiterDesactivation),
  (TraiterOuvertureCanal, ACanal, ANomCanal),
  (TraiterFermetureCanal, ACanal),
  (TraiterEnvoiDonnees, ACanal, AIdEchange),
  (TraiterReceptionDonnees, ACanal, ADonnees),
  (TraiterErreur, ACanal, AMessage, AGravite),
  (TraiterTrace, ATrace))

// Whether deferred requests run before or after the channel events of one
// turn of the service.
QL_ENUMERATION(TypeOptionExecutionDemandeDiffereeService, oedExecuterAvantTraitements, oedExecuterApresTraitements)

struct IAbonneServiceAvecDemandesDifferees : IInterface {
  QL_INTERFACE(IAbonneServiceAvecDemandesDifferees, IInterface, "{581B698A-882A-4299-B450-C270CD3C26DA}")
  virtual void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  // Socket endpoints only: a periodic look at idle channels.
  virtual void VerifierInactivite() = 0;
};
QL_SERVICE_INVOCABLE(IAbonneServiceAvecDemandesDifferees,
  (ExecuterDemandesDifferees, AOption),
  (VerifierInactivite))

// What a channel sequencer drives; called on its communication thread only,
// except the lock flag and AvecReveilSurInactivite.  Codes: 0 or an errno
// value (see PortTerminaison.h).
struct IPointDAttacheCanauxCommunication : IInterface {
  QL_INTERFACE(IPointDAttacheCanauxCommunication, IInterface, "{6633BA11-4591-4C5F-B57F-59551E666192}")
  // True while a sequencer uses the endpoint.
  virtual bool GetVerrouille() = 0;
  virtual void SetVerrouille(bool AValeur) = 0;
  // Keeps the main thread's periodic wake-up and the inactivity checks on.
  virtual bool AvecReveilSurInactivite() = 0;
  virtual int32_t Initialiser(TPortTerminaison& APortTerminaison) = 0;
  virtual int32_t Finaliser() = 0;
  // Creates the next channel and starts opening it (accept or connect) with
  // AOperation as the completion key; ACanal stays CANAL_INVALIDE when no
  // channel is created.  ErreurOperationEnCours, 0 or an error.
  virtual int32_t OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes& ATampon,
                              uint64_t& ACanal) = 0;
  // Completes the opening; false rejects the channel.
  virtual bool DecrireCanal(uint64_t ACanal, String& ANomCanal) = 0;
  // A listening endpoint: an accept that fails is replaced, so that it
  // keeps accepting.
  virtual bool EstServeur() = 0;
  // CANAL_INVALIDE gives 0.
  virtual int32_t FermerCanal(uint64_t ACanal) = 0;
  // The endpoint keeps message boundaries by itself.
  virtual bool EstModeMessage() = 0;
  // True: gecFatale; false: gecPonctuelle.
  virtual bool EstErreurFatale(int32_t ACode) = 0;
  // The peer of the channel sent a whole message: it speaks the protocol.
  virtual void ReconnaitreCanal(uint64_t ACanal) = 0;
  // The channels the endpoint wants closed now (those that gave their place
  // to a newcomer, those that kept silent too long); the time until it wants
  // to be asked again, in ms (0: only after the next opening).
  virtual uint32_t CanauxAFermer(std::vector<uint64_t>& ACanaux) = 0;
};

class TPileInvocationsMultiples;

struct IServiceCommunication : IServiceQuorlin {
  QL_INTERFACE(IServiceCommunication, IServiceQuorlin, "{C1889DB8-5827-4BF3-9903-218C72D56BB0}")
  // Queued multicasts run on each turn; not owned.
  virtual TPileInvocationsMultiples* GetPileInvocations() = 0;
  virtual void SetPileInvocations(TPileInvocationsMultiples* APile) = 0;
  virtual TRef<IInvocateurMultiple<IAbonneCommunication>> GetAbonnes() = 0;
  virtual void SetAbonnes(IInvocateurMultiple<IAbonneCommunication>* AInvocateur) = 0;
  virtual TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> GetAbonnesDemandesDifferees() = 0;
  virtual void SetAbonnesDemandesDifferees(IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>* AInvocateur) = 0;
  virtual bool EstActif() = 0;
  // Starts or stops the communication and waits for the outcome; a failed
  // start raises with the collected failure texts.
  virtual void Activer(bool AActiver) = 0;
  virtual void Demarrer() = 0;
  virtual void DemanderArret(bool AForcerFermeture) = 0;
  // Queues one message; the bytes are taken (the variable is cleared).
  virtual void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  virtual void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) = 0;
  // 1 to 2147483647, never 0.
  virtual int32_t NouvelIdEchange() = 0;
};

// What an interlocutor holds of its transport.
struct IConnecteurServiceCommunication : IConnecteurInterlocuteur {
  QL_INTERFACE(IConnecteurServiceCommunication, IConnecteurInterlocuteur, "{0E55A671-575B-4BA6-82D0-55FEBD9D580E}")
  // Version of the interlocutor envelope on this connection: 17 or 3.
  virtual int32_t GetVersionProtocole() = 0;
  virtual TRef<IInvocateurMultiple<IAbonneCommunication>> GetAbonnesCommunication() = 0;
  virtual TRef<IInvocateurMultiple<IAbonneServiceAvecDemandesDifferees>> GetAbonnesDemandesDifferees() = 0;
  virtual void Demarrer() = 0;
  virtual void EnvoyerDonnees(uint64_t ACanal, TBytes& ADonnees, int32_t AIdEchange) = 0;
  virtual void DemanderExecutionDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption) = 0;
  virtual void FermerCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite) = 0;
  // Detaches and deactivates the service.
  virtual void LibererService() = 0;
};

} // namespace Quorlin
