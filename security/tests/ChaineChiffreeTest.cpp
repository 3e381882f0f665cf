#include "security/ChaineChiffree.h"

#include "security/tests/OutilsCrypto.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace ChaineChiffreeTest {

namespace {

TRef<IChiffreur> ChiffreurA() { return CreerChiffreurAesDepuisMotDePasse(u"clé de la base A"); }
TRef<IChiffreur> ChiffreurB() { return CreerChiffreurAesDepuisMotDePasse(u"clé de la base B"); }

// Counts its decryptions and may refuse them all.
class TChiffreurCompteur : public TChiffreur {
public:
  explicit TChiffreurCompteur(TRef<IChiffreur> AInterne, bool APeutDechiffrer = true)
      : FInterne(std::move(AInterne)), FPeutDechiffrer(APeutDechiffrer) {}
  TBytes ChiffrerTampon(const void* ATampon, int32_t ALongueur) override {
    return FInterne->ChiffrerTampon(ATampon, ALongueur);
  }
  bool PeutDechiffrer() override { return FPeutDechiffrer; }
  bool TenterDechiffrerTampon(const void* ATampon, int32_t ALongueur, TBytes& AResultat) override {
    ++Dechiffrements;
    return FPeutDechiffrer && FInterne->TenterDechiffrerTampon(ATampon, ALongueur, AResultat);
  }
  int Dechiffrements = 0;

private:
  TRef<IChiffreur> FInterne;
  bool FPeutDechiffrer;
};

template <class E, class F> String MessageDe(F AFonction) {
  try {
    AFonction();
  } catch (const E& e) {
    return e.Message();
  }
  return u"(rien)";
}

} // namespace

TEST(ChaineChiffree, FormeStockeeEtRelecture) {
  TRef<IChiffreur> c = ChiffreurA();
  struct TCas {
    String Texte;
    String Relu;
  };
  const TCas cas[] = {
      {u"prenom.nom@exemple.fr", u"prenom.nom@exemple.fr"},
      {u"  Émile Zoé ", u"Émile Zoé"},  // trimmed when written
      {u"ligne\r\n", u"ligne"},
      {u"   ", u""},
      {u"", u""},
  };
  for (const auto& k : cas) {
    SCOPED_TRACE(U8(k.Texte));
    TBytes stocke = ChiffrerChaine(k.Texte, c.Get());
    EXPECT_EQ(DechiffrerChaine(stocke, c.Get()), k.Relu);
    if (k.Relu.empty()) {
      EXPECT_TRUE(stocke.empty());
      EXPECT_TRUE(TypeChaineChiffree::CreateValChiffree(stocke).IsEmpty());
      continue;
    }
    // Whole AES blocks; the clear form is 4 bytes of salt then the UTF-8 text.
    EXPECT_EQ(stocke.size() % 16, 0u);
    TBytes clair = c->Dechiffrer(stocke);
    std::string utf8 = U8(k.Relu);
    EXPECT_EQ(TBytes(clair.begin() + 4, clair.end()), TBytes(utf8.begin(), utf8.end()));
  }
}

TEST(ChaineChiffree, DeuxEcrituresDifferentesDUnMemeTexte) {
  TRef<IChiffreur> c = ChiffreurA();
  TBytes un = ChiffrerChaine(u"secret partagé", c.Get());
  TBytes deux = ChiffrerChaine(u"secret partagé", c.Get());
  EXPECT_NE(un, deux);
  EXPECT_NE(TBytes(un.begin(), un.begin() + 16), TBytes(deux.begin(), deux.begin() + 16));
  EXPECT_TRUE(MemesChainesChiffrees(un, deux, c.Get()));
  EXPECT_EQ(DechiffrerChaine(un, c.Get()), DechiffrerChaine(deux, c.Get()));
}

TEST(ChaineChiffree, ComparaisonSansEgardALaCasse) {
  TRef<IChiffreur> c = ChiffreurA();
  auto valeur = [&](const char16_t* ATexte) { return ChiffrerChaine(ATexte, c.Get()); };
  EXPECT_EQ(ComparerChainesChiffrees(valeur(u"Dupont"), valeur(u"DUPONT"), c.Get()), 0);
  EXPECT_LT(ComparerChainesChiffrees(valeur(u"alice"), valeur(u"Bob"), c.Get()), 0);
  EXPECT_GT(ComparerChainesChiffrees(valeur(u"Bob"), valeur(u"alice"), c.Get()), 0);
  EXPECT_LT(ComparerChainesChiffrees({}, valeur(u"a"), c.Get()), 0);

  // One value, or the same bytes, compare equal without any decryption, even
  // with a cipher that could not decrypt them.
  TBytes v = valeur(u"x");
  TBytes copie = v;
  auto* refus = Nouveau<TChiffreurCompteur>(c, false);
  TRef<IChiffreur> garde(refus);
  EXPECT_EQ(ComparerChainesChiffrees(v, v, refus), 0);
  EXPECT_EQ(ComparerChainesChiffrees(v, copie, refus), 0);
  EXPECT_EQ(ComparerChainesChiffrees({}, {}, refus), 0);
  EXPECT_EQ(refus->Dechiffrements, 0);
}

TEST(ChaineChiffree, AutreCleRefusee) {
  TRef<IChiffreur> a = ChiffreurA();
  TRef<IChiffreur> b = ChiffreurB();
  auto* fournisseurA = Nouveau<TFournisseurChiffreurNormale>(a.Get());
  TRef<IFournisseurChiffreurs> ga(fournisseurA);
  auto* fournisseurB = Nouveau<TFournisseurChiffreurNormale>(b.Get());
  TRef<IFournisseurChiffreurs> gb(fournisseurB);
  // Several values: a wrong key must never pass for a text.
  for (const char16_t* texte : {u"courriel@exemple.fr", u"clé de récupération 4F2A-99", u"x"}) {
    TypeChaineChiffree v = TypeChaineChiffree::CreateAvecFournisseur(texte, fournisseurA);
    EXPECT_EQ(TypeChaineChiffree::DechiffrerAvecFournisseur(v, fournisseurA), texte);
    for (int essai = 0; essai < 50; ++essai) {
      TypeChaineChiffree w = TypeChaineChiffree::CreateAvecFournisseur(texte, fournisseurA);
      EXPECT_EQ(MessageDe<EExceptionChiffrement>([&] { TypeChaineChiffree::DechiffrerAvecFournisseur(w, fournisseurB); }),
                u"Échec de l'opération de chiffrement");
    }
  }
  // A damaged value is refused the same way.
  TBytes abime = ChiffrerChaine(u"texte", a.Get());
  abime[3] ^= 0x80;
  EXPECT_THROW(DechiffrerChaine(abime, a.Get()), EExceptionChiffrement);
}

TEST(ChaineChiffree, FournisseurEtChangementDeCle) {
  TRef<IChiffreur> a = ChiffreurA();
  TRef<IChiffreur> b = ChiffreurB();
  auto* fournisseur = Nouveau<TFournisseurChiffreurNormale>(a.Get());
  TRef<IFournisseurChiffreurs> garde(fournisseur);
  EXPECT_EQ(fournisseur->ChiffreurNormal(SelecteurChiffreurPrecedent), a);
  EXPECT_EQ(MessageDe<Exception>([&] { fournisseur->ChiffreurSensible(SelecteurChiffreurCourant); }),
            u"Appel hors de propos");
  EXPECT_THROW(TypeChaineChiffreeSensible::CreateAvecFournisseur(u"x", fournisseur), Exception);

  TypeChaineChiffree v = TypeChaineChiffree::CreateAvecFournisseur(u"Adresse@Exemple.fr", fournisseur);
  TypeChaineChiffree w = TypeChaineChiffree::CreateAvecFournisseur(u"adresse@exemple.FR", fournisseur);
  EXPECT_TRUE(TypeChaineChiffree::MemeValeurAvecFournisseur(v, w, fournisseur));

  TypeChaineChiffree nouvelle = v.ModifierChiffrement(a.Get(), b.Get());
  EXPECT_EQ(DechiffrerChaine(nouvelle.FValeurChiffree, b.Get()), u"Adresse@Exemple.fr");
  EXPECT_THROW(DechiffrerChaine(nouvelle.FValeurChiffree, a.Get()), EExceptionChiffrement);
  EXPECT_TRUE(TypeChaineChiffree{}.ModifierChiffrement(a.Get(), b.Get()).IsEmpty());
}

TEST(ChaineChiffree, ComparateurDeCle) {
  class TComparateurA : public TComparateurChaineChiffree_ {
  protected:
    TRef<IChiffreur> GetChiffreur() override { return ChiffreurA(); }
  };
  TRef<IChiffreur> a = ChiffreurA();
  auto* comparateur = Nouveau<TComparateurA>();
  TRef<IComparateurNonType> i = Supports<IComparateurNonType>(comparateur);
  ASSERT_TRUE(i);
  TypeChaineChiffree x = TypeChaineChiffree::CreateValChiffree(ChiffrerChaine(u"Martin", a.Get()));
  TypeChaineChiffree y = TypeChaineChiffree::CreateValChiffree(ChiffrerChaine(u"martin", a.Get()));
  TypeChaineChiffree z = TypeChaineChiffree::CreateValChiffree(ChiffrerChaine(u"Nadia", a.Get()));
  EXPECT_EQ(i->Comparer(&x.FValeurChiffree, &y.FValeurChiffree), 0);
  EXPECT_LT(i->Comparer(&x.FValeurChiffree, &z.FValeurChiffree), 0);
}

}  // namespace ChaineChiffreeTest
