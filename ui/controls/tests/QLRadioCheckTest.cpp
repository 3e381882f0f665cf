#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/MetriquesSysteme.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "ui/controls/QLRadioCheck.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <gtest/gtest.h>

#include <vector>

namespace QuorlinTest::QLRadioCheckTest {

using namespace Quorlin;

// Plain captions: accelerator marks resolved, text escaped, in Arial.
TEST(QLRadioCheck, SourceDesCaptionsSimples) {
  const String u = u"<span style=\"text-decoration: underline;\">";
  struct TCas {
    String Caption;
    String Corps;
  };
  const TCas cas[] = {
      {u"a&&b &c", u"a&amp;b " + u + u"c</span>"},
      {u"Fin&", u"Fin"},
      {u"&Oui &et &non", u + u"O</span>ui et non"},
      {u"<b>&x</b>", u"&lt;b&gt;" + u + u"x</span>&lt;/b&gt;"},
      {u"un\r\ndeux", u"un<br />deux"},
      {String(u"\u255A") + u"z", String(u"\u255A") + u"z"},
  };
  for (const TCas& c : cas)
    EXPECT_EQ(SourceHtmlCaption(c.Caption, false), u"<pre style=\"font-family: Arial;\">" + c.Corps + u"</pre>")
        << std::string(c.Caption.begin(), c.Caption.end());
  EXPECT_EQ(SourceHtmlCaption(u"<b>a&b</b>", true), u"<b>a&b</b>") << "HTML captions are kept as they are";
}


class QLRadioCheckControles : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TQLSkinForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
  }
  void TearDown() override {
    FForme->Free();
    TEssaiIhm::TearDown();
  }
  template <class T> T* Nouveau_(int32_t Y) {
    auto* c = Nouveau<T>(FForme);
    c->SetParent(FForme);
    c->SetBounds(10, Y, 17, 17);
    return c;
  }
  TQLSkinForm* FForme = nullptr;
  std::vector<TObjet*> FClics;
};

// An empty HTML caption leaves the box alone: 11 x 17 for a check box,
// 12 x 17 for a radio button, at 96 dpi.
TEST_F(QLRadioCheckControles, TaillesSansCaption) {
  auto* caseACocher = Nouveau_<TQLCheckBox>(10);
  caseACocher->SetHTMLCaption(true);
  EXPECT_EQ(caseACocher->Width(), 11);
  EXPECT_EQ(caseACocher->Height(), 17);
  auto* radio = Nouveau_<TQLRadioButton>(40);
  radio->SetHTMLCaption(true);
  EXPECT_EQ(radio->Width(), 12);
  EXPECT_EQ(radio->Height(), 17);

  caseACocher->SetCaption(u"Activer la synchronisation");
  EXPECT_GT(caseACocher->Width(), 11 + 5 + 60) << "box, gap and text";
  EXPECT_GE(caseACocher->ZoneCaption().Left, 11 + 5 - 2);
}

// Text left of the box: the box at the right edge, the caption from x = 0.
TEST_F(QLRadioCheckControles, AlignementAGauche) {
  auto* caseACocher = Nouveau_<TQLCheckBox>(10);
  caseACocher->SetAlignment(taLeftJustify);
  caseACocher->SetCaption(u"Option");
  EXPECT_EQ(caseACocher->ZoneCase().Right, caseACocher->Width());
  EXPECT_EQ(caseACocher->ZoneCase().Left, caseACocher->Width() - 11);
  EXPECT_EQ(caseACocher->ZoneCaption().Left, 0);
}

// The focus frame goes round the caption's whole line, accented capitals
// and descenders included, with a clear pixel between it and the ink, at
// every dpi and for both kinds of box.
TEST_F(QLRadioCheckControles, LeCadreDuFocusLaisseLeTexteDegage) {
  for (const int32_t dpi : {96, 144}) {
    for (const bool radio : {false, true}) {
      FixerDPI(dpi);
      auto* forme = Nouveau<TQLSkinForm>(nullptr);
      forme->SetBounds(100, 100, 600, 200);
      TButtonControl* bouton = radio ? static_cast<TButtonControl*>(Nouveau<TQLRadioButton>(forme))
                                     : static_cast<TButtonControl*>(Nouveau<TQLCheckBox>(forme));
      bouton->SetParent(forme);
      bouton->SetBounds(10, 10, 17, 17);
      bouton->SetCaption(u"Autoriser l'administration À distance, Égal, jpqgy");
      forme->Show();
      const auto sans = Capturer(bouton);
      bouton->SetFocus();
      ASSERT_TRUE(bouton->Focused());
      const auto avec = Capturer(bouton);
      const TRect legende = radio ? static_cast<TQLRadioButton*>(bouton)->ZoneCaption()
                                  : static_cast<TQLCheckBox*>(bouton)->ZoneCaption();
      const TColor fond = sans->Pixel(sans->Width() - 1, 0);
      // Ink: the caption's pixels without the focus; frame: what the focus adds.
      TRect encre = Rect(INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN), cadre = encre;
      for (int32_t y = 0; y < sans->Height(); ++y)
        for (int32_t x = legende.Left; x < sans->Width(); ++x) {
          if (sans->Pixel(x, y) != avec->Pixel(x, y)) {
            cadre = Rect(std::min(cadre.Left, x), std::min(cadre.Top, y), std::max(cadre.Right, x),
                         std::max(cadre.Bottom, y));
          } else if (sans->Pixel(x, y) != fond) {
            encre = Rect(std::min(encre.Left, x), std::min(encre.Top, y), std::max(encre.Right, x),
                         std::max(encre.Bottom, y));
          }
        }
      const std::string quoi = std::to_string(dpi) + (radio ? " radio" : " case");
      ASSERT_LE(encre.Top, encre.Bottom) << quoi;
      ASSERT_LE(cadre.Top, cadre.Bottom) << quoi;
      EXPECT_LT(cadre.Top, encre.Top - 1) << quoi;
      EXPECT_GT(cadre.Bottom, encre.Bottom + 1) << quoi;
      EXPECT_LT(cadre.Left, encre.Left - 1) << quoi;
      EXPECT_GT(cadre.Right, encre.Right + 1) << quoi;
      EXPECT_LT(cadre.Bottom, bouton->Height()) << quoi;
      forme->Free();
    }
  }
}

// Radio groups are per GroupeIndex on one parent; the silent setters
// change the state and its group without OnClick.
TEST_F(QLRadioCheckControles, GroupesEtSettersSilencieux) {
  auto* a = Nouveau_<TQLRadioButton>(10);
  auto* b = Nouveau_<TQLRadioButton>(40);
  auto* c = Nouveau_<TQLRadioButton>(70);
  a->SetGroupeIndex(1);
  b->SetGroupeIndex(1);
  c->SetGroupeIndex(2);
  for (auto* r : {a, b, c}) r->OnClick = [this](TObjet* S) { FClics.push_back(S); };
  b->SetChecked(true);
  c->SetChecked(true);
  FClics.clear();

  a->SetChecked(true);
  EXPECT_TRUE(a->Checked());
  EXPECT_FALSE(b->Checked());
  EXPECT_TRUE(c->Checked()) << "another GroupeIndex is left alone";
  EXPECT_EQ(FClics, (std::vector<TObjet*>{a}));

  FClics.clear();
  b->SetCheckedSansEvenement(true);
  EXPECT_TRUE(b->Checked());
  EXPECT_FALSE(a->Checked());
  b->SetCheckedSansOnClick(false);
  a->SetCheckedSansOnClick(true);
  EXPECT_TRUE(a->Checked());
  EXPECT_TRUE(FClics.empty());
  EXPECT_TRUE(a->OnClick) << "the handler is back";

  auto* caseACocher = Nouveau_<TQLCheckBox>(100);
  caseACocher->OnClick = [this](TObjet* S) { FClics.push_back(S); };
  caseACocher->SetCheckedSansEvenement(true);
  EXPECT_EQ(caseACocher->State(), cbChecked);
  EXPECT_TRUE(SetCheckedSansOnClick(caseACocher, false));
  EXPECT_EQ(caseACocher->State(), cbUnchecked);
  EXPECT_TRUE(FClics.empty());
  caseACocher->SetChecked(true);
  EXPECT_EQ(FClics, (std::vector<TObjet*>{caseACocher})) << "the ordinary setter clicks";
}

// A link in a caption opens through the one URL opener and does not
// toggle; refused schemes open nothing; a handler may let the click toggle
// too; a press and release too far apart toggle without opening.
TEST_F(QLRadioCheckControles, LiensDesCaptions) {
  std::vector<String> ouverts;
  TOuvreurUrl ancien = DefinirOuvreurUrl([&](const String& A) {
    ouverts.push_back(A);
    return true;
  });
  FForme->Show();
  struct TCas {
    String Url;
    bool Cocher;  // what the handler answers (none when false)
    int32_t Ecart;  // pixels between press and release
    bool Ouvert;
    bool Coche;
  };
  const TCas cas[] = {
      {u"https://exemple.org", false, 0, true, false},
      {u"file:///x.html", false, 0, false, false},
      {u"javascript:alert(1)", false, 0, false, false},
      {u"-e x", false, 0, false, false},
      {MarquerTexteHtml(u"https://exemple.org", 0), false, 0, false, false},
      {u"https://exemple.org", true, 0, true, true},
      {u"https://exemple.org", false, 10, false, true},
  };
  int32_t y = 10;
  for (const TCas& c : cas) {
    ouverts.clear();
    auto* caseACocher = Nouveau_<TQLCheckBox>(y);
    y += 25;
    caseACocher->SetHTMLCaption(true);
    caseACocher->SetCaption(u"<a href=\"" + EncoderTexteHtml(c.Url) + u"\">un lien assez long</a>");
    if (c.Cocher) caseACocher->OnBeforeBrowse() = [](TObjet*, THtmlContent*, bool&, bool& ACheck) { ACheck = true; };
    // The painting pass lays the links out where the mouse finds them.
    Capturer(caseACocher);
    const TRect z = caseACocher->ZoneCaption();
    const TPoint p = Point(z.Left + 10, (z.Top + z.Bottom) / 2);
    caseACocher->MouseMove({}, p.X, p.Y);
    caseACocher->MouseDown(mbLeft, {ssLeft}, p.X, p.Y);
    const TPoint q = Point(p.X + c.Ecart, p.Y);
    FixerPositionCurseur(caseACocher->ClientToScreen(q));
    caseACocher->MouseUp(mbLeft, {}, q.X, q.Y);
    const std::string u8(c.Url.begin(), c.Url.end());
    EXPECT_EQ(!ouverts.empty(), c.Ouvert) << u8;
    EXPECT_EQ(caseACocher->Checked(), c.Coche) << u8;
  }
  LibererPositionCurseur();
  DefinirOuvreurUrl(ancien);
}

// The hint is the title under the pointer: an inline's before its block's.
TEST_F(QLRadioCheckControles, ConseilDuTitre) {
  auto* radio = Nouveau_<TQLRadioButton>(10);
  radio->SetHTMLCaption(true);
  radio->SetCaption(u"<p title=\"bloc\">avant <span title=\"mot\">MOT</span> après</p>");
  Capturer(radio);
  const TRect z = radio->ZoneCaption();
  // Across the line: the block's title, the word's over the word, then the
  // block's again.
  String suite;
  for (int32_t x = z.Left; x < z.Right; ++x) {
    THintInfo info;
    info.CursorPos = Point(x, (z.Top + z.Bottom) / 2);
    radio->HintShow(info);
    EXPECT_EQ(info.ReshowTimeout, 300u);
    const String vu = info.HintStr.empty() ? u"-" : info.HintStr;
    if (!suite.ends_with(u"|" + vu)) suite += u"|" + vu;
  }
  EXPECT_NE(suite.find(u"|bloc|mot|bloc"), String::npos) << std::string(suite.begin(), suite.end());
}

// Off a titled part, a box keeps the hint it was given (a greyed box says
// why there): a plain caption, and a rich one's untitled words.
TEST_F(QLRadioCheckControles, HorsDUnTitreLeConseilDeLaCase) {
  auto* radio = Nouveau_<TQLRadioButton>(10);
  radio->SetHTMLCaption(true);
  radio->SetCaption(u"avant <span title=\"mot\">MOT</span>");
  radio->SetHint(u"Grisée : dites pourquoi");
  Capturer(radio);
  const TRect z = radio->ZoneCaption();
  THintInfo info;
  info.HintStr = radio->Hint();
  info.CursorPos = Point(z.Left + 1, (z.Top + z.Bottom) / 2);
  radio->HintShow(info);
  EXPECT_EQ(info.HintStr, u"Grisée : dites pourquoi");
}

} // namespace QuorlinTest::QLRadioCheckTest
