// Membership of the administration group, as the local socket's peer check
// reads it from the account databases.
#include "communication/PointDAttacheTubesNommes.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <pwd.h>

using namespace Quorlin;

namespace GroupeTubesNommesTest {

TEST(GroupeTubesNommes, UtilisateurDansGroupe) {
  const passwd* nobody = ::getpwnam("nobody");
  ASSERT_NE(nobody, nullptr) << "the test needs Debian's nobody account";
  const uid_t uidNobody = nobody->pw_uid;
  const gid_t gidNobody = nobody->pw_gid;
  // A uid that no account holds: its groups cannot be known.
  uid_t sansCompte = 4242;
  while (::getpwuid(sansCompte)) ++sansCompte;
  struct Cas {
    const char* Nom;
    uid_t Uid;
    gid_t Gid;
    bool Attendu;
  };
  const Cas cas[] = {
      {"primary group", uidNobody, gidNobody, true},
      {"root's primary group", 0, 0, true},
      {"a group the account is not in", uidNobody, 0, false},
      {"no account", sansCompte, gidNobody, false},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    EXPECT_EQ(UtilisateurDansGroupe(c.Uid, c.Gid), c.Attendu);
  }
  // A supplementary group named in the group database counts too.
  if (const group* g = ::getgrnam("users"); g && g->gr_mem) {
    for (char** membre = g->gr_mem; *membre; ++membre) {
      const passwd* p = ::getpwnam(*membre);
      if (!p) continue;
      EXPECT_TRUE(UtilisateurDansGroupe(p->pw_uid, g->gr_gid)) << *membre;
    }
  }
}

} // namespace GroupeTubesNommesTest
