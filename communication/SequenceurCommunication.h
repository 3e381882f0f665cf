// The channel sequencer of a communication service, on its communication
// thread: channel life cycle, reads, writes, closing and cancelling, and the
// framing of messages on byte streams.  It reports everything to one
// subscriber (the service's event proxy, which queues the events for the
// main thread), and takes its requests as actions queued by the main thread.
#pragma once

#include "communication/I_ServiceCommunication.h"
#include "communication/SequenceurOperationsOverlapped.h"
#include "foundation/DictionnaireExtensions.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(SequenceurCommunication, RS_PointDAttacheVerrouille,
             u"Impossible d'accéder aux mêmes canaux de communication depuis plusieurs threads.")
QL_RESSOURCE(SequenceurCommunication, RS_CommunicationImpossible_DS, u"Communication impossible : %1:s")
QL_RESSOURCE(SequenceurCommunication, RS_ErreurConnexion_DS, u"Connexion impossible : %1:s")
QL_RESSOURCE(SequenceurCommunication, RS_ErreurLecture_DS, u"Réception interrompue : %1:s")
QL_RESSOURCE(SequenceurCommunication, RS_NbOctetsRecusIncorrect, u"Le nombre d'octets reçus n'est pas correct.")
QL_RESSOURCE(SequenceurCommunication, RS_EnTeteMessageIncorrect, u"En-tête de message incorrect.")
QL_RESSOURCE(SequenceurCommunication, RS_ErreurEcriture_DS, u"Envoi interrompu : %1:s")
QL_RESSOURCE(SequenceurCommunication, RS_CanalFermeInaccessible,
             u"Impossible d'accéder à un canal de communication fermé.")
QL_RESSOURCE(SequenceurCommunication, RS_ErreurDeconnexion_DS, u"Déconnexion incomplète : %1:s")
QL_RESSOURCE(SequenceurCommunication, RS_CommunicationMalTerminee_DS,
             u"La communication ne s'est pas terminée correctement : %1:s")
QL_RESSOURCE(SequenceurCommunication, RS_CommunicationInterrompue, u"La communication a dû être interrompue.")

// Reads ask this much, or the rest of a message rounded up to a multiple of it.
inline constexpr int32_t TailleTamponCanal = 16384;

// Frame of a message on a byte stream: version 0xA0, the seven letters
// "QrlnQuo", the payload length times the length multiplier as a signed
// 64-bit value, then the payload; little-endian.  The multiplier is shared by
// every program of the system and by the TCP layer.
inline constexpr size_t TailleEnTeteTrame = 16;
inline constexpr int64_t MultiplicateurLongueurTrame = 0x2B7E1516;
inline constexpr uint8_t VersionTrameFlux = 0xA0;
// Bytes 0 to 7 of a frame read as one little-endian value: the version,
// then the seven letters (the older TCP transport shares them).
uint64_t SignatureTrame(uint8_t AVersion = VersionTrameFlux);
// The length field of a payload, and back: false for a field that is not an
// exact multiple of a length from 0 to 2^31 - 1, or whose length is above
// ATailleMax.
uint64_t CoderLongueurTrame(uint32_t ALongueur);
bool DecoderLongueurTrame(uint64_t AChamp, uint32_t ATailleMax, uint32_t& ALongueur);

// The frame of AMessage.
TBytes EncapsulerMessage(const TBytes& AMessage);
// The same, made in AMessage itself: no copy when it has room for the header.
void EncapsulerMessageEnPlace(TBytes& AMessage);
// Takes the first whole message off ADonnees.  False when none is complete
// yet (ATaille is then the size of the next read) or when the header is
// wrong (AIncorrect; a length above ATailleMax is wrong too, refused before
// anything is allocated).  A header whose payload is empty is a message.
bool ExtraireMessage(TBytes& ADonnees, int32_t& ATaille, TBytes& AMessage, bool& AIncorrect, uint32_t ATailleMax);

class TSequenceurCommunication;

// The storage a read fills.  It is not zeroed first: only the bytes a read
// reports are ever looked at.
class TTamponLecture {
public:
  TTamponLecture() = default;
  explicit TTamponLecture(size_t ATaille) : FOctets(new uint8_t[ATaille]), FTaille(ATaille) {}
  TTamponLecture(TTamponLecture&& A) noexcept : FOctets(std::move(A.FOctets)), FTaille(std::exchange(A.FTaille, 0)) {}
  TTamponLecture& operator=(TTamponLecture&& A) noexcept {
    FOctets = std::move(A.FOctets);
    FTaille = std::exchange(A.FTaille, 0);
    return *this;
  }
  uint8_t* data() const { return FOctets.get(); }
  size_t size() const { return FTaille; }

private:
  std::unique_ptr<uint8_t[]> FOctets;
  size_t FTaille = 0;
};

class TParamCommunication : public TParamOperationOverlapped {
  QL_CLASSE(TParamCommunication, TParamOperationOverlapped)
public:
  explicit TParamCommunication(uint64_t ACanal) : FCanal(ACanal) {}
  // A pending write delays a close that is not forced.
  virtual bool EmpecheFermetureCanal() = 0;

  uint64_t FCanal;
};

class TParamOuvertureCanal : public TParamCommunication {
  QL_CLASSE(TParamOuvertureCanal, TParamCommunication)
public:
  explicit TParamOuvertureCanal(TSequenceurCommunication* ASequenceur);
  void Terminer(int32_t ACode, uint32_t ANbOctets) override;
  bool EmpecheFermetureCanal() override { return false; }

  TSequenceurCommunication* FSequenceur;
  TBytes FTampon;
};

class TParamReadFile : public TParamCommunication {
  QL_CLASSE(TParamReadFile, TParamCommunication)
public:
  TParamReadFile(TSequenceurCommunication* ASequenceur, uint64_t ACanal, TBytes ADonneesDejaRecues,
                 TTamponLecture ATampon);
  void Terminer(int32_t ACode, uint32_t ANbOctets) override;
  bool EmpecheFermetureCanal() override { return false; }

  TSequenceurCommunication* FSequenceur;
  // Bytes received earlier and not yet delivered.
  TBytes FDonneesDejaRecues;
  TTamponLecture FTampon;
};

class TParamWriteFile : public TParamCommunication {
  QL_CLASSE(TParamWriteFile, TParamCommunication)
public:
  TParamWriteFile(TSequenceurCommunication* ASequenceur, uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange);
  void Terminer(int32_t ACode, uint32_t ANbOctets) override;
  bool EmpecheFermetureCanal() override { return true; }

  TSequenceurCommunication* FSequenceur;
  TBytes FDonnees;  // header included
  int32_t FIdEchange;
};

// A delay of the sequencer's own, whose end (or cancellation) runs one of
// its steps with the code: a listener's opening that failed for want of
// resources (descriptors, memory, instances), started again; the endpoint's
// next look at the channels it wants closed.
class TParamDelaiSequenceur : public TParamOperationOverlapped {
  QL_CLASSE(TParamDelaiSequenceur, TParamOperationOverlapped)
public:
  using TEtape = void (TSequenceurCommunication::*)(int32_t ACode);
  TParamDelaiSequenceur(TSequenceurCommunication* ASequenceur, TEtape AEtape)
      : FSequenceur(ASequenceur), FEtape(AEtape) {}
  void Terminer(int32_t ACode, uint32_t ANbOctets) override;

  TSequenceurCommunication* FSequenceur;
  TEtape FEtape;
};

// The delay before a listener's failed opening is replaced: the first one,
// doubled at each failure that follows up to the last one, and back to the
// first once a channel opens.
inline constexpr uint32_t DelaiRelanceOuvertureMinMs = 100;
inline constexpr uint32_t DelaiRelanceOuvertureMaxMs = 2000;

class TSequenceurCommunication : public TSequenceurOperationsOverlapped {
  QL_CLASSE(TSequenceurCommunication, TSequenceurOperationsOverlapped)
public:
  // Locks the endpoint; raises when another sequencer holds it.
  TSequenceurCommunication(IPointDAttacheCanauxCommunication* APointDAttache, IAbonneCommunication* AAbonne,
                           bool AEncapsulerMessagesEnModeFlux);
  // Frees the operations still registered and unlocks the endpoint.
  ~TSequenceurCommunication() override;

  // First thing on the communication thread.
  void Initialiser();
  // Last thing on it, also when the loop ended by an exception.
  void Finaliser();

  // ATrame: the bytes are already as they go on the channel (framed if need be).
  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange, bool ATrame = false);
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite);
  // No failed opening is replaced any more.
  void DemanderArret(bool AForcerFermeture);
  // Any thread: the bytes of a message as they go on the channel.
  TBytes Trame(TBytes ADonnees) const {
    if (FEncapsulerMessages) EncapsulerMessageEnPlace(ADonnees);
    return ADonnees;
  }

  // The channels open or being opened, in order of opening.
  const std::vector<uint64_t>& Canaux() const { return FCanaux; }
  IAbonneCommunication* Abonne() const { return FAbonne.Get(); }

  // Completions of the operations.
  void TerminerOuvertureCanal(uint64_t ACanal, int32_t ACode);
  void TerminerLecture(uint64_t ACanal, TBytes& ADonneesDejaRecues, TTamponLecture& ATampon, int32_t ACode,
                       uint32_t ANbOctets);
  void TerminerEcriture(uint64_t ACanal, int32_t AIdEchange, int32_t ACode);
  void TerminerRelanceOuverture(int32_t ACode);
  void TerminerVerificationCanaux(int32_t ACode);

protected:
  void TraiterSignalementInattendu(void* APtrOverlapped, int32_t ACode, uint32_t ANbOctets) override;

private:
  void LancerOuvertureCanal();
  // A listener keeps its openings: a failed accept is replaced at once when
  // only that connection failed, after a delay otherwise.
  void RemplacerOuvertureEchouee(int32_t ACode);
  void LancerLecture(uint64_t ACanal, TBytes ADonneesDejaRecues, int32_t ATaille);
  void FermerCanal(uint64_t ACanal, bool AForcer);
  void FermerCanaux(bool AForcer);
  // Closes the channels the endpoint asks for, and keeps its next look
  // planned.
  void FermerCanauxDemandes();
  void SignalerErreur(uint64_t ACanal, const String& AMessage, TypeGraviteErreurCommunication AGravite,
                      bool AFermer);
  TypeGraviteErreurCommunication Gravite(int32_t ACode);
  bool EstOuvert(uint64_t ACanal) const;

  TRef<IAbonneCommunication> FAbonne;
  TRef<IPointDAttacheCanauxCommunication> FPointDAttache;
  bool FEncapsulerMessages;
  std::vector<uint64_t> FCanaux;
  uint32_t FTailleMaxMessage;
  uint32_t FDelaiRelance = DelaiRelanceOuvertureMinMs;
  bool FArretDemande = false;
  bool FVerificationPrevue = false;
  // The last read's buffer of the usual size, kept for the next read: a
  // channel that receives message after message allocates none.
  TTamponLecture FTamponLibre;
};

// Requests of the main thread to the sequencer; the stack that holds one
// owns it until it is executed (or cancelled) and freed.
class TActionSequenceurCommunication : public TObjetEmpilable {
  QL_CLASSE(TActionSequenceurCommunication, TObjetEmpilable)
public:
  virtual void Executer(TSequenceurCommunication* ASequenceur) = 0;
  // The communication ended before the request could run.
  virtual void Annuler(IAbonneCommunication*) {}
};

class TActionDemanderEnvoiDonnees : public TActionSequenceurCommunication {
  QL_CLASSE(TActionDemanderEnvoiDonnees, TActionSequenceurCommunication)
public:
  TActionDemanderEnvoiDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange, bool ATrame = false)
      : FCanal(ACanal), FDonnees(std::move(ADonnees)), FIdEchange(AIdEchange), FTrame(ATrame) {}
  void Executer(TSequenceurCommunication* ASequenceur) override;
  // A send that expected its completion learns that it will not come.
  void Annuler(IAbonneCommunication* AAbonne) override;

private:
  uint64_t FCanal;
  TBytes FDonnees;
  int32_t FIdEchange;
  bool FTrame;
};

class TActionDemanderFermetureCanal : public TActionSequenceurCommunication {
  QL_CLASSE(TActionDemanderFermetureCanal, TActionSequenceurCommunication)
public:
  TActionDemanderFermetureCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite)
      : FCanal(ACanal), FRaison(ARaison), FGravite(AGravite) {}
  void Executer(TSequenceurCommunication* ASequenceur) override;

private:
  uint64_t FCanal;
  String FRaison;
  TypeGraviteErreurCommunication FGravite;
};

class TActionDemanderArret : public TActionSequenceurCommunication {
  QL_CLASSE(TActionDemanderArret, TActionSequenceurCommunication)
public:
  explicit TActionDemanderArret(bool AForcerFermeture) : FForcerFermeture(AForcerFermeture) {}
  void Executer(TSequenceurCommunication* ASequenceur) override { ASequenceur->DemanderArret(FForcerFermeture); }

private:
  bool FForcerFermeture;
};

struct IAvecPileActionsSequenceurCommunication : IInterface {
  QL_INTERFACE(IAvecPileActionsSequenceurCommunication, IInterface, "{6DC48223-469D-4CB8-A918-DE549CB091DF}")
  // Takes ownership of the action.
  virtual void EmpilerAction(TObjetEmpilable* AAction) = 0;
};

// What the service calls to queue requests for its communication thread.
class TProxySequenceurCommunication : public TObjet {
  QL_CLASSE(TProxySequenceurCommunication, TObjet)
public:
  explicit TProxySequenceurCommunication(IAvecPileActionsSequenceurCommunication* AAvecPile) : FAvecPile(AAvecPile) {}

  void DemanderEnvoiDonnees(uint64_t ACanal, TBytes ADonnees, int32_t AIdEchange);
  void DemanderFermetureCanal(uint64_t ACanal, const String& ARaison, TypeGraviteErreurCommunication AGravite);
  void DemanderArret(bool AForcerFermeture);

private:
  TRef<IAvecPileActionsSequenceurCommunication> FAvecPile;
};

} // namespace Quorlin
