/*
 * Opens one outgoing TCP connection through the completion port, puts it under TLS when an
 * identification was given, and describes it as JSON. OuvrirCanal starts the connection;
 * DecrireCanal needs the port kept by Initialiser, and secures the channel before it names it. The
 * connector wraps such an endpoint in a service and builds both anew at each change of address.
 */
#include "communication/PointDAttacheSockets.h"

#include "communication/ServiceCommunication.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/RefJsonObject.h"

#include <nlohmann/json.hpp>

namespace Quorlin {

TPointDAttacheSocket::TPointDAttacheSocket(IInfoIdentificationTLS* ATls) : FTls(ATls) {}

bool TPointDAttacheSocket::EstErreurFatale(int32_t ACode) { return EstErreurSocketFatale(ACode); }

bool TPointDAttacheSocket::SecuriserCanal(uint64_t ACanal) {
  if (!FTls) return true;
  if (!FPort) return false;
  try {
    // A non-zero code and an exception both become false, so DecrireCanal has a single failure to
    // handle.
    return FPort->Securiser(ACanal, FTls->NouvelleConnexion()) == 0;
  } catch (const Exception&) {
    return false;
  }
}

String DescriptionCanalTcp(const String& ARole, const TypeAdresseSocket& ALocale, const TypeAdresseSocket& ADistante,
                           uint64_t ACanal) {
  TObjetJson json;
  json["type"] = "tcp";
  json["role"] = U8(ARole);
  json["localaddress"] = U8(AdresseSocketVersChaine(ALocale));
  json["remoteaddress"] = U8(AdresseSocketVersChaine(ADistante));
  json["id"] = "CN_" + std::to_string(ACanal);
  return U(json.dump());
}

TPointDAttacheClientSocket::TPointDAttacheClientSocket(const TypeAdresseSocket& AAdresse, IInfoIdentificationTLS* ATls)
    : TPointDAttacheSocket(ATls), FAdresse(AAdresse) {
  FAdresseLocale.Famille = AAdresse.Famille;
}

int32_t TPointDAttacheClientSocket::Initialiser(TPortTerminaison& APortTerminaison) {
  TPointDAttacheCanauxPort::Initialiser(APortTerminaison);
  // Lets an endpoint that is initialised again open one new connection.
  FCanalOuvert = false;
  return 0;
}

int32_t TPointDAttacheClientSocket::OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes&,
                                               uint64_t& ACanal) {
  ACanal = CANAL_INVALIDE;
  // A later call returns 0 but leaves ACanal at CANAL_INVALIDE, so success alone does not mean
  // there is a channel. The flag is set before the attempt: a failed connection is not tried again
  // until Initialiser.
  if (FCanalOuvert) return 0;
  FCanalOuvert = true;
  // The system chooses the local address and port.
  return APortTerminaison.ConnecterTcp(FAdresse, AOperation, ACanal);
}

bool TPointDAttacheClientSocket::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  TypeAdresseSocket locale, distante;
  // The order counts: a channel whose addresses cannot be read is refused before any TLS is
  // started on it.
  if (!FPort || !FPort->AdressesCanal(ACanal, locale, distante) || !SecuriserCanal(ACanal)) return false;
  try {
    ANomCanal = DescriptionCanalTcp(u"client", locale, distante, ACanal);
  } catch (const Exception&) {
    return false;  // neither IPv4 nor IPv6
  }
  return true;
}



TConnecteurClientSocket::TConnecteurClientSocket(IAttente* AAttente, const TypeAdresseSocket& AAdresse,
                                                 IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                                 int32_t AVersionProtocole, IInfoIdentificationTLS* ATls)
    : TConnecteurServiceCommunicationDe(AFabriqueInvocateurs, AVersionProtocole), FAttente(AAttente), FTls(ATls) {
  // Must run after FAttente and FTls are initialised, since SetAdresse builds the endpoint and its
  // service from them.
  SetAdresse(AAdresse);
}

void TConnecteurClientSocket::SetAdresse(const TypeAdresseSocket& AAdresse) {
  FAdresse = AAdresse;
  if (FAdresse.Famille == FamilleNonSpecifiee) {
    DefinirService(nullptr);
    return;
  }
  TRef<IPointDAttacheCanauxCommunication> pointDAttache(Nouveau<TPointDAttacheClientSocket>(FAdresse, FTls.Get()));
  DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), FAttente.Get(), true).Get());
}

} // namespace Quorlin
