#include "platform/communication/CheminTubeNomme.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/un.h>

using namespace Quorlin;

namespace CheminTubeNommeTest {

TEST(CheminTubeNomme, Correspondance) {
  struct TCas {
    const char16_t* Nom;
    const char* Chemin;
  } cas[] = {
      {u"\\\\.\\pipe\\Quorlin\\A\\B\\C\\D", "/run/x/Quorlin/A/B/C/D"},
      {u"\\\\.\\PIPE\\Quorlin\\ServiceMiseAJour\\v1.0", "/run/x/Quorlin/ServiceMiseAJour/v1.0"},
      {u"\\\\.\\pipe\\Quorlin\\\\A\\", "/run/x/Quorlin/A"},
      // Nothing climbs out of the folder or makes a folder of its own.
      {u"\\\\.\\pipe\\..\\.\\a/b%c", "/run/x/%2E%2E/%2E/a%2Fb%25c"},
      {u"\\\\.\\pipe\\Quorlin\\Élève", "/run/x/Quorlin/Élève"},
      {u"\\\\.\\pipe\\", ""},
  };
  for (const auto& c : cas) EXPECT_EQ(CheminSocketTubeNomme(c.Nom, "/run/x"), c.Chemin) << U8(c.Nom);
}

TEST(CheminTubeNomme, NomTropLongRaccourci) {
  const String long1 = u"\\\\.\\pipe\\Quorlin\\" + String(60, u'a') + u"\\" + String(60, u'b');
  const String long2 = u"\\\\.\\pipe\\Quorlin\\" + String(60, u'a') + u"\\" + String(60, u'c');
  const std::string c1 = CheminSocketTubeNomme(long1, "/run/user/1000");
  EXPECT_LT(c1.size(), sizeof(sockaddr_un::sun_path));
  EXPECT_EQ(c1.rfind("/run/user/1000/Quorlin/~", 0), 0u) << c1;
  EXPECT_EQ(c1, CheminSocketTubeNomme(long1, "/run/user/1000"));
  EXPECT_NE(c1, CheminSocketTubeNomme(long2, "/run/user/1000"));
  // The first component too long as well.
  const std::string c3 = CheminSocketTubeNomme(u"\\\\.\\pipe\\" + String(200, u'q') + u"\\x", "/run/user/1000");
  EXPECT_EQ(c3.rfind("/run/user/1000/~", 0), 0u) << c3;
}

TEST(CheminTubeNomme, DossiersCreesAvecLeurMode) {
  char modele[] = "/tmp/quorlin-chemin-XXXXXX";
  const std::string base = mkdtemp(modele);
  const std::string dossier = base + "/run";
  EXPECT_EQ(CreerDossiersSocket(dossier + "/Quorlin/A/socket", dossier, 0750), 0);
  struct stat st;
  ASSERT_EQ(stat((dossier + "/Quorlin/A").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
  // The runtime folder, made by the first socket, is its owner's alone.
  ASSERT_EQ(stat(dossier.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(CreerDossiersSocket("/ailleurs/socket", dossier, 0700), EINVAL);
  std::system(("rm -rf " + base).c_str());
}

}  // namespace CheminTubeNommeTest
