// Total rows under the keys and the mouse: Left folds a deployed total or
// goes to the parent, Right deploys a folded one or goes to the first
// child, a click on the arrow toggles the row, a click on a total's button
// goes to the outer list.
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace QuorlinTest::QLSkinListeSaisieCumulsTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

// Records 1 and 4 are totals (1 deployed, 4 folded), with 2, 3 under 1 and
// 5 under 4; every record shows.  Deployments are written down only.
class TInterfaceurTotaux : public TInterfaceurEssai {
public:
  using TInterfaceurEssai::TInterfaceurEssai;
  std::map<uint32_t, uint32_t> Peres{{1, 0}, {2, 1}, {3, 1}, {4, 0}, {5, 4}};
  std::set<uint32_t> Deployes{1};
  std::vector<std::pair<uint32_t, bool>> Deploiements;
  std::vector<TypeBoutonCumul> Boutons;
  std::function<String(uint32_t)> TexteTotal;
  bool Selectionnables = true;
  bool GetInfoCumul(uint32_t ANumero, TypeInfoCumul& AInfo) override {
    if (Peres.at(ANumero) != 0) return false;
    AInfo.FLevel = 1;
    AInfo.FLevelMax = 2;
    AInfo.FEstDeploye = Deployes.contains(ANumero);
    AInfo.DessinCumul = TypeDessinCumul::dcLigne;
    AInfo.CustomColIndex = -1;
    AInfo.OptionsCumul = {TypeOptionCumul::ocDeployable};
    if (Selectionnables) AInfo.OptionsCumul.Inclure(TypeOptionCumul::ocSelectionnable);
    AInfo.BoutonsCumul = Boutons;
    if (TexteTotal) AInfo.Texte = TexteTotal(ANumero);
    return true;
  }
  bool DeployerArticle(uint32_t ANumero, bool ADeployer, int32_t&, std::vector<uint32_t>&) override {
    Deploiements.push_back({ANumero, ADeployer});
    return true;
  }
  std::vector<uint32_t> GetNumerosFils(uint32_t ANumero, bool, bool) override {
    std::vector<uint32_t> fils;
    for (const auto& [n, p] : Peres)
      if (p == ANumero) fils.push_back(n);
    return fils;
  }
  uint32_t GetNumeroPere(uint32_t ANumero) override { return Peres.at(ANumero); }
  bool AFils(uint32_t ANumero) override { return !GetNumerosFils(ANumero, true, false).empty(); }
};

class TListeBoutons : public TListeEssai {
public:
  using TListeEssai::TListeEssai;
  std::vector<std::pair<uint32_t, TypeBoutonCumul>> Clics;
  int32_t NumeroTri = 0;
  int32_t ColonneCurseurTri(int32_t ANiveau) override { return ANiveau == 1 ? NumeroTri : 0; }
  bool AvecClicBoutonCumul() override { return true; }
  void BoutonCumulClique(uint32_t ANumero, TypeBoutonCumul ABouton, const TRect&) override {
    Clics.push_back({ANumero, ABouton});
  }
  bool HintBoutonCumul(uint32_t ANumero, TypeBoutonCumul, String& AHint) override {
    AHint = u"bouton " + IntToStr(int64_t(ANumero));
    return true;
  }
};

class QLSkinListeSaisieCumuls : public TEssaiGrilleDans<TListeBoutons> {
protected:
  void SetUp() override {
    TEssaiGrilleDans::SetUp();
    FixerDoubleClic(4, 500);
    AjouterColonnes(*FGrille, {200, 60});
    FGrille->SetRowCount(6);
    FInterfaceur = Nouveau<TInterfaceurTotaux>(FTable.ParRang.Index());
    FGrille->LierInterfaceur(TRef<IInterfaceurListe>(FInterfaceur.Get()));
    FGrille->CalculerDisposition();
  }
  void TearDown() override {
    LibererDoubleClic();
    TEssaiGrilleDans::TearDown();
  }
  void Clic(TPoint APoint) {
    Cliquer(FGrille, APoint, mbLeft, TGenreClic::Appui);
    Cliquer(FGrille, APoint, mbLeft, TGenreClic::Relache);
  }
  TTableEssai FTable{5};
  TRef<TInterfaceurTotaux> FInterfaceur;
};

TEST_F(QLSkinListeSaisieCumuls, FlechesGaucheEtDroite) {
  struct TCas {
    const char* Nom;
    int32_t Depart;
    uint16_t Touche;
    int32_t Ligne;
    std::vector<std::pair<uint32_t, bool>> Deploiements;
  };
  const std::vector<TCas> cas = {
      {"Left on a detail: its total", 3, VK_LEFT, 1, {}},
      {"Left on a deployed total: folded", 1, VK_LEFT, 1, {{1, false}}},
      {"Right on a folded total: deployed", 4, VK_RIGHT, 4, {{4, true}}},
      {"Right on a deployed total: its first child", 1, VK_RIGHT, 2, {}},
      {"Right on a detail: nothing", 2, VK_RIGHT, 2, {}},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FInterfaceur->Deploiements.clear();
    FGrille->SelectionnerLigne({0, c.Depart});
    TaperTouche(FGrille, c.Touche, {}, String());
    EXPECT_EQ(FGrille->Row(), c.Ligne);
    EXPECT_EQ(FInterfaceur->Deploiements, c.Deploiements);
    EXPECT_TRUE(FGrille->FocusFlecheClavier);
  }
  // A press takes the highlight of the arrow away.
  {
    const TRect r = FGrille->CellRect(1, 2);
    Clic({(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  }
  EXPECT_FALSE(FGrille->FocusFlecheClavier);
}

TEST_F(QLSkinListeSaisieCumuls, ClicSurLaFlecheEtLesBoutons) {
  TypeInfoCumul cumul;
  ASSERT_TRUE(FGrille->GetInfoCumulLigne(4, cumul));
  const TRect ligne = FGrille->CellRect(0, 4);
  const int32_t y = (ligne.Top + ligne.Bottom) / 2;
  ASSERT_TRUE(FGrille->SurFlecheCumul(cumul, FGrille->GetIndentationCumul(cumul) - 1));
  Clic({FGrille->GetIndentationCumul(cumul) - 1, y});
  EXPECT_EQ(FInterfaceur->Deploiements, (std::vector<std::pair<uint32_t, bool>>{{4, true}}));
  // The press on the arrow selects nothing.
  EXPECT_TRUE(FGrille->GetLignesSelectionnees().empty());
  // Beside the arrow, the row is selected and stays as it is.
  FInterfaceur->Deploiements.clear();
  Clic({ligne.Right - 5, y});
  EXPECT_TRUE(FInterfaceur->Deploiements.empty());
  EXPECT_EQ(FGrille->GetLignesSelectionnees(), (std::vector<uint32_t>{4}));
  // A button of the total goes to the outer list with its record.
  FInterfaceur->Boutons = {TypeBoutonCumul::bcPlus};
  ASSERT_TRUE(FGrille->GetInfoCumulLigne(4, cumul));
  const int32_t x = FGrille->PositionBouton(cumul, 0) + 1;
  Clic({x, y});
  EXPECT_EQ(FListe->Clics, (std::vector<std::pair<uint32_t, TypeBoutonCumul>>{{4, TypeBoutonCumul::bcPlus}}));
  EXPECT_TRUE(FInterfaceur->Deploiements.empty());
}

// Under the pointer a total's button shows hovered and gives the outer
// list's hint, whose reshow delay stays the platform's; off it the
// button's look goes.
TEST_F(QLSkinListeSaisieCumuls, BoutonSurvoleEtSonHint) {
  FInterfaceur->Boutons = {TypeBoutonCumul::bcPlus};
  // The picture as painted (the paint measures the characters the
  // buttons are placed by), before the pointer comes.
  std::unique_ptr<TBitmap> avant = Capturer(FGrille);
  // The total as the cell under the pointer gives it.
  TypeInfoCumul cumul;
  TypeInfosCell infos;
  ASSERT_TRUE(FGrille->GetInfoCumulCellule(0, 4, cumul, infos));
  const TRect ligne = FGrille->CellRect(0, 4);
  const int32_t y = (ligne.Top + ligne.Bottom) / 2;
  const TRect bouton = Rect(FGrille->PositionBouton(cumul, 0), ligne.Top, FGrille->FinBouton(cumul, 0), ligne.Bottom);
  FGrille->SuivreSurvol({}, bouton.Left + 1, y, 0);
  EXPECT_EQ(FGrille->EtatSurvol, 32);
  std::unique_ptr<TBitmap> survol = Capturer(FGrille);
  int32_t changes = 0;
  for (int32_t x = bouton.Left; x < bouton.Right; ++x)
    for (int32_t yy = bouton.Top; yy < bouton.Bottom; ++yy) changes += avant->Pixel(x, yy) != survol->Pixel(x, yy);
  EXPECT_GT(changes, 0);

  THintInfo info;
  info.CursorPos = {bouton.Left + 1, y};
  info.ReshowTimeout = 77;
  FGrille->HintShow(info);
  EXPECT_EQ(info.HintStr, u"bouton 4");
  EXPECT_EQ(info.ReshowTimeout, 77u);

  FGrille->SuivreSurvol({}, ligne.Right - 5, y, 0);
  EXPECT_NE(FGrille->EtatSurvol, 32);
}

// A group row is highlighted under the pointer only when it may be
// selected; a detail row always is.
TEST_F(QLSkinListeSaisieCumuls, SurbrillanceDesTotaux) {
  const struct {
    bool Selectionnables;
    int32_t Ligne;
    bool Surligne;
  } cas[] = {{true, 1, true}, {false, 1, false}, {false, 2, true}};
  for (const auto& c : cas) {
    FInterfaceur->Selectionnables = c.Selectionnables;
    FGrille->Invalidate();
    Application->ProcessMessages();
    Capturer(FGrille);
    const TRect r = FGrille->CellRect(1, c.Ligne);
    FGrille->SuivreSurvol({}, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2, 0);
    EXPECT_EQ((FGrille->EtatSurvol & 4) != 0, c.Surligne) << c.Selectionnables << " " << c.Ligne;
    FGrille->MasquerSurvol();
  }
}

// The type-ahead stays in the branch of the row it starts from, among the
// rows of that row's level.
TEST_F(QLSkinListeSaisieCumuls, RechercheDansLaBranche) {
  static const char16_t* const KNoms[] = {u"Bâtiment A", u"Salle A1", u"Salle A2", u"Bâtiment B", u"Salle B1"};
  static_cast<TColonneEssai*>(FGrille->Colonnes[0])->Cellule = [](uint32_t ANumero, TypeInfosCell& AInfos) {
    AInfos.CreateStd(KNoms[ANumero - 1]);
    return true;
  };
  // A total row shows its own text across the row, from the first column:
  // the list is sorted on that one.
  FInterfaceur->TexteTotal = [](uint32_t ANumero) { return String(KNoms[ANumero - 1]); };
  FListe->NumeroTri = FGrille->GetNumeroColonneNommee(u"A");
  struct TCas {
    int32_t Depart;
    const char16_t* Texte;
    uint32_t Ligne;  // selected after the text
  };
  for (const TCas& c : {TCas{2, u"salle a2", 3}, TCas{2, u"salle b", 2}, TCas{1, u"batiment b", 4},
                        TCas{1, u"salle", 1}}) {
    SCOPED_TRACE(U8(c.Texte));
    FGrille->SelectionnerLigne({0, c.Depart});
    TaperTexte(FGrille, c.Texte);
    EXPECT_EQ(FGrille->GetLignesSelectionnees(), std::vector<uint32_t>{c.Ligne});
    THorlogeIhm::Avancer(2500);
  }
}

} // namespace QuorlinTest::QLSkinListeSaisieCumulsTest
