/*
 * Checks the numeric helpers and the 2D geometry at the points where they differ from plain C++
 * arithmetic. Rounding tolerates tiny errors and stops at the integer limits, division rounds
 * towards minus infinity, and checksums are compared with known values or with a slow bit-by-bit
 * version. Points are then used to build lines, whose equations, crossings and degenerate cases
 * are tried. The tests share no state and can run in any order.
 */
#include "common/foundation/Droite2D.h"
#include "foundation/MethodesMathematique.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

using namespace Quorlin;

namespace MathematiqueTest {

namespace {

using M = TMethodesMathematique;

TEST(MethodesMathematique, DoubleEnEntier) {
  struct Cas { double valeur; TRoundingMode mode; int32_t attendu; };
  // Halves go up, so -2.5 gives -2. A value within 1e-12 of an integer is taken as that integer
  // before rounding down, up or truncating: 2.9999999999995 gives 3 with rmDown. Results stop at
  // 2147483647 on either side of zero, so -2147483647.5 does not reach -2147483648. NaN gives 0.
  const Cas cas[] = {
      {2.5, TRoundingMode::rmNearest, 3},
      {-2.5, TRoundingMode::rmNearest, -2},
      {2.4999999999995, TRoundingMode::rmNearest, 3},   // within 1e-12 of the half
      {2.9999999999995, TRoundingMode::rmDown, 3},
      {2.9, TRoundingMode::rmDown, 2},
      {-2.1, TRoundingMode::rmDown, -3},
      {2.0000000000005, TRoundingMode::rmUp, 2},
      {2.1, TRoundingMode::rmUp, 3},
      {-0.5, TRoundingMode::rmTruncate, 0},
      {-2.9999999999995, TRoundingMode::rmTruncate, -3},
      {2.7, TRoundingMode::rmTruncate, 2},
      {3e9, TRoundingMode::rmNearest, 2147483647},
      {3e9, TRoundingMode::rmTruncate, 2147483647},
      {-3e9, TRoundingMode::rmDown, -2147483647},
      {-2147483647.5, TRoundingMode::rmDown, -2147483647},
      {2147483647.0, TRoundingMode::rmNearest, 2147483647},
      {std::nan(""), TRoundingMode::rmNearest, 0},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(M::DoubleEnEntier(c.valeur, c.mode), c.attendu) << c.valeur << " mode " << int(c.mode);
}

TEST(MethodesMathematique, ArrondirReel) {
  EXPECT_EQ(ArrondirReel(2.5, TRoundingMode::rmNearest), 3);
  EXPECT_EQ(ArrondirReel(-2.5, TRoundingMode::rmNearest), -2);
  EXPECT_EQ(ArrondirReel(0.49999999999995, TRoundingMode::rmNearest), 1);
  EXPECT_EQ(ArrondirReel(5e9 + 0.4, TRoundingMode::rmNearest), 5000000000LL);
  // Out-of-range values stop at the int64_t limits, here including the true minimum, unlike
  // DoubleEnEntier.
  EXPECT_EQ(ArrondirReel(1e30, TRoundingMode::rmNearest), std::numeric_limits<int64_t>::max());
  EXPECT_EQ(ArrondirReel(-1e30, TRoundingMode::rmNearest), std::numeric_limits<int64_t>::min());
}

TEST(MethodesMathematique, Crc) {
  const char* chiffres = "123456789";
  EXPECT_EQ(M::Crc16(nullptr, 0), 0);
  EXPECT_EQ(M::Crc16(chiffres, 9), 0xBB3D);
  EXPECT_EQ(M::Crc16(TBytes{0x31, 0x32}), M::Crc16("12", 2));
  // A string is summed over its UTF-16 bytes, low byte first, so "1" counts as the two bytes 31
  // 00.
  EXPECT_EQ(M::Crc16(StringView(u"1")), M::Crc16("1\0", 2));
  // CRC-32 check value, and a running CRC continued over two halves.
  EXPECT_EQ(M::Crc32(chiffres, 9, 0), 0xCBF43926u);
  // The result for the first 4 digits is passed as the start for the other 5.
  EXPECT_EQ(M::Crc32(chiffres + 4, 5, M::Crc32(chiffres, 4, 0)), 0xCBF43926u);
  EXPECT_EQ(M::Crc32(TBytes(chiffres, chiffres + 9), 0), 0xCBF43926u);
  // Empty input gives 0, whatever start value is passed in.
  EXPECT_EQ(M::Crc32(TBytes{}, 0xFFFFFFFFu), 0u);
  // The old checksum: the reflected register from 0 without final inversion.
  auto registre = [](StringView s) {
    uint32_t r = 0;
    for (char16_t c : s)
      for (uint8_t o : {uint8_t(c & 0xFF), uint8_t(c >> 8)}) {
        r ^= o;
        // One shift per bit, without a table, so this reference shares nothing with a table-driven
        // computation.
        for (int b = 0; b < 8; ++b) r = (r & 1) ? (r >> 1) ^ 0xEDB88320u : r >> 1;
      }
    return r;
  };
  for (StringView s : {u"", u"c:\\program files\\quorlin\\controleur.exe", u"élève €"})
    EXPECT_EQ(M::Crc32_Old(s), registre(s)) << U8(s);
  const TBytes octets = {'a', 0, 'b', 0};
  // The start value 0xFFFFFFFF is inverted to a zero register, and the outer inversion undoes the
  // final one. What remains is the old checksum.
  EXPECT_EQ(M::Crc32_Old(u"ab"), ~M::Crc32(octets, 0xFFFFFFFFu));
}

TEST(MethodesMathematique, CompterElements) {
  uint8_t ensemble[32] = {};
  // Member m is bit m % 8 of byte m / 8, so 255 is the top bit of byte 31.
  for (int membre : {0, 7, 255}) ensemble[membre / 8] |= uint8_t(1u << (membre % 8));
  EXPECT_EQ(M::CompterElements(ensemble, sizeof ensemble), 3);
  std::memset(ensemble, 0xFF, sizeof ensemble);
  EXPECT_EQ(M::CompterElements(ensemble, sizeof ensemble), 256);
  EXPECT_EQ(M::CompterElements(ensemble, 0), 0);
}

TEST(MethodesMathematique, Arithmetique) {
  EXPECT_TRUE(M::DebordeSurAjout(2147483647, 1));
  EXPECT_TRUE(M::DebordeSurAjout(-2147483647 - 1, -1));
  EXPECT_FALSE(M::DebordeSurAjout(2147483646, 1));
  // 4294967291 lies close to the top of uint32_t, where a squared divisor held in 32 bits would
  // wrap.
  for (uint32_t n : {2u, 3u, 97u, 4294967291u}) EXPECT_TRUE(M::EstNombrePremier(n)) << n;
  for (uint32_t n : {0u, 1u, 4u, 91u, 4294967295u}) EXPECT_FALSE(M::EstNombrePremier(n)) << n;
  struct Cas { int32_t a, b, q, r; };
  // The quotient is rounded down and the remainder takes the divisor's sign: -7 = 2 * -4 + 1 and 7
  // = -2 * -4 - 1. C++ division would give -3 for both.
  for (const Cas& c : {Cas{7, 2, 3, 1}, Cas{-7, 2, -4, 1}, Cas{7, -2, -4, -1}, Cas{-7, -2, 3, -1}, Cas{-6, 2, -3, 0}}) {
    int32_t q = 0, r = 0;
    M::DivModExact(c.a, c.b, q, r);
    EXPECT_EQ(q, c.q) << c.a << "/" << c.b;
    EXPECT_EQ(r, c.r) << c.a << "/" << c.b;
    EXPECT_EQ(M::DivExact(c.a, c.b), c.q);
  }
  EXPECT_THROW(M::DivExact(1, 0), EArgumentOutOfRangeException);
  // The exact quotient, 2147483648, does not fit in an int32_t.
  EXPECT_THROW(M::DivExact(-2147483647 - 1, -1), EIntOverflow);
  int a = 1, b = 2;
  M::Permuter(a, b);
  EXPECT_EQ(a * 10 + b, 21);
}

TEST(Point2D, Operations) {
  TPoint2D p(3, 4), q(1, 1);
  EXPECT_EQ(p.GetCoord(0), 3);
  EXPECT_EQ(p.GetCoord(1), 4);
  EXPECT_THROW(p.GetCoord(2), ERangeError);
  auto d = p.Moins(q);
  EXPECT_TRUE(d->EstEgalA(TPoint2D(2, 3)));
  EXPECT_TRUE(p.Plus(q)->EstEgalA(TPoint2D(4, 5)));
  EXPECT_TRUE(p.Multiplie(2)->EstEgalA(TPoint2D(6, 8)));
  EXPECT_TRUE(p.Divise(2)->EstEgalA(TPoint2D(1.5, 2)));
  EXPECT_EQ(p.ProduitScalaire(q), 7);
  // These change p in place: (3,4) becomes (2,3), (6,9), (7,10), then (3.5,5). The result also
  // proves that the operations above left p as it was.
  p.MoinsEgale(q);
  p.MultiplieEgale(3);
  p.PlusEgale(q);
  p.DiviseEgale(2);
  EXPECT_TRUE(p.EstEgalA(TPoint2D(3.5, 5)));
  TPoint2D copie(&p);
  EXPECT_TRUE(copie.EstEgalA(p));
  copie.SetNull();
  EXPECT_TRUE(copie.EstVecteurNul());
  // NaN is not close to zero, so a vector holding one must not pass for null.
  copie.SetCoord(0, std::nan(""));
  copie.SetCoord(1, 0);
  EXPECT_FALSE(copie.EstVecteurNul());
}

TEST(Droite2D, EquationEtCroisements) {
  TDroite2D droite;
  droite.ConstructFrom2Point(TPoint2D(0, 0), TPoint2D(2, 4));
  double x = 0, y = 0;
  ASSERT_TRUE(droite.CalcXFromY(2, x));
  EXPECT_DOUBLE_EQ(x, 1);
  ASSERT_TRUE(droite.CalcYFromX(3, y));
  EXPECT_DOUBLE_EQ(y, 6);

  TDroite2D horizontale;
  horizontale.ConstructFrom2Point(TPoint2D(0, 1), TPoint2D(5, 1));
  // Every x has y = 1 on this line, so there is no single answer, even for its own height.
  EXPECT_FALSE(horizontale.CalcXFromY(1, x));
  ASSERT_TRUE(horizontale.GetOrd0(y));
  EXPECT_DOUBLE_EQ(y, 1);

  TPoint2D croisement;
  // The first line is y = 2x, which reaches y = 1 at x = 0.5.
  ASSERT_TRUE(droite.GetPointIntersection(horizontale, croisement));
  EXPECT_DOUBLE_EQ(croisement.X(), 0.5);
  EXPECT_DOUBLE_EQ(croisement.Y(), 1);
  TDroite2D parallele;
  // Same direction (1,2) but through (5,0), so the two lines are parallel and never meet.
  parallele.ConstructFromVecteurAndPoint(TPoint2D(1, 2), TPoint2D(5, 0));
  EXPECT_TRUE(droite.EstParallele(parallele));
  EXPECT_FALSE(droite.GetPointIntersection(parallele, croisement));
  EXPECT_EQ(droite.GetVecteurNormal()->ProduitScalaire(droite.GetVecteur()), 0);

  TDroite2D nulle;
  nulle.ConstructFrom2Point(TPoint2D(1, 1), TPoint2D(1, 1));
  // Started at 9 to show that a failed call sets all three coefficients to 0 and does not leave
  // them as they were. Two equal points give no direction, hence no equation.
  double a = 9, b = 9, c = 9;
  EXPECT_FALSE(nulle.GetEquationForme(a, b, c));
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  EXPECT_EQ(c, 0);
  EXPECT_FALSE(nulle.CalcXFromY(0, x));

  TDroite2D copie;
  copie.Assign(&droite);
  copie.SetPoint(nullptr);  // none changes nothing
  ASSERT_TRUE(copie.CalcXFromY(2, x));
  EXPECT_DOUBLE_EQ(x, 1);
}

} // namespace

}  // namespace MathematiqueTest
