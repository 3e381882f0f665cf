// A controller's side of the UDP search in tests: a socket of its own on a
// loopback address, which reads the console's requests and answers them.
#pragma once

#include "platform/reseau/Reseau.h"
#include "platform/rtl/Chaine.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <string>

namespace QuorlinTest::PosteUdpEssai {

class TPosteUdp {
public:
  // On AAdresse and APort (0: one the system chooses).
  explicit TPosteUdp(const char* AAdresse = "127.0.0.1", uint16_t APort = 0) {
    FSocket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(APort);
    inet_pton(AF_INET, AAdresse, &a.sin_addr);
    EXPECT_EQ(::bind(FSocket, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0) << AAdresse;
    socklen_t l = sizeof(a);
    ::getsockname(FSocket, reinterpret_cast<sockaddr*>(&a), &l);
    Port = ntohs(a.sin_port);
  }
  ~TPosteUdp() { ::close(FSocket); }
  TPosteUdp(const TPosteUdp&) = delete;
  TPosteUdp& operator=(const TPosteUdp&) = delete;

  Quorlin::TypeAdresseSocket Adresse() const {
    Quorlin::TypeAdresseSocket a;
    Quorlin::TexteVersAdresseSocket(Quorlin::FamilleIPv4, u"127.0.0.1:" + Quorlin::IntToStr(int32_t(Port)), a);
    return a;
  }
  // The length of the request that came within ADelaiMs (0: already
  // there), 0 when none did; the request is kept in Dernier.
  size_t Recu(int ADelaiMs = 0) {
    Dernier.clear();
    pollfd p{FSocket, POLLIN, 0};
    if (::poll(&p, 1, ADelaiMs) != 1) return 0;
    uint8_t tampon[2048];
    const ssize_t lus = ::recv(FSocket, tampon, sizeof(tampon), 0);
    Dernier.assign(tampon, tampon + std::max<ssize_t>(lus, 0));
    return Dernier.size();
  }
  void Envoyer(const Quorlin::TBytes& ADatagramme, uint16_t APortConsole) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(APortConsole);
    ASSERT_EQ(::sendto(FSocket, ADatagramme.data(), ADatagramme.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof(a)),
              ssize_t(ADatagramme.size()));
  }

  uint16_t Port = 0;
  std::string Dernier;

private:
  int FSocket = -1;
};

} // namespace QuorlinTest::PosteUdpEssai
