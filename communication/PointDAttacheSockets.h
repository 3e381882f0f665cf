// TCP endpoints of the communication services and the console's client
// connector.  Every message on a TCP channel is framed.
#pragma once

#include "communication/ConnecteurServiceCommunication.h"
#include "communication/PointDAttacheCanauxPort.h"
#include "platform/reseau/Reseau.h"
#include "security/ContexteSecuriteTLS.h"

namespace Quorlin {

// A connector whose endpoint is reached at a socket address.
struct IConnecteurSockets : IConnecteurServiceCommunication {
  QL_INTERFACE(IConnecteurSockets, IConnecteurServiceCommunication, "{6E4D8409-EA81-4706-8AFD-424C8D1A40E8}")
  virtual TypeAdresseSocket GetAdresse() = 0;
  virtual void SetAdresse(const TypeAdresseSocket& AAdresse) = 0;
};

// What the TCP endpoints share: idle channels are checked, every message is
// framed, and an aborted or reset connection is not fatal.  With a TLS
// identification every channel is carried by TLS on its side; the frames run
// inside unchanged.
class TPointDAttacheSocket : public TPointDAttacheCanauxPort {
  QL_CLASSE(TPointDAttacheSocket, TPointDAttacheCanauxPort)
public:
  explicit TPointDAttacheSocket(IInfoIdentificationTLS* ATls = nullptr);
  bool AvecReveilSurInactivite() override { return true; }
  bool EstModeMessage() override { return false; }
  bool EstErreurFatale(int32_t ACode) override;

protected:
  // False when the channel could not be put under TLS.
  bool SecuriserCanal(uint64_t ACanal);

private:
  TRef<IInfoIdentificationTLS> FTls;
};

// One connection to a peer per opening of the endpoint; the connect time-out
// is the system's.
class TPointDAttacheClientSocket : public TPointDAttacheSocket {
  QL_CLASSE(TPointDAttacheClientSocket, TPointDAttacheSocket)
public:
  explicit TPointDAttacheClientSocket(const TypeAdresseSocket& AAdresse, IInfoIdentificationTLS* ATls = nullptr);

  int32_t Initialiser(TPortTerminaison& APortTerminaison) override;
  int32_t OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes& ATampon,
                      uint64_t& ACanal) override;
  bool DecrireCanal(uint64_t ACanal, String& ANomCanal) override;

private:
  TypeAdresseSocket FAdresse;
  TypeAdresseSocket FAdresseLocale;  // same family, unspecified address and port 0
  bool FCanalOuvert = false;
};

// {"type":"tcp","role":…,"localaddress":…,"remoteaddress":…,"id":"CN_…"}.
String DescriptionCanalTcp(const String& ARole, const TypeAdresseSocket& ALocale, const TypeAdresseSocket& ADistante,
                           uint64_t ACanal);

class TConnecteurClientSocket : public TConnecteurServiceCommunicationDe<IConnecteurSockets> {
  QL_CLASSE(TConnecteurClientSocket, TObjetInterfacable)
public:
  // ATls: the client's TLS identification (its checks of the server), nil
  // for a plain channel.
  TConnecteurClientSocket(IAttente* AAttente, const TypeAdresseSocket& AAdresse,
                          IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs, int32_t AVersionProtocole,
                          IInfoIdentificationTLS* ATls = nullptr);

  TypeAdresseSocket GetAdresse() override { return FAdresse; }
  // A family of 0 leaves the connector without service (disconnected).
  void SetAdresse(const TypeAdresseSocket& AAdresse) override;

private:
  TRef<IAttente> FAttente;
  TypeAdresseSocket FAdresse;
  TRef<IInfoIdentificationTLS> FTls;
};

} // namespace Quorlin
