// Total rows: where their arrow, buttons and caption stand, and the
// deployment of one row, of all of them or down to a level over a small
// three-level tree, the selection following its records.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/list/tests/GrilleEssai.h"
#include "ui/list/tests/ListeExterneEssai.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/list/QLSkinListeAscenseurs.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace QuorlinTest::QLSkinListeCumulsTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// ---------------------------------------------------------------------------
// A tree of records: level 1 and 2 rows are totals, level 3 rows details.
// A record shows while every ancestor is deployed.

struct TypeNoeudEssai {
  int32_t Rang = 0;
  bool Visible = false;
};
QL_CHAMPS(TypeNoeudEssai, Rang, Visible)

class TTableArbre : public TXi<TypeNoeudEssai> {
public:
  TIndexType<TypeNoeudEssai> Affiches = CreerIndex({u"Rang"}, true, u"Visible");
};

class TInterfaceurArbre : public TInterfaceurEssai {
public:
  TInterfaceurArbre(TTableArbre& ATable, std::map<uint32_t, uint32_t> APeres)
      : TInterfaceurEssai(ATable.Affiches.Index()), FTable(ATable), FPeres(std::move(APeres)) {
    for (const auto& [n, p] : FPeres) FTable.Ajouter(TypeNoeudEssai{int32_t(n), p == 0});
  }
  int32_t Niveau(uint32_t ANumero) const {
    int32_t n = 1;
    for (uint32_t p = FPeres.at(ANumero); p != 0; p = FPeres.at(p)) ++n;
    return n;
  }
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override {
    if (!FPeres.contains(ANumero) || Niveau(ANumero) >= 3) return false;
    AInfo.FLevel = Niveau(ANumero);
    AInfo.FLevelMax = 3;
    AInfo.FEstDeploye = FDeployes.contains(ANumero);
    AInfo.DessinCumul = TypeDessinCumul::dcLigne;
    AInfo.CustomColIndex = -1;
    AInfo.OptionsCumul = {TypeOptionCumul::ocDeployable, TypeOptionCumul::ocSelectionnable};
    return true;
  }
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t&, std::vector<uint32_t>&) override {
    ++Deploiements;
    Marquer(ANumero, ADeployer);
    Afficher();
    return true;
  }
  bool DeployerArticles(const std::vector<uint32_t>& ANumeros, bool ADeployer, int32_t&,
                        std::vector<uint32_t>&) override {
    for (uint32_t n : ANumeros) Marquer(n, ADeployer);
    Afficher();
    return true;
  }
  bool DeployerTout(bool ADeployer, int32_t&, std::vector<uint32_t>&) override {
    for (const auto& [n, p] : FPeres) Marquer(n, ADeployer && Niveau(n) < 3);
    Afficher();
    return true;
  }
  std::vector<uint32_t> GetNumerosFils(uint32_t ANumero, bool, bool) override {
    std::vector<uint32_t> fils;
    for (const auto& [n, p] : FPeres)
      if (p == ANumero) fils.push_back(n);
    return fils;
  }
  uint32_t GetNumeroPere(uint32_t ANumero) override { return FPeres.at(ANumero); }
  bool AFils(uint32_t ANumero) override { return !GetNumerosFils(ANumero, true, false).empty(); }
  int32_t Deploiements = 0;

private:
  void Marquer(uint32_t ANumero, bool ADeployer) {
    if (ADeployer)
      FDeployes.insert(ANumero);
    else
      FDeployes.erase(ANumero);
  }
  void Afficher() {
    for (const auto& [n, p] : FPeres) {
      bool visible = true;
      for (uint32_t a = p; a != 0; a = FPeres.at(a)) visible = visible && FDeployes.contains(a);
      TypeNoeudEssai fiche = FTable.Lire(n);
      if (fiche.Visible != visible) {
        fiche.Visible = visible;
        FTable.Modifier(n, fiche);
      }
    }
  }
  TTableArbre& FTable;
  std::map<uint32_t, uint32_t> FPeres;
  std::set<uint32_t> FDeployes;
};

// The records of the rows shown, in order.
std::vector<uint32_t> RecordsDesLignes(TQuorlinListe& AGrille) {
  std::vector<uint32_t> r;
  for (int32_t row = 1; row < AGrille.RowCount(); ++row) {
    uint32_t n = 0;
    AGrille.NumeroDeLigne(row, n);
    r.push_back(n);
  }
  return r;
}

// The outer list hears the deployments.
class TListeTotaux : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  void Deploiement(bool ADeployer, uint32_t ANumero) override { Deploiements.push_back({ADeployer, ANumero}); }
  std::vector<std::pair<bool, uint32_t>> Deploiements;
};

// Record numbers are the ranks: 1 (2 (3, 4), 5 (6)), 7 (8 (9)).
class QLSkinListeCumuls : public TEssaiGrilleDans<TListeTotaux> {
protected:
  void SetUp() override {
    TEssaiGrilleDans<TListeTotaux>::SetUp();
    AjouterColonnes(*FGrille, {60, 80});
    FGrille->SetFixedCols(0);
    FGrille->NombreNiveaux = 3;
    FInterfaceur = Nouveau<TInterfaceurArbre>(
        FTable, std::map<uint32_t, uint32_t>{{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 5}, {7, 0}, {8, 7}, {9, 8}});
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FGrille->SetRowCount(FTable.Affiches.Count() + 1);
  }
  std::vector<uint32_t> RecordsAffiches() { return RecordsDesLignes(*FGrille); }
  TypeInfoCumul Info(uint32_t ANumero) {
    TypeInfoCumul i;
    FInterfaceur->GetInfoCumul(ANumero, i);
    i.NumeroArticle = ANumero;
    return i;
  }
  TTableArbre FTable;
  TRef<TInterfaceurArbre> FInterfaceur;
};

TEST_F(QLSkinListeCumuls, PositionsDeLaFlecheEtDesBoutons) {
  TQuorlinListe& g = *FGrille;
  g.MesurerCaractere();
  const int32_t marge = g.MargeCellule(), lc = g.LargeurCaractere;
  ASSERT_GT(lc, 0);
  struct TCas {
    const char* Nom;
    TypeDessinCumul Dessin;
    int32_t Niveau, ColonnePerso, RetraitNegatif;
    int32_t Attendu;
  };
  const int32_t largeurA = g.GetColWidth(0) + g.ListLineWidth();
  const TCas cas[] = {
      {"ligne niveau 3", TypeDessinCumul::dcLigne, 3, -1, 0, marge + 4 * lc},
      {"ligne niveau 1", TypeDessinCumul::dcLigne, 1, -1, 0, marge},
      {"titre niveau 2", TypeDessinCumul::dcTitre, 2, -1, 0, marge + 2 * lc},
      // Drawn cell by cell: after the columns before its level's.
      {"cellule niveau 2", TypeDessinCumul::dcCellule, 2, -1, 0, marge + largeurA},
      // In a column of its own, indented by its level less the negative indent.
      {"colonne 1 niveau 3", TypeDessinCumul::dcCellule, 3, 1, 1, marge + 2 * lc + largeurA},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TypeInfoCumul i;
    i.DessinCumul = c.Dessin;
    i.FLevel = c.Niveau;
    i.FLevelMax = 4;
    i.CustomColIndex = c.ColonnePerso;
    i.CustomIndentNegatif = c.RetraitNegatif;
    EXPECT_EQ(g.IndentationNiveau(i, true), c.Attendu);
    // A title has no arrow: its caption starts where the arrow would.
    const int32_t texte = g.GetIndentationCumul(i);
    EXPECT_EQ(texte, c.Dessin == TypeDessinCumul::dcTitre ? c.Attendu : c.Attendu + g.TailleFleche(false) + marge);
    // Both ends of the arrow count as the arrow.
    EXPECT_TRUE(g.SurFlecheCumul(i, c.Attendu));
    EXPECT_TRUE(g.SurFlecheCumul(i, texte));
    EXPECT_FALSE(g.SurFlecheCumul(i, texte + 1));
    EXPECT_FALSE(g.SurFlecheCumul(i, c.Attendu - 1));
  }
  EXPECT_EQ(g.TailleFleche(false), g.HauteurCaractere * 2 / 3);
  EXPECT_EQ(g.TailleFleche(true), g.TailleFleche(false) - 1);

  // Two buttons: the second one a button and a gap after the first.
  TypeInfoCumul i;
  i.FLevel = 2;
  i.FLevelMax = 3;
  i.BoutonsCumul = {TypeBoutonCumul::bcPlus, TypeBoutonCumul::bcPlus};
  const int32_t x0 = g.PositionBouton(i, 0), x1 = g.PositionBouton(i, 1);
  EXPECT_EQ(x0, g.GetIndentationCumul(i));
  EXPECT_EQ(x1 - x0, g.TailleBouton() + g.EspacementBoutons());
  EXPECT_EQ(g.FinBoutons(i), x1 + g.TailleBouton());
  TypeBoutonCumul b = TypeBoutonCumul::bcPlus;
  EXPECT_EQ(g.BoutonCumulSousX(i, x1, b), 1);
  EXPECT_EQ(g.BoutonCumulSousX(i, x0 + g.TailleBouton(), b), 0);
  EXPECT_EQ(g.BoutonCumulSousX(i, x0 - 1, b), -1);
  i.BoutonsCumul.clear();
  EXPECT_EQ(g.FinBoutons(i), g.GetIndentationCumul(i));
}

// A greyed total-row button is drawn in the pale grey of the bar's and the
// windows' greyed pictograms, far from the dark of an available one.
TEST_F(QLSkinListeCumuls, BoutonInactifPaleCommeLesAutresBoutonsGrises) {
  TQuorlinListe& g = *FGrille;
  const auto plusSombre = [&](bool AInactif) {
    TBitmap image(32, 32);
    TCanvas& c = *image.Canvas();
    c.Brush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, 32, 32));
    TypeInfoCumul i;
    i.BoutonsCumul = {TypeBoutonCumul::bcPlus};
    i.BoutonsCumulInactifs = AInactif;
    g.DessinerBoutonCumul(c, Rect(8, 8, 24, 24), i, {}, TypeBoutonCumul::bcPlus, false);
    int32_t sombre = 255;
    for (int32_t y = 0; y < 32; ++y)
      for (int32_t x = 0; x < 32; ++x) {
        const TColor p = image.Pixel(x, y);
        sombre = std::min(sombre, int32_t(std::max({GetRValue(p), GetGValue(p), GetBValue(p)})));
      }
    return sombre;
  };
  const TColor grise = GetCouleurPictogramme(false);
  const int32_t pale = std::max({GetRValue(grise), GetGValue(grise), GetBValue(grise)});
  const int32_t actif = plusSombre(false), inactif = plusSombre(true);
  EXPECT_LT(actif, 128);
  // Its ink no darker than the greyed pictograms' colour, and drawn.
  EXPECT_GE(inactif, pale - 2);
  EXPECT_LT(inactif, 255);
}

TEST_F(QLSkinListeCumuls, DeploiementDUneLigneGardeLaSelection) {
  // Folded: 1, 7.  Record 7 selected (row 2).
  EXPECT_EQ(RecordsAffiches(), (std::vector<uint32_t>{1, 7}));
  FGrille->SetLignesSelectionnees({2});
  // Deploying 1 inserts its children above 7, which stays selected.
  EXPECT_TRUE(FGrille->DeployerCumul(Info(1), true));
  EXPECT_EQ(RecordsAffiches(), (std::vector<uint32_t>{1, 2, 5, 7}));
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4}));
  EXPECT_EQ(FListe->Deploiements, (std::vector<std::pair<bool, uint32_t>>{{true, 1}}));
  // Already deployed: nothing asked, nothing told.
  EXPECT_FALSE(FGrille->DeployerCumul(Info(1), true));
  EXPECT_EQ(FInterfaceur->Deploiements, 1);
  // Folding brings 7 back up.
  EXPECT_TRUE(FGrille->DeployerCumul(Info(1), false));
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
  // A detail row is no total to deploy; nor anything while the search shows.
  TypeInfoCumul detail;
  detail.FLevel = detail.FLevelMax = 3;
  detail.OptionsCumul = {TypeOptionCumul::ocDeployable};
  EXPECT_FALSE(FGrille->DeployerCumul(detail, true));
  FListe->Recherche = true;
  EXPECT_FALSE(FGrille->DeployerCumul(Info(7), true));
  EXPECT_EQ(FInterfaceur->Deploiements, 2);
}

TEST_F(QLSkinListeCumuls, DeploiementJusquAUnNiveau) {
  struct TCas {
    int32_t Niveau;
    std::vector<uint32_t> Affiches;
  };
  const TCas cas[] = {
      {2, {1, 2, 5, 7, 8}},
      {3, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
      {1, {1, 7}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Niveau);
    FGrille->DeployerJusquAuNiveau(c.Niveau);
    EXPECT_EQ(RecordsAffiches(), c.Affiches);
  }
  // Everything deployed, then everything folded: the selected record
  // keeps its selection through both.
  FGrille->ToutDeployer(true);
  FGrille->SetLignesSelectionnees({8});  // record 8
  FGrille->ToutDeployer(false);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{});
  FGrille->ToutDeployer(true);
  FGrille->SetLignesSelectionnees({7});  // record 7
  FGrille->ToutDeployer(false);
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{2}));
}

TEST_F(QLSkinListeCumuls, FlecheDessineeASonRetrait) {
  // Record 1 deployed: rows 1 (level 1), 2 (record 2, level 2, folded).
  FGrille->DeployerCumul(Info(1), true);
  FGrille->DessinerGrille();
  const TBitmap& image = *FGrille->BitmapHorsEcran();
  for (int32_t row : {1, 2}) {
    SCOPED_TRACE(row);
    uint32_t n = 0;
    ASSERT_TRUE(FGrille->NumeroDeLigne(row, n));
    const TypeInfoCumul info = Info(n);
    const TRect cellule = FGrille->CellRect(0, row);
    // The ink of the arrow, between the row's start and its caption.
    const int32_t debut = FGrille->IndentationNiveau(info, true), fin = FGrille->GetIndentationCumul(info);
    const TColor fond = image.Pixel(1, cellule.Top + cellule.Height() / 2);
    int32_t gauche = -1, droite = -1;
    for (int32_t x = 0; x < fin + 2; ++x)
      for (int32_t y = cellule.Top + 1; y < cellule.Bottom - 1; ++y)
        if (image.Pixel(x, y) != fond) {
          if (gauche < 0) gauche = x;
          droite = x;
        }
    EXPECT_GE(gauche, debut);
    EXPECT_LE(gauche, debut + 2);
    EXPECT_GT(droite, gauche);
    EXPECT_LE(droite, fin);
  }
}

// The same tree in the outer list: its level buttons show the rows down to
// their level.
class QLSkinListeCumulsBoutons : public ListeExterneEssai::TEssaiListe {
protected:
  void SetUp() override {
    TEssaiListe::SetUp();
    AjouterColonnes(*FGrille, {60, 80});
    FListe->SetFixedCols(0);
    FInterfaceur = Nouveau<TInterfaceurArbre>(
        FTable, std::map<uint32_t, uint32_t>{{1, 0}, {2, 1}, {3, 2}, {4, 2}, {5, 1}, {6, 5}, {7, 0}, {8, 7}, {9, 8}});
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FGrille->SetRowCount(FTable.Affiches.Count() + 1);
    FListe->SetNombreNiveaux(3);
  }
  std::vector<uint32_t> RecordsAffiches() { return RecordsDesLignes(*FGrille); }
  TTableArbre FTable;
  TRef<TInterfaceurArbre> FInterfaceur;
};

TEST_F(QLSkinListeCumulsBoutons, BoutonsDeNiveau) {
  TQLAscenseurVListe& barre = *FListe->AscenseurV();
  struct TCas {
    int32_t Niveau;
    std::vector<uint32_t> Affiches;
  };
  const TCas cas[] = {{2, {1, 2, 5, 7, 8}}, {3, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, {1, {1, 7}}};
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Niveau);
    TQLSkinListeBoutonImage* bouton = nullptr;
    for (int32_t s = 0; s < TQLAscenseurVListe::NombreEmplacementsNiveaux && !bouton; ++s)
      if (TQLSkinListeBoutonImage* b = barre.BoutonNiveau(s); b && b->Tag() == 3 - c.Niveau) bouton = b;
    ASSERT_NE(bouton, nullptr);
    bouton->Click();
    EXPECT_EQ(FListe->NiveauCourant(), c.Niveau);
    EXPECT_EQ(RecordsAffiches(), c.Affiches);
  }
}

} // namespace QuorlinTest::QLSkinListeCumulsTest
