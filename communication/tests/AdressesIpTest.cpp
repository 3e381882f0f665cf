/*
 * Checks address text parsing and writing, address order, block lookup, and the conversions
 * between ranges and blocks. An address travels as bytes in network order, 4 for IPv4, 16 for
 * IPv6, and none for the empty text. The short helpers below turn literals into addresses and
 * blocks, and turn block lists back into one string, so the later tests can be written as tables
 * of text. Those tests therefore rest on the parsing and writing tests: if these fail, look there
 * first. The last tests go from ranges to blocks and back, first on small cases worked by hand,
 * then on exhaustive and random ones.
 */
#include "communication/AdressesIp.h"

#include "platform/rtl/Exception.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <random>

using namespace Quorlin;

namespace AdressesIpTest {
using QuorlinTest::ClasseEtMessageDe;
using QuorlinTest::MessageDe;

namespace {

// Uses the throwing parser, so a mistyped literal ends the test with an exception instead of
// feeding a wrong value to the comparison. The empty text is accepted and gives the empty address.
TBytes Ip(const char16_t* ATexte) { return ChaineVersAdresseIp(ATexte); }

// Bits after the prefix are dropped while reading, so a block written from a host address starts
// at its network address.
TypeBlocIp Bloc(const char16_t* ATexte) { return ChaineVersBlocIp(ATexte); }

// Joins the blocks with one space and no trailing one, in list order. A wrong order therefore
// fails a comparison just as a wrong block does.
String Texte(const TypeBlocsIp& ABlocs) {
  String r;
  for (const TypeBlocIp& b : ABlocs) r += (r.empty() ? u"" : u" ") + BlocIpVersChaine(b);
  return r;
}

// Keeps the order given and neither sorts nor merges. A caller that searches the list must write
// it in ascending order.
TypeBlocsIp Blocs(std::initializer_list<const char16_t*> ATextes) {
  TypeBlocsIp blocs;
  for (const char16_t* t : ATextes) blocs.push_back(Bloc(t));
  return blocs;
}

TEST(AdressesIp, LectureDesTextes) {
  const TBytes zero16(16, 0);
  // This is 1:: in bytes: the first group is 0x0001, high byte first, so the 1 lands at index 1
  // and not 0.
  TBytes un = zero16;
  un[1] = 1;
  const struct {
    const char16_t* Texte;
    bool Valide;
    TBytes Octets;
  } cas[] = {
      {u"", true, {}},
      {u"192.168.1.10", true, {192, 168, 1, 10}},
      // The run time's integer parser: leading zeros stay decimal, "$" is hex.
      {u"010.0.0.$ff", true, {10, 0, 0, 255}},
      {u"1.2.3", false, {}},
      {u"1.2.3.256", false, {}},
      {u"1.2.3.-1", false, {}},
      {u"1::", true, un},
      {u"::", true, zero16},
      {u"::1", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {u"2001:DB8::a:1", true, {0x20, 0x01, 0x0d, 0xb8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x0a, 0, 1}},
      {u"1:2:3:4:5:6:7:8", true, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8}},
      {u"1:::2", false, {}},
      {u"12345::1", false, {}},
      {u"1::2::3", false, {}},
      {u"1:2:3:4:5:6:7", false, {}},
      {u"1:2:3:4:5:6::7", false, {}},  // "::" stands for two groups or more
      {u"::g", false, {}},
      // A dotted tail, and the bracketed form of channel descriptions.
      {u"::ffff:1.2.3.4", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 1, 2, 3, 4}},
      {u"[::FFFF:10.0.0.1]", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff, 10, 0, 0, 1}},
      {u"[::1]", true, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
      {u"1:2:3:4:5:6:7.8.9.10", true, {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 7, 8, 9, 10}},
      {u"[1.2.3.4]", false, {}},
      {u"[::1", false, {}},
      {u"::1]", false, {}},
      {u"[]", false, {}},
      {u"[[::1]]", false, {}},
      {u"::ffff:1.2.3", false, {}},
      {u"::ffff:1.2.3.4:5", false, {}},
      {u"1:2:3:4:5:6:7:1.2.3.4", false, {}},
      {u":1.2.3.4", false, {}},
  };
  for (const auto& c : cas) {
    // Starts from a one-byte value that no row expects. The empty text must then really clear the
    // result, since a parser that returned true and left it alone would show {9}.
    TBytes octets{9};
    EXPECT_EQ(TryChaineVersAdresseIp(c.Texte, octets), c.Valide) << U8(c.Texte);
    // For a refused text only the return value is checked; what the output holds after a failure
    // is not part of the contract tested here.
    if (c.Valide) {
      EXPECT_EQ(octets, c.Octets) << U8(c.Texte);
    }
  }
  // What the blacklists compare: the mapped peer is its IPv4 address.
  EXPECT_EQ(NormaliserAdresseIp(ChaineVersAdresseIp(u"[::ffff:127.0.0.2]")), (TBytes{127, 0, 0, 2}));
  // The throwing form quotes the text exactly as it was given, so the user can recognise what was
  // typed.
  EXPECT_EQ(ClasseEtMessageDe([] { ChaineVersAdresseIp(u"1.2.3"); }),
            u"EConvertError: \"1.2.3\" n'est pas une adresse IP valide.");
}

TEST(AdressesIp, EcritureDesAdresses) {
  // The text expands to 1:0:0:1:0:0:0:1. The second argument sets how short the output is: 0 keeps
  // four digits per group, 1 drops leading zeros, and 2 also replaces a run of zero groups by
  // "::". Without the argument the calls below give the shortened form.
  TBytes a = Ip(u"1:0:0:1::1");
  EXPECT_EQ(AdresseIpVersChaine(a, 0), u"0001:0000:0000:0001:0000:0000:0000:0001");
  EXPECT_EQ(AdresseIpVersChaine(a, 1), u"1:0:0:1:0:0:0:1");
  // The longer run of zero groups wins; of equal runs, the first.
  EXPECT_EQ(AdresseIpVersChaine(a, 2), u"1:0:0:1::1");
  // Groups 2 and 3 are zero, and so are 6 and 7. Both runs have length two, so the first is
  // shortened and the second is written out; two "::" would make the text unreadable.
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"1:0:0:2:3:0:0:4"), 2), u"1::2:3:0:0:4");
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"::1"), 0), u"0000:0000:0000:0000:0000:0000:0000:0001");
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"::1")), u"::1");
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"::")), u"::");
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"2001:DB8:0:0:0:0:0:1")), u"2001:db8::1");
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"fe80::")), u"fe80::");
  // A single zero group is never shortened.
  EXPECT_EQ(AdresseIpVersChaine(Ip(u"1:2:3:0:5:6:7:8")), u"1:2:3:0:5:6:7:8");
  EXPECT_EQ(AdresseIpVersChaine({10, 0, 0, 1}), u"10.0.0.1");
  EXPECT_EQ(AdresseIpVersChaine({}), u"");
  // Three bytes fit neither family and raise, whereas the empty address just above is written as
  // empty text.
  EXPECT_EQ(MessageDe([] { AdresseIpVersChaine({1, 2, 3}); }), u"Adresse IP invalide.");
}

TEST(AdressesIp, BlocsEnTexte) {
  // With 16 bits kept, the last two bytes become 0 in the start and 255 in the end, whatever host
  // was written.
  TypeBlocIp b = Bloc(u"192.168.1.10/16");
  EXPECT_EQ(b.Plage.Debut, (TBytes{192, 168, 0, 0}));
  EXPECT_EQ(b.Plage.Fin, (TBytes{192, 168, 255, 255}));
  EXPECT_EQ(b.NombreBits, 16);
  EXPECT_EQ(BlocIpVersChaine(b), u"192.168.0.0/16");

  // A prefix that ends inside a byte: 13 bits are the first byte and 5 bits of the second, a mask
  // of 248. So 1 & 248 gives 0 for the start, and the 3 free bits set give 7 for the end.
  TypeBlocIp partiel = Bloc(u"10.1.2.3/13");
  EXPECT_EQ(partiel.Plage.Debut, (TBytes{10, 0, 0, 0}));
  EXPECT_EQ(partiel.Plage.Fin, (TBytes{10, 7, 255, 255}));
  EXPECT_EQ(BlocIpVersChaine(Bloc(u"2001:db8::ff/120")), u"2001:db8::/120");

  // The suffix is required, must be a number, and is bounded by the family: 32 for IPv4, 128 for
  // IPv6. "/0" is refused although the empty text by itself reads as an address.
  for (const char16_t* refuse : {u"10.0.0.0/33", u"10.0.0.0", u"10.0.0.0/-1", u"10.0.0.0/x", u"/0",
                                 u"::1/129", u"1.2.3/8"}) {
    TypeBlocIp bloc;
    EXPECT_FALSE(TryChaineVersBlocIp(refuse, bloc)) << U8(refuse);
  }
  EXPECT_EQ(ClasseEtMessageDe([] { ChaineVersBlocIp(u"10.0.0.0/33"); }),
            u"EConvertError: \"10.0.0.0/33\" n'est pas un bloc d'adresses IP valide.");
  // Building from bytes checks the suffix too, and the upper bound in the message follows the
  // address length: 32 for 4 bytes, 128 for 16.
  EXPECT_EQ(MessageDe([] { TypeBlocIp::Create({10, 0, 0, 0}, 33); }),
            u"Le suffixe /33 est hors bornes, sa valeur doit être comprise entre 0 et 32.");
  EXPECT_EQ(MessageDe([] { TypeBlocIp::Create(TBytes(16), -1); }),
            u"Le suffixe /-1 est hors bornes, sa valeur doit être comprise entre 0 et 128.");
}

TEST(AdressesIp, ComparaisonBoucleLocaleEtIPv4Mappees) {
  // The family decides before the value: the highest IPv4 address still sorts before the lowest
  // IPv6 one.
  EXPECT_LT(ComparerAdressesIp(Ip(u"255.255.255.255"), Ip(u"::")), 0);
  EXPECT_GT(ComparerAdressesIp(Ip(u"10.0.0.2"), Ip(u"10.0.0.1")), 0);
  // A dual-stack socket reports an IPv4 peer as ::ffff:a.b.c.d.
  EXPECT_EQ(ComparerAdressesIp(Ip(u"::ffff:7f00:1"), Ip(u"127.0.0.1")), 0);
  // The groups a00 and 1 are the bytes 0a 00 00 01, that is 10.0.0.1.
  EXPECT_EQ(NormaliserAdresseIp(Ip(u"::ffff:a00:1")), (TBytes{10, 0, 0, 1}));
  // One bit away from the mapped prefix, the address stays a 16-byte IPv6 address.
  EXPECT_EQ(NormaliserAdresseIp(Ip(u"::fffe:a00:1")).size(), 16u);
  // A mapped address sorts as its IPv4 form on either side.
  const struct {
    const char16_t *A, *B;
    int Signe;
  } ordres[] = {{u"::ffff:a00:2", u"10.0.0.1", 1},  {u"10.0.0.1", u"::ffff:a00:2", -1},
                {u"::ffff:a00:1", u"::ffff:a00:1", 0}, {u"::ffff:a00:1", u"::1", -1},
                {u"::fffe:a00:1", u"::ffff:a00:1", 1}, {u"", u"0.0.0.0", -1},
                {u"", u"", 0},                          {u"::ffff:0:0", u"", 1}};
  // The rows also fix that the empty address sorts before any other tried here, even the mapped
  // 0.0.0.0. ::fffe:a00:1 sorts after ::ffff:a00:1 because only the second is turned into IPv4,
  // which comes first.
  for (const auto& o : ordres) {
    const int32_t r = ComparerAdressesIp(Ip(o.A), Ip(o.B));
    // Only the sign of the comparison is relied on, so the result is reduced to -1, 0 or 1 before
    // it is checked.
    EXPECT_EQ((r > 0) - (r < 0), o.Signe) << U8(o.A) << " / " << U8(o.B);
  }

  const struct {
    const char16_t* Adresse;
    bool Boucle;
  } cas[] = {{u"127.12.0.1", true}, {u"127.0.0.0", true}, {u"::1", true}, {u"::ffff:7f0c:1", true},
             {u"::2", false},       {u"128.0.0.1", false}, {u"126.255.255.255", false}, {u"::", false}};
  for (const auto& c : cas) EXPECT_EQ(EstAdresseIpBoucleLocale(Ip(c.Adresse)), c.Boucle) << U8(c.Adresse);
}

TEST(AdressesIp, RechercheDansDesBlocsTries) {
  TypeBlocsIp v4 = Blocs({u"10.0.0.0/8", u"172.16.0.0/12", u"192.168.1.0/24", u"192.168.2.7/32"});
  TypeBlocsIp v6 = Blocs({u"::/0"});
  const struct {
    const char16_t* Adresse;
    bool DansV4;
    bool DansV6;
  } cas[] = {
      {u"10.1.2.3", true, false},       {u"11.0.0.0", false, false},      {u"172.31.255.255", true, false},
      {u"172.32.0.0", false, false},    {u"192.168.1.200", true, false},  {u"192.168.2.7", true, false},
      {u"192.168.2.8", false, false},   {u"::a01:203", false, true},      {u"::ffff:a01:203", true, false},
      {u"9.255.255.255", false, false},
  };
  for (const auto& c : cas) {
    EXPECT_EQ(EstDansBlocs(v4, Ip(c.Adresse)), c.DansV4) << U8(c.Adresse);
    EXPECT_EQ(EstDansBlocs(v6, Ip(c.Adresse)), c.DansV6) << U8(c.Adresse);
  }
  // Even a /0 IPv4 block holds no IPv6 address.
  EXPECT_FALSE(EstDansBlocs(Blocs({u"0.0.0.0/0"}), Ip(u"2001:db8::1")));
  EXPECT_FALSE(EstDansBlocs({}, Ip(u"10.0.0.1")));
}

TEST(AdressesIp, IncrementEtDecrement) {
  TBytes r;
  // 255 rolls over to 0 and carries into the byte before it.
  EXPECT_TRUE(IncrementerAdresse({10, 0, 0, 255}, r));
  EXPECT_EQ(r, (TBytes{10, 0, 1, 0}));
  // The last address has no successor: the result is false, not a wrap to 0.0.0.0. The first
  // address has no predecessor in the same way, and the empty address has neither.
  EXPECT_FALSE(IncrementerAdresse({255, 255, 255, 255}, r));
  EXPECT_TRUE(DecrementerAdresse({10, 0, 1, 0}, r));
  EXPECT_EQ(r, (TBytes{10, 0, 0, 255}));
  EXPECT_FALSE(DecrementerAdresse({0, 0, 0, 0}, r));
  EXPECT_FALSE(IncrementerAdresse({}, r));
  EXPECT_FALSE(DecrementerAdresse({}, r));
}

TEST(AdressesIp, PlageVersBlocs) {
  // First row traced: .1 is odd, so it stands alone as a /32. .2 is a multiple of 2 but not of 4,
  // so it opens a /31. .4 could open a /30, but that would reach .7, past the end, so it is a /31
  // as well. .6 is left as a /32.
  const struct {
    const char16_t* Debut;
    const char16_t* Fin;
    const char16_t* Blocs;
  } cas[] = {
      {u"10.0.0.1", u"10.0.0.6", u"10.0.0.1/32 10.0.0.2/31 10.0.0.4/31 10.0.0.6/32"},
      {u"0.0.0.0", u"255.255.255.255", u"0.0.0.0/0"},
      {u"10.0.0.9", u"10.0.0.9", u"10.0.0.9/32"},
      {u"10.0.0.0", u"10.0.1.255", u"10.0.0.0/23"},
      {u"192.168.0.255", u"192.168.2.0", u"192.168.0.255/32 192.168.1.0/24 192.168.2.0/32"},
      {u"2001:db8::", u"2001:db8::1:2", u"2001:db8::/112 2001:db8::1:0/127 2001:db8::1:2/128"},
  };
  for (const auto& c : cas)
    EXPECT_EQ(Texte(PlageVersBlocs({Ip(c.Debut), Ip(c.Fin)})), c.Blocs) << U8(c.Debut) << " - " << U8(c.Fin);

  EXPECT_EQ(MessageDe([] { PlageVersBlocs({{10, 0, 0, 6}, {10, 0, 0, 1}}); }), u"Plage d'adresses IP vide.");
  // The bounds are compared as whole addresses: the last byte goes up from 0 to 255 here, yet the
  // range runs backwards.
  EXPECT_EQ(MessageDe([] { PlageVersBlocs({{10, 0, 1, 0}, {10, 0, 0, 255}}); }), u"Plage d'adresses IP vide.");
  // A range cannot go from one family to the other.
  EXPECT_EQ(MessageDe([] { PlageVersBlocs({{10, 0, 0, 1}, Ip(u"::1")}); }), u"Adresse IP invalide.");
  // Each range gives its own blocks. .8 is in neither range, so .4 to .7 becomes a /30 and .9
  // stays alone.
  EXPECT_EQ(Texte(PlagesVersBlocs({{Ip(u"10.0.0.4"), Ip(u"10.0.0.7")}, {Ip(u"10.0.0.9"), Ip(u"10.0.0.9")}})),
            u"10.0.0.4/30 10.0.0.9/32");
}

// Every range of a /26 against the plain construction: from the start, the
// largest aligned block that still fits.
TEST(AdressesIp, PlageVersBlocsDonneLaDecouverteMinimale) {
  // Small enough to try all 2080 ranges with both ends in the last 6 bits, including those of one
  // address.
  for (uint32_t debut = 0; debut < 64; ++debut) {
    for (uint32_t fin = debut; fin < 64; ++fin) {
      std::vector<std::pair<uint32_t, int32_t>> attendus;
      for (uint32_t cur = debut; cur <= fin;) {
        // The exponent of the block size. It grows while the doubled block would start on a
        // multiple of its size and end by fin. For 2 to 7: at 2 the size reaches 2, as 2 is no
        // multiple of 4, giving a /31; at 4 it reaches 4 and ends on 7, giving a /30.
        int32_t taille = 0;
        while (taille < 6 && cur % (2u << taille) == 0 && cur + (2u << taille) - 1 <= fin) ++taille;
        attendus.push_back({cur, 32 - taille});
        cur += 1u << taille;
      }
      TypeBlocsIp blocs = PlageVersBlocs({{10, 9, 8, uint8_t(debut)}, {10, 9, 8, uint8_t(fin)}});
      // Stops here when the counts differ, because the loop below uses one index for both lists.
      ASSERT_EQ(blocs.size(), attendus.size()) << debut << "-" << fin;
      for (size_t i = 0; i < blocs.size(); ++i) {
        EXPECT_EQ(blocs[i].Plage.Debut, (TBytes{10, 9, 8, uint8_t(attendus[i].first)})) << debut << "-" << fin;
        EXPECT_EQ(blocs[i].NombreBits, attendus[i].second) << debut << "-" << fin;
      }
    }
  }
}

// Wide random ranges of both families: the blocks follow one another from
// the first address to the last, each aligned on its size, and no two
// neighbours of one size make a larger aligned block.
TEST(AdressesIp, PlageVersBlocsSurDesPlagesLarges) {
  // A fixed seed gives the same ranges on each run, so a failure can be repeated.
  std::mt19937 alea(7);
  for (size_t longueur : {size_t(4), size_t(16)}) {
    for (int essai = 0; essai < 300; ++essai) {
      TBytes a(longueur), z(longueur);
      for (size_t i = 0; i < longueur; ++i) a[i] = uint8_t(alea()), z[i] = uint8_t(alea());
      // Share a random prefix so that both small and large ranges occur.
      size_t commun = alea() % longueur;
      // At most all bytes but the last are shared. With none shared the range may span much of the
      // address space; with the maximum it lies within 256 addresses.
      std::copy_n(a.begin(), commun, z.begin());
      // The two ends are drawn independently, so they may come out reversed, which the conversion
      // refuses.
      if (ComparerAdressesIp(a, z) > 0) std::swap(a, z);
      TypeBlocsIp blocs = PlageVersBlocs({a, z});
      ASSERT_FALSE(blocs.empty());
      EXPECT_EQ(blocs.front().Plage.Debut, a);
      EXPECT_EQ(blocs.back().Plage.Fin, z);
      for (size_t i = 0; i < blocs.size(); ++i) {
        const TypeBlocIp& b = blocs[i];
        // Rebuilds the end from the start and the prefix length. A run from .1 to .2 marked /31
        // would be rebuilt as .0 to .1 and fail here.
        EXPECT_EQ(TypeBlocIp::Create(b.Plage.Debut, b.NombreBits).Plage.Fin, b.Plage.Fin);
        if (i == 0) continue;
        TBytes apres;
        // No successor here would mean that the previous block already ended on the last address
        // while another block still follows it.
        ASSERT_TRUE(IncrementerAdresse(blocs[i - 1].Plage.Fin, apres));
        EXPECT_EQ(apres, b.Plage.Debut);
        // The pair could be merged only if a block with one bit less, built from the first start,
        // covers exactly both. .4/31 and .6/31 would fail as .4/30, while .2/31 and .4/31 pass
        // because the /30 holding .2 starts at .0. The test on zero bits avoids asking for a
        // suffix of -1.
        if (blocs[i - 1].NombreBits == b.NombreBits && b.NombreBits > 0) {
          TypeBlocIp union_ = TypeBlocIp::Create(blocs[i - 1].Plage.Debut, b.NombreBits - 1);
          EXPECT_FALSE(union_.Plage.Debut == blocs[i - 1].Plage.Debut && union_.Plage.Fin == b.Plage.Fin)
              << U8(BlocIpVersChaine(blocs[i - 1])) << " " << U8(BlocIpVersChaine(b));
        }
      }
      // A minimal cover needs at most two blocks of each size, one on the rising side and one on
      // the falling side, hence twice the number of address bits: 64 for IPv4, 256 for IPv6.
      EXPECT_LE(blocs.size(), 2 * longueur * 8);
    }
  }
}

TEST(AdressesIp, AjoutDePlagesEtBlocsVersPlages) {
  TypePlagesIp plages = {{Ip(u"10.0.0.0"), Ip(u"10.0.0.4")}, {Ip(u"10.0.0.10"), Ip(u"10.0.0.20")}};
  // The new range overlaps neither neighbour but touches both, as .4 is followed by .5 and .9 by
  // .10. Adjacency is enough to merge, so three ranges become one.
  AjouterPlageIp(plages, {Ip(u"10.0.0.5"), Ip(u"10.0.0.9")});
  ASSERT_EQ(plages.size(), 1u);
  EXPECT_EQ(plages[0].Debut, Ip(u"10.0.0.0"));
  EXPECT_EQ(plages[0].Fin, Ip(u"10.0.0.20"));

  // A gap of one address keeps two ranges; a nested range changes nothing;
  // IPv4 ranges sort before IPv6 ones.
  AjouterPlageIp(plages, {Ip(u"10.0.0.22"), Ip(u"10.0.0.30")});
  AjouterPlageIp(plages, {Ip(u"10.0.0.3"), Ip(u"10.0.0.8")});
  AjouterPlageIp(plages, {Ip(u"::1"), Ip(u"::1")});
  AjouterPlageIp(plages, {Ip(u"9.0.0.0"), Ip(u"9.255.255.254")});
  ASSERT_EQ(plages.size(), 4u);
  EXPECT_EQ(plages[0].Debut, Ip(u"9.0.0.0"));
  EXPECT_EQ(plages[0].Fin, Ip(u"9.255.255.254"));
  EXPECT_EQ(plages[1].Fin, Ip(u"10.0.0.20"));
  EXPECT_EQ(plages[2].Debut, Ip(u"10.0.0.22"));
  EXPECT_EQ(plages[3].Debut, Ip(u"::1"));
  // The missing address joins both neighbours, across the carry.
  AjouterPlageIp(plages, {Ip(u"9.255.255.255"), Ip(u"9.255.255.255")});
  ASSERT_EQ(plages.size(), 3u);
  EXPECT_EQ(plages[0].Debut, Ip(u"9.0.0.0"));
  EXPECT_EQ(plages[0].Fin, Ip(u"10.0.0.20"));

  // The two halves touch at .127 and .128 and become one range up to .255. All of 10.0.1.x is
  // missing before the third block, which keeps it apart.
  TypePlagesIp depuisBlocs = BlocsVersPlages(Blocs({u"10.0.0.0/25", u"10.0.0.128/25", u"10.0.2.0/24"}));
  ASSERT_EQ(depuisBlocs.size(), 2u);
  EXPECT_EQ(depuisBlocs[0].Fin, Ip(u"10.0.0.255"));
  EXPECT_EQ(depuisBlocs[1].Debut, Ip(u"10.0.2.0"));
}

TEST(AdressesIp, FusionDeListesDeBlocs) {
  const struct {
    std::initializer_list<const char16_t*> Existants;
    std::initializer_list<const char16_t*> Nouveaux;
    const char16_t* Resultat;
  } cas[] = {
      // Already covered: nothing changes.
      {{u"10.0.0.0/24"}, {u"10.0.0.5/32"}, u"10.0.0.0/24"},
      // Two halves make the larger aligned block.
      {{u"10.0.0.0/25"}, {u"10.0.0.128/25"}, u"10.0.0.0/24"},
      {{u"10.0.0.128/25"}, {u"10.0.0.0/25"}, u"10.0.0.0/24"},
      // Touching but not aligned: the fewest blocks of the union.
      {{u"10.0.0.2/31"}, {u"10.0.0.4/30"}, u"10.0.0.2/31 10.0.0.4/30"},
      {{u"10.0.0.1/32"}, {u"10.0.0.2/31", u"10.0.0.6/32"}, u"10.0.0.1/32 10.0.0.2/31 10.0.0.6/32"},
      {{u"10.0.0.0/31", u"10.0.0.4/31"}, {u"10.0.0.2/31"}, u"10.0.0.0/30 10.0.0.4/31"},
      // Apart: interleaved; a new block before an old one at the same address.
      {{u"10.0.0.0/24", u"10.0.2.0/24"}, {u"10.0.4.0/24"}, u"10.0.0.0/24 10.0.2.0/24 10.0.4.0/24"},
      {{u"10.0.0.0/24"}, {u"10.0.0.0/16"}, u"10.0.0.0/16"},
      // Blocks of one list side by side are left as they are.
      {{u"10.0.0.0/25", u"10.0.0.128/25"}, {u"10.0.9.0/24"}, u"10.0.0.0/25 10.0.0.128/25 10.0.9.0/24"},
      {{u"10.0.0.0/24"}, {u"::1/128"}, u"10.0.0.0/24 ::1/128"},
      {{}, {u"10.0.0.0/24"}, u"10.0.0.0/24"},
  };
  for (const auto& c : cas) {
    TypeBlocsIp a = Blocs(c.Existants), b = Blocs(c.Nouveaux);
    // The rows carry no name, so both input lists are printed to identify the one that fails.
    EXPECT_EQ(Texte(FusionnerListesBlocsIp(a, b)), c.Resultat) << U8(Texte(a)) << " + " << U8(Texte(b));
  }
}

} // namespace

}  // namespace AdressesIpTest
