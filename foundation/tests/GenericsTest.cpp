#include "foundation/GenericsEnsemble.h"
#include "foundation/GenericsListe.h"

#include <gtest/gtest.h>

#include <climits>
#include <random>
#include <set>

using namespace Quorlin;

namespace GenericsTest {

namespace {

template <class T> std::vector<T> Contenu(const TBaseListeEnsemble<T>& A) { return A.VersTableau(); }

TypeListe<int32_t> ListeDe(std::initializer_list<int32_t> AValeurs) {
  TypeListe<int32_t> l;
  for (int32_t v : AValeurs) l.Ajouter(v);
  return l;
}

} // namespace

TEST(TypeListe, IndicesNegatifsComptentDepuisLaFin) {
  TypeListe<int32_t> l = ListeDe({10, 20, 30, 40, 50});
  struct Cas { int32_t indice; int32_t attendu; };  // attendu 0: range error
  for (Cas c : {Cas{-1, 50}, Cas{-5, 10}, Cas{0, 10}, Cas{4, 50}, Cas{-6, 0}, Cas{-7, 0}, Cas{5, 0}}) {
    if (c.attendu)
      EXPECT_EQ(l.GetElement(c.indice), c.attendu) << c.indice;
    else
      EXPECT_THROW(l.GetElement(c.indice), ERangeError) << c.indice;
  }
  TypeListe<int32_t> vide;
  EXPECT_THROW(vide.GetElement(0), ERangeError);
  EXPECT_THROW(vide.GetElement(-1), ERangeError);
}

TEST(TypeListe, SaitSiElleEstTriee) {
  TypeListe<int32_t> l = ListeDe({1, 2, 2, 3});
  EXPECT_FALSE(l.NonTrie());
  l.Ajouter(3);
  EXPECT_FALSE(l.NonTrie());
  l.Ajouter(1);
  EXPECT_TRUE(l.NonTrie());
  l.Vider();
  EXPECT_FALSE(l.NonTrie());

  // Copies of the array are not assumed sorted; a sort with the class order
  // makes the list count as sorted again.
  l.AffecterTableau(std::vector<int32_t>{1, 2, 3});
  EXPECT_TRUE(l.NonTrie());
  l.Trier();
  EXPECT_FALSE(l.NonTrie());
  l.Trier([](const int32_t& a, const int32_t& b) { return b - a; });
  EXPECT_EQ(Contenu(l), (std::vector<int32_t>{3, 2, 1}));
  EXPECT_TRUE(l.NonTrie());
  l.Trier();
  EXPECT_EQ(Contenu(l), (std::vector<int32_t>{1, 2, 3}));
}

TEST(TypeListe, IndiceDeTrouveLePremierEgalTrieeOuNon) {
  // Sorted and long enough for the binary search, with runs of equal values.
  TypeListe<int32_t> triee = ListeDe({1, 2, 2, 2, 3, 5, 5, 8, 9, 9, 9, 12});
  ASSERT_FALSE(triee.NonTrie());
  struct Cas { int32_t valeur; int32_t indice; };
  for (Cas c : {Cas{1, 0}, Cas{2, 1}, Cas{5, 5}, Cas{9, 8}, Cas{12, 11}, Cas{0, -13}, Cas{4, -13}, Cas{13, -13}})
    EXPECT_EQ(triee.IndiceDe(c.valeur), c.indice) << c.valeur;
  EXPECT_EQ(triee.DernierIndiceDe(9), 10);
  EXPECT_EQ(triee.DernierIndiceDe(4), -13);

  // Out of order: the search must not be binary, whatever the size.
  TypeListe<int32_t> desordre = ListeDe({9, 7, 5, 3, 1, 8, 6, 4, 2, 0, 5});
  ASSERT_TRUE(desordre.NonTrie());
  for (int32_t v = 0; v <= 9; ++v) EXPECT_TRUE(desordre.Contient(v)) << v;
  EXPECT_EQ(desordre.IndiceDe(5), 2);
  EXPECT_EQ(desordre.DernierIndiceDe(5), 10);
  EXPECT_FALSE(desordre.Contient(10));
}

TEST(TypeListe, Suppressions) {
  TypeListe<int32_t> l = ListeDe({4, 1, 4, 2, 4, 3});
  EXPECT_EQ(l.Supprimer(4), 0);
  EXPECT_EQ(l.Supprimer(4, true), 3);
  EXPECT_EQ(Contenu(l), (std::vector<int32_t>{1, 4, 2, 3}));
  EXPECT_LT(l.Supprimer(7), 0);

  // Removing every 4 leaves 1, 2, 3: sorted again.
  l.Ajouter(4);
  ASSERT_TRUE(l.NonTrie());
  EXPECT_EQ(l.SupprimerTous(4), 2);
  EXPECT_EQ(Contenu(l), (std::vector<int32_t>{1, 2, 3}));
  EXPECT_FALSE(l.NonTrie());
  EXPECT_EQ(l.SupprimerTous(4), 0);

  EXPECT_EQ(l.Extraire(-1), 3);
  EXPECT_EQ(l.Extraire(0), 1);
  EXPECT_EQ(Contenu(l), (std::vector<int32_t>{2}));
  EXPECT_THROW(l.Extraire(1), ERangeError);
}

TEST(TypeListe, SupprimerPlageRefuseUnePlageHorsDeLaListe) {
  struct Cas { int32_t indice, nombre; std::vector<int32_t> reste; int erreur; };  // 1 range, 2 argument
  const std::vector<Cas> cas = {
      {1, 2, {0, 3, 4}, 0},
      {0, 5, {}, 0},
      {4, 1, {0, 1, 2, 3}, 0},
      {0, 0, {}, 2},
      {2, -1, {}, 2},
      {-1, 1, {}, 1},
      {5, 1, {}, 1},
      {3, 3, {}, 1},
      {1, INT32_MAX, {}, 1},
  };
  for (const Cas& c : cas) {
    TypeListe<int32_t> l = ListeDe({0, 1, 2, 3, 4});
    TypeListe<int32_t> copie = l;
    switch (c.erreur) {
      case 0:
        l.SupprimerPlage(c.indice, c.nombre);
        EXPECT_EQ(Contenu(l), c.reste) << c.indice << "," << c.nombre;
        break;
      case 1:
        EXPECT_THROW(l.SupprimerPlage(c.indice, c.nombre), ERangeError) << c.indice << "," << c.nombre;
        break;
      default:
        try {
          l.SupprimerPlage(c.indice, c.nombre);
          ADD_FAILURE() << c.indice << "," << c.nombre;
        } catch (const EArgumentException& e) {
          EXPECT_EQ(e.Message(), u"Argument non valide");
        }
    }
    if (c.erreur) {
      EXPECT_EQ(Contenu(l), (std::vector<int32_t>{0, 1, 2, 3, 4}));
    }
    EXPECT_EQ(Contenu(copie), (std::vector<int32_t>{0, 1, 2, 3, 4}));
  }
}

TEST(TypeListe, CopiesIndependantes) {
  TypeListe<String> original;
  original.AjouterTableau({u"a", u"b", u"c"});
  TypeListe<String>::TIterateurFwd avant = original.GetIterateurFwd();

  // Every kind of write on the copy leaves the original alone, and the other
  // way round.
  using Ecriture = void (*)(TypeListe<String>&);
  const Ecriture ecritures[] = {
      [](TypeListe<String>& l) { l.Ajouter(u"d"); },
      [](TypeListe<String>& l) { l.AjouterTableau({u"x", u"y"}); },
      [](TypeListe<String>& l) { l.Supprimer(u"b"); },
      [](TypeListe<String>& l) { l.SupprimerTous(u"a"); },
      [](TypeListe<String>& l) { l.Extraire(0); },
      [](TypeListe<String>& l) { l.SupprimerPlage(0, 2); },
      [](TypeListe<String>& l) { l.Trier([](const String& a, const String& b) { return b.compare(a); }); },
      [](TypeListe<String>& l) { l.Vider(); l.Ajouter(u"z"); },
      [](TypeListe<String>& l) { l.Compacter(); l.Ajouter(u"z"); },
  };
  const std::vector<String> abc{u"a", u"b", u"c"};
  for (Ecriture e : ecritures) {
    TypeListe<String> copie = original;
    e(copie);
    EXPECT_EQ(Contenu(original), abc);
    TypeListe<String> autre = original;
    e(original);
    EXPECT_EQ(Contenu(autre), abc);
    original = autre;
  }

  std::vector<String> vus;
  while (avant.EstValide()) vus.push_back(avant.Suivant());
  EXPECT_EQ(vus, abc);
}

TEST(TypeListe, ValeursPriseDansLaListeElleMeme) {
  TypeListe<String> l;
  l.AjouterTableau({u"un", u"deux", u"trois", u"quatre", u"cinq", u"six", u"sept", u"huit"});
  l.Ajouter(l[0]);  // the array is full: it grows while the value is read
  EXPECT_EQ(l[-1], u"un");
  l.AjouterListe(l);
  EXPECT_EQ(l.Nombre(), 18);
  EXPECT_EQ(l[9], u"un");
  EXPECT_EQ(l[17], u"un");
  EXPECT_EQ(l.SupprimerTous(l[0]), 4);
  EXPECT_EQ(l.Nombre(), 14);
}

TEST(TypeListe, TableauPartageSansCopie) {
  TypeListe<int32_t> l = ListeDe({1, 2, 3, 4});
  l.Extraire(-1);
  const std::vector<int32_t>& t = l.Tableau();
  EXPECT_EQ(t, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(&l.Tableau(), &t);
  EXPECT_EQ(l.VersTableau(), t);

  TypeListe<int32_t> deplacee = std::move(l);
  EXPECT_EQ(l.Nombre(), 0);  // NOLINT: a moved-from list is empty and usable
  l.Ajouter(7);
  EXPECT_EQ(Contenu(l), (std::vector<int32_t>{7}));
  EXPECT_EQ(Contenu(deplacee), (std::vector<int32_t>{1, 2, 3}));
}

TEST(TypeEnsemble, AjouterGardeLOrdreSansDoublon) {
  TypeEnsemble<int32_t> e;
  for (int32_t v : {5, 1, 9, 5, 3, 9, 7, 1}) e.Ajouter(v);
  EXPECT_EQ(Contenu(e), (std::vector<int32_t>{1, 3, 5, 7, 9}));
  EXPECT_FALSE(e.Ajouter(3));
  EXPECT_EQ(e.Nombre(), 5);
  EXPECT_TRUE(e.Ajouter(4));
  EXPECT_TRUE(e.Ajouter(10));
  EXPECT_EQ(Contenu(e), (std::vector<int32_t>{1, 3, 4, 5, 7, 9, 10}));

  int32_t position = -1;
  EXPECT_FALSE(e.Rechercher(6, position));
  EXPECT_EQ(position, 4);
  EXPECT_TRUE(e.Rechercher(9, position, 2));
  EXPECT_EQ(position, 5);
  EXPECT_THROW(e.Rechercher(9, position, 8), ERangeError);

  EXPECT_TRUE(e.Retirer(4));
  EXPECT_FALSE(e.Retirer(4));
  EXPECT_EQ(e.Extraire(-1), 10);
  e.SupprimerA(0);
  EXPECT_THROW(e.SupprimerA(4), ERangeError);
  EXPECT_THROW(e.SupprimerA(-1), ERangeError);
  EXPECT_EQ(Contenu(e), (std::vector<int32_t>{3, 5, 7, 9}));
  EXPECT_TRUE(e.ContientUnDe({2, 7}));
  EXPECT_FALSE(e.ContientUnDe({2, 4}));
}

TEST(TypeEnsemble, AffecterParInsertionOuParTriDonneLeMemeEnsemble) {
  std::mt19937 alea(42);
  for (size_t n : {size_t(0), size_t(1), size_t(59), size_t(60), size_t(200)}) {
    std::vector<uint32_t> valeurs(n);
    for (auto& v : valeurs) v = alea() % 50;  // many duplicates
    std::set<uint32_t> attendu(valeurs.begin(), valeurs.end());
    TypeEnsemble<uint32_t> e;
    e.Affecter(valeurs);
    EXPECT_EQ(Contenu(e), std::vector<uint32_t>(attendu.begin(), attendu.end())) << n;
  }

  // Managed elements switch at a much larger count.
  std::vector<String> chaines;
  for (int i = 0; i < 3100; ++i) chaines.push_back(u"k" + IntToStr(i % 1000));
  TypeEnsemble<String> e;
  e.Affecter(chaines);
  EXPECT_EQ(e.Nombre(), 1000);
  for (int32_t i = 1; i < e.Nombre(); ++i) EXPECT_LT(ComparerChainesLocale(e[i - 1], e[i]), 0);

  TypeEnsemble<String> bab;
  bab.Affecter({u"b", u"a", u"b"});
  EXPECT_EQ(Contenu(bab), (std::vector<String>{u"a", u"b"}));
}

TEST(TypeEnsemble, UnionEtAjoutDEnsemble) {
  TypeEnsemble<int32_t> a{1, 3}, b{2, 3}, u;
  u.Union(a, b);
  EXPECT_EQ(Contenu(u), (std::vector<int32_t>{1, 2, 3}));

  TypeEnsemble<int32_t> c{1, 3};
  EXPECT_EQ(c.AjouterEnsemble(TypeEnsemble<int32_t>{3, 4}), 1);
  EXPECT_EQ(Contenu(c), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(c.AjouterEnsemble(TypeEnsemble<int32_t>{7, 8}), 2);  // all beyond the end
  EXPECT_EQ(c.AjouterEnsemble(c), 0);
  EXPECT_EQ(c.AjouterEnsemble(TypeEnsemble<int32_t>{}), 0);
  EXPECT_EQ(Contenu(c), (std::vector<int32_t>{1, 3, 4, 7, 8}));

  c.Union(c, TypeEnsemble<int32_t>{0, 5});
  EXPECT_EQ(Contenu(c), (std::vector<int32_t>{0, 1, 3, 4, 5, 7, 8}));
  c.AjouterTableau({9, 2, 2});
  EXPECT_EQ(Contenu(c), (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 7, 8, 9}));

  // An empty receiver shares the other set; writing to either keeps them apart.
  TypeEnsemble<int32_t> vide;
  EXPECT_EQ(vide.AjouterEnsemble(a), 2);
  vide.Ajouter(0);
  a.Ajouter(9);
  EXPECT_EQ(Contenu(vide), (std::vector<int32_t>{0, 1, 3}));
  EXPECT_EQ(Contenu(a), (std::vector<int32_t>{1, 3, 9}));
}

TEST(TypeEnsemble, CopiesIndependantes) {
  TypeEnsemble<String> original{u"b", u"d"};
  TypeEnsemble<String>::TIterateurFwd avant = original.GetIterateurFwd();
  using Ecriture = void (*)(TypeEnsemble<String>&);
  const Ecriture ecritures[] = {
      [](TypeEnsemble<String>& e) { e.Ajouter(u"c"); },
      [](TypeEnsemble<String>& e) { e.Ajouter(u"e"); },
      [](TypeEnsemble<String>& e) { e.Retirer(u"b"); },
      [](TypeEnsemble<String>& e) { e.Extraire(-1); },
      [](TypeEnsemble<String>& e) { e.SupprimerA(0); },
      [](TypeEnsemble<String>& e) { e.AjouterEnsemble(TypeEnsemble<String>{u"a"}); },
      [](TypeEnsemble<String>& e) { e.Vider(); e.Ajouter(u"z"); },
  };
  const std::vector<String> bd{u"b", u"d"};
  for (Ecriture ecrire : ecritures) {
    TypeEnsemble<String> copie = original;
    ecrire(copie);
    EXPECT_NE(Contenu(copie), bd);
    EXPECT_EQ(Contenu(original), bd);
    TypeEnsemble<String> autre = original;
    ecrire(original);
    EXPECT_EQ(Contenu(autre), bd);
    original = autre;
  }
  std::vector<String> vus;
  while (avant.EstValide()) vus.push_back(avant.Suivant());
  EXPECT_EQ(vus, bd);
}

TEST(TypeEnsemble, ChainesRangeesSelonLaLangue) {
  // Code-unit order would put "é" after "f", whatever the user's language.
  TypeEnsemble<String> e{u"f", u"é", u"e", u"b"};
  EXPECT_EQ(Contenu(e), (std::vector<String>{u"b", u"e", u"é", u"f"}));
  // Case still matters.
  EXPECT_TRUE(e.Ajouter(u"B"));
  EXPECT_TRUE(e.Contient(u"B"));
  EXPECT_FALSE(e.Contient(u"E"));
  EXPECT_EQ(e.Nombre(), 5);
}

namespace {
struct TypeCle {
  int32_t Valeur;
  bool operator<(const TypeCle& A) const { return Valeur < A.Valeur; }
};
int32_t ComparerDecroissant(const TypeCle& A, const TypeCle& B) { return B.Valeur - A.Valeur; }
} // namespace

TEST(TypeEnsemble, ComparateurDeClasseAffecteUneSeuleFois) {
  TypeEnsemble<TypeCle>::DefinirComparateur(&ComparerDecroissant);
  try {
    TypeEnsemble<TypeCle>::DefinirComparateur(&ComparerDecroissant);
    ADD_FAILURE();
  } catch (const ENotSupportedException& e) {
    EXPECT_EQ(e.Message(), u"Réaffectation double non autorisée");
  }
  TypeEnsemble<TypeCle> e{{1}, {3}, {2}};
  EXPECT_EQ(e[0].Valeur, 3);
  EXPECT_EQ(e[2].Valeur, 1);
  // The list of the same type keeps its own comparer.
  TypeListe<TypeCle> l;
  l.AjouterTableau({{3}, {1}});
  EXPECT_TRUE(l.NonTrie());
}

}  // namespace GenericsTest
