// The SAML and WS-Federation delegation panels through the running
// controller: each delegation created from the delegations page, its
// identity provider's metadata address refused in plain http, found
// unreachable, then read from an https peer on the loopback; its settings
// saved, read back and renamed; the controller's two configurations
// downloaded through the panels' links; both removed, leaving the
// controller's delegations as they were.
#include "foundation/EntitesSgml.h"
#include "login/tests/FournisseurSamlEssai.h"
#include "programs/controller/tests/ConsolePagesEssai.h"

namespace ConsolePagesSamlWsFedTest {

using namespace ConsolePagesEssai;

class ConsolePagesSamlWsFed : public TConsolePagesEssai {};

TEST_F(ConsolePagesSamlWsFed, DelegationsSamlEtWsFedCreeesReluesRenommeesSupprimees) {
  // The providers' metadata: pysaml2's identity provider and an ADFS's
  // federation metadata, served over https with the site's own certificate,
  // whose authority the controller trusts.
  Pairs::TDossier pair("console-saml-wsfed");
  const fs::path www = pair.Chemin() / "www";
  const fs::path wsFed = pair.Chemin() / "wsfed";
  fs::create_directories(www);
  fs::create_directories(wsFed);
  std::string sortie;
  ASSERT_TRUE(EssaiLogin::ConstruireFichiersEssai("metadata_saml.py", www, sortie))
      << "the SAML metadata could not be built (install python3-pysaml2: scripts/setup.sh):\n" << sortie;
  ASSERT_TRUE(EssaiLogin::ConstruireFichiersEssai("jetons_wsfed.py", wsFed, sortie))
      << "the WS-Federation metadata could not be built (install python3-lxml and xmlsec1: scripts/setup.sh):\n"
      << sortie;
  fs::copy_file(wsFed / "federationmetadata.xml", www / "federationmetadata.xml");
  const fs::path pki = Site().Autorite().parent_path();
  const int port = Pairs::PortLibre();
  Pairs::TProcessus serveur({Pairs::ProgrammeRequis("python3", "python3"),
                             (SourcesConsolePages() / "tests" / "peers" / "serveur_https_fichiers.py").string(),
                             std::to_string(port), www.string(), (pki / "serveur.pem").string(),
                             (pki / "serveur.key").string(), (pair.Chemin() / "requetes.log").string()},
                            pair.Chemin() / "serveur.log");
  ASSERT_TRUE(Pairs::AttendrePort(port)) << Pairs::Lire(pair.Chemin() / "serveur.log");
  const std::string metadata = "https://127.0.0.1:" + std::to_string(port) + "/";

  // The addresses the new delegations get, and the common certificate their
  // delegation objects and configurations are built with (the site's, for
  // the host of those addresses).
  for (const char* protocole : {"DA_Saml", "DA_WsFed"}) {
    const TReponseCurl r =
        Soap("GestionDelegationsAuthentification", "SetUrlPubliqueModele",
             std::string("<t:AProtocole>") + protocole + "</t:AProtocole><t:AUrlPublique>https://localhost/quorlin/" +
                 protocole + "</t:AUrlPublique>");
    ASSERT_EQ(r.Statut, 200) << r.Corps;
  }
  const std::string pem = LireFichierBanc(pki / "serveur.pem");
  const TBytes empreinte = CertificatDepuisOctets(TBytes(pem.begin(), pem.end()))->Empreinte(BCRYPT_SHA1_ALG_HANDLE);
  const TReponseCurl certificat = Soap("GestionDelegationsAuthentification", "SetEmpreinteSHA1",
                                       "<t:AEmpreinteSHA1>" + U8(OctetsVersHexa(empreinte, true)) + "</t:AEmpreinteSHA1>");
  ASSERT_EQ(certificat.Statut, 200) << certificat.Corps;
  const std::string avant = Soap("GestionDelegationsAuthentification", "GetInfosListeParametresDelegation").Corps;

  const TSortie s = Scenario("delegations-saml-wsfed", {"--metadataSaml=" + metadata + "idp_md.xml",
                                                        "--metadataWsFed=" + metadata + "federationmetadata.xml",
                                                        "--injoignable=https://127.0.0.1:1/metadata.xml"});
  EXPECT_EQ(s.Statut, 0) << s.Texte;
  EXPECT_TRUE(s.Contient("FIN")) << s.Texte;
  EXPECT_EQ(s.Lignes({"echec"}), std::vector<std::string>{}) << s.Texte;
  EXPECT_EQ(s.Lignes({"capture"}).size(), 10u) << s.Texte;
  // The refused addresses (the first one checked; then, for each panel, two
  // checked and saved at once), and nothing else, went wrong in the browser:
  // two lines for each refusal.
  EXPECT_EQ(s.Lignes({"faute-attendue"}).size(), 2u * (1 + 2 * 2 * 2)) << s.Texte;
  // The controller fetched both providers' metadata from the peer.
  const std::string requetes = Pairs::Lire(pair.Chemin() / "requetes.log");
  EXPECT_NE(requetes.find("/idp_md.xml"), std::string::npos) << requetes;
  EXPECT_NE(requetes.find("/federationmetadata.xml"), std::string::npos) << requetes;
  // Removed through the page: the delegations are those of before.
  const std::string apres = Soap("GestionDelegationsAuthentification", "GetInfosListeParametresDelegation").Corps;
  EXPECT_EQ(apres.find("lycée"), std::string::npos) << apres;
  EXPECT_EQ(apres, avant);
}

} // namespace ConsolePagesSamlWsFedTest
