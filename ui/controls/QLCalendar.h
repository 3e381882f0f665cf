// The month calendar: one month as a grid of days under a header holding
// a month list and a year field.  The grid is a small HTML table that the
// HTML engine lays out, draws and hit-tests.  The calendar keeps limits,
// week days and dates set apart, and refuses to select them.  The date
// edit shows a date in the locale's order, checks every change against the
// same rules, says why an entry is wrong in a tip beside the field, and
// opens the calendar as its drop-down.
#pragma once

#include "ui/controls/QLCalendarTexte.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLNumericEdit.h"
#include "ui/controls/QLSkinPanel.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

class THtmlDocument;
class TQLDrawingZone;
class TQLEditDateCalendar;
class TQLCustomMonthCalendar;

// The month list of the header: Tab, Enter and Escape are its calendar's,
// and reach the date edit that owns the calendar, when one does.
class TComboCalendar : public TQLComboBox {
  QL_CLASSE(TComboCalendar, TQLComboBox)
public:
  TComboCalendar(TComponent* AOwner, TQLCustomMonthCalendar* ACalendrier, TQLEditDateCalendar* AEditDate);
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

private:
  TQLCustomMonthCalendar* FCalendrier;
  TQLEditDateCalendar* FEditDate;
};

// The year field of the header; its keys reach the date edit that owns the
// calendar, when one does.
class TSpinEditCalendar : public TQLSpinEdit {
  QL_CLASSE(TSpinEditCalendar, TQLSpinEdit)
public:
  TSpinEditCalendar(TComponent* AOwner, TQLCustomMonthCalendar* ACalendrier, TQLEditDateCalendar* AEditDate);

private:
  TQLCustomMonthCalendar* FCalendrier;
  TQLEditDateCalendar* FEditDate;
};

// The days set apart, kept by a calendar or by a date field, and reached
// through IGestionCalendrier; the limits and the month display are each
// one's own.
template <class TBase> class TGestionJoursInterdits : public TImplemente<TBase, IGestionCalendrier> {
public:
  using TImplemente<TBase, IGestionCalendrier>::TImplemente;

  TbsDaysOfWeeks JoursInterdits() const { return FRegles.JoursInterdits; }
  void SetJoursInterdits(TbsDaysOfWeeks A) { FRegles.JoursInterdits = A; }
  const std::set<TDateTime>& DatesInterdites() const { return FRegles.DatesInterdites; }
  void SetDatesInterdites(const std::set<TDateTime>& A) { FRegles.DatesInterdites = A; }
  TDateTime DateMin() const { return FRegles.DateMin; }
  TDateTime DateMax() const { return FRegles.DateMax; }
  bool AjouterDateInterdite(TDateTime ADate) { return FRegles.AjouterDateInterdite(ADate); }
  bool AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) { return FRegles.AjouterPeriodeInterdite(ADebut, AFin); }
  void AjouterDatesInterdites(const std::vector<TDateTime>& ADates) {
    for (TDateTime d : ADates) FRegles.AjouterDateInterdite(d);
  }
  // Values past Saturday are ignored.
  void AjouterJourInterdit(TbsDaysOfWeek AJour) {
    if (static_cast<uint32_t>(AJour) < 7) FRegles.JoursInterdits.Inclure(AJour);
  }

  // IGestionCalendrier
  bool MarquerDate(TDateTime ADate) override { return AjouterDateInterdite(ADate); }
  bool MarquerPeriode(TDateTime ADebut, TDateTime AFin) override { return AjouterPeriodeInterdite(ADebut, AFin); }
  void MarquerDates(const std::vector<TDateTime>& ADates) override { AjouterDatesInterdites(ADates); }
  void AjouterJourSemaine(TbsDaysOfWeek AJour) override { AjouterJourInterdit(AJour); }

protected:
  TypeReglesDate FRegles;
};

class TQLCustomMonthCalendar : public TGestionJoursInterdits<TQLSkinPanel> {
  QL_CLASSE(TQLCustomMonthCalendar, TQLSkinPanel)
public:
  // The number of day cells: six weeks.
  static constexpr int32_t NombreCellules = 42;

  explicit TQLCustomMonthCalendar(TComponent* AOwner);
  ~TQLCustomMonthCalendar() override;

  void SetPersonnalisationCalendrier(IPersonnalisationCalendrier* A);
  TDateTime Date() const { return FDate; }
  // Kept within the limits.
  void SetDate(TDateTime ADate);
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool A);
  TbsDaysOfWeek FirstDayOfWeek() const { return FFirstDayOfWeek; }
  void SetFirstDayOfWeek(TbsDaysOfWeek A);
  bool BoldDays() const { return FBoldDays; }
  void SetBoldDays(bool A);
  void SetDateMinCalendrier(TDateTime A);
  void SetDateMaxCalendrier(TDateTime A);
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  void SetModeAffichageMoisCalendrier(TypeModeAffichageMois A);
  // The limits in either order, the date kept within them.
  void SetBornes(TDateTime AMin, TDateTime AMax, TDateTime ADate);
  void DecalerDate(int32_t AAnnees, int32_t AMois);
  bool EstDateInterdite(TDateTime ADate) const { return FRegles.EstInterdite(ADate); }

  // IGestionCalendrier
  void SetDateMin(TDateTime ADate) override { SetDateMinCalendrier(ADate); }
  void SetDateMax(TDateTime ADate) override { SetDateMaxCalendrier(ADate); }
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override { SetModeAffichageMoisCalendrier(AMode); }

  // The day number the cell (1 to 42) holds: below 1 and above the
  // month's length are days of the neighbouring months.
  int32_t JourDeCellule(int32_t ACellule) const;
  TDateTime DateDeCellule(int32_t ACellule) const;
  // The month table as the grid shows it.
  String ConstruireHtml() const;
  // The months of the list (their first days) and their texts.
  const std::vector<TDateTime>& Mois() const { return FMois; }
  const std::vector<String>& TextesMois() const;
  int32_t IndexMois() const { return FIndexMois; }
  // The user picks an entry of the month list.
  void ChoisirMois(int32_t AIndex);
  TComboCalendar* ListeMois() const { return FListeMois; }
  TSpinEditCalendar* ChampAnnee() const { return FAnnee; }
  bool AnneeVisible() const;
  TQLDrawingZone* Grille() const { return FGrille; }
  // The grid's rectangle of the day cell holding ADate (grid coordinates);
  // empty when it is not shown.
  TRect RectJour(TDateTime ADate);
  // Lays the calendar out: its size from the table, the header's controls.
  void Redimensionner();
  // Room kept round the grid on its left, right and bottom (a frame's).
  virtual int32_t MargeCadre() const { return 0; }
  // The header's height: the month list and the year above the grid.
  int32_t HauteurEntete() const;
  // The date moves by the month list or the year field.
  void MoisChoisi();
  void AnneeChoisie();

  TNotifyEvent OnNumberClick;
  // The date edit this calendar drops down from, nullptr for none.
  TQLEditDateCalendar* EditDate() const { return FEditDate; }

protected:
  TQLCustomMonthCalendar(TComponent* AOwner, TQLEditDateCalendar* AEditDate);
  void ApresCreationFenetre() override;
  void Resize() override;
  void ChangeScale(int32_t M, int32_t D) override;
  // Tab, Enter and Escape in the header.
  void ToucheEntete(TWinControl* ASource, uint16_t& AKey, TShiftState AShift);
  friend class TSpinEditCalendar;
  friend class TComboCalendar;

private:
  void Construire();
  bool RemplirMois();
  void MettreAJourEntete();
  void PlacerEntete();
  void DessinerGrille(TCanvas* ACanvas);
  // The table cell under a grid point, and its date; false elsewhere.
  bool CelluleEn(int32_t X, int32_t Y, TDateTime& ADate, TRect& ARect);
  void GrilleMouseMove(int32_t X, int32_t Y);
  void GrilleMouseUp(int32_t X, int32_t Y);

  TQLEditDateCalendar* FEditDate = nullptr;
  double FRatio = 1.5;
  bool FTodayDefault = true;
  TDateTime FDate = 0;
  TbsDaysOfWeek FFirstDayOfWeek = TbsDaysOfWeek::Mon;
  bool FBoldDays = false;
  TComboCalendar* FListeMois = nullptr;
  TSpinEditCalendar* FAnnee = nullptr;
  std::unique_ptr<THtmlDocument> FDocument;
  TQLDrawingZone* FGrille = nullptr;
  std::map<TDateTime, TypeStyleDateMarquees> FDatesMarquees;
  std::vector<TDateTime> FMois;
  int32_t FIndexMois = -1;
  bool FEncadrerJours = false;
  bool FGriserJoursPasses = false;
  TypeModeAffichageMois FModeAffichageMois = TypeModeAffichageMois::MAM_AnneeCivile;
  bool FModeChange = false;
  TRef<IPersonnalisationCalendrier> FPersonnalisation;
  // The cell framed under the mouse, empty for none.
  TRect FCelluleSurvolee;
  bool FFenetreCreee = false;
};

class TQLMonthCalendar : public TQLCustomMonthCalendar {
  QL_CLASSE(TQLMonthCalendar, TQLCustomMonthCalendar)
public:
  explicit TQLMonthCalendar(TComponent* AOwner) : TQLCustomMonthCalendar(AOwner) {}

protected:
  TQLMonthCalendar(TComponent* AOwner, TQLEditDateCalendar* AEditDate) : TQLCustomMonthCalendar(AOwner, AEditDate) {}
};

// The drop-down of a date edit: a popup window above the others.
class TQLPopupMonthCalendar : public TQLMonthCalendar {
  QL_CLASSE(TQLPopupMonthCalendar, TQLMonthCalendar)
public:
  explicit TQLPopupMonthCalendar(TQLEditDateCalendar* AEditDate);

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

  // A frame round it and a margin inside it: over a list or a page of the
  // same white, the drop-down shows where it ends.
  int32_t MargeCadre() const override;

protected:
  bool EstFenetreHaute() const override { return true; }
  void Paint() override;
};

using TOnDateChanging = std::function<void(TObjet* Sender, TDateTime AOldDate, TDateTime& ANewDate)>;

class TQLEditDateCalendar : public TGestionJoursInterdits<TQLCustomMaskEdit> {
  QL_CLASSE(TQLEditDateCalendar, TQLCustomMaskEdit)
public:
  // The close message: the drop-down is freed when it arrives.
  static constexpr uint32_t MessageFermeture = 0x3400;

  explicit TQLEditDateCalendar(TComponent* AOwner);
  ~TQLEditDateCalendar() override;

  TDateTime Date() const { return FDate; }
  void SetDate(TDateTime ADate);
  bool TodayDefault() const { return FTodayDefault; }
  void SetTodayDefault(bool A);
  TypeModeAffichageMois ModeAffichageMois() const { return FModeAffichageMois; }
  const TypeFormatsSaisieDate& Formats() const { return FFormats; }
  TDateTime DerniereDate() const { return FDerniereDate; }

  // IGestionCalendrier.  Raises the other limit when needed; a held date past the limit moves
  // to it without OnDateChange.
  void SetDateMin(TDateTime ADate) override;
  void SetDateMax(TDateTime ADate) override;
  void SetModeAffichageMois(TypeModeAffichageMois AMode) override { FModeAffichageMois = AMode; }

  // The date a field may hold instead of ADate, and why (see TypeReglesDate).
  TDateTime AjusterDate(TDateTime ADate, int32_t& ACode) const { return FRegles.Ajuster(ADate, FDate, ACode); }
  bool EstTexteDateValide(const String& ATexte) const;

  // The drop-down.
  void OuvrirCalendrier();
  virtual void FermerCalendrier(bool AValider);
  bool CalendrierOuvert() const { return FOuvert; }
  TQLPopupMonthCalendar* Calendrier() const { return FCalendrier; }

  TNotifyEvent OnCloseUp;
  TNotifyEvent OnCancel;
  TNotifyEvent OnDateChange;
  TOnDateChanging OnDateChanging;

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;

protected:
  void DoButtonDown() override;
  void DoButtonUp() override {}
  void Change() override;
  void CreateWnd() override;
  void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

private:
  // The text of the field with nothing typed.
  String TexteMasqueVide() const;
  void ViderDate();
  void TexteModifie();
  void ValiderDate(bool& AHandled);
  void EcrireTexte(const String& ATexte);
  void LibererCalendrier();
  void RetirerCrochet();

  bool FTodayDefault = false;
  TypeFormatsSaisieDate FFormats;
  TQLPopupMonthCalendar* FCalendrier = nullptr;
  TDateTime FDate = 0;
  TbsDaysOfWeek FPremierJour = TbsDaysOfWeek::Mon;
  TDateTime FDerniereDate = 0;
  TypeModeAffichageMois FModeAffichageMois = TypeModeAffichageMois::MAM_AnneeCivile;
  bool FMiseAJour = false;
  bool FOuvert = false;
  // The close message is pending.
  bool FLiberationDemandee = false;
  // Watches the presses outside the drop-down while it is open.
  HHOOK FCrochet = 0;
};

// Now, for the calendars (tests pin it); nullptr gives the clock back.
using THorlogeCalendrier = TDateTime (*)();
void DefinirHorlogeCalendrier(THorlogeCalendrier AHorloge);
TDateTime MaintenantCalendrier();

} // namespace Quorlin
