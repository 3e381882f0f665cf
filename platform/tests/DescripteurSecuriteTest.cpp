#include "platform/securite/DescripteurSecurite.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace Quorlin;

namespace DescripteurSecuriteTest {

namespace {

constexpr uint32_t Proprietaire = 1000;
constexpr uint32_t AutreUtilisateur = 1001;
constexpr uint32_t Root = 0;

TDescripteurSecurite Lire(StringView ASddl) {
  TDescripteurSecurite d;
  EXPECT_TRUE(ConvertirSddl(ASddl, d)) << U8(ASddl);
  return d;
}

} // namespace

TEST(DescripteurSecurite, DroitsSelonLeTexte) {
  struct Cas {
    const char16_t* sddl;
    uint32_t proprietaire, autre, root, mode;
  };
  const uint32_t T = DROITS_TOUS, R = DROIT_LIRE, W = DROIT_ECRIRE, X = DROIT_EXECUTER;
  const Cas cas[] = {
      // The named-pipe rule: network logons refused, everyone else allowed.
      {u"D:(D;;GA;;;NU)(A;;GA;;;WD)", T, T, T, 0777},
      {u"D:NO_ACCESS_CONTROL", T, T, T, 0777},
      {u"", T, T, T, 0777},                 // no DACL at all
      {u"O:BAG:SY", T, T, T, 0777},
      {u"D:", 0, 0, 0, 0},                  // an empty DACL lets nobody in
      {u"D:(A;;GX;;;BU)", X, X, X, 0111},
      {u"D:P(A;;GA;;;SY)(A;;GA;;;BA)", 0, 0, T, 0},
      {u"O:SYD:PAI(A;OICI;FA;;;OW)(A;;FR;;;WD)", T, R, R, 0744},
      // The first entry deciding a bit wins, allow before deny included.
      {u"D:(A;;GR;;;WD)(D;;GA;;;WD)", R, R, R, 0444},
      {u"D:(D;;GW;;;BA)(A;;GA;;;WD)", T, T, R | X, 0777},
      {u"D:(A;;0x120089;;;AU)(A;;0x40000000;;;OW)", R | W, R, R, 0644},
      {u"D:(A;;GA;;;S-1-5-21-1-2-3-1001)(A;;GR;;;S-1-1-0)", R, R, R, 0444},
  };
  for (const Cas& c : cas) {
    const TDescripteurSecurite d = Lire(c.sddl);
    SCOPED_TRACE(U8(c.sddl));
    EXPECT_EQ(DroitsAccordes(d, Proprietaire, Proprietaire), c.proprietaire);
    EXPECT_EQ(DroitsAccordes(d, AutreUtilisateur, Proprietaire), c.autre);
    EXPECT_EQ(DroitsAccordes(d, Root, Proprietaire), c.root);
    EXPECT_EQ(ModeFichier(d, Proprietaire), c.mode);
  }
}

TEST(DescripteurSecurite, AccesAutoriseDemandeTousLesDroits) {
  const TDescripteurSecurite d = Lire(u"D:(A;;GR;;;WD)(A;;GW;;;OW)");
  EXPECT_TRUE(AccesAutorise(d, Proprietaire, Proprietaire, DROIT_LIRE | DROIT_ECRIRE));
  EXPECT_FALSE(AccesAutorise(d, AutreUtilisateur, Proprietaire, DROIT_LIRE | DROIT_ECRIRE));
  EXPECT_TRUE(AccesAutorise(d, AutreUtilisateur, Proprietaire, DROIT_LIRE));
}

TEST(DescripteurSecurite, TexteInvalideRefuseSansToucherAuDescripteur) {
  const char16_t* invalides[] = {
      u"X:(A;;GA;;;WD)",           // unknown part
      u"D:(A;;GA;;;WD",            // unclosed entry
      u"D:(Z;;GA;;;WD)",           // unknown entry type
      u"D:(A;;QQ;;;WD)",           // unknown right
      u"D:(A;;GA;;;ZZ)",           // unknown account
      u"D:(A;;GA;;;S-1-)",         // damaged SID
      u"D:(A;XX;GA;;;WD)",         // unknown entry flag
      u"D:(A;;GA;;WD)",            // missing field
      u"D:(OA;;GA;abc;;WD)",       // object entries have no local meaning
      u"D:(A;;GA;;;WD)D:(A;;GA;;;WD)",
      u"D:NO_ACCESS_CONTROL(A;;GA;;;WD)",
      u"O:",
  };
  for (const char16_t* sddl : invalides) {
    TDescripteurSecurite d;
    d.SansControleAcces = false;
    errno = 0;
    EXPECT_FALSE(ConvertirSddl(sddl, d)) << U8(sddl);
    EXPECT_EQ(errno, EINVAL) << U8(sddl);
    EXPECT_FALSE(d.SansControleAcces) << U8(sddl);
  }
}

// Each entry keeps its mask and its account as written, for the texts and
// the editors that show them.
TEST(DescripteurSecurite, MasqueEtCompteDesEntrees) {
  struct Cas {
    const char16_t* sddl;
    uint32_t masque;
    const char16_t* compte;
  };
  const Cas cas[] = {
      {u"D:(A;;GXGW;;;S-1-22-1-5)", 0x60000000u, u"S-1-22-1-5"},
      {u"D:(D;;0x1F01FF;;;BU)", 0x1F01FFu, u"BU"},
      {u"D:(A;OICI;FA;;;S-1-5-32-545)", 0x1F01FFu, u"S-1-5-32-545"},
      {u"D:(A;;GA;;;WD)", 0x10000000u, u"WD"},
      {u"D:(A;;268435456;;;SY)", 0x10000000u, u"SY"},
  };
  for (const Cas& c : cas) {
    const TDescripteurSecurite d = Lire(c.sddl);
    ASSERT_EQ(d.Entrees.size(), 1u) << U8(c.sddl);
    EXPECT_EQ(d.Entrees[0].Masque, c.masque) << U8(c.sddl);
    EXPECT_EQ(d.Entrees[0].Compte, c.compte) << U8(c.sddl);
  }
  // No DACL at all and a null DACL both leave every right, but only the
  // second one is there.
  EXPECT_FALSE(Lire(u"O:BAG:SY").DaclPresente);
  EXPECT_TRUE(Lire(u"D:NO_ACCESS_CONTROL").DaclPresente);
  EXPECT_TRUE(Lire(u"D:").DaclPresente);
}

}  // namespace DescripteurSecuriteTest
