#include "common/foundation/AssociationStringCardinal.h"
#include "common/foundation/EncodageSetOf.h"
#include "common/foundation/MappingCardinalString.h"

#include <gtest/gtest.h>

#include <map>

using namespace Quorlin;

namespace ConteneursAssociatifsTest {

namespace {

class TAssociationComptee : public TAssociationStringCardinal {
public:
  using TAssociationStringCardinal::TAssociationStringCardinal;
  ~TAssociationComptee() override { Vider(); }
  std::map<uint32_t, int> Liberees;

protected:
  void LibererValeur(uint32_t AValeur) override { ++Liberees[AValeur]; }
};

TypeByteSet Ensemble(std::initializer_list<int> AMembres) {
  TypeByteSet s{};
  for (int n : AMembres) s[n >> 3] |= uint8_t(1u << (n & 7));
  return s;
}

std::vector<uint32_t> Cles(const _TEMPLATE_MAPPING& M, bool AParValeur, bool AInverse) {
  std::vector<uint32_t> r;
  auto it = M.Keys(AParValeur, AInverse);
  while (it->MoveNext()) r.push_back(it->Current());
  return r;
}

} // namespace

TEST(AssociationStringCardinal, ValeurNulleEtReutilisation) {
  TAssociationStringCardinal a(0, false);
  a.SetValeur(u"x", 0);  // absent: nothing happens
  EXPECT_EQ(a.Nombre(), 0);
  a.SetValeur(u"b", 2);
  a.SetValeur(u"a", 1);
  a.SetValeur(u"b", 3);
  EXPECT_EQ(a.Nombre(), 2);
  EXPECT_EQ(a.GetValeur(u"b"), 3u);
  EXPECT_EQ(a.GetValeur(u"B"), 0u);  // ordinal keys
  a.SetValeur(u"a", 0);
  EXPECT_EQ(a.GetValeur(u"a"), 0u);
  a.SetValeur(u"c", 4);
  EXPECT_EQ(a.GetValeur(u"c"), 4u);
  EXPECT_EQ(a.Nombre(), 2);
}

TEST(AssociationStringCardinal, ValeursPossedeesPartagees) {
  TAssociationComptee a(0, true, true, true);
  a.SetValeur(u"k1", 7);
  a.SetValeur(u"k2", 7);
  a.SetValeur(u"k3", 9);
  a.SetValeur(u"k1", 0);
  EXPECT_TRUE(a.Liberees.empty());  // k2 still holds 7
  a.SetValeur(u"k2", 0);
  EXPECT_EQ(a.Liberees, (std::map<uint32_t, int>{{7, 1}}));
  a.SetValeur(u"k3", 8);  // a replaced value is released too
  EXPECT_EQ(a.Liberees[9], 1);
  a.SetValeur(u"k4", 8);
  a.Vider();  // each distinct value once
  EXPECT_EQ(a.Liberees[8], 1);

  TAssociationComptee b(0, true, true, false);
  b.SetValeur(u"k1", 5);
  b.SetValeur(u"k2", 5);
  b.Vider();
  EXPECT_EQ(b.Liberees[5], 2);
}

TEST(AssociationStringCardinal, ClesRepetees) {
  TAssociationComptee a(0, false, false, true);
  a.SetValeur(u"k", 5);
  a.SetValeur(u"k", 3);
  EXPECT_EQ(a.Nombre(), 2);
  EXPECT_EQ(a.GetValeur(u"k"), 3u);  // the lowest of the equal keys
}

TEST(MappingCardinalString, OrdresDIteration) {
  _TEMPLATE_MAPPING m(true);
  m.SetValue(3600, u"1 heure");
  m.SetValue(180, u"3 minutes");
  m.SetValue(600, u"10 minutes");
  EXPECT_EQ(Cles(m, false, false), (std::vector<uint32_t>{180, 600, 3600}));
  EXPECT_EQ(Cles(m, false, true), (std::vector<uint32_t>{3600, 600, 180}));
  EXPECT_EQ(Cles(m, true, false), (std::vector<uint32_t>{3600, 600, 180}));  // ordinal texts
  m.SetValue(600, u"z");
  EXPECT_EQ(Cles(m, true, false), (std::vector<uint32_t>{3600, 180, 600}));
  EXPECT_EQ(m.GetValue(600), u"z");
  EXPECT_EQ(m.GetValue(1), u"");
  EXPECT_EQ(m.Count(), 3);

  // Without the reverse index the key order is used.
  _TEMPLATE_MAPPING sans(false);
  sans.SetValue(2, u"a");
  sans.SetValue(1, u"b");
  EXPECT_EQ(Cles(sans, true, false), (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(Cles(_TEMPLATE_MAPPING(), false, true).empty());
}

TEST(MappingCardinalString, CopiesEtIterateurIndependants) {
  _TEMPLATE_MAPPING m(false);
  m.SetValue(1, u"un");
  _TEMPLATE_MAPPING copie = m;
  auto it = m.Keys(false, false);
  m.SetValue(2, u"deux");
  m.SetValue(1, u"autre");
  EXPECT_EQ(copie.Count(), 1);
  EXPECT_EQ(copie.GetValue(1), u"un");
  ASSERT_TRUE(it->MoveNext());
  EXPECT_EQ(it->Current(), 1u);
  EXPECT_FALSE(it->MoveNext());  // made before the additions
  m.Clear();
  EXPECT_EQ(m.Count(), 0);
  EXPECT_EQ(copie.Count(), 1);
}

TEST(EncodageSetOf, Encodage) {
  struct Cas { TypeByteSet s; const char16_t* texte; };
  const Cas cas[] = {
      {Ensemble({1, 3, 4, 5, 9}), u"[1,3..5,9]"},
      {Ensemble({250, 251, 252, 253, 254, 255}), u"[250..255]"},
      {Ensemble({0}), u"[0]"},
      {Ensemble({}), u"[]"},
      {Ensemble({0, 1, 255}), u"[0..1,255]"},
  };
  for (const Cas& c : cas) {
    String t;
    EXPECT_TRUE(TEncodageSetOf::EncoderSetOfEnCHaine(t, c.s));
    EXPECT_EQ(t, c.texte);
    TypeByteSet relu;
    EXPECT_TRUE(TEncodageSetOf::DecoderChaineEnSetOf(t, relu));
    EXPECT_EQ(relu, c.s) << U8(t);
  }
}

TEST(EncodageSetOf, Decodage) {
  struct Cas { const char16_t* texte; bool ok; TypeByteSet s; };
  const Cas cas[] = {
      {u" [ 1 , 3..5 ] ", true, Ensemble({1, 3, 4, 5})},
      {u"[5..3]", true, Ensemble({})},
      {u"[256,-1]", true, Ensemble({0, 255})},
      {u"[ ]", true, Ensemble({})},
      {u"[a]", false, Ensemble({})},
      {u"1,2", false, Ensemble({})},
      {u"[", false, Ensemble({})},
      {u"[1,,2]", false, Ensemble({1})},
      {u"[1,2..3..4]", false, Ensemble({1})},
  };
  for (const Cas& c : cas) {
    TypeByteSet s = Ensemble({7});
    EXPECT_EQ(TEncodageSetOf::DecoderChaineEnSetOf(c.texte, s), c.ok) << U8(c.texte);
    EXPECT_EQ(s, c.s) << U8(c.texte);
  }
}

TEST(FabriqueurAdresseCollection, SplitAdresse) {
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(u"a..b"), (std::vector<String>{u"a", u"", u"b"}));
  EXPECT_EQ(TFabriqueurAdresseCollection::SplitAdresse(u"a"), (std::vector<String>{u"a"}));
  EXPECT_TRUE(TFabriqueurAdresseCollection::SplitAdresse(u"").empty());
}

}  // namespace ConteneursAssociatifsTest
