// The grouped calculations table of the statistics window computed by the
// engine itself: the five functions of three number columns of a list,
// under two title rows, and a minimum that leads back to its source cell.
#include "ui/listframework/tests/StatistiquesListeEssai.h"

#include "platform/regional/FormatsLocaux.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/listframework/FicheCP_FonctionsStats.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FonctionsStatsMoteurTest {

using namespace Quorlin;
using namespace QuorlinTest::StatistiquesListeEssai;

class FonctionsDuMoteur : public TEssaiStatistiques {
protected:
  void SetUp() override {
    TEssaiStatistiques::SetUp();
    ForcerLocaleFormats(u"fr_FR");
    MoteurStatistiquesListe = nullptr;
    InstallerStatistiquesListe();
    Remplir(
        {{0, true, 5, 50, 500, 0}, {0, true, 2, 20.25, 200, 0}, {0, true, 8, 80, 800, 0}, {0, true, 4, 40, 400, 0}});
    FFiche = Nouveau<TFormFonctionsStats>(FForme, FSource);
  }
  void TearDown() override {
    ForcerLocaleFormats(u"");
    TEssaiStatistiques::TearDown();
  }
  String Texte(int32_t ACol, int32_t ARow) {
    TypeInfosCell i;
    FFiche->ListeFunc->Liste()->GetInfosCell(i, {ACol, ARow});
    return i.ToString(TypeInfoCellExport::iceStat);
  }
  TFormFonctionsStats* FFiche = nullptr;
};

TEST_F(FonctionsDuMoteur, TroisColonnesSousDeuxTitresEtLeMinimumMeneASaCellule) {
  std::vector<TListCoord> cellules;
  for (int32_t c = 0; c < 3; ++c)
    for (int32_t r = 1; r <= 4; ++r) cellules.push_back({c, r});
  Etudier(cellules);
  FFiche->Actualiser();
  ASSERT_EQ(FFiche->ListeFunc->FixedRows(), 2);
  // Min, Max, Somme, Moyenne, Occurence of "Poids", from row 3.
  const std::vector<String> poids{Texte(2, 3), Texte(2, 4), Texte(2, 5), Texte(2, 6), Texte(2, 7)};
  EXPECT_EQ(poids, (std::vector<String>{u"20", u"80", u"190,25", u"47,56", u"4"}));

  // The minimum of "Poids" is its second row; a sum leads nowhere.
  FFiche->ListeFunc->Liste()->SelectionnerCellule({2, 3});
  EXPECT_EQ(FListe->Liste()->CellulesSelectionnees, (std::vector<TListCoord>{{1, 2}}));
  FFiche->ListeFunc->Liste()->SelectionnerCellule({2, 5});
  EXPECT_EQ(FListe->Liste()->CellulesSelectionnees, (std::vector<TListCoord>{{1, 2}}));
}

} // namespace QuorlinTest::FonctionsStatsMoteurTest
