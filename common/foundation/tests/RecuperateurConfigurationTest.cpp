#include "common/foundation/RecuperateurConfiguration.h"

#include "common/foundation/RucheParametres.h"
#include "foundation/LigneDeCommande.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Quorlin;

namespace RecuperateurConfigurationTest {

namespace {

TRef<IInformationApplication> Controleur(const TypeVersion& AVersion) {
  return TRef<IInformationApplication>(Nouveau<TInformationApplication>(
      u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, AVersion,
      TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
}

// The common data folder moved to the test's folder.
class RecuperateurConfiguration : public ::testing::Test {
protected:
  void SetUp() override {
    TLigneDeCommande::DefinirParametres({u"prog"});
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
    FSurcharges = TRef<ISurchargeRepertoiresWindows>(Nouveau<TSurchargeRepertoireWindows>());
    FSurcharges->AjouterSurcharge(u"CSIDL_COMMON_APPDATA", FDossier.CheminChaine());
  }
  void TearDown() override {
    DefinirRucheParametres(TypeRucheParametres::rpMachine, nullptr);
    TLigneDeCommande::DefinirParametres({});
  }
  TRef<IRecuperateurConfiguration> Recuperateur(IInformationApplication* AInformation,
                                                TRef<TRecuperateurConfiguration>* AObjet = nullptr) {
    TRef<IDossierSpecial> dossiers(Nouveau<TDossierSpecial>(
        AInformation ? AInformation : Controleur({2024}).Get(), nullptr, FSurcharges.Get()));
    TRef<TRecuperateurConfiguration> r(Nouveau<TRecuperateurConfiguration>(AInformation, dossiers.Get()));
    if (AObjet) *AObjet = r;
    return TRef<IRecuperateurConfiguration>(r.Get());
  }
  std::filesystem::path Modeles() const {
    return FDossier.Chemin() / "Quorlin/VARNELLE/RODURUZIVA/TOUTES VERSIONS/FR/Modeles";
  }
  void Modele(const std::string& ANom, const std::string& ARacine = "ROOT") {
    std::filesystem::create_directories(Modeles());
    std::ofstream(Modeles() / ANom) << "<" << ARacine << " NOM=\"" << ANom << "\"/>";
  }

  QuorlinTest::TDossierTemporaire FDossier;
  TRef<ISurchargeRepertoiresWindows> FSurcharges;
};

} // namespace

TEST_F(RecuperateurConfiguration, LeModeleLePlusRecentDUneVersionAnterieure) {
  for (const char* nom : {"2023_0.mxcfg", "2023_1.mxcfg", "2024_1.mxcfg", "2024_2.mxcfg", "1_2_3.mxcfg",
                          "2023.mxcfg", "a_1.mxcfg", "-1_2.mxcfg", "2023_5.txt"})
    Modele(nom);
  std::filesystem::create_directories(Modeles() / "2023_9.mxcfg");  // a folder
  TRef<TRecuperateurConfiguration> objet;
  auto r = Recuperateur(Controleur({2024, 256, 3}).Get(), &objet);  // commercial version 2024.1
  String fichier;
  ASSERT_TRUE(objet->ChercherModeleAnterieur(fichier));
  EXPECT_EQ(fichier, U((Modeles() / "2023_1.mxcfg").string()));
  TDocumentXml document = r->ChargerModeleAnterieur();
  ASSERT_TRUE(document);
  EXPECT_EQ(document.Racine().Attribut(u"NOM"), u"2023_1.mxcfg");
  EXPECT_EQ(objet->GetFichierModeleCourant(), U((Modeles() / "2024_1.mxcfg").string()));

  // "2023-1" counts as 2023.1; a newer one with another separator wins.
  Modele("2023-4.mxcfg");
  ASSERT_TRUE(objet->ChercherModeleAnterieur(fichier));
  EXPECT_EQ(fichier, U((Modeles() / "2023-4.mxcfg").string()));

  // A foreign or unreadable model is no model.
  Modele("2023-4.mxcfg", "root");
  EXPECT_FALSE(r->ChargerModeleAnterieur());
  std::ofstream(Modeles() / "2023-4.mxcfg") << "<ROOT";
  EXPECT_FALSE(r->ChargerModeleAnterieur());
}

TEST_F(RecuperateurConfiguration, SauvegardeEtModelesDesAnciennesVersionsDeplaces) {
  // Models left by older versions in the application's folder move over.
  const auto ancien = FDossier.Chemin() / "Quorlin/VARNELLE/RODURUZIVA";
  std::filesystem::create_directories(ancien);
  std::ofstream(ancien / "2022_0.mxcfg") << "<ROOT/>";
  std::ofstream(ancien / "garde.xcfg") << "<ROOT/>";
  auto r = Recuperateur(Controleur({2024, 0, 3}).Get());
  EXPECT_TRUE(std::filesystem::exists(Modeles() / "2022_0.mxcfg"));
  EXPECT_FALSE(std::filesystem::exists(ancien / "2022_0.mxcfg"));
  EXPECT_TRUE(std::filesystem::exists(ancien / "garde.xcfg"));

  r->SauverModele(TDocumentXml::DepuisTexte(u"<ROOT><A/></ROOT>"));
  EXPECT_TRUE(std::filesystem::exists(Modeles() / "2024_0.mxcfg"));
  // The running version's own model is never given back.
  TDocumentXml document = r->ChargerModeleAnterieur();
  ASSERT_TRUE(document);
  EXPECT_FALSE(document.Racine().SelectionnerNoeud(u"A"));

  // Without application information: nothing found, nothing saved.
  TRef<TRecuperateurConfiguration> sansInfo;
  auto s = Recuperateur(nullptr, &sansInfo);
  EXPECT_EQ(sansInfo->GetFichierModeleCourant(), U(Modeles().string()) + u"/");
  EXPECT_FALSE(s->ChargerModeleAnterieur());
  s->SauverModele(TDocumentXml::DepuisTexte(u"<ROOT/>"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Modeles()), {}), 2);
}

}  // namespace RecuperateurConfigurationTest
