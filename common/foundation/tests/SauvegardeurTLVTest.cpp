#include "common/foundation/SauvegardeurTLV.h"

#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace SauvegardeurTLVTest {

namespace {

TBytes Ecrire(TProprietes* AProps) {
  TBytesStream f;
  TSauvegardeurTLV::EcrireTLV(AProps, &f);
  return f.Bytes();
}

TBytes Octets(std::initializer_list<int> A) {
  TBytes r;
  for (int o : A) r.push_back(static_cast<uint8_t>(o));
  return r;
}

TBytes operator+(TBytes A, const TBytes& B) {
  A.insert(A.end(), B.begin(), B.end());
  return A;
}

const TBytes KEntete = Octets({'T', 'L', 'V', 't', 'l', 'v'});
TBytes Int32(int32_t v) { return Octets({v & 0xFF, (v >> 8) & 0xFF, (v >> 16) & 0xFF, (v >> 24) & 0xFF}); }

} // namespace

TEST(SauvegardeurTLV, OctetsExacts) {
  TProprietes vide;
  EXPECT_EQ(Ecrire(&vide), KEntete + Int32(0));

  TProprietes un;
  un.Ajouter(u"a", TypeValeurProp(int32_t(-2)));
  TBytes attendu = KEntete + Int32(1) + Int32(1) + Octets({'a', 0}) + Int32(4) + Int32(-2);
  EXPECT_EQ(Ecrire(&un), attendu);
  EXPECT_EQ(attendu.size(), 24u);

  // Names in order, nested node right after tag 6, UTF-8 texts.
  TProprietes p;
  p.Ajouter(u"s.t", TypeValeurProp(u"é"));
  p.Ajouter(u"B", TypeValeurProp(true));
  p.Ajouter(u"c", TypeValeurProp(int64_t(0x0102030405060708)));
  p.Ajouter(u"d", TypeValeurProp(1.0));
  p.Ajouter(u"u", TypeValeurProp(uint32_t(0xFFFFFFFE)));
  p.Ajouter(u"v", TypeValeurProp(u""));
  TBytes doubleUn = Octets({0, 0, 0, 0, 0, 0, 0xF0, 0x3F});
  attendu = KEntete + Int32(6) +
            Int32(1) + Octets({'B', 5}) + Int32(1) + Octets({1}) +
            Int32(1) + Octets({'c', 2}) + Int32(8) + Octets({8, 7, 6, 5, 4, 3, 2, 1}) +
            Int32(1) + Octets({'d', 3}) + Int32(8) + doubleUn +
            Int32(1) + Octets({'s', 6}) + KEntete + Int32(1) +
                Int32(1) + Octets({'t', 4}) + Int32(2) + Octets({0xC3, 0xA9}) +
            Int32(1) + Octets({'u', 1}) + Int32(4) + Octets({0xFE, 0xFF, 0xFF, 0xFF}) +
            Int32(1) + Octets({'v', 4}) + Int32(0);
  EXPECT_EQ(Ecrire(&p), attendu);

  TBytesStream rien;
  TSauvegardeurTLV(&rien).Ecrire(nullptr);
  EXPECT_EQ(rien.Size(), 0);
}

TEST(SauvegardeurTLV, AllerRetour) {
  TProprietes p;
  p.Ajouter(u"entier", TypeValeurProp(int32_t(-5)));
  p.Ajouter(u"groupe.cardinal", TypeValeurProp(uint32_t(7)));
  p.Ajouter(u"groupe.sous.texte", TypeValeurProp(u"Clé « ü »"));
  p.Ajouter(u"date", TypeValeurProp::DepuisDateTime(45123.5));
  p.Ajouter(u"reel", TypeValeurProp(-0.125));
  const uint8_t octets[] = {0, 255, 7};
  p.AjouterBlob(u"blob", octets, 3);
  p.SetValeur(u"blobvide", TValeurProp::CreateBlobVide(), false);
  TypeByteSet ens{};
  ens[31] = 0x80;
  p.AjouterSet(u"ens", ens.data(), 32);

  TBytesStream f;
  TSauvegardeurTLV s(&f);
  s.Ecrire(&p);
  s.Rewind();
  TProprietes lu;
  lu.Ajouter(u"ancien", TypeValeurProp(int32_t(1)));  // emptied by the read
  EXPECT_EQ(s.Lire(&lu), 0);
  EXPECT_EQ(Ecrire(&lu), f.Bytes());
  EXPECT_FALSE(lu.ProprieteExiste(u"ancien"));
  EXPECT_EQ(lu.Get(u"groupe.sous.texte", u""), u"Clé « ü »");
  EXPECT_EQ(lu.GetBlob(u"blob"), (TBytes{0, 255, 7}));
  EXPECT_EQ(lu.GetAvecException(u"date").EnDateTime(), 45123.5);
}

TEST(SauvegardeurTLV, ProprietesIgnorees) {
  // An integer of length 8 is skipped and not counted; tag 12 is skipped and
  // counted, also inside a nested node.
  TBytes flux = KEntete + Int32(4) +
                Int32(1) + Octets({'a', 0}) + Int32(8) + Octets({1, 2, 3, 4, 5, 6, 7, 8}) +
                Int32(1) + Octets({'b', 12}) + Int32(3) + Octets({9, 9, 9}) +
                Int32(1) + Octets({'n', 6}) + KEntete + Int32(1) +
                    Int32(1) + Octets({'x', 200}) + Int32(0) +
                Int32(1) + Octets({'c', 0}) + Int32(4) + Int32(42);
  TBytesStream f(flux);
  TProprietes p;
  EXPECT_EQ(TSauvegardeurTLV::LireTLV(&p, &f), 2);
  EXPECT_FALSE(p.ProprieteExiste(u"a"));
  EXPECT_FALSE(p.ProprieteExiste(u"b"));
  EXPECT_EQ(p.Get(u"c", 0), 42);
  EXPECT_TRUE(p.ProprieteExiste(u"n"));
}

TEST(SauvegardeurTLV, Corruptions) {
  struct Cas { TBytes flux; const char16_t* message; };
  const Cas cas[] = {
      {Octets({'T', 'L', 'V', 'T', 'L', 'V'}) + Int32(0), u"Header \"TLVtlv\" non respecté, trouvé $544C56544C56"},
      {KEntete + Int32(-1), u"Corruption : header indique -1 propriétés"},
      {KEntete + Int32(1) + Int32(0), u"Corruption : nom de propriété vide"},
      {KEntete + Int32(1) + Int32(1) + Octets({'a', 4}) + Int32(-3), u"Corruption : taille de propriété vide"},
  };
  for (const Cas& c : cas) {
    TBytesStream f(c.flux);
    TProprietes p;
    try {
      TSauvegardeurTLV::LireTLV(&p, &f);
      ADD_FAILURE() << U8(c.message);
    } catch (const EExceptionSauvegardeurTLV& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  // Lengths beyond the end fail as short reads, without allocating them.
  for (TBytes flux : {KEntete + Int32(1) + Int32(0x7FFFFFFF),
                      KEntete + Int32(1) + Int32(1) + Octets({'a', 8}) + Int32(0x7FFFFFF0),
                      KEntete + Int32(2) + Int32(1) + Octets({'a', 0}) + Int32(4) + Int32(1)}) {
    TBytesStream f(flux);
    TProprietes p;
    EXPECT_THROW(TSauvegardeurTLV::LireTLV(&p, &f), EReadError);
    EXPECT_LE(p.NbProprietes(), 1);  // what was read so far stays
  }
  // Equal names (case aside) in one level.
  TBytesStream f(KEntete + Int32(2) + Int32(1) + Octets({'a', 0}) + Int32(4) + Int32(1) +
                 Int32(1) + Octets({'A', 0}) + Int32(4) + Int32(2));
  TProprietes p;
  EXPECT_THROW(TSauvegardeurTLV::LireTLV(&p, &f), EListError);
  EXPECT_EQ(p.Get(u"a", 0), 1);
}

TEST(SauvegardeurTLV, NomVideRefuseALEcriture) {
  TProprietes p;
  p.Ajouter(u"", TypeValeurProp(int32_t(1)));
  TBytesStream f;
  EXPECT_THROW(TSauvegardeurTLV::EcrireTLV(&p, &f), EExceptionSauvegardeurTLV);
}

}  // namespace SauvegardeurTLVTest
