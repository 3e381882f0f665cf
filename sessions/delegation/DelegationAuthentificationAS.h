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

// What every protocol's record holds, in its wire order.
struct TypeChampsDelegationAS {
  TypeDelegationAuthentification Protocole = TypeDelegationAuthentification::daAucune;
  TypeModesDeLogin ModesSupportes;
  TypeOrdinauxEspaces EspacesSupportes;
  bool AvecUrlPubliqueModele = false;
  bool OptionProtocole = false;
  TTableauParametresASDelegation Parametres;

  void Ecrire(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) const;
  // A summary that is not a settings summary stops the reading.
  void Lire(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat);
};

// The readers of those fields, over the record's own interface.
template <class I> class TDelegationASSur : public TImplemente<TObjetSerialisable, I> {
public:
  // A record has no owner but the references it travels in (the arrays of a
  // call's answer): the last one frees it.
  TDelegationASSur() : TImplemente<TObjetSerialisable, I>(true) {}
  TypeDelegationAuthentification GetProtocole() override { return FChamps.Protocole; }
  TypeModesDeLogin GetModesDeLoginSupportes() override { return FChamps.ModesSupportes; }
  TypeOrdinauxEspaces GetEspacesSupportes() override { return FChamps.EspacesSupportes; }
  bool GetAvecUrlPubliqueModele() override { return FChamps.AvecUrlPubliqueModele; }
  TTableauParametresASDelegation GetParametres() override { return FChamps.Parametres; }
  bool GetOptionProtocole() override { return FChamps.OptionProtocole; }

protected:
  TypeChampsDelegationAS FChamps;
};

class TDelegationAuthentificationAS : public TDelegationASSur<IDelegationAuthentificationAS> {
  QL_OBJET_SERIALISABLE(TDelegationAuthentificationAS, TObjetSerialisable)
public:
  // Read from a stream.
  TDelegationAuthentificationAS() = default;
  // On the controller; no URL template.
  TDelegationAuthentificationAS(TypeModesDeLogin AModesSupportes, const TypeOrdinauxEspaces& AEspacesSupportes,
                                bool AOptionProtocole, TTableauParametresASDelegation AParametres);

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

// The fields above, then the protocol's public URL template.
class TDelegationSamlAS : public TDelegationASSur<IDelegationSamlAS> {
  QL_OBJET_SERIALISABLE(TDelegationSamlAS, TObjetSerialisable)
public:
  TDelegationSamlAS() = default;
  TDelegationSamlAS(const String& AUrlPubliqueModele, TypeModesDeLogin AModesSupportes,
                    const TypeOrdinauxEspaces& AEspacesSupportes, TTableauParametresASDelegation AParametres);

  String GetUrlPubliqueModele() override { return FUrlPubliqueModele; }

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

private:
  String FUrlPubliqueModele;
};

// What every settings summary holds, in its wire order.
struct TypeChampsParametresASDelegation {
  TGUID Id{};
  String Nom;
  bool Actif = false;
  bool EntityIdForceActif = false;
  TypeModesDeLogin Modes;
  TypeOrdinauxEspaces Espaces;

  static TypeChampsParametresASDelegation De(IParametresDelegationAuthentification* AParametres);
  void Ecrire(IFormatter* AFormateur) const;
  void Lire(IFormatter* AFormateur);
};

template <class I> class TParametresASDelegationSur : public TImplemente<TObjetSerialisable, I> {
public:
  // Held by the records' arrays only, as the records are.
  TParametresASDelegationSur() : TImplemente<TObjetSerialisable, I>(true) {}
  TGUID GetId() override { return FChamps.Id; }
  String GetNom() override { return FChamps.Nom; }
  bool GetActif() override { return FChamps.Actif; }
  TypeModesDeLogin GetModes() override { return FChamps.Modes; }
  TypeOrdinauxEspaces GetEspaces() override { return FChamps.Espaces; }
  bool GetEntityIdForceActif() override { return FChamps.EntityIdForceActif; }

protected:
  TypeChampsParametresASDelegation FChamps;
};

class TParametresASDelegationAuthentification : public TParametresASDelegationSur<IParametresASDelegation> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationAuthentification, TObjetSerialisable)
public:
  TParametresASDelegationAuthentification() = default;
  explicit TParametresASDelegationAuthentification(IParametresDelegationAuthentification* AParametres);

  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
};

// The fields above, then the SAML ones.
class TParametresASDelegationSaml : public TParametresASDelegationSur<IParametresASDelegationSaml> {
  QL_OBJET_SERIALISABLE(TParametresASDelegationSaml, TObjetSerialisable)
public:
  TParametresASDelegationSaml() = default;
  // The first flag has no source here: always False.
  explicit TParametresASDelegationSaml(IParametresDelegationAuthentificationSaml* AParametres);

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
