// Taking the assertion out of an identity provider's answer: a SAML 2.0
// protocol Response (TInterpreteurSamlProtocol) or a WS-Federation token
// response (TInterpreteurSecurityToken), in clear or as XML Encryption
// EncryptedData.  The data key is decrypted with the private key of a
// certificate of ours chosen by the issuer and serial number the key names;
// the data itself by xmlsec1.
//
// These readers verify nothing: LectureJetonSaml.h verifies the signatures
// and conditions around them.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "operations/journals/I_CustomJournal.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/xml/DomXml.h"
#include "security/Certificat.h"

#include <functional>

namespace Quorlin {

QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonFormatIncorrect, u"Format du token incorrect")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonCleIntrouvable, u"La clé chiffrée est absente")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonEmetteurIntrouvable, u"L'émetteur n'est pas présent")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonCertificatIntrouvable, u"Impossible de trouver le certificat")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonParametreManquant, u"Un paramètre obligatoire est absent")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonChiffrementCleInconnu,
             u"Le chiffrement utilisé pour le transport de la clé n'est pas connu")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonChiffrementInconnu,
             u"Le chiffrement utilisé pour le jeton n'est pas connu")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JetonNumeroSerieInvalide_S, u"Numéro de série invalide : \"%s\"")

// Journal lines.
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlFormatIncorrect, u"Le format du SAML n'est pas correct")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlCleIntrouvable, u"Impossible de trouver la clé de chiffrement")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlEmetteurIntrouvable, u"Impossible de trouver l'emetteur du certificat")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlCertificatIntrouvable,
             u"Impossible de trouver le certificat pour déchiffrer le jeton")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlParametreManquant_S, u"Impossible de lire le noeud obligatoire: %0:s")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlChiffrementCleInconnu_S,
             u"La méthode de chiffrement de la clé [%0:s] est inconnue.")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlChiffrementJetonInconnu_S,
             u"La méthode de chiffrement du jeton [%0:s] est inconnue.")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlDejaAnalyse, u"SAML déjà analysé")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlNonChiffree, u"Récupération de l'assertion non chiffrée")
QL_RESSOURCE(ImplInterpreteurSamlProtocol, RS_JnlDechiffree, u"Récupération de l'assertion déchiffrée")
QL_RESSOURCE(ImplInterpreteurSecurityToken, RS_JnlCertificatNil,
             u"FCertificatChiffrement est NIL. On retourne le certificat trouvé sur la machine")
QL_RESSOURCE(ImplInterpreteurSecurityToken, RS_JnlCertificatDifferent,
             u"Les informations de chiffrement ne correspondent pas à FCertificatChiffrement. On retourne le certificat "
             u"trouvé sur la machine")

constexpr char16_t KNamespaceWsTrust2005[] = u"http://schemas.xmlsoap.org/ws/2005/02/trust";
constexpr char16_t KNamespaceWsSecurite[] =
    u"http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";

// A decimal serial number ("-" allowed) as the bytes of a certificate's
// serial, least significant first; a negative one in two's complement with
// no sign byte added.
TBytes NumeroSerieXmlVersOctets(const String& ANumero);

// What both readers share: the decryption and the choice of the certificate.
class TInterpreteurJetonChiffre {
public:
  TInterpreteurJetonChiffre(ICertificat* ACertificatChiffrement, ICustomJournal* AJournal);
  virtual ~TInterpreteurJetonChiffre() = default;
  TInterpreteurJetonChiffre(const TInterpreteurJetonChiffre&) = delete;
  TInterpreteurJetonChiffre& operator=(const TInterpreteurJetonChiffre&) = delete;

  void SetDocument(const TDocumentXml& ADocument);
  // The assertion as a document of its own; raises on failure.
  TDocumentXml Saml();
  // Whether the last Saml came from an EncryptedData.
  bool Dechiffree() const { return FDechiffree; }

protected:
  // The element holding the token (Response, RequestedSecurityToken); nil
  // when the document has none.
  virtual TNoeudXml Conteneur() const = 0;
  virtual TNoeudXml AssertionEnClair(const TNoeudXml& AConteneur) const = 0;
  virtual TNoeudXml DonneesChiffrees(const TNoeudXml& AConteneur) const = 0;
  // The X509Data naming our certificate under the EncryptedKey's KeyInfo.
  virtual TNoeudXml DonneesX509(const TNoeudXml& AEncryptedKey) const = 0;
  // The certificate among the given one and the machine store's.
  virtual TRef<ICertificat> Choisir(const std::function<TRef<ICertificat>()>& AMagasin, bool ACorrespond) = 0;
  virtual String Declarations() const = 0;

  void Tracer(const String& ALigne);
  [[noreturn]] void Echouer(const String& ALigne, const String& AMessage);

  TRef<ICustomJournal> FJournal;
  TDocumentXml FDocument;
  TDocumentXml FSamlNode;
  TRef<ICertificat> FCertificatChiffrement;

private:
  TDocumentXml Dechiffrer(const TNoeudXml& AEncryptedData);
  TRef<ICertificat> Certificat(const TNoeudXml& AEncryptedKey);
  String Obligatoire(const TNoeudXml& ANoeud, const String& AChemin);
  bool FDechiffree = false;
};

// A SAML 2.0 protocol Response.
class TInterpreteurSamlProtocol : public TInterpreteurJetonChiffre {
public:
  using TInterpreteurJetonChiffre::TInterpreteurJetonChiffre;

protected:
  TNoeudXml Conteneur() const override;
  TNoeudXml AssertionEnClair(const TNoeudXml& AConteneur) const override;
  TNoeudXml DonneesChiffrees(const TNoeudXml& AConteneur) const override;
  TNoeudXml DonneesX509(const TNoeudXml& AEncryptedKey) const override;
  TRef<ICertificat> Choisir(const std::function<TRef<ICertificat>()>& AMagasin, bool ACorrespond) override;
  String Declarations() const override;
};

// A WS-Trust (February 2005) RequestSecurityTokenResponse.
class TInterpreteurSecurityToken : public TInterpreteurJetonChiffre {
public:
  using TInterpreteurJetonChiffre::TInterpreteurJetonChiffre;

protected:
  TNoeudXml Conteneur() const override;
  TNoeudXml AssertionEnClair(const TNoeudXml& AConteneur) const override;
  TNoeudXml DonneesChiffrees(const TNoeudXml& AConteneur) const override;
  TNoeudXml DonneesX509(const TNoeudXml& AEncryptedKey) const override;
  TRef<ICertificat> Choisir(const std::function<TRef<ICertificat>()>& AMagasin, bool ACorrespond) override;
  String Declarations() const override;
};

} // namespace Quorlin
