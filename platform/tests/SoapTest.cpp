// The SOAP layer: the action of a request, envelopes read and written in
// both versions, dispatch by action against a description table, values
// checked against their types, and WSDL documents written from the tables.
#include "platform/rtl/Chaine.h"
#include "platform/soap/InvocateurSoap.h"
#include "platform/soap/WsdlSoap.h"
#include "platform/xml/EchappementXml.h"

#include <gtest/gtest.h>

#include <cmath>

namespace SoapTest {

using namespace Quorlin;

namespace {

const String NsEssai = u"http://essai.example/services";

// ACorps and AEntete go in as raw XML, so callers escape their own text and may use the prefix e,
// as the header cases do with e:mustUnderstand. The envelope is SOAP 1.2 unless ASoap11 is set,
// and AEntete has to bring its own e:Header element.
std::string Enveloppe(const std::string& ACorps, bool ASoap11 = false, const std::string& AEntete = "") {
  return std::string("<?xml version=\"1.0\"?><e:Envelope xmlns:e=\"") + (ASoap11 ? NamespaceSoap11 : NamespaceSoap12) +
         "\">" + AEntete + "<e:Body>" + ACorps + "</e:Body></e:Envelope>";
}

// The bytes go in as they stand, as the body of a request would, so malformed envelopes can be
// sent too. A refusal comes back as a reply with Faute set, which is what the tests look at.
TReponseSoap Appeler(const TInvocateurSoap& AInvocateur, StringView AAction, const std::string& AEnveloppe) {
  return AInvocateur.Invoquer(AAction, reinterpret_cast<const uint8_t*>(AEnveloppe.data()), AEnveloppe.size());
}

// A service whose operations echo what they are given.
struct TServiceEssai {
  TTypeSoap Couleur = TTypeSoap::Enumeration(u"TypeCouleur", {u"coRouge", u"coVert"});
  TTypeSoap Point = TTypeSoap::Classe(u"TPoint", {{u"X", &TTypesSoap::Entier}, {u"Nom", &TTypesSoap::Chaine}});
  // Points refers to Point by address, and the tables below hold the addresses of these three
  // types. The instance has to stay where it was built: a copy would still point into the first
  // one.
  TTypeSoap Points = TTypeSoap::Tableau(u"TPoints", &Point);
  TServiceSoap Service;
  TServiceSoap Autre;
  // Filled by the two Doubler operations and by Noter alone; Inverser, Echouer and Rien leave no
  // trace here. An empty list therefore shows only that none of those three ran.
  std::vector<String> Appels;
  // The parameters of the last call to Noter, in declared order: ATexte, AActif, APoint, APoints,
  // ACouleur. Tests index it by that order.
  std::vector<TValeurSoap> Recus;

  // Both tables are filled here because their handlers capture this to record calls. The object
  // must therefore outlive any dispatcher that has registered its services.
  TServiceEssai() {
    Service.NomWsdl = Service.Nom = u"Essai";
    Service.Types = {&Couleur, &Point, &Points};
    Service.Operations = {
        {u"Doubler", {{u"AValeur", &TTypesSoap::Entier}}, &TTypesSoap::Entier, {}, TPolitiqueAccesSoap::PourTous(),
         [this](const std::vector<TValeurSoap>& P) {
           Appels.push_back(u"Doubler");
           return ValeurSoap(EntierSoap(P[0]) * 2);
         }},
        {u"Inverser", {{u"APoints", &Points}, {u"ACouleur", &Couleur}}, &Points, {}, TPolitiqueAccesSoap::PourTous(),
         [](const std::vector<TValeurSoap>& P) {
           TValeurSoap r = P[0];
           // The items are reversed, then the colour is added to the second member, Nom, of the
           // item now first. With (1, "a&b"), (-2, "<c>") and coVert the result is (-2,
           // "<c>/coVert"), (1, "a&b"), which shows that both parameters arrived.
           std::reverse(r.Fils.begin(), r.Fils.end());
           // An empty array is a valid argument, so there may be no first item to mark.
           if (!r.Fils.empty()) r.Fils[0].Fils[1].Texte += u"/" + P[1].Texte;
           return r;
         }},
        {u"Echouer", {{u"AMessage", &TTypesSoap::Chaine}}, nullptr, {u"REEssai"}, TPolitiqueAccesSoap::PourTous(),
         [](const std::vector<TValeurSoap>& P) -> TValeurSoap {
           // REEssai is in the operation's list of exceptions, so this one is answered with a
           // detail element; the plain Exception below gives just its message. The message holds
           // markup and accents, to test its escaping.
           if (P[0].Texte == u"declaree") throw EExceptionRemotableSoap(u"REEssai", u"faute <déclarée>");
           throw Exception(P[0].Texte);
         }},
        {u"Rien", {}, &TTypesSoap::Chaine, {}, TPolitiqueAccesSoap{},
         [](const std::vector<TValeurSoap>&) { return TValeurSoap::Vide(); }},
        {u"Noter",
         {{u"ATexte", &TTypesSoap::Chaine},
          {u"AActif", &TTypesSoap::Booleen},
          {u"APoint", &Point},
          {u"APoints", &Points},
          {u"ACouleur", &Couleur}},
         nullptr, {}, TPolitiqueAccesSoap::PourTous(),
         [this](const std::vector<TValeurSoap>& P) {
           Appels.push_back(u"Noter");
           // The values are copied, as P is a reference lent for the duration of the call while
           // the tests read them afterwards.
           Recus = P;
           return TValeurSoap();
         }},
    };
    // The second service has an operation of the same name and signature as the first. It records
    // another text and returns 0, so a call sent to the wrong port shows up both in Appels and in
    // the result.
    Autre.NomWsdl = Autre.Nom = u"Autre";
    Autre.Operations = {{u"Doubler", {{u"AValeur", &TTypesSoap::Entier}}, &TTypesSoap::Entier, {},
                         TPolitiqueAccesSoap::PourTous(), [this](const std::vector<TValeurSoap>&) {
                           Appels.push_back(u"Autre.Doubler");
                           return ValeurSoap(int32_t(0));
                         }}};
  }
};

// The text of the first element of that local name.
String Element(const std::string& AXml, StringView ANom) {
  const TDocumentXml d = TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(AXml.data()), AXml.size());
  TContexteXPath x;
  // local-name() leaves prefixes aside, so one helper reads env:Value and tns:return alike. The
  // name is pasted between apostrophes and so must not contain one.
  const TNoeudXml n = x.SelectionnerPremier(d, u"//*[local-name()='" + String(ANom) + u"']");
  // The marker keeps a missing element apart from an empty one, and makes a failed comparison
  // readable.
  return n ? n.Texte() : u"<absent>";
}

// The schema of a WSDL written for the test services, as the handler
// builds it for its checks.
TSchemasXml SchemasEssai(const std::string& AWsdl) {
  std::string texte = AWsdl;
  // The WSDL leaves its namespace as a marker of 14 characters, replaced here wherever it stands.
  // The search starts again from the beginning each time, which ends only because the namespace
  // put in does not contain the marker.
  for (size_t p = texte.find("_EspaceDeNoms_"); p != std::string::npos; p = texte.find("_EspaceDeNoms_"))
    texte.replace(p, 14, U8(NsEssai));
  const TDocumentXml document = TDocumentXml::DepuisTexte(U(texte));
  TContexteXPath x;
  x.DeclarerNamespace(u"xsd", U(NamespaceXsd));
  TDocumentXml schema = TDocumentXml::Nouveau();
  // The schema is taken out of the WSDL by a deep import, since a node belongs to its document and
  // cannot simply be attached to another.
  TNoeudXml s = schema.AjouterFils(schema.Importer(x.SelectionnerPremier(document, u"//xsd:schema"), true));
  // Types inside the schema are named as tns:TPoint, so the prefix has to be declared on the
  // schema itself once it is cut off from the elements that enclosed it.
  s.AffecterAttribut(u"xmlns:tns", NsEssai);
  // Writing the document out and parsing it again lets the parser see the added attribute as a
  // namespace declaration in scope for the whole schema.
  schema = TDocumentXml::DepuisOctets(schema.EnOctets());
  TSchemasXml schemas;
  schemas.Ajouter(NsEssai, schema);
  return schemas;
}

} // namespace

// The writer escapes a text from its UTF-16 form as EchapperXml does its
// UTF-8 form, whatever the mix of ASCII, markup, controls and other
// characters (a lone surrogate among them); names go out as their UTF-8.
TEST(Soap, LEcrivainEchappeCommeEchapperXmlSurLUtf8) {
  // Long plain runs on either side of the markup check that nothing is lost or doubled where the
  // writer passes from one to the other.
  const String longue(300, u'a');
  for (const String& texte : {String(), String(u"a<b>&c\"d'"), longue + u"<&" + longue, String(u"\x01\t\r\n\x1F"),
                              String(u"Élève € \U0001F600 & co"), u"abc" + String(1, char16_t(0xD800)) + u"<z",
                              String(u"é") + longue}) {
    SCOPED_TRACE(U8(texte));
    // The text starts with a bracket and ends with another, so the test also shows that the writer
    // appends to the string it is given and that calls chain in order.
    std::string sortie = "[";
    TEcrivainXmlSoap(sortie).Texte(texte).Brut("]");
    EXPECT_EQ(sortie, "[" + EchapperXml(U8(texte), oexGuillemets | oexControles) + "]");
  }
  std::string nom;
  TEcrivainXmlSoap(nom).Nom(u"Élève").Brut(" ").Nom(u"NoVersion");
  EXPECT_EQ(nom, U8(u"Élève") + " NoVersion");
}

TEST(Soap, LActionSeLitDansLeTypeDeContenuPuisDansSoapAction) {
  struct Cas {
    const char16_t* TypeContenu;
    const char16_t* Attendu;
  };
  // The parameter name is matched whole and in any case, so ACTION counts and transaction does
  // not. Quoted text is respected: a;action= inside the charset value is not a parameter, and
  // a\"b;c between quotes reads as a"b;c. No action gives an empty text.
  const Cas cas[] = {
      {u"application/soap+xml; charset=utf-8; action=\"urn:S-PortA#Op\"", u"urn:S-PortA#Op"},
      // A parameter written after the action stays out of it.
      {u"application/soap+xml;action=\"urn:S-PortA#Op\";charset=utf-8", u"urn:S-PortA#Op"},
      {u"application/soap+xml; ACTION=urn:S-PortA#Op ; charset=utf-8", u"urn:S-PortA#Op"},
      {u"application/soap+xml; action=\"a\\\"b;c\"", u"a\"b;c"},
      {u"application/soap+xml; charset=\"x;action=faux\"; action=vrai", u"vrai"},
      {u"application/soap+xml; transaction=x", u""},
      {u"application/soap+xml", u""},
      {u"", u""},
  };
  for (const Cas& c : cas) EXPECT_EQ(ActionDeTypeContenu(c.TypeContenu), c.Attendu) << U8(c.TypeContenu);
  // Blanks around the header value and the quotes are taken off; the next line shows that the
  // quotes may be missing.
  EXPECT_EQ(ActionDeSoapAction(u"  \"urn:S-PortA#Op\" "), u"urn:S-PortA#Op");
  EXPECT_EQ(ActionDeSoapAction(u"urn:S-PortA#Op"), u"urn:S-PortA#Op");
}

TEST(Soap, UneEnveloppeIncorrecteEstUneFauteDeLAppelant) {
  struct Cas {
    std::string Texte;
    TypeCodeFauteSoap Code;
  };
  // An element named Envelope in an unknown namespace, or in none, is a version fault, while a
  // root of another name is simply the caller's mistake. An envelope without a Body, or with an
  // empty one, names no operation and is refused as well.
  const Cas cas[] = {
      {"pas du XML", TypeCodeFauteSoap::cfsClient},
      {"<Envelope/>", TypeCodeFauteSoap::cfsVersion},
      {"<e:Envelope xmlns:e=\"urn:autre\"><e:Body/></e:Envelope>", TypeCodeFauteSoap::cfsVersion},
      {"<racine/>", TypeCodeFauteSoap::cfsClient},
      {Enveloppe(""), TypeCodeFauteSoap::cfsClient},
      {std::string("<e:Envelope xmlns:e=\"") + NamespaceSoap12 + "\"/>", TypeCodeFauteSoap::cfsClient},
      {Enveloppe("<x:Op xmlns:x=\"urn:x\"/>", false,
                 "<e:Header><h:Jeton xmlns:h=\"urn:h\" e:mustUnderstand=\"true\"/></e:Header>"),
       TypeCodeFauteSoap::cfsEnteteNonCompris},
      {"<!DOCTYPE e [<!ENTITY x \"y\">]>" + Enveloppe("<x:Op xmlns:x=\"urn:x\">&x;</x:Op>"),
       TypeCodeFauteSoap::cfsClient},
  };
  for (const Cas& c : cas) {
    try {
      LireRequeteSoap(reinterpret_cast<const uint8_t*>(c.Texte.data()), c.Texte.size());
      // Reached only when the reader accepted the text. ADD_FAILURE does not stop the loop, so the
      // remaining cases still run.
      ADD_FAILURE() << c.Texte;
    } catch (const EFauteSoap& e) {
      EXPECT_EQ(e.Code(), c.Code) << c.Texte << " " << U8(e.Message());
    }
  }
  // A header that needs no understanding, or aimed at another role, is let through.
  const std::string passe = Enveloppe(
      "<x:Op xmlns:x=\"urn:x\"/>", false,
      "<e:Header><h:A xmlns:h=\"urn:h\"/><h:B xmlns:h=\"urn:h\" e:mustUnderstand=\"1\" e:role=\"urn:autre\"/></e:Header>");
  const TRequeteSoap r = LireRequeteSoap(reinterpret_cast<const uint8_t*>(passe.data()), passe.size());
  // The operation is the local name of the body's element, without its prefix.
  EXPECT_EQ(r.Operation, u"Op");
  EXPECT_EQ(r.Version, TypeVersionSoap::vs12);
}

TEST(Soap, LActionDesigneLOperationDeSonSeulPort) {
  TServiceEssai essai;
  TInvocateurSoap invocateur(NsEssai, u"urn:Essai");
  invocateur.Enregistrer(&essai.Service);
  invocateur.Enregistrer(&essai.Autre);
  // A service may be registered once only; the second attempt throws.
  EXPECT_THROW(invocateur.Enregistrer(&essai.Autre), EInvalidOperation);

  // The action is made of the prefix, "-Port" with the service name, "#" and the operation. It may
  // still carry the quotes of its header. Blanks around a number are ignored, so " 21 " is doubled
  // to 42.
  TReponseSoap r = Appeler(invocateur, u"\"urn:Essai-PortEssai#Doubler\"",
                           Enveloppe("<t:Doubler xmlns:t=\"" + U8(NsEssai) + "\"><t:AValeur> 21 </t:AValeur></t:Doubler>"));
  EXPECT_FALSE(r.Faute) << r.Corps;
  EXPECT_EQ(Element(r.Corps, u"return"), u"42");
  EXPECT_NE(r.Corps.find("<tns:DoublerResponse xmlns:tns=\"" + U8(NsEssai) + "\">"), std::string::npos);

  // Both services have a Doubler, so the port in the action decides. The body's namespace, urn:t,
  // is not that of the service and the call still runs.
  r = Appeler(invocateur, u"urn:Essai-PortAutre#Doubler",
              Enveloppe("<t:Doubler xmlns:t=\"urn:t\"><t:AValeur>1</t:AValeur></t:Doubler>"));
  EXPECT_EQ(essai.Appels, (std::vector<String>{u"Doubler", u"Autre.Doubler"}));

  // Unknown action, another prefix, a body naming another operation: nothing runs.
  essai.Appels.clear();
  for (const char16_t* action : {u"urn:Essai-PortEssai#Inconnue", u"urn:Autre-PortEssai#Doubler", u"Doubler"}) {
    r = Appeler(invocateur, action, Enveloppe("<t:Doubler xmlns:t=\"urn:t\"/>"));
    EXPECT_TRUE(r.Faute);
    EXPECT_EQ(Element(r.Corps, u"Value"), u"env:Sender");
  }
  // The action is valid here but the body names another operation. Doubler records its runs, so
  // the empty list below shows that the action alone was not followed.
  r = Appeler(invocateur, u"urn:Essai-PortEssai#Doubler", Enveloppe("<t:Echouer xmlns:t=\"urn:t\"/>"));
  EXPECT_TRUE(r.Faute);
  EXPECT_TRUE(essai.Appels.empty());
}

TEST(Soap, LesValeursSontVerifieesLuesEtEcritesSelonLeurType) {
  TServiceEssai essai;
  TInvocateurSoap invocateur(NsEssai, u"urn:Essai");
  invocateur.Enregistrer(&essai.Service);
  const std::string ns = U8(NsEssai);

  // Arrays of objects both ways, enumerations by name, text escaped.
  TReponseSoap r = Appeler(invocateur, u"urn:Essai-PortEssai#Inverser",
                           Enveloppe("<t:Inverser xmlns:t=\"" + ns + "\"><t:APoints>"
                                     "<t:item><t:X>1</t:X><t:Nom>a&amp;b</t:Nom></t:item>"
                                     "<t:item><t:Nom>&lt;c&gt;</t:Nom><t:X>-2</t:X></t:item>"
                                     "</t:APoints><t:ACouleur>coVert</t:ACouleur></t:Inverser>"));
  ASSERT_FALSE(r.Faute) << r.Corps;
  // The second item was sent with Nom before X and comes back with X first: members are read by
  // name and written in declared order. The text is unescaped on reading and escaped again on
  // writing.
  EXPECT_NE(r.Corps.find("<tns:return><tns:item><tns:X>-2</tns:X><tns:Nom>&lt;c&gt;/coVert</tns:Nom></tns:item>"
                         "<tns:item><tns:X>1</tns:X><tns:Nom>a&amp;b</tns:Nom></tns:item></tns:return>"),
            std::string::npos)
      << r.Corps;

  struct Cas {
    std::string Corps;
    const char* Extrait;
  };
  // 2147483648 is one more than a 32-bit signed integer can hold, and 12a must be refused whole
  // rather than read as 12. The last extract is written with &quot; because it is sought in the
  // raw reply, where the message is escaped.
  const Cas cas[] = {
      {"<t:Doubler xmlns:t=\"" + ns + "\"><t:AValeur>2147483648</t:AValeur></t:Doubler>", "2147483648"},
      {"<t:Doubler xmlns:t=\"" + ns + "\"><t:AValeur>12a</t:AValeur></t:Doubler>", "12a"},
      {"<t:Inverser xmlns:t=\"" + ns + "\"><t:APoints/><t:ACouleur>coBleu</t:ACouleur></t:Inverser>", "coBleu"},
      {"<t:Inverser xmlns:t=\"" + ns + "\"><t:APoints><t:item><t:X>x</t:X><t:Nom/></t:item></t:APoints>"
       "<t:ACouleur>coRouge</t:ACouleur></t:Inverser>",
       "&quot;x&quot;"},
  };
  for (const Cas& c : cas) {
    const String operation = c.Corps.find("Doubler") != std::string::npos ? u"Doubler" : u"Inverser";
    r = Appeler(invocateur, u"urn:Essai-PortEssai#" + operation, Enveloppe(c.Corps));
    EXPECT_TRUE(r.Faute) << c.Corps;
    EXPECT_EQ(Element(r.Corps, u"Value"), u"env:Sender");
    EXPECT_NE(r.Corps.find(c.Extrait), std::string::npos) << r.Corps;
  }

  // A nil text result.
  r = Appeler(invocateur, u"urn:Essai-PortEssai#Rien", Enveloppe("<t:Rien xmlns:t=\"" + ns + "\"/>"));
  // Rien returns an empty value, which goes out as a nil element rather than as an empty text.
  EXPECT_NE(r.Corps.find("<tns:return xsi:nil=\"true\""), std::string::npos) << r.Corps;
}

TEST(Soap, LesFautesRepondentDansLaVersionDeLaRequete) {
  TServiceEssai essai;
  TInvocateurSoap invocateur(NsEssai, u"urn:Essai");
  invocateur.Enregistrer(&essai.Service);
  const std::string ns = U8(NsEssai);
  const std::string echec = "<t:Echouer xmlns:t=\"" + ns + "\"><t:AMessage>panne &lt;1&gt;</t:AMessage></t:Echouer>";
  const std::string declaree = "<t:Echouer xmlns:t=\"" + ns + "\"><t:AMessage>declaree</t:AMessage></t:Echouer>";

  TReponseSoap r = Appeler(invocateur, u"urn:Essai-PortEssai#Echouer", Enveloppe(echec));
  EXPECT_TRUE(r.Faute);
  EXPECT_EQ(r.Version, TypeVersionSoap::vs12);
  // An exception raised by the operation is the receiver's fault, unlike a bad request, which is
  // the sender's. SOAP 1.1 calls the same two Server and Client.
  EXPECT_EQ(Element(r.Corps, u"Value"), u"env:Receiver");
  EXPECT_EQ(Element(r.Corps, u"Text"), u"panne <1>");

  r = Appeler(invocateur, u"urn:Essai-PortEssai#Echouer", Enveloppe(echec, true));
  EXPECT_EQ(r.Version, TypeVersionSoap::vs11);
  EXPECT_NE(r.Corps.find(NamespaceSoap11), std::string::npos);
  EXPECT_EQ(Element(r.Corps, u"faultcode"), u"env:Server");
  EXPECT_EQ(Element(r.Corps, u"faultstring"), u"panne <1>");

  // A declared exception carries its detail element, in both versions.
  r = Appeler(invocateur, u"urn:Essai-PortEssai#Echouer", Enveloppe(declaree));
  EXPECT_NE(r.Corps.find("<env:Detail><tns:REEssai xmlns:tns=\"" + ns + "\"/></env:Detail>"), std::string::npos)
      << r.Corps;
  EXPECT_EQ(Element(r.Corps, u"Text"), u"faute <déclarée>");
  r = Appeler(invocateur, u"urn:Essai-PortEssai#Echouer", Enveloppe(declaree, true));
  EXPECT_NE(r.Corps.find("<detail><tns:REEssai"), std::string::npos) << r.Corps;

  // An envelope that does not read is answered in the version it seems to be.
  const std::string casse = std::string("<e:Envelope xmlns:e=\"") + NamespaceSoap11 + "\"><e:Body>";
  r = Appeler(invocateur, u"urn:Essai-PortEssai#Echouer", casse);
  EXPECT_TRUE(r.Faute);
  EXPECT_EQ(r.Version, TypeVersionSoap::vs11);
  EXPECT_EQ(Element(r.Corps, u"faultcode"), u"env:Client");
}

TEST(Soap, LesDatesHeuresSeLisentEnJoursDepuis1899) {
  // Day 0 is 30 December 1899 and the fraction is the time of day, so noon gives 0.5.
  EXPECT_DOUBLE_EQ(DateHeureSoap(TValeurSoap(u"1899-12-30T12:00:00")), 0.5);
  // 13:30:40 is 810 minutes and 40 seconds, or about 810.67, which rounds to 811. The seconds must
  // therefore count, and fmod keeps the time of day alone.
  EXPECT_EQ(std::lround(std::fmod(DateHeureSoap(TValeurSoap(u"1899-12-30T13:30:40")), 1.0) * 1440), 811);
  EXPECT_DOUBLE_EQ(DateHeureSoap(TValeurSoap(u"2000-01-01T00:00:00Z")), 36526.0);
  // The offset is accepted but not applied: 06:00 stays 6/24, or 0.25, instead of becoming 04:00.
  // Writing gives milliseconds and no offset.
  EXPECT_DOUBLE_EQ(DateHeureSoap(TValeurSoap(u"2000-01-01T06:00:00.000+02:00")), 36526.25);
  EXPECT_EQ(ValeurDateHeureSoap(36526.25).Texte, u"2000-01-01T06:00:00.000");
  // These are a day that does not exist, a date without a time, hour 24, an incomplete offset and
  // a plain word.
  for (const char16_t* faux : {u"2000-02-30T00:00:00", u"2000-01-01", u"2000-01-01T24:00:00", u"2000-01-01T10:00:00+2",
                               u"demain"})
    EXPECT_THROW(DateHeureSoap(TValeurSoap(faux)), EConvertError) << U8(faux);
}

TEST(Soap, LeWsdlDecritCeQueLInvocateurDistribue) {
  TServiceEssai essai;
  const std::string wsdl = GenererWsdlSoap({&essai.Service, &essai.Autre});
  for (const char* attendu :
       {"<wsdl:definitions name=\"_NomService_\" targetNamespace=\"_EspaceDeNoms_\"",
        "<xsd:simpleType name=\"TypeCouleur\">", "<xsd:enumeration value=\"coVert\"/>",
        "<xsd:element name=\"item\" type=\"tns:TPoint\" minOccurs=\"0\" maxOccurs=\"unbounded\" nillable=\"true\"/>",
        "<xsd:element name=\"return\" type=\"xsd:int\"/>", "<xsd:element name=\"return\" type=\"xsd:string\" nillable=\"true\"/>",
        "<wsdl:message name=\"ExceptionREEssai\">", "<wsdl:fault name=\"REEssai\" message=\"tns:ExceptionREEssai\"/>",
        "<wsoap:operation soapAction=\"_PrefixeActionSoap_-PortEssai#Doubler\"/>",
        "<wsoap:operation soapAction=\"_PrefixeActionSoap_-PortAutre#Doubler\"/>",
        "<wsdl:port name=\"PortAutre\" binding=\"tns:BindingAutre\">",
        "<wsoap:address location=\"_UrlPublique_/Essai\"/>"})
    EXPECT_NE(wsdl.find(attendu), std::string::npos) << attendu;
  // The operation both services name has one element and one pair of messages.
  size_t n = 0;
  // Each search starts one character after the last match, so n counts the declarations. Two of
  // them would make the schema invalid, since a global element may be declared once.
  for (size_t p = wsdl.find("<xsd:element name=\"Doubler\">"); p != std::string::npos;
       p = wsdl.find("<xsd:element name=\"Doubler\">", p + 1))
    ++n;
  EXPECT_EQ(n, 1u);

  // Its schema compiles and checks a call as the dispatcher reads it.
  const TSchemasXml schemas = SchemasEssai(wsdl);
  for (const auto& [appel, valide] :
       std::vector<std::pair<std::string, bool>>{{"<t:Doubler xmlns:t=\"NS\"><t:AValeur>3</t:AValeur></t:Doubler>", true},
                                                 {"<t:Doubler xmlns:t=\"NS\"><t:AValeur>x</t:AValeur></t:Doubler>", false},
                                                 {"<t:Inverser xmlns:t=\"NS\"><t:APoints/><t:ACouleur>coRouge</t:ACouleur>"
                                                  "</t:Inverser>",
                                                  true}}) {
    std::string a = appel;
    // Only the first NS is replaced, which is the one in the xmlns:t declaration.
    a.replace(a.find("NS"), 2, U8(NsEssai));
    TDocumentXml d = TDocumentXml::DepuisTexte(U(a));
    d.SetSchemas(schemas);
    // Valider returns the text of the errors, so an empty text means a valid document.
    EXPECT_EQ(d.Valider().empty(), valide) << a << " " << U8(d.Valider());
  }
}

// A call is held to the published schema: every parameter and every member
// of an object must be there, only texts, bytes, objects and arrays may be
// nil, an array may be empty.  What the schema refuses is the caller's
// fault naming the element, and the operation does not run; what it
// accepts runs.
TEST(Soap, UnParametreAbsentEstUneFauteDeLAppelantEtRienNeTourne) {
  TServiceEssai essai;
  TInvocateurSoap invocateur(NsEssai, u"urn:Essai");
  invocateur.Enregistrer(&essai.Service);
  const TSchemasXml schemas = SchemasEssai(GenererWsdlSoap({&essai.Service}));
  // One fragment for each parameter of Noter. The cases below join them in declared order, leaving
  // out or altering one at a time.
  const std::string texte = "<t:ATexte>a</t:ATexte>", actif = "<t:AActif>true</t:AActif>",
                    point = "<t:APoint><t:X>1</t:X><t:Nom>p</t:Nom></t:APoint>",
                    points = "<t:APoints><t:item><t:X>2</t:X><t:Nom>q</t:Nom></t:item></t:APoints>",
                    couleur = "<t:ACouleur>coVert</t:ACouleur>";
  // This ends the tag as well, so it is joined to an opening without its bracket, such as
  // "<t:APoint".
  const std::string nil = " xsi:nil=\"true\" xmlns:xsi=\"" + std::string(NamespaceXsi) + "\"/>";
  struct Cas {
    const char* Nom;
    std::string Parametres;
    const char* Faute;  // nullptr: the operation runs
  };
  // Empty and nil are different things: an empty APoint is an object that lacks X and is refused,
  // while a nil one is accepted as no object. An empty ATexte is a valid text, but an empty AActif
  // is no boolean.
  const Cas cas[] = {
      {"tous là", texte + actif + point + points + couleur, nullptr},
      {"booléen absent", texte + point + points + couleur, "L'élément obligatoire \"AActif\" est absent de \"Noter\""},
      {"texte absent", actif + point + points + couleur, "\"ATexte\" est absent de \"Noter\""},
      {"énumération absente", texte + actif + point + points, "\"ACouleur\" est absent"},
      {"objet absent", texte + actif + points + couleur, "\"APoint\" est absent"},
      {"tableau absent", texte + actif + point + couleur, "\"APoints\" est absent"},
      {"aucun paramètre", "", "\"ATexte\" est absent"},
      {"membre d'un objet absent", texte + actif + "<t:APoint><t:Nom>p</t:Nom></t:APoint>" + points + couleur,
       "\"X\" est absent de \"APoint\""},
      {"membre d'un élément de tableau absent",
       texte + actif + point + "<t:APoints><t:item><t:X>2</t:X></t:item></t:APoints>" + couleur,
       "\"Nom\" est absent de \"item\""},
      {"objet vide", texte + actif + "<t:APoint/>" + points + couleur, "\"X\" est absent de \"APoint\""},
      {"texte vide", "<t:ATexte/>" + actif + point + points + couleur, nullptr},
      {"tableau vide", texte + actif + point + "<t:APoints/>" + couleur, nullptr},
      {"booléen vide", texte + "<t:AActif/>" + point + points + couleur, "Valeur \"\" incorrecte pour l'élément \"AActif\""},
      {"énumération vide", texte + actif + point + points + "<t:ACouleur/>", "n'est pas une valeur"},
      {"objet nul", texte + actif + "<t:APoint" + nil + points + couleur, nullptr},
      {"texte nul", "<t:ATexte" + nil + actif + point + points + couleur, nullptr},
      {"booléen nul", texte + "<t:AActif" + nil + point + points + couleur,
       "L'élément \"AActif\" ne peut pas être nul"},
      {"membre entier nul", texte + actif + "<t:APoint><t:X" + nil + "<t:Nom>p</t:Nom></t:APoint>" + points + couleur,
       "\"X\" ne peut pas être nul"},
  };
  const std::string ns = U8(NsEssai);
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    // The list is shared by all the cases, so a call left over from an accepted one would hide a
    // wrong run.
    essai.Appels.clear();
    const std::string appel = "<t:Noter xmlns:t=\"" + ns + "\">" + c.Parametres + "</t:Noter>";
    const TReponseSoap r = Appeler(invocateur, u"urn:Essai-PortEssai#Noter", Enveloppe(appel));
    // The published schema says the same.
    TDocumentXml d = TDocumentXml::DepuisTexte(U(appel));
    d.SetSchemas(schemas);
    // The dispatcher and the schema judge the same text, so a rule changed in one and not in the
    // other fails here.
    EXPECT_EQ(d.Valider().empty(), c.Faute == nullptr) << U8(d.Valider());
    if (!c.Faute) {
      EXPECT_FALSE(r.Faute) << r.Corps;
      EXPECT_EQ(essai.Appels, std::vector<String>{u"Noter"});
      continue;
    }
    EXPECT_TRUE(r.Faute);
    EXPECT_EQ(Element(r.Corps, u"Value"), u"env:Sender");
    // Element gives the message unescaped, so the extracts can hold plain quotes.
    EXPECT_NE(U8(Element(r.Corps, u"Text")).find(c.Faute), std::string::npos) << r.Corps;
    EXPECT_TRUE(essai.Appels.empty());
  }
  // In SOAP 1.1 as well, the caller's fault.
  const TReponseSoap r = Appeler(invocateur, u"urn:Essai-PortEssai#Noter",
                                 Enveloppe("<t:Noter xmlns:t=\"" + ns + "\">" + texte + "</t:Noter>", true));
  EXPECT_EQ(Element(r.Corps, u"faultcode"), u"env:Client");
  // Four parameters are missing here and the message names AActif, the first of them in declared
  // order.
  EXPECT_NE(U8(Element(r.Corps, u"faultstring")).find("\"AActif\" est absent"), std::string::npos) << r.Corps;
  EXPECT_TRUE(essai.Appels.empty());
}

// The parameters of a call are read without its document, and hold what
// the document would: the text of an element is that of all it holds, less
// the text nodes of white space alone unless xml:space keeps them, CDATA
// included; the first element of a name counts; an element's namespace
// does not.
TEST(Soap, LesParametresSontLusCommeLeDocumentLesDonne) {
  TServiceEssai essai;
  TInvocateurSoap invocateur(NsEssai, u"urn:Essai");
  invocateur.Enregistrer(&essai.Service);
  const std::string ns = U8(NsEssai), xsi = std::string(" xmlns:xsi=\"") + NamespaceXsi + "\"";
  // The colour has blanks around it, which an enumeration must lose, whereas a text such as " b "
  // keeps its own.
  const std::string reste = "<t:AActif>1</t:AActif>", couleur = "<t:ACouleur> coRouge </t:ACouleur>";
  auto point = [](const std::string& ANom) { return "<t:APoint><t:X>1</t:X><t:Nom>" + ANom + "</t:Nom></t:APoint>"; };
  // The blanks and the line break between items are text nodes, which must not be taken for items.
  // The second item gives its members in reverse order.
  const std::string points = "<t:APoints> <t:item><t:X>2</t:X><t:Nom> b </t:Nom></t:item>\n <t:item><t:Nom>c</t:Nom>"
                             "<t:X>3</t:X></t:item></t:APoints>";
  // In the fourth text a comment cuts "a" from a blank, which is then a node of white space alone
  // and is dropped. The nil attribute is written with a character reference that decodes to
  // "true". In the last text 3000 blanks open a text that goes on with letters, so they must be
  // kept.
  const std::string textes[] = {
      "<t:ATexte>  a  b  </t:ATexte>",
      "<t:ATexte>   </t:ATexte>",
      "<t:ATexte xml:space=\"preserve\">   </t:ATexte>",
      "<t:ATexte>a<!--c--> </t:ATexte>",
      "<t:ATexte><![CDATA[ ]]></t:ATexte>",
      "<t:ATexte>x<y>z</y> <w> </w><![CDATA[<v/>]]></t:ATexte>",
      "<t:ATexte>&lt;&amp;&#233;&#32;.</t:ATexte>",
      "<t:ATexte>&#32;</t:ATexte>",
      "<t:ATexte>a\r\nb</t:ATexte>",
      "<t:ATexte>premier</t:ATexte><t:ATexte>second</t:ATexte>",
      "<ATexte xmlns=\"\">sans namespace</ATexte>",
      "<t:ATexte xsi:nil=\"&#116;rue\"" + xsi + ">nul</t:ATexte>",
      "<t:ATexte>" + std::string(3000, ' ') + std::string(5000, 'l') + "</t:ATexte>",
  };
  // The same rules one level down, in a member of an object, where child elements are again part
  // of the text.
  const std::string noms[] = {"a<b>c</b> <d/>", " ", "<t:Autre/>x"};
  std::vector<std::string> appels;
  for (const std::string& t : textes) appels.push_back(t + reste + point("p") + points + couleur);
  for (const std::string& n : noms) appels.push_back("<t:ATexte/>" + reste + point(n) + points + couleur);
  // xml:space is inherited, so the blank Nom is kept because of its parent; in the call after this
  // one, Nom sets it back to default for itself.
  appels.push_back("<t:ATexte/>" + reste + "<t:APoint xml:space=\"preserve\"><t:X>1</t:X><t:Nom> </t:Nom></t:APoint>" +
                   points + couleur);
  appels.push_back("<t:ATexte/>" + reste +
                   "<t:APoint xml:space=\"preserve\"><t:X>1</t:X><t:Nom xml:space=\"default\"> </t:Nom></t:APoint>" +
                   points + couleur);
  // What the built document gives for an element, found as the dispatcher
  // finds it: the first child of that local name.
  auto fils = [](const TNoeudXml& AParent, StringView ANom) {
    for (TNoeudXml n = AParent.PremierFils(); n; n = n.Suivant())
      if (n.Genre() == TypeNoeudXml::nxElement && n.NomLocal() == ANom) return n;
    return TNoeudXml();
  };
  // Nil is tested before the text, as one of the calls has a nil element that still contains
  // "nul". The marker also keeps nil apart from an empty text in the comparison.
  auto texte = [](const TNoeudXml& AElement) { return EstNilSoap(AElement) ? String(u"(nil)") : AElement.Texte(); };
  auto lu = [](const TValeurSoap& AValeur) { return AValeur.Nul ? String(u"(nil)") : AValeur.Texte; };
  for (const std::string& parametres : appels) {
    // One of the calls is over 8000 characters long, so the trace is cut.
    SCOPED_TRACE(parametres.substr(0, 200));
    // Values left by the previous call would otherwise pass for those of a call that did not run.
    essai.Recus.clear();
    const std::string enveloppe = Enveloppe("<t:Noter xmlns:t=\"" + ns + "\"" + xsi + ">" + parametres + "</t:Noter>");
    const TReponseSoap r = Appeler(invocateur, u"urn:Essai-PortEssai#Noter", enveloppe);
    ASSERT_FALSE(r.Faute) << r.Corps;
    // These two checks stop the test, since the lines below index Recus directly.
    ASSERT_EQ(essai.Recus.size(), 5u);
    // The expected values come from the same bytes parsed as a full document, not from texts
    // written by hand, so the two ways of reading are held to each other.
    const TDocumentXml d =
        TDocumentXml::DepuisOctets(reinterpret_cast<const uint8_t*>(enveloppe.data()), enveloppe.size());
    const TNoeudXml operation = fils(fils(d.Racine(), u"Body"), u"Noter");
    EXPECT_EQ(lu(essai.Recus[0]), texte(fils(operation, u"ATexte")));
    const TNoeudXml p = fils(operation, u"APoint");
    EXPECT_EQ(lu(essai.Recus[2].Fils[1]), texte(fils(p, u"Nom")));
    std::vector<String> items, attendus;
    // Members are stored in declared order, X then Nom, whatever the order in the envelope. The
    // two items give " b /2" and "c/3".
    for (const TValeurSoap& i : essai.Recus[3].Fils) items.push_back(lu(i.Fils[1]) + u"/" + lu(i.Fils[0]));
    for (TNoeudXml i = fils(operation, u"APoints").PremierFils(); i; i = i.Suivant())
      if (i.Genre() == TypeNoeudXml::nxElement) attendus.push_back(texte(fils(i, u"Nom")) + u"/" + texte(fils(i, u"X")));
    EXPECT_EQ(items, attendus);
    EXPECT_EQ(lu(essai.Recus[4]), u"coRouge");
  }
}

} // namespace SoapTest
