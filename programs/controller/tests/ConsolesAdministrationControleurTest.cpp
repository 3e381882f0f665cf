// The running controller and the consoles of its machine: it records itself
// in the list of administered servers and calls the declaration socket of a
// console that waits for it at start; its local socket refuses a user outside
// the administrators' group; a console logged in without the server
// administration right is told "Droits insuffisants"; another console's
// registered worker answers through the controller and goes when its link
// drops; the local socket comes back when its file is taken away.
#include "application/DeclarationsServicesControleur.h"
#include "communication/ChiffrementCanal.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "publication/remoteadmin/GestionAdministrationADistance.h"
#include "publication/remoteadmin/ServiceASAdministrationDistance.h"
#include "publication/servers/ServiceSystemeFichiersADistance.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <functional>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace ConsolesAdministrationControleurTest {

namespace {

constexpr char KVarExecution[] = "QUORLIN_ESSAI_EXECUTION";
constexpr char KVarSocket[] = "QUORLIN_ESSAI_SOCKET";
constexpr char KVarPret[] = "QUORLIN_ESSAI_PRET";
constexpr const char16_t* KAdministrateur = u"admin";
// May log in from a console, without being a super administrator.
constexpr const char16_t* KAdjoint = u"adjoint";
constexpr const char16_t* KMotDePasse = u"Un-secret-1234";
constexpr const char16_t* KCible = u"poste-essai";
// A user outside "nogroup": "daemon".
constexpr uid_t KUidHorsGroupe = 1;
constexpr gid_t KGidHorsGroupe = 1;
// "nobody", whose group "nogroup" is the controller's administrators' group
// in these tests.
constexpr uid_t KUidMembre = 65534;
constexpr gid_t KGidMembre = 65534;

std::string VariableEssai(const char* ANom) {
  const char* v = std::getenv(ANom);
  return v ? v : "";
}

std::string AffecterEssai(const char* ANom, const std::string& AValeur) {
  return std::string(ANom) + "='" + AValeur + "'";
}

// The console's side of the start signal: called before any session, so
// under the fixed cipher.
class TSignalementEssai : public TImplemente<TServiceInvocable, IServiceSignalerServeurAdministrable> {
  QL_CLASSE(TSignalementEssai, TServiceInvocable)
public:
  using TImplemente::TImplemente;
  void SignalerDemarrageServeur() override { ++Appels; }
  std::atomic<int> Appels{0};

protected:
  void DeclarerProxies() override {
    AjouterProxy(ProxyGenerique(TRef<TInfoServiceInvocableAuto>(
                                    NouvelleInfoServiceInvocable<IServiceSignalerServeurAdministrable>(0x100))
                                    .Get(),
                                TousLesTypesDeClient, false)
                     .Get());
  }
};

// The worker a console offers for its machine: it names it.
class TWorkerEssai : public TImplemente<TObjetInterfacable, ICallbackWorkerServiceSystemeFichiersADistance> {
  QL_CLASSE(TWorkerEssai, TObjetInterfacable)
public:
  void GetInfosServeur(ICallbackInfoServeur* ACallback, ICallbackStatutOperation* ACallbackAttente) override {
    TypeInfosServeur infos;
    infos.NomMachineServeur = KCible;
    if (ACallback) ACallback->Invoke(infos);
    if (ACallbackAttente) ACallbackAttente->SignalerSucces();
  }
  void GetPartageMemorises(ICallbackPartageMemorises*, ICallbackStatutOperation*) override {}
  void TestAccesChemin(const String&, bool, bool, ICallbackAccesChemin*, ICallbackStatutOperation*) override {}
  void GetRepertoiresFils(const String&, bool, ICallbackListeRepertoire*, ICallbackStatutOperation*) override {}
  void GetRepertoiresEtFichiers(const String&, const std::vector<String>&, bool, ICallbackListeRepertoiresEtFichiers*,
                                ICallbackStatutOperation*) override {}
  void CreerDossier(const String&, const String&, ICallbackStatutOperation*) override {}
  void RenommerDossier(const String&, const String&, const String&, ICallbackStatutOperation*) override {}
  void EditerPartage(const String&, bool, ICallbackStatutOperation*) override {}
  void RecupererContenuFichier(const String&, ICallbackContenuFichier*, ICallbackStatutOperation*) override {}
  void EnregistrerContenuFichier(const String&, const TBytes&, ICallbackStatutOperation*) override {}
};

// What a console is told back: the machine's infos or a folder's entries,
// then the end.
class TRappelsInfosEssai : public TImplemente<TObjetInterfacable, ICallbackInfoServeur,
                                              ICallbackListeRepertoiresEtFichiers, ICallbackStatutOperation> {
  QL_CLASSE(TRappelsInfosEssai, TObjetInterfacable)
public:
  void Invoke(const TypeInfosServeur& AInfos) override { Machine = AInfos.NomMachineServeur; }
  void Invoke(const TFichierOuRepertoireDynArray& AEntrees) override {
    for (const TypeFichierOuRepertoire& e : AEntrees) Entrees.push_back(e.Nom);
  }
  std::vector<String> Entrees;
  void SignalerSucces() override { Fin = u"succès"; }
  void SignalerEchec(const String& AErreur) override { Fin = AErreur; }
  void SignalerCodeEchec(uint32_t, const String& AErreur) override { Fin = AErreur; }
  String Machine;
  String Fin;
};

// The end a console is told of GetInfosServeur on the target, and the
// machine named; empty when nothing came.
String InfosCible(IAttente* AAttente, TPairControleurEssai& AConsole, String* AMachine = nullptr) {
  TRef<IServiceSystemeFichiersADistance> service = AConsole.Service<IServiceSystemeFichiersADistance>();
  if (!service) return u"no service";
  TRef<TRappelsInfosEssai> rappels(Nouveau<TRappelsInfosEssai>());
  service->GetInfosServeur(KCible, static_cast<ICallbackInfoServeur*>(rappels.Get()),
                           static_cast<ICallbackStatutOperation*>(rappels.Get()));
  AttendreQue(AAttente, [&] { return !rappels->Fin.empty(); }, 20000);
  if (AMachine) *AMachine = rappels->Machine;
  return rappels->Fin;
}

} // namespace

TEST(ConsolesAdministrationControleur, ListeSignalementGroupeDroitsEtCibles) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  {
    TBaseControleurEssai base(travail);
    base.AjouterUtilisateur(KAdjoint, u"Adjoint", u"Second",
                            {TypeFonctionUtilisateur::FU_UtilisateurBase, TypeFonctionUtilisateur::FU_AdminBasePotentiel});
  }

  // A console of this machine listens before the controller starts.
  const fs::path pret = banc.Etat().parent_path() / "console-prete";
  FILE* console = DemarrerTestEnfant("ConsolesAdministrationControleurEnfant.DISABLED_AttendreSignalement",
                                     "XDG_RUNTIME_DIR='" + banc.Execution().string() + "' " +
                                         AffecterEssai(KVarPret, pret.string()));
  ASSERT_NE(console, nullptr);
  for (int i = 0; i < 600 && !fs::exists(pret); ++i) ::usleep(100000);
  EXPECT_TRUE(fs::exists(pret));
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  TerminerTestEnfant(console);

  // The controller is in the list of this machine's servers, under its
  // socket's pipe name and its executable.
  const fs::path liste = banc.Chercher("ListeServeursAdministrables.xml");
  ASSERT_FALSE(liste.empty());
  const std::string xml = LireFichierBanc(liste);
  EXPECT_NE(xml.find("<NOMTUBENOMME>\\\\.\\pipe\\Quorlin\\"), std::string::npos) << xml;
  EXPECT_NE(xml.find("<CHEMINCOMPLETEXE>" + fs::canonical(ProgrammeControleur()).string() + "</CHEMINCOMPLETEXE>"),
            std::string::npos)
      << xml;
  EXPECT_NE(xml.find("<EXECUTABLE>"), std::string::npos) << xml;

  const fs::path socket = banc.Socket();
  LancerTestEnfant("ConsolesAdministrationControleurEnfant.DISABLED_GroupeDroitsEtCibles",
                   AffecterEssai(KVarExecution, banc.Execution().string()) + " " +
                       AffecterEssai(KVarSocket, socket.string()));

  // The local socket's file taken away (a cleaner of the runtime folder):
  // within seconds the controller listens on a new one.
  struct stat avant {};
  ASSERT_EQ(::lstat(socket.c_str(), &avant), 0);
  ASSERT_TRUE(fs::remove(socket));
  bool ecoute = false;
  for (int i = 0; i < 200 && !ecoute; ++i) {
    ::usleep(100000);
    struct stat apres {};
    if (::lstat(socket.c_str(), &apres) != 0 || !S_ISSOCK(apres.st_mode)) continue;
    const int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un adresse{};
    adresse.sun_family = AF_UNIX;
    std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", socket.c_str());
    ecoute = ::connect(s, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse) == 0;
    ::close(s);
  }
  EXPECT_TRUE(ecoute) << socket;
  EXPECT_TRUE(ArreterControleurProprement(e));
}

TEST(ConsolesAdministrationControleurEnfant, DISABLED_AttendreSignalement) {
  ASSERT_FALSE(VariableEssai(KVarPret).empty()) << "run by ListeSignalementGroupeDroitsEtCibles";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TRef<IInformationApplication> information = InformationControleurEssai();
  const String nom = TGestionAdministrationADistance::NomDossierDeclarationConsoles(
                         information.Get(), u"ADMINRODURUZIVA", information->GetVersion()) +
                     u"\\" + IntToStr(::geteuid()) + u"\\Declaration";
  TRef<TTimeoutInterlocuteur> timeout(Nouveau<TTimeoutInterlocuteur>());
  TRef<IFabriqueInvocateursInterlocuteurs> fabrique(
      Nouveau<TFabriqueInvocateursInterlocuteurs>(0x800, attente.Get(), timeout.Get()));
  TRef<IConnecteurServiceCommunication> connecteur(Nouveau<TConnecteurServeurTubesNommes>(
      attente.Get(), nom, fabrique.Get(), VersionEnveloppeProgrammes, 0x40080003, 0));
  TRef<TInterlocuteurServiceCommunication> interlocuteur(Nouveau<TInterlocuteurServiceCommunication>(
      0x100, connecteur.Get(), TUtilitaireInfoProtection::ConstruireInfoStd(information.Get()).Get(), true, nullptr,
      nullptr));
  TRef<TSignalementEssai> signalement(Nouveau<TSignalementEssai>(interlocuteur->GetListeProxies()));
  connecteur->Activer(true);
  { std::ofstream(VariableEssai(KVarPret)) << "prête"; }
  const bool signale = AttendreQue(attente.Get(), [&] { return signalement->Appels > 0; }, 120000);
  // On failure, the sockets' folders as both sides made them.
  std::string dossiers;
  for (const auto& f : fs::recursive_directory_iterator(VariableEssai("XDG_RUNTIME_DIR"),
                                                        fs::directory_options::skip_permission_denied))
    dossiers += f.path().string() + "\n";
  EXPECT_TRUE(signale) << dossiers;
  EXPECT_EQ(signalement->Appels, 1);
  interlocuteur->Fermer();
}

TEST(ConsolesAdministrationControleurEnfant, DISABLED_GroupeDroitsEtCibles) {
  ASSERT_FALSE(VariableEssai(KVarSocket).empty()) << "run by ListeSignalementGroupeDroitsEtCibles";
  const fs::path execution = VariableEssai(KVarExecution);
  const fs::path socket = VariableEssai(KVarSocket);

  // A user outside the administrators' group cannot reach the local socket;
  // a member of it reaches it and logs in as the administrator he names
  // (forked before this process has a thread).  The way down to the
  // runtime folder is open to both, and each has a temporary folder of his
  // own: only the controller's folder and socket decide.
  for (fs::path p = execution.parent_path(); p != p.root_path(); p = p.parent_path()) ::chmod(p.c_str(), 0755);
  std::string temporaire = (execution.parent_path() / "autres-XXXXXX").string();
  ASSERT_TRUE(::mkdtemp(temporaire.data()));
  ::chmod(temporaire.c_str(), 0777);
  const struct {
    const char* Nom;
    uid_t Uid;
    gid_t Gid;
    int Attendu;  // 0 logged in, 1 refused before any channel
  } comptes[] = {{"outside the group", KUidHorsGroupe, KGidHorsGroupe, 1}, {"member", KUidMembre, KGidMembre, 0}};
  for (const auto& c : comptes) {
    const pid_t enfant = ::fork();
    ASSERT_GE(enfant, 0);
    if (enfant == 0) {
      if (::setgroups(0, nullptr) != 0 || ::setgid(c.Gid) != 0 || ::setuid(c.Uid) != 0) ::_exit(2);
      ::setenv("TMPDIR", temporaire.c_str(), 1);
      TRef<IAttente> attente(Nouveau<TAttenteServices>());
      std::unique_ptr<TPairControleurEssai> pair;
      bool connecte = false;
      try {
        pair = std::make_unique<TPairControleurEssai>(attente.Get(), execution, socket);
        connecte = pair->Connecter(5000);
      } catch (...) {
        // Refused before any channel: the runtime folder is closed to him.
      }
      if (!connecte) ::_exit(1);
      ::_exit(LoguerConsoleEssai(*pair, KAdministrateur, KMotDePasse).EstVide() ? 4 : 0);
    }
    int statut = -1;
    ASSERT_EQ(::waitpid(enfant, &statut, 0), enfant);
    EXPECT_EQ(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, c.Attendu) << c.Nom;
  }

  TRef<IAttente> attente(Nouveau<TAttenteServices>());

  // Logged in, without the server administration right: every operation of
  // the administration services says so.
  {
    auto adjoint = PairSurLaSocket(attente.Get(), execution, socket);
    ASSERT_TRUE(adjoint);
    ASSERT_FALSE(LoguerConsoleEssai(*adjoint, KAdjoint, KMotDePasse).EstVide());
    TRef<IServiceASAdministrationDistance> reglages = adjoint->Service<IServiceASAdministrationDistance>();
    TRef<IServiceAdministrationApplicatifServeur> application = adjoint->Service<IServiceAdministrationApplicatifServeur>();
    ASSERT_TRUE(reglages);
    ASSERT_TRUE(application);
    TypeParametresAdministrationDistance p;
    TypeBlocsIp blocs;
    String message;
    const std::pair<const char*, std::function<void()>> appels[] = {
        {"InitialiserParametres", [&] { reglages->InitialiserParametres(); }},
        {"GetParametresAdministration", [&] { reglages->GetParametresAdministration(p, blocs, message); }},
        {"SetParametresAdministration", [&] { reglages->SetParametresAdministration(true, u"::", 8295); }},
        {"AffecterBlocsIpAutorisees", [&] { reglages->AffecterBlocsIpAutorisees({}); }},
        {"AffecterLibelles", [&] { application->AffecterLibelles(u"a", u"b"); }},
        {"GetConfigRapportErreur", [&] { application->GetConfigRapportErreur(); }},
        {"SetConfigRapportErreur", [&] { application->SetConfigRapportErreur(true); }},
        {"GenererException", [&] { application->GenererException(); }},
        {"StopperApplication", [&] { application->StopperApplication(); }},
    };
    for (const auto& [nom, appel] : appels) EXPECT_EQ(QuorlinTest::MessageDe(appel), u"Droits insuffisants") << nom;
    // Nor may he reach this machine's files.
    EXPECT_EQ(QuorlinTest::MessageDe([&] { InfosCible(attente.Get(), *adjoint); }), u"Droits insuffisants");
  }

  // This console keys its channel as a console does, through the route to
  // the controller: every call below goes enciphered.
  auto administrateur = PairSurLaSocket(attente.Get(), execution, socket);
  ASSERT_TRUE(administrateur);
  bool chiffre = false;
  administrateur->DefinitionCle = [&](IInterlocuteur* AServeur, const TBytes& ACle) {
    ChiffrerCanal(AServeur, ACle);
    chiffre = true;
  };
  ASSERT_FALSE(LoguerConsoleEssai(*administrateur, KAdministrateur, KMotDePasse).EstVide());
  EXPECT_TRUE(chiffre);
  EXPECT_EQ(InfosCible(attente.Get(), *administrateur), u"Cible manquante");

  // A listing of the controller's own machine runs on a thread and answers
  // from the controller's main loop, outside the call that asked for it.
  {
    TRef<TRappelsInfosEssai> rappels(Nouveau<TRappelsInfosEssai>());
    administrateur->Service<IServiceSystemeFichiersADistance>()->GetRepertoiresEtFichiers(
        u"", U(socket.parent_path().string()), {}, true, static_cast<ICallbackListeRepertoiresEtFichiers*>(rappels.Get()),
        static_cast<ICallbackStatutOperation*>(rappels.Get()));
    AttendreQue(attente.Get(), [&] { return !rappels->Fin.empty(); }, 20000);
    EXPECT_EQ(rappels->Fin, u"succès");
  }

  // A console registers its machine: the administrator reaches its worker
  // through the controller; no other session may take the name.
  TRef<TWorkerEssai> worker(Nouveau<TWorkerEssai>());
  {
    auto poste = PairSurLaSocket(attente.Get(), execution, socket);
    ASSERT_TRUE(poste);
    ASSERT_FALSE(LoguerConsoleEssai(*poste, KAdministrateur, KMotDePasse).EstVide());
    TRef<IServiceSystemeFichiersADistance> service = poste->Service<IServiceSystemeFichiersADistance>();
    ASSERT_TRUE(service);
    service->EnregistrementCible(KCible, worker.Get());
    String machine;
    EXPECT_EQ(InfosCible(attente.Get(), *administrateur, &machine), u"succès");
    EXPECT_EQ(machine, KCible);
    EXPECT_EQ(QuorlinTest::MessageDe([&] {
                administrateur->Service<IServiceSystemeFichiersADistance>()->EnregistrementCible(KCible, worker.Get());
              }),
              u"Droits insuffisants");
    // Its link drops.
  }
  // The target went with it: the controller holds no proxy of the gone
  // worker, and the name is free again.
  String fin;
  for (int i = 0; i < 100 && (fin = InfosCible(attente.Get(), *administrateur)) != u"Cible manquante"; ++i)
    ::usleep(200000);
  EXPECT_EQ(fin, u"Cible manquante");
  EXPECT_EQ(QuorlinTest::MessageDe([&] {
              administrateur->Service<IServiceSystemeFichiersADistance>()->EnregistrementCible(KCible, worker.Get());
            }),
            u"");
}

} // namespace ConsolesAdministrationControleurTest
