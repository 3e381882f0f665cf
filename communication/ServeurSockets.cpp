/*
 * Accepts TCP connections under three limits: the filter, a maximum per client address and the
 * process's allowance of places. DecrireCanal takes the place of a new channel, and FermerCanal,
 * RendrePlaces or a cession to a newcomer gives it back. FPlaces, FParClient and FInconnus
 * describe the same channels from three sides and have to change together, which is why returns go
 * through RendrePlace. CanauxAFermer hands over the channels that ceded their place or stayed
 * silent too long. The connector builds a fresh endpoint and service whenever its address is set.
 */
#include "communication/ServeurSockets.h"

#include "communication/ServiceCommunication.h"
#include "communication/UtilitairesWinsock.h"
#include "foundation/OptionsLibrairies.h"
#include "foundation/Temps.h"
#include "platform/systeme/Descripteurs.h"

#include <algorithm>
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

bool TPointDAttacheServeurSockets::RendrePlace(uint64_t ACanal) {
  const auto place = FPlaces.find(ACanal);
  if (place == FPlaces.end()) return false;
  // The client key lives in the FPlaces entry, so the count is lowered before that entry is
  // erased. A client with two channels goes from 2 to 1 and stays; at 0 its entry goes, which
  // keeps FParClient no larger than the set of connected clients.
  const auto client = FParClient.find(place->second);
  if (client != FParClient.end() && --client->second == 0) FParClient.erase(client);
  FPlaces.erase(place);
  // Retirer tells whether the channel was still a stranger, so that the allowance is credited on
  // the right side.
  RendrePlaceConnexionReseau(FInconnus.Retirer(ACanal));
  return true;
}

void TPointDAttacheServeurSockets::RendrePlaces() {
  while (!FPlaces.empty()) RendrePlace(FPlaces.begin()->first);
  FCedes.clear();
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
  TBytes client = CleClientAdresseSocket(NormaliserAdresseSocket(distante));
  // With a limit of 8, a client that holds 7 channels goes on and one that holds 8 is refused.
  if (const auto n = FParClient.find(client);
      n != FParClient.end() && n->second >= OptionsLibrairies.reseau.NbMaxConnexionsParAdresse)
    return false;
  // Beyond the allowance the descriptors left are the process's own.
  const bool place = PrendrePlaceInconnu(FInconnus, client, [this](uint64_t ACede) {
    RendrePlace(ACede);
    FCedes.push_back(ACede);
    return true;
  });
  if (!place) return false;
  // Counted only now, because the lambda above may have lowered or erased entries of FParClient.
  // From here the channel owns its place, and FermerCanal gives it back even if a step below
  // refuses the peer.
  ++FParClient[client];
  FPlaces.emplace(ACanal, client);
  FInconnus.Ajouter(ACanal, std::move(client), TickCountMs());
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
  // A channel that ceded its place holds none any more: RendrePlace finds nothing and the counts
  // stay right.
  RendrePlace(ACanal);
  return TPointDAttacheSocket::FermerCanal(ACanal);
}

void TPointDAttacheServeurSockets::ReconnaitreCanal(uint64_t ACanal) {
  // Retirer succeeds once per channel, so later messages do not move the place a second time. The
  // channel stays in FPlaces, still counted for its client.
  if (!FInconnus.Vide() && FInconnus.Retirer(ACanal)) ReconnaitrePlaceReseau();
}

// Replaces the content of ACanaux and returns the delay in ms before the next look, 0 when no
// stranger is left to watch.
uint32_t TPointDAttacheServeurSockets::CanauxAFermer(std::vector<uint64_t>& ACanaux) {
  ACanaux = std::move(FCedes);
  FCedes.clear();
  if (FInconnus.Vide()) return 0;
  const uint32_t delai =
      DelaiInconnusReseau(OptionsLibrairies.reseau.DelaiEchangeHote, OptionsLibrairies.reseau.DelaiEchangeHoteSousCharge);
  for (uint64_t canal : FInconnus.VenusAvant(TickCountMs() - int64_t(delai))) ACanaux.push_back(canal);
  // A few looks per delay are enough.
  return static_cast<uint32_t>(std::clamp<uint32_t>(delai / 4, 10, 1000));
}

TConnecteurServeurSockets::TConnecteurServeurSockets(IAttente* AAttente, IFiltreSockets* AFiltre,
                                                     const TypeAdresseSocket& AAdresse,
                                                     IFabriqueInvocateursInterlocuteurs* AFabriqueInvocateurs,
                                                     int32_t AVersionProtocole, IInfoIdentificationTLS* ATls)
    : TConnecteurServiceCommunicationDe(AFabriqueInvocateurs, AVersionProtocole), FAttente(AAttente),
      FFiltre(AFiltre), FTls(ATls) {
  // Comes after the member initialisers, since SetAdresse passes FFiltre, FTls and FAttente to the
  // new service.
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
