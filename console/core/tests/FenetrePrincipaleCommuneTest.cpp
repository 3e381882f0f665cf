// The main window's base: shortcuts held back while the user types and let
// through elsewhere, the hook before each showing, the stop request of the
// same user (or root) heeded and another user's refused, the end of the
// session asking the close test, and the look of the main screens.
#include "console/core/DemandeArretApplication.h"
#include "console/core/QLFenetrePrincipaleCommune.h"
#include "console/core/TuningEcranPrincipaux2022.h"

#include "platform/boucle/Boucle.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "tests/support/Support.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPageControl.h"
#include "ui/controls/QLPanelTitre.h"
#include "ui/controls/QLSpellRichEdit.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace QuorlinTest::FenetrePrincipaleCommuneTest {

using namespace Quorlin;
namespace fs = std::filesystem;

namespace {

// The main window with one command on Alt+U, counting what it is asked.
class TFenetreEssai : public TQLFenetrePrincipaleCommune {
public:
  explicit TFenetreEssai(TComponent* AOwner) : TQLFenetrePrincipaleCommune(AOwner) {
    auto* liste = Nouveau<TActionList>(this);
    Commande = Nouveau<TAction>(liste);
    Commande->SetActionList(liste);
    Commande->SetShortCut(ShortCut('U', {ssAlt}));
    Commande->OnExecute = [this](TObjet*) { ++Executions; };
  }
  void AvantAffichage() override { ++Affichages; }
  bool AccepterTousRaccourcis() override { return TousRaccourcis; }
  TAction* Commande = nullptr;
  int Executions = 0;
  int Affichages = 0;
  int Terminaisons = 0;
  bool TousRaccourcis = false;

protected:
  void TerminerApplication() override { ++Terminaisons; }
};

} // namespace

class FenetrePrincipale : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // The runtime folder of the test alone.
    const char* avant = std::getenv("XDG_RUNTIME_DIR");
    FRuntimeAvant = avant ? avant : "";
    FAvaitRuntime = avant != nullptr;
    fs::permissions(FDossier.Chemin(), fs::perms::owner_all);
    ::setenv("XDG_RUNTIME_DIR", FDossier.Chemin().c_str(), 1);
    FFenetre = Nouveau<TFenetreEssai>(nullptr);
    FFenetre->SetBounds(50, 50, 600, 400);
    FEdit = Nouveau<TEdit>(FFenetre);
    FEdit->SetParent(FFenetre);
    FEdit->SetBounds(10, 10, 200, 22);
    FBouton = Nouveau<TQLButton>(FFenetre);
    FBouton->SetParent(FFenetre);
    FBouton->SetBounds(10, 50, 100, 25);
    FBouton->SetTabStop(true);
    FFenetre->Show();
    Application->ProcessMessages();
  }
  void TearDown() override {
    FFenetre->Free();
    if (FAvaitRuntime) ::setenv("XDG_RUNTIME_DIR", FRuntimeAvant.c_str(), 1);
    else ::unsetenv("XDG_RUNTIME_DIR");
    TSingletonGestionSaisies::SetFonctionTestEnSaisie(nullptr);
    TEssaiIhm::TearDown();
  }
  void Focaliser(TWinControl* AControle) {
    AControle->SetFocus();
    Application->ProcessMessages();
    ASSERT_EQ(Screen->ActiveControl(), AControle);
  }
  TDossierTemporaire FDossier;
  std::string FRuntimeAvant;
  bool FAvaitRuntime = false;
  TFenetreEssai* FFenetre = nullptr;
  TEdit* FEdit = nullptr;
  TQLButton* FBouton = nullptr;
};

TEST_F(FenetrePrincipale, RaccourcisRetenusPendantLaSaisie) {
  struct TCas {
    const char* Nom;
    bool SurLeChamp;
    bool EnSaisie;
    bool Tous;
    int Executions;
  };
  const TCas cas[] = {
      {"le focus sur un bouton", false, false, false, 1},
      {"le focus dans un champ", true, false, false, 0},
      {"une saisie en cours", false, true, false, 0},
      {"tous les raccourcis acceptés", true, false, true, 1},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    FFenetre->Executions = 0;
    FFenetre->TousRaccourcis = c.Tous;
    TSingletonGestionSaisies::SetFonctionTestEnSaisie([&c] { return c.EnSaisie; });
    TWinControl* cible = c.SurLeChamp ? static_cast<TWinControl*>(FEdit) : FBouton;
    Focaliser(cible);
    const String avant = FEdit->Text();
    TaperTouche(cible, 'U', {ssAlt}, u"");
    EXPECT_EQ(FFenetre->Executions, c.Executions);
    // An unclaimed key goes on to the control.
    TaperTouche(cible, 'K', {ssAlt}, u"");
    EXPECT_EQ(FFenetre->Executions, c.Executions);
    EXPECT_EQ(FEdit->Text(), avant);
  }
  TSingletonGestionSaisies::SetFonctionTestEnSaisie(nullptr);

  // The controls one types in.
  auto* memo = Nouveau<TCustomMemo>(FFenetre);
  auto* riche = Nouveau<TQLSpellRichEdit>(FFenetre);
  auto* combo = Nouveau<TCustomComboBox>(FFenetre);
  auto* liste = Nouveau<TCustomListBox>(FFenetre);
  auto* viewer = Nouveau<TQLHTMLViewer>(FFenetre);
  for (TControl* c : std::initializer_list<TControl*>{FEdit, memo, riche, combo, liste, viewer})
    EXPECT_TRUE(FFenetre->EstControleSaisie(c)) << ChaineVersUtf8(c->ClassName());
  EXPECT_FALSE(FFenetre->EstControleSaisie(FBouton));
  EXPECT_FALSE(FFenetre->EstControleSaisie(nullptr));
}

TEST_F(FenetrePrincipale, AvantChaqueAffichage) {
  EXPECT_EQ(FFenetre->Affichages, 1);
  FFenetre->Show();
  EXPECT_EQ(FFenetre->Affichages, 1) << "already shown";
  FFenetre->Hide();
  FFenetre->Show();
  EXPECT_EQ(FFenetre->Affichages, 2);
}

TEST_F(FenetrePrincipale, DemandeDArretDuMemeUtilisateurSeulement) {
  TEcouteDemandeArret* ecoute = FFenetre->EcouteArret();
  ASSERT_NE(ecoute, nullptr);
  ASSERT_TRUE(ecoute->Active());
  EXPECT_EQ(FFenetre->MessageArret().rfind(u"#OIP_ArretDemande"), FFenetre->MessageArret().size() - 17);
  struct stat etat {};
  ASSERT_EQ(::lstat(ecoute->Chemin().c_str(), &etat), 0);
  EXPECT_EQ(etat.st_mode & 07777, 0600u);
  EXPECT_EQ(ecoute->Chemin().rfind(FDossier.Chemin().string(), 0), 0u) << "in the user's runtime folder";

  // The same user.
  ASSERT_TRUE(EnvoyerDemandeArret(FFenetre->MessageArret()));
  for (int i = 0; i < 100 && FFenetre->Terminaisons == 0; ++i) TBoucle::DuThread().Traiter(100);
  EXPECT_EQ(FFenetre->Terminaisons, 1);

  // A second console of the program leaves the socket to the first.
  TEcouteDemandeArret seconde(FFenetre->MessageArret(), [] {});
  EXPECT_FALSE(seconde.Active());

  // Another user, even through folders left open to him: refused unheard.
  if (::geteuid() != 0) GTEST_FAIL() << "this test must run as root: it sends as another user";
  for (fs::path p = fs::path(ecoute->Chemin()).parent_path(); p.string().size() >= FDossier.Chemin().string().size();
       p = p.parent_path())
    ::chmod(p.c_str(), 0711);
  ::chmod(ecoute->Chemin().c_str(), 0666);
  const pid_t autre = ::fork();
  ASSERT_GE(autre, 0);
  if (autre == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
    ::_exit(EnvoyerDemandeArret(FFenetre->MessageArret()) ? 0 : 1);
  }
  int statut = -1;
  ASSERT_EQ(::waitpid(autre, &statut, 0), autre);
  ASSERT_TRUE(WIFEXITED(statut) && WEXITSTATUS(statut) == 0) << "the other user could not even connect: " << statut;
  for (int i = 0; i < 100 && ecoute->Refusees() == 0; ++i) TBoucle::DuThread().Traiter(100);
  EXPECT_EQ(ecoute->Refusees(), 1);
  Application->ProcessMessages();
  EXPECT_EQ(FFenetre->Terminaisons, 1);
  EXPECT_TRUE(DemandeArretAdmise(0, 1000)) << "root";
  EXPECT_FALSE(DemandeArretAdmise(1000, 0));

  // Gone with the window.
  const std::string chemin = ecoute->Chemin();
  FFenetre->Free();
  FFenetre = Nouveau<TFenetreEssai>(nullptr);
  EXPECT_NE(::lstat(chemin.c_str(), &etat), 0);
}

TEST_F(FenetrePrincipale, FinDeSessionSelonLeTestDeFermeture) {
  bool peutFermer = false;
  FFenetre->OnCloseQuery = [&](TObjet*, bool& ACanClose) { ACanClose = peutFermer; };
  ASSERT_TRUE(Application->OnFinSessionDemandee);
  // An input open (the close test refuses): the session manager is told no.
  EXPECT_FALSE(Application->OnFinSessionDemandee());
  EXPECT_EQ(FFenetre->Terminaisons, 0);
  // SIGTERM asks the same.
  ::pthread_kill(::pthread_self(), SIGTERM);
  for (int i = 0; i < 3; ++i) TBoucle::DuThread().Traiter(0);
  EXPECT_EQ(FFenetre->Terminaisons, 0);
  peutFermer = true;
  ::pthread_kill(::pthread_self(), SIGTERM);
  for (int i = 0; i < 100 && FFenetre->Terminaisons == 0; ++i) TBoucle::DuThread().Traiter(50);
  EXPECT_EQ(FFenetre->Terminaisons, 1);
  EXPECT_TRUE(Application->OnFinSessionDemandee());
  EXPECT_EQ(FFenetre->Terminaisons, 2);
}

TEST_F(FenetrePrincipale, LookDesEcransPrincipaux) {
  auto* barre = Nouveau<TQLToolBar>(FFenetre);
  barre->SetParent(FFenetre);
  auto* bande = Nouveau<TBorderPanel>(FFenetre);
  EXPECT_EQ(bande->Height(), 24);
  EXPECT_EQ(bande->Align(), alTop);
  EXPECT_EQ(bande->Parent(), FFenetre);
  auto* titre = Nouveau<TQLPanelTitre>(FFenetre);
  titre->SetParent(FFenetre);
  auto* support = Nouveau<TBoutonSansImageEcranPrincipaux>(titre, u"Assistance", clBlue, clRed, clGreen);
  support->SetParent(titre);
  EXPECT_EQ(support->Height(), titre->Height() - 4);
  EXPECT_EQ(support->Caption(), u"Assistance");
  EXPECT_TRUE(support->Font()->Style().Contient(fsBold));
  AppliquerLookEcranPrincipal(barre, {bande}, {titre}, {support});
  const TColor sombre = barre->JeuCouleurs().CouleurSombre;
  EXPECT_EQ(barre->CouleurFondBouton(), sombre);
  EXPECT_EQ(barre->Color(), sombre);
  EXPECT_EQ(bande->Color(), sombre);
  EXPECT_EQ(titre->Color(), sombre);
  EXPECT_EQ(support->FaceColor(), sombre);
  // Its caption (here in its normal colour, green) reads on the bar's
  // colour inside a light outline: a filled face would hide it.
  titre->SetBounds(0, 0, 200, 24);
  support->SetBounds(10, 2, 100, 20);
  Application->ProcessMessages();
  std::unique_ptr<TBitmap> image = Capturer(titre);
  ASSERT_TRUE(image);
  int32_t legende = 0, fond = 0;
  for (int32_t x = 14; x < 106; ++x) {
    const TColor p = image->Pixel(x, 12);
    if (p == clGreen) ++legende;
    else if (p == sombre) ++fond;
  }
  EXPECT_GT(legende, 5) << "caption";
  EXPECT_GT(fond, 20) << "the face is filled";
  EXPECT_GT(GetGValue(ColorToRGB(image->Pixel(60, 2))), GetGValue(ColorToRGB(sombre)) + 60) << "outline";
  ActualiserCouleurTexteBarreOutils(barre, false);
  EXPECT_EQ(barre->CouleurTexteBouton(), TColor(0xC5C5C5));
  ActualiserCouleurTexteBarreOutils(barre, true);
  EXPECT_EQ(barre->CouleurTexteBouton(), TColor(0xFFFFFF));
}

} // namespace QuorlinTest::FenetrePrincipaleCommuneTest
