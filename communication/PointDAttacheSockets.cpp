#include "communication/PointDAttacheSockets.h"

#include "communication/ServiceCommunication.h"
#include "foundation/RefJsonObject.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <nlohmann/json.hpp>

namespace Quorlin {

namespace {

// "a.b.c.d:port", "[x:y::z]:port"; the address alone for port 0.
std::string TexteAdresse(const sockaddr_storage& AAdresse) {
  char texte[INET6_ADDRSTRLEN] = {};
  uint16_t port = 0;
  if (AAdresse.ss_family == AF_INET) {
    const auto& a = reinterpret_cast<const sockaddr_in&>(AAdresse);
    inet_ntop(AF_INET, &a.sin_addr, texte, sizeof(texte));
    port = ntohs(a.sin_port);
    return port ? std::string(texte) + ":" + std::to_string(port) : std::string(texte);
  }
  if (AAdresse.ss_family == AF_INET6) {
    const auto& a = reinterpret_cast<const sockaddr_in6&>(AAdresse);
    inet_ntop(AF_INET6, &a.sin6_addr, texte, sizeof(texte));
    port = ntohs(a.sin6_port);
    return port ? "[" + std::string(texte) + "]:" + std::to_string(port) : std::string(texte);
  }
  return {};
}

} // namespace

String DescriptionCanalTcp(const String& ARole, const sockaddr_storage& ALocale, const sockaddr_storage& ADistante,
                           uint64_t ACanal) {
  TObjetJson json;
  json["type"] = "tcp";
  json["role"] = U8(ARole);
  json["localaddress"] = TexteAdresse(ALocale);
  json["remoteaddress"] = TexteAdresse(ADistante);
  json["id"] = "CN_" + std::to_string(ACanal);
  return U(json.dump());
}

TPointDAttacheClientSocket::TPointDAttacheClientSocket(const sockaddr_storage& AAdresse) : FAdresse(AAdresse) {
  std::memset(&FAdresseLocale, 0, sizeof(FAdresseLocale));
  FAdresseLocale.ss_family = AAdresse.ss_family;
}

int32_t TPointDAttacheClientSocket::Initialiser(TPortTerminaison& APortTerminaison) {
  FPort = &APortTerminaison;
  FCanalOuvert = false;
  return 0;
}

int32_t TPointDAttacheClientSocket::OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes&,
                                               uint64_t& ACanal) {
  ACanal = CANAL_INVALIDE;
  if (FCanalOuvert) return 0;
  FCanalOuvert = true;
  // The system chooses the local address and port.
  return APortTerminaison.ConnecterTcp(FAdresse, AOperation, ACanal);
}

bool TPointDAttacheClientSocket::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  sockaddr_storage locale, distante;
  if (!FPort || !FPort->AdressesCanal(ACanal, locale, distante)) return false;
  ANomCanal = DescriptionCanalTcp(u"client", locale, distante, ACanal);
  return true;
}

int32_t TPointDAttacheClientSocket::FermerCanal(uint64_t ACanal) {
  if (ACanal == CANAL_INVALIDE || !FPort) return 0;
  return FPort->Fermer(ACanal);
}

bool TPointDAttacheClientSocket::EstErreurFatale(int32_t ACode) {
  return ACode != ErreurConnexionInterrompue && ACode != ErreurConnexionReinitialisee;
}

TConnecteurClientSocket::TConnecteurClientSocket(IAttente* AAttente, const sockaddr_storage& AAdresse,
                                                 IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                                 int32_t AVersionProtocole)
    : TConnecteurServiceCommunicationDe(AFabriqueInvocateurs, AVersionProtocole), FAttente(AAttente) {
  std::memset(&FAdresse, 0, sizeof(FAdresse));
  SetAdresse(AAdresse);
}

void TConnecteurClientSocket::SetAdresse(const sockaddr_storage& AAdresse) {
  FAdresse = AAdresse;
  if (FAdresse.ss_family == 0) {
    DefinirService(nullptr);
    return;
  }
  TRef<IPointDAttacheCanauxCommunication> pointDAttache(Nouveau<TPointDAttacheClientSocket>(FAdresse));
  DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), FAttente.Get(), true).Get());
}

} // namespace Quorlin
