/*
 * Turns a parsed SAML document into an authentication result or into attribute values looked up by
 * name. The base class walks from the document element to the Response, its status and its
 * assertion, while the two version classes supply what differs: how an attribute is named, where
 * the subject sits and what counts as success. The factory picks the version class from the root's
 * namespace. Nothing found is cached: each call walks the document held by the reader again.
 * Navigation goes through direct children matched by namespace and local name, so prefixes and
 * look-alike elements deeper in the tree play no part.
 */
#include "login/saml/InterpreteurSamlAssertion.h"

namespace Quorlin {

namespace detail_interpreteur_saml {

const char16_t KNsSoap11[] = u"http://schemas.xmlsoap.org/soap/envelope/";

bool EstElement(const TNoeudXml& ANoeud, StringView ANamespace, StringView ANom) {
  // The nil test comes first, so callers can pass a missing node and simply get false.
  return ANoeud && ANoeud.Genre() == TypeNoeudXml::nxElement && ANoeud.NamespaceURI() == ANamespace &&
         ANoeud.NomLocal() == ANom;
}

} // namespace detail_interpreteur_saml

using namespace detail_interpreteur_saml;

// --- helpers -------------------------------------------------------------------

String TOutilsSaml::TexteEntier(const TNoeudXml& AElement) {
  String r;
  for (const TNoeudXml& f : AElement.Fils()) {
    const TypeNoeudXml genre = f.Genre();
    // Any other kind of child raises instead of being skipped, so no shortened value is ever
    // returned. Text "ab" followed by CDATA "cd" gives "abcd"; "ab", a comment, then "cd" raises.
    // An element without children gives "".
    if (genre != TypeNoeudXml::nxTexte && genre != TypeNoeudXml::nxCData)
      throw ELectureSaml(Res(RS_ValeurNonTexte_S), {AElement.NomLocal()});
    r += f.Valeur();
  }
  return r;
}

std::vector<TNoeudXml> TOutilsSaml::Fils(const TNoeudXml& AParent, StringView ANamespace, StringView ANom) {
  std::vector<TNoeudXml> r;
  // A nil parent gives an empty list, which lets callers chain searches without testing each step.
  if (!AParent) return r;
  for (const TNoeudXml& f : AParent.Fils())
    if (EstElement(f, ANamespace, ANom)) r.push_back(f);
  return r;
}

TNoeudXml TOutilsSaml::PremierFils(const TNoeudXml& AParent, StringView ANamespace, StringView ANom) {
  // Nil in, nil out: nested calls such as Envelope, Body, Response end in nil as soon as one level
  // is missing.
  if (!AParent) return TNoeudXml();
  for (const TNoeudXml& f : AParent.Fils())
    if (EstElement(f, ANamespace, ANom)) return f;
  return TNoeudXml();
}

// --- common reader -------------------------------------------------------------

TInterpreteurSamlAssertionBase::TInterpreteurSamlAssertionBase(TDocumentXml ADocument, const char16_t* ANsAssertion,
                                                               const char16_t* ANsProtocole)
    : FDocument(std::move(ADocument)), FNsAssertion(ANsAssertion), FNsProtocole(ANsProtocole) {
  FDocument.ContexteXPath().DeclarerNamespaces(u"xmlns:s=\"" + String(ANsAssertion) + u"\" xmlns:p=\"" +
                                               String(ANsProtocole) + u"\"");
}

// The protocol Response: the document element, or the one in a SOAP body
// (CAS's samlValidate answer).
TNoeudXml TInterpreteurSamlAssertionBase::Reponse() const {
  TNoeudXml racine = FDocument.Racine();
  if (EstElement(racine, FNsProtocole, u"Response")) return racine;
  if (EstElement(racine, KNsSoap11, u"Envelope"))
    return TOutilsSaml::PremierFils(TOutilsSaml::PremierFils(racine, KNsSoap11, u"Body"), FNsProtocole, u"Response");
  return TNoeudXml();
}

TNoeudXml TInterpreteurSamlAssertionBase::Assertion() const {
  TNoeudXml racine = FDocument.Racine();
  // A bare assertion as document element is taken directly; Reponse() is then nil, so there is no
  // status to check.
  if (EstElement(racine, FNsAssertion, u"Assertion")) return racine;
  const std::vector<TNoeudXml> assertions = TOutilsSaml::Fils(Reponse(), FNsAssertion, u"Assertion");
  // Two assertions under one Response raise, since taking the first would make the identity depend
  // on their order. None at all is not an error here and gives nil.
  if (assertions.size() > 1) throw ELectureSaml(Res(RS_AssertionIntrouvable));
  return assertions.empty() ? TNoeudXml() : assertions[0];
}

std::vector<TNoeudXml> TInterpreteurSamlAssertionBase::Attributs() const {
  std::vector<TNoeudXml> r;
  // Attributes of several AttributeStatement elements are joined into one list, in document order.
  for (const TNoeudXml& declaration : TOutilsSaml::Fils(Assertion(), FNsAssertion, u"AttributeStatement"))
    for (const TNoeudXml& a : TOutilsSaml::Fils(declaration, FNsAssertion, u"Attribute")) r.push_back(a);
  return r;
}

std::unique_ptr<TResultatAuthentification> TInterpreteurSamlAssertionBase::VerifierStatut() {
  // The top-level status only: a nested StatusCode is a detail of it.
  TNoeudXml statut = TOutilsSaml::PremierFils(Reponse(), FNsProtocole, u"Status");
  TNoeudXml code = TOutilsSaml::PremierFils(statut, FNsProtocole, u"StatusCode");
  // Also reached when the Response or its Status is missing, because nil passes through both
  // searches above.
  if (!code) return nullptr;
  const String valeur = code.Attribut(u"Value");
  if (EstSucces(code, valeur)) return nullptr;
  String message;
  TypeErreurAuthentification erreur;
  TNoeudXml texte = TOutilsSaml::PremierFils(statut, FNsProtocole, u"StatusMessage");
  const String motif = texte ? texte.Texte() : String();
  // The server's own message is preferred; a missing or empty one falls back to the raw status
  // code, and the error type records which of the two was used.
  if (!motif.empty()) {
    message = Format(Res(RS_MessageRefus_S), {motif});
    erreur = TypeErreurAuthentification::eCAS_serviceValidate_Message;
  } else {
    message = Format(Res(RS_CodeRefus_S), {valeur});
    erreur = TypeErreurAuthentification::eCAS_serviceValidate_Statut;
  }
  return TResultatAuthentification::CreerEchec(Res(RS_EchecAuthentificationWsFed), message,
                                               Res(RS_TraceEchec) + FDocument.EnTexte(), erreur);
}

std::unique_ptr<TResultatAuthentification> TInterpreteurSamlAssertionBase::ResultatAuthentification() {
  // The status goes first: on a refusal the assertion is never looked at, so its absence or
  // malformed values cannot hide the server's reason.
  if (auto echec = VerifierStatut()) return echec;
  auto resultat = TResultatAuthentification::CreerSucces();
  if (TNoeudXml sujet = NomSujet()) resultat->AjouterIdentite(u"NameId", TOutilsSaml::TexteEntier(sujet));
  for (const TNoeudXml& attribut : Attributs()) {
    const String cle = CleAttribut(attribut);
    // An attribute with three values adds three entries under the same key; one without
    // AttributeValue adds none.
    for (const TNoeudXml& v : TOutilsSaml::Fils(attribut, FNsAssertion, u"AttributeValue"))
      resultat->AjouterIdentite(cle, TOutilsSaml::TexteEntier(v));
  }
  return resultat;
}

std::vector<String> TInterpreteurSamlAssertionBase::ValeursAttribut(const String& ANom) {
  std::vector<String> r;
  // No stop at the first match: if two Attribute elements bear the name, the values of both are
  // returned.
  for (const TNoeudXml& attribut : Attributs())
    if (AttributDesigne(attribut, ANom))
      for (const TNoeudXml& v : TOutilsSaml::Fils(attribut, FNsAssertion, u"AttributeValue"))
        r.push_back(TOutilsSaml::TexteEntier(v));
  return r;
}

String TInterpreteurSamlAssertionBase::ValeurAttribut(const String& ANom) {
  // All the values are read before the first is kept, so a later value holding a comment raises
  // even when the first is plain text.
  std::vector<String> valeurs = ValeursAttribut(ANom);
  return valeurs.empty() ? String() : valeurs[0];
}

// --- SAML 1.1 ------------------------------------------------------------------

TInterpreteurSaml1Assertion::TInterpreteurSaml1Assertion(TDocumentXml ADocument)
    : TInterpreteurSamlAssertionBase(std::move(ADocument), KNamespaceSaml1Assertion, KNamespaceSaml1Protocole) {}

String TInterpreteurSaml1Assertion::CleAttribut(const TNoeudXml& AAttribut) const {
  String ns = AAttribut.Attribut(u"AttributeNamespace");
  // Exactly one "/" is added when the namespace does not end with one: "urn:ex" and "mail" give
  // "urn:ex/mail", as does "urn:ex/". An empty namespace gives "/mail".
  if (ns.empty() || ns.back() != u'/') ns += u'/';
  return ns + AAttribut.Attribut(u"AttributeName");
}

bool TInterpreteurSaml1Assertion::AttributDesigne(const TNoeudXml& AAttribut, const String& ANom) const {
  // Namespace and name split at the last "/", the namespace compared as
  // written in the assertion.
  const size_t p = ANom.rfind(u'/');
  // A name without "/" cannot carry a namespace and matches nothing. "urn:ex/mail" is split into
  // "urn:ex" and "mail"; an attribute whose namespace is written "urn:ex/" is matched by
  // "urn:ex//mail", although its identity key has a single "/".
  if (p == String::npos) return false;
  return AAttribut.Attribut(u"AttributeNamespace") == ANom.substr(0, p) &&
         AAttribut.Attribut(u"AttributeName") == ANom.substr(p + 1);
}

TNoeudXml TInterpreteurSaml1Assertion::NomSujet() const {
  // SAML 1 puts the subject in each statement.
  for (const TNoeudXml& declaration : Assertion().Fils()) {
    // Text between the elements and elements from other namespaces are passed over.
    if (declaration.Genre() != TypeNoeudXml::nxElement || declaration.NamespaceURI() != FNsAssertion) continue;
    TNoeudXml sujet = TOutilsSaml::PremierFils(declaration, FNsAssertion, u"Subject");
    // The first statement that names a subject wins; one without a Subject leaves nom nil and the
    // search goes on.
    if (TNoeudXml nom = TOutilsSaml::PremierFils(sujet, FNsAssertion, u"NameIdentifier")) return nom;
  }
  return TNoeudXml();
}

bool TInterpreteurSaml1Assertion::EstSucces(const TNoeudXml& AStatusCode, const String& AValeur) const {
  // A qualified name: its prefix must stand for the SAML 1 protocol namespace.
  const size_t p = AValeur.find(u':');
  const String prefixe = p == String::npos ? String() : AValeur.substr(0, p);
  const String local = p == String::npos ? AValeur : AValeur.substr(p + 1);
  if (local != u"Success") return false;
  // Climbs from the StatusCode through its ancestors, as XML scoping does, and the nearest
  // declaration of the prefix decides. For "samlp:Success" it looks for xmlns:samlp; for a plain
  // "Success", for xmlns. A prefix declared nowhere is not a success.
  for (TNoeudXml n = AStatusCode; n && n.Genre() == TypeNoeudXml::nxElement; n = n.Parent()) {
    const String declaration = prefixe.empty() ? String(u"xmlns") : u"xmlns:" + prefixe;
    const String uri = n.Attribut(declaration);
    if (!uri.empty()) return uri == FNsProtocole;
  }
  return false;
}

// --- SAML 2.0 ------------------------------------------------------------------

TInterpreteurSaml2Assertion::TInterpreteurSaml2Assertion(TDocumentXml ADocument)
    : TInterpreteurSamlAssertionBase(std::move(ADocument), KNamespaceSaml2Assertion, KNamespaceSaml2Protocole) {}

// The Name is used unchanged, so the identity key and the name given to ValeurAttribut are the
// same string, unlike in SAML 1.1.
String TInterpreteurSaml2Assertion::CleAttribut(const TNoeudXml& AAttribut) const {
  return AAttribut.Attribut(u"Name");
}

bool TInterpreteurSaml2Assertion::AttributDesigne(const TNoeudXml& AAttribut, const String& ANom) const {
  return AAttribut.Attribut(u"Name") == ANom;
}

TNoeudXml TInterpreteurSaml2Assertion::NomSujet() const {
  // SAML 2.0 has one Subject directly under the assertion, so no loop over statements is needed.
  return TOutilsSaml::PremierFils(TOutilsSaml::PremierFils(Assertion(), FNsAssertion, u"Subject"), FNsAssertion,
                                  u"NameID");
}

bool TInterpreteurSaml2Assertion::EstSucces(const TNoeudXml&, const String& AValeur) const {
  // The value is a full URI rather than a prefixed name, so the element and its namespace
  // declarations are not needed.
  return AValeur == KStatutSaml2Succes;
}

// --- factory -------------------------------------------------------------------

TRef<IInterpreteurSamlAssertion> TFabriqueInterpreteurSamlAssertion::GetInterpreteur(const TDocumentXml& ASamlAssertion) {
  TNoeudXml racine = ASamlAssertion.Racine();
  // A document without a root gives "", which matches neither version and ends in the exception.
  // So does a root in a protocol or SOAP namespace: only the assertion namespaces are accepted
  // here.
  const String ns = racine ? racine.NamespaceURI() : String();
  if (ns == KNamespaceSaml1Assertion)
    return TRef<IInterpreteurSamlAssertion>(Nouveau<TInterpreteurSaml1Assertion>(ASamlAssertion));
  if (ns == KNamespaceSaml2Assertion)
    return TRef<IInterpreteurSamlAssertion>(Nouveau<TInterpreteurSaml2Assertion>(ASamlAssertion));
  throw Exception(Res(RS_VersionSamlInconnue));
}

std::unique_ptr<TResultatAuthentification> TSamlAssertion::Verifier(const TDocumentXml& AAssertionSaml) {
  // The reader lives only for this call; the caller owns the returned result, and exceptions from
  // the factory or the reader pass through.
  return TFabriqueInterpreteurSamlAssertion::GetInterpreteur(AAssertionSaml)->ResultatAuthentification();
}

} // namespace Quorlin
