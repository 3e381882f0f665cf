/*
 * Checks TArrayOfString as a list, as a sorted array and as an object that travels through a
 * binary formatter. Small helpers build an array from literals, copy it out as a vector and pass
 * it through a byte buffer, so a test can state what it expects as a plain list of strings.
 * Serialisation is tested in two ways: EcrireObjet and LireObjet handle a whole object and create
 * a new array on reading, while Serialiser and Deserialiser of the class format handle the members
 * alone and fill an array that already exists. Arrays and formatters are owned by unique_ptr with
 * TLibereurObjet, boxed values by TRef.
 */
#include "serialisation/CustomArray.h"

#include "FormateurJournal.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Quorlin;

namespace CustomArrayTest {
using QuorlinTest::TFormateurJournal;

namespace {

using TTableau = std::unique_ptr<TArrayOfString, TLibereurObjet>;
using TFormateur = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;

// ATaille is a capacity, not a count: Tableau({}, 10, 5) is empty, has room for ten and grows by
// five.
TTableau Tableau(std::initializer_list<const char16_t*> AElements, int32_t ATaille = 0, int32_t AIncrement = 100) {
  TTableau t(Nouveau<TArrayOfString>(ATaille, AIncrement));
  for (const char16_t* e : AElements) t->Ajouter(e);
  return t;
}

// Walks the enumerator, where MoveNext has to come before the first Current. The strings are
// copied, so the result stays valid when the array changes.
std::vector<String> Elements(const TArrayOfString& ATableau) {
  std::vector<String> r;
  auto it = ATableau.GetEnumerator();
  while (it.MoveNext()) r.push_back(it.Current());
  return r;
}

// A sorted array: built always-sorted, then left as the test wants it.
TTableau TableauTrie(std::initializer_list<const char16_t*> AElements, bool ADoublons = true) {
  TTableau t(Nouveau<TArrayOfString>(0, 100));
  // Both settings come before the first Ajouter, so each element goes straight to its sorted place
  // and the rule on duplicates applies from the start.
  t->SetToujoursTrie(true);
  t->SetDoublonsAutorises(ADoublons);
  for (const char16_t* e : AElements) t->Ajouter(e);
  return t;
}

TBytes Ecrire(TObjetInterfacable* AObjet) {
  // Declared before the formatter, so destroyed after it. The formatter only borrows this local
  // stream: the false passed to it leaves the stream's life to this function.
  TBytesStream flux;
  TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  static_cast<IBinaryFormatter*>(f.get())->EcrireObjet(AObjet->CommeInterface(), TFSTout::ClasseFormat());
  return flux.Bytes();
}

TTableau Relire(const TBytes& AOctets) {
  TBytesStream flux(AOctets);
  TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  TObjet* o = static_cast<IBinaryFormatter*>(f.get())->LireObjet(TFSTout::ClasseFormat());
  auto* t = dynamic_cast<TArrayOfString*>(o);
  // When the cast fails nobody would own the object that was read, so it is freed here and the
  // caller gets an empty pointer.
  if (!t) LibererObjet(o);
  return TTableau(t);
}

} // namespace

TEST(ArrayOfString, LectureEtEcritureParIndice) {
  TTableau t = Tableau({u"a", u"b", u"c"});
  // An index outside the array raises nothing: reads give an empty string and writes are dropped,
  // on both sides of the range.
  EXPECT_EQ(t->GetElement(5), u"");
  EXPECT_EQ(t->GetElement(-1), u"");
  t->SetElement(5, u"x");
  t->SetElement(-1, u"x");
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"a", u"b", u"c"}));
  t->SetElement(1, u"B");
  EXPECT_EQ(t->GetElement(1), u"B");
  // The contents a, B, c happen to be in order when case is ignored, yet the flag is false: it is
  // not deduced from the contents.
  EXPECT_FALSE(t->Trie());

  // Index 3 is one past the last element and counts as null, and so does an existing element that
  // holds an empty string.
  EXPECT_TRUE(t->EstElementNul(3));
  EXPECT_FALSE(t->EstElementNul(0));
  t->SetElement(0, u"");
  EXPECT_TRUE(t->EstElementNul(0));

  t->Inserer(u"fin", 3);   // at the end is allowed
  t->Inserer(u"hors", 5);  // past it is not
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"", u"B", u"c", u"fin"}));
  // Removing outside the array does nothing; removing inside it moves the later elements down by
  // one.
  t->Supprimer(9);
  t->Supprimer(0);
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"B", u"c", u"fin"}));
}

TEST(ArrayOfString, ToujoursTrie) {
  TTableau t = TableauTrie({u"c", u"a", u"b"}, false);
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"a", u"b", u"c"}));
  // An equal element exists and duplicates are refused: not added, its place.
  EXPECT_EQ(t->Ajouter(u"b"), 1);
  EXPECT_EQ(t->GetNombreElements(), 3);
  // Case is ignored by the comparison.
  EXPECT_EQ(t->Ajouter(u"B"), 1);
  EXPECT_EQ(t->GetNombreElements(), 3);
  // The returned index is where the element landed: bb sorts after b at 1 and before c, so it
  // takes 2 and c moves to 3.
  EXPECT_EQ(t->Ajouter(u"bb"), 2);
  EXPECT_TRUE(t->Trie());

  // Positional changes are refused; a move would lose the element.
  t->Inserer(u"z", 0);
  // The refusal is silent, as for Inserer above: no exception, and the order found afterwards is
  // the one from before the three calls.
  t->SetElement(0, u"z");
  t->Deplacer(0, 2);
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"a", u"b", u"bb", u"c"}));

  TTableau d = TableauTrie({u"b", u"a", u"b"});
  // With duplicates allowed, a new element goes in front of its equals: a, b, b gives 1, the place
  // of the first b.
  EXPECT_EQ(d->Ajouter(u"b"), 1);
  EXPECT_EQ(Elements(*d), (std::vector<String>{u"a", u"b", u"b", u"b"}));
}

TEST(ArrayOfString, SuppressionDeValeurs) {
  // N limits how many matches are removed, starting from the front, and a negative N removes them
  // all. With N = 2, x, b, x, x loses the elements at 0 and 2 and leaves b, x. The value searched
  // is an upper-case X, so case is ignored here too.
  const struct { int32_t N; int32_t Supprimes; std::vector<String> Reste; } cas[] = {
      {1, 1, {u"b", u"x", u"x"}},
      {2, 2, {u"b", u"x"}},
      {-1, 3, {u"b"}},
      {0, 0, {u"x", u"b", u"x", u"x"}},
  };
  for (const auto& c : cas) {
    TTableau t = Tableau({u"x", u"b", u"x", u"x"});
    EXPECT_EQ(t->SupprimerValeur(u"X", c.N), c.Supprimes) << c.N;
    EXPECT_EQ(Elements(*t), c.Reste) << c.N;
  }
  // The value may be an element of the array itself.
  TTableau t = Tableau({u"x", u"x"});
  // Removing the first x must not disturb the value still being compared, or the second one would
  // stay and the result would be 1.
  EXPECT_EQ(t->SupprimerValeur(t->GetElement(0), -1), 2);

  TTableau a = Tableau({u"a", u"b", u"c", u"b"});
  TTableau retirer = Tableau({u"b", u"z"});
  // Every occurrence of a listed value goes, here b at 1 and at 3; z is not in the array and is
  // passed over.
  a->SupprimerTableau(retirer.get());
  EXPECT_EQ(Elements(*a), (std::vector<String>{u"a", u"c"}));
  // Appending an array to itself must stop at the count it had on entry. A loop that followed the
  // growing count would never end.
  a->AjouterTableau(a.get());
  EXPECT_EQ(Elements(*a), (std::vector<String>{u"a", u"c", u"a", u"c"}));
}

TEST(ArrayOfString, Recherche) {
  TTableau trie = TableauTrie({u"b", u"d", u"d", u"f"});
  TTableau libre = Tableau({u"d", u"b", u"f", u"d"});
  const struct {
    TArrayOfString* T;
    const char16_t* Valeur;
    int32_t Mode;
    // Debut bounds the search: forward it covers Debut to the end, backward Debut down to 0. In b,
    // d, d, f, looking for d forward from 2 gives 2 although 1 matches as well.
    int32_t Debut;
    bool VersLaFin;
    bool Trouve;
    int32_t Indice;
  } cas[] = {
      // By halves: the first not less going forward, the last not greater back.
      {trie.get(), u"d", 0, 0, true, true, 1},
      {trie.get(), u"c", 0, 0, true, false, 1},
      {trie.get(), u"z", 0, 0, true, false, 4},
      {trie.get(), u"d", 0, 2, true, true, 2},
      {trie.get(), u"d", 0, 3, false, true, 2},
      {trie.get(), u"e", 0, 3, false, false, 2},
      {trie.get(), u"a", 0, 3, false, false, -1},
      // Another mode than the array's: one by one.
      {trie.get(), u"f", 1, 0, true, true, 3},
      // Start outside: not found, the start given back.
      {trie.get(), u"d", 0, 4, true, false, 4},
      {trie.get(), u"d", 0, -1, false, false, -1},
      // Not sorted: one by one, the end when not found.
      {libre.get(), u"d", 0, 1, true, true, 3},
      {libre.get(), u"d", 0, 2, false, true, 0},
      {libre.get(), u"z", 0, 0, true, false, 4},
      {libre.get(), u"z", 0, 3, false, false, -1},
  };
  for (const auto& c : cas) {
    // No case expects -99, so the check also proves that Chercher sets the index when it finds
    // nothing.
    int32_t indice = -99;
    EXPECT_EQ(c.T->Chercher(c.Valeur, c.Mode, nullptr, indice, c.Debut, c.VersLaFin), c.Trouve)
        << U8(String(c.Valeur)) << " " << c.Debut;
    EXPECT_EQ(indice, c.Indice) << U8(String(c.Valeur)) << " " << c.Debut;
  }
}

TEST(ArrayOfString, CroissanceDeLaCapacite) {
  TTableau t = Tableau({}, 10, 5);
  EXPECT_EQ(t->GetTaille(), 10);
  for (int i = 0; i < 10; ++i) t->Ajouter(IntToStr(i));
  EXPECT_EQ(t->GetTaille(), 10);
  // The ten places are taken, so the eleventh element adds one increment: 10 + 5 = 15.
  t->Ajouter(u"onze");
  EXPECT_EQ(t->GetTaille(), 15);
  // Never shrinks on removal; SetTaille only above the count.
  t->Supprimer(0);
  EXPECT_EQ(t->GetTaille(), 15);
  // Ten elements remain after the removal, so a capacity of 3 is ignored and 15 stays.
  t->SetTaille(3);
  EXPECT_EQ(t->GetTaille(), 15);
  t->SetTaille(40);
  EXPECT_EQ(t->GetTaille(), 40);

  // An increment of 0 still makes room.
  TTableau z = Tableau({}, 0, 0);
  z->Ajouter(u"a");
  z->Ajouter(u"b");
  EXPECT_EQ(z->GetNombreElements(), 2);
  // Only a lower bound is checked, so the step used for an increment of 0 may change without
  // breaking the test.
  EXPECT_GE(z->GetTaille(), 2);
}

TEST(ArrayOfString, EchangerEtDeplacer) {
  TTableau t = TableauTrie({u"a", u"b", u"c", u"d"});
  // Deplacer is refused while the array is always-sorted, so the mode is switched off first. The
  // elements stay in order and Trie stays true until an exchange really changes something.
  t->SetToujoursTrie(false);
  t->Echanger(1, 1);
  EXPECT_TRUE(t->Trie());
  t->Echanger(0, 3);
  EXPECT_FALSE(t->Trie());
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"d", u"b", u"c", u"a"}));
  // The second argument is the final index of the element: in d, b, c, a, moving 0 to 2 puts d at
  // 2 and shifts b and c down.
  t->Deplacer(0, 2);
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"b", u"c", u"d", u"a"}));
  t->Deplacer(3, 0);
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"a", u"b", u"c", u"d"}));
  // A destination outside the array keeps the element where it is.
  t->Deplacer(0, 4);
  t->Echanger(0, 9);
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"a", u"b", u"c", u"d"}));
}

// What was written comes back: capacity, increment, flags and comparison
// parameter, whatever the array read into held before.
TEST(ArrayOfString, AllerRetourAvecReglages) {
  TTableau t = Tableau({u"x", u"é", u""}, 7, 3);
  t->SetLibererElements(true);
  TRef<IParametreString> param(Nouveau<TParametreString>());
  param->SetValeur(u"fr");
  t->SetComparaison(1, param.Get());
  // Switching the mode on with elements already present does not sort them. The order x, é, empty
  // therefore survives the round trip, with Trie still false.
  t->SetToujoursTrie(true);
  t->SetDoublonsAutorises(false);
  TBytes octets = Ecrire(t.get());

  TTableau lu = Relire(octets);
  ASSERT_TRUE(lu);
  EXPECT_EQ(Elements(*lu), (std::vector<String>{u"x", u"é", u""}));
  EXPECT_EQ(lu->GetTaille(), 7);
  EXPECT_EQ(lu->IncrementTaille(), 3);
  EXPECT_TRUE(lu->LibererElements());
  EXPECT_FALSE(lu->Trie());
  EXPECT_EQ(lu->ModeComparaison(), 1);
  EXPECT_TRUE(lu->ToujoursTrie());
  EXPECT_FALSE(lu->DoublonsAutorises());
  // Reading creates a new parameter object, so it is compared by its value and not by its address.
  auto paramLu = Supports<IParametreString>(lu->ParamComparaison());
  ASSERT_TRUE(paramLu);
  EXPECT_EQ(paramLu->GetValeur(), u"fr");

  // Into an array that held other things and settings.
  TTableau autre = Tableau({u"1", u"2", u"3", u"4", u"5"}, 50, 9);
  TTableau petit = Tableau({u"seul"}, 0, 100);
  // The members alone, read straight into the existing array.
  TBytes membres;
  {
    TBytesStream m;
    TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &m, false));
    // Calling the format directly leaves out the object element and type name that EcrireObjet
    // would add, so the bytes begin with the first member.
    TFSTout::ClasseFormat()->Serialiser(petit->CommeInterface(), static_cast<IBinaryFormatter*>(f.get()));
    membres = m.Bytes();
  }
  TBytesStream m(membres);
  TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &m, false));
  TFSTout::ClasseFormat()->Deserialiser(autre->CommeInterface(), static_cast<IBinaryFormatter*>(f.get()));
  EXPECT_EQ(Elements(*autre), (std::vector<String>{u"seul"}));
  EXPECT_EQ(autre->GetTaille(), 100);  // the one written (grown from 0 by 100)
  EXPECT_EQ(autre->IncrementTaille(), 100);
}

// A hostile count or capacity fails with the stream instead of allocating.
TEST(ArrayOfString, LectureHostile) {
  TTableau t = Tableau({u"a"});
  TBytes membres;
  {
    TBytesStream m;
    TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &m, false));
    TFSTout::ClasseFormat()->Serialiser(t->CommeInterface(), static_cast<IBinaryFormatter*>(f.get()));
    membres = m.Bytes();
  }
  // Reads the bytes into a new empty array and gives back its capacity; a read error passes
  // through to the caller's expectation. The buffer is taken by value, so moving it into the
  // stream leaves the caller's own intact.
  auto lire = [](TBytes AOctets) {
    TTableau cible = Tableau({});
    TBytesStream m(std::move(AOctets));
    TFormateur f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &m, false));
    TFSTout::ClasseFormat()->Deserialiser(cible->CommeInterface(), static_cast<IBinaryFormatter*>(f.get()));
    return cible->GetTaille();
  };
  // The capacity comes first, the count just before the one element (4 bytes
  // of length and 1 of text in UTF-8).
  auto ecrireEntier = [](TBytes& AOctets, size_t APosition, uint32_t AValeur) {
    // Overwrites four bytes with the lowest first, the order of the stream: 0x7FFFFFFF becomes FF
    // FF FF 7F.
    for (int i = 0; i < 4; ++i) AOctets[APosition + i] = static_cast<uint8_t>(AValeur >> (8 * i));
  };
  TBytes capaciteEnorme = membres;
  ecrireEntier(capaciteEnorme, 0, 0x7FFFFFFF);
  EXPECT_EQ(lire(capaciteEnorme), 0x7FFFFFFF);  // a number, no memory
  TBytes capaciteNegative = membres;
  // Read back as a signed 32-bit number this is -1, which is refused as a capacity.
  ecrireEntier(capaciteNegative, 0, 0xFFFFFFFF);
  EXPECT_THROW(lire(capaciteNegative), EReadError);
  // Counted from the end: 4 bytes of count, 4 of text length and 1 of text make 9. This holds only
  // while the array has one single-byte element and the elements are written last.
  const size_t posNombre = membres.size() - 9;
  TBytes nombreNegatif = membres;
  ecrireEntier(nombreNegatif, posNombre, 0x80000000);
  EXPECT_THROW(lire(nombreNegatif), EReadError);
  TBytes nombreEnorme = membres;
  ecrireEntier(nombreEnorme, posNombre, 0x7FFFFFFF);
  // The count is a valid positive number, so it is the missing elements that make the read fail.
  // Which exception comes out is left open.
  EXPECT_ANY_THROW(lire(nombreEnorme));
}

TEST(ArrayOfString, FormeDeTrace) {
  TTableau t = Tableau({u"un", u"deux"}, 4, 2);
  std::unique_ptr<TFormateurJournal, TLibereurObjet> f(Nouveau<TFormateurJournal>());
  // The trace format names each member and numbers the elements, so the text below depends on the
  // order and names of the members; a change to either has to be made there too. The absent
  // comparison parameter appears as an object whose type name is NIL.
  TFSPourTrace::ClasseFormat()->Serialiser(t->CommeInterface(), f.get());
  EXPECT_EQ(f->Texte(),
            u"<:Classe S:TArrayOfString >: <:NombreElements I32:2 >: <:Taille I32:4 >: <:IncrementTaille I32:2 >: "
            u"<:LibererElements B:0 >: <:Trie B:0 >: <:ModeComparaison I32:0 >: <:ToujoursTrie B:0 >: "
            u"<:DoublonsAutorises B:1 >: <:ParamComparaison <:Objet <:NomMetaInfo S:NIL >: >: >: "
            u"<:Elements <:Element 0 S:un >: <:Element 1 S:deux >: >:")
      << U8(f->Texte());
}

TEST(ArrayOfString, ClonerEtAssigner) {
  TTableau t = TableauTrie({u"b", u"a"});
  t->SetIncrementTaille(7);
  // Cloner returns the base type and hands over ownership. The cast below only gives another view
  // of the object that copie frees.
  std::unique_ptr<TCustomArray, TLibereurObjet> copie(t->Cloner());
  auto* c = dynamic_cast<TArrayOfString*>(copie.get());
  ASSERT_TRUE(c);
  EXPECT_EQ(Elements(*c), (std::vector<String>{u"a", u"b"}));
  EXPECT_EQ(c->IncrementTaille(), 7);
  EXPECT_TRUE(c->ToujoursTrie());
  // Independent copies.
  c->Ajouter(u"c");
  EXPECT_EQ(t->GetNombreElements(), 2);
  // Assigning an array to itself must not empty it before copying.
  t->Assigner(t.get());
  EXPECT_EQ(t->GetNombreElements(), 2);
}

TEST(ArrayOfString, OperationsParValeurEncapsulee) {
  TTableau t = Tableau({u"a", u"c"});
  TRef<IParametreString> p(Nouveau<TParametreString>());
  p->SetValeur(u"b");
  t->InsererParametre(p.Get(), 1);
  // After the insertion the array is a, b, c, so the appended b lands at 3. The search from 0 then
  // finds the b at 1, and the removal takes both.
  EXPECT_EQ(t->AjouterParametre(p.Get()), 3);
  int32_t indice = 0;
  EXPECT_TRUE(t->ChercherParametre(p.Get(), 0, nullptr, indice, 0, true));
  EXPECT_EQ(indice, 1);
  EXPECT_EQ(t->SupprimerParametre(p.Get(), -1), 2);
  t->LireParametre(1, p.Get());
  EXPECT_EQ(p->GetValeur(), u"c");
  p->SetValeur(u"z");
  t->AffecterParametre(0, p.Get());
  EXPECT_EQ(Elements(*t), (std::vector<String>{u"z", u"c"}));

  TRef<IParametreInteger> entier(Nouveau<TParametreInteger>());
  // A string array needs IParametreString from the boxed value; an integer parameter does not
  // offer it, so the call raises instead of converting.
  EXPECT_THROW(t->AjouterParametre(entier.Get()), EIntfCastError);
}

TEST(ArrayOfString, InstanciateursEtLiens) {
  TRef<IMetaInfoClasse> meta = TArrayOfString::MetaInfoClasse();
  auto instanciateur = Supports<IInstanciateurArray>(meta);
  ASSERT_TRUE(instanciateur);
  TTableau t(dynamic_cast<TArrayOfString*>(instanciateur->CreerTableau(7, 3)));
  ASSERT_TRUE(t);
  EXPECT_EQ(t->GetTaille(), 7);
  EXPECT_EQ(t->IncrementTaille(), 3);
  // Creation without arguments has to give capacity 0 and increment 100, whereas CreerTableau
  // takes both from the caller.
  TTableau parDefaut(dynamic_cast<TArrayOfString*>(Supports<IInstanciateur>(meta)->CreerObjet()));
  ASSERT_TRUE(parDefaut);
  EXPECT_EQ(parDefaut->GetTaille(), 0);
  EXPECT_EQ(parDefaut->IncrementTaille(), 100);

  // The link runs both ways: from the array class to its element type, then from that type back to
  // the same array class.
  auto versType = Supports<IAvecMetaInfoTypeElements>(meta);
  ASSERT_TRUE(versType);
  TRef<IMetaInfo> chaine = TMethodesString::DeclarerMetaInfo();
  EXPECT_EQ(versType->GetMetaInfoTypeElements().Get(), chaine.Get());
  auto versClasse = Supports<IAvecClasseArray>(chaine);
  ASSERT_TRUE(versClasse);
  EXPECT_EQ(versClasse->GetMetaInfoClasseArray(), meta.Get());
  for (const char16_t* nom : {u"IInstanciateurArray", u"IAvecMetaInfoTypeElements", u"IAvecClasseArray"})
    EXPECT_TRUE(TSingletonMetaInfo::GetMetaInfoParNom(nom)) << U8(String(nom));
}

}  // namespace CustomArrayTest
