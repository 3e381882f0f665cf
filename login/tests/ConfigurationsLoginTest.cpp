/*
 * Checks how the login manager collects the configurations of its delegated login services, and
 * that a configuration survives serialisation. Stub services wrap a callable that returns a new
 * configuration, returns null or throws; once added to the manager, they are queried in the order
 * of their addition. Configurations come back as raw pointers owned by the caller, so each test
 * frees them through TListeLiberee or a unique_ptr with TLibereurObjet. The serialisation test
 * writes an object to a memory stream, rewinds it and compares what is read with the source.
 */
#include "login/configurations/ConfigurationsLogin.h"
#include "login/services/ServiceLoginCAS.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"
#include "serialisation/BinaryFormatter.h"
#include "serialisation/FormatSerialisation.h"
#include "tests/support/Support.h"

#include <memory>

using namespace Quorlin;

namespace ConfigurationsLoginTest {

using TFormateurBinaire = std::unique_ptr<TBinaryFormatter, TLibereurObjet>;
using ML = TypeModeDeLogin;
using AC = TypeAuthentificationRoduruziva;

// A delegated login service standing in for CAS, SAML or WS-Federation.
class TServiceConfigurableEssai : public TImplemente<TObjetInterfacable, IServiceLoginConfigurable> {
  QL_CLASSE(TServiceConfigurableEssai, TObjetInterfacable)
public:
  explicit TServiceConfigurableEssai(std::function<TConfigurationGestionnaireLogin*()> AConfiguration)
      : FConfiguration(std::move(AConfiguration)) {}
  // Calls the function at each request, so a service can change its answer between two questions,
  // and each configuration returned is a separate object for the caller to free.
  TConfigurationGestionnaireLogin* GetConfiguration() override { return FConfiguration(); }

private:
  std::function<TConfigurationGestionnaireLogin*()> FConfiguration;
};
// The CAS service is told apart by its interface; its login steps are not
// used here.
class TServiceCasEssai : public TImplemente<TServiceConfigurableEssai, IServiceLoginCAS> {
  QL_CLASSE(TServiceCasEssai, TServiceConfigurableEssai)
public:
  using TImplemente::TImplemente;
  TBytes InitialiserLogin(TypeGenreApplicationQuorlin, TypeProduitQuorlin, TypeModeDeLogin, TypeMethodeDeLogin,
                          const String&, TypeGenreBaseDemandee, const String&, uint32_t, const String&) override {
    return {};
  }
  TypeResultatReponseLogin SeLoguer(TypeStatutConnexion, TypeDemandeJeton, const TypeJetonLogin&,
                                    const TypeMotDePasseOffusque&, const std::vector<TypeMotDePasseOffusque>&,
                                    const TypeMotDePasseOffusque&, const TBytes&, TypeMotDePasseOffusque&,
                                    TypeStatutConnexion&, bool&, TypeJetonLogin&,
                                    TypeInfosIHMSecurisationCompte&) override {
    // A refusal, so that a call made by mistake cannot pass for a login; the output parameters are
    // left untouched.
    return TypeResultatReponseLogin::RRL_ConnexionRefusee;
  }
  void SeDeloguer(const TGUID&) override {}
  TBytes EchangeTLS(const TBytes&, uint32_t&) override { return {}; }
  void VerifierTicketCAS(TBytes&, uint32_t, ICallbackLoginCas*) override {}
  void ValiderTicketCasPourVerificationUtilisateur(TypeModeDeLogin, const TypeLoginOffusque&, const TGUID&,
                                                   ICallbackLoginCas*) override {}
  TypeResultatReponseLogin VerifierIdentifiantCAS(TBytes&, uint32_t, uint8_t&, uint32_t&, TBytes&) override {
    return TypeResultatReponseLogin::RRL_LoginInconnu;
  }
};

// Makes a configuration with one entry, recognisable by its URL alone since the identifier is new
// each time. Ownership passes to the caller.
template <class T> TConfigurationGestionnaireLogin* Configuration(const char16_t* AUrl) {
  auto* c = Nouveau<T>();
  c->Ajouter(AUrl, u"idp.exemple.fr", AC::ac_PasDeReponse, TGUID::Nouveau(), TypeModesDeLogin{ML::ML_ModeAdministratif});
  return c;
}

// Frees the configurations at the end of its scope, even when a fatal assertion leaves early. It
// must not be copied: both copies would free the same objects.
struct TListeLiberee {
  TListeConfigurationsLogin Liste;
  ~TListeLiberee() {
    for (auto* c : Liste) c->Liberer();
  }
};

TEST(ConfigurationsLogin, LesServicesSontInterrogesDansLOrdreEtUnEchecNeMasquePasLesAutres) {
  // Declared before the manager, which receives its address, so that it is destroyed after the
  // manager's local reference. Building the manager is enough to register it in this list.
  TListeProxiesServicesInvocables liste;
  TRef<TManagerServiceLogin> manager(Nouveau<TManagerServiceLogin>(&liste));
  EXPECT_TRUE(liste.ProxyRecense(IManagerServiceLogin::IID));
  auto ajouter = [&](TServiceConfigurableEssai* AService) {
    manager->AjouterServiceConfigurable(TRef<IServiceLoginConfigurable>(AService).Get());
  };
  // Without a CAS service, no CAS configuration even with the others there.
  ajouter(Nouveau<TServiceConfigurableEssai>([] { return Configuration<TConfigurationGestionnaireLoginWsFed>(u"wsfed"); }));
  // The throwing service and the null one sit between two working ones, so a collection that
  // stopped at either would miss "saml".
  ajouter(Nouveau<TServiceConfigurableEssai>([]() -> TConfigurationGestionnaireLogin* { throw Exception(u"panne"); }));
  ajouter(Nouveau<TServiceConfigurableEssai>([]() -> TConfigurationGestionnaireLogin* { return nullptr; }));
  ajouter(Nouveau<TServiceConfigurableEssai>([] { return Configuration<TConfigurationGestionnaireLoginSaml>(u"saml"); }));
  EXPECT_EQ(manager->VerifierCas(), nullptr);
  {
    TListeLiberee l{manager->RecupererConfigurations()};
    ASSERT_EQ(l.Liste.size(), 2u);
    // The casts are unchecked and rest on the order of addition: "wsfed" first, "saml" second,
    // with no gap left by the two services that gave nothing.
    EXPECT_EQ(static_cast<TConfigurationGestionnaireLoginWsFed*>(l.Liste[0])->Configurations.at(0).UrlLogin, u"wsfed");
    EXPECT_EQ(static_cast<TConfigurationGestionnaireLoginSaml*>(l.Liste[1])->Configurations.at(0).UrlLogin, u"saml");
  }

  // A CAS service's failure reaches the caller of the CAS question only.
  bool enPanne = true;
  // Captures the flag by reference, so the same registered service recovers once it is cleared.
  ajouter(Nouveau<TServiceCasEssai>([&]() -> TConfigurationGestionnaireLogin* {
    if (enPanne) throw Exception(u"CAS injoignable");
    return Configuration<TConfigurationGestionnaireLoginCAS>(u"cas");
  }));
  EXPECT_EQ(QuorlinTest::MessageDe([&] { manager->VerifierCas(); }), u"CAS injoignable");
  // The same failure is swallowed here: five services are registered and two configurations come
  // back. The temporary frees them at the end of the statement.
  EXPECT_EQ(TListeLiberee{manager->RecupererConfigurations()}.Liste.size(), 2u);
  enPanne = false;
  std::unique_ptr<TConfigurationGestionnaireLogin, TLibereurObjet> cas(manager->VerifierCas());
  ASSERT_NE(dynamic_cast<TConfigurationGestionnaireLoginCAS*>(cas.get()), nullptr);
}

// Written as a peer receives it, read back as a new object.
template <class T> std::unique_ptr<T, TLibereurObjet> Traverser(T& AObjet) {
  TBytesStream flux;
  TFormateurBinaire f(Nouveau<TBinaryFormatter>(TEncoding::UTF8(), &flux, false));
  f->EcrireObjet(static_cast<IFSTout*>(&AObjet), TFSTout::ClasseFormat());
  // Without the rewind, reading would start at the end of what was just written.
  flux.SetPosition(0);
  TObjet* lu = f->LireObjet(TFSTout::ClasseFormat());
  // Leftover bytes would mean that something was written which the reader does not take back, even
  // if the fields compared later agree.
  EXPECT_EQ(flux.Position(), flux.Size());
  auto* t = dynamic_cast<T*>(lu);
  // An object of another class is freed here, since the null pointer returned would lose it; the
  // caller then stops on its own assertion.
  if (!t) LibererObjet(lu);
  return std::unique_ptr<T, TLibereurObjet>(t);
}

TEST(ConfigurationsLogin, UneConfigurationTraverseIdentiqueVideComprise) {
  std::unique_ptr<TConfigurationGestionnaireLoginCAS, TLibereurObjet> vide(Nouveau<TConfigurationGestionnaireLoginCAS>());
  auto videLue = Traverser(*vide);
  ASSERT_TRUE(videLue);
  EXPECT_TRUE(videLue->Configurations.empty());

  std::unique_ptr<TConfigurationGestionnaireLoginSaml, TLibereurObjet> c(Nouveau<TConfigurationGestionnaireLoginSaml>());
  const TGUID id1 = TGUID::Nouveau(), id2 = TGUID::Nouveau();
  c->Ajouter(u"https://idp/login", u"service.exemple.fr", AC::ac_ToutLeTemps, id1,
             TypeModesDeLogin{ML::ML_ModeAdministratif, ML::ML_DodOzezavod});
  // Covers the values easily lost on the way: a non-ASCII character, an empty domain and an empty
  // set of modes.
  c->Ajouter(u"https://idp2/é", u"", AC::ac_Jamais, id2, TypeModesDeLogin{});
  auto lu = Traverser(*c);
  ASSERT_TRUE(lu);
  // Fatal, because the loop below indexes both lists up to 2.
  ASSERT_EQ(lu->Configurations.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const auto& a = c->Configurations[i];
    const auto& b = lu->Configurations[i];
    EXPECT_EQ(b.UrlLogin, a.UrlLogin);
    EXPECT_EQ(b.DomaineUrlService, a.DomaineUrlService);
    EXPECT_EQ(b.LoginAlternatif, a.LoginAlternatif);
    EXPECT_EQ(b.IdentifiantDelegation, a.IdentifiantDelegation);
    EXPECT_EQ(b.ModesDeLogin, a.ModesDeLogin);
  }
}

} // namespace ConfigurationsLoginTest
