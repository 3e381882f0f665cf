/*
 * Verifies, creates and decrypts XML security elements directly on the libxml2 tree behind the DOM
 * nodes, with xmlsec1 doing the cryptography. Verification depends on order: the IDs are declared
 * on the document first, then VerifierSignature finds the signature, confirms that the ID leads
 * back to the signed element, checks the signature's shape, and tries the keys last. The shape
 * check and the transforms enabled in the xmlsec context express the same algorithm rules, so the
 * two must change together. The methods that use xmlsec call InitialiserXmlsec first.
 */
#include "platform/xml/SecuriteXml.h"
#include "platform/xml/EchappementXml.h"

#include <libxml/tree.h>
#include <libxml/valid.h>
#include <xmlsec/base64.h>
#include <xmlsec/crypto.h>
#include <xmlsec/errors.h>
#include <xmlsec/keys.h>
#include <xmlsec/transforms.h>
#include <xmlsec/xmldsig.h>
#include <xmlsec/xmlenc.h>
#include <xmlsec/xmlsec.h>
#include <xmlsec/xmltree.h>

#include <cstring>
#include <mutex>
#include <stdexcept>

namespace Quorlin {

namespace detail_securite_xml {

const char* const KNsDsig = "http://www.w3.org/2000/09/xmldsig#";
const char* const KNsXenc = "http://www.w3.org/2001/04/xmlenc#";
// Used in two roles: as the algorithm URI of exclusive canonicalisation and as the namespace of
// its InclusiveNamespaces element.
const char* const KNsExcC14n = "http://www.w3.org/2001/10/xml-exc-c14n#";

// Canonicalisations without comments: a comment inside a signed value would
// otherwise split it unseen.
const char* const KCanonisations[] = {"http://www.w3.org/2001/10/xml-exc-c14n#",
                                      "http://www.w3.org/TR/2001/REC-xml-c14n-20010315",
                                      "http://www.w3.org/2006/12/xml-c14n11"};
const char* const KEnveloppe = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";
// Public-key methods alone, so an HMAC method is refused before a key is used. A new entry also
// needs its transform in ActiverTransformations, or xmlsec rejects what the shape check accepted.
const char* const KMethodesSignature[] = {
    "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256",   "http://www.w3.org/2001/04/xmldsig-more#rsa-sha384",
    "http://www.w3.org/2001/04/xmldsig-more#rsa-sha512",   "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha256",
    "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha384", "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha512"};
const char* const KMethodesSignatureSha1[] = {"http://www.w3.org/2000/09/xmldsig#rsa-sha1",
                                              "http://www.w3.org/2001/04/xmldsig-more#ecdsa-sha1"};
const char* const KDigests[] = {"http://www.w3.org/2001/04/xmlenc#sha256",
                                "http://www.w3.org/2001/04/xmldsig-more#sha384",
                                "http://www.w3.org/2001/04/xmlenc#sha512"};
const char* const KDigestSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";

void InitialiserXmlsec() {
  static std::once_flag once;
  // If the set-up throws, call_once leaves the flag unset and the next caller tries again.
  std::call_once(once, [] {
    xmlInitParser();
    // Refusals are reported by our exceptions; nothing goes to stderr.
    xmlSecErrorsDefaultCallbackEnableOutput(0);
    // The core library comes first, then the application layer, then the cryptographic one.
    // xmlSecCheckVersion answers 1 when the loaded library is compatible with the headers used to
    // compile.
    if (xmlSecInit() < 0 || xmlSecCheckVersion() != 1 || xmlSecCryptoAppInit(nullptr) < 0 || xmlSecCryptoInit() < 0)
      throw std::runtime_error("xmlsec1 cannot be initialised");
  });
}

const xmlChar* X(const char* A) { return reinterpret_cast<const xmlChar*>(A); }

// Raises EDomXml for an empty handle, so callers can dereference the result without a test of
// their own. The pointer is borrowed; no caller here frees it.
xmlNodePtr NoeudDe(const TNoeudXml& ANoeud) {
  if (!ANoeud) throw EDomXml(Res(RS_NoeudNul));
  return static_cast<xmlNodePtr>(ANoeud.Interne());
}

// Compares the namespace URI and the local name, so the prefix a document chose does not matter. A
// null node or one without a namespace gives false.
bool Est(xmlNodePtr ANoeud, const char* ANamespace, const char* ANom) {
  return ANoeud && ANoeud->type == XML_ELEMENT_NODE && ANoeud->ns &&
         xmlStrEqual(ANoeud->ns->href, X(ANamespace)) && xmlStrEqual(ANoeud->name, X(ANom));
}

std::string AttributSansNs(xmlNodePtr ANoeud, const char* ANom) {
  // libxml2 returns a copy that has to be freed. An absent attribute and an empty one both give an
  // empty string; ExisteAttribut tells them apart.
  xmlChar* v = xmlGetNoNsProp(ANoeud, X(ANom));
  std::string r = v ? reinterpret_cast<const char*>(v) : std::string();
  if (v) xmlFree(v);
  return r;
}

bool ExisteAttribut(xmlNodePtr ANoeud, const char* ANom) { return xmlHasNsProp(ANoeud, X(ANom), nullptr) != nullptr; }

// A null content counts as blank.
bool EstBlancXml(const xmlChar* ATexte) {
  for (const xmlChar* p = ATexte; p && *p; ++p)
    if (*p != ' ' && *p != '\t' && *p != '\r' && *p != '\n') return false;
  return true;
}

[[noreturn]] void MalFormee(const char* AQuoi) { throw ESecuriteXml(Res(RS_SignatureMalFormee_S), {U(AQuoi)}); }

// The element children of a signature part; any other content than white
// space (text, comment, instruction) makes the signature malformed.
std::vector<xmlNodePtr> ElementsFils(xmlNodePtr AParent, const char* AQuoi) {
  // Callers check the result by position, which is sound because nothing but white space can have
  // been skipped between two entries. AQuoi is the part named in the error message.
  std::vector<xmlNodePtr> r;
  for (xmlNodePtr n = AParent->children; n; n = n->next) {
    if (n->type == XML_ELEMENT_NODE) r.push_back(n);
    else if (!(n->type == XML_TEXT_NODE && EstBlancXml(n->content))) MalFormee(AQuoi);
  }
  return r;
}

template <size_t N>
bool Parmi(const std::string& AValeur, const char* const (&AListe)[N]) {
  // An exact comparison, without any normalisation of the URI. A missing Algorithm attribute
  // arrives as an empty string, matches no entry and is refused.
  for (const char* a : AListe)
    if (AValeur == a) return true;
  return false;
}

[[noreturn]] void AlgorithmeRefuse(const std::string& AAlgorithme) {
  throw ESecuriteXml(Res(RS_AlgorithmeRefuse_S), {U(AAlgorithme)});
}

// A canonicalisation element: an accepted algorithm, and at most the
// InclusiveNamespaces of the exclusive form inside.
void VerifierCanonisation(xmlNodePtr ANoeud) {
  // Called for CanonicalizationMethod and also for a Transform that canonicalises; a malformed
  // child is reported under the first name in both cases.
  const std::string algo = AttributSansNs(ANoeud, "Algorithm");
  if (!Parmi(algo, KCanonisations)) AlgorithmeRefuse(algo);
  for (xmlNodePtr f : ElementsFils(ANoeud, "CanonicalizationMethod"))
    if (algo != KNsExcC14n || !Est(f, KNsExcC14n, "InclusiveNamespaces")) MalFormee("CanonicalizationMethod");
}

// The whole shape of a signature, checked before any cryptography: exactly
// one Reference, to "#" + AId, with enveloped-signature and canonicalisation
// transforms only, and accepted methods.
void VerifierForme(xmlNodePtr ASignature, const std::string& AId, const TReglesSignatureXml& ARegles) {
  // Throws at the first departure from the expected shape; returning normally is the success
  // result.
  const std::vector<xmlNodePtr> parties = ElementsFils(ASignature, "Signature");
  if (parties.size() < 2 || !Est(parties[0], KNsDsig, "SignedInfo") || !Est(parties[1], KNsDsig, "SignatureValue"))
    MalFormee("Signature");
  // KeyInfo may stand at index 2 alone, and Object elements may fill the other places. An Object
  // followed by a KeyInfo is refused, since the KeyInfo is then at index 3.
  for (size_t i = 2; i < parties.size(); ++i)
    if (!(i == 2 && Est(parties[i], KNsDsig, "KeyInfo")) && !Est(parties[i], KNsDsig, "Object")) MalFormee("Signature");

  const std::vector<xmlNodePtr> info = ElementsFils(parties[0], "SignedInfo");
  if (info.size() != 3 || !Est(info[0], KNsDsig, "CanonicalizationMethod") ||
      !Est(info[1], KNsDsig, "SignatureMethod")) {
    // A fourth child that is another Reference gets its own message; the other wrong shapes are
    // reported as a bad SignedInfo.
    if (info.size() > 3 && Est(info[3], KNsDsig, "Reference")) MalFormee("plusieurs Reference");
    MalFormee("SignedInfo");
  }
  if (!Est(info[2], KNsDsig, "Reference")) MalFormee("Reference");
  VerifierCanonisation(info[0]);
  const std::string methode = AttributSansNs(info[1], "Algorithm");
  // The SHA-1 list is consulted when the caller's rules accept it; the digest check at the end
  // follows the same flag.
  if (!Parmi(methode, KMethodesSignature) && !(ARegles.AccepterSha1 && Parmi(methode, KMethodesSignatureSha1)))
    AlgorithmeRefuse(methode);
  // Parameters are refused here, HMACOutputLength for example.
  if (!ElementsFils(info[1], "SignatureMethod").empty()) MalFormee("SignatureMethod");

  xmlNodePtr reference = info[2];
  // The whole string must match: for the ID "a1" the URI has to be "#a1". An empty URI, which
  // would mean the entire document, and an xpointer form both fail.
  if (!ExisteAttribut(reference, "URI") || AttributSansNs(reference, "URI") != "#" + AId)
    throw ESecuriteXml(Res(RS_ReferenceRefusee_S), {U(AttributSansNs(reference, "URI"))});
  std::vector<xmlNodePtr> ref = ElementsFils(reference, "Reference");
  // i becomes the index of DigestMethod: 0 without Transforms, 1 after them.
  size_t i = 0;
  if (i < ref.size() && Est(ref[i], KNsDsig, "Transforms")) {
    for (xmlNodePtr t : ElementsFils(ref[i], "Transforms")) {
      if (!Est(t, KNsDsig, "Transform")) MalFormee("Transforms");
      const std::string algo = AttributSansNs(t, "Algorithm");
      // The signature lies inside the element it signs, so this transform takes it out before the
      // digest is computed. It accepts no parameters.
      if (algo == KEnveloppe) {
        if (!ElementsFils(t, "Transform").empty()) MalFormee("Transform");
      } else if (Parmi(algo, KCanonisations)) {
        VerifierCanonisation(t);
      } else {
        AlgorithmeRefuse(algo);
      }
    }
    ++i;
  }
  // The size is tested first, which keeps ref[i] and ref[i + 1] in range. Reference must have
  // three children with Transforms and two without.
  if (i + 2 != ref.size() || !Est(ref[i], KNsDsig, "DigestMethod") || !Est(ref[i + 1], KNsDsig, "DigestValue"))
    MalFormee("Reference");
  const std::string digest = AttributSansNs(ref[i], "Algorithm");
  if (!Parmi(digest, KDigests) && !(ARegles.AccepterSha1 && digest == KDigestSha1)) AlgorithmeRefuse(digest);
}

// xmlsec accepts every transform it knows while a context's list is empty; once one is enabled,
// those not listed are refused. The signature list covers canonicalisation and signing, the
// reference list covers the enveloped transform, canonicalisation and digests.
void ActiverTransformations(xmlSecDSigCtxPtr ACtx, bool ASha1) {
  const xmlSecTransformId signature[] = {
      xmlSecTransformExclC14NId,   xmlSecTransformInclC14NId,   xmlSecTransformInclC14N11Id,
      xmlSecTransformRsaSha256Id,  xmlSecTransformRsaSha384Id,  xmlSecTransformRsaSha512Id,
      xmlSecTransformEcdsaSha256Id, xmlSecTransformEcdsaSha384Id, xmlSecTransformEcdsaSha512Id};
  const xmlSecTransformId reference[] = {xmlSecTransformEnvelopedId, xmlSecTransformExclC14NId,
                                         xmlSecTransformInclC14NId,  xmlSecTransformInclC14N11Id,
                                         xmlSecTransformSha256Id,    xmlSecTransformSha384Id,
                                         xmlSecTransformSha512Id};
  for (xmlSecTransformId t : signature) xmlSecDSigCtxEnableSignatureTransform(ACtx, t);
  for (xmlSecTransformId t : reference) xmlSecDSigCtxEnableReferenceTransform(ACtx, t);
  // Has to follow the same flag as VerifierForme, otherwise a SHA-1 signature would pass the shape
  // check and then fail here.
  if (ASha1) {
    xmlSecDSigCtxEnableSignatureTransform(ACtx, xmlSecTransformRsaSha1Id);
    xmlSecDSigCtxEnableSignatureTransform(ACtx, xmlSecTransformEcdsaSha1Id);
    xmlSecDSigCtxEnableReferenceTransform(ACtx, xmlSecTransformSha1Id);
  }
}

// Owns an xmlsec signature context and, through it, the signKey placed inside, which
// xmlSecDSigCtxDestroy frees as well. Copying is deleted because two owners would free both twice.
struct TContexteSignature {
  xmlSecDSigCtxPtr Ctx;
  TContexteSignature() : Ctx(xmlSecDSigCtxCreate(nullptr)) {
    if (!Ctx) throw std::bad_alloc();
  }
  ~TContexteSignature() { xmlSecDSigCtxDestroy(Ctx); }
  TContexteSignature(const TContexteSignature&) = delete;
  TContexteSignature& operator=(const TContexteSignature&) = delete;
};

// Sole owner of an xmlsec key, which may be null.
struct TCleXmlsec {
  xmlSecKeyPtr Cle = nullptr;
  explicit TCleXmlsec(xmlSecKeyPtr ACle) : Cle(ACle) {}
  ~TCleXmlsec() {
    if (Cle) xmlSecKeyDestroy(Cle);
  }
  TCleXmlsec(const TCleXmlsec&) = delete;
  TCleXmlsec& operator=(const TCleXmlsec&) = delete;
};

} // namespace detail_securite_xml

using namespace detail_securite_xml;

// Held through a shared_ptr, so copies of a TClesVerificationXml share the same loaded keys.
struct TClesVerificationXml::TDonnees {
  std::vector<std::unique_ptr<TCleXmlsec>> Cles;
};

TClesVerificationXml::TClesVerificationXml(const std::vector<TBytes>& ACertificats)
    : FDonnees(std::make_shared<TDonnees>()) {
  InitialiserXmlsec();
  // One unreadable certificate refuses the whole set: the exception leaves the constructor and the
  // keys already loaded are freed with FDonnees. An empty certificate is treated as unreadable
  // without calling xmlsec.
  for (const TBytes& c : ACertificats) {
    xmlSecKeyPtr cle = c.empty() ? nullptr
                                 : xmlSecCryptoAppKeyLoadMemory(c.data(), static_cast<xmlSecSize>(c.size()),
                                                                xmlSecKeyDataFormatCertDer, nullptr, nullptr, nullptr);
    if (!cle) throw ESecuriteXml(Res(RS_CertificatIllisible));
    FDonnees->Cles.push_back(std::make_unique<TCleXmlsec>(cle));
  }
}

// A default-constructed set has no FDonnees and counts as 0. VerifierSignature relies on this
// answer before it dereferences FDonnees.
size_t TClesVerificationXml::Nombre() const { return FDonnees ? FDonnees->Cles.size() : 0; }

void TSecuriteXml::DeclarerIdentifiants(const TDocumentXml& ADocument, const std::vector<String>& ANomsAttributs) {
  InitialiserXmlsec();
  auto doc = reinterpret_cast<xmlDocPtr>(NoeudDe(ADocument));
  std::vector<std::string> noms;
  for (const String& n : ANomsAttributs) noms.push_back(U8(n));
  xmlNodePtr n = xmlDocGetRootElement(doc);
  while (n) {
    if (n->type == XML_ELEMENT_NODE) {
      for (const std::string& nom : noms) {
        xmlAttrPtr attr = xmlHasNsProp(n, X(nom.c_str()), nullptr);
        if (!attr) continue;
        xmlChar* valeur = xmlNodeListGetString(doc, attr->children, 1);
        const std::string v = valeur ? reinterpret_cast<const char*>(valeur) : "";
        if (valeur) xmlFree(valeur);
        // A reference "#" + ID must never read as anything but a name
        // (an xpointer(...) would select elsewhere).
        if (xmlValidateNCName(X(v.c_str()), 0) != 0) throw ESecuriteXml(Res(RS_IdentifiantInvalide_S), {U(v)});
        xmlAttrPtr existant = xmlGetID(doc, X(v.c_str()));
        // The attribute is already registered, because the document was declared before or a name
        // is listed twice. When another attribute holds the value, the ID would no longer
        // designate one element, and the next test refuses it.
        if (existant == attr) continue;
        if (existant || !xmlAddID(nullptr, doc, X(v.c_str()), attr))
          throw ESecuriteXml(Res(RS_IdentifiantDouble_S), {U(v)});
      }
    }
    // Depth-first, document order.
    if (n->children && n->type == XML_ELEMENT_NODE) {
      // The walk uses no recursion, so deep nesting costs no stack. In <r><a><b/></a><c/></r> it
      // goes r, a, b; from b the loop below climbs to a, whose next sibling is c; from c it climbs
      // to r and ends, since the parent of r is the document.
      n = n->children;
      continue;
    }
    while (n && !n->next) n = n->parent == reinterpret_cast<xmlNodePtr>(doc) ? nullptr : n->parent;
    if (n) n = n->next;
  }
}

TListeNoeudsXml TSecuriteXml::Signatures(const TNoeudXml& AElement) {
  TListeNoeudsXml r;
  for (const TNoeudXml& f : AElement.Fils())
    if (Est(NoeudDe(f), KNsDsig, "Signature")) r.push_back(f);
  return r;
}

void TSecuriteXml::VerifierSignature(const TNoeudXml& AElement, StringView AAttributId,
                                     const TClesVerificationXml& ACles, const TReglesSignatureXml& ARegles) {
  InitialiserXmlsec();
  xmlNodePtr element = NoeudDe(AElement);
  if (element->type != XML_ELEMENT_NODE || !element->doc) throw EDomXmlTypeNoeud(Res(RS_NoeudNul));
  // Looks at direct children alone, so a signature deeper in the element is not counted and does
  // not make the element signed.
  const TListeNoeudsXml signatures = Signatures(AElement);
  if (signatures.empty()) throw ESecuriteXml(Res(RS_SignatureAbsente));
  if (signatures.size() > 1) throw ESecuriteXml(Res(RS_SignaturesMultiples));
  xmlNodePtr signature = NoeudDe(signatures[0]);

  // The ID the reference names must resolve to this very element.
  const std::string nomId = U8(AAttributId);
  xmlAttrPtr attr = xmlHasNsProp(element, X(nomId.c_str()), nullptr);
  const std::string id = attr ? AttributSansNs(element, nomId.c_str()) : std::string();
  // A missing attribute and an empty one are refused alike, because neither can be the target of a
  // reference.
  if (id.empty()) throw ESecuriteXml(Res(RS_ReferenceRefusee_S), {String()});
  // Compares attribute nodes, not values. If the ID was never declared the lookup gives null, and
  // if it is registered for another element it gives that element's attribute; both are refused.
  // DeclarerIdentifiants must therefore have run on this document with this attribute name.
  if (xmlGetID(element->doc, X(id.c_str())) != attr) throw ESecuriteXml(Res(RS_IdentifiantNonDeclare_S), {U(id)});

  // The shape comes before the keys, so a malformed signature is reported as such even when no
  // certificate was given.
  VerifierForme(signature, id, ARegles);
  if (ACles.Nombre() == 0) throw ESecuriteXml(Res(RS_AucunCertificat));

  // Keys are tried in turn and the first that succeeds ends the search, so old and new
  // certificates can be accepted side by side. A context holds the state of one attempt, so each
  // key gets a fresh one. It also frees its signKey, which is why it receives a duplicate and the
  // shared set keeps its own.
  for (const auto& cle : ACles.FDonnees->Cles) {
    TContexteSignature ctx;
    // Our key, never one found through the signature's KeyInfo.
    ctx.Ctx->signKey = xmlSecKeyDuplicate(cle->Cle);
    if (!ctx.Ctx->signKey) throw std::bad_alloc();
    ctx.Ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
    ActiverTransformations(ctx.Ctx, ARegles.AccepterSha1);
    // A return of 0 means that processing completed, not that the signature matches; status
    // carries the verdict. The count confirms that exactly one Reference was processed.
    if (xmlSecDSigCtxVerify(ctx.Ctx, signature) == 0 && ctx.Ctx->status == xmlSecDSigStatusSucceeded &&
        xmlSecPtrListGetSize(&ctx.Ctx->signedInfoReferences) == 1)
      return;
  }
  throw ESecuriteXml(Res(RS_SignatureInvalide));
}

void TSecuriteXml::Signer(const TNoeudXml& ASignature, const std::string& AClePem, const TBytes& ACertificat,
                          StringView AMethodeSignature, StringView ACanonisation) {
  InitialiserXmlsec();
  xmlNodePtr signature = NoeudDe(ASignature);
  if (!Est(signature, KNsDsig, "Signature")) MalFormee("Signature");
  xmlNodePtr info = xmlSecFindChild(signature, X("SignedInfo"), X(KNsDsig));
  if (!info) MalFormee("SignedInfo");
  // The algorithms are set before signing because the signature value covers SignedInfo; changing
  // them afterwards would invalidate it.
  if (!AMethodeSignature.empty())
    if (xmlNodePtr m = xmlSecFindChild(info, X("SignatureMethod"), X(KNsDsig)))
      xmlSetProp(m, X("Algorithm"), X(U8(AMethodeSignature).c_str()));
  if (!ACanonisation.empty())
    if (xmlNodePtr c = xmlSecFindChild(info, X("CanonicalizationMethod"), X(KNsDsig)))
      xmlSetProp(c, X("Algorithm"), X(U8(ACanonisation).c_str()));
  xmlSecKeyPtr cle = xmlSecCryptoAppKeyLoadMemory(reinterpret_cast<const xmlSecByte*>(AClePem.data()),
                                                  static_cast<xmlSecSize>(AClePem.size()), xmlSecKeyDataFormatPem,
                                                  nullptr, nullptr, nullptr);
  if (!cle) throw ESecuriteXml(Res(RS_CleIllisible));
  TContexteSignature ctx;
  // From here the context owns the key, so the exceptions below free it too. cle stays valid as a
  // plain pointer while ctx lives.
  ctx.Ctx->signKey = cle;
  // Attaches the certificate to the key, where xmlsec finds it when it fills an X509 part of
  // KeyInfo.
  if (!ACertificat.empty() && xmlSecCryptoAppKeyCertLoadMemory(cle, ACertificat.data(),
                                                               static_cast<xmlSecSize>(ACertificat.size()),
                                                               xmlSecKeyDataFormatDer) < 0)
    throw ESecuriteXml(Res(RS_CertificatIllisible));
  // References may point inside this document alone, as in verification.
  ctx.Ctx->enabledReferenceUris = xmlSecTransformUriTypeSameDocument;
  // Writes the digest and the signature value into the template itself, so the caller's document
  // is modified in place.
  if (xmlSecDSigCtxSign(ctx.Ctx, signature) < 0) throw ESecuriteXml(Res(RS_SignatureImpossible));
}

std::string TSecuriteXml::DeclarationsEnPortee(const TNoeudXml& ANoeud) {
  xmlNodePtr n = NoeudDe(ANoeud);
  std::string r;
  // libxml2 lists the nearest declarations first and leaves out a prefix already redeclared closer
  // to the node, so no prefix appears twice. The array ends with a null entry and is itself null
  // when there is nothing in scope. It is freed below, but the entries belong to the document.
  xmlNsPtr* liste = xmlGetNsList(n->doc, n);
  for (xmlNsPtr* ns = liste; ns && *ns; ++ns) {
    // The xml prefix is bound by definition and needs no declaration.
    if ((*ns)->prefix && xmlStrEqual((*ns)->prefix, X("xml"))) continue;
    // Each declaration starts with a space, so the result can directly follow an element name.
    // Prefix p with the URI "u&v" gives xmlns:p="u&amp;v" after that space, and the default
    // namespace has no prefix part.
    r += (*ns)->prefix ? " xmlns:" + std::string(reinterpret_cast<const char*>((*ns)->prefix)) : std::string(" xmlns");
    r += "=\"";
    if ((*ns)->href) r += EchapperXml(reinterpret_cast<const char*>((*ns)->href), oexGuillemets);
    r += "\"";
  }
  if (liste) xmlFree(liste);
  return r;
}

TBytes TSecuriteXml::DecoderBase64(StringView ATexte) {
  InitialiserXmlsec();
  const std::string texte = U8(ATexte);
  // Four characters carry at most three bytes. The extra 4 cover the rounding and keep the buffer
  // from being empty: 8 characters give 10 bytes of room for at most 6 decoded, and the resize
  // below cuts the rest.
  TBytes r(texte.size() * 3 / 4 + 4);
  xmlSecSize n = 0;
  if (xmlSecBase64Decode_ex(X(texte.c_str()), r.data(), static_cast<xmlSecSize>(r.size()), &n) < 0)
    throw ESecuriteXml(Res(RS_Base64Invalide));
  r.resize(static_cast<size_t>(n));
  return r;
}

TBytes TSecuriteXml::DechiffrerDonnees(const TNoeudXml& AEncryptedData, const TBytes& ACle) {
  InitialiserXmlsec();
  xmlNodePtr donnees = NoeudDe(AEncryptedData);
  if (!Est(donnees, KNsXenc, "EncryptedData")) throw ESecuriteXml(Res(RS_DechiffrementXmlImpossible));
  xmlNodePtr methode = xmlSecFindChild(donnees, X("EncryptionMethod"), X(KNsXenc));
  // Without an EncryptionMethod the name is empty, matches no branch below and is refused as an
  // unaccepted algorithm.
  const std::string algo = methode ? AttributSansNs(methode, "Algorithm") : std::string();
  const std::string base = KNsXenc;
  xmlSecKeyDataId genreCle;
  xmlSecTransformId transformation;
  size_t tailleCle, bloc;
  // Sizes are in bytes: 16 for a 128-bit key, and 24 for triple DES, which takes three 8-byte
  // keys. bloc is the cipher's block size and also the length of the vector.
  if (algo == base + "aes128-cbc") {
    genreCle = xmlSecKeyDataAesId, transformation = xmlSecTransformAes128CbcId, tailleCle = 16, bloc = 16;
  } else if (algo == base + "aes192-cbc") {
    genreCle = xmlSecKeyDataAesId, transformation = xmlSecTransformAes192CbcId, tailleCle = 24, bloc = 16;
  } else if (algo == base + "aes256-cbc") {
    genreCle = xmlSecKeyDataAesId, transformation = xmlSecTransformAes256CbcId, tailleCle = 32, bloc = 16;
  } else if (algo == base + "tripledes-cbc") {
    genreCle = xmlSecKeyDataDesId, transformation = xmlSecTransformDes3CbcId, tailleCle = 24, bloc = 8;
  } else {
    throw ESecuriteXml(Res(RS_ChiffrementRefuse_S), {U(algo)});
  }
  if (ACle.size() != tailleCle) throw ESecuriteXml(Res(RS_CleDonneesInvalide));
  // Only an inline cipher value: a CipherReference would be fetched.
  xmlNodePtr cipherData = xmlSecFindChild(donnees, X("CipherData"), X(KNsXenc));
  xmlNodePtr valeur = cipherData ? xmlSecFindChild(cipherData, X("CipherValue"), X(KNsXenc)) : nullptr;
  if (!valeur) throw ESecuriteXml(Res(RS_DechiffrementXmlImpossible));
  // The content comes back as a copy to be freed, and may be null.
  xmlChar* texte = xmlNodeGetContent(valeur);
  const String b64 = U(texte ? reinterpret_cast<const char*>(texte) : "");
  if (texte) xmlFree(texte);
  // The vector and at least one whole block after it.
  const TBytes chiffre = DecoderBase64(b64);
  // CBC output is a whole number of blocks. For AES the least accepted is 16 + 16 = 32 bytes, and
  // 40 is refused because 40 % 16 is 8; for triple DES the least is 16. The decoded bytes serve
  // this check alone, as the context decodes CipherValue itself.
  if (chiffre.size() < 2 * bloc || chiffre.size() % bloc != 0) throw ESecuriteXml(Res(RS_ChiffreTropCourt));

  xmlSecEncCtxPtr ctx = xmlSecEncCtxCreate(nullptr);
  if (!ctx) throw std::bad_alloc();
  // The key belongs to ctx and is freed with it. A null key skips the decryption and ends in the
  // general failure below.
  ctx->encKey = xmlSecKeyReadMemory(genreCle, ACle.data(), static_cast<xmlSecSize>(ACle.size()));
  TBytes r;
  // Kept apart from r, so that an empty result is not taken for a failure.
  bool ok = false;
  if (ctx->encKey) {
    // No URI may be followed, and two transforms are enabled: the cipher chosen above and the
    // Base64 decoding of CipherValue. Since the list is no longer empty, a different transform
    // named in the document is refused.
    ctx->transformCtx.enabledUris = xmlSecTransformUriTypeNone;
    xmlSecPtrListAdd(&ctx->transformCtx.enabledTransforms, const_cast<void*>(static_cast<const void*>(transformation)));
    xmlSecPtrListAdd(&ctx->transformCtx.enabledTransforms,
                     const_cast<void*>(static_cast<const void*>(xmlSecTransformBase64Id)));
    xmlSecBufferPtr sortie = xmlSecEncCtxDecryptToBuffer(ctx, donnees);
    if (sortie) {
      // The buffer belongs to ctx, so the bytes are copied before the context is destroyed.
      r.assign(xmlSecBufferGetData(sortie), xmlSecBufferGetData(sortie) + xmlSecBufferGetSize(sortie));
      ok = true;
    }
  }
  // Destroyed before the test of ok, so that the context is released on failure as well.
  xmlSecEncCtxDestroy(ctx);
  if (!ok) throw ESecuriteXml(Res(RS_DechiffrementXmlImpossible));
  return r;
}

} // namespace Quorlin
