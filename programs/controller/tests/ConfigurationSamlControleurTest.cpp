// The controller's SAML configuration download on its real delegation
// manager, fetched by curl from the HTTP server on the loopback address: an
// attachment of XML type, a new document ID at each download, the
// delegation certificate's public part and never its private key.
#include "http/server/TraitementRequeteDownloadConfigurationSaml.h"
#include "http/tests/DownloadConfigurationSamlEssai.h"
#include "login/delegation/FabriqueDelegation.h"
#include "login/delegation/GestionDelegationDAuthentification.h"
#include "login/delegation/ParametresDelegationSaml.h"
#include "platform/crypto/CertificatNatif.h"
#include "platform/crypto/Crypto.h"
#include "security/Certificat.h"
#include "tests/support/PersistanceMemoire.h"
#include "tests/support/Support.h"

#include <fstream>
#include <iterator>
#include <set>

namespace ConfigurationSamlControleurTest {

using namespace Quorlin;
using namespace QuorlinTest;

class ConfigurationSamlControleur : public TEssaiServeurHttp {
protected:
  void TearDown() override {
    TEssaiServeurHttp::TearDown();
    TFabriqueDelegationAuthentification::Nettoyer();
  }
  // A self-signed RSA certificate with its private key; nil without openssl.
  TRef<ICertificat> CertificatDelegation() {
    const std::string d = FDossier.Chemin().string();
    const std::string script = "cd '" + d +
                               "' && openssl req -x509 -newkey rsa:2048 -nodes -keyout c.key -out c.pem -days 2 "
                               "-subj /CN=controleur && openssl pkcs12 -export -inkey c.key -in c.pem -passout pass:x "
                               "-out c.p12";
    if (std::system((script + " >/dev/null 2>&1").c_str()) != 0) return nullptr;
    std::ifstream f(FDossier.Chemin() / "c.p12", std::ios::binary);
    const TBytes conteneur{std::istreambuf_iterator<char>(f), {}};
    return ImporterPfx(conteneur, TypeMotDePasseOffusque::Create(u"x"), TypeOptionStockageClesPriveesPfx::oscProcessus,
                       false)
        ->Certificats()
        .front();
  }

  TDossierTemporaire FDossier;
};

TEST_F(ConfigurationSamlControleur, CurlTelechargeUnDocumentNeufDuVraiGestionnaire) {
  TRef<ICertificat> certificat = CertificatDelegation();
  ASSERT_TRUE(certificat) << "openssl is needed";
  TFabriqueDelegationAuthentification::AjouterInstanciateurParametres(
      TypeDelegationAuthentification::daSAML,
      TRef<IInstanciateurParametresDelegationAuthentification>(Nouveau<TInstanciateurParametresDelegationSaml>(nullptr))
          .Get());
  TRef<TPersistanceMemoire> persistance(Nouveau<TPersistanceMemoire>(
      u"<ROOT><DelegationDAuthentification VERSION=\"3\"><EntityId>urn:controleur:lycee</EntityId>"
      u"</DelegationDAuthentification></ROOT>"));
  TRef<TGestionDelegationDAuthentificationMaitre> gestion(
      Nouveau<TGestionDelegationDAuthentificationMaitre>(persistance.Get(), nullptr, nullptr, nullptr, nullptr));
  gestion->SetCertificatTLS(certificat.Get());
  TRef<IParametresDelegationAuthentification> saml = gestion->CreerParametres(
      TypeDelegationAuthentification::daSAML, TGUID::Nouveau(), u"SAML lycée", TGUID::Nouveau(),
      u"https://controleur.lycee.exemple/");
  ASSERT_TRUE(saml);
  gestion->SetParametresDelegation(saml.Get());

  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, String(u"/") + RouteDownloadConfigurationSaml,
                           Nouveau<TTraitementRequeteDownloadConfigurationSaml>(
                               static_cast<IGestionDelegationDAuthentificationAdmin*>(gestion.Get())));
  Demarrer();
  const std::string curl = CommandeTelechargementConfigurationSaml(FPort);
  auto commande = [this](const std::string& AC) { return Commande(AC); };
  const TBytes der = certificat->Contexte(false)->Der();
  const std::string publique = EncoderBase64(der.data(), der.size()).substr(0, 60);
  std::set<std::string> ids;
  for (int i = 0; i < 2; ++i) {
    const TTelechargementConfigurationSaml t = TelechargerConfigurationSaml(commande, curl);
    ids.insert(t.Id);
    const std::string& corps = t.Reponse.Corps;
    EXPECT_NE(corps.find("entityID=\"urn:controleur:lycee\""), std::string::npos) << corps;
    EXPECT_NE(corps.find("SPSSODescriptor"), std::string::npos) << corps;
    // The certificate goes out in its public form.
    EXPECT_NE(corps.find(publique), std::string::npos) << corps;
  }
  EXPECT_EQ(ids.size(), 2u);
}

} // namespace ConfigurationSamlControleurTest
