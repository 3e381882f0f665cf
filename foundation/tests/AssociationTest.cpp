#include "foundation/Association.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>

using namespace Quorlin;

namespace AssociationTest {

namespace {

std::vector<uint32_t> Clefs(TAssociationCardinalCardinal& A) {
  std::vector<uint32_t> r;
  uint32_t c;
  for (bool ok = A.PremiereClef(c); ok; ok = A.ClefSuivante(c)) r.push_back(c);
  return r;
}
std::vector<uint32_t> Valeurs(TAssociationCardinalCardinal& A) {
  std::vector<uint32_t> r;
  uint32_t v;
  for (bool ok = A.PremiereValeur(v); ok; ok = A.ValeurSuivante(v)) r.push_back(v);
  return r;
}

} // namespace

TEST(AssociationCardinalCardinal, SuitUnModeleSurDesOperationsAuHasard) {
  // Small key and value ranges so that keys come back, values repeat, slots
  // are freed and reused; 0xFFFFFFFF checks the unsigned order.
  for (bool inverse : {false, true}) {
    std::unique_ptr<TAssociationCardinalCardinal, TLibereurObjet> a(Nouveau<TAssociationCardinalCardinal>(7, inverse));
    std::map<uint32_t, uint32_t> modele;
    std::mt19937 alea(inverse ? 1 : 2);
    const uint32_t clefs[] = {0, 1, 2, 3, 5, 8, 13, 0x80000000u, 0xFFFFFFFFu};
    const uint32_t valeurs[] = {7, 7, 0, 4, 9, 0xFFFFFFFFu};  // 7 is the default: removal
    for (int i = 0; i < 2000; ++i) {
      uint32_t c = clefs[alea() % std::size(clefs)];
      uint32_t v = valeurs[alea() % std::size(valeurs)];
      a->SetValeur(c, v);
      if (v == 7) modele.erase(c);
      else modele[c] = v;

      ASSERT_EQ(a->NombreClefs(), static_cast<int32_t>(modele.size()));
      for (uint32_t k : clefs) {
        auto it = modele.find(k);
        ASSERT_EQ(a->GetValeur(k), it == modele.end() ? 7u : it->second);
        ASSERT_EQ(a->ContientClef(k), it != modele.end());
      }
      std::vector<uint32_t> clefsAttendues;
      std::set<uint32_t> valeursAttendues;
      for (auto& [k, val] : modele) {
        clefsAttendues.push_back(k);
        valeursAttendues.insert(val);
      }
      ASSERT_EQ(Clefs(*a), clefsAttendues);
      if (inverse)
        ASSERT_EQ(Valeurs(*a), std::vector<uint32_t>(valeursAttendues.begin(), valeursAttendues.end()));
      else
        ASSERT_TRUE(Valeurs(*a).empty());
    }
    a->Vider();
    EXPECT_EQ(a->NombreClefs(), 0);
    EXPECT_TRUE(Clefs(*a).empty());
    EXPECT_EQ(a->GetValeur(3), 7u);
  }
}

namespace {

int GLiberes = 0;

class TValeur : public TObjet {
  QL_CLASSE(TValeur, TObjet)
public:
  ~TValeur() override { ++GLiberes; }
};

class TCarteComptee : public TAssociationCardinalCardinal {
public:
  ~TCarteComptee() override { ++GLiberes; }
};

using TAssociationPropre = std::unique_ptr<TAssociationStringObject, TLibereurObjet>;

} // namespace

TEST(AssociationStringObject, LibereSesObjetsQuandLeDernierCoupleDisparait) {
  GLiberes = 0;
  TAssociationPropre a(Nouveau<TAssociationStringObject>(true, true));
  auto* x = new TValeur;
  auto* y = new TValeur;
  a->SetObjet(u"absent", nullptr);
  EXPECT_EQ(a->NombreClefs(), 0);
  EXPECT_EQ(a->GetObjet(u"absent"), nullptr);

  a->SetObjet(u"k1", x);
  a->SetObjet(u"k2", x);
  a->SetObjet(u"k1", x);  // same value: nothing
  a->SetObjet(u"k1", nullptr);
  EXPECT_EQ(GLiberes, 0);  // k2 still holds it
  EXPECT_FALSE(a->ContientClef(u"k1"));
  a->SetObjet(u"k2", nullptr);
  EXPECT_EQ(GLiberes, 1);

  // A replaced value goes unless another key holds it.
  x = new TValeur;
  a->SetObjet(u"k1", x);
  a->SetObjet(u"k2", x);
  a->SetObjet(u"k1", y);
  EXPECT_EQ(GLiberes, 1);
  a->SetObjet(u"k2", y);
  EXPECT_EQ(GLiberes, 2);
  EXPECT_EQ(a->GetObjet(u"k1"), y);

  // Vider frees a shared value once, and the association is usable after.
  a->Vider();
  EXPECT_EQ(GLiberes, 3);
  a->SetObjet(u"k3", new TValeur);
  a.reset();
  EXPECT_EQ(GLiberes, 4);
}

TEST(AssociationStringObject, SansIndexInverseNiPropriete) {
  GLiberes = 0;
  {
    // Owning without the reverse index: each value freed with its couple.
    TAssociationPropre a(Nouveau<TAssociationStringObject>(true, false));
    a->SetObjet(u"a", new TValeur);
    a->SetObjet(u"b", new TValeur);
    a->SetObjet(u"a", new TValeur);
    EXPECT_EQ(GLiberes, 1);
    a->SetObjet(u"b", nullptr);
    EXPECT_EQ(GLiberes, 2);
  }
  EXPECT_EQ(GLiberes, 3);

  GLiberes = 0;
  TValeur v;
  {
    TAssociationPropre a(Nouveau<TAssociationStringObject>());
    a->SetObjet(u"a", &v);
    a->SetObjet(u"a", nullptr);
    a->SetObjet(u"b", &v);
  }
  EXPECT_EQ(GLiberes, 0);
}

TEST(AssociationStringObject, ClefsOrdinalesSensiblesALaCasse) {
  TAssociationPropre a(Nouveau<TAssociationStringObject>());
  TValeur v;
  for (const char16_t* c : {u"b", u"a", u"B", u"é", u"A", u"a"}) a->SetObjet(c, &v);
  std::vector<String> clefs;
  String c;
  for (bool ok = a->PremiereClef(c); ok; ok = a->ClefSuivante(c)) clefs.push_back(c);
  EXPECT_EQ(clefs, (std::vector<String>{u"A", u"B", u"a", u"b", u"é"}));
  EXPECT_FALSE(a->ContientClef(u"e"));
}

TEST(AssociationStringObject, CartesDeNumerosPossedees) {
  // A name mapped to number maps created on first use, as keys are translated.
  GLiberes = 0;
  {
    TAssociationPropre noms(Nouveau<TAssociationStringObject>(true, false));
    for (const char16_t* nom : {u"TXiServeurDonnees", u"TXiAutre"}) {
      auto* carte = Nouveau<TCarteComptee>();
      noms->SetObjet(nom, carte);
      carte->SetValeur(1, 10);
    }
    auto* carte = static_cast<TAssociationCardinalCardinal*>(noms->GetObjet(u"TXiServeurDonnees"));
    carte->SetValeur(2, 20);
    EXPECT_EQ(carte->GetValeur(2), 20u);
    EXPECT_EQ(carte->GetValeur(3), 0u);
  }
  EXPECT_EQ(GLiberes, 2);
}

}  // namespace AssociationTest
