// The controller's settings of the delegations of authentication: the
// settings all delegations share (certificate, entity id, public URL
// templates), the base of each delegation's settings with its XML form in the
// settings file and its form inside remote calls, and the service URL
// decoration.  The per-protocol classes derive from the base here.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "serialisation/MetaInfo.h"
#include "serialisation/ObjetSerialisable.h"
#include "sessions/delegation/ParametresDelegationAuthentification.h"

#include <functional>
#include <vector>

namespace Quorlin {

// Raises, naming the field and its bound, when ANom is longer than the user
// base's names may be.
void VerifierNomDelegation(const String& ANom);

struct IGenreEspaceAdaptateur;
struct IFormatter;

QL_RESSOURCE(ParametresDelegation, RS_ProtocoleIncorrect_SS, u"Protocole incorrect :%s <> %s")

// Bulk assignment of modes and spaces per protocol.
struct TypeAffectationsProtocole {
  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daAucune;
  TypeModesDeLogin ModesDeLogin;
  TypeOrdinauxEspaces Espaces;
};
QL_CHAMPS(TypeAffectationsProtocole, Protocole, ModesDeLogin, Espaces)

// Translates a space number to its name and back (a browser-side service;
// the controller has none).
struct IGenreEspaceAdaptateur : IInterface {
  QL_INTERFACE(IGenreEspaceAdaptateur, IInterface, "{5D0F2B64-8E3A-4C71-9B26-1F7A4C8E3D95}")
  virtual String NomEspace(uint8_t AEspace) = 0;
  // Raises for an unknown name.
  virtual uint8_t NumeroEspace(const String& ANom) = 0;
};

// Looks a certificate up by thumbprint in the machine's "MY" store; a test
// may put its own in place.  Nil when none carries it.
using TypeRechercheCertificat = std::function<TRef<ICertificat>(const TBytes& AEmpreinte)>;
TRef<ICertificat> CertificatDuMagasinMachine(const TBytes& AEmpreinte);
void DefinirRechercheCertificatDelegation(TypeRechercheCertificat ARecherche);

// The SHA-1 thumbprint, empty without a certificate.
TBytes EmpreinteSHA1Certificat(ICertificat* ACertificat);

// The URL with its scheme and host in lower case; the path and query keep
// their case.
String UrlAvecSchemaEtHoteEnMinuscules(StringView AUrl);

// "{XXXXXXXX-…}" in upper case.
String GuidEnTexteRegistre(const TGUID& AGuid);
// The GUID whose 16 bytes are the MD5 digest of the name's UTF-8 bytes.
TGUID GuidMD5DuNom(const String& ANom);

class TParametresCommunDelegationAuthentification
    : public TImplemente<TObjetSerialisable, IParametresCommunDelegationAuthentification> {
  QL_OBJET_SERIALISABLE(TParametresCommunDelegationAuthentification, TObjetSerialisable)
public:
  TParametresCommunDelegationAuthentification() : TImplemente(true) {}

  TRef<ICertificat> GetCertificatTLS() override { return FCertificatTLS; }
  void SetCertificatTLS(ICertificat* ACertificat) override { FCertificatTLS = ACertificat; }
  String GetEntityId() override { return FEntityId; }
  void SetEntityId(const String& AEntityId) override { FEntityId = AEntityId; }
  TypeUrlsPubliquesModeles GetUrlPubliquesModeles() override { return FUrlsPubliquesModeles; }
  void SetUrlPubliquesModeles(const TypeUrlsPubliquesModeles& AUrls) override { FUrlsPubliquesModeles = AUrls; }
  bool GetGereEntityIdForce() override { return FGereEntityIdForce; }
  void SetGereEntityIdForce(bool AValeur) override { FGereEntityIdForce = AValeur; }
  void LireXML(const TNoeudXml& ANoeud) override;
  void EcrireXML(TNoeudXml& ANoeudPere) override;

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  TRef<ICertificat> FCertificatTLS;
  String FEntityId;
  bool FGereEntityIdForce = false;
  TypeUrlsPubliquesModeles FUrlsPubliquesModeles;
};

// One delegation's settings.  Decorations are attached as extensions under
// their interface GUID and write and read their own elements.
class TParametresDelegationAuthentification
    : public TImplemente<TObjetInterfacableExtensible, IFSTout, IAvecMetaInfoClasse,
                         IParametresDelegationAuthentification> {
  QL_CLASSE(TParametresDelegationAuthentification, TObjetInterfacableExtensible)
public:
  explicit TParametresDelegationAuthentification(IGenreEspaceAdaptateur* AAdaptateurEspaces);
  ~TParametresDelegationAuthentification() override;

  // IAvecMetaInfoClasse: the entry of the object's class, with the class's
  // instantiators attached on first use.
  TRef<IMetaInfoClasse> GetMetaInfoClasse() override;
  // Attaches the instantiators of the class (none for the base).
  virtual void DeclarerMetaInfo(IMetaInfoClasse* AMetaInfo);

  // IFSTout: the form inside remote calls.
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  TGUID GetId() override { return FId; }
  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  void SetProtocole(TypeDelegationAuthentification AProtocole) override { FProtocole = AProtocole; }
  String GetNom() override { return FNom; }
  // A name over the bound of the user base's names is refused, naming the
  // field; nothing changes then.
  void SetNom(const String& ANom) override;
  String GetEntityIdForce() override { return FEntityIdForceActif ? FEntityIdForce : String(); }
  bool ForcerEntityId(const String& AEntityId) override;
  TGUID GetIdSourceIdentifiant() override { return FIdSourceIdentifiant; }
  void SetIdSourceIdentifiant(const TGUID& AId) override { FIdSourceIdentifiant = AId; }
  bool GetActif() override { return FActif; }
  void SetActif(bool AActif) override { FActif = AActif; }
  TypeOrdinauxEspaces GetEspaces() override { return FEspaces; }
  void SetEspaces(const TypeOrdinauxEspaces& AEspaces) override { FEspaces = AEspaces; }
  TypeModesDeLogin GetModes() override { return FModesDeLogin; }
  void SetModes(TypeModesDeLogin AModes) override { FModesDeLogin = AModes; }
  bool GetAccesInvite() override { return false; }
  void SetAccesInvite(bool) override {}
  void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) override;
  void EcrireXML(TNoeudXml& ANoeud, bool AComplet) override;
  // A GUID attribute or element that does not parse raises EConvertError.
  bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) override;
  // Raises "Protocole incorrect :" when the protocols differ.
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutres) override;
  bool EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) override;
  // The base takes over only the forced entity id.
  void AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) override;
  // Whether the user goes straight to the provider's login page.
  bool EstVerifie() override { return false; }
  void Initialiser(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant) override;
  void Finaliser() override {}

  const std::vector<TGUID>& Decorations() const { return FDecorations; }
  IGenreEspaceAdaptateur* AdaptateurEspaces() const { return FAdaptateurEspaces.Get(); }

private:
  TRef<IGenreEspaceAdaptateur> FAdaptateurEspaces;
  String FEntityIdForce;
  bool FEntityIdForceActif = false;
  TGUID FId{};
  TypeDelegationAuthentification FProtocole = TypeDelegationAuthentification::daAucune;
  String FNom;
  TGUID FIdSourceIdentifiant{};
  bool FActif = false;
  std::vector<TGUID> FDecorations;
  // Uncounted: the extension list keeps them alive as long as this object.
  std::vector<IDecorationParametresDelegationAuthentification*> FObjetsDecorations;
  TypeOrdinauxEspaces FEspaces;
  TypeModesDeLogin FModesDeLogin;
};

// Base of a protocol's settings class implementing its own interface, which
// extends IParametresDelegationAuthentification: the operations of the base
// answer for that interface too.
template <class I> class TParametresDelegationSur : public TImplemente<TParametresDelegationAuthentification, I> {
  using B = TParametresDelegationAuthentification;

public:
  using TImplemente<TParametresDelegationAuthentification, I>::TImplemente;
  TGUID GetId() override { return B::GetId(); }
  TypeDelegationAuthentification GetProtocole() override { return B::GetProtocole(); }
  void SetProtocole(TypeDelegationAuthentification AProtocole) override { B::SetProtocole(AProtocole); }
  String GetNom() override { return B::GetNom(); }
  void SetNom(const String& ANom) override { B::SetNom(ANom); }
  String GetEntityIdForce() override { return B::GetEntityIdForce(); }
  bool ForcerEntityId(const String& AEntityId) override { return B::ForcerEntityId(AEntityId); }
  TGUID GetIdSourceIdentifiant() override { return B::GetIdSourceIdentifiant(); }
  void SetIdSourceIdentifiant(const TGUID& AId) override { B::SetIdSourceIdentifiant(AId); }
  bool GetActif() override { return B::GetActif(); }
  void SetActif(bool AActif) override { B::SetActif(AActif); }
  TypeOrdinauxEspaces GetEspaces() override { return B::GetEspaces(); }
  void SetEspaces(const TypeOrdinauxEspaces& AEspaces) override { B::SetEspaces(AEspaces); }
  TypeModesDeLogin GetModes() override { return B::GetModes(); }
  void SetModes(TypeModesDeLogin AModes) override { B::SetModes(AModes); }
  bool GetAccesInvite() override { return B::GetAccesInvite(); }
  void SetAccesInvite(bool AValeur) override { B::SetAccesInvite(AValeur); }
  void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) override {
    B::AjouterDecoration(AGuid, ADecoration);
  }
  void EcrireXML(TNoeudXml& ANoeud, bool AComplet) override { B::EcrireXML(ANoeud, AComplet); }
  bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) override { return B::LireXML(ANoeud, AVersion); }
  bool VerifierProtocole(IParametresDelegationAuthentification* AAutres) override {
    return B::VerifierProtocole(AAutres);
  }
  bool EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) override {
    return B::EstDeMemeProtocole(AAutres);
  }
  void AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) override {
    B::AppliquerParametresCommuns(ASource);
  }
  bool EstVerifie() override { return B::EstVerifie(); }
  void Initialiser(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant) override {
    B::Initialiser(AId, ANom, AIdSourceIdentifiant);
  }
  void Finaliser() override { B::Finaliser(); }
};

// The controller's own address the provider sends the user back to.
class TDecorationParametresAvecUrlDeService
    : public TImplemente<TDecorateurParametresDelegationAuthentification, IDecorationParametresAvecUrlDeService> {
  QL_CLASSE(TDecorationParametresAvecUrlDeService, TDecorateurParametresDelegationAuthentification)
public:
  TDecorationParametresAvecUrlDeService() = default;

  void EcrireElementXML(TNoeudXml& ANoeudPere) override;
  void LireElementXML(const TNoeudXml& ANoeud) override;
  bool EstPresentDansXML(const TNoeudXml& ANoeud) override { return PresentDans(ANoeud); }
  void EcrireXML(TNoeudXml& ANoeudPere) override { EcrireElementXML(ANoeudPere); }
  void LireXML(const TNoeudXml& ANoeud) override { LireElementXML(ANoeud); }
  static bool PresentDans(const TNoeudXml& ANoeud);

  String GetUrlDeService() override { return FUrlDeService; }
  // Scheme and host are stored in lower case, never the path.
  void SetUrlDeService(const String& AUrl) override { FUrlDeService = UrlAvecSchemaEtHoteEnMinuscules(AUrl); }

private:
  String FUrlDeService;
};

// Instantiator of a parameters class for the meta-information registry: a
// blank object (no identifiers, no name, no adaptor).
class TInstanciateurMetaParametresDelegation : public TCustomInstanciateur {
  QL_CLASSE(TInstanciateurMetaParametresDelegation, TCustomInstanciateur)
public:
  using TCreer = TParametresDelegationAuthentification* (*)();
  TInstanciateurMetaParametresDelegation(const TClasse* AClasse, TCreer ACreer)
      : TCustomInstanciateur(AClasse), FCreer(ACreer) {}
  TObjet* CreerObjet() override { return FCreer(); }

private:
  TCreer FCreer;
};

} // namespace Quorlin
