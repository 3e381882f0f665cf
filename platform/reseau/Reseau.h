// What the system asks of the machine's network: socket addresses and their
// text, name resolution, the host's name and domain, its interfaces with
// their addresses, and which program holds a local port.  The system's code
// never includes the socket headers: it goes through here.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Quorlin {

// Address families as they stand in socket addresses on this system.
inline constexpr uint16_t FamilleNonSpecifiee = 0;
inline constexpr uint16_t FamilleIPv4 = 2;
inline constexpr uint16_t FamilleIPv6 = 10;

// Name resolution: flags, socket kinds and protocols, the system's values.
inline constexpr int32_t IndicateurAdressePassive = 0x1;
inline constexpr int32_t IndicateurNomCanonique = 0x2;
inline constexpr int32_t IndicateurHoteNumerique = 0x4;
inline constexpr int32_t SocketFlux = 1;
inline constexpr int32_t SocketDatagramme = 2;
inline constexpr int32_t ProtocoleTcp = 6;
inline constexpr int32_t ProtocoleUdp = 17;

// Code of an address text the system does not read (EINVAL).
inline constexpr int32_t ErreurAdresseInvalide = 22;

// Any socket address, 128 bytes, the family in the first 16-bit word; the
// rest of an address built here is zero.
struct alignas(8) TypeAdresseSocket {
  uint16_t Famille = FamilleNonSpecifiee;
  uint8_t Reste[126] = {};
};

// The same bytes seen as an IPv4 address; the port in network order.
struct TypeAdresseSocketIPv4 {
  uint16_t Famille;
  uint16_t Port;
  uint8_t Adresse[4];
  uint8_t Zero[8];
};

// The same bytes seen as an IPv6 address; port and flow in network order.
struct TypeAdresseSocketIPv6 {
  uint16_t Famille;
  uint16_t Port;
  uint32_t InfoFlux;
  uint8_t Adresse[16];
  uint32_t IdPortee;
};

// Bytes of an address of each family (what a connect or bind is given).
size_t LongueurAdresseSocket(uint16_t AFamille);
// The port in host order; 0 for a family without ports.
uint16_t PortAdresseSocket(const TypeAdresseSocket& AAdresse);
// An IPv6 address that carries an IPv4 one (::ffff:a.b.c.d, as a dual-stack
// socket sees an IPv4 peer) as that IPv4 address with the same port; any
// other address as it is.
TypeAdresseSocket NormaliserAdresseSocket(const TypeAdresseSocket& AAdresse);

// What the per-client connection caps count by: an IPv4 address whole, an
// IPv6 address by its first 64 bits (a single host is commonly given a
// whole /64, and picks any address in it), an IPv4 address seen through a
// dual-stack socket as that IPv4 address.  Empty for another family.
TBytes CleClientAdresseSocket(const TypeAdresseSocket& AAdresse);

// IPv4: "a.b.c.d" or "a.b.c.d:port", four decimal numbers.  IPv6: "addr",
// "addr%scope" or "[addr]" / "[addr%scope]" with an optional ":port".  The
// scope is a number.  False, and the address left zero, for anything else.
bool TexteVersAdresseSocket(uint16_t AFamille, StringView ATexte, TypeAdresseSocket& AAdresse);
// Either family: IPv4 first, else IPv6 in any of the forms above; an IPv6
// address that carries an IPv4 one ("::ffff:127.0.0.1") comes back as that
// IPv4 address.
bool TexteVersAdresseIP(StringView ATexte, TypeAdresseSocket& AAdresse);
// 127.0.0.0/8 or ::1.
bool EstAdresseBouclage(const TypeAdresseSocket& AAdresse);
// The reverse: the port is written only when not 0 (IPv6 then in brackets),
// the scope only when not 0.  False for another family or a length too short
// for it.
bool AdresseSocketVersTexte(const void* AAdresse, size_t ALongueur, String& ATexte);

// Resolves a name (or a numeric address) into the addresses of the answer,
// in its order.  0 or the resolver's error code.
int32_t ResoudreNom(StringView ANom, StringView AService, int32_t AIndicateurs, int32_t AFamille,
                    int32_t ATypeSocket, int32_t AProtocole, std::vector<TypeAdresseSocket>& AAdresses);
String TexteErreurResolution(int32_t ACode);

// The host name, split at its first dot when it holds one; else the domain
// of the resolver's settings ("domain" in /etc/resolv.conf).  Nothing is
// asked of a name server.  0 or the system error code.
int32_t NomEtDomaineHote(String& AHote, String& ADomaine);
// The domain entry of a resolver settings text; "" when none or ".".
String DomaineDesReglagesResolveur(std::string_view ATexte);

struct TypeInterfaceReseau {
  String Nom;
  bool Active = false;
  bool BoucleLocale = false;
  TBytes AdresseMateriel;   // empty when the interface has none
  std::vector<TBytes> Adresses;  // IPv4 (4 bytes) and IPv6 (16 bytes), in the system's order
};
// In the system's order; empty when they cannot be listed.
std::vector<TypeInterfaceReseau> InterfacesReseau();

// The receive and send buffer sizes of a socket, each 0 when it cannot be
// read.  (The system reports twice the size it was given: it counts its own
// bookkeeping.)
void LireTaillesBuffersSocket(int ASocket, int32_t& AReception, int32_t& AEmission);
// Sets each size above 0 and leaves the others as they are.
void EcrireTaillesBuffersSocket(int ASocket, int32_t AReception, int32_t AEmission);

// A non-blocking TCP socket listening on the address, its port reusable at
// once; dual-stack for an IPv6 address.  A backlog outside 1..the system's
// largest gives the largest.  0 or the system's error.
int32_t OuvrirEcouteTcp(const TypeAdresseSocket& AAdresse, int32_t ANbMaxConnexionsEnAttente, int& AFd);
// Whether this process could listen on the address now: a socket of the
// kind is bound there and closed at once, TCP as OuvrirEcouteTcp binds
// (address reusable, dual-stack), UDP as the announcement does (no reuse).
// 0 or the system's error: EACCES for a port below the unprivileged ones
// without the right to bind it, EADDRINUSE for a port another socket holds,
// EADDRNOTAVAIL for an address that is not the machine's.
int32_t EssayerLierAdresse(const TypeAdresseSocket& AAdresse, bool ADatagramme);

// Tables of the local endpoints.
enum class TypeTablePorts : uint8_t { tpTcpIPv4, tpUdpIPv4, tpUdpIPv6 };
// File name of the program that holds that local port: for TCP the socket
// listening on it or bound to it (a connection that merely has it as its
// own end, another program's client say, keeps no one from listening
// there); for UDP the first endpoint bound to it.  "" when none, when the
// endpoint belongs to no process any more, or when its process cannot be
// seen.
String ProgrammeTenantPort(TypeTablePorts ATable, uint16_t APort);
// Socket inode of the first row of a /proc/net table text with that local
// port (with AEcouteSeulement, of the first row listening or merely bound);
// 0 when none.
uint64_t InodeDuPortDansTable(std::string_view ATable, uint16_t APort, bool AEcouteSeulement = false);

} // namespace Quorlin
