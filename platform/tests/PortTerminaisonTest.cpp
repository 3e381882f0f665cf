#include "platform/communication/PortTerminaison.h"

#include <gtest/gtest.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <arpa/inet.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace Quorlin;

namespace PortTerminaisonTest {

namespace {

// A port with one end of a local socket pair adopted; the test holds the
// other end.
class PortPaire : public ::testing::Test {
protected:
  void SetUp() override {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
    FPair = fds[1];
    ASSERT_EQ(FPort.Adopter(fds[0], TypeCanalLocal::clFlux, FCanal), 0);
  }
  void TearDown() override {
    FPort.Fermer(FCanal);
    if (FPair >= 0) close(FPair);
  }
  void EcrirePair(const std::string& A) {
    ASSERT_EQ(write(FPair, A.data(), A.size()), static_cast<ssize_t>(A.size()));
  }
  // The next packet, waiting at most 5 s.
  TPaquetCompletion Paquet() {
    TPaquetCompletion p;
    EXPECT_TRUE(FPort.AttendreCompletion(5000, p));
    return p;
  }
  std::string Lire() {
    EXPECT_EQ(FPort.Lire(FCanal, FTampon, sizeof FTampon, &FCleLecture), ErreurOperationEnCours);
    TPaquetCompletion p = Paquet();
    EXPECT_EQ(p.Cle, &FCleLecture);
    EXPECT_EQ(p.Code, 0);
    return std::string(reinterpret_cast<char*>(FTampon), p.NbOctets);
  }

  TPortTerminaison FPort;
  THandleCanal FCanal = HANDLE_CANAL_INVALIDE;
  int FPair = -1;
  uint8_t FTampon[4096];
  int FCleLecture = 0;
};

} // namespace

// A read that emptied the socket makes the next one wait for data without
// trying first: bytes that came in between, while the port turned with no
// read asked, are still delivered, and so are bytes that come while it
// waits.
TEST_F(PortPaire, OctetsVenusSansLectureDemandeeLivres) {
  EcrirePair("un");
  EXPECT_EQ(Lire(), "un");
  EcrirePair("deux");
  // The port sees the bytes come while no read is asked.
  TPaquetCompletion p;
  EXPECT_FALSE(FPort.AttendreCompletion(50, p));
  EXPECT_EQ(Lire(), "deux");

  EXPECT_EQ(FPort.Lire(FCanal, FTampon, sizeof FTampon, &FCleLecture), ErreurOperationEnCours);
  EXPECT_FALSE(FPort.AttendreCompletion(20, p));
  EcrirePair("trois");
  p = Paquet();
  EXPECT_EQ(p.Cle, &FCleLecture);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(FTampon), p.NbOctets), "trois");
}

// The peer's last bytes and its end come together while a read waits: the
// read gets the bytes, and the next one the end of the stream, although no
// new readiness comes after the first.
TEST_F(PortPaire, FinVenueAvecLesDerniersOctets) {
  TPaquetCompletion p;
  EXPECT_EQ(FPort.Lire(FCanal, FTampon, sizeof FTampon, &FCleLecture), ErreurOperationEnCours);
  EXPECT_FALSE(FPort.AttendreCompletion(20, p));
  EcrirePair("fin");
  close(FPair);
  FPair = -1;
  p = Paquet();
  EXPECT_EQ(p.Code, 0);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(FTampon), p.NbOctets), "fin");
  EXPECT_EQ(FPort.Lire(FCanal, FTampon, sizeof FTampon, &FCleLecture), ErreurOperationEnCours);
  p = Paquet();
  EXPECT_EQ(p.Cle, &FCleLecture);
  EXPECT_EQ(p.Code, 0);
  EXPECT_EQ(p.NbOctets, 0u);
}

// A write the socket cannot take whole waits for room and completes once the
// peer reads; the waits of a cancelled channel complete, cancelled.
TEST_F(PortPaire, EcritureQuiAttendDeLaPlaceEtAnnulation) {
  std::vector<uint8_t> gros(4 << 20);
  for (size_t i = 0; i < gros.size(); ++i) gros[i] = static_cast<uint8_t>(i * 13);
  int cleEcriture = 0;
  ASSERT_EQ(FPort.Ecrire(FCanal, gros.data(), static_cast<uint32_t>(gros.size()), &cleEcriture),
            ErreurOperationEnCours);
  TPaquetCompletion p;
  EXPECT_FALSE(FPort.AttendreCompletion(20, p));
  std::vector<uint8_t> lus;
  std::vector<uint8_t> morceau(1 << 16);
  bool complete = false;
  while (lus.size() < gros.size()) {
    ssize_t n = read(FPair, morceau.data(), morceau.size());
    ASSERT_GT(n, 0);
    lus.insert(lus.end(), morceau.begin(), morceau.begin() + n);
    while (FPort.AttendreCompletion(0, p)) {
      EXPECT_EQ(p.Cle, &cleEcriture);
      EXPECT_EQ(p.Code, 0);
      EXPECT_EQ(p.NbOctets, gros.size());
      complete = true;
    }
  }
  while (!complete && FPort.AttendreCompletion(5000, p)) complete = p.Cle == &cleEcriture && p.Code == 0;
  EXPECT_TRUE(complete);
  EXPECT_TRUE(lus == gros);

  EXPECT_EQ(FPort.Lire(FCanal, FTampon, sizeof FTampon, &FCleLecture), ErreurOperationEnCours);
  EXPECT_EQ(FPort.Annuler(FCanal), 0);
  p = Paquet();
  EXPECT_EQ(p.Cle, &FCleLecture);
  EXPECT_EQ(p.Code, ErreurOperationAnnulee);
  EXPECT_FALSE(FPort.AttendreCompletion(20, p));
}

namespace {

// The test's end of a TLS channel: a server on a certificate made for the
// test, on the blocking socket the test holds.
class TServeurTlsEssai {
public:
  explicit TServeurTlsEssai(int AFd) {
    EVP_PKEY* cle = EVP_EC_gen("P-256");
    X509* certificat = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificat), 1);
    X509_gmtime_adj(X509_getm_notBefore(certificat), 0);
    X509_gmtime_adj(X509_getm_notAfter(certificat), 3600);
    X509_set_pubkey(certificat, cle);
    X509_NAME* nom = X509_get_subject_name(certificat);
    X509_NAME_add_entry_by_txt(nom, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("essai"), -1, -1, 0);
    X509_set_issuer_name(certificat, nom);
    X509_sign(certificat, cle, EVP_sha256());
    FContexte = SSL_CTX_new(TLS_server_method());
    SSL_CTX_use_certificate(FContexte, certificat);
    SSL_CTX_use_PrivateKey(FContexte, cle);
    X509_free(certificat);
    EVP_PKEY_free(cle);
    FSsl = SSL_new(FContexte);
    SSL_set_fd(FSsl, AFd);
  }
  ~TServeurTlsEssai() {
    SSL_free(FSsl);
    SSL_CTX_free(FContexte);
  }
  TServeurTlsEssai(const TServeurTlsEssai&) = delete;
  TServeurTlsEssai& operator=(const TServeurTlsEssai&) = delete;
  bool Accepter() { return SSL_accept(FSsl) == 1; }
  // One record.
  void Ecrire(const std::string& A) { EXPECT_EQ(SSL_write(FSsl, A.data(), static_cast<int>(A.size())), int(A.size())); }

private:
  SSL_CTX* FContexte = nullptr;
  SSL* FSsl = nullptr;
};

// The port's end: a client that takes any certificate.
SSL* ClientTlsEssai() {
  SSL_CTX* contexte = SSL_CTX_new(TLS_client_method());
  SSL* ssl = SSL_new(contexte);
  SSL_CTX_free(contexte);  // the connection holds it
  SSL_set_connect_state(ssl);
  return ssl;
}

} // namespace

// Under TLS a read takes from the socket whatever came, several records at
// once: what stays in the connection's buffer is delivered by the next reads
// without waiting for the socket, which has nothing more to say; once all is
// read, the next read waits for data as on a plain socket.
TEST_F(PortPaire, TlsEnregistrementsDejaLusLivresSansAttendre) {
  TServeurTlsEssai serveur(FPair);
  ASSERT_EQ(FPort.Securiser(FCanal, ClientTlsEssai()), 0);
  std::thread poignee([&] {
    ASSERT_TRUE(serveur.Accepter());
    serveur.Ecrire("zero");
  });
  EXPECT_EQ(Lire(), "zero");
  poignee.join();

  // Both records are in the socket before the port reads again.
  serveur.Ecrire("un");
  serveur.Ecrire("deux");
  EXPECT_EQ(Lire(), "un");
  EXPECT_EQ(Lire(), "deux");

  // A read shorter than the record: its rest is in the connection's buffer.
  serveur.Ecrire("trois");
  for (const char* attendu : {"tr", "oi", "s"}) {
    EXPECT_EQ(FPort.Lire(FCanal, FTampon, 2, &FCleLecture), ErreurOperationEnCours);
    TPaquetCompletion p = Paquet();
    EXPECT_EQ(p.Code, 0);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(FTampon), p.NbOctets), attendu);
  }

  TPaquetCompletion p;
  EXPECT_EQ(FPort.Lire(FCanal, FTampon, sizeof FTampon, &FCleLecture), ErreurOperationEnCours);
  EXPECT_FALSE(FPort.AttendreCompletion(20, p));
  serveur.Ecrire("quatre");
  p = Paquet();
  EXPECT_EQ(p.Cle, &FCleLecture);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(FTampon), p.NbOctets), "quatre");
}

// Packets of other threads and delays: a delay completes once over, an
// annulled one completes cancelled, a signal of another thread ends a wait
// with no limit.
TEST(PortTerminaison, SignauxEtDelais) {
  TPortTerminaison port;
  int a = 0, b = 0, c = 0;
  EXPECT_EQ(port.Differer(&a, 30), ErreurOperationEnCours);
  EXPECT_EQ(port.Differer(&a, 30), ErreurTropInstances);
  EXPECT_EQ(port.Differer(&b, 60000), ErreurOperationEnCours);
  port.AnnulerDelai(&b);
  TPaquetCompletion p;
  ASSERT_TRUE(port.AttendreCompletion(5000, p));
  EXPECT_EQ(p.Cle, &b);
  EXPECT_EQ(p.Code, ErreurOperationAnnulee);
  ASSERT_TRUE(port.AttendreCompletion(5000, p));
  EXPECT_EQ(p.Cle, &a);
  EXPECT_EQ(p.Code, 0);

  std::thread autre([&] {
    usleep(20000);
    port.Signaler(&c, 7, 9);
  });
  ASSERT_TRUE(port.AttendreCompletion(-1, p));
  autre.join();
  EXPECT_EQ(p.Cle, &c);
  EXPECT_EQ(p.Code, 7);
  EXPECT_EQ(p.NbOctets, 9u);
}

// Two listeners taking one socket name at the same moment, many times over:
// exactly one gets it, the other hears the name is in use, and the name
// stays the winner's (reachable) until the winner gives it back.  A file
// caught between bind and listen refuses connections like a leftover one:
// it must not be taken for one, though a file left by a process that is
// gone is.
TEST(PortTerminaison, DeuxEcoutesSimultaneesUnSeulNom) {
  char modele[] = "/tmp/quorlin-port-XXXXXX";
  ASSERT_NE(mkdtemp(modele), nullptr);
  const std::string chemin = std::string(modele) + "/Declaration";
  TPortTerminaison ports[2];
  {
    // A file left by a process that is gone (bound, never removed) is replaced.
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::strcpy(adresse.sun_path, chemin.c_str());
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&adresse), sizeof(adresse)), 0);
    close(fd);
    THandleCanal ecoute = HANDLE_CANAL_INVALIDE;
    ASSERT_EQ(ports[0].EcouterLocal(chemin, TypeCanalLocal::clFlux, 0600, ecoute), 0);
    ports[0].Fermer(ecoute);
  }
  for (int tour = 0; tour < 400; ++tour) {
    std::atomic<int> prets{0};
    THandleCanal ecoutes[2] = {HANDLE_CANAL_INVALIDE, HANDLE_CANAL_INVALIDE};
    int32_t codes[2] = {0, 0};
    auto ecouter = [&](int i) {
      prets.fetch_add(1);
      while (prets.load() < 2) {
      }
      codes[i] = ports[i].EcouterLocal(chemin, TypeCanalLocal::clFlux, 0600, ecoutes[i]);
    };
    std::thread autre(ecouter, 1);
    ecouter(0);
    autre.join();
    ASSERT_EQ((codes[0] == 0) + (codes[1] == 0), 1) << "round " << tour << ": " << codes[0] << " " << codes[1];
    const int gagnant = codes[0] == 0 ? 0 : 1;
    EXPECT_EQ(codes[1 - gagnant], ErreurAdresseUtilisee);
    THandleCanal client = HANDLE_CANAL_INVALIDE;
    ASSERT_EQ(ports[1 - gagnant].ConnecterLocal(chemin, TypeCanalLocal::clFlux, client), 0) << "round " << tour;
    ports[1 - gagnant].Fermer(client);
    ports[gagnant].Fermer(ecoutes[gagnant]);
    struct stat st;
    ASSERT_NE(lstat(chemin.c_str(), &st), 0) << "round " << tour;
  }
  rmdir(modele);
}

// A TCP link whose way to the peer is cut, with nothing said to either end
// (the loopback of a network of the test's own taken down under an
// established connection): the bytes written stay unacknowledged, and the
// channel's pending read ends with a time-out once the bound has passed,
// not after the system's quarter of an hour of retransmissions.
TEST(PortTerminaison, LienTcpCoupeSansRienDireEchoueApresLaBorne) {
  ASSERT_EQ(geteuid(), 0u) << "this test must run as root: it makes a network of its own";
  const uint32_t borne = DelaiAccuseReceptionTcpMs.exchange(1000);
  std::string echec;
  long long dureeMs = -1;
  int32_t code = 0;
  // In a thread of its own: the network namespace is the thread's.
  std::thread reseau([&] {
    if (unshare(CLONE_NEWNET) != 0) {
      echec = std::string("unshare(CLONE_NEWNET): ") + std::strerror(errno);
      return;
    }
    const int commande = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ifreq boucle{};
    std::strcpy(boucle.ifr_name, "lo");
    const auto monterBoucle = [&](bool AMonter) {
      if (ioctl(commande, SIOCGIFFLAGS, &boucle) != 0) return false;
      boucle.ifr_flags = AMonter ? (boucle.ifr_flags | IFF_UP) : (boucle.ifr_flags & ~IFF_UP);
      return ioctl(commande, SIOCSIFFLAGS, &boucle) == 0;
    };
    if (!monterBoucle(true)) {
      echec = "the loopback cannot be brought up";
      return;
    }
    const int ecoute = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t l = sizeof a;
    if (bind(ecoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(ecoute, 1) != 0 ||
        getsockname(ecoute, reinterpret_cast<sockaddr*>(&a), &l) != 0) {
      echec = std::string("listen: ") + std::strerror(errno);
      return;
    }
    TypeAdresseSocket adresse;
    std::memcpy(&adresse, &a, sizeof a);
    TPortTerminaison port;
    THandleCanal canal = HANDLE_CANAL_INVALIDE;
    int cleConnexion = 0, cleLecture = 0, cleEcriture = 0;
    TPaquetCompletion p;
    if (port.ConnecterTcp(adresse, &cleConnexion, canal) != ErreurOperationEnCours ||
        !port.AttendreCompletion(5000, p) || p.Code != 0) {
      echec = "no connection";
      return;
    }
    const int accepte = accept(ecoute, nullptr, nullptr);
    uint8_t tampon[64];
    static const uint8_t octets[] = "a keep-alive nobody acknowledges";
    if (accepte < 0 || port.Lire(canal, tampon, sizeof tampon, &cleLecture) != ErreurOperationEnCours) {
      echec = "no read";
      return;
    }
    monterBoucle(false);
    const auto debut = std::chrono::steady_clock::now();
    if (port.Ecrire(canal, octets, sizeof octets, &cleEcriture) != ErreurOperationEnCours) {
      echec = "no write";
      return;
    }
    // The write leaves (into the socket's buffer); the read ends with the
    // link.
    while (port.AttendreCompletion(15000, p)) {
      if (p.Cle != &cleLecture) continue;
      code = p.Code;
      dureeMs = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - debut).count();
      break;
    }
    port.Fermer(canal);
    close(accepte);
    close(ecoute);
    close(commande);
  });
  reseau.join();
  DelaiAccuseReceptionTcpMs = borne;
  ASSERT_EQ(echec, "");
  ASSERT_GE(dureeMs, 0) << "the read still waits 15 s after the cut";
  EXPECT_EQ(code, ErreurDelaiDepasse);
  EXPECT_GE(dureeMs, 900);
  EXPECT_LT(dureeMs, 10000);
}

} // namespace PortTerminaisonTest
