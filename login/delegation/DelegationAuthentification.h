// The live object of one configured delegation, built from its settings by
// the instantiator its protocol registered, with its own journal and the
// decorations that add a certificate for encrypted assertions or a keeper of
// TLS contexts.
#pragma once

#include "foundation/DictionnaireExtensions.h"
#include "login/delegation/ParametresDelegation.h"
#include "sessions/login/IdentificationUtilisateur.h"

#include <memory>

namespace Quorlin {

struct ICustomJournal;
struct IDossierSpecial;
class TGestionnaireContextesSecuriteTLS;

// The desktop client or the browser.
QL_ENUMERATION(TypeDelegationClient, dcLourd, dcLeger)

struct IDelegationAuthentification : IInterface {
  QL_INTERFACE(IDelegationAuthentification, IInterface, "{C8491CAD-9969-4F18-9D0D-D489FA65766D}")
  virtual TGUID GetId() = 0;
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual String GetNom() = 0;
  virtual TGUID GetIdSourceIdentifiant() = 0;
  virtual TRef<ICustomJournal> GetJournal() = 0;
  // Attached under the GUID when it supports IAvecConteneur; the first one
  // attached under a GUID stays.
  virtual void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) = 0;
  virtual TRef<IResultatIdentification> Identifier(const TypeVecteurIdentite& AVecteurIdentite,
                                                   IInformationsConnexionProduit* AInformations) = 0;
};

struct IDecorationDelegationAuthentification : IInterface {
  QL_INTERFACE(IDecorationDelegationAuthentification, IInterface, "{5BD8031B-89A2-4234-975D-8B67ACB69A0C}")
};

struct IDelegationAuthentificationAvecChiffrement : IDecorationDelegationAuthentification {
  QL_INTERFACE(IDelegationAuthentificationAvecChiffrement, IDecorationDelegationAuthentification,
               "{6FFE82EB-1CD5-44FF-B564-F00F53A4734B}")
  virtual void SetCertificat(ICertificat* ACertificat) = 0;
  virtual TRef<ICertificat> GetCertificat() = 0;
};

struct IDelegationAuthentificationAvecContexteSecurite : IDecorationDelegationAuthentification {
  QL_INTERFACE(IDelegationAuthentificationAvecContexteSecurite, IDecorationDelegationAuthentification,
               "{496E6F72-BD74-4704-9F81-DE434BD1AF2F}")
  // Created on first use; nil without a certificate.
  virtual TGestionnaireContextesSecuriteTLS* GetGestionnaireContextes() = 0;
};

struct IInstanciateurDelegationAuthentification : IInterface {
  QL_INTERFACE(IInstanciateurDelegationAuthentification, IInterface, "{691D0665-D94A-4D20-B2DA-7EAD5E4B6173}")
  virtual TRef<IDelegationAuthentification> Instancier(TypeDelegationClient ADelegationClient,
                                                       IParametresDelegationAuthentification* AParametres,
                                                       IParametresCommunDelegationAuthentification* AParametresCommuns) = 0;
};

class TDelegationAuthentification
    : public TImplemente<TObjetInterfacableExtensible, IDelegationAuthentification> {
  QL_CLASSE(TDelegationAuthentification, TObjetInterfacableExtensible)
public:
  // Copies the identifier, protocol, name and identifier source.
  explicit TDelegationAuthentification(IParametresDelegationAuthentification* AParametres);

  TGUID GetId() override { return FId; }
  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  String GetNom() override { return FNom; }
  TGUID GetIdSourceIdentifiant() override { return FIdSourceIdentifiant; }
  void AjouterDecoration(const TGUID& AGuid, IInterface* ADecoration) override;

private:
  TGUID FId;
  TypeDelegationAuthentification FProtocole;
  String FNom;
  TGUID FIdSourceIdentifiant;
};

class TDecorateurDelegationAuthentification
    : public TImplemente<TObjetInterfacable, IDecorationDelegationAuthentification> {
  QL_CLASSE(TDecorateurDelegationAuthentification, TObjetInterfacable)
public:
  // Uncounted: the delegation owns its decorations and outlives them.
  explicit TDecorateurDelegationAuthentification(TDelegationAuthentification* ADelegation)
      : FDelegation(ADelegation) {}

protected:
  TDelegationAuthentification* FDelegation;
};

class TDecorateurAvecChiffrement
    : public TImplemente<TDecorateurDelegationAuthentification, IDelegationAuthentificationAvecChiffrement> {
  QL_CLASSE(TDecorateurAvecChiffrement, TDecorateurDelegationAuthentification)
public:
  TDecorateurAvecChiffrement(TDelegationAuthentification* ADelegation, ICertificat* ACertificat)
      : TImplemente(ADelegation), FCertificat(ACertificat) {}
  void SetCertificat(ICertificat* ACertificat) override { FCertificat = ACertificat; }
  TRef<ICertificat> GetCertificat() override { return FCertificat; }

private:
  TRef<ICertificat> FCertificat;
};

class TDecorateurAvecContexteSecurite
    : public TImplemente<TDecorateurDelegationAuthentification, IDelegationAuthentificationAvecContexteSecurite> {
  QL_CLASSE(TDecorateurAvecContexteSecurite, TDecorateurDelegationAuthentification)
public:
  TDecorateurAvecContexteSecurite(TDelegationAuthentification* ADelegation, ICertificat* ACertificat);
  ~TDecorateurAvecContexteSecurite() override;
  TGestionnaireContextesSecuriteTLS* GetGestionnaireContextes() override;

private:
  std::unique_ptr<TGestionnaireContextesSecuriteTLS> FGestionnaireContextes;
  TRef<ICertificat> FCertificat;
};

// Builds a protocol's delegation objects: the object itself, its journal
// ("Journaux/SSO/{Id}/" under the data folder, one file a day, 50 MiB kept)
// and the certificate decoration when the settings carry a certificate.
class TInstanciateurDelegation : public TImplemente<TObjetInterfacable, IInstanciateurDelegationAuthentification> {
  QL_CLASSE(TInstanciateurDelegation, TObjetInterfacable)
public:
  explicit TInstanciateurDelegation(IDossierSpecial* ADossierSpecial);

  TRef<IDelegationAuthentification> Instancier(TypeDelegationClient ADelegationClient,
                                               IParametresDelegationAuthentification* AParametres,
                                               IParametresCommunDelegationAuthentification* AParametresCommuns) override;
  virtual TRef<ICustomJournal> CreerJournal(IParametresDelegationAuthentification* AParametres);
  // The folder of a delegation's journal, with its trailing separator.
  String DossierJournal(IParametresDelegationAuthentification* AParametres);

protected:
  virtual TDelegationAuthentification* CreerDelegation(TypeDelegationClient ADelegationClient,
                                                       IParametresDelegationAuthentification* AParametres,
                                                       IParametresCommunDelegationAuthentification* AParametresCommuns) = 0;
  virtual void Decorer(TDelegationAuthentification* ADelegation, IParametresDelegationAuthentification* AParametres);

  TRef<IDossierSpecial> FDossierSpecial;
};

} // namespace Quorlin
