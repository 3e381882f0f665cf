// The server against clients that hold connections without using them:
// what a new connection may keep without sending a request, the process out
// of descriptors, and the allowance of network connections the whole process
// shares.
#include "http/tests/ServeurHttpEssai.h"

#include "platform/crypto/CertificatNatif.h"
#include "platform/systeme/Descripteurs.h"
#include "security/Certificat.h"
#include "tests/support/Support.h"

#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <poll.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>

namespace ConnexionsServeurHttpTest {

using namespace QuorlinTest;

namespace {

// CPU time the process used so far (every thread), in ms.
int64_t TempsProcesseurMs() {
  rusage r{};
  ::getrusage(RUSAGE_SELF, &r);
  return (int64_t(r.ru_utime.tv_sec) + r.ru_stime.tv_sec) * 1000 + (r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1000;
}

// A connection to the loopback port; -1 on failure.
int ConnecterBrut(int APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(APort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) return s;
  ::close(s);
  return -1;
}

// True when the server closes the connection within 10 s (whatever it
// sends before).
bool FermeeParLeServeur(int ASocket) {
  timeval delai{10, 0};
  ::setsockopt(ASocket, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  char tampon[4096];
  for (;;) {
    const ssize_t n = ::recv(ASocket, tampon, sizeof tampon, 0);
    if (n > 0) continue;
    return n == 0 || errno == ECONNRESET;
  }
}

class ConnexionsServeurHttp : public TEssaiServeurHttp {
protected:
  void Page() {
    Lien(u"/page.html", [](TEchangeConnexionHttp* e) { e->SetTexteReponse(u"page"); });
  }
  // Over TLS on a certificate of a test authority.
  void DemarrerHttps(const std::function<void(TServeurConnexionHttp*)>& AReglages) {
    Pairs::TAutoriteEssai autorite(FPki.Chemin());
    const auto certificat = autorite.Signer("serveur", "localhost");
    const std::string pem = Pairs::Lire(certificat);
    TCertificatNatif* natif =
        TCertificatNatif::DepuisOctets(reinterpret_cast<const uint8_t*>(pem.data()), pem.size());
    ASSERT_NE(natif, nullptr);
    ASSERT_TRUE(natif->DefinirClePriveePem(Pairs::Lire(FPki.Chemin() / "serveur.key")));
    TRef<ICertificat> cert = CreerCertificat(natif, false);
    Demarrer(u"https://127.0.0.1:0/", u"", [&](TServeurConnexionHttp* s) {
      s->SetCertificat(cert.Get());
      AReglages(s);
    });
  }

  Pairs::TDossier FPki{"pki"};
};

// A connection from ASource (a loopback address) that sends nothing; -1 on
// failure.
int ConnecterDepuis(int APort, const char* ASource) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  ::inet_pton(AF_INET, ASource, &source.sin_addr);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(static_cast<uint16_t>(APort));
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
      ::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0)
    return s;
  ::close(s);
  return -1;
}

// True when the server closed the connection within ADelaiMs; what it sent
// before is skipped.
bool FermeeDans(int ASocket, int ADelaiMs) {
  char tampon[4096];
  for (;;) {
    pollfd p{ASocket, POLLIN, 0};
    if (::poll(&p, 1, ADelaiMs) != 1) return false;
    const ssize_t n = ::recv(ASocket, tampon, sizeof tampon, MSG_DONTWAIT);
    if (n > 0) continue;
    return n == 0 || errno == ECONNRESET;
  }
}

// Once the server took that many connections (each takes its place in the
// process's allowance as it is accepted).
bool AttendrePlaces(size_t ANombre) {
  for (int i = 0; i < 1000 && NbConnexionsReseau() != ANombre; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return NbConnexionsReseau() == ANombre;
}

void DelaisCourts(TServeurConnexionHttp* AServeur) {
  AServeur->Config().DelaiEntetesMs = 500;
  AServeur->Config().DelaiInactiviteMs = 60000;
}

} // namespace

// A new connection that sends nothing, not even the start of a TLS
// handshake, or that completes the handshake and then says nothing, keeps
// its place only for the header delay, not for the delay a client already
// served keeps between two requests.
TEST_F(ConnexionsServeurHttp, UneConnexionSansRequeteEstCoupeeApresLeDelaiDesEntetes) {
  Page();
  Demarrer(u"http://127.0.0.1:0/", u"", DelaisCourts);
  {
    const int muette = ConnecterBrut(FPort);
    ASSERT_GE(muette, 0);
    EXPECT_TRUE(FermeeParLeServeur(muette)) << "plain connection without a byte";
    ::close(muette);
  }
  // A client served keeps its connection past the header delay.
  std::string seconde;
  PendantService([&] {
    const int s = ConnecterBrut(FPort);
    const std::string requete = "GET /page.html HTTP/1.1\r\nHost: x\r\n\r\n";
    ::send(s, requete.data(), requete.size(), MSG_NOSIGNAL);
    char tampon[4096];
    ::recv(s, tampon, sizeof tampon, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    ::send(s, requete.data(), requete.size(), MSG_NOSIGNAL);
    timeval delai{10, 0};
    ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
    if (n > 0) seconde.assign(tampon, static_cast<size_t>(n));
    ::close(s);
  });
  EXPECT_EQ(seconde.rfind("HTTP/1.1 200", 0), 0u) << seconde;
  Arreter();

  DemarrerHttps(DelaisCourts);
  {
    const int muette = ConnecterBrut(FPort);
    ASSERT_GE(muette, 0);
    EXPECT_TRUE(FermeeParLeServeur(muette)) << "no byte of the handshake";
    ::close(muette);
  }
  SSL_CTX* contexte = SSL_CTX_new(TLS_client_method());
  SSL* tls = SSL_new(contexte);
  const int s = ConnecterBrut(FPort);
  SSL_set_fd(tls, s);
  ASSERT_EQ(SSL_connect(tls), 1);
  timeval delai{10, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  char octet;
  // The server's end comes as a TLS alert or a plain close, not as the
  // reader's time-out.
  errno = 0;
  const int lus = SSL_read(tls, &octet, 1);
  const int erreur = SSL_get_error(tls, lus);
  const int erreurSysteme = errno;
  EXPECT_LE(lus, 0);
  EXPECT_NE(erreur, SSL_ERROR_WANT_READ) << "handshake done, no request";
  EXPECT_FALSE(erreur == SSL_ERROR_SYSCALL && erreurSysteme == EAGAIN) << "handshake done, no request";
  SSL_free(tls);
  SSL_CTX_free(contexte);
  ::close(s);
}

// Out of descriptors, the server pauses between its tries instead of
// trying again at once over and over; once descriptors are back, the client
// that waited meanwhile is served.
TEST_F(ConnexionsServeurHttp, SansDescripteursLAccepteurFaitUnePause) {
  if (SousControleTypesUbsan()) GTEST_SKIP() << "takes every descriptor, which the sanitizer's type check needs";
  Page();
  Demarrer();
  const int client = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  int64_t consomme = 0;
  {
    TDescripteursEpuises epuises;
    ASSERT_TRUE(epuises.Epuises());
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(FPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    const int64_t avant = TempsProcesseurMs();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    consomme = TempsProcesseurMs() - avant;
  }
  // Trying again without a pause keeps a processor busy all along.
  EXPECT_LT(consomme, 400);
  std::string reponse;
  PendantService([&] {
    const std::string requete = "GET /page.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
    ::send(client, requete.data(), requete.size(), MSG_NOSIGNAL);
    timeval delai{10, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
    char tampon[4096];
    for (ssize_t n; (n = ::recv(client, tampon, sizeof tampon, 0)) > 0;) reponse.append(tampon, static_cast<size_t>(n));
  });
  ::close(client);
  EXPECT_EQ(LireReponse(reponse).Statut, 200) << reponse;
}

// Beyond the allowance of network connections of the process (taken here by
// other listeners), a connection is closed at once; a place given back lets
// the next client in.
TEST_F(ConnexionsServeurHttp, AuDelaDeLaPartDuReseauLaConnexionEstFermee) {
  Page();
  Demarrer();
  size_t prises = 0;
  while (PrendrePlaceConnexionReseau()) ++prises;
  EXPECT_FALSE(Get("/page.html").Recue);
  RendrePlaceConnexionReseau();
  --prises;
  EXPECT_EQ(Get("/page.html").Statut, 200);
  for (; prises > 0; --prises) RendrePlaceConnexionReseau();
}

// At its cap, the server takes a client of another address in place of the
// oldest connection that sent no whole request yet, of the address that
// holds the most; strangers of one address never push each other out.  With
// no stranger left, a connection idle between two requests goes instead.
TEST_F(ConnexionsServeurHttp, ALaLimiteUnNouveauClientPrendLaPlaceDUnInconnu) {
  Page();
  Demarrer(u"http://127.0.0.1:0/", u"", [](TServeurConnexionHttp* s) {
    s->Config().MaxConnexions = 8;
    s->Config().DelaiEntetesMs = 60000;
    s->Config().DelaiEntetesSousChargeMs = 60000;
  });
  std::vector<int> muettes;
  for (int i = 0; i < 8; ++i) {
    muettes.push_back(ConnecterDepuis(FPort, "127.0.0.2"));
    ASSERT_GE(muettes.back(), 0);
  }
  ASSERT_TRUE(AttendrePlaces(8));
  const int meme = ConnecterDepuis(FPort, "127.0.0.2");
  EXPECT_TRUE(FermeeDans(meme, 5000)) << "a stranger of the address that holds them all";
  ::close(meme);
  EXPECT_EQ(Requete("GET /page.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.3").Statut, 200);
  EXPECT_TRUE(FermeeDans(muettes[0], 5000)) << "the oldest stranger";
  for (size_t i = 1; i < muettes.size(); ++i) EXPECT_FALSE(FermeeDans(muettes[i], 100)) << i;
  for (int m : muettes) ::close(m);
  ASSERT_TRUE(AttendrePlaces(0));

  // Eight clients served, each keeping its connection for its next request.
  std::vector<int> auRepos;
  PendantService([&] {
    for (int i = 0; i < 8; ++i) {
      const int s = ConnecterDepuis(FPort, "127.0.0.4");
      const std::string requete = "GET /page.html HTTP/1.1\r\nHost: x\r\n\r\n";
      ::send(s, requete.data(), requete.size(), MSG_NOSIGNAL);
      std::string reponse;
      char tampon[4096];
      while (reponse.find("page") == std::string::npos) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 10000) != 1) break;
        const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
        if (n <= 0) break;
        reponse.append(tampon, static_cast<size_t>(n));
      }
      auRepos.push_back(s);
    }
  });
  ASSERT_EQ(auRepos.size(), 8u);
  EXPECT_EQ(Requete("GET /page.html HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n", "127.0.0.5").Statut, 200);
  EXPECT_TRUE(FermeeDans(auRepos[0], 5000)) << "the connection idle the longest";
  for (size_t i = 1; i < auRepos.size(); ++i) EXPECT_FALSE(FermeeDans(auRepos[i], 100)) << i;
  for (int s : auRepos) ::close(s);
}

// Near its cap (three quarters of its connections held), a new connection
// has the short delay to send its request; those that came before keep
// theirs.
TEST_F(ConnexionsServeurHttp, PresDeLaLimiteUnInconnuALeDelaiCourt) {
  Page();
  Demarrer(u"http://127.0.0.1:0/", u"", [](TServeurConnexionHttp* s) {
    s->Config().MaxConnexions = 8;
    s->Config().DelaiEntetesMs = 60000;
    s->Config().DelaiEntetesSousChargeMs = 300;
  });
  std::vector<int> avant;
  for (int i = 0; i < 5; ++i) avant.push_back(ConnecterDepuis(FPort, "127.0.0.2"));
  ASSERT_TRUE(AttendrePlaces(5));
  const int sixieme = ConnecterDepuis(FPort, "127.0.0.3");
  EXPECT_TRUE(FermeeDans(sixieme, 10000));
  ::close(sixieme);
  for (int s : avant) {
    EXPECT_FALSE(FermeeDans(s, 100));
    ::close(s);
  }
}

} // namespace ConnexionsServeurHttpTest
