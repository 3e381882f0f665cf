// The service through which an administration console connected to the
// controller reads and changes the delegation of authentication: the common
// certificate, the CAS, WS-Federation and SAML settings sets, their
// activation, login modes and spaces, their removal, and the controller's
// federation metadata.  One per administration link; every operation asks
// the calling session for the right to manage the server, and everything
// goes through the delegation manager.
#pragma once

#include "login/administration/DelegationsAS.h"
#include "sessions/session/ServiceInvocableAvecSession.h"

#include <functional>

namespace Quorlin {

using TArrayAffectationProtocole = std::vector<TypeAffectationsProtocole>;

// Identifier sources given to new settings sets, per protocol.
inline constexpr TGUID KIdSourceIdentifiantCas = TGUID::De("{1EA5E584-FD10-4C2E-970C-769F88922141}");
inline constexpr TGUID KIdSourceIdentifiantWsFed = TGUID::De("{BFF141AD-E178-4144-A321-F3EA162CEF4C}");
inline constexpr TGUID KIdSourceIdentifiantSaml = TGUID::De("{8F0CA423-039E-4522-8C2F-C308EC88EB47}");

struct IServiceASGestionDelegationsAuthentifications : IInterface {
  QL_INTERFACE(IServiceASGestionDelegationsAuthentifications, IInterface, "{05EECDF0-2C02-4F37-8679-E54776E8E939}")
  virtual void GetInfos(TBytes& AEmpreinteCertificat, bool& AGereEntityIdForce,
                        TArrayDelegationAuthentification& ADelegationsAuthentification) = 0;
  virtual TGUID CreerParametresCas(const String& ANom, const String& AUrlDeService,
                                   const TypeParamAuthCas& AParamAuthCas) = 0;
  virtual void ModifierParametresCas(const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService,
                                     const TypeParamAuthCas& AParamAuthCas) = 0;
  virtual TGUID CreerParametresWsFed(const String& ANom, const String& AUrlDeService,
                                     const TypeParamAuthWsFed& AParamAuthWsFed) = 0;
  virtual void ModifierParametresWsFed(const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService,
                                       const TypeParamAuthWsFed& AParamAuthWsFed, bool AEstEntityIdForce) = 0;
  virtual TGUID CreerParametresSaml(const String& ANom, const String& AUrlDeService, const String& AUrlMetadataServeur,
                                    const String& AIdentifiantUnique, bool ALoginDirect, bool ADirectToutLeTemps,
                                    bool ADirectPasDeReponse) = 0;
  virtual void ModifierParametresSaml(const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService,
                                      const String& AUrlMetadataServeur, const String& AIdentifiantUnique,
                                      bool ALoginDirect, bool ADirectToutLeTemps, bool ADirectPasDeReponse) = 0;
  virtual void AffecterEmpreinteCertificat(const TBytes& AEmpreinteSha1) = 0;
  virtual void AffecterActif(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, bool AActif) = 0;
  virtual void AffecterModesDeLoginOuEspaces(const TArrayAffectationProtocole& AAffectations) = 0;
  virtual void SupprimerConfiguration(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) = 0;
  virtual String GetFederationMetadata() = 0;
};

class TServiceASGestionDelegationsAuthentifications
    : public TImplemente<TServiceInvocableAvecSession, IServiceASGestionDelegationsAuthentifications> {
  QL_CLASSE(TServiceASGestionDelegationsAuthentifications, TServiceInvocableAvecSession)
public:
  using TRechercheCertificat = std::function<TRef<ICertificat>(const TBytes&)>;

  // ACertificatParEmpreinte: the lookup of a certificate in the machine's
  // stores by its SHA-1 thumbprint (nil: the stores themselves).
  TServiceASGestionDelegationsAuthentifications(TListeProxiesServicesInvocables* AListeProxies,
                                                IAccesseurLectureSessionCourante* AAccesseurSessionCourante,
                                                IGestionDelegationDAuthentification* AGestionDelegation,
                                                TRechercheCertificat ACertificatParEmpreinte = nullptr);

  void GetInfos(TBytes& AEmpreinteCertificat, bool& AGereEntityIdForce,
                TArrayDelegationAuthentification& ADelegationsAuthentification) override;
  // The CAS server's and validation addresses are https or empty.
  TGUID CreerParametresCas(const String& ANom, const String& AUrlDeService,
                           const TypeParamAuthCas& AParamAuthCas) override;
  // An unknown set: nothing happens.
  void ModifierParametresCas(const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService,
                             const TypeParamAuthCas& AParamAuthCas) override;
  TGUID CreerParametresWsFed(const String& ANom, const String& AUrlDeService,
                             const TypeParamAuthWsFed& AParamAuthWsFed) override;
  // AEstEntityIdForce: a forced entity identifier is drawn when the set has
  // none, an existing one is kept; false deactivates it.
  void ModifierParametresWsFed(const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService,
                               const TypeParamAuthWsFed& AParamAuthWsFed, bool AEstEntityIdForce) override;
  TGUID CreerParametresSaml(const String& ANom, const String& AUrlDeService, const String& AUrlMetadataServeur,
                            const String& AIdentifiantUnique, bool ALoginDirect, bool ADirectToutLeTemps,
                            bool ADirectPasDeReponse) override;
  void ModifierParametresSaml(const TGUID& AIdParametres, const String& ANom, const String& AUrlDeService,
                              const String& AUrlMetadataServeur, const String& AIdentifiantUnique, bool ALoginDirect,
                              bool ADirectToutLeTemps, bool ADirectPasDeReponse) override;
  // An empty thumbprint removes the certificate; one the stores do not know
  // is refused ("Certificat manquant") rather than taken as a removal.
  void AffecterEmpreinteCertificat(const TBytes& AEmpreinteSha1) override;
  void AffecterActif(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, bool AActif) override;
  void AffecterModesDeLoginOuEspaces(const TArrayAffectationProtocole& AAffectations) override;
  void SupprimerConfiguration(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres) override;
  // The metadata document with the common entity identifier.
  String GetFederationMetadata() override;

protected:
  void DeclarerProxies() override;

private:
  // The manager, once the caller is known to manage the server.
  IGestionDelegationDAuthentification* Gestion();
  TGUID Creer(TypeDelegationAuthentification AProtocole, const String& ANom, const TGUID& AIdSource,
              const String& AUrlDeService,
              const std::function<void(IParametresDelegationAuthentification*)>& ARemplir);
  void Modifier(TypeDelegationAuthentification AProtocole, const TGUID& AIdParametres, const String& ANom,
                const String& AUrlDeService, const std::function<void(IParametresDelegationAuthentification*)>& ARemplir);

  TRef<IGestionDelegationDAuthentification> FGestionDelegation;
  TRechercheCertificat FCertificatParEmpreinte;
};

} // namespace Quorlin

namespace Quorlin {
QL_SERVICE_INVOCABLE(IServiceASGestionDelegationsAuthentifications,
  (GetInfos, QL_OUT(AEmpreinteCertificat), QL_OUT(AGereEntityIdForce), QL_OUT(ADelegationsAuthentification)),
  (CreerParametresCas, ANom, AUrlDeService, AParamAuthCas),
  (ModifierParametresCas, AIdParametres, ANom, AUrlDeService, AParamAuthCas),
  (CreerParametresWsFed, ANom, AUrlDeService, AParamAuthWsFed),
  (ModifierParametresWsFed, AIdParametres, ANom, AUrlDeService, AParamAuthWsFed, AEstEntityIdForce),
  (CreerParametresSaml, ANom, AUrlDeService, AUrlMetadataServeur, AIdentifiantUnique, ALoginDirect, ADirectToutLeTemps,
   ADirectPasDeReponse),
  (ModifierParametresSaml, AIdParametres, ANom, AUrlDeService, AUrlMetadataServeur, AIdentifiantUnique, ALoginDirect,
   ADirectToutLeTemps, ADirectPasDeReponse),
  (AffecterEmpreinteCertificat, AEmpreinteSha1),
  (AffecterActif, AProtocole, AIdParametres, AActif),
  (AffecterModesDeLoginOuEspaces, AAffectations),
  (SupprimerConfiguration, AProtocole, AIdParametres),
  (GetFederationMetadata))
} // namespace Quorlin
