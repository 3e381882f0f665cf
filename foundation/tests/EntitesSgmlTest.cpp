#include "foundation/EntitesSgml.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include "tests/support/Support.h"

using namespace Quorlin;

namespace EntitesSgmlTest {
using QuorlinTest::MessageDe;

namespace {

} // namespace

TEST(EntitesSgml, Tables) {
  TEntitesSgml coeur;
  TEntitesXml xml;
  const TEntitesSgml& html = EntitesHtml();
  EXPECT_EQ(&EntitesHtml(), &html);  // one shared table

  EXPECT_EQ(html.ChercherEntiteParCaractere(233)->Reference(), u"&eacute;");
  EXPECT_EQ(coeur.ChercherEntiteParCaractere(233)->Reference(), u"&#233;");
  EXPECT_EQ(html.ChercherEntiteParCaractere(8364)->Reference(), u"&euro;");
  EXPECT_EQ(html.ChercherEntiteParCaractere(0x1F600)->Texte(), u"😀");
  EXPECT_EQ(html.ChercherEntiteParCaractere(0x1F600)->ReferenceNumerique(), u"&#128512;");

  TRef<IEntiteSgml> e;
  EXPECT_TRUE(xml.TryChercherEntiteParNom(u"apos", e));
  EXPECT_FALSE(html.TryChercherEntiteParNom(u"apos", e));
  EXPECT_FALSE(html.TryChercherEntiteParNom(u"EACUTE", e));  // names are case-sensitive
  EXPECT_TRUE(html.TryChercherEntiteParNom(u"Eacute", e));
  EXPECT_EQ(e->Caractere(), 201u);

  // Numeric names: decimal, "$" or "0x" hexadecimal; never the XML "x" form,
  // nothing beyond U+10FFFF, no surrogate.
  struct Cas { const char16_t* nom; bool trouve; uint32_t caractere; };
  const Cas cas[] = {
      {u"#233", true, 233},      {u"#$E9", true, 233},     {u"#0xe9", true, 233},
      {u"#x41", false, 0},       {u"#", false, 0},         {u"#12a", false, 0},
      {u"#1114111", true, 0x10FFFF}, {u"#1114112", false, 0}, {u"#55296", false, 0},
      {u"#4294967361", false, 0}, {u"#99999999999999999999999", false, 0},
  };
  for (const auto& c : cas) {
    TRef<IEntiteSgml> r;
    EXPECT_EQ(html.TryChercherEntiteParNom(c.nom, r), c.trouve) << U8(c.nom);
    if (c.trouve) {
      EXPECT_EQ(r->Caractere(), c.caractere) << U8(c.nom);
    }
  }
  EXPECT_EQ(MessageDe([&] { html.ChercherEntiteParNom(u"zzz"); }), u"L'entité 'zzz' est inconnue");
}

TEST(EntitesSgml, TableHtmlComplete) {
  // The 252 names of HTML 4.01: every Latin-1 character from 160 has one, and
  // a sample of the symbol and special sets.
  const TEntitesSgml& html = EntitesHtml();
  for (uint32_t c = 160; c <= 255; ++c)
    EXPECT_NE(html.ChercherEntiteParCaractere(c)->Reference()[1], u'#') << c;
  struct Cas { const char16_t* nom; uint32_t caractere; };
  const Cas cas[] = {{u"fnof", 402},   {u"Omega", 937},  {u"thetasym", 977}, {u"hellip", 8230},
                     {u"alefsym", 8501}, {u"hArr", 8660}, {u"sdot", 8901},   {u"rang", 9002},
                     {u"loz", 9674},   {u"diams", 9830}, {u"OElig", 338},    {u"tilde", 732},
                     {u"rlm", 8207},   {u"rsaquo", 8250}, {u"quot", 34}};
  for (const auto& c : cas) EXPECT_EQ(html.ChercherEntiteParNom(c.nom)->Caractere(), c.caractere) << U8(c.nom);
}

TEST(EntitesSgml, EchappementXml) {
  EXPECT_EQ(EchapperXml(u"a\"<b>&'"), u"a\"&lt;b&gt;&amp;'");
  EXPECT_EQ(EchapperXml(u"a\"<b>&'", oexGuillemets), u"a&quot;&lt;b&gt;&amp;'");
  EXPECT_EQ(DesechapperXml(u"&amp;lt;", false), u"&lt;");
  EXPECT_EQ(DesechapperXml(u"&quot;&lt;&gt;", false), u"&quot;<>");
  EXPECT_EQ(DesechapperXml(u"&quot;&lt;&gt;", true), u"\"<>");
  EXPECT_EQ(TexteVersHtml(u"a<b\r\nc\nd"), u"a&lt;b<br>\r\nc\nd");
}

TEST(EntitesSgml, RemplacerEntites) {
  const TEntitesSgml& html = EntitesHtml();
  struct Cas { const char16_t* texte; bool nonAscii; const char16_t* attendu; };
  const Cas cas[] = {
      {u"&amp;lt;", false, u"&lt;"},  // decoded once, never twice
      {u"caf&eacute; &#233;t&eacute;", false, u"café été"},
      {u"&#38;amp; &lt;&gt;", false, u"&amp; <>"},
      {u"a &lt; &eacute; &amp;", true, u"a &lt; é &amp;"},
      {u"&#128512;!", false, u"😀!"},
      {u"sans entité", false, u"sans entité"},
      {u"point-virgule seul ;", false, u"point-virgule seul ;"},
  };
  for (const auto& c : cas) EXPECT_EQ(RemplacerEntites(c.texte, html, c.nonAscii), c.attendu) << U8(c.texte);

  EXPECT_EQ(MessageDe([&] { RemplacerEntites(u"a &lt; b & c;", html, false); }),
            u"L'entité ' c' est inconnue");
  EXPECT_EQ(MessageDe([&] { RemplacerEntites(u"x &lt; y &amp", html, false); }),
            u"Une entité n'est pas terminée dans la chaîne \"x &lt; y &amp\".");
  EXPECT_EQ(MessageDe([&] { RemplacerEntites(u"&inconnue;", html, true); }),
            u"L'entité 'inconnue' est inconnue");
  EXPECT_EQ(MessageDe([&] { RemplacerEntites(u"&#xE9;", html, false); }), u"L'entité '#xE9' est inconnue");
}

TEST(EntitesSgml, EncoderEntitesHorsEncodage) {
  std::unique_ptr<TEncoding> latin1(TEncoding::GetEncoding(u"iso-8859-1"));
  EXPECT_EQ(EncoderEntitesHorsEncodage(u"été 5 € ou 6 €", latin1.get(), EntitesHtml()),
            u"été 5 &euro; ou 6 &euro;");
  // Characters the table does not name get a numeric reference; ASCII keeps none.
  EXPECT_EQ(EncoderEntitesHorsEncodage(u"é😀ŉ", TEncoding::ASCII(), EntitesHtml()),
            u"&eacute;&#128512;&#329;");
  EXPECT_EQ(EncoderEntitesHorsEncodage(u"tout va", TEncoding::ASCII(), EntitesHtml()), u"tout va");
}

TEST(EntitesSgml, EchapperTexteJson) {
  EXPECT_EQ(EchapperTexteJson(u"a\\b\r\n\"c\"\t\x01\x1F é"), u"a\\\\b\\r\\n\\\"c\\\"\\u0009\\u0001\\u001f é");
}

TEST(EntitesSgml, NomFichierAscii) {
  EXPECT_EQ(NomFichierAscii(u"Œuvre d'été : 1/2 \"vue\"?*,~\\<>|"), u"OEuvre_d'ete__12_vue");
}

TEST(EntitesSgml, OctetsEtHexadecimal) {
  EXPECT_EQ(OctetsVersHexa(TBytes{0x0A, 0xFF}, true), u"0AFF");
  EXPECT_EQ(OctetsVersHexa(TBytes{0x0A, 0xFF}, false), u"0aff");
  EXPECT_EQ(OctetsVersChaineBrute(TBytes{0x41, 0xE9, 0x00}), (String{u'A', u'\u00E9', u'\0'}));
  EXPECT_EQ(ChaineBruteVersOctets(u"A\u01E9"), (TBytes{0x41, 0xE9}));

  struct Cas { const char16_t* texte; bool valide; TBytes octets; };
  const Cas cas[] = {
      {u"0aFf", true, {0x0A, 0xFF}}, {u"", true, {}}, {u"0aF", false, {}}, {u"0g", false, {}},
  };
  for (const auto& c : cas) {
    TBytes lus;
    EXPECT_EQ(TryHexaVersOctets(c.texte, lus), c.valide) << U8(c.texte);
    if (c.valide) {
      EXPECT_EQ(lus, c.octets);
    } else {
      EXPECT_THROW(HexaVersOctets(c.texte), EConvertError);
    }
  }
  // The bytes before a bad digit are already written.
  uint8_t tampon[3] = {0, 0, 0};
  EXPECT_FALSE(TryHexaVersTampon(u"1234zz", tampon, 3));
  EXPECT_EQ(tampon[0], 0x12);
  EXPECT_EQ(tampon[1], 0x34);
  EXPECT_FALSE(TryHexaVersTampon(u"1234", tampon, 3));  // length must be exact
  try {
    HexaVersTampon(u"zz", tampon, 1);
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"Valeur héxadécimale incorrecte");
  }

  TBytes utf8 = OctetsVersHexaUtf8(TBytes{0xAB, 0x01});
  EXPECT_EQ(utf8, (TBytes{'A', 'B', '0', '1'}));
  EXPECT_EQ(HexaUtf8VersOctets(utf8), (TBytes{0xAB, 0x01}));
}

}  // namespace EntitesSgmlTest
