/*
 * Checks the building blocks used for sorting: a total order on doubles that also ranks NaNs, and
 * the support routines of a TimSort. The order is tested by comparing every pair of a table whose
 * ranks give the expected answer. The sort support is tested piece by piece: minimum run length,
 * bounds checks, the contract error, the merge area and the stack of runs.
 */
#include "foundation/OrdreTotalReels.h"
#include "foundation/SupportTimSort.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <limits>
#include <string>
#include <vector>

using namespace Quorlin;

namespace OrdreTotalReelsTest {

namespace {

// Builds a double from its exact bit pattern, the direct way to choose the sign and payload of a
// NaN.
double DepuisBits(uint64_t u) { return std::bit_cast<double>(u); }

// One sample value with its expected place. Only -0 and +0 share a rank; NaNs with different bits
// have different ones.
struct TValeurRangee {
  double Valeur;
  int Rang;  // equal ranks compare equal
  const char* Nom;
};

// Every category of reals, in the order the total order must give.
std::vector<TValeurRangee> ValeursOrdonnees() {
  const double inf = std::numeric_limits<double>::infinity();
  return {
      {DepuisBits(0xFFFFFFFFFFFFFFFFull), 0, "NaN négatif, grande charge"},
      {DepuisBits(0xFFF8000000000000ull), 1, "NaN négatif silencieux"},
      {DepuisBits(0xFFF0000000000001ull), 2, "NaN négatif, petite charge"},
      {-inf, 3, "-infini"},
      {-DBL_MAX, 4, "plus petit fini"},
      {-1.0, 5, "-1"},
      {-std::numeric_limits<double>::denorm_min(), 6, "-dénormal"},
      {-0.0, 7, "-0"},
      {0.0, 7, "+0"},
      {std::numeric_limits<double>::denorm_min(), 8, "dénormal"},
      {1.0, 9, "1"},
      {DBL_MAX, 10, "plus grand fini"},
      {inf, 11, "+infini"},
      {DepuisBits(0x7FF0000000000001ull), 12, "NaN positif, petite charge"},
      {std::numeric_limits<double>::quiet_NaN(), 13, "NaN positif silencieux"},
      {DepuisBits(0x7FFFFFFFFFFFFFFFull), 14, "NaN positif, grande charge"},
  };
}

} // namespace

// Every pair of the table: a consistent total order over all categories,
// +0 equal to -0, each NaN equal only to itself.
TEST(OrdreTotalReels, OrdreDeToutesLesCategories) {
  const auto valeurs = ValeursOrdonnees();
  for (const auto& a : valeurs)
    for (const auto& b : valeurs) {
      // The ranks give exactly -1, 0 or 1, and the comparison must return these values, not just
      // the right sign. Each pair is met in both directions, so antisymmetry is covered too.
      const int32_t attendu = a.Rang < b.Rang ? -1 : (a.Rang > b.Rang ? 1 : 0);
      EXPECT_EQ(ComparerDoubles(a.Valeur, b.Valeur), attendu) << a.Nom << " / " << b.Nom;
      EXPECT_EQ(DoublesEgaux(a.Valeur, b.Valeur), attendu == 0) << a.Nom << " / " << b.Nom;
    }
}

TEST(OrdreTotalReels, BitsEtLectureParAdresse) {
  EXPECT_EQ(DoubleEnBits(-0.0), 0x8000000000000000ull);
  EXPECT_EQ(DoubleEnBits(1.0), 0x3FF0000000000000ull);
  // The bytes of 1.0 in little-endian order start at index 1. The leading 0xAA would alter the
  // value if the read began one byte early.
  const unsigned char octets[9] = {0xAA, 0, 0, 0, 0, 0, 0, 0xF0, 0x3F};
  // Unaligned on purpose: values come from packed records.
  EXPECT_EQ(ValeurDouble(octets + 1), 1.0);
}

TEST(SupportTimSort, LongueurMinimaleSequence) {
  // Lengths below 32 are returned as they are. Larger ones are halved until they drop below 32,
  // and 1 is added if any halving lost a remainder: 65 gives 32, then 16, plus 1, so 17; 1000 ends
  // at 31 plus 1, so 32.
  const struct { int32_t N, Attendu; } cas[] = {
      {0, 0}, {1, 1}, {31, 31}, {32, 16}, {33, 17}, {63, 32}, {64, 16}, {65, 17}, {1000, 32}, {1024, 16},
  };
  for (const auto& c : cas) EXPECT_EQ(LongueurMinimaleSequence(c.N), c.Attendu) << c.N;
}

TEST(SupportTimSort, BornesDuTri) {
  // An empty message means the bounds are accepted; an empty range such as 5 to 5 is valid.
  const struct { int32_t Longueur, Debut, Fin; const char* Message; } cas[] = {
      {10, 0, 10, ""},
      {10, 5, 5, ""},
      {0, 0, 0, ""},
      {10, 6, 5, "fromIndex > toIndex"},
      {10, -1, 5, "fromIndex < 0"},
      {10, 0, 11, "toIndex > arrayLen"},
      // Both faults: the order of the checks decides.
      {10, -2, -3, "fromIndex > toIndex"},
  };
  for (const auto& c : cas) {
    std::string message;
    try {
      VerifierBornesTri(c.Longueur, c.Debut, c.Fin);
    } catch (const Exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, c.Message) << c.Longueur << " " << c.Debut << " " << c.Fin;
  }
}

TEST(SupportTimSort, ErreurDeContrat) {
  try {
    ErreurContratComparaison();
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Comparison method violates its general contract!");
    // Comparing addresses of class descriptors requires Exception itself, so a derived class would
    // fail here.
    EXPECT_EQ(&e.ClasseDe(), &Exception::Classe());
  }
}

TEST(SupportTimSort, ZoneDeFusion) {
  // The argument is the size of an element in bytes, while capacities are counted in elements; the
  // last write of this test multiplies the two.
  TEtatTriTimSort etat(12);
  EXPECT_EQ(etat.Capacite(), 256);
  void* initiale = etat.Zone();
  // Within the first area nothing moves.
  EXPECT_EQ(etat.AssurerCapaciteTri(256), initiale);
  EXPECT_EQ(etat.Capacite(), 256);

  // Capacity grows to the first power of two that holds the need: 300 gives 512, 512 fits without
  // growth, 513 gives 1024. The rows share one state, so their order matters.
  const struct { int32_t Besoin, Capacite; } croissances[] = {{300, 512}, {512, 512}, {513, 1024}, {1500, 2048}};
  for (const auto& c : croissances) {
    void* zone = etat.AssurerCapaciteTri(c.Besoin);
    EXPECT_EQ(etat.Capacite(), c.Capacite) << c.Besoin;
    // Growth may move the area, so callers must use the returned pointer or Zone() and drop older
    // ones.
    EXPECT_EQ(zone, etat.Zone());
    // The whole area is usable.
    static_cast<unsigned char*>(zone)[static_cast<size_t>(c.Capacite) * 12 - 1] = 1;
  }
}

TEST(SupportTimSort, PileDesSequences) {
  TEtatTriTimSort etat(8);
  EXPECT_EQ(etat.NombreSequences(), 0);
  etat.EmpilerSequence(0, 40);
  etat.EmpilerSequence(40, 17);
  // Stops the test here if the count is wrong, since the reads below need both entries to exist.
  ASSERT_EQ(etat.NombreSequences(), 2);
  EXPECT_EQ(etat.DebutSequence(1), 40);
  EXPECT_EQ(etat.LongueurSequence(1), 17);
  EXPECT_EQ(etat.LongueurSequence(0), 40);
}

}  // namespace OrdreTotalReelsTest
