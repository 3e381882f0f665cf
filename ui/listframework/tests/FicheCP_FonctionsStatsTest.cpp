// The grouped calculations table: its columns and title rows by kind and
// source column, its blocks by level, and a Min result that leads back to
// its source cell in the list; the statistics window that hosts it, with
// its title, toast, views and factory.
#include "ui/listframework/tests/StatistiquesListeEssai.h"

#include "platform/ihm/Onglets.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/listframework/FicheCP_FonctionsStats.h"
#include "ui/listframework/FicheCP_SkinListeStats.h"

#include <gtest/gtest.h>

namespace QuorlinTest::FicheCP_FonctionsStatsTest {

using namespace Quorlin;
using namespace QuorlinTest::StatistiquesListeEssai;

class FonctionsStats : public TEssaiStatistiques {
protected:
  void SetUp() override {
    TEssaiStatistiques::SetUp();
    Remplir({{0, true, 5, 50, 500, 1}, {0, true, 2, 20, 200, 2}, {0, true, 8, 80, 800, 0}, {0, true, 4, 40, 400, 1}});
    FFiche = Nouveau<TFormFonctionsStats>(FForme, FSource);
  }
  std::vector<String> Titres() {
    std::vector<String> t;
    TQuorlinListe& g = *FFiche->ListeFunc->Liste();
    for (int32_t i = 0; i < g.Colonnes.Count(); ++i) t.push_back(g.Colonnes[i]->TitreLong);
    return t;
  }
  // The texts of a grid row of the table.
  std::vector<String> Ligne(int32_t ARow) {
    std::vector<String> t;
    TQuorlinListe& g = *FFiche->ListeFunc->Liste();
    for (int32_t c = 0; c < g.ColCount(); ++c) {
      TypeInfosCell i;
      g.GetInfosCell(i, {c, ARow});
      t.push_back(i.ToString(TypeInfoCellExport::iceStat));
    }
    return t;
  }
  std::vector<TListCoord> Colonne(int32_t ACol) {
    std::vector<TListCoord> c;
    for (int32_t r = 1; r <= 4; ++r) c.push_back({ACol, r});
    return c;
  }
  TFormFonctionsStats* FFiche = nullptr;
};

TEST_F(FonctionsStats, UnGenreUneColonne) {
  Etudier(Colonne(1));
  FFiche->Actualiser();
  EXPECT_EQ(Titres(), (std::vector<String>{u"Fonctions", u"Poids"}));
  EXPECT_EQ(FFiche->ListeFunc->FixedRows(), 1);
  EXPECT_TRUE(FFiche->AvecDonnees());
  EXPECT_TRUE(FFiche->ListeFunc->Visible());
  // The level row hidden, then the five functions.
  EXPECT_EQ(FFiche->ListeFunc->GetRowHeights(1), 0);
  EXPECT_EQ(Ligne(2), (std::vector<String>{u"Min", u"20"}));
  EXPECT_EQ(Ligne(3), (std::vector<String>{u"Max", u"80"}));
  EXPECT_EQ(Ligne(4)[0], u"Somme");
  EXPECT_EQ(Ligne(6), (std::vector<String>{u"Occurence", u"4"}));
  // Rows of three levels: the breakdown is offered.
  EXPECT_TRUE(FFiche->PanelTitre->Visible());
  EXPECT_TRUE(FFiche->CBSepLvl->Enabled());
}

TEST_F(FonctionsStats, UnGenreTroisColonnesGroupees) {
  std::vector<TListCoord> cellules;
  for (int32_t c = 0; c < 3; ++c)
    for (const TListCoord& p : Colonne(c)) cellules.push_back(p);
  Etudier(cellules);
  FFiche->Actualiser();
  EXPECT_EQ(Titres(), (std::vector<String>{u"Fonctions", u"Prix", u"Poids", u"Taille", u"Calculs groupés"}));
  EXPECT_EQ(FFiche->ListeFunc->FixedRows(), 2);
  TGroupeColonne groupe;
  ASSERT_TRUE(FFiche->ListeFunc->Liste()->TrouverGroupe(int32_t(TypeDrawCell::dwNombre), groupe, 0));
  EXPECT_EQ(groupe.Titre, u"Nombre");
  EXPECT_EQ(groupe.NomsColonnes.Nombre(), 4);
  // The grouped column: every column's cells, as plain text.
  const std::vector<String> min = Ligne(3);
  EXPECT_EQ(min, (std::vector<String>{u"Min", u"2", u"20", u"200", u"2"}));
  TypeInfosCell groupeMin;
  FFiche->ListeFunc->Liste()->GetInfosCell(groupeMin, {4, 3});
  EXPECT_EQ(groupeMin.FDrawCell, TypeDrawCell::dwTexte);

  // A Min cell selected, under two title rows: its source cell is selected
  // and shown in the list; a sum leads nowhere.
  FFiche->ListeFunc->Liste()->SelectionnerCellule({2, 3});
  EXPECT_EQ(FListe->Liste()->CellulesSelectionnees, (std::vector<TListCoord>{{1, 2}}));
  FFiche->ListeFunc->Liste()->SelectionnerCellule({3, 4});
  EXPECT_EQ(FListe->Liste()->CellulesSelectionnees, (std::vector<TListCoord>{{2, 3}}));
  FFiche->ListeFunc->Liste()->SelectionnerCellule({2, 5});
  EXPECT_EQ(FListe->Liste()->CellulesSelectionnees, (std::vector<TListCoord>{{2, 3}}));
}

TEST_F(FonctionsStats, DetailParNiveauLesBlocsUnDeuxPuisZero) {
  Etudier(Colonne(0));
  FFiche->Actualiser();
  // Several levels: the box shows, one block for all until it is checked.
  EXPECT_TRUE(FFiche->PanelTitre->Visible());
  EXPECT_TRUE(FFiche->CBSepLvl->Enabled());
  EXPECT_EQ(FMoteur->Calculs, (std::vector<std::string>{"2:0:-1"}));
  FMoteur->Calculs.clear();
  FFiche->CBSepLvl->SetChecked(true);
  EXPECT_EQ(FMoteur->Calculs, (std::vector<std::string>{"2:0:1", "2:0:2", "2:0:0"}));
  TXiLignesAffichage& lignes = *FFiche->Lignes();
  std::vector<String> blocs;
  for (int32_t i = 1; i <= lignes.NbLignes(); ++i) {
    TLigneAffichage l;
    ASSERT_TRUE(lignes.GetLigne(lignes.NumeroDeLigne(i), l));
    if (l.FCumul) blocs.push_back(l.FLevelString);
  }
  EXPECT_EQ(blocs, (std::vector<String>{u"Niveau 1", u"Niveau 2", u"Niveau 3"}));
  EXPECT_EQ(lignes.NbLignes(), 18);
  EXPECT_GT(FFiche->ListeFunc->GetRowHeights(FFiche->ListeFunc->FixedRows()), 0);
  // Level 1 holds 5 and 4: its minimum is 4.
  EXPECT_EQ(Ligne(2)[1], u"4");
}

TEST_F(FonctionsStats, SansCelluleNumeriqueRienAMontrer) {
  Etudier({});
  FFiche->Actualiser();
  EXPECT_EQ(Titres(), (std::vector<String>{u"Fonctions"}));
  EXPECT_FALSE(FFiche->AvecDonnees());
  EXPECT_FALSE(FFiche->ListeFunc->Visible());
}

// ---------------------------------------------------------------------------
// The window that hosts the views

class SkinListeStats : public TEssaiStatistiques {
protected:
  void SetUp() override {
    TEssaiStatistiques::SetUp();
    Remplir({{0, true, 5, 50, 500, 1}, {0, true, 2, 20, 200, 1}});
  }
};

TEST_F(SkinListeStats, LaFabriqueLeTitreEtLesVues) {
  TInstanciateurStatistiquesListe fabrique;
  fabrique.AfterConstruction();
  TRef<IFicheStats> fiche = fabrique.CreerFicheStats(FListe, FSource);
  auto* fenetre = dynamic_cast<TFormSkinListeStats*>(fiche->GetFiche());
  ASSERT_NE(fenetre, nullptr);
  EXPECT_EQ(fenetre->Owner(), FForme);
  EXPECT_EQ(fenetre->PanelTitre->Caption(), u"Sélectionner des cellules");
  ASSERT_NE(fenetre->FicheFonctions(), nullptr);
  EXPECT_EQ(fenetre->FicheFonctions()->GetFiche()->Parent(), static_cast<TWinControl*>(fenetre->TSFunc));
  // Without the charts' library, their tabs stay empty.
  EXPECT_EQ(fenetre->FicheCamembert(), nullptr);

  // A range from the first cell off (0, 0) to the last, even at (0, 0).
  FListe->Liste()->CellulesSelectionnees = {{0, 0}, {1, 1}, {2, 2}, {0, 0}};
  std::vector<TypeInfosCell> cellules = FListe->Liste()->DescriptionsCellulesSelectionnees();
  FSource->CalculerStatistiques(-1, &cellules);
  fiche->Actualiser();
  EXPECT_EQ(fenetre->PanelTitre->Caption(), u"Plage de sélection de B1 à A0");
  EXPECT_TRUE(fiche->AvecDonnees());
  // One level among the cells: no breakdown offered.
  auto* fonctions = dynamic_cast<TFormFonctionsStats*>(fenetre->FicheFonctions()->GetFiche());
  ASSERT_NE(fonctions, nullptr);
  EXPECT_FALSE(fonctions->PanelTitre->Visible());
  EXPECT_FALSE(fonctions->CBSepLvl->Enabled());
  // An empty one keeps the caption.
  std::vector<TypeInfosCell> vide;
  FSource->CalculerStatistiques(-1, &vide);
  fiche->Actualiser();
  EXPECT_EQ(fenetre->PanelTitre->Caption(), u"Plage de sélection de B1 à A0");
  EXPECT_FALSE(fiche->AvecDonnees());
  fiche->Vider();
  EXPECT_EQ(fenetre->PanelTitre->Caption(), u"Sélectionner des cellules");
  // The first showing: no view has data, the pie's tab.
  fenetre->Show();
  Application->ProcessMessages();
  EXPECT_EQ(fenetre->PageCtrlStats->ActivePage(), fenetre->TSPie);
}

TEST_F(SkinListeStats, LaListeOuvreLaFenetreLaNourritEtLaFerme) {
  InstanciateurStatistiquesListe = TRef<IInstanciateurStatistiquesListe>(Nouveau<TInstanciateurStatistiquesListe>());
  FForme->Show();
  FListe->OuvrirModeTableur();
  Application->ProcessMessages();
  ASSERT_TRUE(FListe->FenetreStatistiquesOuverte());
  TFormSkinListeStats* fenetre = nullptr;
  for (int32_t i = 0; i < FForme->ComponentCount() && !fenetre; ++i)
    fenetre = dynamic_cast<TFormSkinListeStats*>(FForme->Components(i));
  ASSERT_NE(fenetre, nullptr);
  EXPECT_TRUE(fenetre->Visible());

  // A block of cells dragged in the list: the window names it and counts it.
  TQuorlinListe& g = *FListe->Liste();
  g.SelectionnerCellule({0, 1});
  g.SelectionnerBloc({0, 1}, {1, 2});
  g.EtatGrille = 5;
  FListe->TerminerSelectionTableur(mbLeft);
  EXPECT_EQ(fenetre->PanelTitre->Caption(), u"Plage de sélection de A1 à B2");
  auto* fonctions = dynamic_cast<TFormFonctionsStats*>(fenetre->FicheFonctions()->GetFiche());
  ASSERT_NE(fonctions, nullptr);
  EXPECT_TRUE(fonctions->AvecDonnees());
  EXPECT_EQ(fonctions->ListeFunc->ColCount(), 4);

  // Its quit button closes it, and the mode goes with it.
  fenetre->Close();
  EXPECT_FALSE(FListe->ModeTableur);
  Application->ProcessMessages();
  for (int32_t i = 0; i < FForme->ComponentCount(); ++i)
    EXPECT_EQ(dynamic_cast<TFormSkinListeStats*>(FForme->Components(i)), nullptr);
  InstanciateurStatistiquesListe = nullptr;
}

} // namespace QuorlinTest::FicheCP_FonctionsStatsTest
