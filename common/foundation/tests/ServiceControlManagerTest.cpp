#include "foundation/MethodesMathematique.h"
#include "common/foundation/ServiceControlManager.h"
#include "platform/rtl/Exception.h"
#include "platform/systemd/BusSystemd.h"
#include "platform/systemd/UniteSystemd.h"
#include "tests/support/AttenteEssai.h"
#include "tests/support/GestionnaireServicesEssai.h"
#include "platform/rtl/ErreurSysteme.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace Quorlin;
namespace fs = std::filesystem;

namespace ServiceControlManagerTest {

namespace {

// A private bus with the service manager's interface mocked, and a folder of
// unit files; both go with the test.
class GestionnaireServices : public ::testing::Test {
protected:
  void SetUp() override {
    const char* donnees = std::getenv("QUORLIN_TEST_DATA");
    ASSERT_NE(donnees, nullptr);
    FGestionnaire = std::make_unique<QuorlinTest::TGestionnaireServicesEssai>(
        std::string(donnees) + "/gestionnaire_services.py", "services");
    FDossier = FGestionnaire->Dossier();
  }
  void TearDown() override { FGestionnaire.reset(); }

  void DemarrerMock(const std::string& AServices) { FGestionnaire->Demarrer(AServices); }

  std::unique_ptr<QuorlinTest::TGestionnaireServicesEssai> FGestionnaire;
  fs::path FDossier;
};

TEST_F(GestionnaireServices, UnitFileIsSafeAndPassesTheManagersVerification) {
  // Without a manager to reload, nothing stays installed.
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(u"quorlin-essai", u"T", u"", u"/opt/q/c", u"", u"", u"", {},
                                                          true, false));
  EXPECT_FALSE(fs::exists(FDossier / "unites/quorlin-essai.service"));
  EXPECT_FALSE(fs::exists(FDossier / "unites/multi-user.target.wants/quorlin-essai.service"));
  DemarrerMock("");
  ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(u"quorlin-essai", u"Contrôleur 100% \"prêt\"", u"Le service",
                                                         u"/opt/q/c", u"A B", u"", u"secret", {}, true, true));
  const fs::path unite = FDossier / "unites/quorlin-essai.service";
  const std::string texte = QuorlinTest::LireFichierEssai(unite);
  EXPECT_NE(texte.find("Description=Quorlin - Contrôleur 100%% \"prêt\"\n"), std::string::npos);
  EXPECT_NE(texte.find("ExecStart=\"/opt/q/c\" A B -svc\n"), std::string::npos);
  EXPECT_NE(texte.find("Type=notify\n"), std::string::npos);
  for (const char* cle : {"NotifyAccess=main\n", "KillMode=mixed\n", "TimeoutStopSec=30\n", "Restart=on-failure\n",
                          "RestartSec=60\n", "SuccessExitStatus=100\n", "RestartPreventExitStatus=101 102\n",
                          "LimitNOFILE=65536\n"})
    EXPECT_NE(texte.find(cle), std::string::npos) << cle;
  EXPECT_NE(texte.find("After=network-online.target\n"), std::string::npos);
  EXPECT_EQ(texte.find("secret"), std::string::npos);
  EXPECT_EQ(texte.find("User="), std::string::npos);
  EXPECT_TRUE(fs::is_symlink(FDossier / "unites/multi-user.target.wants/quorlin-essai.service"));

  // What the manager itself makes of it, offline, in a root of its own.
  ASSERT_TRUE(fs::exists("/usr/bin/systemd-analyze")) << "systemd-analyze is missing: install systemd";
  const fs::path racine = FDossier / "racine";
  fs::create_directories(racine / "opt/q");
  fs::create_directories(racine / "etc/systemd/system");
  fs::create_directories(racine / "usr/lib/systemd");
  fs::copy("/usr/lib/systemd/system", racine / "usr/lib/systemd/system",
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  std::ofstream(racine / "opt/q/c") << "#!/bin/sh\n";
  fs::permissions(racine / "opt/q/c", fs::perms::owner_all);
  fs::copy_file(unite, racine / "etc/systemd/system/quorlin-essai.service");
  const std::string commande = "/usr/bin/systemd-analyze verify --man=no --generators=no --root=" + racine.string() +
                               " " + (racine / "etc/systemd/system/quorlin-essai.service").string() + " 2>&1";
  FILE* sortie = popen(commande.c_str(), "r");
  ASSERT_NE(sortie, nullptr);
  std::string messages;
  char tampon[512];
  while (fgets(tampon, sizeof tampon, sortie)) messages += tampon;
  EXPECT_EQ(pclose(sortie), 0) << messages;
  EXPECT_EQ(messages, "");
}

TEST_F(GestionnaireServices, ValuesThatWouldChangeTheUnitAreRefusedOrEscaped) {
  DemarrerMock("");
  // A new line would start a setting of its own.
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(u"quorlin-x", u"T\nExecStartPre=/bin/evil", u"", u"/opt/q/c",
                                                          u"", u"", u"", {}, true, false));
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(u"quorlin-x", u"T", u"d\r", u"/opt/q/c", u"", u"", u"", {},
                                                          true, false));
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(u"quorlin-x", u"T", u"", u"/opt/q/c", u"", u"root\nx", u"",
                                                          {}, true, false));
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(u"../x", u"T", u"", u"/opt/q/c", u"", u"", u"", {}, true,
                                                          false));
  EXPECT_FALSE(TServiceControlManager::InstallerServiceNT(u"quorlin-x", u"T\\", u"", u"/opt/q/c", u"", u"", u"", {},
                                                          true, false));
  EXPECT_TRUE(fs::is_empty(FDossier / "unites"));

  std::string texte;
  TypeDefinitionUnite definition;
  definition.Nom = u"quorlin-y";
  definition.Titre = u"T";
  definition.Executable = u"/opt/a \"b\"/$HOME%n";
  definition.Parametres = u"-x C:\\d $USER 5%";
  definition.Utilisateur = u"quorlin";
  definition.Dependances = {u"a", u"b.socket"};
  ASSERT_TRUE(TexteUnite(definition, texte));
  EXPECT_NE(texte.find("ExecStart=\"/opt/a \\\"b\\\"/$$HOME%%n\" -x C:\\\\d $$USER 5%% -svc\n"), std::string::npos)
      << texte;
  EXPECT_NE(texte.find("Requires=a.service b.socket\nAfter=a.service b.socket\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find("User=quorlin\n"), std::string::npos);
  EXPECT_EQ(texte.find("network-online"), std::string::npos);
}

TEST_F(GestionnaireServices, StartAndStopReachTheirStatesAndAFailedStartGivesItsReason) {
  DemarrerMock("[\"quorlin-a.service\", \"Quorlin - A\", 0], [\"quorlin-b.service\", \"Quorlin - B\", 101]");
  QuorlinTest::TAttenteEssai attente;
  uint32_t etat = 99;
  int32_t code = -1;
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"quorlin-a"), 1u);
  EXPECT_EQ(TServiceControlManager::EtatDuServiceNT(u"absent"), 0u);
  EXPECT_FALSE(TServiceControlManager::ServiceNTEstInstalle(u"absent"));

  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-a", 4, &attente, etat, code));
  EXPECT_EQ(etat, 4u);
  EXPECT_EQ(code, 0);
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-a", 1, &attente, etat, code));
  EXPECT_EQ(etat, 1u);
  // Already there: nothing to do.
  EXPECT_TRUE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-a", 1, nullptr, etat, code));

  // Starts for a while, then exits with the status of "too many instances".
  EXPECT_FALSE(TServiceControlManager::ChangerEtatServiceNT(u"quorlin-b", 4, &attente, etat, code));
  EXPECT_EQ(etat, 1u);
  EXPECT_EQ(code, 1001);
  EXPECT_EQ(code, CodeSortieRaisonArret(TypeRaisonArretServiceNT::RA_TropInstancesLancees));
  EXPECT_EQ(StatutSortieRaisonArret(TypeRaisonArretServiceNT::RA_TropInstancesLancees), 101);

  try {
    TServiceControlManager::ChangerEtatServiceNT(u"absent", 4, &attente, etat, code);
    ADD_FAILURE() << "no exception";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur interne : " + TexteErreurSysteme(ENOENT)) << U8(e.Message());
  }
}

TEST_F(GestionnaireServices, TheFamilysServicesAreListedSortedAndRemovedWithAReport) {
  DemarrerMock("[\"quorlin-b.service\", \"Quorlin - B\", 0], [\"quorlin-a.service\", \"Quorlin - A\", 0],"
               "[\"autre.service\", \"Autre\", 0], [\"quorlin.socket\", \"Quorlin - S\", 0]");
  const struct {
    const char16_t *Nom, *Titre;
    bool Prefixe;
  } unites[] = {{u"quorlin-a", u"A", true}, {u"quorlin-b", u"B", true}, {u"autre", u"Autre", false}};
  for (const auto& u : unites)
    ASSERT_TRUE(TServiceControlManager::InstallerServiceNT(u.Nom, u.Titre, u"", u"/opt/q/c", u"", u"", u"", {},
                                                           u.Prefixe, false));
  const auto services = TServiceControlManager::ListerServicesQuorlin(u"", u"", false);
  ASSERT_EQ(services.size(), 2u);
  EXPECT_EQ(services[0].Ident, u"quorlin-a");
  EXPECT_EQ(services[0].Titre, u"Quorlin - A");
  EXPECT_EQ(services[0].Executable, u"\"/opt/q/c\" -svc");
  EXPECT_EQ(services[0].ModeDemarrageEnTexte(), u"Automatique");
  EXPECT_EQ(services[0].EtatEnTexte(), u"Arrêté");
  EXPECT_EQ(services[1].Ident, u"quorlin-b");
  EXPECT_EQ(TServiceControlManager::ListerServicesQuorlin(u"- B", u"", false).size(), 1u);
  EXPECT_EQ(TServiceControlManager::ListerServicesQuorlin(u"", u"/OPT/Q", false).size(), 2u);
  EXPECT_EQ(TServiceControlManager::ListerServicesQuorlin(u"", u"/opt/r", false).size(), 0u);

  EXPECT_TRUE(TServiceControlManager::ChangerDescriptionServiceNT(u"quorlin-a", u"Nouvelle"));
  TypeInfosServiceNT infos;
  ASSERT_TRUE(TServiceControlManager::GetInfosServiceNT(u"quorlin-a", infos, true));
  EXPECT_EQ(infos.Description, u"Nouvelle");
  EXPECT_TRUE(infos.Version.EstVide());  // no such executable

  // The mocked manager keeps the units loaded: each is reported stopped.
  String rapport;
  TServiceControlManager::DesinstallerServicesQuorlin(u"- A", rapport);
  EXPECT_EQ(rapport, u"Le service Quorlin - A est arrêté, vous devez recharger la configuration de systemd "
                     u"(systemctl daemon-reload) et recommencer l'opération ou redémarrer la machine.");
  EXPECT_FALSE(fs::exists(FDossier / "unites/quorlin-a.service"));
  EXPECT_TRUE(fs::exists(FDossier / "unites/quorlin-b.service"));
  EXPECT_TRUE(fs::exists(FDossier / "unites/autre.service"));
}

TEST(ParametresServices, TheStopReasonReachesTheManagerAndTheExitStatus) {
  const fs::path chemin = fs::temp_directory_path() / ("notification_" + std::to_string(getpid()));
  const int socket_ = socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(socket_, 0);
  sockaddr_un adresse{};
  adresse.sun_family = AF_UNIX;
  std::snprintf(adresse.sun_path, sizeof adresse.sun_path, "%s", chemin.c_str());
  ASSERT_EQ(bind(socket_, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
  setenv("NOTIFY_SOCKET", chemin.c_str(), 1);
  EXPECT_EQ(SignalerRaisonArretService(TypeRaisonArretServiceNT::RA_FichierControleIncorrect), 103);
  unsetenv("NOTIFY_SOCKET");
  char recu[256] = {};
  EXPECT_GT(recv(socket_, recu, sizeof recu - 1, MSG_DONTWAIT), 0);
  EXPECT_STREQ(recu, "STATUS=RA_FichierControleIncorrect");
  close(socket_);
  fs::remove(chemin);
  EXPECT_EQ(SignalerRaisonArretService(TypeRaisonArretServiceNT::RA_NonSpecifiee), 0);  // no manager: still the status
  EXPECT_EQ(CodeSortieDeStatut(103), 1003);
  EXPECT_EQ(CodeSortieDeStatut(1), 1);
}

TEST(ParametresServices, NamesCarryTheCommercialVersionAndTheFolder) {
  TRef<IInformationApplication> info(Nouveau<TInformationApplication>(
      u"RoduruzivaVN", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva,
      TypeVersion{2024, 512, 3, 1}, TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  auto parametres = [&](const char16_t* AExecutable) {
    return TRef<IParametresServicesNT>(Nouveau<TParametresServicesNTMonoServeur>(
        info.Get(), nullptr, u"Roduruziva", u"Quorlin Roduruziva", u"Le contrôleur", AExecutable,
        std::vector<String>{}, TypeLoginOffusque(), TypeMotDePasseOffusque()));
  };
  const auto a = parametres(u"/opt/Quorlin/c"), b = parametres(u"/opt/Autre/c"), c = parametres(u"/OPT/quorlin/C");
  const String cle = IntToHex(TMethodesMathematique::Crc32_Old(u"/opt/quorlin/c"), 0);
  EXPECT_EQ(a->GetIdentifiant(), u"Roduruziva20242Service" + cle);
  EXPECT_EQ(a->GetTitre(), u"Quorlin Roduruziva 20242 (" + cle + u")");
  EXPECT_NE(a->GetIdentifiant(), b->GetIdentifiant());  // two folders, two services
  EXPECT_EQ(a->GetIdentifiant(), c->GetIdentifiant());  // the key ignores case
  EXPECT_EQ(a->GetParametresLigneDeCommande(), u"");
  a->SignalerDemandeArret();  // no stop handler: nothing happens

  EXPECT_EQ(ExecutableDeLigneDeCommande(u"\"/opt/q/c\" A -svc"), u"/opt/q/c");
  EXPECT_EQ(ExecutableDeLigneDeCommande(u"C:\\P\\C.EXE -svc"), u"C:\\P\\C.EXE");
  EXPECT_EQ(ExecutableDeLigneDeCommande(u"/opt/q/c -svc"), u"");
}

} // namespace

} // namespace ServiceControlManagerTest
