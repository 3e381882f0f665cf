// The assertion readers on small hand-written documents: keys of the
// identity vector, status failures, the factory's choice, the whole-text rule.
#include "login/saml/InterpreteurSamlAssertion.h"

#include <gtest/gtest.h>

namespace {

using namespace Quorlin;

// Each attribute tests one rule: "uid" of urn:x comes twice with another attribute between, urn:y/
// already ends with a slash, and the third attribute has no namespace at all.
const String KSaml1 =
    u"<s:Assertion xmlns:s=\"urn:oasis:names:tc:SAML:1.0:assertion\" AssertionID=\"a\">"
    u"<s:AttributeStatement><s:Subject><s:NameIdentifier>bob</s:NameIdentifier></s:Subject>"
    u"<s:Attribute AttributeNamespace=\"urn:x\" AttributeName=\"uid\"><s:AttributeValue>u1</s:AttributeValue>"
    u"</s:Attribute>"
    u"<s:Attribute AttributeNamespace=\"urn:y/\" AttributeName=\"role\"><s:AttributeValue>r1</s:AttributeValue>"
    u"<s:AttributeValue>r2</s:AttributeValue><s:AttributeValue>r3</s:AttributeValue></s:Attribute>"
    u"<s:Attribute AttributeName=\"uid\"><s:AttributeValue>sans</s:AttributeValue></s:Attribute>"
    u"<s:Attribute AttributeNamespace=\"urn:x\" AttributeName=\"uid\"><s:AttributeValue>u2</s:AttributeValue>"
    u"</s:Attribute>"
    u"</s:AttributeStatement></s:Assertion>";

// Places AStatut before the assertion, where it may use the prefix p declared on the root. An
// empty AStatut gives a Response without any Status.
String Reponse2(const String& AStatut) {
  return u"<p:Response xmlns:p=\"urn:oasis:names:tc:SAML:2.0:protocol\" "
         u"xmlns:a=\"urn:oasis:names:tc:SAML:2.0:assertion\">" +
         AStatut +
         u"<a:Assertion ID=\"x\"><a:Subject><a:NameID>alice</a:NameID></a:Subject><a:AttributeStatement>"
         u"<a:Attribute Name=\"mail\"><a:AttributeValue>a@x</a:AttributeValue></a:Attribute>"
         u"</a:AttributeStatement></a:Assertion></p:Response>";
}

TEST(InterpreteurSamlAssertion, Saml1KeysJoinNamespaceAndNameWithOneSlash) {
  auto lecteur = TFabriqueInterpreteurSamlAssertion::GetInterpreteur(TDocumentXml::DepuisTexte(KSaml1));
  auto r = lecteur->ResultatAuthentification();
  ASSERT_TRUE(r->EstUnSucces());
  // "urn:x" and "uid" give "urn:x/uid", and the values of both occurrences are gathered in
  // document order. "urn:y/" keeps its single slash, giving "urn:y/role". Without a namespace the
  // slash remains, so "/uid" cannot be confused with "urn:x/uid".
  const TypeVecteurIdentite attendu = {{u"NameId", {u"bob"}},
                                       {u"urn:x/uid", {u"u1", u"u2"}},
                                       {u"urn:y/role", {u"r1", u"r2", u"r3"}},
                                       {u"/uid", {u"sans"}}};
  EXPECT_EQ(*r->VecteurIdentite(), attendu);
  // With several values the single-value lookup gives the first one, here "u1" of "u1" and "u2".
  EXPECT_EQ(lecteur->ValeurAttribut(u"urn:x/uid"), u"u1");
  EXPECT_EQ(lecteur->ValeursAttribut(u"urn:x/uid"), (std::vector<String>{u"u1", u"u2"}));
  // The namespace is compared as written: "urn:y/" is not found as "urn:y".
  EXPECT_EQ(lecteur->ValeurAttribut(u"urn:y/role"), u"");
  // A lookup takes the namespace as written, then a slash, then the name: "urn:y/" plus "/role".
  // So this attribute is looked up as "urn:y//role" while its key in the vector is "urn:y/role";
  // the two forms are not interchangeable.
  EXPECT_EQ(lecteur->ValeursAttribut(u"urn:y//role"), (std::vector<String>{u"r1", u"r2", u"r3"}));
  // A bare name finds nothing, even though an attribute without namespace bears it. No match gives
  // an empty string here and an empty list below, not an exception.
  EXPECT_EQ(lecteur->ValeurAttribut(u"uid"), u"");
  EXPECT_TRUE(lecteur->ValeursAttribut(u"urn:x/absent").empty());
  // A quote in a name is only a name.
  EXPECT_EQ(lecteur->ValeurAttribut(u"urn:x/\"]"), u"");
}

TEST(InterpreteurSamlAssertion, StatusIsTheTopLevelCodeComparedExactly) {
  struct TCas {
    const char* Nom;
    String Statut;
    bool Succes;
    TypeErreurAuthentification Code;
    String Message;
  };
  const String code = u"<p:Status><p:StatusCode Value=\"";
  // Rows expected to succeed leave the code and message at their defaults, which are not compared.
  // In the last row the outer Responder code decides, and the Success nested under it changes
  // nothing. A StatusMessage, when there is one, replaces the code in the reported text and
  // changes the error type.
  const TCas cas[] = {
      {"no status", u"", true, {}, {}},
      {"success", code + u"urn:oasis:names:tc:SAML:2.0:status:Success\"/></p:Status>", true, {}, {}},
      {"success in capitals", code + u"URN:OASIS:NAMES:TC:SAML:2.0:STATUS:SUCCESS\"/></p:Status>", false,
       TypeErreurAuthentification::eCAS_serviceValidate_Statut,
       Format(Res(RS_CodeRefus_S), {u"URN:OASIS:NAMES:TC:SAML:2.0:STATUS:SUCCESS"})},
      {"ends with Success", code + u"urn:evil:NotSuccess\"/></p:Status>", false,
       TypeErreurAuthentification::eCAS_serviceValidate_Statut, Format(Res(RS_CodeRefus_S), {u"urn:evil:NotSuccess"})},
      {"requester", code + u"urn:oasis:names:tc:SAML:2.0:status:Requester\"/></p:Status>", false,
       TypeErreurAuthentification::eCAS_serviceValidate_Statut,
       Format(Res(RS_CodeRefus_S), {u"urn:oasis:names:tc:SAML:2.0:status:Requester"})},
      {"requester with a message",
       code + u"urn:oasis:names:tc:SAML:2.0:status:Requester\"/><p:StatusMessage>Compte bloqué</p:StatusMessage>"
              u"</p:Status>",
       false, TypeErreurAuthentification::eCAS_serviceValidate_Message, Format(Res(RS_MessageRefus_S), {u"Compte bloqué"})},
      {"nested success under a failure",
       code + u"urn:oasis:names:tc:SAML:2.0:status:Responder\"><p:StatusCode "
              u"Value=\"urn:oasis:names:tc:SAML:2.0:status:Success\"/></p:StatusCode></p:Status>",
       false, TypeErreurAuthentification::eCAS_serviceValidate_Statut,
       Format(Res(RS_CodeRefus_S), {u"urn:oasis:names:tc:SAML:2.0:status:Responder"})},
  };
  for (const TCas& c : cas) {
    // The reader is created directly because the factory refuses a document whose root is a
    // Response, as FactoryTakesAssertionDocumentsOnly checks.
    TInterpreteurSaml2Assertion* brut = Nouveau<TInterpreteurSaml2Assertion>(TDocumentXml::DepuisTexte(Reponse2(c.Statut)));
    TRef<IInterpreteurSamlAssertion> lecteur(brut);
    auto r = lecteur->ResultatAuthentification();
    EXPECT_EQ(r->EstUnSucces(), c.Succes) << c.Nom;
    if (c.Succes) {
      EXPECT_EQ((*r->VecteurIdentite()).at(u"NameId"), std::vector<String>{u"alice"}) << c.Nom;
    } else {
      EXPECT_EQ(r->TypeErreur(), c.Code) << c.Nom;
      EXPECT_EQ(r->MessageErreur(), c.Message) << c.Nom;
      EXPECT_EQ(r->TitreErreur(), String(Res(RS_EchecAuthentificationWsFed))) << c.Nom;
      // rfind with position 0 tests a prefix: the trace must begin with this text and may go on
      // with anything.
      EXPECT_EQ(r->TraceErreur().rfind(Res(RS_TraceEchec), 0), 0u) << c.Nom;
    }
  }
}

TEST(InterpreteurSamlAssertion, Saml1SuccessIsTheQualifiedNameOfItsProtocolNamespace) {
  // APrefixes lands in the start tag of the Response, so a prefix declared there is in scope for
  // the status value below it.
  auto reponse = [](const String& APrefixes, const String& AValeur) {
    return u"<S:Envelope xmlns:S=\"http://schemas.xmlsoap.org/soap/envelope/\"><S:Body><samlp:Response "
           u"xmlns:samlp=\"urn:oasis:names:tc:SAML:1.0:protocol\" " +
           APrefixes + u"><samlp:Status><samlp:StatusCode Value=\"" + AValeur +
           u"\"/></samlp:Status><s:Assertion xmlns:s=\"urn:oasis:names:tc:SAML:1.0:assertion\"><s:AuthenticationStatement>"
           u"<s:Subject><s:NameIdentifier>cas-user</s:NameIdentifier></s:Subject></s:AuthenticationStatement>"
           u"</s:Assertion></samlp:Response></S:Body></S:Envelope>";
  };
  struct TCas {
    String Prefixes, Valeur;
    bool Succes;
  };
  // The value is a prefixed name, resolved through the declarations in scope. "q:Success" passes
  // when q is bound to the protocol namespace and fails when q is bound to another, so comparing
  // the text with "samlp:Success" would be wrong both ways. The local part is case-sensitive.
  for (const TCas& c : {TCas{u"", u"samlp:Success", true}, TCas{u"xmlns:q=\"urn:oasis:names:tc:SAML:1.0:protocol\"", u"q:Success", true},
                        TCas{u"xmlns:q=\"urn:evil\"", u"q:Success", false}, TCas{u"", u"samlp:success", false},
                        TCas{u"", u"samlp:RequestDenied", false}}) {
    TRef<IInterpreteurSamlAssertion> lecteur(Nouveau<TInterpreteurSaml1Assertion>(TDocumentXml::DepuisTexte(reponse(c.Prefixes, c.Valeur))));
    auto r = lecteur->ResultatAuthentification();
    EXPECT_EQ(r->EstUnSucces(), c.Succes) << U8(c.Valeur);
    if (c.Succes) {
      EXPECT_EQ(r->VecteurIdentite()->at(u"NameId"), std::vector<String>{u"cas-user"});
    }
  }
}

TEST(InterpreteurSamlAssertion, FactoryTakesAssertionDocumentsOnly) {
  // Three near misses: a Response that does contain an assertion, an Assertion without namespace,
  // and a namespace differing only by its capitals.
  for (const String& texte : {Reponse2(u""), String(u"<Assertion/>"),
                              String(u"<a:Assertion xmlns:a=\"urn:oasis:names:tc:SAML:2.0:ASSERTION\"/>")}) {
    try {
      TFabriqueInterpreteurSamlAssertion::GetInterpreteur(TDocumentXml::DepuisTexte(texte));
      ADD_FAILURE() << U8(texte);
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), String(Res(RS_VersionSamlInconnue)));
    }
  }
  // A new, empty document must be refused with an exception as well.
  EXPECT_THROW(TSamlAssertion::Verifier(TDocumentXml::Nouveau()), Exception);
}

TEST(InterpreteurSamlAssertion, ValuesHoldingMoreThanTextAreRefused) {
  auto assertion = [](const String& ANameId, const String& AValeur) {
    return u"<a:Assertion xmlns:a=\"urn:oasis:names:tc:SAML:2.0:assertion\"><a:Subject><a:NameID>" + ANameId +
           u"</a:NameID></a:Subject><a:AttributeStatement><a:Attribute Name=\"n\"><a:AttributeValue>" + AValeur +
           u"</a:AttributeValue></a:Attribute></a:AttributeStatement></a:Assertion>";
  };
  // CDATA and escaped characters are still plain text, so "a" followed by CDATA "b" is accepted,
  // and so is an escaped "<v>".
  EXPECT_TRUE(TSamlAssertion::Verifier(TDocumentXml::DepuisTexte(assertion(u"a<![CDATA[b]]>", u"&lt;v&gt;")))->EstUnSucces());
  // A comment, a processing instruction or a child element cuts the text into several nodes. A
  // reader that stopped at the first would take "alice<!-- x -->.evil" for "alice", so the whole
  // value is refused rather than joined or shortened. The rule holds for NameID and attribute
  // values alike.
  for (const auto& [nameId, valeur] : std::vector<std::pair<String, String>>{
           {u"alice<!-- x -->.evil", u"v"}, {u"alice<?pi x?>", u"v"}, {u"alice", u"v<!---->w"},
           {u"alice", u"<a:NameID>x</a:NameID>"}})
    EXPECT_THROW(TSamlAssertion::Verifier(TDocumentXml::DepuisTexte(assertion(nameId, valeur))), ELectureSaml)
        << U8(nameId) << " " << U8(valeur);
}

} // namespace
