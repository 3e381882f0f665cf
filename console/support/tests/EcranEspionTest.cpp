// The pictures of the structure spy: the overlay over a panel with its
// children, and the spy's window with its tree and property panel.
#include "console/support/FicheEspionStructureF11.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include "platform/ihm/Panneaux.h"
#include "ui/base/QLLabel.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace EcranEspionTest {

// Builds a small form holding a panel with two children, then checks how the structure spy draws
// it. SetUp makes the form and shows it, and both tests start from the same panel: one outlines it
// with the overlay, the other makes it the control under the cursor in the spy's window. Each ends
// by comparing a capture with a reference picture, so moving a control here changes what the
// pictures must show.
class EcranEspion : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetName(u"FormeEssai");
    FForme->SetBounds(100, 100, 400, 300);
    FPanneau = Placer<TCustomPanel>(FForme, u"Panneau", 20, 20, 200, 150);
    // Both children stick out of the 200 by 150 panel: this one starts 10 to its left, the next
    // ends at 220 across and 170 down.
    Placer<TQLEdit>(FPanneau, u"Saisie", -10, 10, 100, 20);
    Placer<TCustomPanel>(FPanneau, u"Bas", 30, 100, 190, 70);
    FForme->Show();
  }
  template <class T> T* Placer(TWinControl* AParent, const String& ANom, int32_t X, int32_t Y, int32_t L, int32_t H) {
    // The form is handed to each constructor whatever the parent, so it must exist before the
    // first call.
    auto* c = Nouveau<T>(FForme);
    c->SetName(ANom);
    c->SetParent(AParent);
    c->SetBounds(X, Y, L, H);
    return c;
  }
  TForm* FForme = nullptr;
  TCustomPanel* FPanneau = nullptr;
};

TEST_F(EcranEspion, Surimpression) {
  auto cadre = std::unique_ptr<TWCtrlFrameRect>(Nouveau<TWCtrlFrameRect>(nullptr));
  cadre->Show();
  cadre->DessinerControle(FPanneau, TWCtrlFrameRect::dtControls);
  // The panel stands at 120,120 on screen. The edit pulls the left side to 110, and the lower
  // panel pushes the right to 120+30+190=340 and the bottom to 120+100+70=290: children count in
  // full, even where they overflow.
  EXPECT_EQ(cadre->BoundsRect(), Rect(110, 120, 340, 290));
  EXPECT_TRUE(ConformeAReference(*Capturer(cadre.get()), DossierReferences() / "Surimpression.png"));
}

TEST_F(EcranEspion, FicheEspion) {
  auto fiche = std::unique_ptr<TFicheEspionStructureF11>(Nouveau<TFicheEspionStructureF11>(nullptr, nullptr));
  fiche->FCtrlCurseur = FPanneau;
  fiche->Show();
  fiche->RafraichirArbre();
  fiche->TVControls()->ChangerNoeudSelectionne(fiche->NoeudCurseur());
  // The memory line changes from run to run.
  fiche->LblInfos->SetCaption(u" RAM: 64Mo - Handles: 24/1024 - Handles GDI: 0/0 ");
  fiche->Repaint();
  EXPECT_TRUE(ConformeAReference(*Capturer(fiche.get()), DossierReferences() / "FicheEspion.png"));
}

} // namespace EcranEspionTest
