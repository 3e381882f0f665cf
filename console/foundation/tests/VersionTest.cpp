/*
 * Checks version values as text, as an ordered list of numbers and as bytes. Text and byte forms
 * are tested both ways, so a writer and its reader have to change together. Length counts in
 * comparisons: {1, 2} sorts before {1, 2, 0}, and an empty version before {0}.
 */
#include "console/foundation/Version.h"

#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace VersionTest {

TEST(Version, TexteEtLecture) {
  TypeVersion v{2024, 0, 3, 7};
  EXPECT_EQ(v.EnChaine(u"."), u"2024.0.3.7");
  EXPECT_EQ(v.EnChaine(u".", 2), u"3.7");
  EXPECT_EQ(v.EnChaine(u".", 4), u"");
  EXPECT_EQ(TypeVersion().EnChaine(), u"");

  TypeVersion l;
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"Version 2024.0-3/beta7", l));
  EXPECT_EQ(l, v);
  // Ten digits are refused although the value fits 32 bits, and the target, until now 2024.0.3.7,
  // is emptied.
  EXPECT_FALSE(TypeVersion::TryDepuisChaine(u"1234567890", l));
  EXPECT_TRUE(l.EstVide());
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"123456789.1", l));
  EXPECT_EQ(l, (TypeVersion{123456789, 1}));
}

TEST(Version, Ordre) {
  EXPECT_EQ(TypeVersion::Comparer({1, 2}, {1, 2, 0}), -1);
  EXPECT_EQ(TypeVersion::Comparer({1, 10}, {1, 9}), 1);
  EXPECT_EQ(TypeVersion::Comparer({}, {0}), -1);
  EXPECT_EQ(TypeVersion::Comparer({0x80000000u}, {1}), 1);
  EXPECT_EQ(TypeVersion::Create({1, 2, 3}, 2, false), (TypeVersion{1, 2}));
  EXPECT_EQ(TypeVersion::Create({7}, 3, true), (TypeVersion{7, 0, 0}));
  EXPECT_EQ(TypeVersion::Create({7}, 3, false), (TypeVersion{7}));
  EXPECT_EQ(VersionCommerciale({2024, 512, 3}), (TypeVersion{2024, 2}));
  EXPECT_EQ(VersionCommerciale({7}), (TypeVersion{7, 0}));
  EXPECT_TRUE(EstVersionIntermediaire({1, 2, 3, 128}));
  EXPECT_FALSE(EstVersionIntermediaire({1, 2, 3, 127}));
  EXPECT_FALSE(EstVersionIntermediaire({1, 2, 3, 4, 200}));
}

TEST(Version, FormeBinaire) {
  struct Cas { TypeVersion v; TBytes o; };
  // Numbers take a byte each unless one exceeds 255 or the first is 255; then a leading 0xFF
  // announces four bytes each, high byte first: 256 is 0, 0, 1, 0.
  const Cas cas[] = {
      {{8, 1, 0, 5}, {8, 1, 0, 5}},
      {{255, 1}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 1}},
      {{1, 256}, {0xFF, 0, 0, 0, 1, 0, 0, 1, 0}},
      {{254, 255}, {0xFE, 0xFF}},
      {{}, {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.v.EnOctets(), c.o) << U8(c.v.EnChaine());
    EXPECT_EQ(TypeVersion::DepuisOctets(c.o), c.v);
  }
  EXPECT_TRUE(TypeVersion::DepuisOctets({0xFF}).EstVide());
  EXPECT_THROW(TypeVersion::DepuisOctets({0xFF, 0, 0, 0}), Exception);
}

}  // namespace VersionTest
