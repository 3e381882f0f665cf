// The running controller in and out of service: once it can be administered
// it listens on its stored TCP port and answers a console's presence request
// on its stored UDP port; SIGTERM takes it out of service, and both steps are
// in the operations journal.
#include "application/BlocPublication.h"
#include "communication/tests/OutilsTcp.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "publication/ServeurSignalementUdp.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>

using namespace Quorlin;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using QuorlinTest::PortLibre;
using QuorlinTest::PortUdpLibre;

namespace PublicationControleurTest {

namespace {

// A console's padded request to 127.0.0.1; the answers that come within
// the delay.
std::vector<std::string> DemanderPresence(uint16_t APort) {
  // Only the first eight bytes of an empty framed block are kept as the head of the request; the
  // text follows at offset 8.
  TBytes demande = EncadrerBlocPublication({});
  demande.resize(8);
  const std::string texte = std::string(KTexteDemandePresenceServeur) + "Varnelle";
  demande.insert(demande.end(), texte.begin(), texte.end());
  // Zeros fill the request up to its fixed size. A text too long for that size would be cut here
  // without notice.
  demande.resize(KTailleDemandePresenceServeur, 0);
  const int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(APort);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::sendto(s, demande.data(), demande.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
  std::vector<std::string> reponses;
  pollfd p{s, POLLIN, 0};
  // The two seconds start again after each datagram, so the loop normally ends on silence: one
  // answer after 10 ms makes the call last about 2010 ms, and no answer gives an empty vector.
  while (::poll(&p, 1, 2000) == 1) {
    char tampon[4096];
    const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
    if (n < 0) break;
    // The length is passed explicitly, so zero bytes inside an answer are kept.
    reponses.emplace_back(tampon, static_cast<size_t>(n));
  }
  ::close(s);
  return reponses;
}

// Earlier notifications are dropped before the launch, otherwise the READY=1 of a previous run
// could pass for this one. AExecution is replaced before the wait, so the caller holds the new
// process even on failure.
testing::AssertionResult Demarrer(TBancControleur& ABanc, TExecution& AExecution) {
  ABanc.OublierNotifications();
  AExecution = ABanc.Lancer({"-svc"});
  if (ABanc.AttendreNotification("READY=1", 120000, AExecution.Pid)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not ready: " << AExecution.Texte();
}

testing::AssertionResult Arreter(TBancControleur& ABanc, const TExecution& AExecution) {
  ::kill(AExecution.Pid, SIGTERM);
  // The end of the process is awaited first; its STOPPING=1 was sent before that, so one second is
  // enough to find it.
  const int statut = TBancControleur::AttendreFin(AExecution);
  if (statut == 0 && ABanc.AttendreNotification("STOPPING=1", 1000)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "status " << statut << ": " << AExecution.Texte();
}

} // namespace

TEST(PublicationControleur, EnServiceSurSesPortsPuisHorsServiceAuSIGTERM) {
  TBancControleur banc;
  TExecution e;
  // The first run makes the base; nobody can administer it yet, so it
  // stays out of service.
  ASSERT_TRUE(Demarrer(banc, e));
  // The controller is stopped before its settings and base are changed from outside.
  ASSERT_TRUE(Arreter(banc, e));
  const fs::path travail = banc.Chercher("Ruvuvere.profils").parent_path();
  ASSERT_FALSE(travail.empty());
  const fs::path journal = banc.Chercher("JournalOperations.xml");
  // Absent after the first run, so the entry found at the end can only come from the second.
  EXPECT_EQ(LireFichierBanc(journal).find("Mise en service du contrôleur"), std::string::npos);

  const uint16_t tcp = QuorlinTest::PortLibre(FamilleIPv4);
  const uint16_t udp = PortUdpLibre();
  EcrireParametres(travail, tcp, "nogroup", {}, udp);
  {
    // The inner block destroys this object before the controller starts again on the same folder.
    TBaseControleurEssai base(travail);
    ASSERT_EQ(base.Resultat, robuLue);
    base.AjouterSuperAdministrateur(u"admin");
  }
  ASSERT_TRUE(Demarrer(banc, e));
  EXPECT_TRUE(QuorlinTest::ConnexionBoucleLocaleAcceptee(tcp)) << e.Texte();
  const std::vector<std::string> reponses = DemanderPresence(udp);
  // Exactly one answer: a second datagram within the delay would fail here too.
  ASSERT_EQ(reponses.size(), 1u) << LireFichierBanc(journal);
  EXPECT_EQ(reponses[0].substr(0, 8), std::string("PQuorlin"));
  EXPECT_NE(reponses[0].find("<GenreApplication>GAQ_Roduruziva</GenreApplication>"), std::string::npos);
  EXPECT_NE(reponses[0].find("<PortTcp>" + std::to_string(tcp) + "</PortTcp>"), std::string::npos) << reponses[0];

  ASSERT_TRUE(Arreter(banc, e));
  // The process has ended by now, so nothing of it can still accept on the port.
  EXPECT_FALSE(QuorlinTest::ConnexionBoucleLocaleAcceptee(tcp));
  const std::string texte = LireFichierBanc(journal);
  EXPECT_NE(texte.find("<CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>Mise en service du contrôleur</MESSAGE>"),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find("<CATEGORIE>HIST</CATEGORIE><STATUT>0</STATUT><MESSAGE>Arrêt de la mise en service du "
                       "contrôleur</MESSAGE>"),
            std::string::npos)
      << texte;
  // The whole journal is searched, so a failure recorded beside the two expected entries also
  // fails the test.
  EXPECT_EQ(texte.find("Échec lors de"), std::string::npos) << texte;
}

} // namespace PublicationControleurTest
