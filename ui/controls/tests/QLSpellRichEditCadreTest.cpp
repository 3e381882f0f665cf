// The spell-checking rich edit's frame and limits: the client area left by
// the caption band, the border and the footer, what the footer writes,
// the automatic height, MaxLength on what is typed and pasted, the tip that
// tells why, Return without WantReturns, the overwrite mode and the end of
// an edit.
#include "platform/ihm/Canvas.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/DepotEssai.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLSpellRichEdit.h"

#include <gtest/gtest.h>

#include <optional>

namespace QuorlinTest::QLSpellRichEditCadreTest {

using namespace Quorlin;

// The edit with its client area and its frame's texts reachable.
class TEditCadre : public TQLSpellRichEdit {
public:
  using TQLSpellRichEdit::TQLSpellRichEdit;
  TRect Zone() const { return ZoneEdition(); }
  // The texts the frame writes, with their positions and fonts.
  std::vector<TCanvasCapture::TTexte> TextesCadre() {
    // A capture canvas keeps the texts drawn on it, so the frame's writing is read back with no
    // window shown and no pixels compared.
    TCanvasCapture c;
    DessinerCadre(c, true);
    // Copied out, since the capture canvas ends with this call.
    return {c.Textes().begin(), c.Textes().end()};
  }
  std::vector<String> Libelles() {
    std::vector<String> r;
    for (const auto& t : TextesCadre()) r.push_back(t.Texte);
    return r;
  }
  // The comparison is on the whole text, so "3" finds the counter and not a position written "3
  // -". An empty result means the frame did not write it, which the tests use to prove an absence.
  std::optional<TCanvasCapture::TTexte> Texte(const String& ATexte) {
    for (const auto& t : TextesCadre())
      if (t.Texte == ATexte) return t;
    return std::nullopt;
  }
};

// The edit under test, 300 by 120, on a form with a second edit that exists to take the focus
// away. Properties that must hold from the start are set before Montrer.
class SpellRichEditCadre : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 420, 300);
    FAutre = Nouveau<TEdit>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(10, 250, 100, 20);
    FEdit = Nouveau<TEditCadre>(FForme);
    FEdit->SetParent(FForme);
    FEdit->SetBounds(10, 10, 300, 120);
  }
  // Ends with the focus on the edit, so a test that moves it to FAutre sees a real loss of focus.
  void Montrer() {
    FForme->Show();
    Application->ProcessMessages();
    Focaliser(FEdit);
  }
  static void Focaliser(TWinControl* AControle) {
    AControle->SetFocus();
    Application->ProcessMessages();
  }
  // Empty both when no tip was ever made and when one exists but is hidden, so comparing with an
  // empty string means "nothing shown".
  String TexteTip() const { return FEdit->InfoTip() && FEdit->InfoAffichee() ? FEdit->InfoTip()->Caption() : String(); }
  int32_t Bande() const { return FEdit->HauteurBande(); }

  TForm* FForme = nullptr;
  TEdit* FAutre = nullptr;
  TEditCadre* FEdit = nullptr;
};

// The frame's parts are switched one after the other, each step starting from the state the
// previous one left. The caption band and the footer have the same height b; the border takes one
// pixel on each side.
TEST_F(SpellRichEditCadre, ZoneDuTexteEntreBandeauBordureEtPied) {
  Montrer();
  const int32_t b = Bande(), h = FEdit->Height();
  // 8 points: the band is the font's height and 4.
  EXPECT_EQ(b, std::abs(FEdit->Font()->Height()) + 4);
  // Border and footer, no caption yet. Were b 15, the 120 pixels of height would leave 1 to 104.
  EXPECT_EQ(FEdit->Zone(), Rect(1, 1, 299, h - 1 - b));
  FEdit->SetShowCaption(true);
  // The caption moves the top down by b and leaves the bottom where it was.
  EXPECT_EQ(FEdit->Zone(), Rect(1, 1 + b, 299, h - 1 - b));
  FEdit->SetShowBorder(false);
  EXPECT_EQ(FEdit->Zone(), Rect(0, b, 300, h - b));
  FEdit->SetShowCharCount(false);
  // The character count carries the whole footer: without it the text reaches the bottom edge and
  // the settings button has no rectangle either.
  EXPECT_EQ(FEdit->Zone(), Rect(0, b, 300, h));
  EXPECT_TRUE(FEdit->RectBoutonParametres().IsEmpty());
  // The text window follows.
  const TPoint p = FEdit->PositionCaractere(0);
  // The first character starts at the zone's top, just under the caption, and two pixels in from
  // its left.
  EXPECT_EQ(p.Y, b);
  EXPECT_EQ(p.X, 2);
}

// The limit is strict and taken on the control's full height: exactly three lines give no footer,
// one pixel more gives it.
TEST_F(SpellRichEditCadre, MoinsDeTroisLignesDeHautPasDePied) {
  Montrer();
  const int32_t trois = 3 * FEdit->HauteurLigne();
  FEdit->SetHeight(trois);
  EXPECT_FALSE(FEdit->FooterAffiche(FEdit->Height()));
  EXPECT_EQ(FEdit->Zone(), Rect(1, 1, 299, trois - 1));
  EXPECT_TRUE(FEdit->RectBoutonParametres().IsEmpty());
  EXPECT_TRUE(FEdit->Libelles().empty());
  FEdit->SetHeight(trois + 1);
  EXPECT_TRUE(FEdit->FooterAffiche(FEdit->Height()));
  // With no text and no limit the counter is all the footer writes: no caret position stands
  // before it.
  EXPECT_EQ(FEdit->Libelles(), std::vector<String>{u"0"});
}

// A paste keeps what fits and drops the rest, while a typed character is refused whole. Both raise
// the tip, and commands that add nothing must go through at the limit.
TEST_F(SpellRichEditCadre, CollageCoupeALaLimiteFrappeRefuseeCommandesQuiPassent) {
  FEdit->SetMaxLength(10);
  Montrer();
  TaperTexte(FEdit, u"abcdefgh");
  EXPECT_EQ(TexteTip(), u"");
  FixerPressePapiers(u"12345");
  // Eight characters are there and ten allowed, so "12345" gives its first two. The last argument
  // is the control character that comes with the key, 0x16 for Ctrl+V; it must not be counted as
  // typed text.
  TaperTouche(FEdit, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(FEdit->Text(), u"abcdefgh12");
  EXPECT_EQ(TexteTip(), u"Le nombre de caractères est limité à 10");
  TaperTexte(FEdit, u"x");
  EXPECT_EQ(FEdit->Text(), u"abcdefgh12");
  // Select all and copy, undo, Backspace: none adds a character.
  TaperTouche(FEdit, 'A', {ssCtrl}, u"\x01");
  TaperTouche(FEdit, 'C', {ssCtrl}, u"\x03");
  EXPECT_EQ(TextePressePapiers(), u"abcdefgh12");
  FEdit->SetSelStart(10);
  // One undo takes back the two pasted characters together. It also shows that the refused "x"
  // left no step of its own in the history, or this undo would have been spent on it.
  TaperTouche(FEdit, 'Z', {ssCtrl}, u"\x1a");
  EXPECT_EQ(FEdit->Text(), u"abcdefgh");
  TaperTexte(FEdit, u"ij");
  // Back at ten characters, Backspace must still work: it removes the "j" and leaves nine.
  TaperTouche(FEdit, VK_BACK, {}, u"\b");
  EXPECT_EQ(FEdit->Text(), u"abcdefghi");
  // Nothing fits any more: nothing pasted.
  TaperTexte(FEdit, u"j");
  // The clipboard now holds the ten characters copied above, and there is room for none of them.
  TaperTouche(FEdit, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(FEdit->Text(), u"abcdefghij");
  // Set by the program, the text is cut too.
  FEdit->SetText(u"0123456789ABC");
  EXPECT_EQ(FEdit->Text(), u"0123456789");
}

// Overwriting a character keeps the length, so it is allowed at the limit, provided there is a
// character on the line to overwrite.
TEST_F(SpellRichEditCadre, EnRemplacementALaLimiteLaFrappeRemplaceDansLaLigne) {
  FEdit->SetMaxLength(6);
  Montrer();
  TaperTexte(FEdit, u"abc");
  TaperTouche(FEdit, VK_RETURN, {}, u"\r");
  TaperTexte(FEdit, u"de");
  // 3 letters, 1 for the line break and 2 letters make 6, although Text() holds the break as two
  // characters.
  ASSERT_EQ(FEdit->GetTextLen(), 6);
  EXPECT_TRUE(FEdit->Texte(u"6/6"));
  TaperTouche(FEdit, VK_INSERT, {}, u"");
  EXPECT_TRUE(FEdit->ModeRemplacement());
  auto mode = FEdit->Texte(u"Remplacement");
  ASSERT_TRUE(mode);
  EXPECT_EQ(mode->X, 2);
  FEdit->SetSelStart(1);
  TaperTexte(FEdit, u"X");
  EXPECT_EQ(FEdit->Text(), u"aXc\r\nde");
  // At the end of a line there is nothing to replace.
  FEdit->SetSelStart(3);
  TaperTexte(FEdit, u"Y");
  EXPECT_EQ(FEdit->Text(), u"aXc\r\nde");
  TaperTouche(FEdit, VK_INSERT, {}, u"");
  EXPECT_FALSE(FEdit->Texte(u"Remplacement"));
}

// The threshold is strict: at a limit of 100, 90 stays grey and 91 turns red. The limit may come
// from either property, and zero in both means none, so 91 alone stays grey.
TEST_F(SpellRichEditCadre, CompteurRougeAuDelaDeNeufDixiemes) {
  struct TCas {
    int32_t MaxLength, Limite, Longueur;
    const char16_t* Legende;
    TypeMemoFontColor Couleur;
  };
  const TCas cas[] = {
      {100, 0, 90, u"90/100", TypeMemoFontColor::mfcGrayed}, {100, 0, 91, u"91/100", TypeMemoFontColor::mfcRed},
      {0, 100, 91, u"91/100", TypeMemoFontColor::mfcRed},    {0, 0, 91, u"91", TypeMemoFontColor::mfcGrayed},
  };
  Montrer();
  for (const TCas& c : cas) {
    SCOPED_TRACE(String(c.Legende).size());
    // Both limits are set for each case, or the previous row's would still count. MaxLength comes
    // before the text because it cuts what is set; here 91 fits in 100.
    FEdit->SetMaxLength(c.MaxLength);
    FEdit->SetLimiteCaracteres(c.Limite);
    FEdit->SetText(StringOfChar(u'a', c.Longueur));
    EXPECT_EQ(FEdit->InfoCompteur().FCaption, c.Legende);
    EXPECT_EQ(FEdit->InfoCompteur().FCaptionClr, c.Couleur);
    auto t = FEdit->Texte(c.Legende);
    ASSERT_TRUE(t);
    // The colour is checked twice, as the counter's information and as the font really used on the
    // canvas; mfcGrayed is drawn in the ordinary text colour.
    EXPECT_EQ(t->Police.Color(), c.Couleur == TypeMemoFontColor::mfcRed ? GetCouleurRouge(false)
                                                                        : GetCouleurTexte(false));
  }
  // A line break counts one.
  FEdit->SetMaxLength(0);
  FEdit->SetText(u"ab\r\ncd");
  EXPECT_EQ(FEdit->InfoCompteur().FCaption, u"5");
}

// Unlike MaxLength, LimiteCaracteres cuts nothing: eight characters stay against a limit of 5 and
// the counter says "8/5". The caret's position changes its look once it is past that limit.
TEST_F(SpellRichEditCadre, PositionDuCurseurAvantLeCompteurSurRougeAuDelaDeLaLimite) {
  Montrer();
  FEdit->SetLimiteCaracteres(5);
  FEdit->SetText(u"abcdefgh");
  FEdit->SetSelStart(4);
  auto compteur = FEdit->Texte(u"8/5");
  ASSERT_TRUE(compteur);
  const int32_t gaucheCompteur = compteur->X;
  auto position = FEdit->Texte(u"4 -");
  ASSERT_TRUE(position);
  EXPECT_LT(position->X, gaucheCompteur);
  EXPECT_EQ(position->Police.Color(), GetCouleurTexte(true));
  // 7 is past the limit of 5, so the number is written in the background colour; at 4 it had a
  // text colour.
  FEdit->SetSelStart(7);
  position = FEdit->Texte(u"7 -");
  ASSERT_TRUE(position);
  EXPECT_EQ(position->Police.Color(), GetCouleurArrierePlan());
  // A counter of the caller's own: no position.
  FEdit->OnCountChar = [](TObjet*, const String&, TCountCharInfo& AInfo) {
    AInfo.FTxtLength = 3;
    AInfo.FCaption = u"3 mots";
  };
  FEdit->SetText(u"un deux trois");
  // The counter is the last text the frame draws.
  EXPECT_EQ(FEdit->Libelles().back(), u"3 mots");
  FEdit->SetSelStart(7);
  EXPECT_FALSE(FEdit->Texte(u"7 -"));
}

TEST_F(SpellRichEditCadre, SansWantReturnsSeulMajEntreeCoupeLaLigneEtLePiedLeDit) {
  Montrer();
  EXPECT_FALSE(FEdit->Texte(u"Saut de ligne : Maj+Entrée"));
  FEdit->SetWantReturns(false);
  FEdit->SetText(u"a");
  FEdit->SetSelStart(1);
  TaperTouche(FEdit, VK_RETURN, {}, u"\r");
  EXPECT_EQ(FEdit->Text(), u"a");
  // Shift+Return breaks the line where Return alone has just left "a" untouched.
  TaperTouche(FEdit, VK_RETURN, {ssShift}, u"\r");
  TaperTexte(FEdit, u"b");
  EXPECT_EQ(FEdit->Text(), u"a\r\nb");
  auto indice = FEdit->Texte(u"Saut de ligne : Maj+Entrée");
  ASSERT_TRUE(indice);
  EXPECT_EQ(indice->Police.Color(), GetCouleurTexte(false));
  // Right of the counter, left of the settings button.
  EXPECT_GT(indice->X, FEdit->Texte(u"3")->X);
  // Too narrow for it: left out.
  FEdit->SetWidth(120);
  EXPECT_FALSE(FEdit->Texte(u"Saut de ligne : Maj+Entrée"));
}

// The height is the lines shown, held between three and MaxVisibleLines, plus 4 and the two bands.
// With lines of 13 and bands of 15, three lines give 73 and five give 99.
TEST_F(SpellRichEditCadre, HauteurAutomatiqueDeTroisLignesAuMaximumVisible) {
  FEdit->SetCaptionBande(u"Commentaire");
  FEdit->SetShowCaption(true);
  Montrer();
  FEdit->SetAutoSize(true);
  const int32_t l = FEdit->HauteurLigne(), b = Bande();
  // Turning AutoSize on resizes at once; the later changes wait for the delay, hence the clock
  // moved before each check.
  EXPECT_EQ(FEdit->Height(), 3 * l + 4 + b + b);
  FEdit->SetMaxVisibleLines(5);
  // Seven Returns make eight lines, more than the five allowed to show.
  for (int i = 0; i < 7; ++i) TaperTouche(FEdit, VK_RETURN, {}, u"\r");
  ASSERT_EQ(FEdit->LineCount(), 8);
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiHauteurMs);
  EXPECT_EQ(FEdit->Height(), 5 * l + 4 + b + b);
  // Fewer lines: smaller again, never under three.
  FEdit->SetText(u"un\r\ndeux\r\ntrois\r\nquatre");
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiHauteurMs);
  EXPECT_EQ(FEdit->Height(), 4 * l + 4 + b + b);
  FEdit->SetText(u"un");
  THorlogeIhm::Avancer(TQLSpellRichEdit::DelaiHauteurMs);
  EXPECT_EQ(FEdit->Height(), 3 * l + 4 + b + b);
}

TEST_F(SpellRichEditCadre, CollageRicheEnTexteSeulDepotSansEffet) {
  Montrer();
  // The clipboard offers the same content as plain text and as HTML. The plain one is taken, its
  // "\n" turned into the "\r\n" that Text() uses.
  FixerPressePapiersRiche(u"Titre\nsuite", "<h1 style='color:red'>Titre</h1><p>suite</p>");
  TaperTouche(FEdit, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(FEdit->Text(), u"Titre\r\nsuite");
  // The drop reports 0, no effect, and the text stays as pasted.
  EXPECT_EQ(DeposerTexte(FEdit, {40, 20}, u"déposé"), 0);
  EXPECT_EQ(FEdit->Text(), u"Titre\r\nsuite");
}

// Three ways for the tip to go: its three seconds, a move of the form, or an allowed keystroke.
TEST_F(SpellRichEditCadre, LaBulleDisparaitApresTroisSecondesOuQuandLaFormeBouge) {
  FEdit->SetMaxLength(3);
  Montrer();
  TaperTexte(FEdit, u"abcd");
  EXPECT_EQ(TexteTip(), u"Le nombre de caractères est limité à 3");
  THorlogeIhm::Avancer(2900);
  EXPECT_NE(TexteTip(), u"");
  THorlogeIhm::Avancer(100);
  EXPECT_EQ(TexteTip(), u"");
  TaperTexte(FEdit, u"e");
  EXPECT_NE(TexteTip(), u"");
  FForme->SetLeft(FForme->Left() + 30);
  // 100 ms is far below the tip's three seconds, so it is the move that hides it here.
  THorlogeIhm::Avancer(100);
  EXPECT_EQ(TexteTip(), u"");
  // Something allowed again hides it at once.
  TaperTexte(FEdit, u"f");
  EXPECT_NE(TexteTip(), u"");
  // Backspace makes room, so "g" is accepted. The clock is not moved: the tip goes with the
  // keystroke.
  TaperTouche(FEdit, VK_BACK, {}, u"\b");
  TaperTexte(FEdit, u"g");
  EXPECT_EQ(TexteTip(), u"");
}

// Leaving the edit fires OnKillFocus each time, but OnEndEdit needs a change by the user since the
// last one: three exits, one end of edit.
TEST_F(SpellRichEditCadre, FinDEditionUneFoisApresUneModificationDeLUtilisateur) {
  int fins = 0, sorties = 0;
  FEdit->OnEndEdit = [&](TObjet*) { ++fins; };
  FEdit->OnKillFocus = [&](TObjet*) { ++sorties; };
  // Loading trims the blanks at both ends and does not count as a change.
  FEdit->ChargerTexte(u"  chargé  ");
  EXPECT_EQ(FEdit->Text(), u"chargé");
  EXPECT_FALSE(FEdit->EstModifie());
  Montrer();
  Focaliser(FAutre);
  EXPECT_EQ(fins, 0);
  Focaliser(FEdit);
  TaperTexte(FEdit, u"!");
  EXPECT_TRUE(FEdit->EstModifie());
  Focaliser(FAutre);
  Focaliser(FEdit);
  Focaliser(FAutre);
  EXPECT_EQ(fins, 1);
  EXPECT_EQ(sorties, 3);
  // The end of the edit does not clear the modified state; loading another text does.
  EXPECT_TRUE(FEdit->EstModifie());
  FEdit->ChargerTexte(u"autre");
  EXPECT_FALSE(FEdit->EstModifie());
}

TEST_F(SpellRichEditCadre, TexteIndicatifTantQueLeTexteEstVide) {
  FEdit->SetTexteIndicatif(u"Votre message");
  Montrer();
  // Without the focus there is no caret to be measured as ink.
  Focaliser(FAutre);
  const TRect zone = FEdit->Zone();
  // The width of what is not background on the first line of the text.
  const auto encre = [&] {
    auto image = Capturer(FEdit);
    const TColor fond = ColorToRGB(FEdit->Color());
    // The bounds start crossed over, so a line with no ink gives a width of 0 through the max
    // below.
    int32_t gauche = zone.Right, droite = zone.Left;
    for (int32_t y = zone.Top; y < zone.Top + FEdit->HauteurLigne(); ++y)
      for (int32_t x = zone.Left + 2; x < zone.Right - 20; ++x)
        if (image->Pixel(x, y) != fond) {
          gauche = std::min(gauche, x);
          droite = std::max(droite, x + 1);
        }
    return Rect(gauche, zone.Top, std::max(gauche, droite), zone.Top + 1);
  };
  const TRect indicatif = encre();
  EXPECT_GT(indicatif.Width(), 40);
  FEdit->SetText(u"i");
  Application->ProcessMessages();
  // A lone "i" is under 10 pixels wide, so the indicative text, over 40, can no longer be drawn
  // with it.
  EXPECT_LT(encre().Width(), 10);
}

} // namespace QuorlinTest::QLSpellRichEditCadreTest
