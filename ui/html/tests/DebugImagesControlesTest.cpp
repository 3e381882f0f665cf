// The developer's texts about controls: glyph codes and names, the table of
// what a control draws, and where controls stand on screen.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/html/DebugImagesControles.h"

#include "foundation/DebuggerListeImage.h"
#include "foundation/OptionsLibrairies.h"
#include "platform/ihm/Panneaux.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

TEST(TexteGlyphes, CodesAreFourHexDigitsWithTheGlyphNameWhenThereIsOne) {
  // A glyph without a known name still gets the colon after its code, so 'A' ends at "#0041:" with
  // nothing behind it.
  EXPECT_EQ(CodeEtNomGlyphe(u'A'), u"#0041:");
  EXPECT_EQ(CodeEtNomGlyphe(char16_t(C_icon_glass)), u"#F000: C_icon_glass");
  EXPECT_EQ(CellulesGlyphes(u""), u"<td></td>");
  // The closing 0 ends the string. Each glyph then gives a pair of cells, code and name, and the
  // name cell stays empty for 'x' so that the pairs keep lining up.
  const char16_t deux[] = {char16_t(C_icon_bug), u'x', 0};
  EXPECT_EQ(CellulesGlyphes(deux), u"<td>#F188</td><td> C_icon_bug</td><td>#0078</td><td></td>");
  // Both lists start filled to prove that an empty text clears them, even though the call returns
  // false.
  std::vector<String> codes{u"vieux"}, noms{u"vieux"};
  EXPECT_FALSE(CodesGlyphes(u"", codes, noms));
  EXPECT_TRUE(codes.empty() && noms.empty());
}

// Draws what the test asks for, through the tracer as the drawing code does.
class TDessinTrace : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  // Traces only when the control is really painted; left empty, the control draws nothing.
  std::function<void()> Dessin;

protected:
  void Paint() override {
    if (Dessin) Dessin();
  }
};

class DebugControles : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(10, 10, 300, 200);
  }
  // A control of the form placed in AParent.
  template <class T> T* Placer(TWinControl* AParent, int32_t AX, int32_t AY, int32_t ALargeur, int32_t AHauteur) {
    // The form is the owner whatever the parent is, so AParent only decides where the control
    // sits.
    auto* controle = Nouveau<T>(FForme);
    controle->SetParent(AParent);
    controle->SetBounds(AX, AY, ALargeur, AHauteur);
    return controle;
  }
  // Made anew for each test and not shown by SetUp: a test that needs real windows calls Show
  // itself.
  TForm* FForme = nullptr;
};

TEST_F(DebugControles, TheReportListsWhatTheControlAndItsWindowedChildrenDrawOnly) {
  auto* panneau = Placer<TCustomPanel>(FForme, 0, 0, 200, 100);
  auto* enfant = Placer<TDessinTrace>(panneau, 5, 5, 50, 50);
  enfant->Dessin = [] {
    TDebuggerListeImage::TraceTexteBrut(u"a<b>&");
    TDebuggerListeImage::TraceQuorFontChar(String(1, char16_t(C_icon_bug)));
  };
  FForme->Show();
  // Until it is exposed, a window does not paint.
  Application->ProcessMessages();
  // What was drawn before, and by others, is forgotten.
  OptionsLibrairies.EspionStructureQuorlin = true;
  TDebuggerListeImage::TraceTexteBrut(u"ancien");
  OptionsLibrairies.EspionStructureQuorlin = false;

  // Tracing is off at this point, so the report has to switch it on and repaint the panel itself
  // to see what the child draws.
  const String rapport = RapportImagesDebug(panneau, false);
  EXPECT_TRUE(StartsStr(u"<table border=\"1\"><tr><th>QuorFont</th></tr><tr><td>#F188</td><td> C_icon_bug</td><td>",
                        rapport))
      << U8(rapport);
  // The raw text was traced before the glyph yet comes last: the sections have an order of their
  // own. Its markup characters are escaped, "a<b>&" giving "a&lt;b&gt;&amp;".
  EXPECT_TRUE(rapport.ends_with(u"<tr><th>Texte brut</th></tr><tr><td>a&lt;b&gt;&amp;</td></tr></table>"))
      << U8(rapport);
  EXPECT_EQ(rapport.find(u"ancien"), String::npos);
  EXPECT_FALSE(OptionsLibrairies.EspionStructureQuorlin);

  enfant->Dessin = nullptr;
  // With nothing drawn there is no empty table, just an empty text.
  EXPECT_EQ(RapportImagesDebug(panneau, true), u"");
}

TEST_F(DebugControles, ClassChainStopsBeforeTheNamedClass) {
  auto* panneau = Nouveau<TCustomPanel>(FForme);
  // The control's own class is written even when it is the one to stop before.
  EXPECT_EQ(ChaineClasses(panneau, u"TCustomPanel"), u"TCustomPanel");
  EXPECT_EQ(ChaineClasses(panneau, u"TWinControl"), u"TCustomPanel > TCustomControl");
  // No such ancestor: up to the root.
  EXPECT_TRUE(ChaineClasses(panneau, u"Absent").ends_with(u"TWinControl > TControl > TComponent > TObject"))
      << U8(ChaineClasses(panneau, u"Absent"));
}

TEST_F(DebugControles, ScreenVisibilityFollowsTheWindowsNotTheFlags) {
  auto* parent = Placer<TCustomPanel>(FForme, 0, 0, 100, 100);
  auto* enfant = Placer<TCustomPanel>(parent, 10, 10, 20, 20);
  FForme->Show();
  EXPECT_TRUE(EstVisibleEcran(enfant));
  EXPECT_FALSE(EtatFenetreIncoherent(enfant));
  // Hiding the parent leaves the child's own flag true, which is why the two answers below differ.
  parent->SetVisible(false);
  EXPECT_TRUE(enfant->Visible());
  EXPECT_FALSE(EstVisibleEcran(enfant));
  parent->SetVisible(true);

  TRect r;
  ASSERT_TRUE(RectEcranDefilement(parent, r));
  EXPECT_EQ(r.Width(), 100);
  EXPECT_EQ(r.Height(), 100);
  EXPECT_FALSE(EstHorsParent(enfant));
  // The child now runs from 90 to 110 in a parent 100 wide: sticking out by 10 pixels is enough,
  // it need not be wholly outside.
  enfant->SetBounds(90, 10, 20, 20);
  EXPECT_TRUE(EstHorsParent(enfant));
}

} // namespace
