// The list's widgets: a cell widget takes no click before a paint made it
// active, a cell button opens only the console's menus, and a bar button
// gives the grid the focus back.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/list/tests/GrilleEssai.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "ui/base/QLDrawControls.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/QLSkinListeWidgets.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLSkinListeWidgetsTest {

using namespace Quorlin;
using namespace QuorlinTest::GrilleEssai;

class QLSkinListeWidgets : public TEssaiGrille {
protected:
  void SetUp() override {
    TEssaiGrille::SetUp();
    FGrille->SetBounds(0, 30, 400, 270);
  }
  // A click where the grid routes clicks: to the shown widget under the
  // point, if any.
  bool CliquerDansLaGrille(TPoint APoint) {
    TDrawControl* w = FGrille->WidgetSousPoint(APoint, 0);
    if (!w) return false;
    w->MouseDown({ssLeft}, APoint.X, APoint.Y);
    w->Click();
    return true;
  }
};

TEST_F(QLSkinListeWidgets, InactifAvantLaPeinture) {
  auto* coche = Nouveau<TCellCheckbox>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault);
  FGrille->EnregistrerWidget(coche, 0);
  coche->SetBounds(10, 10, 16, 16);
  EXPECT_FALSE(coche->ContientPoint({12, 12}));
  EXPECT_FALSE(CliquerDansLaGrille({12, 12}));
  EXPECT_FALSE(coche->Checked);
  // What the paint does when it draws the widget.
  coche->SetVisible(true);
  EXPECT_TRUE(CliquerDansLaGrille({12, 12}));
  EXPECT_TRUE(coche->Checked);

  // Every kind starts so; the debug button, made by the paint, does not.
  for (TDrawControl* w : std::initializer_list<TDrawControl*>{
           Nouveau<TCellImage>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault),
           Nouveau<TCellGroupedButton>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault),
           Nouveau<TCellComboBox>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault),
           Nouveau<TCellRadioButton>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault),
           Nouveau<TCellToggleSwitch>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault),
           Nouveau<TCellZoneClick>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault),
           Nouveau<TCellButton>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault)}) {
    EXPECT_FALSE(w->GetVisible()) << U8(w->ClassName());
    FGrille->EnregistrerWidget(w, 1);
  }
  auto* debug = Nouveau<THtmlDebugButton>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault);
  debug->SetVisible(true);
  EXPECT_TRUE(debug->GetVisible());
  FGrille->EnregistrerWidget(debug, 0);
  // Only the picture may take the look of a title.
  EXPECT_TRUE(Supports<IAccepterLookTitre>(FGrille->ControlesDessines(1)[0]));
  EXPECT_FALSE(Supports<IAccepterLookTitre>(FGrille->ControlesDessines(1)[6]));
  FGrille->RetirerWidget(debug);
  EXPECT_EQ(FGrille->ControlesDessines(0).Count(), 1u);
}

// A cell button opens its attached object only when that is the console's
// popup menu.
TEST_F(QLSkinListeWidgets, BoutonDeCelluleEtMenu) {
  FForme->Show();
  Application->ProcessMessages();
  auto* bouton = Nouveau<TCellButton>(FGrille, FGrille->Canvas(), FGrille->Canvas(), false, crDefault);
  FGrille->EnregistrerWidget(bouton, 0);
  bouton->SetCaption(u"Menu");
  bouton->SetBounds(10, 10, 20, 20);
  bouton->SetVisible(true);
  const TRect r = bouton->GetBoundsRect();
  ASSERT_FALSE(r.IsEmpty());
  const TPoint centre{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
  int32_t clics = 0;
  bouton->OnClick = [&](TObjet*) { ++clics; };
  TObjet simple;
  bouton->MenuPopup = &simple;
  ASSERT_TRUE(CliquerDansLaGrille(centre));
  EXPECT_EQ(clics, 1);
  std::vector<TElementMenuMontre> elements;
  TPoint ecran;
  EXPECT_FALSE(MenuMontre(elements, ecran));

  auto* menu = Nouveau<TQLPopupMenu>(FForme);
  Nouveau<TMenuItem>(menu->Items())->SetCaption(u"Trier");
  bouton->MenuPopup = menu;
  ASSERT_TRUE(CliquerDansLaGrille(centre));
  EXPECT_EQ(clics, 2);
  ASSERT_TRUE(MenuMontre(elements, ecran));
  EXPECT_EQ(elements.front().Libelle, "Trier");
  FermerMenu();
  bouton->MenuPopup = nullptr;
}

TEST_F(QLSkinListeWidgets, BoutonDeBarreEtFocus) {
  auto* autre = Nouveau<TCustomControl>(FForme);
  autre->SetParent(FForme);
  autre->SetBounds(410, 10, 50, 20);
  autre->SetTabStop(true);
  auto* rendant = TQLSkinListeBoutonImage::CreateBouton(*FListe, true);
  rendant->SetParent(FListe);
  auto* gardant = TQLSkinListeBoutonImage::CreateBouton(*FListe, false);
  gardant->SetParent(FListe);
  EXPECT_EQ(rendant->Owner(), FListe);
  EXPECT_FALSE(rendant->DrawButtonFace());
  EXPECT_FALSE(rendant->Autosize());
  FForme->Show();
  FForme->SetFocus();
  Application->ProcessMessages();

  autre->SetFocus();
  gardant->Click();
  EXPECT_TRUE(autre->Focused());
  rendant->Click();
  EXPECT_TRUE(FGrille->Focused());
  // A grid that cannot take the focus leaves it where it is.
  autre->SetFocus();
  FGrille->Hide();
  rendant->Click();
  EXPECT_TRUE(autre->Focused());
}

} // namespace QuorlinTest::QLSkinListeWidgetsTest
