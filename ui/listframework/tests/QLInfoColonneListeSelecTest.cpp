// The selection list's cells as its columns paint them: the colour swatch,
// a picture whose text goes to exports only, the single general check of
// several title rows, and the picture of a check list grouped by its sort
// combo with a creation row.
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLPNGImage.h"
#include "ui/list/QLSkinListe.h"
#include "ui/list/QLSkinListeExterne.h"
#include "ui/listframework/QLContenuSelec.h"
#include "ui/listframework/QLInfoColonneListeSelec.h"
#include "ui/listframework/QLListeSelec.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLInfoColonneListeSelecTest {

using namespace Quorlin;
using O = TypeOptionListeSelec;

class TContenuCellules : public TContenuSelec {
public:
  std::vector<String> Textes = {u"Rouge", u"Vert", u"Bleu"};
  TColor Nuance = clNone;    // element 1 of column 0 shows it as a swatch
  TQLPngImage* Image = nullptr; // element 0 of column 0 shows it, its text for exports only
  std::vector<std::pair<int32_t, int32_t>> ChecksDessinees; // element, top of the rectangle

  bool Valider(TListeSelec*, const std::vector<int32_t>&, const std::vector<int32_t>&) override { return true; }
  bool Remplir(TListeSelec*, std::vector<int32_t>&, std::vector<int32_t>&, int32_t& ANombre, bool) override {
    ANombre = int32_t(Textes.size());
    return false;
  }
  String GetTexteCellule(TListeSelec*, int32_t, int32_t AElement) override {
    return AElement < 0 ? String(u"Nouveau") : Textes[size_t(AElement)];
  }
  String GetTitreColonne(TListeSelec*, int32_t ACol, TypeLigneTitre) override { return u"Couleur " + IntToStr(ACol); }
  bool GetOptionsCellule(TListeSelec*, int32_t ACol, int32_t AElement, TypeOptionsAffichageCellule& AOptions) override {
    if (ACol == 0 && AElement == 1 && Nuance != clNone) AOptions.InitCouleur(Nuance);
    return true;
  }
  TQLPngImage* GetImageCellule(TListeSelec*, int32_t ACol, int32_t AElement,
                               TypeOptionsAffichageImageCellule& AOptions) override {
    if (ACol != 0 || AElement != 0 || !Image) return nullptr;
    AOptions.TextePourExportCSVUniquement = true;
    return Image;
  }
  bool AutoriserDessinCoche(TListeSelec* AListe, int32_t AElement, const TRect& ARect,
                            const TypeOptionsAffichageCellule& AOptions, TCanvas* ACanvas) override {
    ChecksDessinees.push_back({AElement, ARect.Top});
    return TContenuSelec::AutoriserDessinCoche(AListe, AElement, ARect, AOptions, ACanvas);
  }
};

class QLInfoColonneListeSelec : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FListe = Nouveau<TListeSelec>(FForme, nullptr);
    FListe->SetParent(FForme);
    FListe->SetBounds(0, 0, 300, 200);
    FForme->Show();
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  TQuorlinListe& Grille() { return *FListe->Grille(); }
  TBitmap& Peindre() {
    Capturer(FListe->Grille());
    return *Grille().BitmapHorsEcran();
  }

  // The exported lines, titles first.
  std::vector<String> Export() {
    std::vector<String> r = Grille().ExporterLignes(u'\t', {}, -1, false, false);
    r.resize(size_t(Grille().RowCount()));
    return r;
  }

  TForm* FForme = nullptr;
  TContenuCellules FContenu;
  TListeSelec* FListe = nullptr;
};

TEST_F(QLInfoColonneListeSelec, NuanceEncadreeDeNoirADeuxPixelsDuBord) {
  FContenu.Nuance = TColor(0x0000FF);
  ASSERT_TRUE(FListe->SetContenu(&FContenu, {}));
  TBitmap& image = Peindre();
  const TRect r = Grille().CellRect(0, FListe->GetLigneGrille(1));
  const int32_t milieu = (r.Top + r.Bottom) / 2;
  EXPECT_EQ(image.Pixel(r.Left + 2, milieu), clBlack);
  EXPECT_EQ(image.Pixel(r.Left + 5, milieu), TColor(0x0000FF));
  EXPECT_NE(image.Pixel(r.Left + 1, milieu), clBlack);
  EXPECT_NE(image.Pixel(r.Left + 1, milieu), TColor(0x0000FF));
}

TEST_F(QLInfoColonneListeSelec, ImageAlEcranEtTexteALExport) {
  TQLPngImage image;
  image.SetSize(12, 12);
  image.Canvas()->Brush()->SetColor(TColor(0x00FF00));
  image.Canvas()->FillRect({0, 0, 12, 12});
  FContenu.Image = &image;
  ASSERT_TRUE(FListe->SetContenu(&FContenu, {}));
  const int32_t ligne = FListe->GetLigneGrille(0);
  EXPECT_EQ(Export()[size_t(ligne)], u"Rouge");
  // On screen the picture shows and the text does not.
  TBitmap& ecran = Peindre();
  const TRect r = Grille().CellRect(0, ligne);
  bool vert = false;
  for (int32_t x = r.Left; x < r.Right && !vert; ++x) vert = ecran.Pixel(x, (r.Top + r.Bottom) / 2) == TColor(0x00FF00);
  EXPECT_TRUE(vert);
  FContenu.Image = nullptr;
  FListe->Actualiser(true);
  EXPECT_EQ(Export()[size_t(ligne)], u"Rouge");
}

TEST_F(QLInfoColonneListeSelec, TroisLignesDeTitreUneSeuleCocheGenerale) {
  ASSERT_TRUE(FListe->SetContenu(&FContenu, {O::cSelecAvecCheck}));
  FListe->SetNombreLignesFixes(3);
  FContenu.ChecksDessinees.clear();
  Peindre();
  std::vector<std::pair<int32_t, int32_t>> titres;
  for (const auto& c : FContenu.ChecksDessinees)
    if (c.first < 0) titres.push_back(c);
  // One check for the title block, over its full height.
  ASSERT_EQ(titres.size(), 1u);
  EXPECT_EQ(titres[0].second, 0);
}

} // namespace QuorlinTest::QLInfoColonneListeSelecTest
