// Non-blocking TCP sockets whose events (connect, disconnect, read, write,
// error) run on the thread that owns them, the way the older transport
// expects them: a client socket, and a listening server socket with one
// socket object per accepted connection.
//
// Everything runs on that one thread, without locks: it calls
// TComposantsSockets::Traiter from its idle-time turn, which looks at every
// socket that waits for something and runs the events of those that are
// ready.  Readiness is level-triggered (a socket that still holds bytes asks
// again at the next turn), and a read event is asked again only once the
// handler read (as with the select-style notifications these sockets stand
// for).  While the thread sleeps, a watching thread waits on the same sockets
// and wakes it through the functions given to AjouterReveil (by default the
// event loop of the thread that made the first socket).
//
// A server's connection objects are freed after the turn that closed them,
// never under the handler that is still using them.
#pragma once

#include "platform/reseau/CustomWinSocket.h"
#include "platform/systeme/Descripteurs.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

enum class TypeErreurSocket : uint8_t { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept };

// The events a client socket asks for.
inline constexpr uint8_t NotificationLecture = 1;
inline constexpr uint8_t NotificationEcriture = 2;
inline constexpr uint8_t NotificationConnexion = 4;
inline constexpr uint8_t NotificationFermeture = 8;
inline constexpr uint8_t ToutesNotifications = 15;

using TEvenementSocket = std::function<void(TCustomWinSocket* ASocket)>;
// ACode: the system's error (an errno value); the handler may change it.
using TEvenementErreurSocket =
    std::function<void(TCustomWinSocket* ASocket, TypeErreurSocket AErreur, int32_t& ACode)>;

class TComposantsSockets {
public:
  // Runs the events of every socket that is ready; on the owning thread
  // only.  True when an event ran.  ARappelGaranti: the caller promises to
  // call it again before its thread sleeps whenever it answers true; the
  // watching thread then keeps still until a turn finds nothing to do.
  static bool Traiter(bool ARappelGaranti = false);
  // Called on the watching thread when a socket is ready: it must be
  // callable from any thread and copy nothing the owning thread counts.
  static uint64_t AjouterReveil(std::function<void()> AReveil);
  // Once it returns, the function is no longer called.
  static void RetirerReveil(uint64_t AIdentifiant);
};

class TSocketSurveille;
class TSocketConnexion;
class TEcouteServeur;

class TClientSocket {
public:
  TClientSocket();
  // Closes without events.
  ~TClientSocket();
  TClientSocket(const TClientSocket&) = delete;
  TClientSocket& operator=(const TClientSocket&) = delete;

  // Starts connecting (closing a previous connection first); the connect
  // event, or an error event eeConnect, follows.  0 or the system's error
  // when no connection could be started.
  int32_t Open(const TypeAdresseSocket& AAdresse);
  // Disconnects: the disconnect event comes when the socket was open.
  void Close();
  bool Active() const;
  TCustomWinSocket* Socket() const;
  // A set of the Notification… values; all of them at construction.
  void SetNotifications(uint8_t ANotifications);

  TEvenementSocket OnConnect;
  TEvenementSocket OnDisconnect;
  TEvenementSocket OnRead;
  TEvenementSocket OnWrite;
  TEvenementErreurSocket OnError;

private:
  friend class TSocketConnexion;
  std::unique_ptr<TSocketConnexion> FSocket;
};

class TServerSocket {
public:
  TServerSocket();
  // Closes the connections and the listening socket without events.
  ~TServerSocket();
  TServerSocket(const TServerSocket&) = delete;
  TServerSocket& operator=(const TServerSocket&) = delete;

  // Listens on the address (a dual-stack listener for the IPv6 "::").  0 or
  // the system's error.
  int32_t Open(const TypeAdresseSocket& AAdresse, int32_t ANbMaxConnexionsEnAttente);
  // Disconnects every connection (each with its event), then stops
  // listening.
  void Close();
  bool Active() const;
  // The listening socket, -1 when none.
  int SocketHandle() const;
  // The connections still open, in the order they were accepted.
  std::vector<TCustomWinSocket*> Connexions() const;

  // For an owner that knows when a peer has shown it is a client: each
  // connection then holds its place in the process's allowance as a
  // stranger's (Descripteurs.h) until Reconnaitre.  When the strangers'
  // share, or the allowance, is full, a newcomer takes the place of the
  // oldest stranger of the address that holds the most strangers, as long as
  // its own address holds fewer by two at least (strangers of one address
  // do not push each other out, a client of another address always gets
  // in); that stranger is closed with its disconnect event.
  void SetPlacesInconnues(bool AValeur) { FPlacesInconnues = AValeur; }
  // The connection showed it is a client.
  void Reconnaitre(TCustomWinSocket* AConnexion);

  TEvenementSocket OnClientConnect;
  TEvenementSocket OnClientDisconnect;
  TEvenementSocket OnClientRead;
  TEvenementSocket OnClientWrite;
  TEvenementErreurSocket OnClientError;

private:
  friend class TSocketConnexion;
  friend class TEcouteServeur;
  void Accepter();
  void Retirer(TSocketConnexion* AConnexion);
  // A place for a newcomer of that address; false when none is left.
  bool PlacePourNouvelle(const TypeAdresseSocket& AAdresse, bool& AVivant);

  std::unique_ptr<TEcouteServeur> FEcoute;
  std::vector<std::unique_ptr<TSocketConnexion>> FConnexions;
  bool FPlacesInconnues = false;
  // The strangers, under their connections' addresses.
  TInconnusEcoute FInconnus;
};

} // namespace Quorlin
