// The TCP server side of the communication services: the endpoint that
// listens on a socket address and keeps only the connections its filter
// accepts, and the connector that puts a communication service on it.
#pragma once

#include "communication/FiltreSockets.h"
#include "communication/PointDAttacheSockets.h"
#include "platform/systeme/Descripteurs.h"

#include <map>
#include <vector>

namespace Quorlin {

// Each accepted connection becomes a channel once the filter, when there is
// one, accepted the peer's address, its address holds fewer channels than
// the library option reseau.NbMaxConnexionsParAdresse, and the process's
// allowance of network connections has a place for it; a refused peer is
// closed before any channel event.  Until its first whole message a
// channel holds its place as a stranger's (Descripteurs.h): it gives it to
// a newcomer when the strangers' share is full, and it is closed when it
// has not spoken within reseau.DelaiEchangeHote (DelaiEchangeHoteSousCharge
// under load), the TLS handshake included.
class TPointDAttacheServeurSockets : public TPointDAttacheSocket {
  QL_CLASSE(TPointDAttacheServeurSockets, TPointDAttacheSocket)
public:
  TPointDAttacheServeurSockets(const TypeAdresseSocket& AAdresse, IFiltreSockets* AFiltre,
                               int32_t ANbMaxConnexionsEnAttente, IInfoIdentificationTLS* ATls = nullptr);
  ~TPointDAttacheServeurSockets() override;

  // Listens on the address; 0 or the system's error.
  int32_t Initialiser(TPortTerminaison& APortTerminaison) override;
  int32_t Finaliser() override;
  int32_t OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes& ATampon,
                      uint64_t& ACanal) override;
  bool DecrireCanal(uint64_t ACanal, String& ANomCanal) override;
  int32_t FermerCanal(uint64_t ACanal) override;
  bool EstServeur() override { return true; }
  void ReconnaitreCanal(uint64_t ACanal) override;
  uint32_t CanauxAFermer(std::vector<uint64_t>& ACanaux) override;

private:
  void RendrePlaces();
  // The channel's place given back; false when it held none.
  bool RendrePlace(uint64_t ACanal);

  TypeAdresseSocket FAdresse;
  TRef<IFiltreSockets> FFiltre;
  int32_t FNbMaxConnexionsEnAttente;
  uint64_t FSocketServeur = CANAL_INVALIDE;
  // The channels holding a place in the allowance, with their clients
  // (CleClientAdresseSocket), and how many each client holds.
  std::map<uint64_t, TBytes> FPlaces;
  std::map<TBytes, uint32_t> FParClient;
  // Those that have not spoken yet.
  TInconnusEcoute FInconnus;
  // The strangers that gave their places, for the sequencer to close.
  std::vector<uint64_t> FCedes;
};

class TConnecteurServeurSockets : public TConnecteurServiceCommunicationDe<IConnecteurSockets> {
  QL_CLASSE(TConnecteurServeurSockets, TObjetInterfacable)
public:
  // AFiltre may be nil: every peer is kept.  AVersionProtocole is 17 for
  // remote administration.  ATls: the server's TLS identification, every
  // accepted channel then carried by TLS; nil for plain channels.
  TConnecteurServeurSockets(IAttente* AAttente, IFiltreSockets* AFiltre, const TypeAdresseSocket& AAdresse,
                            IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs, int32_t AVersionProtocole,
                            IInfoIdentificationTLS* ATls = nullptr);

  TypeAdresseSocket GetAdresse() override { return FAdresse; }
  // A new endpoint and service on the address (the old service is
  // deactivated first); a family of 0 leaves the connector without service.
  void SetAdresse(const TypeAdresseSocket& AAdresse) override;

private:
  TRef<IAttente> FAttente;
  TRef<IFiltreSockets> FFiltre;
  TypeAdresseSocket FAdresse;
  TRef<IInfoIdentificationTLS> FTls;
};

} // namespace Quorlin
