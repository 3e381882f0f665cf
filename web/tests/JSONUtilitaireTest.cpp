/*
 * Runs the JSON path helpers of TJSONUtilitaire on small literal documents, then checks the
 * strings that CalculerCRC32Protege derives from a number. A case parses its own document, writes
 * or reads through a dotted path, and often compares the serialized text, so pair order and number
 * form are checked along with the values. Output variables start with a stale value where a failed
 * read has to clear them. No state passes from one test to another.
 */
#include "web/scripttools/JSONUtilitaire.h"
#include "web/scripttools/ProtectionCRCFichierRessource.h"

#include "foundation/MethodesMathematique.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>

using namespace Quorlin;

namespace JSONUtilitaireTest {

using J = TJSONUtilitaire;

// An ASSERT inside a lambda returns from that lambda only, so the later cases still run, and the
// trace names the one that failed.
TEST(JSONUtilitaire, CasLimitesDesCheminsEtDesTypes) {
  struct TCas {
    const char* Nom;
    std::function<void()> Verifier;
  } const cas[] = {
      {"a.b lu sous une chaine a: rien; ecrit: a devient un objet",
       [] {
         auto o = J::Parse(u"{\"a\":\"texte\",\"z\":1}");
         ASSERT_TRUE(o);
         String v;
         EXPECT_FALSE(J::GetStringNative(o.get(), u"a.b", v));
         ASSERT_TRUE(J::SetString(o.get(), u"a.b", u"x"));
         // The new object goes to the end, after z.
         EXPECT_EQ(J::ToStr(o.get()), u"{\"z\":1,\"a\":{\"b\":\"x\"}}");
       }},
      {"deux ecritures sous un nom: une paire, la plus recente, a la fin",
       [] {
         auto o = J::Parse(u"{}");
         J::SetInteger(o.get(), u"n", 1);
         J::SetBoolean(o.get(), u"m", true);
         // The second write drops the first n and appends the new pair, so m, written in between,
         // now comes first.
         J::SetInteger(o.get(), u"n", 2);
         EXPECT_EQ(J::ToStr(o.get()), u"{\"m\":true,\"n\":2}");
       }},
      {"SetString CR LF stocke LF; GetString 0 rend CR LF",
       [] {
         auto o = J::Parse(u"{}");
         // All three line ends, CR LF, a lone CR and a lone LF, are stored as LF.
         J::SetString(o.get(), u"t", u"l1\r\nl2\rl3\nl4");
         String v;
         ASSERT_TRUE(J::GetStringNative(o.get(), u"t", v));
         EXPECT_EQ(v, u"l1\nl2\nl3\nl4");
         ASSERT_TRUE(J::GetString(o.get(), u"t", v, 0));
         EXPECT_EQ(v, u"l1\r\nl2\r\nl3\r\nl4");
       }},
      {"GetString -1 sur 12000 caracteres: les 10000 premiers",
       [] {
         auto o = J::Parse(u"{}");
         J::SetString(o.get(), u"t", String(10000, u'a') + String(2000, u'b'));
         String v;
         // Every a lies within the first 10000 characters, so a single b in the result would
         // reveal a wrong cut.
         ASSERT_TRUE(J::GetString(o.get(), u"t", v, -1));
         EXPECT_EQ(v, String(10000, u'a'));
       }},
      {"un nombre 7 n'est pas une chaine; une chaine \"7\" n'est pas un cardinal",
       [] {
         auto o = J::Parse(u"{\"n\":7,\"s\":\"7\"}");
         String v = u"ancien";
         uint32_t c = 99;
         EXPECT_FALSE(J::GetString(o.get(), u"n", v, 0));
         EXPECT_EQ(v, u"");
         EXPECT_FALSE(J::GetCardinal(o.get(), u"s", c));
         EXPECT_EQ(c, 0u);
         EXPECT_TRUE(J::GetCardinal(o.get(), u"n", c));
         EXPECT_EQ(c, 7u);
       }},
      {"GetCardinal de -1 et de 2.5: faux et 0",
       [] {
         // 1e3 is a whole number but is parsed as a floating one, so it is refused like 2.5.
         // 4294967296 is 2^32, an integer whose low 32 bits are 0: that read succeeds with the
         // same 0 a failure leaves, and only the returned bool tells them apart.
         auto o = J::Parse(u"{\"m\":-1,\"d\":2.5,\"e\":1e3,\"g\":4294967296}");
         for (const char16_t* nom : {u"m", u"d", u"e"}) {
           uint32_t c = 5;
           EXPECT_FALSE(J::GetCardinal(o.get(), nom, c)) << U8(nom);
           EXPECT_EQ(c, 0u);
         }
         uint32_t c = 5;
         EXPECT_TRUE(J::GetCardinal(o.get(), u"g", c));  // the low 32 bits
         EXPECT_EQ(c, 0u);
       }},
      {"Parse d'un tableau, de null ou d'un texte invalide: nil",
       [] {
         for (const char16_t* texte : {u"[1,2]", u"null", u"{\"a\":", u"", u"{} {}", u"\"x\""})
           EXPECT_FALSE(J::Parse(texte)) << U8(texte);
         // Deeper than the limit: refused before any recursion.
         const String profond = u"{\"a\":" + String(600, u'[') + String(600, u']') + u"}";
         EXPECT_FALSE(J::Parse(profond));
         // Counting the outer object, 501 levels are accepted here while the 601 above are
         // refused.
         EXPECT_TRUE(J::Parse(u"{\"a\":" + String(500, u'[') + String(500, u']') + u"}"));
       }},
      {"un chemin vide n'ajoute jamais rien",
       [] {
         auto o = J::Parse(u"{}");
         EXPECT_EQ(J::SetString(o.get(), u"", u"x"), nullptr);
         EXPECT_EQ(J::SetString(o.get(), u" \t\r\n", u"x"), nullptr);
         EXPECT_EQ(J::AddPair(nullptr, u"a", TObjetJson(1)), nullptr);
         EXPECT_EQ(J::ToStr(o.get()), u"{}");
         // Trimmed, the path names a pair; empty parts in the middle count.
         ASSERT_TRUE(J::SetInteger(o.get(), u" a..b ", 3));
         EXPECT_EQ(J::ToStr(o.get()), u"{\"a\":{\"\":{\"b\":3}}}");
       }},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    c.Verifier();
  }
}

TEST(JSONUtilitaire, LesTableauxNeRendentQueLesElementsDuBonGenre) {
  auto o = J::Parse(u"{\"t\":[1,\"2\",2.5,{\"x\":1},-7,3000000000,null,\"trois\",{\"y\":2},1e3],\"n\":{\"t\":[]}}");
  ASSERT_TRUE(o);
  TObjetJson* t = nullptr;
  ASSERT_TRUE(J::GetTableau(o.get(), u"t", t));
  // A number that is not a 32-bit integer keeps its place as 0, while other kinds are skipped. The
  // five numbers 1, 2.5, -7, 3000000000 and 1e3 therefore give 1, 0, -7, 0, 0, and the string "2"
  // is not converted.
  TypeListe<int32_t> entiers = J::GetTableauListeInteger(t);
  EXPECT_EQ(entiers.Tableau(), (std::vector<int32_t>{1, 0, -7, 0, 0}));
  TypeListe<String> chaines = J::GetTableauListeString(t);
  EXPECT_EQ(chaines.Tableau(), (std::vector<String>{u"2", u"trois"}));
  TJSONHttpObjectDynArray objets = J::GetItemsObject(t);
  ASSERT_EQ(objets.size(), 2u);
  EXPECT_EQ(J::ToStr(objets[1]), u"{\"y\":2}");
  EXPECT_TRUE(J::GetItemsObject(nullptr).empty());
  EXPECT_TRUE(J::GetTableau(o.get(), u"n.t"));
  EXPECT_FALSE(J::GetTableau(o.get(), u"n"));
  // A path cannot go on through an array: n.t is one, so n.t.u finds nothing.
  EXPECT_FALSE(J::GetTableau(o.get(), u"n.t.u"));

  TObjetJson* cree = J::CreerTableau(o.get(), u"n.u");
  ASSERT_TRUE(cree);
  // The returned pointer leads into the document itself, so this element shows up in the final
  // text of o.
  cree->push_back("a");
  EXPECT_EQ(J::ToStr(J::GetTableau(o.get(), u"n")), u"");  // n is an object, not an array
  bool b = true;
  EXPECT_FALSE(J::GetBoolean(o.get(), u"n.u", b));
  EXPECT_FALSE(b);
  J::SetBoolean(o.get(), u"n.b", true);
  EXPECT_TRUE(J::GetBoolean(o.get(), u"n.b"));
  EXPECT_EQ(J::ToStr(o.get()),
            u"{\"t\":[1,\"2\",2.5,{\"x\":1},-7,3000000000,null,\"trois\",{\"y\":2},1000.0],\"n\":{\"t\":[],\"u\":[\"a\"],"
            u"\"b\":true}}");
}

TEST(ProtectionCRCFichierRessource, SoixanteQuatreChiffresStablesEtDistincts) {
  // Both ends of the 32-bit range are used, so a result for 0 without its leading digits would
  // fail the length check.
  const String zero = TProtectionCRCFichierRessource::CalculerCRC32Protege(0);
  const String max = TProtectionCRCFichierRessource::CalculerCRC32Protege(4294967295u);
  for (const String& v : {zero, max}) {
    ASSERT_EQ(v.size(), 64u);
    for (char16_t c : v) EXPECT_TRUE((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F')) << U8(v);
  }
  EXPECT_NE(zero, max);
  EXPECT_EQ(zero, TProtectionCRCFichierRessource::CalculerCRC32Protege(0));
  EXPECT_EQ(max, TProtectionCRCFichierRessource::CalculerCRC32Protege(4294967295u));
  EXPECT_NE(TProtectionCRCFichierRessource::CalculerCRC32Protege(1), zero);
  // The check value of the script is taken over its UTF-16LE bytes.
  EXPECT_EQ(TMethodesMathematique::Crc32_Old(u"abc"), 0x1C57DB13u);
}

} // namespace JSONUtilitaireTest
