#include "login/configurations/ConfigurationsLogin.h"

#include "login/services/ServiceLoginCAS.h"

#include "serialisation/Formatter.h"
#include "serialisation/InfoServiceInvocableAuto.h"

namespace Quorlin {

namespace detail_configurations_login {

constexpr int32_t OptionsAppel = 256;

template <class T> void EcrireParType(IFormatter* AFormateur, const T& AValeur) {
  AFormateur->MethodesParametrees()->Ecrire(&AValeur, TypeOptionsFormateur(), InfoType<T>());
}
template <class T> void LireParType(IFormatter* AFormateur, T& AValeur) {
  AFormateur->MethodesParametrees()->Lire(&AValeur, TypeOptionsFormateur(), InfoType<T>());
}

} // namespace detail_configurations_login

template <class TEntree>
void TConfigurationGestionnaireLoginDe<TEntree>::Serialiser(IFormatter* AFormateur,
                                                            TypeClasseFormatSerialisation AFormat) {
  using namespace detail_configurations_login;
  TConfigurationGestionnaireLogin::Serialiser(AFormateur, AFormat);
  AFormateur->EcrireCardinal(static_cast<uint32_t>(Configurations.size()));
  for (const TEntree& e : Configurations) {
    AFormateur->EcrireString(e.UrlLogin);
    AFormateur->EcrireString(e.DomaineUrlService);
    EcrireParType(AFormateur, e.LoginAlternatif);
    AFormateur->EcrireGUID(e.IdentifiantDelegation);
    EcrireParType(AFormateur, e.ModesDeLogin);
  }
}

template <class TEntree>
void TConfigurationGestionnaireLoginDe<TEntree>::Deserialiser(IFormatter* AFormateur,
                                                              TypeClasseFormatSerialisation AFormat) {
  using namespace detail_configurations_login;
  TConfigurationGestionnaireLogin::Deserialiser(AFormateur, AFormat);
  Configurations.assign(AFormateur->LireCardinal(), TEntree{});
  for (TEntree& e : Configurations) {
    e.UrlLogin = AFormateur->LireString();
    e.DomaineUrlService = AFormateur->LireString();
    LireParType(AFormateur, e.LoginAlternatif);
    e.IdentifiantDelegation = AFormateur->LireGUID();
    LireParType(AFormateur, e.ModesDeLogin);
  }
}

template class TConfigurationGestionnaireLoginDe<TypeConfigurationLoginCas>;
template class TConfigurationGestionnaireLoginDe<TypeConfigurationLoginSaml>;
template class TConfigurationGestionnaireLoginDe<TypeConfigurationLoginWsFed>;

namespace {
// A client reads these classes from a stream: known before the first call.
const bool GConfigurationsLoginDeclarees =
    (TConfigurationGestionnaireLoginCAS::MetaInfoClasse(), TConfigurationGestionnaireLoginSaml::MetaInfoClasse(),
     TConfigurationGestionnaireLoginWsFed::MetaInfoClasse(), true);
} // namespace

TManagerServiceLogin::TManagerServiceLogin(TListeProxiesServicesInvocables* AListeProxies)
    : TImplemente(AListeProxies) {}

void TManagerServiceLogin::DeclarerProxies() {
  using namespace detail_configurations_login;
  TRef<TInfoServiceInvocableAuto> info(NouvelleInfoServiceInvocable<IManagerServiceLogin>(0));
  for (const char16_t* nom : {u"RecupererConfigurations", u"VerifierCas"})
    info->GetMethodeParNom(nom)->AutorisationsSpeciales = OptionsAppel;
  AjouterProxy(ProxyGenerique(info.Get(), TousLesTypesDeClient, false).Get());
}

void TManagerServiceLogin::AjouterServiceConfigurable(IServiceLoginConfigurable* AService) {
  FServicesConfigurables.emplace_back(AService);
}

TConfigurationGestionnaireLogin* TManagerServiceLogin::VerifierCas() {
  for (const auto& service : FServicesConfigurables)
    if (Supports<IServiceLoginCAS>(service)) return service->GetConfiguration();
  return nullptr;
}

TListeConfigurationsLogin TManagerServiceLogin::RecupererConfigurations() {
  TListeConfigurationsLogin resultat;
  for (const auto& service : FServicesConfigurables) {
    TConfigurationGestionnaireLogin* configuration = nullptr;
    try {
      configuration = service->GetConfiguration();
    } catch (const Exception&) {
      // One broken delegation must not hide the others.
    }
    if (configuration) resultat.push_back(configuration);
  }
  return resultat;
}

} // namespace Quorlin
