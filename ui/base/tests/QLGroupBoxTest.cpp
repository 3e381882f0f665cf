#include "platform/ihm/Bitmap.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLTransmetteurActivation.h"
#include "ui/base/QLUtilitairesAffichage.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLGroupBoxTest {

using namespace Quorlin;

class QLGroupBox : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 400, 300);
  }
  template <class T> T* Ajouter(TWinControl* AParent, int32_t L = 0, int32_t T_ = 0, int32_t W = 50, int32_t H = 20) {
    auto* c = Nouveau<T>(FForme);
    c->SetBounds(L, T_, W, H);
    c->SetParent(AParent);
    return c;
  }
  int32_t HauteurTexte(const TControl* AControle) {
    TBitmap mesure(1, 1);
    mesure.Canvas()->SetFont(*AControle->Font());
    return mesure.Canvas()->TextHeight(u"0");
  }
  TForm* FForme = nullptr;
};

// Disabling the box greys everything inside it; enabling it brings back
// everything, also what was disabled before; a nested box decides for its
// own content.
TEST_F(QLGroupBox, LeRelaisDeLEtatActifDescendJusquAuBout) {
  for (bool relaisImbrique : {true, false}) {
    SCOPED_TRACE(relaisImbrique);
    auto* boite = Ajouter<TQLGroupBox>(FForme, 0, 0, 300, 200);
    auto* coche = Ajouter<TWinControl>(boite);
    auto* conteneur = Ajouter<TWinControl>(boite);
    auto* profond = Ajouter<TWinControl>(conteneur);
    auto* etiquette = Ajouter<TGraphicControl>(conteneur);
    auto* imbriquee = Ajouter<TQLGroupBox>(boite);
    auto* dansImbriquee = Ajouter<TWinControl>(imbriquee);
    imbriquee->SetGestionActivation(relaisImbrique);
    std::vector<TObjet*> activations;
    boite->SetSurActivation([&](TObjet* ASender) { activations.push_back(ASender); });
    coche->SetEnabled(false);

    boite->SetEnabled(false);
    for (TControl* c : std::vector<TControl*>{boite, coche, conteneur, profond, etiquette, imbriquee})
      EXPECT_FALSE(c->Enabled()) << U8(c->ClassName());
    EXPECT_EQ(dansImbriquee->Enabled(), !relaisImbrique);
    EXPECT_TRUE(activations.empty());

    boite->SetEnabled(true);
    for (TControl* c :
         std::vector<TControl*>{boite, coche, conteneur, profond, etiquette, imbriquee, dansImbriquee})
      EXPECT_TRUE(c->Enabled()) << U8(c->ClassName());
    EXPECT_EQ(activations, std::vector<TObjet*>{boite});

    // Without its own relay the box changes alone.
    boite->SetGestionActivation(false);
    boite->SetEnabled(false);
    EXPECT_TRUE(coche->Enabled());
    EXPECT_TRUE(profond->Enabled());
    boite->Free();
  }
}

// The controls to leave alone are the direct children named: neither they
// nor what they hold change; a grandchild named is changed all the same.
TEST_F(QLGroupBox, ControlesALaisserDeCote) {
  auto* racine = Ajouter<TWinControl>(FForme);
  auto* laisse = Ajouter<TWinControl>(racine);
  auto* sousLaisse = Ajouter<TWinControl>(laisse);
  auto* autre = Ajouter<TWinControl>(racine);
  auto* petitEnfant = Ajouter<TWinControl>(autre);
  TQLTransmetteurActivation::TransmettreActivation(racine, false, {laisse, petitEnfant});
  EXPECT_TRUE(laisse->Enabled());
  EXPECT_TRUE(sousLaisse->Enabled());
  EXPECT_FALSE(autre->Enabled());
  EXPECT_FALSE(petitEnfant->Enabled());
  EXPECT_TRUE(racine->Enabled());
  // A control without a window has nothing to relay to.
  auto* graphique = Ajouter<TGraphicControl>(racine);
  EXPECT_NO_THROW(TQLTransmetteurActivation::TransmettreActivation(graphique, false));
  EXPECT_TRUE(graphique->Enabled());
}

// The content sits below the caption, two pixels inside the frame; without
// a caption it takes the caption's room.
TEST_F(QLGroupBox, ZoneDuContenuSelonLeTitre) {
  auto* boite = Ajouter<TQLGroupBox>(FForme, 10, 10, 200, 120);
  const int32_t h = HauteurTexte(boite);
  ASSERT_GT(h, 8);
  EXPECT_EQ(boite->GetClientRectAtypique(), Rect(2, 2, 198, 118));
  boite->SetCaption(u"Options");
  EXPECT_EQ(boite->GetClientRectAtypique(), Rect(2, h + 2, 198, 118));
  auto* haut = Ajouter<TWinControl>(boite);
  haut->SetAlign(alTop);
  EXPECT_EQ(haut->BoundsRect(), Rect(2, h + 2, 198, h + 22));
  boite->SetCaption(u"");
  EXPECT_EQ(haut->Top(), 2);
  // The skin's look: its own font, its parent's colour, margins of 5.
  EXPECT_FALSE(boite->ParentFont());
  EXPECT_TRUE(boite->ParentColor());
  EXPECT_EQ(boite->Margins().Left(), 5);
  EXPECT_EQ(boite->Margins().Bottom(), 5);
}

TEST_F(QLGroupBox, AjusterLaHauteurAuContenu) {
  struct TCas {
    TAlign Align;
    bool Ajustee;
  };
  for (const TCas& c : {TCas{alNone, true}, TCas{alTop, true}, TCas{alBottom, true}, TCas{alLeft, false},
                        TCas{alRight, false}, TCas{alClient, false}}) {
    SCOPED_TRACE(int(c.Align));
    auto* panneau = Ajouter<TWinControl>(FForme, 0, 0, 300, 250);
    auto* boite = Ajouter<TQLGroupBox>(panneau, 0, 0, 200, 100);
    boite->SetCaption(u"Titre");
    boite->SetAlign(c.Align);
    const int32_t hauteurAvant = boite->Height();
    boite->AjusterHauteur(50);
    if (c.Ajustee) EXPECT_EQ(boite->GetClientRectAtypique().Height(), 50);
    else EXPECT_EQ(boite->Height(), hauteurAvant);
    panneau->Free();
  }
  // To the content: a child 40 high, 5 below the area's top.
  auto* boite = Ajouter<TQLGroupBox>(FForme, 0, 0, 200, 300);
  boite->SetCaption(u"Titre");
  const TRect zone = boite->GetClientRectAtypique();
  Ajouter<TWinControl>(boite, zone.Left, zone.Top + 5, 60, 40);
  boite->AjusterHauteurAuContenu();
  EXPECT_EQ(boite->GetClientRectAtypique().Height(), 45);
}

// Painted on its parent's colour, a frame of the skin's border colour from
// half the caption's height down, the caption cutting the frame's top line.
TEST_F(QLGroupBox, DessinDuCadreEtDuTitre) {
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  for (bool sombre : {false, true}) {
    SCOPED_TRACE(sombre);
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    auto* forme = Nouveau<TForm>(nullptr);
    forme->SetBounds(0, 0, 300, 200);
    forme->SetColor(sombre ? clBlack : clWhite);
    auto* boite = Nouveau<TQLGroupBox>(forme);
    boite->SetBounds(10, 10, 200, 100);
    boite->SetParent(forme);
    forme->Show();
    const int32_t h = HauteurTexte(boite);
    const TColor fond = ColorToRGB(forme->Color());
    const TColor bord = ColorToRGB(GetCouleurBordure());
    ASSERT_EQ(ColorToRGB(boite->Color()), fond);
    ASSERT_NE(bord, fond);

    auto sansTitre = Capturer(boite);
    EXPECT_EQ(sansTitre->Pixel(100, 60), fond);
    EXPECT_EQ(sansTitre->Pixel(0, 60), bord);
    EXPECT_EQ(sansTitre->Pixel(199, 60), bord);
    EXPECT_EQ(sansTitre->Pixel(100, 99), bord);
    EXPECT_EQ(sansTitre->Pixel(20, h / 2 - 1), bord);
    EXPECT_EQ(sansTitre->Pixel(100, h / 2 - 2), fond);

    // A caption of blanks is no caption: the top line runs unbroken.
    for (const char16_t* blanc : {u" ", u"   "}) {
      boite->SetCaption(blanc);
      auto blancs = Capturer(boite);
      for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(blancs->Pixel(x, h / 2 - 1), bord) << x;
    }

    boite->SetCaption(u"Options");
    auto avecTitre = Capturer(boite);
    // Under the caption's start the line is covered; past its end, drawn.
    EXPECT_EQ(avecTitre->Pixel(8, h / 2 - 1), fond);
    EXPECT_EQ(avecTitre->Pixel(150, h / 2 - 1), bord);
    // Above the frame's line, the only ink is the caption's.
    TBitmap seulTitre(200, h / 2 - 1);
    seulTitre.Canvas()->Draw(0, 0, *avecTitre);
    const TRect encreTitre = BoiteEncre(seulTitre, boite->Color());
    ASSERT_FALSE(encreTitre.IsEmpty());
    EXPECT_GE(encreTitre.Left, 8);
    EXPECT_LE(encreTitre.Right, 8 + TQLRetaillageObjet::LargeurTexteSelonPolice(boite->Font(), u"Options") + 2);
    forme->Free();
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
}

TEST_F(QLGroupBox, MesuresDAffichage) {
  // Without a parent, the bounds as they are.
  auto* seul = Nouveau<TWinControl>(FForme);
  seul->SetBounds(10, 20, 30, 40);
  EXPECT_EQ(RectangleEcran(seul), Rect(10, 20, 40, 60));
  // With one, in screen coordinates through every parent.
  auto* panneau = Ajouter<TWinControl>(FForme, 5, 7, 200, 200);
  auto* c = Ajouter<TWinControl>(panneau, 10, 20, 30, 40);
  const TPoint origine = FForme->ClientToScreen(TPoint{15, 27});
  EXPECT_EQ(RectangleEcran(c), Bounds(origine.X, origine.Y, 30, 40));

  TFont police;
  police.SetName(u"Arial");
  police.SetHeight(-11);
  const int32_t court = TQLRetaillageObjet::LargeurTexteSelonPolice(&police, u"iii");
  const int32_t long_ = TQLRetaillageObjet::LargeurTexteSelonPolice(&police, u"WWW");
  EXPECT_GT(court, 0);
  EXPECT_GT(long_, 2 * court);
  police.SetHeight(-22);
  // Twice the height, about twice the width (hinting apart).
  EXPECT_NEAR(TQLRetaillageObjet::LargeurTexteSelonPolice(&police, u"WWW"), 2 * long_, long_ / 4);
  EXPECT_EQ(TQLRetaillageObjet::LargeurTexteSelonPolice(&police, u""), 0);
}

} // namespace QuorlinTest::QLGroupBoxTest
