// The drag object of list rows: its twelve looks (hint and glyph by action,
// acceptance and place), the title kept when the drag leaves its origin,
// and the picture beside the pointer: a title box above a hint box.
#include "ui/listvalues/QLDragControlQuorlin.h"

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/Panneaux.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/tests/PoliceIconesEssai.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLDragControlQuorlinTest {

using namespace Quorlin;
using A = TDragAction;
using L = TDragControlQuorlin::TDropLinePosition;

// The tests locate the hint box by scanning for this frame colour, so it has to equal the colour
// the drag picture paints its frame with.
constexpr TColor KCadreIndication = 0x00767679;

// One form with two panels: the first is where a drag starts, the second stands for anywhere else.
// Both panels are created with the form as owner, so freeing the form is the only release in
// TearDown.
class GlisserLignes : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Forme = Nouveau<TForm>(nullptr);
    Origine = Nouveau<TCustomPanel>(Forme);
    Autre = Nouveau<TCustomPanel>(Forme);
    Origine->SetParent(Forme);
    Autre->SetParent(Forme);
  }
  void TearDown() override {
    Forme->Free();
    TEssaiIhm::TearDown();
  }
  // The first row of x whose pixel has that colour, -1 for none.
  static int32_t PremiereLigne(const TBitmap& AImage, int32_t X, TColor ACouleur) {
    // Scans down one column and stops at the first match. The alpha byte is tested first, so a
    // fully transparent pixel whose colour bits happen to match is never taken for a drawn one.
    for (int32_t y = 0; y < AImage.Height(); ++y)
      if ((AImage.PixelARGB(X, y) >> 24) != 0 && AImage.Pixel(X, y) == ACouleur) return y;
    return -1;
  }
  static bool Transparent(const TBitmap& AImage, int32_t X, int32_t Y) { return (AImage.PixelARGB(X, Y) >> 24) == 0; }

  TForm* Forme = nullptr;
  TCustomPanel* Origine = nullptr;
  TCustomPanel* Autre = nullptr;
};

TEST_F(GlisserLignes, LesDouzeApparences) {
  struct TCas {
    A Action;
    bool Accepte;
    int Lieu;  // 0 nowhere, 1 the origin, 2 elsewhere
    L Ligne;
    uint8_t Numero;
    const char16_t* Indication;
    TypeCodeChar Glyphe;
    TColor Couleur;
  };
  const TColor rouge = GetCouleurRouge(false);
  // Apart from 0 (no look) and 1 (a refused deletion on the origin), the numbers go in pairs, even
  // when the drop is accepted and odd when refused. Changing position has two pairs: 4 and 5 away
  // from the origin, 6 and 7 on it. Number 6 alone takes its hint from the overlay line, so four
  // rows share it.
  const TCas cas[] = {
      {A::dlaAucun, true, 2, L::dlpNone, 0, u"", 0, 0},
      {A::dlaSuppression, true, 0, L::dlpNone, 0, u"", 0, 0},
      {A::dlaSuppression, false, 1, L::dlpNone, 1, u"Supprimer la sélection", C_icon_remove, rouge},
      {A::dlaDeplacement, true, 1, L::dlpNone, 2, u"Déplacement", C_icon_exchange, clNone},
      {A::dlaDeplacement, false, 2, L::dlpNone, 3, u"Ce déplacement ne peut pas être effectué", C_icon_sens_interdit,
       rouge},
      {A::dlaChangerPosition, true, 2, L::dlpNone, 4, u"Insérer au rang", C_icon_fleche_droite, clNone},
      {A::dlaChangerPosition, false, 2, L::dlpNone, 5, u"L'insertion à ce rang n'est pas possible",
       C_icon_sens_interdit, rouge},
      {A::dlaChangerPosition, true, 1, L::dlpNone, 6, u"Changer de rang", C_icon_random, clNone},
      {A::dlaChangerPosition, true, 1, L::dlpBottom, 6, u"Déplacer en-dessous", C_icon_random, clNone},
      {A::dlaChangerPosition, true, 1, L::dlpTop, 6, u"Déplacer au-dessus", C_icon_random, clNone},
      {A::dlaChangerPosition, true, 1, L::dlpInside, 6, u"", C_icon_random, clNone},
      {A::dlaChangerPosition, false, 1, L::dlpNone, 7, u"Ce rang est réservé", C_icon_sens_interdit, rouge},
      {A::dlaInsererDedans, true, 1, L::dlpNone, 8, u"Déposer dedans", C_icon_signin, GetCouleurVerte(false)},
      // The one refusal without a glyph.
      {A::dlaInsererDedans, false, 2, L::dlpNone, 9, u"Impossible d'ajouter ici", 0, 0},
      {A::dlaExtraire, true, 2, L::dlpNone, 10, u"Retirer", C_icon_signout, GetCouleurOrange(false)},
      {A::dlaExtraire, false, 1, L::dlpNone, 11, u"Impossible de retirer", C_icon_sens_interdit, rouge},
  };
  for (const TCas& c : cas) {
    TDragControlQuorlin drag(Origine, A::dlaAucun);
    // The target is set before the action and the acceptance, and GetDragCursor is called last: as
    // the next test shows, a new target followed by that call resets both.
    drag.SetDragTarget(c.Lieu == 0 ? nullptr : c.Lieu == 1 ? static_cast<TControl*>(Origine) : Autre);
    drag.SetLookDragAction(c.Action);
    drag.SetAcceptDrag(c.Accepte);
    drag.OverlayLine = c.Ligne;
    const uint8_t numero = drag.NumeroApparence();
    EXPECT_EQ(numero, c.Numero);
    EXPECT_EQ(drag.HintApparence(), c.Indication) << int(numero);
    const TypeInfoChar glyphe = drag.GlypheApparence();
    EXPECT_EQ(glyphe.FCodeChar, c.Glyphe) << int(numero);
    // Rows without a glyph carry 0 as a filler colour, which means nothing and is not compared.
    if (c.Glyphe) {
      EXPECT_EQ(glyphe.FontColor, c.Couleur) << int(numero);
    }
    // The cursor stays the default one, the picture telling what happens.
    EXPECT_EQ(drag.GetDragCursor(c.Accepte, 0, 0), crDefault);
  }
}

TEST_F(GlisserLignes, LeTitreGardeUneFoisEnQuittantLOrigine) {
  TDragControlQuorlin drag(Origine, A::dlaChangerPosition);
  // Counts the target changes notified. Reaching the origin first gives none; then elsewhere, back
  // to the origin, elsewhere and nowhere give 1, 2, 3 and 4, the total checked at the end.
  int32_t changements = 0;
  drag.OnNotifyTargetChange = [&](TObjet* ASender) {
    EXPECT_EQ(ASender, &drag);
    ++changements;
  };
  EXPECT_EQ(drag.DefaultWidth, 240);
  EXPECT_EQ(drag.LookDragAction(), A::dlaAucun);
  EXPECT_TRUE(drag.AlwaysShowDragImages());
  drag.Title = u"Titre";
  // A move of the pointer takes both calls, the new target and then the cursor query, so every
  // step below goes through this pair.
  auto aller = [&](TControl* ACible) {
    drag.SetDragTarget(ACible);
    drag.GetDragCursor(true, 0, 0);
  };
  aller(Origine);
  EXPECT_EQ(changements, 0);

  aller(Autre);
  EXPECT_TRUE(drag.SomeWhereElse());
  // The look is reset to the default action.
  EXPECT_EQ(drag.LookDragAction(), A::dlaChangerPosition);
  // Title, width, acceptance and hint are all altered while away from the origin, so that the
  // return can be seen to undo each one: the title and the width of 240 come back, the other two
  // are cleared.
  drag.Title = u"Ailleurs";
  drag.DefaultWidth = 100;
  drag.SetAcceptDrag(true);
  drag.Hint = u"indication";
  aller(Origine);
  EXPECT_EQ(drag.Title, u"Titre");
  EXPECT_EQ(drag.DefaultWidth, 240);
  EXPECT_FALSE(drag.AcceptDrag());
  EXPECT_EQ(drag.Hint, u"");

  // Leaving again keeps what was kept the first time.
  drag.Title = u"Changé sur l'origine";
  aller(Autre);
  aller(nullptr);
  EXPECT_TRUE(drag.NoWhere());
  EXPECT_EQ(drag.Title, u"Titre");
  EXPECT_EQ(changements, 4);
}

TEST_F(GlisserLignes, LImageDeGlissement) {
  TPoliceIconesEssai police;
  ASSERT_NE(police.Handle(), 0u);
  // Half the system cursor's width at 96 DPI, 16 pixels for a cursor of 32. It is the column
  // probed for the hint box, whose frame starts to the right of the title's left edge.
  const int32_t curseur = GetSystemMetricsForDpi(SM_CXCURSOR, 96) / 2;
  const int32_t marge = 5;

  TDragControlQuorlin drag(Origine, A::dlaInsererDedans);
  drag.SetDragTarget(Autre);
  // A hint without a title makes no picture at all, so the list stays empty.
  drag.Hint = u"sans titre";
  drag.RecreateImgDrag(Autre, dsDragMove);
  EXPECT_EQ(drag.GetDragImages()->Count(), 0);

  // The title alone.
  drag.Title = u"Trois lignes";
  drag.Hint.clear();
  drag.SetLookDragAction(A::dlaAucun);
  drag.RecreateImgDrag(Autre, dsDragMove);
  ASSERT_EQ(drag.GetDragImages()->Count(), 1);
  // The height of the title box alone is the yardstick for the two pictures built later, one
  // equally high and one higher.
  const int32_t hauteurTitre = drag.GetDragImages()->Height();
  TBitmap seul;
  seul.Assign(*drag.GetDragImages()->Image(0));
  EXPECT_EQ(seul.Pixel(0, 0), clSilver);
  EXPECT_EQ(PremiereLigne(seul, curseur, KCadreIndication), -1);
  EXPECT_FALSE(drag.FIcone.Initialized());

  // Over the origin's rows: its glyph, no hint, and no room taken.
  drag.SetDragTarget(Origine);
  // With the line inside, this look has a glyph but an empty hint. The height must therefore equal
  // the title's alone: the glyph by itself opens no second box.
  drag.SetLookDragAction(A::dlaChangerPosition);
  drag.SetAcceptDrag(true);
  drag.OverlayLine = L::dlpInside;
  drag.RecreateImgDrag(Origine, dsDragMove);
  EXPECT_EQ(drag.GetDragImages()->Height(), hauteurTitre);

  // A hint: its box under the title's, raised over its padding.
  drag.SetDragTarget(Autre);
  // The acceptance is still true from the step before, which gives the accepted look and its
  // glyph. The caller's hint was cleared earlier, so the hint box here comes from the look itself.
  drag.SetLookDragAction(A::dlaInsererDedans);
  drag.RecreateImgDrag(Autre, dsDragMove);
  EXPECT_EQ(drag.FIcone.FCodeChar, C_icon_signin);
  const TDragImageList& liste = *drag.GetDragImages();
  ASSERT_EQ(liste.Count(), 1);
  EXPECT_EQ(liste.DragImageIndex(), 0);
  // A negative hotspot places the picture 5 pixels to the right of the pointer and 5 below it, so
  // the pointer does not cover the title.
  EXPECT_EQ(liste.DragHotspot(), (TPoint{-marge, -marge}));
  const TBitmap& image = *liste.Image(0);
  const int32_t hautIndication = PremiereLigne(image, curseur, KCadreIndication);
  ASSERT_GT(hautIndication, 0);
  // The hint box overlaps the title box by the margin: with a title 30 pixels high its frame would
  // start at row 25. The next checks show the title's white inside just above that row, and its
  // silver edge still running beside it at column 0.
  EXPECT_EQ(hautIndication, hauteurTitre - marge);
  EXPECT_EQ(image.Pixel(0, 0), clSilver);
  EXPECT_EQ(image.Pixel(curseur, hautIndication - 1), clWhite);
  EXPECT_EQ(image.Pixel(0, hautIndication), clSilver);
  EXPECT_EQ(image.Pixel(curseur, image.Height() - 1), KCadreIndication);
  // Left of the hint box, below the title: nothing.
  EXPECT_TRUE(Transparent(image, 0, image.Height() - 1));
  EXPECT_GT(image.Height(), hauteurTitre);

  // A glyph of the caller's stays over every rebuild, until a reset.
  drag.FIcone = TypeInfoChar::CreateBasic(C_icon_remove, clNone, TypeQuorFontState::efsNormal,
                                          TypeQuorFontRatio::rNormal);
  // Without this flag the rebuild would replace the glyph by the one of the current look, as it
  // did just above.
  drag.FCustomImg = true;
  drag.RecreateImgDrag(Autre, dsDragMove);
  EXPECT_EQ(drag.FIcone.FCodeChar, C_icon_remove);
  drag.ReinitialiserApparence();
  EXPECT_FALSE(drag.FIcone.Initialized());
  EXPECT_FALSE(drag.FCustomImg);
}

TEST_F(GlisserLignes, ListeDImagesVide) {
  // The list holds a single transparent pixel, so a drag can have an image list and still show
  // nothing. It is owned by the form, which is why the test does not free it.
  TDragImageList* liste = CreerListeImagesDragVide(Forme);
  ASSERT_EQ(liste->Count(), 1);
  EXPECT_EQ(liste->Width(), 1);
  EXPECT_EQ(liste->Height(), 1);
  EXPECT_TRUE(Transparent(*liste->Image(0), 0, 0));
  EXPECT_EQ(liste->DragHotspot(), (TPoint{0, -1}));
  EXPECT_EQ(liste->Owner(), Forme);
}

TEST_F(GlisserLignes, CeQuiEstGlisse) {
  // A drag without an origin control is legal: it reads as being nowhere, and the default action
  // still comes from the constructor.
  TDragControlQuorlin drag(nullptr, A::dlaDeplacement);
  EXPECT_EQ(drag.Control(), nullptr);
  EXPECT_TRUE(drag.NoWhere());
  EXPECT_TRUE(drag.DicoExtensions().EstVide());
  EXPECT_EQ(drag.DefaultAction(), A::dlaDeplacement);
}

} // namespace QuorlinTest::QLDragControlQuorlinTest
