// Measuring a column and collecting its descriptions: the bounds a column
// puts on its width (sample value, character counts, title buttons), the
// width asked of the outer list first, then of the sample value, else of
// every cell painted on a capturing canvas (fixed bottom rows too), the
// bounds when the width is applied, the walk over the data rows told to the
// outer list, and the capturing canvas left as it was, also on error.
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/listvalues/CanvasExportCSV.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace QuorlinTest::QLSkinListeMesureTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class TListeMesure : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  // -1: no answer (as without an OnCalcColWidth handler).
  int32_t LargeurDemandee = -1;
  bool Refus = false;
  std::vector<std::string> Appels;

  void CalcColWidth(int32_t, int32_t& AColWidth, bool& AAccept) override {
    if (LargeurDemandee >= 0) AColWidth = LargeurDemandee;
    if (Refus) AAccept = false;
  }
  void SauverPointeurs() override { Appels.push_back("sauver"); }
  void AccederAuPremier(TListCoord C) override { Appels.push_back("premier " + std::to_string(C.Y)); }
  void Avancer(TListCoord C) override { Appels.push_back("avancer " + std::to_string(C.Y)); }
  void RestaurerPointeurs() override { Appels.push_back("restaurer"); }
};

// A column whose fixed bottom cells the test describes too.
class TColonneMesure : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::function<bool(int32_t, TypeInfosCell&)> Bas;
  bool GetFixedInfosCell(uint32_t ANumero, TypeFixedCellKind AGenre, int32_t AIndex, TListOrvikDrawState AEtat,
                         TypeInfosCell& AInfosCell) override {
    if (AGenre == TypeFixedCellKind::fckFixedBottomRow) return Bas && Bas(AIndex, AInfosCell);
    return TColonneEssai::GetFixedInfosCell(ANumero, AGenre, AIndex, AEtat, AInfosCell);
  }
};

class QLSkinListeMesure : public TEssaiGrilleDans<TListeMesure> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    AjouterColonnes(*FGrille, {60});
    FColonne = Nouveau<TColonneMesure>(u"B", 60);
    FColonne->FLargeurLuePersistance = true;
    FColonne->Largeur = 60;
    FGrille->AjouterColonne(FColonne);
    FGrille->LierInterfaceur(FInterfaceur);
    FGrille->SetRowCount(5);
    FGrille->MesurerCaractere();
    FCar = FGrille->LargeurCaractere;
    FPad = FGrille->MargeCellule();
  }
  void TearDown() override {
    FGrille->DelierInterfaceur();
    TEssaiIhm::TearDown();
  }
  int32_t LargeurTexte(const String& ATexte, TFontStyles AStyle = {}) {
    FGrille->AppliquerPoliceDessin();
    TCanvas* c = FGrille->GetCanvasDessin();
    c->Font()->SetStyle(AStyle);
    const int32_t l = c->TextWidth(ATexte);
    c->Font()->SetStyle({});
    return l;
  }
  TTableEssai FTable{4};
  TRef<TInterfaceurEssai> FInterfaceur;
  TColonneMesure* FColonne = nullptr;
  int32_t FCar = 0;
  int32_t FPad = 0;
};

// The bounds of a width: the character counts (with padding), a sample
// value (its width to twice it), the title's buttons and picture; without
// a description 3 to 100 characters, no padding.
TEST_F(QLSkinListeMesure, Bornes) {
  ASSERT_GT(FCar, 0);
  ASSERT_EQ(FPad, 4);
  // Column 3 has no description.
  FGrille->SetColCount(4);
  EXPECT_EQ(FGrille->BornerLargeurColonne(3, 1), 3 * FCar);
  EXPECT_EQ(FGrille->BornerLargeurColonne(3, 1000 * FCar), 100 * FCar);
  EXPECT_EQ(FGrille->BornerLargeurColonne(3, 50), 50);

  FColonne->NombreMinChar = 2;
  FColonne->NombreMaxChar = 10;
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1), 2 * FCar + 2 * FPad);
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1000), 10 * FCar + 2 * FPad);

  FColonne->ChaineTypeCol.CreateStd(u"00000");
  const int32_t t = LargeurTexte(u"00000");
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1), t + 2 * FPad);
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1000), 2 * t);
  FColonne->ChaineTypeCol.SetFontStyle({fsBold});
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1000), 2 * LargeurTexte(u"00000", {fsBold}));
  FColonne->ChaineTypeCol.Initialize();

  // Each title button takes its width and a gap of 3 (two of 16 would
  // give 38); the bounds are at least that and one more gap.
  FColonne->NombreMinChar = 0;
  FColonne->NombreMaxChar = 0;
  FColonne->DeclarerBtnTitreParametre(u"", nullptr);
  FColonne->DeclarerBtnTitrePopup(nullptr, u"", nullptr);
  const int32_t boutons =
      int32_t(FColonne->FBtnTitleParametre->GetWidth() + FColonne->FBtnTitlePopupMenu->GetWidth()) + 2 * 3;
  ASSERT_GT(boutons + 3, 2 * FPad);
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1), boutons + 3);
  EXPECT_EQ(FGrille->BornerLargeurColonne(1, 1000), boutons + 3);
  // A title glyph adds a character (as measured by the bounding) and a gap.
  FColonne->FQuorFontTitre = TypeInfoChar::CreateBasic(0x41, clBlack, TypeQuorFontState::efsNormal,
                                                       TypeQuorFontRatio::rGrand);
  const int32_t avecGlyphe = FGrille->BornerLargeurColonne(1, 1);
  EXPECT_EQ(avecGlyphe, boutons + FGrille->LargeurCaractere + 3 + 3);
}

// The width asked of the outer list comes first, then the sample value's;
// both are bounded and padded; a refusal measures nothing.
TEST_F(QLSkinListeMesure, LargeurDemandeeOuTypique) {
  FColonne->ChaineTypeCol.CreateStd(u"00000");
  const int32_t t = LargeurTexte(u"00000");
  ASSERT_LT(2 * t, 100);
  FListe->LargeurDemandee = 100;
  EXPECT_EQ(FGrille->CalculerLargeurColonne(1, false), 2 * t + 2 * FPad);
  FListe->LargeurDemandee = -1;
  EXPECT_EQ(FGrille->CalculerLargeurColonne(1, false), t + 4 * FPad);
  // Neither paints the rows.
  EXPECT_TRUE(FListe->Appels.empty());

  FListe->Refus = true;
  EXPECT_EQ(FGrille->CalculerLargeurColonne(1, true), 0);
  EXPECT_EQ(FGrille->GetColWidth(1), 60);
  FListe->Refus = false;
  EXPECT_EQ(FGrille->CalculerLargeurColonne(-1, true), 0);
  EXPECT_EQ(FGrille->CalculerLargeurColonne(2, true), 0);
}

// Applied, the width stays between the default row height and the outer
// list's width for columns less that height; else it is at least the row
// height.
TEST_F(QLSkinListeMesure, BornesAppliquees) {
  FGrille->SetColCount(3);
  FListe->LargeurDemandee = 5000;
  const int32_t large = 100 * FCar + 2 * FPad;
  ASSERT_GT(large, 400);
  EXPECT_EQ(FGrille->CalculerLargeurColonne(2, false), large);
  EXPECT_EQ(FGrille->CalculerLargeurColonne(2, true), 400 - 20);
  EXPECT_EQ(FGrille->GetColWidth(2), 400 - 20);
  FGrille->SetDefaultRowHeight(3 * FCar + 2 * FPad + 10);
  FListe->LargeurDemandee = 1;
  EXPECT_EQ(FGrille->CalculerLargeurColonne(2, false), 3 * FCar + 2 * FPad + 10);
  EXPECT_EQ(FGrille->CalculerLargeurColonne(2, true), 3 * FCar + 2 * FPad + 10);
}

// Without an answer nor a sample, every row's cell is painted on a
// capturing canvas: the widest text wins, the title and a fixed bottom row
// count; the walk over the data rows is told to the outer list.
TEST_F(QLSkinListeMesure, MesureParPeinture) {
  FColonne->Cellule = [](uint32_t ANumero, TypeInfosCell& AInfos) {
    AInfos.CreateStd(ANumero == 3 ? u"une cellule bien plus longue" : u"court");
    return true;
  };
  const int32_t texte = LargeurTexte(u"une cellule bien plus longue");
  const int32_t mesure = FGrille->CalculerLargeurColonne(1, false);
  EXPECT_GE(mesure, texte + 2 * FPad);
  EXPECT_LE(mesure, texte + 6 * FPad);
  EXPECT_EQ(FListe->Appels,
            (std::vector<std::string>{"sauver", "premier 1", "avancer 2", "avancer 3", "avancer 4", "restaurer"}));
  EXPECT_EQ(FGrille->CanvasExport, nullptr);

  // A longer text in a fixed bottom row widens the column.
  FListe->Bas = {{20}};
  const String texteBas = u"le total de toute la colonne, bien plus long encore";
  FColonne->Bas = [&](int32_t, TypeInfosCell& AInfos) {
    AInfos.CreateStd(texteBas);
    return true;
  };
  EXPECT_GE(FGrille->CalculerLargeurColonne(1, false), LargeurTexte(texteBas) + 2 * FPad);
  FListe->Bas.clear();

  // Applied, the column takes it.
  EXPECT_EQ(FGrille->CalculerLargeurColonne(1, true), mesure);
  EXPECT_EQ(FGrille->GetColWidth(1), mesure);
}

// A column that raises while measured or collected: the capturing canvas
// goes (one of an export under way comes back), the data rows' position
// is restored, the error goes on.
TEST_F(QLSkinListeMesure, ErreurPendantLaMesure) {
  FColonne->Cellule = [](uint32_t ANumero, TypeInfosCell&) -> bool {
    if (ANumero == 2) throw Exception(u"cellule illisible");
    return false;
  };
  EXPECT_THROW(FGrille->CalculerLargeurColonne(1, false), Exception);
  EXPECT_EQ(FGrille->CanvasExport, nullptr);
  EXPECT_EQ(FListe->Appels.back(), "restaurer");

  TCanvasExportCSV* exportEnCours = FGrille->CreerCanvasExport(TModeExport::meCSV);
  FListe->Appels.clear();
  EXPECT_THROW(FGrille->CollecterInfosCellsColonne(1, TypeInfoCellExport::iceDefault), Exception);
  EXPECT_EQ(FGrille->CanvasExport.get(), exportEnCours);
  EXPECT_EQ(FListe->Appels.back(), "restaurer");
  FGrille->LibererCanvasExport();
}

// Every row's description of a column: empty for the fixed rows, the
// column's cell for the data rows; a column outside the grid leaves the
// list as it was; inside a statistics capture, that capture stays.
TEST_F(QLSkinListeMesure, CollecteDesDescriptions) {
  FColonne->Cellule = [](uint32_t ANumero, TypeInfosCell& AInfos) {
    AInfos.CreateNombre(ANumero * 10, 0, TypeAffichageZero::azDefaut, false);
    return true;
  };
  FGrille->CollecterInfosCellsColonne(1, TypeInfoCellExport::iceStat);
  const std::vector<TypeInfosCell>& l = FGrille->InfosCellsColonne;
  ASSERT_EQ(l.size(), 5u);
  EXPECT_FALSE(l[0].Initialized());
  for (size_t i = 1; i < 5; ++i) {
    EXPECT_EQ(l[i].FDrawCell, TypeDrawCell::dwNombre) << i;
    EXPECT_EQ(l[i].FValue, 10.0 * double(i)) << i;
  }
  EXPECT_EQ(FGrille->CanvasExport, nullptr);
  EXPECT_EQ(FListe->Appels.front(), "sauver");
  EXPECT_EQ(FListe->Appels.back(), "restaurer");

  FGrille->CollecterInfosCellsColonne(7, TypeInfoCellExport::iceStat);
  EXPECT_EQ(FGrille->InfosCellsColonne.size(), 5u);

  TCanvasExportCSV* stats = FGrille->CreerCanvasExport(TModeExport::meCalcInfoCell);
  FGrille->CollecterInfosCellsColonne(1, TypeInfoCellExport::iceParseur);
  EXPECT_EQ(FGrille->CanvasExport.get(), stats);
  EXPECT_EQ(FGrille->InfosCellsColonne.size(), 5u);
  FGrille->LibererCanvasExport();
}

} // namespace QuorlinTest::QLSkinListeMesureTest
