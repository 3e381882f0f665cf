#include "platform/ihm/Bitmap.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinForm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace QuorlinTest::QLFlatBoutonImageTest {

using namespace Quorlin;

class QLFlatBoutonImage : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
    FForme->Show();
  }
  void TearDown() override {
    LibererPositionCurseur();
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  TQLFlatBoutonImage* NouveauBouton(int32_t AGroupe, int32_t X = 10) {
    auto* bouton = Nouveau<TQLFlatBoutonImage>(FForme);
    bouton->SetParent(FForme);
    bouton->SetBounds(X, 10, 20, 20);
    bouton->SetGroupIndex(AGroupe);
    bouton->OnClick = [this, bouton](TObjet*) { FClics.push_back({bouton, THorlogeIhm::Maintenant()}); };
    return bouton;
  }
  void Presser(TQLFlatBoutonImage* ABouton) { ABouton->MouseDown(mbLeft, {}, 5, 5); }
  void Relacher(TQLFlatBoutonImage* ABouton, TPoint APoint = Point(5, 5)) {
    // A release inside the button clicks it.
    ABouton->MouseUp(mbLeft, {}, APoint.X, APoint.Y);
  }

  struct TClic {
    TQLFlatBoutonImage* Bouton;
    int64_t Instant;
  };
  TQLSkinForm* FForme = nullptr;
  std::vector<TClic> FClics;
};

// Latching: a grouped button stays down and releases the others of its
// group on the same parent; a second click leaves it down unless AllowAllUp;
// an ungrouped button never stays down, not even through SetDown.
TEST_F(QLFlatBoutonImage, GroupesEtBoutonsLibres) {
  auto* a = NouveauBouton(1, 10);
  auto* b = NouveauBouton(1, 40);
  auto* autreGroupe = NouveauBouton(2, 70);
  auto* libre = NouveauBouton(0, 100);

  autreGroupe->SetDown(true);
  a->Click();
  EXPECT_TRUE(a->Down());
  b->Click();
  EXPECT_TRUE(b->Down());
  EXPECT_FALSE(a->Down());
  EXPECT_TRUE(autreGroupe->Down()) << "another group is left alone";
  EXPECT_EQ(a->EtatAffiche(), FBITI_Normal);
  EXPECT_EQ(b->EtatAffiche(), FBITI_Down);

  b->Click();
  EXPECT_TRUE(b->Down()) << "without AllowAllUp the last one stays down";
  b->SetAllowAllUp(true);
  EXPECT_TRUE(a->AllowAllUp()) << "the group follows the sender's AllowAllUp";
  b->Click();
  EXPECT_FALSE(b->Down());

  a->SetDown(true);
  b->SetDown(true);
  EXPECT_FALSE(a->Down()) << "SetDown informs the group too";

  libre->Click();
  EXPECT_FALSE(libre->Down());
  libre->SetDown(true);
  EXPECT_FALSE(libre->Down());
  EXPECT_EQ(FClics.size(), 5u) << "SetDown fires no click";
}

// Held with AutoRepeat on: clicks at 450, 600 and 750 ms, one more on
// release; leaving the button stops the repetition.
TEST_F(QLFlatBoutonImage, RepetitionAutomatique) {
  auto* bouton = NouveauBouton(0);
  bouton->SetAutoRepeat(true);
  FixerPositionCurseur(bouton->ClientToScreen(Point(5, 5)));
  const int64_t depart = THorlogeIhm::Maintenant();
  Presser(bouton);
  THorlogeIhm::Avancer(800);
  Relacher(bouton);
  std::vector<int64_t> instants;
  for (const TClic& c : FClics) instants.push_back(c.Instant - depart);
  EXPECT_EQ(instants, (std::vector<int64_t>{450, 600, 750, 800}));

  FClics.clear();
  Presser(bouton);
  THorlogeIhm::Avancer(500);
  ASSERT_EQ(FClics.size(), 1u);
  FixerPositionCurseur(bouton->ClientToScreen(Point(50, 5)));
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(FClics.size(), 1u) << "no click while the pointer is outside";
  EXPECT_FALSE(bouton->EstSurvole());

  FClics.clear();
  bouton->SetAutoRepeat(false);
  FixerPositionCurseur(bouton->ClientToScreen(Point(5, 5)));
  Presser(bouton);
  THorlogeIhm::Avancer(1000);
  EXPECT_TRUE(FClics.empty()) << "no repetition without AutoRepeat";
}

// While a command runs the button looks down, swallows its next click and
// shows no hint; afterwards the hint depends on the latched state.
TEST_F(QLFlatBoutonImage, TraitementEtConseils) {
  auto* bouton = NouveauBouton(1);
  bouton->SetHintHaut(u"Verrouiller");
  bouton->SetHintBas(u"Déverrouiller");
  THintInfo info;

  IActionCmd* commande = nullptr;
  ASSERT_EQ(bouton->QueryInterface(IActionCmd::IID, reinterpret_cast<void**>(&commande)), 0);
  commande->Enfoncer();
  EXPECT_TRUE(bouton->Occupe());
  info.HintStr = u"x";
  bouton->HintShow(info);
  EXPECT_EQ(info.HintStr, u"");
  Presser(bouton);
  Relacher(bouton);
  EXPECT_TRUE(FClics.empty()) << "the click during the command is swallowed";
  commande->Relacher();
  EXPECT_FALSE(bouton->Occupe());
  Presser(bouton);
  Relacher(bouton);
  EXPECT_EQ(FClics.size(), 1u) << "once the command ends, clicks go through";

  bouton->SetDown(false);
  bouton->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Verrouiller");
  bouton->SetDown(true);
  bouton->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Déverrouiller");
}

// Shown state from the flags, in the order disabled, pressed, hovered.
TEST_F(QLFlatBoutonImage, EtatAffiche) {
  auto* bouton = NouveauBouton(1);
  bouton->MouseEnter();
  EXPECT_EQ(bouton->EtatAffiche(), FBITI_MouseOn);
  bouton->SetDown(true);
  bouton->MouseEnter();
  EXPECT_EQ(bouton->EtatAffiche(), FBITI_DownMouseOn);
  bouton->SetDown(false);
  Presser(bouton);
  EXPECT_EQ(bouton->EtatAffiche(), FBITI_Click);
  bouton->MouseUp(mbLeft, {}, 5, 5);
  EXPECT_EQ(bouton->EtatAffiche(), FBITI_DownMouseOn) << "the click latched it";
  bouton->MouseLeave();
  EXPECT_EQ(bouton->EtatAffiche(), FBITI_Down);
  bouton->SetEnabled(false);
  EXPECT_EQ(bouton->EtatAffiche(), FBITI_Disabled);
}

// Enter and Space click an enabled button; other keys and a disabled
// button do nothing.
TEST_F(QLFlatBoutonImage, ClicAuClavier) {
  auto* bouton = NouveauBouton(0);
  for (uint16_t touche : {VK_RETURN, VK_SPACE, VK_ESCAPE, VK_DOWN}) {
    uint16_t t = touche;
    bouton->KeyDown(t, {});
  }
  EXPECT_EQ(FClics.size(), 2u);
  bouton->SetEnabled(false);
  uint16_t entree = VK_RETURN;
  bouton->KeyDown(entree, {});
  EXPECT_EQ(FClics.size(), 2u);
}

// Sizes: a caption equal to the Name counts as none; two caption lines to
// the right switch autosize off.
TEST_F(QLFlatBoutonImage, TaillesAutomatiques) {
  auto* bouton = NouveauBouton(0);
  bouton->SetName(u"BoutonA");
  bouton->SetImageQuorFont(0xF059, clBlack);
  bouton->SetCaption(u"BoutonA");
  EXPECT_FALSE(bouton->ACaption());
  EXPECT_EQ(bouton->Width(), 20);
  EXPECT_EQ(bouton->Height(), 20);

  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  bouton->SetCaptionLineCount(2);
  bouton->SetBounds(10, 10, 33, 21);
  bouton->SetCaption(u"Ouvrir");
  EXPECT_FALSE(bouton->AutosizeApplicable());
  EXPECT_EQ(bouton->Width(), 33);

  bouton->SetCaptionLineCount(1);
  bouton->SetCaption(u"Ouvrir le dossier");
  EXPECT_TRUE(bouton->AutosizeApplicable());
  EXPECT_GT(bouton->Width(), 40) << "image, margins and caption";
  EXPECT_EQ(bouton->Height(), 20);
}

// The face while a command runs is the latched face, whatever the mouse.
TEST_F(QLFlatBoutonImage, FaceOccupee) {
  auto* bouton = NouveauBouton(1);
  bouton->SetSansImage();
  bouton->SetTabStop(false);
  const auto face = [bouton] {
    const auto image = Capturer(bouton);
    std::vector<TColor> pixels;
    for (int32_t y = 0; y < image->Height(); ++y)
      for (int32_t x = 0; x < image->Width(); ++x) pixels.push_back(image->Pixel(x, y));
    return pixels;
  };
  const auto normale = face();
  bouton->SetDown(true);
  const auto basse = face();
  bouton->SetDown(false);
  EXPECT_NE(normale, basse);
  bouton->MouseEnter();
  bouton->DebutTraitement();
  EXPECT_EQ(face(), basse);
  bouton->FinTraitement();
  EXPECT_NE(face(), basse);
}

// Where the image goes without a caption: inside the button by a margin
// that depends on the glyph's ratio, the face and the kind of image; a face
// on a wider autosized button is the square at its left.
TEST_F(QLFlatBoutonImage, ZoneImageSansCaption) {
  struct TCas {
    TypeQuorFontRatio Ratio;
    bool Face;
    bool Points;
    int32_t Dpi;
    int32_t Retrait;
  };
  const TCas cas[] = {
      {TypeQuorFontRatio::rGrand, true, false, 96, 1},  {TypeQuorFontRatio::rNormal, true, false, 96, 3},
      {TypeQuorFontRatio::rMoyen, true, false, 96, 4},  {TypeQuorFontRatio::rPetit, true, false, 96, 5},
      {TypeQuorFontRatio::rNormal, false, false, 96, 1}, {TypeQuorFontRatio::rPetit, false, false, 96, 5},
      {TypeQuorFontRatio::rNormal, true, true, 96, 2},  {TypeQuorFontRatio::rNormal, true, false, 144, 4},
      {TypeQuorFontRatio::rPetit, true, false, 144, 7},
  };
  for (const TCas& c : cas) {
    FixerDPI(c.Dpi);
    auto* forme = Nouveau<TQLSkinForm>(nullptr);
    auto* bouton = Nouveau<TQLFlatBoutonImage>(forme);
    bouton->SetParent(forme);
    bouton->SetImageQuorFont(0xF059, clBlack);
    if (c.Points) bouton->SetSansImage();
    bouton->SetQuorFontRatio(c.Ratio);
    bouton->SetDrawButtonFace(c.Face);
    bouton->AjusterTaille();
    const int32_t cote = ValeurPourDPI(20, c.Dpi);
    EXPECT_EQ(bouton->BoundsRect().Width(), cote);
    TRect attendu = Rect(0, 0, cote, cote);
    attendu.Inflate(-c.Retrait, -c.Retrait);
    EXPECT_EQ(bouton->ZoneImage(), attendu) << int(c.Ratio) << c.Face << c.Points << " " << c.Dpi;
    forme->Free();
  }
  FixerDPI(96);

  auto* large = NouveauBouton(0);
  large->SetImageQuorFont(0xF059, clBlack);
  large->SetBounds(10, 10, 40, 20);
  EXPECT_EQ(large->ZoneBouton(), Rect(0, 0, 20, 20));
  EXPECT_EQ(large->ZoneImage(), Rect(3, 3, 17, 17));
  large->SetAutosize(false);
  large->SetBounds(10, 10, 40, 20);
  EXPECT_EQ(large->ZoneBouton(), Rect(0, 0, 40, 20)) << "without autosize the face fills the button";
}

// The caption's lines sit in the middle of the face, whatever room is kept
// for them: a one-line caption in a room of two, beside its image or under
// it, and alone on a face too low for the image above it (a message's
// "Générer un PDF pour l'imprimer" sat at the top of its face).
TEST_F(QLFlatBoutonImage, LaLegendeEstCentreeSurLaFace) {
  struct TCas {
    TypeFlatTextLayout Disposition;
    int32_t Lignes;
    int32_t Largeur;
    int32_t Hauteur;
  };
  const TCas cas[] = {
      {TypeFlatTextLayout::ftlBottom, 2, 300, 30},
      {TypeFlatTextLayout::ftlRight, 2, 200, 40},
      {TypeFlatTextLayout::ftlLeft, 2, 200, 40},
      {TypeFlatTextLayout::ftlRight, 1, 200, 30},
  };
  for (const TCas& c : cas) {
    SCOPED_TRACE(int(c.Disposition) * 10 + c.Lignes);
    auto* bouton = NouveauBouton(0);
    bouton->SetImageQuorFont(0xF059, clBlack);
    bouton->SetAutosize(false);
    bouton->SetCaptionLayout(c.Disposition);
    bouton->SetCaptionLineCount(c.Lignes);
    bouton->SetBounds(10, 10, c.Largeur, c.Hauteur);
    bouton->SetCaption(u"Générer un PDF");
    const TRect image = bouton->ZoneImage();
    // The caption's columns, clear of the image.
    int32_t gauche = 4, droite = c.Largeur - 4;
    if (c.Disposition == TypeFlatTextLayout::ftlRight) gauche = image.Right + 1;
    if (c.Disposition == TypeFlatTextLayout::ftlLeft) droite = image.Left - 1;
    const auto capture = Capturer(bouton);
    // The caption is dark on the light face.
    const auto sombre = [&](int32_t X, int32_t Y) {
      const uint32_t p = uint32_t(capture->Pixel(X, Y));
      return (p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) < 3 * 110;
    };
    int32_t haut = -1, bas = -1;
    for (int32_t y = 2; y < c.Hauteur - 2; ++y)
      for (int32_t x = gauche; x < droite; ++x)
        if (sombre(x, y)) {
          if (haut < 0) haut = y;
          bas = y;
        }
    ASSERT_GE(haut, 0) << "the caption is drawn";
    // The caption's line alone: nothing of the image above it.
    bouton->Canvas()->SetFont(*bouton->Font());
    EXPECT_LE(bas - haut + 1, bouton->Canvas()->TextHeight(u"0"));
    // Ink as far from the top as from the bottom, give or take the
    // font's descent.
    EXPECT_LE(std::abs((haut - 0) - (c.Hauteur - 1 - bas)), 5) << haut << " " << bas;
    bouton->Free();
  }
}

// A glyph with no colour of its own on a dark face of the button's, drawn
// without the face table (the main window's padlock on its dark bar): light
// at rest, so that it is seen; pressed, on the pressed face, light too.
TEST_F(QLFlatBoutonImage, UnGlypheSansCouleurSeVoitSurUneFaceSombre) {
  auto* bouton = NouveauBouton(1);
  bouton->SetImageQuorFontPaire(0xF059, 0xF059, clNone, clNone);
  bouton->SetDrawButtonFace(false);
  bouton->SetAllowAllUp(true);
  bouton->SetFaceColor(TColor(0x4B4B4B));
  for (const bool enfonce : {false, true}) {
    SCOPED_TRACE(enfonce);
    bouton->SetDown(enfonce);
    const auto capture = Capturer(bouton);
    int32_t clairs = 0;
    for (int32_t y = 0; y < bouton->Height(); ++y)
      for (int32_t x = 0; x < bouton->Width(); ++x) {
        const uint32_t p = uint32_t(capture->Pixel(x, y));
        if ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF) > 3 * 180) ++clairs;
      }
    EXPECT_GT(clairs, 10) << "the glyph shows";
  }
  bouton->Free();
}

// A caption on the left mirrors the image of a caption on the right; a
// rounded face keeps a quarter of the height on the image's side.
TEST_F(QLFlatBoutonImage, ZoneImageAvecCaption) {
  auto* bouton = NouveauBouton(0);
  bouton->SetImageQuorFont(0xF059, clBlack);
  bouton->SetAutosize(false);
  bouton->SetCaptionLineCount(1);
  bouton->SetBounds(10, 10, 120, 24);
  bouton->SetCaption(u"Ouvrir");
  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  const TRect droite = bouton->ZoneImage();
  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlLeft);
  const TRect gauche = bouton->ZoneImage();
  EXPECT_EQ(gauche.Left, 120 - droite.Right);
  EXPECT_EQ(gauche.Width(), droite.Width());
  EXPECT_EQ(gauche.Top, droite.Top);

  bouton->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  bouton->SetFaceStyle(TQLFlatBoutonImage::fsRounded);
  EXPECT_EQ(bouton->ZoneImage().Left, 24 / 4);
  EXPECT_EQ(bouton->ZoneImage().Width(), droite.Width());
}

// A menu set on the button opens below it when the click lands on the
// image, and forgets the button once freed; a menu on a button without an
// image gives it the drop-down arrow.
TEST_F(QLFlatBoutonImage, MenuSousLImage) {
  struct TMenuEnregistre : TPopupMenu {
    using TPopupMenu::TPopupMenu;
    std::vector<TPoint> Ouvertures;
    void Popup(int32_t X, int32_t Y) override { Ouvertures.push_back(Point(X, Y)); }
  };
  auto* bouton = NouveauBouton(0);
  auto* menu = new TMenuEnregistre(nullptr);
  EXPECT_FALSE(bouton->Glyphe().Initialized());
  bouton->SetPopupMenu(menu);
  EXPECT_EQ(bouton->Glyphe().FCodeChar, TypeCodeChar(0xF107));

  const TRect image = bouton->ZoneImage();
  ASSERT_GT(image.Left, 1);
  bouton->MouseMove({}, 1, 1);
  bouton->Click();
  EXPECT_TRUE(menu->Ouvertures.empty()) << "a click beside the image opens nothing";
  bouton->MouseMove({}, image.Left + 1, image.Top + 1);
  bouton->Click();
  ASSERT_EQ(menu->Ouvertures.size(), 1u);
  EXPECT_EQ(menu->Ouvertures[0], bouton->ClientToScreen(Point(0, bouton->Height())));
  EXPECT_EQ(menu->PopupComponent(), bouton);
  EXPECT_EQ(FClics.size(), 2u) << "the button clicks either way";

  menu->Free();
  EXPECT_EQ(bouton->PopupMenu(), nullptr);
  bouton->Click();
  EXPECT_EQ(FClics.size(), 3u);
}

} // namespace QuorlinTest::QLFlatBoutonImageTest
