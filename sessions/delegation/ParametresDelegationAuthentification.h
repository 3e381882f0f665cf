// How the rest of the system reads and changes the settings of the
// delegations of authentication (CAS, WS-Federation, EduConnect, SAML): the
// settings common to all of them and those of each configured delegation,
// the decorations attached to a delegation's settings at run time (a
// certificate, a forced entity id), the base of the authentication clients
// and the notice of a change.  The login subsystem implements the settings.
#pragma once

#include "application/DeclarationsServicesControleur.h"  // TypeClaim, TypeStatutContactServeur
#include "communication/Type_ModeDeLogin.h"
#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/InfoType.h"
#include "platform/xml/DomXml.h"
#include "security/Certificat.h"

#include <array>
#include <vector>

namespace Quorlin {

struct ICustomJournal;

QL_ENUMERATION(TypeDelegationAuthentification, daAucune, daCAS, daWsFed, daEduConnect, daSAML)
// The protocol's name as the console shows it; empty for daAucune.
String TypeDelegationAuthentificationEnChaine(TypeDelegationAuthentification ADelegation);
using TypeModesDeLogin = TEnsemble<TypeModeDeLogin>;
// Browser spaces 0 to 255.
using TypeOrdinauxEspaces = TEnsemble<uint8_t>;
// One public URL template per protocol, in the enumeration's order.
using TypeUrlsPubliquesModeles = std::array<String, 5>;
using TTableauCertificats = std::vector<TRef<ICertificat>>;

struct IParametresCommunDelegationAuthentification : IInterface {
  QL_INTERFACE(IParametresCommunDelegationAuthentification, IInterface, "{B4035756-3F48-4267-9DED-628A7E92AF36}")
  virtual TRef<ICertificat> GetCertificatTLS() = 0;
  virtual void SetCertificatTLS(ICertificat* ACertificat) = 0;
  virtual String GetEntityId() = 0;
  virtual void SetEntityId(const String& AEntityId) = 0;
  virtual TypeUrlsPubliquesModeles GetUrlPubliquesModeles() = 0;
  virtual void SetUrlPubliquesModeles(const TypeUrlsPubliquesModeles& AUrls) = 0;
  virtual bool GetGereEntityIdForce() = 0;
  virtual void SetGereEntityIdForce(bool AValeur) = 0;
  virtual void LireXML(const TNoeudXml& ANoeud) = 0;
  virtual void EcrireXML(TNoeudXml& ANoeudPere) = 0;
};

struct IParametresDelegationAuthentification : IInterface {
  QL_INTERFACE(IParametresDelegationAuthentification, IInterface, "{A3DA8182-3EED-49FD-9288-4548A3723F42}")
  virtual TGUID GetId() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual void SetProtocole(TypeDelegationAuthentification AProtocole) = 0;
  virtual String GetNom() = 0;
  virtual void SetNom(const String& ANom) = 0;
  // Empty when the entity id is not forced.
  virtual String GetEntityIdForce() = 0;
  // Stores AEntityId only when no id is stored yet, marks the id forced when
  // AEntityId is not empty, and returns that mark.
  virtual bool ForcerEntityId(const String& AEntityId) = 0;
  virtual TGUID GetIdSourceIdentifiant() = 0;
  virtual void SetIdSourceIdentifiant(const TGUID& AId) = 0;
  virtual bool GetActif() = 0;
  virtual void SetActif(bool AActif) = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual void SetEspaces(const TypeOrdinauxEspaces& AEspaces) = 0;
  virtual TypeModesDeLogin GetModes() = 0;
  virtual void SetModes(TypeModesDeLogin AModes) = 0;
  virtual bool GetAccesInvite() = 0;
  virtual void SetAccesInvite(bool AAccesInvite) = 0;
  // The parameters keep the GUIDs attached and write each decoration's
  // element with their own.
  virtual void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) = 0;
  virtual void EcrireXML(TNoeudXml& ANoeud, bool AComplet) = 0;
  // AVersion: the section's (2 or 3).  True when the settings must be
  // written again (a conversion happened).
  virtual bool LireXML(const TNoeudXml& ANoeud, int32_t AVersion) = 0;
  // "Protocole incorrect :" with both protocol names when they differ.
  virtual bool VerifierProtocole(IParametresDelegationAuthentification* AAutres) = 0;
  virtual bool EstDeMemeProtocole(IParametresDelegationAuthentification* AAutres) = 0;
  // Takes over the settings of parameters of the same protocol.
  virtual void AppliquerParametresCommuns(IParametresDelegationAuthentification* ASource) = 0;
  virtual bool EstVerifie() = 0;
  virtual void Initialiser(const TGUID& AId, const String& ANom, const TGUID& AIdSourceIdentifiant) = 0;
  virtual void Finaliser() = 0;
};

struct IParametresDelegationAuthentificationSaml : IParametresDelegationAuthentification {
  QL_INTERFACE(IParametresDelegationAuthentificationSaml, IParametresDelegationAuthentification,
               "{E41191BE-AC9F-4FDC-92BB-326E464729C6}")
  // Read from the provider's metadata.
  virtual TTableauCertificats GetCertificatsSignature() = 0;
  virtual TypeStatutContactServeur GetServeurSamlContacte() = 0;
  virtual String GetUrlLogin() = 0;
  virtual TypeTableauClaims GetClaims() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual void SetLoginDirect(bool AValeur) = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual void SetLoginDirectToutLeTemps(bool AValeur) = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual void SetLoginDirectPasDeReponse(bool AValeur) = 0;
  // The claim that identifies a user.
  virtual String GetIdentifiantUnique() = 0;
  virtual void SetIdentifiantUnique(const String& AClaim) = 0;
  virtual String GetUrlMetadataServeur() = 0;
  virtual void SetUrlMetadataServeur(const String& AUrl) = 0;
};

// Creates the settings object of one protocol (one registered per protocol).
struct IInstanciateurParametresDelegationAuthentification : IInterface {
  QL_INTERFACE(IInstanciateurParametresDelegationAuthentification, IInterface,
               "{3F0A9C61-5D2B-4E87-A4C3-9B6E1D7F2A58}")
  virtual TRef<IParametresDelegationAuthentification> CreerParametres(const TGUID& AIdParametres, const String& ANom,
                                                                      const TGUID& AIdSourceIdentifiant) = 0;
};

struct IDecorationParametresDelegationAuthentification : IInterface {
  QL_INTERFACE(IDecorationParametresDelegationAuthentification, IInterface, "{A8CBA4FB-C9D6-4C5F-90D7-E461039D6168}")
  virtual void EcrireXML(TNoeudXml& ANoeudPere) = 0;
  virtual void LireXML(const TNoeudXml& ANoeud) = 0;
};

struct IDecorationParametresAvecCertificat : IDecorationParametresDelegationAuthentification {
  QL_INTERFACE(IDecorationParametresAvecCertificat, IDecorationParametresDelegationAuthentification,
               "{15D20382-354C-4311-B26D-EAB00C914C3F}")
  virtual TRef<ICertificat> GetCertificat() = 0;
  virtual void SetCertificat(ICertificat* ACertificat) = 0;
  // The certificate's SHA-1 thumbprint; empty without a certificate.
  virtual TBytes GetEmpreinteCertificat() = 0;
};

struct IDecorationParametresAvecEntityId : IDecorationParametresDelegationAuthentification {
  QL_INTERFACE(IDecorationParametresAvecEntityId, IDecorationParametresDelegationAuthentification,
               "{B212889D-DB2A-4EDD-AD07-3D98FDBDD859}")
  virtual String GetEntityId() = 0;
  virtual void SetEntityId(const String& AEntityId) = 0;
};

// Its implementation stores the element "UrlDeService".
struct IDecorationParametresAvecUrlDeService : IDecorationParametresDelegationAuthentification {
  QL_INTERFACE(IDecorationParametresAvecUrlDeService, IDecorationParametresDelegationAuthentification,
               "{0EC6ABB1-AE45-4AC1-8534-7987916F9B6F}")
  virtual String GetUrlDeService() = 0;
  virtual void SetUrlDeService(const String& AUrl) = 0;
};

class TClientAuthentification;

// Creates an authentication client; registered with the delegation factory
// per protocol and client kind.
struct IInstanciateurClientAuthentification : IInterface {
  QL_INTERFACE(IInstanciateurClientAuthentification, IInterface, "{C9510DF8-C67C-4343-A043-9D0BC20204F8}")
  virtual TRef<TClientAuthentification> CreerClient(IParametresDelegationAuthentification* AParametres,
                                                    ICustomJournal* AJournal) = 0;
};

// Each login service of a delegation protocol listens to it.
struct INotifDelegationDAuthentification : IInterface {
  QL_INTERFACE(INotifDelegationDAuthentification, IInterface, "{893BB84B-09C4-4D82-950B-EBA7005F2D3A}")
  virtual void SurModificationCertificat() = 0;
  virtual void SurModificationParametres(IParametresDelegationAuthentification* AParametres) = 0;
};

// A decoration writes its element under the settings' node and reads it back.
class TDecorateurParametresDelegationAuthentification
    : public TImplemente<TObjetInterfacable, IDecorationParametresDelegationAuthentification> {
  QL_CLASSE(TDecorateurParametresDelegationAuthentification, TObjetInterfacable)
public:
  virtual void EcrireElementXML(TNoeudXml& ANoeudPere) = 0;
  virtual void LireElementXML(const TNoeudXml& ANoeud) = 0;
  virtual bool EstPresentDansXML(const TNoeudXml& ANoeud) = 0;

  void EcrireXML(TNoeudXml& ANoeudPere) override { EcrireElementXML(ANoeudPere); }
  void LireXML(const TNoeudXml& ANoeud) override { LireElementXML(ANoeud); }
};

// Its value lives in memory only: set by whoever attaches it, never stored.
class TDecorationParametresAvecCertificat
    : public TImplemente<TDecorateurParametresDelegationAuthentification, IDecorationParametresAvecCertificat> {
  QL_CLASSE(TDecorationParametresAvecCertificat, TDecorateurParametresDelegationAuthentification)
public:
  explicit TDecorationParametresAvecCertificat(ICertificat* ACertificat);

  void EcrireElementXML(TNoeudXml&) override {}
  void LireElementXML(const TNoeudXml&) override {}
  bool EstPresentDansXML(const TNoeudXml&) override { return false; }
  void EcrireXML(TNoeudXml& ANoeudPere) override { EcrireElementXML(ANoeudPere); }
  void LireXML(const TNoeudXml& ANoeud) override { LireElementXML(ANoeud); }

  TRef<ICertificat> GetCertificat() override;
  void SetCertificat(ICertificat* ACertificat) override;
  TBytes GetEmpreinteCertificat() override;

private:
  TRef<ICertificat> FCertificat;
};

// Its value lives in memory only.
class TDecorationParametresAvecEntityId
    : public TImplemente<TDecorateurParametresDelegationAuthentification, IDecorationParametresAvecEntityId> {
  QL_CLASSE(TDecorationParametresAvecEntityId, TDecorateurParametresDelegationAuthentification)
public:
  explicit TDecorationParametresAvecEntityId(const String& AEntityId) : FEntityId(AEntityId) {}

  void EcrireElementXML(TNoeudXml&) override {}
  void LireElementXML(const TNoeudXml&) override {}
  bool EstPresentDansXML(const TNoeudXml&) override { return false; }
  void EcrireXML(TNoeudXml& ANoeudPere) override { EcrireElementXML(ANoeudPere); }
  void LireXML(const TNoeudXml& ANoeud) override { LireElementXML(ANoeud); }

  String GetEntityId() override { return FEntityId; }
  void SetEntityId(const String& AEntityId) override { FEntityId = AEntityId; }

private:
  String FEntityId;
};

// Base of the authentication clients of the delegation protocols.
class TClientAuthentification : public TObjetInterfacable {
  QL_CLASSE(TClientAuthentification, TObjetInterfacable)
public:
  explicit TClientAuthentification(ICustomJournal* AJournal);
  ~TClientAuthentification() override;

protected:
  TRef<ICustomJournal> FJournal;
};

} // namespace Quorlin
