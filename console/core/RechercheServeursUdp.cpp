/*
 * Finds servers by UDP: sends a presence request, collects the answers and keeps one row per
 * sender until it expires. Ouvrir must succeed before anything is sent or read; the caller then
 * repeats DemanderPresence and calls Recevoir when datagrams wait. Recevoir hands well-framed
 * datagrams to TraiterReponse, which decodes them and adds or renews rows, while Purger drops the
 * stale ones. The index of the last destination links both directions: it decides the next address
 * and whether an answer ends the group's silence.
 */
#include "console/core/RechercheServeursUdp.h"

#include "foundation/Temps.h"
#include "platform/reseau/ServeurDatagrammes.h"
#include "platform/rtl/ErreurSysteme.h"
#include "platform/rtl/Exception.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace Quorlin {

namespace {

// The message texts pick these arguments by index: 0 the code, 1 its explanation, 2 the name of
// the call. Changing their order here would break the texts.
[[noreturn]] void EchecRecherche(const TChaineRessource& AMessage, const char16_t* AAppel, int ACode) {
  throw Exception(Format(Res(AMessage), {int32_t(ACode), TexteErreurReseauRecherche(ACode), String(AAppel)}));
}

// Compares raw bytes, so the sender's port counts too, and both structures must have been zeroed
// before being filled.
bool MemeAdresse(const TypeAdresseSocket& A, const TypeAdresseSocket& B) {
  return std::memcmp(&A, &B, sizeof(TypeAdresseSocket)) == 0;
}

// One of this machine's addresses; a loopback address is not counted.
bool EstAdresseDeCetteMachine(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille != AF_INET || EstAdresseBouclage(AAdresse)) return false;
  const auto& ipv4 = reinterpret_cast<const TypeAdresseSocketIPv4&>(AAdresse);
  // The interfaces are listed again for each answer, so an address gained or lost while searching
  // is taken into account. The size test leaves out addresses that aren't IPv4.
  for (const TypeInterfaceReseau& interface : InterfacesReseau())
    for (const TBytes& adresse : interface.Adresses)
      if (adresse.size() == 4 && std::memcmp(adresse.data(), ipv4.Adresse, 4) == 0) return true;
  return false;
}

} // namespace

String TexteErreurReseauRecherche(int ACode) {
  switch (ACode) {
  case ENETUNREACH:
  case EHOSTUNREACH:
    return Res(Fiche_RechercheServeurParUDP_RS_ReseauInjoignable);
  case ENETDOWN:
  case EADDRNOTAVAIL:
    return Res(Fiche_RechercheServeurParUDP_RS_ReseauAbsent);
  case EACCES:
  case EPERM:
    return Res(Fiche_RechercheServeurParUDP_RS_EnvoiRefuse);
  default:
    return TexteErreurSysteme(ACode);
  }
}

TRechercheServeursUdp::TRechercheServeursUdp(std::vector<TypeAdresseSocket> ADestinations, TBytes ADemande,
                                             TypeCompatibilite ACompatibilite, TypeHorloge AHorloge)
    : FDestinations(std::move(ADestinations)), FDemande(std::move(ADemande)),
      FCompatibilite(std::move(ACompatibilite)), FHorloge(AHorloge ? std::move(AHorloge) : TypeHorloge(&TickCountMs)) {}

TRechercheServeursUdp::~TRechercheServeursUdp() { Fermer(); }

void TRechercheServeursUdp::Ouvrir() {
  // Reopening first closes the former socket, so its descriptor isn't leaked.
  Fermer();
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_UDP);
  if (s < 0) EchecRecherche(Fiche_RechercheServeurParUDP_RS_EchecInitialisation_DSS, u"socket", errno);
  const int oui = 1;
  if (::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &oui, sizeof(oui)) != 0) {
    // Saved before close, which may overwrite errno.
    const int code = errno;
    ::close(s);
    EchecRecherche(Fiche_RechercheServeurParUDP_RS_EchecInitialisation_DSS, u"setsockopt", code);
  }
  // The port stays 0 from the zeroed structure, so the system picks a free one; PortLocal reads
  // back which.
  sockaddr_in locale{};
  locale.sin_family = AF_INET;
  locale.sin_addr.s_addr = htonl(INADDR_ANY);
  if (::bind(s, reinterpret_cast<const sockaddr*>(&locale), sizeof(locale)) != 0) {
    const int code = errno;
    ::close(s);
    EchecRecherche(Fiche_RechercheServeurParUDP_RS_EchecInitialisation_DSS, u"bind", code);
  }
  // Set only once every call has succeeded: after a failure FSocket is still -1 and the other
  // methods treat the search as closed.
  FSocket = s;
  FSilenceMulticast = true;
  // The first request goes to the group.
  FDerniereDestination = FDestinations.empty() ? 0 : FDestinations.size() - 1;
}

void TRechercheServeursUdp::Fermer() {
  if (FSocket >= 0) ::close(FSocket);
  // Resetting to -1 makes a second call harmless, as when the destructor follows an explicit
  // Fermer.
  FSocket = -1;
}

uint16_t TRechercheServeursUdp::PortLocal() const {
  sockaddr_in locale{};
  socklen_t longueur = sizeof(locale);
  if (FSocket < 0 || ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&locale), &longueur) != 0) return 0;
  return ntohs(locale.sin_port);
}

void TRechercheServeursUdp::DemanderPresence() {
  if (FSocket < 0 || FDestinations.empty()) return;
  // The broadcast address only while the group is silent: the group, the
  // broadcast address, the group... until the group answers.
  FDerniereDestination = FDerniereDestination == 0 && FSilenceMulticast && FDestinations.size() > 1 ? 1 : 0;
  // The turn has already moved when the send fails and raises, so if the group can't be reached
  // the next call still tries the broadcast address while the silence lasts.
  Envoyer();
}

void TRechercheServeursUdp::Relancer(std::vector<TypeAdresseSocket> ADestinations) {
  FDestinations = std::move(ADestinations);
  // The old rows go even when the socket is closed or the new list is empty; in both cases nothing
  // is sent.
  FServeurs.clear();
  if (FSocket < 0 || FDestinations.empty()) return;
  FDerniereDestination = 0;
  Envoyer();
}

void TRechercheServeursUdp::Envoyer() {
  // Callers must have checked that the socket is open and that the index lies within the list.
  const TypeAdresseSocket& destination = FDestinations[FDerniereDestination];
  if (::sendto(FSocket, FDemande.data(), FDemande.size(), 0, reinterpret_cast<const sockaddr*>(&destination),
               socklen_t(LongueurAdresseSocket(destination.Famille))) < 0)
    EchecRecherche(Fiche_RechercheServeurParUDP_RS_EchecDemanderPresence_DSS, u"sendto", errno);
}

bool TRechercheServeursUdp::Recevoir() {
  if (FSocket < 0) return false;
  bool change = Purger();
  // One byte more than the largest answer tells a datagram too long.
  TBytes tampon(KTailleMaxReponseRechercheUdp + 1);
  for (;;) {
    // Zeroed for each datagram, so that bytes recvfrom doesn't write are equal when MemeAdresse
    // compares two senders.
    TypeAdresseSocket emetteur{};
    socklen_t longueur = sizeof(emetteur);
    const ssize_t lus = ::recvfrom(FSocket, tampon.data(), tampon.size(), MSG_TRUNC,
                                   reinterpret_cast<sockaddr*>(&emetteur), &longueur);
    // The socket doesn't block, so an empty queue ends the loop with an error code. Any other
    // receive error ends it the same way, without raising.
    if (lus < 0) break;
    // MSG_TRUNC gives the whole length: a longer datagram is set aside.
    if (size_t(lus) > KTailleMaxReponseRechercheUdp) continue;
    const TBytes charge = ExtraireContenuDatagrammeUDP(tampon.data(), size_t(lus));
    if (charge.empty()) continue;
    // An answer is credited to the last destination asked, as nothing in it tells which request it
    // replies to. A valid frame is enough, even if its description is then refused.
    if (FDerniereDestination == 0) FSilenceMulticast = false;
    // The call stands on the left of the "or" so that it runs for every datagram; the other way
    // round, a first change would skip the remaining answers.
    change = TraiterReponse(charge, emetteur) || change;
  }
  return change;
}

bool TRechercheServeursUdp::TraiterReponse(const TBytes& ACharge, const TypeAdresseSocket& AEmetteur) {
  TypeHoteSignaleUdp hote;
  if (!LireHoteSignaleUdp(ACharge, hote)) return false;
  TypeAffichageServeurUDP serveur;
  serveur.Adresse = AEmetteur;
  serveur.PortTCP = hote.PortTcp;
  serveur.AdresseLocale = EstAdresseDeCetteMachine(AEmetteur);
  serveur.Hote = hote.Hote;
  // A name the enumeration doesn't know gives a negative value; the row is then kept as unassigned
  // rather than dropped.
  const int64_t produit = InfoType<TypeProduitQuorlin>().ValeurDuNom(hote.GenreProduit);
  serveur.GenreProduit = produit < 0 ? TypeProduitQuorlin::PQL_NONASSIGNE : TypeProduitQuorlin(produit);
  serveur.NomBase = hote.NomFichier;
  std::vector<uint32_t> numeros;
  // Negative parts become 0, so 3, -1, 2 gives 3, 0, 2; a plain cast would turn -1 into
  // 4294967295.
  for (const int32_t n : hote.Version) numeros.push_back(uint32_t(std::max(n, 0)));
  serveur.Version = TypeVersion(std::move(numeros));
  serveur.StrVersion = hote.StrVersion;
  // Without a compatibility function, servers are shown as incompatible.
  serveur.VersionCompatible =
      FCompatibilite ? FCompatibilite(hote) : TypeCompatibiliteApplications::CA_VersionsIncompatibles;
  // An answer at 1000 ms keeps its row until 8000. With a request every 5000 ms, each answer
  // renews the row before it expires, but one missed round lets it lapse.
  serveur.TickcountMax = FHorloge() + KDureeVieServeurUdp;
  for (TypeAffichageServeurUDP& existant : FServeurs)
    if (MemeAdresse(existant.Adresse, AEmetteur)) {
      // The row is replaced whole but keeps its place in the list. True is returned even if
      // nothing visible changed, since the expiry did.
      existant = serveur;
      return true;
    }
  FServeurs.push_back(serveur);
  return true;
}

bool TRechercheServeursUdp::Purger() {
  const int64_t maintenant = FHorloge();
  const size_t avant = FServeurs.size();
  // The comparison is strict: a row whose limit is 8000 is still there at 8000 and goes at 8001.
  std::erase_if(FServeurs, [maintenant](const TypeAffichageServeurUDP& S) { return S.TickcountMax < maintenant; });
  return FServeurs.size() != avant;
}

} // namespace Quorlin
