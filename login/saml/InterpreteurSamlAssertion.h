// Readers of a SAML assertion (1.1 or 2.0) into an authentication result:
// the status, the subject's name identifier and every attribute with all its
// values.  They read beneath the assertion element only, never anywhere in
// the document, and take a value as its element's whole text: a value that
// holds a comment, an instruction or an element is refused, since a comment
// splits a signed value without changing its signature.
//
// The readers check no signature and no condition: the token readers
// (LectureJetonSaml.h) do that first.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Exception.h"
#include "platform/xml/DomXml.h"
#include "sessions/login/ResultatAuthentification.h"

#include <memory>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(FabriqueInterpreteurSamlAssertion, RS_VersionSamlInconnue, u"L'assertion SAML est dans une version inconnue")
QL_RESSOURCE(InterpreteurSamlAssertion, RS_MessageRefus_S, u"Le serveur CAS a rejeté le ticket CAS pour le motif : %s")
QL_RESSOURCE(InterpreteurSamlAssertion, RS_CodeRefus_S, u"Le serveur CAS a rejeté le ticket CAS avec le code \"%s\".")
QL_RESSOURCE(InterpreteurSamlAssertion, RS_EchecAuthentificationWsFed, u"Échec de l'authentification avec Ws-Federation.")
QL_RESSOURCE(InterpreteurSamlAssertion, RS_TraceEchec,
             u"Échec de l'authentification avec CAS. Réponse du serveur :\r\n")
QL_RESSOURCE(InterpreteurSamlAssertion, RS_ValeurNonTexte_S,
             u"La valeur SAML %s contient autre chose que du texte (commentaire, instruction ou élément)")
QL_RESSOURCE(InterpreteurSamlAssertion, RS_AssertionIntrouvable, u"Le document SAML ne contient pas une seule assertion")

QL_EXCEPTION(ELectureSaml, Exception)

constexpr char16_t KNamespaceSaml1Assertion[] = u"urn:oasis:names:tc:SAML:1.0:assertion";
constexpr char16_t KNamespaceSaml1Protocole[] = u"urn:oasis:names:tc:SAML:1.0:protocol";
constexpr char16_t KNamespaceSaml2Assertion[] = u"urn:oasis:names:tc:SAML:2.0:assertion";
constexpr char16_t KNamespaceSaml2Protocole[] = u"urn:oasis:names:tc:SAML:2.0:protocol";
constexpr char16_t KStatutSaml2Succes[] = u"urn:oasis:names:tc:SAML:2.0:status:Success";

struct IInterpreteurSamlAssertion : IInterface {
  QL_INTERFACE(IInterpreteurSamlAssertion, IInterface, "{3CE44103-DEF0-4B8D-97E4-FC68C21C906D}")
  // First value of the attribute; "" when absent.
  virtual String ValeurAttribut(const String& ANom) = 0;
  // Every value of the attribute, in document order.
  virtual std::vector<String> ValeursAttribut(const String& ANom) = 0;
  // A new result each call: the status's failure, or the identity vector.
  virtual std::unique_ptr<TResultatAuthentification> ResultatAuthentification() = 0;
};

// What the two versions share: finding the Response and the assertion, the
// status check and the building of the identity vector.
class TInterpreteurSamlAssertionBase : public TImplemente<TObjetInterfacable, IInterpreteurSamlAssertion> {
  QL_CLASSE(TInterpreteurSamlAssertionBase, TObjetInterfacable)
public:
  String ValeurAttribut(const String& ANom) override;
  std::vector<String> ValeursAttribut(const String& ANom) override;
  std::unique_ptr<TResultatAuthentification> ResultatAuthentification() override;

  // The status's failure, or nullptr when the status is success or absent.
  std::unique_ptr<TResultatAuthentification> VerifierStatut();
  // The assertion element read (nil when the document holds none).
  TNoeudXml Assertion() const;

protected:
  TInterpreteurSamlAssertionBase(TDocumentXml ADocument, const char16_t* ANsAssertion, const char16_t* ANsProtocole);
  // Key of the identity vector for an Attribute element.
  virtual String CleAttribut(const TNoeudXml& AAttribut) const = 0;
  // Whether the Attribute element is the one the caller names.
  virtual bool AttributDesigne(const TNoeudXml& AAttribut, const String& ANom) const = 0;
  // The subject's name identifier element, nil when none.
  virtual TNoeudXml NomSujet() const = 0;
  // Whether a StatusCode value means success.
  virtual bool EstSucces(const TNoeudXml& AStatusCode, const String& AValeur) const = 0;

  TNoeudXml Reponse() const;
  std::vector<TNoeudXml> Attributs() const;

  TDocumentXml FDocument;
  const char16_t* FNsAssertion;
  const char16_t* FNsProtocole;
};

class TInterpreteurSaml1Assertion : public TInterpreteurSamlAssertionBase {
  QL_CLASSE(TInterpreteurSaml1Assertion, TInterpreteurSamlAssertionBase)
public:
  explicit TInterpreteurSaml1Assertion(TDocumentXml ADocument);

protected:
  String CleAttribut(const TNoeudXml& AAttribut) const override;
  bool AttributDesigne(const TNoeudXml& AAttribut, const String& ANom) const override;
  TNoeudXml NomSujet() const override;
  bool EstSucces(const TNoeudXml& AStatusCode, const String& AValeur) const override;
};

class TInterpreteurSaml2Assertion : public TInterpreteurSamlAssertionBase {
  QL_CLASSE(TInterpreteurSaml2Assertion, TInterpreteurSamlAssertionBase)
public:
  explicit TInterpreteurSaml2Assertion(TDocumentXml ADocument);

protected:
  String CleAttribut(const TNoeudXml& AAttribut) const override;
  bool AttributDesigne(const TNoeudXml& AAttribut, const String& ANom) const override;
  TNoeudXml NomSujet() const override;
  bool EstSucces(const TNoeudXml& AStatusCode, const String& AValeur) const override;
};

class TFabriqueInterpreteurSamlAssertion : public TClasseNonInstanciable {
public:
  // By the namespace of the document element, compared exactly.
  static TRef<IInterpreteurSamlAssertion> GetInterpreteur(const TDocumentXml& ASamlAssertion);
};

class TSamlAssertion : public TClasseNonInstanciable {
public:
  static std::unique_ptr<TResultatAuthentification> Verifier(const TDocumentXml& AAssertionSaml);
};

// Helpers shared with the token readers.
class TOutilsSaml : public TClasseNonInstanciable {
public:
  // The element's text, refusing anything but text and CDATA inside.
  static String TexteEntier(const TNoeudXml& AElement);
  // Element children of that namespace and local name, in order.
  static std::vector<TNoeudXml> Fils(const TNoeudXml& AParent, StringView ANamespace, StringView ANom);
  static TNoeudXml PremierFils(const TNoeudXml& AParent, StringView ANamespace, StringView ANom);
};

} // namespace Quorlin
