// The running controller's TCP blacklisting: a peer that sends one frame the
// server cannot read is refused at once, its next connections closed by the
// filter, while its neighbours still connect.
#include "communication/QlClientServeur.h"
#include "communication/ServiceCommVclCS.h"
#include "communication/TimeoutInterlocuteur.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/tests/OutilsCommunication.h"
#include "communication/tests/OutilsTcp.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "sessions/session/NotificationsSessions.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/wait.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace QuorlinTest;
using namespace BaseControleurEssai;

namespace BlacklistageControleurTest {

namespace {

// What a peer from ASource sees of a connection to the controller: 0 closed
// without a byte, 1 answered (the server's first order arrives), 2 no
// connection at all, 4 nothing within 5 s.  With AEnvoi, sent first, 0 once
// the server closed.  Run in a process of its own, as a program of the
// machine would.
int PairDepuis(const char* ASource, uint16_t APort, const std::string& AEnvoi = std::string()) {
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in source{};
    source.sin_family = AF_INET;
    ::inet_pton(AF_INET, ASource, &source.sin_addr);
    if (::bind(s, reinterpret_cast<sockaddr*>(&source), sizeof source) != 0) ::_exit(3);
    sockaddr_in cible{};
    cible.sin_family = AF_INET;
    cible.sin_port = htons(APort);
    cible.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(s, reinterpret_cast<sockaddr*>(&cible), sizeof cible) != 0) ::_exit(2);
    if (!AEnvoi.empty() && ::send(s, AEnvoi.data(), AEnvoi.size(), MSG_NOSIGNAL) < 0) ::_exit(0);
    pollfd p{s, POLLIN, 0};
    char octet;
    if (AEnvoi.empty()) {
      if (::poll(&p, 1, 5000) == 0) ::_exit(4);
      ::_exit(::recv(s, &octet, 1, 0) <= 0 ? 0 : 1);
    }
    // After its frame the peer reads whatever came before the close.
    for (;;) {
      if (::poll(&p, 1, 5000) == 0) ::_exit(4);
      if (::recv(s, &octet, 1, 0) <= 0) ::_exit(0);
    }
  }
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// Repeats APair until it gives AAttendu (the controller works on its own
// thread), 10 s at most.
int AttendreVerdict(const std::function<int()>& APair, int AAttendu) {
  int verdict = -1;
  for (int essai = 0; essai < 50; ++essai) {
    verdict = APair();
    if (verdict == AAttendu) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  return verdict;
}

void EcrireParametresSecurite(const fs::path& ATravail, uint16_t APort) {
  std::ofstream f(ATravail / "RoduruzivaVN.xcfg", std::ios::trunc);
  f << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ROOT>"
    << "<ParametresConnexionServeur VERSION=\"2\"><PortTCP>" << APort
    << "</PortTCP><AdresseEcoute>127.0.0.1</AdresseEcoute>" << ParametresSignalementUdp(0)
    << "</ParametresConnexionServeur>"
    << "<ParametresSecuriteClientServeur VERSION=\"2\"><NiveauSecurite>3</NiveauSecurite>"
    << "<ActiverModeMachine>false</ActiverModeMachine></ParametresSecuriteClientServeur>"
    << "</ROOT>\n";
}

constexpr char KVariablePort[] = "QUORLIN_ESSAI_PORT_BLACKLISTAGE";

class TNotifBlacklistageRecue : public TImplemente<TObjetInterfacable, INotifCSDeconnexion> {
public:
  void SurDeconnexionImminente(TypeModeDeconnexionApplicatif) override {}
  void SurNotificationBlacklistage(TypeModeDeconnexionApplicatif AMode, int64_t ADelai) override {
    std::lock_guard<std::mutex> v(FVerrou);
    FRecus.push_back({AMode, ADelai});
  }
  std::vector<std::pair<TypeModeDeconnexionApplicatif, int64_t>> Recus() {
    std::lock_guard<std::mutex> v(FVerrou);
    return FRecus;
  }

private:
  std::mutex FVerrou;
  std::vector<std::pair<TypeModeDeconnexionApplicatif, int64_t>> FRecus;
};

} // namespace

TEST(BlacklistageControleur, UneTrameIllisibleBlacklisteLePairAuNiveau3) {
  TBancControleur banc;
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  ASSERT_TRUE(ArreterControleurProprement(e));
  const fs::path travail = banc.Chercher("Ruvuvere.profils").parent_path();
  ASSERT_FALSE(travail.empty());
  {
    TBaseControleurEssai base(travail);
    ASSERT_EQ(base.Resultat, robuLue);
    base.AjouterSuperAdministrateur(u"admin");
  }
  const uint16_t port = PortLibre(FamilleIPv4);
  EcrireParametresSecurite(travail, port);
  ASSERT_TRUE(DemarrerControleur(banc, e));

  ASSERT_EQ(AttendreVerdict([&] { return PairDepuis("127.0.0.2", port); }, 1), 1) << e.Texte();
  // Eight bytes that are no frame of the protocol: the server drops the
  // peer, and the blacklist with it.
  EXPECT_EQ(PairDepuis("127.0.0.2", port, "XXXXXXXXXXXXXXXX"), 0);
  EXPECT_EQ(AttendreVerdict([&] { return PairDepuis("127.0.0.2", port); }, 0), 0) << e.Texte();
  EXPECT_EQ(PairDepuis("127.0.0.2", port), 0);
  EXPECT_EQ(PairDepuis("127.0.0.3", port), 1);
  // A program of the suite attached from 127.0.0.1 is told, then cut off,
  // when its address is refused.
  LancerTestEnfant("BlacklistageControleurEnfant.DISABLED_PairIdentifieAverti",
                   std::string(KVariablePort) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));

  // The stored settings that said so are still there.
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  EXPECT_NE(parametres.find("<ActiverModeMachine>false</ActiverModeMachine>"), std::string::npos) << parametres;
  EXPECT_NE(parametres.find("<NiveauSecurite>3</NiveauSecurite>"), std::string::npos) << parametres;
}

// The parent test's controller on its port: a peer attached and identified
// from 127.0.0.1, then one unreadable frame from the same address.
TEST(BlacklistageControleurEnfant, DISABLED_PairIdentifieAverti) {
  const char* texte = std::getenv(KVariablePort);
  ASSERT_NE(texte, nullptr) << "run by UneTrameIllisibleBlacklisteLePairAuNiveau3";
  const uint16_t port = static_cast<uint16_t>(std::atoi(texte));
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  ConsoleLoginEssai::TPairControleurEssai pair(attente.Get(), port);
  TRef<TNotifBlacklistageRecue> recepteur(Nouveau<TNotifBlacklistageRecue>());
  pair.Notifications.GetInvocateur<INotifCSDeconnexion>()->Abonner(recepteur.Get(), false);
  ASSERT_TRUE(pair.Connecter());
  // Time for the controller to see the peer's machine.
  AttendreQue(attente.Get(), [] { return false; }, 500);

  std::atomic<int> verdict = -1;
  std::thread fautif([&] { verdict = PairDepuis("127.0.0.1", port, "XXXXXXXXXXXXXXXX"); });
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return !recepteur->Recus().empty(); }, 15000));
  fautif.join();
  const auto recus = recepteur->Recus();
  ASSERT_EQ(recus.size(), 1u);
  EXPECT_EQ(recus[0].first, TypeModeDeconnexionApplicatif::MDA_AdresseIpBlacklistee);
  // Without machine mode an address leaves after the machine exit delay.
  EXPECT_EQ(recus[0].second, 59000);
  EXPECT_TRUE(AttendreQue(attente.Get(), [&] { return !pair.Connecte(); }, 15000));
}

} // namespace BlacklistageControleurTest
