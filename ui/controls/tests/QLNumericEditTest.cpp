// The number fields typed into as a user would, in a French locale ("," for
// decimals, ":" for times).
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLNumericEdit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace QuorlinTest::QLNumericEditTest {

using namespace Quorlin;

// Keys of the scenarios beside the characters typed.
constexpr char16_t cHaut = u'\u2191';
constexpr char16_t cBas = u'\u2193';
constexpr char16_t cGauche = u'\u2190';
constexpr char16_t cDroite = u'\u2192';
constexpr char16_t cSortie = u'\u21E5';  // the focus goes to the next field
// These arrows stand for Home and End. No scenario types an arrow as text, so Taper can tell a key
// from a character by the code unit alone.
constexpr char16_t cDebut = u'\u21E4';
constexpr char16_t cFin = u'\u21E6';

// Gives each test a shown form with a second edit to leave to, builds the fields under test and
// records what they report. Typing goes through Taper, so a scenario is just a string of
// characters and arrows.
class QLNumericEditSaisie : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    // The formats are forced before the form and its controls are made, so expected texts such as
    // "0,51" or "23:59" do not depend on the machine's own settings.
    ForcerLocaleFormats(u"fr_FR");
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(100, 100, 400, 200);
    // The second edit exists only to take the focus. It sits at 100, well below the field that
    // Champ puts at 10.
    FAutre = Nouveau<TEdit>(FForme);
    FAutre->SetParent(FForme);
    FAutre->SetBounds(10, 100, 100, 20);
    FForme->Show();
    // The form active, the focus moves with its events (leaving a field).
    Application->ProcessMessages();
  }
  void TearDown() override {
    // The order is the reverse of SetUp: the form goes first, then the forced formats, then the
    // base fixture.
    FForme->Free();
    ForcerLocaleFormats(u"");
    TEssaiIhm::TearDown();
  }
  // Each call makes a new field at the same place and gives it the focus, so a field made earlier
  // in the test loses it. Tests set the type and the limits afterwards, on the focused field.
  TQLNumericEdit* Champ() {
    auto* champ = Nouveau<TQLNumericEdit>(FForme);
    champ->SetParent(FForme);
    champ->SetBounds(10, 10, 150, 20);
    // The message comes by a reference the handler could write to. It is only copied, so the tip
    // can later be compared with what was recorded.
    champ->OnInputErrors = [this](TQLNumericEdit*, TypeInputErrors AErreurs, String& ATexte) {
      FErreurs.push_back(AErreurs);
      FMessages.push_back(ATexte);
    };
    champ->SetFocus();
    return champ;
  }
  // Sends one key press per character, in order: "5-" is a 5, then a minus. Navigation keys carry
  // no text, backspace carries its control character, and anything without a case of its own is
  // typed as is.
  void Taper(TQLNumericEdit* AChamp, const String& ATouches) {
    for (char16_t c : ATouches) {
      switch (c) {
        case u'\b': TaperTouche(AChamp, VK_BACK, {}, u"\b"); break;
        case cHaut: TaperTouche(AChamp, VK_UP, {}, u""); break;
        case cBas: TaperTouche(AChamp, VK_DOWN, {}, u""); break;
        case cGauche: TaperTouche(AChamp, VK_LEFT, {}, u""); break;
        case cDroite: TaperTouche(AChamp, VK_RIGHT, {}, u""); break;
        case cDebut: TaperTouche(AChamp, VK_HOME, {}, u""); break;
        case cFin: TaperTouche(AChamp, VK_END, {}, u""); break;
        // Not a key at all: the focus is moved directly to the other edit. The check proves the
        // field really lost it, since the corrections made on leaving depend on that.
        case cSortie:
          FAutre->SetFocus();
          EXPECT_FALSE(AChamp->Focused());
          break;
        default: TaperCaractere(AChamp, c); break;
      }
    }
  }
  TForm* FForme = nullptr;
  TEdit* FAutre = nullptr;
  std::vector<TypeInputErrors> FErreurs;
  std::vector<String> FMessages;
};

// These two texts are searched for inside a report, not compared with the whole of it. One report
// can therefore carry both, as 25:70 does: the hours are past 23 and the minutes past 59.
const String cMessageHeures = u"Les valeurs saisies ne doivent pas dépasser 23:59";
const String cMessageMinutes = u"Le nombre de minutes est limité à 59";

// Runs a table of scenarios. Each has its own field, and each step continues from the text the
// previous step left, so the steps of a case cannot be reordered.
TEST_F(QLNumericEditSaisie, LesScenariosDeSaisie) {
  struct TEtape {
    String Touches;
    String Texte;
    // Each must be in the message reported by this step; none: no report.
    std::vector<String> Messages;
    // Both are given or neither: Longueur is compared as soon as Debut is 0 or more, and its
    // default of -1 would then fail.
    int32_t Debut = -1;  // the selection after the step, when given
    int32_t Longueur = -1;
  };
  struct TCas {
    const char* Nom;
    // A std::function, because some preparations capture a value and others are plain lambdas.
    std::function<void(TQLNumericEdit*)> Preparer;
    std::vector<TEtape> Etapes;
  };
  // Makes a preparation that sets the type and empties the field. AType is captured by copy
  // because the returned lambda runs long after this call has ended.
  auto vide = [](TypeValueType AType) {
    return [AType](TQLNumericEdit* E) {
      E->SetValueType(AType);
      E->SetText(u"");
    };
  };
  // Values past a limit stay visible while typing and are only reported; leaving corrects them, so
  // 25:70 becomes 23:59. A selection of 2, 1 on "0,0" means the zero after the comma is a selected
  // filler: the 5 typed next replaces it and gives "0,5".
  const TCas cas[] = {
      {"une heure tapee au-dela de 23:59, ramenee en sortant",
       vide(TypeValueType::vtTime),
       {{u"2", u"2", {}},
        {u"5", u"25", {cMessageHeures}},
        {u"7", u"25:7", {cMessageHeures}, 4, 0},
        {u"0", u"25:70", {cMessageHeures, cMessageMinutes}},
        {String(1, cSortie), u"23:59", {cMessageHeures}}}},
      {"une heure laissee vide",
       vide(TypeValueType::vtTime),
       {{String(1, cSortie), u"00:00", {}}}},
      {"une virgule sur un champ decimal vide, puis trop de decimales",
       vide(TypeValueType::vtFloat),
       {{u",", u"0,0", {}, 2, 1},
        {u"5", u"0,5", {}},
        {u"1", u"0,51", {}},
        {u"2", u"0,51", {u"La partie fractionnaire est limitée à 2 chiffres"}}}},
      {"un entier de 0 a 100",
       [](TQLNumericEdit* E) {
         // Only the maximum is set: the expected messages rely on a new field taking whole numbers
         // from 0. 123 is past 100 but has no more digits than it, so it is shown and reported,
         // while a fourth digit is refused and the text stays 123.
         E->SetMaxValue(100);
         E->SetText(u"");
       },
       {{u"12", u"12", {}},
        {u"3", u"123", {u"Les valeurs saisies doivent être comprises entre 0 et 100"}},
        {u"4", u"123", {u"comprises entre 0 et 100"}},
        {u"-", u"123", {u"comprises entre 0 et 100"}},
        {u",", u"123", {u"Seuls les chiffres sont autorisés"}}}},
      {"un entier sans limites: le signe va et vient",
       vide(TypeValueType::vtInteger),
       {{u"5-", u"-5", {}, 2, 0},
        {u"-", u"5", {}},
        {u"a", u"5", {u"Seuls les chiffres et le signe - sont autorisés"}}}},
      {"un chiffre de trop devant la virgule prend la place de la premiere decimale",
       [](TQLNumericEdit* E) {
         E->SetValueType(TypeValueType::vtFloat);
         // A maximum of 99 leaves room for two digits before the comma. With the caret at 2, just
         // before the comma of "12,5", the 3 cannot make 123, so it goes over the 5: "12,3", caret
         // at 4.
         E->SetMaxValue(99);
         E->SetText(u"12,5");
         E->SetSelStart(2);
       },
       {{u"3", u"12,3", {}, 4, 0}}},
      {"effacer la derniere decimale emporte la virgule",
       [](TQLNumericEdit* E) {
         E->SetValueType(TypeValueType::vtFloat);
         E->SetText(u"12,5");
         // The caret is after the 5. Erasing it would leave "12,", and the comma without decimals
         // goes too, which puts the caret at 2.
         E->SetSelStart(4);
       },
       {{u"\b", u"12", {}, 2, 0}}},
      {"un separateur tape dans une heure devient celui du champ",
       vide(TypeValueType::vtTime),
       {{u"12", u"12", {}}, {u".", u"12:0", {}, 3, 1}, {u"3", u"12:3", {}}, {u";", u"12:3", {}, 3, 0}}},
      {"la fleche monte 8:59 a 9:00 depuis les minutes",
       [](TQLNumericEdit* E) {
         E->SetValueType(TypeValueType::vtHours);
         E->SetValue(8.59);
         // Position 3 of "8:59" lies between the two minute digits, so the arrow steps the
         // minutes. One minute more carries into the hours: 9:00, not 8:60.
         E->SetSelStart(3);
       },
       {{String(1, cHaut), u"9:00", {}},
        // 9:00 less a minute reads 8:99, its minutes held to 59.
        {String(1, cBas), u"8:59", {u""}}}},
      {"le curseur bloc selectionne le caractere suivant",
       [](TQLNumericEdit* E) {
         E->SetValueType(TypeValueType::vtHours);
         E->SetValue(8.30);
         // From 0, Right selects the colon at 1, then the 3 at 2. The 4 typed next replaces that 3
         // and gives 8:40.
         E->SetSelStart(0);
       },
       {{String(1, cDroite), u"8:30", {}, 1, 1},
        {String(1, cDroite), u"8:30", {}, 2, 1},
        {u"4", u"8:40", {}},
        // Home and End of a duration select its first and last digits.
        {String(1, cFin), u"8:40", {}, 3, 1},
        {String(1, cDebut), u"8:40", {}, 0, 1},
        {u"9", u"9:40", {}}}},
  };
  int tipsVus = 0;
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    TQLNumericEdit* champ = Champ();
    c.Preparer(champ);
    int n = 0;
    for (const TEtape& e : c.Etapes) {
      SCOPED_TRACE(++n);
      // Cleared before the step, so reports from the preparation or from an earlier step cannot
      // satisfy this one.
      FMessages.clear();
      champ->SetFocus();
      Taper(champ, e.Touches);
      EXPECT_EQ(U8(champ->Text()), U8(e.Texte));
      // A hidden tip counts as no text, and InfoTip is tested before its caption is read.
      const String tip = champ->TipAffiche() && champ->InfoTip() ? champ->InfoTip()->Caption() : String();
      if (e.Messages.empty()) {
        EXPECT_TRUE(FMessages.empty()) << U8(FMessages.empty() ? String() : FMessages.back());
        EXPECT_EQ(U8(tip), "");
      } else {
        // An ASSERT because back() on an empty vector is undefined. It ends the whole test, not
        // just this case.
        ASSERT_FALSE(FMessages.empty());
        // Only the last report of the step is examined, and it must hold every expected fragment.
        for (const String& m : e.Messages) EXPECT_NE(FMessages.back().find(m), String::npos) << U8(FMessages.back());
        // The tip beside the field shows it while the field has the focus.
        if (champ->Focused()) {
          EXPECT_EQ(U8(tip), U8(Trim(FMessages.back())));
          tipsVus += !tip.empty();
        }
      }
      if (e.Debut >= 0) {
        EXPECT_EQ(champ->SelStart(), e.Debut);
        EXPECT_EQ(champ->SelLength(), e.Longueur);
      }
    }
    // The next case puts its field at the same bounds, so this one is removed first.
    champ->Free();
  }
  // The tip is compared only while the field is focused, so this count proves the branch was
  // really taken. The table has ten steps that report without leaving the field.
  EXPECT_GE(tipsVus, 8);
}

TEST_F(QLNumericEditSaisie, LesValeursLuesApresLaSaisie) {
  // An empty time reads 0 and shows its pattern once left.
  TQLNumericEdit* heure = Champ();
  heure->SetValueType(TypeValueType::vtTime);
  heure->SetText(u"");
  EXPECT_EQ(heure->Value(), 0);
  Taper(heure, String(1, cSortie));
  EXPECT_EQ(heure->Text(), u"00:00");
  EXPECT_EQ(heure->Value(), 0);
  EXPECT_EQ(heure->Hours(), 0);

  // Past the limits while typing, the value read stays within them; leaving
  // brings the text back too.
  TQLNumericEdit* entier = Champ();
  entier->SetMaxValue(100);
  entier->SetText(u"");
  // The digits allowed come from the maximum: 100 has three, which is why 123 can be typed in
  // full.
  EXPECT_EQ(entier->ChiffresEntiers(), 3);
  Taper(entier, u"123");
  // Two readings of the same text: the stored value follows what is typed, 123, while Value is
  // held to the maximum, 100.
  EXPECT_EQ(entier->ValeurStockee(), 123);
  EXPECT_EQ(entier->Value(), 100);
  Taper(entier, String(1, cSortie));
  EXPECT_EQ(entier->Text(), u"100");

  // An empty field stays empty, and silent, when its look changes.
  TQLNumericEdit* decimal = Champ();
  decimal->SetValueType(TypeValueType::vtFloat);
  decimal->SetText(u"");
  // Drops what the earlier fields reported, since the handlers of all fields fill the same list.
  FMessages.clear();
  decimal->SetShowDigits(true);
  decimal->SetCustomSeparator(u'x');
  EXPECT_EQ(decimal->Text(), u"");
  EXPECT_TRUE(FMessages.empty());
  // The stored value of an empty field is NaN rather than 0. NaN is not equal even to itself, so
  // only isnan can check it.
  EXPECT_TRUE(std::isnan(decimal->ValeurStockee()));

  // Hours and minutes of a duration: 8 h 30 is 8.30.
  TQLNumericEdit* duree = Champ();
  duree->SetValueType(TypeValueType::vtHours);
  duree->SetValue(8.30);
  EXPECT_EQ(duree->Hours(), 8);
  EXPECT_EQ(duree->Minutes(), 30);
  // Minutes past 59 are held, not carried into the hours: 75 gives 8:59 and not 9:15. Setting the
  // hours afterwards keeps those minutes.
  duree->SetMinutes(75);
  EXPECT_EQ(duree->Text(), u"8:59");
  duree->SetHours(12);
  EXPECT_EQ(duree->Text(), u"12:59");
}

TEST_F(QLNumericEditSaisie, LeSeparateurPropre) {
  TQLNumericEdit* duree = Champ();
  duree->SetValueType(TypeValueType::vtHours);
  duree->SetValue(8.30);
  EXPECT_EQ(duree->Text(), u"8:30");
  // Other usual separators and a digit are refused, and the field keeps the colon it had.
  for (char16_t refuse : {u'.', u',', u';', u'5'}) {
    duree->SetCustomSeparator(refuse);
    EXPECT_EQ(duree->Text(), u"8:30") << char(refuse);
  }
  duree->SetCustomSeparator(u'h');
  EXPECT_EQ(duree->Text(), u"8h30");
  // The separator changes the text only; the value is still 8.30.
  EXPECT_EQ(duree->Value(), 8.30);
  // Typed either way, the separator is the field's.
  duree->SetText(u"");
  // The capital H is accepted as the separator, but the field writes its own small h.
  Taper(duree, u"9H1");
  EXPECT_EQ(duree->Text(), u"9h1");
  // Zero takes the custom separator away and the text is written again from the value. A single
  // minute digit counts as tens, so "9h1" is 9.10 and comes back as "9:10".
  duree->SetCustomSeparator(0);
  EXPECT_EQ(duree->Text(), u"9:10");
}

// Each row sets the type, then the limits, then the value, so it is SetValue that has to bring the
// value within them.
TEST_F(QLNumericEditSaisie, LeReglageDesLimitesReecritLaValeur) {
  struct TCas {
    TypeValueType Type;
    double Min, Max, Valeur;
    String Texte;
  };
  // A minimum and maximum both 0 mean no limits: 2.5 is kept, and 2e9 stops only at nine digits.
  // With a maximum of 10 hours, 12.45 loses its extra hours but keeps its minutes, giving 10:45.
  const TCas cas[] = {
      {TypeValueType::vtInteger, 0, 0, 2e9, u"999999999"},
      {TypeValueType::vtInteger, 10, 20, 5, u"10"},
      {TypeValueType::vtInteger, 0, 20, -5, u"0"},
      {TypeValueType::vtFloat, 0, 0, 2.5, u"2,5"},
      {TypeValueType::vtFloat, -1, 1, -3, u"-1"},
      // Hours: the minutes are held to 59, the hours to the maximum's.
      {TypeValueType::vtHours, 0, 10, 12.45, u"10:45"},
      {TypeValueType::vtHours, 0, 0, 3.75, u"3:59"},
  };
  for (const TCas& c : cas) {
    TQLNumericEdit* champ = Champ();
    champ->SetValueType(c.Type);
    champ->SetMinValue(c.Min);
    champ->SetMaxValue(c.Max);
    champ->SetValue(c.Valeur);
    EXPECT_EQ(U8(champ->Text()), U8(c.Texte)) << c.Valeur;
    champ->Free();
  }
}

TEST_F(QLNumericEditSaisie, LaMoletteEtLesPagesFontDesPas) {
  TQLNumericEdit* champ = Champ();
  champ->SetMaxValue(50);
  champ->SetValue(20);
  int montees = 0, descentes = 0;
  champ->OnValueUp = [&](TObjet*) { ++montees; };
  champ->OnValueDown = [&](TObjet*) { ++descentes; };
  // Page Up is a step of ten, from 20 to 30; a wheel notch is a step of one.
  TaperTouche(champ, VK_PRIOR, {}, u"");
  EXPECT_EQ(champ->Text(), u"30");
  TournerMolette(champ, {5, 5}, -120);
  EXPECT_EQ(champ->Text(), u"29");
  // From 29 the presses give 39, 49 and then 50. The last step is cut short but still moves the
  // value, so it counts: four rises in all with the first press.
  for (int i = 0; i < 3; ++i) TaperTouche(champ, VK_PRIOR, {}, u"");
  EXPECT_EQ(champ->Text(), u"50") << "held at the maximum";
  EXPECT_EQ(montees, 4);
  EXPECT_EQ(descentes, 1);
  TaperTouche(champ, VK_UP, {}, u"");
  EXPECT_EQ(montees, 4) << "a step the maximum stops fires nothing";
  champ->SetReadOnly(true);
  TaperTouche(champ, VK_DOWN, {}, u"");
  TaperCaractere(champ, u'-');
  EXPECT_EQ(champ->Text(), u"50") << "a read-only field keeps its value";
}

TEST_F(QLNumericEditSaisie, LeCollerPasseParLaMemeNormalisation) {
  TQLNumericEdit* champ = Champ();
  champ->SetValueType(TypeValueType::vtFloat);
  champ->SetText(u"");
  // Traced: the zeros in front and the letter go, leaving "12.5;7". Of the two separators only the
  // last stays, so the digits before it join up as 125.
  FixerPressePapiers(u"0012a.5;7");
  // Ctrl+V comes with its control character, as from a keyboard; that character must not end up in
  // the text.
  TaperTouche(champ, 'V', {ssCtrl}, u"\x16");
  // Leading zeros and the letter go, the last separator stays as the
  // field's, the decimals are held to two.
  EXPECT_EQ(U8(champ->Text()), "125,7");
  ASSERT_FALSE(FMessages.empty());
  // The paste is accepted in its corrected form, yet the refused letter is still reported.
  EXPECT_NE(FMessages.back().find(u"Seuls les chiffres et les caractères \", ; . -\" sont autorisés"), String::npos)
      << U8(FMessages.back());
  EXPECT_EQ(champ->Value(), 125.7);
}

TEST_F(QLNumericEditSaisie, LUniteEstLeBoutonDuChamp) {
  TQLNumericEdit* champ = Champ();
  champ->SetMaxValue(100);
  champ->SetValue(42);
  // Measured before the unit is set, as the unit's button then takes its room out of the client
  // width.
  const int32_t largeurSans = champ->ClientWidth();
  champ->SetUnitText(u"min");
  ASSERT_TRUE(champ->AvecBouton());
  EXPECT_EQ(champ->Alignment(), taRightJustify);
  const TRect bouton = champ->GetRectBouton();
  EXPECT_GT(bouton.Width(), 10);
  EXPECT_LE(champ->ClientWidth(), largeurSans - champ->BoutonImage()->Width());
  // The unit's letters are drawn there, in the disabled text colour.
  auto image = Capturer(champ);
  // Pixels are compared with the exact colour, so smoothed edges do not count; a handful of solid
  // ones is enough.
  const TColor encre = ColorToRGB(GetCouleurTexte(false));
  int32_t pixels = 0;
  for (int32_t y = bouton.Top; y < bouton.Bottom; ++y)
    for (int32_t x = bouton.Left; x < bouton.Right; ++x) pixels += image->Pixel(x, y) == encre;
  EXPECT_GT(pixels, 5);

  // Sized to its widest value and its unit.
  champ->SetAutoSize(true);
  EXPECT_EQ(champ->Height(), 20);
  // The width for a maximum of 100 with its unit is the yardstick for both comparisons that
  // follow.
  const int32_t avecUnite = champ->Width();
  champ->SetUnitText(u"");
  EXPECT_FALSE(champ->AvecBouton());
  EXPECT_LT(champ->Width(), avecUnite);
  champ->SetMaxValue(100000);
  EXPECT_GT(champ->Width(), avecUnite - 20) << "three more digits";
}

// Adds nothing to the fixture; it gives the spin edit tests a suite name of their own.
class QLSpinEditSaisie : public QLNumericEditSaisie {};

// A spin edit that keeps the navigation keys its edit hands it.
class TSpinEssai : public TQLSpinEdit {
public:
  using TQLSpinEdit::TQLSpinEdit;
  std::vector<uint16_t> Touches;
  // Records the key without calling the base class, so Escape and Enter have no other effect in
  // the test.
  void TraiterToucheNavigation(uint16_t AKey) override { Touches.push_back(AKey); }
};

TEST_F(QLSpinEditSaisie, LEditPasseLesTouchesDeNavigationEtSesChangements) {
  auto* spin = Nouveau<TSpinEssai>(FForme);
  spin->SetParent(FForme);
  std::vector<TObjet*> changements;
  spin->OnChange = [&](TObjet* S) { changements.push_back(S); };
  // Fills the edit without a notice, whereas SetValue notifies. The number of notices is left
  // open: only their presence and the last Sender are checked.
  spin->SetValueSansOnChange(5);
  EXPECT_EQ(spin->Edit()->Text(), u"5");
  EXPECT_TRUE(changements.empty());
  spin->SetValue(6);
  ASSERT_FALSE(changements.empty());
  EXPECT_EQ(changements.back(), spin->Edit()) << "the edit is the Sender";
  spin->Edit()->SetFocus();
  TaperTouche(spin->Edit(), VK_ESCAPE, {}, u"\x1b");
  TaperTouche(spin->Edit(), VK_RETURN, {}, u"\r");
  TaperCaractere(spin->Edit(), u'7');
  // The 7 is ordinary text and must not be in the list; Escape and Enter must be, in the order
  // typed.
  EXPECT_EQ(spin->Touches, (std::vector<uint16_t>{VK_ESCAPE, VK_RETURN}));
}

TEST_F(QLSpinEditSaisie, LesBoutonsFontUnPasDansLesLimites) {
  auto* spin = Nouveau<TQLSpinEdit>(FForme);
  spin->SetParent(FForme);
  spin->SetBounds(10, 40, 100, 30);
  EXPECT_EQ(spin->Height(), 20) << "the standard height";
  // The buttons are 14 wide and 9 high, stacked one pixel inside the frame. They meet at 10
  // without overlapping, and the edit takes the 85 pixels to their left.
  EXPECT_EQ(spin->BoutonHaut()->BoundsRect(), Rect(85, 1, 99, 10));
  EXPECT_EQ(spin->BoutonBas()->BoundsRect(), Rect(85, 10, 99, 19));
  EXPECT_EQ(spin->Edit()->Width(), 85);

  spin->SetMaxValue(10);
  spin->SetValue(9);
  std::vector<TObjet*> hauts, bas;
  spin->OnUpButtonClick = [&](TObjet* S) { hauts.push_back(S); };
  spin->OnDownButtonClick = [&](TObjet* S) { bas.push_back(S); };
  // A click is a press and then a release at the same point, inside the button.
  auto cliquer = [](TQLFlatBoutonImage* B) {
    Cliquer(B, {5, 4}, mbLeft, TGenreClic::Appui);
    Cliquer(B, {5, 4}, mbLeft, TGenreClic::Relache);
  };
  cliquer(spin->BoutonHaut());
  EXPECT_EQ(spin->Value(), 10);
  EXPECT_EQ(hauts, std::vector<TObjet*>{spin->BoutonHaut()});
  // At the maximum: the value stays and nothing fires.
  cliquer(spin->BoutonHaut());
  EXPECT_EQ(spin->Value(), 10);
  EXPECT_EQ(spin->Edit()->Text(), u"10");
  EXPECT_EQ(hauts.size(), 1u);
  cliquer(spin->BoutonBas());
  EXPECT_EQ(spin->Value(), 9);
  EXPECT_EQ(bas, std::vector<TObjet*>{spin->BoutonBas()});
  // A step by the keys reaches the same events, the spin edit as Sender.
  spin->Edit()->SetFocus();
  // The click on the lower button brought the value back to 9, so there is room for this step; at
  // 10 nothing would fire and back() would still be the button.
  TaperTouche(spin->Edit(), VK_UP, {}, u"");
  EXPECT_EQ(hauts.back(), spin);
}

} // namespace QuorlinTest::QLNumericEditTest
