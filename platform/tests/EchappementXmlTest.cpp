#include "platform/rtl/Chaine.h"
#include "platform/xml/DomXml.h"
#include "platform/xml/EchappementXml.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace EchappementXmlTest {

// Each case in both forms: the UTF-16 one must give the same text.
TEST(EchappementXml, ReferencesSelonLesOptions) {
  const std::string ff = "\xEF\xBF\xBD"; // U+FFFD
  struct {
    std::string Texte;
    unsigned Options;
    std::string Attendu;
  } const cas[] = {
      {"", 0, ""},
      {"a<b>&c\"d'", 0, "a&lt;b&gt;&amp;c\"d'"},
      {"a<b>&c\"d'", oexGuillemets, "a&lt;b&gt;&amp;c&quot;d'"},
      // Escaped once: a reference in the text is text too.
      {"&amp;&#13;", 0, "&amp;amp;&amp;#13;"},
      {"]]>", 0, "]]&gt;"},
      {"l1\r\nl2\t", 0, "l1\r\nl2\t"},
      {"l1\r\nl2\t", oexRetourChariot, "l1&#13;\nl2\t"},
      {"l1\r\nl2\t", oexControles, "l1&#13;&#10;l2&#9;"},
      {std::string("\x01\x1F\x7F", 3) + std::string(1, '\0'), oexControles, ff + ff + "\x7F" + ff},
      {std::string("\x01", 1), oexGuillemets, std::string("\x01", 1)},
      // Bytes of multi-byte sequences are not controls.
      {"\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\"", oexGuillemets | oexControles,
       "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80&quot;"},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(testing::Message() << "\"" << c.Texte << "\" options " << c.Options);
    EXPECT_EQ(EchapperXml(std::string_view(c.Texte), c.Options), c.Attendu);
    EXPECT_EQ(EchapperXml(StringView(U(c.Texte)), c.Options), U(c.Attendu));
    // Appended, what was there stays before it.
    std::string sortie = "<x>";
    AjouterXmlEchappe(sortie, c.Texte, c.Options);
    EXPECT_EQ(sortie, "<x>" + c.Attendu);
  }
}

// What is written reads back as it was, as an attribute between double
// quotes and as text, through a real parser.
TEST(EchappementXml, UnAnalyseurRelitLeTexteDOrigine) {
  for (const String& texte : {String(u"a<b>&c\"d'e"), String(u"&lt; &#13; ]]>"), String(u"l1\r\nl2\r\tfin \r"),
                              String(u"Élève € \U0001F600")}) {
    SCOPED_TRACE(U8(texte));
    const String echappe = EchapperXml(texte, oexGuillemets | oexControles);
    TDocumentXml doc = TDocumentXml::DepuisTexte(u"<a x=\"" + echappe + u"\">" + echappe + u"</a>");
    EXPECT_EQ(doc.Racine().Attribut(u"x"), texte);
    EXPECT_EQ(doc.Racine().Texte(), texte);
  }
}

} // namespace EchappementXmlTest
