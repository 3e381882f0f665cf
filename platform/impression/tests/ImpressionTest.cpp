// Pages recorded against a reference device and replayed on images and PDF
// documents; PDF protection as the PDF tools read it; grey pictures.
#include "platform/ihm/Bitmap.h"
#include "platform/ihm/GPGraphics.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/impression/EcrivainPDF.h"
#include "platform/impression/ImageImpression.h"
#include "platform/impression/Metafile.h"
#include "platform/impression/tests/support/OutilsPdfEssai.h"
#include "tests/support/Support.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class Impression : public TEssaiIhm {};

// Pages are recorded at 600 pixels per inch in both directions, so one inch is 600 units in the
// drawing calls below.
const TPeripheriqueReference K600{{600, 600}};

// A page of one inch square at 600 dpi: a black square on its second
// quarter-inch band.
std::unique_ptr<TMetafile> PageCarre() {
  // The metafile's MM sizes are in hundredths of a millimetre: 2540 is 25.4 mm, one inch, hence
  // 600 pixels on K600.
  auto page = std::make_unique<TMetafile>();
  page->SetMMWidth(2540);
  page->SetMMHeight(2540);
  // The recording ends when this canvas is destroyed on return. The metafile is on the heap, so
  // handing its pointer to the caller does not move the object the canvas refers to.
  TMetafileCanvas c(*page, &K600);
  c.Brush()->SetColor(clBlack);
  c.FillRect(Rect(150, 150, 300, 300));
  return page;
}

// Follows a page through its three states: empty before recording, still empty while its canvas
// lives, and ready once the canvas is destroyed. It is then replayed at three sizes to show that
// the drawing scales with the target rectangle.
TEST_F(Impression, UnePageEnregistreeSeRejoueAToutesLesTailles) {
  auto page = std::make_unique<TMetafile>();
  page->SetMMWidth(2540);
  page->SetMMHeight(2540);
  EXPECT_TRUE(page->Empty());
  {
    TMetafileCanvas c(*page, &K600);
    // The page is 600 pixels wide at 600 dpi; points are the device's.
    EXPECT_EQ(600, page->Width());
    EXPECT_NE(0u, c.Handle());
    c.Font()->SetName(u"Arial");
    c.Font()->SetSize(12);
    // 12 points at 600 pixels per inch are 12 x 600 / 72 = 100 pixels; the minus sign marks a
    // character height, as opposed to a cell height.
    EXPECT_EQ(-100, c.Font()->Height());
    EXPECT_TRUE(page->Empty()) << "a page still being recorded is not ready";
    c.Brush()->SetColor(clBlack);
    c.FillRect(Rect(150, 150, 300, 300));
  }
  // The recording canvas went out of scope just above, and that alone completes the page.
  // Replaying an empty page would make the pixel checks pointless, so the test stops here on
  // failure.
  ASSERT_FALSE(page->Empty());
  for (int cote : {72, 96, 300}) {
    TBitmap image(cote, cote);
    image.Canvas()->Brush()->SetColor(clWhite);
    image.Canvas()->FillRect(Rect(0, 0, cote, cote));
    DessinerMetafile(*image.Canvas(), Rect(0, 0, cote, cote), *page);
    // The square runs from 150 to 300 out of 600, a quarter to a half of the side. At 72 pixels
    // that is 18 to 36: pixels 19 and 34 must be black, 16 and 37 white. The gaps of a pixel or
    // two leave room for rounding at the edges.
    const int debut = cote / 4, fin = cote / 2;
    SCOPED_TRACE(cote);
    EXPECT_EQ(clBlack, image.Pixel(debut + 1, debut + 1));
    EXPECT_EQ(clBlack, image.Pixel(fin - 2, fin - 2));
    EXPECT_EQ(clWhite, image.Pixel(debut - 2, debut - 2));
    EXPECT_EQ(clWhite, image.Pixel(fin + 1, fin + 1));
  }
}

TEST_F(Impression, UnTexteEnregistreSeRejoueCommeDessineDirectement) {
  // 36 points written one inch from the corner of a two-inch page at 600
  // pixels per inch: replayed at its own size it covers the pixels the same
  // text drawn straight on an image covers; at 72 pixels per inch, the same
  // box scaled.
  auto ecrire = [](TCanvas& c) {
    // The same lambda draws on the recording canvas and on the plain image, so a difference
    // between the results can only come from the canvas or the replay.
    c.Font()->SetName(u"Arial");
    c.Font()->SetSize(36);
    c.Font()->SetColor(clBlack);
    c.SetBkMode(TRANSPARENT);
    c.TextOut(600, 600, u"Quorlin");
  };
  auto blanche = [](int cote) {
    auto b = std::make_unique<TBitmap>(cote, cote);
    b->Canvas()->Brush()->SetColor(clWhite);
    b->Canvas()->FillRect(Rect(0, 0, cote, cote));
    return b;
  };
  // 5080 hundredths of a millimetre are two inches, which makes the page 1200 pixels wide and high
  // at 600 pixels per inch, the size of the images compared.
  TMetafile page;
  page.SetMMWidth(5080);
  page.SetMMHeight(5080);
  {
    TMetafileCanvas c(page, &K600);
    ecrire(c);
  }
  auto direct = blanche(1200);
  // Font sizes in points depend on the canvas resolution. Set to that of K600, 36 points become
  // 300 pixels here as in the recording; without it the two texts would differ in size.
  direct->Canvas()->Font()->SetPixelsPerInch(600);
  ecrire(*direct->Canvas());
  auto rejouee = blanche(1200);
  DessinerMetafile(*rejouee->Canvas(), Rect(0, 0, 1200, 1200), page);
  const TRect d = BoiteEncre(*direct, clWhite);
  // Two blank images would have equal boxes and equal pixels, so the comparison means something
  // only once ink has been found.
  ASSERT_FALSE(d.IsEmpty());
  EXPECT_EQ(d, BoiteEncre(*rejouee, clWhite));
  EXPECT_TRUE(ComparerImages(*direct, *rejouee).Tolere());

  auto petite = blanche(144);
  // 144 pixels for two inches is 72 per inch. Text starting at 600 is therefore expected near 600
  // x 72 / 600 = 72; the two pixels of tolerance absorb the integer division and the glyphs being
  // rasterised at a smaller size.
  DessinerMetafile(*petite->Canvas(), Rect(0, 0, 144, 144), page);
  const TRect p = BoiteEncre(*petite, clWhite);
  EXPECT_NEAR(d.Left * 72 / 600, p.Left, 2);
  EXPECT_NEAR(d.Top * 72 / 600, p.Top, 2);
  EXPECT_NEAR(d.Width() * 72 / 600, p.Width(), 2);
  EXPECT_NEAR(d.Height() * 72 / 600, p.Height(), 2);
}

// A page of every kind of drawing the canvas does (clipped and nested
// states, hatches, shapes, dashes, underlined and turned text, pictures,
// anti-aliased lines) replayed at its own size gives the pixels the same
// drawing gives on an image: nothing is lost, doubled or drawn out of its
// clip or its order.
TEST_F(Impression, UnePageDeToutesSortesSeRejoueCommeDessineeDirectement) {
  // A red picture with a blue centre: with two colours, a shifted or badly stretched copy shows up
  // in the comparison.
  TBitmap vignette(8, 8);
  vignette.Canvas()->Brush()->SetColor(clRed);
  vignette.Canvas()->FillRect(Rect(0, 0, 8, 8));
  vignette.Canvas()->Brush()->SetColor(clBlue);
  vignette.Canvas()->FillRect(Rect(2, 2, 6, 6));
  auto dessiner = [&](TCanvas& c) {
    c.Brush()->SetColor(clWhite);
    c.FillRect(Rect(0, 0, 300, 300));
    // Each SaveDC returns the number that its RestoreDC needs. The fills deliberately overrun
    // their clips: green reaches only 10 to 60, and yellow only 20 to 30, because the inner clip
    // is intersected with the outer one.
    const int32_t etat = c.SaveDC();
    c.IntersectClipRect(Rect(10, 10, 60, 60));
    c.Brush()->SetColor(clGreen);
    c.FillRect(Rect(0, 0, 100, 100));
    const int32_t interieur = c.SaveDC();
    c.IntersectClipRect(Rect(20, 20, 30, 30));
    c.Brush()->SetColor(clYellow);
    c.FillRect(Rect(0, 0, 100, 100));
    // Only the inner clip is undone here. Navy, asked for from 40 to 100, still stops at 60
    // because the outer clip holds until etat is restored.
    c.RestoreDC(interieur);
    c.Brush()->SetColor(clNavy);
    c.FillRect(Rect(40, 40, 100, 100));
    c.RestoreDC(etat);
    c.Brush()->SetStyle(bsDiagCross);
    c.Brush()->SetColor(clMaroon);
    c.Pen()->SetColor(clBlack);
    c.Rectangle(70, 10, 130, 60);
    c.Brush()->SetColor(clTeal);
    c.Ellipse(140, 10, 190, 60);
    const TPoint triangle[] = {{200, 60}, {225, 10}, {250, 60}};
    c.Polygon(triangle);
    c.Pen()->SetStyle(psDash);
    c.MoveTo(10, 70);
    c.LineTo(290, 70);
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(3);
    c.MoveTo(10, 80);
    c.LineTo(290, 95);
    c.Pen()->SetWidth(1);
    c.Font()->SetName(u"Arial");
    c.Font()->SetHeight(-20);
    c.Font()->SetColor(clBlack);
    c.Font()->SetStyle(TFontStyles{fsUnderline, fsStrikeOut});
    c.SetBkMode(TRANSPARENT);
    c.TextOut(10, 110, u"Souligné");
    c.Font()->SetStyle({});
    c.Brush()->SetColor(clSilver);
    c.TextOut(150, 110, u"Opaque");
    // Orientation counts tenths of a degree, so 900 is a quarter turn. It goes back to 0
    // afterwards.
    c.Font()->SetOrientation(900);
    c.SetBkMode(TRANSPARENT);
    c.TextOut(270, 290, u"Tourné");
    c.Font()->SetOrientation(0);
    c.Draw(10, 150, vignette);
    c.StretchDraw(Rect(30, 150, 62, 182), vignette);
    // 128 out of 255 blends the picture at about half strength, so the result depends on what was
    // already drawn beneath it.
    c.AlphaBlend(70, 150, vignette, 128);
    // The GDI+ style drawing goes through the same canvas and must keep its place after the calls
    // above. Its colours are ARGB: 0x800000FF is a half-transparent blue. The wrapper ends with
    // the lambda, before the recording canvas does.
    TGPGraphics g(c);
    g.SetSmoothingMode(SmoothingModeAntiAlias8x8);
    g.DrawLine(TGPPen(0xFF800080, 2), 10, 200, 200, 260);
    g.FillEllipse(TGPBrush::Uni(0x800000FF), {150, 150, 60, 40});
  };
  TMetafile page;
  // This page is sized in pixels, before its canvas is created. Replayed into 300 by 300 it needs
  // no scaling, which is what allows an exact comparison.
  page.SetWidth(300);
  page.SetHeight(300);
  {
    TMetafileCanvas c(page, &K600);
    dessiner(c);
  }
  TBitmap direct(300, 300);
  direct.Canvas()->Font()->SetPixelsPerInch(600);
  dessiner(*direct.Canvas());
  TBitmap rejouee(300, 300);
  DessinerMetafile(*rejouee.Canvas(), Rect(0, 0, 300, 300), page);
  const TEcartImages ecart = ComparerImages(direct, rejouee);
  EXPECT_TRUE(ecart.MemeTaille);
  // No differing pixel is accepted, unlike the text test, which settles for Tolere.
  EXPECT_EQ(0, ecart.PixelsDifferents) << "of " << ecart.Total;
}

// A metafile that never had a canvas can still be replayed: the call must return normally and
// leave the background as it was. The centre pixel stands for the image.
TEST_F(Impression, UnePageVideNeDessineRien) {
  TMetafile vide;
  TBitmap image(50, 50);
  image.Canvas()->Brush()->SetColor(clWhite);
  image.Canvas()->FillRect(Rect(0, 0, 50, 50));
  DessinerMetafile(*image.Canvas(), Rect(0, 0, 50, 50), vide);
  EXPECT_EQ(clWhite, image.Pixel(25, 25));
}

TEST_F(Impression, UnePageDuPDFGardeSaGeometrie) {
  // A square of one inch, one inch from the corner of an A4 page at 600
  // pixels per inch, read back at 72.
  TMetafile page;
  page.SetMMWidth(21000);
  page.SetMMHeight(29700);
  {
    TMetafileCanvas c(page, &K600);
    c.Brush()->SetColor(clBlack);
    c.FillRect(Rect(600, 600, 1200, 1200));
  }
  TEcrivainPDF e;
  e.Commencer();
  // The sheet size is in tenths of a millimetre whereas the metafile's is in hundredths: 2100 here
  // and 21000 above are both 210 mm. Mixing the units would change the scale of the page.
  e.AjouterPage(page, {2100, 2970});
  TDossierTemporaire d;
  const auto chemin = EcrireFichier(d.Chemin(), "carre.pdf", e.Terminer({}));
  // With -singlefile, pdftoppm adds no page number to the output name, so the picture is found as
  // carre.png.
  const TSortieOutil rendu = ExecuterOutil(
      "pdftoppm", {"-r", "72", "-png", "-singlefile", chemin.string(), (d.Chemin() / "carre").string()});
  ASSERT_EQ(0, rendu.Code) << rendu.Texte;
  TBitmap image;
  ASSERT_TRUE(image.LoadFromFile(U((d.Chemin() / "carre.png").string())));
  // At 72 pixels per inch the square from 600 to 1200 should span 72 to 144. One pixel either way
  // allows for the renderer's edges.
  const TRect encre = BoiteEncre(image, clWhite);
  EXPECT_NEAR(72, encre.Left, 1);
  EXPECT_NEAR(72, encre.Top, 1);
  EXPECT_NEAR(144, encre.Right, 1);
  EXPECT_NEAR(144, encre.Bottom, 1);
}

// Each sheet keeps the size passed with it, even when both come from the same metafile: swapping
// the two figures gives a landscape page. The test also checks the document's information and that
// a writer can be used again.
TEST_F(Impression, UnDocumentPDFAUneFeuilleParPageDansSonSens) {
  auto page = PageCarre();
  TEcrivainPDF e;
  e.SetAuteur(u"Quorlin");
  e.SetProducteur(u"Quorlin");
  e.Commencer();
  e.AjouterPage(*page, {2100, 2970});
  e.AjouterPage(*page, {2970, 2100});
  EXPECT_EQ(2, e.NombrePages());
  const TBytes pdf = e.Terminer({});
  TDossierTemporaire d;
  const auto chemin = EcrireFichier(d.Chemin(), "deux.pdf", pdf);
  const TSortieOutil info = ExecuterOutil("pdfinfo", {"-f", "1", "-l", "2", chemin.string()});
  ASSERT_EQ(0, info.Code) << info.Texte;
  EXPECT_EQ("2", ValeurPdfInfo(info, "Pages"));
  EXPECT_EQ("Quorlin", ValeurPdfInfo(info, "Producer"));
  EXPECT_EQ("Quorlin", ValeurPdfInfo(info, "Author"));
  EXPECT_EQ("no", ValeurPdfInfo(info, "Encrypted"));
  // The run of spaces belongs to the key, since pdfinfo pads the page number when given a range.
  // 210 mm is 595.3 points and 297 mm is 841.9, reported as 595 and 842.
  EXPECT_EQ("595 x 842 pts (A4)", ValeurPdfInfo(info, "Page    1 size"));
  EXPECT_EQ("842 x 595 pts (A4)", ValeurPdfInfo(info, "Page    2 size"));
  // The writer is ready for another document.
  e.Commencer();
  e.AjouterPage(*page, {2100, 2970});
  // Commencer starts the count again: had the earlier pages been kept, this would be 3.
  EXPECT_EQ(1, e.NombrePages());
}

TEST_F(Impression, UnDocumentProtegeSOuvreAvecLeMotDePasseEtNeSImprimePas) {
  auto page = PageCarre();
  TEcrivainPDF e;
  e.Commencer();
  e.AjouterPage(*page, {2100, 2970});
  // Only encryption and a user password are set, so the refusals expected below come from the
  // default permissions, with accessibility the one right granted. The accent in the password also
  // checks that it reaches the file in the encoding the tools use.
  TProtectionPDF protection;
  protection.Chiffrer = true;
  protection.MotDePasseUtilisateur = u"sésame";
  const TBytes pdf = e.Terminer(protection);
  TDossierTemporaire d;
  const std::string chemin = EcrireFichier(d.Chemin(), "protege.pdf", pdf).string();

  EXPECT_TRUE(ProtegeParMotDePasse(chemin, "sésame",
                                   {"R = 6", "print high resolution: not allowed", "print low resolution: not allowed",
                                    "modify anything: not allowed", "extract for any purpose: not allowed",
                                    "extract for accessibility: allowed", "stream encryption method: AESv3"}));
}

// Each case grants one right and checks that the other stays refused, so two flags exchanged on
// the way to the file would fail both cases.
TEST_F(Impression, LesPermissionsDUnDocumentProtegeSuiventLaProtection) {
  struct TCas {
    bool Impression, Extraction;
    const char* Attendus[2];
  };
  const TCas cas[] = {
      {true, false, {"print high resolution: allowed", "extract for any purpose: not allowed"}},
      {false, true, {"print high resolution: not allowed", "extract for any purpose: allowed"}},
  };
  auto page = PageCarre();
  TDossierTemporaire d;
  for (const TCas& c : cas) {
    TEcrivainPDF e;
    e.Commencer();
    e.AjouterPage(*page, {2100, 2970});
    TProtectionPDF p;
    p.Chiffrer = true;
    p.Impression = c.Impression;
    p.Extraction = c.Extraction;
    // The same name serves both cases: the second document replaces the first, which has been
    // examined by then.
    const std::string chemin = EcrireFichier(d.Chemin(), "p.pdf", e.Terminer(p)).string();
    // Without a user password it opens freely, its permissions kept.
    const TSortieOutil s = ExecuterOutil("qpdf", {"--show-encryption", chemin});
    ASSERT_EQ(0, s.Code) << s.Texte;
    for (const char* attendu : c.Attendus) EXPECT_NE(std::string::npos, s.Texte.find(attendu)) << attendu << s.Texte;
  }
}

TEST_F(Impression, UneImageEnGrisGardeSaGeometrieEtDesOctetsEgaux) {
  struct TCas {
    TColor Couleur;
    int Gris;
  };
  // 0.3 x 255 = 76.5 rounds to 76 (halves to even); 0.59 x 255 = 150.45.
  const TCas cas[] = {{clRed, 76}, {clLime, 150}, {clBlue, 28}, {clWhite, 255}, {clBlack, 0}, {RGB(10, 20, 30), 18}};
  // One column for each colour, three rows high.
  TBitmap image(int(std::size(cas)), 3);
  for (int x = 0; x < int(std::size(cas)); ++x)
    for (int y = 0; y < 3; ++y) image.SetPixelARGB(x, y, 0xFF000000u | uint32_t(GetRValue(cas[x].Couleur)) << 16 |
                                                             uint32_t(GetGValue(cas[x].Couleur)) << 8 |
                                                             GetBValue(cas[x].Couleur));
  ConvertirEnNiveauxDeGris(image);
  ASSERT_EQ(int(std::size(cas)), image.Width());
  ASSERT_EQ(3, image.Height());
  for (int x = 0; x < int(std::size(cas)); ++x) {
    // The weights are 0.3, 0.59 and 0.11. RGB(10, 20, 30) gives 3 + 11.8 + 3.3 = 18.1, hence 18,
    // and pure blue 28.05, hence 28.
    const int g = cas[x].Gris;
    // Reading the last row shows that the conversion went through the whole height, and the three
    // channels must carry the same value.
    EXPECT_EQ(RGB(uint8_t(g), uint8_t(g), uint8_t(g)), image.Pixel(x, 2)) << x;
  }
}

} // namespace
