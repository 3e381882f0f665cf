// The HTML source window: what typing, the smart keys and the colours do in
// the editor, and the modal window around it.
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Boutons.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/controls/QLHTMLMemoDebug.h"
#include "ui/html/QLHTMLMemoDebugTexte.h"
#include "ui/html/QLHTMLViewer.h"

#include <gtest/gtest.h>

#include <functional>

namespace QuorlinTest::QLHTMLMemoDebugTest {

using namespace Quorlin;
using TFormat = TCustomMemo::TFormatCaracteres;

class SourceHtmlEditeur : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 500, 300);
    FMemo = Nouveau<TQLHTMLMemoDebug>(FForme);
    FMemo->SetParent(FForme);
    FMemo->SetBounds(0, 0, 500, 300);
    FForme->Show();
    FMemo->SetFocus();
  }
  // The text, the caret at that column of that line.
  void Ecrire(const String& ATexte, int32_t AColonne, int32_t ALigne) {
    FMemo->SetCaption(ATexte);
    FMemo->PlacerCaret(AColonne, ALigne);
  }
  TForm* FForme = nullptr;
  TQLHTMLMemoDebug* FMemo = nullptr;
};

TEST_F(SourceHtmlEditeur, TypingATagOffersTheVocabularyAndCompletesTheChoice) {
  TSuggestListBoxHTMLMemoDebug* liste = FMemo->ListeSuggestions();
  TaperCaractere(FMemo, u'<');
  EXPECT_FALSE(liste->Visible());
  TaperCaractere(FMemo, u'd');
  ASSERT_TRUE(liste->Visible());
  // Every entry starting with d, in the vocabulary's order, the first chosen.
  std::vector<String> attendues;
  for (const String& e : RemplirVocabulaire())
    if (StartsStr(u"d", e)) attendues.push_back(e);
  EXPECT_EQ(liste->Items(), attendues);
  EXPECT_EQ(liste->ItemIndex(), 0);
  // Under the caret's line, 30 by 6 digits large.
  const TSize chiffre = liste->Canvas()->TextExtent(u"0");
  EXPECT_EQ(liste->Width(), 30 * chiffre.cx);
  EXPECT_EQ(liste->Height(), 6 * chiffre.cy);
  EXPECT_EQ(liste->Top(), FMemo->ClientToScreen(FMemo->PositionCaractere(2)).Y + chiffre.cy);

  // The arrows move the choice, Enter takes it: a new tag gets its closing
  // tag, the caret after the name.
  const auto div = std::find(attendues.begin(), attendues.end(), String(u"div"));
  ASSERT_NE(div, attendues.end());
  for (auto i = attendues.begin(); i != div; ++i) TaperTouche(FMemo, VK_DOWN, {}, u"");
  EXPECT_EQ(liste->Items()[size_t(liste->ItemIndex())], u"div");
  TaperTouche(FMemo, VK_RETURN, {}, u"\r");
  EXPECT_EQ(FMemo->Caption(), u"<div></div>");
  EXPECT_EQ(FMemo->SelStart(), 4);
  EXPECT_FALSE(liste->Visible());

  // In a closing tag the word alone is replaced.
  Ecrire(u"<p>x\r\n", 0, 1);
  TaperTexte(FMemo, u"</d");
  ASSERT_TRUE(liste->Visible());
  liste->SetItemIndex(int32_t(div - attendues.begin()));
  liste->Valider();
  EXPECT_EQ(FMemo->Caption(), u"<p>x\r\n</div");
  EXPECT_EQ(FMemo->CaretColonne(), 5);

  // Escape hides the list and writes nothing; outside a tag nothing is
  // offered.
  TaperTexte(FMemo, u" c");
  ASSERT_TRUE(liste->Visible());
  TaperTouche(FMemo, VK_ESCAPE, {}, u"\x1b");
  EXPECT_FALSE(liste->Visible());
  Ecrire(u"<b>", 3, 0);
  TaperCaractere(FMemo, u'd');
  EXPECT_FALSE(liste->Visible());

  // Near the editor's bottom the list stands over the caret's line.
  String texte;
  for (int i = 0; i < 15; ++i) texte += u"x\r\n";
  Ecrire(texte, 0, 15);
  TaperTexte(FMemo, u"<d");
  ASSERT_TRUE(liste->Visible());
  const int32_t haut = FMemo->ClientToScreen(FMemo->PositionCaractere(2 * 15 + 2)).Y;
  ASSERT_GT(haut - FMemo->ClientToScreen({0, 0}).Y + chiffre.cy + liste->Height(), FMemo->ClientHeight());
  EXPECT_EQ(liste->Top(), haut - chiffre.cy);
}

TEST_F(SourceHtmlEditeur, ColoursMarkTagsAttributesValuesAndUnknownNames) {
  Ecrire(u"ab\r\n<foo bar=\"1\">", 0, 0);
  FMemo->ColorerTout();
  EXPECT_TRUE(FMemo->ColorationActive());
  const TFormat bleu{clBlue, true, false}, rouge{clRed, true, false}, violet{clPurple, true, false},
      erreur{clRed, true, true}, noir{clBlack, false, false};
  // The tag's line starts at 3: "ab" and its line break before it.
  // (The line break has no format to show.)
  const TFormat attendus[] = {noir, noir, noir,
                              bleu,                     // <
                              erreur, erreur, erreur,   // foo: no such tag
                              bleu,                     // the space after it
                              rouge, rouge, rouge, rouge, // bar=
                              violet, violet, violet,   // "1"
                              bleu};                    // >
  for (int32_t i = 0; i < int32_t(std::size(attendus)); ++i)
    if (i != 2) EXPECT_EQ(FMemo->FormatCaractere(i), attendus[i]) << i;

  // Once coloured, a typed line is coloured 200 ms after the last key.
  FMemo->PlacerCaret(0, 0);
  TaperTexte(FMemo, u"<zz>");
  THorlogeIhm::Avancer(199);
  EXPECT_FALSE(FMemo->FormatCaractere(0).Gras);
  THorlogeIhm::Avancer(1);
  EXPECT_EQ(FMemo->FormatCaractere(0), bleu);
  EXPECT_EQ(FMemo->FormatCaractere(1), erreur);
  EXPECT_EQ(FMemo->FormatCaractere(4), noir);
}

TEST_F(SourceHtmlEditeur, FormaterIndentsTheHtmlOneTagALine) {
  Ecrire(u"<ul><li>a</li></ul>", 0, 0);
  FMemo->Formater();
  EXPECT_EQ(FMemo->Caption(), u"<ul>\r\n  <li>\r\n    a\r\n  </li>\r\n</ul>");
  FMemo->VersChaineSource();
  EXPECT_EQ(FMemo->Caption(), u"  '<ul>'\r\n+ '<li>'\r\n+ 'a'\r\n+ '</li>'\r\n+ '</ul>';");
}

TEST_F(SourceHtmlEditeur, SmartKeysFollowTheIndentation) {
  // Backspace after eight spaces under a line indented by four: four go.
  Ecrire(u"    <p>\r\n        x", 8, 1);
  TaperTouche(FMemo, VK_BACK, {}, u"\b");
  EXPECT_EQ(FMemo->Caption(), u"    <p>\r\n    x");
  EXPECT_EQ(FMemo->CaretColonne(), 4);
  // With a single space, the memo's own Backspace.
  Ecrire(u"a x", 2, 0);
  TaperTouche(FMemo, VK_BACK, {}, u"\b");
  EXPECT_EQ(FMemo->Caption(), u"ax");

  // Home goes to the indentation first; Enter keeps it.
  Ecrire(u"  <li>", 5, 0);
  TaperTouche(FMemo, VK_HOME, {}, u"");
  EXPECT_EQ(FMemo->CaretColonne(), 2);
  FMemo->PlacerCaret(6, 0);
  TaperTouche(FMemo, VK_RETURN, {}, u"\r");
  TaperCaractere(FMemo, u'b');
  EXPECT_EQ(FMemo->Caption(), u"  <li>\r\n  b");
}

class SourceHtmlFenetre : public TEssaiIhm {
protected:
  // The console's main window, which dialogs belong to.
  void SetUp() override {
    TEssaiIhm::SetUp();
    TForm* principale = Nouveau<TForm>(nullptr);
    principale->SetBounds(0, 0, 1920, 1080);
    Application->SetMainForm(principale);
    principale->Show();
  }
  // The source window of that text; AEtape runs once it is on screen.
  bool Afficher(const String& ATexte, TRect& ARect, const TApplyProc& AApply,
                const std::function<void(TShowSourceForm&)>& AEtape) {
    auto* editeur = Nouveau<TQLHTMLMemoDebug>(nullptr);
    TBoucle::DuThread().Poster([&] {
      auto* forme = dynamic_cast<TShowSourceForm*>(Screen->ActiveForm());
      ASSERT_NE(forme, nullptr);
      AEtape(*forme);
    });
    const bool ok = editeur->AfficherSource(ATexte, ARect, AApply);
    editeur->Free();
    return ok;
  }
};

TEST_F(SourceHtmlFenetre, TheWindowShowsTheSourceIndentedAndAppliesIt) {
  std::vector<String> appliques;
  TRect rect = Rect(50, 60, 50 + 700, 60 + 500);
  String montre;
  TFormat couleurNom;
  int32_t hautBoutons[2] = {};
  const bool ok = Afficher(u"<p>x</p>", rect, [&](const String& T) { appliques.push_back(T); },
                           [&](TShowSourceForm& F) {
                             montre = F.Memo()->Caption();
                             couleurNom = F.Memo()->FormatCaractere(0);
                             // "Apply" at the very bottom, the conversion above it.
                             hautBoutons[0] = F.BtnApply()->Top();
                             hautBoutons[1] = F.BtnVersChaineSource()->Top();
                             EXPECT_EQ(F.BtnApply()->Top() + F.BtnApply()->Height(), F.ClientHeight());
                             EXPECT_EQ(F.Memo()->Top() + F.Memo()->Height(), F.BtnVersChaineSource()->Top());
                             EXPECT_EQ(F.BoundsRect(), Rect(50, 60, 750, 560));
                             F.BtnApply()->Click();
                             F.BtnVersChaineSource()->Click();
                             F.BtnApply()->Click();
                             // The window stays open until it ends.
                             EXPECT_TRUE(F.Visible());
                             F.Memo()->SetBounds(0, 0, 10, 10);
                             F.SetBounds(70, 80, 600, 400);
                             TaperTouche(F.Memo(), VK_ESCAPE, {}, u"\x1b");
                           });
  EXPECT_FALSE(ok);
  EXPECT_EQ(montre, u"<p>\r\n  x\r\n</p>");
  EXPECT_EQ(couleurNom, (TFormat{clBlue, true, false}));
  EXPECT_EQ(hautBoutons[1] + 22, hautBoutons[0]);
  EXPECT_EQ(appliques, (std::vector<String>{u"<p>\r\n  x\r\n</p>", u"  '<p>'\r\n+ 'x'\r\n+ '</p>';"}));
  EXPECT_EQ(rect, Rect(70, 80, 670, 480));

  // Ended with OK, the result is True.
  EXPECT_TRUE(Afficher(u"", rect, nullptr, [](TShowSourceForm& F) { F.SetModalResult(mrOk); }));
}

TEST_F(SourceHtmlFenetre, EscapeClosesTheSuggestionsBeforeTheWindow) {
  TRect rect;
  bool listeVue = false, ouverteApres = false;
  Afficher(u"", rect, nullptr, [&](TShowSourceForm& F) {
    F.Memo()->SetFocus();
    TaperTexte(F.Memo(), u"<d");
    listeVue = F.Memo()->ListeSuggestions()->Visible();
    TaperTouche(F.Memo(), VK_ESCAPE, {}, u"\x1b");
    ouverteApres = F.Visible() && F.ModalResult() == mrNone && !F.Memo()->ListeSuggestions()->Visible();
    F.SetModalResult(mrCancel);
  });
  EXPECT_TRUE(listeVue);
  EXPECT_TRUE(ouverteApres);
}

TEST_F(SourceHtmlFenetre, TheFactoryMakesAnEditorItsOwnerFrees) {
  TForm* proprietaire = Nouveau<TForm>(nullptr);
  TRef<IInstanciateurMemoDebugger> fabrique(Nouveau<TInstanciateurQLHTMLMemoDebug>());
  TRef<IHTMLMemoDebug> memo = fabrique->Creer(proprietaire);
  ASSERT_TRUE(memo);
  auto* editeur = dynamic_cast<TQLHTMLMemoDebug*>(memo.Get());
  ASSERT_NE(editeur, nullptr);
  EXPECT_EQ(editeur->Owner(), proprietaire);
  memo = nullptr;
  proprietaire->Free();
}

// The viewer's "show the source" opens the window of the factory in the
// slot; Apply shows the edited text in the viewer, and the window's last
// bounds are kept for the next one.
TEST_F(SourceHtmlFenetre, TheViewerOpensItsSourceAndTakesTheAppliedText) {
  TForm* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(10, 10, 400, 300);
  auto* vue = Nouveau<TQLHTMLViewer>(forme);
  vue->SetParent(forme);
  vue->SetBounds(0, 0, 300, 200);
  forme->Show();
  vue->AfficherHTML(u"<b>avant</b>");
  InstanciateurMemoDebugger = Nouveau<TInstanciateurQLHTMLMemoDebug>();
  RectDebugMemorise() = TRect();
  String montre;
  TRect fin;
  TBoucle::DuThread().Poster([&] {
    auto* source = dynamic_cast<TShowSourceForm*>(Screen->ActiveForm());
    ASSERT_NE(source, nullptr);
    montre = source->Memo()->Caption();
    source->Memo()->SetCaption(u"<i>après</i>");
    source->BtnApply()->Click();
    source->SetBounds(30, 40, 500, 400);
    fin = source->BoundsRect();
    source->SetModalResult(mrOk);
  });
  vue->ShowSource();
  InstanciateurMemoDebugger = nullptr;
  EXPECT_EQ(montre, u"<b>\r\n  avant\r\n</b>");
  EXPECT_NE(vue->Document()->HTMLString().find(u"<i>après</i>"), String::npos) << U8(vue->Document()->HTMLString());
  EXPECT_EQ(RectDebugMemorise(), fin);
  RectDebugMemorise() = TRect();
}

} // namespace QuorlinTest::QLHTMLMemoDebugTest
