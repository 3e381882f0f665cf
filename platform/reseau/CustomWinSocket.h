// One connected socket of the older TCP transport, as its buffers read and
// write it.  The transport's socket objects derive from it.
#pragma once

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
};

} // namespace Quorlin
