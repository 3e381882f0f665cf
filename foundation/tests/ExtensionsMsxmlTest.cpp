#include "foundation/ExtensionsMsxml.h"

#include "platform/rtl/Flux.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ExtensionsMsxmlTest {

namespace {

std::unique_ptr<TBytesStream> Flux(const char* ATexte) {
  std::string s(ATexte);
  auto f = std::make_unique<TBytesStream>(TBytes(s.begin(), s.end()));
  f->SetPosition(f->Size());  // read from the start all the same
  return f;
}

} // namespace

TEST(ExtensionsMsxml, SchemasParNamespaceEtValidation) {
  auto a = Flux("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema'>"
                "<xs:element name='sans' type='xs:boolean'/></xs:schema>");
  auto b = Flux("<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:b'>"
                "<xs:element name='n' type='xs:int'/></xs:schema>");
  TSchemasXml schemas = TExtensionsMsxml::ConstruireListeSchemas({a.get(), b.get()});
  EXPECT_EQ(schemas.Namespaces(), (std::vector<String>{u"", u"urn:b"}));

  TDocumentXml doc = TDocumentXml::DepuisTexte(u"<n xmlns='urn:b'>12</n>");
  EXPECT_FALSE(TExtensionsMsxml::AffecterSchemas(doc, schemas));
  EXPECT_EQ(doc.Valider(), u"");
  TDocumentXml sans = TDocumentXml::DepuisTexte(u"<sans>peut-être</sans>");
  TExtensionsMsxml::AffecterSchemas(sans, schemas);
  EXPECT_NE(sans.Valider(), u"");
  EXPECT_TRUE(TExtensionsMsxml::AffecterSchemas(doc, TSchemasXml()));

  auto casse = Flux("<xs:schema");
  try {
    TExtensionsMsxml::ConstruireListeSchemas({a.get(), casse.get()});
    FAIL();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"Schéma XML invalide.");
  }
}

TEST(ExtensionsMsxml, NamespacesDeSelectionEtFonctionDocument) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(u"<r xmlns='urn:r'><e/></r>");
  EXPECT_FALSE(doc.SelectionnerNoeud(u"/r/e"));
  TExtensionsMsxml::SetSelectionNamespaces(doc, u"xmlns:x='urn:r'");
  EXPECT_TRUE(doc.SelectionnerNoeud(u"/x:r/x:e"));
  // Replaced, not added to; a refused text keeps the previous ones.
  TExtensionsMsxml::SetSelectionNamespaces(doc, u"xmlns:y='urn:r'");
  EXPECT_THROW(doc.SelectionnerNoeud(u"/x:r"), EDomXml);
  EXPECT_THROW(TExtensionsMsxml::SetSelectionNamespaces(doc, u"y='urn:r'"), EDomXml);
  EXPECT_TRUE(doc.SelectionnerNoeud(u"/y:r"));

  EXPECT_FALSE(doc.AutoriserFonctionDocument());
  TExtensionsMsxml::SetAllowDocumentFunction(doc, true);
  EXPECT_TRUE(doc.AutoriserFonctionDocument());
}

}  // namespace ExtensionsMsxmlTest
