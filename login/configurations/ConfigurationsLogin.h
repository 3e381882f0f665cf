// What a client asks before it logs in: the delegated logins it may offer
// (one configuration per protocol, each listing its active delegations), and
// the service that gathers them from the delegated login services.
#pragma once

#include "communication/Type_ModeDeLogin.h"
#include "serialisation/DeclarationServiceInvocable.h"
#include "serialisation/InfoServiceInvocableAuto.h"
#include "serialisation/ObjetSerialisable.h"
#include "serialisation/ProxyServiceInvocable.h"

#include <vector>

namespace Quorlin {

// When the controller's own login may be offered beside a delegation.
QL_ENUMERATION(TypeAuthentificationRoduruziva, ac_Jamais, ac_ToutLeTemps, ac_PasDeReponse)
using TypeModesDeLogin = TEnsemble<TypeModeDeLogin>;

// One active delegation; the three protocols share its shape.
struct TypeConfigurationLogin {
  String UrlLogin;
  String DomaineUrlService;
  TypeAuthentificationRoduruziva LoginAlternatif = TypeAuthentificationRoduruziva::ac_Jamais;
  TGUID IdentifiantDelegation;
  TypeModesDeLogin ModesDeLogin;

  static TypeConfigurationLogin Create(const String& AUrlLogin, const String& ADomaineUrlService,
                                       TypeAuthentificationRoduruziva ALoginAlternatif,
                                       const TGUID& AIdentifiantDelegation, TypeModesDeLogin AModesDeLogin) {
    return {AUrlLogin, ADomaineUrlService, ALoginAlternatif, AIdentifiantDelegation, AModesDeLogin};
  }
};
struct TypeConfigurationLoginCas : TypeConfigurationLogin {};
struct TypeConfigurationLoginSaml : TypeConfigurationLogin {};
struct TypeConfigurationLoginWsFed : TypeConfigurationLogin {};

class TConfigurationGestionnaireLogin : public TObjetSerialisable {
  QL_OBJET_SERIALISABLE(TConfigurationGestionnaireLogin, TObjetSerialisable)
public:
  using TObjetSerialisable::TObjetSerialisable;
};

// The entries of one protocol: their number, then each entry's fields.
template <class TEntree> class TConfigurationGestionnaireLoginDe : public TConfigurationGestionnaireLogin {
public:
  using TConfigurationGestionnaireLogin::TConfigurationGestionnaireLogin;

  void Ajouter(const String& AUrlLogin, const String& ADomaineUrlService,
               TypeAuthentificationRoduruziva ALoginAlternatif, const TGUID& AIdentifiantDelegation,
               TypeModesDeLogin AModesDeLogin) {
    TEntree entree;
    static_cast<TypeConfigurationLogin&>(entree) = TypeConfigurationLogin::Create(
        AUrlLogin, ADomaineUrlService, ALoginAlternatif, AIdentifiantDelegation, AModesDeLogin);
    Configurations.push_back(entree);
  }
  void Serialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;
  void Deserialiser(IFormatter* AFormateur, TypeClasseFormatSerialisation AFormat) override;

  std::vector<TEntree> Configurations;
};

class TConfigurationGestionnaireLoginCAS : public TConfigurationGestionnaireLoginDe<TypeConfigurationLoginCas> {
  QL_OBJET_SERIALISABLE(TConfigurationGestionnaireLoginCAS, TConfigurationGestionnaireLogin)
public:
  using TConfigurationGestionnaireLoginDe::TConfigurationGestionnaireLoginDe;
};
class TConfigurationGestionnaireLoginSaml : public TConfigurationGestionnaireLoginDe<TypeConfigurationLoginSaml> {
  QL_OBJET_SERIALISABLE(TConfigurationGestionnaireLoginSaml, TConfigurationGestionnaireLogin)
public:
  using TConfigurationGestionnaireLoginDe::TConfigurationGestionnaireLoginDe;
};
class TConfigurationGestionnaireLoginWsFed : public TConfigurationGestionnaireLoginDe<TypeConfigurationLoginWsFed> {
  QL_OBJET_SERIALISABLE(TConfigurationGestionnaireLoginWsFed, TConfigurationGestionnaireLogin)
public:
  using TConfigurationGestionnaireLoginDe::TConfigurationGestionnaireLoginDe;
};

using TListeConfigurationsLogin = std::vector<TConfigurationGestionnaireLogin*>;

// A delegated login service that can describe its active delegations.
struct IServiceLoginConfigurable : IInterface {
  QL_INTERFACE(IServiceLoginConfigurable, IInterface, "{6E2F0B7A-94C3-4D1E-8A5B-2C7D9F03E16B}")
  // Nil when it has none; the caller owns the result.
  virtual TConfigurationGestionnaireLogin* GetConfiguration() = 0;
};

struct IManagerServiceLogin : IInterface {
  QL_INTERFACE(IManagerServiceLogin, IInterface, "{9DDF9EBD-7690-479B-915F-FCB3F3BE1DA4}")
  virtual TConfigurationGestionnaireLogin* VerifierCas() = 0;
  virtual TListeConfigurationsLogin RecupererConfigurations() = 0;
};
QL_SERVICE_INVOCABLE(IManagerServiceLogin,
  (VerifierCas),
  (RecupererConfigurations))

class TManagerServiceLogin : public TImplemente<TServiceInvocable, IManagerServiceLogin> {
  QL_CLASSE(TManagerServiceLogin, TServiceInvocable)
public:
  explicit TManagerServiceLogin(TListeProxiesServicesInvocables* AListeProxies);

  void AjouterServiceConfigurable(IServiceLoginConfigurable* AService);

  // The first registered CAS service's configuration; its failure goes to
  // the caller.
  TConfigurationGestionnaireLogin* VerifierCas() override;
  // Every registered service's configuration in registration order; a
  // service that fails counts as having none.
  TListeConfigurationsLogin RecupererConfigurations() override;

protected:
  void DeclarerProxies() override;

private:
  std::vector<TRef<IServiceLoginConfigurable>> FServicesConfigurables;
};

} // namespace Quorlin
