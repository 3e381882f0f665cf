/*
 * Converts socket addresses to and from text, resolves names, opens and probes ports, and asks the
 * system about its interfaces and the program that holds a port. Addresses travel as
 * TypeAdresseSocket: the family field decides whether the same memory is then viewed as the IPv4
 * or the IPv6 layout, or it goes straight to the system calls. Finding a port's program is a chain
 * through /proc, from port to socket inode, then to process, then to program name. No state is
 * kept between calls, and failures come back as a code, false or an empty result.
 */
#include "platform/reseau/Reseau.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace Quorlin {

// The functions below cast between these types and the system's structures without converting
// anything, so size, alignment, constants and field offsets must agree. A mismatch has to stop the
// build here, since at run time it would silently read the wrong bytes.
static_assert(sizeof(TypeAdresseSocket) == sizeof(sockaddr_storage));
static_assert(alignof(TypeAdresseSocket) == alignof(sockaddr_storage));
static_assert(FamilleNonSpecifiee == AF_UNSPEC && FamilleIPv4 == AF_INET && FamilleIPv6 == AF_INET6);
static_assert(IndicateurAdressePassive == AI_PASSIVE && IndicateurNomCanonique == AI_CANONNAME &&
              IndicateurHoteNumerique == AI_NUMERICHOST);
static_assert(SocketFlux == SOCK_STREAM && SocketDatagramme == SOCK_DGRAM);
static_assert(ProtocoleTcp == IPPROTO_TCP && ProtocoleUdp == IPPROTO_UDP);
static_assert(ErreurAdresseInvalide == EINVAL);
static_assert(sizeof(TypeAdresseSocketIPv4) == sizeof(sockaddr_in) &&
              offsetof(TypeAdresseSocketIPv4, Port) == offsetof(sockaddr_in, sin_port) &&
              offsetof(TypeAdresseSocketIPv4, Adresse) == offsetof(sockaddr_in, sin_addr));
static_assert(sizeof(TypeAdresseSocketIPv6) == sizeof(sockaddr_in6) &&
              offsetof(TypeAdresseSocketIPv6, Port) == offsetof(sockaddr_in6, sin6_port) &&
              offsetof(TypeAdresseSocketIPv6, InfoFlux) == offsetof(sockaddr_in6, sin6_flowinfo) &&
              offsetof(TypeAdresseSocketIPv6, Adresse) == offsetof(sockaddr_in6, sin6_addr) &&
              offsetof(TypeAdresseSocketIPv6, IdPortee) == offsetof(sockaddr_in6, sin6_scope_id));

namespace {

bool EstChiffreAscii(char c) { return c >= '0' && c <= '9'; }

// A decimal number of at most ten digits up to AMax.
bool LireNombre(std::string_view ATexte, uint32_t AMax, uint32_t& AValeur) {
  // Ten digits hold any 32-bit value and cannot overflow the 64-bit sum, so the range test can
  // wait until the end. Leading zeros count as digits: "0000000080" is 80, one more zero is
  // refused. AValeur is left untouched on failure.
  if (ATexte.empty() || ATexte.size() > 10) return false;
  uint64_t v = 0;
  for (char c : ATexte) {
    if (!EstChiffreAscii(c)) return false;
    v = v * 10 + uint64_t(c - '0');
  }
  if (v > AMax) return false;
  AValeur = uint32_t(v);
  return true;
}

bool LireIPv4(std::string_view ATexte, TypeAdresseSocketIPv4& AAdresse) {
  std::string_view hote = ATexte;
  uint32_t port = 0;
  size_t deuxPoints = ATexte.rfind(':');
  if (deuxPoints != std::string_view::npos) {
    if (!LireNombre(ATexte.substr(deuxPoints + 1), 65535, port)) return false;
    hote = ATexte.substr(0, deuxPoints);
  }
  in_addr a;
  if (inet_pton(AF_INET, std::string(hote).c_str(), &a) != 1) return false;
  AAdresse.Famille = AF_INET;
  AAdresse.Port = htons(uint16_t(port));
  std::memcpy(AAdresse.Adresse, &a, 4);
  return true;
}

// A port needs brackets, because a bare colon belongs to the address: "::1:80" is an address with
// port 0. "[fe80::1%3]:443" gives the suffix ":443", hence port 443, then the host "fe80::1%3",
// which splits into scope 3 and "fe80::1".
bool LireIPv6(std::string_view ATexte, TypeAdresseSocketIPv6& AAdresse) {
  std::string_view hote = ATexte;
  uint32_t port = 0;
  if (!ATexte.empty() && ATexte.front() == '[') {
    size_t fermant = ATexte.find(']');
    if (fermant == std::string_view::npos) return false;
    std::string_view suite = ATexte.substr(fermant + 1);
    if (!suite.empty() && (suite.front() != ':' || !LireNombre(suite.substr(1), 65535, port))) return false;
    hote = ATexte.substr(1, fermant - 1);
  }
  uint32_t portee = 0;
  size_t pourcent = hote.find('%');
  if (pourcent != std::string_view::npos) {
    // The scope must be an interface number; a name such as "%eth0" is refused.
    if (!LireNombre(hote.substr(pourcent + 1), UINT32_MAX, portee)) return false;
    hote = hote.substr(0, pourcent);
  }
  in6_addr a;
  if (inet_pton(AF_INET6, std::string(hote).c_str(), &a) != 1) return false;
  AAdresse.Famille = AF_INET6;
  AAdresse.Port = htons(uint16_t(port));
  std::memcpy(AAdresse.Adresse, &a, 16);
  AAdresse.IdPortee = portee;
  return true;
}

// Reads until the stream ends instead of asking for the size first, since files under /proc report
// a size of 0. A file that cannot be opened gives the same empty string as an empty one.
std::string LireFichierReseau(const char* AChemin) {
  std::ifstream f(AChemin, std::ios::binary);
  if (!f) return std::string();
  std::ostringstream contenu;
  contenu << f.rdbuf();
  return contenu.str();
}

// readlink does not terminate what it writes, so the string is built from the returned length. A
// failure gives an empty string, and a target longer than 4095 bytes is cut.
std::string LireLien(const std::string& AChemin) {
  char tampon[4096];
  ssize_t n = readlink(AChemin.c_str(), tampon, sizeof(tampon) - 1);
  return n > 0 ? std::string(tampon, size_t(n)) : std::string();
}

// The process with a descriptor on that socket; 0 when none can be seen.
long ProcessusDeLInode(uint64_t AInode) {
  std::unique_ptr<DIR, int (*)(DIR*)> proc(opendir("/proc"), closedir);
  if (!proc) return 0;
  // A descriptor on a socket is shown by /proc as a link whose target reads like "socket:[12345]",
  // so comparing the link text is enough to recognise the inode.
  const std::string cible = "socket:[" + std::to_string(AInode) + "]";
  while (dirent* e = readdir(proc.get())) {
    // Process directories have numeric names; this skips the other entries of /proc, "self" among
    // them.
    if (!EstChiffreAscii(e->d_name[0])) continue;
    std::string dossierFd = std::string("/proc/") + e->d_name + "/fd";
    std::unique_ptr<DIR, int (*)(DIR*)> fds(opendir(dossierFd.c_str()), closedir);
    // The descriptors of another user's process usually cannot be listed without privileges. Such
    // a process is passed over and the search goes on. When several processes share the socket,
    // the first one listed is the answer.
    if (!fds) continue;
    while (dirent* f = readdir(fds.get()))
      if (EstChiffreAscii(f->d_name[0]) && LireLien(dossierFd + "/" + f->d_name) == cible) return std::atol(e->d_name);
  }
  return 0;
}

} // namespace

// The length handed to bind with an address. For a family other than the two known ones it is the
// whole storage size.
size_t LongueurAdresseSocket(uint16_t AFamille) {
  switch (AFamille) {
    case FamilleIPv4: return sizeof(sockaddr_in);
    case FamilleIPv6: return sizeof(sockaddr_in6);
    default: return sizeof(sockaddr_storage);
  }
}

// Accepts the two IP families and returns false for any other. On failure AAdresse holds a default
// address, so a previous value never survives a refused text.
bool TexteVersAdresseSocket(uint16_t AFamille, StringView ATexte, TypeAdresseSocket& AAdresse) {
  AAdresse = TypeAdresseSocket();
  for (char16_t c : ATexte)
    if (c >= 0x80 || c == 0) return false;
  std::string texte = ChaineVersUtf8(ATexte);
  bool ok = false;
  if (AFamille == FamilleIPv4) ok = LireIPv4(texte, *reinterpret_cast<TypeAdresseSocketIPv4*>(&AAdresse));
  else if (AFamille == FamilleIPv6) ok = LireIPv6(texte, *reinterpret_cast<TypeAdresseSocketIPv6*>(&AAdresse));
  if (!ok) AAdresse = TypeAdresseSocket();
  return ok;
}

bool TexteVersAdresseIP(StringView ATexte, TypeAdresseSocket& AAdresse) {
  if (TexteVersAdresseSocket(FamilleIPv4, ATexte, AAdresse)) return true;
  if (!TexteVersAdresseSocket(FamilleIPv6, ATexte, AAdresse)) return false;
  AAdresse = NormaliserAdresseSocket(AAdresse);
  return true;
}

// The bytes that stand for one client, without the port: all four for IPv4, the first eight for
// IPv6. Hosts of one IPv6 /64 network therefore share a key, since a single client can usually
// pick any address inside its /64. Normalising first gives an IPv4 client the same key when it
// arrives mapped into IPv6. Other families give an empty key.
TBytes CleClientAdresseSocket(const TypeAdresseSocket& AAdresse) {
  const TypeAdresseSocket a = NormaliserAdresseSocket(AAdresse);
  if (a.Famille == FamilleIPv4) {
    const uint8_t* octets = reinterpret_cast<const TypeAdresseSocketIPv4&>(a).Adresse;
    return TBytes(octets, octets + 4);
  }
  if (a.Famille == FamilleIPv6) {
    const uint8_t* octets = reinterpret_cast<const TypeAdresseSocketIPv6&>(a).Adresse;
    return TBytes(octets, octets + 8);
  }
  return TBytes();
}

bool EstAdresseBouclage(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille == FamilleIPv4) return reinterpret_cast<const TypeAdresseSocketIPv4&>(AAdresse).Adresse[0] == 127;
  if (AAdresse.Famille != FamilleIPv6) return false;
  static constexpr uint8_t bouclage[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return std::memcmp(reinterpret_cast<const TypeAdresseSocketIPv6&>(AAdresse).Adresse, bouclage, 16) == 0;
}

bool AdresseSocketVersTexte(const void* AAdresse, size_t ALongueur, String& ATexte) {
  // The length is checked before the family is read, and again for each layout below. The bytes
  // are copied into local structures because AAdresse is an untyped pointer with no promise of
  // alignment.
  if (ALongueur < sizeof(uint16_t)) return false;
  uint16_t famille;
  std::memcpy(&famille, AAdresse, sizeof(famille));
  char tampon[INET6_ADDRSTRLEN];
  std::string texte;
  if (famille == FamilleIPv4 && ALongueur >= sizeof(sockaddr_in)) {
    sockaddr_in a;
    std::memcpy(&a, AAdresse, sizeof(a));
    if (!inet_ntop(AF_INET, &a.sin_addr, tampon, sizeof(tampon))) return false;
    texte = tampon;
    // A port of 0 is left out, as is a scope of 0 for IPv6, which matches how the text readers
    // above fill in absent parts.
    if (a.sin_port != 0) texte += ":" + std::to_string(ntohs(a.sin_port));
  } else if (famille == FamilleIPv6 && ALongueur >= sizeof(sockaddr_in6)) {
    sockaddr_in6 a;
    std::memcpy(&a, AAdresse, sizeof(a));
    if (!inet_ntop(AF_INET6, &a.sin6_addr, tampon, sizeof(tampon))) return false;
    texte = tampon;
    if (a.sin6_scope_id != 0) texte += "%" + std::to_string(a.sin6_scope_id);
    // The scope goes inside the brackets and the port after them, as in "[fe80::1%3]:443", the
    // form LireIPv6 reads back.
    if (a.sin6_port != 0) texte = "[" + texte + "]:" + std::to_string(ntohs(a.sin6_port));
  } else {
    return false;
  }
  ATexte = Utf8VersChaine(texte);
  return true;
}

// Returns 0 or a getaddrinfo code, which TexteErreurResolution can put into words. AAdresses is
// replaced on success and left as it was on failure. With a socket type of 0, the system may list
// the same address once per type, and these repeats are kept.
int32_t ResoudreNom(StringView ANom, StringView AService, int32_t AIndicateurs, int32_t AFamille,
                    int32_t ATypeSocket, int32_t AProtocole, std::vector<TypeAdresseSocket>& AAdresses) {
  addrinfo indications{};
  indications.ai_flags = AIndicateurs;
  indications.ai_family = AFamille;
  indications.ai_socktype = ATypeSocket;
  indications.ai_protocol = AProtocole;
  std::string nom = ChaineVersUtf8(ANom), service = ChaineVersUtf8(AService);
  addrinfo* liste = nullptr;
  // An empty name or service has to be passed as a null pointer, which getaddrinfo takes as "not
  // given"; an empty string would be looked up as a name.
  int rc = getaddrinfo(nom.empty() ? nullptr : nom.c_str(), service.empty() ? nullptr : service.c_str(),
                       &indications, &liste);
  if (rc != 0) return rc;
  // Frees the system's list on every way out, including an exception while the vector grows.
  std::unique_ptr<addrinfo, void (*)(addrinfo*)> garde(liste, freeaddrinfo);
  AAdresses.clear();
  for (addrinfo* a = liste; a; a = a->ai_next) {
    TypeAdresseSocket adresse;
    std::memcpy(static_cast<void*>(&adresse), a->ai_addr, std::min<size_t>(a->ai_addrlen, sizeof(adresse)));
    AAdresses.push_back(adresse);
  }
  return 0;
}

// The port in host order, or 0 for a family without one. Bytes 0x1F and 0x90 give 0x1F90, which is
// 8080, whatever the machine's byte order.
uint16_t PortAdresseSocket(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille != FamilleIPv4 && AAdresse.Famille != FamilleIPv6) return 0;
  // Both layouts keep the port, in network order, right after the family.
  return uint16_t(AAdresse.Reste[0] << 8 | AAdresse.Reste[1]);
}

// A dual-stack listener sees its IPv4 peers as ::ffff:a.b.c.d. This turns such an address into
// plain IPv4 with the same port, so that one peer compares equal however it came in. Scope and
// flow information are dropped then; other addresses are returned unchanged.
TypeAdresseSocket NormaliserAdresseSocket(const TypeAdresseSocket& AAdresse) {
  if (AAdresse.Famille != FamilleIPv6) return AAdresse;
  const auto& v6 = reinterpret_cast<const TypeAdresseSocketIPv6&>(AAdresse);
  static constexpr uint8_t prefixe[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
  if (std::memcmp(v6.Adresse, prefixe, sizeof(prefixe)) != 0) return AAdresse;
  TypeAdresseSocket r;
  auto& v4 = reinterpret_cast<TypeAdresseSocketIPv4&>(r);
  v4.Famille = FamilleIPv4;
  v4.Port = v6.Port;
  std::memcpy(v4.Adresse, v6.Adresse + 12, 4);
  return r;
}

// A size the system will not tell is reported as 0, a value EcrireTaillesBuffersSocket ignores.
void LireTaillesBuffersSocket(int ASocket, int32_t& AReception, int32_t& AEmission) {
  auto lire = [ASocket](int AOption) {
    int valeur = 0;
    socklen_t l = sizeof(valeur);
    return getsockopt(ASocket, SOL_SOCKET, AOption, &valeur, &l) == 0 ? int32_t(valeur) : 0;
  };
  AReception = lire(SO_RCVBUF);
  AEmission = lire(SO_SNDBUF);
}

// Zero or a negative size leaves the system's setting alone. Linux doubles the requested size for
// its own bookkeeping, so asking for 65536 is read back as 131072 when no limit intervenes.
// Writing back a size that was read therefore does not restore it.
void EcrireTaillesBuffersSocket(int ASocket, int32_t AReception, int32_t AEmission) {
  if (AReception > 0) setsockopt(ASocket, SOL_SOCKET, SO_RCVBUF, &AReception, sizeof(AReception));
  if (AEmission > 0) setsockopt(ASocket, SOL_SOCKET, SO_SNDBUF, &AEmission, sizeof(AEmission));
}

// Returns 0 with the listening descriptor in AFd, which the caller must then close, or an errno
// value with AFd at -1. The descriptor is non-blocking and is not inherited by programs the
// process starts.
int32_t OuvrirEcouteTcp(const TypeAdresseSocket& AAdresse, int32_t ANbMaxConnexionsEnAttente, int& AFd) {
  AFd = -1;
  int fd = socket(AAdresse.Famille, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, IPPROTO_TCP);
  if (fd < 0) return errno;
  int un = 1, zero = 0;
  setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof(un));
  // Cleared explicitly because the system default can be configured; it must happen before bind.
  // An IPv6 "::" listener then accepts IPv4 clients too.
  if (AAdresse.Famille == FamilleIPv6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, &zero, sizeof(zero));
  // Zero, a negative number or one above SOMAXCONN all mean the longest queue allowed; 5 stays 5.
  const int file = ANbMaxConnexionsEnAttente <= 0 || ANbMaxConnexionsEnAttente > SOMAXCONN ? SOMAXCONN
                                                                                          : ANbMaxConnexionsEnAttente;
  const socklen_t l = socklen_t(LongueurAdresseSocket(AAdresse.Famille));
  if (bind(fd, reinterpret_cast<const sockaddr*>(&AAdresse), l) < 0 || listen(fd, file) < 0) {
    // errno is saved first, since close may overwrite it.
    int erreur = errno;
    close(fd);
    return erreur;
  }
  AFd = fd;
  return 0;
}

// Finds out whether an address can be bound by binding a temporary socket and closing it at once.
// 0 means it was free at that moment; nothing is reserved, so a later bind can still fail.
int32_t EssayerLierAdresse(const TypeAdresseSocket& AAdresse, bool ADatagramme) {
  const int fd = socket(AAdresse.Famille, (ADatagramme ? SOCK_DGRAM : SOCK_STREAM) | SOCK_CLOEXEC,
                        ADatagramme ? IPPROTO_UDP : IPPROTO_TCP);
  if (fd < 0) return errno;
  int un = 1, zero = 0;
  // A port a closed connection still holds (TIME_WAIT) does not stop a
  // listener; one that listens does, reuse or not.
  if (!ADatagramme) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &un, sizeof(un));
  // TCP is tested as dual-stack, like the sockets of OuvrirEcouteTcp, so an IPv4 listener on the
  // same port counts as a conflict for "::". UDP is tested as IPv6 only, so an IPv4 socket on that
  // port does not get in the way.
  if (AAdresse.Famille == FamilleIPv6) setsockopt(fd, IPPROTO_IPV6, IPV6_V6ONLY, ADatagramme ? &un : &zero, sizeof(int));
  const socklen_t l = socklen_t(LongueurAdresseSocket(AAdresse.Famille));
  const int32_t erreur = bind(fd, reinterpret_cast<const sockaddr*>(&AAdresse), l) < 0 ? errno : 0;
  close(fd);
  return erreur;
}

// For the codes of ResoudreNom, which are EAI_ values and not errno values. A code without its own
// sentence keeps its number and the system's text.
String TexteErreurResolution(int32_t ACode) {
  switch (ACode) {
    case EAI_NONAME: return u"Nom de machine inconnu";
    case EAI_NODATA: return u"Ce nom n'a pas d'adresse";
    case EAI_ADDRFAMILY: return u"Ce nom n'a pas d'adresse de la famille demandée (IPv4 ou IPv6)";
    case EAI_AGAIN: return u"Serveur de noms momentanément injoignable, réessayez";
    case EAI_FAIL: return u"Le serveur de noms a échoué";
    case EAI_SERVICE: return u"Service ou port inconnu";
    case EAI_FAMILY: return u"Famille d'adresses non prise en charge";
    case EAI_MEMORY: return u"Mémoire insuffisante";
    default: return u"Erreur de résolution de nom " + IntToStr(ACode) + u" (" + Utf8VersChaine(gai_strerror(ACode)) + u")";
  }
}

int32_t NomEtDomaineHote(String& AHote, String& ADomaine) {
  // The zeroed array and the length of one less keep the name terminated even if gethostname cuts
  // it.
  char nom[256] = {};
  if (gethostname(nom, sizeof(nom) - 1) != 0) return errno;
  std::string_view complet(nom);
  // The first dot separates the two: "srv.example.org" gives "srv" and "example.org". Without a
  // dot, the domain comes from the resolver's settings and may be empty.
  size_t point = complet.find('.');
  if (point != std::string_view::npos) {
    AHote = Utf8VersChaine(complet.substr(0, point));
    ADomaine = Utf8VersChaine(complet.substr(point + 1));
  } else {
    AHote = Utf8VersChaine(complet);
    ADomaine = DomaineDesReglagesResolveur(LireFichierReseau("/etc/resolv.conf"));
  }
  return 0;
}

// Looks at "domain" lines alone; "search" lines are ignored. "domain ." stands for the root and
// gives an empty result, while "domain" without a value leaves an earlier one in place.
String DomaineDesReglagesResolveur(std::string_view ATexte) {
  std::string domaine;
  std::istringstream lignes{std::string(ATexte)};
  std::string ligne;
  while (std::getline(lignes, ligne)) {
    std::istringstream mots(ligne);
    std::string mot, valeur;
    // The last entry wins, as for the resolver.
    if (mots >> mot && mot == "domain" && mots >> valeur) domaine = valeur == "." ? std::string() : valeur;
  }
  return Utf8VersChaine(domaine);
}

// getifaddrs gives one entry per address, so an interface with one IPv4 and two IPv6 addresses
// appears several times. Entries are merged by name, in the order first met, with the flags of the
// first entry. The list is empty when the system call fails.
std::vector<TypeInterfaceReseau> InterfacesReseau() {
  std::vector<TypeInterfaceReseau> interfaces;
  ifaddrs* liste = nullptr;
  if (getifaddrs(&liste) != 0) return interfaces;
  std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> garde(liste, freeifaddrs);
  for (ifaddrs* e = liste; e; e = e->ifa_next) {
    String nom = Utf8VersChaine(e->ifa_name ? e->ifa_name : "");
    TypeInterfaceReseau* i = nullptr;
    for (TypeInterfaceReseau& existante : interfaces)
      if (existante.Nom == nom) i = &existante;
    if (!i) {
      interfaces.push_back({});
      // The pointer stays valid for the rest of this turn because the vector grows nowhere else;
      // it is looked up again for the next entry.
      i = &interfaces.back();
      i->Nom = nom;
      i->Active = (e->ifa_flags & IFF_UP) != 0;
      i->BoucleLocale = (e->ifa_flags & IFF_LOOPBACK) != 0;
    }
    // An interface may come without an address; it is still listed, with its name and flags.
    if (!e->ifa_addr) continue;
    switch (e->ifa_addr->sa_family) {
      case AF_INET: {
        auto* a = reinterpret_cast<const sockaddr_in*>(e->ifa_addr);
        const auto* o = reinterpret_cast<const uint8_t*>(&a->sin_addr);
        i->Adresses.emplace_back(o, o + 4);
        break;
      }
      case AF_INET6: {
        auto* a = reinterpret_cast<const sockaddr_in6*>(e->ifa_addr);
        const auto* o = reinterpret_cast<const uint8_t*>(&a->sin6_addr);
        i->Adresses.emplace_back(o, o + 16);
        break;
      }
      case AF_PACKET: {
        auto* a = reinterpret_cast<const sockaddr_ll*>(e->ifa_addr);
        // The stated length is capped to the size of the array, so that a longer hardware address
        // is not read past its end.
        size_t n = std::min<size_t>(a->sll_halen, sizeof(a->sll_addr));
        i->AdresseMateriel.assign(a->sll_addr, a->sll_addr + n);
        break;
      }
      default: break;
    }
  }
  return interfaces;
}

// Finds the inode of the first matching socket in a /proc/net table. In a local address such as
// "0100007F:1F90", the part after the last colon is the port in hexadecimal, here 8080.
// AEcouteSeulement keeps established connections, which share their listener's local port, from
// being taken for it. 0 means no match, or a match without an inode.
uint64_t InodeDuPortDansTable(std::string_view ATable, uint16_t APort, bool AEcouteSeulement) {
  std::istringstream lignes{std::string(ATable)};
  std::string ligne;
  std::getline(lignes, ligne);  // column titles
  while (std::getline(lignes, ligne)) {
    // sl local rem st queues tr retrnsmt uid timeout inode
    std::istringstream champs(ligne);
    std::string champ[10];
    int n = 0;
    while (n < 10 && champs >> champ[n]) ++n;
    // The inode is the tenth field; a shorter line cannot be used.
    if (n < 10) continue;
    size_t deuxPoints = champ[1].rfind(':');
    if (deuxPoints == std::string::npos) continue;
    char* fin = nullptr;
    unsigned long port = std::strtoul(champ[1].c_str() + deuxPoints + 1, &fin, 16);
    if (port != APort) continue;
    // TCP_LISTEN, or TCP_CLOSE: bound and not yet listening.
    if (AEcouteSeulement && champ[3] != "0A" && champ[3] != "07") continue;
    return std::strtoull(champ[9].c_str(), nullptr, 10);
  }
  return 0;
}

// Gives an empty string when no holder can be found, which includes a process whose descriptors
// this one may not list.
String ProgrammeTenantPort(TypeTablePorts ATable, uint16_t APort) {
  const char* chemin = ATable == TypeTablePorts::tpTcpIPv4   ? "/proc/net/tcp"
                       : ATable == TypeTablePorts::tpUdpIPv4 ? "/proc/net/udp"
                                                             : "/proc/net/udp6";
  // The state filter applies to TCP alone, as UDP sockets have no listening state.
  uint64_t inode = InodeDuPortDansTable(LireFichierReseau(chemin), APort, ATable == TypeTablePorts::tpTcpIPv4);
  // An endpoint whose socket is gone (time-wait) has no inode and no owner.
  if (inode == 0) return String();
  long pid = ProcessusDeLInode(inode);
  if (pid == 0) return String();
  std::string dossier = "/proc/" + std::to_string(pid);
  // The link gives the full file name but may be unreadable for another user's process. The
  // fallback "comm" can be read more widely, but the kernel cuts it to 15 characters and ends it
  // with a newline.
  std::string executable = LireLien(dossier + "/exe");
  std::string nom;
  if (!executable.empty()) {
    nom = executable.substr(executable.rfind('/') + 1);
    // Linux adds this suffix to the link when the program's file was removed or replaced while
    // running, as after an update; "serveur (deleted)" becomes "serveur".
    const std::string supprime = " (deleted)";
    if (nom.size() > supprime.size() && nom.compare(nom.size() - supprime.size(), supprime.size(), supprime) == 0)
      nom.resize(nom.size() - supprime.size());
  } else {
    nom = LireFichierReseau((dossier + "/comm").c_str());
    while (!nom.empty() && (nom.back() == '\n' || nom.back() == ' ')) nom.pop_back();
  }
  return Utf8VersChaine(nom);
}

} // namespace Quorlin
