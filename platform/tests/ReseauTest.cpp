/*
 * Checks address parsing and printing, name resolution, the interface list, port ownership, socket
 * buffer sizes and the system description, partly on fixed text and partly on the machine that
 * runs the tests. Address cases come in tables: a text is parsed into a TypeAdresseSocket, which
 * is then printed back, classified or turned into a client key, so a parsing error also shows in
 * the later steps. Live cases open loopback sockets of their own and compare the library's answer
 * with what the test already knows about them. They need /proc and a loopback interface that is up
 * and carries 127.0.0.1.
 */
#include "platform/reseau/Reseau.h"
#include "platform/systeme/SystemeExploitation.h"

#include <gtest/gtest.h>

#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>

using namespace Quorlin;

namespace ReseauTest {

namespace {

// A socket bound to port 0 of a loopback address; the system picks the port.
struct TSocketLie {
  // -1 means there is nothing to close. A test that closes the socket by hand must set this back
  // to -1, or the destructor would close the same number again, perhaps after it was given to
  // another file.
  int Fd = -1;
  // In host byte order. It stays 0 when bind fails, for example for ::1 on a machine without IPv6,
  // and callers can test for that.
  uint16_t Port = 0;
  TSocketLie(int AFamille, int AType) {
    Fd = socket(AFamille, AType, 0);
    // Large enough for either family. The zero fill also leaves the port at 0, which is what asks
    // bind for a free port.
    sockaddr_storage a{};
    socklen_t n;
    if (AFamille == AF_INET) {
      auto* v4 = reinterpret_cast<sockaddr_in*>(&a);
      v4->sin_family = AF_INET;
      v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
      n = sizeof(sockaddr_in);
    } else {
      auto* v6 = reinterpret_cast<sockaddr_in6*>(&a);
      v6->sin6_family = AF_INET6;
      v6->sin6_addr = in6addr_loopback;
      n = sizeof(sockaddr_in6);
    }
    if (bind(Fd, reinterpret_cast<sockaddr*>(&a), n) != 0) return;
    // The kernel lists a TCP socket in its port table once it listens, while a UDP socket appears
    // there as soon as it is bound.
    if (AType == SOCK_STREAM) listen(Fd, 1);
    // getsockname reads n as the room available and writes back the length used, so n goes back
    // from the family's size to the whole buffer.
    n = sizeof(a);
    getsockname(Fd, reinterpret_cast<sockaddr*>(&a), &n);
    Port = ntohs(AFamille == AF_INET ? reinterpret_cast<sockaddr_in*>(&a)->sin_port
                                     : reinterpret_cast<sockaddr_in6*>(&a)->sin6_port);
  }
  ~TSocketLie() { if (Fd >= 0) close(Fd); }
};

// File name of the running test binary, which is the owner the port lookups must report. readlink
// adds no terminating zero, so the string is built from the returned length; a failure (-1) gives
// an empty name.
std::string NomDuProgramme() {
  char chemin[4096];
  ssize_t n = readlink("/proc/self/exe", chemin, sizeof(chemin) - 1);
  std::string s(chemin, n > 0 ? size_t(n) : 0);
  // Without a slash rfind returns npos, and npos + 1 wraps to 0, so the text comes back whole.
  return s.substr(s.rfind('/') + 1);
}

TEST(Reseau, AdressesSocketEtLeurTexte) {
  const struct {
    uint16_t Famille;
    const char16_t* Texte;
    bool Valide;
    const char16_t* Relu;  // nullptr: the text itself
  } cas[] = {
      {FamilleIPv4, u"192.168.1.10", true, nullptr},
      {FamilleIPv4, u"192.168.1.10:8080", true, nullptr},
      {FamilleIPv4, u"10.0.0.1:0", true, u"10.0.0.1"},
      {FamilleIPv4, u"1.2.3", false, nullptr},
      {FamilleIPv4, u"1.2.3.4:70000", false, nullptr},
      {FamilleIPv4, u"1.2.3.4:", false, nullptr},
      {FamilleIPv4, u"::1", false, nullptr},
      {FamilleIPv4, u"1.2.3.é", false, nullptr},
      {FamilleIPv6, u"::1", true, nullptr},
      {FamilleIPv6, u"[::1]:443", true, nullptr},
      {FamilleIPv6, u"[2001:DB8::1]", true, u"2001:db8::1"},
      {FamilleIPv6, u"fe80::1%3", true, nullptr},
      {FamilleIPv6, u"[fe80::1%3]:80", true, nullptr},
      {FamilleIPv6, u"::ffff:127.0.0.1", true, nullptr},
      {FamilleIPv6, u"[::1", false, nullptr},
      {FamilleIPv6, u"[::1]x", false, nullptr},
      {FamilleIPv6, u"fe80::1%eth0", false, nullptr},
      {FamilleIPv6, u"127.0.0.1", false, nullptr},
      {FamilleNonSpecifiee, u"127.0.0.1", false, nullptr},
  };
  for (const auto& c : cas) {
    TypeAdresseSocket a;
    // Filled with non-zero bytes first, so the zero checks on refused texts prove that the
    // function cleared the address itself.
    std::memset(static_cast<void*>(&a), 0x5A, sizeof(a));
    ASSERT_EQ(TexteVersAdresseSocket(c.Famille, c.Texte, a), c.Valide) << U8(c.Texte);
    if (!c.Valide) {
      // A refused text leaves the whole address zero.
      EXPECT_EQ(a.Famille, 0) << U8(c.Texte);
      for (uint8_t o : a.Reste) ASSERT_EQ(o, 0) << U8(c.Texte);
      continue;
    }
    EXPECT_EQ(a.Famille, c.Famille);
    String relu;
    ASSERT_TRUE(AdresseSocketVersTexte(&a, sizeof(a), relu));
    // Most texts must come back unchanged. Those with a Relu show the normal form: port 0 prints
    // as no port, hexadecimal digits become lower case, and brackets go when there is no port.
    EXPECT_EQ(relu, c.Relu ? c.Relu : c.Texte);
  }

  TypeAdresseSocket a;
  ASSERT_TRUE(TexteVersAdresseSocket(FamilleIPv4, u"192.168.1.10:8080", a));
  auto* v4 = reinterpret_cast<const TypeAdresseSocketIPv4*>(&a);
  // The structure holds the port in network byte order, hence ntohs. The address bytes are in
  // reading order: 192 at index 0, 10 at index 3.
  EXPECT_EQ(ntohs(v4->Port), 8080);
  EXPECT_EQ(v4->Adresse[0], 192);
  EXPECT_EQ(v4->Adresse[3], 10);
  String t;
  // The length argument is checked against the family's structure. 1 does not even cover the
  // two-byte family, and 8 is still too short for an IPv4 address.
  EXPECT_FALSE(AdresseSocketVersTexte(&a, 8, t));
  EXPECT_FALSE(AdresseSocketVersTexte(&a, 1, t));
}

// Either family from one text, v4-mapped addresses read as IPv4; and which
// of them are loopback addresses.
TEST(Reseau, AdresseIPDeToutesFamillesEtBouclage) {
  const struct {
    const char16_t* Texte;
    bool Valide;
    uint16_t Famille;
    const char16_t* Relu;
    bool Bouclage;
  } cas[] = {
      {u"127.0.0.1", true, FamilleIPv4, u"127.0.0.1", true},
      {u"127.255.0.9", true, FamilleIPv4, u"127.255.0.9", true},
      {u"128.0.0.1", true, FamilleIPv4, u"128.0.0.1", false},
      {u"0.0.0.0", true, FamilleIPv4, u"0.0.0.0", false},
      {u"::1", true, FamilleIPv6, u"::1", true},
      {u"[::1]", true, FamilleIPv6, u"::1", true},
      {u"::2", true, FamilleIPv6, u"::2", false},
      {u"::ffff:127.0.0.1", true, FamilleIPv4, u"127.0.0.1", true},
      {u"[::ffff:10.1.2.3]:80", true, FamilleIPv4, u"10.1.2.3:80", false},
      {u"2001:db8::1", true, FamilleIPv6, u"2001:db8::1", false},
      {u"localhost", false, FamilleNonSpecifiee, nullptr, false},
      {u"", false, FamilleNonSpecifiee, nullptr, false},
  };
  for (const auto& c : cas) {
    TypeAdresseSocket a;
    ASSERT_EQ(TexteVersAdresseIP(c.Texte, a), c.Valide) << U8(c.Texte);
    EXPECT_EQ(a.Famille, c.Famille) << U8(c.Texte);
    // Placed before the skip of refused texts, so an address with no family must also be answered
    // as not loopback.
    EXPECT_EQ(EstAdresseBouclage(a), c.Bouclage) << U8(c.Texte);
    if (!c.Valide) continue;
    String relu;
    ASSERT_TRUE(AdresseSocketVersTexte(&a, sizeof(a), relu));
    EXPECT_EQ(relu, c.Relu) << U8(c.Texte);
  }
}

// The per-client caps count an IPv6 host by its /64, whatever address of it
// it connects from, and an IPv4 client whole, also through a dual-stack
// socket; never one client for another.
TEST(Reseau, ClientDesLimitesParAdresse) {
  // The first pair shares the groups 2001:db8:1:2, which make up the /64; the third pair differs
  // in the fourth group. In the last pair both addresses begin with the bytes 0A 00 00 01, so a
  // key made of the raw leading bytes would confuse them.
  const struct {
    const char16_t* A;
    const char16_t* B;
    bool MemeClient;
  } cas[] = {
      {u"2001:db8:1:2::1", u"2001:db8:1:2:ffff:ffff:ffff:fffe", true},
      {u"[2001:db8:1:2::1]:4000", u"[2001:db8:1:2::1]:4001", true},
      {u"2001:db8:1:2::1", u"2001:db8:1:3::1", false},
      {u"10.0.0.1", u"::ffff:10.0.0.1", true},
      {u"10.0.0.1:80", u"10.0.0.1:81", true},
      {u"10.0.0.1", u"10.0.0.2", false},
      // An IPv4 address is never taken for the first bytes of an IPv6 one.
      {u"10.0.0.1", u"a00:1::", false},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(String(c.A) + u" " + c.B));
    TypeAdresseSocket a, b;
    ASSERT_TRUE(TexteVersAdresseSocket(FamilleIPv4, c.A, a) || TexteVersAdresseSocket(FamilleIPv6, c.A, a));
    ASSERT_TRUE(TexteVersAdresseSocket(FamilleIPv4, c.B, b) || TexteVersAdresseSocket(FamilleIPv6, c.B, b));
    // Two empty keys would compare equal, so a key must exist before the comparison means
    // anything.
    EXPECT_FALSE(CleClientAdresseSocket(a).empty());
    EXPECT_EQ(CleClientAdresseSocket(a) == CleClientAdresseSocket(b), c.MemeClient);
  }
  EXPECT_TRUE(CleClientAdresseSocket(TypeAdresseSocket()).empty());
}

TEST(Reseau, ResolutionDeNoms) {
  std::vector<TypeAdresseSocket> adresses;
  // The numeric flag keeps the resolver from looking a name up, and fixing the socket type and
  // protocol leaves one entry instead of one per type.
  ASSERT_EQ(ResoudreNom(u"::1", u"443", IndicateurHoteNumerique, FamilleNonSpecifiee, SocketFlux, ProtocoleTcp,
                        adresses),
            0);
  ASSERT_EQ(adresses.size(), 1u);
  String t;
  ASSERT_TRUE(AdresseSocketVersTexte(&adresses[0], sizeof(adresses[0]), t));
  EXPECT_EQ(t, u"[::1]:443");

  ASSERT_EQ(ResoudreNom(u"localhost", u"", 0, FamilleIPv4, SocketFlux, ProtocoleTcp, adresses), 0);
  ASSERT_FALSE(adresses.empty());
  // The vector still held ::1 from the first call, so an IPv4 entry at index 0 shows that results
  // replace the old content and are not appended.
  EXPECT_EQ(adresses[0].Famille, FamilleIPv4);

  int32_t code = ResoudreNom(u"pas-une-adresse", u"", IndicateurHoteNumerique, FamilleNonSpecifiee, SocketFlux,
                             ProtocoleTcp, adresses);
  EXPECT_NE(code, 0);
  EXPECT_EQ(TexteErreurResolution(code), u"Nom de machine inconnu");
  // A rare code: the resolver's text, with the number.
  EXPECT_EQ(TexteErreurResolution(EAI_OVERFLOW), u"Erreur de résolution de nom " + IntToStr(EAI_OVERFLOW) + u" (" +
                                                     U(gai_strerror(EAI_OVERFLOW)) + u")");
}

TEST(Reseau, DomaineDuPoste) {
  EXPECT_EQ(DomaineDesReglagesResolveur("nameserver 10.0.0.1\ndomain ecole.local\n"), u"ecole.local");
  // The last domain line wins, so c.fr replaces a.fr. Search lines and commented lines do not
  // count, and a lone dot means no domain.
  EXPECT_EQ(DomaineDesReglagesResolveur("domain a.fr\nsearch b.fr\ndomain c.fr\n"), u"c.fr");
  EXPECT_EQ(DomaineDesReglagesResolveur("domain .\n"), u"");
  EXPECT_EQ(DomaineDesReglagesResolveur("search ecole.local\n# domain x\n"), u"");
  String hote, domaine;
  ASSERT_EQ(NomEtDomaineHote(hote, domaine), 0);
  EXPECT_FALSE(hote.empty());
  // The host name comes back cut before its first dot. The domain is not checked, as a machine may
  // have none.
  EXPECT_EQ(hote.find(u'.'), String::npos);
}

TEST(Reseau, InterfacesDuPoste) {
  // Without this flag the test would pass on an empty list, since the checks inside the loop would
  // not run.
  bool boucleVue = false;
  for (const TypeInterfaceReseau& i : InterfacesReseau()) {
    if (!i.BoucleLocale) continue;
    boucleVue = true;
    EXPECT_TRUE(i.Active);
    bool v4 = false;
    for (const TBytes& a : i.Adresses) v4 = v4 || a == TBytes{127, 0, 0, 1};
    EXPECT_TRUE(v4) << U8(i.Nom);
  }
  EXPECT_TRUE(boucleVue);
}

TEST(Reseau, ProgrammeQuiTientUnPort) {
  // Laid out like the kernel's port tables, with ports in hexadecimal: 1F90 is 8080, and 0050 to
  // 0052 are 80 to 82. State 06 is time-wait, 0A listening, 01 established. Row 3 has 8080 as its
  // remote port, which must not match.
  const std::string table =
      "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 0100007F:1F90 0100007F:D431 06 00000000:00000000 03:00000F3C 00000000     0        0 0 3 0\n"
      "   1: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 81234 1 0\n"
      "   2: 0100007F:0050 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 777 1 0\n"
      "   3: 0100007F:0051 0100007F:1F90 01 00000000:00000000 00:00000000 00000000     0        0 555 1 0\n"
      "   4: 0100007F:0052 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 666 1 0\n";
  // The first row of the port decides, whatever its state; among listeners
  // only, the connection in time-wait before the listener is passed over.
  EXPECT_EQ(InodeDuPortDansTable(table, 8080), 0u);
  EXPECT_EQ(InodeDuPortDansTable(table, 8080, true), 81234u);
  EXPECT_EQ(InodeDuPortDansTable(table, 80), 777u);
  EXPECT_EQ(InodeDuPortDansTable(table, 81), 555u);
  EXPECT_EQ(InodeDuPortDansTable(table, 81, true), 0u);  // a client's own end
  EXPECT_EQ(InodeDuPortDansTable(table, 82, true), 666u);  // bound, not listening
  // 0 stands for no owner, whether the port has no row, as here, or its row carries inode 0, as
  // the time-wait one does.
  EXPECT_EQ(InodeDuPortDansTable(table, 83), 0u);
  EXPECT_EQ(InodeDuPortDansTable("", 80), 0u);

  TSocketLie tcp(AF_INET, SOCK_STREAM), udp(AF_INET, SOCK_DGRAM), udp6(AF_INET6, SOCK_DGRAM);
  // A port of 0 would make the lookups below meaningless, so the test stops here if the bind
  // failed.
  ASSERT_NE(tcp.Port, 0);
  EXPECT_EQ(U8(ProgrammeTenantPort(TypeTablePorts::tpTcpIPv4, tcp.Port)), NomDuProgramme());
  EXPECT_EQ(U8(ProgrammeTenantPort(TypeTablePorts::tpUdpIPv4, udp.Port)), NomDuProgramme());
  if (udp6.Port != 0) {  // machines without IPv6 have no ::1
    EXPECT_EQ(U8(ProgrammeTenantPort(TypeTablePorts::tpUdpIPv6, udp6.Port)), NomDuProgramme());
  }
  // The port is noted before the socket is closed. No connection was made through it, so nothing
  // lingers in the table and the lookup must give an empty name.
  uint16_t libre = tcp.Port;
  close(tcp.Fd);
  tcp.Fd = -1;
  EXPECT_EQ(ProgrammeTenantPort(TypeTablePorts::tpTcpIPv4, libre), u"");
}

// Only the sizes above 0 are set; a socket that is no socket reads as 0.
TEST(Reseau, TaillesDesBuffersDUnSocket) {
  int fd = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(fd, 0);
  int32_t reception = 0, emission = 0, reception0 = 0, emission0 = 0;
  // The starting sizes depend on the system's settings, so they are read here to compare with
  // later.
  LireTaillesBuffersSocket(fd, reception0, emission0);
  EXPECT_GT(reception0, 0);
  EXPECT_GT(emission0, 0);
  EcrireTaillesBuffersSocket(fd, 0, 32768);
  LireTaillesBuffersSocket(fd, reception, emission);
  // Size 0 left the receive buffer alone; the next write shows the same for -1 on the sending
  // side.
  EXPECT_EQ(reception, reception0);
  EXPECT_EQ(emission, 2 * 32768);  // the system's bookkeeping doubles it
  EcrireTaillesBuffersSocket(fd, 24576, -1);
  LireTaillesBuffersSocket(fd, reception, emission);
  EXPECT_EQ(reception, 2 * 24576);
  EXPECT_EQ(emission, 2 * 32768);
  close(fd);
  // The variables still hold 49152 and 65536 from the last read, so the zeros prove that a failed
  // read overwrites them.
  LireTaillesBuffersSocket(fd, reception, emission);
  EXPECT_EQ(reception, 0);
  EXPECT_EQ(emission, 0);
}

TEST(Reseau, DescriptionDuSysteme) {
  // PRETTY_NAME wins over NAME and VERSION, which are joined when it is absent. Values may stand
  // in double quotes, single quotes or none, and \" inside them becomes a plain quote. With no
  // name at all, the kernel text stands alone without parentheses.
  const struct {
    const char* OsRelease;
    const char16_t* Attendu;
  } cas[] = {
      {"NAME=\"Debian GNU/Linux\"\nPRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\nVERSION=\"12\"\n",
       u"Debian GNU/Linux 12 (bookworm) (Linux 6.1.0-18-amd64, x86_64)"},
      {"NAME='Alpine Linux'\nVERSION=3.19\n", u"Alpine Linux 3.19 (Linux 6.1.0-18-amd64, x86_64)"},
      {"PRETTY_NAME=\"Un \\\"nom\\\" cité\"\n", u"Un \"nom\" cité (Linux 6.1.0-18-amd64, x86_64)"},
      {"", u"Linux 6.1.0-18-amd64, x86_64"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(DescriptionSysteme(c.OsRelease, "Linux", "6.1.0-18-amd64", "x86_64"), c.Attendu) << c.OsRelease;
  EXPECT_FALSE(DescriptionVersionWindows().empty());
}

} // namespace

}  // namespace ReseauTest
