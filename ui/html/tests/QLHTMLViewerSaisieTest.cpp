// The viewer's selection and plain text, on a viewer shown in a form.
#include "platform/ihm/Form.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/QLHTMLUtils.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLHTMLViewerSaisieTest {

using namespace Quorlin;

// Reaches the zone's events as the zone would fire them.
class TAccesViewer : public TQLHTMLViewer {
public:
  using TQLHTMLViewer::TQLHTMLViewer;
  using TQLHTMLViewer::ZoneClick;
  using TQLHTMLViewer::ZoneGetHint;
};

class QLHTMLViewerSaisie : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 500, 400);
    FViewer = Nouveau<TAccesViewer>(FForme);
    FViewer->SetParent(FForme);
    FViewer->SetBounds(0, 0, 400, 300);
    FForme->Show();
  }
  void TearDown() override {
    delete FForme;
    TEssaiIhm::TearDown();
  }
  TForm* FForme = nullptr;
  TAccesViewer* FViewer = nullptr;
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

namespace QuorlinTest::QLHTMLViewerSaisieTest {

TEST_F(QLHTMLViewerSaisie, HintDuTitreEtClicDuViewer) {
  ASSERT_TRUE(FViewer->AfficherHTML(u"<p title=\"t\">texte</p>"));
  THtmlContent* texte = nullptr;
  for (THtmlContent* n : FViewer->Document()->FlatChildNodes())
    if (THtmlDocument::TestInLineType(n, {TypeHtmlInLine::hiText})) texte = n;
  ASSERT_TRUE(texte && !texte->Rects().empty());
  const TPoint p = texte->Rects()[0].TopLeft();
  String hint = u"avant";
  FViewer->ZoneGetHint(nullptr, p.X, p.Y, hint);
  EXPECT_EQ(hint, u"t");
  size_t vus = 0;
  FViewer->OnHint = [&](TQLCustomHTMLViewer*, const std::vector<THtmlContent*>& ANoeuds, String& AHint) {
    vus = ANoeuds.size();
    AHint = u"autre";
  };
  FViewer->ZoneGetHint(nullptr, p.X, p.Y, hint);
  EXPECT_EQ(hint, u"autre");
  EXPECT_GE(vus, 2u);
  TObjet* emetteur = nullptr;
  FViewer->OnClick = [&](TObjet* ASender) { emetteur = ASender; };
  FViewer->ZoneClick(FViewer->Zone());
  EXPECT_EQ(emetteur, FViewer);
}

} // namespace QuorlinTest::QLHTMLViewerSaisieTest
