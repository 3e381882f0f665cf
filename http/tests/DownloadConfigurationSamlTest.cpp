// The SAML configuration download as curl fetches it from the server on the
// loopback address: an attachment of XML type holding the document the
// delegation manager builds anew each time; and the auxiliary object of the
// delegation certificate, which looks nothing up for the current one.
#include "http/server/TraitementRequeteDownloadConfigurationSaml.h"

#include "http/tests/DownloadConfigurationSamlEssai.h"
#include "security/Certificat.h"
#include "tests/support/Support.h"

#include <regex>

namespace DownloadConfigurationSamlTest {

using namespace Quorlin;
using namespace QuorlinTest;

// The delegation manager until the login subsystem's: a new document ID at
// every call, the certificate by its thumbprint.
class TGestionDelegationEssai : public TImplemente<TObjetInterfacable, IGestionDelegationDAuthentificationAdmin> {
  QL_CLASSE(TGestionDelegationEssai, TObjetInterfacable)
public:
  TBytes GetEmpreinteCertificatTLS() override { return Empreinte; }
  void SetCertificatTLS(ICertificat* ACertificat) override {
    ++Affectations;
    Empreinte = ACertificat ? ACertificat->Empreinte(BCRYPT_SHA1_ALG_HANDLE) : TBytes();
  }
  String GetUrlPubliqueModele(TypeDelegationAuthentification AProtocole) override {
    return Urls[static_cast<size_t>(AProtocole)];
  }
  void SetUrlPubliqueModele(TypeDelegationAuthentification AProtocole, const String& AUrl) override {
    Urls[static_cast<size_t>(AProtocole)] = AUrl;
  }
  String GenererMetadata(const TGUID& AIdParametres) override {
    Demandes.push_back(AIdParametres);
    if (Casse) return u"<EntityDescriptor";
    String id = TGUID::Nouveau().EnChaine();
    id = id.substr(1, id.size() - 2);
    return u"<?xml version=\"1.0\"?><EntityDescriptor xmlns=\"urn:oasis:names:tc:SAML:2.0:metadata\" ID=\"_" + id +
           u"\" entityID=\"urn:controleur\"><SPSSODescriptor/></EntityDescriptor>";
  }

  TBytes Empreinte;
  int Affectations = 0;
  TypeUrlsPubliquesModeles Urls;
  std::vector<TGUID> Demandes;
  bool Casse = false;
};

class DownloadConfigurationSaml : public TEssaiServeurHttp {
protected:
  TRef<TGestionDelegationEssai> Gestion{Nouveau<TGestionDelegationEssai>()};
};

TEST_F(DownloadConfigurationSaml, CurlFetchesAFreshAttachmentEachTime) {
  FAiguilleur->AjouterLien(TypeGenreRequeteHttp::GRH_Get, String(u"/") + RouteDownloadConfigurationSaml,
                           Nouveau<TTraitementRequeteDownloadConfigurationSaml>(Gestion.Get()));
  Demarrer();
  const std::string curl = CommandeTelechargementConfigurationSaml(FPort);
  auto commande = [this](const std::string& AC) { return Commande(AC); };
  std::set<std::string> ids;
  for (int i = 0; i < 2; ++i) {
    const TTelechargementConfigurationSaml t = TelechargerConfigurationSaml(commande, curl);
    EXPECT_NE(t.Reponse.Corps.find("entityID=\"urn:controleur\""), std::string::npos);
    ids.insert(t.Id);
  }
  EXPECT_EQ(ids.size(), 2u);
  ASSERT_EQ(Gestion->Demandes.size(), 2u);
  EXPECT_EQ(Gestion->Demandes[0], TGUID{});

  // A document that does not parse: the server's error answer, no half
  // document.
  Gestion->Casse = true;
  const TReponseEssai r = LireReponse(Commande(curl));
  ASSERT_TRUE(r.Recue);
  EXPECT_NE(r.Statut, 200);
  EXPECT_FALSE(r.A("content-disposition"));
  EXPECT_EQ(r.Corps.find("EntityDescriptor"), std::string::npos);
}

TEST(AuxSWGestionDelegationsAuthentification, TheCurrentThumbprintIsNotLookedUp) {
  TRef<TGestionDelegationEssai> gestion(Nouveau<TGestionDelegationEssai>());
  gestion->Empreinte = TBytes(20, 0xAB);
  std::vector<TBytes> recherches;
  TRef<TAuxSWGestionDelegationsAuthentification> aux(Nouveau<TAuxSWGestionDelegationsAuthentification>(
      gestion.Get(), [&](const TBytes& AEmpreinte) {
        recherches.push_back(AEmpreinte);
        return TRef<ICertificat>();
      }));
  aux->AffecterCertificatParEmpreinte(TBytes(20, 0xAB));
  EXPECT_TRUE(recherches.empty());
  EXPECT_EQ(gestion->Affectations, 0);
  // Another thumbprint is looked up; unknown to the stores, it is refused
  // and the certificate in use stays.
  EXPECT_EQ(MessageDe([&] { aux->AffecterCertificatParEmpreinte(TBytes(20, 0xCD)); }), u"Certificat manquant");
  EXPECT_EQ(recherches, std::vector<TBytes>{TBytes(20, 0xCD)});
  EXPECT_EQ(gestion->Affectations, 0);
  EXPECT_EQ(aux->GetEmpreinteCertificat(), TBytes(20, 0xAB));
  // An empty one removes it.
  aux->AffecterCertificatParEmpreinte(TBytes());
  EXPECT_EQ(gestion->Affectations, 1);
  EXPECT_TRUE(aux->GetEmpreinteCertificat().empty());
  aux->SetUrlPubliqueModele(TypeDelegationAuthentification::daSAML, u"https://{site}/saml");
  EXPECT_EQ(aux->GetUrlPubliqueModele(TypeDelegationAuthentification::daSAML), u"https://{site}/saml");
  EXPECT_EQ(aux->GetUrlPubliqueModele(TypeDelegationAuthentification::daCAS), u"");
}

} // namespace DownloadConfigurationSamlTest
