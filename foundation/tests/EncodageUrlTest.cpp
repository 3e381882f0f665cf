/*
 * Checks URL escaping and unescaping under several options, and the helpers that cut, extend and
 * merge URLs and their parameters. Most tests walk a table of cases and print the input of a
 * failing row. Escaping works on the UTF-8 bytes, so one character may give several %XX groups,
 * and decoding must put them together again.
 */
#include "foundation/EncodageUrl.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace EncodageUrlTest {

TEST(EncodageUrl, EncodagesSelonLesOptions) {
  struct Cas { const char16_t* texte; const char16_t* formulaire; const char16_t* composant; };
  // Both forms write a blank as "+". They differ on "=" and on signs such as "!" or "@", which
  // only the component form escapes. The musical sign is two UTF-16 units but one UTF-8 sequence
  // of four bytes, so the pair must be joined before escaping.
  const Cas cas[] = {
      {u"a é", u"a+%C3%A9", u"a+%C3%A9"},
      {u"x/y?z#w%", u"x%2Fy%3Fz%23w%25", u"x%2Fy%3Fz%23w%25"},
      {u"<\"{|}\\^`[]>", u"%3C%22%7B%7C%7D%5C%5E%60%5B%5D%3E", u"%3C%22%7B%7C%7D%5C%5E%60%5B%5D%3E"},
      {u"a&b=c", u"a%26b=c", u"a%26b%3Dc"},
      // "+" would read back as a blank in a form.
      {u"1+1", u"1%2B1", u"1%2B1"},
      {u"-._~AZaz09", u"-._~AZaz09", u"-._~AZaz09"},
      {u"!$'()*,;:@", u"!$'()*,;:@", u"%21%24%27%28%29%2A%2C%3B%3A%40"},
      {u"\t\x7F€𝄞", u"%09%7F%E2%82%AC%F0%9D%84%9E", u"%09%7F%E2%82%AC%F0%9D%84%9E"},
      {u"", u"", u""},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(EncoderUrlFormulaire(c.texte), c.formulaire) << U8(c.texte);
    EXPECT_EQ(EncoderComposantUrl(c.texte), c.composant) << U8(c.texte);
    // One decoder reads both forms, which makes each row a round trip.
    EXPECT_EQ(DecoderUrlFormulaire(c.formulaire), c.texte) << U8(c.texte);
    EXPECT_EQ(DecoderUrlFormulaire(c.composant), c.texte) << U8(c.texte);
  }
  // Without the segment option "/", "?", "#" and "%" are part of the URL.
  EXPECT_EQ(EncoderUrlAvecOptions(u"/a b?c=d#e%20", 0), u"/a%20b?c=d#e%20");
  // With this option only the blank is escaped; "<" stays as it is.
  EXPECT_EQ(EncoderUrlAvecOptions(u"a b<c", URL_ESCAPE_SPACES_ONLY), u"a%20b<c");
}

TEST(EncodageUrl, DecodageToleranteEtUtf8) {
  struct Cas { const char16_t* code; uint32_t options; const char16_t* texte; };
  // In "%G1%%41" neither "%G1" nor the lone "%" is a sequence, so both stay and only "%41" becomes
  // "A". With the option of the last row, decoding stops at the "?".
  const Cas cas[] = {
      {u"%41%c3%a9+", 0, u"Aé+"},                  // lower-case digits; "+" stays
      {u"100%", 0, u"100%"},                      // incomplete sequences stay
      {u"%4", 0, u"%4"},
      {u"%G1%%41", 0, u"%G1%A"},
      {u"é%20", 0, u"é "},                       // already decoded characters stay
      {u"%FF", 0, u"\uFFFD"},                     // not UTF-8
      {u"a%20b?c%20d#%41", URL_DONT_UNESCAPE_EXTRA_INFO, u"a b?c%20d#%41"},
  };
  for (const Cas& c : cas) EXPECT_EQ(DecoderUrlAvecOptions(c.code, c.options), c.texte) << U8(c.code);
}

TEST(EncodageUrl, SlashsEtUrlSansParametres) {
  // The cut is made at the first "?", whatever follows it.
  EXPECT_EQ(UrlSansParametres(u"h/p?x=1?y"), u"h/p");
  EXPECT_EQ(UrlSansParametres(u"h/p"), u"h/p");
  // One slash is removed, not the whole run.
  EXPECT_EQ(SansSlashFinal(u"a//"), u"a/");
  EXPECT_EQ(SansSlashInitial(u"//a"), u"/a");
  EXPECT_EQ(AvecSlashFinal(u"a"), u"a/");
  EXPECT_EQ(AvecSlashFinal(u"a/"), u"a/");
  // Empty text stays empty, so it does not turn into the root "/".
  EXPECT_EQ(AvecSlashFinal(u""), u"");
}

TEST(EncodageUrl, ExtraireParametre) {
  struct Cas { const char16_t* url; const char16_t* valeur; const char16_t* reste; };
  // A name must match in full, so "ab" is not "a". The parameter leaves with its separator: in the
  // last row its value is empty, yet it is removed, and the "?" with it. Before a fragment the "?"
  // stays.
  const Cas cas[] = {
      {u"x?a=1&b=2", u"1", u"x?b=2"},
      {u"x?b=2&a=1&c=3", u"1", u"x?b=2&c=3"},
      {u"x?b=2&a=1", u"1", u"x?b=2"},
      {u"x?a=1#f", u"1", u"x?#f"},
      {u"x?ab=1", u"", u"x?ab=1"},
      {u"x?A=1", u"", u"x?A=1"},       // names are case-sensitive here
      {u"x?a=", u"", u"x"},
  };
  for (const Cas& c : cas) {
    // A fresh copy for each row, because the call takes the parameter out of the text it is given.
    String url = c.url;
    EXPECT_EQ(ExtraireParametreUrl(u"a", url, false), c.valeur) << U8(c.url);
    EXPECT_EQ(url, c.reste) << U8(c.url);
  }
  String url = u"x?a=b+c%2Bd%C3%A9&z=1";
  // With true the value is decoded: "+" gives a blank, "%2B" a plus sign and "%C3%A9" an "é".
  EXPECT_EQ(ExtraireParametreUrl(u"a", url, true), u"b c+dé");
  EXPECT_EQ(url, u"x?z=1");
}

TEST(EncodageUrl, ParametresEtFusion) {
  // Writes the pairs in list order, so order and spelling of the names are compared too.
  auto enTexte = [](const TypeParametresUrl& p) {
    String r;
    for (const auto& e : p.Liste) r += u"(" + e.nom + u"," + e.valeur + u")";
    return r;
  };
  // Here names match whatever their case: the last value wins, but the first spelling and position
  // stay, so "a=3" updates "A".
  EXPECT_EQ(enTexte(ParametresDeUrl(u"x?A=1&b=2&a=3")), u"(A,3)(b,2)");
  // Empty names or values do not match; a value keeps what follows it.
  EXPECT_EQ(enTexte(ParametresDeUrl(u"x?=1&a=&b=2#f&c")), u"(b,2#f)");
  // The name runs up to the first "=", even across a "&", and the value keeps any further "=".
  EXPECT_EQ(enTexte(ParametresDeUrl(u"x?a&b=2=3")), u"(a&b,2=3)");
  EXPECT_EQ(enTexte(ParametresDeUrl(u"sans parametres")), u"");

  TypeParametresUrl fusion;
  // "Y=3" replaces the value of "y" in its place, and "z" is added at the end.
  FusionnerParametresUrl(ParametresDeUrl(u"?x=1&y=2"), fusion, u"/q?Y=3&z=4");
  EXPECT_EQ(enTexte(fusion), u"(x,1)(y,3)(z,4)");
  EXPECT_EQ(ParametresUrlEnChaine(fusion), u"?x=1&y=3&z=4");
  // No parameters gives empty text, not a lone "?".
  EXPECT_EQ(ParametresUrlEnChaine(TypeParametresUrl()), u"");
}

TEST(EncodageUrl, CombinerUrls) {
  struct Cas {
    const char16_t* base; const char16_t* complement; bool sansChemin, sansSlash;
    const char16_t* resultat;
  };
  // In the first row the paths are joined, "x=5" replaces "x=1" in its place and "y=2" follows.
  // sansChemin drops the complement's path but keeps its parameters; sansSlash removes the slash
  // just before the "?".
  const Cas cas[] = {
      {u"h/p?x=1", u"/q?y=2&x=5", false, false, u"h/p/q?x=5&y=2"},
      {u"h/p?x=1", u"/q?y=2&x=5", true, false, u"h/p?x=5&y=2"},
      {u"h/p/", u"?y=2", false, false, u"h/p/?y=2"},
      {u"h/p/", u"?y=2", false, true, u"h/p?y=2"},
      {u"h/p", u"q/", false, true, u"h/p/q/"},      // no parameters: the slash stays
      {u"h/p?x=1", u"", false, false, u"h/p?x=1"},
  };
  for (const Cas& c : cas)
    EXPECT_EQ(CombinerUrls(c.base, c.complement, c.sansChemin, c.sansSlash), c.resultat)
        << U8(c.base) << " + " << U8(c.complement);
}

}  // namespace EncodageUrlTest
