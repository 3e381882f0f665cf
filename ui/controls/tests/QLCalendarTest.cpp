/*
 * Checks a month calendar control and a date field with a drop-down calendar, driving them as a
 * user would and reading back dates, texts, generated HTML and painted pixels. Two fixtures share
 * the setup: the first fixes scale, locale and clock and owns a form, and the second builds on it
 * by adding a field that records its tips and counts its date changes. Mouse tests need the
 * calendar shown and painted first, since the cell rectangles come from the grid's layout. Closing
 * the drop-down only marks it for removal, so the event loop has to run before it is gone.
 */
#include "common/foundation/Times.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/ComparaisonImages.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLDrawingZone.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/controls/QLCalendar.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLCalendarTest {

using namespace Quorlin;

// The calendar takes its clock as a plain function pointer, which can hold no state, so the
// current time lives in this global and Horloge reads it.
TDateTime GMaintenant = 0;
TDateTime Horloge() { return GMaintenant; }

// Base fixture. Everything a test builds is owned by FForme, so freeing the form in TearDown frees
// the controls too and tests need not clean up after themselves.
class QLCalendar : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    ForcerLocaleFormats(u"fr_FR");
    // Friday 15 March 2024 at noon. The half day matters: a field that starts on this clock holds
    // the serial with its .5, which later tests compare exactly.
    GMaintenant = ComposerDate(2024, 3, 15) + 0.5;
    // The clock is installed before any control exists, because the date field takes its starting
    // date from it.
    DefinirHorlogeCalendrier(&Horloge);
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 800, 600);
  }
  void TearDown() override {
    // The form goes first, while the fixed clock and locale are still in place for its controls;
    // only then are the global settings put back for other tests.
    FForme->Free();
    DefinirHorlogeCalendrier(nullptr);
    ForcerLocaleFormats(u"");
    TEssaiIhm::TearDown();
  }
  // Makes a calendar owned by and placed on the form. SetBounds moves it but passes its own width
  // and height back, so it keeps its default size.
  TQLMonthCalendar* Calendrier() {
    auto* c = Nouveau<TQLMonthCalendar>(FForme);
    c->SetParent(FForme);
    c->SetTodayDefault(false);
    c->SetBounds(10, 10, c->Width(), c->Height());
    return c;
  }
  // Shows the calendar and paints its grid, so that its cells are laid out.
  void Afficher(TQLMonthCalendar* ACalendrier) {
    FForme->Show();
    ACalendrier->HandleNeeded();
    ACalendrier->Repaint();
    ACalendrier->Grille()->Repaint();
  }
  // Presses and releases the mouse in the middle of a day's cell.
  void CliquerJour(TQLMonthCalendar* ACalendrier, TDateTime AJour) {
    // RectJour is relative to the grid, while the mouse events go to the calendar, hence the
    // grid's Top added to the vertical position below.
    const TRect r = ACalendrier->RectJour(AJour);
    // An empty rectangle means the day is not laid out. A failed ASSERT leaves only this helper;
    // the calling test goes on to its own checks.
    ASSERT_FALSE(r.IsEmpty());
    const TPoint p{r.Left + r.Width() / 2, ACalendrier->Grille()->Top() + r.Top + r.Height() / 2};
    Cliquer(ACalendrier, p, mbLeft, TGenreClic::Appui);
    Cliquer(ACalendrier, p, mbLeft, TGenreClic::Relache);
  }
  TForm* FForme = nullptr;
};

// Cells are numbered from 1. With Monday first, 1 September 2024, a Sunday, falls in cell 7; with
// Sunday first the same day falls in cell 1.
TEST_F(QLCalendar, TheMonthStartsInTheCellOfItsFirstWeekDay) {
  TQLMonthCalendar* c = Calendrier();
  struct Cas {
    TbsDaysOfWeek Premier;
    int32_t Annee, Mois;
    int32_t CelluleDuPremier;
  };
  const Cas cas[] = {
      {TbsDaysOfWeek::Mon, 2024, 1, 1},  // a Monday
      {TbsDaysOfWeek::Mon, 2024, 9, 7},  // a Sunday: six days of August first
      {TbsDaysOfWeek::Mon, 2024, 10, 2},
      {TbsDaysOfWeek::Sun, 2024, 9, 1},
      {TbsDaysOfWeek::Sun, 2024, 6, 7},  // a Saturday
      {TbsDaysOfWeek::Sat, 2024, 6, 1},
  };
  for (const Cas& k : cas) {
    c->SetFirstDayOfWeek(k.Premier);
    // The 20th is an arbitrary day inside the month: the layout depends on the month and the first
    // week day, not on the day selected.
    c->SetDate(ComposerDate(k.Annee, k.Mois, 20));
    EXPECT_EQ(c->JourDeCellule(k.CelluleDuPremier), 1) << k.Annee << "-" << k.Mois;
    EXPECT_EQ(c->DateDeCellule(k.CelluleDuPremier), ComposerDate(k.Annee, k.Mois, 1));
  }
  c->SetFirstDayOfWeek(TbsDaysOfWeek::Mon);
  c->SetDate(ComposerDate(2024, 9, 20));
  EXPECT_EQ(c->DateDeCellule(1), ComposerDate(2024, 8, 26));
  // From 26 August to 6 October is 6 + 30 + 6 = 42 days, so the grid holds six full weeks even
  // when the month needs fewer.
  EXPECT_EQ(c->DateDeCellule(TQLCustomMonthCalendar::NombreCellules), ComposerDate(2024, 10, 6));
}

TEST_F(QLCalendar, ForbiddenWeekDaysAreGreyedAndTheirClicksDoNothing) {
  TQLMonthCalendar* c = Calendrier();
  c->SetFirstDayOfWeek(TbsDaysOfWeek::Mon);
  c->SetJoursInterdits({TbsDaysOfWeek::Sat, TbsDaysOfWeek::Sun});
  c->SetDate(ComposerDate(2024, 3, 13));
  const String html = c->ConstruireHtml();
  // The heading's style writes its colour as a decimal number, so the expected text is built from
  // the same palette entry instead of a fixed string.
  const String gris = u"<td style=\"color: " + IntToStr(int32_t(EchelleGris[6])) + u";\">";
  EXPECT_NE(html.find(u"<td style=\"color: black;\"><div>lun.</div></td>"), String::npos);
  EXPECT_NE(html.find(u"<td style=\"color: black;\"><div>ven.</div></td>"), String::npos);
  EXPECT_NE(html.find(gris + u"<div>sam.</div></td>"), String::npos);
  EXPECT_NE(html.find(gris + u"<div>dim.</div></td>"), String::npos);
  // The counter-check: Monday must not be grey, or a page that greyed every heading would pass the
  // lines above.
  EXPECT_EQ(html.find(gris + u"<div>lun.</div></td>"), String::npos);

  int32_t clics = 0;
  // The handler captures locals of the test by reference, so it must not be called after the test
  // body has ended.
  c->OnNumberClick = [&](TObjet* ASender) {
    EXPECT_EQ(ASender, c);
    ++clics;
  };
  Afficher(c);
  // The header is one and a half standard heights; the grid fills the rest.
  EXPECT_EQ(c->Grille()->Top(), 30);
  EXPECT_EQ(c->Grille()->Height(), c->ClientHeight() - 30);
  CliquerJour(c, ComposerDate(2024, 3, 16));  // Saturday
  EXPECT_EQ(c->Date(), ComposerDate(2024, 3, 13));
  // A click on a forbidden day is dropped whole: neither the date nor the event counter moves.
  EXPECT_EQ(clics, 0);
  CliquerJour(c, ComposerDate(2024, 3, 18));  // Monday
  EXPECT_EQ(c->Date(), ComposerDate(2024, 3, 18));
  EXPECT_EQ(clics, 1);
}

// In the mode covering both limits, each entry is a month with its year and the year field is
// hidden, since the list alone names the month.
TEST_F(QLCalendar, BetweenTwoLimitsTheListHoldsEveryMonthWithItsYear) {
  TQLMonthCalendar* c = Calendrier();
  c->SetModeAffichageMoisCalendrier(TypeModeAffichageMois::MAM_TousEntreMinEtMax);
  // The arguments come as maximum, minimum, then date: the list runs from October 2023 to February
  // 2024, and 25 December 2023 gives index 2.
  c->SetBornes(ComposerDate(2024, 2, 20), ComposerDate(2023, 10, 15), ComposerDate(2023, 12, 25));
  Afficher(c);
  EXPECT_EQ(c->TextesMois(),
            (std::vector<String>{u"octobre 2023", u"novembre 2023", u"décembre 2023", u"janvier 2024", u"février 2024"}));
  EXPECT_EQ(c->IndexMois(), 2);
  EXPECT_EQ(c->ListeMois()->ItemIndex(), 2);
  EXPECT_FALSE(c->AnneeVisible());
  EXPECT_FALSE(c->ChampAnnee()->Visible());

  // Picking February keeps the day where it can.
  c->ChoisirMois(4);
  EXPECT_EQ(c->Date(), ComposerDate(2024, 2, 20));  // kept within the limit

  // The civil year: January to December, or from and to the limits in it.
  c->SetModeAffichageMoisCalendrier(TypeModeAffichageMois::MAM_AnneeCivile);
  EXPECT_TRUE(c->AnneeVisible());
  EXPECT_EQ(c->TextesMois(), (std::vector<String>{u"janvier", u"février"}));
  // Changing the year rebuilds the list: in 2023 the minimum in October cuts the start, whereas in
  // 2024 the maximum in February cut the end.
  c->SetDate(ComposerDate(2023, 11, 2));
  EXPECT_EQ(c->TextesMois(), (std::vector<String>{u"octobre", u"novembre", u"décembre"}));
}

TEST_F(QLCalendar, LimitsMoveTheSelectionAndBoundTheYear) {
  TQLMonthCalendar* c = Calendrier();
  c->SetDate(ComposerDate(2024, 3, 15));
  // Setting a minimum later than the selected day pulls the selection up to it, and the year
  // field's lower bound follows.
  c->SetDateMinCalendrier(ComposerDate(2024, 6, 1));
  EXPECT_EQ(c->Date(), ComposerDate(2024, 6, 1));
  EXPECT_EQ(c->ChampAnnee()->MinValue(), 2024);
  c->SetDate(ComposerDate(2020, 1, 1));
  EXPECT_EQ(c->Date(), ComposerDate(2024, 6, 1));
  // This maximum lies before the minimum of 1 June. The limit set last wins, and the selection
  // moves to it.
  c->SetDateMaxCalendrier(ComposerDate(2024, 5, 1));
  EXPECT_EQ(c->Date(), ComposerDate(2024, 5, 1));

  // The year field moves the date; years out of its range are ignored.
  c->SetDateMinCalendrier(0);
  c->SetDateMaxCalendrier(0);
  c->ChampAnnee()->SetValue(2026);
  EXPECT_EQ(c->Date(), ComposerDate(2026, 5, 1));
  // The year is ignored instead of being brought to the nearest bound, so the date stays in 2026.
  c->ChampAnnee()->SetValue(1700);
  EXPECT_EQ(c->Date(), ComposerDate(2026, 5, 1));
}

TEST_F(QLCalendar, TheSelectedDayIsHighlightedOnlyWhenAllowed) {
  TQLMonthCalendar* c = Calendrier();
  c->SetDate(ComposerDate(2024, 3, 13));
  // Each day's cell has the whole serial of its date as its id; 13 March 2024 is 45364.
  const String id = IntToStr(int32_t(ComposerDate(2024, 3, 13)));
  // Cuts out the text of one cell, from its opening tag to the first closing one, so that a style
  // found in it cannot belong to another day.
  const auto cellule = [&](const String& AHtml) {
    const size_t debut = AHtml.find(u"<td id=\"" + id + u"\"");
    return AHtml.substr(debut, AHtml.find(u"</td>", debut) - debut);
  };
  EXPECT_NE(cellule(c->ConstruireHtml()).find(u"background-color:#0175E4"), String::npos);
  // The fraction .3 checks that a forbidden date is matched by its day, whatever time it carries.
  c->AjouterDateInterdite(ComposerDate(2024, 3, 13) + 0.3);
  const String interdite = cellule(c->ConstruireHtml());
  // The day is still the selected one, but being forbidden takes precedence: the highlight goes
  // and the grey text comes.
  EXPECT_EQ(interdite.find(u"#0175E4"), String::npos);
  EXPECT_NE(interdite.find(u"color: #949494"), String::npos);
}

// A customiser that marks one date and asks for past days greyed.
class TPersonnalisationEssai : public TImplemente<TObjetInterfacable, IPersonnalisationCalendrier> {
  QL_CLASSE(TPersonnalisationEssai, TObjetInterfacable)
public:
  void AttacherCalendrier(IGestionCalendrier* ACalendrier) override { Attache = ACalendrier; }
  void RemplirDatesMarquees(TDateTime ADebut, TDateTime AFin, std::map<TDateTime, TypeStyleDateMarquees>& ADates,
                            const TypeStyleDateMarquees& AStyleParDefaut) override {
    Periodes.emplace_back(ADebut, AFin);
    // Starts from the style handed in, so that the fields not set here keep the calendar's
    // defaults.
    TypeStyleDateMarquees style = AStyleParDefaut;
    style.Style = 1;
    // The low byte is red, so 0x123456 must come out in the HTML as #563412.
    style.Couleur = TColor(0x123456);
    style.EpaisseurBordure = 3;
    ADates[ComposerDate(2024, 3, 20)] = style;
  }
  void LireOptionsCalendrier(double& ARatio, bool&, bool& AGriserJoursPasses) override {
    ARatio = 2;
    AGriserJoursPasses = true;
  }
  IGestionCalendrier* Attache = nullptr;
  std::vector<std::pair<TDateTime, TDateTime>> Periodes;
};

TEST_F(QLCalendar, ACustomiserMarksTheDaysShownAndSetsTheOptions) {
  TQLMonthCalendar* c = Calendrier();
  // A counted reference keeps the customiser alive for the whole test, so its recorded calls can
  // be read after the calendar has used it.
  TRef<TPersonnalisationEssai> perso = Nouveau<TPersonnalisationEssai>();
  c->SetPersonnalisationCalendrier(perso.Get());
  EXPECT_EQ(perso->Attache, static_cast<IGestionCalendrier*>(c));
  c->SetDate(ComposerDate(2024, 3, 13));
  ASSERT_FALSE(perso->Periodes.empty());
  // The calendar asks for the days shown, not just the month: 26 February to 7 April, both ends
  // included, is 4 + 31 + 7 = 42 cells.
  EXPECT_EQ(perso->Periodes.back(), std::make_pair(ComposerDate(2024, 2, 26), ComposerDate(2024, 4, 7)));
  const String html = c->ConstruireHtml();
  const auto cellule = [&](TDateTime AJour) {
    const size_t debut = html.find(u"<td id=\"" + IntToStr(int32_t(AJour)) + u"\"");
    return html.substr(debut, html.find(u"</td>", debut) - debut);
  };
  // The marked day: its colour, bold, its border.
  const String marque = cellule(ComposerDate(2024, 3, 20));
  EXPECT_NE(marque.find(u"border=\"3\""), String::npos);
  EXPECT_NE(marque.find(u"color: #563412;"), String::npos);
  EXPECT_NE(marque.find(u"font-weight:bold;"), String::npos);
  // Past days (today included) greyed, later ones not.
  EXPECT_NE(cellule(ComposerDate(2024, 3, 15)).find(u"background-color:#F8F8F8"), String::npos);
  EXPECT_EQ(cellule(ComposerDate(2024, 3, 16)).find(u"background-color"), String::npos);
}

// Keeps what the field says in its tip.
class TEditDateEssai : public TQLEditDateCalendar {
public:
  using TQLEditDateCalendar::TQLEditDateCalendar;
  void AfficherInfoSaisie(const String& AText) override {
    Infos.push_back(AText);
    TQLEditDateCalendar::AfficherInfoSaisie(AText);
  }
  // The marker for an empty list tells a field that never spoke from one that cleared its tip with
  // an empty text.
  String DerniereInfo() const { return Infos.empty() ? String(u"<rien>") : Infos.back(); }
  std::vector<String> Infos;
};

// Fixture for the date field. It calls the base SetUp first, because the field needs the form as
// owner and parent, and the clock for its starting date.
class QLEditDateCalendar : public QLCalendar {
protected:
  void SetUp() override {
    QLCalendar::SetUp();
    FEdit = Nouveau<TEditDateEssai>(FForme);
    FEdit->SetParent(FForme);
    FEdit->SetBounds(20, 20, 120, 20);
    // The field reads its text once it has its window, as the user types it.
    FEdit->HandleNeeded();
    // Connected last, so that anything raised while the field is being set up does not count and
    // FChangements starts at 0.
    FEdit->OnDateChange = [this](TObjet*) { ++FChangements; };
  }
  TEditDateEssai* FEdit = nullptr;
  int32_t FChangements = 0;
};

TEST_F(QLEditDateCalendar, TheFieldStartsOnTodayInTheLocaleOrder) {
  EXPECT_EQ(FEdit->Text(), u"15/03/2024");
  // Blank positions read as 0 under this mask, which is why an empty field shows 00/00/0000 and an
  // untyped year 0000 in the tests below.
  EXPECT_EQ(FEdit->EditMask(), u"!90\\/90\\/0000;1;0");
  EXPECT_EQ(FEdit->DateMin(), 0);
  EXPECT_EQ(FEdit->DateMax(), ComposerDate(2100, 12, 31));
  EXPECT_EQ(FEdit->Height(), 20);
  EXPECT_EQ(FEdit->BoutonGlyphe(), String(1, char16_t(0xF073)));
}

// Years 0000 and 1000 are what the field holds while a year is still being typed. They leave the
// date alone without an error tip; 2000 is taken.
TEST_F(QLEditDateCalendar, TheYearTakesOnceItReadsAsThisEra) {
  FEdit->SetText(u"15/03/0000");
  // The held date still has its noon fraction, which shows it was not rewritten from the text.
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 15) + 0.5);
  FEdit->SetText(u"15/03/1000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 15) + 0.5);
  EXPECT_EQ(FEdit->DerniereInfo(), u"");
  EXPECT_EQ(FChangements, 0);
  FEdit->SetText(u"15/03/2000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2000, 3, 15));
  EXPECT_EQ(FEdit->Text(), u"15/03/2000");
  EXPECT_EQ(FChangements, 1);
}

TEST_F(QLEditDateCalendar, TypingTheFirstYearDigitTakesTheDateAtOnce) {
  FForme->Show();
  FEdit->SetFocus();
  FEdit->SetText(u"15/03/0000");
  // Position 6 is just after "15/03/", on the first digit of the year.
  FEdit->SetSelStart(6);
  FEdit->SetSelLength(0);
  TaperCaractere(FEdit, u'1');
  EXPECT_EQ(FEdit->Text(), u"15/03/1000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 15) + 0.5);
  EXPECT_EQ(FChangements, 0);
  FEdit->SetText(u"15/03/0000");
  FEdit->SetSelStart(6);
  FEdit->SetSelLength(0);
  // Typing over the first 0 gives 2000 in one keystroke, a usable year, so the date changes
  // without waiting for the other digits. With 1 above it gave 1000 and nothing moved.
  TaperCaractere(FEdit, u'2');
  EXPECT_EQ(FEdit->Text(), u"15/03/2000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2000, 3, 15));
  EXPECT_EQ(FChangements, 1);
}

TEST_F(QLEditDateCalendar, WrongEntriesSayWhyAndKeepTheHeldDate) {
  // Taken before the wrong entries, so each case is compared with the same starting date, its time
  // included.
  const TDateTime tenue = FEdit->Date();
  FEdit->SetJoursInterdits({TbsDaysOfWeek::Sat});
  FEdit->AjouterDateInterdite(ComposerDate(2024, 5, 1));
  struct Cas {
    const char16_t* Texte;
    const char16_t* Info;
  };
  // One case for each reason to refuse: out of the limits, a forbidden week day, a forbidden date,
  // and a day that does not exist.
  const Cas cas[] = {
      // Only a maximum: the minimum shows as the serial 0.
      {u"01/01/2101", u"La date doit être comprise entre 30/12/1899 et 31/12/2100"},
      {u"16/03/2024", u"Ce jour de la semaine (samedi) n'est pas autorisé"},
      {u"01/05/2024", u"Cette date ne fait pas partie des dates autorisées"},
      {u"31/02/2024", u"Ce format de date n'est pas valide"},
  };
  for (const Cas& c : cas) {
    FEdit->SetText(c.Texte);
    EXPECT_EQ(FEdit->DerniereInfo(), c.Info) << U8(c.Texte);
    EXPECT_EQ(FEdit->Date(), tenue) << U8(c.Texte);
  }
  EXPECT_EQ(FChangements, 0);

  // Leaving the field brings the held date back, and the mask's own error
  // never comes.
  bool traite = false;
  // Called directly, as the mask would on leaving the field. The text is still 31/02/2024 from the
  // last case, so there is something to restore.
  FEdit->OnValidateEdit(FEdit, traite);
  EXPECT_TRUE(traite);
  EXPECT_EQ(FEdit->Text(), u"15/03/2024");
  FEdit->SetText(u"31/02/2024");
  EXPECT_NO_THROW(FEdit->ValidateEdit());
  EXPECT_EQ(FEdit->Text(), u"15/03/2024");
  EXPECT_EQ(FEdit->Date(), tenue);
}

// The handler gets the new date by reference and has the last word. 10 April becomes the 11th, and
// clearing, which arrives as 0, becomes 2 January.
TEST_F(QLEditDateCalendar, DateChangingMayReplaceTheNewDateEvenAClearing) {
  FEdit->OnDateChanging = [](TObjet*, TDateTime AAncienne, TDateTime& ANouvelle) {
    EXPECT_NE(AAncienne, 0);
    if (ANouvelle == 0) ANouvelle = ComposerDate(2024, 1, 2);
    else ANouvelle += 1;
  };
  FEdit->SetText(u"10/04/2024");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 4, 11));
  EXPECT_EQ(FEdit->Text(), u"11/04/2024");
  FEdit->SetText(u"00/00/0000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 1, 2));
  EXPECT_EQ(FEdit->Text(), u"02/01/2024");
  // One change is reported per entry, even though the handler altered the date on the way and the
  // text was rewritten.
  EXPECT_EQ(FChangements, 2);

  // Without a handler the field empties.
  FEdit->OnDateChanging = nullptr;
  FEdit->SetDate(0);
  EXPECT_EQ(FEdit->Date(), 0);
  EXPECT_EQ(FEdit->Text(), u"00/00/0000");
}

TEST_F(QLEditDateCalendar, LimitsMoveTheHeldDateQuietly) {
  FEdit->SetDateMin(ComposerDate(2024, 6, 1) + 0.7);
  // The time of day is dropped from a limit; otherwise 1 June itself would lie before a minimum of
  // 1 June plus .7.
  EXPECT_EQ(FEdit->DateMin(), ComposerDate(2024, 6, 1));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 6, 1));
  EXPECT_EQ(FEdit->Text(), u"01/06/2024");
  FEdit->SetDateMax(ComposerDate(2024, 5, 1));
  // A maximum below the minimum drags the minimum down with it, so the two limits never cross.
  EXPECT_EQ(FEdit->DateMin(), ComposerDate(2024, 5, 1));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 5, 1));
  // Moving a limit changes the held date without raising OnDateChange, unlike a typed date.
  EXPECT_EQ(FChangements, 0);
  // Past a limit gives the limit; a day set apart keeps the held date.
  FEdit->SetDateMax(ComposerDate(2024, 12, 31));
  FEdit->SetDate(ComposerDate(2030, 1, 1));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 12, 31));
  FEdit->AjouterJourSemaine(TbsDaysOfWeek::Wed);
  // 3 July 2024 is a Wednesday, inside the limits but on a forbidden week day, so it is refused
  // rather than moved to a neighbour.
  FEdit->SetDate(ComposerDate(2024, 7, 3));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 12, 31));
}

TEST_F(QLEditDateCalendar, TheDropDownOpensBelowOrAboveAndClosesOnADay) {
  int32_t fermetures = 0;
  FEdit->OnCloseUp = [&](TObjet*) { ++fermetures; };
  FForme->Show();
  // A date without a time, so that the comparison with the drop-down's date is on whole days.
  FEdit->SetDate(ComposerDate(2024, 3, 13));
  FEdit->OuvrirCalendrier();
  ASSERT_TRUE(FEdit->CalendrierOuvert());
  TQLPopupMonthCalendar* c = FEdit->Calendrier();
  ASSERT_NE(c, nullptr);
  // Room below: under the field's outer bottom, from its outer left edge.
  const TPoint coin = FForme->ClientToScreen({FEdit->Left(), FEdit->Top()});
  EXPECT_EQ(c->Left(), coin.X);
  EXPECT_EQ(c->Top(), coin.Y + FEdit->Height());
  EXPECT_EQ(c->Date(), ComposerDate(2024, 3, 13));

  // A click on an allowed day closes it keeping that day.
  c->Grille()->Repaint();
  const TRect r = c->RectJour(ComposerDate(2024, 3, 20));
  ASSERT_FALSE(r.IsEmpty());
  const TPoint p{r.Left + r.Width() / 2, c->Grille()->Top() + r.Top + r.Height() / 2};
  Cliquer(c, p, mbLeft, TGenreClic::Appui);
  Cliquer(c, p, mbLeft, TGenreClic::Relache);
  EXPECT_FALSE(FEdit->CalendrierOuvert());
  EXPECT_EQ(fermetures, 1);
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 20));
  EXPECT_EQ(FEdit->Text(), u"20/03/2024");
  // The drop-down goes once the events that closed it are over.
  TBoucle::DuThread().Traiter(0);
  EXPECT_EQ(FEdit->Calendrier(), nullptr);

  // A press elsewhere closes it without the date.
  FEdit->OuvrirCalendrier();
  ASSERT_TRUE(FEdit->CalendrierOuvert());
  // Moves the drop-down's own date only. The field must not pick it up, as the press outside gives
  // up the choice.
  FEdit->Calendrier()->SetDate(ComposerDate(2024, 3, 25));
  Cliquer(FForme, {500, 400}, mbLeft, TGenreClic::Appui);
  EXPECT_FALSE(FEdit->CalendrierOuvert());
  EXPECT_EQ(fermetures, 2);
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 20));
}

// Over a white list the drop-down shows where it ends: a frame of the
// border colour all round it, the grid a margin inside it, the margin of
// the grid's white; the last column's days inside the frame.
TEST_F(QLEditDateCalendar, TheDropDownIsFramedWithTheGridInsideAMargin) {
  FForme->Show();
  FEdit->SetDate(ComposerDate(2024, 3, 13));
  FEdit->OuvrirCalendrier();
  TQLPopupMonthCalendar* c = FEdit->Calendrier();
  ASSERT_NE(c, nullptr);
  c->Repaint();
  std::unique_ptr<TBitmap> image = Capturer(c);
  const int32_t w = image->Width();
  const int32_t h = image->Height();
  // The middle of each of the four sides, on the outermost pixel row or column.
  for (const TPoint p : {TPoint{0, h / 2}, TPoint{w - 1, h / 2}, TPoint{w / 2, h - 1}, TPoint{w / 2, 0}})
    EXPECT_EQ(image->Pixel(p.X, p.Y), GetCouleurBordure()) << p.X << "," << p.Y;
  const auto* grille = c->Grille();
  EXPECT_GE(grille->Left(), 3);
  EXPECT_GE(w - grille->Left() - grille->Width(), 3);
  EXPECT_GE(h - grille->Top() - grille->Height(), 3);
  // One pixel in from the bottom left corner is already background, so the frame is a single pixel
  // thick.
  EXPECT_EQ(image->Pixel(1, h - 2), GetCouleurArrierePlan());
  // Cell 7 ends the first row, so its right edge is the one nearest the frame.
  const TRect dernier = c->RectJour(c->DateDeCellule(7));
  ASSERT_FALSE(dernier.IsEmpty());
  EXPECT_LE(grille->Left() + dernier.Right, w - 3);
}

TEST_F(QLEditDateCalendar, NearTheBottomRightCornerTheDropDownOpensAboveRightAligned) {
  // Puts the form in the corner of a 1920 by 1080 screen. The field's bottom is then about 20
  // pixels from the screen's, too little for a calendar below it.
  FForme->SetBounds(1920 - 200, 1080 - 60, 200, 60);
  FEdit->SetBounds(60, 20, 120, 20);
  FForme->Show();
  FEdit->OuvrirCalendrier();
  TQLPopupMonthCalendar* c = FEdit->Calendrier();
  ASSERT_NE(c, nullptr);
  // Above the field's outer top, its right edge on the field's outer right.
  const TPoint coin = FForme->ClientToScreen({FEdit->Left(), FEdit->Top()});
  EXPECT_EQ(c->Left() + c->Width(), coin.X + FEdit->Width());
  EXPECT_EQ(c->Top() + c->Height(), coin.Y);
  // Escape in the header closes it without taking a date.
  const TDateTime avant = FEdit->Date();
  uint16_t touche = VK_ESCAPE;
  c->ChampAnnee()->Edit()->KeyDown(touche, {});
  EXPECT_FALSE(FEdit->CalendrierOuvert());
  EXPECT_EQ(FEdit->Date(), avant);

  // Tab goes from the month list to the year field; Enter keeps the month
  // picked.
  TBoucle::DuThread().Traiter(0);
  FEdit->OuvrirCalendrier();
  c = FEdit->Calendrier();
  ASSERT_NE(c, nullptr);
  touche = VK_TAB;
  c->ListeMois()->KeyDown(touche, {});
  // KeyDown sets the key to 0 once it has handled it, so nothing else acts on the Tab.
  EXPECT_EQ(touche, 0);
  EXPECT_EQ(FForme->ActiveControl(), c->ChampAnnee()->Edit());
  c->ChoisirMois(0);
  touche = VK_RETURN;
  c->ListeMois()->KeyDown(touche, {});
  EXPECT_FALSE(FEdit->CalendrierOuvert());
  // Index 0 is January. The day and even the noon time of the held date survive the change of
  // month.
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 1, 15) + 0.5);
}

// The day names' row reads whole at 96 and 144 dpi: each name inside the
// calendar and centred over its column's days, as the days are.
TEST_F(QLCalendar, TheDayNamesStandCentredOverTheirColumns) {
  for (const int32_t dpi : {96, 144}) {
    SCOPED_TRACE(dpi);
    FixerDPI(dpi);
    // Created after the scale is set and freed at the end of each pass, so each scale gets a
    // calendar of its own and the two never overlap.
    TQLMonthCalendar* c = Calendrier();
    c->SetDate(ComposerDate(2024, 3, 13));
    Afficher(c);
    std::unique_ptr<TBitmap> image = Capturer(c);
    const int32_t haut = c->Grille()->Top();
    // The ink's horizontal middle in a rectangle of the picture, -1 for none.
    const auto milieu = [&](int32_t AGauche, int32_t ADroite, int32_t AHaut, int32_t ABas, int32_t& AMin,
                            int32_t& AMax) {
      // Starting values that any ink replaces; AMax still at -1 afterwards means that none was
      // found.
      AMin = INT32_MAX;
      AMax = -1;
      for (int32_t y = AHaut; y < ABas; ++y)
        for (int32_t x = std::max(0, AGauche); x < std::min(image->Width(), ADroite); ++x) {
          const TColor p = image->Pixel(x, y);
          // A pixel counts as ink when the mean of its three channels is under 110, which leaves
          // out the background and most of the pale smoothing around letters.
          if ((int32_t(p & 0xFF) + int32_t((p >> 8) & 0xFF) + int32_t((p >> 16) & 0xFF)) / 3 < 110) {
            AMin = std::min(AMin, x);
            AMax = std::max(AMax, x);
          }
        }
      return AMax < 0 ? -1 : (AMin + AMax) / 2;
    };
    const TRect premiere = c->RectJour(c->DateDeCellule(1));
    ASSERT_FALSE(premiere.IsEmpty());
    for (int32_t colonne = 0; colonne < 7; ++colonne) {
      SCOPED_TRACE(colonne);
      // A day of the second week, all of them in March.
      const TRect jour = c->RectJour(c->DateDeCellule(8 + colonne));
      ASSERT_FALSE(jour.IsEmpty());
      int32_t min = 0, max = 0;
      // The names occupy the grid's strip above the first row of days; the last line before that
      // row is left out.
      const int32_t nom = milieu(jour.Left, jour.Right, haut, haut + premiere.Top - 1, min, max);
      ASSERT_GE(nom, 0) << "a name drawn over its column";
      // Ink touching either edge of the column would mean a name cut off, so a blank pixel is
      // required on both sides.
      EXPECT_GT(min, jour.Left);
      EXPECT_LT(max, jour.Right - 1);
      const int32_t chiffres = milieu(jour.Left, jour.Right, haut + jour.Top, haut + jour.Bottom, min, max);
      ASSERT_GE(chiffres, 0);
      // The tolerance grows with the scale: 2 pixels at 96 dpi, 3 at 144.
      EXPECT_NEAR(nom, chiffres, dpi / 48);
    }
    c->Free();
  }
  // The scale is global, so it is put back for whatever runs next.
  FixerDPI(96);
}

TEST_F(QLCalendar, TheMouseFramesAllowedDaysOnly) {
  TQLMonthCalendar* c = Calendrier();
  c->SetJoursInterdits({TbsDaysOfWeek::Sat});
  c->SetDate(ComposerDate(2024, 3, 13));
  Afficher(c);
  // The same blue as the selection's #0175E4, with red in the low byte.
  const TColor cadre = TColor(0xE47501);
  // Moves the mouse to the middle of a day, repaints, and returns the pixel at the middle of the
  // cell's top edge, where a hover frame would pass.
  const auto survoler = [&](TDateTime AJour) {
    const TRect r = c->RectJour(AJour);
    Deplacer(c, {r.Left + r.Width() / 2, c->Grille()->Top() + r.Top + r.Height() / 2});
    c->Grille()->Repaint();
    std::unique_ptr<TBitmap> image = Capturer(c);
    return image->Pixel(r.Left + r.Width() / 2, c->Grille()->Top() + r.Top);
  };
  EXPECT_EQ(survoler(ComposerDate(2024, 3, 20)), cadre);
  EXPECT_NE(survoler(ComposerDate(2024, 3, 23)), cadre);  // a Saturday
}

TEST_F(QLEditDateCalendar, AFieldFreedWhileOpenTakesItsDropDownAlong) {
  FForme->Show();
  FEdit->OuvrirCalendrier();
  // A weak pointer empties itself when its object is destroyed, so the check below never touches
  // freed memory.
  TPointeurFaible<TQLPopupMonthCalendar> calendrier(FEdit->Calendrier());
  ASSERT_TRUE(calendrier.Get());
  FEdit->Free();
  // The fixture's pointer is cleared at once, as the field it named no longer exists.
  FEdit = nullptr;
  EXPECT_EQ(calendrier.Get(), nullptr);
  // Nothing left to run for it, and a press no longer reaches a hook of it.
  TBoucle::DuThread().Traiter(0);
  Cliquer(FForme, {500, 400}, mbLeft, TGenreClic::Appui);
}

TEST_F(QLCalendar, HeaderKeysDoNothingWithoutADateEdit) {
  TQLMonthCalendar* c = Calendrier();
  c->SetDate(ComposerDate(2024, 3, 13));
  Afficher(c);
  for (uint16_t k : {VK_TAB, VK_RETURN, VK_ESCAPE}) {
    uint16_t touche = k;
    c->ListeMois()->KeyDown(touche, {});
    // The keys are swallowed even with no date field to act for, and the date stays as it was.
    EXPECT_EQ(touche, 0);
  }
  EXPECT_EQ(c->Date(), ComposerDate(2024, 3, 13));
}

} // namespace QuorlinTest::QLCalendarTest
