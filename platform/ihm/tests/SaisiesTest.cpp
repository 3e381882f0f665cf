// The edits hosted in a control's window: what keys reach the control's
// handlers and what the text becomes, for the single-line edit and the memo.
#include "platform/ihm/Form.h"
#include "platform/ihm/Saisies.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Records the keys its handlers see.
template <class TBase> class TEnregistreur : public TBase {
public:
  using TBase::TBase;
  std::vector<uint16_t> Enfoncees;
  std::vector<char16_t> Caracteres;
  void KeyDown(uint16_t& AKey, TShiftState AShift) override {
    Enfoncees.push_back(AKey);
    TBase::KeyDown(AKey, AShift);
  }
  void KeyPress(char16_t& AKey) override {
    Caracteres.push_back(AKey);
    TBase::KeyPress(AKey);
  }
};

class Saisies : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 300);
    FForme->Show();
  }
  template <class T> T* Placer() {
    T* c = Nouveau<T>(FForme);
    c->SetParent(FForme);
    c->SetBounds(10, 10, 200, 100);
    return c;
  }
  TForm* FForme = nullptr;
};

TEST_F(Saisies, MemoEntreeCoupeLaLigneEchapNEcritRien) {
  auto* memo = Placer<TEnregistreur<TCustomMemo>>();
  TaperTexte(memo, u"ab");
  TaperTouche(memo, VK_RETURN, {}, u"\r");
  TaperTexte(memo, u"c");
  TaperTouche(memo, VK_ESCAPE, {}, u"\x1b");
  EXPECT_EQ(memo->Caption(), u"ab\r\nc");
  EXPECT_EQ(memo->LineCount(), 2);
  // Enter and Escape reach KeyDown; Enter is also a character.
  EXPECT_NE(std::find(memo->Enfoncees.begin(), memo->Enfoncees.end(), VK_ESCAPE), memo->Enfoncees.end());
  EXPECT_NE(std::find(memo->Caracteres.begin(), memo->Caracteres.end(), u'\r'), memo->Caracteres.end());
}

TEST_F(Saisies, LigneEntreeNiEchapNEcrivent) {
  auto* ligne = Placer<TEnregistreur<TCustomEdit>>();
  TaperTexte(ligne, u"ab");
  TaperTouche(ligne, VK_RETURN, {}, u"\r");
  TaperTouche(ligne, VK_ESCAPE, {}, u"\x1b");
  EXPECT_EQ(ligne->Caption(), u"ab");
  EXPECT_NE(std::find(ligne->Enfoncees.begin(), ligne->Enfoncees.end(), VK_RETURN), ligne->Enfoncees.end());
}

TEST_F(Saisies, MemoTexteSelectionLongueurEtLectureSeule) {
  auto* memo = Placer<TCustomMemo>();
  memo->SetCaption(u"un\r\ndeux");
  EXPECT_EQ(memo->LineCount(), 2);
  // Positions count the CR LF as two characters, as the text does.
  memo->SetSelStart(4);
  memo->SetSelLength(4);
  EXPECT_EQ(memo->SelStart(), 4);
  EXPECT_EQ(memo->SelLength(), 4);
  memo->SelectAll();
  EXPECT_EQ(memo->SelLength(), 8);
  // Typed over the selection, cut at the limit.
  memo->SetMaxLength(3);
  TaperTexte(memo, u"wxyz");
  EXPECT_EQ(memo->Caption(), u"wxy");
  memo->SetReadOnly(true);
  TaperTexte(memo, u"q");
  EXPECT_EQ(memo->Caption(), u"wxy");
}

TEST_F(Saisies, MemoUneToucheMiseAZeroNArrivePas) {
  auto* memo = Placer<TCustomMemo>();
  memo->OnKeyPress = [](TObjet*, char16_t& AKey) {
    if (AKey == u'x') AKey = 0;
  };
  TaperTexte(memo, u"axb");
  EXPECT_EQ(memo->Caption(), u"ab");
}

TEST_F(Saisies, MemoFormatsParPlagesEtRemplacementDeLaSelection) {
  auto* memo = Placer<TCustomMemo>();
  memo->SetCaption(u"ab\r\ncdef");
  using F = TCustomMemo::TFormatCaracteres;
  const F erreur{clRed, true, true}, bleu{clBlue, true, false};
  // A line break counts one: "d" is at 4.  A range past the end stops there.
  memo->FormaterPlage(1, 4, erreur);
  memo->FormaterPlage(4, 99, bleu);
  memo->FormaterPlage(5, 6, {});
  const F attendus[] = {F{}, erreur, erreur, erreur, bleu, F{}, bleu};
  for (int32_t i = 0; i < 7; ++i) EXPECT_EQ(memo->FormatCaractere(i), attendus[i]) << i;
  // Formats are no change of the text.
  bool change = false;
  memo->OnChange = [&](TObjet*) { change = true; };
  memo->FormaterPlage(0, 7, erreur);
  EXPECT_FALSE(change);

  // Characters further right, and lines further down, stand further.
  EXPECT_GT(memo->PositionCaractere(1).X, memo->PositionCaractere(0).X);
  EXPECT_EQ(memo->PositionCaractere(3).X, memo->PositionCaractere(0).X);
  EXPECT_GT(memo->PositionCaractere(3).Y, memo->PositionCaractere(0).Y);

  // The selection is replaced in the CR LF positions of Text; what follows
  // is typed in the format set for typing.
  memo->SetSelStart(5);
  memo->SetSelLength(2);
  EXPECT_EQ(memo->SelText(), u"de");
  memo->SetSelText(u"X\r\nY");
  EXPECT_TRUE(change);
  EXPECT_EQ(memo->Caption(), u"ab\r\ncX\r\nYf");
  EXPECT_EQ(memo->SelStart(), 9);
  memo->SetFormatSaisie({clGreen, false, false});
  TaperTexte(memo, u"z");
  EXPECT_EQ(memo->Caption(), u"ab\r\ncX\r\nYzf");
  EXPECT_EQ(memo->FormatCaractere(7), (F{clGreen, false, false}));
}

} // namespace
