// The controller installed as a distribution would: cmake --install into a
// temporary root (DESTDIR), the installed program run from there, the
// systemd unit its installer mode writes for it, checked and rated by
// systemd itself in that root, the installer's refusals, and the controller
// run under that unit by a systemd of the test's own.
#include "application/ApplicationInstallationHebergee.h"
#include "application/BlocPublication.h"
#include "common/foundation/InformationApplication.h"
#include "platform/systemd/UniteSystemd.h"
#include "programs/controller/ParametresServiceNTRoduruziva.h"
#include "programs/controller/tests/BancControleur.h"
#include "publication/ServeurSignalementUdp.h"
#include "tests/support/GestionnaireServicesEssai.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iostream>
#include <regex>

using namespace ControleurEssai;
using namespace Quorlin;

namespace InstallationControleurTest {

constexpr char KProgrammeInstalle[] = "/usr/lib/quorlin/RoduruzivaVN";

// A command's status and both its outputs.
std::pair<int, std::string> Commande(const std::string& ACommande) {
  FILE* f = ::popen((ACommande + " 2>&1").c_str(), "r");
  if (!f) return {-1, ""};
  std::string texte;
  char tampon[4096];
  for (size_t n; (n = std::fread(tampon, 1, sizeof tampon, f)) > 0;) texte.append(tampon, n);
  const int statut = ::pclose(f);
  return {WIFEXITED(statut) ? WEXITSTATUS(statut) : -1, texte};
}

// The staging root of an installation of this build.
testing::AssertionResult Installer(const fs::path& ARacine) {
  auto [statut, sortie] = Commande("DESTDIR='" + ARacine.string() + "' '" + std::string(QUORLIN_CMAKE) +
                                   "' --install '" + std::string(QUORLIN_BUILD) + "' --prefix /usr");
  if (statut == 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << sortie;
}

// The files of the program's folder, by name.
std::vector<std::string> FichiersDuProgramme(const fs::path& ARacine) {
  std::vector<std::string> noms;
  for (const auto& entree : fs::directory_iterator(ARacine / "usr/lib/quorlin"))
    noms.push_back(entree.path().filename().string());
  std::sort(noms.begin(), noms.end());
  return noms;
}

// systemd's rating of a unit in "systemd-analyze security"'s text (0 is the
// best, "OK" up to 2.5): its last line printed for the record, and the
// figure; 10 when there is none.
double ExpositionUnite(const std::string& ATexte) {
  std::smatch trouve;
  if (!std::regex_search(ATexte, trouve, std::regex("Overall exposure level for [^:]+: ([0-9.]+) ([A-Z]+)")))
    return 10;
  std::cout << "[ SECURITY ] " << trouve.str(0) << std::endl;
  return std::stod(trouve.str(1));
}

// The installer's machine, for the program installed under ARacine: the
// unit it would install is written there, nothing else is done.
class THoteRacine : public TImplemente<TObjetInterfacable, IHoteInstallationService> {
  QL_CLASSE(THoteRacine, TObjetInterfacable)
public:
  explicit THoteRacine(fs::path ARacine) : FRacine(std::move(ARacine)) {}
  bool EstAdministrateur() override { return true; }
  bool GestionnaireServicesJoignable(String&) override { return true; }
  bool ServiceEstInstalle(const String&) override { return false; }
  bool AssurerGroupeSysteme(const String&, bool& ACree) override { return !(ACree = false); }
  bool AssurerUtilisateurSysteme(const String&, const String&, const String&, bool& ACree) override {
    return !(ACree = false);
  }
  void SupprimerUtilisateurSysteme(const String&) override {}
  void SupprimerGroupeSysteme(const String&) override {}
  bool InstallerService(const TypeDefinitionUnite& ADefinition) override {
    TypeDefinitionUnite definition = ADefinition;
    // The program where it is installed, not the test running the mode.
    definition.Executable = U(KProgrammeInstalle);
    fs::create_directories(FRacine / "etc/systemd/system");
    DefinirDossierUnitesSystemd(U((FRacine / "etc/systemd/system").string()));
    return InstallerFichierUnite(definition);
  }
  bool DemarrerService(const String&, IAttente*) override { return true; }
  bool DesinstallerService(const String&) override { return false; }

private:
  fs::path FRacine;
};

TEST(InstallationControleur, ArbreInstalleEtUniteVerifieeParSystemd) {
  ASSERT_TRUE(fs::exists("/usr/bin/systemd-analyze")) << "systemd-analyze is missing: install systemd";
  TDossierBanc dossier;
  const fs::path racine = dossier.Chemin() / "racine";
  ASSERT_TRUE(Installer(racine));
  int statut = 0;
  std::string sortie;
  for (const char* fichier : {"usr/lib/quorlin/RoduruzivaVN", "usr/lib/quorlin/RoduruzivaVN.distrib",
                              "usr/lib/quorlin/RoduruzivaVN.lng", "usr/lib/quorlin/RoduruzivaVN.ressources",
                              "usr/share/quorlin/activer-site-https.py",
                              "usr/share/quorlin/premier-super-administrateur.sh",
                              // The console, built in this folder too, beside it.
                              "usr/lib/quorlin/AdminRoduruzivaVN", "usr/lib/quorlin/AdminRoduruzivaVN.distrib",
                              "usr/lib/quorlin/AdminRoduruzivaVN.lng", "usr/lib/quorlin/AdminRoduruzivaVN.ressources"})
    EXPECT_TRUE(fs::is_regular_file(racine / fichier)) << fichier << "\n" << sortie;
  // Nothing lands outside the prefix.
  for (const auto& entree : fs::directory_iterator(racine)) EXPECT_EQ(entree.path().filename(), "usr");
  // The installed program runs from where it is, with the files beside it.
  std::tie(statut, sortie) = Commande("'" + (racine / "usr/lib/quorlin/RoduruzivaVN").string() + "' --version");
  EXPECT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie.rfind("RoduruzivaVN 2026.", 0), 0u) << sortie;

  // The installer mode of the controller ("INSTALLATION_SERVICEWINDOWS"),
  // in a child: its unit for the installed program.
  const pid_t pid = ::fork();
  if (pid == 0) {
    TRef<IInformationApplication> information(Nouveau<TInformationApplicationCommuneQuorlin>(
        TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, true, TypePaysDistribution::FRANCE,
        2));
    TRef<IParametresServicesNT> service = CreerParametresServiceNTRoduruziva(
        information.Get(), nullptr, U(KProgrammeInstalle), TypeLoginOffusque(), TypeMotDePasseOffusque());
    TRef<IHoteInstallationService> hote(Nouveau<THoteRacine>(racine));
    TRef<QuorlinTest::TPersistanceMemoire> persistance(Nouveau<QuorlinTest::TPersistanceMemoire>());
    int code = 0;
    {
      TApplicationInstallationHebergee application(
          String(), information.Get(), service.Get(), nullptr, u"ADMINRODURUZIVA",
          {TypeActionInstallationHebergee::AIH_DemarrerServiceWindowsSiCreation}, hote.Get(), persistance.Get());
      application.Execute();
      code = application.CodeSortie();
    }
    std::fflush(nullptr);
    ::_exit(code);
  }
  int fin = 0;
  ASSERT_EQ(::waitpid(pid, &fin, 0), pid);
  ASSERT_TRUE(WIFEXITED(fin) && WEXITSTATUS(fin) == 0) << fin;
  fs::path unite;
  for (const auto& entree : fs::directory_iterator(racine / "etc/systemd/system"))
    if (entree.path().extension() == ".service") unite = entree.path();
  // The name the README gives.
  ASSERT_EQ(unite.filename(), "CTRLVN20260Service615A0B68.service");
  const std::string texte = LireFichierBanc(unite);
  // Its own system account, in the administration group: the data, the
  // socket's folder (where the clients look) and the HTTPS port are its.
  for (const char* cle : {"ExecStart=\"/usr/lib/quorlin/RoduruzivaVN\" -svc\n", "Type=notify\n", "User=quorlin\n",
                          "Group=quorlin-admin\n", "StateDirectory=quorlin\n", "RuntimeDirectory=quorlin\n",
                          "Environment=XDG_RUNTIME_DIR=/run/quorlin\n", "AmbientCapabilities=CAP_NET_BIND_SERVICE\n",
                          "LimitNOFILE=65536\n", "NoNewPrivileges=yes\n", "PrivateTmp=yes\n", "UMask=0027\n",
                          "RestrictAddressFamilies=AF_UNIX AF_INET AF_INET6 AF_NETLINK\n"})
    EXPECT_NE(texte.find(cle), std::string::npos) << cle << texte;
  EXPECT_TRUE(fs::is_symlink(racine / "etc/systemd/system/multi-user.target.wants" / unite.filename()));

  // systemd's own reading, offline, in the root with the machine's units.
  fs::create_directories(racine / "usr/lib/systemd");
  fs::copy("/usr/lib/systemd/system", racine / "usr/lib/systemd/system",
           fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  std::tie(statut, sortie) = Commande("/usr/bin/systemd-analyze verify --man=no --generators=no --root='" +
                                      racine.string() + "' '/etc/systemd/system/" + unite.filename().string() + "'");
  EXPECT_EQ(statut, 0) << sortie;
  EXPECT_EQ(sortie, "") << texte;
  // Closed as far as the controller's work allows.
  std::tie(statut, sortie) =
      Commande("/usr/bin/systemd-analyze security --offline=true --no-pager '" + unite.string() + "'");
  EXPECT_LE(ExpositionUnite(sortie), 2.5) << sortie << texte;
}

// The installed program's installer mode, refused or not, leaves nothing
// beside the program: run by an account that is not root, it says root is
// needed; without a service manager that answers it says so and makes no
// account; over a (mocked) manager it installs, and the web
// administration's settings go to the settings file the service reads,
// its account's.  /etc and /var/lib are the test's copies.
TEST(InstallationControleur, ModeInstallationRefusOuAccepte) {
  ASSERT_EQ(::geteuid(), 0u) << "this test must run as root: it runs the installer as root and as nobody";
  TDossierBanc dossier;
  const fs::path racine = dossier.Chemin() / "racine";
  ASSERT_TRUE(Installer(racine));
  fs::permissions(dossier.Chemin(), fs::perms(0755));
  const std::vector<std::string> installes = FichiersDuProgramme(racine);
  const std::string programme = (racine / "usr/lib/quorlin/RoduruzivaVN").string();
  const fs::path etc = dossier.Chemin() / "etc", varlib = dossier.Chemin() / "varlib";
  ASSERT_EQ(Commande("cp -a /etc '" + etc.string() + "'").first, 0);
  fs::create_directory(varlib);
  // The installer as root, with the test's /etc and /var/lib.
  const auto enRacine = [&](const std::string& AEnvironnement, const std::string& AArguments) {
    return Commande("unshare -m sh -c 'mount --make-rprivate / && mount --bind \"$0\" /etc && mount --bind \"$1\" "
                    "/var/lib && exec env " + AEnvironnement + " \"$2\" " + AArguments + "' '" + etc.string() + "' '" +
                    varlib.string() + "' '" + programme + "'");
  };
  const auto unites = [&] {
    std::vector<std::string> noms;
    for (const auto& entree : fs::directory_iterator(etc / "systemd/system"))
      if (entree.path().filename().string().rfind("CTRLVN", 0) == 0) noms.push_back(entree.path().filename());
    return noms;
  };
  const auto compteEtGroupe = [&] {
    const std::string comptes = LireFichierBanc(etc / "passwd") + LireFichierBanc(etc / "group");
    return comptes.find("\nquorlin:") != std::string::npos || comptes.find("\nquorlin-admin:") != std::string::npos;
  };

  auto [statut, sortie] = Commande("runuser -u nobody -- '" + programme + "' INSTALLATION_SERVICEWINDOWS");
  EXPECT_EQ(statut, 2) << sortie;
  EXPECT_NE(sortie.find("Vous devez être un administrateur pour lancer l'application en mode installation hébergée"),
            std::string::npos)
      << sortie;
  EXPECT_EQ(FichiersDuProgramme(racine), installes);

  std::tie(statut, sortie) = enRacine("DBUS_SYSTEM_BUS_ADDRESS=unix:path=" + (dossier.Chemin() / "aucun-bus").string(),
                                      "INSTALLATION_SERVICEWINDOWS");
  EXPECT_EQ(statut, 2) << sortie;
  // The cause found, and what to do for a controller that runs without its
  // service already, as the console's Fichier menu names it.
  EXPECT_NE(sortie.find("Le service du contrôleur n'a pas été installé : systemd ne répond pas sur cette machine ("
                        "son bus système, " + (dossier.Chemin() / "aucun-bus").string() + ", est absent)."),
            std::string::npos)
      << sortie;
  EXPECT_NE(sortie.find("s'il tourne déjà, il n'y a rien à faire ; sinon, démarrez-le par la commande "
                        "«\u00A0Démarrer le contrôleur\u00A0» du menu Fichier de la console"),
            std::string::npos)
      << sortie;
  EXPECT_FALSE(compteEtGroupe()) << "account or group left behind";
  EXPECT_EQ(unites(), std::vector<std::string>{});
  EXPECT_EQ(FichiersDuProgramme(racine), installes);

  QuorlinTest::TGestionnaireServicesEssai services(
      std::string(QUORLIN_SOURCES) + "/common/foundation/tests/data/gestionnaire_services.py", "installation_hb");
  ASSERT_NO_FATAL_FAILURE(services.Demarrer(""));
  // The site on 443 over HTTPS, from the installation's parameters.
  std::tie(statut, sortie) = enRacine("DBUS_SYSTEM_BUS_ADDRESS=" + services.Adresse(),
                                      "INSTALLATION_HB \"CIHB3;GAIH_Installation;;;;;-1;;443;;;\"");
  EXPECT_EQ(statut, 0) << sortie;
  EXPECT_TRUE(compteEtGroupe());
  EXPECT_EQ(unites().size(), 1u);
  EXPECT_NE(services.Journal().find("Reload"), std::string::npos) << services.Journal();
  EXPECT_EQ(FichiersDuProgramme(racine), installes);
  const fs::path parametres = varlib / "quorlin/Quorlin/VARNELLE/RODURUZIVA/VERSION 2026-0/FR/RoduruzivaVN.xcfg";
  const std::string texte = LireFichierBanc(parametres);
  EXPECT_NE(texte.find("<PORTTCP>443</PORTTCP>"), std::string::npos) << texte;
  EXPECT_NE(texte.find("<ADMINISTRABLE>1</ADMINISTRABLE>"), std::string::npos) << texte;
  // The service's own: it rewrites its settings and takes their lock.
  const std::string proprietaire = LireFichierBanc(etc / "passwd");
  for (const fs::path& chemin : {parametres, fs::path(parametres.string() + ".verrou"), parametres.parent_path(),
                                 varlib / "quorlin"}) {
    struct stat etat {};
    ASSERT_EQ(::lstat(chemin.c_str(), &etat), 0) << chemin;
    EXPECT_NE(proprietaire.find("\nquorlin:x:" + std::to_string(etat.st_uid) + ":"), std::string::npos) << chemin;
  }
}

// A systemd of the test's own as the first process of new namespaces
// (tests/systemd-essai.sh), over the staging root: the host's manager, if
// any, never sees it, and it goes with the object.
class TMachineSystemd {
public:
  TMachineSystemd(const fs::path& ADossier, const fs::path& ARacine) : FDossier(ADossier) {
    const std::string script = std::string(QUORLIN_SOURCES) + "/programs/controller/tests/systemd-essai.sh";
    const std::string journal = (ADossier / "systemd.log").string();
    FScript = ::fork();
    if (FScript == 0) {
      ::setsid();
      const int sortie = ::open(journal.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(sortie, 1);
      ::dup2(sortie, 2);
      ::execl("/bin/bash", "bash", script.c_str(), "demarrer", (ADossier / "machine").c_str(), ARacine.c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
  }
  ~TMachineSystemd() {
    // The first process gone, the namespace's others go with it.
    if (FPremier > 0) ::kill(FPremier, SIGKILL);
    if (FScript > 0) {
      ::kill(FScript, SIGKILL);
      ::waitpid(FScript, nullptr, 0);
    }
    for (int i = 0; i < 100 && FPremier > 0 && ::kill(FPremier, 0) == 0; ++i) ::usleep(20000);
    Commande("bash '" + std::string(QUORLIN_SOURCES) + "/programs/controller/tests/systemd-essai.sh' nettoyer '" +
             (FDossier / "machine").string() + "'");
  }
  TMachineSystemd(const TMachineSystemd&) = delete;
  TMachineSystemd& operator=(const TMachineSystemd&) = delete;

  // The manager runs, its bus with it; false with what it said otherwise.
  testing::AssertionResult Pret() {
    const auto fin = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (std::chrono::steady_clock::now() < fin) {
      // The script's child once it became unshare: the manager.
      if (LireFichierBanc("/proc/" + std::to_string(FScript) + "/comm") == "unshare\n") {
        std::ifstream enfants("/proc/" + std::to_string(FScript) + "/task/" + std::to_string(FScript) + "/children");
        enfants >> FPremier;
      }
      if (FPremier > 0 && Executer("systemctl is-active dbus.service").second == "active\n")
        return testing::AssertionSuccess();
      ::usleep(100000);
    }
    return testing::AssertionFailure() << LireFichierBanc(FDossier / "systemd.log");
  }
  // A command inside, as root.
  std::pair<int, std::string> Executer(const std::string& ACommande) const {
    return Commande("nsenter -t " + std::to_string(FPremier) + " -m -p -n -- " + ACommande);
  }
  // A folder of the machine as the host sees it ("/run" is machine/run).
  fs::path Chemin(const std::string& AInterieur) const {
    for (const char* dossier : {"/run", "/etc", "/var/lib"})
      if (AInterieur.rfind(dossier, 0) == 0)
        return FDossier / "machine" /
               (std::string(dossier) == "/var/lib" ? std::string("varlib") : std::string(dossier + 1)) /
               AInterieur.substr(std::strlen(dossier) + 1);
    return {};
  }

private:
  fs::path FDossier;
  pid_t FScript = -1;
  pid_t FPremier = -1;
};

// The installed controller as a server runs it, systemd being the first
// process: the installer writes its unit and starts it; under the unit's
// closures it writes its data, journals and runtime folder, listens on the
// HTTPS port 443 as its own account, has its first super-administrator,
// goes into service (TCP, the UDP announcement), and stops cleanly on
// SIGTERM; standard error names the installed scripts and follows it.
TEST(InstallationControleur, ControleurSousSonUniteDurcie) {
  ASSERT_EQ(::geteuid(), 0u) << "this test must run as root: it runs systemd in namespaces of its own";
  for (const char* outil : {"/lib/systemd/systemd", "/usr/bin/nsenter", "/usr/bin/unshare", "/usr/bin/dbus-daemon",
                            "/usr/bin/curl", "/usr/bin/python3"})
    ASSERT_TRUE(fs::exists(outil)) << outil << " is missing: run scripts/setup.sh";
  TDossierBanc dossier;
  fs::permissions(dossier.Chemin(), fs::perms(0755));
  const fs::path racine = dossier.Chemin() / "racine";
  ASSERT_TRUE(Installer(racine));
  fs::create_directory(dossier.Chemin() / "machine");
  TMachineSystemd machine(dossier.Chemin(), racine);
  ASSERT_TRUE(machine.Pret());
  const std::string unite = "CTRLVN20260Service615A0B68";
  // What the controller writes on its standard error, in a file of /run.
  const fs::path sortie = machine.Chemin("/run/controleur.txt");
  fs::create_directories(machine.Chemin("/etc/systemd/system/" + unite + ".service.d"));
  std::ofstream(machine.Chemin("/etc/systemd/system/" + unite + ".service.d/sortie.conf"))
      << "[Service]\nStandardOutput=append:/run/controleur.txt\nStandardError=inherit\n"
      // Built with AddressSanitizer, a program checks for leaks on exit by
      // stopping its threads with ptrace, which the unit's system call
      // filter refuses, and the failed check fails the exit: the unit is
      // tested as it ships, without that check (every other test of the
      // controller keeps it).
      << (QuorlinTest::SousAllocateurSanitizer() ? "Environment=ASAN_OPTIONS=detect_leaks=0\n" : "");
  const auto attendre = [&](const std::string& ALigne) {
    return AttendreTexteFichier(sortie, "\n" + ALigne, 60000);
  };

  // The README's command.
  auto [statut, texte] = machine.Executer("/usr/lib/quorlin/RoduruzivaVN INSTALLATION_SERVICEWINDOWS");
  ASSERT_EQ(statut, 0) << texte;
  ASSERT_TRUE(attendre("Prêt\n")) << LireFichierBanc(sortie);
  EXPECT_EQ(machine.Executer("systemctl is-active " + unite).second, "active\n");
  const std::string donnees = "/var/lib/quorlin/Quorlin/VARNELLE/RODURUZIVA/VERSION 2026-0/FR";
  texte = LireFichierBanc(sortie);
  EXPECT_NE(texte.find("\nParamètres : " + donnees + "/RoduruzivaVN.xcfg\n"), std::string::npos) << texte;
  EXPECT_NE(texte.find(" ; /usr/share/quorlin/premier-super-administrateur.sh le crée sur le site HTTPS)\n"),
            std::string::npos)
      << texte;
  EXPECT_NE(texte.find("contrôleur arrêté : python3 /usr/share/quorlin/activer-site-https.py \"" + donnees +
                       "/RoduruzivaVN.xcfg\")\n"),
            std::string::npos)
      << texte;
  // The closures as the running manager applies them.
  std::tie(statut, texte) = machine.Executer("systemd-analyze security --no-pager " + unite);
  EXPECT_LE(ExpositionUnite(texte), 2.5) << texte;

  // The site switched on as the README says, on 443.
  ASSERT_EQ(machine.Executer("systemctl stop " + unite).first, 0);
  std::tie(statut, texte) = machine.Executer("runuser -u quorlin -- python3 /usr/share/quorlin/activer-site-https.py "
                                             "--port 443 '" + donnees + "/RoduruzivaVN.xcfg'");
  ASSERT_EQ(statut, 0) << texte;
  fs::resize_file(sortie, 0);
  ASSERT_EQ(machine.Executer("systemctl start " + unite).first, 0);
  ASSERT_TRUE(attendre("Prêt\n")) << LireFichierBanc(sortie);
  EXPECT_TRUE(std::regex_search(LireFichierBanc(sortie),
                                std::regex("\nSite d'administration : https://[^:]+:443/vn/administration/roduruziva/\n")))
      << LireFichierBanc(sortie);
  EXPECT_EQ(machine.Executer("curl -sk -o /dev/null -w '%{http_code}' https://127.0.0.1:443/").second, "301");

  // The first super-administrator, by the installed script.
  std::tie(statut, texte) = machine.Executer(
      "env QUORLIN_MOT_DE_PASSE=Premiere-Heure-2026! 'QUORLIN_DONNEES=" + donnees +
      "' bash /usr/share/quorlin/premier-super-administrateur.sh --url https://127.0.0.1:443/vn/administration/"
      "roduruziva/ admin");
  ASSERT_EQ(statut, 0) << texte;
  EXPECT_TRUE(attendre("TCP : un super-administrateur existe ;")) << LireFichierBanc(sortie);

  // Started again, it goes into service: TCP and the announcement.
  fs::resize_file(sortie, 0);
  ASSERT_EQ(machine.Executer("systemctl restart " + unite).first, 0);
  ASSERT_TRUE(attendre("Prêt\n")) << LireFichierBanc(sortie);
  EXPECT_NE(LireFichierBanc(sortie).find("\nTCP : à l'écoute sur 0.0.0.0:21200\n"), std::string::npos)
      << LireFichierBanc(sortie);
  EXPECT_EQ(machine.Executer("bash -c 'exec 3<>/dev/tcp/127.0.0.1/21200 && echo ouvert'").second, "ouvert\n");
  TBytes demande = EncadrerBlocPublication({});
  demande.resize(8);
  const std::string question = std::string(KTexteDemandePresenceServeur) + "Varnelle";
  demande.insert(demande.end(), question.begin(), question.end());
  demande.resize(KTailleDemandePresenceServeur, 0);
  std::ofstream(dossier.Chemin() / "demande.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(demande.data()), static_cast<std::streamsize>(demande.size()));
  std::tie(statut, texte) = machine.Executer(
      "python3 -c \"import socket, sys; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.settimeout(10); "
      "s.sendto(open(sys.argv[1], 'rb').read(), ('127.0.0.1', 21200)); print(s.recv(65536)[:8].decode())\" '" +
      (dossier.Chemin() / "demande.bin").string() + "'");
  EXPECT_EQ(texte, "PQuorlin\n") << texte;
  // Its folders: the socket open to the administrators' group, the journals.
  std::tie(statut, texte) =
      machine.Executer("stat -c '%A %U %G' /run/quorlin/Quorlin/VARNELLE/RODURUZIVA/FR/" + unite);
  EXPECT_EQ(texte, "srw-rw---- quorlin quorlin-admin\n");
  const std::string operations = LireFichierBanc(
      TBancControleur::ChercherSous(machine.Chemin(donnees + "/Journaux"), "JournalOperations.xml"));
  EXPECT_NE(operations.find("<MESSAGE>Mise en service du contrôleur</MESSAGE>"), std::string::npos) << operations;
  EXPECT_EQ(operations.find("Échec"), std::string::npos) << operations;

  // A clean stop, said.
  ASSERT_EQ(machine.Executer("systemctl stop " + unite).first, 0);
  texte = LireFichierBanc(sortie);
  const size_t signal = texte.find("\nArrêt demandé (SIGTERM)\n");
  EXPECT_NE(signal, std::string::npos) << texte;
  EXPECT_NE(texte.find("\nTCP : fermé (le contrôleur est hors service)\n", signal), std::string::npos) << texte;
  EXPECT_EQ(machine.Executer("systemctl show -p Result -p ExecMainStatus --value " + unite).second, "success\n0\n")
      << LireFichierBanc(sortie);
}

} // namespace InstallationControleurTest
