#include "foundation/EtapesComparaison.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <vector>

using namespace Quorlin;

namespace EtapesComparaisonTest {

namespace {

struct CasEtape {
  const char* nom;
  std::function<bool(int32_t&)> etape;
  int32_t attendu;
};

} // namespace

TEST(EtapesComparaison, ResultatEtDifference) {
  const double nan = std::nan("");
  const CasEtape cas[] = {
      {"entiers <", [](int32_t& r) { return ComparerEntiers(-5, 3, r); }, -1},
      {"entiers extrêmes", [](int32_t& r) { return ComparerEntiers(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min(), r); }, 1},
      {"entiers =", [](int32_t& r) { return ComparerEntiers(7, 7, r); }, 0},
      // Bytes give their difference, not just its sign.
      {"octets 3/250", [](int32_t& r) { return ComparerOctets(3, 250, r); }, -247},
      {"octets 255/0", [](int32_t& r) { return ComparerOctets(255, 0, r); }, 255},
      {"cardinaux non signés", [](int32_t& r) { return ComparerCardinaux(0, 4294967295u, r); }, -1},
      {"cardinaux >", [](int32_t& r) { return ComparerCardinaux(0x80000000u, 1, r); }, 1},
      {"entiers 64", [](int32_t& r) { return ComparerEntiers64(int64_t(1) << 40, 1, r); }, 1},
      {"entiers 64 extrêmes", [](int32_t& r) { return ComparerEntiers64(std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), r); }, -1},
      {"natifs", [](int32_t& r) { return ComparerEntiersNatifs(-(intptr_t(1) << 40), 0, r); }, -1},
      {"booléens", [](int32_t& r) { return ComparerBooleens(false, true, r); }, -1},
      {"booléens =", [](int32_t& r) { return ComparerBooleens(true, true, r); }, 0},
      {"réels <", [](int32_t& r) { return ComparerReels(1.0, 2.0, r); }, -1},
      {"réels zéros", [](int32_t& r) { return ComparerReels(0.0, -0.0, r); }, 0},
      // A NaN never compares equal, and only "A < B" gives -1.
      {"NaN à gauche", [nan](int32_t& r) { return ComparerReels(nan, 1.0, r); }, 1},
      {"NaN à droite", [nan](int32_t& r) { return ComparerReels(1.0, nan, r); }, 1},
      {"NaN des deux côtés", [nan](int32_t& r) { return ComparerReels(nan, nan, r); }, 1},
      {"tableaux d'octets", [](int32_t& r) { return ComparerTableauxOctetsEtape({1, 2, 3}, {9}, r); }, 2},
  };
  for (const CasEtape& c : cas) {
    SCOPED_TRACE(c.nom);
    int32_t r = 12345;
    const bool differe = c.etape(r);
    EXPECT_EQ(r, c.attendu);
    EXPECT_EQ(differe, c.attendu != 0);
  }
}

TEST(EtapesComparaison, Memoire) {
  const uint8_t a[] = {1, 2, 200, 4};
  const uint8_t b[] = {1, 2, 100, 9};
  int32_t r = 99;
  EXPECT_TRUE(ComparerMemoire(a, b, 4, r));
  EXPECT_EQ(r, 1);  // unsigned: 200 after 100
  EXPECT_TRUE(ComparerMemoire(b, a, 4, r));
  EXPECT_EQ(r, -1);
  EXPECT_FALSE(ComparerMemoire(a, b, 2, r));
  EXPECT_EQ(r, 0);
  for (int32_t longueur : {0, -1}) {
    r = 99;
    EXPECT_FALSE(ComparerMemoire(a, b, longueur, r));
    EXPECT_EQ(r, 0);
  }
}

TEST(EtapesComparaison, TableauxOctetsParLongueurDAbord) {
  struct Cas { TBytes a, b; int32_t attendu; };
  const Cas cas[] = {
      {{1, 2, 3}, {9}, 2},
      {{9}, {1, 2, 3}, -2},
      {{}, {}, 0},
      {{}, {0}, -1},
      {{1, 2, 3}, {1, 2, 3}, 0},
      {{1, 255, 3}, {1, 2, 3}, 1},
  };
  for (const Cas& c : cas) EXPECT_EQ(ComparerTableauxOctets(c.a, c.b), c.attendu);
  const TBytes x{5, 6};
  EXPECT_EQ(ComparerTableauxOctets(x, x), 0);
}

TEST(EtapesComparaison, TableauxCardinauxOrdonnentLesVersions) {
  using V = std::vector<uint32_t>;
  struct Cas { V a, b; int32_t attendu; };
  const Cas cas[] = {
      {{1, 2}, {1, 2, 0}, -1},
      {{1, 10}, {1, 9}, 1},
      {{1, 2, 0}, {1, 10}, -1},
      {{4294967295u}, {0, 0, 0}, 1},
      {{}, {}, 0},
      {{3, 1}, {3, 1}, 0},
  };
  for (const Cas& c : cas) {
    int32_t r = 99;
    EXPECT_EQ(ComparerTableauxCardinaux(c.a, c.b, r), c.attendu != 0);
    EXPECT_EQ(r, c.attendu);
  }
}

TEST(EtapesComparaison, TexteSelonLaLangue) {
  struct Cas { const char16_t *a, *b; int32_t sansCasse, avecCasse, niCasseNiAccents; };
  const Cas cas[] = {
      {u"abc", u"ABC", 0, -1, 0},
      {u"abc", u"abc", 0, 0, 0},
      // Alphabetical, not by character code.
      {u"a", u"B", -1, -1, -1},
      {u"Zoé", u"zoe", 1, 1, 0},
      {u"Élodie", u"elodie", 1, 1, 0},
      {u"eleve", u"élève", -1, -1, 0},
      {u"abc", u"abd", -1, -1, -1},
      {u"", u"a", -1, -1, -1},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.a) + " / " + U8(c.b));
    int32_t r = 99;
    EXPECT_EQ(ComparerTexteSansCasse(c.a, c.b, r), c.sansCasse != 0);
    EXPECT_EQ(r, c.sansCasse);
    EXPECT_EQ(ComparerTexteAvecCasse(c.a, c.b, r), c.avecCasse != 0);
    EXPECT_EQ(r, c.avecCasse);
    EXPECT_EQ(ComparerChainesSansCasseNiAccents(c.a, c.b), c.niCasseNiAccents);
  }
}

}  // namespace EtapesComparaisonTest
