// A list of towns in its spreadsheet mode with the engine, the statistics
// window and its chart pages as the console installs them: a column chosen
// by its letter is distributed and charted, and a slice of the pie leads
// back to its cells in the list.
#include "ui/list/tests/ListeVillesEssai.h"

#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/charts/FicheCP_GenerationGraphiquePointHisto.h"
#include "ui/charts/FicheCP_GenerationStatistiquesListe.h"
#include "ui/charts/QLGraphiques.h"
#include "ui/charts/QLPieGraph.h"
#include "ui/charts/StatistiquesListe.h"
#include "ui/listframework/FicheCP_SkinListeStats.h"

#include <gtest/gtest.h>

namespace QuorlinTest::StatistiquesDUneListeTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class StatistiquesDUneListe : public TEssaiVilles {
protected:
  void SetUp() override {
    TEssaiVilles::SetUp();
    InstallerStatistiquesListe();
    InstanciateurStatistiquesListe = TRef<IInstanciateurStatistiquesListe>(Nouveau<TInstanciateurStatistiquesListe>());
  }
  void TearDown() override {
    FListe->FermerFenetreStatistiques();
    Application->ProcessMessages();
    InstanciateurStatistiquesListe = nullptr;
    TEssaiVilles::TearDown();
  }
  TPoint PointLettre(int32_t ACol) {
    const TRect r = FGrille->CellRect(ACol, 0);
    return {FGrille->Left() + (r.Left + r.Right) / 2, FGrille->Top() / 2};
  }
  TFormSkinListeStats* Fenetre() {
    for (int32_t i = 0; i < FForme->ComponentCount(); ++i)
      if (auto* f = dynamic_cast<TFormSkinListeStats*>(FForme->Components(i))) return f;
    return nullptr;
  }
};

TEST_F(StatistiquesDUneListe, UneColonneChoisieParSaLettreEtUnePartQuiMeneASesCellules) {
  FListe->OuvrirModeTableur();
  Application->ProcessMessages();
  Cliquer(FListe, PointLettre(0), mbLeft);
  Cliquer(FListe, PointLettre(0), mbLeft, TGenreClic::Relache);
  ASSERT_TRUE(FGrille->Colonnes[0]->Selected);

  TFormSkinListeStats* fenetre = Fenetre();
  ASSERT_NE(fenetre, nullptr);
  ASSERT_NE(fenetre->FicheCamembert(), nullptr);
  ASSERT_NE(fenetre->FicheHisto(), nullptr);
  auto* camembert = dynamic_cast<TFormGenerationStatistiquesListe*>(fenetre->FicheCamembert()->GetFiche());
  auto* histo = dynamic_cast<TFormGenerationGraphiquePointHisto*>(fenetre->FicheHisto()->GetFiche());
  ASSERT_TRUE(camembert && histo);

  // The pie distributes the towns, one slice each, under the column's title.
  TAbstractInfoColonneBase* ville = FGrille->Colonnes[0];
  EXPECT_EQ(camembert->Colonne(), ville);
  EXPECT_EQ(camembert->PieGraph->Caption(), u"Ville");
  ASSERT_EQ(camembert->PieGraph->Valeurs()->Count(), KNombreVilles);
  // The chart counts them, one bar each.
  EXPECT_EQ(histo->ColonneOrd(), ville);
  ASSERT_EQ(histo->QLGraphique->Series()->Count(), 1);
  EXPECT_EQ((*histo->QLGraphique->Series())[0]->Count(), KNombreVilles);
  EXPECT_EQ(ChaineVersUtf8(histo->QLGraphique->GraphStrings()->Title()), "Répartition de \"Ville\"");

  // A click on Lille's slice selects Lille's cell in the list.
  TGraphValue* lille = nullptr;
  for (int32_t i = 0; i < camembert->PieGraph->Valeurs()->Count(); ++i)
    if ((*camembert->PieGraph->Valeurs())[i]->ValName == u"Lille") lille = (*camembert->PieGraph->Valeurs())[i];
  ASSERT_NE(lille, nullptr);
  camembert->PieGraphValueClick(camembert->PieGraph, lille, 0, 0);
  EXPECT_EQ(FGrille->CellulesSelectionnees, (std::vector<TListCoord>{{0, LigneDe(3)}}));
  // The statistics the slice came from stay.
  EXPECT_EQ(camembert->PieGraph->Valeurs()->Count(), KNombreVilles);
}

} // namespace QuorlinTest::StatistiquesDUneListeTest
