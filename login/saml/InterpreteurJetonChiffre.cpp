/*
 * Extracts the SAML assertion from a login answer and deciphers it when the provider sent it
 * encrypted. SetDocument comes first; Saml then finds the container, prefers a clear assertion,
 * and otherwise goes through Dechiffrer, which picks a certificate, recovers the data key by RSA
 * and deciphers the content with it. The common class holds this sequence, while
 * TInterpreteurSamlProtocol and TInterpreteurSecurityToken supply the places to look in and the
 * rule for choosing the certificate. Signatures are not checked in this code.
 */
#include "login/saml/InterpreteurJetonChiffre.h"

#include "login/saml/InterpreteurSamlAssertion.h"
#include "platform/crypto/Crypto.h"
#include "platform/xml/SecuriteXml.h"
#include "security/Chiffreur.h"

namespace Quorlin {

namespace detail_jeton_chiffre {

// Both namespaces end in "#", so an algorithm's URI is obtained by appending its bare name, as the
// functions below do.
const String KNsDsig = u"http://www.w3.org/2000/09/xmldsig#";
const String KNsXenc = u"http://www.w3.org/2001/04/xmlenc#";

// Algorithms compared as whole URIs.
bool EstAlgorithmeCle(const String& AAlgo) { return AAlgo == KNsXenc + u"rsa-oaep-mgf1p" || AAlgo == KNsXenc + u"rsa-1_5"; }
// The list holds CBC modes only; any other algorithm, GCM included, makes Dechiffrer stop.
bool EstAlgorithmeDonnees(const String& AAlgo) {
  for (const char16_t* f : {u"aes128-cbc", u"aes192-cbc", u"aes256-cbc", u"tripledes-cbc"})
    if (AAlgo == KNsXenc + f) return true;
  return false;
}

// Goes down one child per step, taking the first that has the given namespace and name. Callers
// test only the final node, so a missing step has to come out as an empty result.
TNoeudXml Chemin(TNoeudXml ANoeud, std::initializer_list<std::pair<const String*, const char16_t*>> AEtapes) {
  for (const auto& [ns, nom] : AEtapes) ANoeud = TOutilsSaml::PremierFils(ANoeud, *ns, nom);
  return ANoeud;
}

// Asked of certificates searched in the store: their key must be meant for enciphering keys.
const TypeUsagesCleCertificat KUsageChiffrementCle{TypeUsageCleCertificat::ucChiffrementCle};

} // namespace detail_jeton_chiffre

using namespace detail_jeton_chiffre;

// Turns the decimal serial number of the XML into bytes, least significant first, the order in
// which Windows holds serial numbers. It works digit by digit because a serial number can be far
// longer than any built-in integer. Empty text, a lone "-", a "+" or a space raises EConvertError.
TBytes NumeroSerieXmlVersOctets(const String& ANumero) {
  const bool negatif = !ANumero.empty() && ANumero[0] == u'-';
  const String chiffres = negatif ? ANumero.substr(1) : ANumero;
  if (chiffres.empty()) throw EConvertError(Res(RS_JetonNumeroSerieInvalide_S), {ANumero});
  // Magnitude, least significant byte first: times ten plus the digit.
  TBytes r;
  for (char16_t c : chiffres) {
    if (c < u'0' || c > u'9') throw EConvertError(Res(RS_JetonNumeroSerieInvalide_S), {ANumero});
    unsigned retenue = static_cast<unsigned>(c - u'0');
    // For "256", the bytes are 2, then 25; the last digit gives 25 * 10 + 6 = 256, so the byte
    // becomes 0 and a carry of 1 is appended: {0, 1}. The carry never exceeds 9, since 255 * 10 +
    // 9 is 2559.
    for (uint8_t& o : r) {
      const unsigned v = o * 10u + retenue;
      o = static_cast<uint8_t>(v);
      retenue = v >> 8;
    }
    if (retenue) r.push_back(static_cast<uint8_t>(retenue));
  }
  // Leading zeros add no byte, so "0" or "000" arrives here empty and becomes a single zero byte.
  if (r.empty()) r.push_back(0);
  // Two's complement: invert, then add one, carrying on while a byte wraps to zero. "-1" gives
  // {0xFF}; "-256" goes from {0, 1} to {0xFF, 0xFE}, then to {0, 0xFF}.
  if (negatif) {
    for (uint8_t& o : r) o = static_cast<uint8_t>(~o);
    for (uint8_t& o : r)
      if (++o != 0) break;
  }
  return r;
}

TInterpreteurJetonChiffre::TInterpreteurJetonChiffre(ICertificat* ACertificatChiffrement, ICustomJournal* AJournal)
    : FJournal(AJournal), FCertificatChiffrement(ACertificatChiffrement) {}

void TInterpreteurJetonChiffre::SetDocument(const TDocumentXml& ADocument) {
  FDocument = ADocument;
  // The prefixes belong to the document's own XPath context, so they are declared again for each
  // document set.
  FDocument.ContexteXPath().DeclarerNamespaces(Declarations());
}

void TInterpreteurJetonChiffre::Tracer(const String& ALigne) {
  if (FJournal) FJournal->Tracer(ALigne);
}

// Splits the failure in two: the detailed line goes to the journal, the general message to the
// caller. It always raises, and the code after its calls relies on that by using the tested node
// without another check.
void TInterpreteurJetonChiffre::Echouer(const String& ALigne, const String& AMessage) {
  Tracer(ALigne);
  throw Exception(AMessage);
}

TDocumentXml TInterpreteurJetonChiffre::Saml() {
  // A clear assertion found by an earlier call is returned without reading the container again.
  if (FSamlNode) {
    Tracer(Res(RS_JnlDejaAnalyse));
    return FSamlNode;
  }
  TNoeudXml conteneur = FDocument ? Conteneur() : TNoeudXml();
  if (!conteneur) Echouer(Res(RS_JnlFormatIncorrect), Res(RS_JetonFormatIncorrect));
  // A clear assertion wins when the container also holds an encrypted one. FDechiffree records
  // which of the two was used.
  if (TNoeudXml assertion = AssertionEnClair(conteneur)) {
    TDocumentXml d = TDocumentXml::Nouveau();
    d.AjouterFils(assertion);
    FSamlNode = d;
    FDechiffree = false;
    Tracer(Res(RS_JnlNonChiffree));
    return d;
  }
  TNoeudXml donnees = DonneesChiffrees(conteneur);
  if (!donnees) Echouer(Res(RS_JnlFormatIncorrect), Res(RS_JetonFormatIncorrect));
  TDocumentXml d = Dechiffrer(donnees);
  FDechiffree = true;
  return d;
}

// Returns the text of a node that must be there; a missing node and an empty one fail alike.
// AChemin only names the parameter in the journal and is not evaluated.
String TInterpreteurJetonChiffre::Obligatoire(const TNoeudXml& ANoeud, const String& AChemin) {
  const String v = ANoeud ? ANoeud.Texte() : String();
  if (v.empty()) Echouer(Format(Res(RS_JnlParametreManquant_S), {AChemin}), Res(RS_JetonParametreManquant));
  return v;
}

// Deciphers in two stages, first the data key and then the data. Each algorithm is checked before
// it is used, so an unsupported one is reported by name rather than as a failed decryption.
TDocumentXml TInterpreteurJetonChiffre::Dechiffrer(const TNoeudXml& AEncryptedData) {
  // The encrypted key is expected inside the KeyInfo of the data it opens; one placed elsewhere is
  // not looked for.
  TNoeudXml cleChiffree = Chemin(AEncryptedData, {{&KNsDsig, u"KeyInfo"}, {&KNsXenc, u"EncryptedKey"}});
  if (!cleChiffree) Echouer(Res(RS_JnlCleIntrouvable), Res(RS_JetonCleIntrouvable));
  TRef<ICertificat> certificat = Certificat(cleChiffree);
  if (!certificat) Echouer(Res(RS_JnlCertificatIntrouvable), Res(RS_JetonCertificatIntrouvable));

  // The data key, by RSA on our private key.
  const String valeurCle =
      Obligatoire(Chemin(cleChiffree, {{&KNsXenc, u"CipherData"}, {&KNsXenc, u"CipherValue"}}),
                  u"e:CipherData/e:CipherValue/text()");
  TNoeudXml methodeCle = TOutilsSaml::PremierFils(cleChiffree, KNsXenc, u"EncryptionMethod");
  const String algoCle = Obligatoire(methodeCle ? methodeCle.NoeudAttribut(u"Algorithm") : TNoeudXml(),
                                     u"e:EncryptionMethod/@Algorithm");
  const bool oaep = algoCle == KNsXenc + u"rsa-oaep-mgf1p";
  // OAEP here hashes with SHA-1 and takes no parameters.
  TNoeudXml digestOaep = TOutilsSaml::PremierFils(methodeCle, KNsDsig, u"DigestMethod");
  // Without a DigestMethod, SHA-1 is assumed, as infoOaep is fixed to it below. Another digest or
  // an explicit OAEPparams is refused here, since the decryption call could not take it into
  // account.
  if (!EstAlgorithmeCle(algoCle) || TOutilsSaml::PremierFils(methodeCle, KNsXenc, u"OAEPparams") ||
      (digestOaep && digestOaep.Attribut(u"Algorithm") != KNsDsig + u"sha1"))
    Echouer(Format(Res(RS_JnlChiffrementCleInconnu_S), {algoCle}), Res(RS_JetonChiffrementCleInconnu));
  const TBytes cleTransportee = TSecuriteXml::DecoderBase64(valeurCle);
  TInfoBourrageOaep infoOaep{u"SHA1"};
  TBytes cle;
  // The padding information and the flag must change together: OAEP needs the structure naming its
  // hash, PKCS #1 takes none.
  if (!certificat->DechiffrerClePrivee(cleTransportee.data(), static_cast<int32_t>(cleTransportee.size()),
                                       oaep ? &infoOaep : nullptr, oaep ? BCRYPT_PAD_OAEP : BCRYPT_PAD_PKCS1, 0, cle))
    throw EExceptionChiffrement(Res(RS_DechiffrementXmlImpossible));

  TNoeudXml methode = TOutilsSaml::PremierFils(AEncryptedData, KNsXenc, u"EncryptionMethod");
  const String algo =
      Obligatoire(methode ? methode.NoeudAttribut(u"Algorithm") : TNoeudXml(), u"e:EncryptionMethod/@Algorithm");
  if (!EstAlgorithmeDonnees(algo))
    Echouer(Format(Res(RS_JnlChiffrementJetonInconnu_S), {algo}), Res(RS_JetonChiffrementInconnu));
  // Called for its check alone: DechiffrerDonnees receives the whole element, and this reports a
  // missing or empty value as a missing parameter first.
  Obligatoire(Chemin(AEncryptedData, {{&KNsXenc, u"CipherData"}, {&KNsXenc, u"CipherValue"}}),
              u"e:CipherData/e:CipherValue/text()");
  TBytes clair = TSecuriteXml::DechiffrerDonnees(AEncryptedData, cle);
  // The data key has no further use once the content is deciphered.
  EffacerSecret(cle.data(), cle.size());

  // The element is read where it stood, with the namespaces in scope there;
  // text that is not one XML element leaves the document empty, which the
  // assertion reader refuses.
  std::string texte(clair.begin(), clair.end());
  // An XML declaration is allowed only at the very start of a document, so it would make the
  // wrapped text malformed. If its end is missing, the whole text is dropped and no element is
  // found.
  if (texte.rfind("<?xml", 0) == 0) {
    const size_t fin = texte.find("?>");
    texte.erase(0, fin == std::string::npos ? texte.size() : fin + 2);
  }
  // The assertion may use prefixes declared only on ancestors of the encrypted element. Repeating
  // those declarations on a wrapper lets the fragment be parsed by itself.
  const std::string enveloppe =
      "<enveloppe" + TSecuriteXml::DeclarationsEnPortee(AEncryptedData) + ">" + texte + "</enveloppe>";
  TDocumentXml d = TDocumentXml::Nouveau();
  try {
    TDocumentXml lu =
        TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(enveloppe.data()), enveloppe.size());
    TNoeudXml element;
    int32_t elements = 0;
    for (const TNoeudXml& f : lu.Racine().Fils())
      if (f.Genre() == TypeNoeudXml::nxElement) element = f, ++elements;
    // Exactly one element is accepted: with none or with two, the document stays empty. Text
    // around the element is ignored.
    if (elements == 1) d.AjouterFils(element);
  } catch (const EDomXml&) {
  }
  Tracer(Res(RS_JnlDechiffree));
  return d;
}

// Finds the certificate whose private key opens the data key, from what the answer says of it.
// Issuer and serial number come first; the embedded certificate serves only when they are absent.
TRef<ICertificat> TInterpreteurJetonChiffre::Certificat(const TNoeudXml& AEncryptedKey) {
  TNoeudXml x509 = DonneesX509(AEncryptedKey);
  TNoeudXml emetteurSerie = TOutilsSaml::PremierFils(x509, KNsDsig, u"X509IssuerSerial");
  if (emetteurSerie) {
    const String emetteur = Obligatoire(TOutilsSaml::PremierFils(emetteurSerie, KNsDsig, u"X509IssuerName"),
                                        u"dsig:X509IssuerName/text()");
    const TBytes serie = NumeroSerieXmlVersOctets(Obligatoire(
        TOutilsSaml::PremierFils(emetteurSerie, KNsDsig, u"X509SerialNumber"), u"dsig:X509SerialNumber/text()"));
    // The store search is passed as a function so that Choisir decides whether it runs; the
    // comparison with the configured certificate is already made.
    return Choisir(
        [&] { return CertificatParEmetteurEtNumeroSerieDansMagasin(u"MY", emetteur, serie, KUsageChiffrementCle, true); },
        FCertificatChiffrement && FCertificatChiffrement->EstEmisPar(emetteur, serie));
  }
  // Some providers (pysaml2 among them) name the certificate by itself
  // rather than by issuer and serial: the same choice by its thumbprint.
  TNoeudXml certificat = TOutilsSaml::PremierFils(x509, KNsDsig, u"X509Certificate");
  if (!certificat || certificat.Texte().empty())
    Echouer(Res(RS_JnlEmetteurIntrouvable), Res(RS_JetonEmetteurIntrouvable));
  // The embedded certificate only identifies the one wanted. Its thumbprint leads to our own copy,
  // the one that can have the private key.
  const TBytes empreinte =
      CertificatDepuisOctets(TSecuriteXml::DecoderBase64(certificat.Texte()))->Empreinte(BCRYPT_SHA256_ALG_HANDLE);
  return Choisir([&] { return CertificatParEmpreinteDansMagasin(u"MY", empreinte, KUsageChiffrementCle, true); },
                 FCertificatChiffrement && FCertificatChiffrement->Empreinte(BCRYPT_SHA256_ALG_HANDLE) == empreinte);
}

// --- SAML 2.0 protocol -----------------------------------------------------------

String TInterpreteurSamlProtocol::Declarations() const {
  // The prefixes e and dsig are also those of the paths that Obligatoire writes to the journal.
  return u"xmlns:s2=\"" + String(KNamespaceSaml2Assertion) + u"\" xmlns:sp2=\"" + KNamespaceSaml2Protocole +
         u"\" xmlns:dsig=\"" + KNsDsig + u"\" xmlns:o=\"" + KNamespaceWsSecurite + u"\" xmlns:e=\"" + KNsXenc + u"\"";
}

// Only the root element counts: a Response nested in another element gives an empty node, which
// Saml reports as a wrong format.
TNoeudXml TInterpreteurSamlProtocol::Conteneur() const {
  TNoeudXml racine = FDocument.Racine();
  return racine && racine.NamespaceURI() == KNamespaceSaml2Protocole && racine.NomLocal() == u"Response" ? racine
                                                                                                        : TNoeudXml();
}

TNoeudXml TInterpreteurSamlProtocol::AssertionEnClair(const TNoeudXml& AConteneur) const {
  return TOutilsSaml::PremierFils(AConteneur, KNamespaceSaml2Assertion, u"Assertion");
}

TNoeudXml TInterpreteurSamlProtocol::DonneesChiffrees(const TNoeudXml& AConteneur) const {
  // Here the encrypted data sit one level down, inside EncryptedAssertion; in a security token
  // they are directly in the container.
  return TOutilsSaml::PremierFils(TOutilsSaml::PremierFils(AConteneur, KNamespaceSaml2Assertion, u"EncryptedAssertion"),
                                  KNsXenc, u"EncryptedData");
}

TNoeudXml TInterpreteurSamlProtocol::DonneesX509(const TNoeudXml& AEncryptedKey) const {
  return Chemin(AEncryptedKey, {{&KNsDsig, u"KeyInfo"}, {&KNsDsig, u"X509Data"}});
}

TRef<ICertificat> TInterpreteurSamlProtocol::Choisir(const std::function<TRef<ICertificat>()>& AMagasin,
                                                     bool ACorrespond) {
  // The certificate we were given, or nothing: the store is not searched.
  if (FCertificatChiffrement) return ACorrespond ? FCertificatChiffrement : TRef<ICertificat>();
  return AMagasin();
}

// --- WS-Federation security token -----------------------------------------------

String TInterpreteurSecurityToken::Declarations() const {
  return u"xmlns:s=\"" + String(KNamespaceSaml1Assertion) + u"\" xmlns:s2=\"" + KNamespaceSaml2Assertion +
         u"\" xmlns:t=\"" + KNamespaceWsTrust2005 + u"\" xmlns:dsig=\"" + KNsDsig + u"\" xmlns:o=\"" +
         KNamespaceWsSecurite + u"\" xmlns:e=\"" + KNsXenc + u"\"";
}

// The root must be the token response itself, but the container returned is its
// RequestedSecurityToken child, empty when absent.
TNoeudXml TInterpreteurSecurityToken::Conteneur() const {
  TNoeudXml racine = FDocument.Racine();
  if (!racine || racine.NamespaceURI() != KNamespaceWsTrust2005 || racine.NomLocal() != u"RequestSecurityTokenResponse")
    return TNoeudXml();
  return TOutilsSaml::PremierFils(racine, KNamespaceWsTrust2005, u"RequestedSecurityToken");
}

TNoeudXml TInterpreteurSecurityToken::AssertionEnClair(const TNoeudXml& AConteneur) const {
  // Both SAML versions can travel in this token; version 1 is tried first.
  if (TNoeudXml a = TOutilsSaml::PremierFils(AConteneur, KNamespaceSaml1Assertion, u"Assertion")) return a;
  return TOutilsSaml::PremierFils(AConteneur, KNamespaceSaml2Assertion, u"Assertion");
}

TNoeudXml TInterpreteurSecurityToken::DonneesChiffrees(const TNoeudXml& AConteneur) const {
  return TOutilsSaml::PremierFils(AConteneur, KNsXenc, u"EncryptedData");
}

TNoeudXml TInterpreteurSecurityToken::DonneesX509(const TNoeudXml& AEncryptedKey) const {
  // Chemin takes pointers to String, so the namespace needs a String object of its own; being
  // static, it is built once.
  static const String ns = KNamespaceWsSecurite;
  return Chemin(AEncryptedKey, {{&KNsDsig, u"KeyInfo"}, {&ns, u"SecurityTokenReference"}, {&KNsDsig, u"X509Data"}});
}

TRef<ICertificat> TInterpreteurSecurityToken::Choisir(const std::function<TRef<ICertificat>()>& AMagasin,
                                                      bool ACorrespond) {
  // Unlike the SAML protocol, the store is searched in every case, and a configured certificate
  // that does not match gives way to what the store holds. The result may still be empty, which
  // Dechiffrer reports as a certificate not found.
  TRef<ICertificat> magasin = AMagasin();
  if (!FCertificatChiffrement) {
    Tracer(Res(RS_JnlCertificatNil));
    return magasin;
  }
  if (ACorrespond) return FCertificatChiffrement;
  Tracer(Res(RS_JnlCertificatDifferent));
  return magasin;
}

} // namespace Quorlin
