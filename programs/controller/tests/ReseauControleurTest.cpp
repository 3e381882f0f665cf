// The controller on its two doors: the local socket, open to the
// administration group only, and TCP, open once a super-administrator
// exists; and what a restart keeps.
#include "application/ActivationFonctionnalite.h"
#include "application/tests/RecepteurFonctionnalitesEssai.h"
#include "communication/QlClientServeur.h"
#include "communication/ServiceCommVclCS.h"
#include "communication/tests/OutilsTcp.h"
#include "communication/tests/ProcessusCanauxEssai.h"
#include "communication/UtilitaireInfoProtection.h"
#include "communication/UtilitairesWinsock.h"
#include "common/foundation/InformationApplication.h"
#include "userbase/ServicesBaseUtilisateurs.h"
#include "userbase/InstanciateurBaseUTIServeur.h"
#include "userbase/securing/ServiceGestionSecurisationCompte.h"
#include "userbase/services/ServiceRecupBaseUtilisateurs.h"
#include "programs/controller/ApplicationRoduruzivaVN.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <grp.h>
#include <mutex>
#include <netinet/in.h>

using namespace Quorlin;
using namespace QuorlinTest;
using namespace ControleurEssai;
using namespace BaseControleurEssai;
using ConsoleLoginEssai::PairSurLaSocket;
using ConsoleLoginEssai::TPairControleurEssai;

namespace ReseauControleurTest {

namespace {

// Connects to the socket as another user: 0 when the controller closed the
// channel at once, 1 when it kept it open, 2 when the connection failed.
int PairLocalEnTantQue(const fs::path& ASocket, uid_t AUid, gid_t AGid) {
  const pid_t enfant = ::fork();
  if (enfant == 0) {
    if (::setgroups(0, nullptr) != 0 || ::setgid(AGid) != 0 || ::setuid(AUid) != 0) ::_exit(3);
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::snprintf(a.sun_path, sizeof a.sun_path, "%s", ASocket.c_str());
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) ::_exit(2);
    pollfd p{s, POLLIN, 0};
    if (::poll(&p, 1, 2000) == 0) ::_exit(1);
    char octet;
    ::_exit(::read(s, &octet, 1) <= 0 ? 0 : 1);
  }
  int statut = 0;
  ::waitpid(enfant, &statut, 0);
  return WIFEXITED(statut) ? WEXITSTATUS(statut) : -1;
}

// A client on the controller's local socket, connected (nil when it could
// not be).
std::unique_ptr<TPairControleurEssai> ClientSurLaSocket(TBancControleur& ABanc, IAttente* AAttente) {
  return PairSurLaSocket(AAttente, ABanc.Execution(), ABanc.Socket());
}

// The port the parent test's controller listens on, for its child.
constexpr char KVariablePortTcp[] = "QUORLIN_ESSAI_PORT_CONTROLEUR";

testing::AssertionResult ArreterControleur(TBancControleur& ABanc, const TExecution& AExecution) {
  ::kill(AExecution.Pid, SIGTERM);
  const int statut = TBancControleur::AttendreFin(AExecution);
  if (statut == 0 && ABanc.AttendreNotification("STOPPING=1", 1000)) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "status " << statut << ": " << AExecution.Texte();
}

} // namespace

// The local socket belongs to the administration group (0660, its folder
// 0750); a peer of another user is let in when the group is its own and
// closed at once otherwise; TCP stays closed while nobody can administer
// the controller.  Once a super-administrator exists, the next start
// listens on the configured port, where a program completes the host
// exchange and, attached, is told the active features.  The exchange trace
// of an earlier run is deleted and, at level 0, not written again.
TEST(ReseauControleur, SocketDuGroupeEtTcpApresLeSuperAdministrateur) {
  ASSERT_EQ(::geteuid(), 0u) << "the peers of other users need root";
  TBancControleur banc;
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  ASSERT_TRUE(ArreterControleur(banc, e));
  const fs::path travail = banc.Chercher("Ruvuvere.profils").parent_path();
  ASSERT_FALSE(travail.empty());

  const uint16_t port = PortLibre(FamilleIPv4);
  EcrireParametres(travail, port, "nogroup", {"tableau", "agenda"});
  ASSERT_TRUE(DemarrerControleur(banc, e));
  const fs::path socket = banc.Socket();
  ASSERT_FALSE(socket.empty());
  struct stat etat {};
  ASSERT_EQ(::stat(socket.c_str(), &etat), 0);
  const gid_t nogroup = ::getgrnam("nogroup")->gr_gid;
  EXPECT_EQ(etat.st_mode & 0777, 0660u);
  EXPECT_EQ(etat.st_gid, nogroup);
  ASSERT_EQ(::stat(socket.parent_path().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 0777, 0750u);
  EXPECT_EQ(etat.st_gid, nogroup);
  // nobody's group is the administration group; uid 4242 has no account.
  EXPECT_EQ(PairLocalEnTantQue(socket, 65534, nogroup), 1);
  EXPECT_EQ(PairLocalEnTantQue(socket, 4242, nogroup), 0);
  EXPECT_FALSE(ConnexionBoucleLocaleAcceptee(port));
  ASSERT_TRUE(ArreterControleur(banc, e));

  {
    TBaseControleurEssai base(travail);
    ASSERT_EQ(base.Resultat, robuLue);
    base.AjouterSuperAdministrateur(u"admin");
  }
  const fs::path trace = travail / "Journaux" / "FormatEchanges" / "FormatEchangesRoduruziva.traces";
  fs::create_directories(trace.parent_path());
  std::ofstream(trace) << "ancienne trace\n";
  ASSERT_TRUE(DemarrerControleur(banc, e));
  EXPECT_FALSE(fs::exists(trace));
  ASSERT_TRUE(ConnexionBoucleLocaleAcceptee(port)) << e.Texte();
  LancerTestEnfant("ReseauControleurEnfant.DISABLED_ClientTcpInformeDesFonctionnalitesActives",
                   std::string(KVariablePortTcp) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleur(banc, e));
  EXPECT_FALSE(fs::exists(trace));
  TBaseControleurEssai relue(travail);
  EXPECT_TRUE(relue.ASuperAdministrateur());
  // The features switched on outlive the runs.
  const std::string parametres = LireFichierBanc(travail / "RoduruzivaVN.xcfg");
  EXPECT_NE(parametres.find("identifiant=\"agenda\""), std::string::npos) << parametres;
  EXPECT_NE(parametres.find("identifiant=\"tableau\""), std::string::npos) << parametres;
}

// Run as a service account, the controller opens its local socket to the
// administration group when the service manager made that group its own
// (Group= of its unit): another member is let in.  A run whose group is
// another keeps the socket to its own user, as a personal run does.
TEST(ReseauControleur, CompteDeServiceOuvreSaSocketAuGroupeQuiEstLeSien) {
  ASSERT_EQ(::geteuid(), 0u) << "switching to a service account needs root";
  const gid_t nogroup = ::getgrnam("nogroup")->gr_gid;
  // uid 4243 has no account; nobody's group is the administration group.
  constexpr uid_t KCompteService = 4243;
  struct Cas {
    const char* Nom;
    gid_t Groupe;
    bool OuverteAuGroupe;
  };
  const Cas cas[] = {{"groupe d'administration", nogroup, true}, {"autre groupe", 4243, false}};
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TBancControleur banc;
    banc.LancerEnTantQue(KCompteService, c.Groupe);
    TExecution e;
    ASSERT_TRUE(DemarrerControleur(banc, e));
    ASSERT_TRUE(ArreterControleur(banc, e));
    const fs::path travail = banc.Chercher("Ruvuvere.profils").parent_path();
    ASSERT_FALSE(travail.empty());
    EcrireParametres(travail, PortLibre(FamilleIPv4), "nogroup");
    ASSERT_TRUE(DemarrerControleur(banc, e));
    const fs::path socket = banc.Socket();
    ASSERT_FALSE(socket.empty()) << e.Texte();
    struct stat etat {};
    ASSERT_EQ(::stat(socket.c_str(), &etat), 0);
    EXPECT_EQ(etat.st_uid, KCompteService);
    EXPECT_EQ(etat.st_gid == nogroup && (etat.st_mode & 0070) != 0, c.OuverteAuGroupe) << std::oct << etat.st_mode;
    // Kept open (1), or closed at once or not reached at all.
    EXPECT_EQ(PairLocalEnTantQue(socket, 65534, nogroup) == 1, c.OuverteAuGroupe);
    EXPECT_NE(PairLocalEnTantQue(socket, 4242, nogroup), 1);
    ASSERT_TRUE(ArreterControleur(banc, e));
  }
}

// A program of the suite on the controller's TCP port (the parent test's
// controller): the host exchange passes, its peer attaches and is told the
// features switched on, whole and at once.
TEST(ReseauControleurEnfant, DISABLED_ClientTcpInformeDesFonctionnalitesActives) {
  const char* port = std::getenv(KVariablePortTcp);
  ASSERT_NE(port, nullptr) << "run by SocketDuGroupeEtTcpApresLeSuperAdministrateur";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TPairControleurEssai client(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  TRef<EssaiActivation::TRecepteurFonctionnalitesEssai> recepteur(Nouveau<EssaiActivation::TRecepteurFonctionnalitesEssai>());
  client.Notifications.GetInvocateur<INotifCSActivationFonctionnalite>()->Abonner(recepteur.Get(), false);
  ASSERT_TRUE(client.Connecter());
  ASSERT_TRUE(AttendreQue(attente.Get(), [&] { return !recepteur->Recus().empty(); }, 30000));
  EXPECT_EQ(recepteur->Recus(), (std::vector<std::vector<String>>{{u"agenda", u"tableau"}}));
}

// A process of the machine reaches the user-base services on the local
// socket, but without a login it changes nothing: its call carries no
// session, and the base read after the stop holds only the three groups of
// a new base.
TEST(ReseauControleurEnfant, DISABLED_ServicesDeLaBaseSurLaSocketLocaleSansSessionRefuses) {
  TBancControleur banc;
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  {
    TRef<IAttente> attente(Nouveau<TAttenteServices>());
    std::unique_ptr<TPairControleurEssai> client = ClientSurLaSocket(banc, attente.Get());
    ASSERT_TRUE(client) << e.Texte();
    TRef<IServiceGroupeUtilisateurs> groupes = client->Service<IServiceGroupeUtilisateurs>();
    ASSERT_TRUE(groupes);
    uint32_t numero = 0;
    String refus;
    try {
      groupes->Creer(TypeGenreAutorisation::GA_Admin, u"Intrus", TypeConnexionAutoriseeGenreClientMetier{},
                     TypeDroitsGenreClientMetier{}, numero);
    } catch (const Exception& x) {
      refus = x.Message();
    }
    // No login gave this program a session: the call never reaches the base.
    EXPECT_EQ(U8(refus), "L'accès est interdit aux utilisateurs non authentifiés.");
    EXPECT_EQ(numero, 0u);
  }
  ASSERT_TRUE(ArreterControleur(banc, e));
  TBaseControleurEssai base(banc.Chercher("Ruvuvere.profils").parent_path());
  ASSERT_EQ(base.Resultat, robuLue);
  EXPECT_EQ(base.NbGroupes(), 3);
}

// Every user-base service, the account-securing service and the recovery
// service are offered on the local socket; a program that did not log in
// fetches nothing of the base.
TEST(ReseauControleurEnfant, DISABLED_ServicesPubliesSurLaSocketLocale) {
  TBancControleur banc;
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  {
    TRef<IAttente> attente(Nouveau<TAttenteServices>());
    std::unique_ptr<TPairControleurEssai> client = ClientSurLaSocket(banc, attente.Get());
    ASSERT_TRUE(client) << e.Texte();
    std::vector<TGUID> services = TInstanciateurBaseUTIServeur::GuidsServicesBaseUtilisateurs();
    services.push_back(IServiceGestionSecurisationCompte::IID);
    services.push_back(IServiceRecupBaseUtilisateurs::IID);
    for (const TGUID& guid : services) EXPECT_TRUE(client->Offre(guid)) << U8(guid.EnChaine());
    TRef<IServiceRecupBaseUtilisateurs> recuperation = client->Service<IServiceRecupBaseUtilisateurs>();
    ASSERT_TRUE(recuperation);
    String nom;
    TBytes octets;
    String refus;
    try {
      octets = recuperation->RecupererFichierProfils(nom);
    } catch (const Exception& x) {
      refus = x.Message();
    }
    EXPECT_FALSE(refus.empty());
    EXPECT_TRUE(octets.empty());
  }
  ASSERT_TRUE(ArreterControleur(banc, e));
}

TEST(ReseauControleur, ServicesPubliesSurLaSocketLocale) {
  LancerTestEnfant("ReseauControleurEnfant.DISABLED_ServicesPubliesSurLaSocketLocale");
}

// In a process of its own: tests run before it in this program may have
// emptied the class registries that remote calls read.
TEST(ReseauControleur, ServicesDeLaBaseSurLaSocketLocaleSansSessionRefuses) {
  LancerTestEnfant("ReseauControleurEnfant.DISABLED_ServicesDeLaBaseSurLaSocketLocaleSansSessionRefuses");
}

} // namespace ReseauControleurTest
