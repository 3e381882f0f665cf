#include "foundation/Chaine.h"
#include "foundation/ExceptionSysteme.h"
#include "common/foundation/FragmentSgml.h"
#include "common/foundation/TypesUtiles.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <thread>

using namespace Quorlin;

namespace ChaineTest {

namespace {

using Pieces = std::vector<String>;

TEST(Chaine, RecherchesDepuisLaFin) {
  EXPECT_EQ(DernierePositionCaractere(u'a', u"abcabc"), 4);
  EXPECT_EQ(DernierePositionCaractere(u'a', u"abcabc", 3), 1);   // only the first three
  EXPECT_EQ(DernierePositionCaractere(u'a', u"abcabc", 99), 4);
  EXPECT_EQ(DernierePositionCaractere(u'z', u"abc"), 0);
  EXPECT_EQ(DernierePositionChaine(u"ab", u"abcabc"), 4);
  EXPECT_EQ(DernierePositionChaine(u"ab", u"abcabc", 3), 1);     // may not begin beyond 3
  EXPECT_EQ(DernierePositionChaine(u"ab", u"abcabc", 4), 4);
  EXPECT_EQ(DernierePositionChaine(u"abcd", u"abc"), 0);
  EXPECT_EQ(DernierePositionChaine(u"", u"abc"), 0);
}

TEST(Chaine, RetraitsEtComptes) {
  String t = u"a-b_c-d";
  SupprimerCaracteres(t, u"-_");
  EXPECT_EQ(t, u"abcd");
  String tel = u"+33 (0)1 23-45";
  GarderChiffres(tel);
  EXPECT_EQ(tel, u"33012345");
  EXPECT_TRUE(EstChiffre(u'7'));
  EXPECT_FALSE(EstChiffre(u'\u0663'));  // Arabic-Indic three is not "0" to "9"
  EXPECT_TRUE(CaractereDans(u';', u"a;b"));
  EXPECT_EQ(CompterCaractere(u';', u";a;;b"), 3);
}

TEST(Chaine, Extractions) {
  String t = u"cle=valeur=x";
  EXPECT_EQ(ExtraireJusquAuCaractere(t, u'='), u"cle");
  EXPECT_EQ(t, u"valeur=x");
  String sans = u"seul";
  EXPECT_EQ(ExtraireJusquAuCaractere(sans, u'='), u"seul");
  EXPECT_EQ(sans, u"");
  String multi = u"a::b::c";
  EXPECT_EQ(ExtraireJusquAuSeparateur(multi, u"::"), u"a");
  EXPECT_EQ(multi, u"b::c");

  String liste;
  AjouterAvecSeparateur(liste, u"a", u", ");
  AjouterAvecSeparateur(liste, u"", u", ");
  AjouterLigne(liste, u"b");
  EXPECT_EQ(liste, u"a, \r\nb");
}

TEST(Chaine, DecouperChaine) {
  struct Cas { String texte; int32_t max; bool trim; Pieces attendu; };
  const Cas cas[] = {
      {u"a;b;c", 2, false, {u"a", u"b;c"}},
      {u"a;b;c", -1, false, {u"a", u"b", u"c"}},
      {u"a;b;c", 0, false, {}},
      {u"a;b;c", 10, false, {u"a", u"b", u"c"}},
      {u"", -1, false, {u""}},
      {u"a;", -1, false, {u"a", u""}},
      {u" a ;\tb\r", -1, true, {u"a", u"b"}},
      {u" a ;\tb\r", -1, false, {u" a ", u"\tb\r"}},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(DecouperChaine(c.texte, u";", c.max, c.trim), c.attendu) << U8(c.texte) << " " << c.max;
}

TEST(Chaine, PrefixeCommunPrisDuPremierTexte) {
  EXPECT_EQ(PrefixeCommun(u"École", u"écolier", false), u"Écol");
  EXPECT_EQ(PrefixeCommun(u"École", u"écolier", true), u"");
  EXPECT_EQ(PrefixeCommun(u"abc", u"abd", true), u"ab");
  EXPECT_EQ(PrefixeCommun(u"", u"abd", true), u"");
}

TEST(Chaine, TableauEchappeAllerRetour) {
  const Pieces elements = {u"simple", u"", u"a;b", u"c\\d", u"\\;", u";"};
  const String texte = SerialiserTableauChaines(elements, u';', u'\\');
  EXPECT_EQ(texte, u"simple;;a\\;b;c\\\\d;\\\\\\;;\\;;");
  EXPECT_EQ(DeserialiserTableauChaines(texte, u';', u'\\'), elements);
  EXPECT_EQ(DeserialiserTableauChaines(u"", u';', u'\\'), Pieces{});
  EXPECT_EQ(SerialiserTableauChaines({}, u';', u'\\'), u"");
  // An escape takes any next character literally.
  EXPECT_EQ(DeserialiserTableauChaines(u"\\a,b,", u',', u'\\'), (Pieces{u"a", u"b"}));
}

TEST(Chaine, TableauEchappeTronque) {
  for (const String texte : {u"a;b", u"a;\\", u"\\"}) {
    try {
      DeserialiserTableauChaines(texte, u';', u'\\');
      ADD_FAILURE() << U8(texte);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), u"Chaîne de caractères tronquée");
    }
  }
}

TEST(Chaine, Repliements) {
  EXPECT_EQ(SupprimerAccents(u"Élève à l'île, ça, Ångström"), u"Eleve a l'ile, ca, Angstrom");
  EXPECT_EQ(SupprimerAccents(u"œuvre Æsop ﬁn"), u"œuvre Æsop ﬁn");
  EXPECT_EQ(SupprimerAccents(u""), u"");
  EXPECT_EQ(DevelopperLigatures(u"œuvre Æsop ﬁne Straße Ĳssel é"), u"oeuvre AEsop fine Strasse IJssel é");
  // Composite then precomposed forms of one text.
  const String compose = ReplierChaine(u"é", rcComposite);
  EXPECT_EQ(compose, u"e\u0301");
  EXPECT_EQ(ReplierChaine(compose, rcPrecompose), u"é");
  EXPECT_EQ(ReplierChaine(u"\uFF21\uFF11 \u0663", rcPlierZoneCompatibilite | rcPlierChiffres), u"A1 3");
  EXPECT_EQ(ReplierChaine(u"", rcComposite), u"");
}

TEST(Chaine, RepliementRefuseLesFlagsIncompatibles) {
  for (uint32_t flags : {rcComposite | rcPrecompose, rcDevelopperLigatures | rcComposite, 0x4u}) {
    try {
      ReplierChaine(u"abc", flags);
      ADD_FAILURE() << flags;
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message().rfind(u"Erreur interne : ", 0), 0u) << U8(e.Message());
    }
  }
}

TEST(Chaine, PreparationPourRecherche) {
  struct Cas { String texte; uint32_t options; bool turc; String attendu; };
  const Cas cas[] = {
      {u"Élève", 0, true, u"Élève"},
      {u"Élève", ocIgnorerCasse, false, u"élève"},
      {u"Élève", ocIgnorerDiacritiques, false, u"Eleve"},
      {u"Élève", ocIgnorerCasse | ocIgnorerDiacritiques, false, u"eleve"},
      {u"İSTANBUL ılık", ocIgnorerCasse, true, u"istanbul ilik"},
      {u"ılık", ocIgnorerSymboles, true, u"ilik"},     // any option lets the Turkish i through
      {u"ılık", ocIgnorerCasse, false, u"ılık"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(PreparerChainePourRecherche(c.texte, c.options, c.turc), c.attendu) << U8(c.texte);
  EXPECT_EQ(NormaliserITurc(u"ıİiI"), u"iIiI");
}

TEST(Chaine, FinsDeLigne) {
  const String texte = u"a\rb\nc\r\nd\n\re\n\nf\r\r";
  EXPECT_EQ(AjusterFinsDeLigne(texte, flLF), u"a\nb\nc\nd\ne\n\nf\n\n");
  EXPECT_EQ(AjusterFinsDeLigneDefaut(texte), u"a\r\nb\r\nc\r\nd\r\ne\r\n\r\nf\r\n\r\n");
}

TEST(Chaine, CouperLignes) {
  struct Cas { String texte; int32_t max; String attendu; };
  const Cas cas[] = {
      {u"abcdefghijklmnopqrstuvwxy", 10, u"abcdefghij|klmnopqrst|uvwxy"},
      {u"un deux trois quatre", 10, u"un deux |trois |quatre"},
      {u"court|x", 10, u"court|x"},                      // short enough: unchanged
      {u"premier mot|suite longue encore", 8, u"premier |mot|suite |longue |encore"},
      {u" abcdefghijk", 5, u" |abcde|fghij|k"},
  };
  for (const Cas& c : cas) EXPECT_EQ(CouperLignes(c.texte, u"|", c.max), c.attendu) << U8(c.texte);
  EXPECT_EQ(CouperLignesDefaut(u"aaaa bbbb", 5), u"aaaa \r\nbbbb");
  EXPECT_EQ(CouperLignesStyle(u"aaaa bbbb", 5, flLF), u"aaaa \nbbbb");
  EXPECT_EQ(CouperLignes(u"abc", u"|", 0), u"abc");   // no endless cutting
}

TEST(ExceptionSysteme, MessageDesErreursSysteme) {
  const String texte = FormaterErreurSystemeRes(RS_ErreurInterne_DSS, 5, u"CreateFileW");
  EXPECT_EQ(texte, u"Erreur interne : " + TexteErreurSysteme(5));
  EXPECT_FALSE(TexteErreurSysteme(5).empty());
  EXPECT_NE(TexteErreurSysteme(5), TexteErreurSysteme(2));
  EXPECT_EQ(FormaterErreurSysteme(u"%1:s|%0:d", 0xFFFFFFFFu, u"x"), TexteErreurSysteme(0xFFFFFFFFu) + u"|4294967295");
}

TEST(ExceptionSysteme, DerniereErreurDuThread) {
  errno = EACCES;
  EXPECT_EQ(DerniereErreurSysteme(), uint32_t(EACCES));
  EXPECT_EQ(ErreurSystemeSiEchec(true), 0u);
  EXPECT_EQ(ErreurSystemeSiEchec(false), uint32_t(EACCES));
  std::thread([] { errno = 0; EXPECT_EQ(DerniereErreurSysteme(), 0u); }).join();
  const Exception e = CreerExceptionDerniereErreurRes(u"open");
  EXPECT_EQ(e.Message(), FormaterErreurSystemeRes(RS_ErreurInterne_DSS, EACCES, u"open"));
  // Building the message leaves the last error alone.
  EXPECT_EQ(DerniereErreurSysteme(), uint32_t(EACCES));
  EXPECT_EQ(CreerExceptionSystemeRes(ENOENT, u"stat").Message(),
            u"Erreur interne : " + TexteErreurSysteme(ENOENT));
  EXPECT_EQ(CreerExceptionSysteme(u"%0:d-%2:s", 7, u"c").Message(), u"7-c");
}

TEST(FragmentSgml, SupprimerBalises) {
  struct Cas { String texte; bool compacter; String attendu; };
  const Cas cas[] = {
      {u"<p>a<br/>b</p>", false, u" a b "},
      {u"<p><b></b></p>", true, u""},
      {u" a</p><p>  b ", true, u"a  b"},         // one pass: four spaces give two
      {u"a < b et c > d, <1a>, <_x>", false, u"a < b et c > d,  ,  "},
      {u"<é>x</é> <p", false, u"<é>x</é> <p"},            // tag names start with an ASCII word character
  };
  for (const Cas& c : cas) EXPECT_EQ(SupprimerBalises(c.texte, c.compacter), c.attendu) << U8(c.texte);
}

TEST(FragmentSgml, ExpressionPartageeEntreThreads) {
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i)
    threads.emplace_back([] { for (int j = 0; j < 50; ++j) EXPECT_EQ(SupprimerBalises(u"<a>x</a>", true), u"x"); });
  for (auto& t : threads) t.join();
  TOptimInitRegEx mauvaise(u"(");
  EXPECT_THROW(mauvaise.RegEx(), EArgumentException);
  EXPECT_THROW(mauvaise.RegEx(), EArgumentException);
}

TEST(TypesUtiles, TableauxDynamiques) {
  EXPECT_EQ(TDynArray::VersTableauCardinaux({1, 4000000000u}), (std::vector<uint32_t>{1, 4000000000u}));
  EXPECT_EQ(TDynArray::VersTableauChaines({u"a", u"b"}), (Pieces{u"a", u"b"}));
  const Pieces source = {u"x", u"y"};
  Pieces copie = TDynArray::CopierTableauChaines(source);
  copie[0] += u"!";
  EXPECT_EQ(source[0], u"x");
  EXPECT_EQ(TDynArray::NbReferences(Pieces{}), 0);
  EXPECT_EQ(TDynArray::NbReferences(source), 1);
  EXPECT_EQ(TDynArray::JoindreNonVides({u"", u"a", u"", u"b", u""}, u", "), u"a, b");
  EXPECT_EQ(TDynArray::JoindreNonVides({u"", u""}, u", "), u"");
}

TEST(TypesUtiles, ConversionsIdentite) {
  TObjet objet;
  EXPECT_EQ(EntierNatifVersObjet(ObjetVersEntierNatif(&objet)), &objet);
  EXPECT_EQ(EntierNatifVersPointeur(ObjetVersEntierNatif(&objet)), static_cast<void*>(&objet));
  EXPECT_EQ(ObjetVersCardinal(EntierVersObjet(-1)), 0xFFFFFFFFu);
  EXPECT_EQ(ObjetVersEntierNatif(EntierVersObjet(-1)), intptr_t(-1));  // sign-extended
  EXPECT_TRUE(EchecIcu(1));
  EXPECT_FALSE(EchecIcu(0));
  EXPECT_FALSE(EchecIcu(-127));
}

} // namespace

}  // namespace ChaineTest
