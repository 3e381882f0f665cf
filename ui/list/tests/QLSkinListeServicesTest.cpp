// The grid's small services: the context menu for its selection, what it
// tells its owner when its rows change, the references of its cells, the
// move after an in-place edit, the widget lists by region and the
// alternate-row state.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Menus.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/base/I_Saisies.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::QLSkinListeServicesTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// A menu that records where it would show instead of showing.
class TMenuEssai : public TPopupMenu {
public:
  using TPopupMenu::TPopupMenu;
  void Popup(int32_t X, int32_t Y) override { Montre = TPoint{X, Y}; }
  std::optional<TPoint> Montre;
};

class QLSkinListeServices : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    AjouterColonnes(*FGrille, {40, 60, 60});
    FGrille->SetRowCount(11);
    FInterfaceur = Nouveau<TInterfaceurEssai>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FMenu = Nouveau<TMenuEssai>(FForme);
    FGrille->PopupMenu = FMenu;
  }
  // The menu's point for a request at a screen point; nothing when it did
  // not show.  The request always counts as handled.
  std::optional<TPoint> Demander(TPoint AEcran) {
    FMenu->Montre.reset();
    int32_t resultat = 0;
    FGrille->WMContextMenu(AEcran, resultat);
    EXPECT_EQ(resultat, 1);
    return FMenu->Montre;
  }
  TPoint Ecran(TPoint AClient) { return FGrille->ClientToScreen(AClient); }
  TPoint CoinBasDroit(int32_t ACol, int32_t ARow) {
    const TRect r = FGrille->CellRect(ACol, ARow);
    return Ecran({r.Right, r.Bottom});
  }
  TTableEssai FTable{10};
  TRef<TInterfaceurEssai> FInterfaceur;
  TMenuEssai* FMenu = nullptr;
};

TEST_F(QLSkinListeServices, MenuContextuelDeLaSelection) {
  const TPoint clavier{-1, -1};
  // Rows: nothing selected, no menu from the keyboard.
  EXPECT_FALSE(Demander(clavier));
  FGrille->SetLignesSelectionnees({5, 3});
  // From the keyboard: at the corner of the first selected row's first cell.
  EXPECT_EQ(Demander(clavier), CoinBasDroit(0, 3));
  // With the mouse: on a selected row, where it is; elsewhere nothing.
  const TRect r3 = FGrille->CellRect(1, 3), r4 = FGrille->CellRect(1, 4), titre = FGrille->CellRect(1, 0);
  EXPECT_EQ(Demander(Ecran({r3.Left + 5, r3.Top + 3})), Ecran({r3.Left + 5, r3.Top + 3}));
  EXPECT_FALSE(Demander(Ecran({r4.Left + 5, r4.Top + 3})));
  EXPECT_FALSE(Demander(Ecran({titre.Left + 5, titre.Top + 3})));
  // A mouse point outside the grid acts as the keyboard.
  EXPECT_EQ(Demander(Ecran({-20, -20})), CoinBasDroit(0, 3));

  // Cells: the first selected cell anchors the menu; rows no longer count.
  FGrille->SetOptions(FGrille->Options() + TListOptions{TListOption::goCellSelect});
  EXPECT_FALSE(Demander(clavier));
  FGrille->CellulesSelectionnees = {{2, 6}, {1, 2}};
  EXPECT_EQ(Demander(clavier), CoinBasDroit(2, 6));
  const TRect c12 = FGrille->CellRect(1, 2), c22 = FGrille->CellRect(2, 2);
  EXPECT_TRUE(Demander(Ecran({c12.Left + 2, c12.Top + 2})));
  EXPECT_FALSE(Demander(Ecran({c22.Left + 2, c22.Top + 2})));

  // The hook that handles the request, and a menu that does not pop up by
  // itself, leave it shut.
  bool traiter = true;
  TPoint vu;
  FGrille->OnContextPopup = [&](TObjet*, TPoint P, bool& AHandled) {
    vu = P;
    AHandled = traiter;
  };
  EXPECT_FALSE(Demander(clavier));
  EXPECT_EQ(vu, CoinBasDroit(2, 6));
  traiter = false;
  FMenu->AutoPopup = false;
  EXPECT_FALSE(Demander(clavier));
  FMenu->AutoPopup = true;
  EXPECT_TRUE(Demander(clavier));
  EXPECT_EQ(FMenu->PopupComponent(), FGrille);

  // Without a menu the request is the control's ordinary one.
  FGrille->PopupMenu = nullptr;
  int32_t resultat = 0;
  FGrille->WMContextMenu(clavier, resultat);
  EXPECT_EQ(resultat, 0);
}

TEST_F(QLSkinListeServices, MenuContextuelParLeBoutonDroit) {
  FForme->Show();
  FGrille->SetLignesSelectionnees({2});
  const TRect r = FGrille->CellRect(1, 2);
  DemanderMenuContextuel(FGrille, {r.Left + 4, r.Top + 4});
  EXPECT_EQ(FMenu->Montre, Ecran({r.Left + 4, r.Top + 4}));
  FMenu->Montre.reset();
  const TRect autre = FGrille->CellRect(1, 5);
  DemanderMenuContextuel(FGrille, {autre.Left + 4, autre.Top + 4});
  EXPECT_FALSE(FMenu->Montre);
  // The menu key, the pointer over a row not selected: the selection's
  // menu at its first row's corner.
  DemanderMenuContextuel(FGrille, {autre.Left + 4, autre.Top + 4}, true);
  EXPECT_EQ(FMenu->Montre, CoinBasDroit(0, 2));
  EXPECT_FALSE(TControl::MenuContextuelAuClavier());
}

TEST_F(QLSkinListeServices, NombreDeLignesEtSelectionParReferences) {
  // The interfaceur that keeps its selection by key puts it back on the
  // new rows; the one that does not is not asked.
  struct TInterfaceurReferences : TInterfaceurEssai {
    using TInterfaceurEssai::TInterfaceurEssai;
    void RestaurerSelection() override { ++Restaurations; }
    int32_t Restaurations = 0;
  };
  TRef<TInterfaceurReferences> i = Nouveau<TInterfaceurReferences>(FTable.ParRang.Index());
  FGrille->LierInterfaceur(TRef<IInterfaceurListe>(i.Get()));
  FGrille->SetRowCount(8);
  EXPECT_EQ(i->Restaurations, 0);
  i->SelectionParReferences = true;
  FGrille->SetRowCount(9);
  EXPECT_EQ(i->Restaurations, 1);
  FGrille->SetRowCount(9);
  EXPECT_EQ(i->Restaurations, 1);
}

TEST(QLSkinListeReferences, LettresEtReferences) {
  const std::pair<int32_t, const char16_t*> lettres[] = {
      {0, u"A"}, {25, u"Z"}, {26, u"AA"}, {27, u"AB"}, {51, u"AZ"}, {52, u"BA"}, {701, u"ZZ"}};
  for (const auto& [col, texte] : lettres) EXPECT_EQ(TQuorlinListe::LettresColonne(col), String(texte)) << col;
  // Two letters for every column a list can have, each its own.
  std::set<String> vus;
  for (int32_t c = 0; c < 702; ++c) vus.insert(TQuorlinListe::LettresColonne(c));
  EXPECT_EQ(vus.size(), 702u);
}

TEST_F(QLSkinListeServices, ReferencesDesCellules) {
  EXPECT_EQ(FGrille->ReferenceCellule({0, FGrille->FixedRows()}), u"A1");
  EXPECT_EQ(FGrille->ReferenceCellule({1, 3}), u"B3");
  EXPECT_EQ(FGrille->NumeroLigneReference(0), u"0");
}

TEST_F(QLSkinListeServices, DeplacementApresSaisie) {
  const std::pair<TypeToucheDeValidation, TListCoord> cas[] = {
      {tvRetour, {0, 1}},           {tvFlecheBas, {0, 1}},          {tvPageBas, {0, 1}},
      {tvTabulationAvant, {1, 0}},  {tvFin, {1, 0}},                {tvFlecheDroite, {1, 0}},
      {tvFlecheHaut, {0, -1}},      {tvPageHaut, {0, -1}},          {tvTabulationArriere, {-1, 0}},
      {tvDebut, {-1, 0}},           {tvFlecheGauche, {-1, 0}},      {tvAucune, {0, 0}},
  };
  for (const auto& [touche, deplacement] : cas) {
    const TListCoord d = FGrille->OffsetSuivantParDefaut(touche);
    EXPECT_EQ(d.X, deplacement.X) << int(touche);
    EXPECT_EQ(d.Y, deplacement.Y) << int(touche);
  }
  // A title being renamed goes on to the next title, or stays.
  FGrille->EditionTitre = true;
  for (TypeToucheDeValidation t : {tvRetour, tvTabulationAvant})
    EXPECT_EQ(FGrille->OffsetSuivantParDefaut(t).X, 1) << int(t);
  for (TypeToucheDeValidation t : {tvFin, tvFlecheBas}) {
    const TListCoord d = FGrille->OffsetSuivantParDefaut(t);
    EXPECT_EQ(d.X + d.Y, 0) << int(t);
    EXPECT_EQ(d.X, 0);
  }
}

TEST_F(QLSkinListeServices, ListesDeControlesParRegion) {
  using K = TypeDrawCtrlKind;
  struct TCas {
    TypeCadran Region;
    uint8_t Mode;
    int32_t Liste;  // -1: none
    TEnsemble<K> Genres;
  };
  const TCas cas[] = {
      {TypeCadran::cCentral, 0, 0, {K::dckInnerCells}},
      {TypeCadran::cCentral, 1, 0, {K::dckInnerCells, K::dckInnerCellsOverlay}},
      {TypeCadran::cCentral, 2, 0, {K::dckInnerCellsOverlay}},
      {TypeCadran::cBottom, 0, 2, {K::dckFixedBottomCells}},
      {TypeCadran::cRight, 2, 1, {K::dckFixedCellsOverlay}},
      {TypeCadran::cFooter, 1, 1, {K::dckFixedRightCells, K::dckFixedCellsOverlay}},
      {TypeCadran::cRight, 7, 1, {K::dckFixedRightCells}},
      {TypeCadran(9), 1, -1, {}},
  };
  for (const TCas& c : cas) {
    TEnsemble<K> genres{K::dckInnerCells};
    TListeDrawControls* l = FGrille->ListeControlesRegion(c.Region, c.Mode, genres);
    EXPECT_EQ(l, c.Liste < 0 ? nullptr : &FGrille->ControlesDessines(c.Liste)) << int(c.Region) << " " << int(c.Mode);
    EXPECT_TRUE(genres == c.Genres) << int(c.Region) << " " << int(c.Mode);
  }
  // Where a new widget of each kind goes: overlays over fixed cells with
  // the bottom rows' widgets.
  const std::pair<K, int32_t> indices[] = {{K::dckInnerCells, 0},       {K::dckInnerCellsOverlay, 0},
                                           {K::dckFixedRightCells, 1},  {K::dckFixedBottomCells, 2},
                                           {K::dckFixedCellsOverlay, 2}};
  for (const auto& [k, i] : indices) EXPECT_EQ(TQuorlinListe::IndiceListeControles(k), i) << int(k);
}

TEST_F(QLSkinListeServices, FinDeLaRechercheAuClavier) {
  // Typed text shown: it goes, its timer stops, the overlay repaints.
  FForme->Show();
  FGrille->TexteRecherche = u"dur";
  FGrille->EtatRecherche = 1;
  FGrille->SetTimer(TQuorlinListe::cTimerRecherche, 1300);
  FGrille->AnnulerRechercheClavier();
  EXPECT_TRUE(FGrille->TexteRecherche.empty());
  EXPECT_EQ(FGrille->EtatRecherche, 0);
  // The timer no longer ends a search typed afterwards.
  FGrille->TexteRecherche = u"m";
  THorlogeIhm::Avancer(2000);
  EXPECT_EQ(FGrille->TexteRecherche, u"m");
}

TEST_F(QLSkinListeServices, FinDuSurvolParGenre) {
  // Two hovered boxes of the inner cells, one of them drawn over its cell:
  // only the one of the kind asked for goes out.
  auto coche = [&]() {
    auto* w = Nouveau<TCellCheckbox>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault);
    FGrille->EnregistrerWidget(w, 0);
    w->SetBounds(0, 0, 16, 16);
    w->SetVisible(true);
    w->SetSurvol(true, w->TailleCar);
    return w;
  };
  TCellCheckbox* simple = coche();
  TCellCheckbox* dessus = coche();
  FGrille->ControlesSuperposes.insert(dessus);
  FGrille->EteindreSurvolControles(TypeDrawCtrlKind::dckInnerCells, 0);
  EXPECT_FALSE(simple->Etats.Contient(edSurvol));
  EXPECT_TRUE(dessus->Etats.Contient(edSurvol));
  FGrille->EteindreSurvolControles(TypeDrawCtrlKind::dckInnerCellsOverlay, 0);
  EXPECT_FALSE(dessus->Etats.Contient(edSurvol));
  FGrille->ControlesSuperposes.clear();
}

TEST_F(QLSkinListeServices, EtatAlterne) {
  FGrille->SetFixedRows(2);
  const TListOrvikDrawState base{TOrvikDrawState::gdSelected};
  const TListOrvikDrawState premier = FGrille->AjouterEtatAlternance(2, base);
  const TListOrvikDrawState second = FGrille->AjouterEtatAlternance(3, base);
  EXPECT_TRUE(premier.Contient(TOrvikDrawState::gdAlternate1) && !premier.Contient(TOrvikDrawState::gdAlternate2));
  EXPECT_TRUE(second.Contient(TOrvikDrawState::gdAlternate2) && !second.Contient(TOrvikDrawState::gdAlternate1));
  EXPECT_TRUE(premier.Contient(TOrvikDrawState::gdSelected));
  EXPECT_TRUE(FGrille->AjouterEtatAlternance(4, {}).Contient(TOrvikDrawState::gdAlternate1));
}

} // namespace QuorlinTest::QLSkinListeServicesTest
