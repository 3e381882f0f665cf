// The page control's tab height across DPIs, the scroll box's bars, wheel
// and end-of-resize notice, the tool bar's button colours, and the
// password-policy link opened through the URL opener.
#include "application/LiensProduit.h"
#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/LabelLienPolitiqueMdP.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/Panneaux.h"
#include "ui/controls/QLPageControl.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLPageControlTest {

using namespace Quorlin;

// The form is made but not shown; tests that need it on screen call Show themselves.
class Conteneurs : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
  }
  TForm* FForme = nullptr;
};

TEST_F(Conteneurs, HauteurDesOngletsSelonLeDPI) {
  auto* pages = Nouveau<TQLPageControl>(FForme);
  pages->SetParent(FForme);
  pages->SetBounds(0, 0, 300, 200);
  auto* page = Nouveau<TTabSheet>(pages);
  page->SetPageControl(pages);
  page->SetCaption(u"Général");
  FForme->Show();
  EXPECT_EQ(pages->TabHeight(), 20);
  EXPECT_EQ(pages->TabRect(0).Height(), 20);
  // The form moves to a 144-dpi monitor.
  FixerDPI(144);
  // The new scale over the old: 144 / 96 is 1.5, so tabs of 20 become 30.
  FForme->ChangeScale(144, 96);
  EXPECT_EQ(pages->HauteurOngletsEchelle(), 30);
  EXPECT_EQ(pages->TabHeight(), 30);
  EXPECT_EQ(pages->TabRect(0).Height(), 30);
  EXPECT_EQ(page->Top(), 31) << "the page starts below the tabs";
}

// Made on a 144-dpi screen (nothing scales it afterwards), the tabs are
// as high and their captions as padded as at 96 dpi, scaled.
TEST_F(Conteneurs, OngletsFaitsA144Dpi) {
  struct TMesure {
    int32_t Hauteur, Texte, Largeur;
  };
  // Builds and frees a whole form for each measure, because the DPI has to be set before the
  // controls are made. The screen keeps the last DPI given.
  const auto mesurer = [](int32_t ADpi) {
    FixerDPI(ADpi);
    auto* forme = Nouveau<TForm>(nullptr);
    auto* pages = Nouveau<TQLPageControl>(forme);
    pages->SetParent(forme);
    pages->SetBounds(0, 0, 400, 200);
    auto* page = Nouveau<TTabSheet>(pages);
    page->SetPageControl(pages);
    page->SetCaption(u"Liste des utilisateurs");
    forme->Show();
    TCanvas c;
    // The caption is measured in the tabs' own font, so taking it from the tab width leaves only
    // the padding.
    c.SetFont(*pages->Font());
    const TMesure m{pages->TabRect(0).Height(), c.TextWidth(page->Caption()), pages->TabRect(0).Width()};
    forme->Free();
    return m;
  };
  const TMesure a96 = mesurer(96), a144 = mesurer(144);
  EXPECT_EQ(a96.Hauteur, 20);
  EXPECT_EQ(a144.Hauteur, 30);
  // Comparing the padding rather than the width keeps the check free of the font's metrics: 16 at
  // 96 dpi, and 16 x 1.5 = 24 at 144.
  EXPECT_EQ(a96.Largeur - a96.Texte, 16);
  EXPECT_EQ(a144.Largeur - a144.Texte, 24);
}

TEST_F(Conteneurs, BarresDeLaBoiteDefilanteSelonLeContenu) {
  auto* boite = Nouveau<TQLScrollBox>(FForme);
  boite->SetParent(FForme);
  boite->SetBounds(0, 0, 200, 100);
  // Without a border the whole 200 pixels are client area, which makes 200 the exact limit for the
  // cases that follow.
  EXPECT_EQ(boite->BorderStyle(), bsNone);
  EXPECT_EQ(boite->Color(), GetCouleurFond());
  auto* contenu = Nouveau<TCustomPanel>(boite);
  contenu->SetParent(boite);
  struct TCas {
    int32_t Largeur;
    bool Barre;
  };
  // 10 pixels narrower, exactly as wide, one pixel wider.
  for (const TCas& c : {TCas{190, false}, TCas{200, false}, TCas{201, true}}) {
    contenu->SetBounds(0, 0, c.Largeur, 50);
    // The bars are brought up to date by Realign after the content changes size. A content of 50
    // in a height of 100 never needs the vertical bar.
    boite->Realign();
    EXPECT_EQ(boite->HorzScrollBar()->Visible(), c.Barre) << c.Largeur;
    EXPECT_FALSE(boite->VertScrollBar()->Visible()) << c.Largeur;
  }
}

TEST_F(Conteneurs, MoletteDeLaBoiteDefilante) {
  auto* boite = Nouveau<TQLScrollBox>(FForme);
  boite->SetParent(FForme);
  boite->SetBounds(0, 0, 200, 100);
  auto* contenu = Nouveau<TCustomPanel>(boite);
  contenu->SetParent(boite);
  // Narrower than the box and ten times as high, so only the vertical bar shows.
  contenu->SetBounds(0, 0, 150, 1000);
  boite->Realign();
  ASSERT_TRUE(boite->VertScrollBar()->Visible());
  std::vector<TScrollCode> codes;
  // Records every scroll code, to prove later that the wheel moved the position without going
  // through this event.
  boite->OnVScroll = [&](TObjet*, TScrollCode ACode, int32_t&) { codes.push_back(ACode); };
  // 120 pixels a notch, whatever the class library's line.
  EXPECT_TRUE(boite->MouseWheel({}, -120, {10, 10}));
  EXPECT_EQ(boite->VertScrollBar()->Position(), 120);
  EXPECT_TRUE(boite->MouseWheel({}, 120, {10, 10}));
  EXPECT_EQ(boite->VertScrollBar()->Position(), 0);
  EXPECT_TRUE(codes.empty()) << "the wheel is no scroll message";
  // A handler of the wheel takes the notch first.
  boite->OnMouseWheel = [](TObjet*, TShiftState, int32_t, TPoint, bool& AHandled) { AHandled = true; };
  boite->MouseWheel({}, -120, {10, 10});
  EXPECT_EQ(boite->VertScrollBar()->Position(), 0);
  // Removed again, or it would also take the notch sent at the end of the test.
  boite->OnMouseWheel = nullptr;
  // A press on the track below the thumb: a page, through OnVScroll, which
  // may change where it goes.
  boite->OnVScroll = [&](TObjet*, TScrollCode ACode, int32_t& APosition) {
    codes.push_back(ACode);
    // The position is a reference, and what the handler writes there replaces the page the box was
    // about to move by.
    APosition = 42;
  };
  // Three pixels right of the client area falls on the vertical bar. At a height of 90 the press
  // is below the thumb, which is at the top while the position is 0.
  boite->MouseDown(mbLeft, {}, boite->ClientWidth() + 3, 90);
  EXPECT_EQ(codes, std::vector<TScrollCode>{scPageDown});
  EXPECT_EQ(boite->VertScrollBar()->Position(), 42);
  // Left alone, one press is one page on either bar, never two.
  boite->OnVScroll = nullptr;
  boite->MouseDown(mbLeft, {}, boite->ClientWidth() + 3, boite->ClientHeight() - 2);
  boite->MouseUp(mbLeft, {}, boite->ClientWidth() + 3, boite->ClientHeight() - 2);
  // A page is the client height, added to the 42 left by the previous press. A second page, from
  // the press or the release, would show here.
  EXPECT_EQ(boite->VertScrollBar()->Position(), 42 + boite->ClientHeight());
  // Now wider than the box too, so the horizontal bar appears and takes some height. That is why
  // the client sizes are read again for each press.
  contenu->SetBounds(0, 0, 1000, 1000);
  boite->Realign();
  ASSERT_TRUE(boite->HorzScrollBar()->Visible());
  std::vector<TScrollCode> codesH;
  boite->OnHScroll = [&](TObjet*, TScrollCode ACode, int32_t&) { codesH.push_back(ACode); };
  boite->MouseDown(mbLeft, {}, boite->ClientWidth() - 2, boite->ClientHeight() + 3);
  boite->MouseUp(mbLeft, {}, boite->ClientWidth() - 2, boite->ClientHeight() + 3);
  // The horizontal bar uses the same code for a page to the right as the vertical one for a page
  // down.
  EXPECT_EQ(codesH, std::vector<TScrollCode>{scPageDown});
  EXPECT_EQ(boite->HorzScrollBar()->Position(), boite->ClientWidth());
  // Both bars go back to 0 before the content shrinks, so no old position is left for the last
  // check.
  boite->HorzScrollBar()->SetPosition(0);
  boite->VertScrollBar()->SetPosition(0);

  // Without a vertical bar the class library's wheel runs: nothing to
  // scroll.
  contenu->SetBounds(0, 0, 150, 50);
  boite->Realign();
  EXPECT_FALSE(boite->VertScrollBar()->Visible());
  // False tells the caller that the notch was not used.
  EXPECT_FALSE(boite->MouseWheel({}, -120, {10, 10}));
}

TEST_F(Conteneurs, UneRafaleDeRedimensionnementsDonneUneNotification) {
  auto* boite = Nouveau<TQLScrollBox>(FForme);
  boite->SetParent(FForme);
  int notifications = 0;
  boite->OnPostResize = [&](TObjet*) { ++notifications; };
  FForme->Show();
  // Each width differs from the last, from 101 to 110, so every call is a real resize.
  for (int i = 1; i <= 10; ++i) boite->SetBounds(0, 0, 100 + i, 100);
  EXPECT_EQ(notifications, 0);
  // Time moves only through the test clock, so nothing arrives before this call.
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(notifications, 1);
  // More time brings no second notice: the ten resizes were merged into one.
  THorlogeIhm::Avancer(50);
  EXPECT_EQ(notifications, 1);
  // Shown while one is pending: at once.
  boite->SetVisible(false);
  boite->SetBounds(0, 0, 150, 100);
  // Showing the box delivers the pending notice without the clock moving. The later advance checks
  // that the delayed one is not delivered as well, which would make three.
  boite->SetVisible(true);
  EXPECT_EQ(notifications, 2);
  THorlogeIhm::Avancer(5);
  EXPECT_EQ(notifications, 2);
}

TEST_F(Conteneurs, CouleursDesBoutonsDeLaBarreDOutils) {
  auto* barre = Nouveau<TQLToolBar>(FForme);
  barre->SetParent(FForme);
  barre->SetBounds(0, 0, 400, 30);
  barre->SetCouleurTexteBouton(clWhite);
  barre->SetCouleurFondBouton(RGB(40, 40, 40));
  TToolButton* boutons[3];
  for (int i = 0; i < 3; ++i) {
    boutons[i] = Nouveau<TToolButton>(barre);
    boutons[i]->SetParent(barre);
    // Wide letters with thick strokes, so that some pixels carry the exact text colour.
    boutons[i]->SetCaption(u"MMMMMM");
  }
  // The three buttons cover three states: plain, disabled and held down.
  boutons[1]->SetEnabled(false);
  boutons[2]->SetDown(true);
  FForme->Show();
  const auto image = Capturer(barre);
  const TJeuxCouleurs& jeu = barre->JeuCouleurs();
  // The colours found in each button's box: its background and its text.
  auto contient = [&](TToolButton* AB, TColor ACouleur) {
    const TColor cherche = ColorToRGB(ACouleur);
    for (int32_t y = 0; y < barre->Height(); ++y)
      for (int32_t x = AB->Left(); x < AB->Left() + AB->Width(); ++x)
        if (image->Pixel(x, y) == cherche) return true;
    return false;
  };
  // One pixel in from the corner is clear of the caption, so it shows the background alone.
  EXPECT_EQ(image->Pixel(boutons[0]->Left() + 1, 1), RGB(40, 40, 40));
  EXPECT_TRUE(contient(boutons[0], clWhite));
  // Disabled: the caption in the set's middle tint.
  EXPECT_EQ(image->Pixel(boutons[1]->Left() + 1, 1), RGB(40, 40, 40));
  EXPECT_TRUE(contient(boutons[1], jeu.CouleurMoyen));
  EXPECT_FALSE(contient(boutons[1], clWhite));
  // Selected: light text on the dark tint.
  EXPECT_EQ(image->Pixel(boutons[2]->Left() + 1, 1), ColorToRGB(jeu.CouleurFoncee));
  EXPECT_TRUE(contient(boutons[2], jeu.CouleurClaire));
}

class LienPolitique : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // Replaces the opener for the whole program, so a click opens no browser and its argument is
    // recorded instead. The previous opener is kept for TearDown.
    FAncien = DefinirOuvreurUrl([this](const String& AArgument) {
      FOuverts.push_back(AArgument);
      return true;
    });
    FInfo = TRef<IInformationApplication>(Nouveau<TInformationApplication>(
        u"VARNELLE", TypeProduitQuorlin::PQL_VN, TypeGenreApplicationQuorlin::GAQ_Roduruziva, TypeVersion{2024, 1},
        TypePlateforme::win64, TypePaysDistribution::FRANCE, 0));
  }
  void TearDown() override {
    // The recording opener holds a pointer to this fixture, so it has to be replaced before the
    // fixture is destroyed.
    DefinirOuvreurUrl(FAncien);
    DefinirAdresseBaseRedirection(u"");
    TEssaiIhm::TearDown();
  }
  TOuvreurUrl FAncien;
  TRef<IInformationApplication> FInfo;
  std::vector<String> FOuverts;
};

TEST_F(LienPolitique, OuvertParLOuvreurEnHttpsSeulement) {
  auto* forme = Nouveau<TForm>(nullptr);
  struct TCas {
    String Base;
    bool Ouvert;
  };
  const TCas cas[] = {
      {u"https://www.exemple.test", true},
      {u"http://www.exemple.test", false},
      {u"", false},  // no address set: no link
  };
  for (const TCas& c : cas) {
    // Set before the label is made, so the label finds this case's address whenever it builds its
    // link.
    DefinirAdresseBaseRedirection(c.Base);
    FOuverts.clear();
    auto* lien = Nouveau<TLabelLienPolitiqueMdP>(forme, FInfo.Get());
    lien->SetParent(forme);
    // The caption and the style are the same in every case, even when the click opens nothing.
    EXPECT_EQ(lien->Caption(), u"Comment renforcer la sécurité de mon compte ?");
    EXPECT_EQ(lien->LblStyle(), lHyperText);
    lien->Click();
    if (c.Ouvert) {
      // An ASSERT, since the next check reads the first entry of the list.
      ASSERT_EQ(FOuverts.size(), 1u) << U8(c.Base);
      // The opener must receive exactly the link the label reports; the two searches then check
      // its page and its flag.
      EXPECT_EQ(FOuverts[0], lien->Lien());
      EXPECT_NE(lien->Lien().find(u"page=comment-renforcer-securite"), String::npos);
      EXPECT_NE(lien->Lien().find(u"&flag=clientlourd"), String::npos);
    } else {
      EXPECT_TRUE(FOuverts.empty()) << U8(c.Base);
    }
  }
}

} // namespace QuorlinTest::QLPageControlTest
