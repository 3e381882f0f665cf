// XML signatures and decryption over xmlsec1, against documents signed and
// encrypted by the xmlsec1 command (Debian package xmlsec1).
#include "platform/crypto/Crypto.h"
#include "platform/xml/SecuriteXml.h"
#include "tests/support/PairsReseauEssai.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace Quorlin;
using namespace QuorlinTest::Pairs;

// These URIs are names that identify the XML namespace and the algorithms; they are compared as
// text. Tests build signatures from them and also search for them in signed text to swap one for
// another.
const std::string KDsig = "http://www.w3.org/2000/09/xmldsig#";
const std::string KRsaSha256 = "http://www.w3.org/2001/04/xmldsig-more#rsa-sha256";
const std::string KRsaSha1 = "http://www.w3.org/2000/09/xmldsig#rsa-sha1";
const std::string KSha256 = "http://www.w3.org/2001/04/xmlenc#sha256";
const std::string KSha1 = "http://www.w3.org/2000/09/xmldsig#sha1";
const std::string KExcC14n = "http://www.w3.org/2001/10/xml-exc-c14n#";
const std::string KEnveloppe = "http://www.w3.org/2000/09/xmldsig#enveloped-signature";

// Builds an unsigned template: the digest, the signature value and the certificate are left empty
// for the signing step to fill. The enveloped-signature transform leaves the signature out of the
// digest, which is needed because it sits inside the element it covers and could not otherwise
// contain its own hash.
std::string Signature(const std::string& AUri, const std::string& AMethode = KRsaSha256,
                      const std::string& ADigest = KSha256, const std::string& ACanonisation = KExcC14n) {
  return "<ds:Signature xmlns:ds=\"" + KDsig + "\"><ds:SignedInfo><ds:CanonicalizationMethod Algorithm=\"" +
         ACanonisation + "\"/><ds:SignatureMethod Algorithm=\"" + AMethode + "\"/><ds:Reference URI=\"" + AUri +
         "\"><ds:Transforms><ds:Transform Algorithm=\"" + KEnveloppe + "\"/><ds:Transform Algorithm=\"" + KExcC14n +
         "\"/></ds:Transforms><ds:DigestMethod Algorithm=\"" + ADigest +
         "\"/><ds:DigestValue/></ds:Reference></ds:SignedInfo><ds:SignatureValue/><ds:KeyInfo><ds:X509Data>"
         "<ds:X509Certificate/></ds:X509Data></ds:KeyInfo></ds:Signature>";
}

std::string Document(const std::string& ASignature) {
  // The signature goes inside the element s1. The element s2 is not covered by it and gives tests
  // a second target, for a duplicate ID or a redirected reference. The line breaks between
  // elements count as child nodes, and Signe relies on them.
  return "<r:Racine xmlns:r=\"urn:essai\">\n  <r:Signe ID=\"s1\">\n    <r:Valeur>alice</r:Valeur>\n    " + ASignature +
         "\n  </r:Signe>\n  <r:Autre ID=\"s2\">x</r:Autre>\n</r:Racine>\n";
}

// Starts with the resource text up to its first argument.
bool Dit(const Exception& AErreur, const String& ARessource) {
  // A resource without % makes find return npos, and the whole text is then compared. The values
  // filled in from the first argument on are not checked.
  return AErreur.Message().rfind(ARessource.substr(0, ARessource.find(u'%')), 0) == 0;
}

// Key pairs are made once and shared by the tests. Work files have fixed names in one folder and
// are overwritten by the next use, so a result must be read back before the next command runs.
class SecuriteXmlTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    // Comes first because D() dereferences it, and the commands below write into that folder.
    FDossier = new TDossier("securite-xml");
    const std::string openssl = ProgrammeRequis("openssl", "openssl");
    ProgrammeRequis("xmlsec1", "xmlsec1");
    // Makes two unrelated self-signed pairs, so b can play the foreign signer. The PEM files serve
    // the xmlsec1 command; the DER copies are what the library is given.
    for (const char* nom : {"a", "b"})
      Executer("cd '" + D().string() + "' && " + openssl + " req -x509 -newkey rsa:2048 -nodes -keyout " + nom +
               ".key -out " + nom + ".pem -days 2 -subj /CN=" + nom + " >/dev/null 2>&1 && " + openssl +
               " x509 -in " + nom + ".pem -outform DER -out " + nom + ".der");
  }
  static void TearDownTestSuite() { delete FDossier; }
  static const fs::path& D() { return FDossier->Chemin(); }

  static TBytes Octets(const std::string& A) { return TBytes(A.begin(), A.end()); }
  // Names stand for certificates in the work folder, and an empty list gives no key at all.
  static TClesVerificationXml Cles(std::initializer_list<const char*> ANoms) {
    std::vector<TBytes> der;
    for (const char* n : ANoms) der.push_back(Octets(Lire(D() / (std::string(n) + ".der"))));
    return TClesVerificationXml(der);
  }

  // The template signed by the xmlsec1 command with key ACle.
  static std::string Signer(const std::string& AGabarit, const std::string& ACle = "a") {
    Ecrire(D() / "gabarit.xml", AGabarit);
    // The id-attr option tells xmlsec1 that ID on Signe is an identifier; without a DTD it could
    // not resolve #s1. Giving the certificate after the key lets the command fill in the
    // X509Certificate element.
    Executer("xmlsec1 --sign --id-attr:ID urn:essai:Signe --privkey-pem '" + (D() / (ACle + ".key")).string() + "," +
             (D() / (ACle + ".pem")).string() + "' --output '" + (D() / "signe.xml").string() + "' '" +
             (D() / "gabarit.xml").string() + "' 2>/dev/null");
    return Lire(D() / "signe.xml");
  }

  static TDocumentXml Charger(const std::string& ATexte) {
    TDocumentXml d = TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(ATexte.data()), ATexte.size());
    // ID is an ordinary attribute until declared, and verification refuses the element without
    // this step. Declaring does not reject duplicates by itself as far as callers need to care:
    // any refusal surfaces as an exception from Verifier.
    TSecuriteXml::DeclarerIdentifiants(d, {u"ID"});
    return d;
  }

  // Index 1, because index 0 is the line break and indent before the element. Removing that white
  // space from Document would make this pick another node.
  static TNoeudXml Signe(const TDocumentXml& ADocument) { return ADocument.Racine().Fils()[1]; }

  // Returns quietly when the signature is accepted and throws when it is refused. The text is
  // parsed afresh on each call, so cases cannot affect one another.
  static void Verifier(const std::string& ATexte, const TReglesSignatureXml& ARegles = {},
                       std::initializer_list<const char*> ACles = {"a"}) {
    TDocumentXml d = Charger(ATexte);
    TSecuriteXml::VerifierSignature(Signe(d), u"ID", Cles(ACles), ARegles);
  }

  static TDossier* FDossier;
};

TDossier* SecuriteXmlTest::FDossier = nullptr;

TEST_F(SecuriteXmlTest, SignatureOfTheXmlsecCommandVerifiesWithTheCallersCertificateOnly) {
  const std::string signe = Signer(Document(Signature("#s1")));
  // With no rules given, the defaults apply, and they accept RSA with SHA-256.
  EXPECT_NO_THROW(Verifier(signe));
  // Any of several certificates will do.
  EXPECT_NO_THROW(Verifier(signe, {}, {"b", "a"}));
  // The KeyInfo carries a's certificate: it is never taken for a key.
  try {
    Verifier(signe, {}, {"b"});
    ADD_FAILURE() << "verified with a foreign certificate";
  } catch (const ESecuriteXml& e) {
    EXPECT_TRUE(Dit(e, Res(RS_SignatureInvalide))) << U8(e.Message());
  }
}

TEST_F(SecuriteXmlTest, SignaturesAndDocumentsOutsideTheRulesAreRefused) {
  const std::string signe = Signer(Document(Signature("#s1")));
  // Changes the first occurrence alone. A text that is not found is reported, since the case would
  // otherwise run on the unaltered document; the replacement is then skipped, because replace
  // would throw at npos.
  auto remplacer = [&](const std::string& ADe, const std::string& AVers) {
    std::string t = signe;
    const size_t p = t.find(ADe);
    EXPECT_NE(p, std::string::npos) << ADe;
    if (p != std::string::npos) t.replace(p, ADe.size(), AVers);
    return t;
  };
  // The added signature is an empty template, so the refusal must come from the number of
  // signatures and not from checking the second one.
  const std::string deuxSignatures = remplacer("</r:Signe>", Signature("#s1") + "</r:Signe>");
  struct TCas {
    const char* Nom;
    std::string Texte;
    String Attendu;
    TReglesSignatureXml Regles;
  };
  // Many of these edits would break the signature anyway, so each row names the message it
  // expects: a redirected reference must be refused by the reference rule and not by a failed
  // comparison. The SHA-1 rows are properly signed by the command, which leaves the algorithm rule
  // as the reason to refuse them. The row with key b is properly signed too, but not by the
  // certificate given.
  const TCas cas[] = {
      {"value changed", remplacer(">alice<", ">mallory<"), Res(RS_SignatureInvalide), {}},
      {"ID given twice", remplacer("ID=\"s2\"", "ID=\"s1\""), Res(RS_IdentifiantDouble_S), {}},
      {"ID again as xml:id", remplacer("ID=\"s2\"", "xml:id=\"s1\""), Res(RS_IdentifiantDouble_S), {}},
      {"reference to another element", remplacer("URI=\"#s1\"", "URI=\"#s2\""), Res(RS_ReferenceRefusee_S), {}},
      {"reference to the whole document", remplacer("URI=\"#s1\"", "URI=\"\""), Res(RS_ReferenceRefusee_S), {}},
      {"reference outside", remplacer("URI=\"#s1\"", "URI=\"http://127.0.0.1/x.xml\""), Res(RS_ReferenceRefusee_S), {}},
      {"xpointer as an ID", remplacer("ID=\"s1\"", "ID=\"xpointer(/)\""), Res(RS_IdentifiantInvalide_S), {}},
      {"HMAC method", remplacer(KRsaSha256, "http://www.w3.org/2001/04/xmldsig-more#hmac-sha256"),
       Res(RS_AlgorithmeRefuse_S), {}},
      {"canonicalisation with comments", remplacer("<ds:CanonicalizationMethod Algorithm=\"" + KExcC14n,
                                                  "<ds:CanonicalizationMethod Algorithm=\"" + KExcC14n + "WithComments"),
       Res(RS_AlgorithmeRefuse_S), {}},
      {"XPath transform", remplacer("<ds:Transform Algorithm=\"" + KExcC14n + "\"/>",
                                    "<ds:Transform Algorithm=\"http://www.w3.org/TR/1999/REC-xpath-19991116\">"
                                    "<ds:XPath>1</ds:XPath></ds:Transform>"),
       Res(RS_AlgorithmeRefuse_S), {}},
      {"two references", remplacer("</ds:SignedInfo>", "<ds:Reference URI=\"#s2\"><ds:DigestMethod Algorithm=\"" +
                                                         KSha256 + "\"/><ds:DigestValue/></ds:Reference></ds:SignedInfo>"),
       Res(RS_SignatureMalFormee_S), {}},
      {"two signatures", deuxSignatures, Res(RS_SignaturesMultiples), {}},
      {"comment in SignedInfo", remplacer("<ds:SignatureMethod", "<!-- x --><ds:SignatureMethod"),
       Res(RS_SignatureMalFormee_S), {}},
      {"SHA-1 without the setting", Signer(Document(Signature("#s1", KRsaSha1, KSha1))), Res(RS_AlgorithmeRefuse_S), {}},
      {"SHA-256 signature, SHA-1 digest", Signer(Document(Signature("#s1", KRsaSha256, KSha1))),
       Res(RS_AlgorithmeRefuse_S), {}},
      {"signed by another key", Signer(Document(Signature("#s1")), "b"), Res(RS_SignatureInvalide), {}},
  };
  for (const TCas& c : cas) {
    try {
      Verifier(c.Texte, c.Regles);
      ADD_FAILURE() << c.Nom << ": accepted";
    } catch (const ESecuriteXml& e) {
      EXPECT_TRUE(Dit(e, c.Attendu)) << c.Nom << ": " << U8(e.Message());
    } catch (const Exception& e) {
      ADD_FAILURE() << c.Nom << ": " << U8(e.Message());
    }
  }
}

TEST_F(SecuriteXmlTest, Sha1OnlyWithTheSetting) {
  TReglesSignatureXml sha1;
  // One setting covers both uses of SHA-1, the signature method and the digest. The same template
  // is refused in the table above without it.
  sha1.AccepterSha1 = true;
  EXPECT_NO_THROW(Verifier(Signer(Document(Signature("#s1", KRsaSha1, KSha1))), sha1));
}

TEST_F(SecuriteXmlTest, OnlyTheElementCarryingTheSignatureIsVerified) {
  const std::string signe = Signer(Document(Signature("#s1")));
  // Parsed with its IDs declared, so the refusal on the root comes from the place of the
  // signature: it belongs to the child element, and verification does not search further down.
  TDocumentXml d = Charger(signe);
  const TClesVerificationXml cles = Cles({"a"});
  // The root holds no signature of its own; the signed element's ID must
  // have been declared.
  EXPECT_THROW(TSecuriteXml::VerifierSignature(d.Racine(), u"ID", cles, {}), ESecuriteXml);
  // The same signed text as above but without DeclarerIdentifiants, which makes the undeclared ID
  // the one difference. The message is checked to tell this refusal from the others.
  TDocumentXml nonDeclare = TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(signe.data()), signe.size());
  try {
    TSecuriteXml::VerifierSignature(Signe(nonDeclare), u"ID", cles, {});
    ADD_FAILURE() << "verified without declared IDs";
  } catch (const ESecuriteXml& e) {
    EXPECT_TRUE(Dit(e, Res(RS_IdentifiantNonDeclare_S))) << U8(e.Message());
  }
  // An empty key set is refused even though the document carries a certificate, which is not used
  // as a fallback.
  EXPECT_THROW(TSecuriteXml::VerifierSignature(Signe(d), u"ID", TClesVerificationXml(), {}), ESecuriteXml);
}

TEST_F(SecuriteXmlTest, SignerMakesWhatTheXmlsecCommandVerifies) {
  TDocumentXml d = Charger(Document(Signature("#s1")));
  // Signs in place: the template inside d is filled in, and the verification below works on that
  // same document. The private key is passed as PEM text and the certificate as DER bytes.
  TSecuriteXml::Signer(TSecuriteXml::Signatures(Signe(d))[0], Lire(D() / "a.key"), Octets(Lire(D() / "a.der")));
  EXPECT_NO_THROW(TSecuriteXml::VerifierSignature(Signe(d), u"ID", Cles({"a"}), {}));
  // Written out and checked by the other program, so an error made alike in our signing and
  // verifying would still show. The digest covers the white space inside the element, so EnTexte
  // has to keep it.
  Ecrire(D() / "par-nous.xml", U8(d.EnTexte()));
  EXPECT_NO_THROW(Executer("xmlsec1 --verify --id-attr:ID urn:essai:Signe --pubkey-cert-pem '" +
                           (D() / "a.pem").string() + "' '" + (D() / "par-nous.xml").string() + "' 2>/dev/null"));
}

TEST_F(SecuriteXmlTest, DecryptsWhatTheXmlsecCommandEncryptedAndRefusesTheRest) {
  struct TAlgo {
    const char* Fragment;
    const char* OptionCle;
    // In bytes; it has to suit the algorithm, as a key of another length is refused.
    size_t TailleCle;
  };
  // Has no white space between elements, so the secret is the root's first child both for the
  // XPath given to the command and for Fils()[0] below.
  const std::string donnees = "<r:Racine xmlns:r=\"urn:essai\"><r:Secret>alice &amp; bob</r:Secret></r:Racine>";
  Ecrire(D() / "donnees.xml", donnees);
  for (const TAlgo& a : {TAlgo{"aes128-cbc", "--aeskey", 16}, TAlgo{"aes256-cbc", "--aeskey", 32},
                         TAlgo{"tripledes-cbc", "--deskey", 24}}) {
    SCOPED_TRACE(a.Fragment);
    TBytes cle(a.TailleCle);
    RemplirAleatoireCrypto(cle.data(), cle.size());
    Ecrire(D() / "cle.bin", std::string(cle.begin(), cle.end()));
    // The Type ending in Element says that a whole element is encrypted, tags included. The
    // command puts the EncryptedData in the place of that element.
    Ecrire(D() / "gabarit.xml", std::string("<e:EncryptedData xmlns:e=\"http://www.w3.org/2001/04/xmlenc#\" "
                                            "Type=\"http://www.w3.org/2001/04/xmlenc#Element\"><e:EncryptionMethod "
                                            "Algorithm=\"http://www.w3.org/2001/04/xmlenc#") +
                                    a.Fragment + "\"/><e:CipherData><e:CipherValue/></e:CipherData></e:EncryptedData>");
    Executer(std::string("xmlsec1 --encrypt ") + a.OptionCle + " '" + (D() / "cle.bin").string() + "' --xml-data '" +
             (D() / "donnees.xml").string() + "' --node-xpath '/*/*[1]' --output '" + (D() / "chiffre.xml").string() +
             "' '" + (D() / "gabarit.xml").string() + "' 2>/dev/null");
    const std::string chiffre = Lire(D() / "chiffre.xml");
    TDocumentXml d = TDocumentXml::DepuisOctetsIntegral(reinterpret_cast<const uint8_t*>(chiffre.data()), chiffre.size());
    TNoeudXml donneesChiffrees = d.Racine().Fils()[0];
    const TBytes clair = TSecuriteXml::DechiffrerDonnees(donneesChiffrees, cle);
    // What comes back is the XML as text, so the tags are there and the ampersand is still written
    // as an entity.
    EXPECT_EQ(std::string(clair.begin(), clair.end()), "<r:Secret>alice &amp; bob</r:Secret>");

    TBytes autre = cle;
    // Bit 0 of each DES key byte is a parity bit that the cipher ignores, so this change alone
    // would leave the Triple-DES key equivalent. 0x55 on the last byte also flips bits 2, 4 and 6,
    // which makes the key really different for that cipher as well.
    autre[0] ^= 1;
    autre[autre.size() - 1] ^= 0x55;
    // A wrong key never gives the plain text back.  The padding check refuses
    // most wrong keys, but one time in sixteen or so the garbage ends with a
    // valid pad byte, so what the call returns is compared instead.
    try {
      // Either outcome is accepted, garbage or a refusal, which is why the handler below is empty.
      // A return of the plain text is what fails.
      const TBytes faux = TSecuriteXml::DechiffrerDonnees(donneesChiffrees, autre);
      EXPECT_NE(std::string(faux.begin(), faux.end()), "<r:Secret>alice &amp; bob</r:Secret>");
    } catch (const ESecuriteXml&) {
    }
    // One byte short: 15, 31 and 23 bytes fit none of the three algorithms.
    EXPECT_THROW(TSecuriteXml::DechiffrerDonnees(donneesChiffrees, TBytes(cle.begin(), cle.end() - 1)), ESecuriteXml);
    // A cipher value of the vector alone.
    TNoeudXml valeur = donneesChiffrees.Fils()[1].Fils()[0];
    // Despite its name this holds the whole decoded value; the initialisation vector is its first
    // block.
    const TBytes vecteur = TSecuriteXml::DecoderBase64(valeur.Texte());
    // Keeps one cipher block, 8 bytes for Triple-DES and 16 for AES, so no encrypted data follows
    // the vector. This alters the document that donneesChiffrees belongs to, so it has to come
    // after the other decryptions of the round.
    valeur.Fils()[0].SetValeur(U(EncoderBase64(vecteur.data(), a.TailleCle == 24 ? 8 : 16)));
    try {
      TSecuriteXml::DechiffrerDonnees(donneesChiffrees, cle);
      ADD_FAILURE() << "vector alone accepted";
    } catch (const ESecuriteXml& e) {
      EXPECT_TRUE(Dit(e, Res(RS_ChiffreTropCourt))) << U8(e.Message());
    }
  }
  TDocumentXml gcm = TDocumentXml::DepuisTexte(
      u"<e:EncryptedData xmlns:e=\"http://www.w3.org/2001/04/xmlenc#\"><e:EncryptionMethod "
      u"Algorithm=\"http://www.w3.org/2009/xmlenc11#aes128-gcm\"/><e:CipherData><e:CipherValue>AAAA</e:CipherValue>"
      u"</e:CipherData></e:EncryptedData>");
  // Sixteen bytes is the right key length for AES-128, so the length of the key is not what causes
  // this refusal.
  EXPECT_THROW(TSecuriteXml::DechiffrerDonnees(gcm.Racine(), TBytes(16)), ESecuriteXml);
}

} // namespace
