// What a cell holds: its description asked of its column for the record of
// its row, merged cells, the total rows beside a check column, and the hint
// under a point.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

#include <map>

namespace QuorlinTest::QLSkinListeCellulesTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// Eight columns of 50 over three records; each column spans the columns its
// map gives for a data row (its own only otherwise).
class QLSkinListeCellules : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    FGrille->SetBounds(0, 0, 600, 200);
    AjouterColonnes(*FGrille, std::vector<int32_t>(8, 50));
    FGrille->SetRowCount(4);
    for (int32_t c = 0; c < 8; ++c) {
      auto* colonne = static_cast<TColonneEssai*>(FGrille->Colonnes[c]);
      colonne->Cellule = [this, c](uint32_t ANumero, TypeInfosCell& AInfos) {
        AInfos.CreateStd(u"x");
        const int32_t ligne = FTable.ParRang.Index()->RangDeNumero(ANumero);
        const auto it = FEtendues.find({c, ligne});
        AInfos.ColSpan = it == FEtendues.end() ? 0 : it->second;
        return true;
      };
    }
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
  }
  TTableEssai FTable{3};
  // (column, data row) -> span.
  std::map<std::pair<int32_t, int32_t>, int32_t> FEtendues;
  TRef<TInterfaceurEssai> FInterfaceur;
};

TEST_F(QLSkinListeCellules, CellulesFusionnees) {
  FEtendues[{3, 2}] = 4;
  FEtendues[{5, 3}] = 5;
  TypeFusionCellule f;
  ASSERT_TRUE(FGrille->ChercherFusion({5, 2}, f, true));
  EXPECT_EQ(f.PremiereColonne, 3);
  EXPECT_EQ(f.DerniereColonne, 6);
  EXPECT_EQ(f.NombreColonnes, 4);
  EXPECT_FALSE(f.Tronquee);
  EXPECT_EQ(f.Gauche, FGrille->CellRect(3, 2).Left);
  EXPECT_EQ(f.Droite, FGrille->CellRect(6, 2).Right);
  EXPECT_EQ(FGrille->PremiereColonneFusion({5, 2}), (TListCoord{3, 2}));
  // From the cell itself only, the merge is not seen.
  EXPECT_FALSE(FGrille->ChercherFusion({5, 2}, f, false));
  // Beyond the span, and on another row, each cell is its own.
  EXPECT_EQ(FGrille->PremiereColonneFusion({7, 2}), (TListCoord{7, 2}));
  EXPECT_EQ(FGrille->PremiereColonneFusion({5, 1}), (TListCoord{5, 1}));

  // A span past the last column is cut there.
  ASSERT_TRUE(FGrille->ChercherFusion({7, 3}, f, true));
  EXPECT_EQ(f.PremiereColonne, 5);
  EXPECT_EQ(f.DerniereColonne, 7);
  EXPECT_TRUE(f.Tronquee);

  // A fixed cell never spans the scrolled ones.
  FGrille->SetFixedCols(2);
  FEtendues[{0, 1}] = 3;
  ASSERT_TRUE(FGrille->ChercherFusion({1, 1}, f, true));
  EXPECT_EQ(f.DerniereColonne, 1);
  EXPECT_TRUE(f.Tronquee);
  EXPECT_EQ(FGrille->PremiereColonneFusion({2, 1}), (TListCoord{2, 1}));

  // Without a table there is no merged cell.
  FGrille->DelierInterfaceur();
  EXPECT_FALSE(FGrille->ChercherFusion({5, 2}, f, true));
  EXPECT_EQ(FGrille->PremiereColonneFusion({5, 2}), (TListCoord{5, 2}));
}

TEST_F(QLSkinListeCellules, DescriptionDUneCellule) {
  auto* colonne = static_cast<TColonneEssai*>(FGrille->Colonnes[2]);
  bool pendant = false;
  uint32_t demande = 0;
  colonne->Cellule = [&](uint32_t ANumero, TypeInfosCell& AInfos) {
    pendant = FGrille->LectureInfosEnCours();
    demande = ANumero;
    AInfos.CreateStd(u"texte");
    AInfos.NonEditable = true;
    AInfos.FCellPos = {99, 99};
    return true;
  };
  TypeInfosCell infos;
  const TRect r = Rect(1, 2, 3, 4);
  ASSERT_TRUE(FGrille->GetInfosCellColonne(2, 3, r, infos));
  EXPECT_TRUE(pendant);
  EXPECT_FALSE(FGrille->LectureInfosEnCours());
  EXPECT_EQ(demande, FTable.ParRang.Index()->NumeroDeRang(3));
  EXPECT_EQ(infos.FTexte, u"texte");
  EXPECT_EQ(infos.FCellPos, (TPoint{2, 3}));
  EXPECT_EQ(infos.FCellRect, r);
  // A title row shows no record; a column past the last has no description.
  EXPECT_FALSE(FGrille->GetInfosCellColonne(2, 0, r, infos));
  EXPECT_FALSE(FGrille->GetInfosCellColonne(9, 1, r, infos));
  // A column that raises leaves the reading state clear.
  colonne->Cellule = [](uint32_t, TypeInfosCell&) -> bool { throw Exception(u"panne"); };
  EXPECT_THROW(FGrille->GetInfosCellColonne(2, 1, r, infos), Exception);
  EXPECT_FALSE(FGrille->LectureInfosEnCours());
}

// Beside a check column a line-shaped total never takes column 0 for its
// caption; a total drawn cell by cell takes its level.
TEST_F(QLSkinListeCellules, TotauxEtColonneCoche) {
  FGrille->AvecColonneCoche = true;
  TypeDessinCumul dessin = TypeDessinCumul::dcLigne;
  FInterfaceur->Cumul = [&](uint32_t, TypeInfoCumul& AInfos) {
    AInfos = TypeInfoCumul::CreateLevel(true, 2, 3, dessin);
    AInfos.CustomColIndex = 0;
    AInfos.CustomIndentNegatif = -1;
    return true;
  };
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  ASSERT_TRUE(FGrille->GetInfoCumulCellule(1, 1, cumul, infos));
  EXPECT_EQ(cumul.CustomColIndex, 1);
  dessin = TypeDessinCumul::dcCellule;
  FInterfaceur->Cumul = [&](uint32_t, TypeInfoCumul& AInfos) {
    AInfos = TypeInfoCumul::CreateLevel(true, 2, 3, dessin);
    AInfos.CustomColIndex = -1;
    AInfos.CustomIndentNegatif = -1;
    return true;
  };
  ASSERT_TRUE(FGrille->GetInfoCumulCellule(1, 1, cumul, infos));
  EXPECT_EQ(cumul.CustomColIndex, 2);
  EXPECT_EQ(cumul.CustomIndentNegatif, 2);
  // Column 1 lies in the indentation of a level-2 total beside the check
  // column: a repetition cell.
  EXPECT_EQ(cumul.FCelluleCumul, TypeCelluleCumul::ccRepetition);
}

TEST_F(QLSkinListeCellules, BulleSousUnPoint) {
  FGrille->HintsDessines = {TypeDrawHint::CreateHint(u"pictogramme", Rect(0, 0, 50, 20), 1),
                            TypeDrawHint::CreateHint(u"texte", Rect(0, 0, 100, 20), 0),
                            TypeDrawHint::CreateHint(u"au-dela", Rect(0, 30, 5000, 50), 0)};
  String t;
  FGrille->HintSousPoint(t, {10, 10});
  EXPECT_EQ(t, u"pictogramme");
  FGrille->HintSousPoint(t, {70, 10});
  EXPECT_EQ(t, u"texte");
  // Zones end at the grid's width.
  FGrille->HintSousPoint(t, {590, 40});
  EXPECT_EQ(t, u"au-dela");
  FGrille->HintSousPoint(t, {700, 40});
  EXPECT_EQ(t, u"");
}

} // namespace QuorlinTest::QLSkinListeCellulesTest
