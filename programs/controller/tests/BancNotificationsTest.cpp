// The bench's wait for the controller's notifications
// (tests/support/BancControleur.h), with a program in its place.
#include "programs/controller/tests/BancControleur.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sys/wait.h>
#include <thread>

using namespace ControleurEssai;

// A program that says READY=1 and ends at once with a failure, looked at
// only once it has ended: what it sent counts, as a start that says it is
// ready before it fails must not pass for one that never said so.
TEST(BancNotifications, UneNotificationEnvoyeeAvantLaFinCompte) {
  TBancControleur banc;
  const fs::path programme = banc.Racine() / "pret-puis-echec";
  std::ofstream(programme) << "#!/usr/bin/python3\n"
                              "import os, socket\n"
                              "s = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)\n"
                              "s.sendto(b'READY=1', os.environ['NOTIFY_SOCKET'])\n"
                              "raise SystemExit(1)\n";
  fs::permissions(programme, fs::perms::owner_all);
  const char* avant = std::getenv("QUORLIN_CONTROLEUR");
  const std::string ancien = avant ? avant : "";
  ::setenv("QUORLIN_CONTROLEUR", programme.c_str(), 1);
  const TExecution e = banc.Lancer({});
  if (avant) ::setenv("QUORLIN_CONTROLEUR", ancien.c_str(), 1);
  else ::unsetenv("QUORLIN_CONTROLEUR");
  siginfo_t fin{};
  ASSERT_EQ(::waitid(P_PID, static_cast<id_t>(e.Pid), &fin, WEXITED | WNOWAIT), 0);
  EXPECT_TRUE(banc.AttendreNotification("READY=1", 10000, e.Pid)) << e.Texte();
  EXPECT_EQ(TBancControleur::AttendreFin(e), 1) << e.Texte();
}
