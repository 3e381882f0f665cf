// Remote calls between interlocutors over TCP, by both paths: the
// communication services' socket endpoints (frames of version 160) and the
// client-server module of the older transport (frames of version 5).
#include "communication/ServeurSockets.h"
#include "communication/ServiceCommVclCS.h"
#include "security/CertificatAutoSigne.h"
#include "tests/support/Support.h"

#include "ProcessusCanauxEssai.h"
#include "OutilsTcp.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace Quorlin;
using namespace QuorlinTest;

namespace AppelsDistantsTcpTest {

namespace {

// Both sides share the same fixed identity; only the kind of application differs between server
// and client.
TRef<IInformationApplication> InformationEssai(TypeGenreApplicationQuorlin AGenre) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"Essai", TypeProduitQuorlin::PQL_VN, AGenre, TypeVersion{2026}, TypePlateforme{}, TypePaysDistribution::FRANCE,
      uint8_t(0)));
}

class AppelsDistantsTcp : public ::testing::Test {
protected:
  TEnvironnementCanaux FEnvironnement;
  // Declared after the environment, so it is built once the environment exists and is released
  // before it.
  TRef<IAttente> FAttente{Nouveau<TAttenteServices>()};
};

TEST_F(AppelsDistantsTcp, PointsDAttacheSocketsEnIPv4EtIPv6) {
  // The body runs for each local loopback given by the helper, with its own family and port.
  PourChaqueBoucleLocale([&](uint16_t famille, const char16_t* boucle, uint16_t port) {
    const TypeAdresseSocket adresse = Adresse(famille, boucle, port);
    // The server is declared before the client: it exists when the client connects, and the client
    // is destroyed first. The connector is made inside the callback because it needs the factory
    // that the test server hands over.
    TServeurCanauxEssai serveur(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurServeurSockets>(FAttente.Get(), nullptr, adresse, AFabrique, VersionEnveloppeProgrammes));
    });
    TClientCanauxEssai client(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurClientSocket>(FAttente.Get(), adresse, AFabrique, VersionEnveloppeProgrammes));
    });
    ASSERT_TRUE(client.Connecter());
    VerifierAppelsEssai(FAttente.Get(), client);
  });
}

TEST_F(AppelsDistantsTcp, ModuleClientServeur) {
  // The module needs its port number up front, as server and client must be given the same
  // address.
  const uint16_t port = PortLibre(FamilleIPv4);
  const TypeAdresseSocket adresse = Adresse(FamilleIPv4, u"127.0.0.1", port);
  TServeurCanauxEssai serveur(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlServeurLicences> module(Nouveau<TQlServeurLicences>(
        InformationEssai(TypeGenreApplicationQuorlin::GAQ_Roduruziva).Get(), TypeProduitsQuorlin{}, nullptr, nullptr));
    // The address is set before the module is handed to its connector. The client module below
    // gets the same one, as the address to reach.
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), FAttente.Get(), AFabrique));
  });
  TClientCanauxEssai client(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
    TRef<TQlClient> module(
        Nouveau<TQlClient>(InformationEssai(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva).Get(), nullptr, nullptr));
    module->SetAdresseServeur(adresse);
    return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurVclCS>(module.Get(), FAttente.Get(), AFabrique));
  });
  ASSERT_TRUE(client.Connecter());
  VerifierAppelsEssai(FAttente.Get(), client);
}

} // namespace

}  // namespace AppelsDistantsTcpTest

namespace AppelsDistantsTcpTest {

namespace {

// Channels under TLS: the server shows a certificate it made itself, the
// client trusts it by its pinned thumbprint.
class AppelsDistantsTls : public AppelsDistantsTcp {
protected:
  // Runs before each test, so each has its own certificate, in its own temporary folder, and its
  // own port. Serveur and Client read these members and cannot be called earlier.
  void SetUp() override {
    FCertificat = CertificatServeurAutoSigne(FDossier.CheminChaine() + u"/serveur.pem", u"essai");
    FPort = PortLibre(FamilleIPv4);
    FAdresse = Adresse(FamilleIPv4, u"127.0.0.1", FPort);
  }
  // A server on the address, under TLS or plain.
  std::unique_ptr<TServeurCanauxEssai> Serveur(bool ATls) {
    // A null identification makes a plain server. The lambda reads this local variable by
    // reference, so it can only be run before the function returns.
    TRef<IInfoIdentificationTLS> tls = ATls ? CreerInfoIdentificationTLSServeur(FCertificat.Get(), false) : nullptr;
    return std::make_unique<TServeurCanauxEssai>(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(Nouveau<TConnecteurServeurSockets>(
          FAttente.Get(), nullptr, FAdresse, AFabrique, VersionEnveloppeProgrammes, tls.Get()));
    });
  }
  // A null ATls gives a client without TLS; the address and the frame version are those of the
  // server.
  std::unique_ptr<TClientCanauxEssai> Client(IInfoIdentificationTLS* ATls) {
    return std::make_unique<TClientCanauxEssai>(FAttente.Get(), [&](IFabriqueInvocateursInterlocuteurs* AFabrique) {
      return TRef<IConnecteurServiceCommunication>(
          Nouveau<TConnecteurClientSocket>(FAttente.Get(), FAdresse, AFabrique, VersionEnveloppeProgrammes, ATls));
    });
  }

  TDossierTemporaire FDossier;
  TRef<ICertificat> FCertificat;
  uint16_t FPort = 0;
  TypeAdresseSocket FAdresse;
};

TEST_F(AppelsDistantsTls, UnClientQuiEpingleLeCertificatAppelleLeServeur) {
  auto serveur = Serveur(true);
  // The pinned thumbprint is computed from the very certificate the server presents, so no
  // authority has to vouch for it.
  auto client = Client(CreerInfoIdentificationTLSClientEpingle(u"127.0.0.1", EmpreinteEpinglage(FCertificat.Get())).Get());
  ASSERT_TRUE(client->Connecter());
  VerifierAppelsEssai(FAttente.Get(), *client);
}

TEST_F(AppelsDistantsTls, AuPremierContactLeClientVoitLEmpreinteEtLAccepte) {
  auto serveur = Serveur(true);
  // The callback may be called from a thread other than the test's, so the thumbprint is guarded
  // on both the writing and the reading side. The mutex and the bytes are declared before the
  // client, which holds references to them through the callback and is destroyed first.
  std::mutex verrou;
  TBytes vue;
  auto client = Client(CreerInfoIdentificationTLSClientPremierContact(u"127.0.0.1", [&](const TBytes& AEmpreinte) {
                         std::lock_guard<std::mutex> garde(verrou);
                         vue = AEmpreinte;
                         // Returning true accepts the certificate; the refusal is tried further
                         // down.
                         return true;
                       }).Get());
  ASSERT_TRUE(client->Connecter());
  VerifierAppelsEssai(FAttente.Get(), *client);
  std::lock_guard<std::mutex> garde(verrou);
  EXPECT_EQ(vue, EmpreinteEpinglage(FCertificat.Get()));
}

// A client that connects and says nothing, not a byte of the handshake, is
// cut once the handshake's delay is over; a real client is served
// meanwhile.
TEST_F(AppelsDistantsTls, UnClientMuetEstCoupeApresLeDelaiDeLaPoignee) {
  // Shortened before the server is made, so that the silent client is cut after half a second. The
  // exchange gives back the previous delay, which is restored at the end because the setting is
  // shared by the whole process.
  const int64_t delai = DelaiPoigneeTlsServeurMs.exchange(500);
  auto serveur = Serveur(true);
  // A raw socket, because the client class would start the handshake by itself. Here the TCP
  // connection opens and nothing is sent.
  const int muet = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_EQ(::connect(muet, reinterpret_cast<const sockaddr*>(&FAdresse), sizeof(sockaddr_in)), 0);
  auto client = Client(CreerInfoIdentificationTLSClientEpingle(u"127.0.0.1", EmpreinteEpinglage(FCertificat.Get())).Get());
  ASSERT_TRUE(client->Connecter());
  VerifierAppelsEssai(FAttente.Get(), *client);
  // Bounds the read below: if the server never cuts the connection, the read gives up after 10 s
  // and the test fails instead of hanging.
  timeval attente{10, 0};
  ::setsockopt(muet, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
  char octet;
  const ssize_t lus = ::recv(muet, &octet, 1, 0);
  // Zero is an orderly close and ECONNRESET an abrupt one; either proves the cut. A timeout gives
  // a negative result with another error and fails.
  EXPECT_TRUE(lus == 0 || (lus < 0 && errno == ECONNRESET)) << "still open after 10 s";
  ::close(muet);
  DelaiPoigneeTlsServeurMs = delai;
}

TEST_F(AppelsDistantsTls, LesAutresClientsNAboutissentPas) {
  constexpr int64_t KAttenteRefusMs = 3500;
  TBytes autreEmpreinte = EmpreinteEpinglage(FCertificat.Get());
  // One flipped bit keeps the thumbprint well formed, with the right length, but it can no longer
  // match the certificate.
  autreEmpreinte[0] ^= 1;
  // The first four rows face the TLS server with no TLS, a wrong pin, no pin at all, and a refused
  // first contact. The last has the right pin, but the server speaks no TLS.
  const struct {
    const char* Cas;
    bool ServeurTls;
    TRef<IInfoIdentificationTLS> ClientTls;
  } cas[] = {
      {"sans TLS face au serveur TLS", true, nullptr},
      {"une autre empreinte", true, CreerInfoIdentificationTLSClientEpingle(u"127.0.0.1", autreEmpreinte)},
      {"sans empreinte, certificat inconnu", true, CreerInfoIdentificationTLSClient(u"127.0.0.1", false, nullptr)},
      {"premier contact refusé", true,
       CreerInfoIdentificationTLSClientPremierContact(u"127.0.0.1", [](const TBytes&) { return false; })},
      {"TLS face au serveur sans TLS", false,
       CreerInfoIdentificationTLSClientEpingle(u"127.0.0.1", EmpreinteEpinglage(FCertificat.Get()))},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.Cas);
    // Server and client live for one round only. The client goes first, then the server, before
    // the next round builds another server on the same port.
    auto serveur = Serveur(c.ServeurTls);
    auto client = Client(c.ClientTls.Get());
    // A refused handshake may also end the activation with the channel's error.
    // A connection that gets through does so in milliseconds on the
    // loopback: 3.5 s leave it ample time.
    bool connecte = false;
    // A refusal may show as false or as an exception. The flag stays false in both cases, so the
    // same check covers them.
    try {
      connecte = client->Connecter(KAttenteRefusMs);
    } catch (const Exception&) {
    }
    EXPECT_FALSE(connecte);
  }
}

} // namespace

} // namespace AppelsDistantsTcpTest
