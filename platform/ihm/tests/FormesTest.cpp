#include "platform/boucle/Boucle.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Exception.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace QuorlinTest::FormesTest {

using namespace Quorlin;

using Formes = TEssaiIhm;

TEST_F(Formes, LEcranRangeLesFormesParActivationEtEmpilement) {
  auto* a = Nouveau<TForm>(nullptr);
  auto* b = Nouveau<TForm>(nullptr);
  a->Show();
  b->Show();
  EXPECT_EQ(Screen->ActiveCustomForm(), b);
  EXPECT_TRUE(b->Active());
  EXPECT_FALSE(a->Active());
  EXPECT_EQ(Screen->CustomForms(0), b);
  EXPECT_EQ(Screen->CustomForms(1), a);
  EXPECT_EQ(GetWindow(a->Handle(), GW_HWNDPREV), b->Handle());
  EXPECT_EQ(GetWindow(b->Handle(), GW_HWNDPREV), 0u);
  EXPECT_EQ(GetActiveWindow(), b->Handle());
  EXPECT_EQ(SetActiveWindow(a->Handle()), b->Handle());
  EXPECT_EQ(Screen->CustomForms(0), a);
  EXPECT_EQ(GetWindow(b->Handle(), GW_HWNDPREV), a->Handle());
  // Hiding the active form activates the one below it.
  a->Hide();
  EXPECT_EQ(Screen->ActiveCustomForm(), b);
  EXPECT_TRUE(WidgetDe(b)->isWindow());
  b->Free();
  EXPECT_EQ(Screen->ActiveCustomForm(), nullptr);
}

TEST_F(Formes, FenetreModaleEtDemandeDeFermeture) {
  TBoucle& boucle = TBoucle::DuThread();
  auto* f = Nouveau<TForm>(nullptr);
  int demandes = 0;
  f->OnShow = [&](TObjet*) { boucle.Poster([f] { f->SetModalResult(mrOk); }); };
  f->OnCloseQuery = [&](TObjet*, bool& APeutFermer) {
    // The first request is refused: the form stays and waits for another result.
    if (++demandes == 1) {
      APeutFermer = false;
      boucle.Poster([f] { f->SetModalResult(mrYes); });
    }
  };
  TCloseAction fermeture = caNone;
  f->OnClose = [&](TObjet*, TCloseAction& A) { fermeture = A; };
  EXPECT_EQ(f->ShowModal(), mrYes);
  EXPECT_EQ(demandes, 2);
  EXPECT_EQ(fermeture, caHide);
  EXPECT_FALSE(f->Visible());
  EXPECT_FALSE(f->FormState().Contient(fsModal));

  // Close on a modal form cancels it; a visible form cannot become modal.
  f->OnShow = [&](TObjet*) { boucle.Poster([f] { f->Close(); }); };
  EXPECT_EQ(f->ShowModal(), mrCancel);
  f->OnShow = nullptr;
  f->Show();
  EXPECT_THROW(f->ShowModal(), EInvalidOperation);
}

TEST_F(Formes, FenetreModaleCacheeSansResultat) {
  TBoucle& boucle = TBoucle::DuThread();
  auto* f = Nouveau<TForm>(nullptr);
  // Hidden, it ends as cancelled; allowed to wait hidden, it waits on for
  // its result.
  f->OnShow = [&](TObjet*) { boucle.Poster([f] { f->Hide(); }); };
  EXPECT_EQ(f->ShowModal(), mrCancel);
  f->SetAttenteMasquee(true);
  bool masquee = false;
  f->OnShow = [&](TObjet*) {
    if (masquee) return;
    boucle.Poster([&, f] {
      f->Hide();
      boucle.Poster([&, f] {
        masquee = !f->Visible() && f->FormState().Contient(fsModal);
        f->SetModalResult(mrYes);
      });
    });
  };
  EXPECT_EQ(f->ShowModal(), mrYes);
  EXPECT_TRUE(masquee);
}

TEST_F(Formes, FermerEtLiberer) {
  auto* f = Nouveau<TForm>(nullptr);
  TPointeurFaible<TForm> suivie(f);
  f->Show();
  f->Close();
  EXPECT_FALSE(f->Visible());
  f->Show();
  f->OnClose = [](TObjet*, TCloseAction& A) { A = caFree; };
  f->Close();
  EXPECT_TRUE(suivie);
  Application->ProcessMessages();
  EXPECT_FALSE(suivie);
}

// The window's title is the caption as it stands: given before the window
// exists (which it does not make), then changed while it is shown, or
// while it is hidden and shown again.
TEST_F(Formes, LeTitreDeLaFenetreSuitLaLegende) {
  auto* f = Nouveau<TForm>(nullptr);
  f->SetCaption(u"Premier titre");
  EXPECT_FALSE(f->HandleAllocated()) << "a caption makes no window";
  f->Show();
  EXPECT_EQ(WidgetDe(f)->windowTitle(), QString::fromUtf8("Premier titre"));
  f->SetCaption(u"Titre changé / 10.0.0.1");
  EXPECT_EQ(WidgetDe(f)->windowTitle(), QString::fromUtf8("Titre changé / 10.0.0.1"));
  f->Hide();
  f->SetCaption(u"Troisième titre");
  EXPECT_EQ(WidgetDe(f)->windowTitle(), QString::fromUtf8("Troisième titre"));
  f->Show();
  EXPECT_EQ(WidgetDe(f)->windowTitle(), QString::fromUtf8("Troisième titre"));
  f->Free();
}

TEST_F(Formes, FormeModaleLibereePendantSonAttente) {
  TBoucle& boucle = TBoucle::DuThread();
  auto* f = Nouveau<TForm>(nullptr);
  f->OnShow = [&](TObjet*) { boucle.Poster([f] { f->Free(); }); };
  EXPECT_EQ(f->ShowModal(), mrCancel);
}

TEST_F(Formes, PositionAuCentreALOuverture) {
  auto* principale = Nouveau<TForm>(nullptr);
  principale->SetBounds(100, 100, 400, 300);
  Application->SetMainForm(principale);
  auto* f = Nouveau<TForm>(nullptr);
  f->SetBounds(0, 0, 100, 50);
  f->SetPosition(poMainFormCenter);
  f->Show();
  EXPECT_EQ(f->BoundsRect(), Bounds(250, 225, 100, 50));
  Application->SetMainForm(nullptr);
}

TEST_F(Formes, TableDesCurseurs) {
  // The standard cursors, and one the program gives under its number.
  EXPECT_NE(Screen->Cursors(crHandPoint), Screen->Cursors(crDefault));
  EXPECT_EQ(Screen->Cursors(-23), Screen->Cursors(crDefault));
  const uint8_t png[] = {0x89, 'P', 'N', 'G'};
  EXPECT_EQ(CreerCurseurImage(png, sizeof png, 0, 0), nullptr);
  TBitmap image(8, 8);
  const TBytes octets = image.EnregistrerPng();
  HCURSOR c = CreerCurseurImage(octets.data(), octets.size(), 1, 1);
  ASSERT_NE(c, nullptr);
  Screen->SetCursors(-23, c);
  EXPECT_EQ(Screen->Cursors(-23), c);
  Screen->SetCursors(-23, nullptr);
  EXPECT_EQ(Screen->Cursors(-23), Screen->Cursors(crDefault));
}

} // namespace QuorlinTest::FormesTest
