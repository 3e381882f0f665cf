// A shown form holding an HTML viewer of 400 x 300, for the tests of the
// viewer and of the tools that work on it.
#pragma once

#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLHTMLViewer.h"

namespace QuorlinTest {

// ANombre paragraphs of one word: a document as long as a test needs.
inline Quorlin::String LignesHtml(int ANombre) {
  Quorlin::String s;
  for (int i = 0; i < ANombre; ++i) s += u"<p>ligne</p>";
  return s;
}

class TEssaiVisionneuse : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Quorlin::Nouveau<Quorlin::TForm>(nullptr);
    FForme->SetBounds(10, 10, 600, 500);
    FForme->Show();
    FVue = Quorlin::Nouveau<Quorlin::TQLHTMLViewer>(FForme);
    FVue->SetBounds(0, 0, 400, 300);
    FVue->SetParent(FForme);
  }
  Quorlin::TForm* FForme = nullptr;
  Quorlin::TQLHTMLViewer* FVue = nullptr;
};

} // namespace QuorlinTest
