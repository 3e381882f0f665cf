// A bare host for drawn widgets: a buffer bitmap and a window bitmap, both
// white, and the widgets made on them freed after each test.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/base/QLDrawControls.h"

#include <vector>

namespace QuorlinTest {

class THoteWidgetsEssai : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    for (Quorlin::TBitmap* b : {&Tampon, &Direct}) {
      b->SetSize(400, 60);
      b->Canvas()->Brush()->SetColor(Quorlin::clWhite);
      b->Canvas()->FillRect(Quorlin::Rect(0, 0, 400, 60));
    }
  }
  void TearDown() override {
    for (Quorlin::TDrawControl* w : FWidgets) w->Liberer();
    FWidgets.clear();
    TEssaiIhm::TearDown();
  }
  // On the two bitmaps unless other canvases are given.
  template <class T>
  T* Creer(Quorlin::TCanvas* ACanvas = nullptr, Quorlin::TCanvas* ACanvasDirect = nullptr) {
    T* w = Quorlin::Nouveau<T>(nullptr, ACanvas ? ACanvas : Tampon.Canvas(),
                               ACanvasDirect ? ACanvasDirect : Direct.Canvas(), false, Quorlin::crDefault);
    FWidgets.push_back(w);
    return w;
  }
  // Shown, placed and painted into the buffer, as a host does.
  static void Placer(Quorlin::TDrawControl* W, int32_t X, int32_t Y, int32_t ALargeur, int32_t AHauteur) {
    W->SetVisible(true);
    W->SetBounds(X, Y, ALargeur, AHauteur);
    W->SetSurvol(false, W->TailleCar);
  }

  Quorlin::TBitmap Tampon;
  Quorlin::TBitmap Direct;

private:
  std::vector<Quorlin::TDrawControl*> FWidgets;
};

} // namespace QuorlinTest
