// A UDP server that answers chosen datagrams with one fixed datagram: an
// IPv4 and an IPv6 socket on one port, multicast groups joined per
// interface, the arrival interface of each datagram, and a thread of its own
// that receives and sends.  What deserves an answer is the owner's call.
#pragma once

#include "platform/reseau/Reseau.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

// Code of a port already bound by another socket (EADDRINUSE).
inline constexpr int32_t ErreurPortUtilise = 98;

struct TypeParamServeurDatagrammes {
  bool EcouterIPv4 = false;
  bool JoindreGroupeIPv4 = false;
  // The IPv6 group is joined whenever IPv6 listens.
  bool EcouterIPv6 = false;
  TypeAdresseSocket GroupeIPv4;
  TypeAdresseSocket GroupeIPv6;
  // 0: a port of the system's choice, one per family.
  uint16_t Port = 0;
  // Names of the interfaces that are served and where the groups are
  // joined; empty: every interface.
  std::vector<String> Interfaces;
  // Answers handed to the system and not sent yet; beyond, requests are
  // dropped.
  uint32_t EnvoisMax = 64;
};

struct TypeDatagrammeRecu {
  // At most the receive buffer's 2048 bytes of the datagram...
  const uint8_t* Octets = nullptr;
  size_t TailleLue = 0;
  // ... whose whole length was this.
  size_t Taille = 0;
  TypeAdresseSocket Emetteur;
  // Name of the interface it arrived on, "" when the system did not say.
  String Interface;
  // The sender is a loopback address or one of this machine's, or lies in
  // one of the networks of the arrival interface (its IPv6 link-local
  // network included).
  bool SurLien = false;
};

// Runs on the server's thread; true sends the answer to the sender.
using TypeFiltreDatagrammes = std::function<bool(const TypeDatagrammeRecu&)>;

class TServeurDatagrammesUdp {
public:
  TServeurDatagrammesUdp(const TypeParamServeurDatagrammes& AParam, TBytes AReponse, TypeFiltreDatagrammes AFiltre);
  ~TServeurDatagrammesUdp();
  TServeurDatagrammesUdp(const TServeurDatagrammesUdp&) = delete;
  TServeurDatagrammesUdp& operator=(const TServeurDatagrammesUdp&) = delete;

  // Opens and binds the sockets (an IPv6 socket serves IPv6 only, and a
  // port already bound is never shared), joins the groups, then starts the
  // thread.  0, or the system's error code with the failing call's name
  // ("socket", "bind", "getsockname", "setsockopt") in AAppel and the
  // family of the socket that failed in AFamille; nothing stays open after a
  // failure.
  int32_t Demarrer(String& AAppel, uint16_t& AFamille);
  // Stops the thread and closes the sockets; nothing when not started.
  void Arreter();
  bool EstDemarre() const;
  // The port a family's socket is bound to; 0 when that family is closed.
  uint16_t PortLie(uint16_t AFamille) const;

private:
  struct TEtat;
  std::unique_ptr<TEtat> FEtat;
};

} // namespace Quorlin
