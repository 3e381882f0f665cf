#include "common/foundation/TextStreamReader.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace TextStreamReaderTest {

namespace {

using Lignes = std::vector<String>;


TBytes Octets(std::initializer_list<uint8_t> ADebut, const TBytes& ASuite) {
  TBytes o(ADebut);
  o.insert(o.end(), ASuite.begin(), ASuite.end());
  return o;
}

TEST(TextStreamReader, EncodagesEtMarques) {
  const String texte = u"Élève\r\nà l'école\r\n";
  const Lignes attendu = {u"Élève", u"à l'école"};
  struct Cas { const char* nom; TBytes octets; TEncoding* defaut; Lignes attendu; };
  const Cas cas[] = {
      {"UTF-8 avec marque, défaut UTF-16", Octets({0xEF, 0xBB, 0xBF}, TEncoding::UTF8()->GetBytes(texte)),
       TEncoding::Unicode(), attendu},
      {"UTF-16 LE avec marque", Octets({0xFF, 0xFE}, TEncoding::Unicode()->GetBytes(texte)), nullptr, attendu},
      {"UTF-16 BE avec marque", Octets({0xFE, 0xFF}, TEncoding::BigEndianUnicode()->GetBytes(texte)),
       TEncoding::UTF8(), attendu},
      {"UTF-16 LE sans marque, donné", TEncoding::Unicode()->GetBytes(texte), TEncoding::Unicode(), attendu},
      {"sans marque ni encodage: ANSI", {0xC9, 'l', 0xE8, 'v', 'e'}, nullptr, {u"Élève"}},
  };
  for (const Cas& c : cas) {
    TBytesStream flux(c.octets);
    TTextStreamReader lecteur(&flux, c.defaut);
    EXPECT_EQ(lecteur.GetNbLignes(), static_cast<int32_t>(c.attendu.size())) << c.nom;
    for (const String& ligne : c.attendu) EXPECT_EQ(lecteur.ReadLine(), ligne) << c.nom;
    EXPECT_TRUE(lecteur.Eof()) << c.nom;
  }
}

TEST(TextStreamReader, FinsDeLigne) {
  struct Cas { const char* texte; Lignes attendu; };
  const Cas cas[] = {
      {"a\rb\nc\r\nd", {u"a", u"b", u"c", u"d"}},
      {"a\n", {u"a"}},               // a final break adds no empty line
      {"a\n\n", {u"a", u""}},
      {"\r\n", {u""}},
      {"a\n\rb", {u"a", u"", u"b"}},  // LF CR is two breaks
  };
  for (const Cas& c : cas) {
    TBytesStream flux(TEncoding::UTF8()->GetBytes(Utf8VersChaine(c.texte)));
    TTextStreamReader lecteur(&flux, TEncoding::UTF8());
    Lignes lues;
    for (int32_t i = 0, n = lecteur.GetNbLignes(); i < n; ++i) lues.push_back(lecteur.ReadLine());
    EXPECT_EQ(lues, c.attendu) << c.texte;
    EXPECT_TRUE(lecteur.Eof());
    EXPECT_EQ(lecteur.ReadLine(), u"");
  }
}

TEST(TextStreamReader, RembobinerRelitLeFlux) {
  TMemoryStream flux;
  const TBytes debut = TEncoding::UTF8()->GetBytes(u"un\ndeux\ntrois");
  flux.WriteBuffer(debut);
  TTextStreamReader lecteur(&flux, TEncoding::UTF8());
  EXPECT_EQ(lecteur.ReadLine(), u"un");
  EXPECT_EQ(lecteur.ReadLine(), u"deux");
  lecteur.Rembobiner();
  EXPECT_EQ(flux.Position(), 0);
  EXPECT_EQ(lecteur.ReadLine(), u"un");
  // A change of the stream shows after rewinding, not before.
  flux.Seek(0, TSeekOrigin::soEnd);
  flux.WriteBuffer(TEncoding::UTF8()->GetBytes(u"\nquatre"));
  EXPECT_EQ(lecteur.GetNbLignes(), 3);
  lecteur.Rembobiner();
  EXPECT_EQ(lecteur.GetNbLignes(), 4);
}

TEST(TextStreamReader, FluxVide) {
  TBytesStream flux;
  TTextStreamReader lecteur(&flux, nullptr);
  EXPECT_FALSE(lecteur.Eof());
  EXPECT_EQ(lecteur.GetNbLignes(), 0);
  EXPECT_TRUE(lecteur.Eof());
  lecteur.Rembobiner();
  EXPECT_FALSE(lecteur.Eof());
  EXPECT_EQ(lecteur.ReadLine(), u"");
  EXPECT_TRUE(lecteur.Eof());
}

} // namespace

}  // namespace TextStreamReaderTest
