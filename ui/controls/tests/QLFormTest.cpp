#include "platform/boucle/Boucle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLForm.h"
#include "ui/controls/QLSkinPanel.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::QLFormTest {

using namespace Quorlin;

class QLForm : public TEssaiIhm {
protected:
  TQLCustomForm* Forme(int32_t W, int32_t H, TComponent* AOwner = nullptr) {
    auto* f = Nouveau<TQLCustomForm>(AOwner);
    f->SetBounds(0, 0, W, H);
    return f;
  }
  // A main form shown over the whole screen: the window dialogs belong to.
  TQLCustomForm* Principale() {
    TQLCustomForm* p = Forme(1920, 1080);
    Application->SetMainForm(p);
    p->Show();
    return p;
  }
  // Shows the form modally; AEtape runs once it is on screen, then it ends.
  void Modale(TCustomForm* AForme, const std::function<void()>& AEtape) {
    TBoucle::DuThread().Poster([=] {
      AEtape();
      AForme->SetModalResult(mrOk);
    });
    AForme->ShowModal();
  }
};

// Opened modally without a requested point, a form has its top-left corner
// at the mouse moved right by the cursor's width, kept inside the work area.
TEST_F(QLForm, OuvertureAuCurseurDansLaZoneDeTravail) {
  Principale();
  struct TCas {
    TPoint Souris;
    TPoint Attendu;
  };
  const TCas cas[] = {
      {{500, 300}, {532, 300}},      // beside the mouse
      {{1800, 900}, {1520, 780}},    // pushed back from the right and bottom edges
      {{1500, 100}, {1520, 100}},    // the cursor's width alone would cross the edge
      {{-50, -40}, {0, 0}},          // left of and above the work area
  };
  for (const TCas& c : cas) {
    FixerPositionCurseur(c.Souris);
    TQLCustomForm* f = Forme(400, 300);
    TPoint vu;
    Modale(f, [&] { vu = {f->Left(), f->Top()}; });
    EXPECT_EQ(vu.X, c.Attendu.X) << c.Souris.X << "," << c.Souris.Y;
    EXPECT_EQ(vu.Y, c.Attendu.Y) << c.Souris.X << "," << c.Souris.Y;
    f->Free();
  }
}

// On a modal window, poOwnerFormCenter centres the form on it whatever the
// mouse; at 144 dpi the cursor's width scales.
TEST_F(QLForm, CentreeSurLaFenetreModaleProprietaire) {
  Principale();
  FixerPositionCurseur({10, 10});
  TQLCustomForm* proprietaire = Forme(800, 600);
  proprietaire->SetLeft(300);
  proprietaire->SetTop(200);
  proprietaire->SetPosition(poDesigned);
  TQLCustomForm* dialogue = Forme(200, 100, proprietaire);
  dialogue->SetPosition(poOwnerFormCenter);
  TRect vu;
  Modale(proprietaire, [&] {
    const TRect p = proprietaire->BoundsRect();
    Modale(dialogue, [&] { vu = dialogue->BoundsRect(); });
    EXPECT_EQ(dialogue->FicheReference(), proprietaire);
    EXPECT_EQ(vu, Bounds(p.Left + 300, p.Top + 250, 200, 100));
  });
  EXPECT_FALSE(vu.IsEmpty());

  FixerDPI(144);
  FixerPositionCurseur({500, 300});
  TQLCustomForm* f = Forme(300, 200);
  TPoint coin;
  Modale(f, [&] { coin = {f->Left(), f->Top()}; });
  EXPECT_EQ(coin.X, 500 + 48);
}

// Larger than the work area: it opens at the area's origin with its size,
// both bars shown; the fit answers 15 and the wheel scrolls by 120.
TEST_F(QLForm, TropGrandeAjusteeAvecDeuxBarres) {
  TQLCustomForm* f = Forme(2500, 1500);
  EXPECT_EQ(f->AjusterAuMoniteur(), 15);
  EXPECT_EQ(f->BoundsRect(), Rect(0, 0, 1920, 1080));
  EXPECT_TRUE(f->HorzScrollBar()->Visible());
  EXPECT_TRUE(f->VertScrollBar()->Visible());
  EXPECT_TRUE(f->DefilementMolette());
  EXPECT_GT(f->VertScrollBar()->Range(), f->ClientHeight());
  EXPECT_TRUE(f->MouseWheel({}, -120, {10, 10}));
  EXPECT_EQ(f->VertScrollBar()->Position(), 120);
  EXPECT_TRUE(f->MouseWheel({}, 120, {10, 10}));
  EXPECT_EQ(f->VertScrollBar()->Position(), 0);
  // Fitting already: nothing more to do.
  EXPECT_EQ(f->AjusterAuMoniteur(), 0);

  // Shown, the same happens on its own.
  TQLCustomForm* g = Forme(2200, 400);
  g->SetLeft(100);
  g->Show();
  EXPECT_EQ(g->Left(), 0);
  EXPECT_EQ(g->Width(), 1920);
  EXPECT_TRUE(g->HorzScrollBar()->Visible());
  EXPECT_FALSE(g->VertScrollBar()->Visible());
}

// The placements the form does not know become poDesigned; the desktop's
// centre the screen's; a value past the last is ignored.
TEST_F(QLForm, PositionsRamenees) {
  TQLCustomForm* f = Forme(300, 200);
  const std::pair<TPosition, TPosition> cas[] = {
      {poDefaultPosOnly, poDesigned}, {poDefault, poDesigned},           {poDefaultSizeOnly, poDesigned},
      {poDesktopCenter, poScreenCenter}, {poMainFormCenter, poMainFormCenter}, {poOwnerFormCenter, poOwnerFormCenter},
  };
  for (auto [donnee, attendue] : cas) {
    f->SetPosition(donnee);
    EXPECT_EQ(f->Position(), attendue) << int(donnee);
  }
  f->SetPosition(TPosition(int(poOwnerFormCenter) + 1));
  EXPECT_EQ(f->Position(), poOwnerFormCenter);
}

// At least 100 x 100 at 96 dpi, 150 x 150 at 144.
TEST_F(QLForm, TailleMinimaleSelonDPI) {
  for (auto [dpi, minimum] : {std::pair{96, 100}, std::pair{144, 150}}) {
    FixerDPI(dpi);
    TQLCustomForm* f = Forme(20, 20);
    EXPECT_EQ(f->Width(), minimum) << dpi;
    EXPECT_EQ(f->Height(), minimum) << dpi;
    f->SetBounds(0, 0, 10, 500);
    EXPECT_EQ(f->Width(), minimum) << dpi;
  }
}

// A form laid out in pixels at 96 dpi, scaled at 144: places and sizes
// grow by half, a child anchored to its parent's right edge lands where it
// scaled to (not moved again by its parent's growth), an aligned panel
// follows the new client area, a label and a button sized to their caption
// keep the size they measured at 144 (the button its right edge, scaled);
// a second call and a form at 96 dpi change nothing.
TEST_F(QLForm, UneFicheConcueA96DpiSEchelonneAuDpi) {
  for (int32_t dpi : {144, 96}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    const auto e = [dpi](int32_t V) { return V * dpi / 96; };
    TQLCustomForm* f = Forme(0, 0);
    f->SetClientWidth(400);
    f->SetClientHeight(200);
    auto* panneau = Nouveau<TQLSkinPanel>(f);
    panneau->SetParent(f);
    panneau->SetBounds(10, 10, 200, 100);
    auto* ancre = Nouveau<TQLSkinPanel>(f);
    ancre->SetParent(panneau);
    ancre->SetBounds(150, 10, 40, 20);
    ancre->SetAnchors({akTop, akRight});
    auto* bas = Nouveau<TQLSkinPanel>(f);
    bas->SetParent(f);
    bas->SetAlign(alBottom);
    bas->SetHeight(30);
    auto* libelle = Nouveau<TQLLabel>(f);
    libelle->SetParent(f);
    libelle->SetAutoSize(true);
    libelle->SetBounds(10, 120, 10, 10);
    libelle->SetCaption(u"Un libellé");
    auto* bouton = Nouveau<TQLButton>(f);
    bouton->SetParent(f);
    bouton->SetBounds(300, 120, 80, 24);
    bouton->SetCaption(u"Valider");
    const TRect mesureLibelle = libelle->BoundsRect();
    const TRect mesureBouton = bouton->BoundsRect();
    for (int passe = 0; passe < 2; ++passe) {
      f->EchelonnerDepuis96Dpi();
      EXPECT_EQ(f->ClientWidth(), e(400));
      EXPECT_EQ(f->ClientHeight(), e(200));
      EXPECT_EQ(panneau->BoundsRect(), Rect(e(10), e(10), e(210), e(110)));
      EXPECT_EQ(ancre->BoundsRect(), Rect(e(150), e(10), e(190), e(30)));
      EXPECT_EQ(bas->BoundsRect(), Rect(0, e(170), e(400), e(200)));
      EXPECT_EQ(libelle->BoundsRect(), Bounds(e(10), e(120), mesureLibelle.Width(), mesureLibelle.Height()));
      EXPECT_EQ(bouton->Width(), mesureBouton.Width());
      EXPECT_EQ(bouton->Left() + bouton->Width(), e(mesureBouton.Right));
    }
    f->Free();
  }
}

// Ten resizes, one OnPostResize once the loop is idle; a hidden form fires
// a pending one when it is shown.
TEST_F(QLForm, DixRedimensionnementsUnPostResize) {
  TQLCustomForm* f = Forme(300, 200);
  int appels = 0;
  f->OnPostResize = [&](TObjet*) { ++appels; };
  for (int i = 1; i <= 10; ++i) f->SetBounds(0, 0, 300 + i, 200 + i);
  EXPECT_EQ(appels, 0);
  f->Show();
  EXPECT_EQ(appels, 1);
  for (int i = 1; i <= 10; ++i) f->SetWidth(400 + i);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(appels, 2);
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(appels, 2);
}

// Escape closes a window of its own, not a form placed in a panel.
TEST_F(QLForm, EchapFermeLaFenetreHauteSeulement) {
  TQLCustomForm* haute = Forme(300, 200);
  haute->Show();
  uint16_t touche = VK_ESCAPE;
  haute->KeyDown(touche, {});
  EXPECT_EQ(touche, 0);
  EXPECT_FALSE(haute->Visible());

  TQLCustomForm* hote = Forme(600, 400);
  auto* panneau = Nouveau<TQLSkinPanel>(hote);
  panneau->SetAlign(alClient);
  panneau->SetParent(hote);
  TQLCustomForm* incluse = Forme(300, 200, hote);
  int fermetures = 0;
  incluse->OnClose = [&](TObjet*, TCloseAction&) { ++fermetures; };
  incluse->SetParent(panneau);
  incluse->Show();
  hote->Show();
  EXPECT_EQ(incluse->BorderStyle(), bsNone);
  EXPECT_EQ(incluse->Constraints().MinWidth(), 0);
  touche = VK_ESCAPE;
  incluse->KeyDown(touche, {});
  EXPECT_EQ(touche, VK_ESCAPE);
  EXPECT_TRUE(incluse->Visible());
  EXPECT_EQ(fermetures, 0);
  EXPECT_EQ(incluse->AjusterAuMoniteur(), 0);
}

// A forced close is not asked; showing the form again clears the flag.
TEST_F(QLForm, FermetureForceePuisEffaceeALAffichage) {
  TQLCustomForm* f = Forme(300, 200);
  int demandes = 0;
  f->OnCloseQuery = [&](TObjet*, bool& APeut) {
    ++demandes;
    APeut = false;
  };
  f->Show();
  f->Close();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(demandes, 1);

  TRef<IQLForm> i = Supports<IQLForm>(f);
  ASSERT_NE(i, nullptr);
  i->SetFermetureForcee(true);
  f->Close();
  EXPECT_FALSE(f->Visible());
  EXPECT_EQ(demandes, 1);
  EXPECT_TRUE(i->GetFermetureForcee());
  f->Show();
  EXPECT_FALSE(i->GetFermetureForcee());
  f->Close();
  EXPECT_TRUE(f->Visible());
  EXPECT_EQ(demandes, 2);
}

// Asked for before the first showing, the point is where the form opens;
// shown, the form moves at once.  Its private fit comes through the loop.
TEST_F(QLForm, PositionEcranDemandee) {
  Principale();
  TQLCustomForm* f = Forme(300, 200);
  f->SetPositionEcran({700, 400});
  f->Show();
  EXPECT_EQ(f->BoundsRect().TopLeft(), Point(700, 400));
  f->SetPositionEcran({1800, 50});
  EXPECT_EQ(f->BoundsRect().TopLeft(), Point(1620, 50));
  // Moved past the edge by hand: a requested fit comes through the loop,
  // after the current event.
  f->SetBounds(1700, 1000, 300, 200);
  f->DemanderAjustement();
  EXPECT_EQ(f->Left(), 1700);
  Application->ProcessMessages();
  EXPECT_EQ(f->BoundsRect().TopLeft(), Point(1620, 880));
}

} // namespace QuorlinTest::QLFormTest
