// The controller against strangers that open connections and say nothing,
// from several addresses at once, on its TCP port and on its HTTPS site,
// when it was started with a service's usual descriptor limit: it stays up,
// and a client from another address is still served.
#include "application/OptionsWrapper.h"
#include "communication/CommunicationTcp.h"
#include "communication/EnvoiHost.h"
#include "communication/UtilitairesWinsock.h"
#include "communication/tests/OutilsCommunication.h"
#include "communication/tests/OutilsTcp.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/SiteAdministrationControleurEssai.h"
#include "security/CertificatAutoSigne.h"
#include "sessions/ServiceChiffrementAsymSecretChiffrementSymetrique.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using namespace SiteControleurEssai;
namespace P = QuorlinTest::Pairs;

namespace DescripteursControleurTest {

namespace {

// Idle connections as a stranger holds them: opened from the loopback
// addresses 127.0.0.APremiere and up, spread over the ports, never written
// to, and opened again whenever the controller closes one, so that as many
// are tried all along.
class TConnexionsInactives {
public:
  TConnexionsInactives(const std::vector<uint16_t>& APorts, int ANombre, int ANbAdresses, uint32_t APremiere = 10) {
    for (int i = 0; i < ANombre; ++i) {
      TConnexion c;
      c.Source = APremiere + static_cast<uint32_t>(i % ANbAdresses);
      c.Port = APorts[static_cast<size_t>(i / ANbAdresses) % APorts.size()];
      Ouvrir(c);
      FConnexions.push_back(c);
    }
  }
  ~TConnexionsInactives() {
    for (TConnexion& c : FConnexions)
      if (c.Fd >= 0) ::close(c.Fd);
  }
  TConnexionsInactives(const TConnexionsInactives&) = delete;
  TConnexionsInactives& operator=(const TConnexionsInactives&) = delete;

  // Until ADuree is over: those the controller closed (or refused) are
  // opened again.  AChaqueTour runs between two rounds.
  void Entretenir(std::chrono::milliseconds ADuree, const std::function<void()>& AChaqueTour = {}) {
    const auto fin = std::chrono::steady_clock::now() + ADuree;
    EntretenirJusquA([&] {
      if (AChaqueTour) AChaqueTour();
      return std::chrono::steady_clock::now() >= fin;
    });
  }
  // The same until AFini, asked between two rounds, answers true.
  void EntretenirJusquA(const std::function<bool()>& AFini) {
    while (!AFini()) {
      std::vector<pollfd> attentes;
      for (const TConnexion& c : FConnexions) attentes.push_back({c.Fd, POLLIN, 0});
      ::poll(attentes.data(), attentes.size(), 100);
      const auto maintenant = std::chrono::steady_clock::now();
      for (size_t i = 0; i < FConnexions.size(); ++i) {
        TConnexion& c = FConnexions[i];
        if (c.Fd >= 0 && attentes[i].revents == 0) continue;
        char tampon[4096];
        if (c.Fd >= 0 && (attentes[i].revents & (POLLERR | POLLHUP)) == 0 &&
            ::recv(c.Fd, tampon, sizeof tampon, MSG_DONTWAIT) > 0)
          continue;
        if (c.Fd >= 0) {
          ::close(c.Fd);
          c.Fd = -1;
          // A controller that refuses at once is not hammered.
          c.Prochaine = maintenant + std::chrono::milliseconds(500);
        }
        if (maintenant < c.Prochaine) continue;
        ++FReouvertes;
        Ouvrir(c);
      }
    }
  }
  int Reouvertes() const { return FReouvertes; }

private:
  struct TConnexion {
    int Fd = -1;
    uint32_t Source = 0;
    uint16_t Port = 0;
    std::chrono::steady_clock::time_point Prochaine;
  };
  static void Ouvrir(TConnexion& AConnexion) {
    AConnexion.Fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    source.sin_addr.s_addr = htonl((127u << 24) | AConnexion.Source);
    sockaddr_in cible{};
    cible.sin_family = AF_INET;
    cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    cible.sin_port = htons(AConnexion.Port);
    if (::bind(AConnexion.Fd, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0 ||
        (::connect(AConnexion.Fd, reinterpret_cast<sockaddr*>(&cible), sizeof cible) != 0 && errno != EINPROGRESS)) {
      // Tried again at the next turn.
      ::close(AConnexion.Fd);
      AConnexion.Fd = -1;
    }
  }

  std::vector<TConnexion> FConnexions;
  int FReouvertes = 0;
};

// The same strangers kept at it by a thread of their own for the life of the
// object, while the test tries its clients.
class TConnexionsInactivesEnFond {
public:
  TConnexionsInactivesEnFond(const std::vector<uint16_t>& APorts, int ANombre, int ANbAdresses, uint32_t APremiere)
      : FConnexions(APorts, ANombre, ANbAdresses, APremiere),
        FFil([this] { FConnexions.EntretenirJusquA([this] { return FFin.load(); }); }) {}
  ~TConnexionsInactivesEnFond() {
    FFin = true;
    FFil.join();
  }
  TConnexionsInactivesEnFond(const TConnexionsInactivesEnFond&) = delete;
  TConnexionsInactivesEnFond& operator=(const TConnexionsInactivesEnFond&) = delete;

private:
  TConnexionsInactives FConnexions;
  std::atomic<bool> FFin{false};
  std::thread FFil;
};

// The controller with its HTTPS site and, a super-administrator being
// there, its TCP port; ATcp: that port, ATravail: its data folder.
testing::AssertionResult PreparerSiteEtTcp(TBancControleur& ABanc, TSiteControleurEssai& ASite, uint16_t& ATcp,
                                           fs::path* ATravail = nullptr) {
  TExecution e;
  fs::path travail;
  if (testing::AssertionResult r = ASite.PreparerApresPremierDemarrage(ABanc, e, travail); !r) return r;
  if (ATravail) *ATravail = travail;
  {
    TBaseControleurEssai base(travail);
    base.AjouterSuperAdministrateur(u"admin", true);
  }
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  const size_t debut = parametres.find("<PortTCP>") + 9;
  ATcp = static_cast<uint16_t>(std::stoi(parametres.substr(debut, parametres.find('<', debut) - debut)));
  return testing::AssertionSuccess();
}

// The descriptors the process has open.
size_t DescripteursOuverts(pid_t APid) {
  std::error_code erreur;
  size_t n = 0;
  for (fs::directory_iterator it("/proc/" + std::to_string(APid) + "/fd", erreur), fin; !erreur && it != fin;
       it.increment(erreur))
    ++n;
  return n;
}

// A client of its own address: 127.0.0.200 asks for the site's start page.
int StatutNouveauClient(const TSiteControleurEssai& ASite) {
  return ASite.Requete("index.html", "--interface 127.0.0.200").Statut;
}

// A connection from 127.0.0.ASource to APort of the loopback, blocking;
// -1 when none.
int ConnexionDepuis(uint32_t ASource, uint16_t APort) {
  const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in source{};
  source.sin_family = AF_INET;
  source.sin_addr.s_addr = htonl((127u << 24) | ASource);
  sockaddr_in cible{};
  cible.sin_family = AF_INET;
  cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  cible.sin_port = htons(APort);
  if (::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) == 0 &&
      ::connect(s, reinterpret_cast<sockaddr*>(&cible), sizeof cible) == 0)
    return s;
  ::close(s);
  return -1;
}

// 127.0.0.200 on the TCP port: the controller opens the exchange at once
// with a frame of its own.
bool TcpServiNouveauClient(uint16_t APort) {
  const int s = ConnexionDepuis(200, APort);
  if (s < 0) return false;
  timeval delai{10, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &delai, sizeof delai);
  char tampon[256];
  const bool servi = ::recv(s, tampon, sizeof tampon, 0) > 0;
  ::close(s);
  return servi;
}

// 127.0.0.200 on the TCP port goes through the whole identification of the
// transport: the controller's identifiers, then its own host document, which
// the controller answers with its own.
bool TcpIdentifieNouveauClient(uint16_t APort) {
  QuorlinTest::TClientBrut pair;
  QuorlinTest::TMessageLu message;
  if (!pair.Connecter(QuorlinTest::Adresse(FamilleIPv4, u"127.0.0.1", APort), u"127.0.0.200") ||
      !QuorlinTest::LireMessageTcp(pair, message) || message.Ordre != CM_ENVOYER_IDENT_CONNEXION)
    return false;
  TEnvoiHostClient hote;
  hote.SetGenreProduit(TypeProduitQuorlin::PQL_VN);
  hote.SetGenreApplication(TypeGenreApplicationQuorlin::GAQ_AdminRoduruziva);
  hote.SetHost(u"poste-essai");
  TBytes octets;
  hote.Serialiser(TypeVersionHostClient::VHC_HostClient, octets);
  if (!pair.Envoyer(QuorlinTest::OrdreTcp(CM_ENVOYER_HOST, message.Ident, octets))) return false;
  while (QuorlinTest::LireMessageTcp(pair, message))
    if (message.Ordre == CM_ENVOYER_HOST) return true;
  return false;
}

constexpr char KVarRendezVous[] = "QUORLIN_ESSAI_RENDEZVOUS";
constexpr char KVarPortTcp[] = "QUORLIN_ESSAI_PORT_TCP";
constexpr char KVarPortAdministration[] = "QUORLIN_ESSAI_PORT_ADMINISTRATION";
constexpr char KVarTravail[] = "QUORLIN_ESSAI_TRAVAIL";

// The remote administration switched on in the settings of ATravail, on
// APort of every address, the loopback's block allowed; and the library
// options that give a stranger ASousChargeMs to speak when the network is
// under load (60 s otherwise, as by default).
void ActiverAdministrationADistance(const TBancControleur& ABanc, const fs::path& ATravail, uint16_t APort,
                                    uint32_t ASousChargeMs) {
  const fs::path xcfg = ATravail / "RoduruzivaVN.xcfg";
  std::string reglages = LireFichierBanc(xcfg);
  const size_t debut = reglages.find("<PARAMETRESADMINISTRATIONADISTANCE");
  if (debut != std::string::npos) {
    const std::string fin = "</PARAMETRESADMINISTRATIONADISTANCE>";
    reglages.erase(debut, reglages.find(fin, debut) + fin.size() - debut);
  }
  reglages.insert(reglages.rfind("</ROOT>"),
                  "<PARAMETRESADMINISTRATIONADISTANCE VERSION=\"1\"><NOM>Essai</NOM><DESCRIPTIF></DESCRIPTIF>"
                  "<TCPACTIF>true</TCPACTIF><ADRESSEECOUTE>0.0.0.0</ADRESSEECOUTE><PORTTCP>" +
                      std::to_string(APort) +
                      "</PORTTCP><ADRESSESAUTORISEES>127.0.0.0/8</ADRESSESAUTORISEES>"
                      "</PARAMETRESADMINISTRATIONADISTANCE>");
  P::Ecrire(xcfg, reglages);
  const fs::path dossier = ABanc.DossierOptions(ProgrammeControleur());
  fs::create_directories(dossier);
  TOptionsWrapper::DefinirDossierOptions(U(dossier.string()) + u"/");
  TOptionsWrapperLibrairiesAS librairies;
  librairies.ReinitialiserOptions();
  librairies.Valeurs()->Affecter(u"reseau.DelaiEchangeHoteSousCharge", TypeValeurProp(int32_t(ASousChargeMs)));
  librairies.SauverXml();
  TOptionsWrapper::DefinirDossierOptions(u"");
}

// The controller prepared with its site and TCP port (PreparerSiteEtTcp),
// and its remote administration on a free port, AAdministration.
testing::AssertionResult PreparerAvecAdministrationADistance(TBancControleur& ABanc, TSiteControleurEssai& ASite,
                                                             uint16_t& ATcp, fs::path& ATravail,
                                                             uint16_t& AAdministration, uint32_t ASousChargeMs) {
  if (testing::AssertionResult r = PreparerSiteEtTcp(ABanc, ASite, ATcp, &ATravail); !r) return r;
  AAdministration = ConsoleLoginEssai::PortLibreLogin();
  ActiverAdministrationADistance(ABanc, ATravail, AAdministration, ASousChargeMs);
  return testing::AssertionSuccess();
}

// A peer from 127.0.0.ASource that goes through the TLS handshake on APort,
// then says nothing: whether the controller closed it within ADelai.
bool TlsMuetFerme(uint16_t APort, uint32_t ASource, std::chrono::seconds ADelai) {
  const int s = ConnexionDepuis(ASource, APort);
  if (s < 0) return false;
  timeval attente{1, 0};
  ::setsockopt(s, SOL_SOCKET, SO_RCVTIMEO, &attente, sizeof attente);
  SSL_CTX* contexte = SSL_CTX_new(TLS_client_method());
  SSL_CTX_set_verify(contexte, SSL_VERIFY_NONE, nullptr);
  SSL* tls = SSL_new(contexte);
  SSL_set_fd(tls, s);
  bool ferme = false;
  if (SSL_connect(tls) == 1) {
    const auto fin = std::chrono::steady_clock::now() + ADelai;
    char tampon[4096];
    // What the controller sends first, its keep-alives, then its close.
    while (!ferme && std::chrono::steady_clock::now() < fin) {
      const int n = SSL_read(tls, tampon, sizeof tampon);
      ferme = n <= 0 && SSL_get_error(tls, n) != SSL_ERROR_WANT_READ && errno != EAGAIN;
    }
  }
  SSL_free(tls);
  SSL_CTX_free(contexte);
  ::close(s);
  return ferme;
}

// How many of ANombre connections from 127.0.0.ASource to APort the
// controller closes within ADelai, all held meanwhile.
int FermeesParLeControleur(uint16_t APort, uint32_t ASource, int ANombre, std::chrono::milliseconds ADelai) {
  std::vector<int> connexions;
  for (int i = 0; i < ANombre; ++i)
    if (const int s = ConnexionDepuis(ASource, APort); s >= 0) connexions.push_back(s);
  std::this_thread::sleep_for(ADelai);
  int fermees = 0;
  for (int s : connexions) {
    char octet;
    const ssize_t n = ::recv(s, &octet, 1, MSG_DONTWAIT);
    fermees += n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
    ::close(s);
  }
  return fermees + ANombre - static_cast<int>(connexions.size());
}

// How many lines of ATexte hold AMorceau.
int LignesAvec(const std::string& ATexte, const std::string& AMorceau) {
  std::istringstream lignes(ATexte);
  int n = 0;
  for (std::string l; std::getline(lignes, l);) n += l.find(AMorceau) != std::string::npos;
  return n;
}

} // namespace

// The descriptor limits (soft, hard) the controller is started with; 0 keeps
// the test's own.
struct TLimitesDescripteurs {
  const char* Nom;
  rlim_t Souple;
  rlim_t Stricte;
};

void PrintTo(const TLimitesDescripteurs& ALimites, std::ostream* AFlux) { *AFlux << ALimites.Nom; }

class ConnexionsMuettes : public testing::TestWithParam<TLimitesDescripteurs> {};

// 1,024 idle connections from 20 addresses (127.0.0.2 to 127.0.0.21), each
// opened again whenever the controller drops it, held on its HTTPS site,
// then on its TCP port: every one of 12 clients of another address that come
// meanwhile, one after the other, is served (the site's start page; the
// transport's whole identification).  A console that logged in over TCP
// before, idle since, keeps its link through both.  With the bench's own
// limits (the soft one raised to the hard one, as at a service's start), the
// site's own cap of connections is what the strangers reach; with both
// limits at 1,024, the network's allowance of the whole process.
TEST_P(ConnexionsMuettes, DeVingtAdressesLesNouveauxClientsSontServis) {
  TBancControleur banc;
  TSiteControleurEssai site;
  uint16_t tcp = 0;
  ASSERT_TRUE(PreparerSiteEtTcp(banc, site, tcp));
  banc.LimiterDescripteurs(GetParam().Souple, GetParam().Stricte);
  TExecution e;
  ASSERT_TRUE(site.Demarrer(banc, e));
  ASSERT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(tcp)) << e.Texte();
  P::TDossier rendezVous("rendez-vous");
  FILE* console = DemarrerTestEnfant("DescripteursControleurEnfant.DISABLED_ConsoleLogueeSurTcp",
                                     std::string(KVarRendezVous) + "='" + rendezVous.Chemin().string() + "' " +
                                         KVarPortTcp + "=" + std::to_string(tcp));
  const bool loguee = AttendreTexteFichier(rendezVous.Chemin() / "loguee", "oui", 60000);
  struct TPorte {
    const char* Nom;
    uint16_t Port;
    std::function<bool()> Servi;
  };
  const TPorte portes[] = {
      {"HTTPS", static_cast<uint16_t>(site.Port()), [&] { return StatutNouveauClient(site) == 200; }},
      {"TCP", tcp, [&] { return TcpIdentifieNouveauClient(tcp); }},
  };
  for (const TPorte& porte : portes) {
    if (!loguee || TBancControleur::Termine(e.Pid)) break;
    SCOPED_TRACE(porte.Nom);
    TConnexionsInactivesEnFond attaque({porte.Port}, 1024, 20, 2);
    // The strangers take their places first.
    std::this_thread::sleep_for(std::chrono::seconds(5));
    int servis = 0;
    for (int i = 0; i < 12; ++i) {
      if (porte.Servi()) ++servis;
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    EXPECT_EQ(servis, 12) << "fresh clients served";
  }
  P::Ecrire(rendezVous.Chemin() / "fin", "oui");
  TerminerTestEnfant(console);
  ASSERT_TRUE(loguee);
  ASSERT_FALSE(TBancControleur::Termine(e.Pid)) << e.Texte();
  EXPECT_EQ(e.Texte().find("terminate called"), std::string::npos) << e.Texte();
  ASSERT_TRUE(ArreterControleurProprement(e));
}

INSTANTIATE_TEST_SUITE_P(DescripteursControleur, ConnexionsMuettes,
                         testing::Values(TLimitesDescripteurs{"LimitesDuBanc", 0, 0},
                                         TLimitesDescripteurs{"LimitesDe1024", 1024, 1024}),
                         [](const testing::TestParamInfo<TLimitesDescripteurs>& AInfo) { return AInfo.param.Nom; });

// Started with a soft limit of 1,024, the controller meets 1,100 idle
// connections from 16 addresses, half on its TCP port and half on its site,
// kept up past its first reconnection to the update service (30 s after its
// start): it does not die, and a client of another address is served during
// the attack and after it.
TEST(DescripteursControleur, LimiteSoupleDe1024ConnexionsInactivesEtNouveauClient) {
  TBancControleur banc;
  TSiteControleurEssai site;
  uint16_t tcp = 0;
  ASSERT_TRUE(PreparerSiteEtTcp(banc, site, tcp));
  banc.LimiterDescripteurs(1024);
  TExecution e;
  ASSERT_TRUE(site.Demarrer(banc, e));
  ASSERT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(tcp)) << e.Texte();

  TConnexionsInactives attaque({tcp, static_cast<uint16_t>(site.Port())}, 1100, 16);
  attaque.Entretenir(std::chrono::seconds(5));
  EXPECT_EQ(StatutNouveauClient(site), 200) << e.Texte();
  EXPECT_TRUE(TcpServiNouveauClient(tcp));
  attaque.Entretenir(std::chrono::seconds(30));
  ASSERT_FALSE(TBancControleur::Termine(e.Pid)) << e.Texte();
  EXPECT_EQ(StatutNouveauClient(site), 200) << e.Texte();
  EXPECT_TRUE(TcpServiNouveauClient(tcp));
  EXPECT_EQ(e.Texte().find("terminate called"), std::string::npos) << e.Texte();
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// With both limits at 1,024 there is nothing to raise: the network's
// connections keep to their share of the descriptors.  The same attack past
// the first reconnection to the update service leaves the controller up,
// never out of descriptors (a good hundred stay free for its own files); a
// program on its local socket logs in meanwhile; once the strangers have
// gone, a client of another address is served.
TEST(DescripteursControleur, LimitesDe1024LesConnexionsGardentLeursParts) {
  TBancControleur banc;
  TSiteControleurEssai site;
  uint16_t tcp = 0;
  ASSERT_TRUE(PreparerSiteEtTcp(banc, site, tcp));
  banc.LimiterDescripteurs(1024, 1024);
  TExecution e;
  ASSERT_TRUE(site.Demarrer(banc, e));
  {
    TConnexionsInactives attaque({tcp, static_cast<uint16_t>(site.Port())}, 1100, 16);
    size_t ouverts = 0;
    auto compter = [&] { ouverts = std::max(ouverts, DescripteursOuverts(e.Pid)); };
    attaque.Entretenir(std::chrono::seconds(5), compter);
    LancerTestEnfant("DescripteursControleurEnfant.DISABLED_LoginSurLaSocketLocale", VariablesSocketEnfant(banc));
    attaque.Entretenir(std::chrono::seconds(30), compter);
    ASSERT_FALSE(TBancControleur::Termine(e.Pid)) << e.Texte();
    EXPECT_LE(ouverts, 1024u - 128u) << "descriptors in use at most";
    // The attack did take its share: the strangers', three quarters of the
    // network's allowance.
    EXPECT_GE(ouverts, 500u) << "descriptors in use at most";
  }
  // The controller sees the strangers leave on its own time.
  int statut = 0;
  for (int essai = 0; essai < 20 && statut != 200; ++essai) {
    if (essai > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    statut = StatutNouveauClient(site);
  }
  EXPECT_EQ(statut, 200) << e.Texte();
  EXPECT_TRUE(TcpServiNouveauClient(tcp));
  EXPECT_EQ(e.Texte().find("terminate called"), std::string::npos) << e.Texte();
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// 2,000 connections to the remote administration's port from 40 addresses of
// the allowed block (127.0.0.2 to 127.0.0.41), none of which says a word
// (not even the TLS handshake), each opened again whenever the controller
// drops it,
// against a controller started with both descriptor limits at 1,024: a fresh
// HTTPS request, a fresh login on the TCP port and a fresh console on the
// remote administration, from other addresses, are served.  Before, one
// address alone holds no more connections than its bound (64), the others
// closed at once; a peer that went through TLS and keeps silent is closed
// once its time is over, here the shorter time of a network under load.
// Running short is said once on standard error, with the limit.
TEST(DescripteursControleur, AdministrationADistanceMuetteLesNouveauxClientsSontServis) {
  TBancControleur banc;
  TSiteControleurEssai site;
  uint16_t tcp = 0, administration = 0;
  fs::path travail;
  ASSERT_TRUE(PreparerAvecAdministrationADistance(banc, site, tcp, travail, administration, 3000));
  banc.LimiterDescripteurs(1024, 1024);
  TExecution e;
  ASSERT_TRUE(site.Demarrer(banc, e));
  ASSERT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(administration)) << e.Texte();

  EXPECT_EQ(FermeesParLeControleur(administration, 198, 100, std::chrono::milliseconds(2000)), 100 - 64);
  std::atomic<bool> muetFerme{false};
  std::thread muet([&] { muetFerme = TlsMuetFerme(administration, 199, std::chrono::seconds(30)); });
  {
    TConnexionsInactivesEnFond attaque({administration}, 2000, 40, 2);
    // The strangers take their places first.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    int servis = 0;
    for (int i = 0; i < 5; ++i) servis += StatutNouveauClient(site) == 200;
    EXPECT_EQ(servis, 5) << "fresh HTTPS requests served";
    LancerTestEnfant("DescripteursControleurEnfant.DISABLED_ConsolesFraiches",
                     std::string(KVarPortTcp) + "=" + std::to_string(tcp) + " " + KVarPortAdministration + "=" +
                         std::to_string(administration) + " " + KVarTravail + "='" + travail.string() + "'");
    muet.join();
  }
  EXPECT_TRUE(muetFerme) << "a peer silent after TLS is still open after 30 s";
  ASSERT_FALSE(TBancControleur::Termine(e.Pid)) << e.Texte();
  EXPECT_EQ(LignesAvec(e.Texte(), "limite de descripteurs (1024)"), 1) << e.Texte();
  EXPECT_EQ(e.Texte().find("terminate called"), std::string::npos) << e.Texte();
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// The descriptors of the process (number → what it names) that a program
// it starts would inherit: those without close-on-exec.
std::map<int, std::string> DescripteursHerites(pid_t APid) {
  std::map<int, std::string> herites;
  const fs::path dossier = "/proc/" + std::to_string(APid);
  std::error_code erreur;
  for (fs::directory_iterator it(dossier / "fd", erreur), fin; !erreur && it != fin; it.increment(erreur)) {
    const int fd = std::stoi(it->path().filename().string());
    std::istringstream infos(LireFichierBanc(dossier / "fdinfo" / std::to_string(fd)));
    for (std::string l; std::getline(infos, l);)
      if (l.rfind("flags:", 0) == 0 && (std::stoul(l.substr(6), nullptr, 8) & O_CLOEXEC) == 0)
        herites[fd] = fs::read_symlink(it->path(), erreur).string();
  }
  return herites;
}

// The controller started as a service manager starts it, its standard
// streams alone, with its site, its TCP port and its remote administration,
// a connection held on each: every descriptor it opened (listeners,
// connections, files, its loops' own) is closed on exec, so that a program
// it starts keeps none of them, a port least of all.
TEST(DescripteursControleur, CeQueLeControleurOuvreSeFermeALExecution) {
  TBancControleur banc;
  TSiteControleurEssai site;
  uint16_t tcp = 0, administration = 0;
  fs::path travail;
  ASSERT_TRUE(PreparerAvecAdministrationADistance(banc, site, tcp, travail, administration, 10000));
  TExecution e;
  ASSERT_TRUE(site.Demarrer(banc, e));
  std::vector<int> tenues;
  for (uint16_t port : {static_cast<uint16_t>(site.Port()), tcp, administration}) {
    tenues.push_back(ConnexionDepuis(1, port));
    EXPECT_GE(tenues.back(), 0) << port;
  }
  // Once it has taken them, and answered a request of its site.
  EXPECT_EQ(StatutNouveauClient(site), 200) << e.Texte();
  std::map<int, std::string> herites = DescripteursHerites(e.Pid);
  for (int fd : {0, 1, 2}) herites.erase(fd);
  EXPECT_EQ(herites, (std::map<int, std::string>{}));
  for (int s : tenues)
    if (s >= 0) ::close(s);
  ASSERT_TRUE(ArreterControleurProprement(e));
}

// A console logs in over the parent test's TCP port, another over its remote
// administration under TLS, the controller's certificate pinned.
TEST(DescripteursControleurEnfant, DISABLED_ConsolesFraiches) {
  TRef<IAttente> attente(Nouveau<QuorlinTest::TAttenteServices>());
  {
    ConsoleLoginEssai::TConsoleTcpLogin console(attente.Get(),
                                                static_cast<uint16_t>(std::stoi(VariableEnfant(KVarPortTcp))));
    ASSERT_TRUE(console.Connecter());
    String message;
    EXPECT_FALSE(ConsoleLoginEssai::LoguerConsoleEssai(console, u"admin", u"Un-secret-1234", &message).EstVide())
        << U8(message);
  }
  const std::string pem =
      LireFichierBanc(fs::path(VariableEnfant(KVarTravail)) / "CertificatAdministrationADistance.pem");
  ASSERT_FALSE(pem.empty());
  TypeAdresseSocket adresse = ChaineVersAdresseSocket(FamilleIPv4, u"127.0.0.1");
  SetPortIPv4(adresse, static_cast<uint16_t>(std::stoi(VariableEnfant(KVarPortAdministration))));
  TRef<IInfoIdentificationTLS> tls = CreerInfoIdentificationTLSClientEpingle(
      u"127.0.0.1", EmpreinteEpinglage(CertificatDepuisOctets(TBytes(pem.begin(), pem.end())).Get()));
  ConsoleLoginEssai::TPairControleurEssai console(attente.Get(), adresse, tls.Get(), 0x100);
  ASSERT_TRUE(console.Connecter(30000));
  String message;
  EXPECT_FALSE(ConsoleLoginEssai::LoguerConsoleEssai(console, u"admin", u"Un-secret-1234", &message).EstVide())
      << U8(message);
}

// The administrator logs in on the parent test's controller, through its
// local socket.
TEST(DescripteursControleurEnfant, DISABLED_LoginSurLaSocketLocale) {
  TRef<IAttente> attente(Nouveau<QuorlinTest::TAttenteServices>());
  auto console = ConsoleLoginEssai::PairSurLaSocket(attente.Get(), VariableEnfant(KVarExecutionEnfant),
                                                    VariableEnfant(KVarSocketEnfant));
  ASSERT_TRUE(console);
  String message;
  EXPECT_FALSE(ConsoleLoginEssai::LoguerConsoleEssai(*console, u"admin", u"Un-secret-1234", &message).EstVide())
      << U8(message);
}

// A console logs in over the parent test's TCP port, says so, then makes no
// call until the parent is done: its link is still there, and a call that
// needs its session still runs in it.
TEST(DescripteursControleurEnfant, DISABLED_ConsoleLogueeSurTcp) {
  const fs::path rendezVous = VariableEnfant(KVarRendezVous);
  TRef<IAttente> attente(Nouveau<QuorlinTest::TAttenteServices>());
  ConsoleLoginEssai::TConsoleTcpLogin console(attente.Get(),
                                              static_cast<uint16_t>(std::stoi(VariableEnfant(KVarPortTcp))));
  ASSERT_TRUE(console.Connecter());
  String message;
  ASSERT_FALSE(ConsoleLoginEssai::LoguerConsoleEssai(console, u"admin", u"Un-secret-1234", &message).EstVide())
      << U8(message);
  TRef<IServiceChiffrementAsymSecretChiffrementSymetrique> cles =
      console.Service<IServiceChiffrementAsymSecretChiffrementSymetrique>();
  ASSERT_TRUE(cles);
  auto strategie = [&] {
    return QuorlinTest::MessageDe(
        [&] { cles->StrategieNecessiteRechiffrement({}, TypeStrategieCertificatChiffrement::SCC_CertificatConfigure); });
  };
  ASSERT_EQ(U8(strategie()), "");
  P::Ecrire(rendezVous / "loguee", "oui");
  EXPECT_TRUE(QuorlinTest::AttendreQue(attente.Get(), [&] { return fs::exists(rendezVous / "fin"); }, 300000));
  EXPECT_TRUE(console.Connecte());
  EXPECT_EQ(U8(strategie()), "");
}

} // namespace DescripteursControleurTest
