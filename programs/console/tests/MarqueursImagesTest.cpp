// The tour's count of missing pictures: the blank box a font draws for a
// character it lacks and the solid red square are found, and what a screen
// shows otherwise (text, frames, check boxes, the skin's reds) is not.
#include "programs/console/tests/MarqueursImagesEssai.h"

#include "platform/ihm/Canvas.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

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
  TBitmap image(420, 120);
  TCanvas& c = *image.Canvas();
  c.Brush()->SetColor(TColor(0xF7F7F7));
  c.FillRect(Rect(0, 0, 420, 120));
  c.Font()->SetName(u"DejaVu Sans");
  c.Font()->SetColor(clBlack);
  struct TCas {
    int Taille;
    String Texte;
    int Boites;
  };
  // A character of the private area that no font of the machine has.
  const TCas cas[] = {{9, u"Actif \uEB00", 1},
                      {12, u"\uEB00 et \uEB01", 2},
                      {9, u"0O8DHB[]|l1 n°0 ()", 0},
                      {14, u"Mot de passe : ●●●●●", 0}};
  int y = 2, boites = 0;
  for (const TCas& k : cas) {
    c.Font()->SetSize(k.Taille);
    c.TextOut(4, y, k.Texte);
    y += 2 * k.Taille;
    boites += k.Boites;
  }
  // A check box's empty frame, a framed field, a scroll bar's thumb.
  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(TColor(0x646464));
  c.Rectangle(Rect(300, 4, 313, 17));
  c.Rectangle(Rect(320, 4, 400, 24));
  c.Rectangle(Rect(300, 30, 316, 70));
  c.Brush()->SetStyle(bsSolid);
  // The skin's red tab, and the loaders' old red square.
  c.Brush()->SetColor(TColor(0x2E10C8));
  c.FillRect(Rect(330, 30, 400, 60));
  c.Brush()->SetColor(clRed);
  c.FillRect(Rect(380, 80, 400, 100));
  const std::vector<TMarqueurImage> trouves = TChercheurMarqueurs(image).Chercher();
  EXPECT_EQ(Compter(trouves, "boite-vide"), boites) << DecrireMarqueurs(trouves);
  EXPECT_EQ(Compter(trouves, "carre-rouge"), 1) << DecrireMarqueurs(trouves);
  EXPECT_EQ(trouves.size(), size_t(boites + 1)) << DecrireMarqueurs(trouves);
}

} // namespace QuorlinTest::MarqueursImagesTest
