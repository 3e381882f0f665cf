// The running controller publishes its SAML login service to the programs on
// TCP; without a delegation certificate the calls come back with the
// service's own refusals.  With an active SAML delegation in its settings,
// its certificate in its machine store and its provider's metadata fetched
// over https, a rich client logs in with the Response pysaml2, acting as the
// identity provider, gives to the request the controller issued.
#include "login/delegation/FabriqueDelegation.h"
#include "login/delegation/IdentificationDelegation.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "login/services/ServiceLoginSaml.h"
#include "login/tests/FournisseurSamlEssai.h"
#include "login/tests/TunnelTLSEssai.h"
#include "programs/controller/tests/BancControleur.h"
#include "programs/controller/tests/BaseControleurEssai.h"
#include "programs/controller/tests/ConsoleLoginEssai.h"
#include "programs/controller/tests/ControleurAdminTcpEssai.h"
#include "programs/controller/tests/DelegationsControleurEssai.h"
#include "programs/controller/tests/EnfantsControleurEssai.h"
#include "tests/support/PairsReseauEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <thread>

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;
using namespace BaseControleurEssai;

namespace LoginSamlControleurTest {

constexpr char KVariablePortSaml[] = "QUORLIN_ESSAI_PORT_SAML";
// The data server, then the users Dupont and Martin, by their Idents.
constexpr char KVariableIdentsSaml[] = "QUORLIN_ESSAI_IDENTS_SAML";
// The folder of the pysaml2 provider.
constexpr char KVariableIdp[] = "QUORLIN_ESSAI_IDP_SAML";
const TGUID KIdDelegationSaml = TGUID::De("{5A3E0C71-2B94-4D68-A1F7-9C0E3B5D7A22}");
// The attribute that names the users: pysaml2 gives Dupont's as "alice".
const char16_t KUid[] = u"urn:oid:0.9.2342.19200300.100.1.1";

TEST(LoginSamlControleur, LeServiceSamlEstPublieSurTcp) {
  TBancControleur banc;
  fs::path travail;
  ASSERT_NO_FATAL_FAILURE(LancerEnfantSurControleurAdminTcp(
      banc, travail, "LoginSamlControleurEnfant.DISABLED_ServiceSaml", KVariablePortSaml));
}

TEST(LoginSamlControleurEnfant, DISABLED_ServiceSaml) {
  const char* port = std::getenv(KVariablePortSaml);
  ASSERT_NE(port, nullptr) << "run by LeServiceSamlEstPublieSurTcp";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TConsoleTcpLogin console(attente.Get(), static_cast<uint16_t>(std::atoi(port)));
  ASSERT_TRUE(console.Connecter());
  EXPECT_TRUE(console.Offre(IServiceLoginSaml::IID));
  TRef<IServiceLoginSaml> saml = console.Service<IServiceLoginSaml>();
  ASSERT_TRUE(saml);
  uint32_t id = 0;
  try {
    saml->EchangeTLS(TBytes(32, 0x16), id);
    ADD_FAILURE() << "no certificate, yet the exchange went on";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), Res(RS_AucunCertificatDelegation));
  }
  // Checking a token against one's own user needs a session.
  try {
    saml->ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin::ML_ModeAdministratif,
                                                      TypeLoginOffusque::Create(u"SAMLResponse=x"), TGUID::Nouveau());
    ADD_FAILURE() << "a caller without a session had a token checked";
  } catch (const std::exception& e) {
    EXPECT_EQ(MessageException(e), u"L'accès est interdit aux utilisateurs non authentifiés.");
  }
}

namespace {

// The delegations' section of the settings, as the administration writes
// it: the common certificate (found in the machine store of ACertificats)
// and one active SAML delegation whose provider publishes its metadata at
// AUrlMetadata; the metadata we publish for it go to AMetadataSp.
std::string SectionDelegationSaml(const fs::path& ACertificats, const std::string& AUrlMetadata,
                                  const fs::path& AMetadataSp) {
  using DA = TypeDelegationAuthentification;
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      DA::daSAML, TRef<IInstanciateurParametresDelegationAuthentification>(
                      Nouveau<TInstanciateurParametresDelegationSaml>(nullptr))
                      .Get());
  TFabriqueDelegationAuthentification::AjouterEspacesModesDeLoginSupportes(
      DA::daSAML, TRef<IAccesseurEspacesModesDeLogin>(
                      Nouveau<TModesDeLoginDelegationVN>(TypeModesDeLogin{TypeModeDeLogin::ML_ModeAdministratif}))
                      .Get());
  return DelegationsControleurEssai::SectionDelegations(ACertificats, [&](IGestionDelegationDAuthentification* AGestion) {
    TRef<IParametresDelegationAuthentificationSaml> p = Supports<IParametresDelegationAuthentificationSaml>(
        AGestion->CreerParametres(DA::daSAML, KIdDelegationSaml, u"SAML lycée",
                                  TGUID::De("{8F0CA423-039E-4522-8C2F-C308EC88EB47}"), u"https://localhost/quorlin"));
    ASSERT_TRUE(p);
    p->SetUrlMetadataServeur(U(AUrlMetadata));
    p->SetIdentifiantUnique(KUid);
    p->SetActif(true);
    p->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
    AGestion->SetParametresDelegation(p.Get());
    std::ofstream(AMetadataSp) << U8(AGestion->GenererMetadata(KIdDelegationSaml));
  });
}

} // namespace

TEST(LoginSamlControleur, UnClientLourdSeLogueAvecLaReponseDePysaml2) {
  ASSERT_EQ(::access("/usr/bin/python3", X_OK), 0) << "python3 is missing: install the Debian package python3";
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  namespace P = QuorlinTest::Pairs;
  P::TDossier idp("idp-saml-controleur");
  EssaiLogin::TFournisseurSamlEssai fournisseur(idp.Chemin());
  std::string sortie;
  ASSERT_TRUE(fournisseur.Preparer(sortie))
      << "pysaml2 could not act as the identity provider (install python3-pysaml2 and xmlsec1: scripts/setup.sh):\n"
      << sortie;
  // The controller's certificate for "localhost", an RSA key providers
  // encrypt for, and the metadata server's, of an authority the machine
  // trusts (and the provider, to encrypt for the controller).
  P::TDossier pki("saml-pki");
  P::TAutoriteEssai autorite(pki.Chemin());
  autorite.Signer("controleur", "localhost", EssaiLogin::KExtensionsCertificatSaml, "rsa:2048");
  autorite.Signer("metadata", "localhost");
  fs::create_directories(banc.Certificats() / "ROOT");
  fs::create_directories(banc.Certificats() / "MY");
  fs::copy_file(autorite.Certificat(), banc.Certificats() / "ROOT" / "ca.pem");
  fs::copy_file(pki.Chemin() / "controleur.pem", banc.Certificats() / "MY" / "controleur.pem");
  fs::copy_file(pki.Chemin() / "controleur.key", banc.Certificats() / "MY" / "controleur.key");
  fs::copy_file(autorite.Certificat(), idp.Chemin() / "ca.pem");
  // The provider's metadata, served over https.
  fs::create_directories(pki.Chemin() / "www");
  fs::copy_file(idp.Chemin() / "idp_md.xml", pki.Chemin() / "www" / "idp_md.xml");
  const int portMetadata = P::PortLibre();
  P::TProcessus serveur({"/usr/bin/python3", (fs::path(QUORLIN_SOURCES) / "tests" / "peers" / "serveur_https_fichiers.py").string(),
                         std::to_string(portMetadata), (pki.Chemin() / "www").string(),
                         (pki.Chemin() / "metadata.pem").string(), (pki.Chemin() / "metadata.key").string(),
                         (pki.Chemin() / "requetes.log").string()},
                        pki.Chemin() / "sortie.log");
  ASSERT_TRUE(P::AttendrePort(portMetadata)) << P::Lire(pki.Chemin() / "sortie.log");

  const DelegationsControleurEssai::TIdentsDelegation idents =
      DelegationsControleurEssai::PreparerBaseDelegation(travail, TypeSrcIdentifiant::SI_Saml, u"alice");
  const std::string section = SectionDelegationSaml(
      banc.Certificats(), "https://localhost:" + std::to_string(portMetadata) + "/idp_md.xml", idp.Chemin() / "sp_md.xml");
  ASSERT_NE(section.find("Actif=\"true\""), std::string::npos) << section;
  ASSERT_NE(section.find("EmpreinteSHA1CertificatTLS"), std::string::npos) << section;
  DelegationsControleurEssai::AjouterSectionParametres(travail, section);

  // A first run fetches the provider's metadata and keeps a copy of them.
  const fs::path copie = travail / U8(u"saml_" + KIdDelegationSaml.EnChaine() + u".xml");
  {
    TExecution e;
    ASSERT_TRUE(DemarrerControleur(banc, e));
    for (int i = 0; i < 600 && !fs::exists(copie); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ASSERT_TRUE(ArreterControleurProprement(e));
  }
  ASSERT_TRUE(fs::exists(copie)) << P::Lire(pki.Chemin() / "requetes.log");
  EXPECT_EQ(P::Lire(copie), P::Lire(idp.Chemin() / "idp_md.xml"));

  // The next builds the delegation from that copy as it goes into service.
  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("LoginSamlControleurEnfant.DISABLED_LoginSaml",
                   std::string(KVariablePortSaml) + "=" + std::to_string(port) + " " + KVariableIdentsSaml + "=" +
                       DelegationsControleurEssai::IdentsEnTexte(idents) + " " + KVariableIdp + "='" +
                       idp.Chemin().string() + "' QUORLIN_CERTIFICATS_MACHINE=" + banc.Certificats().string());
  ASSERT_TRUE(ArreterControleurProprement(e));

  // The Response replayed was refused for its cause, in the delegation's
  // journal.
  const std::string journal = DelegationsControleurEssai::LignesJournauxDelegations(travail);
  EXPECT_NE(journal.find("Réponse à une demande inconnue"), std::string::npos) << journal;
}

namespace {

// The SAML login address the controller offers its rich clients: a request
// of its own, fresh on each call.
String UrlLoginSaml(TPairControleurEssai& AClient) {
  TRef<IManagerServiceLogin> manager = AClient.Service<IManagerServiceLogin>();
  String url;
  size_t offertes = 0;
  for (TConfigurationGestionnaireLogin* configuration : manager ? manager->RecupererConfigurations()
                                                                : std::vector<TConfigurationGestionnaireLogin*>()) {
    if (auto* saml = dynamic_cast<TConfigurationGestionnaireLoginSaml*>(configuration)) {
      for (const TypeConfigurationLoginSaml& c : saml->Configurations) {
        EXPECT_EQ(c.IdentifiantDelegation, KIdDelegationSaml);
        EXPECT_EQ(c.DomaineUrlService, u"localhost");
        url = c.UrlLogin;
        ++offertes;
      }
    }
    configuration->Liberer();
  }
  EXPECT_EQ(offertes, 1u);
  return url;
}

// A rich client's SAML login on the controller: the provider answers the
// request of the address it was offered (AMode: "signe" or "chiffre"), the
// form goes through the tunnel, and the client logs in with the block the
// controller sealed; that block again, with a fresh Response, blocks the
// client.  APremiereFois: Dupont's first login, whose account securing the
// client finishes.  The form accepted.
String LoguerParSaml(IAttente* AAttente, uint16_t APort, const DelegationsControleurEssai::TIdentsDelegation& AIdents,
                     const EssaiLogin::TFournisseurSamlEssai& AFournisseur, const std::string& AMode,
                     bool APremiereFois) {
  TPairControleurEssai client(AAttente, APort, TypeGenreApplicationQuorlin::GAQ_Client,
                              DelegationsControleurEssai::KRolesClientLourdDelegue);
  EXPECT_TRUE(client.Connecter());
  TRef<IServiceLoginSaml> saml = client.Service<IServiceLoginSaml>();
  EXPECT_TRUE(saml);
  if (!saml) return String();
  std::string sortie;
  const String formulaire = AFournisseur.Repondre(UrlLoginSaml(client), AMode, sortie);
  EXPECT_FALSE(formulaire.empty()) << sortie;
  TypeJetonLogin jeton;
  TBytes bloc = DelegationsControleurEssai::LoguerClientLourdDelegue(
      client, saml.Get(), EssaiLogin::DonneesTunnelSamlEssai(formulaire, KIdDelegationSaml), formulaire, AIdents,
      &jeton);
  // The session serves the client once Dupont's account securing is done:
  // the first time, from the workstation the login named, by choosing a
  // strategy; then at once.
  if (!jeton.EstVide()) {
    client.AdopterSession(jeton);
    auto verifier = [&] {
      return U8(QuorlinTest::MessageDe([&] {
        saml->ValiderJetonSamlPourVerificationUtilisateur(TypeModeDeLogin::ML_ModeAdministratif,
                                                          TypeLoginOffusque::Create(u"SAMLResponse=x"),
                                                          KIdDelegationSaml);
      }));
    };
    if (APremiereFois) {
      EXPECT_EQ(verifier(), "L'accès est interdit aux utilisateurs non authentifiés.");
      EXPECT_EQ(U8(TerminerSecurisationEssai(client, u"P1")), "");
    }
    EXPECT_EQ(verifier(), "");
  }

  const String autre = AFournisseur.Repondre(UrlLoginSaml(client), "signe", sortie);
  EXPECT_EQ(EssaiLogin::VerifierJetonDansTunnelEssai(
                saml.Get(), EssaiLogin::DonneesTunnelSamlEssai(autre, KIdDelegationSaml), bloc)
                .Resultat,
            TypeResultatReponseLogin::RRL_ConnexionRefusee);
  return formulaire;
}

} // namespace

TEST(LoginSamlControleurEnfant, DISABLED_LoginSaml) {
  const char* port = std::getenv(KVariablePortSaml);
  const char* idp = std::getenv(KVariableIdp);
  DelegationsControleurEssai::TIdentsDelegation idents;
  ASSERT_TRUE(port && idp && DelegationsControleurEssai::LireIdents(std::getenv(KVariableIdentsSaml), idents))
      << "run by UnClientLourdSeLogueAvecLaReponseDePysaml2";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const uint16_t p = static_cast<uint16_t>(std::atoi(port));
  const EssaiLogin::TFournisseurSamlEssai fournisseur{fs::path(idp)};
  String accepte;
  for (const char* mode : {"signe", "chiffre"}) {
    SCOPED_TRACE(mode);
    accepte = LoguerParSaml(attente.Get(), p, idents, fournisseur, mode, std::string(mode) == "signe");
  }
  // The Response accepted last, replayed by another client: nobody.
  TPairControleurEssai client(attente.Get(), p, TypeGenreApplicationQuorlin::GAQ_Client,
                              DelegationsControleurEssai::KRolesClientLourdDelegue);
  ASSERT_TRUE(client.Connecter());
  TRef<IServiceLoginSaml> saml = client.Service<IServiceLoginSaml>();
  ASSERT_TRUE(saml);
  TBytes bloc = EssaiLogin::InitialiserLoginClientLourdEssai(saml.Get(), idents.Serveur);
  const EssaiLogin::TVerificationJetonEssai v = EssaiLogin::VerifierJetonDansTunnelEssai(
      saml.Get(), EssaiLogin::DonneesTunnelSamlEssai(accepte, KIdDelegationSaml), bloc);
  EXPECT_EQ(v.Resultat, TypeResultatReponseLogin::RRL_LoginInconnu);
  EXPECT_EQ(v.Ident, 0u);
  EXPECT_TRUE(v.Secret.empty());
}

} // namespace LoginSamlControleurTest
