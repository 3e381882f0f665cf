/*
 * Checks the JavaScript tokenizer, and the minifier that depends on it, with tables of short
 * sources and then with three real libraries. Decouper turns a text into kind-and-text pairs and
 * can rebuild the text from them, while Minifier wraps one call of the minifier; the tests compare
 * the results with exact expected values. The library test joins both: it tokenizes a source
 * before and after minifying, compares the tokens that matter, then has node check the syntax. It
 * needs the library files below QUORLIN_SOURCES and a node command on the path.
 */
#include "web/scripttools/OffuscateurJavascript.h"
#include "web/scripttools/ParseurCodeJs.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

using namespace Quorlin;

namespace ParseurCodeJsTest {

using G = TypeGenreTokenJs;

// The defaulted == compares kind and text together, so the right text under the wrong kind still
// fails a test.
struct TJeton {
  G Genre;
  String Texte;
  bool operator==(const TJeton&) const = default;
};

// gtest finds this operator through the namespace of TJeton, so it has to stay there. Without it a
// failed comparison would print raw bytes.
std::ostream& operator<<(std::ostream& AFlux, const TJeton& AJeton) {
  return AFlux << U8(NomValeur(AJeton.Genre)) << " [" << U8(AJeton.Texte) << "]";
}

// Lists the tokens of ATexte up to the end. AJoint, when given, is appended to and not cleared, so
// the caller passes an empty string to get the rebuilt text alone.
std::vector<TJeton> Decouper(StringView ATexte, TypeLangageOffuscation ALangage = TypeLangageOffuscation::TLO_Javascript,
                             String* AJoint = nullptr) {
  TParseurCodeJs p(true);
  p.Langage = ALangage;
  p.SetChaine(ATexte, u"essai.js");
  std::vector<TJeton> r;
  // An empty text still passes this test; the FIN check in the loop then ends it with an empty
  // list.
  if (!p.AllerAuDebut()) return r;
  do {
    // FIN is a token like the others for the tokenizer. Leaving here keeps it out of the list, and
    // whatever stands before it out of AJoint.
    if (p.GenreToken() == G::FIN) break;
    r.push_back({p.GenreToken(), p.Token()});
    if (AJoint) {
      // The line breaks crossed before a token come first and its PreToken after them, so the
      // indentation of a new line lands behind the break and not in front of it.
      for (int32_t i = 0; i < p.NbPreLignes(); ++i) *AJoint += u"\r\n";
      *AJoint += p.PreToken() + p.Token();
    }
  } while (p.Avancer());
  return r;
}

// Lines as the tokenizer reads them, joined with CR LF.
String Normaliser(StringView ATexte) {
  // CR LF, a lone LF and a lone CR each count as one break, and a break that ends the text is
  // dropped: "a\n\nb\n" gives "a\r\n\r\nb".
  String r;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    if (ATexte[i] == u'\r' || ATexte[i] == u'\n') {
      // Skips the LF of a pair so that it counts once. The index then stands on the last character
      // of the break, which the end-of-text test below relies on.
      if (ATexte[i] == u'\r' && i + 1 < ATexte.size() && ATexte[i + 1] == u'\n') ++i;
      if (i + 1 < ATexte.size()) r += u"\r\n";
    } else {
      r.push_back(ATexte[i]);
    }
  }
  return r;
}

// A slash is read by what comes before it: at the start, after "=" or after return it opens a
// regular expression, after an identifier or ")" it is a plain symbol. A template string is cut
// around each interpolation, so `a${b}c` gives "`a", "$", "{", "b", "}" and "c`"; braces nested
// inside the interpolation must not end it early.
TEST(ParseurCodeJs, JetonsDesCasLimites) {
  const auto I = G::IDENT, N = G::NOMBRE, C = G::CHAINE, T = G::TEMPLATESTRING, K = G::COMMENTAIRE,
             S = G::SYMBOLE, O = G::OPERATEURMUL, R = G::EXPREG, V = G::VIDE;
  struct TCas {
    const char16_t* Texte;
    std::vector<TJeton> Attendu;
    // Rows without a third value are read as JavaScript. The CSS rows show the difference: 2em
    // splits into 2 and em, and // is two slashes instead of a comment.
    TypeLangageOffuscation Langage = TypeLangageOffuscation::TLO_Javascript;
  } const cas[] = {
      {u"a\n\n\nb", {{I, u"a"}, {V, u""}, {V, u""}, {I, u"b"}}},
      {u"a  \nb", {{I, u"a"}, {V, u""}, {I, u"b"}}},
      {u"x = /ab+c/gi.test(s)",
       {{I, u"x"}, {S, u"="}, {R, u"/ab+c/gi"}, {S, u"."}, {I, u"test"}, {S, u"("}, {I, u"s"}, {S, u")"}}},
      {u"a / b / c", {{I, u"a"}, {S, u"/"}, {I, u"b"}, {S, u"/"}, {I, u"c"}}},
      {u"/[/]/", {{R, u"/[/]/"}}},
      {u"/a\\/b/", {{R, u"/a\\/b/"}}},
      {u"return /x/g.y", {{I, u"return"}, {R, u"/x/g"}, {S, u"."}, {I, u"y"}}},
      {u"(a) / 2", {{S, u"("}, {I, u"a"}, {S, u")"}, {S, u"/"}, {N, u"2"}}},
      {u"`a${b}c`", {{T, u"`a"}, {S, u"$"}, {S, u"{"}, {I, u"b"}, {S, u"}"}, {T, u"c`"}}},
      {u"`${ {x:1}.x }!`",
       {{T, u"`"}, {S, u"$"}, {S, u"{"}, {S, u"{"}, {I, u"x"}, {S, u":"}, {N, u"1"}, {S, u"}"}, {S, u"."},
        {I, u"x"}, {S, u"}"}, {T, u"!`"}}},
      {u"`a\nb`", {{T, u"`a\r\nb`"}}},
      {u"'a\\\nb'", {{C, u"'a\\\r\nb'"}}},
      // A backslash always takes what follows it.
      {u"'a\\\\\\'' + \"\\\\\"", {{C, u"'a\\\\\\''"}, {S, u"+"}, {C, u"\"\\\\\""}}},
      {u"`\\${a}`", {{T, u"`\\${a}`"}}},
      {u"0x1F 0xff 1e-5 1.5", {{N, u"0x1F"}, {N, u"0xff"}, {N, u"1e-5"}, {N, u"1.5"}}},
      {u"1..a", {{N, u"1"}, {S, u"."}, {S, u"."}, {I, u"a"}}},
      {u"2em 3", {{N, u"2"}, {I, u"em"}, {N, u"3"}}, TypeLangageOffuscation::TLO_Css},
      {u"$foo été", {{S, u"$"}, {I, u"foo"}, {I, u"été"}}},
      {u"a===b", {{I, u"a"}, {O, u"==="}, {I, u"b"}}},
      {u"a>>>=b", {{I, u"a"}, {O, u">>>"}, {S, u"="}, {I, u"b"}}},
      {u"f(...a) => b", {{I, u"f"}, {S, u"("}, {S, u"..."}, {I, u"a"}, {S, u")"}, {S, u"=>"}, {I, u"b"}}},
      {u"a//b", {{I, u"a"}, {S, u"/"}, {S, u"/"}, {I, u"b"}}, TypeLangageOffuscation::TLO_Css},
      {u"a // c\n/*x*/b", {{I, u"a"}, {K, u"// c"}, {K, u"/*x*/"}, {I, u"b"}}},
      {u"/*/ */", {{K, u"/*/ */"}}},
      // Unclosed at the end: dropped.
      {u"a /* b", {{I, u"a"}}},
      {u"a `b", {{I, u"a"}}},
      {u"", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    String joint;
    // Also fills joint, which the next check compares.
    EXPECT_EQ(Decouper(c.Texte, c.Langage, &joint), c.Attendu);
    // Rebuilding is not expected to work where an unclosed comment or template was dropped. The
    // filter goes by text, so rows with a closed block comment are skipped too, and empty()
    // protects the call to back().
    if (!c.Attendu.empty() && c.Attendu.back().Genre != G::FIN && U8(c.Texte).find("/*") == std::string::npos &&
        U8(c.Texte).find("a `b") == std::string::npos) {
      EXPECT_EQ(joint, Normaliser(c.Texte));
    }
  }
}

// AllerAuDebut fails until a text has been set. After that it succeeds even with nothing to read,
// and the first token is FIN.
TEST(ParseurCodeJs, TexteVide) {
  TParseurCodeJs p(true);
  EXPECT_FALSE(p.AllerAuDebut());
  p.SetChaine(u"", u"");
  EXPECT_TRUE(p.AllerAuDebut());
  EXPECT_EQ(p.GenreToken(), G::FIN);
  EXPECT_EQ(p.NomFichier(), u"ENCHAINE");
}

// A line break inside a regular expression or a quoted string raises at that point, and the
// message quotes what was read so far. Open interpolations are counted instead: `a${`b${c has two.
// An unclosed comment or plain template raises nothing, as the token table shows.
TEST(ParseurCodeJs, ErreursLexicales) {
  struct TCas {
    const char16_t* Texte;
    const char16_t* Message;
  } const cas[] = {
      {u"x = /ab\nc/", u"Retour chariot dans Regex : /ab : essai.js"},
      {u"x = 'ab\nc'", u"Retour chariot dans une chaine : 'ab : essai.js"},
      {u"x = `a${b", u"1 interpolation(s) template string non fermée(s) essai.js"},
      {u"`a${`b${c", u"2 interpolation(s) template string non fermée(s) essai.js"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    try {
      Decouper(c.Texte);
      // Reached only when Decouper returns normally. An exception of another type passes the catch
      // and gtest reports it as a failure.
      ADD_FAILURE() << "no error";
    } catch (const EExceptionParsing& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

// Creates a new minifier for each call, so no row depends on what an earlier one left behind.
String Minifier(StringView ATexte, TypeOptionsOffuscation AOptions, int32_t AMax = 0,
                TypeLangageOffuscation ALangage = TypeLangageOffuscation::TLO_Javascript) {
  TOffuscateurJavascript o(ALangage, nullptr);
  return o.OffuscerChaine(ATexte, u"essai.js", AOptions, AMax);
}

using OO = TypeOptionOffuscation;
constexpr TypeOptionsOffuscation Compacter{OO::TOO_SupprimerCommentaires, OO::TOO_SupprimerCaracteresInutile};

// A blank stays where two tokens would merge: "a - -b" becomes "a- -b", since "a--b" reads as a
// decrement. A line break stays where it may end a statement: "return" and "x" on two lines must
// not become "return x". After a semicolon the break can go.
TEST(OffuscateurJavascript, CasLimites) {
  struct TCas {
    const char16_t* Texte;
    TypeOptionsOffuscation Options;
    const char16_t* Attendu;
    // Longest line wanted, with cuts made after a semicolon; 0 sets no limit. With 9, "a=1;b=2;"
    // is 8 characters and "c=3;" would make 12, so the break falls before c. The single long name
    // exceeds its 10 because it offers no place to cut.
    int32_t Max = 0;
  } const cas[] = {
      {u"var a = 1;\nb(a);", Compacter, u"var a=1;b(a);"},
      {u"if (x) { y(); } else { z(); }", Compacter, u"if(x){y();} else{z();}"},
      {u"a - -b; a - b", Compacter, u"a- -b;a-b"},
      {u"a + ++b; a - --b; a+ +b", Compacter, u"a+ ++b;a- --b;a+ +b"},
      {u"return /x/g.test(s)", Compacter, u"return/x/g.test(s)"},
      {u"return\nx\ny", Compacter, u"return\r\nx\r\ny"},
      {u"  f()\n    return\n  x", Compacter, u"f()\r\nreturn\r\nx"},
      {u"s = `a\nb`", Compacter, u"s=`a\\nb`"},
      {u"s = `a\\\nb`", Compacter, u"s=`ab`"},
      {u"s = 'a\\\nb'", Compacter, u"s='ab'"},
      {u"for(;;) x;; y;", Compacter, u"for(;;) x;y;"},
      {u"{;a}", Compacter, u"{a}"},
      // Comments between tokens that would run together leave a blank.
      {u"return/**/x", Compacter, u"return x"},
      {u"return/**/x", {OO::TOO_SupprimerCommentaires}, u"return x"},
      {u"a +/**/+b", {OO::TOO_SupprimerCommentaires}, u"a + +b"},
      {u"return /*\n*/ x", Compacter, u"return\r\nx"},
      {u"return /*\n*/ x", {OO::TOO_SupprimerCommentaires}, u"return\r\n  x"},
      {u"a /* c */ b", {OO::TOO_SupprimerCommentaires}, u"a  b"},
      // A line break that ended a statement stays.
      {u"var f = function(){}\nfoo()", Compacter, u"var f=function(){}\r\nfoo()"},
      {u"if(a){}\nelse{}", Compacter, u"if(a){} else{}"},
      {u"a\n++b", Compacter, u"a\r\n++b"},
      {u"a?.b", Compacter, u"a?.b"},
      // A number's exponent would take the sign.
      {u"x=2e +y", Compacter, u"x=2e +y"},
      {u"a ;;;+b", Compacter, u"a;+b"},
      {u"`a${$ {b:1}.b}c`", Compacter, u"`a${$ {b:1}.b}c`"},
      {u"assert(a, f(b));x", {OO::TOO_SupprimerAssert}, u";x"},
      {u"x;\nassert(a)\ny", {OO::TOO_SupprimerAssert}, u"x;\r\n ;\r\ny"},
      {u"obj.assert(x); function assert(x){}", {OO::TOO_SupprimerAssert},
       u"obj.assert(x); function assert(x){}"},
      {u"assert(a", {OO::TOO_SupprimerAssert}, u"assert(a"},
      {u"require.ressource('x');require('y')", {OO::TOO_SupprimerRequireRessource}, u";require('y')"},
      {u"a();/*[IF DEBUG]*/ trace(); /*[ENDIF DEBUG]*/b()", {OO::TOO_CommenterZoneDEBUG},
       u"a();/*[IF DEBUG]*//* trace();*/ /*[ENDIF DEBUG]*/b()"},
      {u"a();/*[IF DEBUG]*/ trace(); /*[ENDIF DEBUG]*/b()", {OO::TOO_SupprimerZoneDEBUG}, u"a();b()"},
      {u"a();\n/*[IF DEBUG]*/\n  trace();\n  t2();\n/*[ENDIF DEBUG]*/\nb()", {OO::TOO_CommenterZoneDEBUG},
       u"a();\r\n/*[IF DEBUG]*///\r\n  //trace();\r\n  //t2();\r\n/*[ENDIF DEBUG]*/\r\nb()"},
      // Commented then removed: nothing of the zone stays.
      {u"a();/*[IF DEBUG]*/ t(); /*[ENDIF DEBUG]*/b()",
       {OO::TOO_CommenterZoneDEBUG, OO::TOO_SupprimerCommentaires, OO::TOO_SupprimerCaracteresInutile}, u"a();b()"},
      // The token right after a zone end is an ordinary one, even a zone start.
      {u"a;/*[DEFINE]*/x/*[END]*//*[IF DEBUG]*/y/*[ENDIF DEBUG]*/z", {OO::TOO_SupprimerZoneDEBUG},
       u"a;/*[IF DEBUG]*/y/*[ENDIF DEBUG]*/z"},
      {u"a;/*[DEFINE]*/x/*[END]*/ /*[IF DEBUG]*/y/*[ENDIF DEBUG]*/z", {OO::TOO_SupprimerZoneDEBUG}, u"a; /*[IF DEBUG]*/y/*[ENDIF DEBUG]*/z"},
      {u"var a/*[IF DEBUG]*/=1/*[ENDIF DEBUG]*/b", {OO::TOO_SupprimerZoneDEBUG}, u"var a b"},
      {u"a=1;b=2;c=3;d=4;", Compacter, u"a=1;b=2;\r\nc=3;d=4;", 9},
      {u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", Compacter, u"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 10},
      {u"", Compacter, u""},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(c.Texte));
    EXPECT_EQ(Minifier(c.Texte, c.Options, c.Max), c.Attendu);
  }
}

TEST(OffuscateurJavascript, ListeDeSections) {
  auto section = [](const char16_t* ATexte) { return new TSection(ATexte, u"", G::IDENT, false, 0, 1); };
  TSections source(u"source");
  TSection* a = source.Ajouter(section(u"a"));
  TSection* b = source.Ajouter(section(u"b"));
  TSection* c = source.Ajouter(section(u"c"));
  // Cuts the chain in front of b. b stays linked to c, and source now ends at a.
  EXPECT_EQ(source.ExtraireAPartirDeSection(b), b);
  EXPECT_EQ(source.GetDernier(), a);
  EXPECT_EQ(a->Suivant, nullptr);
  // A chain appended to an empty list, then its head removed: the rest stays reachable.
  TSections cible(u"cible");
  EXPECT_EQ(cible.Ajouter(b), b);
  // The end of the list is the end of the appended chain, not the section passed in.
  EXPECT_EQ(cible.GetDernier(), c);
  // Supprimer answers the section that follows the removed one or, when the last one goes as with
  // d below, the one before it.
  EXPECT_EQ(cible.Supprimer(b), c);
  EXPECT_EQ(cible.GetPremier(), c);
  EXPECT_EQ(cible.GetDernier(), c);
  EXPECT_EQ(c->Precedent, nullptr);
  TSection* d = cible.Ajouter(section(u"d"));
  EXPECT_EQ(cible.Supprimer(d), c);
  EXPECT_EQ(cible.GetDernier(), c);
  EXPECT_EQ(cible.GetSuivant(nullptr), c);
  EXPECT_EQ(cible.Ajouter(nullptr), nullptr);
}

TEST(OffuscateurJavascript, LignesDePointsVirgulesCoupeesA80) {
  String ligne;
  // Ten statements of 5 characters and twenty of 7 make 190, so lines of at most 80 need at least
  // three.
  for (int i = 0; i < 30; ++i) ligne += u"a" + IntToStr(i) + u"=" + IntToStr(i) + u";";
  const String r = Minifier(ligne, Compacter, 80);
  size_t debut = 0, lignes = 0;
  // With <= a result ending in CR LF would get one more turn and fail the semicolon check, so a
  // trailing break is refused. On the last line debut becomes size + 2 and the loop ends.
  while (debut <= r.size()) {
    size_t fin = r.find(u"\r\n", debut);
    if (fin == String::npos) fin = r.size();
    EXPECT_LE(fin - debut, 80u);
    EXPECT_EQ(r[fin - 1], u';');
    ++lignes;
    debut = fin + 2;
  }
  EXPECT_GT(lignes, 2u);
  // The input has no blank to lose, so taking the breaks out must give it back exactly: cutting
  // adds line breaks and nothing else.
  EXPECT_EQ(StringReplaceTout(r, u"\r\n", u""), ligne);
}

// Blanks can carry meaning in a style sheet, as in "2em 0", so they stay even when compacting is
// asked for. The comment goes together with the blank before it.
TEST(OffuscateurJavascript, CssGardeLesBlancsMaisPasLesCommentaires) {
  EXPECT_EQ(Minifier(u"a { margin : 2em 0 ; } /* c */\nb{}", Compacter, 0, TypeLangageOffuscation::TLO_Css),
            u"a { margin : 2em 0 ; }\r\nb{}");
  // No regular expression in a style sheet: a lone slash is not an error.
  EXPECT_EQ(Minifier(u"a{background:url(/x.png)}", Compacter, 0, TypeLangageOffuscation::TLO_Css),
            u"a{background:url(/x.png)}");
}

// The tokenizer's exception has to reach the caller of the minifier instead of ending in a partly
// minified text.
TEST(OffuscateurJavascript, ErreurLexicaleTransmise) {
  EXPECT_THROW(Minifier(u"x = 'a\nb'", Compacter), EExceptionParsing);
}

// ---- Real libraries ------------------------------------------------------

String LireFichierUtf8(const std::string& AChemin) {
  // A file that cannot be opened gives an empty text, which is why the library test checks that it
  // opens first.
  std::ifstream f(AChemin, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return U(s.str());
}

std::vector<std::string> BibliothequesReelles() {
  const std::string racine = std::string(QUORLIN_SOURCES) + "/tests/peers/node_modules/";
  return {racine + "jquery/dist/jquery.js", racine + "lodash/lodash.js", racine + "underscore/underscore.js"};
}

// Tokens that minifying keeps, with the line breaks inside strings as the
// minifier writes them.
std::vector<TJeton> JetonsSignificatifs(StringView ATexte) {
  std::vector<TJeton> r;
  for (auto& j : Decouper(ATexte)) {
    if (j.Genre == G::VIDE || j.Genre == G::COMMENTAIRE) continue;
    // The minifier writes a line break inside a template string as a backslash and an n. Doing the
    // same to the source's tokens lets both sides match; minified tokens written that way have no
    // break left to replace.
    if (j.Genre == G::TEMPLATESTRING) j.Texte = StringReplaceTout(j.Texte, u"\r\n", u"\\n");
    // A backslash followed by a line break adds nothing to a quoted string, and the minifier drops
    // both.
    if (j.Genre == G::CHAINE) j.Texte = StringReplaceTout(j.Texte, u"\\\r\n", u"");
    r.push_back(std::move(j));
  }
  return r;
}

TEST(OffuscateurJavascript, BibliothequesReellesRelues) {
  for (const std::string& chemin : BibliothequesReelles()) {
    SCOPED_TRACE(chemin);
    // ASSERT leaves the whole test, so the libraries listed after a missing one are not tried.
    ASSERT_TRUE(std::ifstream(chemin).good()) << "missing test library (scripts/setup.sh installs tests/peers)";
    const String texte = LireFichierUtf8(chemin);
    String joint;
    const auto jetons = Decouper(texte, TypeLangageOffuscation::TLO_Javascript, &joint);
    // Tokens and the blanks between them must give the source back, which shows that the tokenizer
    // lost nothing before the minifier is judged.
    EXPECT_EQ(joint, Normaliser(texte));

    const String minifie = Minifier(texte, Compacter);
    EXPECT_LT(minifie.size(), texte.size() * 3 / 4);
    const auto attendus = JetonsSignificatifs(texte);
    const auto relus = JetonsSignificatifs(minifie);
    // The loop below indexes both lists with the same counter, so a difference in size has to stop
    // the test here.
    ASSERT_EQ(relus.size(), attendus.size());
    for (size_t i = 0; i < relus.size(); ++i)
      if (!(relus[i] == attendus[i])) {
        ADD_FAILURE() << "token " << i << ": " << relus[i] << " instead of " << attendus[i];
        // One report is enough: a token out of step would make those after it differ as well.
        break;
      }

    // mkstemp replaces the six X in place, so this has to be a writable array; it holds the real
    // name afterwards.
    char modele[] = "/tmp/minifieXXXXXX";
    const int fd = mkstemp(modele);
    ASSERT_GE(fd, 0);
    const std::string octets = U8(minifie);
    ASSERT_EQ(write(fd, octets.data(), octets.size()), static_cast<ssize_t>(octets.size()));
    close(fd);
    // popen captures standard output only, so the errors of node are sent there to appear in the
    // failure message.
    const std::string commande = "node --check " + std::string(modele) + " 2>&1";
    FILE* sortie = popen(commande.c_str(), "r");
    ASSERT_TRUE(sortie);
    std::string messages;
    char tampon[512];
    while (fgets(tampon, sizeof tampon, sortie)) messages += tampon;
    // Called once the output has been read to its end, so node is not cut off while writing. The
    // result is a wait status, where 0 means a normal exit with code 0.
    const int statut = pclose(sortie);
    std::remove(modele);
    EXPECT_EQ(statut, 0) << messages;
  }
}

} // namespace ParseurCodeJsTest
