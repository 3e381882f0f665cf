// The chained byte buffer of a TCP connection: what the socket received and
// is not yet cut into frames, or what it has not sent yet.  Received bytes
// stay in the blocks they arrived in until a frame takes them; a reader
// saves its position, takes the pieces of a frame, then either commits (the
// consumed blocks are freed) or restores (the buffer is as before, with
// whatever arrived meanwhile after it).
//
// Shared by reference count: the record of a connection holds one
// reference, every piece of work on the buffer one more, so that a
// disconnection handled meanwhile does not free it under that work.  Used
// on one thread.
#pragma once

#include <cstdint>

namespace Quorlin {

class TCustomWinSocket;

class TBufferDynamique {
public:
  // One reference.  The size is not used: blocks are as large as each read.
  explicit TBufferDynamique(int32_t ATailleBuffer = 0);
  TBufferDynamique(const TBufferDynamique&) = delete;
  TBufferDynamique& operator=(const TBufferDynamique&) = delete;

  void AddRef() { ++FRefCount; }
  // True when that was the last reference and the buffer is freed.
  bool ReleaseRef();

  void Sauver();
  // Back to the saved position, which is forgotten; nothing without one.
  void Restaurer();
  // Commits the reads since Sauver: the blocks read through are freed.
  void ReInitSauvegarde();
  // Frees every block; no saved position.
  void Clear();

  // Unread bytes.
  int64_t GetSize() const { return FTailleNonLue; }
  bool EstVide() const { return FPremier == nullptr; }
  // Appends a copy of the bytes as one block (nothing for 0).
  bool Put(const void* ABuf, int32_t ACount);
  // Copies the next ACount bytes and moves past them; false, and nothing
  // moves, when fewer are unread.
  bool Get(void* ABuf, int32_t ACount);

  // Appends what the socket holds as one block; false when it held nothing.
  // A failed read keeps nothing.
  bool LireSocket(TCustomWinSocket& ASocket);
  // Sends the unread bytes in pieces of at most 1024, keeping what the
  // socket does not take; stops at the first partial send.
  bool EcrireSocket(TCustomWinSocket& ASocket);

private:
  struct TBloc;
  ~TBufferDynamique();
  void AjouterBloc(TBloc* ABloc);
  void LibererJusquA(TBloc* ABloc);

  TBloc* FPremier = nullptr;       // block of the next byte to read
  TBloc* FSauvePremier = nullptr;  // saved read block
  TBloc* FDernier = nullptr;       // where new bytes go
  TBloc* FTete = nullptr;          // first block still held
  int32_t FSauveSrc = -1;          // saved offset; -1: no saved position
  int32_t FSrc = 0;                // offset in FPremier
  int64_t FTailleNonLue = 0;
  int64_t FSauveTailleNonLue = 0;
  int32_t FRefCount = 1;
};

} // namespace Quorlin
