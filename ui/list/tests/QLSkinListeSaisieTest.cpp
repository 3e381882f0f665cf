// The input of cells one after another: a refused cell, the move past a
// merged cell, rows the search hides, the horizontal position after the
// chain, a second start while an editor waits, and a list destroyed by its
// editor.
#include "ui/list/tests/GrilleEssai.h"

#include "ui/base/I_Saisies.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace QuorlinTest::QLSkinListeSaisieTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// An outer list that answers the modification requests and says where the
// input goes after each editor.
class TListeSaisie : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  bool AccepterModification = true;
  std::vector<TListCoord> Decalages;  // one per editor, in turn
  int32_t Terminees = 0;
  // Answers of the question whether another new row is typed in.
  std::vector<bool> AutresLignes;
  int32_t Clics = 0;
  bool SurRequeteModification(TListCoord) override { return AccepterModification; }
  bool TerminerCreation() override {
    if (AutresLignes.empty()) return false;
    const bool encore = AutresLignes.front();
    AutresLignes.erase(AutresLignes.begin());
    return encore;
  }
  void ClicGrille() override { ++Clics; }
  void ContinuerEdition(TListCoord, TypeToucheDeValidation, TListCoord& ADecalage) override {
    if (!Decalages.empty()) {
      ADecalage = Decalages.front();
      Decalages.erase(Decalages.begin());
    }
  }
  void TerminerEdition() override { ++Terminees; }
};

// A column whose editor writes down where it ran and goes on while the
// outer list has moves to give; the test may act from inside it.
class TColonneEditee : public TColonneEssai {
public:
  using TColonneEssai::TColonneEssai;
  std::vector<TListCoord>* Editions = nullptr;
  TListeSaisie* Liste = nullptr;
  std::function<void()> PendantEdition;
  bool Saisissable = true;
  bool ToujoursContinuer = false;
  bool EditableAvecProcedureEdition() override { return Saisissable; }
  void AppliquerProcedureEdition(int32_t ACol, int32_t ARow, TypeToucheDeValidation& AToucheFinale,
                                 bool& AContinuer) override {
    Editions->push_back({ACol, ARow});
    AToucheFinale = tvRetour;
    AContinuer = ToujoursContinuer || !Liste->Decalages.empty();
    if (PendantEdition) PendantEdition();
  }
};

// Eight columns of 50 over ten records; (column, data row) may span.
class QLSkinListeSaisie : public TEssaiGrilleDans<TListeSaisie> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
    FGrille->SetBounds(0, 0, 250, 300);
    for (int32_t c = 0; c < 8; ++c) {
      auto* colonne = Nouveau<TColonneEditee>(String(1, char16_t(u'A' + c)), 50);
      colonne->FLargeurLuePersistance = true;
      colonne->Largeur = 50;
      colonne->Editions = &FEditions;
      colonne->Liste = FListe;
      colonne->Cellule = [this, c](uint32_t ANumero, TypeInfosCell& AInfos) {
        AInfos.CreateStd(u"x");
        const auto it = FEtendues.find({c, FTable.ParRang.Index()->RangDeNumero(ANumero)});
        AInfos.ColSpan = it == FEtendues.end() ? 0 : it->second;
        return true;
      };
      FGrille->AjouterColonne(colonne);
    }
    FGrille->SetRowCount(11);
    FGrille->SetOrvikOptions({TOrvikOption::AvecModification});
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
  }
  TColonneEditee& Colonne(int32_t ACol) { return *static_cast<TColonneEditee*>(FGrille->Colonnes[ACol]); }
  TTableEssai FTable{10};
  std::map<std::pair<int32_t, int32_t>, int32_t> FEtendues;
  std::vector<TListCoord> FEditions;
  TRef<TInterfaceurEssai> FInterfaceur;
};

TEST_F(QLSkinListeSaisie, CelluleRefusee) {
  FListe->AccepterModification = false;
  EXPECT_FALSE(FGrille->EditerCellule({2, 3}));
  EXPECT_TRUE(FEditions.empty());
  EXPECT_EQ(FListe->Terminees, 0);
  // Nor without the option, whatever the outer list says.
  FListe->AccepterModification = true;
  FGrille->SetOrvikOptions({});
  EXPECT_FALSE(FGrille->EditerCellule({2, 3}));
  EXPECT_TRUE(FEditions.empty());
}

TEST_F(QLSkinListeSaisie, ChaineDeCellules) {
  struct TCas {
    const char* Nom;
    TListCoord Depart;
    std::vector<TListCoord> Decalages;
    std::function<void()> Preparer;
    std::vector<TListCoord> Editions;
  };
  const std::vector<TCas> cas = {
      // (2, 3) covers columns 2 to 4: two columns right of it is column 6.
      {"past a merged cell", {2, 3}, {{2, 0}},
       [this] { FEtendues[{2, 3}] = 3; }, {{2, 3}, {6, 3}}},
      {"started inside a merged cell", {3, 3}, {},
       [this] { FEtendues[{2, 3}] = 3; }, {{2, 3}}},
      {"down over a hidden row", {1, 2}, {{0, 1}},
       [this] {
         FListe->Recherche = true;
         FListe->MasquerLigne(3);
       },
       {{1, 2}, {1, 4}}},
      {"up over two hidden rows", {1, 6}, {{0, -2}},
       [this] {
         FListe->Recherche = true;
         FListe->MasquerLigne(5);
         FListe->MasquerLigne(4);
       },
       {{1, 6}, {1, 2}}},
      {"one step skips the columns without input", {1, 1}, {{1, 0}},
       [this] { Colonne(2).Saisissable = false; }, {{1, 1}, {3, 1}}},
      {"a longer step stops on a column without input", {1, 1}, {{2, 0}},
       [this] { Colonne(3).Saisissable = false; }, {{1, 1}}},
      {"past the last column", {6, 1}, {{2, 0}}, nullptr, {{6, 1}}},
      {"past the last row", {1, 10}, {{0, 1}}, nullptr, {{1, 10}}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FEtendues.clear();
    FListe->Recherche = false;
    FListe->Masquees.clear();
    ++FListe->Generation;
    for (int32_t col = 0; col < 8; ++col) Colonne(col).Saisissable = true;
    FEditions.clear();
    FListe->Terminees = 0;
    if (c.Preparer) c.Preparer();
    FListe->Decalages = c.Decalages;
    EXPECT_TRUE(FGrille->EditerCellule(c.Depart));
    EXPECT_EQ(FEditions, c.Editions);
    EXPECT_EQ(FListe->Terminees, 1);
    // The last cell edited is the current one and its row the selection.
    EXPECT_EQ((TListCoord{FGrille->Col(), FGrille->Row()}), c.Editions.back());
    if (c.Editions.size() > 1) {
      EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{uint32_t(c.Editions.back().Y)}));
    }
    EXPECT_FALSE(FGrille->EditionEnCours);
    EXPECT_FALSE(FGrille->SaisieNouvelleLigne);
    EXPECT_EQ(FGrille->ModeEdition, 0);
  }
}

// An editor that scrolled the grid sideways: the chain puts the position
// back.
TEST_F(QLSkinListeSaisie, PositionHorizontaleRendue) {
  FGrille->SetLeftCol(1);
  Colonne(2).PendantEdition = [this] {
    EXPECT_TRUE(FGrille->EditionEnCours);
    EXPECT_EQ(FGrille->CelluleEdition, (TListCoord{2, 4}));
    FGrille->SetLeftCol(4);
  };
  EXPECT_TRUE(FGrille->EditerCellule({2, 4}));
  EXPECT_EQ(FGrille->LeftCol(), 1);
}

// While an editor waits, a second start is refused and the first goes on.
TEST_F(QLSkinListeSaisie, SecondeSaisieRefusee) {
  bool seconde = true;
  Colonne(2).PendantEdition = [&] { seconde = FGrille->EditerCellule({5, 5}); };
  EXPECT_TRUE(FGrille->EditerCellule({2, 4}));
  EXPECT_FALSE(seconde);
  EXPECT_EQ(FEditions, (std::vector<TListCoord>{{2, 4}}));
  EXPECT_FALSE(FGrille->ChaineSaisieEnCours());
  // Once over, a new chain may start.
  Colonne(2).PendantEdition = nullptr;
  EXPECT_TRUE(FGrille->EditerCellule({5, 5}));
}

// The list goes while its editor waits: the chain ends without touching it.
TEST_F(QLSkinListeSaisie, ListeDetruitePendantLaSaisie) {
  FListe->Decalages = {{1, 0}, {1, 0}};
  // (The closure goes with its column: nothing of it is read after the
  // list is freed.)
  Colonne(2).PendantEdition = [this] {
    TListeSaisie* liste = FListe;
    FListe = nullptr;
    FGrille = nullptr;
    liste->Free();
  };
  TQuorlinListe* grille = FGrille;
  EXPECT_FALSE(grille->EditerCellule({2, 4}));
  EXPECT_EQ(FEditions, (std::vector<TListCoord>{{2, 4}}));
}

// A new row typed in the creation row: the columns of the input sequence
// one after the other, as many rows as the outer list asks for.
TEST_F(QLSkinListeSaisie, LigneDeCreation) {
  FGrille->SetFixedRows(2);
  FGrille->SetOrvikOptions({TOrvikOption::AvecCreation});
  for (int32_t c = 0; c < 8; ++c) Colonne(c).ToujoursContinuer = true;
  // Without an input sequence, the creation row only becomes current.
  FGrille->ColonnesEnEdition.clear();
  FGrille->SelectionnerLigne({0, 3});
  FGrille->SaisirLigneCreation(2);
  EXPECT_TRUE(FEditions.empty());
  EXPECT_EQ((TListCoord{FGrille->Col(), FGrille->Row()}), (TListCoord{2, 1}));
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  EXPECT_EQ(FListe->Clics, 1);
  // Columns C, then E, then (taking no input) F; a second row, then none.
  Colonne(5).Saisissable = false;
  FGrille->ColonnesEnEdition = {FGrille->GetNumeroColonneNommee(u"C"), FGrille->GetNumeroColonneNommee(u"E"),
                                FGrille->GetNumeroColonneNommee(u"F")};
  FListe->AutresLignes = {true, false};
  FGrille->SaisirLigneCreation(0);
  EXPECT_EQ(FEditions, (std::vector<TListCoord>{{2, 1}, {4, 1}, {2, 1}, {4, 1}}));
  EXPECT_EQ(FListe->Terminees, 1);
  EXPECT_EQ(FGrille->ModeEdition, 0);
  EXPECT_FALSE(FGrille->EditionEnCours);
  EXPECT_FALSE(FGrille->SaisieNouvelleLigne);
  // A refused creation only clicks.
  FEditions.clear();
  FGrille->SetOrvikOptions({});
  FGrille->SaisirLigneCreation(0);
  EXPECT_TRUE(FEditions.empty());
  EXPECT_EQ(FListe->Clics, 2);
}

} // namespace QuorlinTest::QLSkinListeSaisieTest
