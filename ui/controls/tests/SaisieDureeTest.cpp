// In-place duration and time input: the texts it opens with and writes its
// bounds in (fr-FR), then real inputs over a facade zone driven from the
// idle passes of their loop.
#include "common/foundation/Times.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/controls/SaisieDuree.h"
#include "ui/controls/tests/support/ScriptSaisieEnPlace.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

namespace QuorlinTest::SaisieDureeTest {

using namespace Quorlin;
using enum TypeOptionSaisieDuree;

// Checks the text functions first, then whole inputs. Durations are fractions of a day, so
// Minutes(30) is 30 / 1440, about 0.0208. An input call runs its own loop and returns only when
// the input ends, so each script is built before the call; its steps run in turn from idle passes
// of that loop, type into the current field and note what they see in local variables, which are
// checked after the call. The last step must end the input with Return, Tab or Escape.
constexpr double Minutes(double AMinutes) { return AMinutes / 1440.0; }

class DureeFrancaise : public ::testing::Test {
protected:
  // The expected texts use the decimal comma and the h separator, so the locale is forced and the
  // results do not depend on the machine.
  void SetUp() override { ForcerLocaleFormats(u"fr_FR"); }
  void TearDown() override { ForcerLocaleFormats(u""); }
};

TEST_F(DureeFrancaise, LaDureeIndefinieSeReconnaitASesBits) {
  // A NaN is unequal even to itself, so == could never find the undefined duration; its exact bits
  // are the test.
  EXPECT_TRUE(EstDureeIndefinie(DureeIndefinie()));
  EXPECT_TRUE(std::isnan(DureeIndefinie()));
  EXPECT_EQ(std::bit_cast<uint64_t>(DureeIndefinie()), 0xFFF8000000000000ULL);
  // The library's quiet NaN normally has the sign bit clear, 0x7FF8000000000000, and so differs
  // from the marker by that one bit.
  EXPECT_FALSE(EstDureeIndefinie(std::numeric_limits<double>::quiet_NaN())) << "another NaN is not the undefined";
  EXPECT_FALSE(EstDureeIndefinie(0.0));
}

TEST_F(DureeFrancaise, TexteInitialSelonLesOptions) {
  struct TCas {
    const char* Nom;
    double Duree;
    double Sequence;
    TypeOptionsSaisieDuree Options;
    String Attendu;
  };
  // Worked values: 110 / 55 is 2 sequences, 510 minutes is 8 x 60 + 30 or 8.50 hours, and 0.5 day
  // is 12 hours. A sequence of 0.4 minute is too short to divide by, so that case falls back to
  // hours and minutes.
  const TCas cas[] = {
      {"110 min en séquences de 55", Minutes(110), Minutes(55), {SD_EnSequence}, u"2,00"},
      {"séquence trop courte: les minutes", Minutes(510), Minutes(0.4), {SD_EnSequence}, u"8h30"},
      {"indéfinie permise", DureeIndefinie(), 0, {SD_AutoriserValeurIndefinie}, u""},
      {"indéfinie sans l'option", DureeIndefinie(), 0, {}, u"0h00"},
      {"centièmes", Minutes(510), 0, {SD_EnCentieme}, u"8,50"},
      {"heure du jour", 0.5, 0, {SD_TraitementHeure}, u"12h00"},
      {"minutes", Minutes(510), 0, {}, u"8h30"},
      {"négative", Minutes(-75), 0, {}, u"-1h15"},
  };
  for (const TCas& c : cas) EXPECT_EQ(TexteInitialDuree(c.Duree, c.Sequence, c.Options), c.Attendu) << c.Nom;
}

TEST_F(DureeFrancaise, MessageDesBornes) {
  // The upper bound, a full day, is written 24h00 and not 0h00. The time-of-day message has no
  // final stop, unlike the two for durations.
  EXPECT_EQ(MessageErreurBornesDuree(0.0, 1.0, 0, {SD_TraitementHeure}),
            u"L'heure doit être comprise entre 0h00 et 24h00");
  EXPECT_EQ(MessageErreurBornesDuree(Minutes(30), Minutes(90), 0, {SD_EnCentieme}),
            u"La durée doit être comprise entre 0,50 et 1,50.");
  // Bounds are written in the unit being typed: 55 minutes is 1 sequence and 165 is 3.
  EXPECT_EQ(MessageErreurBornesDuree(Minutes(55), Minutes(165), Minutes(55), {SD_EnSequence}),
            u"La durée doit être comprise entre 1,00 et 3,00.");
}

// ---------------------------------------------------------------------------
// Inputs

class SaisieDureeEnPlace : public TEssaiSaisieEnPlace {
protected:
  void SetUp() override {
    TEssaiSaisieEnPlace::SetUp();
    ForcerLocaleFormats(u"fr_FR");
  }
  void TearDown() override {
    // Undone in the reverse order of SetUp, before the base fixture goes.
    ForcerLocaleFormats(u"");
    TEssaiSaisieEnPlace::TearDown();
  }
  // Types the text over the whole field, then the key.
  static void Remplacer(const String& ATexte, uint16_t AVk = VK_RETURN) {
    // Selecting everything first makes the typed text replace the opening one instead of joining
    // it.
    ChampEnSaisie()->SelectAll();
    TaperTexte(ChampEnSaisie(), ATexte);
    TaperTouche(ChampEnSaisie(), AVk, {}, TexteTouche(AVk));
  }
};

TEST_F(SaisieDureeEnPlace, UneHeureDe24hEstHorsBornesPuisLaSaisieContinue) {
  double heure = 0.5;
  String texte;
  TypeToucheDeValidation touche = tvAucune;
  String apresErreur;
  int32_t selection = -1;
  TAlignment alignement = taRightJustify;
  TScriptSaisieEnPlace script({
      [&] {
        alignement = dynamic_cast<TChampsSaisieDuree*>(ChampEnSaisie())->Alignment();
        Remplacer(u"24h00");
      },
      [&] {
        // Runs after the refusal: the same input is still open, and this records the state in
        // which the user finds the field.
        apresErreur = ChampEnSaisie()->Text();
        selection = ChampEnSaisie()->SelLength();
        Remplacer(u"8h30");
      },
  });
  EXPECT_TRUE(SaisirHeureSurFacade(FFacade, touche, heure, texte));
  // Stops here if there is no message, as Vus[0] would then be read out of range.
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"L'heure doit être comprise entre 0h00 et 24h00");
  EXPECT_EQ(FMessages->Vus[0].Titre, u"");
  // The refused 24h00 is gone and the opening text of 0.5 day is back, its five characters
  // selected so that the next typing replaces it.
  EXPECT_EQ(apresErreur, u"12h00");
  EXPECT_EQ(alignement, taLeftJustify) << "a time of day reads from the left";
  EXPECT_EQ(selection, 5);
  // Compared in whole minutes, 8 x 60 + 30, to keep clear of rounding in the fraction of a day.
  EXPECT_EQ(MinutesDeDuree(heure), 510);
  // The text handed back pads the hour to two digits, though 8h30 was typed.
  EXPECT_EQ(texte, u"08h30");
  EXPECT_EQ(touche, tvRetour);
}

TEST_F(SaisieDureeEnPlace, LesBornesAuDelaDeVingtMilleJoursSontRamenees) {
  double duree = Minutes(60);
  TypeToucheDeValidation touche = tvAucune;
  TAlignment alignement = taLeftJustify;
  int32_t longueurMax = 0;
  TScriptSaisieEnPlace script({
      [&] {
        auto* champ = dynamic_cast<TChampsSaisieDuree*>(ChampEnSaisie());
        alignement = champ->Alignment();
        longueurMax = champ->MaxLength();
        // Nine characters, within the limit of 12, so the text reaches the bounds check uncut. It
        // is over 480000 hours, which is 20000 days x 24.
        Remplacer(u"500000h00");
      },
      [&] { TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b"); },
  });
  // Bounds of a thousand million days are passed in; the message below shows the narrowed ones.
  EXPECT_FALSE(SaisirDureeEnPlace(FFacade, FFacade->GetRectangleEdition(2), -1e9, 1e9, 0, touche, duree, {}));
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"La durée doit être comprise entre -480000h00 et 480000h00.");
  // Zero, not the 60 minutes passed in: after a false return the caller has lost its old value and
  // must have kept a copy if it needs one.
  EXPECT_EQ(duree, 0.0) << "a refused input leaves the empty duration";
  EXPECT_EQ(alignement, taRightJustify) << "a duration is a number";
  EXPECT_EQ(longueurMax, 12);
}

TEST_F(SaisieDureeEnPlace, VideIndefiniEtFormat) {
  {
    // Undefined: opens empty, an empty validation gives it back.
    double duree = DureeIndefinie();
    TypeToucheDeValidation touche = tvAucune;
    // A marker the field would not open with, so finding it empty proves that the step ran and
    // read it.
    String initial = u"?";
    TScriptSaisieEnPlace script({[&] {
      initial = ChampEnSaisie()->Text();
      TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
    }});
    EXPECT_TRUE(SaisirDureeEnPlace(FFacade, FFacade->GetRectangleEdition(2), 0, 1, 0, touche, duree,
                                   {SD_AutoriserValeurIndefinie}));
    EXPECT_EQ(initial, u"");
    EXPECT_TRUE(EstDureeIndefinie(duree));
  }
  {
    // Without an empty option an empty text is a format error.
    double duree = Minutes(30);
    TypeToucheDeValidation touche = tvAucune;
    TScriptSaisieEnPlace script({
        [&] {
          // Set directly, not typed, to leave an empty text for the validation to refuse.
          ChampEnSaisie()->SetText(String());
          TaperTouche(ChampEnSaisie(), VK_RETURN, {}, u"\r");
        },
        [&] { Remplacer(u"4"); },
    });
    EXPECT_TRUE(SaisirDureeEnPlace(FFacade, FFacade->GetRectangleEdition(2), 0, 1, 0, touche, duree, {}));
    ASSERT_EQ(FMessages->Vus.size(), 1u);
    EXPECT_EQ(FMessages->Vus[0].Texte, u"La valeur saisie n'a pas le format attendu");
    // Read as 4 hours, 240 minutes, which lies within the bounds of 0 to 1 day.
    EXPECT_EQ(MinutesDeDuree(duree), 4 * 60) << "a lone small number is hours";
  }
}

TEST_F(SaisieDureeEnPlace, TabValideUnClicAilleursSurUnTexteFauxLeMontreEtContinue) {
  double duree = Minutes(110);
  TypeToucheDeValidation touche = tvAucune;
  String apresClic;
  TScriptSaisieEnPlace script({
      [&] {
        ChampEnSaisie()->SelectAll();
        TaperTexte(ChampEnSaisie(), u"x");
        // A press outside the field tries to validate the input. As x is no number, the message is
        // shown, the click is not passed on and the field goes back to its opening text.
        Cliquer(FAutre, {5, 5}, mbLeft);
      },
      [&] {
        apresClic = ChampEnSaisie()->Text();
        Remplacer(u"3", VK_TAB);
      },
  });
  EXPECT_TRUE(SaisirDureeEnPlace(FFacade, FFacade->GetRectangleEdition(2), 0, 1, Minutes(55), touche, duree,
                                 {SD_EnSequence}));
  EXPECT_EQ(FAutre->Appuis, 0) << "the click was swallowed";
  ASSERT_EQ(FMessages->Vus.size(), 1u);
  EXPECT_EQ(FMessages->Vus[0].Texte, u"La valeur saisie n'a pas le format attendu");
  EXPECT_EQ(apresClic, u"2,00");
  EXPECT_EQ(touche, tvTabulationAvant);
  // The 3 typed counts sequences: 3 x 55 = 165 minutes.
  EXPECT_EQ(MinutesDeDuree(duree), 165);
}

TEST_F(SaisieDureeEnPlace, EnCentiemesParSequencesSeulsLesCaracteresDUnNombrePassent) {
  double duree = 0;
  TypeToucheDeValidation touche = tvAucune;
  String tape;
  TScriptSaisieEnPlace script({[&] {
    ChampEnSaisie()->SelectAll();
    // Letters are dropped one at a time while digits and the comma stay. The h, accepted in the
    // hours-and-minutes format, is refused here too.
    TaperTexte(ChampEnSaisie(), u"1a,5h");
    tape = ChampEnSaisie()->Text();
    TaperTouche(ChampEnSaisie(), VK_ESCAPE, {}, u"\x1b");
  }});
  EXPECT_FALSE(SaisirDureeEnPlace(FFacade, FFacade->GetRectangleEdition(2), 0, 1, Minutes(60), touche, duree,
                                  {SD_EnCentieme, SD_EnSequence}));
  EXPECT_EQ(tape, u"1,5");
}

TEST_F(SaisieDureeEnPlace, UneSaisieEnCoursEstTermineeEtLaNouvelleRefusee) {
  // A duration opened while a text input runs ends that one (validated) and
  // is refused.
  String texte = u"a";
  TypeToucheDeValidation touche = tvAucune;
  // Starts true, so the false checked below can only come from the nested call.
  bool duree = true;
  TScriptSaisieEnPlace script({[&] {
    TaperTexte(ChampEnSaisie(), u"b");
    double d = 0;
    TypeToucheDeValidation t;
    // Called from inside the text input's own loop: it ends that input and returns false at once,
    // without waiting for a step of the script.
    duree = SaisirDureeEnPlace(FFacade, FFacade->GetRectangleEdition(2), 0, 1, 0, t, d, {});
  }});
  EXPECT_TRUE(SaisirTexteEnPlace(FHote, TRect{2, 2, 150, 22}, 0, false, false, nullptr, touche, texte));
  EXPECT_FALSE(duree);
  // The b typed before the interruption is kept, because the running input was validated and not
  // cancelled.
  EXPECT_EQ(texte, u"ab");
  // No field was left behind on the facade by the refused duration.
  EXPECT_EQ(FFacade->ControlCount(), 0);
}

} // namespace QuorlinTest::SaisieDureeTest
