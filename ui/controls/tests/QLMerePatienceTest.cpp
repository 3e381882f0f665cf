// The waiting window and its factory: the values it shows, the interrupt
// button, the compact flat-bar window, and deferred creation.
#include "platform/ihm/Application.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLMerePatience.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLMerePatienceTest {

using namespace Quorlin;
using O = TQLPatienceOption;

class FenetrePatience : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    FPrincipale = Nouveau<TForm>(nullptr);
    FPrincipale->SetBounds(100, 100, 600, 400);
    FPrincipale->Show();
  }
  void TearDown() override {
    delete FPrincipale;
    TEssaiIhm::TearDown();
  }
  TQLMerePatience* Fenetre(TQLPatienceOptions AOptions) {
    return Nouveau<TQLMerePatience>(FPrincipale, nullptr, nullptr, TGUID::Nouveau(), u"", AOptions);
  }
  // Enabled as the window system sees it.
  bool PrincipaleActive() const { return IsWindowEnabled(FPrincipale->Handle()); }
  TForm* FPrincipale = nullptr;
};

TEST_F(FenetrePatience, ValuesStepAndResetWithinTheirBounds) {
  struct Cas {
    const char* Nom;
    TQLPatienceOptions Options;
    int32_t Min, Max, Depart, Pas, Attendue;
  };
  const Cas cas[] = {
      // The step is cut to the value (3), then held at the minimum.
      {"decreasing below the minimum", {O::QLPODecroissant}, 2, 10, 3, 5, 2},
      {"decreasing within the range", {O::QLPODecroissant}, 0, 10, 8, 5, 3},
      {"increasing past the maximum", {}, 0, 10, 8, 5, 10},
      {"increasing within the range", {}, 0, 10, 2, 5, 7},
      {"increasing, a negative step below the minimum", {}, 4, 10, 5, -3, 4},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TQLMerePatience* f = Fenetre(c.Options);
    f->SetValeurMax(c.Max);
    f->SetValeurMin(c.Min);
    f->SetValeur(c.Depart);
    f->Avancer(c.Pas);
    EXPECT_EQ(f->Valeur(), c.Attendue);
    delete f;
  }

  // Counting down, a new maximum is the new value; counting up, a new
  // minimum is.
  TQLMerePatience* bas = Fenetre({O::QLPODecroissant});
  bas->SetValeur(40);
  bas->SetValeurMax(60);
  EXPECT_EQ(bas->Valeur(), 60);
  bas->SetValeurMin(5);
  EXPECT_EQ(bas->Valeur(), 60);
  TQLMerePatience* haut = Fenetre({});
  haut->SetValeur(40);
  haut->SetValeurMax(60);
  EXPECT_EQ(haut->Valeur(), 40);
  haut->SetValeurMin(5);
  EXPECT_EQ(haut->Valeur(), 5);
  delete bas;
  delete haut;
}

TEST_F(FenetrePatience, TheGaugeShowsWhatRemainsOnlyWhenCountingUp) {
  for (const bool decroissant : {false, true}) {
    SCOPED_TRACE(decroissant ? "counting down" : "counting up");
    TQLPatienceOptions options{O::QLPOAfficherRestant};
    if (decroissant) options.Inclure(O::QLPODecroissant);
    TQLMerePatience* f = Fenetre(options);
    f->Afficher();
    f->SetValeur(30);
    EXPECT_EQ(f->Jauge()->Position(), decroissant ? 30 : 70);
    EXPECT_EQ(f->Jauge()->Max(), 100);
    delete f;
  }
}

TEST_F(FenetrePatience, InterruptButtonIsSeenByTheNextQuestionAndClearedByShowing) {
  TQLMerePatience* f = Fenetre({O::QLPOAvecInterruption});
  f->Afficher();
  ASSERT_TRUE(f->BoutonInterrompre()->Showing());
  EXPECT_EQ(f->BoutonInterrompre()->Caption(), u"&Interrompre");
  EXPECT_FALSE(f->EstInterrompue());
  const TPoint centre = Point(f->BoutonInterrompre()->Width() / 2, f->BoutonInterrompre()->Height() / 2);
  Cliquer(f->BoutonInterrompre(), centre, mbLeft, TGenreClic::Appui);
  Cliquer(f->BoutonInterrompre(), centre, mbLeft, TGenreClic::Relache);
  EXPECT_TRUE(f->EstInterrompue());
  EXPECT_TRUE(f->EstInterrompue());
  f->Afficher();
  EXPECT_FALSE(f->EstInterrompue());

  // Without the option the button is not offered.
  f->SetOptions({});
  EXPECT_FALSE(f->BoutonInterrompre()->Showing());
  delete f;
}

TEST_F(FenetrePatience, SecondTextOnlyWithItsOption) {
  TQLMerePatience* f = Fenetre({});
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Traitement en cours...");
  EXPECT_EQ(f->LabelPatientez()->Caption(), u"Veuillez patienter.");
  f->SetTexte(u"Copie");
  f->SetTexteInfo(u"fichier 3");
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Copie");
  f->SetOptions({O::QLPOInfoSecondaire});
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Copie\r\nfichier 3");
  delete f;
}

TEST_F(FenetrePatience, ShownItDisablesTheOtherWindowsAndHiddenItEnablesThem) {
  TQLMerePatience* f = Fenetre({});
  f->Afficher();
  EXPECT_FALSE(PrincipaleActive());
  EXPECT_TRUE(IsWindowEnabled(f->Handle()));
  // Not closed while shown.
  f->Close();
  EXPECT_TRUE(f->Visible());
  f->Masquer();
  EXPECT_TRUE(PrincipaleActive());
  f->Afficher();
  EXPECT_FALSE(PrincipaleActive());
  delete f;
  EXPECT_TRUE(PrincipaleActive());
}

TEST_F(FenetrePatience, FlatBarWindowIsCompact) {
  TQLSkinData skin(nullptr);
  skin.AnimationAttente = TProgressionAnimation::at3CarresAdmin;
  TQLMerePatience* f = Fenetre({O::QLPOAvecInterruption});
  f->SetQLSkinData(&skin);
  f->SetTexte(u"Calcul");
  EXPECT_EQ(f->Width(), 360);
  EXPECT_EQ(f->Jauge()->AnimationType(), TProgressionAnimation::at3CarresAdmin);
  f->Afficher();
  // The labels, a 22-px gauge and the button, nothing more.
  const int32_t attendue = f->Height() - f->ClientHeight() + 2 + 2 + (42 + 1) + (22 + 1) + (14 + 1) + 22;
  EXPECT_EQ(f->Height(), attendue);
  EXPECT_EQ(f->Jauge()->Height(), 22);
  f->SetQLSkinData(nullptr);
  delete f;
}

class FabriquePatience : public FenetrePatience {};

TEST_F(FabriquePatience, DeferredProgressReleasedUnshownCreatesNoWindow) {
  TRef<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(true);
  auto* locale = static_cast<TFabriqueMerePatience*>(fabrique->GetFabriqueAsync().Get());
  TRef<IProgression> progression = fabrique->CreerProgression({O::QLPOInfinie}, u"");
  const TGUID id = progression->GetIdentifiant();
  // Disabled from the creation on.
  EXPECT_FALSE(PrincipaleActive());
  EXPECT_EQ(locale->Fenetre(id), nullptr);
  EXPECT_TRUE(locale->EstDifferee(id));
  progression = nullptr;
  EXPECT_FALSE(locale->EstDifferee(id));
  EXPECT_EQ(locale->Fenetre(id), nullptr);
  EXPECT_TRUE(PrincipaleActive());
}

TEST_F(FabriquePatience, ValuesSetBeforeTheFirstShowingAreAllShown) {
  TRef<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(true);
  auto* locale = static_cast<TFabriqueMerePatience*>(fabrique->GetFabriqueAsync().Get());
  TRef<IProgression> progression = fabrique->CreerProgression({O::QLPOInfoSecondaire}, u"");
  const TGUID id = progression->GetIdentifiant();
  progression->SetTexte(u"Import");
  progression->SetTexteSecondaire(u"ligne 12");
  progression->SetMin(10);
  progression->SetMax(50);
  progression->SetPosition(50);
  EXPECT_EQ(locale->Fenetre(id), nullptr);
  progression->Demarrer();
  TQLMerePatience* f = locale->Fenetre(id);
  ASSERT_NE(f, nullptr);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Import\r\nligne 12");
  EXPECT_EQ(f->ValeurMin(), 10);
  EXPECT_EQ(f->ValeurMax(), 50);
  EXPECT_EQ(f->Valeur(), 50);
  EXPECT_FALSE(PrincipaleActive());
  // Hidden, it gives the windows back; shown again, it takes them.
  progression->Arreter();
  EXPECT_TRUE(PrincipaleActive());
  progression->Demarrer();
  EXPECT_FALSE(PrincipaleActive());
  progression = nullptr;
  EXPECT_EQ(locale->Fenetre(id), nullptr);
  EXPECT_TRUE(PrincipaleActive());
}

TEST_F(FabriquePatience, ImmediateWindowExistsAtOnceHiddenAndAnswersInterruptedWithoutIt) {
  TRef<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(false);
  auto* locale = static_cast<TFabriqueMerePatience*>(fabrique->GetFabriqueAsync().Get());
  TRef<IProgression> progression = fabrique->CreerProgression({}, u"Export");
  const TGUID id = progression->GetIdentifiant();
  TQLMerePatience* f = locale->Fenetre(id);
  ASSERT_NE(f, nullptr);
  EXPECT_FALSE(f->Visible());
  EXPECT_TRUE(PrincipaleActive());
  EXPECT_FALSE(locale->Interrompue(id));
  EXPECT_THROW(locale->Creer(id, {}, u""), EListError);
  progression = nullptr;
  EXPECT_EQ(locale->Fenetre(id), nullptr);
  EXPECT_TRUE(locale->Interrompue(id));
  EXPECT_TRUE(locale->GetRectFenetre(id).IsEmpty());
}

TEST_F(FabriquePatience, AWindowFreedWithItsOwnerIsForgottenByItsFactory) {
  TForm* hote = Nouveau<TForm>(nullptr);
  hote->SetBounds(150, 150, 300, 200);
  hote->Show();
  // Waiting windows are owned by the form dialogs go on: the main one here.
  Application->SetMainForm(hote);
  TRef<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(true);
  auto* locale = static_cast<TFabriqueMerePatience*>(fabrique->GetFabriqueAsync().Get());
  TRef<IProgression> progression = fabrique->CreerProgression({O::QLPOInfinie}, u"");
  const TGUID id = progression->GetIdentifiant();
  progression->Demarrer();
  TQLMerePatience* f = locale->Fenetre(id);
  ASSERT_NE(f, nullptr);
  ASSERT_EQ(f->Owner(), hote);
  // The host goes first: its window with it, then the progress finds
  // nothing left to free, and the other windows are usable again.
  delete hote;
  EXPECT_EQ(locale->Fenetre(id), nullptr);
  EXPECT_TRUE(locale->Interrompue(id));
  progression = nullptr;
  EXPECT_TRUE(PrincipaleActive());
}

} // namespace QuorlinTest::QLMerePatienceTest
