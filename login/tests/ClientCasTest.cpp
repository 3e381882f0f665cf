// The CAS client: the validation requests each method builds, and the
// readers of the CAS server's answers.
#include "login/delegation/ClientCas.h"
#include "login/delegation/DelegationAuthentificationCas.h"

#include "platform/rtl/Encodage.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;

namespace ClientCasTest {

namespace {

// Keeps the requests instead of sending them.
class TEnvoiEssai : public TImplemente<TObjetInterfacable, IServiceValidationTicket> {
public:
  // The four arguments of one send, with the body already decoded to text so that the tests can
  // compare and search it as a string.
  struct TRequete {
    String Methode, Url, Corps, Entetes;
  };
  void EnvoyerRequeteValidation(const String& AMethode, const String& AUrl, const TBytes& ARequete,
                                const String& AEntetes) override {
    // The bytes are read back as UTF-8, so a body in another encoding would show up as a text
    // mismatch. An empty body gives an empty string, which the GET cases expect.
    Requetes.push_back({AMethode, AUrl, TEncoding::UTF8()->GetString(ARequete), AEntetes});
  }
  // Grows by one entry per send and is not cleared, so its size counts the sends and its order is
  // theirs.
  std::vector<TRequete> Requetes;
};

// Runs one validation against a new recorder, so requests from an earlier case cannot be counted.
// The size check records a failure without stopping; if nothing was sent, at(0) then throws
// instead of reading an empty vector. The request is returned by value because the recorder's
// local reference ends here.
TEnvoiEssai::TRequete Valider(IMethodeValidationCas* AMethode, const String& ATicket, const String& AChemin = u"/",
                              const String& AComplement = u"") {
  TRef<TEnvoiEssai> envoi = Nouveau<TEnvoiEssai>();
  AMethode->Valider(ATicket, AChemin, AComplement, envoi.Get());
  EXPECT_EQ(envoi->Requetes.size(), 1u);
  return envoi->Requetes.at(0);
}

// Resumes one character after the start of each match, so overlapping matches count: "aa" is found
// twice in "aaa". The pattern is expected to be non-empty.
size_t Occurrences(const String& ATexte, const String& AMotif) {
  size_t n = 0;
  for (size_t p = ATexte.find(AMotif); p != String::npos; p = ATexte.find(AMotif, p + 1)) ++n;
  return n;
}

} // namespace

// Compares each URL whole, so the order of the parameters, their encoding and the absence of one
// all count.
TEST(MethodesValidationCas, LUrlDeValidationDeChaqueMethode) {
  // Has no final slash: the path "/" supplies it, hence the "cas%2F" that ends the encoded service
  // in the first four rows.
  const String service = u"https://controleur.lycee.fr/cas";
  struct TCas {
    const char* Titre;
    TRef<IMethodeValidationCas> Methode;
    String Ticket, Chemin, Complement;
    String Url;
  };
  // In the last row the service's "a=1" meets the path's "A=2". Keys match without regard to case,
  // the service's spelling stays and the path's value wins, giving "a=2"; "b=3" is new and
  // follows. The merged address is then encoded as one value of "service", while the complement
  // goes after the ticket unencoded, with its own leading "&".
  const TCas cas[] = {
      {"the method's own name ends the server URL, in capitals too",
       TRef<IMethodeValidationCas>(Nouveau<TMethodeServiceValidate>(u"https://cas.fr/cas/SERVICEVALIDATE", service)),
       u"ST-1", u"/", u"",
       u"https://cas.fr/cas/serviceValidate?service=https%3A%2F%2Fcontroleur.lycee.fr%2Fcas%2F&ticket=ST-1"},
      {"another method's name stays",
       TRef<IMethodeValidationCas>(Nouveau<TMethodeServiceValidate>(u"https://cas.fr/cas/proxyValidate", service)),
       u"ST-1", u"/", u"",
       u"https://cas.fr/cas/proxyValidate/serviceValidate?service=https%3A%2F%2Fcontroleur.lycee.fr%2Fcas%2F"
       u"&ticket=ST-1"},
      {"no ticket, no ticket parameter",
       TRef<IMethodeValidationCas>(Nouveau<TMethodeProxyValidate>(u"https://cas.fr/cas", service)), u"", u"/", u"",
       u"https://cas.fr/cas/proxyValidate?service=https%3A%2F%2Fcontroleur.lycee.fr%2Fcas%2F"},
      {"the ticket cannot add query keys",
       TRef<IMethodeValidationCas>(Nouveau<TMethodeServiceValidate>(u"https://cas.fr/cas", service)),
       u"ST-1&service=x", u"/", u"",
       u"https://cas.fr/cas/serviceValidate?service=https%3A%2F%2Fcontroleur.lycee.fr%2Fcas%2F"
       u"&ticket=ST-1%26service%3Dx"},
      {"the service's query merged with the path's, a space as +, the complement as it stands",
       TRef<IMethodeValidationCas>(
           Nouveau<TMethodeServiceValidate>(u"https://cas.fr/cas", u"https://controleur.lycee.fr/mon cas?a=1")),
       u"ST-2", u"/p?A=2&b=3", u"&CODE_ETABLISSEMENT=0123",
       u"https://cas.fr/cas/serviceValidate?service=https%3A%2F%2Fcontroleur.lycee.fr%2Fmon+cas%2Fp%3Fa%3D2%26b%3D3"
       u"&ticket=ST-2&CODE_ETABLISSEMENT=0123"},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Titre);
    const TEnvoiEssai::TRequete r = Valider(c.Methode.Get(), c.Ticket, c.Chemin, c.Complement);
    EXPECT_EQ(r.Methode, u"GET");
    EXPECT_EQ(U8(r.Url), U8(c.Url));
    // A GET carries everything in its URL, so neither body nor headers may be given to the sender.
    EXPECT_EQ(r.Corps, u"");
    EXPECT_EQ(r.Entetes, u"");
  }
}

TEST(MethodesValidationCas, SamlValidatePorteLeTicketDansLEnveloppeSeulement) {
  // The server URL already ends with the method's name, which must not be doubled. The service has
  // no path, so the default "/" gives it the final slash seen in TARGET.
  TRef<IMethodeValidationCas> m(Nouveau<TMethodeSamlValidate>(u"https://cas.fr/cas/samlValidate", u"https://c.fr"));
  EXPECT_EQ(m->GetNomMethode(), u"samlValidate");
  // This ticket holds markup and a query separator: unescaped it would break the XML, and copied
  // into the URL it would add a second key.
  const TEnvoiEssai::TRequete r = Valider(m.Get(), u"ST-<1>&ticket=x");
  EXPECT_EQ(r.Methode, u"POST");
  EXPECT_EQ(U8(r.Url), "https://cas.fr/cas/samlValidate?TARGET=https%3A%2F%2Fc.fr%2F");
  EXPECT_EQ(r.Entetes, u"Content-Type: application/xml; charset=\"utf-8\"");
  EXPECT_EQ(Occurrences(r.Corps, u"ST-&lt;1&gt;&amp;ticket=x"), 1u);
  // Together with the escaped count above, this rules out a second copy of the ticket anywhere in
  // the body, raw or escaped.
  EXPECT_EQ(Occurrences(r.Corps, u"ST-"), 1u);
  EXPECT_NE(r.Corps.find(u"      <samlp:AssertionArtifact>ST-&lt;1&gt;&amp;ticket=x</samlp:AssertionArtifact>\r\n"),
            String::npos);
  // Well formed, every line ended by CR LF, the instant in UTC.
  const TDocumentXml d = TDocumentXml::DepuisTexte(r.Corps);
  EXPECT_EQ(d.Racine().NomLocal(), u"Envelope");
  EXPECT_EQ(r.Corps.substr(r.Corps.size() - 2), u"\r\n");
  // A line feed without its carriage return would raise the first count only, so equality means
  // that each line feed belongs to a CR LF pair.
  EXPECT_EQ(Occurrences(r.Corps, u"\n"), Occurrences(r.Corps, u"\r\n"));
  const size_t p = r.Corps.find(u"IssueInstant=\"");
  // Must stop here on failure: npos + 14 would wrap round to 13 and the next line would cut out
  // unrelated text.
  ASSERT_NE(p, String::npos);
  // 14 is the length of the searched text, opening quote included. 24 characters fit a date, "T",
  // a time with three decimals and "Z": 10 + 1 + 12 + 1, which puts the "T" at index 10.
  const String instant = r.Corps.substr(p + 14, 24);
  EXPECT_EQ(instant.back(), u'Z') << U8(instant);
  EXPECT_EQ(instant[10], u'T');
}

TEST(LecteurReponsesCas, ReponsesCas2) {
  const String debut = u"<cas:serviceResponse xmlns:cas='http://www.yale.edu/tp/cas'>";
  const String fin = u"</cas:serviceResponse>";
  using E = TypeErreurAuthentification;
  struct TCas {
    const char* Titre;
    String Reponse;
    bool Succes;
    String Message;
    // Compared for failures only; the success row leaves the loop before it is read.
    E Code;
  };
  // When a refusal has both a code and a text, the text wins and changes the error code as well as
  // the message. The foreign namespace row keeps the "cas" prefix, showing that elements are
  // matched by namespace and not by prefix. It ends like an empty or unreadable answer: identifier
  // not found.
  const TCas cas[] = {
      {"success", debut + u"<cas:authenticationSuccess><cas:user>jdupont</cas:user></cas:authenticationSuccess>" + fin,
       true, u"", E::eCAS_IdentifiantSujet},
      {"refused with a code only",
       debut + u"<cas:authenticationFailure code=\"INVALID_TICKET\"></cas:authenticationFailure>" + fin, false,
       u"Le serveur CAS a rejeté le ticket CAS avec le code \"INVALID_TICKET\".", E::eCAS_serviceValidate_Statut},
      {"refused with a reason",
       debut + u"<cas:authenticationFailure code=\"INVALID_TICKET\">Ticket inconnu</cas:authenticationFailure>" + fin,
       false, u"Le serveur CAS a rejeté le ticket CAS pour le motif : Ticket inconnu", E::eCAS_serviceValidate_Message},
      {"a failure beside a success is a failure",
       debut + u"<cas:authenticationSuccess><cas:user>jdupont</cas:user></cas:authenticationSuccess>"
               u"<cas:authenticationFailure code=\"X\"/>" + fin,
       false, u"Le serveur CAS a rejeté le ticket CAS avec le code \"X\".", E::eCAS_serviceValidate_Statut},
      {"neither", debut + fin, false, u"L'identifiant CAS de l'utilisateur est introuvable", E::eCAS_IdentifiantSujet},
      {"another namespace names nobody",
       u"<cas:serviceResponse xmlns:cas='urn:autre'><cas:authenticationSuccess><cas:user>x</cas:user>"
       u"</cas:authenticationSuccess></cas:serviceResponse>",
       false, u"L'identifiant CAS de l'utilisateur est introuvable", E::eCAS_IdentifiantSujet},
      {"not XML", u"<html>Erreur", false, u"L'identifiant CAS de l'utilisateur est introuvable",
       E::eCAS_IdentifiantSujet},
  };
  // The flag chooses the answer format: false for the CAS 2 response, true for the SAML envelope
  // of the next test.
  TProtocoleAuthentificationCAS lecteur(false);
  EXPECT_THROW(lecteur.PeutTraiterLaRequete(u""), ENotImplemented);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Titre);
    const auto r = lecteur.RecupererVecteurIdentite(c.Reponse, nullptr);
    // Fatal, because the outcome decides which part of the result can be read: the identity or the
    // error.
    ASSERT_EQ(r->EstUnSucces(), c.Succes);
    if (c.Succes) {
      EXPECT_EQ(r->VecteurIdentite()->at(u"NameId"), std::vector<String>{u"jdupont"});
      continue;
    }
    EXPECT_EQ(r->TitreErreur(), u"Échec de l'authentification avec CAS.");
    EXPECT_EQ(U8(r->MessageErreur()), U8(c.Message));
    EXPECT_EQ(r->TypeErreur(), c.Code);
    // Searching backwards from position 0 can match only at the start, so this tests a prefix; the
    // server's answer comes after it.
    EXPECT_EQ(r->TraceErreur().rfind(u"Échec de l'authentification avec CAS. Réponse du serveur :\r\n", 0), 0u);
  }
}

TEST(LecteurReponsesCas, ReponsesSamlValidate) {
  TProtocoleAuthentificationCAS lecteur(true);
  const String enveloppe =
      u"<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><SOAP-ENV:Body>";
  const auto sans = lecteur.RecupererVecteurIdentite(enveloppe + u"</SOAP-ENV:Body></SOAP-ENV:Envelope>", nullptr);
  ASSERT_FALSE(sans->EstUnSucces());
  // The user message stays empty when "Response" is missing; only the trace names the missing
  // element.
  EXPECT_EQ(sans->MessageErreur(), u"");
  EXPECT_EQ(sans->TypeErreur(), TypeErreurAuthentification::eCAS_FormatSAML_Result);
  EXPECT_EQ(sans->TraceErreur().rfind(
                u"Échec de l'authentification avec CAS. L'élément \"Response\" est introuvable. Réponse du serveur :\r\n",
                0),
            0u);

  const String reponse =
      enveloppe +
      u"<samlp:Response xmlns:samlp=\"urn:oasis:names:tc:SAML:1.0:protocol\" MajorVersion=\"1\" MinorVersion=\"1\">"
      u"<samlp:Status><samlp:StatusCode Value=\"samlp:Success\"/></samlp:Status>"
      u"<saml:Assertion xmlns:saml=\"urn:oasis:names:tc:SAML:1.0:assertion\" MajorVersion=\"1\" MinorVersion=\"1\">"
      u"<saml:AttributeStatement><saml:Subject><saml:NameIdentifier>jdupont</saml:NameIdentifier></saml:Subject>"
      u"<saml:Attribute AttributeName=\"nom\" AttributeNamespace=\"http://www.ja-sig.org/products/cas/\">"
      u"<saml:AttributeValue>Dupont</saml:AttributeValue></saml:Attribute></saml:AttributeStatement>"
      u"</saml:Assertion></samlp:Response></SOAP-ENV:Body></SOAP-ENV:Envelope>";
  const auto r = lecteur.RecupererVecteurIdentite(reponse, nullptr);
  ASSERT_TRUE(r->EstUnSucces()) << U8(r->MessageErreur());
  EXPECT_EQ(r->VecteurIdentite()->at(u"NameId"), std::vector<String>{u"jdupont"});
  // An attribute's key is its namespace directly followed by its name, so equal names from two
  // namespaces stay apart. The subject's identifier keeps the "NameId" key used for CAS 2.
  EXPECT_EQ(r->VecteurIdentite()->at(u"http://www.ja-sig.org/products/cas/nom"), std::vector<String>{u"Dupont"});
}

TEST(LecteurReponsesCas, GenreDeLEchecSelonLeCode) {
  using E = TypeErreurAuthentification;
  using G = TypeGenreErreurCAS;
  // The kind does not follow from the code's name: two "AucunTrouve" codes are recognition
  // failures, yet the one for URLEspace is a connection failure. A missing subject identifier
  // counts as SAML configuration even though the CAS 2 reader reports it too.
  for (const auto& [code, genre] : std::vector<std::pair<E, G>>{
           {E::eCAS_IdentifiantSujet, G::GEC_ConfigurationSAML}, {E::eCAS_FormatSAML_Result, G::GEC_ConfigurationSAML},
           {E::eCAS_serviceValidate_Statut, G::GEC_Connexion}, {E::eCAS_MethodeValidation, G::GEC_Connexion},
           {E::eCAS_Conf_RNE, G::GEC_Connexion}, {E::eCAS_AucunTrouve_IdCAS_sansSAML, G::GEC_Reconnaissance},
           {E::eCAS_AucunTrouve_IdBelvane, G::GEC_Reconnaissance},
           {E::eCAS_AucunTrouve_URLEspace, G::GEC_Connexion}, {E::eCAS_Conf_Certificat_NonDefini, G::GEC_Securite},
           {E::eCAS_ErreurFormatDateNaissance, G::GEC_Reconnaissance}})
    EXPECT_EQ(GenreErreurCASDeCode(code), genre) << static_cast<int>(code);
  TypeJournalisationEchecCASCP echec;
  // One call builds the exception and fills the journal record. The exception joins title, code
  // number and detail, while the record keeps the detail alone, with the code and the kind derived
  // from it.
  const TExceptionCas e =
      CreerExceptionCas(u"Problème de configuration.", E::eCAS_Conf_RNE, u"Le numéro manque.", echec);
  EXPECT_EQ(e.Message(), u"Problème de configuration.(erreur 31)\r\nLe numéro manque.");
  EXPECT_EQ(e.ErreurCas(), E::eCAS_Conf_RNE);
  EXPECT_EQ(echec.CodeErreur, E::eCAS_Conf_RNE);
  EXPECT_EQ(echec.MessageErreur, u"Le numéro manque.");
  EXPECT_EQ(echec.GenreErreur, G::GEC_Connexion);
}

} // namespace ClientCasTest
