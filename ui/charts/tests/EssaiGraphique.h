// The ground of the chart tests: a chart of 400 x 300 on a shown form, the
// double-click rectangle and time pinned (4 pixels, 500 ms), and its
// drawing captured.  QUORLIN_IMAGES_GRAPHIQUES names a folder where each
// capture is also written, named after its test, to look at.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

namespace QuorlinTest {

template <class TGraphiqueT> class TEssaiGraphique : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    Quorlin::FixerDoubleClic(4, 500);
    Forme = Quorlin::Nouveau<Quorlin::TForm>(nullptr);
    Forme->SetBounds(0, 0, 500, 400);
    G = Quorlin::Nouveau<TGraphiqueT>(Forme);
    G->SetBounds(0, 0, 400, 300);
    G->SetParent(Forme);
  }
  void TearDown() override {
    Quorlin::LibererDoubleClic();
    TEssaiIhm::TearDown();
  }
  void Dessiner() {
    Forme->Show();
    G->Rafraichir();
    Image = Capturer(G);
    if (const char* dossier = std::getenv("QUORLIN_IMAGES_GRAPHIQUES"))
      Image->SaveToFile(Quorlin::Utf8VersChaine(std::string(dossier) + "/" +
                                                testing::UnitTest::GetInstance()->current_test_info()->name() +
                                                ".png"));
  }
  static Quorlin::TPoint Centre(const Quorlin::TRect& R) {
    return Quorlin::Point((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2);
  }

  Quorlin::TForm* Forme = nullptr;
  TGraphiqueT* G = nullptr;
  std::unique_ptr<Quorlin::TBitmap> Image;
};

} // namespace QuorlinTest
