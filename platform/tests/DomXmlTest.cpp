#include "platform/rtl/Flux.h"
#include "platform/xml/DomXml.h"
#include "platform/xml/ParcoursXml.h"
#include "platform/xml/SuppressionNoeudXml.h"
#include "platform/xml/TexteElementXml.h"

#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <malloc.h>

using namespace Quorlin;

namespace DomXmlTest {

namespace {

String Fichier(const QuorlinTest::TDossierTemporaire& ADossier, const char* ANom, const std::string& AContenu) {
  std::ofstream(ADossier.Chemin() / ANom, std::ios::binary) << AContenu;
  return U((ADossier.Chemin() / ANom).string());
}

} // namespace

TEST(DomXml, EntiteExterneJamaisLue) {
  QuorlinTest::TDossierTemporaire dossier;
  String secret = Fichier(dossier, "secret.txt", "MOT-DE-PASSE-SECRET");
  std::string url = "file://" + U8(secret);
  const std::string textes[] = {
      "<!DOCTYPE r [<!ENTITY x SYSTEM \"" + url + "\">]><r>&x;</r>",
      "<!DOCTYPE r SYSTEM \"" + url + "\"><r/>",
      "<!DOCTYPE r [<!ENTITY % p SYSTEM \"" + url + "\"> %p;]><r/>",
  };
  for (const std::string& texte : textes) {
    SCOPED_TRACE(texte);
    // Text from outside: any DOCTYPE is refused.
    try {
      TDocumentXml::DepuisTexte(U(texte));
      FAIL() << "DOCTYPE accepté";
    } catch (const EDomXmlLecture& e) {
      EXPECT_EQ(e.Message(), Res(RS_DoctypeRefuse));
    }
    TBytes octets(texte.begin(), texte.end());
    EXPECT_THROW(TDocumentXml::DepuisOctets(octets), EDomXmlLecture);
    // Allowed DOCTYPE: still nothing fetched, nothing expanded.
    try {
      TDocumentXml doc = TDocumentXml::DepuisTexte(U(texte), TypeDtdXml::dtdInterne);
      EXPECT_EQ(doc.EnTexte().find(u"SECRET"), String::npos);
      EXPECT_EQ(doc.Racine().Texte().find(u"SECRET"), String::npos);
    } catch (const EDomXmlLecture& e) {
      EXPECT_EQ(e.Message().find(u"SECRET"), String::npos);
    }
  }
}

TEST(DomXml, BlancsSupprimesSaufPreserve) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(
      u"<a>\n  <b> x </b>\n  <c xml:space=\"preserve\">  <d/>  </c>\n</a>");
  TNoeudXml a = doc.Racine();
  ASSERT_EQ(a.Fils().size(), 2u);
  EXPECT_EQ(a.PremierFils().PremierFils().Valeur(), u" x ");
  TNoeudXml c = a.DernierFils();
  ASSERT_EQ(c.Fils().size(), 3u);
  EXPECT_EQ(c.PremierFils().Genre(), TypeNoeudXml::nxTexte);
  EXPECT_EQ(doc.EnTexte(), u"<a><b> x </b><c xml:space=\"preserve\">  <d/>  </c></a>\n");
}

TEST(DomXml, ErreurDeLectureSitueeEtDeclarationRespectee) {
  try {
    TDocumentXml::DepuisTexte(u"<a>\n<b></a>");
    FAIL();
  } catch (const EDomXmlLecture& e) {
    EXPECT_NE(e.Message().find(u"ligne 2"), String::npos) << U8(e.Message());
  }
  // Bytes follow their declaration; text ignores it (already decoded).
  std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>\xE9t\xE9</a>";
  TDocumentXml doc = TDocumentXml::DepuisOctets(TBytes(latin.begin(), latin.end()));
  EXPECT_TRUE(doc.ADeclaration());
  EXPECT_EQ(doc.Racine().Texte(), u"été");
  EXPECT_EQ(doc.EnTexte(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a>été</a>\n");
  TDocumentXml texte = TDocumentXml::DepuisTexte(u"<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>été</a>");
  EXPECT_EQ(texte.Racine().Texte(), u"été");
  EXPECT_FALSE(TDocumentXml::DepuisTexte(u"<a/>").ADeclaration());
}

// The walk without a tree sees what the built document holds, in order
// (its elements, their attributes, the texts that reading keeps) and
// refuses what reading refuses, with the same message, whatever the size
// and the encoding of the bytes.
TEST(DomXml, LeParcoursSansArbreVoitCeQueLaLectureConstruit) {
  // Each element as "depth {uri}name prefix [x:space|nil]", each run of
  // adjacent texts as "texte [...]", from the built document.
  std::function<void(const TNoeudXml&, int, std::string&)> decrire = [&](const TNoeudXml& n, int p, std::string& r) {
    bool texte = false;
    for (TNoeudXml f = n.PremierFils(); f; f = f.Suivant()) {
      if (f.Genre() == TypeNoeudXml::nxTexte || f.Genre() == TypeNoeudXml::nxCData) {
        if (!texte) r += "texte [";
        texte = true;
        r += U8(f.Valeur());
        continue;
      }
      // Comments and instructions are not told: texts on both sides run on.
      if (f.Genre() != TypeNoeudXml::nxElement) continue;
      if (texte) r += "]\n";
      texte = false;
      r += std::to_string(p) + " {" + U8(f.NamespaceURI()) + "}" + U8(f.NomLocal()) + " " + U8(f.Prefixe()) + " [" +
           U8(f.AttributNS(u"http://www.w3.org/XML/1998/namespace", u"space")) + "|" +
           U8(f.AttributNS(u"urn:i", u"nil")) + "]\n";
      decrire(f, p + 1, r);
      r += "fin " + std::to_string(p) + "\n";
    }
    if (texte) r += "]\n";
  };
  class TDescription : public TVisiteurXml {
  public:
    void DebutElement(int AProfondeur, std::string_view AUri, std::string_view ANom, std::string_view APrefixe,
                      const TAttributsXml& AAttributs) override {
      Fermer();
      std::string espace, nil;
      AAttributs.Valeur("http://www.w3.org/XML/1998/namespace", "space", espace);
      AAttributs.Valeur("urn:i", "nil", nil);
      // The document keeps no prefix for a name whose prefix is unbound.
      Texte_ += std::to_string(AProfondeur) + " {" + std::string(AUri) + "}" + std::string(ANom) + " " +
                (AUri.empty() ? std::string() : std::string(APrefixe)) + " [" + espace + "|" + nil + "]\n";
    }
    void FinElement(int AProfondeur) override {
      Fermer();
      Texte_ += "fin " + std::to_string(AProfondeur) + "\n";
    }
    void Texte(std::string_view ATexte) override {
      if (!FDansTexte) Texte_ += "texte [";
      FDansTexte = true;
      Texte_ += ATexte;
    }
    std::string Resultat() {
      Fermer();
      return Texte_;
    }

  private:
    void Fermer() {
      if (FDansTexte) Texte_ += "]\n";
      FDansTexte = false;
    }
    std::string Texte_;
    bool FDansTexte = false;
  };
  // Pieces of a large document: texts of every kind, longer than what the
  // parser reads at once.
  std::string grand;
  for (int i = 0; i < 3000; ++i)
    grand += "<b i:nil=\"&#116;rue\" xmlns:i=\"urn:i\"> \n <c>t" + std::to_string(i) + " &amp; &#233;</c>\t<d/>" +
             std::string(i % 7, ' ') + "<![CDATA[ " + std::to_string(i) + "]]> <!-- c --> </b>";
  std::string latin1 = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a>";
  for (int i = 0; i < 2000; ++i) latin1 += "<b>\xE9t\xE9 " + std::to_string(i) + "</b>  ";
  latin1 += "</a>";
  std::string utf16 = "\xFF\xFE";
  for (char c : std::string("<a xml:space=\"preserve\"> <b> x </b> </a>")) utf16 += std::string{c, '\0'};
  const std::string cas[] = {
      "<a/>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><!-- c --><a><?pi x?><b>t<![CDATA[<c/>]]>&amp;&#233;</b>\n <c/></a>",
      "<p:a xmlns:p=\"urn:p\" xmlns=\"urn:d\"><b><p:c><d xmlns=\"\"/></p:c></b><p:b/></p:a>",
      "\xEF\xBB\xBF<a><b><c><d><e/></d></c></b></a>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><a\xE9/>",
      "<?xml version='1.0' encoding = 'utf-8' ?><a> <b xml:space=\"preserve\"> <c xml:space=\"default\"> </c> "
      "<!--x--> </b>&#32;<![CDATA[ ]]>  </a>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><a>" + grand + "</a>",
      latin1,
      utf16,
      // Refused: not well formed, a DOCTYPE, an unknown entity, an unbound
      // prefix, text after the root, nothing; a large one broken at its end.
      "<a><b></a>",
      "<!DOCTYPE a><a/>",
      "<a>&x;</a>",
      "<a><q:b/></a>",
      "<a/>x",
      "",
      " ",
      "<a>" + grand + "</b>",
  };
  for (const std::string& texte : cas) {
    SCOPED_TRACE(texte.substr(0, 200));
    const auto* octets = reinterpret_cast<const uint8_t*>(texte.data());
    std::string attendu;
    try {
      decrire(TDocumentXml::DepuisOctets(octets, texte.size()), 1, attendu);
    } catch (const EDomXmlLecture& e) {
      attendu = "erreur " + U8(e.Message());
    }
    std::string vu;
    // Twice: the second walk reuses the parser the first one left.
    for (int fois = 0; fois < 2; ++fois) {
      TDescription description;
      try {
        ParcourirXml(octets, texte.size(), TypeDtdXml::dtdRefusee, description);
        vu = description.Resultat();
      } catch (const EDomXmlLecture& e) {
        vu = "erreur " + U8(e.Message());
      }
      EXPECT_EQ(vu, attendu) << fois;
    }
  }
  // What the caller's function raises stops the walk and reaches the caller.
  const std::string texte = "<a><b/><c/></a>";
  int vus = 0;
  EXPECT_THROW(ParcourirElementsXml(reinterpret_cast<const uint8_t*>(texte.data()), texte.size(),
                                    TypeDtdXml::dtdRefusee,
                                    [&](int, std::string_view, std::string_view ANom) {
                                      ++vus;
                                      if (ANom == "b") throw EDomXml(u"arrêt");
                                    }),
               EDomXml);
  EXPECT_EQ(vus, 2);
}

TEST(DomXml, ConstructionAvecNamespacesSansDeclarationsRedondantes) {
  const String soap = u"http://schemas.xmlsoap.org/soap/envelope/";
  TDocumentXml doc = TDocumentXml::Nouveau();
  TNoeudXml env = doc.AjouterFils(doc.CreerElementNS(soap, u"soap:Envelope"));
  TNoeudXml corps = env.AjouterFils(doc.CreerElementNS(soap, u"soap:Body"));
  TNoeudXml op = corps.AjouterFils(doc.CreerElementNS(u"urn:q", u"Op"));
  op.AffecterAttribut(u"a", u"1 & \"2\" <3>");
  op.AjouterFils(doc.CreerTexte(u"t<&>"));
  op.AjouterFils(doc.CreerTexte(u"u"));
  EXPECT_EQ(doc.EnTexte(),
            u"<soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
            u"<Op xmlns=\"urn:q\" a=\"1 &amp; &quot;2&quot; &lt;3&gt;\">t&lt;&amp;&gt;u</Op>"
            u"</soap:Body></soap:Envelope>\n");
  EXPECT_EQ(op.Fils().size(), 2u);  // adjacent text nodes are not merged away
  EXPECT_EQ(corps.NamespaceURI(), soap);
  EXPECT_EQ(corps.NomLocal(), u"Body");
  EXPECT_EQ(corps.Nom(), u"soap:Body");

  // Moved under a parent without the namespace, the node keeps it declared.
  TDocumentXml autre = TDocumentXml::DepuisTexte(u"<x/>");
  TNoeudXml copie = autre.Racine().AjouterFils(corps);
  EXPECT_FALSE(copie == corps);  // another document: a copy
  EXPECT_EQ(autre.Racine().EnTexte(),
            u"<x><soap:Body xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><Op xmlns=\"urn:q\" "
            u"a=\"1 &amp; &quot;2&quot; &lt;3&gt;\">t&lt;&amp;&gt;u</Op></soap:Body></x>");
  TNoeudXml deplace = doc.Racine().RetirerFils(corps);
  TNoeudXml x = doc.CreerElement(u"x");
  x.AjouterFils(deplace);
  EXPECT_EQ(x.EnTexte(), autre.Racine().EnTexte());
}

TEST(DomXml, PoigneesValidesApresRetraitEtRefusDeHierarchie) {
  TNoeudXml b, texte;
  {
    TDocumentXml doc = TDocumentXml::DepuisTexte(u"<a><b k=\"v\">x</b><c/></a>");
    b = doc.Racine().PremierFils();
    texte = b.PremierFils();
    TNoeudXml attribut = b.NoeudAttribut(u"k");
    b.SupprimerAttribut(u"k");
    EXPECT_EQ(attribut.Valeur(), u"v");  // still readable
    EXPECT_FALSE(attribut.Proprietaire());
    b.Detacher();
    EXPECT_FALSE(b.Parent());
    EXPECT_EQ(doc.EnTexte(), u"<a><c/></a>\n");
  }
  // The document lives as long as a handle into it.
  EXPECT_EQ(texte.Valeur(), u"x");
  EXPECT_EQ(b.Document().Racine().Nom(), u"a");
  // A node cannot go below itself, a document takes one element, text
  // nodes have no attributes.
  TDocumentXml doc = b.Document();
  EXPECT_THROW(b.AjouterFils(b), EDomXml);
  EXPECT_THROW(doc.AjouterFils(doc.CreerElement(u"z")), EDomXml);
  EXPECT_THROW(doc.AjouterFils(doc.CreerTexte(u"z")), EDomXml);
  EXPECT_THROW(texte.AffecterAttribut(u"n", u"v"), EDomXmlTypeNoeud);
  EXPECT_THROW(doc.CreerElement(u"1x"), EDomXml);
  EXPECT_THROW(doc.CreerInstruction(u"xml", u"version=\"1.0\""), EDomXml);
}

TEST(DomXml, XPathAvecNamespacesParContexte) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(
      u"<r xmlns=\"urn:a\" xmlns:b=\"urn:b\"><i n=\"1\">un</i><b:i n=\"2\">deux</b:i><i n=\"3\"/></r>");
  // Prefixes of the document are not those of XPath.
  EXPECT_THROW(doc.Racine().SelectionnerNoeuds(u"x:i"), EDomXml);
  EXPECT_TRUE(doc.Racine().SelectionnerNoeuds(u"i").empty());
  doc.ContexteXPath().DeclarerNamespaces(u"xmlns:x='urn:a'  xmlns:y=\"urn:b\"");
  TListeNoeudsXml is = doc.Racine().SelectionnerNoeuds(u"x:i");
  ASSERT_EQ(is.size(), 2u);
  EXPECT_EQ(is[1].Attribut(u"n"), u"3");
  EXPECT_EQ(doc.SelectionnerNoeud(u"//y:i/@n").Valeur(), u"2");
  EXPECT_EQ(doc.SelectionnerNoeud(u"/x:r/x:i/text()").Valeur(), u"un");
  EXPECT_FALSE(doc.SelectionnerNoeud(u"//x:absent"));
  EXPECT_THROW(doc.Racine().SelectionnerNoeuds(u"count(*)"), EDomXml);
  EXPECT_THROW(doc.Racine().SelectionnerNoeuds(u"x:i["), EDomXml);
  EXPECT_THROW(doc.ContexteXPath().DeclarerNamespaces(u"xmlns:z=urn:z"), EDomXml);
  // A context of its own, with its own prefixes.
  TContexteXPath contexte;
  contexte.DeclarerNamespace(u"p", u"urn:b");
  EXPECT_EQ(contexte.Selectionner(doc, u"//p:i").size(), 1u);
  // Namespace declarations read as attributes.
  EXPECT_EQ(doc.Racine().Attribut(u"xmlns:b"), u"urn:b");
  EXPECT_EQ(doc.Racine().Attribut(u"xmlns"), u"urn:a");
}

TEST(DomXml, EnregistrementEtRelecture) {
  QuorlinTest::TDossierTemporaire dossier;
  String nom = U((dossier.Chemin() / "d.xml").string());
  TDocumentXml doc = TDocumentXml::Nouveau();
  doc.DefinirDeclaration(u"1.0", u"UTF-8");
  TNoeudXml r = doc.AjouterFils(doc.CreerElement(u"r"));
  r.AjouterFils(doc.CreerCData(u"a<b"));
  r.AjouterFils(doc.CreerCommentaire(u"c"));
  r.AjouterFils(doc.CreerInstruction(u"pi", u"d"));
  doc.EnregistrerFichier(nom);
  TDocumentXml relu = TDocumentXml::DepuisFichier(nom);
  EXPECT_EQ(relu.EnTexte(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<r><![CDATA[a<b]]><!--c--><?pi d?></r>\n");
  TListeNoeudsXml fils = relu.Racine().Fils();
  ASSERT_EQ(fils.size(), 3u);
  EXPECT_EQ(fils[0].Genre(), TypeNoeudXml::nxCData);
  EXPECT_EQ(fils[1].Genre(), TypeNoeudXml::nxCommentaire);
  EXPECT_EQ(fils[2].Nom(), u"pi");
  EXPECT_THROW(TDocumentXml::DepuisFichier(nom + u".absent"), EFOpenError);
}

TEST(DomXml, ValidationParSchemasDeDeuxNamespaces) {
  auto schema = [](const char16_t* ATexte) { return TDocumentXml::DepuisTexte(ATexte); };
  TSchemasXml schemas;
  schemas.Ajouter(u"urn:a", schema(
      u"<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:a' "
      u"xmlns:b='urn:b' elementFormDefault='qualified'>"
      u"<xs:import namespace='urn:b'/>"
      u"<xs:element name='r'><xs:complexType><xs:sequence><xs:element ref='b:n'/></xs:sequence>"
      u"</xs:complexType></xs:element></xs:schema>"));
  schemas.Ajouter(u"urn:b", schema(
      u"<xs:schema xmlns:xs='http://www.w3.org/2001/XMLSchema' targetNamespace='urn:b'>"
      u"<xs:element name='n' type='xs:int'/></xs:schema>"));
  EXPECT_EQ(schemas.Nombre(), 2);
  TDocumentXml bon = TDocumentXml::DepuisTexte(u"<r xmlns='urn:a' xmlns:b='urn:b'><b:n>12</b:n></r>");
  TDocumentXml mauvais = TDocumentXml::DepuisTexte(u"<r xmlns='urn:a' xmlns:b='urn:b'><b:n>x</b:n></r>");
  EXPECT_EQ(bon.Valider(), Res(RS_AucunSchema));
  bon.SetSchemas(schemas);
  mauvais.SetSchemas(schemas);
  EXPECT_EQ(bon.Valider(), u"");
  EXPECT_NE(mauvais.Valider(), u"");
}

// A child removed for good is freed at once: the rest of the document, the
// declarations a node taken out earlier still uses, and the refusals of
// RetirerFils stay as they were.
TEST(DomXml, FilsSupprimeLibereSansToucherAuReste) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(u"<a><b k=\"v\"><c>x</c></b><d xmlns:p=\"urn:p\"><p:e/></d><f/></a>");
  TNoeudXml a = doc.Racine();
  TNoeudXml b = a.PremierFils();
  TNoeudXml d = b.Suivant();
  TNoeudXml e = d.RetirerFils(d.PremierFils());
  SupprimerFilsXml(a, d);
  SupprimerFilsXml(a, b);
  EXPECT_EQ(doc.EnTexte(), u"<a><f/></a>\n");
  EXPECT_EQ(e.NamespaceURI(), u"urn:p");  // its declaration outlives the subtree
  EXPECT_EQ(e.Nom(), u"p:e");
  TNoeudXml f = a.PremierFils();
  TNoeudXml g = f.AjouterFils(doc.CreerElement(u"g"));
  f.AffecterAttribut(u"h", u"1");
  EXPECT_THROW(SupprimerFilsXml(a, g), EDomXml);                     // a grandchild
  EXPECT_THROW(SupprimerFilsXml(f, f.NoeudAttribut(u"h")), EDomXml);  // an attribute
  EXPECT_THROW(SupprimerFilsXml(a, TNoeudXml()), EDomXml);
  EXPECT_THROW(SupprimerFilsXml(TNoeudXml(), f), EDomXml);
  EXPECT_EQ(doc.EnTexte(), u"<a><f h=\"1\"><g/></f></a>\n");
}

// An element written straight has the bytes the serialiser gives the same
// element built in a document, whatever its text holds.
TEST(DomXml, ElementTexteEcritCommeLeSerialiseur) {
  String controles;
  for (char16_t c = 1; c < 0x20; ++c) controles += c;
  controles += u"\x7f";
  const String cas[] = {
      u"",
      u"HIST",
      u"<>&\"'",
      u"&amp; &#13; &lt;",
      u"]]> <![CDATA[x]]>",
      controles,
      u"\r\n\r",
      u"Élève € \u00a0 \U0001F600 \uFFFD \uFFFE \uFFFF",
      String(u"a\xD800" u"b"),           // lone high surrogate
      String(u"a\xDC00" u"b"),           // lone low surrogate
      String(u"\xDC00\xD800"),           // reversed pair
      String(u"fin\xD83D"),              // high surrogate at the end
      String(u"avant\0après", 11),       // the text node stops at U+0000
      String(u"\0après", 6),             // ... even at its start
      String(5000, u'<') + u"é" + String(5000, u'x'),
  };
  TDocumentXml doc = TDocumentXml::DepuisTexte(u"<ROOT/>");
  for (const String& valeur : cas) {
    for (const char* nom : {"STATUT", "E"}) {
      SCOPED_TRACE(testing::Message() << nom << " " << ChaineVersUtf8(valeur.substr(0, 40)) << " (" << valeur.size()
                                      << " units)");
      TNoeudXml e = doc.Racine().AjouterFils(doc.CreerElement(U(nom)));
      if (!valeur.empty()) e.AjouterFils(doc.CreerTexte(valeur));
      std::string ecrit = "avant";
      AjouterElementTexteXml(ecrit, nom, valeur);
      EXPECT_EQ(ecrit, "avant" + ChaineVersUtf8(e.EnTexte()));
    }
  }
}

// A document that lives long and keeps giving children up holds only what
// it keeps: twenty thousand children of 1 KiB each come and go.
TEST(DomXml, DocumentQuiCedeSesFilsNeGrossitPas) {
  TDocumentXml doc = TDocumentXml::DepuisTexte(u"<a/>");
  TNoeudXml a = doc.Racine();
  const String texte(1024, u'x');
  auto cycle = [&](int ANombre) {
    for (int i = 0; i < ANombre; ++i) {
      TNoeudXml n = a.AjouterFils(doc.CreerElement(u"n"));
      n.AjouterFils(doc.CreerTexte(texte));
      SupprimerFilsXml(a, n);
    }
  };
  cycle(100);
  const size_t avant = ::mallinfo2().uordblks;
  cycle(20000);
  const size_t apres = ::mallinfo2().uordblks;
  EXPECT_LT(apres, avant + 256 * 1024) << avant << " -> " << apres;
  EXPECT_EQ(doc.EnTexte(), u"<a/>\n");
}

}  // namespace DomXmlTest
