// XML signatures and XML encryption for documents that come from outside
// (identity-provider answers), on xmlsec1 with its OpenSSL back end.
//
// Verification trusts nothing the document says about itself: the keys are
// only those the caller gives (a KeyInfo is never read), the signature must
// be a direct child of the element it signs and reference that element alone
// by its declared ID, and only the algorithms and transforms that signed
// identity answers need are accepted.  Whatever a refusal is, it raises
// ESecuriteXml whose message says why.
//
// Documents to verify are read with DepuisOctetsIntegral (white space kept,
// no DOCTYPE), then their ID attributes declared with DeclarerIdentifiants.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/InfoType.h"
#include "platform/xml/DomXml.h"

#include <memory>
#include <string>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(SecuriteXml, RS_IdentifiantDouble_S, u"Identifiant XML présent plusieurs fois : \"%s\"")
QL_RESSOURCE(SecuriteXml, RS_IdentifiantInvalide_S, u"Identifiant XML invalide : \"%s\"")
QL_RESSOURCE(SecuriteXml, RS_IdentifiantNonDeclare_S, u"Identifiant XML non déclaré : \"%s\"")
QL_RESSOURCE(SecuriteXml, RS_SignatureAbsente, u"L'élément n'est pas signé")
QL_RESSOURCE(SecuriteXml, RS_SignaturesMultiples, u"L'élément porte plusieurs signatures XML")
QL_RESSOURCE(SecuriteXml, RS_SignatureMalFormee_S, u"Signature XML mal formée : %s")
QL_RESSOURCE(SecuriteXml, RS_AlgorithmeRefuse_S, u"Algorithme refusé dans la signature XML : \"%s\"")
QL_RESSOURCE(SecuriteXml, RS_ReferenceRefusee_S,
             u"La signature XML ne désigne pas l'élément qui la porte : référence \"%s\"")
QL_RESSOURCE(SecuriteXml, RS_SignatureInvalide, u"La signature XML n'est vérifiée par aucun des certificats attendus")
QL_RESSOURCE(SecuriteXml, RS_AucunCertificat, u"Aucun certificat pour vérifier la signature XML")
QL_RESSOURCE(SecuriteXml, RS_CertificatIllisible, u"Certificat illisible pour la signature XML")
QL_RESSOURCE(SecuriteXml, RS_CleIllisible, u"Clé privée illisible pour la signature XML")
QL_RESSOURCE(SecuriteXml, RS_SignatureImpossible, u"Impossible de signer le document XML")
QL_RESSOURCE(SecuriteXml, RS_Base64Invalide, u"Valeur Base64 invalide dans le document XML")
QL_RESSOURCE(SecuriteXml, RS_ChiffrementRefuse_S, u"Algorithme de chiffrement XML refusé : \"%s\"")
QL_RESSOURCE(SecuriteXml, RS_ChiffreTropCourt, u"Données chiffrées XML trop courtes")
QL_RESSOURCE(SecuriteXml, RS_CleDonneesInvalide, u"Clé de données XML de taille incorrecte")
QL_RESSOURCE(SecuriteXml, RS_DechiffrementXmlImpossible, u"Le déchiffrement XML a échoué")

QL_EXCEPTION(ESecuriteXml, Exception)

// Public keys of the certificates a signature may come from, read once.
class TClesVerificationXml {
public:
  TClesVerificationXml() = default;
  // DER certificates; ESecuriteXml for one that cannot be read.
  explicit TClesVerificationXml(const std::vector<TBytes>& ACertificats);
  size_t Nombre() const;

private:
  struct TDonnees;
  std::shared_ptr<TDonnees> FDonnees;
  friend class TSecuriteXml;
};

struct TReglesSignatureXml {
  // RSA-SHA1 or ECDSA-SHA1 signatures and SHA-1 digests.
  bool AccepterSha1 = false;
};

class TSecuriteXml {
public:
  TSecuriteXml() = delete;

  // Declares as IDs the attributes of these names (without namespace) on
  // every element; ESecuriteXml when a value is not a plain name or occurs
  // twice (also against an xml:id).
  static void DeclarerIdentifiants(const TDocumentXml& ADocument, const std::vector<String>& ANomsAttributs);
  // The ds:Signature children of the element (none, one, or more).
  static TListeNoeudsXml Signatures(const TNoeudXml& AElement);
  // Verifies the one signature that is a direct child of AElement and covers
  // exactly AElement (by its attribute AAttributId) with one of the keys.
  static void VerifierSignature(const TNoeudXml& AElement, StringView AAttributId, const TClesVerificationXml& ACles,
                                const TReglesSignatureXml& ARegles);
  // Signs a ds:Signature template already in place (its Reference by ID
  // declared) with the private key (PEM) and puts the certificate (DER) in
  // its KeyInfo when it has one; empty methods keep the template's.
  static void Signer(const TNoeudXml& ASignature, const std::string& AClePem, const TBytes& ACertificat,
                     StringView AMethodeSignature = {}, StringView ACanonisation = {});

  // The plain bytes of an xenc:EncryptedData in AES-CBC or triple-DES-CBC
  // (its CipherValue, vector first) with the data key given; its KeyInfo is
  // not read.
  static TBytes DechiffrerDonnees(const TNoeudXml& AEncryptedData, const TBytes& ACle);
  // The namespace declarations in scope at the node, as they would be
  // written in a start tag (' xmlns:p="uri"…'): a decrypted element is read
  // where its EncryptedData stood.
  static std::string DeclarationsEnPortee(const TNoeudXml& ANoeud);
  // Base64 as XML carries it (line breaks and spaces allowed).
  static TBytes DecoderBase64(StringView ATexte);

  // The namespaces and algorithm URIs used by the readers.
  static inline const String NamespaceSignature = u"http://www.w3.org/2000/09/xmldsig#";
  static inline const String NamespaceChiffrement = u"http://www.w3.org/2001/04/xmlenc#";
};

} // namespace Quorlin
