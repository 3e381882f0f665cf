/*
 * Checks how PNG pictures held as program resources are loaded, scaled to the screen DPI, copied,
 * cut into state strips and replaced when missing. The tests draw small bitmaps, encode them to
 * PNG and register the bytes as RCDATA, so that loads by name find them. Registered names, the
 * DPI, the colour-blind settings and the listener for missing images are shared beyond one test,
 * so a test that changes a setting puts it back at its end.
 */
#include "foundation/DebuggerListeImage.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/rtl/Flux.h"
#include "ui/base/ChargementImages.h"
#include "ui/base/QLGestionPngImage.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLWicImage.h"

#include <gtest/gtest.h>

#include <map>

namespace QuorlinTest::QLPNGImageTest {

using namespace Quorlin;

// PNG resources made by the tests, registered once under their names.
void InscrireImage(const String& ANom, const TBitmap& AImage) {
  // The static map keeps the bytes at a fixed address until the program ends, because the
  // registration is given a bare pointer; map nodes do not move when others are added. A name
  // already present returns early, so a second picture under the same name is ignored.
  static std::map<String, TBytes> octets;
  if (octets.count(ANom)) return;
  TBytes& b = octets[ANom];
  b = AImage.EnregistrerPng();
  InscrireRessource(ANom, u"RCDATA", b.data(), b.size());
}

// 16 x 16: a red left half and a transparent right half.
void InscrireCarre16() {
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(16, 16);
  // Columns 8 to 15 are left unwritten: the transparent half relies on the bitmap starting with
  // alpha 0.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 8; ++x) b.SetPixelARGB(x, y, 0xFFFF0000);
  InscrireImage(u"EssaiCarre16", b);
}

class Images : public TEssaiIhm {};

TEST_F(Images, AgrandieAuDessusDe96Dpi) {
  InscrireCarre16();
  struct TCas {
    int32_t Dpi;
    int32_t Cote;
    bool Agrandie;
  };
  // The side follows 16 * DPI / 96: 20 at 120 and 24 at 144. FUpscaleCnt is 1 even at 96, where
  // nothing is enlarged and FUpscaled stays false.
  for (const TCas& c : {TCas{96, 16, false}, TCas{120, 20, true}, TCas{144, 24, true}}) {
    FixerDPI(c.Dpi);
    TQLPngImage image;
    image.LoadFromResourceName(u"EssaiCarre16");
    EXPECT_EQ(image.Width(), c.Cote);
    EXPECT_EQ(image.Height(), c.Cote);
    EXPECT_EQ(image.FUpscaled, c.Agrandie);
    EXPECT_EQ(image.FUpscaleCnt, 1);
    EXPECT_EQ(image.FNomRessource, u"EssaiCarre16");
    // The alpha channel survives the scaling.
    EXPECT_EQ(image.PixelARGB(1, c.Cote / 2), 0xFFFF0000u);
    EXPECT_EQ(image.PixelARGB(c.Cote - 1, c.Cote / 2) >> 24, 0u);
  }
  FixerDPI(96);
}

TEST_F(Images, AssignDepuisUnBitmapEfface) {
  InscrireCarre16();
  FixerDPI(144);
  TQLPngImage image;
  image.LoadFromResourceName(u"EssaiCarre16");
  TQLPngImage copie;
  // A copy from a TQLPngImage brings the scaling marks and the resource name along. A copy from a
  // plain TBitmap clears them, so no stale name describes the new pixels.
  copie.AssignGraphique(image);
  EXPECT_TRUE(copie.FUpscaled);
  EXPECT_EQ(copie.FUpscaleCnt, 1);
  EXPECT_EQ(copie.FNomRessource, u"EssaiCarre16");
  TBitmap simple(4, 4);
  copie.AssignGraphique(simple);
  EXPECT_FALSE(copie.FUpscaled);
  EXPECT_EQ(copie.FUpscaleCnt, 0);
  EXPECT_TRUE(copie.FNomRessource.empty());
  EXPECT_EQ(copie.Width(), 4);
  FixerDPI(96);
  // Unscaled clone: the stored size.
  EXPECT_EQ(image.CloneNoDPI()->Width(), 16);
}

TEST_F(Images, EtatsDUneBande) {
  // 96 x 16, six states: state i is a block of the colour (i, 2i, 3i)
  // with alpha 40 i.
  TBitmap b;
  b.SetPixelFormat(pf32bit);
  b.SetSize(96, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint32_t i = uint32_t(x / 16);
      // State 2 gives 0x5F502814: alpha 95, red 80, green 40, blue 20. The 15 added to alpha keeps
      // state 0 from being fully transparent, and state 5 reaches 215, still within a byte.
      b.SetPixelARGB(x, y, ((40 * i + 15) << 24) | ((40 * i) << 16) | ((20 * i) << 8) | (10 * i));
    }
  InscrireImage(u"EssaiBande", b);
  TQLPngImage bande;
  bande.LoadFromResourceNameNoDPI(u"EssaiBande");
  ASSERT_EQ(bande.TypeCouleur(), PngTypeCouleurAlpha);
  TQLPngImage etat;
  // 96 / 6 = 16 pixels for a state, so state 2 is read from columns 32 to 47.
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(etat, bande, 2, 6);
  ASSERT_EQ(etat.Width(), 16);
  ASSERT_EQ(etat.Height(), 16);
  EXPECT_EQ(etat.PixelARGB(0, 0), bande.PixelARGB(32, 0));
  EXPECT_EQ(etat.PixelARGB(15, 15), bande.PixelARGB(47, 15));
  EXPECT_EQ(etat.PixelARGB(0, 0) >> 24, 95u);
  EXPECT_EQ(etat.FNomRessource, u"EssaiBande");

  // A palette strip copies nothing.
  TQLPngImage palette;
  palette.AssignGraphique(bande);
  palette.SetTypeCouleur(PngTypePalette);
  TQLPngImage rien;
  TGestionPngImage::CopierGraphicEtatDepuisGraphicComplet(rien, palette, 2, 6);
  EXPECT_EQ(rien.Width(), 0);

  // Twice at the same DPI: the work done once.
  FixerDPI(144);
  std::vector<std::unique_ptr<TQLPngImage>> etats;
  // The vector grows to three entries so that index 2 exists, and the state is scaled: 16 * 144 /
  // 96 = 24.
  TGestionPngImage::AddOrUpdateState(etats, &bande, 2, 6);
  ASSERT_EQ(etats.size(), 3u);
  TQLPngImage* premier = etats[2].get();
  EXPECT_EQ(premier->Width(), 24);
  EXPECT_EQ(premier->Height(), 24);
  // A marker pixel: redoing the work would overwrite it or replace the object, so the second call
  // has to leave both the address and the pixel alone.
  premier->SetPixelARGB(0, 0, 0xFF123456);
  TGestionPngImage::AddOrUpdateState(etats, &bande, 2, 6);
  EXPECT_EQ(etats[2].get(), premier);
  EXPECT_EQ(premier->PixelARGB(0, 0), 0xFF123456u);
  FixerDPI(96);
}

TEST_F(Images, BandeDErreur) {
  TQLPngImage image;
  TGestionPngImage::GenericPngLoadFromRessError(&image, 16);
  ASSERT_EQ(image.Width(), 96);
  ASSERT_EQ(image.Height(), 16);
  const TColor couleurs[6] = {RGB(0xC0, 0xDC, 0xC0), RGB(0xC0, 0xC0, 0xC0), RGB(0xA6, 0xCA, 0xF0),
                              RGB(0x8B, 0x00, 0x00), RGB(0xAD, 0xFF, 0x2F), RGB(0xFA, 0x80, 0x72)};
  for (int i = 0; i < 6; ++i) {
    // At row 3 the diagonals pass near columns 3 and 12, so column 8 shows the plain background of
    // the square.
    EXPECT_EQ(image.Pixel(16 * i + 8, 3), couleurs[i]) << i;
    // Both diagonals in black.
    EXPECT_EQ(image.Pixel(16 * i + 4, 4), clBlack) << i;
    EXPECT_EQ(image.Pixel(16 * i + 4, 12), clBlack) << i;
  }
  // A null image has to be accepted; returning without a crash is the whole check.
  TGestionPngImage::GenericPngLoadFromRessError(nullptr, 16);
}

TEST_F(Images, RedimensionnementEtErreurs) {
  TBitmap b(10, 10);
  // A 1 x 1 request is ignored and the bitmap stays at 10 x 10. The 15 x 5 request further down
  // shows that proportions are not kept.
  RedimensionnerGraphique(b, 1, 1);
  EXPECT_EQ(b.Width(), 10);
  RedimensionnerGraphique(b, 10, 10);
  EXPECT_EQ(b.Width(), 10);
  RedimensionnerGraphique(b, 15, 5);
  EXPECT_EQ(b.Width(), 15);
  EXPECT_EQ(b.Height(), 5);
  EXPECT_EQ(MessageErreurWic(0x88982F60), u"Erreur lors de l'utilisation de windowscodecs.dll (ERR WINCODEC_ERR_BADIMAGE)");
  EXPECT_EQ(MessageErreurWic(0), u"Erreur lors de l'utilisation de windowscodecs.dll (ERR Unknown WinCodec Error)");
  // 2200 is 0x898, the facility number inside 0x88982F60; given alone, it gets the facility's
  // message rather than the unknown one.
  EXPECT_EQ(MessageErreurWic(2200), u"Erreur lors de l'utilisation de windowscodecs.dll (ERR FACILITY_WINCODEC_ERR)");
  EXPECT_EQ(MessageErreurWic(0x80070057),
            u"Erreur lors de l'utilisation de windowscodecs.dll (ERR WINCODEC_ERR_INVALIDPARAMETER)");
}

TEST_F(Images, ChargementSansExceptionEtFormatsRefuses) {
  // A missing resource: a 20 x 20 square that draws nothing, its name told
  // once to whoever listens.
  std::vector<String> signalees;
  // The lambda refers to a local vector, so the listener is removed with nullptr before the vector
  // goes away.
  DefinirSignalementImageAbsente([&](const String& ANom) { signalees.push_back(ANom); });
  const auto manquante = ChargerImagePngRessource(u"EssaiAbsente");
  ASSERT_NE(manquante, nullptr);
  EXPECT_EQ(manquante->Width(), 20);
  EXPECT_EQ(manquante->Height(), 20);
  EXPECT_EQ(manquante->PixelARGB(10, 10) >> 24, 0u);
  TBitmap fond(20, 20);
  fond.Canvas()->Brush()->SetColor(clWhite);
  fond.Canvas()->FillRect(Rect(0, 0, 20, 20));
  fond.Canvas()->Draw(0, 0, *manquante);
  EXPECT_EQ(fond.Pixel(10, 10), clWhite);
  EXPECT_EQ(ChargerImagePngRessource(u"EssaiAbsente")->Width(), 20);
  ChargerImagePngRessource(u"ChoixAbsente");
  // Three loads of missing names give two reports: the second load of EssaiAbsente is silent but
  // still returns the square.
  EXPECT_EQ(signalees, (std::vector<String>{u"EssaiAbsente", u"ChoixAbsente"}));
  DefinirSignalementImageAbsente(nullptr);
  TQLPngImage image;
  // The direct load throws, while ChargerImagePngRessource turns the same failure into a blank
  // square.
  EXPECT_THROW(image.LoadFromResourceNameNoDPI(u"EssaiAbsente"), EResNotFound);
  // A metafile and unknown bytes give no picture and no exception.
  static const uint8_t wmf[] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  static const uint8_t emf[] = {1, 0, 0, 0, 0x6C, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x20, 0x45, 0x4D, 0x46};
  TBitmap b;
  EXPECT_FALSE(b.ChargerDepuisOctets(wmf, sizeof wmf));
  EXPECT_FALSE(b.ChargerDepuisOctets(emf, sizeof emf));
  EXPECT_FALSE(image.ChargerPng(wmf, sizeof wmf));
  static uint8_t wmfRes[sizeof wmf];
  std::copy(std::begin(wmf), std::end(wmf), wmfRes);
  InscrireRessource(u"EssaiMetafichier", u"RCDATA", wmfRes, sizeof wmfRes);
  // An unreadable resource is no picture either.
  EXPECT_EQ(ChargerImagePngRessource(u"EssaiMetafichier")->PixelARGB(0, 0) >> 24, 0u);
}

TEST_F(Images, VarianteDaltonienneEtTraceur) {
  TBitmap bleu(16, 16);
  bleu.Canvas()->Brush()->SetColor(clBlue);
  bleu.Canvas()->FillRect(Rect(0, 0, 16, 16));
  InscrireImage(u"DaltonienEssaiCarre16", bleu);
  InscrireCarre16();
  // The variant is the resource whose name has the prefix Daltonien. Listing the key is not
  // enough: the red square is still loaded until the mode is switched on.
  SetListeImagesDaltoniennes(std::vector<String>{CleImagePng(u"EssaiCarre16")});
  EXPECT_TRUE(ImageAvecVarianteDaltonienne(u"TQLPngImage-#EssaiCarre16"));
  EXPECT_EQ(ChargerImagePngRessource(u"EssaiCarre16")->Pixel(1, 1), clRed);
  SetModeDaltonien(true);
  EXPECT_EQ(ChargerImagePngRessource(u"EssaiCarre16")->Pixel(1, 1), clBlue);
  SetModeDaltonien(false);
  SetListeImagesDaltoniennes(std::nullopt);
  EXPECT_FALSE(ImageAvecVarianteDaltonienne(u"TQLPngImage-#EssaiCarre16"));

  // The spy option is on just for this load, and what it recorded is read afterwards, filed by
  // debug type. The count check comes first because at throws when the key is absent.
  OptionsLibrairies.EspionStructureQuorlin = true;
  ChargerImagePngRessource(u"EssaiCarre16");
  OptionsLibrairies.EspionStructureQuorlin = false;
  const auto contenu = TDebuggerListeImage::Contenu();
  ASSERT_TRUE(contenu.count(TDebugType::dtPng));
  EXPECT_TRUE(contenu.at(TDebugType::dtPng).Contient(u"EssaiCarre16"));
}

} // namespace QuorlinTest::QLPNGImageTest
