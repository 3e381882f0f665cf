#include "foundation/XMLUtils.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>

using namespace Quorlin;

namespace XMLUtilsTest {

TEST(XMLUtils, FormaterXMLExempleEtTextes) {
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<a><b>x</b><c/></a>"), u"<a>\r\n\t<b>x</b>\r\n\t<c/>\r\n</a>");
  EXPECT_EQ(TXMLUtils::FormaterXML(u"<?xml version=\"1.0\"?>\n<a>  <!-- c --><b><![CDATA[<x>]]></b>\n</a>\n"),
            u"<?xml version=\"1.0\"?>\r\n<a>\r\n\t<!-- c -->\r\n\t<b><![CDATA[<x>]]></b>\r\n</a>");
  struct { const char16_t* Texte; const TChaineRessource& Erreur; } erreurs[] = {
      {u"</a>", RS_TropDeBalisesFermantes},
      {u"<a><b", RS_BaliseNonFermee},
      {u"<a><![CDATA[x</a>", RS_BaliseNonFermee},
      {u"<a><!-- x", RS_CommentaireNonFerme},
  };
  for (const auto& c : erreurs) {
    try {
      TXMLUtils::FormaterXML(c.Texte);
      ADD_FAILURE() << U8(c.Texte);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), Res(c.Erreur)) << U8(c.Texte);
    }
  }
}

TEST(XMLUtils, AssurerDeclarationUTF8) {
  struct { const char16_t* Entree; const char16_t* Sortie; } cas[] = {
      {u"<a/>", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a/>"},
      {u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a/>", u"<?xml version=\"1.0\" encoding=\"UTF-8\"?><a/>"},
      {u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>", u"<?xml version=\"1.0\" encoding=\"utf-8\"?><a/>"},
      {u"<?xml version=\"1.0\" standalone=\"yes\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><a/>"},
      {u"<?xml ?><a/>", u"<?xml  encoding=\"UTF-8\"?><a/>"},
      // Another instruction first is not a declaration.
      {u"<?xml-stylesheet href=\"s\"?><a/>",
       u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<?xml-stylesheet href=\"s\"?><a/>"},
  };
  for (const auto& c : cas) EXPECT_EQ(TXMLUtils::AssurerDeclarationUTF8(c.Entree), c.Sortie) << U8(c.Entree);
}

TEST(XMLUtils, DocumentEnChaineEtSauvegarde) {
  std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a><b>\xE9</b></a>";
  TDocumentXml doc = TDocumentXml::DepuisOctets(TBytes(latin.begin(), latin.end()));
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(doc, false),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b>é</b></a>\n");
  TDocumentXml nu = TDocumentXml::DepuisTexte(u"<a><b>x</b></a>");
  EXPECT_EQ(TXMLUtils::DocumentEnChaine(nu, true),
            u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<a>\r\n\t<b>x</b>\r\n</a>");

  QuorlinTest::TDossierTemporaire dossier;
  String nom = U((dossier.Chemin() / "s.xml").string());
  TDocumentXml cree = TXMLUtils::NouveauDocumentAvecRacine(u"Racine");
  TXMLUtils::AjouterNoeudTexte(cree.Racine(), u"t", u"é");
  TXMLUtils::SauverDocument(cree, nom);
  std::ifstream f(U8(nom), std::ios::binary);
  std::string octets((std::istreambuf_iterator<char>(f)), {});
  EXPECT_EQ(octets, "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<Racine>\r\n\t<t>\xC3\xA9</t>\r\n</Racine>");
  EXPECT_EQ(TXMLUtils::ChargerDocument(nom).Racine().PremierFils().Texte(), u"é");

  std::ofstream(dossier.Chemin() / "mauvais.xml") << "<a>";
  try {
    TXMLUtils::ChargerDocument(U((dossier.Chemin() / "mauvais.xml").string()));
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Erreur de chargement de mauvais.xml");
  }
}

TEST(XMLUtils, AjouterXMLAvecEtSansEnveloppe) {
  TDocumentXml doc = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TXMLUtils::AjouterXML(doc.Racine(), u"<x/><y a=\"1\">t</y>", true);
  EXPECT_EQ(doc.Racine().EnTexte(), u"<r><x/><y a=\"1\">t</y></r>");
  try {
    TXMLUtils::AjouterXML(doc.Racine(), u"<x/><y/>", false);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"xml non valide <x/><y/>");
  }
  // Outside text may not bring a DOCTYPE.
  EXPECT_THROW(TXMLUtils::AjouterXML(doc.Racine(), u"<!DOCTYPE z [<!ENTITY e \"v\">]><z>&e;</z>", false), Exception);
  EXPECT_EQ(doc.Racine().Fils().size(), 2u);
}

TEST(XMLUtils, LecturesTypeesAvecDefauts) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(
      u"<r a=\"TRUE\" n=\"-5\"><v>TRUE</v><v>1</v><v>yes</v><v/><e><f/></e>"
      u"<c>4294967295</c><c>4294967296</c><c>-1</c><c>+3</c>"
      u"<g>18446744073709551615</g><i>-9223372036854775808</i></r>");
  TNoeudXml r = doc.Racine();
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"v[1]", false));
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"v[2]", false));
  EXPECT_FALSE(TXMLUtils::ValeurBool(r, u"v[3]", true));
  EXPECT_TRUE(TXMLUtils::ValeurBool(r, u"v[4]", true));
  EXPECT_FALSE(TXMLUtils::ValeurBool(r, u"v[4]", false));
  EXPECT_TRUE(TXMLUtils::ValeurAttributBool(r, u"a", false));
  EXPECT_EQ(TXMLUtils::ValeurAttributInt(r, u"n", 0), -5);
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"e", u"déf"), u"déf");
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"@n", u"déf"), u"-5");
  EXPECT_EQ(TXMLUtils::ValeurTexte(r, u"absent", u"déf"), u"déf");
  EXPECT_EQ(TXMLUtils::ValeurTexte(TNoeudXml(), u"", u"déf"), u"déf");
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[1]", 7), 4294967295u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[2]", 7), 7u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[3]", 7), 7u);
  EXPECT_EQ(TXMLUtils::ValeurCardinal(r, u"c[4]", 7), 7u);
  EXPECT_EQ(TXMLUtils::ValeurUInt64(r, u"g", 7), 18446744073709551615ull);
  EXPECT_EQ(TXMLUtils::ValeurTexteUInt64(TXMLUtils::NoeudXPath(r, u"c[2]"), 0), 4294967296ull);
  EXPECT_EQ(TXMLUtils::ValeurInt64(r, u"i", 0), INT64_MIN);
  EXPECT_EQ(TXMLUtils::ValeurInt(r, u"c[1]", 9), 9);
  EXPECT_EQ(TXMLUtils::ValeurXPath(r, u"@n"), u"-5");
  EXPECT_EQ(TXMLUtils::ValeurAttribut(TNoeudXml(), u"n"), u"");
  EXPECT_EQ(TXMLUtils::NoeudsXPath(r, u"c").size(), 4u);
  EXPECT_TRUE(TXMLUtils::ExisteXPath(r, u"e/f"));
  EXPECT_FALSE(TXMLUtils::ExisteXPath(TNoeudXml(), u"e"));
}

TEST(XMLUtils, BooleenXsd) {
  EXPECT_TRUE(TXMLUtils::BooleenXsd(u"true"));
  EXPECT_TRUE(TXMLUtils::BooleenXsd(u"1"));
  EXPECT_FALSE(TXMLUtils::BooleenXsd(u"false"));
  EXPECT_FALSE(TXMLUtils::BooleenXsd(u"0"));
  try {
    TXMLUtils::BooleenXsd(u"TRUE");
    FAIL();
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), u"TRUE n'est pas une valeur correcte pour un type xsd:boolean.");
  }
}

TEST(XMLUtils, ValeurDateTimeEnHeureLocale) {
  const char* ancien = std::getenv("TZ");
  std::string sauve = ancien ? ancien : "";
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  TDocumentXml doc = TDocumentXml::DepuisTexte(
      u"<r><d>2024-01-15T11:30:00Z</d><d>2024-07-15T11:30:00.500+02:00</d><d>2024-01-15T08:00:00</d>"
      u"<d>2024-02-30T00:00:00Z</d><d>hier</d><d/></r>");
  TNoeudXml r = doc.Racine();
  // 2024-01-15 is day 45306.
  EXPECT_DOUBLE_EQ(TXMLUtils::ValeurDateTime(r, u"d[1]", -1), 45306 + 12.5 / 24);
  EXPECT_DOUBLE_EQ(TXMLUtils::ValeurDateTime(r, u"d[2]", -1), 45488 + (11.5 * 3600 + 0.5) / 86400);
  EXPECT_DOUBLE_EQ(TXMLUtils::ValeurDateTime(r, u"d[3]", -1), 45306 + 8.0 / 24);
  for (const char16_t* x : {u"d[4]", u"d[5]", u"d[6]"}) EXPECT_EQ(TXMLUtils::ValeurDateTime(r, x, -1), -1);
  if (ancien) setenv("TZ", sauve.c_str(), 1);
  else unsetenv("TZ");
  tzset();
}

TEST(XMLUtils, EcrituresEtAjouts) {
  TDocumentXml doc = TXMLUtils::NouveauDocumentAvecRacine(u"r");
  TNoeudXml r = doc.Racine();
  TXMLUtils::AffecterAttribut(r, u"a", u"1");
  TXMLUtils::AffecterAttributNS(r, u"urn:ignore", u"b", u"2");
  TXMLUtils::AffecterTexte(r, u"t");
  TNoeudXml e = TXMLUtils::AjouterNoeudFils(r, u"e");
  TXMLUtils::AffecterBool(e, true);
  TXMLUtils::AjouterNoeudTexte(r, u"vide", u"");
  TXMLUtils::AjouterNoeudCard(r, u"c", 4294967295u);
  TXMLUtils::AjouterNoeudInt(r, u"i", -1);
  TXMLUtils::AjouterNoeudInt64(r, u"l", INT64_MIN);
  TXMLUtils::AjouterNoeudBool(r, u"b", false);
  TXMLUtils::AjouterNoeudFilsNS(r, u"urn:n", u"n:x");
  EXPECT_EQ(r.EnTexte(), u"<r a=\"1\" b=\"2\">t<e>true</e><vide/><c>4294967295</c><i>-1</i>"
                         u"<l>-9223372036854775808</l><b>false</b><n:x xmlns:n=\"urn:n\"/></r>");
  // Empty values remove.
  TXMLUtils::AffecterAttribut(r, u"a", u"");
  TXMLUtils::AffecterTexte(r, u"");
  TXMLUtils::AffecterTexte(e, u"");
  TXMLUtils::AffecterTexte(e, u"");
  TXMLUtils::SupprimerNoeud(TXMLUtils::NoeudXPath(r, u"vide"));
  EXPECT_EQ(TXMLUtils::ValeurTexte(e, u"", u"aucun"), u"aucun");
  EXPECT_EQ(r.Attribut(u"a"), u"");
  EXPECT_EQ(TXMLUtils::NoeudXPath(r, u"vide"), TNoeudXml());
  EXPECT_EQ(r.PremierFils().Nom(), u"e");
  // A text node has no attributes.
  TNoeudXml texte = TXMLUtils::AjouterNoeudTexte(r, u"z", u"y").PremierFils();
  EXPECT_THROW(TXMLUtils::AffecterAttribut(texte, u"a", u"v"), EDomXmlTypeNoeud);
  EXPECT_THROW(TXMLUtils::AffecterAttribut(texte, u"a", u""), EDomXmlTypeNoeud);
}

}  // namespace XMLUtilsTest
