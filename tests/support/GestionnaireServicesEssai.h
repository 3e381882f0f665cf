// A private bus with the service manager's interface mocked (dbusmock with
// the template gestionnaire_services.py of common/foundation/tests/data),
// and a folder of unit files; both go with the object.  The services the
// mock knows are given as JSON triples [name, description, exit status].
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/systemd/BusSystemd.h"
#include "platform/systemd/UniteSystemd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace QuorlinTest {

inline std::string LireFichierEssai(const std::filesystem::path& AChemin) {
  std::stringstream texte;
  texte << std::ifstream(AChemin).rdbuf();
  return texte.str();
}

// Output goes to ASortie, so that the mock's log of calls stays out of the report.
inline pid_t LancerEssai(const std::vector<std::string>& AArguments, const std::vector<std::string>& AEnvironnement,
                         const std::string& ASortie) {
  std::vector<char*> argv;
  for (const std::string& a : AArguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> env(AEnvironnement);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (std::string& e : env) envp.push_back(e.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, ASortie.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int r = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  return r == 0 ? pid : -1;
}

class TGestionnaireServicesEssai {
public:
  // AGabarit: the template's path.  The unit files go to Dossier()/unites.
  TGestionnaireServicesEssai(std::string AGabarit, const std::string& ANom) : FGabarit(std::move(AGabarit)) {
    namespace fs = std::filesystem;
    FDossier = fs::temp_directory_path() / (ANom + "_" + std::to_string(getpid()));
    fs::remove_all(FDossier);
    fs::create_directories(FDossier / "unites");
    Quorlin::DefinirDossierUnitesSystemd(Quorlin::U(FDossier.string() + "/unites"));
  }
  ~TGestionnaireServicesEssai() {
    for (pid_t pid : {FMock, FBus})
      if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
      }
    Quorlin::DefinirAdresseBusSystemd(u"");
    Quorlin::DefinirDossierUnitesSystemd(u"");
    std::filesystem::remove_all(FDossier);
  }
  TGestionnaireServicesEssai(const TGestionnaireServicesEssai&) = delete;
  TGestionnaireServicesEssai& operator=(const TGestionnaireServicesEssai&) = delete;

  const std::filesystem::path& Dossier() const { return FDossier; }
  // What the mock wrote: its log of the calls it received.
  std::string Journal() const { return LireFichierEssai(FDossier / "mock.log"); }

  // Fails the test (ASSERT) when a tool is missing or the mock does not come
  // up.  AOublierUnitesSupprimees: a reload forgets the stopped units whose
  // file was removed, as the manager does.
  void Demarrer(const std::string& AServices, bool AOublierUnitesSupprimees = false) {
    namespace fs = std::filesystem;
    for (const char* outil : {"/usr/bin/dbus-daemon", "/usr/bin/python3"})
      ASSERT_TRUE(fs::exists(outil)) << outil << " is missing: install dbus-daemon and python3-dbusmock";
    ASSERT_EQ(std::system("/usr/bin/python3 -c 'import dbusmock' 2>/dev/null"), 0) << "python3-dbusmock is missing";
    const std::string adresse = "unix:path=" + (FDossier / "bus").string();
    // No service folders: nothing on the machine may be activated in the mock's place.
    std::ofstream(FDossier / "bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>" << adresse << "</listen><auth>EXTERNAL</auth>"
           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n";
    FBus = LancerEssai({"/usr/bin/dbus-daemon", "--config-file=" + (FDossier / "bus.conf").string(), "--nofork",
                        "--nopidfile"},
                       {}, (FDossier / "bus.log").string());
    ASSERT_GT(FBus, 0);
    for (int i = 0; i < 200 && !fs::exists(FDossier / "bus"); ++i) usleep(10000);
    FMock = LancerEssai({"/usr/bin/python3", "-m", "dbusmock", "--template", FGabarit, "-p",
                         "{\"services\": [" + AServices + "]" +
                             (AOublierUnitesSupprimees ? ", \"unites\": \"" + (FDossier / "unites").string() + "\"" : "") +
                             "}"},
                        {"DBUS_SYSTEM_BUS_ADDRESS=" + adresse}, (FDossier / "mock.log").string());
    ASSERT_GT(FMock, 0);
    FAdresse = adresse;
    Quorlin::DefinirAdresseBusSystemd(Quorlin::U(adresse));
    // Ready once the manager answers.
    const auto limite = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < limite) {
      Quorlin::TBusSystemd bus;
      std::vector<Quorlin::TypeUniteListee> unites;
      if (bus.ListerUnites(unites) == 0) return;
      usleep(20000);
    }
    FAIL() << "the mocked service manager did not come up: " << LireFichierEssai(FDossier / "bus.log")
           << LireFichierEssai(FDossier / "mock.log");
  }
  // The bus's address, for a program started by the test.
  const std::string& Adresse() const { return FAdresse; }

private:
  std::string FGabarit;
  std::filesystem::path FDossier;
  std::string FAdresse;
  pid_t FBus = -1, FMock = -1;
};

} // namespace QuorlinTest
