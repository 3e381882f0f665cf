// Sorting: a title click on one level, the sort menu of two levels and its
// swaps, what reaches the table and the screen, what follows the records
// across the reordering, and the column a sort level may take.
#include "platform/ihm/Actions.h"
#include "platform/ihm/Menus.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/tests/ListeVillesEssai.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::QLSkinListeTrisTest {

using namespace Quorlin;
using namespace QuorlinTest::ListeVillesEssai;

class QLSkinListeTris : public TEssaiVilles {
protected:
  void SetUp() override {
    TEssaiVilles::SetUp();
    FListe->SurTrierColonnes = [this](TObjet* Sender, const TypeTrisChanges& ANiveaux) {
      EXPECT_EQ(Sender, FListe);
      std::vector<int32_t> n(ANiveaux.begin(), ANiveaux.end());
      Tris.push_back(n);
      if (Reordonner) Inverser();
    };
  }
  void Cliquer(const char16_t* ANom) { FGrille->ClicTitre(ANom, 5, 5); }
  // The menu's entries: caption and tag.
  std::vector<std::pair<String, int32_t>> Entrees() {
    std::vector<std::pair<String, int32_t>> r;
    TMenuItem* racine = FListe->MenuTri()->Items();
    for (int32_t i = 0; i < racine->Count(); ++i) r.emplace_back(racine->Items(i)->Caption(), racine->Items(i)->Tag());
    return r;
  }
  void Choisir(int32_t ATag) {
    TMenuItem* racine = FListe->MenuTri()->Items();
    for (int32_t i = 0; i < racine->Count(); ++i)
      if (racine->Items(i)->Tag() == ATag) return racine->Items(i)->Click();
    FAIL() << "no entry " << ATag;
  }
  int32_t Numero(const char16_t* ANom) { return FGrille->GetNumeroColonneNommee(ANom); }
  std::vector<std::vector<int32_t>> Tris;
  bool Reordonner = false;
};

TEST_F(QLSkinListeTris, UnNiveauCroissantPuisInverse) {
  FListe->SetNombreTris(1);
  TCurseurTri& c = *FListe->GetCurseurTri(1);
  struct TCas {
    const char16_t* Colonne;
    int8_t Sens;
  };
  for (const TCas& cas : {TCas{u"Ville", 1}, TCas{u"Ville", -1}, TCas{u"Ville", 1}, TCas{u"Code", 1}}) {
    Cliquer(cas.Colonne);
    EXPECT_EQ(c.NomColonne(), cas.Colonne);
    EXPECT_EQ(c.SensTri(), cas.Sens);
    EXPECT_EQ(FInterfaceur->Sens.Niveau1, cas.Sens);
  }
  EXPECT_EQ(Tris, (std::vector<std::vector<int32_t>>(4, {1})));
}

// The descriptions collected of a column in the old order are dropped.
TEST_F(QLSkinListeTris, UnTriOublieCeQuiAEteCollecte) {
  FListe->SetNombreTris(1);
  TAbstractInfoColonne* ville = FGrille->GetInfoColonne(Numero(u"Ville"));
  ville->FStatInfosCell->resize(3);
  FGrille->InfosCellsColonne.resize(3);
  Cliquer(u"Code");
  EXPECT_TRUE(ville->FStatInfosCell->empty());
  EXPECT_TRUE(FGrille->InfosCellsColonne.empty());
}

TEST_F(QLSkinListeTris, SansNombreDeTrisRienNeSeTrie) {
  TCurseurTri& c = *FListe->GetCurseurTri(1);
  FListe->TrierColonne(c, Numero(u"Code"), -1);
  EXPECT_EQ(c.NumeroColonne(), Numero(u"Code"));
  EXPECT_EQ(c.SensTri(), -1);
  EXPECT_TRUE(Tris.empty());
  EXPECT_TRUE(FInterfaceur->SensEcrits.empty());
}

TEST_F(QLSkinListeTris, MenuDeDeuxNiveaux) {
  FListe->SetNombreTris(2);
  EXPECT_EQ(Entrees(), (std::vector<std::pair<String, int32_t>>{{u"Tri 1 croissant", 1},
                                                                 {u"Tri 1 décroissant", -1},
                                                                 {u"Tri 2 croissant", 2},
                                                                 {u"Tri 2 décroissant", -2}}));
  // Each entry shows its arrow.
  EXPECT_EQ(FListe->MenuTri()->Items()->SubMenuImages()->Count(), 4);
  FListe->SetInterfaceurListe(nullptr);
  EXPECT_EQ(Entrees(), (std::vector<std::pair<String, int32_t>>{{u"Tri 1", 1}, {u"Tri 2", 2}}));
}

TEST_F(QLSkinListeTris, DonnerAUnNiveauLaColonneDeLAutreLesEchange) {
  FListe->SetNombreTris(2);
  FListe->TrierColonne(*FListe->GetCurseurTri(1), Numero(u"Ville"), 1);
  FListe->TrierColonne(*FListe->GetCurseurTri(2), Numero(u"Code"), 1);
  Tris.clear();
  // Level 1 descending on level 2's column: the levels swap.
  Cliquer(u"Code");
  Choisir(-1);
  EXPECT_EQ(FListe->GetNomColonneTri(1), u"Code");
  EXPECT_EQ(FListe->GetCurseurTri(1)->SensTri(), -1);
  EXPECT_EQ(FListe->GetNomColonneTri(2), u"Ville");
  EXPECT_EQ(Tris, (std::vector<std::vector<int32_t>>{{1, 2}}));
  EXPECT_EQ(FInterfaceur->Sens.Niveau1, -1);

  // The entry that matches the level as it stands does nothing.
  Cliquer(u"Code");
  Choisir(-1);
  EXPECT_EQ(Tris.size(), 1u);
  // Another column on level 2: that level alone.
  Cliquer(u"Ville");
  Choisir(-2);
  EXPECT_EQ(Tris.back(), (std::vector<int32_t>{2}));
  EXPECT_EQ(FInterfaceur->Sens.Niveau2, -1);
}

TEST_F(QLSkinListeTris, SelectionEtHauteursSuiventLesFiches) {
  FListe->SetNombreTris(1);
  Reordonner = true;
  FListe->SelectionnerLigne(2);  // Lyon
  FGrille->SetRowHeights(1, 40);  // Paris
  Cliquer(u"Ville");
  ASSERT_EQ(NumeroDe(5), 2u);
  EXPECT_EQ(FListe->GetSelection(), (std::vector<uint32_t>{5}));
  EXPECT_EQ(FGrille->GetRowHeight(6), 40);
  EXPECT_NE(FGrille->GetRowHeight(1), 40);

  // A handler that chooses the selection itself keeps its choice.
  FListe->SurTrierColonnes = [this](TObjet*, const TypeTrisChanges&) {
    Inverser();
    FListe->SelectionnerLigne(3);
  };
  Cliquer(u"Ville");
  EXPECT_EQ(FListe->GetSelection(), (std::vector<uint32_t>{3, 5}));
}

// The column check of a sort level: Ville, Code, Extra and Autre in that
// display order.
class QLSkinListeCurseurTri : public QLSkinListeTris {
protected:
  void SetUp() override {
    QLSkinListeTris::SetUp();
    AjouterColonnes(*FGrille, {50, 50});  // "A" and "B"
    FListe->SetNombreTris(2);
    FListe->GetCurseurTri(2)->SetNomColonne(u"Code");
    Tris.clear();
  }
};

TEST_F(QLSkinListeCurseurTri, ColonneRemplaceeParSaVoisine) {
  TCurseurTri& c = *FListe->GetCurseurTri(1);
  // Level 2's column: the displayed one on its left.
  c.SetNomColonne(u"Code");
  EXPECT_EQ(c.NomColonne(), u"Ville");
  // Nothing to its left but Ville... which is taken: the right side then.
  FListe->GetCurseurTri(2)->SetNomColonne(u"Ville");
  EXPECT_EQ(FListe->GetNomColonneTri(2), u"Code");
  c.SetNomColonne(u"Ville");
  EXPECT_EQ(c.NomColonne(), u"Ville");
  // A hidden column gives way to its displayed neighbour.
  FGrille->SetColonneVisible(u"A", false);
  c.SetNomColonne(u"A");
  EXPECT_EQ(c.NomColonne(), u"Ville");
  FGrille->SetColonneVisible(u"Ville", false);
  c.SetNomColonne(u"A");
  EXPECT_EQ(c.NomColonne(), u"B");
  // An unknown name, a number out of range: nothing.
  c.SetNomColonne(u"Inconnue");
  c.SetNumeroColonne(99);
  EXPECT_EQ(c.NomColonne(), u"B");
}

TEST_F(QLSkinListeCurseurTri, RefusDeLEcranEtColonneFixeDroite) {
  TCurseurTri& c = *FListe->GetCurseurTri(1);
  c.SetNomColonne(u"A");
  std::vector<String> demandes;
  FListe->SurAutoriserTri = [&](TObjet*, int32_t, int32_t, const String& ANom, bool& AAccept) {
    demandes.push_back(ANom);
    AAccept = false;
  };
  FGrille->SetColonneVisible(u"B", false);
  c.SetNomColonne(u"B");
  EXPECT_EQ(c.NomColonne(), u"A");
  EXPECT_EQ(demandes, (std::vector<String>{u"A", u"Ville"}));
  // A fixed right column carries a level though the grid does not show it.
  FListe->SurAutoriserTri = nullptr;
  FListe->AjouterColonneFixeDroite(FGrille->GetInfoColonne(Numero(u"B")));
  c.SetNomColonne(u"B");
  EXPECT_EQ(c.NomColonne(), u"B");
}

// The grid's paint draws each level's mark in its column's title cell.
class TListeMarques : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  int32_t NombreTris() override { return 2; }
  int32_t ColonneCurseurTri(int32_t ANiveau) override { return ANiveau == 1 ? 2 : ANiveau == 2 ? 1 : 0; }
  void DessinerMarqueTri(int32_t ANiveau, TCanvas&, const TRect& ARect) override {
    Marques.emplace_back(ANiveau, ARect.Left);
  }
  std::vector<std::pair<int32_t, int32_t>> Marques;
};

class QLSkinListeMarquesTri : public TEssaiGrilleDans<TListeMarques> {};

TEST_F(QLSkinListeMarquesTri, UneMarqueParNiveauDansSaColonne) {
  FGrille->SetFixedCols(0);
  AjouterColonnes(*FGrille, {40, 60, 60});
  FGrille->SetRowCount(4);
  FGrille->DessinerGrille();
  std::sort(FListe->Marques.begin(), FListe->Marques.end());
  EXPECT_EQ(FListe->Marques, (std::vector<std::pair<int32_t, int32_t>>{{1, FGrille->CellRect(1, 0).Left},
                                                                       {2, FGrille->CellRect(0, 0).Left}}));
}

} // namespace QuorlinTest::QLSkinListeTrisTest
