// The in-place input's state and its mouse hook, on real windows: a form
// holding the field and another control, clicks delivered through the
// application.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/I_Saisies.h"

#include "platform/ihm/Saisies.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class TChampEssai : public TImplemente<TEdit, IControleDynamiqueSaisie> {
public:
  using TImplemente::TImplemente;
  bool EstVisible() override { return Visible() && HandleAllocated(); }
  HWND GetHandleSaisie() override { return Handle(); }
  bool EstVide() override { return Text().empty(); }
};

// A control that counts the presses that reach it.
class TZoneEssai : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  int Appuis = 0;
  void MouseDown(TMouseButton B, TShiftState S, int32_t X, int32_t Y) override {
    ++Appuis;
    TCustomControl::MouseDown(B, S, X, Y);
  }
};

class SaisieEnPlace : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
    FZone = Nouveau<TZoneEssai>(FForme);
    FZone->SetParent(FForme);
    FZone->SetBounds(200, 10, 100, 100);
    FChamp = Nouveau<TChampEssai>(FForme);
    FChamp->SetParent(FForme);
    FChamp->SetBounds(10, 10, 120, 21);
    FForme->Show();
    TSingletonGestionSaisies::SetEtatSaisie(esInit);
  }
  void TearDown() override {
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr);
    TEssaiIhm::TearDown();
  }
  TForm* FForme = nullptr;
  TZoneEssai* FZone = nullptr;
  TChampEssai* FChamp = nullptr;
};

TEST_F(SaisieEnPlace, UnClicAilleursTermineLaSaisieEtNArrivePas) {
  TInscriptionSaisie inscription(FChamp);
  ASSERT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esInit);
  Cliquer(FZone, {5, 5}, mbLeft);
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esValidationParClickAilleurs);
  EXPECT_EQ(FZone->Appuis, 0);
}

TEST_F(SaisieEnPlace, SeulsLesMessagesDeBoutonSurveillesValident) {
  struct TCas {
    TMouseButton Bouton;
    TGenreClic Genre;
    bool Valide;
  };
  const TCas cas[] = {
      {mbLeft, TGenreClic::Appui, true},    {mbLeft, TGenreClic::Double, true},
      {mbLeft, TGenreClic::Relache, false}, {mbRight, TGenreClic::Appui, true},
      {mbRight, TGenreClic::Relache, true}, {mbMiddle, TGenreClic::Relache, true},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Bouton) * 10 + int(c.Genre));
    TInscriptionSaisie inscription(FChamp);
    Cliquer(FZone, {5, 5}, c.Bouton, c.Genre);
    EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), c.Valide ? esValidationParClickAilleurs : esInit);
  }
}

TEST_F(SaisieEnPlace, UnClicDansLeChampLaisseLaSaisieEnCours) {
  TInscriptionSaisie inscription(FChamp);
  Cliquer(FChamp, {5, 5}, mbLeft);
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esInit);
  EXPECT_TRUE(TSingletonGestionSaisies::EstEnSaisie());
}

TEST_F(SaisieEnPlace, UnClicDansUnMenuOuLaListeDUnComboLaisseLaSaisieEnCours) {
  for (const String classe : {u"#32768", u"ComboLBox"}) {
    TInscriptionSaisie inscription(FChamp);
    TFenetreSysteme fenetre(classe);
    EXPECT_TRUE(fenetre.Cliquer());
    EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esInit);
  }
}

TEST_F(SaisieEnPlace, UnClicPendantUneFenetreModaleLaisseLaSaisieEnCours) {
  TInscriptionSaisie inscription(FChamp);
  TForm* modale = Nouveau<TForm>(nullptr);
  modale->SetBounds(500, 100, 200, 100);
  TEtatSaisie pendant = esError;
  Application->OnIdle = [&](TObjet*, bool&) {
    if (!modale->Visible() || modale->ModalResult() != mrNone) return;
    Cliquer(FZone, {5, 5}, mbLeft);
    pendant = TSingletonGestionSaisies::GetEtatSaisie();
    modale->SetModalResult(mrOk);
  };
  modale->ShowModal();
  Application->OnIdle = nullptr;
  EXPECT_EQ(pendant, esInit);
  modale->Free();
}

TEST_F(SaisieEnPlace, SansSaisieUnClicPasseEtLEtatNeChangePas) {
  // Registered but hidden: the test says no input is going on.
  TInscriptionSaisie inscription(FChamp);
  FChamp->Hide();
  TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
  Cliquer(FZone, {5, 5}, mbLeft);
  EXPECT_EQ(FZone->Appuis, 1);
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esAnnulation);
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esAnnulation);
}

TEST_F(SaisieEnPlace, LaFinDeLInscriptionRetireLeCrochetMemeSurException) {
  try {
    TInscriptionSaisie inscription(FChamp);
    throw std::runtime_error("champ");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(TSingletonGestionSaisies::ControleEnSaisie(), nullptr);
  EXPECT_FALSE(TSingletonGestionSaisies::EstEnSaisie());
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  Cliquer(FZone, {5, 5}, mbLeft);
  EXPECT_EQ(FZone->Appuis, 1);
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esInit);
}

TEST_F(SaisieEnPlace, SortirSiEnSaisieTermineSelonLaDemande) {
  {
    TInscriptionSaisie inscription(FChamp);
    EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(false));
    EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esValidationParSortirSiEnSaisie);
  }
  {
    TInscriptionSaisie inscription(FChamp);
    EXPECT_TRUE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
    EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esAnnulation);
  }
  EXPECT_FALSE(TSingletonGestionSaisies::SortirSiEnSaisie(true));
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esAnnulation);
}

TEST_F(SaisieEnPlace, LaValidationParClavierResteConnueJusquAuRetourAEsInit) {
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
  EXPECT_TRUE(TSingletonGestionSaisies::ValideParClavier());
  {
    TInscriptionSaisie inscription(FChamp);
    EXPECT_TRUE(TSingletonGestionSaisies::ValideParClavier());
  }
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  EXPECT_FALSE(TSingletonGestionSaisies::ValideParClavier());
}

class TGrilleEssai : public TImplemente<TCustomControl, ISaisieCustomEdition> {
public:
  using TImplemente::TImplemente;
  TRect AjusterRectangleSaisie(const TRect& R) override { return Rect(R.Left + 1, R.Top + 1, R.Right - 1, R.Bottom); }
  int32_t GetTaillePoliceSaisie() override { return 11; }
};

TEST_F(SaisieEnPlace, LeControleHotePlaceLeChampSIlLeVeut) {
  TGrilleEssai* grille = Nouveau<TGrilleEssai>(FForme);
  const TRect cellule = Rect(10, 20, 110, 40);
  EXPECT_EQ(ObtenirRectangleSaisie(grille, cellule), Rect(11, 21, 109, 40));
  EXPECT_EQ(ObtenirTaillePoliceSaisie(grille, 8), 11);
  EXPECT_EQ(ObtenirRectangleSaisie(FZone, cellule), cellule);
  EXPECT_EQ(ObtenirTaillePoliceSaisie(FZone, 8), 8);
}

} // namespace
