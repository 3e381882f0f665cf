// The tour's count of missing pictures: the blank box a font draws for a
// character it lacks, the icon font's framed square for a code it has no
// pictogram for, and the solid red square are found, and what a screen
// shows otherwise (text, frames, check boxes, drawn pictograms, the skin's
// reds) is not.
#include "programs/console/tests/MarqueursImagesEssai.h"

#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLQuorFont.h"
#include "ui/base/QLQuorFontCodes.h"

#include <gtest/gtest.h>


namespace QuorlinTest::MarqueursImagesTest {

using namespace Quorlin;

int Compter(const std::vector<TMarqueurImage>& AMarqueurs, const std::string& AGenre) {
  int n = 0;
  for (const TMarqueurImage& m : AMarqueurs) n += m.Genre == AGenre;
  return n;
}

TEST(MarqueursImages, BoitesVidesEtCarresRouges) {
  AssurerApplicationIhm();
  TBitmap image(420, 240);
  TCanvas& c = *image.Canvas();
  c.Brush()->SetColor(TColor(0xF7F7F7));
  c.FillRect(Rect(0, 0, 420, 240));
  c.Font()->SetColor(clBlack);
  struct TCas {
    const char16_t* Police;
    int Taille;
    String Texte;
    int Boites, Cadres;
  };
  ASSERT_NE(ChargerPoliceQuorFont(), 0u);
  // A character of the private area that no font of the machine has; a code
  // the icon font holds no pictogram for, and three it draws (the user
  // statuses: figures, not squares), at the sizes the screens use.  At 9
  // points the font's square is too small to be told from a ring.
  const String sansDessin(1, char16_t(C_icon_uniF1C1));
  const String statuts = String(1, char16_t(C_icon_super_administrateur)) + u" " +
                         String(1, char16_t(C_icon_administrateur_base)) + u" " + String(1, char16_t(C_icon_uniF2C0));
  const TCas cas[] = {{u"DejaVu Sans", 9, u"Actif \uEB00", 1, 0},
                      {u"DejaVu Sans", 12, u"\uEB00 et \uEB01", 2, 0},
                      {u"DejaVu Sans", 9, u"0O8DHB[]|l1 n°0 ()", 0, 0},
                      {u"DejaVu Sans", 14, u"Mot de passe : ●●●●●", 0, 0},
                      {u"Quor-Font", 9, statuts, 0, 0},
                      {u"Quor-Font", 14, sansDessin + u" " + statuts + u" " + sansDessin, 0, 2},
                      {u"Quor-Font", 20, statuts + u" " + sansDessin, 0, 1}};
  int y = 2, boites = 0, cadres = 0;
  for (const TCas& k : cas) {
    c.Font()->SetName(k.Police);
    c.Font()->SetSize(k.Taille);
    c.TextOut(4, y, k.Texte);
    y += 2 * k.Taille;
    boites += k.Boites;
    cadres += k.Cadres;
  }
  // A check box's empty frame, a framed field, a scroll bar's thumb.
  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(TColor(0x646464));
  c.Rectangle(Rect(300, 4, 313, 17));
  c.Rectangle(Rect(320, 4, 400, 24));
  c.Rectangle(Rect(300, 30, 316, 70));
  c.Brush()->SetStyle(bsSolid);
  // A window's border, with a letter's strokes behind it that close a
  // glyph-sized box against it.
  c.Brush()->SetColor(TColor(0x646464));
  c.FillRect(Rect(350, 110, 351, 170));
  c.FillRect(Rect(346, 130, 351, 131));
  c.FillRect(Rect(346, 138, 351, 139));
  c.FillRect(Rect(346, 130, 347, 139));
  // The skin's red tab, and the loaders' old red square.
  c.Brush()->SetColor(TColor(0x2E10C8));
  c.FillRect(Rect(330, 30, 400, 60));
  c.Brush()->SetColor(clRed);
  c.FillRect(Rect(380, 80, 400, 100));
  const std::vector<TMarqueurImage> trouves = TChercheurMarqueurs(image).Chercher();
  EXPECT_EQ(Compter(trouves, "boite-vide"), boites) << DecrireMarqueurs(trouves);
  EXPECT_EQ(Compter(trouves, "carre-rouge"), 1) << DecrireMarqueurs(trouves);
  EXPECT_EQ(Compter(trouves, "cadre-vide"), cadres) << DecrireMarqueurs(trouves);
  EXPECT_EQ(trouves.size(), size_t(boites + cadres + 1)) << DecrireMarqueurs(trouves);
}

// Pieces of the real console's screens: the status chooser while the icon
// font lacked its three pictograms (a square on each row, the selected
// row's on its pale disc), the same once they are drawn, and a page's
// grey-framed check box beside its label; the journal's buttons while the
// support button's picture was missing (its crossed stand-in); a year's
// list at 144 dpi, its "0" round but with a flat inside.
TEST(MarqueursImages, CadresVidesEtCroixDesEcransReels) {
  AssurerApplicationIhm();
  const struct {
    const char* Fichier;
    int Cadres, Croix;
  } cas[] = {{"statut-glyphes-absents.png", 3, 0},
             {"statut-glyphes-dessines.png", 0, 0},
             {"case-a-cocher.png", 0, 0},
             {"bouton-image-absente.png", 0, 1},
             {"annee-144dpi.png", 0, 0}};
  for (const auto& k : cas) {
    const std::vector<TMarqueurImage> trouves =
        MarqueursImagesAbsentes(std::string(QUORLIN_SOURCES) + "/programs/console/tests/data/marqueurs/" + k.Fichier);
    EXPECT_EQ(Compter(trouves, "cadre-vide"), k.Cadres) << k.Fichier << "\n" << DecrireMarqueurs(trouves);
    EXPECT_EQ(Compter(trouves, "croix-absente"), k.Croix) << k.Fichier << "\n" << DecrireMarqueurs(trouves);
    EXPECT_EQ(Compter(trouves, "boite-vide"), 0) << k.Fichier << "\n" << DecrireMarqueurs(trouves);
    EXPECT_EQ(trouves.size(), size_t(k.Cadres + k.Croix)) << k.Fichier << "\n" << DecrireMarqueurs(trouves);
  }
}

} // namespace QuorlinTest::MarqueursImagesTest
