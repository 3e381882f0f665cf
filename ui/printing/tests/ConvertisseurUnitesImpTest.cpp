#include "ui/printing/ConvertisseurUnitesImp.h"
#include "ui/printing/RenduImage.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::ConvertisseurUnitesImpTest {

using namespace Quorlin;

// A reference device of a given resolution.
class TContexteFixe : public TContexteImpression {
public:
  explicit TContexteFixe(TSize A) : F(A) {}
  TSize Resolution() const override { return F; }

private:
  TSize F;
};

class ConvertisseurUnitesImp : public ::testing::Test {
protected:
  void SetUp() override { SetPixelsParPouceEcran(96); }
  void TearDown() override { DefinirConvertisseurCourant(nullptr); }
};

TEST_F(ConvertisseurUnitesImp, TableDesUnitesA600PixelsParPouce) {
  const TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcManuel, nullptr);
  ASSERT_EQ(c.PixelsPerInchPrinter(), (TSize{600, 600}));
  struct Cas {
    const char* Nom;
    std::function<double()> Valeur;
    double Attendu;
  };
  const Cas cas[] = {
      {"600 px en dixièmes de mm", [&] { return c.PixelsEnMillimetresX(600); }, 254},
      {"600 px en dixièmes de mm (Y)", [&] { return c.PixelsEnMillimetresY(600); }, 254},
      {"12 points en pixels", [&] { return c.PicasEnPixelsY(12); }, 100},
      {"1 pouce", [&] { return c.InchesEnPixelsX(1); }, 600},
      {"2,54 cm", [&] { return c.CentimetresEnPixelsX(2.54); }, 600},
      {"254 dixièmes de mm", [&] { return c.Convert10eMillimetresEnPixelsY(254); }, 600},
      {"600 px de l'appareil en pixels d'écran", [&] { return c.PixelsEnPixelsEcranX(600); }, 96},
      {"25,4 mm en pixels d'écran", [&] { return c.MillimetresEnPixelsEcranX(25.4); }, 96},
  };
  for (const Cas& k : cas) EXPECT_NEAR(k.Valeur(), k.Attendu, 1e-9) << k.Nom;
  EXPECT_NEAR(c.PixelsEcranXEnMillimetres(96), 25.4, 1e-9);
}

TEST_F(ConvertisseurUnitesImp, LesDemisSArrondissentAuPair) {
  // 2 pixels per inch makes exact halves: 1.25 in -> 2.5 px.
  TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcManuel, nullptr);
  c.SetPixelsPerInchPrinter({2, 2});
  EXPECT_EQ(c.InchesEnPixelsX(0.25), 0);
  EXPECT_EQ(c.InchesEnPixelsX(1.25), 2);
  EXPECT_EQ(c.InchesEnPixelsY(1.75), 4);
  EXPECT_EQ(c.InchesEnPixelsX(-1.25), -2);
  // Device at 192 px/in, screen at 96: 5 px -> 2.5 screen px.
  c.SetPixelsPerInchPrinter({192, 192});
  EXPECT_EQ(c.PixelsEnPixelsEcranX(5), 2);
  EXPECT_EQ(c.PixelsEnPixelsEcranY(7), 4);
  EXPECT_EQ(ArrondiImp(2.5), 2);
  EXPECT_EQ(ArrondiImp(3.5), 4);
  EXPECT_EQ(ArrondiImp(-0.5), 0);
}

TEST_F(ConvertisseurUnitesImp, ResolutionSelonLeGenreEtLeContexte) {
  const TContexteFixe contexte({300, 150});
  struct Cas {
    TypeGenreHandleConvertisseur Genre;
    HDC Contexte;
    TSize Attendu;
  };
  const Cas cas[] = {
      // No printer on this machine: the fixed resolution.
      {TypeGenreHandleConvertisseur::ghcImprimante, KContexteNonFourni, {600, 600}},
      {TypeGenreHandleConvertisseur::ghcImprimante, nullptr, {600, 600}},
      {TypeGenreHandleConvertisseur::ghcImprimante, &contexte, {300, 150}},
      {TypeGenreHandleConvertisseur::ghcEcran, KContexteNonFourni, {96, 96}},
      {TypeGenreHandleConvertisseur::ghcEcran, &contexte, {300, 150}},
      {TypeGenreHandleConvertisseur::ghcSpecifique, &contexte, {300, 150}},
      // A device that tells no resolution would divide by zero.
      {TypeGenreHandleConvertisseur::ghcSpecifique, nullptr, {600, 600}},
      {TypeGenreHandleConvertisseur::ghcManuel, &contexte, {600, 600}},
  };
  for (const Cas& k : cas) {
    const TConvertisseurUnitesImp c(k.Genre, k.Contexte);
    EXPECT_EQ(c.PixelsPerInchPrinter(), k.Attendu) << int(k.Genre);
    EXPECT_EQ(c.ResolutionEcran(), (TSize{96, 96}));
  }
  // X conversions take the horizontal resolution, Y the vertical one.
  const TConvertisseurUnitesImp c(TypeGenreHandleConvertisseur::ghcSpecifique, &contexte);
  EXPECT_EQ(c.InchesEnPixelsX(1), 300);
  EXPECT_EQ(c.InchesEnPixelsY(1), 150);
}

TEST_F(ConvertisseurUnitesImp, SeulLeConvertisseurManuelChangeDeResolution) {
  TConvertisseurUnitesImp manuel(TypeGenreHandleConvertisseur::ghcManuel, nullptr);
  manuel.SetPixelsPerInchPrinter({300, 300});
  EXPECT_EQ(manuel.PixelsPerInchPrinter(), (TSize{300, 300}));
  TConvertisseurUnitesImp ecran(TypeGenreHandleConvertisseur::ghcEcran, KContexteNonFourni);
  ecran.SetPixelsPerInchPrinter({300, 300});
  EXPECT_EQ(ecran.PixelsPerInchPrinter(), (TSize{96, 96}));
}

TEST_F(ConvertisseurUnitesImp, LeConvertisseurCourantSertLesConversionsDesOptions) {
  EXPECT_EQ(ConvertisseurCourant(), nullptr);
  EXPECT_EQ(ConvertisseurCourantOuDefaut().PixelsPerInchPrinter(), (TSize{600, 600}));
  auto* c = new TConvertisseurUnitesImp(TypeGenreHandleConvertisseur::ghcEcran, KContexteNonFourni);
  DefinirConvertisseurCourant(c);
  EXPECT_EQ(ConvertisseurCourant(), c);
  EXPECT_EQ(ConvertisseurCourantOuDefaut().PicasEnPixelsY(72), 96);
}

TEST_F(ConvertisseurUnitesImp, TaillesDesFormatsEnDixiemesDeMillimetre) {
  TRenduImage r;
  const std::pair<TypeFormatDocument, TSize> cas[] = {{TypeFormatDocument::impA5, {1480, 2100}},
                                                      {TypeFormatDocument::impA4, {2100, 2970}},
                                                      {TypeFormatDocument::impA3, {2970, 4200}}};
  for (const auto& [format, attendu] : cas) {
    r.FormatDocument = format;
    EXPECT_EQ(r.TailleDocumentMM(), attendu) << int(format);
  }
  // A4 on a 96 dpi screen: 210 mm -> 793.7 -> 794 px, 297 mm -> 1122.5 -> 1123.
  r.FormatDocument = TypeFormatDocument::impA4;
  EXPECT_EQ(r.TailleDocumentPixel(), (TSize{794, 1123}));
  // A custom size is in screen pixels: 96 px is one inch, 254 tenths of mm.
  r.FormatDocument = TypeFormatDocument::impPersonnalise;
  r.SetTailleDocumentPersonnaliseX(960);
  r.SetTailleDocumentPersonnaliseY(192);
  EXPECT_EQ(r.TailleDocumentPixel(), (TSize{960, 192}));
  EXPECT_EQ(r.TailleDocumentMM(), (TSize{2540, 508}));
}

} // namespace QuorlinTest::ConvertisseurUnitesImpTest
