// What the TCP tests share: loopback addresses and free ports, a plain
// socket standing for a peer, and the frames of the older transport written
// from their layout (independently of the transport's own code).
#pragma once

#include "communication/UtilitairesWinsock.h"
#include "foundation/UtilitairesSysteme.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest {

using namespace Quorlin;

inline TypeAdresseSocket Adresse(uint16_t AFamille, const char16_t* ATexte, uint16_t APort) {
  TypeAdresseSocket a = ChaineVersAdresseSocket(AFamille, ATexte);
  if (AFamille == FamilleIPv4) SetPortIPv4(a, APort);
  else SetPortIPv6(a, APort);
  return a;
}

// A port nobody listens on (see Pairs::PortLibreSur); 0 when the family has
// no loopback here.
inline uint16_t PortLibre(uint16_t AFamille) {
  // An IPv6 port is taken on the dual-stack wildcard, so that it is free on
  // IPv4 too: the tests also listen on "::", which needs both.
  return Pairs::PortLibreSur(AFamille == FamilleIPv4 ? AF_INET : AF_INET6, SOCK_STREAM);
}

// A UDP port free on every IPv4 address.
inline uint16_t PortUdpLibre() { return Pairs::PortLibreSur(AF_INET, SOCK_DGRAM); }

// Runs AEssai on 127.0.0.1 and on ::1 (machines without IPv6 skip it), each
// with a port nobody listens on.
inline void PourChaqueBoucleLocale(
    const std::function<void(uint16_t AFamille, const char16_t* ABoucle, uint16_t APort)>& AEssai) {
  for (uint16_t famille : {FamilleIPv4, FamilleIPv6}) {
    const char16_t* boucle = famille == FamilleIPv4 ? u"127.0.0.1" : u"::1";
    const uint16_t port = PortLibre(famille);
    if (port == 0) {
      if (famille == FamilleIPv4) ADD_FAILURE() << "no IPv4 loopback";
      continue;
    }
    SCOPED_TRACE(U8(boucle));
    AEssai(famille, boucle, port);
  }
}

// The port of a listening socket.
inline uint16_t PortDEcoute(int AFd) {
  TypeAdresseSocket a;
  socklen_t l = sizeof(a);
  getsockname(AFd, reinterpret_cast<sockaddr*>(&a), &l);
  return PortAdresseSocket(a);
}

// A socket listening on the IPv4 loopback, on a port the system chooses.
inline int EcouteBoucleLocale() {
  int fd = -1;
  OuvrirEcouteTcp(Adresse(FamilleIPv4, u"127.0.0.1", 0), 4, fd);
  return fd;
}

// Whether something accepts TCP connections on this IPv4 loopback port.
inline bool ConnexionBoucleLocaleAcceptee(uint16_t APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(APort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const bool ok = ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
  ::close(s);
  return ok;
}

// A plain socket standing for the peer.
struct TClientBrut {
  int Fd = -1;
  // ASource: the local address to connect from (any by default).
  bool Connecter(const TypeAdresseSocket& AAdresse, const char16_t* ASource = nullptr) {
    Fd = socket(AAdresse.Famille, SOCK_STREAM, 0);
    if (ASource) {
      const TypeAdresseSocket source = Adresse(AAdresse.Famille, ASource, 0);
      if (bind(Fd, reinterpret_cast<const sockaddr*>(&source), socklen_t(LongueurAdresseSocket(source.Famille))) != 0)
        return false;
    }
    return connect(Fd, reinterpret_cast<const sockaddr*>(&AAdresse),
                   socklen_t(LongueurAdresseSocket(AAdresse.Famille))) == 0;
  }
  bool Envoyer(const TBytes& AOctets) {
    return send(Fd, AOctets.data(), AOctets.size(), MSG_NOSIGNAL) == ssize_t(AOctets.size());
  }
  // Exactly ANombre bytes within ADelaiMs; false when the peer closed or
  // they did not come.
  bool Recevoir(TBytes& AOctets, size_t ANombre, int ADelaiMs = 5000) {
    AOctets.resize(ANombre);
    size_t lus = 0;
    while (lus < ANombre) {
      pollfd p{Fd, POLLIN, 0};
      if (poll(&p, 1, ADelaiMs) != 1) return false;
      ssize_t n = recv(Fd, AOctets.data() + lus, ANombre - lus, 0);
      if (n <= 0) return false;
      lus += size_t(n);
    }
    return true;
  }
  // True once the peer closed the connection; whatever it sent before is
  // skipped.  Does not wait.
  bool EstFerme() { return FermeParLePair(0); }
  // The same, waiting at most ADelaiMs: for a peer in another thread or
  // process.
  bool FermeParLePair(int ADelaiMs = 5000) {
    char c[4096];
    for (;;) {
      pollfd p{Fd, POLLIN, 0};
      if (poll(&p, 1, ADelaiMs) != 1) return false;
      if (recv(Fd, c, sizeof c, 0) <= 0) return true;
    }
  }
  ~TClientBrut() {
    if (Fd >= 0) close(Fd);
  }
};

inline void AjouterEntier(TBytes& A, uint64_t AValeur, int ATaille) {
  for (int i = 0; i < ATaille; ++i) A.push_back(uint8_t(AValeur >> (8 * i)));
}
inline uint32_t LireEntier(const uint8_t* P) { return uint32_t(P[0] | P[1] << 8 | P[2] << 16 | uint32_t(P[3]) << 24); }

inline void AjouterSignature(TBytes& A, uint8_t AVersion) {
  A.push_back(AVersion);
  for (char c : std::string("QrlnQuo")) A.push_back(uint8_t(c));
}

// A message: header word, kind, order, connection, parameter length, then
// the parameter.
inline TBytes MessageTcp(int32_t AOrdre, uint32_t AIdent, const TBytes& AParametre, uint8_t AGenre,
                         uint32_t ALongueurAnnoncee = UINT32_MAX) {
  TBytes m;
  AjouterSignature(m, 5);
  m.push_back(AGenre);
  AjouterEntier(m, uint32_t(AOrdre), 4);
  AjouterEntier(m, AIdent, 4);
  AjouterEntier(m, ALongueurAnnoncee == UINT32_MAX ? AParametre.size() : ALongueurAnnoncee, 4);
  m.insert(m.end(), AParametre.begin(), AParametre.end());
  return m;
}

// A frame of version 5 around a body; kind 1 compresses it.
inline TBytes TrameTcp(uint8_t AGenre, TBytes ACorps) {
  if (AGenre == 1) CompresserOctets(ACorps, TypeFormatZLib::fzZLib);
  TBytes t;
  AjouterSignature(t, 5);
  t.push_back(AGenre);
  AjouterEntier(t, ACorps.size(), 4);
  t.insert(t.end(), ACorps.begin(), ACorps.end());
  return t;
}

// An order as the transport sends it: network orders stored, the others
// compressed.
inline TBytes OrdreTcp(int32_t AOrdre, uint32_t AIdent, const TBytes& AParametre) {
  const uint8_t genre = AOrdre == 0x70003 ? 7 : 1;
  return TrameTcp(genre, MessageTcp(AOrdre, AIdent, AParametre, genre));
}

// The parameter of a network order: its 14-byte header, then the data.
inline TBytes ParametreOrdreReseau(uint32_t AIdent, const TBytes& ADonnees, uint32_t ALongueurAnnoncee = UINT32_MAX) {
  TBytes p{5, 0};
  AjouterEntier(p, AIdent, 4);
  AjouterEntier(p, 0, 4);
  AjouterEntier(p, ALongueurAnnoncee == UINT32_MAX ? ADonnees.size() : ALongueurAnnoncee, 4);
  p.insert(p.end(), ADonnees.begin(), ADonnees.end());
  return p;
}

// A frame of the communication services' framing (version 160).
inline TBytes TrameRecente(const TBytes& APaquet) {
  TBytes t;
  AjouterSignature(t, 0xA0);
  AjouterEntier(t, uint64_t(APaquet.size()) * 0x2B7E1516, 8);
  t.insert(t.end(), APaquet.begin(), APaquet.end());
  return t;
}

// One message of the transport read off a plain socket.
struct TMessageLu {
  int32_t Ordre = 0;
  uint32_t Ident = 0;
  TBytes Parametre;
};
inline bool LireMessageTcp(TClientBrut& ASocket, TMessageLu& AMessage) {
  TBytes entete, corps;
  if (!ASocket.Recevoir(entete, 13) || !ASocket.Recevoir(corps, LireEntier(entete.data() + 9))) return false;
  if (entete[8] == 1) DecompresserOctets(corps, TypeFormatZLib::fzZLib);
  if (corps.size() < 21) return false;
  AMessage.Ordre = int32_t(LireEntier(corps.data() + 9));
  AMessage.Ident = LireEntier(corps.data() + 13);
  AMessage.Parametre.assign(corps.begin() + 21, corps.begin() + 21 + LireEntier(corps.data() + 17));
  return true;
}

} // namespace QuorlinTest
