// The interlocutor whose neighbours are reached through a communication
// service, and the intermediary that carries its messages on one channel:
// each message goes in an envelope, compressed when asked, always
// encrypted, several of them grouped into one channel message when asked.
// Two envelopes: version 17 between the programs of the system, version 3
// with the local update service over a message pipe.
#pragma once

#include "communication/I_ServiceCommunication.h"
#include "communication/Interlocuteur.h"
#include "communication/ReferenceIndirecte.h"

#include <vector>

namespace Quorlin {

struct IChiffreur;
class TChiffreurSymetriqueCng;

QL_RESSOURCE(InterlocuteurServiceCommunication, RS_FormatDonneesIncorrect, u"Les données reçues ont un format incorrect")
QL_RESSOURCE(InterlocuteurServiceCommunication, RS_CleNonDefinie, u"Clé de chiffrement non définie.")
QL_RESSOURCE(InterlocuteurServiceCommunication, RS_FermetureNegociee, u"Fermeture négociée du canal de communication.")
QL_RESSOURCE(InterlocuteurServiceCommunication, RS_ConnexionRejetee,
             u"Le processus distant a rejeté la connexion (le canal de communication a été ouvert et fermé aussitôt).")

// Bits of the options word that only the channel reads.
inline constexpr int32_t AutorisationGrouper = 0x20;
inline constexpr int32_t AutorisationChiffrementFixe = 0x100;
inline constexpr int32_t AutorisationCompresser = 0x400;
inline constexpr int32_t AutorisationSansCleCanal = 0x1000000;

inline constexpr int32_t VersionEnveloppeProgrammes = 17;
inline constexpr int32_t VersionEnveloppeServiceMiseAJour = 3;
// Without traffic, a TCP channel sends an empty batch this often.
inline constexpr int64_t DelaiMaintienCanal = 30000;

struct TypeParamEchangeARenvoyer {
  TGUID IdSource{};
  TGUID IdCible{};
  int32_t IdEchange = 0;
  int32_t Autorisations = 0;
  TBytes Donnees;

  static TypeParamEchangeARenvoyer Create(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdEchange,
                                          int32_t AAutorisations, const TBytes& ADonnees) {
    return {AIdSource, AIdCible, AIdEchange, AAutorisations, ADonnees};
  }
};

// The key of the channels' fixed cipher: the setting, else the built-in one.
TBytes CleChiffrementFixeCanaux();

class TIntermediaireServiceCommunication;
using TListeIntermediairesEnAttente = std::vector<TRef<TIntermediaireServiceCommunication>>;

class TIntermediaireServiceCommunication : public TImplemente<TObjetInterfacable, IIntermediaireCommunication> {
  QL_CLASSE(TIntermediaireServiceCommunication, TObjetInterfacable)
public:
  // Joins AEnAttente until its first message and subscribes to the connector.
  TIntermediaireServiceCommunication(IInterlocuteur* AInterlocuteur, TListeIntermediairesEnAttente* AEnAttente,
                                     IConnecteurServiceCommunication* AConnecteur, uint64_t ACanal,
                                     const String& ANomCanal, TypeHorlogeTicks AHorloge = nullptr);
  // Closes the channel when still attached.
  ~TIntermediaireServiceCommunication() override;

  // IIntermediaire
  TRef<IRefJsonObject> GetInfoProtection() override { return FInfoProtection; }
  void TransmettreMessage(IIntermediaire* ASource, const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete,
                          int32_t AAutorisations, const TBytes& ADonnees) override;
  // IIntermediaireCommunication
  void DefinirCleChiffrement(const TBytes& ACle) override;
  void FermerCanalIntermediaire() override;

  uint64_t Canal() const { return FCanal; }
  bool Attache() const { return bool(FConnecteur); }

  // Closes the channel from this end and detaches, not reported as the
  // peer's rejection.
  void Fermer(const String& ARaison);
  // From the delegates.
  void Detacher(bool ASignalerRejet = true);
  void TraiterReception(uint64_t ACanal, TBytes& ADonnees);
  void TraiterEnvoi(uint64_t ACanal, int32_t AIdEchange);
  void ExecuterDemandesDifferees(TypeOptionExecutionDemandeDiffereeService AOption);
  void VerifierInactivite();

private:
  TBytes Proteger(const TBytes& AClair, int32_t AAutorisations);
  // AClair protected as Proteger does, put at the end of AMessage.
  void AjouterProtege(TBytes& AMessage, const TBytes& AClair, int32_t AAutorisations);
  // False for a client/server notification that comes before the channel's
  // key (dropped); any other packet without a key raises.
  bool Recuperer(const uint8_t* AOctets, size_t ALongueur, int32_t AAutorisations, TBytes& AClair);
  // The batch of APaquets, then, with AClair, one more packet: AAutorisations
  // followed by AClair protected.
  TBytes Lot(const std::vector<TBytes>& APaquets, int32_t AAutorisations = 0, const TBytes* AClair = nullptr);
  // The clear part of a version-17 packet, in FClair.
  void PreparerClair(const TGUID& AIdSource, const TGUID& AIdCible, int32_t AIdRequete, int32_t AAutorisations,
                     const TBytes& ADonnees);
  void Envoyer(TBytes AMessage, int32_t AIdEchange);
  void RecevoirV17(const TBytes& ADonnees);
  void RecevoirV3(const TBytes& ADonnees);
  int64_t Maintenant() const { return FHorloge(); }

  int32_t FVersionProtocole;
  TRef<IInterlocuteur> FInterlocuteur;
  TListeIntermediairesEnAttente* FIntermediairesEnAttente;
  bool FEnAttentePremierMessage = true;
  TRef<IConnecteurServiceCommunication> FConnecteur;
  uint64_t FCanal;
  TRef<IRefJsonObject> FInfoProtection;
  TRef<IAbonneCommunication> FDelegueAbonneCommunication;
  TRef<IAbonneServiceAvecDemandesDifferees> FDelegueAbonneDemandesDifferees;
  TRef<IReferenceIndirecte<TIntermediaireServiceCommunication*>> FReference;
  TRef<IChiffreur> FChiffreurCanal;
  TRef<IChiffreur> FChiffreurFixe;
  // The same ciphers when they encrypt in place (the usual ones), else nil.
  TChiffreurSymetriqueCng* FChiffreurCanalDirect = nullptr;
  TChiffreurSymetriqueCng* FChiffreurFixeDirect = nullptr;
  // The clear part of the packet being sent, kept for the next one.
  TBytes FClair;
  TGUID FIdInterlocuteurV3{};
  TGUID FIdEmetteurV3{};
  TGUID FIdDistantV3{};
  std::vector<TBytes> FPaquetsGroupes;
  std::vector<TypeParamEchangeARenvoyer> FEchangesARenvoyer;
  int64_t FDerniereActivite = 0;
  TypeHorlogeTicks FHorloge;
  uint32_t FTailleMaxMessage;
};

class TInterlocuteurServiceCommunication : public TInterlocuteur {
  QL_CLASSE(TInterlocuteurServiceCommunication, TInterlocuteur)
public:
  TInterlocuteurServiceCommunication(int32_t ARoles, IConnecteurServiceCommunication* AConnecteur,
                                     IRefJsonObject* AInfoProtection, bool AIsolationActive, const TGUID* AIdIsolation,
                                     TypeClasseFormatSerialisation AClasseFormat);
  ~TInterlocuteurServiceCommunication() override;

  // Then closes the channels that never spoke, detaches from the connector
  // and releases its service.
  void Fermer() override;

  // A channel opened: its intermediary, then the declarations over it.
  void OuvrirCanal(uint64_t ACanal, const String& ANomCanal);
  IConnecteurServiceCommunication* Connecteur() const { return FConnecteur.Get(); }
  // The channels that have not received anything yet.
  const TListeIntermediairesEnAttente& IntermediairesEnAttente() const { return FIntermediairesEnAttente; }
  // Clock of the channels' inactivity checks (tests move it).
  void DefinirHorlogeCanaux(TypeHorlogeTicks AHorloge) { FHorlogeCanaux = AHorloge; }

private:
  TRef<IConnecteurServiceCommunication> FConnecteur;
  TListeIntermediairesEnAttente FIntermediairesEnAttente;
  TRef<IAbonneCommunication> FDelegueAbonne;
  TRef<IReferenceIndirecte<TInterlocuteurServiceCommunication*>> FReference;
  TypeHorlogeTicks FHorlogeCanaux = nullptr;
  bool FFerme = false;
};

} // namespace Quorlin
