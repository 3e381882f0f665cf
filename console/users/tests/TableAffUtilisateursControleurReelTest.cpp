// The user list's rows over the copy of the running controller's base:
// families, sub-families and memberships made through the controller's
// services reach the rows at the next rebuild.
#include "console/users/tests/EssaiCopieControleurReel.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::TableAffUtilisateursControleurReelTest {

using namespace Quorlin;
using namespace QuorlinTest::ServeurAdministreEssai;
using namespace TableAffUtilisateursEssai;
using Lignes = std::vector<std::string>;

constexpr int32_t ColonneLogin = 1;

class TableAffUtilisateursControleurReel : public TEssaiCopieControleurReel {
protected:
  void SetUp() override {
    TEssaiCopieControleurReel::SetUp();
    Demarrer();
  }
};

TEST_F(TableAffUtilisateursControleurReel, LesAppartenancesFaitesParLeControleurGroupentLesLignes) {
  const uint32_t sports = Appeler([&](uint32_t& n) {
    Service<IServiceFamilleBU>()->Creer(u"Sports", {TypeGenreFamilleBU::GFBU_Utilisateur}, n);
  });
  const uint32_t tennis = Appeler([&](uint32_t& n) { Service<IServiceSousFamilleBU>()->Creer(u"Tennis", sports, n); });
  const uint32_t voile = Appeler([&](uint32_t& n) { Service<IServiceSousFamilleBU>()->Creer(u"Voile", sports, n); });
  const uint32_t alice = Utilisateur(u"alice");
  const uint32_t bruno = Utilisateur(u"bruno");
  Mettre(alice, tennis);
  const uint32_t aliceVoile = Mettre(alice, voile);
  Mettre(bruno, tennis);
  ASSERT_TRUE(FCopie->CopieXi->SousFamilleBU()->ArticleExiste(voile));
  // The first super administrator the console logged in as is in no sport.
  const uint32_t admin = FCopie->CopieXi->Utilisateur()->NumeroParLogin(TypeLoginOffusque::Create(KLoginAdmin));
  ASSERT_NE(admin, 0u);
  const std::string loginAdmin = U8(FCopie->CopieXi->Utilisateur()->GetLogin(admin).GetEnClair());

  TRef<TParamsAffEssai> params(Nouveau<TParamsAffEssai>());
  params->AvecCumul = true;
  params->Cumul = sports;
  TTableAffUtilisateur table(FGestion.Get(), params.Get(), ColonneLogin);
  table.Reconstruire(true, sports, sports);
  DeployerEtAfficher(table);
  const size_t autres = FCopie->CopieXi->Utilisateur()->GetNumeros().size() - 2;
  Lignes lignes = TextesAffiches(table, ColonneLogin);
  ASSERT_EQ(lignes.size(), 6 + autres) << ::testing::PrintToString(lignes);
  EXPECT_EQ(Lignes(lignes.begin(), lignes.begin() + 6),
            (Lignes{"Tennis (2)", "  alice", "  bruno", "Voile (1)", "  alice",
                    "Sans rubrique (" + std::to_string(autres) + ")"}));
  EXPECT_NE(std::find(lignes.begin(), lignes.end(), "  " + loginAdmin), lignes.end());
  EXPECT_EQ(table.LignesUtilisateur(alice).size(), 2u);
  // The family column shows the current family's sub-families.
  TypeAffUtilisateur ligne = table.Table().Lire(table.LignesUtilisateur(alice).front());
  ASSERT_TRUE(table.CalculerValeurTri(ligne, ColonneUtilisateurFamille));
  String texte;
  table.GetTexteCellule(texte, 0, ligne, ColonneUtilisateurFamille);
  EXPECT_EQ(texte, u"Tennis, Voile");

  // Alice taken out of sailing by the controller: the sailing rubric goes.
  try {
    Service<IServiceRelationFamilleBU>()->Supprimer(aliceVoile);
  } catch (const Exception& E) {
    FAIL() << U8(E.Message()) << FControleur.Sortie();
  }
  table.Reconstruire(true, sports, sports);
  DeployerEtAfficher(table);
  lignes = TextesAffiches(table, ColonneLogin);
  EXPECT_EQ(Lignes(lignes.begin(), lignes.begin() + 4),
            (Lignes{"Tennis (2)", "  alice", "  bruno", "Sans rubrique (" + std::to_string(autres) + ")"}));
  EXPECT_EQ(table.NumeroLigneRubrique(voile), 0u);
}

} // namespace QuorlinTest::TableAffUtilisateursControleurReelTest
