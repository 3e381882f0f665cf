// The console's own windows besides a form: its visible forms (not the
// main one, not the one kept), the menus it shows; closing them ends a
// modal form, hides the others even when their close test refuses, and an
// in-place input counts too.
#include "console/core/Fiche.h"
#include "console/core/TraitementDiffereApresSortieSaisieEtFermetureFiches.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/I_Saisies.h"
#include "ui/controls/QLSkinForm.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace QuorlinTest::FicheTest {

using namespace Quorlin;

class Fenetres : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FPrincipale = Nouveau<TForm>(nullptr);
    FPrincipale->SetBounds(0, 0, 800, 600);
    Application->SetMainForm(FPrincipale);
    FPrincipale->Show();
  }
  void TearDown() override {
    TSingletonGestionSaisies::SetFonctionTestEnSaisie(nullptr);
    TEssaiIhm::TearDown();
  }
  TCustomForm* Forme(const char16_t* ACaption, bool AMontrer = true) {
    auto* f = Nouveau<TQLSkinForm>(nullptr);
    f->SetCaption(ACaption);
    f->SetBounds(100, 100, 200, 150);
    if (AMontrer) f->Show();
    return f;
  }
  static std::vector<String> Titres(const std::vector<TypeInfosFenetre>& AFenetres) {
    std::vector<String> r;
    for (const auto& f : AFenetres) r.push_back(f.Titre);
    std::sort(r.begin(), r.end());
    return r;
  }
  TForm* FPrincipale = nullptr;
};

TEST_F(Fenetres, ListeeSaufLaPrincipaleLaGardeeEtLesCachees) {
  EXPECT_FALSE(FermerFenetres(nullptr)) << "the main window alone";
  TCustomForm* gardee = Forme(u"Gardée");
  Forme(u"Cachée", false)->HandleNeeded();
  Forme(u"Ouverte");
  const std::vector<TypeInfosFenetre> liste = ListerFenetres(gardee);
  EXPECT_EQ(Titres(liste), (std::vector<String>{u"Ouverte"}));
  ASSERT_EQ(liste.size(), 1u);
  EXPECT_EQ(liste[0].NomClasse, u"TQLSkinForm");
  EXPECT_NE(liste[0].CustomForm, nullptr);
  EXPECT_EQ(Titres(ListerFenetres(nullptr)), (std::vector<String>{u"Gardée", u"Ouverte"}));
}

TEST_F(Fenetres, FermeturesDesFormesEtDesMenus) {
  // A close test that refuses does not keep the window open.
  TCustomForm* tetue = Forme(u"Têtue");
  tetue->OnCloseQuery = [](TObjet*, bool& ACanClose) { ACanClose = false; };
  // A menu shown by the console.
  auto* menu = Nouveau<TPopupMenu>(FPrincipale);
  Nouveau<TMenuItem>(menu->Items())->SetCaption(u"Couper");
  menu->Popup(200, 200);
  Application->ProcessMessages();
  std::vector<TElementMenuMontre> elements;
  TPoint point;
  ASSERT_TRUE(MenuMontre(elements, point));
  const std::vector<TypeInfosFenetre> liste = ListerFenetres(nullptr);
  EXPECT_TRUE(std::any_of(liste.begin(), liste.end(), [](const auto& F) { return !F.CustomForm && F.NomClasse == u"QMenu"; }));

  // A modal form open above them all ends cancelled.
  TCustomForm* modale = Forme(u"Modale", false);
  bool ferme = false;
  TBoucle::DuThread().Poster([&] { ferme = FermerFenetres(nullptr); });
  EXPECT_EQ(modale->ShowModal(), mrCancel);
  EXPECT_TRUE(ferme);
  Application->ProcessMessages();
  EXPECT_FALSE(tetue->Visible());
  EXPECT_FALSE(MenuMontre(elements, point));
  EXPECT_TRUE(FPrincipale->Visible());
  EXPECT_TRUE(ListerFenetres(nullptr).empty());
}

TEST_F(Fenetres, SaisieEnPlaceSeuleCompte) {
  bool enSaisie = true;
  TSingletonGestionSaisies::SetFonctionTestEnSaisie([&] { return enSaisie; });
  EXPECT_TRUE(FermerFenetresEtSortirSaisie(nullptr));
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esAnnulation) << "the input is abandoned";
  enSaisie = false;
  EXPECT_FALSE(FermerFenetresEtSortirSaisie(nullptr));
}

// The task that waits for the windows and the input: forcing, it closes
// the other forms and abandons the input itself; not forcing, it leaves
// both as the administrator has them and is ready only once he closed the
// form and ended the input.
TEST_F(Fenetres, LaTacheAttendOuFermeSelonQuElleForce) {
  struct TTache : TTraitementDiffereApresSortieSaisieEtFermetureFiches {
    using TTraitementDiffereApresSortieSaisieEtFermetureFiches::TTraitementDiffereApresSortieSaisieEtFermetureFiches;
    bool Executer() override { return true; }
  };
  bool enSaisie = true;
  TSingletonGestionSaisies::SetFonctionTestEnSaisie([&] { return enSaisie; });
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
  TCustomForm* ouverte = Forme(u"Ouverte");

  TRef<ITraitementDiffere> attend(Nouveau<TTache>(FPrincipale, false));
  Application->ProcessMessages();
  EXPECT_EQ(attend->GetEtat(false), TypeEtatTraitementDiffere::etdAttendre);
  Application->ProcessMessages();
  EXPECT_TRUE(ouverte->Visible()) << "left open";
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esInit) << "the input goes on";
  enSaisie = false;
  EXPECT_EQ(attend->GetEtat(false), TypeEtatTraitementDiffere::etdAttendre) << "the form is still open";
  ouverte->Hide();
  EXPECT_EQ(attend->GetEtat(false), TypeEtatTraitementDiffere::etdExecuter);
  EXPECT_EQ(attend->GetEtat(true), TypeEtatTraitementDiffere::etdAbandonner);

  enSaisie = true;
  ouverte->Show();
  TRef<ITraitementDiffere> force(Nouveau<TTache>(FPrincipale));
  Application->ProcessMessages();
  EXPECT_FALSE(ouverte->Visible()) << "closed at once";
  EXPECT_EQ(TSingletonGestionSaisies::GetEtatSaisie(), esAnnulation) << "the input is abandoned";
}

} // namespace QuorlinTest::FicheTest
