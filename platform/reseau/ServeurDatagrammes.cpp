#include "platform/reseau/ServeurDatagrammes.h"

#include "platform/rtl/ErreurSysteme.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/udp.hpp>
#include <boost/asio/ip/v6_only.hpp>
#include <boost/asio/post.hpp>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <string.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace asio = boost::asio;

namespace Quorlin {

static_assert(ErreurPortUtilise == EADDRINUSE);

namespace detail_serveur_datagrammes {

constexpr size_t KTailleTampon = 2048;
// Datagrams read per wake-up before the other socket gets its turn.
constexpr int KLecturesParReveil = 64;
// How long the interfaces' networks are trusted before they are listed again.
constexpr auto KFraicheurInterfaces = std::chrono::seconds(5);

struct TReseau {
  TBytes Adresse;
  TBytes Masque;
};

struct TInterfaceServie {
  String Nom;
  uint32_t Index = 0;
  bool Active = false;
  bool Multicast = false;
  bool AvecIPv4 = false;
  bool AvecIPv6 = false;
  std::vector<TReseau> Reseaux;
};

TBytes OctetsAdresse(const sockaddr* AAdresse) {
  if (!AAdresse) return {};
  if (AAdresse->sa_family == AF_INET) {
    const auto* o = reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in*>(AAdresse)->sin_addr);
    return TBytes(o, o + 4);
  }
  if (AAdresse->sa_family == AF_INET6) {
    const auto* o = reinterpret_cast<const uint8_t*>(&reinterpret_cast<const sockaddr_in6*>(AAdresse)->sin6_addr);
    return TBytes(o, o + 16);
  }
  return {};
}

std::vector<TInterfaceServie> ListerInterfacesServies() {
  std::vector<TInterfaceServie> liste;
  ifaddrs* premiere = nullptr;
  if (getifaddrs(&premiere) != 0) return liste;
  for (ifaddrs* e = premiere; e; e = e->ifa_next) {
    if (!e->ifa_name) continue;
    const String nom = Utf8VersChaine(e->ifa_name);
    TInterfaceServie* i = nullptr;
    for (TInterfaceServie& existante : liste)
      if (existante.Nom == nom) i = &existante;
    if (!i) {
      liste.emplace_back();
      i = &liste.back();
      i->Nom = nom;
      i->Index = if_nametoindex(e->ifa_name);
      i->Active = (e->ifa_flags & IFF_UP) != 0;
      i->Multicast = (e->ifa_flags & IFF_MULTICAST) != 0;
    }
    TBytes adresse = OctetsAdresse(e->ifa_addr);
    TBytes masque = OctetsAdresse(e->ifa_netmask);
    if (adresse.empty()) continue;
    (adresse.size() == 4 ? i->AvecIPv4 : i->AvecIPv6) = true;
    if (masque.size() == adresse.size()) i->Reseaux.push_back({std::move(adresse), std::move(masque)});
  }
  freeifaddrs(premiere);
  return liste;
}

bool EstDansReseau(const TBytes& AAdresse, const TReseau& AReseau) {
  if (AAdresse.size() != AReseau.Adresse.size()) return false;
  for (size_t i = 0; i < AAdresse.size(); ++i)
    if ((AAdresse[i] & AReseau.Masque[i]) != (AReseau.Adresse[i] & AReseau.Masque[i])) return false;
  return true;
}

bool EstBouclage(const TBytes& AAdresse) {
  if (AAdresse.size() == 4) return AAdresse[0] == 127;
  if (AAdresse.size() != 16) return false;
  for (size_t i = 0; i < 15; ++i)
    if (AAdresse[i] != 0) return false;
  return AAdresse[15] == 1;
}

bool EstLienLocalIPv6(const TBytes& AAdresse) {
  return AAdresse.size() == 16 && AAdresse[0] == 0xFE && (AAdresse[1] & 0xC0) == 0x80;
}

bool EstServie(const std::vector<String>& ANoms, const String& ANom) {
  if (ANoms.empty()) return true;
  for (const String& n : ANoms)
    if (n == ANom) return true;
  return false;
}

// Asio opens without close-on-exec, and a flag set after the opening leaves
// a moment when a program started by another thread inherits the socket:
// it is made here with the flag, then handed over.
void OuvrirSansHeritage(asio::ip::udp::socket& ASocket, const asio::ip::udp& AProtocole,
                        boost::system::error_code& AErreur) {
  const int fd = ::socket(AProtocole.family(), SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
  if (fd < 0) {
    AErreur = boost::system::error_code(errno, boost::system::system_category());
    return;
  }
  ASocket.assign(AProtocole, fd, AErreur);
  if (AErreur) ::close(fd);
}

} // namespace detail_serveur_datagrammes

namespace dsd = detail_serveur_datagrammes;

struct TServeurDatagrammesUdp::TEtat {
  TypeParamServeurDatagrammes Param;
  std::shared_ptr<const TBytes> Reponse;
  TypeFiltreDatagrammes Filtre;
  asio::io_context Io;
  std::unique_ptr<asio::ip::udp::socket> Socket4;
  std::unique_ptr<asio::ip::udp::socket> Socket6;
  uint16_t Port4 = 0;
  uint16_t Port6 = 0;
  std::thread Fil;
  std::atomic<bool> Demarre{false};
  // Owned by the server's thread from the start on.
  uint32_t EnvoisEnCours = 0;
  std::vector<dsd::TInterfaceServie> Interfaces;
  std::chrono::steady_clock::time_point DateInterfaces;
  uint8_t Tampon[dsd::KTailleTampon];

  int32_t Ouvrir(bool AIPv6, String& AAppel);
  void Fermer();
  void Armer(asio::ip::udp::socket& ASocket);
  void Lire(asio::ip::udp::socket& ASocket);
  const dsd::TInterfaceServie* InterfaceDIndex(uint32_t AIndex);
  void Repondre(asio::ip::udp::socket& ASocket, const sockaddr_storage& AAdresse, socklen_t ALongueur);
};

int32_t TServeurDatagrammesUdp::TEtat::Ouvrir(bool AIPv6, String& AAppel) {
  auto socket = std::make_unique<asio::ip::udp::socket>(Io);
  boost::system::error_code ec;
  auto echec = [&](const char16_t* AAppelEchoue) {
    AAppel = AAppelEchoue;
    return ec ? ec.value() : errno;
  };
  dsd::OuvrirSansHeritage(*socket, AIPv6 ? asio::ip::udp::v6() : asio::ip::udp::v4(), ec);
  if (ec) return echec(u"socket");
  const int fd = socket->native_handle();
  const int un = 1;
  if (AIPv6) {
    // The IPv4 socket serves IPv4: this one must not take its datagrams.
    socket->set_option(asio::ip::v6_only(true), ec);
    if (ec) return echec(u"setsockopt");
    if (setsockopt(fd, IPPROTO_IPV6, IPV6_RECVPKTINFO, &un, sizeof un) != 0) return echec(u"setsockopt");
  } else if (setsockopt(fd, IPPROTO_IP, IP_PKTINFO, &un, sizeof un) != 0) {
    return echec(u"setsockopt");
  }
  // No address reuse: a port another program holds must fail here.
  const asio::ip::udp::endpoint local(AIPv6 ? asio::ip::address(asio::ip::address_v6::any())
                                            : asio::ip::address(asio::ip::address_v4::any()),
                                      Param.Port);
  socket->bind(local, ec);
  if (ec) return echec(u"bind");
  const asio::ip::udp::endpoint lie = socket->local_endpoint(ec);
  if (ec) return echec(u"getsockname");
  (AIPv6 ? Port6 : Port4) = lie.port();

  if (AIPv6 || Param.JoindreGroupeIPv4) {
    Interfaces = dsd::ListerInterfacesServies();
    DateInterfaces = std::chrono::steady_clock::now();
    // Every interface that can carry the group; one that refuses is
    // skipped, but a group joined nowhere is a failure.
    int tentatives = 0, reussites = 0, derniere = 0;
    for (const dsd::TInterfaceServie& i : Interfaces) {
      if (!i.Active || !i.Multicast || !(AIPv6 ? i.AvecIPv6 : i.AvecIPv4) || !dsd::EstServie(Param.Interfaces, i.Nom))
        continue;
      ++tentatives;
      int r;
      if (AIPv6) {
        ipv6_mreq m{};
        std::memcpy(&m.ipv6mr_multiaddr, &reinterpret_cast<const sockaddr_in6*>(&Param.GroupeIPv6)->sin6_addr, 16);
        m.ipv6mr_interface = i.Index;
        r = setsockopt(fd, IPPROTO_IPV6, IPV6_ADD_MEMBERSHIP, &m, sizeof m);
      } else {
        ip_mreqn m{};
        m.imr_multiaddr = reinterpret_cast<const sockaddr_in*>(&Param.GroupeIPv4)->sin_addr;
        m.imr_ifindex = static_cast<int>(i.Index);
        r = setsockopt(fd, IPPROTO_IP, IP_ADD_MEMBERSHIP, &m, sizeof m);
      }
      if (r == 0) ++reussites;
      else derniere = errno;
    }
    if (tentatives > 0 && reussites == 0) {
      AAppel = u"setsockopt";
      return derniere;
    }
  }
  (AIPv6 ? Socket6 : Socket4) = std::move(socket);
  return 0;
}

void TServeurDatagrammesUdp::TEtat::Fermer() {
  boost::system::error_code ec;
  if (Socket4) Socket4->close(ec);
  if (Socket6) Socket6->close(ec);
}

void TServeurDatagrammesUdp::TEtat::Armer(asio::ip::udp::socket& ASocket) {
  ASocket.async_wait(asio::ip::udp::socket::wait_read, [this, &ASocket](const boost::system::error_code& AErreur) {
    if (AErreur || !ASocket.is_open()) return;
    Lire(ASocket);
    Armer(ASocket);
  });
}

const dsd::TInterfaceServie* TServeurDatagrammesUdp::TEtat::InterfaceDIndex(uint32_t AIndex) {
  auto chercher = [&]() -> const dsd::TInterfaceServie* {
    for (const dsd::TInterfaceServie& i : Interfaces)
      if (i.Index == AIndex) return &i;
    return nullptr;
  };
  const auto maintenant = std::chrono::steady_clock::now();
  const dsd::TInterfaceServie* trouvee = chercher();
  if (!trouvee || maintenant - DateInterfaces > dsd::KFraicheurInterfaces) {
    Interfaces = dsd::ListerInterfacesServies();
    DateInterfaces = maintenant;
    trouvee = chercher();
  }
  return trouvee;
}

void TServeurDatagrammesUdp::TEtat::Lire(asio::ip::udp::socket& ASocket) {
  const int fd = ASocket.native_handle();
  for (int n = 0; n < dsd::KLecturesParReveil; ++n) {
    sockaddr_storage source{};
    iovec morceau{Tampon, sizeof Tampon};
    alignas(cmsghdr) uint8_t controle[256];
    msghdr message{};
    message.msg_name = &source;
    message.msg_namelen = sizeof source;
    message.msg_iov = &morceau;
    message.msg_iovlen = 1;
    message.msg_control = controle;
    message.msg_controllen = sizeof controle;
    // MSG_TRUNC: the datagram's whole length even when the buffer cut it.
    const ssize_t taille = recvmsg(fd, &message, MSG_DONTWAIT | MSG_TRUNC);
    if (taille < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return;
      // A failed receive (an ICMP error of an earlier answer) loses nothing.
      continue;
    }
    uint32_t index = 0;
    for (cmsghdr* c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
      if (c->cmsg_level == IPPROTO_IP && c->cmsg_type == IP_PKTINFO) {
        in_pktinfo info;
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        index = static_cast<uint32_t>(info.ipi_ifindex);
      } else if (c->cmsg_level == IPPROTO_IPV6 && c->cmsg_type == IPV6_PKTINFO) {
        in6_pktinfo info;
        std::memcpy(&info, CMSG_DATA(c), sizeof info);
        index = info.ipi6_ifindex;
      }
    }
    TypeDatagrammeRecu recu;
    recu.Octets = Tampon;
    recu.Taille = static_cast<size_t>(taille);
    recu.TailleLue = std::min(recu.Taille, sizeof Tampon);
    std::memcpy(static_cast<void*>(&recu.Emetteur), &source, std::min(sizeof recu.Emetteur, sizeof source));
    const TBytes emetteur = dsd::OctetsAdresse(reinterpret_cast<const sockaddr*>(&source));
    if (const dsd::TInterfaceServie* i = index ? InterfaceDIndex(index) : nullptr) {
      recu.Interface = i->Nom;
      for (const dsd::TReseau& r : i->Reseaux)
        if (dsd::EstDansReseau(emetteur, r)) recu.SurLien = true;
      if (dsd::EstLienLocalIPv6(emetteur)) recu.SurLien = true;
    }
    if (dsd::EstBouclage(emetteur)) recu.SurLien = true;
    // A program of this machine writing from one of its own addresses: the
    // datagram comes in through the loopback interface.
    if (!recu.SurLien)
      for (const dsd::TInterfaceServie& i : Interfaces)
        for (const dsd::TReseau& r : i.Reseaux)
          if (r.Adresse == emetteur) recu.SurLien = true;
    if (!dsd::EstServie(Param.Interfaces, recu.Interface)) continue;
    bool repondre = false;
    try {
      repondre = Filtre && Filtre(recu);
    } catch (...) {
      // The owner's check failing is a refusal, never the end of the thread.
      repondre = false;
    }
    if (repondre) Repondre(ASocket, source, message.msg_namelen);
  }
}

void TServeurDatagrammesUdp::TEtat::Repondre(asio::ip::udp::socket& ASocket, const sockaddr_storage& AAdresse,
                                             socklen_t ALongueur) {
  if (EnvoisEnCours >= Param.EnvoisMax) return;
  asio::ip::udp::endpoint destination;
  if (ALongueur > destination.capacity()) return;
  std::memcpy(destination.data(), &AAdresse, ALongueur);
  destination.resize(ALongueur);
  ++EnvoisEnCours;
  ASocket.async_send_to(asio::buffer(*Reponse), destination,
                        [this, garde = Reponse](const boost::system::error_code&, size_t) { --EnvoisEnCours; });
}

TServeurDatagrammesUdp::TServeurDatagrammesUdp(const TypeParamServeurDatagrammes& AParam, TBytes AReponse,
                                               TypeFiltreDatagrammes AFiltre)
    : FEtat(std::make_unique<TEtat>()) {
  FEtat->Param = AParam;
  FEtat->Reponse = std::make_shared<const TBytes>(std::move(AReponse));
  FEtat->Filtre = std::move(AFiltre);
}

TServeurDatagrammesUdp::~TServeurDatagrammesUdp() { Arreter(); }

int32_t TServeurDatagrammesUdp::Demarrer(String& AAppel, uint16_t& AFamille) {
  if (FEtat->Demarre) return 0;
  int32_t code = 0;
  AFamille = FamilleIPv4;
  if (FEtat->Param.EcouterIPv4) code = FEtat->Ouvrir(false, AAppel);
  if (code == 0 && FEtat->Param.EcouterIPv6) {
    AFamille = FamilleIPv6;
    code = FEtat->Ouvrir(true, AAppel);
  }
  if (code != 0) {
    FEtat->Fermer();
    FEtat->Socket4.reset();
    FEtat->Socket6.reset();
    FEtat->Port4 = FEtat->Port6 = 0;
    return code;
  }
  if (FEtat->Socket4) FEtat->Armer(*FEtat->Socket4);
  if (FEtat->Socket6) FEtat->Armer(*FEtat->Socket6);
  FEtat->Io.restart();
  FEtat->Demarre = true;
  FEtat->Fil = std::thread([etat = FEtat.get()] {
    auto travail = asio::make_work_guard(etat->Io);
    etat->Io.run();
  });
  return 0;
}

void TServeurDatagrammesUdp::Arreter() {
  if (!FEtat->Demarre) return;
  // Closing on the server's thread cancels its waits and sends there.
  asio::post(FEtat->Io, [etat = FEtat.get()] {
    etat->Fermer();
    etat->Io.stop();
  });
  if (FEtat->Fil.joinable()) FEtat->Fil.join();
  FEtat->Socket4.reset();
  FEtat->Socket6.reset();
  FEtat->Port4 = FEtat->Port6 = 0;
  FEtat->EnvoisEnCours = 0;
  FEtat->Demarre = false;
}

bool TServeurDatagrammesUdp::EstDemarre() const { return FEtat->Demarre; }

uint16_t TServeurDatagrammesUdp::PortLie(uint16_t AFamille) const {
  return AFamille == FamilleIPv4 ? FEtat->Port4 : AFamille == FamilleIPv6 ? FEtat->Port6 : 0;
}

} // namespace Quorlin
