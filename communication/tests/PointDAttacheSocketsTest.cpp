#include "communication/PointDAttacheSockets.h"
#include "communication/SequenceurCommunication.h"

#include "OutilsCommunication.h"
#include "platform/rtl/ErreurSysteme.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <cstring>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace PointDAttacheSocketsTest {

namespace {

// A plain listening socket on the loopback standing for the peer.
class PointDAttacheSockets : public ::testing::Test {
protected:
  void SetUp() override {
    FEcoute = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(FEcoute, reinterpret_cast<sockaddr*>(&a), sizeof(a)), 0);
    ASSERT_EQ(listen(FEcoute, 4), 0);
    socklen_t l = sizeof(FAdresse);
    getsockname(FEcoute, reinterpret_cast<sockaddr*>(&FAdresse), &l);
  }
  void TearDown() override {
    if (FPair >= 0) close(FPair);
    close(FEcoute);
  }
  uint16_t Port() const { return ntohs(reinterpret_cast<const sockaddr_in&>(FAdresse).sin_port); }
  void Accepter() {
    pollfd p{FEcoute, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    FPair = accept(FEcoute, nullptr, nullptr);
    ASSERT_GE(FPair, 0);
  }
  TBytes Lire(size_t ANb) {
    TBytes r(ANb);
    size_t lus = 0;
    while (lus < ANb) {
      ssize_t n = recv(FPair, r.data() + lus, ANb - lus, 0);
      if (n <= 0) break;
      lus += static_cast<size_t>(n);
    }
    r.resize(lus);
    return r;
  }
  bool Attendre(std::function<bool()> ATest) { return AttendreQue(FAttente.Get(), std::move(ATest)); }

  TEnvironnementCanaux FEnvironnement;
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
  int FEcoute = -1;
  int FPair = -1;
  TypeAdresseSocket FAdresse{};
};

} // namespace

TEST_F(PointDAttacheSockets, EchangeEncadreAvecUnPair) {
  TRef<TAbonneEspion> e(Nouveau<TAbonneEspion>());
  TRef<IConnecteurSockets> c(Nouveau<TConnecteurClientSocket>(FAttente.Get(), FAdresse, nullptr, 17));
  c->GetAbonnesCommunication()->Abonner(e.Get(), false);
  c->Activer(true);
  Accepter();
  ASSERT_TRUE(Attendre([&] { return e->A("ouverture"); }));

  auto description = nlohmann::json::parse(U8(e->Noms()[0]));
  EXPECT_EQ(description["type"], "tcp");
  EXPECT_EQ(description["role"], "client");
  EXPECT_EQ(description["remoteaddress"], "127.0.0.1:" + std::to_string(Port()));
  EXPECT_EQ(std::string(description["localaddress"]).rfind("127.0.0.1:", 0), 0u);
  EXPECT_EQ(description["id"], "CN_" + std::to_string(e->Canaux()[0]));

  // Every message travels in its frame.
  TBytes d = Octets("abc");
  c->EnvoyerDonnees(e->Canaux()[0], d, 0);
  EXPECT_EQ(Lire(19), EncapsulerMessage(Octets("abc")));
  TBytes reponse = EncapsulerMessage(Octets("xyz"));
  ASSERT_EQ(send(FPair, reponse.data(), reponse.size(), 0), static_cast<ssize_t>(reponse.size()));
  ASSERT_TRUE(Attendre([&] { return e->NbRecus() == 1; }));
  EXPECT_EQ(e->Recus()[0], Octets("xyz"));

  // A reset by the peer is not fatal; the channel closes and, with it, the
  // client's only connection.
  linger l{1, 0};
  setsockopt(FPair, SOL_SOCKET, SO_LINGER, &l, sizeof(l));
  close(FPair);
  FPair = -1;
  ASSERT_TRUE(Attendre([&] { return e->A("desactivation"); }));
  EXPECT_TRUE(e->ACommencantPar("erreur 0 Réception interrompue : " + U8(TexteErreurSysteme(ECONNRESET)))) << e->Evenements()[3];
  EXPECT_TRUE(e->A("fermeture"));
}

TEST_F(PointDAttacheSockets, ConnexionRefusee) {
  close(FEcoute);
  FEcoute = socket(AF_INET, SOCK_STREAM, 0);  // nobody listens on the port any more
  TRef<TAbonneEspion> e(Nouveau<TAbonneEspion>());
  TRef<IConnecteurSockets> c(Nouveau<TConnecteurClientSocket>(FAttente.Get(), FAdresse, nullptr, 17));
  c->GetAbonnesCommunication()->Abonner(e.Get(), false);
  try {
    c->Activer(true);
  } catch (const Exception&) {
  }
  ASSERT_TRUE(Attendre([&] { return e->A("desactivation"); }));
  EXPECT_TRUE(e->ACommencantPar("erreur 0 Connexion impossible : " + U8(TexteErreurSysteme(ECONNREFUSED))));
  EXPECT_FALSE(e->A("ouverture"));
}

TEST_F(PointDAttacheSockets, AdresseSansFamilleDeconnecte) {
  TRef<IConnecteurSockets> c(Nouveau<TConnecteurClientSocket>(FAttente.Get(), FAdresse, nullptr, 17));
  c->Activer(true);
  Accepter();
  ASSERT_TRUE(Attendre([&] { return c->EstActif(); }));
  TypeAdresseSocket vide{};
  c->SetAdresse(vide);
  EXPECT_FALSE(c->EstActif());
  EXPECT_EQ(c->GetAdresse().Famille, FamilleNonSpecifiee);
  // The peer sees the connection end.
  EXPECT_TRUE(Lire(1).empty());
}

}  // namespace PointDAttacheSocketsTest
