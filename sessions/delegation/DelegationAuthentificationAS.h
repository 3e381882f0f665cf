// What the administration console is shown of the delegations of
// authentication: per protocol its capabilities and a summary of each
// configured settings set.  Built on the controller from the settings
// objects, they travel to the console through the remote-call formatter and
// are rebuilt there from the same stream: the field order is the wire form.
#pragma once

#include "serialisation/ObjetSerialisable.h"
#include "sessions/delegation/ParametresDelegationAuthentification.h"

#include <vector>

namespace Quorlin {

struct IParametresASDelegation : IInterface {
  QL_INTERFACE(IParametresASDelegation, IInterface, "{FE24367E-94DD-4844-B8D3-A137EA644709}")
  virtual TGUID GetId() = 0;
  virtual String GetNom() = 0;
  virtual bool GetActif() = 0;
  virtual TypeModesDeLogin GetModes() = 0;
  virtual TypeOrdinauxEspaces GetEspaces() = 0;
  virtual bool GetEntityIdForceActif() = 0;
};
using TTableauParametresASDelegation = std::vector<TRef<IParametresASDelegation>>;

struct IParametresASDelegationSaml : IParametresASDelegation {
  QL_INTERFACE(IParametresASDelegationSaml, IParametresASDelegation, "{6E1B9D3C-0A47-4F25-8D6B-3C92E5A7F104}")
  virtual String GetUrlDeService() = 0;
  virtual TypeStatutContactServeur GetServeurSamlContacte() = 0;
  virtual bool GetPremierIndicateur() = 0;
  virtual bool GetLoginDirect() = 0;
  virtual bool GetLoginDirectToutLeTemps() = 0;
  virtual bool GetLoginDirectPasDeReponse() = 0;
  virtual String GetIdentifiantUnique() = 0;
  virtual String GetUrlMetadataServeur() = 0;
  virtual String GetUrlLogin() = 0;
  virtual TypeTableauClaims GetClaims() = 0;
};

struct IDelegationAuthentificationAS : IInterface {
  QL_INTERFACE(IDelegationAuthentificationAS, IInterface, "{1938E4ED-FF68-46DC-A65E-29ED15EFBCF8}")
  virtual TypeDelegationAuthentification GetProtocole() = 0;
  virtual TypeModesDeLogin GetModesDeLoginSupportes() = 0;
  virtual TypeOrdinauxEspaces GetEspacesSupportes() = 0;
  virtual bool GetAvecUrlPubliqueModele() = 0;
  virtual TTableauParametresASDelegation GetParametres() = 0;
  virtual bool GetOptionProtocole() = 0;
};

struct IDelegationSamlAS : IDelegationAuthentificationAS {
  QL_INTERFACE(IDelegationSamlAS, IDelegationAuthentificationAS, "{C4A8E271-3B6D-4F9E-A05C-8D17B2E6F393}")
  virtual String GetUrlPubliqueModele() = 0;
};

struct IDelegationEduConnectAS : IDelegationAuthentificationAS {
  QL_INTERFACE(IDelegationEduConnectAS, IDelegationAuthentificationAS, "{E325E2C3-D260-4F5A-8E70-3CBF111F62C2}")
};

class TDelegationAuthentificationAS : public TImplemente<TObjetSerialisable, IDelegationAuthentificationAS> {
  QL_OBJET_SERIALISABLE(TDelegationAuthentificationAS, TObjetSerialisable)
public:
  // Read from a stream.
  TDelegationAuthentificationAS() = default;
  // On the controller; no URL template.
  TDelegationAuthentificationAS(TypeModesDeLogin AModesSupportes, const TypeOrdinauxEspaces& AEspacesSupportes,
                                bool AOptionProtocole, TTableauParametresASDelegation AParametres);

  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  TypeModesDeLogin GetModesDeLoginSupportes() override { return FModesSupportes; }
  TypeOrdinauxEspaces GetEspacesSupportes() override { return FEspacesSupportes; }
  bool GetAvecUrlPubliqueModele() override { return FAvecUrlPubliqueModele; }
  TTableauParametresASDelegation GetParametres() override { return FParametres; }
  bool GetOptionProtocole() override { return FOptionProtocole; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  // A summary that is not a settings summary stops the reading.
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  TypeDelegationAuthentification FProtocole = TypeDelegationAuthentification::daAucune;
  TypeModesDeLogin FModesSupportes;
  TypeOrdinauxEspaces FEspacesSupportes;
  bool FAvecUrlPubliqueModele = false;
  bool FOptionProtocole = false;
  TTableauParametresASDelegation FParametres;
};

class TDelegationSamlAS : public TImplemente<TDelegationAuthentificationAS, IDelegationSamlAS> {
  QL_OBJET_SERIALISABLE(TDelegationSamlAS, TDelegationAuthentificationAS)
public:
  TDelegationSamlAS() = default;
  TDelegationSamlAS(const String& AUrlPubliqueModele, TypeModesDeLogin AModesSupportes,
                    const TypeOrdinauxEspaces& AEspacesSupportes, TTableauParametresASDelegation AParametres);

  TypeDelegationAuthentification GetProtocole() override { return FProtocole; }
  TypeModesDeLogin GetModesDeLoginSupportes() override { return FModesSupportes; }
  TypeOrdinauxEspaces GetEspacesSupportes() override { return FEspacesSupportes; }
  bool GetAvecUrlPubliqueModele() override { return FAvecUrlPubliqueModele; }
  TTableauParametresASDelegation GetParametres() override { return FParametres; }
  bool GetOptionProtocole() override { return FOptionProtocole; }
  String GetUrlPubliqueModele() override { return FUrlPubliqueModele; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FUrlPubliqueModele;
};

class TParametresASDelegationAuthentification : public TImplemente<TObjetSerialisable, IParametresASDelegation> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationAuthentification, TObjetSerialisable)
public:
  TParametresASDelegationAuthentification() = default;
  explicit TParametresASDelegationAuthentification(IParametresDelegationAuthentification* AParametres);

  TGUID GetId() override { return FId; }
  String GetNom() override { return FNom; }
  bool GetActif() override { return FActif; }
  TypeModesDeLogin GetModes() override { return FModes; }
  TypeOrdinauxEspaces GetEspaces() override { return FEspaces; }
  bool GetEntityIdForceActif() override { return FEntityIdForceActif; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

protected:
  TGUID FId{};
  String FNom;
  bool FActif = false;
  bool FEntityIdForceActif = false;
  TypeModesDeLogin FModes;
  TypeOrdinauxEspaces FEspaces;
};

class TParametresASDelegationSaml
    : public TImplemente<TParametresASDelegationAuthentification, IParametresASDelegationSaml> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationSaml, TParametresASDelegationAuthentification)
public:
  TParametresASDelegationSaml() = default;
  // The first flag has no source here: always False.
  explicit TParametresASDelegationSaml(IParametresDelegationAuthentificationSaml* AParametres);

  TGUID GetId() override { return FId; }
  String GetNom() override { return FNom; }
  bool GetActif() override { return FActif; }
  TypeModesDeLogin GetModes() override { return FModes; }
  TypeOrdinauxEspaces GetEspaces() override { return FEspaces; }
  bool GetEntityIdForceActif() override { return FEntityIdForceActif; }
  String GetUrlDeService() override { return FUrlDeService; }
  TypeStatutContactServeur GetServeurSamlContacte() override { return FServeurSamlContacte; }
  bool GetPremierIndicateur() override { return FPremierIndicateur; }
  bool GetLoginDirect() override { return FLoginDirect; }
  bool GetLoginDirectToutLeTemps() override { return FLoginDirectToutLeTemps; }
  bool GetLoginDirectPasDeReponse() override { return FLoginDirectPasDeReponse; }
  String GetIdentifiantUnique() override { return FIdentifiantUnique; }
  String GetUrlMetadataServeur() override { return FUrlMetadataServeur; }
  String GetUrlLogin() override { return FUrlLogin; }
  TypeTableauClaims GetClaims() override { return FClaims; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  bool FPremierIndicateur = false;
  bool FLoginDirect = false;
  bool FLoginDirectToutLeTemps = false;
  bool FLoginDirectPasDeReponse = false;
  String FUrlDeService;
  String FUrlLogin;
  String FUrlMetadataServeur;
  String FIdentifiantUnique;
  TypeStatutContactServeur FServeurSamlContacte = TypeStatutContactServeur::scs_Inconnu;
  TypeTableauClaims FClaims;
};

} // namespace Quorlin
