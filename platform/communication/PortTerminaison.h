// Completion port: one thread waits on it for the end of the asynchronous
// operations it started on its channels (local sockets standing for named
// pipes, TCP sockets), and other threads wake it with packets of their own.
//
// Every operation that returns ErreurOperationEnCours queues exactly one
// completion packet carrying the caller's key, later, on the owner thread
// (also when it ends at once, or is cancelled); any other result means that it
// did not start and no packet will come.  Channel handles are numbers given
// by the port, never reused while it lives.
//
// Codes are errno values; the few that callers decide on are named below.
#pragma once

#include "platform/reseau/Reseau.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

struct ssl_st;

namespace Quorlin {

using THandleCanal = uint64_t;
inline constexpr THandleCanal HANDLE_CANAL_INVALIDE = ~THandleCanal(0);

inline constexpr int32_t ErreurOperationEnCours = 115;        // EINPROGRESS
inline constexpr int32_t ErreurDonneesSupplementaires = 90;   // EMSGSIZE: the message goes on
inline constexpr int32_t ErreurTubeRompu = 32;                // EPIPE
inline constexpr int32_t ErreurNonConnecte = 107;             // ENOTCONN
inline constexpr int32_t ErreurOperationAnnulee = 125;        // ECANCELED
inline constexpr int32_t ErreurDelaiDepasse = 110;            // ETIMEDOUT
inline constexpr int32_t ErreurHandleInvalide = 9;            // EBADF
inline constexpr int32_t ErreurConnexionInterrompue = 103;    // ECONNABORTED
inline constexpr int32_t ErreurConnexionReinitialisee = 104;  // ECONNRESET
inline constexpr int32_t ErreurAdresseUtilisee = 98;          // EADDRINUSE
inline constexpr int32_t ErreurTropInstances = 16;            // EBUSY
inline constexpr int32_t ErreurAccesRefuse = 13;              // EACCES

// A channel put under TLS on the server side whose handshake is not over
// this long after Securiser is shut down, so that its operations end: a
// client that says nothing holds no connection.  Tests shorten it.
inline std::atomic<int64_t> DelaiPoigneeTlsServeurMs{20000};

// A TCP channel whose sent bytes stay unacknowledged this long is closed
// (its operations end with ErreurDelaiDepasse): the peer is gone, or the
// way to it.  The communication layer sends something on an idle link every
// 30 s, so a link cut without a reset is known lost within 30 s of silence
// plus this, instead of after the system's quarter of an hour of
// retransmissions.  Tests may change it before a channel is made.
inline std::atomic<uint32_t> DelaiAccuseReceptionTcpMs{20000};

struct TPaquetCompletion {
  void* Cle = nullptr;
  int32_t Code = 0;
  uint32_t NbOctets = 0;
};

// Byte stream, or messages whose boundaries are kept.
enum class TypeCanalLocal : uint8_t { clFlux, clMessages };

class TPortTerminaison {
public:
  TPortTerminaison();
  // Closes every channel still open; no packet is delivered any more.
  ~TPortTerminaison();
  TPortTerminaison(const TPortTerminaison&) = delete;
  TPortTerminaison& operator=(const TPortTerminaison&) = delete;

  // Any thread: queues a packet of one's own.
  void Signaler(void* ACle, int32_t ACode = 0, uint32_t ANbOctets = 0);
  // Owner thread: the next packet, waiting at most ADelaiMs (negative: no
  // limit).  False when nothing came in time.
  bool AttendreCompletion(int64_t ADelaiMs, TPaquetCompletion& APaquet);
  // Owner thread: the next packet already there, looking at the channels
  // at most once while ADejaVu is false (it is then set): what became ready
  // since stays for the next wait.
  bool CompletionPrete(TPaquetCompletion& APaquet, bool& ADejaVu);
  // The thread that runs the owner's turns (the owner, or one in its place):
  // one wait of at most ADelaiMs (negative: no limit) on the channels and the
  // packets of other threads, woken also when ASignal is written (an eventfd
  // of the caller's, watched from then on, never read here); what the wait
  // brought is then taken by CompletionPrete with ADejaVu already set.  True
  // when ASignal was written.  The same eventfd stays open as long as the
  // port is given it.
  bool AttendreAvecSignal(int ASignal, int64_t ADelaiMs);
  // Owner thread: a packet with ACle once ADelaiMs have passed (code 0), or
  // with ErreurOperationAnnulee when AnnulerDelai comes first.  One delay
  // per key at a time.
  int32_t Differer(void* ACle, uint32_t ADelaiMs);
  void AnnulerDelai(void* ACle);

  // The descriptor that turns readable when the owner thread has something to
  // take (a channel ready, a packet of another thread).  A thread that takes
  // the owner's place, while the owner does not run, may sleep on it.
  int Descripteur() const;
  // Owner thread: work that needs the owner to run even when nothing turns
  // the descriptor readable (delays, packets and steps already queued, a
  // write or connection waiting for the socket, a server's TLS handshake).
  bool TravailEnAttente() const;

  // Reads what is there, up to ATaille bytes (a stream's end completes with 0
  // bytes).  On a message channel a message longer than the buffer completes
  // with ErreurDonneesSupplementaires and a full buffer; the next read goes on
  // with the rest of it.  One read at a time per channel.
  int32_t Lire(THandleCanal ACanal, uint8_t* ATampon, uint32_t ATaille, void* ACle);
  // Writes all the bytes (one message on a message channel); writes of one
  // channel leave in the order they were asked.  The bytes stay the caller's
  // and must live until the completion.
  int32_t Ecrire(THandleCanal ACanal, const uint8_t* AOctets, uint32_t ATaille, void* ACle);
  // Any thread: writes at once what the channel takes without waiting, when
  // no write of the owner thread is waiting on it and it is not being
  // cancelled or closed.  Answers the number of bytes written (a message
  // channel takes a whole message or nothing); the rest, if any, is for
  // Ecrire, and no packet comes for what was written here.
  uint32_t EcrireImmediat(THandleCanal ACanal, const uint8_t* AOctets, uint32_t ATaille);
  // Every pending operation of the channel completes with ErreurOperationAnnulee.
  int32_t Annuler(THandleCanal ACanal);
  // Cancels, then closes.  A listening channel also removes its socket file.
  int32_t Fermer(THandleCanal ACanal);

  // Listens on a local socket file.  A file left by a process that is gone is
  // replaced; a live owner gives ErreurAdresseUtilisee.  The file gets
  // AModeFichier once bound.
  int32_t EcouterLocal(const std::string& AChemin, TypeCanalLocal AType, uint32_t AModeFichier,
                       THandleCanal& AEcoute);
  int32_t EcouterTcp(const TypeAdresseSocket& AAdresse, int32_t ANbMaxConnexionsEnAttente, THandleCanal& AEcoute);
  // A new channel, given back at once, that the next connection accepted on
  // AEcoute fills; the packet comes when it has one.
  int32_t Accepter(THandleCanal AEcoute, void* ACle, THandleCanal& ACanal);
  // Connects at once (a local connection does not wait).
  int32_t ConnecterLocal(const std::string& AChemin, TypeCanalLocal AType, THandleCanal& ACanal);
  // Starts connecting; the packet comes with the outcome.
  int32_t ConnecterTcp(const TypeAdresseSocket& AAdresse, void* ACle, THandleCanal& ACanal);

  // From now on the channel's reads and writes go through TLS on AConnexion
  // (a connection object already in its client or server state), which the
  // port owns from then on; the handshake runs within the first read or
  // write, and immediate writes wait for its end (a server's within
  // DelaiPoigneeTlsServeurMs).  Before any read or write of the channel only.
  int32_t Securiser(THandleCanal ACanal, ssl_st* AConnexion);

  // Takes over a connected local socket (one end of a socket pair).
  int32_t Adopter(int AFd, TypeCanalLocal AType, THandleCanal& ACanal);

  // The user id of the process at the other end (local channels).
  bool UidPair(THandleCanal ACanal, uint32_t& AUid);
  bool AdressesCanal(THandleCanal ACanal, TypeAdresseSocket& ALocale, TypeAdresseSocket& ADistante);
  bool EstOuvert(THandleCanal ACanal) const;

private:
  struct TEtat;
  std::unique_ptr<TEtat> F;
};

} // namespace Quorlin
