// The drag image list: pictures copied at the list's size, the mask colour
// transparent, the drag's picture and its hot spot.
#include "platform/ihm/DragObject.h"

#include <gtest/gtest.h>

namespace QuorlinTest::DragObjectTest {

using namespace Quorlin;

TEST(ListeImagesGlissement, ImagesMasqueesALaTailleDeLaListe) {
  TDragImageList liste(nullptr);
  liste.SetSize(3, 2);
  TBitmap image(4, 4);
  image.Canvas()->Brush()->SetColor(clFuchsia);
  image.Canvas()->FillRect(Rect(0, 0, 4, 4));
  image.Canvas()->SetPixel(1, 0, clBlue);
  image.Canvas()->SetPixel(2, 1, clWhite);
  ASSERT_EQ(liste.AddMasked(image, clFuchsia), 0);
  const TBitmap& copie = *liste.Image(0);
  EXPECT_EQ(copie.Width(), 3);
  EXPECT_EQ(copie.Height(), 2);
  EXPECT_EQ(copie.PixelARGB(1, 0), 0xFF0000FFu);
  EXPECT_EQ(copie.PixelARGB(2, 1), 0xFFFFFFFFu);
  EXPECT_EQ(copie.PixelARGB(0, 0) >> 24, 0u);
  EXPECT_EQ(liste.Image(1), nullptr);

  EXPECT_FALSE(liste.SetDragImage(1, 0, 0));
  EXPECT_EQ(liste.DragImageIndex(), -1);
  EXPECT_TRUE(liste.SetDragImage(0, -5, -5));
  EXPECT_EQ(liste.DragHotspot(), (TPoint{-5, -5}));
  // Another size starts the list again.
  liste.SetSize(8, 8);
  EXPECT_EQ(liste.Count(), 0);
  EXPECT_EQ(liste.DragImageIndex(), -1);
}

TEST(ObjetGlissement, CurseurSelonLAccord) {
  TDragObject objet;
  EXPECT_EQ(objet.GetDragCursor(true, 0, 0), crDrag);
  EXPECT_EQ(objet.GetDragCursor(false, 0, 0), crNoDrop);
  EXPECT_EQ(objet.DragTarget(), nullptr);
  EXPECT_EQ(objet.GetDragImages(), nullptr);
}

} // namespace QuorlinTest::DragObjectTest
