// The console's copy of a controller's user base over a link between two
// processes of the test: loaded from the bytes the controller makes of its
// base, then kept current by the commands of the controller's commits and
// by the notified states of its servers; in memory only.
#include "console/users/tests/CopieBaseUTIEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

namespace CopieBaseUTITest {

using namespace CopieBaseUTIEssai;

class CopieBaseUTI : public ::testing::Test, public TCopieEssai {
protected:
  void SetUp() override { Preparer(); }
};

TEST_F(CopieBaseUTI, ChargeeEntierePuisSuitLesCommandesDuControleur) {
  const uint32_t avant = AjouterUtilisateur(u"avant", u"Avant");
  EXPECT_EQ(AppelsProcedure, 1);
  Charger();
  EXPECT_EQ(Fin->Appels, 1);
  EXPECT_EQ(CopieXi->Utilisateur()->NbArticles(), Gestion->BaseXiUTI()->Utilisateur()->NbArticles());
  EXPECT_EQ(NomDansLaCopie(avant), u"Avant");
  // The controller's peer is the copy's from now on.
  EXPECT_EQ(CopieNet->InterlocuteurSubstitut(), Image.Get());

  const uint32_t nouveau = AjouterUtilisateur(u"nouveau", u"Nouveau");
  EXPECT_EQ(NomDansLaCopie(nouveau), u"Nouveau");
  Renommer(nouveau, u"Renommé");
  EXPECT_EQ(NomDansLaCopie(nouveau), u"Renommé");
  EXPECT_EQ(CopieXi->Utilisateur()->NbArticles(), Gestion->BaseXiUTI()->Utilisateur()->NbArticles());
}

TEST_F(CopieBaseUTI, EtatDUnServeurSeulementSonEtatEtSonUtilisateur) {
  Charger();
  TXiServeurDonnees* serveurs = CopieXi->ServeurDonnees();
  const uint32_t numero = serveurs->NumeroParNomSysteme(u"Lycée");
  ASSERT_NE(numero, 0u);
  const TypeServeurDonnees avant = serveurs->Get(numero);
  // The copy's subscriber, as the controller's notification reaches it.
  TAbonneModificationEtatServeursUTI* abonne = TAbonnementEtatServeursUTI::De(CopieXi)->Abonne();
  const TGUID lanceur = TGUID::Nouveau();
  const std::array<uint8_t, 16> octets = lanceur.Octets();
  abonne->SurModificationEtatServeurDonnees(numero, TypeEtatServeur::ES_EnService, TBytes(octets.begin(), octets.end()));
  const TypeServeurDonnees apres = serveurs->Get(numero);
  EXPECT_EQ(apres.Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(apres.UtilisePar, lanceur);
  EXPECT_EQ(ChampsDifferentsHorsEtat(apres, avant), std::vector<std::string>());
  EXPECT_EQ(apres.NomPublie, u"Lycée (publié)");

  // A server the copy lacks: nothing changes, nothing raised.
  const uint32_t absent = numero + 1000;
  EXPECT_NO_THROW(abonne->SurModificationEtatServeurDonnees(absent, TypeEtatServeur::ES_Arrete, {}));
  EXPECT_NO_THROW(abonne->SurModificationEtatServeurSecondaire(absent, TypeEtatServeur::ES_Lance, {}));
  EXPECT_EQ(serveurs->Get(numero).Etat, TypeEtatServeur::ES_EnService);
  EXPECT_EQ(serveurs->Get(numero).UtilisePar, lanceur);
  EXPECT_EQ(serveurs->NbArticles(), 1);
}

TEST_F(CopieBaseUTI, LaFermetureEstSignaleeUneFoisAvantDeQuitterLePair) {
  // Not linked yet: nothing to tell.
  CopieNet->FermerBase();
  EXPECT_EQ(Signalement->Appels, 0);
  Charger();
  EXPECT_EQ(Signalement->Appels, 0);
  CopieNet->FermerBase();
  Liaison.PomperTout();
  EXPECT_EQ(Signalement->Appels, 1);
  EXPECT_EQ(CopieNet->InterlocuteurSubstitut(), nullptr);
  // Freed after its closing: told once in all.
  CopieNet->Liberer();
  CopieNet = nullptr;
  delete CopieXi;
  CopieXi = nullptr;
  Liaison.PomperTout();
  EXPECT_EQ(Signalement->Appels, 1);
}

TEST_F(CopieBaseUTI, EnMemoireSeulement) {
  // The folder holds the controller's files alone, before and after the
  // copy is loaded and follows a commit.
  const auto fichiers = [&] {
    std::set<std::filesystem::path> r;
    for (const auto& e : std::filesystem::recursive_directory_iterator(Dossier.Chemin())) r.insert(e.path());
    return r;
  };
  const auto avant = fichiers();
  Charger();
  AjouterUtilisateur(u"encore", u"Encore");
  EXPECT_TRUE(CopieNet->NomFichier().empty());
  EXPECT_EQ(fichiers(), avant);
}

} // namespace CopieBaseUTITest

namespace CopieBaseUTITest {

TEST(InstanciateurBaseUTIClient, SansPairDuRoleNiExceptionNiInterlocuteur) {
  TRef<IFournisseurInterlocuteur> fournisseur(Nouveau<TFournisseurInterlocuteur>(nullptr));
  TRef<TInstanciateurBaseUTIVNClient> instanciateur(Nouveau<TInstanciateurBaseUTIVNClient>(
      TypeExtensionsBaseAvecSession{}, GenreBaseUTIClient, OptionsGroupesBaseUTIClient, fournisseur.Get(),
      RolesInterlocuteurBaseUTIClient, nullptr));
  TRef<IInterlocuteur> pair;
  EXPECT_NO_THROW(pair = instanciateur->GetInterlocuteurReference());
  EXPECT_FALSE(pair);
  // The bases are built all the same, with the relay and the subscriber.
  TBaseXi* xi = nullptr;
  TNetBase* net = nullptr;
  instanciateur->InstancierBase(0, xi, net);
  EXPECT_TRUE(TGestionNotificationsCommandesModifications::De(xi));
  EXPECT_TRUE(TAbonnementEtatServeursUTI::De(xi));
  net->Liberer();
  delete xi;
}

} // namespace CopieBaseUTITest
