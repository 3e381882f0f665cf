#include "communication/ServeurSockets.h"

#include "communication/ServiceCommunication.h"
#include "communication/UtilitairesWinsock.h"
#include "platform/systeme/Descripteurs.h"

#include <limits>

namespace Quorlin {

TPointDAttacheServeurSockets::TPointDAttacheServeurSockets(const TypeAdresseSocket& AAdresse, IFiltreSockets* AFiltre,
                                                           int32_t ANbMaxConnexionsEnAttente,
                                                           IInfoIdentificationTLS* ATls)
    : TPointDAttacheSocket(ATls), FAdresse(AAdresse), FFiltre(AFiltre), FNbMaxConnexionsEnAttente(ANbMaxConnexionsEnAttente) {
  InitialiserWinsock();
}

int32_t TPointDAttacheServeurSockets::Initialiser(TPortTerminaison& APortTerminaison) {
  TPointDAttacheCanauxPort::Initialiser(APortTerminaison);
  FSocketServeur = CANAL_INVALIDE;
  return APortTerminaison.EcouterTcp(FAdresse, FNbMaxConnexionsEnAttente, FSocketServeur);
}

TPointDAttacheServeurSockets::~TPointDAttacheServeurSockets() { RendrePlaces(); }

void TPointDAttacheServeurSockets::RendrePlaces() {
  for (size_t n = FPlaces.size(); n > 0; --n) RendrePlaceConnexionReseau();
  FPlaces.clear();
}

int32_t TPointDAttacheServeurSockets::Finaliser() {
  // The port closes what is left of the channels with itself.
  RendrePlaces();
  int32_t resultat = 0;
  if (FSocketServeur != CANAL_INVALIDE && FPort) resultat = FPort->Fermer(FSocketServeur);
  FSocketServeur = CANAL_INVALIDE;
  return resultat;
}

int32_t TPointDAttacheServeurSockets::OuvrirCanal(TPortTerminaison& APortTerminaison, void* AOperation, TBytes&,
                                                 uint64_t& ACanal) {
  ACanal = CANAL_INVALIDE;
  return APortTerminaison.Accepter(FSocketServeur, AOperation, ACanal);
}

bool TPointDAttacheServeurSockets::DecrireCanal(uint64_t ACanal, String& ANomCanal) {
  TypeAdresseSocket locale, distante;
  if (!FPort || !FPort->AdressesCanal(ACanal, locale, distante)) return false;
  if (FFiltre && !FFiltre->Accepter(distante)) return false;
  // Beyond the allowance the descriptors left are the process's own.
  if (!PrendrePlaceConnexionReseau()) return false;
  FPlaces.insert(ACanal);
  // A refused peer never reaches the handshake.
  if (!SecuriserCanal(ACanal)) return false;
  try {
    ANomCanal = DescriptionCanalTcp(u"server", locale, distante, ACanal);
  } catch (const Exception&) {
    return false;  // neither IPv4 nor IPv6
  }
  return true;
}

int32_t TPointDAttacheServeurSockets::FermerCanal(uint64_t ACanal) {
  if (FPlaces.erase(ACanal)) RendrePlaceConnexionReseau();
  return TPointDAttacheSocket::FermerCanal(ACanal);
}

TConnecteurServeurSockets::TConnecteurServeurSockets(IAttente* AAttente, IFiltreSockets* AFiltre,
                                                     const TypeAdresseSocket& AAdresse,
                                                     IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                                     int32_t AVersionProtocole, IInfoIdentificationTLS* ATls)
    : TConnecteurServiceCommunicationDe(AFabriqueInvocateurs, AVersionProtocole), FAttente(AAttente),
      FFiltre(AFiltre), FTls(ATls) {
  SetAdresse(AAdresse);
}

void TConnecteurServeurSockets::SetAdresse(const TypeAdresseSocket& AAdresse) {
  FAdresse = AAdresse;
  if (FAdresse.Famille == FamilleNonSpecifiee) {
    DefinirService(nullptr);
    return;
  }
  // The system's largest backlog.
  TRef<IPointDAttacheCanauxCommunication> pointDAttache(Nouveau<TPointDAttacheServeurSockets>(
      FAdresse, FFiltre.Get(), std::numeric_limits<int32_t>::max(), FTls.Get()));
  DefinirService(CreerServiceCommPointDAttache(pointDAttache.Get(), FAttente.Get(), true).Get());
}

} // namespace Quorlin
