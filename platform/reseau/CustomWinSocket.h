// One connected socket of the older TCP transport, as its buffers read and
// write it.  The sockets of the socket components (ComposantsSockets.h) derive
// from it.
#pragma once

#include "platform/reseau/Reseau.h"

#include <cstdint>

namespace Quorlin {

class TCustomWinSocket {
public:
  virtual ~TCustomWinSocket() = default;
  // Bytes that can be read at once.
  virtual int32_t ReceiveLength() = 0;
  // Bytes read into ABuf, at most ACount; -1 on failure.
  virtual int32_t ReceiveBuf(void* ABuf, int32_t ACount) = 0;
  // Bytes the socket took, at most ACount; -1 when it takes none now or
  // fails.
  virtual int32_t SendBuf(const void* ABuf, int32_t ACount) = 0;
  // Ends the connection: the disconnect event comes first, then the socket
  // is closed.  Nothing once closed.
  virtual void Close() {}

  // The system's socket, -1 when there is none.
  int SocketHandle() const { return FSocket; }
  bool Connected() const { return FConnecte; }
  // Both known once connected.
  const TypeAdresseSocket& LocalAddress() const { return FAdresseLocale; }
  const TypeAdresseSocket& RemoteAddress() const { return FAdresseDistante; }
  uint16_t LocalPort() const { return PortAdresseSocket(FAdresseLocale); }
  uint16_t RemotePort() const { return PortAdresseSocket(FAdresseDistante); }

protected:
  int FSocket = -1;
  bool FConnecte = false;
  TypeAdresseSocket FAdresseLocale;
  TypeAdresseSocket FAdresseDistante;
};

} // namespace Quorlin
