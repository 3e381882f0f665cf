// The colour picker: its custom-colour lines, the honeycomb and the chart,
// the fields and the swatches, the modal run through Execute, and its
// picture once widened.
#include "ui/controls/QLColorDialog.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLColorDialogCouleurs.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/tests/support/RepondreFiche.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::QLColorDialogTest {

using namespace Quorlin;

TEST(LignesCouleursPerso, LectureEtRepartition) {
  const struct {
    const char16_t* Ligne;
    TColor Couleur;
  } lectures[] = {
      {u"ColorA=00FF8000", 0xFF8000}, {u"ColorB=00ff8000", 0xFF8000}, {u"ColorC=FFFFFF", clWhite},
      {u"=00FF0000", clWhite},         {u"ColorD", clWhite},           {u"ColorE=zz", clWhite},
      {u"ColorF=", clWhite},           {u"X=12=34", clWhite},          {u"ColorG=0000007B", 0x7B},
  };
  for (const auto& k : lectures) EXPECT_EQ(LireCouleurPerso(k.Ligne), k.Couleur) << U8(k.Ligne);

  // White fills no swatch (the free ones are white), nor does a colour
  // already shown; only the first sixteen lines count.
  std::vector<String> lignes = {u"ColorA=00FFFFFF", u"ColorB=00FF8000", u"ColorC=pas hexa", u"ColorD=00FF8000",
                                u"ColorE=000000FF"};
  for (int i = 0; i < 11; ++i) lignes.push_back(u"ColorX=0000000" + IntToStr(i % 10));
  lignes.push_back(u"ColorQ=00123456");
  const TCouleursPerso c = RepartirCouleursPerso(lignes);
  EXPECT_EQ(c[0], 0xFF8000);
  EXPECT_EQ(c[1], 0x0000FF);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(c[size_t(2 + i)], i) << i;
  for (size_t i = 12; i < c.size(); ++i) EXPECT_EQ(c[i], clWhite) << i;

  const std::vector<String> ecrites = EcrireCouleursPerso(c);
  ASSERT_EQ(ecrites.size(), 16u);
  EXPECT_EQ(ecrites[0], u"ColorA=00FF8000");
  EXPECT_EQ(ecrites[1], u"ColorB=000000FF");
  EXPECT_EQ(ecrites[15], u"ColorP=00FFFFFF");
}

class SelecteurCouleur : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
  }
  void TearDown() override {
    Application->OnIdle = nullptr;
    if (FForme) FForme->Free();
    TEssaiIhm::TearDown();
  }
  TQLPickColorDialog* Forme() {
    FForme = Nouveau<TQLPickColorDialog>(nullptr, 1);
    return FForme;
  }
  // Runs AAction on the dialog Execute shows, then answers it.
  static void Repondre(std::function<void(TQLPickColorDialog*)> AAction, TModalResult AReponse) {
    RepondreFiche<TQLPickColorDialog>(std::move(AAction), AReponse);
  }
  static std::vector<TColor> Pastilles(TQLPickColorDialog* AF) {
    std::vector<TColor> r;
    for (int32_t i = 0; i < KNombreCouleursPerso; ++i) r.push_back(AF->CouleurPastille(i));
    return r;
  }
  static std::vector<int32_t> Champs(TQLPickColorDialog* AF) {
    std::vector<int32_t> r;
    for (TQLNumericEdit* e : {AF->EdH, AF->EdS, AF->EdL, AF->EdR, AF->EdG, AF->EdB}) r.push_back(int32_t(e->Value()));
    return r;
  }
  TQLPickColorDialog* FForme = nullptr;
};

TEST_F(SelecteurCouleur, AlveolesEtChoixSurLesPolygones) {
  auto* f = Forme();
  const auto& p = f->Polygones();
  ASSERT_EQ(p.size(), 61u);
  // Row 5 (the middle one) starts at the left edge, nine cells 26 px apart.
  EXPECT_EQ(p[26].FPoints,
            (std::vector<TPoint>{{0, 91}, {12, 84}, {13, 84}, {25, 91}, {25, 104}, {13, 111}, {12, 111}, {0, 104}}));
  EXPECT_EQ(p[30].FColor, clWhite);
  EXPECT_EQ(p[30].FPoints[0], (TPoint{104, 91}));
  EXPECT_EQ(f->ImagePolygones().Pixel(116, 97), clWhite);
  EXPECT_EQ(f->ImagePolygones().Pixel(116, 14), TColor(0x181BA7));
  // A point in the white cell picks it; the fields follow.
  f->ChoisirSurPolygones(116, 97);
  EXPECT_EQ(f->NouvelleCouleur(), clWhite);
  EXPECT_EQ(f->LblNewClr->Color(), clWhite);
  EXPECT_EQ(Champs(f), (std::vector<int32_t>{160, 0, 240, 255, 255, 255}));
  // Its cell outlined in black, in the image the honeycomb shows.
  EXPECT_EQ(f->ImagePolygones().Pixel(104, 97), clBlack);
  EXPECT_EQ(f->ImagePolygones().Pixel(108, 97), clWhite);
  // Between cells, over the face colour: nothing changes.
  f->ChoisirSurPolygones(2, 2);
  EXPECT_EQ(f->NouvelleCouleur(), clWhite);
}

TEST_F(SelecteurCouleur, MireALuminance60) {
  auto* f = Forme();
  f->EdL->SetValue(60);
  EXPECT_EQ(f->Luminance(), 60);
  f->ChoisirSurMire(80, 40);
  // The new colour is the chart's, at luminance 120; the fields give it at 60.
  const TColor mire = CouleurHLSVersRGB(TypeCouleurHLS{80, 120, 200});
  EXPECT_EQ(f->NouvelleCouleur(), mire);
  EXPECT_EQ(f->LblNewClr->Color(), mire);
  const TColor a60 = CouleurHLSVersRGB(TypeCouleurHLS{80, 60, 200});
  EXPECT_EQ(Champs(f), (std::vector<int32_t>{80, 200, 60, GetRValue(a60), GetGValue(a60), GetBValue(a60)}));
  // The cross round (hue, 240 - saturation): white boxes outlined in black.
  EXPECT_EQ(f->ImageMire().Pixel(80 - 7, 40), clWhite);
  EXPECT_EQ(f->ImageMire().Pixel(80 - 10, 40), clBlack);
  EXPECT_EQ(f->ImageMire().Pixel(80, 40), mire);
  // Past the edges counts as the edge.
  f->ChoisirSurMire(500, -20);
  EXPECT_EQ(f->Teinte(), 240);
  EXPECT_EQ(f->Saturation(), 240);
  // The luminance bar shows the current hue and saturation from light to dark.
  EXPECT_EQ(f->ImageDegrade().Pixel(6, 0), TColor(0xC5C5C5));
  EXPECT_EQ(f->ImageDegrade().Pixel(6, 120), CouleurHLSVersRGB(TypeCouleurHLS{240, 120, 240}));
}

TEST_F(SelecteurCouleur, ChampsFlecheEtPastilles) {
  auto* f = Forme();
  f->EdR->SetValue(0);
  f->EdG->SetValue(128);
  f->EdB->SetValue(255);
  EXPECT_EQ(f->NouvelleCouleur(), RGB(0, 128, 255));
  EXPECT_EQ(Champs(f)[0], int32_t(CouleurRGBVersHLS(RGB(0, 128, 255)).Teinte));
  // The arrow: luminance from the point, kept within the bar.
  f->ChoisirLuminance(60);
  EXPECT_EQ(f->Luminance(), 180);
  f->ChoisirLuminance(1000);
  EXPECT_EQ(f->Luminance(), 240 - int32_t(240.0 * (252 - 11 - 1) / 240));
  f->MoletteLuminance(true);
  EXPECT_EQ(f->EdL->Value(), f->Luminance());
  // Adding: to the first white swatch, never twice, the last one when all
  // are taken; the swatch of the new colour framed.
  f->ChoisirSurPolygones(116, 97);  // white: the free swatches' own colour
  f->ChoisirSurPolygones(116, 14);
  f->BtnAddPersoClick(f->BtnAddPerso);
  f->BtnAddPersoClick(f->BtnAddPerso);
  EXPECT_EQ(f->CouleurPastille(0), TColor(0x181BA7));
  EXPECT_EQ(f->CouleurPastille(1), clWhite);
  EXPECT_TRUE(f->PastilleEncadree(0));
  for (int32_t i = 0; i < KNombreCouleursPerso; ++i) f->SetCouleurPastille(i, i + 1);
  f->BtnAddPersoClick(f->BtnAddPerso);
  EXPECT_EQ(f->CouleurPastille(15), TColor(0x181BA7));
  // A click on a swatch takes its colour; a white one is ignored.
  f->SetCouleurPastille(3, clWhite);
  f->PastilleClick(3);
  EXPECT_EQ(f->NouvelleCouleur(), TColor(0x181BA7));
  f->PastilleClick(2);
  EXPECT_EQ(f->NouvelleCouleur(), 3);
  EXPECT_TRUE(f->PastilleEncadree(2));
  EXPECT_FALSE(f->PastilleEncadree(15));
}

TEST_F(SelecteurCouleur, ChampHexadecimal) {
  auto* f = Forme();
  const struct {
    char16_t Tape, Garde;
  } touches[] = {{u'a', u'A'}, {u'F', u'F'}, {u'7', u'7'}, {u'g', 0}, {u'\b', 0}, {u'#', 0}};
  for (const auto& t : touches) {
    char16_t k = t.Tape;
    f->EdHexColorKeyPress(f->EdHexColor, k);
    EXPECT_EQ(k, t.Garde) << int(t.Tape);
  }
  EXPECT_EQ(f->EdHexColor->Text(), u"0000FF");  // red, blue first
  // Typed in: the field's change handler reads it.
  f->EdHexColor->SetText(u"FF8000");
  f->EdHexColor->OnChange(f->EdHexColor);
  EXPECT_EQ(f->NouvelleCouleur(), TColor(0xFF8000));
  EXPECT_EQ(Champs(f)[3], 0);
  EXPECT_EQ(Champs(f)[5], 255);
}

TEST_F(SelecteurCouleur, ExecuteEcritSeizeLignes) {
  TQLColorDialog d(nullptr);
  d.Color = TColor(0x181BA7);
  d.SetCustomColors({u"ColorA=00FFFFFF", u"ColorB=00FF8000", u"ColorC=pas hexa", u"ColorD=00181BA7"});
  std::vector<TColor> vues;
  bool encadree = false, etroite = false;
  Repondre(
      [&](TQLPickColorDialog* F) {
        vues = Pastilles(F);
        encadree = F->PastilleEncadree(1);
        etroite = F->ClientWidth() == 245 && F->BtnOpenPerso->Enabled() && !F->BtnHelp->Visible();
        F->ChoisirSurPolygones(116, 97);
      },
      mrOk);
  EXPECT_TRUE(d.Execute());
  EXPECT_TRUE(etroite);
  ASSERT_EQ(vues.size(), 16u);
  EXPECT_EQ(vues[0], TColor(0xFF8000));
  EXPECT_EQ(vues[1], TColor(0x181BA7));
  EXPECT_TRUE(encadree);
  EXPECT_EQ(vues[2], clWhite);
  EXPECT_EQ(d.Color, clWhite);
  std::vector<String> attendu = {u"ColorA=00FF8000", u"ColorB=00181BA7"};
  for (char16_t l = u'C'; l <= u'P'; ++l) attendu.push_back(String(u"Color") + l + u"=00FFFFFF");
  EXPECT_EQ(d.CustomColors(), attendu);

  // Enter answers OK.
  d.Color = clBlack;
  Repondre([](TQLPickColorDialog* F) {
    uint16_t entree = VK_RETURN;
    F->KeyDown(entree, {});
    EXPECT_EQ(F->ModalResult(), mrOk);
  }, mrOk);
  EXPECT_TRUE(d.Execute());
  EXPECT_EQ(d.Color, clBlack);

  // Cancel changes nothing; both open options: wide, the button disabled.
  d.Options = {TColorDialogOption::cdFullOpen, TColorDialogOption::cdPreventFullOpen, TColorDialogOption::cdShowHelp};
  d.Color = clBtnFace;
  bool large = false;
  TColor ancienne = clNone;
  Repondre(
      [&](TQLPickColorDialog* F) {
        large = F->ClientWidth() == 525 && !F->BtnOpenPerso->Enabled() && F->BtnHelp->Visible();
        ancienne = F->LblOldClr->Color();
        F->ChoisirSurPolygones(116, 14);
      },
      mrCancel);
  EXPECT_FALSE(d.Execute());
  EXPECT_TRUE(large);
  EXPECT_EQ(ancienne, ColorToRGB(clBtnFace));
  EXPECT_EQ(d.Color, clBtnFace);
  EXPECT_EQ(d.CustomColors(), attendu);
}

TEST_F(SelecteurCouleur, ImageLarge) {
  TQLColorDialog d(nullptr);
  d.Color = TColor(0x1FE5EF);
  d.Options = {TColorDialogOption::cdFullOpen};
  d.SetCustomColors({u"ColorA=00FF8000", u"ColorB=001FE5EF", u"ColorC=00532821"});
  std::unique_ptr<TBitmap> image;
  String arbre;
  Repondre(
      [&](TQLPickColorDialog* F) {
        arbre = ArbreControles(F);
        image = Capturer(F);
      },
      mrCancel);
  d.Execute();
  EXPECT_EQ(arbre.substr(0, arbre.find(u'\n')), u"TQLPickColorDialog (697, 368, 525, 343) \"Choix de couleur\"");
  for (const char16_t* ligne : {u"  TQLNumericEdit (390, 248, 30, ", u"  TQLButton (247, 312, 262, 24) \"Ajouter aux couleurs personnalisées\"",
                                u"  TQLSkinPanel (510, 0, 15, 252)", u"  TQLLabel (7, 229, "})
    EXPECT_NE(arbre.find(ligne), String::npos) << U8(ligne) << "\n" << U8(arbre);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "SelecteurCouleur_large.png"));
}

} // namespace QuorlinTest::QLColorDialogTest
