/*
 * Exercises a tree of typed properties addressed by dotted paths: storing, reading, replacing,
 * removing, enumerating and comparing values. Errors are checked by their exact message or
 * exception class, and much of the work is in proving that a failed or partial operation leaves
 * the tree as expected. Two helpers serve the tests, one flattening a tree into its list of paths
 * and the other turning an exception into text.
 */
#include "foundation/SauvegardeurProprietes.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace SauvegardeurProprietesTest {

namespace {
using T = TypeTypeProp;

// MoveNext must come before the first Current. PathProp is the full path from the root of the
// tree, not the last name alone.
std::vector<String> Chemins(TProprietes& AProps) {
  std::vector<String> r;
  auto e = AProps.GetEnumerator();
  while (e->MoveNext()) r.push_back(e->Current().PathProp);
  return r;
}

// Returns "(rien)" when nothing is thrown, so a missing error shows up as a text mismatch. Only
// exceptions derived from Exception are caught.
template <class E> String Message(E&& AAction) {
  try {
    AAction();
  } catch (const Exception& e) {
    return e.Message();
  }
  return u"(rien)";
}
} // namespace

TEST(Proprietes, CheminsEtSousArbres) {
  TProprietes p;
  // The missing levels "a" and "a.b" are created on the way.
  p.Ajouter(u"a.b.c", TypeValeurProp(int32_t(7)));
  EXPECT_EQ(p.NbProprietes(), 1);
  EXPECT_EQ(Chemins(p), std::vector<String>{u"a.b.c"});
  EXPECT_EQ(p.Get(u"A.B.C", 0), 7);  // names ignore letter case
  // "b." is "b": a sub-tree, not an integer.
  EXPECT_EQ(Message([&] { p.Get(u"a.b.", 0); }), u"Type mismatch : 0 attendu 6 trouvé");
  p.Ajouter(u"x.", TypeValeurProp(true));
  EXPECT_TRUE(p.Get(u"x", false));

  // A leading separator is refused, whereas a trailing one, as in "x.", is ignored.
  EXPECT_EQ(Message([&] { p.Get(u".a", 0); }), u"Séparateur \".\" mal placé dans \".a\"");
  // "x" holds a boolean, type 5, so no path can go below it. Reading and storing there throw, but
  // the existence test simply answers false.
  EXPECT_EQ(Message([&] { p.Get(u"x.y", 0); }),
            u"Path invalide : sous-propriété de type 5 et non 6 (tvProprietes)");
  EXPECT_FALSE(p.ProprieteExiste(u"x.y"));
  EXPECT_EQ(Message([&] { p.Ajouter(u"x.y", TypeValeurProp(int32_t(1))); }),
            u"Path invalide : sous-propriete de type 5 et non 6 (tvProprietes)");
  EXPECT_EQ(Message([&] { p.GetAvecException(u"a.z"); }), u"Propriété non trouvée : a.z");
  // The type of the second argument sets the type asked for: a text asks for type 4, and the
  // stored integer is type 0.
  EXPECT_EQ(Message([&] { p.Get(u"a.b.c", u"texte"); }), u"Type mismatch : 4 attendu 0 trouvé");

  // A failed store leaves no empty level behind.
  EXPECT_THROW(p.Ajouter(u"n..m", TypeValeurProp(int32_t(1))), EExceptionProprietePathInvalide);
  EXPECT_FALSE(p.ProprieteExiste(u"n"));
}

TEST(Proprietes, RemplacementEtDoublons) {
  TProprietes p;
  p.Ajouter(u"Largeur", TypeValeurProp(int32_t(1)));
  // Ajouter refuses a name that exists in another letter case and keeps the old value. Affecter
  // replaces the value instead, without adding an entry.
  EXPECT_THROW(p.Ajouter(u"largeur", TypeValeurProp(int32_t(2))), EListError);
  EXPECT_EQ(p.Get(u"LARGEUR", 0), 1);
  p.Affecter(u"largeur", TypeValeurProp(int32_t(3)));
  EXPECT_EQ(p.Get(u"Largeur", 0), 3);
  EXPECT_EQ(p.NbProprietes(), 1);

  String nom;
  TypeValeurProp v;
  // Numbers start at 0, so with one property the index 1 is already out of range.
  EXPECT_EQ(Message([&] { p.GetPropNumero(1, nom, v); }), u"Index propriété hors limites (1)");
}

TEST(Proprietes, Liaisons) {
  TProprietes p;
  int32_t i = 5;
  // Too large for int32_t, as is the magnitude of the int64_t below, so a passage through a
  // narrower type would be noticed.
  uint32_t c = 4000000000u;
  int64_t g = -(int64_t(1) << 40);
  double d = 2.5;
  String s = u"été";
  bool b = true;
  TDateTime t = 45000.25;
  uint8_t e = 3;
  TypeByteSet ens{};
  ens[1] = 0x81;
  // With sEcrire the variable's value goes into the tree; with sLire, further down, the tree's
  // value goes into the variable.
  p.Lier(u"i", i, TypeSensLiaison::sEcrire);
  p.Lier(u"g.c", c, TypeSensLiaison::sEcrire);
  p.Lier(u"g.g", g, TypeSensLiaison::sEcrire);
  p.Lier(u"d", d, TypeSensLiaison::sEcrire);
  p.Lier(u"s", s, TypeSensLiaison::sEcrire);
  p.Lier(u"b", b, TypeSensLiaison::sEcrire);
  p.LierDateTime(u"t", t, TypeSensLiaison::sEcrire);
  p.LierEnum(u"e", e, TypeSensLiaison::sEcrire);
  p.LierSet(u"ens", ens.data(), 32, TypeSensLiaison::sEcrire);
  // An enumeration is stored as a plain integer.
  EXPECT_EQ(p.GetAvecException(u"e").TypeProp, T::tvInteger);

  // The targets start with values different from the sources, so the comparison below can only
  // succeed if the reads really filled them.
  int32_t i2 = 0; uint32_t c2 = 0; int64_t g2 = 0; double d2 = 0; String s2; bool b2 = false;
  TDateTime t2 = 0; uint8_t e2 = 0; TypeByteSet ens2{};
  p.Lier(u"i", i2, TypeSensLiaison::sLire);
  p.Lier(u"g.c", c2, TypeSensLiaison::sLire);
  p.Lier(u"g.g", g2, TypeSensLiaison::sLire);
  p.Lier(u"d", d2, TypeSensLiaison::sLire);
  p.Lier(u"s", s2, TypeSensLiaison::sLire);
  p.Lier(u"b", b2, TypeSensLiaison::sLire);
  p.LierDateTime(u"t", t2, TypeSensLiaison::sLire);
  p.LierEnum(u"e", e2, TypeSensLiaison::sLire);
  p.LierSet(u"ens", ens2.data(), 32, TypeSensLiaison::sLire);
  EXPECT_EQ(std::tie(i2, c2, g2, d2, s2, b2, t2, e2, ens2), std::tie(i, c, g, d, s, b, t, e, ens));

  int32_t absent = 9;
  // Reading an absent property leaves the variable as it was, so its prior value acts as the
  // default.
  p.Lier(u"absent", absent, TypeSensLiaison::sLire);
  EXPECT_EQ(absent, 9);
  EXPECT_THROW(p.Lier(u"d", absent, TypeSensLiaison::sLire), EExceptionProprieteTypeMismatch);
  // Writing through a link adds and does not replace, so a name already present is refused.
  EXPECT_THROW(p.Lier(u"i", i, TypeSensLiaison::sEcrire), EListError);
}

TEST(Proprietes, SuppressionDesNiveauxVides) {
  // With true, removing the last leaf also removes the levels it empties, here "a.b" and then "a".
  // With false they stay as empty sub-trees.
  for (bool vides : {true, false}) {
    TProprietes p;
    p.Ajouter(u"a.b.c", TypeValeurProp(int32_t(1)));
    EXPECT_TRUE(p.Supprimer(u"a.b.c", vides));
    EXPECT_EQ(p.ProprieteExiste(u"a"), !vides);
    EXPECT_EQ(p.ProprieteExiste(u"a.b"), !vides);
    EXPECT_FALSE(p.Supprimer(u"a.b.c", vides));
  }
  TProprietes p;
  p.Ajouter(u"a", TypeValeurProp(int32_t(1)));
  // "a" is an integer, so "a.b" cannot exist: the result is false, not an exception.
  EXPECT_FALSE(p.Supprimer(u"a.b", true));
}

TEST(Proprietes, EnumerationEnProfondeurDansLOrdreDesNoms) {
  TProprietes p;
  for (const char16_t* c : {u"z", u"b.y", u"b.vide.", u"A", u"b.x.k"})
    p.Ajouter(c, TypeValeurProp(int32_t(0)));
  p.Supprimer(u"b.vide", false);
  p.Ajouter(u"b.vide.w", TypeValeurProp(int32_t(0)));
  p.Supprimer(u"b.vide.w", false);  // an empty sub-tree yields nothing
  // Names are sorted within each level and a sub-tree is walked in full before its next sibling,
  // so "b.x.k" comes before "b.y".
  EXPECT_EQ(Chemins(p), (std::vector<String>{u"A", u"b.x.k", u"b.y", u"z"}));
}

TEST(Proprietes, EgaliteDesValeurs) {
  // Doubles are compared with a tolerance that grows with their size: a gap of 1e-13 is ignored
  // near 1 and 1e-9 is not, yet a gap of 1e7 is ignored near 1e20.
  EXPECT_EQ(TypeValeurProp(1.0), TypeValeurProp(1.0 + 1e-13));
  EXPECT_NE(TypeValeurProp(1.0), TypeValeurProp(1.0 + 1e-9));
  EXPECT_EQ(TypeValeurProp(1e20), TypeValeurProp(1e20 + 1e7));
  // The type is part of the value, so 1 signed differs from 1 unsigned. Text values respect letter
  // case, unlike property names.
  EXPECT_NE(TypeValeurProp(int32_t(1)), TypeValeurProp(uint32_t(1)));
  EXPECT_EQ(TypeValeurProp(u"Abc"), TypeValeurProp(u"Abc"));
  EXPECT_NE(TypeValeurProp(u"Abc"), TypeValeurProp(u"abc"));

  TProprietes p;
  const uint8_t octets[] = {1, 2, 3};
  p.AjouterBlob(u"b1", octets, 3);
  p.AjouterBlob(u"b2", octets, 3);
  p.SetValeur(u"b3", TValeurProp::CreateBlobVide(), false);
  // The blobs were stored separately from the same bytes, so equality rests on their content.
  EXPECT_EQ(p.GetAvecException(u"b1"), p.GetAvecException(u"b2"));
  EXPECT_NE(p.GetAvecException(u"b1"), p.GetAvecException(u"b3"));
  EXPECT_EQ(p.GetBlob(u"b1"), (TBytes{1, 2, 3}));
  EXPECT_TRUE(p.GetBlob(u"b3").empty());
}

TEST(Proprietes, CopieDUneVueDeSousArbre) {
  TProprietes p;
  p.Ajouter(u"a.b", TypeValeurProp(int32_t(1)));
  // Storing a view of a live sub-tree copies it: each tree owns its own.
  p.Ajouter(u"copie", p.GetAvecException(u"a"));
  // If the copy shared its sub-tree with "a", "copie.b" would now read 2.
  p.Affecter(u"a.b", TypeValeurProp(int32_t(2)));
  EXPECT_EQ(p.Get(u"copie.b", 0), 1);
  EXPECT_EQ(p.Get(u"a.b", 0), 2);
}

}  // namespace SauvegardeurProprietesTest
