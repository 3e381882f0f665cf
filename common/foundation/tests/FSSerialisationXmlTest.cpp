/*
 * Checks that an object can be written into an XML element and rebuilt from it. The element's
 * metainfo attribute carries the class name: writing sets it, and reading looks it up in the
 * registry to create the object, which then reads its own content through IFSSerialisableXml. Two
 * small classes serve as subjects, one with that interface and one without. The tests follow nil,
 * a full round trip, an unknown name and a known name that cannot be used.
 */
#include "common/foundation/FSSerialisationXml.h"

#include "serialisation/ObjetSerialisable.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;

namespace FSSerialisationXmlTest {

namespace {

// A journal-like event kept as XML: a text in an attribute, numbers as
// child elements.
class TEvenementEssaiXml : public TImplemente<TObjetSerialisable, IFSSerialisableXml> {
  QL_OBJET_SERIALISABLE(TEvenementEssaiXml, TObjetSerialisable)
public:
  explicit TEvenementEssaiXml(bool = true) : TImplemente(true) {}
  String Texte;
  std::vector<int32_t> Valeurs;

  TRef<IMetaInfoClasse> GetMetaInfoClasse() override { return MetaInfo(); }
  // New nodes are created by the document that owns the element, then attached. Values 3 and -1
  // become two Valeur children, in list order, which reading relies on.
  void EcrireDansXml(TNoeudXml AElement) override {
    AElement.AffecterAttribut(u"texte", Texte);
    for (int32_t v : Valeurs) {
      TNoeudXml fils = AElement.Document().CreerElement(u"Valeur");
      fils.AjouterFils(AElement.Document().CreerTexte(IntToStr(v)));
      AElement.AjouterFils(fils);
    }
  }
  // The list is emptied first so that reading replaces the content instead of adding to it.
  // Children with another name are skipped.
  void LireDepuisXml(TNoeudXml AElement) override {
    Texte = AElement.Attribut(u"texte");
    Valeurs.clear();
    for (const TNoeudXml& fils : AElement.Fils())
      if (fils.Nom() == u"Valeur") Valeurs.push_back(StrToInt(fils.Texte()));
  }
};

// Serialisable, but not in the XML form.
class TSansFormeXml : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TSansFormeXml, TObjetSerialisable)
public:
  explicit TSansFormeXml(bool = true) : TObjetSerialisable(true) {}
};

// The document is handed back through the parameter so that the caller keeps it for as long as it
// uses the element.
TNoeudXml NouvelElement(TDocumentXml& ADocument) {
  ADocument = TDocumentXml::Nouveau();
  return ADocument.AjouterFils(ADocument.CreerElement(u"Evenement"));
}

TEST(FSSerialisationXml, NilNeTouchePasLElementEtSeRelitNil) {
  TDocumentXml document;
  TNoeudXml element = NouvelElement(document);
  TFSSerialisationXml::SerialiserDansXml(element, nullptr);
  EXPECT_EQ(element.EnTexte(), u"<Evenement/>");
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(element));
  // An empty name counts as nil, just like a missing attribute, and is not reported as an unknown
  // class.
  element.AffecterAttribut(u"metainfo", u"");
  EXPECT_FALSE(TFSSerialisationXml::DeserialiserDepuisXml(element));
}

TEST(FSSerialisationXml, AllerRetourParLeTexteDuDocument) {
  auto evenement = TRef<TEvenementEssaiXml>(Nouveau<TEvenementEssaiXml>());
  // The angle brackets and the accent must survive escaping and parsing, and 2147483647 is the
  // largest value an int32_t can hold.
  evenement->Texte = u"connexion refusée <admin>";
  evenement->Valeurs = {3, -1, 2147483647};

  TDocumentXml document;
  TNoeudXml element = NouvelElement(document);
  TFSSerialisationXml::SerialiserDansXml(element, static_cast<IFSSerialisableXml*>(evenement.Get()));
  EXPECT_EQ(element.Attribut(u"metainfo"), u"TEVENEMENTESSAIXML");

  // As stored: the document's text, parsed again.
  TDocumentXml relu = TDocumentXml::DepuisTexte(document.EnTexte());
  TRef<IInterface> lu = TFSSerialisationXml::DeserialiserDepuisXml(relu.Racine());
  ASSERT_TRUE(lu);
  auto xml = Supports<IFSSerialisableXml>(lu);
  ASSERT_TRUE(xml);
  auto* objet = dynamic_cast<TEvenementEssaiXml*>(xml.Get());
  ASSERT_NE(objet, nullptr);
  // Guards against a false success: the object read must be a new one, not the one that was
  // written.
  EXPECT_NE(objet, evenement.Get());
  EXPECT_EQ(objet->Texte, evenement->Texte);
  EXPECT_EQ(objet->Valeurs, evenement->Valeurs);
}

TEST(FSSerialisationXml, NomInconnuLeveSansRienCreer) {
  TDocumentXml document;
  TNoeudXml element = NouvelElement(document);
  element.AffecterAttribut(u"metainfo", u"TEvenementDUnAutreProgramme");
  try {
    TFSSerialisationXml::DeserialiserDepuisXml(element);
    FAIL() << "aucune exception";
  } catch (const Exception& e) {
    // Compares the class itself, so an exception of a derived class would fail the test even
    // though the handler catches it.
    EXPECT_EQ(&e.ClasseDe(), &Exception::Classe());
    EXPECT_EQ(e.Message(), u"Meta info inconnue TEvenementDUnAutreProgramme");
  }
}

TEST(FSSerialisationXml, SansLInterfaceXmlNiEcritNiLu) {
  auto sansForme = TRef<TSansFormeXml>(Nouveau<TSansFormeXml>());
  TDocumentXml document;
  TNoeudXml element = NouvelElement(document);
  EXPECT_THROW(TFSSerialisationXml::SerialiserDansXml(element, sansForme->CommeInterface()), EIntfCastError);
  // The refusal comes before anything is written, so the element is not left marked with a class
  // that could not be read back.
  EXPECT_FALSE(element.ExisteAttribut(u"metainfo"));

  // A name that the registry holds but whose objects have no XML form, or
  // that cannot create objects at all (the interface declared at start-up).
  TSansFormeXml::MetaInfoClasse();
  // Both names must be known to the registry beforehand. An unknown name would raise a plain
  // Exception, as in the test above, and not EIntfCastError.
  for (const char16_t* nom : {u"TSansFormeXml", u"IFSSerialisableXml"}) {
    SCOPED_TRACE(U8(nom));
    element.AffecterAttribut(u"metainfo", nom);
    EXPECT_THROW(TFSSerialisationXml::DeserialiserDepuisXml(element), EIntfCastError);
  }
  // Confirms that the interface's name really is registered, so the failure above comes from its
  // inability to create objects.
  EXPECT_EQ(TSingletonMetaInfo::GetMetaInfoParNom(u"IFSSerialisableXml")->GetNom(), u"IFSSerialisableXml");
}

} // namespace

}  // namespace FSSerialisationXmlTest
