// The running controller builds an active WS-Federation delegation of its
// settings for the rich clients: with the common certificate in its machine
// store and its provider's metadata copied at an earlier run, a client is
// offered the delegation with its sign-in address, and the delegations'
// journal records no failure to build it.  A rich client then logs in with
// a signed token response, plain or encrypted for the controller, built with
// lxml and the xmlsec1 command (login/tests/data/jetons_wsfed.py).
#include "login/configurations/ConfigurationsLogin.h"
#include "login/delegation/ParametresDelegationWsFed.h"
#include "login/services/ServiceLoginWsFed.h"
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

using namespace Quorlin;
using namespace ConsoleLoginEssai;
using namespace ControleurEssai;

namespace DelegationWsFedControleurTest {

constexpr char KVariablePort[] = "QUORLIN_ESSAI_PORT_WSFED";
// The data server, then the users Dupont and Martin, by their Idents.
constexpr char KVariableIdents[] = "QUORLIN_ESSAI_IDENTS_WSFED";
// The folder of the token responses.
constexpr char KVariableJetons[] = "QUORLIN_ESSAI_JETONS_WSFED";
// The realm the token responses are for.
const char16_t KRealm[] = u"urn:quorlin:controleur";
constexpr int32_t KRolesClientLourd = DelegationsControleurEssai::KRolesClientLourdDelegue;
const TGUID KIdDelegation = TGUID::De("{D0D0D0D0-3333-4444-8555-666666666666}");
const char16_t KUpn[] = u"http://schemas.xmlsoap.org/ws/2005/05/identity/claims/upn";
const char16_t KConnexion[] = u"https://adfs.exemple/adfs/ls/";

namespace {

// An ADFS's federation metadata: its signing certificate (PEM), the claims
// it offers and its passive sign-in address.
std::string MetadataAdfs(const fs::path& ACertificatSignature) {
  std::string base64;
  std::istringstream pem(LireFichierBanc(ACertificatSignature));
  for (std::string ligne; std::getline(pem, ligne);)
    if (!ligne.starts_with("-----")) base64 += ligne;
  return "<EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" "
         "entityID=\"http://adfs.exemple/adfs/services/trust\">"
         "<RoleDescriptor xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:fed=\"http://docs.oasis-open.org/wsfed/federation/200706\" xsi:type=\"fed:SecurityTokenServiceType\" "
         "protocolSupportEnumeration=\"http://docs.oasis-open.org/wsfed/federation/200706\">"
         "<KeyDescriptor use=\"signing\"><KeyInfo xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><X509Data>"
         "<X509Certificate>" +
         base64 +
         "</X509Certificate></X509Data></KeyInfo></KeyDescriptor><fed:ClaimTypesOffered>"
         "<auth:ClaimType xmlns:auth=\"http://docs.oasis-open.org/wsfed/authorization/200706\" Uri=\"" +
         U8(KUpn) +
         "\"><auth:Description>UPN</auth:Description></auth:ClaimType></fed:ClaimTypesOffered>"
         "<fed:PassiveRequestorEndpoint><EndpointReference xmlns=\"http://www.w3.org/2005/08/addressing\">"
         "<Address>" +
         U8(KConnexion) + "</Address></EndpointReference></fed:PassiveRequestorEndpoint></RoleDescriptor></EntityDescriptor>";
}

// One active WS-Federation delegation for the rich clients, identifying
// users by their UPN; ARealm: its forced entity id, none when empty.
std::string SectionDelegationWsFed(const fs::path& ACertificats, const String& ARealm = String()) {
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      TypeDelegationAuthentification::daWsFed,
      TRef<IInstanciateurParametresDelegationAuthentification>(Nouveau<TInstanciateurParametresDelegationWsFed>(nullptr))
          .Get());
  return DelegationsControleurEssai::SectionDelegations(ACertificats, [&](IGestionDelegationDAuthentification* AGestion) {
    TRef<IParametresDelegationAuthentificationWsFed> p = Supports<IParametresDelegationAuthentificationWsFed>(
        AGestion->CreerParametres(TypeDelegationAuthentification::daWsFed, KIdDelegation, u"ADFS",
                                  TGUID::De("{BFF141AD-E178-4144-A321-F3EA162CEF4C}"), u"https://localhost/quorlin"));
    ASSERT_TRUE(p);
    TypeParamAuthWsFed param = p->GetParamAuthWsFed();
    param.URLMetadataServeur = u"https://adfs.exemple/FederationMetadata/2007-06/FederationMetadata.xml";
    param.NamespaceAttribut(TypeAttributUtilisateurWsFed::auwfIdentifiantUnique) = KUpn;
    p->SetParamAuthWsFed(param);
    if (!ARealm.empty()) p->ForcerEntityId(ARealm);
    p->SetActif(true);
    p->SetModes({TypeModeDeLogin::ML_ModeAdministratif});
    AGestion->SetParametresDelegation(p.Get());
  });
}

} // namespace

TEST(DelegationWsFedControleur, UneDelegationWsFedActiveEstConstruitePourLesClientsLourds) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  // The common certificate, for the service's host, of an authority the
  // machine trusts.
  QuorlinTest::Pairs::TDossier pki("wsfed-pki");
  QuorlinTest::Pairs::TAutoriteEssai autorite(pki.Chemin());
  autorite.Signer("controleur", "localhost");
  autorite.Signer("adfs", "adfs.exemple");
  fs::create_directories(banc.Certificats() / "ROOT");
  fs::create_directories(banc.Certificats() / "MY");
  fs::copy_file(autorite.Certificat(), banc.Certificats() / "ROOT" / "ca.pem");
  fs::copy_file(pki.Chemin() / "controleur.pem", banc.Certificats() / "MY" / "controleur.pem");
  fs::copy_file(pki.Chemin() / "controleur.key", banc.Certificats() / "MY" / "controleur.key");
  const std::string section = SectionDelegationWsFed(banc.Certificats());
  ASSERT_NE(section.find("Actif=\"true\""), std::string::npos) << section;
  ASSERT_NE(section.find("EmpreinteSHA1CertificatTLS"), std::string::npos) << section;
  DelegationsControleurEssai::AjouterSectionParametres(travail, section);
  // The copy the file-update manager keeps of the provider's metadata, left
  // by an earlier run: the settings read it as they are read.
  std::ofstream(travail / U8(u"federationmetadata_" + KIdDelegation.EnChaine() + u".xml"))
      << MetadataAdfs(pki.Chemin() / "adfs.pem");

  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("DelegationWsFedControleurEnfant.DISABLED_ConfigurationWsFed",
                   std::string(KVariablePort) + "=" + std::to_string(port));
  ASSERT_TRUE(ArreterControleurProprement(e));

  const fs::path journaux = travail / "Journaux" / "DelegationAuthentification";
  ASSERT_TRUE(fs::exists(journaux));
  for (const fs::directory_entry& f : fs::directory_iterator(journaux))
    EXPECT_EQ(LireFichierBanc(f.path()).find("non instanciée"), std::string::npos) << LireFichierBanc(f.path());
}

TEST(DelegationWsFedControleurEnfant, DISABLED_ConfigurationWsFed) {
  const char* port = std::getenv(KVariablePort);
  ASSERT_NE(port, nullptr) << "run by UneDelegationWsFedActiveEstConstruitePourLesClientsLourds";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  TPairControleurEssai client(attente.Get(), static_cast<uint16_t>(std::atoi(port)),
                              TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientLourd);
  ASSERT_TRUE(client.Connecter());
  TRef<IManagerServiceLogin> manager = client.Service<IManagerServiceLogin>();
  ASSERT_TRUE(manager);
  size_t offertes = 0;
  for (TConfigurationGestionnaireLogin* configuration : manager->RecupererConfigurations()) {
    if (auto* wsFed = dynamic_cast<TConfigurationGestionnaireLoginWsFed*>(configuration)) {
      for (const TypeConfigurationLoginWsFed& c : wsFed->Configurations) {
        EXPECT_EQ(c.IdentifiantDelegation, KIdDelegation);
        EXPECT_TRUE(c.UrlLogin.starts_with(KConnexion)) << U8(c.UrlLogin);
        ++offertes;
      }
    }
    configuration->Liberer();
  }
  EXPECT_EQ(offertes, 1u);
}

TEST(DelegationWsFedControleur, UnClientLourdSeLogueAvecUneReponseSigneeOuChiffree) {
  TBancControleur banc;
  fs::path travail;
  uint16_t port = 0;
  ASSERT_TRUE(PreparerControleurAdminTcp(banc, travail, port));
  QuorlinTest::Pairs::TDossier jetons("wsfed-jetons-controleur");
  std::string sortie;
  ASSERT_TRUE(EssaiLogin::ConstruireFichiersEssai("jetons_wsfed.py", jetons.Chemin(), sortie))
      << "the WS-Federation tokens could not be built (install python3-lxml and xmlsec1: scripts/setup.sh):\n"
      << sortie;
  // The common certificate, for "localhost", which the provider encrypts
  // tokens for: its own authority, trusted by the machine.
  fs::create_directories(banc.Certificats() / "ROOT");
  fs::create_directories(banc.Certificats() / "MY");
  fs::copy_file(jetons.Chemin() / "sp.pem", banc.Certificats() / "ROOT" / "sp.pem");
  fs::copy_file(jetons.Chemin() / "sp.pem", banc.Certificats() / "MY" / "sp.pem");
  fs::copy_file(jetons.Chemin() / "sp.key", banc.Certificats() / "MY" / "sp.key");
  const DelegationsControleurEssai::TIdentsDelegation idents =
      DelegationsControleurEssai::PreparerBaseDelegation(travail, TypeSrcIdentifiant::SI_WsFed, u"jdupont");
  const std::string section = SectionDelegationWsFed(banc.Certificats(), KRealm);
  ASSERT_NE(section.find("Actif=\"true\""), std::string::npos) << section;
  ASSERT_NE(section.find(U8(KRealm)), std::string::npos) << section;
  DelegationsControleurEssai::AjouterSectionParametres(travail, section);
  fs::copy_file(jetons.Chemin() / "federationmetadata.xml",
                travail / U8(u"federationmetadata_" + KIdDelegation.EnChaine() + u".xml"));

  TExecution e;
  ASSERT_TRUE(DemarrerControleur(banc, e));
  LancerTestEnfant("DelegationWsFedControleurEnfant.DISABLED_LoginWsFed",
                   std::string(KVariablePort) + "=" + std::to_string(port) + " " + KVariableIdents + "=" +
                       DelegationsControleurEssai::IdentsEnTexte(idents) + " " + KVariableJetons + "='" +
                       jetons.Chemin().string() + "' QUORLIN_CERTIFICATS_MACHINE=" + banc.Certificats().string());
  ASSERT_TRUE(ArreterControleurProprement(e));

  // The token replayed was refused for its cause, in the delegation's
  // journal.
  const std::string journal = DelegationsControleurEssai::LignesJournauxDelegations(travail);
  EXPECT_NE(journal.find("Assertion déjà présentée"), std::string::npos) << journal;
}

namespace {

// A rich client's WS-Federation login on the controller with the token
// response of AFichier, ending with the login by the block the controller
// sealed; then the same block again blocks the client.
void LoguerParWsFed(IAttente* AAttente, uint16_t APort, const DelegationsControleurEssai::TIdentsDelegation& AIdents,
                    const fs::path& AFichier) {
  TPairControleurEssai client(AAttente, APort, TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientLourd);
  ASSERT_TRUE(client.Connecter());
  TRef<IServiceLoginWsFed> wsFed = client.Service<IServiceLoginWsFed>();
  ASSERT_TRUE(wsFed);
  const String formulaire = EssaiLogin::FormulaireWsFedEssai(LireFichierBanc(AFichier));
  const TBytes donnees = EssaiLogin::DonneesTunnelEssai(formulaire, KIdDelegation);
  TBytes bloc = DelegationsControleurEssai::LoguerClientLourdDelegue(client, wsFed.Get(), donnees, formulaire, AIdents);
  EXPECT_EQ(EssaiLogin::VerifierJetonDansTunnelEssai(wsFed.Get(), donnees, bloc).Resultat,
            TypeResultatReponseLogin::RRL_ConnexionRefusee);
}

} // namespace

TEST(DelegationWsFedControleurEnfant, DISABLED_LoginWsFed) {
  const char* port = std::getenv(KVariablePort);
  const char* jetons = std::getenv(KVariableJetons);
  DelegationsControleurEssai::TIdentsDelegation idents;
  ASSERT_TRUE(port && jetons && DelegationsControleurEssai::LireIdents(std::getenv(KVariableIdents), idents))
      << "run by UnClientLourdSeLogueAvecUneReponseSigneeOuChiffree";
  TRef<IAttente> attente(Nouveau<TAttenteServices>());
  const uint16_t p = static_cast<uint16_t>(std::atoi(port));
  for (const char* fichier : {"signe.xml", "chiffre.xml"}) {
    SCOPED_TRACE(fichier);
    LoguerParWsFed(attente.Get(), p, idents, fs::path(jetons) / fichier);
  }
  // The signed token again, from another client: nobody.
  TPairControleurEssai client(attente.Get(), p, TypeGenreApplicationQuorlin::GAQ_Client, KRolesClientLourd);
  ASSERT_TRUE(client.Connecter());
  TRef<IServiceLoginWsFed> wsFed = client.Service<IServiceLoginWsFed>();
  ASSERT_TRUE(wsFed);
  TBytes bloc = EssaiLogin::InitialiserLoginClientLourdEssai(wsFed.Get(), idents.Serveur);
  const EssaiLogin::TVerificationJetonEssai v = EssaiLogin::VerifierJetonDansTunnelEssai(
      wsFed.Get(),
      EssaiLogin::DonneesTunnelEssai(EssaiLogin::FormulaireWsFedEssai(LireFichierBanc(fs::path(jetons) / "signe.xml")),
                                     KIdDelegation),
      bloc);
  EXPECT_EQ(v.Resultat, TypeResultatReponseLogin::RRL_LoginInconnu);
  EXPECT_EQ(v.Ident, 0u);
  EXPECT_TRUE(v.Secret.empty());
}

} // namespace DelegationWsFedControleurTest
