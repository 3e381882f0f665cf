// The connections of a TCP server of the older transport: one record per
// logical connection, a client's own connection or a client behind a relay,
// in an in-memory record table with the five lookups the transport needs.
// The records never leave the process.
#pragma once

#include "database/tables/Xi.h"
#include "platform/reseau/Reseau.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Quorlin {

class TBufferDynamique;
class TCustomWinSocket;

// One logical connection on a server; numbered from 1, never reused while
// the server lives.
using TypeIdentConnexion = int32_t;

struct TypeClientIP {
  // The peer's address, IPv4-mapped addresses brought back to IPv4; for a
  // client behind a relay, the address the relay reported.
  TypeAdresseSocket Adresse;
  // nullptr for a client behind a relay, and for a direct client whose socket
  // went away before it was ready.
  TCustomWinSocket* SocketClient = nullptr;
  bool ConnexionPrete = false;
  // False for a client behind a relay.
  bool ConnexionDirecte = false;
  bool IdentConnexionTransmis = false;
  TypeIdentConnexion IdentConnexion = 0;
  // Its own identifier for a direct connection, its relay's otherwise.
  TypeIdentConnexion IdentConnexionParent = 0;
  // Its identifier on an upper server when this server forwards it; 0 otherwise.
  TypeIdentConnexion IdentConnexionServeur = 0;
  String NomCanal;
  // [0] emission, [1] reception, each holding one reference.  Unused for a
  // client behind a relay: its bytes travel on its relay's socket.
  std::array<TBufferDynamique*, 2> BuffersCommunication{};
  // The client said in its host document that it is a relay.
  bool DeclareRelais = false;
  // The client's host document was read: until then the peer is a stranger,
  // held to smaller frames and a deadline.
  bool HoteRecu = false;
  // When the socket was accepted (TickCountMs).
  int64_t InstantConnexion = 0;
};
QL_CHAMPS(TypeClientIP, ConnexionPrete, ConnexionDirecte, IdentConnexionTransmis, IdentConnexion,
          IdentConnexionParent, IdentConnexionServeur, NomCanal, DeclareRelais, HoteRecu, InstantConnexion)

// Lookups return the article number (0 when none) and copy the record.
class TXiClientConnecte : public TXi<TypeClientIP> {
  QL_CLASSE(TXiClientConnecte, TXi<TypeClientIP>)
public:
  TXiClientConnecte();

  uint32_t TrouverParIdent(TypeIdentConnexion AIdent, TypeClientIP& AClient) const;
  uint32_t TrouverParSocket(TCustomWinSocket* ASocket, TypeClientIP& AClient) const;
  uint32_t TrouverParIdentServeur(TypeIdentConnexion AIdentServeur, TypeClientIP& AClient) const;
  // The connections behind the relay AIdent (itself excluded), in identifier
  // order.
  std::vector<uint32_t> NumerosDerriereRelais(TypeIdentConnexion AIdent) const;
  uint32_t NombreDerriereRelais(TypeIdentConnexion AIdent) const;

  TIndexType<TypeClientIP> ParIdent;
  TIndexType<TypeClientIP> ParSocket;
  TIndexType<TypeClientIP> ParIdentServeur;
  TIndexType<TypeClientIP> ParParent;
  TIndexType<TypeClientIP> ParAdresse;

private:
  uint32_t Trouver(const TIndexType<TypeClientIP>& AIndex, const TypeClientIP& ACle, int32_t ANiveau,
                   TypeClientIP& AClient) const;
};

} // namespace Quorlin
