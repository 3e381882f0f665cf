#include "common/foundation/Times.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "platform/ihm/tests/support/EssaiIhm.h"
#include "platform/ihm/tests/support/SimulationSaisie.h"
#include "platform/regional/FormatsLocaux.h"
#include "ui/base/QLDrawingZone.h"
#include "ui/controls/QLCalendar.h"

#include <gtest/gtest.h>

namespace QuorlinTest::QLEditDateCalendarTest {

using namespace Quorlin;

TDateTime GMaintenant = 0;
TDateTime Horloge() { return GMaintenant; }

// Keeps what the field says in its tip.
class TEditDateEssai : public TQLEditDateCalendar {
public:
  using TQLEditDateCalendar::TQLEditDateCalendar;
  void AfficherInfoSaisie(const String& AText) override {
    Infos.push_back(AText);
    TQLEditDateCalendar::AfficherInfoSaisie(AText);
  }
  String DerniereInfo() const { return Infos.empty() ? String(u"<rien>") : Infos.back(); }
  std::vector<String> Infos;
};

class QLEditDateCalendar : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FixerDPI(96);
    ForcerLocaleFormats(u"fr_FR");
    GMaintenant = ComposerDate(2024, 3, 15) + 0.5;
    DefinirHorlogeCalendrier(&Horloge);
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(0, 0, 800, 600);
    FEdit = Nouveau<TEditDateEssai>(FForme);
    FEdit->SetParent(FForme);
    FEdit->SetBounds(20, 20, 120, 20);
    // The field reads its text once it has its window, as the user types it.
    FEdit->HandleNeeded();
    FEdit->OnDateChange = [this](TObjet*) { ++FChangements; };
  }
  void TearDown() override {
    FForme->Free();
    DefinirHorlogeCalendrier(nullptr);
    ForcerLocaleFormats(u"");
    TEssaiIhm::TearDown();
  }
  TForm* FForme = nullptr;
  TEditDateEssai* FEdit = nullptr;
  int32_t FChangements = 0;
};

TEST_F(QLEditDateCalendar, TheFieldStartsOnTodayInTheLocaleOrder) {
  EXPECT_EQ(FEdit->Text(), u"15/03/2024");
  EXPECT_EQ(FEdit->EditMask(), u"!90\\/90\\/0000;1;0");
  EXPECT_EQ(FEdit->DateMin(), 0);
  EXPECT_EQ(FEdit->DateMax(), ComposerDate(2100, 12, 31));
  EXPECT_EQ(FEdit->Height(), 20);
  EXPECT_EQ(FEdit->BoutonGlyphe(), String(1, char16_t(0xF073)));
}

TEST_F(QLEditDateCalendar, TheYearTakesOnceItReadsAsThisEra) {
  FEdit->SetText(u"15/03/0000");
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
  FEdit->SetSelStart(6);
  FEdit->SetSelLength(0);
  TaperCaractere(FEdit, u'1');
  EXPECT_EQ(FEdit->Text(), u"15/03/1000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 15) + 0.5);
  EXPECT_EQ(FChangements, 0);
  FEdit->SetText(u"15/03/0000");
  FEdit->SetSelStart(6);
  FEdit->SetSelLength(0);
  TaperCaractere(FEdit, u'2');
  EXPECT_EQ(FEdit->Text(), u"15/03/2000");
  EXPECT_EQ(FEdit->Date(), ComposerDate(2000, 3, 15));
  EXPECT_EQ(FChangements, 1);
}

TEST_F(QLEditDateCalendar, WrongEntriesSayWhyAndKeepTheHeldDate) {
  const TDateTime tenue = FEdit->Date();
  FEdit->SetJoursInterdits({TbsDaysOfWeek::Sat});
  FEdit->AjouterDateInterdite(ComposerDate(2024, 5, 1));
  struct Cas {
    const char16_t* Texte;
    const char16_t* Info;
  };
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
  FEdit->OnValidateEdit(FEdit, traite);
  EXPECT_TRUE(traite);
  EXPECT_EQ(FEdit->Text(), u"15/03/2024");
  FEdit->SetText(u"31/02/2024");
  EXPECT_NO_THROW(FEdit->ValidateEdit());
  EXPECT_EQ(FEdit->Text(), u"15/03/2024");
  EXPECT_EQ(FEdit->Date(), tenue);
}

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
  EXPECT_EQ(FChangements, 2);

  // Without a handler the field empties.
  FEdit->OnDateChanging = nullptr;
  FEdit->SetDate(0);
  EXPECT_EQ(FEdit->Date(), 0);
  EXPECT_EQ(FEdit->Text(), u"00/00/0000");
}

TEST_F(QLEditDateCalendar, LimitsMoveTheHeldDateQuietly) {
  FEdit->SetDateMin(ComposerDate(2024, 6, 1) + 0.7);
  EXPECT_EQ(FEdit->DateMin(), ComposerDate(2024, 6, 1));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 6, 1));
  EXPECT_EQ(FEdit->Text(), u"01/06/2024");
  FEdit->SetDateMax(ComposerDate(2024, 5, 1));
  EXPECT_EQ(FEdit->DateMin(), ComposerDate(2024, 5, 1));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 5, 1));
  EXPECT_EQ(FChangements, 0);
  // Past a limit gives the limit; a day set apart keeps the held date.
  FEdit->SetDateMax(ComposerDate(2024, 12, 31));
  FEdit->SetDate(ComposerDate(2030, 1, 1));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 12, 31));
  FEdit->AjouterJourSemaine(TbsDaysOfWeek::Wed);
  FEdit->SetDate(ComposerDate(2024, 7, 3));
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 12, 31));
}

TEST_F(QLEditDateCalendar, TheDropDownOpensBelowOrAboveAndClosesOnADay) {
  int32_t fermetures = 0;
  FEdit->OnCloseUp = [&](TObjet*) { ++fermetures; };
  FForme->Show();
  FEdit->SetDate(ComposerDate(2024, 3, 13));
  FEdit->OuvrirCalendrier();
  ASSERT_TRUE(FEdit->CalendrierOuvert());
  TQLPopupMonthCalendar* c = FEdit->Calendrier();
  ASSERT_NE(c, nullptr);
  const TPoint origine = FEdit->ClientOrigin();
  // Room below: under the field, from its left edge.
  EXPECT_EQ(c->Left(), origine.X - FEdit->EpaisseurBord());
  EXPECT_EQ(c->Top(), origine.Y - FEdit->EpaisseurBord() + FEdit->Height());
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
  FEdit->Calendrier()->SetDate(ComposerDate(2024, 3, 25));
  Cliquer(FForme, {500, 400}, mbLeft, TGenreClic::Appui);
  EXPECT_FALSE(FEdit->CalendrierOuvert());
  EXPECT_EQ(fermetures, 2);
  EXPECT_EQ(FEdit->Date(), ComposerDate(2024, 3, 20));
}

TEST_F(QLEditDateCalendar, NearTheBottomRightCornerTheDropDownOpensAboveRightAligned) {
  FForme->SetBounds(1920 - 200, 1080 - 60, 200, 60);
  FEdit->SetBounds(60, 20, 120, 20);
  FForme->Show();
  FEdit->OuvrirCalendrier();
  TQLPopupMonthCalendar* c = FEdit->Calendrier();
  ASSERT_NE(c, nullptr);
  const TPoint origine = FEdit->ClientOrigin();
  const int32_t bord = FEdit->EpaisseurBord();
  EXPECT_EQ(c->Left() + c->Width(), origine.X - bord + FEdit->Width());
  EXPECT_EQ(c->Top() + c->Height(), origine.Y - bord);
  // Escape in the header closes it without taking a date.
  const TDateTime avant = FEdit->Date();
  uint16_t touche = VK_ESCAPE;
  c->ChampAnnee()->Edit()->KeyDown(touche, {});
  EXPECT_FALSE(FEdit->CalendrierOuvert());
  EXPECT_EQ(FEdit->Date(), avant);
}

} // namespace QuorlinTest::QLEditDateCalendarTest
