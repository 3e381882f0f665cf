// The integer edit, typed into as a user would.
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "ui/base/QLEditEntier.h"

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// A form holding one integer edit. Most tests send it simulated keys, so that the filtering of
// characters is exercised as well as the resulting value.
class EditEntier : public TEssaiIhm {
protected:
  // Focus comes last, once the edit has its parent and the form is shown.
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 300, 100);
    FEdit = Nouveau<TQLEditEntier>(FForme);
    FEdit->SetParent(FForme);
    FForme->Show();
    FEdit->SetFocus();
  }
  // Clears the edit, then types the text.
  void Saisir(const String& ATexte) {
    // By default an empty text does not change the value, so Valeur may still be that of the
    // previous entry until a digit is typed.
    FEdit->SetText(u"");
    TaperTexte(FEdit, ATexte);
  }
  TForm* FForme = nullptr;
  TQLEditEntier* FEdit = nullptr;
};

TEST_F(EditEntier, LesCaracteresTapesSontFiltresParLesBornes) {
  FEdit->SetBornes(true, -50, 100);
  struct TCas {
    String Tape;
    String Obtenu;
  };
  const TCas cas[] = {
      {u"100", u"100"},   // the upper bound's length
      {u"1000", u"100"},  // a fourth digit refused
      {u"-50", u"-50"},   // the lower bound's length
      {u"-500", u"-50"},  // a third digit after the sign refused
      {u"5-", u"5"},      // a sign after the first character
      {u"--5", u"-5"},    // a second sign
      {u"1a2", u"12"},    // no letters
  };
  for (const TCas& c : cas) {
    Saisir(c.Tape);
    // A refused character is dropped and the typing goes on: in "1a2" the 2 still arrives after
    // the a, giving "12".
    EXPECT_EQ(FEdit->Text(), c.Obtenu) << U8(c.Tape);
  }
  Saisir(u"-50");
  EXPECT_EQ(FEdit->Valeur(), -50);
  EXPECT_TRUE(FEdit->EstDansLesBornes());
}

TEST_F(EditEntier, LesTouchesDeControleSontRefuseesSaufRetourArriere) {
  FEdit->SetBornes(true, -50, 100);
  // A paste that got through would show: "127" has three digits, no more than the upper bound 100.
  FixerPressePapiers(u"7");
  Saisir(u"12");
  TaperTouche(FEdit, 'C', {ssCtrl}, u"\x03");
  TaperTouche(FEdit, 'V', {ssCtrl}, u"\x16");
  EXPECT_EQ(FEdit->Text(), u"12");
  TaperTouche(FEdit, VK_BACK, {}, u"\b");
  EXPECT_EQ(FEdit->Text(), u"1");
  EXPECT_EQ(FEdit->Valeur(), 1);
}

TEST_F(EditEntier, UnTexteColleQuiNEstPasUnEntierRendLaValeurPrecedente) {
  FEdit->SetBornes(true, -50, 100);
  FEdit->SetValeur(42);
  FixerPressePapiers(u"12a");
  FEdit->SelectAll();
  // A paste brings the whole text at once. "12a" is not cut down to "12": the text goes back to
  // the last value, 42.
  FEdit->PasteFromClipboard();
  EXPECT_EQ(FEdit->Text(), u"42");
  EXPECT_EQ(FEdit->Valeur(), 42);
  // A lone sign stays as typed, the value unchanged.
  FEdit->SelectAll();
  FEdit->SetSelText(u"-");
  EXPECT_EQ(FEdit->Text(), u"-");
  EXPECT_EQ(FEdit->Valeur(), 42);
}

TEST_F(EditEntier, SansBornesNiLongueurNiSigneLimites) {
  Saisir(u"123456789");
  EXPECT_EQ(FEdit->Valeur(), 123456789);
  Saisir(u"-3");
  EXPECT_EQ(FEdit->Text(), u"3");  // negatives are off by default
  struct TCas {
    bool Negatif;
    int32_t Min, Max;
    bool NegatifObtenu;
  };
  // Asking for negatives is not enough: 5..10 turns them off because no negative fits, -5..10
  // keeps them, and 0..0 does not restrict the sign.
  for (const TCas& c : {TCas{true, 5, 10, false}, TCas{true, 0, 0, true}, TCas{true, -5, 10, true}}) {
    FEdit->SetBornes(c.Negatif, c.Min, c.Max);
    EXPECT_EQ(FEdit->AutoriserNegatif(), c.NegatifObtenu) << c.Min << ".." << c.Max;
  }
}

TEST_F(EditEntier, LaSortieReecritLaValeurSaufLeTexteSpecial) {
  FEdit->SetBornes(true, -50, 100);
  Saisir(u"-");
  FEdit->DoExit();
  // The lone sign never changed the value, still 0, and leaving the edit writes that value back
  // over it.
  EXPECT_EQ(FEdit->Text(), u"0");
  FEdit->AfficherTexteSpecial(u"Plusieurs");
  EXPECT_TRUE(FEdit->AfficheTexteSpecial());
  FEdit->DoExit();
  EXPECT_EQ(FEdit->Text(), u"Plusieurs");
  // The special text is only displayed; the value behind it stays 0.
  EXPECT_EQ(FEdit->Valeur(), 0);
}

TEST_F(EditEntier, UnTexteVideVautZeroSeulementSIlEstAutorise) {
  FEdit->SetValeur(7);
  FEdit->SetText(u"");
  EXPECT_EQ(FEdit->Valeur(), 7);
  // Also puts "7" back in the text, so that clearing it below is a real change.
  FEdit->SetValeur(7);
  FEdit->SetVideAutorise(true);
  FEdit->SetText(u"");
  EXPECT_EQ(FEdit->Valeur(), 0);
}

TEST_F(EditEntier, LEditGardeTabulationEntreeEchapEtFleches) {
  TEdit* suivant = Nouveau<TEdit>(FForme);
  suivant->SetParent(FForme);
  suivant->SetTop(30);
  std::vector<uint16_t> recues;
  // Only records the key and leaves K as it is, so the edit handles it normally.
  FEdit->OnKeyDown = [&](TObjet*, uint16_t& K, TShiftState) { recues.push_back(K); };
  FEdit->SetFocus();
  struct TCas {
    uint16_t Vk;
    String Texte;
  };
  for (const TCas& c : {TCas{VK_TAB, u"\t"}, TCas{VK_RETURN, u"\r"}, TCas{VK_ESCAPE, u"\x1b"}, TCas{VK_UP, u""}}) {
    TaperTouche(FEdit, c.Vk, {}, c.Texte);
    EXPECT_TRUE(FEdit->Focused()) << c.Vk;
  }
  // Each key reached the edit's own handler, in order, and the characters sent with them left no
  // trace in the text.
  EXPECT_EQ(recues, (std::vector<uint16_t>{VK_TAB, VK_RETURN, VK_ESCAPE, VK_UP}));
  EXPECT_EQ(FEdit->Text(), u"");
  // A plain edit leaves Tab to the form, which moves on.
  suivant->SetFocus();
  TaperTouche(suivant, VK_TAB, {}, u"\t");
  EXPECT_FALSE(suivant->Focused());
}

} // namespace
