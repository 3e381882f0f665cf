#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLLabelTest {

using namespace Quorlin;

// The mouse's coming and going, as the control receives them.
class TEtiquetteSouris : public TQLLabel {
public:
  using TQLLabel::TQLLabel;
  void Entrer() { MouseEnter(); }
  void Sortir() { MouseLeave(); }
};

class QLLabel : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 600, 300);
  }
  TEtiquetteSouris* Etiquette(const String& ACaption) {
    auto* e = Nouveau<TEtiquetteSouris>(FForme);
    e->SetParent(FForme);
    e->SetCaption(ACaption);
    return e;
  }
  // The hint the label lets through when the machinery asks it.
  static String BulleMontree(TControl* AControle) {
    THintInfo info;
    info.HintControl = AControle;
    info.HintStr = AControle->Hint();
    AControle->HintShow(info);
    return info.HintStr;
  }
  int32_t HauteurLigne(const TControl* AControle) {
    TBitmap mesure(1, 1);
    mesure.Canvas()->SetFont(*AControle->Font());
    return mesure.Canvas()->TextHeight(u"0");
  }
  TForm* FForme = nullptr;
};

// The caption is the hint, shown only when the label cuts the caption: in
// width, or in height over more than one line.
TEST_F(QLLabel, BulleSeulementQuandLeTexteEstCoupe) {
  const String texte = u"Une légende assez longue pour être coupée";
  TEtiquetteSouris* mesure = Etiquette(texte);
  ASSERT_TRUE(mesure->AutoSize());
  const int32_t largeur = mesure->Width();
  const int32_t ligne = HauteurLigne(mesure);
  ASSERT_GT(largeur, 100);
  struct TCas {
    const char* Nom;
    int32_t Largeur;
    int32_t Hauteur;
    bool RetourALaLigne;
    bool Montree;
  };
  for (const TCas& cas : std::vector<TCas>{
           {"fits", largeur, ligne, false, false},
           {"too narrow", largeur - 10, ligne, false, true},
           {"one line in a lower label", largeur, ligne / 2, false, false},
           {"two lines in a label one line high", largeur / 2 + 20, ligne, true, true},
           {"two lines with room for them", largeur / 2 + 20, 3 * ligne, true, false},
       }) {
    SCOPED_TRACE(cas.Nom);
    TEtiquetteSouris* e = Etiquette(texte);
    e->SetAutoSize(false);
    e->SetWordWrap(cas.RetourALaLigne);
    e->SetBounds(0, 0, cas.Largeur, cas.Hauteur);
    EXPECT_EQ(e->Hint(), texte);
    EXPECT_EQ(BulleMontree(e), cas.Montree ? texte : String());
  }
}

// A hint written by hand turns the automatic hint off for good: the caption
// no longer replaces it and it shows whatever the fit.  OnHint has the last
// word.
TEST_F(QLLabel, BulleEcriteALaMainEtOnHint) {
  TEtiquetteSouris* e = Etiquette(u"Court");
  EXPECT_TRUE(e->HintAuto());
  e->SetHint(u"Aide");
  EXPECT_FALSE(e->HintAuto());
  e->SetCaption(u"Autre");
  EXPECT_EQ(e->Hint(), u"Aide");
  EXPECT_EQ(BulleMontree(e), u"Aide");
  e->SetHint(u"Autre");
  EXPECT_EQ(BulleMontree(e), u"Autre");

  TEtiquetteSouris* f = Etiquette(u"Une légende coupée");
  f->SetAutoSize(false);
  f->SetWidth(10);
  f->OnHint = [](THintInfo& AInfo) { AInfo.HintStr = u"[" + AInfo.HintStr + u"]"; };
  EXPECT_EQ(BulleMontree(f), u"[Une légende coupée]");
  f->SetWidth(400);
  EXPECT_EQ(BulleMontree(f), u"[]");
}

// Each style's font and background, in light and dark mode.
TEST_F(QLLabel, StylesPoliceEtFond) {
  const bool sombreAvant = OptionsLibrairies.GestionThemesVCL.ModeSombre;
  struct TCas {
    TypeLblStyle Style;
    TFontStyles Police;
    bool Transparent;
  };
  for (bool sombre : {false, true}) {
    OptionsLibrairies.GestionThemesVCL.ModeSombre = sombre;
    for (const TCas& cas : std::vector<TCas>{{lDefault, {}, true},
                                             {LMainInformation, {fsBold}, true},
                                             {lDark, {}, false},
                                             {lWarning, {fsBold, fsItalic}, true},
                                             {lBaseConnaissance, {fsUnderline}, true}}) {
      SCOPED_TRACE(int(cas.Style) + 10 * sombre);
      TEtiquetteSouris* e = Etiquette(u"Texte");
      e->SetLblStyle(cas.Style);
      EXPECT_EQ(e->Font()->Name(), u"Arial");
      EXPECT_EQ(e->Font()->Size(), 8);
      EXPECT_EQ(e->Font()->Style(), cas.Police);
      EXPECT_EQ(e->Transparent(), cas.Transparent);
      const TColor attendue = cas.Style == lWarning            ? GetCouleurRouge(false)
                              : cas.Style == lBaseConnaissance ? GetCouleurLien()
                                                               : GetCouleurTexte(true);
      EXPECT_EQ(e->Font()->Color(), attendue);
      if (cas.Style == lDark) EXPECT_EQ(e->Color(), GetCouleurFondNeutre());
    }
    TEtiquetteSouris* inactive = Etiquette(u"Texte");
    inactive->SetEnabled(false);
    inactive->SetLblStyle(lDefault);
    EXPECT_EQ(inactive->Font()->Color(), GetCouleurTexte(false));
  }
  OptionsLibrairies.GestionThemesVCL.ModeSombre = sombreAvant;
}

// Links: the hand cursor; a hypertext label turns the window-text colour
// into the link colour but keeps a colour of its own, and underlines only
// under the mouse; the knowledge-base link is always underlined and takes a
// background under the mouse.  A font set on a link keeps the link's look.
TEST_F(QLLabel, LiensSuiventLaSouris) {
  TEtiquetteSouris* lien = Etiquette(u"Lien");
  lien->SetLblStyle(lHyperText);
  EXPECT_EQ(lien->Cursor(), crCurseurClic);
  EXPECT_EQ(lien->Font()->Color(), GetCouleurLien());
  lien->Entrer();
  EXPECT_TRUE(lien->Font()->Style().Contient(fsUnderline));
  lien->Sortir();
  EXPECT_FALSE(lien->Font()->Style().Contient(fsUnderline));

  TEtiquetteSouris* vert = Etiquette(u"Lien vert");
  vert->Font()->SetColor(clGreen);
  vert->SetLblStyle(lHyperText);
  vert->Entrer();
  EXPECT_EQ(vert->Font()->Color(), clGreen);
  EXPECT_TRUE(vert->Font()->Style().Contient(fsUnderline));
  vert->SetEnabled(false);
  vert->Entrer();
  EXPECT_FALSE(vert->Font()->Style().Contient(fsUnderline));

  TEtiquetteSouris* base = Etiquette(u"Base");
  base->SetLblStyle(lBaseConnaissance);
  base->Entrer();
  EXPECT_FALSE(base->Transparent());
  EXPECT_EQ(base->Color(), GetCouleurFondNeutre());
  base->Sortir();
  EXPECT_TRUE(base->Transparent());
  base->Font()->SetColor(clWindowText);
  EXPECT_EQ(base->Font()->Color(), GetCouleurLien());
  EXPECT_TRUE(base->Font()->Style().Contient(fsUnderline));
}

// Sized to its caption at a given width: a wrapped caption takes at most
// that width and as many lines as it needs; the label's own settings are put back.
TEST_F(QLLabel, MesurerRectangleRemetLesReglages) {
  TEtiquetteSouris* e = Etiquette(u"Un texte qui tient sur plusieurs lignes une fois replié");
  e->SetWordWrap(true);
  e->SetAutoSize(false);
  e->SetAlign(alTop);
  const int32_t ligne = HauteurLigne(e);
  const TRect r = e->MesurerRectangle(80, true);
  EXPECT_LE(r.Width(), 80);
  EXPECT_GT(r.Width(), 40);
  EXPECT_GE(r.Height(), 3 * ligne);
  EXPECT_FALSE(e->AutoSize());
  EXPECT_EQ(e->Align(), alTop);
}

// Painted on the form: the dark band fills its label, the plain style
// leaves the form's colour between its letters.
TEST_F(QLLabel, DessinDuFondSelonLeStyle) {
  FForme->SetColor(clWhite);
  TEtiquetteSouris* sombre = Etiquette(u"Bande");
  sombre->SetLblStyle(lDark);
  sombre->SetAutoSize(false);
  sombre->SetBounds(10, 10, 200, 30);
  TEtiquetteSouris* simple = Etiquette(u"Texte");
  simple->SetAutoSize(false);
  simple->SetBounds(10, 60, 200, 30);
  FForme->Show();
  auto image = Capturer(FForme);
  ASSERT_NE(ColorToRGB(GetCouleurFondNeutre()), ColorToRGB(clWhite));
  EXPECT_EQ(image->Pixel(150, 35), ColorToRGB(GetCouleurFondNeutre()));
  EXPECT_EQ(image->Pixel(150, 85), ColorToRGB(clWhite));
  EXPECT_EQ(image->Pixel(150, 45), ColorToRGB(clWhite));
}

// A change of DPI scales the font and the label measures its caption again:
// its size is the caption's in the scaled font, not the old size scaled.
TEST_F(QLLabel, ChangementDeDPIRemesure) {
  TEtiquetteSouris* e = Etiquette(u"Une légende mesurée à nouveau");
  e->ChangeScale(144, 96);
  TBitmap mesure(1, 1);
  mesure.Canvas()->SetFont(*e->Font());
  const TSize attendue = mesure.Canvas()->TextExtent(e->Caption());
  EXPECT_EQ(e->Width(), attendue.cx);
  EXPECT_EQ(e->Height(), attendue.cy);
}

// Through the application's hint machinery: the pointer resting on a label
// that fits shows nothing; on one that cuts its caption, the caption.
TEST_F(QLLabel, BulleParLaMachinerie) {
  FForme->Show();
  TEtiquetteSouris* e = Etiquette(u"Une légende assez longue pour être coupée");
  e->SetShowHint(true);
  const int32_t largeur = e->Width();
  auto survoler = [&] {
    TGestionBulles::SourisSur(nullptr, {0, 0});
    TGestionBulles::SourisSur(e, e->ClientToScreen({2, 2}));
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    return TGestionBulles::FenetreAffichee();
  };
  EXPECT_EQ(survoler(), nullptr);
  e->SetAutoSize(false);
  e->SetWidth(largeur / 2);
  THintWindow* bulle = survoler();
  ASSERT_NE(bulle, nullptr);
  EXPECT_EQ(bulle->Caption(), e->Caption());
  TGestionBulles::SourisSur(nullptr, {0, 0});
}

// A label takes no word from its parent on its hints: in a form that shows
// hints, the pointer over a label never told asks the form; told so, the
// label.
TEST_F(QLLabel, SesBullesNeSuiventPasLeParent) {
  FForme->SetShowHint(true);
  TEtiquetteSouris* e = Etiquette(u"Une légende");
  EXPECT_EQ(TGestionBulles::ControleABulle(e), FForme);
  e->SetShowHint(true);
  EXPECT_EQ(TGestionBulles::ControleABulle(e), e);
}

} // namespace QuorlinTest::QLLabelTest
