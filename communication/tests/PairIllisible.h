// A peer that connects from 127.0.0.2 and sends what no protocol of the
// controller reads: true once the controller has closed on it.
#pragma once

#include <arpa/inet.h>
#include <cstdint>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace QuorlinTest {

inline bool PairIllisibleDepuis127002(uint16_t APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, "127.0.0.2", &source.sin_addr);
  sockaddr_in cible{};
  cible.sin_family = AF_INET;
  cible.sin_port = htons(APort);
  cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool ferme = false;
  if (::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
      ::connect(s, reinterpret_cast<sockaddr*>(&cible), sizeof cible) == 0 &&
      ::send(s, "XXXXXXXXXXXXXXXX", 16, MSG_NOSIGNAL) == 16) {
    pollfd p{s, POLLIN, 0};
    char octet;
    while (::poll(&p, 1, 5000) > 0)
      if (::recv(s, &octet, 1, 0) <= 0) {
        ferme = true;
        break;
      }
  }
  ::close(s);
  return ferme;
}

} // namespace QuorlinTest
