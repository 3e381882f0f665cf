// The selected rows: reading them, what may be selected, the whole
// selection, bringing it into view, and the table that keeps its own copy.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Form.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeSelectionTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// Twenty records under one title row, five or six of them in view.
class QLSkinListeSelection : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    FGrille->SetBounds(0, 0, 300, 150);
    AjouterColonnes(*FGrille, {40, 60, 60});
    FGrille->SetRowCount(21);
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
  }
  TTableEssai FTable{20};
  TRef<TInterfaceurEssai> FInterfaceur;
};

TEST_F(QLSkinListeSelection, LectureDesLignes) {
  FGrille->SetSelection(std::vector<int32_t>{7, 3, 0, -2});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{3, 7}));
  EXPECT_EQ(FGrille->NombreLignesSelectionnees(), 2);
  EXPECT_EQ(FGrille->GetLigneSelectionnee(0), 0u);
  EXPECT_EQ(FGrille->GetLigneSelectionnee(1), 3u);
  EXPECT_EQ(FGrille->GetLigneSelectionnee(2), 7u);
  EXPECT_EQ(FGrille->GetLigneSelectionnee(3), 0u);
  EXPECT_TRUE(FGrille->LigneSelectionnee(7));
  EXPECT_FALSE(FGrille->LigneSelectionnee(4));
  // Adding a row makes it the current one.
  EXPECT_TRUE(FGrille->AjouterLigneSelection(5));
  EXPECT_EQ(FGrille->Row(), 5);
  EXPECT_FALSE(FGrille->AjouterLigneSelection(5));
  EXPECT_TRUE(FGrille->RetirerLigneSelection(5));
  EXPECT_FALSE(FGrille->RetirerLigneSelection(5));
  FGrille->ViderSelectionLignes();
  EXPECT_EQ(FGrille->NombreLignesSelectionnees(), 0);
  EXPECT_EQ(FGrille->Row(), 0);
}

TEST_F(QLSkinListeSelection, LignesRefusees) {
  // A row the search hides cannot be selected; nor one the outer list
  // refuses, nor a title row, nor anything in a list without selection.
  FListe->Recherche = true;
  FListe->MasquerLigne(3);
  EXPECT_FALSE(FGrille->AjouterLigneSelection(3));
  FListe->RequeteSelection = [](TListCoord C) { return C.Y != 4; };
  EXPECT_FALSE(FGrille->AjouterLigneSelection(4));
  EXPECT_TRUE(FGrille->AjouterLigneSelection(5));
  EXPECT_FALSE(FGrille->PeutSelectionner({1, 0}, false));
  // A hidden row taken into a new selection is left out of it.
  FGrille->SetSelectionLignes(TypeEnsemble<uint32_t>{2, 3});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  // The spreadsheet mode takes every row that shows, without asking.
  FListe->Tableur = true;
  EXPECT_TRUE(FGrille->AjouterLigneSelection(4));
  EXPECT_FALSE(FGrille->AjouterLigneSelection(3));
  FListe->Tableur = false;
  FGrille->SetOrvikOptions({TOrvikOption::SansSelection});
  EXPECT_FALSE(FGrille->AjouterLigneSelection(6));
}

TEST_F(QLSkinListeSelection, ToutSelectionner) {
  FGrille->SetSelection(std::vector<int32_t>{2});
  FGrille->SetOrvikOptions({});
  const int32_t avant = FListe->SelectionsChangees;
  FGrille->ToutSelectionner();
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  EXPECT_EQ(FListe->SelectionsChangees, avant);

  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  FListe->RequeteSelection = [](TListCoord C) { return C.Y % 2 == 0; };
  FGrille->ToutSelectionner();
  EXPECT_EQ(FGrille->NombreLignesSelectionnees(), 10);
  // One title row: data row n is grid row n.
  EXPECT_TRUE(FGrille->LigneSelectionnee(2));
  EXPECT_FALSE(FGrille->LigneSelectionnee(1));
  EXPECT_EQ(FListe->SelectionsChangees, avant + 1);
}

TEST_F(QLSkinListeSelection, MontrerLaSelection) {
  FGrille->SetTopRow(6);
  // One selected row is in view: nothing scrolls, although the first is not.
  FGrille->SetSelection(std::vector<int32_t>{1, 8});
  FGrille->MontrerSelection();
  EXPECT_EQ(FGrille->TopRow(), 6);
  FGrille->SetSelection(std::vector<int32_t>{1, 19});
  FGrille->MontrerSelection();
  EXPECT_EQ(FGrille->TopRow(), 1);
  FGrille->SetSelection(std::vector<int32_t>{18});
  FGrille->MontrerSelection();
  EXPECT_GT(FGrille->TopRow(), 12);
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  EXPECT_GE(info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete), 18);

  // A new row count keeps the top row asked for and shows the selection.
  FGrille->ActualiserNombreLignes(20, 0, 4);
  EXPECT_EQ(FGrille->TopRow(), 4);
  EXPECT_EQ(FGrille->RowCount(), 21);
}

// A table that keeps the selection by its records hears of every change;
// another hears nothing.
TEST_F(QLSkinListeSelection, TableQuiGereLaSelection) {
  FGrille->AjouterLigneSelection(2);
  EXPECT_TRUE(FInterfaceur->Appels.empty());

  FInterfaceur->SelectionParReferences = true;
  FGrille->AjouterLigneSelection(3);
  FGrille->AjouterLigneSelection(3);
  FGrille->RetirerLigneSelection(3);
  FGrille->RetirerLigneSelection(3);
  EXPECT_EQ(FInterfaceur->Appels, (std::vector<std::string>{"+3", "-3"}));
  FInterfaceur->Appels.clear();
  FGrille->SetSelection(std::vector<int32_t>{4, 1});
  EXPECT_EQ(FInterfaceur->Appels, (std::vector<std::string>{"S:", "+4", "+1", "S:1,4"}));
  FInterfaceur->Appels.clear();
  FGrille->ViderLignesSelectionnees();
  EXPECT_EQ(FInterfaceur->Appels, (std::vector<std::string>{"S:"}));
  FInterfaceur->Appels.clear();
  FListe->RequeteSelection = [](TListCoord C) { return C.Y <= 3; };
  FGrille->ToutSelectionner();
  EXPECT_EQ(FInterfaceur->Appels, (std::vector<std::string>{"S:1,2,3"}));
}

// Kept by record, the selected rows follow their records to their new rows.
TEST_F(QLSkinListeSelection, SelectionSuitLesEnregistrements) {
  FGrille->SetSelection(std::vector<int32_t>{3, 5});
  FGrille->MemoriserSelection();
  std::vector<uint32_t> numeros;
  for (const auto& [ligne, numero] : FGrille->NumerosParLigne) numeros.push_back(numero);
  ASSERT_EQ(numeros.size(), 2u);
  // The record shown third goes to the end of the order.
  const uint32_t n3 = FTable.ParRang.Index()->NumeroDeRang(3);
  TypeFicheEssai f = FTable.Lire(n3);
  f.Rang = 100;
  ASSERT_TRUE(FTable.Modifier(n3, f));
  FGrille->RestaurerSelection(numeros);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4, 20}));
  EXPECT_TRUE(FGrille->NumerosParLigne.empty());
}

} // namespace QuorlinTest::QLSkinListeSelectionTest
