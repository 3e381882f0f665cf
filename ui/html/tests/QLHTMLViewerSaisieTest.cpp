// The viewer's selection and plain text, on a viewer shown in a form.
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHTMLViewerSaisieTest {

using namespace Quorlin;

class QLHTMLViewerSaisie : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FViewer = Nouveau<TQLHTMLViewer>(FForme);
    FViewer->SetParent(FForme);
    FViewer->SetBounds(0, 0, 400, 300);
    FForme->Show();
  }
  void TearDown() override {
    delete FForme;
    TEssaiIhm::TearDown();
  }
  TForm* FForme = nullptr;
  TQLHTMLViewer* FViewer = nullptr;
};

TEST_F(QLHTMLViewerSaisie, ToutSelectionnerPuisCopierEtTexteBrut) {
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p>un</p><p>deux</p><table><tr><td>a</td><td>b</td></tr></table>"));
  EXPECT_EQ(FViewer->GetTexteSelection(), u"");
  FViewer->SelectionnerTout();
  // The cells of one row share their line.
  EXPECT_EQ(FViewer->GetTexteSelection(), u"un\r\ndeux\r\nab");
  const String texte = FViewer->GetTexteBrut();
  EXPECT_NE(texte.find(u"│  a│  b│ \r\n"), String::npos) << U8(texte);
  FViewer->EffacerSelection();
  EXPECT_TRUE(FViewer->Selection().Vide());
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest
