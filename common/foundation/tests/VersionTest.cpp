/*
 * Checks version numbers in each of their forms: text, ordering, compact bytes, binary formatter
 * and XML. Most cases write a value and compare it with a literal, or read a literal back. Targets
 * of a read are often filled beforehand, so that a reader which fails to replace the old content
 * is caught.
 */
#include "foundation/Version.h"

#include "platform/rtl/Encodage.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"

#include <memory>

#include <gtest/gtest.h>

using namespace Quorlin;

namespace VersionTest {

TEST(Version, TexteEtLecture) {
  TypeVersion v{2024, 0, 3, 7};
  EXPECT_EQ(v.EnChaine(u"."), u"2024.0.3.7");
  // The second argument is the index of the first number written. Index 4 is past the last of four
  // numbers and gives an empty text.
  EXPECT_EQ(v.EnChaine(u".", 2), u"3.7");
  EXPECT_EQ(v.EnChaine(u".", 4), u"");
  EXPECT_EQ(TypeVersion().EnChaine(), u"");

  TypeVersion l;
  // Runs of digits become the numbers and whatever lies between them separates: the 7 is taken out
  // of "beta7".
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"Version 2024.0-3/beta7", l));
  EXPECT_EQ(l, v);
  // Ten digits in one run are refused while nine are accepted below. A failed reading empties the
  // target, which held four numbers before.
  EXPECT_FALSE(TypeVersion::TryDepuisChaine(u"1234567890", l));
  EXPECT_TRUE(l.EstVide());
  EXPECT_TRUE(TypeVersion::TryDepuisChaine(u"123456789.1", l));
  EXPECT_EQ(l, (TypeVersion{123456789, 1}));
}

TEST(Version, Ordre) {
  // When one version begins the other, the shorter comes first, even if the extra number is 0.
  EXPECT_EQ(TypeVersion::Comparer({1, 2}, {1, 2, 0}), -1);
  EXPECT_EQ(TypeVersion::Comparer({1, 10}, {1, 9}), 1);
  EXPECT_EQ(TypeVersion::Comparer({}, {0}), -1);
  // Numbers compare as unsigned: read as signed, 0x80000000 would be negative and sort below 1.
  EXPECT_EQ(TypeVersion::Comparer({0x80000000u}, {1}), 1);
  // The count cuts a longer list. A shorter one is filled with zeros when the flag is true and
  // left short otherwise.
  EXPECT_EQ(TypeVersion::Create({1, 2, 3}, 2, false), (TypeVersion{1, 2}));
  EXPECT_EQ(TypeVersion::Create({7}, 3, true), (TypeVersion{7, 0, 0}));
  EXPECT_EQ(TypeVersion::Create({7}, 3, false), (TypeVersion{7}));
  // The second number is brought down by a factor of 256, so 512 gives 2. When it is missing, it
  // counts as 0.
  EXPECT_EQ(VersionCommerciale({2024, 512, 3}), (TypeVersion{2024, 2}));
  EXPECT_EQ(VersionCommerciale({7}), (TypeVersion{7, 0}));
  EXPECT_TRUE(EstVersionIntermediaire({1, 2, 3, 128}));
  EXPECT_FALSE(EstVersionIntermediaire({1, 2, 3, 127}));
  // The fourth number decides, from 128 upwards. The 200 here is fifth and has no effect.
  EXPECT_FALSE(EstVersionIntermediaire({1, 2, 3, 4, 200}));
}

// One byte per number when all fit, otherwise a 0xFF marker followed by four bytes each, high byte
// first. A leading 255 would be taken for the marker, so {255, 1} needs the long form, while {254,
// 255} stays short.
TEST(Version, FormeBinaire) {
  struct Cas { TypeVersion v; TBytes o; };
  const Cas cas[] = {
      {{8, 1, 0, 5}, {8, 1, 0, 5}},
      {{255, 1}, {0xFF, 0, 0, 0, 0xFF, 0, 0, 0, 1}},
      {{1, 256}, {0xFF, 0, 0, 0, 1, 0, 0, 1, 0}},
      {{254, 255}, {0xFE, 0xFF}},
      {{}, {}},
  };
  for (const Cas& c : cas) {
    EXPECT_EQ(c.v.EnOctets(), c.o) << U8(c.v.EnChaine());
    EXPECT_EQ(TypeVersion::DepuisOctets(c.o), c.v);
  }
  // A marker with nothing behind it is an empty version, but three bytes after it do not make a
  // whole number and raise.
  EXPECT_TRUE(TypeVersion::DepuisOctets({0xFF}).EstVide());
  EXPECT_THROW(TypeVersion::DepuisOctets({0xFF, 0, 0, 0}), Exception);
}

TEST(Version, FormesFormateurEtXml) {
  // Formatter form: the count, then each number as 32-bit values.
  TBytesStream flux;
  std::unique_ptr<TBinaryFormatter, TLibereurObjet> f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  // Includes a number with its top bit set and a zero in the middle, which a signed or
  // zero-terminated reading would lose.
  const TypeVersion grande{2024, 0x80000000u, 0, 7};
  grande.Serialiser(f.get());
  // Writing left the stream at its end, so reading needs it rewound.
  flux.SetPosition(0);
  TypeVersion lue{9};
  lue.Deserialiser(f.get());
  EXPECT_EQ(lue, grande);

  // XML form: replaces the node's first TypeVersion; numbers of 2^31 and more
  // are read back.
  TDocumentXml document = TDocumentXml::DepuisTexte(u"<R><TypeVersion><Numero>1</Numero></TypeVersion><X/></R>");
  // The new element is added after the last child, here X, and does not take the old one's place.
  TNoeudXml element = grande.SerialiserDansXml(document.Racine());
  EXPECT_EQ(document.Racine().EnTexte(),
            u"<R><X/><TypeVersion><Numero>2024</Numero><Numero>2147483648</Numero><Numero>0</Numero>"
            u"<Numero>7</Numero></TypeVersion></R>");
  EXPECT_EQ(element.Nom(), u"TypeVersion");
  lue = TypeVersion();
  lue.DeserialiserDepuisXml(document.Racine());
  EXPECT_EQ(lue, grande);

  struct Cas {
    const char16_t* xml;
    bool valide;
    TypeVersion attendue;
  };
  const Cas cas[] = {
      {u"<R/>", true, {}},
      {u"<R><TypeVersion/></R>", true, {}},
      {u"<R><TypeVersion><Numero>4294967295</Numero></TypeVersion></R>", true, {4294967295u}},
      {u"<R><TypeVersion><Numero>4294967296</Numero></TypeVersion></R>", false, {}},
      {u"<R><TypeVersion><Numero>-1</Numero></TypeVersion></R>", false, {}},
      {u"<R><TypeVersion><Numero>x</Numero></TypeVersion></R>", false, {}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(U8(c.xml));
    // The preset 5 must vanish even when the document has no version element.
    TypeVersion v{5};
    if (c.valide) {
      v.DeserialiserDepuisXml(TDocumentXml::DepuisTexte(c.xml).Racine());
      EXPECT_EQ(v, c.attendue);
    } else {
      EXPECT_THROW(v.DeserialiserDepuisXml(TDocumentXml::DepuisTexte(c.xml).Racine()), EConvertError);
    }
  }
}

}  // namespace VersionTest
