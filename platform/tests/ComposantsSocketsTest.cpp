#include "platform/reseau/ComposantsSockets.h"
#include "platform/sync/Evenement.h"
#include "platform/systeme/Descripteurs.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using namespace Quorlin;

namespace ComposantsSocketsTest {

namespace {

TypeAdresseSocket Adresse(uint16_t AFamille, const char* ATexte, uint16_t APort) {
  TypeAdresseSocket a;
  a.Famille = AFamille;
  if (AFamille == FamilleIPv4) {
    auto& v4 = reinterpret_cast<TypeAdresseSocketIPv4&>(a);
    v4.Port = htons(APort);
    inet_pton(AF_INET, ATexte, v4.Adresse);
  } else {
    auto& v6 = reinterpret_cast<TypeAdresseSocketIPv6&>(a);
    v6.Port = htons(APort);
    inet_pton(AF_INET6, ATexte, v6.Adresse);
  }
  return a;
}

// The port the system gave a listening socket.
uint16_t PortEcoute(int AFd) {
  TypeAdresseSocket a;
  socklen_t l = sizeof(a);
  getsockname(AFd, reinterpret_cast<sockaddr*>(&a), &l);
  return PortAdresseSocket(a);
}

// The owning thread's side of a test: sleeps until the watching thread wakes
// it, then runs a turn.
class ComposantsSockets : public ::testing::Test {
protected:
  ComposantsSockets() { FId = TComposantsSockets::AjouterReveil([this] { FReveil.Signaler(); }); }
  ~ComposantsSockets() override { TComposantsSockets::RetirerReveil(FId); }

  // Runs turns until ATest holds; each sleep ends only when woken.  False
  // after 5 s.
  bool Attendre(const std::function<bool()>& ATest) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    TComposantsSockets::Traiter();
    while (!ATest()) {
      const auto reste = std::chrono::duration_cast<std::chrono::milliseconds>(fin - std::chrono::steady_clock::now());
      if (reste.count() <= 0 || !FReveil.Attendre(reste.count())) return false;
      TComposantsSockets::Traiter();
    }
    return true;
  }
  // Turns for a while; what happened is for the caller to check.
  void Laisser(int64_t AMs) {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::milliseconds(AMs);
    while (std::chrono::steady_clock::now() < fin) {
      FReveil.Attendre(20);
      TComposantsSockets::Traiter();
    }
  }

  static std::string Lire(TCustomWinSocket* ASocket) {
    std::string r(size_t(ASocket->ReceiveLength()), '\0');
    int32_t n = ASocket->ReceiveBuf(r.data(), int32_t(r.size()));
    r.resize(n > 0 ? size_t(n) : 0);
    return r;
  }

  TEvenementSynchro FReveil;
  uint64_t FId;
};

// A client and a server over both loopbacks: connect, read events on each
// side, the disconnect seen by the server, and the addresses of both ends.
TEST_F(ComposantsSockets, EchangeSurLesDeuxBouclesLocales) {
  for (uint16_t famille : {FamilleIPv4, FamilleIPv6}) {
    const char* boucle = famille == FamilleIPv4 ? "127.0.0.1" : "::1";
    SCOPED_TRACE(boucle);
    TServerSocket serveur;
    std::vector<TCustomWinSocket*> acceptes;
    std::string recuServeur, recuClient;
    int deconnexionsServeur = 0;
    serveur.OnClientConnect = [&](TCustomWinSocket* s) { acceptes.push_back(s); };
    serveur.OnClientRead = [&](TCustomWinSocket* s) {
      recuServeur += Lire(s);
      s->SendBuf("pong", 4);
    };
    serveur.OnClientDisconnect = [&](TCustomWinSocket*) { ++deconnexionsServeur; };
    int32_t code = serveur.Open(Adresse(famille, boucle, 0), 5);
    if (code != 0 && famille == FamilleIPv6) continue;  // machines without IPv6
    ASSERT_EQ(code, 0);
    const uint16_t port = PortEcoute(serveur.SocketHandle());

    TClientSocket client;
    bool connecte = false;
    client.OnConnect = [&](TCustomWinSocket*) { connecte = true; };
    client.OnRead = [&](TCustomWinSocket* s) { recuClient += Lire(s); };
    ASSERT_EQ(client.Open(Adresse(famille, boucle, port)), 0);
    ASSERT_TRUE(Attendre([&] { return connecte && acceptes.size() == 1; }));

    TCustomWinSocket* cote = acceptes[0];
    EXPECT_EQ(cote->RemoteAddress().Famille, famille);
    EXPECT_EQ(cote->RemotePort(), client.Socket()->LocalPort());
    EXPECT_EQ(cote->LocalPort(), port);
    EXPECT_EQ(client.Socket()->RemotePort(), port);
    EXPECT_EQ(serveur.Connexions(), std::vector<TCustomWinSocket*>{cote});

    EXPECT_EQ(client.Socket()->SendBuf("ping", 4), 4);
    ASSERT_TRUE(Attendre([&] { return recuClient == "pong"; }));
    EXPECT_EQ(recuServeur, "ping");

    client.Close();
    EXPECT_FALSE(client.Active());
    ASSERT_TRUE(Attendre([&] { return deconnexionsServeur == 1; }));
    EXPECT_TRUE(serveur.Connexions().empty());
  }
}

// An IPv4 client of a dual-stack listener is seen with its IPv4 address.
TEST_F(ComposantsSockets, ClientIPv4DUnServeurDoublePile) {
  TServerSocket serveur;
  TCustomWinSocket* accepte = nullptr;
  serveur.OnClientConnect = [&](TCustomWinSocket* s) { accepte = s; };
  if (serveur.Open(Adresse(FamilleIPv6, "::", 0), 5) != 0) GTEST_SKIP() << "no IPv6 on this machine";
  TClientSocket client;
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()))), 0);
  ASSERT_TRUE(Attendre([&] { return accepte != nullptr; }));
  EXPECT_EQ(accepte->RemoteAddress().Famille, FamilleIPv4);
  EXPECT_EQ(std::memcmp(reinterpret_cast<const TypeAdresseSocketIPv4&>(accepte->RemoteAddress()).Adresse,
                        "\x7f\x00\x00\x01", 4),
            0);
  EXPECT_EQ(accepte->LocalAddress().Famille, FamilleIPv4);
}

// A read event comes again only once the handler read, as the select-style
// notifications do; a read made later asks for the next one.
TEST_F(ComposantsSockets, EvenementDeLectureRedemandeParUneLecture) {
  TServerSocket serveur;
  TCustomWinSocket* accepte = nullptr;
  int lectures = 0;
  bool lire = false;
  std::string recu;
  serveur.OnClientConnect = [&](TCustomWinSocket* s) { accepte = s; };
  serveur.OnClientRead = [&](TCustomWinSocket* s) {
    ++lectures;
    if (lire) recu += Lire(s);
  };
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  TClientSocket client;
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()))), 0);
  ASSERT_TRUE(Attendre([&] { return accepte && client.Socket()->Connected(); }));

  client.Socket()->SendBuf("abc", 3);
  ASSERT_TRUE(Attendre([&] { return lectures == 1; }));
  Laisser(200);
  EXPECT_EQ(lectures, 1);  // the bytes are still there, unread

  recu = Lire(accepte);
  EXPECT_EQ(recu, "abc");
  lire = true;
  client.Socket()->SendBuf("de", 2);
  ASSERT_TRUE(Attendre([&] { return lectures == 2; }));
  EXPECT_EQ(recu, "abcde");
}

// Inside a read event the count waiting is what the handler has not read
// yet: it falls with each read, and once the bytes are all read it is zero.
TEST_F(ComposantsSockets, OctetsDisponiblesSuiventLesLecturesDuGestionnaire) {
  TServerSocket serveur;
  TCustomWinSocket* accepte = nullptr;
  std::vector<int32_t> disponibles;
  std::string recu;
  serveur.OnClientConnect = [&](TCustomWinSocket* s) { accepte = s; };
  serveur.OnClientRead = [&](TCustomWinSocket* s) {
    char tampon[4];
    for (;;) {
      const int32_t n = s->ReceiveLength();
      disponibles.push_back(n);
      if (n == 0) break;
      const int32_t lus = s->ReceiveBuf(tampon, std::min<int32_t>(n, 4));
      if (lus <= 0) break;
      recu.append(tampon, size_t(lus));
    }
  };
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  TClientSocket client;
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()))), 0);
  ASSERT_TRUE(Attendre([&] { return accepte && client.Socket()->Connected(); }));

  // Sent before the server's thread turns: one event finds all ten bytes.
  ASSERT_EQ(client.Socket()->SendBuf("0123456789", 10), 10);
  ASSERT_TRUE(Attendre([&] { return recu.size() == 10; }));
  EXPECT_EQ(recu, "0123456789");
  EXPECT_EQ(disponibles, (std::vector<int32_t>{10, 6, 2, 0}));
}

// A handler that reads only part of what waits gets a read event for the
// rest, turn after turn, the bytes in order and none twice, also once the
// socket itself is empty; the peer's end of stream comes after them.
TEST_F(ComposantsSockets, LectureEnPartiesPuisFinDeFlux) {
  TServerSocket serveur;
  TCustomWinSocket* accepte = nullptr;
  std::string recu;
  int lectures = 0, deconnexions = 0;
  serveur.OnClientConnect = [&](TCustomWinSocket* s) { accepte = s; };
  serveur.OnClientRead = [&](TCustomWinSocket* s) {
    ++lectures;
    char tampon[3];
    const int32_t lus = s->ReceiveBuf(tampon, std::min<int32_t>(s->ReceiveLength(), 3));
    if (lus > 0) recu.append(tampon, size_t(lus));
  };
  serveur.OnClientDisconnect = [&](TCustomWinSocket*) { ++deconnexions; };
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  TClientSocket client;
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()))), 0);
  ASSERT_TRUE(Attendre([&] { return accepte && client.Socket()->Connected(); }));

  ASSERT_EQ(client.Socket()->SendBuf("0123456789", 10), 10);
  client.Close();
  ASSERT_TRUE(Attendre([&] { return deconnexions == 1; }));
  EXPECT_EQ(recu, "0123456789");
  EXPECT_EQ(lectures, 4);
}

// A socket that takes only part of the bytes tells when it takes more.
TEST_F(ComposantsSockets, EcritureRefuseepuisEvenementDEcriture) {
  TServerSocket serveur;
  TCustomWinSocket* accepte = nullptr;
  serveur.OnClientConnect = [&](TCustomWinSocket* s) { accepte = s; };
  serveur.OnClientRead = [](TCustomWinSocket*) {};  // never reads: the client's bytes pile up
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  TClientSocket client;
  int ecritures = 0;
  client.OnWrite = [&](TCustomWinSocket*) { ++ecritures; };
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()))), 0);
  ASSERT_TRUE(Attendre([&] { return accepte && client.Socket()->Connected(); }));

  const std::vector<char> bloc(1 << 20, 'x');
  size_t envoye = 0;
  int32_t n;
  while ((n = client.Socket()->SendBuf(bloc.data(), int32_t(bloc.size()))) > 0) envoye += size_t(n);
  EXPECT_EQ(n, -1);
  EXPECT_TRUE(client.Socket()->Connected());
  Laisser(100);
  EXPECT_EQ(ecritures, 0);

  // The server drains everything: the client may write again.
  std::vector<char> tampon(1 << 16);
  size_t lu = 0;
  ASSERT_TRUE(Attendre([&] {
    int32_t k;
    while ((k = accepte->ReceiveBuf(tampon.data(), int32_t(tampon.size()))) > 0) lu += size_t(k);
    return ecritures == 1;
  }));
  EXPECT_GT(lu, 0u);
  EXPECT_LE(lu, envoye);
}

// Connecting to a closed port reports eeConnect and then the disconnection;
// a peer that resets the connection gives a receive error.
TEST_F(ComposantsSockets, ErreursDeConnexionEtDeReception) {
  int sonde = socket(AF_INET, SOCK_STREAM, 0);
  TypeAdresseSocket a = Adresse(FamilleIPv4, "127.0.0.1", 0);
  bind(sonde, reinterpret_cast<sockaddr*>(&a), sizeof(sockaddr_in));
  const uint16_t ferme = PortEcoute(sonde);
  close(sonde);

  TClientSocket client;
  std::vector<std::string> evenements;
  client.OnError = [&](TCustomWinSocket*, TypeErreurSocket e, int32_t& code) {
    evenements.push_back("erreur " + std::to_string(int(e)) + " " + std::to_string(code));
    code = 0;
  };
  client.OnDisconnect = [&](TCustomWinSocket*) { evenements.push_back("deconnexion"); };
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", ferme)), 0);
  ASSERT_TRUE(Attendre([&] { return evenements.size() == 2; }));
  EXPECT_EQ(evenements[0], "erreur " + std::to_string(int(TypeErreurSocket::eeConnect)) + " " +
                               std::to_string(ECONNREFUSED));
  EXPECT_EQ(evenements[1], "deconnexion");
  EXPECT_FALSE(client.Active());

  // A peer that leaves with a reset.
  TServerSocket serveur;
  std::vector<std::string> cote;
  serveur.OnClientError = [&](TCustomWinSocket*, TypeErreurSocket e, int32_t& code) {
    cote.push_back("erreur " + std::to_string(int(e)) + " " + std::to_string(code));
  };
  serveur.OnClientDisconnect = [&](TCustomWinSocket*) { cote.push_back("deconnexion"); };
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  int brut = socket(AF_INET, SOCK_STREAM, 0);
  TypeAdresseSocket s = Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()));
  ASSERT_EQ(connect(brut, reinterpret_cast<sockaddr*>(&s), sizeof(sockaddr_in)), 0);
  ASSERT_TRUE(Attendre([&] { return serveur.Connexions().size() == 1; }));
  linger l{1, 0};
  setsockopt(brut, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
  close(brut);
  ASSERT_TRUE(Attendre([&] { return cote.size() == 2; }));
  EXPECT_EQ(cote[0], "erreur " + std::to_string(int(TypeErreurSocket::eeReceive)) + " " + std::to_string(ECONNRESET));
  EXPECT_EQ(cote[1], "deconnexion");
}

// Handlers may free what runs them: a client freed by its own disconnect
// event, a server closed from a connection's read event.
TEST_F(ComposantsSockets, ComposantsLiberesParLeursEvenements) {
  auto serveur = std::make_unique<TServerSocket>();
  int deconnexions = 0;
  serveur->OnClientRead = [&](TCustomWinSocket*) { serveur->Close(); };
  serveur->OnClientDisconnect = [&](TCustomWinSocket*) { ++deconnexions; };
  ASSERT_EQ(serveur->Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  const uint16_t port = PortEcoute(serveur->SocketHandle());

  std::vector<std::unique_ptr<TClientSocket>> clients;
  int fermes = 0;
  for (int i = 0; i < 3; ++i) {
    clients.push_back(std::make_unique<TClientSocket>());
    TClientSocket* c = clients.back().get();
    c->OnDisconnect = [&, i](TCustomWinSocket*) {
      clients[size_t(i)].reset();
      ++fermes;
    };
    ASSERT_EQ(c->Open(Adresse(FamilleIPv4, "127.0.0.1", port)), 0);
  }
  ASSERT_TRUE(Attendre([&] { return serveur->Connexions().size() == 3; }));
  clients[1]->Socket()->SendBuf("x", 1);
  ASSERT_TRUE(Attendre([&] { return fermes == 3; }));
  EXPECT_EQ(deconnexions, 3);
  EXPECT_FALSE(serveur->Active());
  serveur.reset();
  TComposantsSockets::Traiter();
}

} // namespace

// Out of descriptors, the listener stops accepting for a moment rather than
// failing over and over, and takes the connection waiting once descriptors
// come back from elsewhere in the process (none of its own connections
// closed).
TEST_F(ComposantsSockets, SansDescripteursLEcouteReprendApresUnePause) {
  if (QuorlinTest::SousControleTypesUbsan())
    GTEST_SKIP() << "takes every descriptor, which the sanitizer's type check needs";
  TServerSocket serveur;
  std::vector<int32_t> erreurs;
  int connexions = 0;
  serveur.OnClientError = [&](TCustomWinSocket*, TypeErreurSocket AErreur, int32_t& ACode) {
    if (AErreur == TypeErreurSocket::eeAccept) erreurs.push_back(ACode);
  };
  serveur.OnClientConnect = [&](TCustomWinSocket*) { ++connexions; };
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  const TypeAdresseSocket cible = Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()));
  const int client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  {
    QuorlinTest::TDescripteursEpuises epuises;
    ASSERT_TRUE(epuises.Epuises());
    ASSERT_EQ(connect(client, reinterpret_cast<const sockaddr*>(&cible), sizeof(sockaddr_in)), 0);
    ASSERT_TRUE(Attendre([&] { return !erreurs.empty(); }));
    EXPECT_EQ(erreurs[0], EMFILE);
    Laisser(300);
    // A few tries, a pause apart: not a loop.
    EXPECT_LE(erreurs.size(), 8u);
    EXPECT_EQ(connexions, 0);
  }
  EXPECT_TRUE(Attendre([&] { return connexions == 1; }));
  close(client);
}

// Beyond the allowance of the process's network connections, an accepted
// connection is closed at once, without an event; a place given back lets
// the next one in.
TEST_F(ComposantsSockets, AuDelaDeLaPartDuReseauLaConnexionEstFermeeSansEvenement) {
  TServerSocket serveur;
  int connexions = 0;
  serveur.OnClientConnect = [&](TCustomWinSocket*) { ++connexions; };
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  const TypeAdresseSocket cible = Adresse(FamilleIPv4, "127.0.0.1", PortEcoute(serveur.SocketHandle()));
  size_t prises = 0;
  while (PrendrePlaceConnexionReseau()) ++prises;
  auto connecter = [&] {
    const int s = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    EXPECT_EQ(connect(s, reinterpret_cast<const sockaddr*>(&cible), sizeof(sockaddr_in)), 0);
    return s;
  };
  const int refuse = connecter();
  char octet;
  EXPECT_TRUE(Attendre([&] { return recv(refuse, &octet, 1, MSG_DONTWAIT) == 0; }));
  EXPECT_EQ(connexions, 0);
  RendrePlaceConnexionReseau();
  --prises;
  const int admis = connecter();
  EXPECT_TRUE(Attendre([&] { return connexions == 1; }));
  EXPECT_EQ(NbConnexionsReseau(), prises + 1);
  serveur.Close();
  close(refuse);
  close(admis);
  for (; prises > 0; --prises) RendrePlaceConnexionReseau();
}

}  // namespace ComposantsSocketsTest

namespace ComposantsSocketsTest {

// A listener closed and opened again on its port at once, over and over,
// while the watching thread polls it: each opening finds the port free (the
// watching thread's poll must not keep the closed listener listening), and
// the last listener takes a connection.
TEST_F(ComposantsSockets, UneEcouteFermeeSeRouvreAussitotSurSonPort) {
  TServerSocket serveur;
  ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", 0), 5), 0);
  const uint16_t port = PortEcoute(serveur.SocketHandle());
  for (int i = 0; i < 300; ++i) {
    // The watching thread gets the listener to poll before it closes.
    TComposantsSockets::Traiter();
    std::this_thread::sleep_for(std::chrono::microseconds(200));
    serveur.Close();
    ASSERT_EQ(serveur.Open(Adresse(FamilleIPv4, "127.0.0.1", port), 5), 0) << "opening " << i;
  }
  int connexions = 0;
  serveur.OnClientConnect = [&](TCustomWinSocket*) { ++connexions; };
  TClientSocket client;
  ASSERT_EQ(client.Open(Adresse(FamilleIPv4, "127.0.0.1", port)), 0);
  EXPECT_TRUE(Attendre([&] { return connexions == 1; }));
}

} // namespace ComposantsSocketsTest
