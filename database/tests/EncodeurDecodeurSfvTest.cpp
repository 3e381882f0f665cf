/*
 * Fixes the byte format of a small encoder: lengths in groups of seven bits, strings as a length
 * followed by UTF-8, integers with the low byte first, and GUIDs. Reads and writes advance a
 * pointer and lower a count of bytes left, so the tests look at the bytes and at what remains. Bad
 * lengths and buffers that are too short must end in one and the same error message.
 */
#include "database/store/EncodeurDecodeurSfv.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace EncodeurDecodeurSfvTest {

namespace {

// Gives the encoder ten bytes and keeps those it used: 300 leaves reste at 8, so two bytes are
// returned.
TBytes EncoderTaille(int64_t ATaille) {
  TEncodeurDecodeurSfv c;
  TBytes b(10);
  uint8_t* p = b.data();
  int64_t reste = 10;
  c.EcrireTaille(p, reste, ATaille);
  b.resize(10 - reste);
  return b;
}

void AttendreErreurEncodage(const std::function<void()>& AAction) {
  try {
    AAction();
    FAIL() << "no error";
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur d'encodage.");
  }
}

} // namespace

// The high group goes first and a set top bit announces another byte: 300 is 2 * 128 + 44, giving
// 0x82 then 0x2C.
TEST(EncodeurDecodeurSfv, TaillesEnGroupesDeSeptBits) {
  const struct { int64_t Taille; TBytes Octets; } cas[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x81, 0x00}},
      {300, {0x82, 0x2C}},
      {16384, {0x81, 0x80, 0x00}},
      {INT64_MAX, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
  };
  TEncodeurDecodeurSfv c;
  for (const auto& k : cas) {
    SCOPED_TRACE(k.Taille);
    EXPECT_EQ(EncoderTaille(k.Taille), k.Octets);
    EXPECT_EQ(c.GetTailleEncodageTaille(k.Taille), static_cast<int32_t>(k.Octets.size()));
    const uint8_t* p = k.Octets.data();
    int64_t reste = static_cast<int64_t>(k.Octets.size());
    EXPECT_EQ(c.LireTaille(p, reste), k.Taille);
    EXPECT_EQ(reste, 0);
  }
}

TEST(EncodeurDecodeurSfv, TaillesIllisiblesOuImpossibles) {
  TEncodeurDecodeurSfv c;
  // Leading empty groups are accepted: nine 0x80 bytes add nothing and the tenth ends the length
  // at 5.
  TBytes neuf(9, 0x80);
  neuf.push_back(0x05);
  const uint8_t* p = neuf.data();
  int64_t reste = 10;
  EXPECT_EQ(c.LireTaille(p, reste), 5);

  const TBytes dix(10, 0x80);
  const TBytes tronque{0x81};
  const TBytes debordement{0x82, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00};  // 2^64
  // The first never ends within ten bytes, the second stops where another byte is announced, and
  // the third exceeds int64_t.
  for (const TBytes* b : {&dix, &tronque, &debordement}) {
    AttendreErreurEncodage([&] {
      const uint8_t* q = b->data();
      int64_t r = static_cast<int64_t>(b->size());
      c.LireTaille(q, r);
    });
  }
  AttendreErreurEncodage([&] { c.GetTailleEncodageTaille(-1); });
}

TEST(EncodeurDecodeurSfv, OctetsEtChaines) {
  TEncodeurDecodeurSfv c;
  TBytes b(64);
  uint8_t* p = b.data();
  int64_t reste = 64;
  c.EcrireString(p, reste, u"");
  c.EcrireString(p, reste, u"été");
  c.EcrireInteger(p, reste, -2);
  c.EcrireGuid(p, reste, TGUID::De("{62DE2617-0926-484E-875E-E7891994A17D}"));
  const TBytes attendu{0x00, 0x05, 0xC3, 0xA9, 't', 0xC3, 0xA9, 0xFE, 0xFF, 0xFF, 0xFF,
                       0x17, 0x26, 0xDE, 0x62, 0x26, 0x09, 0x4E, 0x48, 0x87, 0x5E, 0xE7, 0x89, 0x19, 0x94, 0xA1, 0x7D};
  EXPECT_EQ(TBytes(b.begin(), b.begin() + (64 - reste)), attendu);
  // Three bytes per UTF-16 unit, plus one unit, plus the prefix of that bound.
  EXPECT_EQ(c.GetTailleEncodageString(u""), 4);
  // 42 units give 42 * 3 + 3 = 129, which needs a two-byte prefix; the empty string gives 3 plus
  // 1.
  EXPECT_EQ(c.GetTailleEncodageString(String(42, u'x')), 129 + 2);

  const uint8_t* q = attendu.data();
  int64_t r = static_cast<int64_t>(attendu.size());
  EXPECT_EQ(c.LireString(q, r), u"");
  EXPECT_EQ(c.LireString(q, r), u"été");
  EXPECT_EQ(c.LireInteger(q, r), -2);
  EXPECT_EQ(c.LireGuid(q, r), TGUID::De("{62DE2617-0926-484E-875E-E7891994A17D}"));
  EXPECT_EQ(r, 0);

  // A length beyond the bytes left, and reads past the end.
  const TBytes long_{0x05, 1, 2};
  AttendreErreurEncodage([&] {
    const uint8_t* s = long_.data();
    int64_t t = 3;
    c.LireBytes(s, t);
  });
  AttendreErreurEncodage([&] {
    const uint8_t* s = long_.data();
    int64_t t = 3;
    c.LireInteger(s, t);
  });
  AttendreErreurEncodage([&] {
    // Two bytes of content also need their length prefix, three in all, one more than there is
    // room for.
    uint8_t o[2];
    uint8_t* s = o;
    int64_t t = 2;
    c.EcrireBytes(s, t, TBytes{1, 2});
  });
}

}  // namespace EncodeurDecodeurSfvTest
