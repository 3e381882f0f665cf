// The list print panel: the printer's name and fonts without a printer,
// the bounds of the font sizes, the areas its properties show and hide,
// its ideal height, and its picture in its host form.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Onglets.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLGroupBox.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLPageControl.h"
#include "ui/printing/QLSkinImprimanteListeDesign.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace QLSkinImprimanteListeDesignTest {

class QLSkinImprimanteListeDesign : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FNomSysteme = TQLSkinImprimanteListeDesign::NomImprimanteCourante;
    // No printer, whatever the machine has.
    TQLSkinImprimanteListeDesign::NomImprimanteCourante = [] { return String(); };
    Forme = Nouveau<TForm>(nullptr);
    Forme->SetBounds(0, 0, 660, 620);
    Panneau = Nouveau<TQLSkinImprimanteListeDesign>(Forme);
    Panneau->SetParent(Forme);
    Panneau->SetAlign(alClient);
  }
  void TearDown() override {
    TQLSkinImprimanteListeDesign::NomImprimanteCourante = FNomSysteme;
    TQLSkinImprimanteListeDesign::PolicesImprimante = nullptr;
    Forme->Free();
    TEssaiIhm::TearDown();
  }
  TForm* Forme = nullptr;
  TQLSkinImprimanteListeDesign* Panneau = nullptr;
  std::function<String()> FNomSysteme;
};

TEST_F(QLSkinImprimanteListeDesign, SansImprimanteAucuneEtPasDePolice) {
  Panneau->Loaded();
  EXPECT_EQ(u"Aucune", Panneau->LabelImp2->Caption());
  EXPECT_TRUE(Panneau->EFont->Items().empty());
  EXPECT_EQ(-1, Panneau->EFont->ItemIndex());
  // A printer that raises reads the same.
  TQLSkinImprimanteListeDesign::NomImprimanteCourante = []() -> String { throw Exception(u"pas de serveur"); };
  auto* autre = Nouveau<TQLSkinImprimanteListeDesign>(Forme);
  EXPECT_EQ(u"Aucune", autre->LabelImp2->Caption());
  // With one: its name, and Arial chosen among its fonts.
  TQLSkinImprimanteListeDesign::NomImprimanteCourante = [] { return String(u"Bureau"); };
  TQLSkinImprimanteListeDesign::PolicesImprimante = [] { return std::vector<String>{u"Courier New", u"Arial"}; };
  auto* troisieme = Nouveau<TQLSkinImprimanteListeDesign>(Forme);
  troisieme->SetParent(Forme);
  troisieme->Loaded();
  EXPECT_EQ(u"Bureau", troisieme->LabelImp2->Caption());
  EXPECT_EQ(u"Bureau", troisieme->LabelImp2->Hint());
  ASSERT_GE(troisieme->EFont->ItemIndex(), 0);
  EXPECT_EQ(u"Arial", troisieme->EFont->Items()[size_t(troisieme->EFont->ItemIndex())]);
}

// The font chosen at first is the one the screens are drawn in, as this
// machine has it ("Arial" comes out in Liberation Sans), not the first
// family in alphabetical order, a serif face here.
TEST_F(QLSkinImprimanteListeDesign, LaPoliceProposeeEstCelleDesEcrans) {
  struct TCas {
    std::vector<String> Polices;
    const char16_t* Attendue;
  };
  const TCas cas[] = {
      {{u"C059", u"DejaVu Sans", u"Liberation Sans", u"Nimbus Roman", u"Z003"}, u"Liberation Sans"},
      // Without it, a family of that name, and else the first.
      {{u"C059", u"Arial", u"Z003"}, u"Arial"},
      {{u"Z003", u"C059"}, u"C059"},
  };
  for (const TCas& c : cas) {
    TQLSkinImprimanteListeDesign::PolicesImprimante = [&c] { return c.Polices; };
    auto* panneau = Nouveau<TQLSkinImprimanteListeDesign>(Forme);
    panneau->SetParent(Forme);
    panneau->Loaded();
    ASSERT_GE(panneau->EFont->ItemIndex(), 0);
    EXPECT_EQ(String(c.Attendue), panneau->EFont->Items()[size_t(panneau->EFont->ItemIndex())]);
  }
}

TEST_F(QLSkinImprimanteListeDesign, LesBornesDesTaillesDePolice) {
  struct TCas {
    std::vector<std::pair<bool, int32_t>> Ecritures;  // (minimum?, value)
    int32_t Min, Max;
    String Premiere, Choisie;
  };
  const TCas cas[] = {
      {{{true, 10}, {false, 6}}, 10, 10, u"10", u"10"},
      {{{false, 40}}, 1, 40, u"1", u"8"},
      {{{false, 0}}, 1, 40, u"1", u"8"},
      {{{true, 9}}, 9, 40, u"9", u"9"},
      {{{false, 6}}, 1, 6, u"1", u"1"},
  };
  for (const TCas& k : cas) {
    auto* p = Nouveau<TQLSkinImprimanteListeDesign>(Forme);
    p->SetParent(Forme);
    for (auto [minimum, valeur] : k.Ecritures) minimum ? p->SetTailleFontMin(valeur) : p->SetTailleFontMax(valeur);
    p->Loaded();
    EXPECT_EQ(k.Min, p->TailleFontMin());
    EXPECT_EQ(k.Max, p->TailleFontMax());
    ASSERT_FALSE(p->ETailleFont->Items().empty());
    EXPECT_EQ(k.Premiere, p->ETailleFont->Items().front());
    ASSERT_GE(p->ETailleFont->ItemIndex(), 0);
    EXPECT_EQ(k.Choisie, p->ETailleFont->Items()[size_t(p->ETailleFont->ItemIndex())]);
    p->Free();
  }
}

TEST_F(QLSkinImprimanteListeDesign, LesProprietesMontrentEtCachentLeursZones) {
  Panneau->SetAvecChoixPolice(false);
  Panneau->SetAvecChoixOrientation(false);
  EXPECT_TRUE(Panneau->CadreMMP->Visible());
  Panneau->SetAvecChoixMarges(false);
  EXPECT_FALSE(Panneau->CadreMMP->Visible());
  Panneau->SetAvecChoixOrientation(true);
  EXPECT_TRUE(Panneau->CadreMMP->Visible());

  Panneau->SetBoutonsVisible({});
  EXPECT_FALSE(Panneau->PanelBoutons->Visible());
  Panneau->SetBoutonsVisible({TypeBoutonImpressionListe::BoutonFormatImpression});
  EXPECT_TRUE(Panneau->PanelBoutons->Visible());
  EXPECT_TRUE(Panneau->BoutonFormatImpression->Visible());
  EXPECT_FALSE(Panneau->BoutonPrint->Visible() || Panneau->BoutonPreview->Visible() ||
               Panneau->BoutonQuitter->Visible());

  const int32_t sousOnglet = Panneau->HauteurPanelSousOnglet();
  Panneau->SetHauteurPanelSousOnglet(40);
  EXPECT_EQ(sousOnglet, Panneau->HauteurPanelSousOnglet());

  Panneau->SetAvecChoixInfosPageEntete(false);
  Panneau->SetAvecChoixInfosPageTitreDePage(false);
  EXPECT_TRUE(Panneau->GBTitrePage->Visible());
  Panneau->SetAvecChoixInfosPagePiedDePage(false);
  EXPECT_FALSE(Panneau->GBTitrePage->Visible());
}

// The toggles of the PDF's advanced options, by e-mail and to a file: they
// stay down when clicked and come up again at the next click.
TEST_F(QLSkinImprimanteListeDesign, LesBasculesDesOptionsAvanceesDuPDF) {
  for (TQLFlatBoutonImage* b : {Panneau->EmailBtnPDFOptionsAvancees, Panneau->PDFBtnOptionsPDFAvancees}) {
    EXPECT_EQ(0xF031, b->Glyphe().FCodeChar);
    EXPECT_FALSE(b->Down());
    b->Click();
    EXPECT_TRUE(b->Down());
    b->Click();
    EXPECT_FALSE(b->Down());
  }
}

TEST_F(QLSkinImprimanteListeDesign, SansOngletsLaHauteurIdealeIgnoreLeurContenu) {
  Panneau->Loaded();
  const int32_t avec = Panneau->HauteurIdeale();
  Panneau->SetAvecOnglets(false);
  const int32_t sans = Panneau->HauteurIdeale();
  EXPECT_LT(sans, avec);
  // The tabs' contents no longer count: growing them changes nothing.
  Panneau->CadreMMP->SetHeight(Panneau->CadreMMP->Height() + 50);
  EXPECT_EQ(sans, Panneau->HauteurIdeale());
  Panneau->SetAvecOnglets(true);
  EXPECT_EQ(avec + 50, Panneau->HauteurIdeale());
}

// Each orientation stands beside its sheet, loaded by its name (not the
// transparent square of a missing picture): upright beside "Portrait",
// lying beside "Paysage", at the size of each resolution and sharp there
// (every pixel clear or opaque, none blurred by a scaling); sheets and
// buttons do not overlap and stay within the group.
TEST_F(QLSkinImprimanteListeDesign, LesOrientationsAChacuneSaFeuille) {
  for (int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    auto* p = Nouveau<TQLSkinImprimanteListeDesign>(Forme);
    p->SetParent(Forme);
    p->SetBounds(0, 0, 640, 400);
    const struct {
      TImageOrientation* Image;
      TQLRadioButton* Bouton;
      const char16_t* Nom;
      int32_t Largeur, Hauteur;
    } cas[] = {{p->ImagePortrait, p->Portrait, u"ImpPortrait", 18, 24},
               {p->ImagePaysage, p->Paysage, u"ImpPaysage", 24, 18}};
    for (const auto& c : cas) {
      SCOPED_TRACE(U8(c.Nom));
      ASSERT_TRUE(c.Image && c.Image->Image());
      const TQLPngImage& image = *c.Image->Image();
      EXPECT_EQ(image.FNomRessource.substr(0, std::char_traits<char16_t>::length(c.Nom)), c.Nom);
      EXPECT_EQ(image.Width(), c.Largeur * dpi / 96);
      EXPECT_EQ(image.Height(), c.Hauteur * dpi / 96);
      int32_t opaques = 0, flous = 0;
      for (int32_t y = 0; y < image.Height(); ++y)
        for (int32_t x = 0; x < image.Width(); ++x) {
          const uint32_t alpha = image.PixelARGB(x, y) >> 24;
          opaques += alpha == 255;
          flous += alpha != 0 && alpha != 255;
        }
      EXPECT_GT(opaques, image.Width() * image.Height() / 2);
      EXPECT_EQ(flous, 0);
      EXPECT_EQ(c.Image->Parent(), p->GBOrientation);
      EXPECT_EQ(c.Bouton->Parent(), p->GBOrientation);
      const TRect feuille = c.Image->BoundsRect(), bouton = c.Bouton->BoundsRect();
      EXPECT_GE(feuille.Width(), image.Width());
      EXPECT_EQ(feuille.Height(), image.Height());
      // Beside: on its left, the button's middle within the sheet's height.
      EXPECT_LE(feuille.Right, bouton.Left);
      EXPECT_LE(bouton.Left - feuille.Right, 8 * dpi / 96);
      EXPECT_GE((bouton.Top + bouton.Bottom) / 2, feuille.Top);
      EXPECT_LE((bouton.Top + bouton.Bottom) / 2, feuille.Bottom);
      EXPECT_GT(feuille.Top, 0);
      EXPECT_LE(feuille.Bottom, p->GBOrientation->Height());
      EXPECT_LE(bouton.Right, p->GBOrientation->Width());
    }
    // The lying sheet and its button under the upright one's.
    const TRect haut = p->ImagePortrait->BoundsRect(), bas = p->ImagePaysage->BoundsRect();
    EXPECT_LE(std::max(haut.Bottom, p->Portrait->BoundsRect().Bottom),
              std::min(bas.Top, p->Paysage->BoundsRect().Top));
    p->Free();
  }
  FixerDPI(96);
}

TEST_F(QLSkinImprimanteListeDesign, LeDialogueDImpressionDeListe) {
  auto* forme = Nouveau<TQLSkinFormImpression>(nullptr, u"Impression", TRef<IInterface>());
  forme->SetClientWidth(640);
  auto* p = Nouveau<TQLSkinImprimanteListeDesign>(forme);
  p->SetParent(forme);
  p->SetBounds(0, 0, 640, 400);
  p->Loaded();
  forme->PosterMiseEnPage();
  EXPECT_EQ(p->HauteurIdeale(), forme->ClientHeight());
  // "Fermer | Aperçu | Imprimer" on one row, the command that prints rightmost.
  TQLButton* ordre[] = {p->BoutonQuitter, p->BoutonPreview, p->BoutonPrint};
  for (size_t i = 1; i < std::size(ordre); ++i) {
    EXPECT_LE(ordre[i - 1]->Left() + ordre[i - 1]->Width(), ordre[i]->Left()) << i;
    EXPECT_EQ(ordre[i - 1]->Top(), ordre[i]->Top()) << i;
  }
  forme->Show();
  std::unique_ptr<TBitmap> image = Capturer(forme);
  ASSERT_TRUE(image);
  EXPECT_TRUE(ConformeAReference(*image, DossierReferences() / "DialogueImpressionListe.png"));
  forme->Free();
}

} // namespace QLSkinImprimanteListeDesignTest
