// The waiting window and its factory: the values it shows, the interrupt
// button, the compact flat-bar window, the task bar, deferred creation, and
// the messages it handles for the work it watches.
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLGaugeInfinie.h"
#include "ui/base/QLJeuxCouleurs.h"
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

// Shown, it stands over the window it serves, not where the window manager
// would put a window of its own.
TEST_F(FenetrePatience, ShownItStandsOverTheWindowItServes) {
  TQLMerePatience* f = Fenetre({});
  f->Afficher();
  const TRect p = FPrincipale->BoundsRect();
  const TRect r = f->BoundsRect();
  EXPECT_LE(std::abs((r.Left + r.Right) / 2 - (p.Left + p.Right) / 2), 2);
  EXPECT_LE(std::abs((r.Top + r.Bottom) / 2 - (p.Top + p.Bottom) / 2), 2);
  f->Masquer();
  delete f;
}

TEST_F(FenetrePatience, FlatBarWindowIsCompact) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto v = [dpi](int32_t A) { return ValeurPourDPI(A, dpi); };
    TQLSkinData skin(nullptr);
    skin.AnimationAttente = TProgressionAnimation::at3CarresAdmin;
    TQLMerePatience* f = Fenetre({O::QLPOAvecInterruption});
    f->SetQLSkinData(&skin);
    f->SetTexte(u"Calcul");
    EXPECT_EQ(f->Width(), v(360));
    EXPECT_EQ(f->Jauge()->AnimationType(), TProgressionAnimation::at3CarresAdmin);
    f->Afficher();
    // The labels, a 22-px gauge and the button, nothing more.
    const int32_t attendue = f->Height() - f->ClientHeight() + f->Padding().Top() + f->Padding().Bottom() +
                             f->LabelTitre()->Height() + v(1) + v(22) + v(1) + f->LabelPatientez()->Height() + v(1) +
                             f->BoutonInterrompre()->Parent()->Height();
    EXPECT_EQ(f->Height(), attendue);
    EXPECT_EQ(f->Jauge()->Height(), v(22));
    EXPECT_FALSE(f->EstModale());
    f->SetQLSkinData(nullptr);
    delete f;
  }
}

// Whichever bar it draws, its "please wait" line is as high as its text at
// the screen's scale: at 144 dpi the text is taller than the line's own
// 14 pixels.
TEST_F(FenetrePatience, LaLigneVeuillezPatienterTientSonTexte) {
  for (const bool plate : {false, true}) {
    for (const int32_t dpi : {96, 144}) {
      SCOPED_TRACE(std::to_string(dpi) + (plate ? " flat bar" : " combo"));
      FixerDPI(dpi);
      TQLSkinData skin(nullptr);
      skin.AnimationAttente = TProgressionAnimation::at3CarresAdmin;
      TQLMerePatience* f = Fenetre({});
      if (plate) f->SetQLSkinData(&skin);
      f->Afficher();
      TQLLabel* ligne = f->LabelPatientez();
      EXPECT_GE(ligne->Height(), ligne->MesurerRectangle(ligne->Width(), false).Height());
      f->Masquer();
      f->SetQLSkinData(nullptr);
      delete f;
    }
  }
}

// A main form that records what its task-bar button is told.
class TPrincipaleTaskbar : public TImplemente<TForm, ITaskbarNotifications> {
public:
  using TImplemente<TForm, ITaskbarNotifications>::TImplemente;
  void ProgressionIndeterminee() override { Appels.push_back("indeterminate"); }
  void ProgressionNormale() override { Appels.push_back("normal"); }
  void ProgressionErreur() override { Appels.push_back("error"); }
  void ProgressionPause() override { Appels.push_back("paused"); }
  void SansProgression() override { Appels.push_back("none"); }
  void SetProgressionMax(int32_t AMax) override { Appels.push_back("max " + std::to_string(AMax)); }
  void SetProgressionPosition(int32_t APosition) override {
    Appels.push_back("position " + std::to_string(APosition));
  }
  std::vector<std::string> Appels;
};

TEST_F(FenetrePatience, DrivenAsProgressableItTellsTheTaskBarOfTheMainForm) {
  auto* principale = Nouveau<TPrincipaleTaskbar>(nullptr);
  principale->SetBounds(100, 100, 600, 400);
  principale->Show();
  Application->SetMainForm(principale);
  TQLMerePatience* f = Fenetre({O::QLPOInfinie, O::QLPOChiffreProgression});
  TRef<IProgressable> progressable = Supports<IProgressable>(f);
  ASSERT_TRUE(progressable);

  // Started: from 0 to the maximum, shown, the options cleared (a gauge
  // that counts).
  progressable->Demarrer(40);
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(f->Options(), TQLPatienceOptions{});
  EXPECT_EQ(principale->Appels, (std::vector<std::string>{"max 40", "position 0", "normal"}));
  principale->Appels.clear();
  // A step that also grows the maximum.
  progressable->Progresser(5, 10);
  EXPECT_EQ(progressable->GetValeur(), 5);
  EXPECT_EQ(f->ValeurMax(), 50);
  EXPECT_EQ(f->Jauge()->Position(), 5);
  EXPECT_EQ(principale->Appels, (std::vector<std::string>{"max 50", "position 0", "max 50", "position 5"}));
  progressable->SetValeur(20);
  progressable->SetTexte(u"Sauvegarde");
  EXPECT_EQ(f->Jauge()->Position(), 20);
  EXPECT_EQ(f->LabelTitre()->Caption(), u"Sauvegarde");
  progressable->SetCurseurAttente(true);
  EXPECT_EQ(Screen->Cursor(), crHourGlass);
  progressable->SetCurseurAttente(false);
  EXPECT_EQ(Screen->Cursor(), crDefault);

  // An endless wait shows as such; hidden or freed, the button has no
  // progress left.
  principale->Appels.clear();
  f->SetOptions({O::QLPOInfinie});
  f->Afficher();
  EXPECT_EQ(principale->Appels.back(), "indeterminate");
  f->Masquer();
  EXPECT_EQ(principale->Appels.back(), "none");
  principale->Appels.clear();
  progressable = nullptr;
  delete f;
  EXPECT_EQ(principale->Appels, (std::vector<std::string>{"none"}));
  delete principale;
}

// Long work on the main thread hands the messages waiting to the window it
// shows; what runs then must not pull the work's ground from under it.
TEST_F(FenetrePatience, AWindowFreedWhileItHandlesTheMessagesEndsTheWait) {
  for (const bool parEtape : {false, true}) {
    SCOPED_TRACE(parEtape ? "while stepping on" : "while asked for an interruption");
    TForm* hote = Nouveau<TForm>(nullptr);
    hote->SetBounds(150, 150, 300, 200);
    hote->Show();
    TRef<IFabriqueProgression> fabrique = CreerFabriqueMerePatience(false);
    auto* locale = static_cast<TFabriqueMerePatience*>(fabrique->GetFabriqueAsync().Get());
    Application->SetMainForm(hote);
    TRef<IProgression> progression = fabrique->CreerProgression({O::QLPOAvecInterruption}, u"");
    Application->SetMainForm(nullptr);
    const TGUID id = progression->GetIdentifiant();
    ASSERT_EQ(locale->Fenetre(id)->Owner(), hote);
    progression->Demarrer();
    // Something queued closes the host, and its window with it.
    TBoucle::DuThread().Poster([hote] { delete hote; });
    if (parEtape) {
      progression->SetPosition(50);
      EXPECT_EQ(locale->Fenetre(id), nullptr);
    }
    EXPECT_TRUE(progression->Interrompue());
    EXPECT_EQ(locale->Fenetre(id), nullptr);
    progression = nullptr;
    EXPECT_TRUE(PrincipaleActive());
  }
}

TEST_F(FenetrePatience, TheInputThatStartedTheWorkDoesNotStartItAgain) {
  auto* bouton = Nouveau<TQLButton>(FPrincipale);
  bouton->SetParent(FPrincipale);
  bouton->SetBounds(10, 10, 120, 24);
  const TPoint centre = Point(60, 12);
  const auto cliquer = [bouton, centre] {
    Cliquer(bouton, centre, mbLeft, TGenreClic::Appui);
    Cliquer(bouton, centre, mbLeft, TGenreClic::Relache);
  };
  int entrees = 0;
  bool interrompue = true;
  bouton->OnClick = [&](TObjet*) {
    if (++entrees > 1) return;
    // The user clicks again while the work runs.
    TBoucle::DuThread().Poster(cliquer);
    TQLMerePatience* f = Fenetre({O::QLPOAvecInterruption});
    // Not shown yet: nothing is handled, the other windows still take input.
    f->SetValeur(10);
    interrompue = f->EstInterrompue();
    // Shown: the second click reaches a disabled window.
    f->Afficher();
    f->Progresser(10, 0);
    interrompue = interrompue || f->EstInterrompue();
    delete f;
  };
  cliquer();
  Application->ProcessMessages();
  EXPECT_FALSE(interrompue);
  EXPECT_EQ(entrees, 1);
  // Afterwards the button works again.
  cliquer();
  EXPECT_EQ(entrees, 2);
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
