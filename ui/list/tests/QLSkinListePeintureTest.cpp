// The grid's paint: the layouts of the visible cells, the picture they are
// drawn into, and the same paint on a capturing canvas.
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/QLSkinListeMetaCellules.h"
#include "ui/list/tests/GrilleEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListePeintureTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class QLSkinListePeinture : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    AjouterColonnes(*FGrille, {60, 80, 100});
    FGrille->SetFixedCols(1);
    FGrille->SetRowCount(6);
    for (int32_t c = 0; c < 3; ++c) {
      auto* colonne = static_cast<TColonneEssai*>(FGrille->Colonnes[c]);
      colonne->TitreLong = u"Titre " + IntToStr(c);
      colonne->Cellule = [c](uint32_t ANumero, TypeInfosCell& AInfos) {
        AInfos.CreateStd(u"L" + IntToStr(ANumero) + u"C" + IntToStr(c));
        return true;
      };
    }
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
  }
  TTableEssai FTable{5};
  TRef<TInterfaceurEssai> FInterfaceur;
};

TEST_F(QLSkinListePeinture, Apercu) {
  FGrille->DessinerGrille();
  const auto& cm = FGrille->StructPaint.FCadranMatrice;
  for (int k = 0; k < 6; ++k) printf("cadran %d: %d..%d\n", k, cm.FTabLimitesCadransMatrix[k][0], cm.FTabLimitesCadransMatrix[k][1]);
  printf("fixedcols %d leftcol %d colcount %d fbx %d\n", FGrille->FixedCols(), FGrille->LeftCol(), FGrille->ColCount(), FGrille->DrawInfo().FixedBoundaryX);
  FGrille->BitmapHorsEcran()->SaveToFile(u"/tmp/q14p/apercu.png");
}

} // namespace QuorlinTest::QLSkinListePeintureTest
