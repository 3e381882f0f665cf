// The grid and the keyboard: the moves of the keys on a list of three pages
// (with and without multiple selection, without selection at all, over rows
// the search hides), and how long the typed text of the type-ahead lasts.
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Menus.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace QuorlinTest::QLSkinListeClavierTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// An outer list that counts the deletions and answers their requests.
class TListeClavier : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  bool AccepterSuppression = true;
  int32_t Suppressions = 0;
  // The column number of the first sort cursor (0: not sorted).
  int32_t NumeroTri = 0;
  int32_t Clics = 0;
  bool SurRequeteSuppression(TListCoord) override { return AccepterSuppression; }
  int32_t ColonneCurseurTri(int32_t ANiveau) override { return ANiveau == 1 ? NumeroTri : 0; }
  void ClicGrille() override { ++Clics; }
  void SurSuppression() override { ++Suppressions; }
};

// Eighteen records under one title row, six of them in view: three pages.
class QLSkinListeClavier : public TEssaiGrilleDans<TListeClavier> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
    FGrille->SetBounds(0, 0, 300, 160);
    AjouterColonnes(*FGrille, {40, 60, 60});
    FGrille->SetFixedCols(1);
    FGrille->SetRowCount(19);
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
  }
  void Taper(uint16_t AVk, TShiftState AEtat = {}) { TaperTouche(FGrille, AVk, AEtat, String()); }
  TTableEssai FTable{18};
  TRef<TInterfaceurEssai> FInterfaceur;
};

TEST_F(QLSkinListeClavier, TableDesTouches) {
  TListOrvikDrawInfo info;
  FGrille->CalculerDrawInfo(info);
  ASSERT_EQ(FGrille->PagesVisibles(info).Y, 6);
  struct TCas {
    const char* Nom;
    TOrvikOptions Options;
    int32_t Depart;  // grid row selected first (0: none)
    std::function<void(TListeClavier&)> Preparer;
    uint16_t Touche;
    TShiftState Etat;
    int32_t Ligne;                        // current row after the key
    std::vector<uint32_t> Selection;  // selected data rows after it
  };
  const TShiftState shift{ssShift}, ctrl{ssCtrl};
  const std::vector<TCas> cas = {
      {"Page Down on the last page", {}, 14, nullptr, VK_NEXT, {}, 18, {18}},
      {"Page Down further up", {}, 2, nullptr, VK_NEXT, {}, 8, {8}},
      {"Page Up near the top", {}, 4, nullptr, VK_PRIOR, {}, 1, {1}},
      {"Down above hidden rows only", {}, 16,
       [](TListeClavier& L) {
         L.Recherche = true;
         L.MasquerLigne(17);
         L.MasquerLigne(18);
       },
       VK_DOWN, {}, 16, {16}},
      {"Down over a hidden row", {}, 5,
       [](TListeClavier& L) {
         L.Recherche = true;
         L.MasquerLigne(6);
       },
       VK_DOWN, {}, 7, {7}},
      {"Up to the first data row the owner refuses", {}, 2,
       [](TListeClavier& L) { L.RequeteSelection = [](TListCoord C) { return C.Y != 1; }; }, VK_UP, {}, 1, {2}},
      {"Shift+Down with multiple selection", {TOrvikOption::AvecMultiSelec}, 4, nullptr, VK_DOWN, shift, 5, {4, 5}},
      {"Shift+Down without it", {}, 4, nullptr, VK_DOWN, shift, 5, {5}},
      {"Down without selection", {TOrvikOption::SansSelection}, 0, nullptr, VK_DOWN, {}, 2, {}},
      {"Ctrl+End", {}, 3, nullptr, VK_END, ctrl, 18, {18}},
      {"Ctrl+Home", {}, 9, nullptr, VK_HOME, ctrl, 1, {1}},
      {"End in row selection", {}, 3, nullptr, VK_END, {}, 18, {18}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FListe->Recherche = false;
    FListe->Masquees.clear();
    ++FListe->Generation;
    FListe->RequeteSelection = nullptr;
    FGrille->SetOrvikOptions(c.Options);
    FGrille->ViderSelectionLignes();
    FGrille->AncreSelection = 0;
    FGrille->SetTopRow(1);
    FGrille->SetCourante(1, 1);
    if (c.Depart > 0) {
      FGrille->SelectionnerLigne({1, c.Depart});
      FGrille->MontrerCellule({1, c.Depart});
    }
    if (c.Preparer) c.Preparer(*FListe);
    Taper(c.Touche, c.Etat);
    EXPECT_EQ(FGrille->Row(), c.Ligne);
    EXPECT_EQ(FGrille->GetLignesSelectionnees(), c.Selection);
    // The current row shows.
    FGrille->CalculerDrawInfo(info);
    EXPECT_GE(FGrille->Row(), FGrille->TopRow());
    EXPECT_LE(FGrille->Row(), info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete));
  }
}

// A row the keys reach out of view comes to the top, as far as the end of
// the grid allows.
TEST_F(QLSkinListeClavier, LaVueSuitLaLigne) {
  FGrille->SelectionnerLigne({1, 6});
  Taper(VK_DOWN);
  EXPECT_EQ(FGrille->Row(), 7);
  EXPECT_EQ(FGrille->TopRow(), 7);
  Taper(VK_UP);
  EXPECT_EQ(FGrille->TopRow(), 6);
  Taper(VK_END);
  EXPECT_EQ(FGrille->Row(), 18);
  EXPECT_EQ(FGrille->TopRow(), 13);
  // Ctrl with an arrow scrolls without moving the current row.
  Taper(VK_UP, {ssCtrl});
  EXPECT_EQ(FGrille->TopRow(), 12);
  EXPECT_EQ(FGrille->Row(), 18);
}

TEST_F(QLSkinListeClavier, ShiftEtendDepuisLAncre) {
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  FGrille->SelectionnerLigne({1, 6});
  Taper(VK_DOWN, {ssShift});
  Taper(VK_DOWN, {ssShift});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{6, 7, 8}));
  // Back up past the anchor: the range turns round it.
  for (int i = 0; i < 4; ++i) Taper(VK_UP, {ssShift});
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4, 5, 6}));
  EXPECT_EQ(FGrille->EtatGrille, 5);
}

// In cell selection, Shift and the arrows select the block from the first
// cell, column by column in the direction of the move; without Shift a
// move selects the one cell.
TEST_F(QLSkinListeClavier, BlocDeCellules) {
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  FGrille->SetOrvikOptions({TOrvikOption::AvecMultiSelec});
  FGrille->SelectionnerCellule({2, 4});
  EXPECT_EQ(FGrille->CellulesSelectionnees, (std::vector<TListCoord>{{2, 4}}));
  Taper(VK_LEFT, {ssShift});
  Taper(VK_UP, {ssShift});
  EXPECT_EQ(FGrille->CellulesSelectionnees, (std::vector<TListCoord>{{2, 4}, {2, 3}, {1, 4}, {1, 3}}));
  EXPECT_EQ((TListCoord{FGrille->Col(), FGrille->Row()}), (TListCoord{1, 3}));
  // The fixed column is not selected from.
  Taper(VK_LEFT, {ssShift});
  EXPECT_EQ(FGrille->CellulesSelectionnees.size(), 4u);
  Taper(VK_DOWN);
  EXPECT_EQ(FGrille->CellulesSelectionnees, (std::vector<TListCoord>{{1, 4}}));
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  Taper(VK_END);
  EXPECT_EQ(FGrille->CellulesSelectionnees, (std::vector<TListCoord>{{2, 4}}));
}

TEST_F(QLSkinListeClavier, SupprimerSeulementCeQuiEstPermis) {
  FGrille->SetOrvikOptions({TOrvikOption::AvecSuppression});
  // Nothing selected: nothing deleted.
  FGrille->ViderSelectionLignes();
  Taper(VK_DELETE);
  EXPECT_EQ(FListe->Suppressions, 0);
  // Selected rows and a refusing request: nothing either.
  FGrille->SelectionnerLigne({1, 3});
  FListe->AccepterSuppression = false;
  Taper(VK_DELETE);
  EXPECT_EQ(FListe->Suppressions, 0);
  FListe->AccepterSuppression = true;
  Taper(VK_DELETE);
  EXPECT_EQ(FListe->Suppressions, 1);
  // Never a title row; a fixed column only with its own option; nothing
  // without the option.
  EXPECT_FALSE(FGrille->PeutSupprimerCellule({1, 0}));
  EXPECT_FALSE(FGrille->PeutSupprimerCellule({0, 3}));
  FGrille->SetOrvikOptions({TOrvikOption::AvecSuppression, TOrvikOption::AvecSelectionFixedCol});
  EXPECT_TRUE(FGrille->PeutSupprimerCellule({0, 3}));
  FGrille->SetOrvikOptions({});
  EXPECT_FALSE(FGrille->PeutSupprimerCellule({1, 3}));
}

// Shift+F10 opens the context menu at the selection, as the menu key does.
TEST_F(QLSkinListeClavier, ShiftF10OuvreLeMenuContextuel) {
  struct TMenuClavier : TPopupMenu {
    using TPopupMenu::TPopupMenu;
    void Popup(int32_t X, int32_t Y) override { Montre = TPoint{X, Y}; }
    std::optional<TPoint> Montre;
  };
  auto* menu = Nouveau<TMenuClavier>(FForme);
  FGrille->PopupMenu = menu;
  FGrille->SelectionnerLigne({1, 4});
  TaperTouche(FGrille, VK_F1 + 9, {ssShift}, String());
  const TRect r = FGrille->CellRect(0, 4);
  ASSERT_TRUE(menu->Montre.has_value());
  EXPECT_EQ(*menu->Montre, FGrille->ClientToScreen({r.Right, r.Bottom}));
  // F10 alone does not.
  menu->Montre.reset();
  TaperTouche(FGrille, VK_F1 + 9, {}, String());
  EXPECT_FALSE(menu->Montre.has_value());
  EXPECT_EQ(FGrille->Row(), 4);
  FGrille->PopupMenu = nullptr;
}

// The typed text is dropped 1000 ms + 300 ms a letter (five at most) after
// the last key.
TEST_F(QLSkinListeClavier, DureeDuTexteTape) {
  struct TCas {
    const char16_t* Texte;
    int64_t Duree;
  };
  for (const TCas& c : {TCas{u"a", 1300}, TCas{u"abc", 1900}, TCas{u"abcde", 2500}, TCas{u"abcdefg", 2500}}) {
    SCOPED_TRACE(U8(c.Texte));
    TaperTexte(FGrille, c.Texte);
    EXPECT_EQ(FGrille->TexteRecherche, c.Texte);
    THorlogeIhm::Avancer(c.Duree - 1);
    EXPECT_EQ(FGrille->TexteRecherche, c.Texte);
    THorlogeIhm::Avancer(1);
    EXPECT_EQ(FGrille->TexteRecherche, u"");
  }
  // A letter typed in time is appended, and the delay starts again.
  TaperCaractere(FGrille, u'x');
  THorlogeIhm::Avancer(1000);
  TaperCaractere(FGrille, u'y');
  THorlogeIhm::Avancer(1599);
  EXPECT_EQ(FGrille->TexteRecherche, u"xy");
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(FGrille->TexteRecherche, u"");
  // Backspace takes the last letter off; Escape drops everything.
  TaperTexte(FGrille, u"ab");
  TaperTouche(FGrille, VK_BACK, {}, u"\b");
  EXPECT_EQ(FGrille->TexteRecherche, u"a");
  TaperTouche(FGrille, VK_ESCAPE, {}, u"\x1b");
  EXPECT_EQ(FGrille->TexteRecherche, u"");
}

// On a sorted list, the typed text finds the first row of the sorted
// column that starts with it (case and accents aside), selects it and shows
// it; text that matches nothing leaves the selection.
TEST_F(QLSkinListeClavier, RechercheDansLaColonneTriee) {
  static const char16_t* const KNoms[] = {u"Atelier", u"Bibliothèque", u"Cantine", u"Salle A", u"Salle B",
                                          u"Salle C", u"Salle D", u"Salle E", u"Salle F", u"Salle G",
                                          u"Salle H", u"Salle I", u"Salle J", u"Salle K", u"Salle L",
                                          u"Studio", u"Théâtre", u"Vestiaire"};
  static_cast<TColonneEssai*>(FGrille->Colonnes[1])->Cellule = [](uint32_t ANumero, TypeInfosCell& AInfos) {
    AInfos.CreateStd(KNoms[ANumero - 1]);
    return true;
  };
  // Not sorted: the text is kept, nothing is searched.
  TaperTexte(FGrille, u"sa");
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  THorlogeIhm::Avancer(2500);
  FListe->NumeroTri = FGrille->GetNumeroColonneNommee(u"B");
  struct TCas {
    const char16_t* Texte;
    uint32_t Ligne;
  };
  for (const TCas& c : {TCas{u"salle c", 6}, TCas{u"THEA", 17}, TCas{u"bibli", 2}, TCas{u"salle k", 14}}) {
    SCOPED_TRACE(U8(c.Texte));
    TaperTexte(FGrille, c.Texte);
    EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{c.Ligne});
    EXPECT_EQ(FGrille->Row(), int32_t(c.Ligne));
    FGrille->CalculerDisposition();
    TListOrvikDrawInfo info;
    FGrille->CalculerDrawInfo(info);
    EXPECT_GE(FGrille->Row(), FGrille->TopRow());
    EXPECT_LE(FGrille->Row(), info.GetIndexRow(TypePartieLigne::plTopFixedCenter, TypeVisible::vComplete));
    THorlogeIhm::Avancer(2500);
  }
  const int32_t clics = FListe->Clics;
  TaperTexte(FGrille, u"zz");
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{14});
  EXPECT_EQ(FListe->Clics, clics);
}

} // namespace QuorlinTest::QLSkinListeClavierTest
