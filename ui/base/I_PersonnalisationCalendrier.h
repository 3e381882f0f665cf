// What holders of a calendar ask of it: the dates and week days set apart,
// limits, the display of months; and the hook that marks dates.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <cstdint>
#include <map>
#include <vector>

namespace Quorlin {

using TDateTime = double;

QL_ENUMERATION(TbsDaysOfWeek, Sun, Mon, Tue, Wed, Thu, Fri, Sat)
QL_ENUMERATION(TypeModeAffichageMois, MAM_AnneeCivile, MAM_TousEntreMinEtMax)

using TbsDaysOfWeeks = TEnsemble<TbsDaysOfWeek>;

// The look of a marked date.  Style: font flags (1 bold, 2 italic,
// 4 underline, 8 line-through).
struct TypeStyleDateMarquees {
  uint8_t Style = 0;
  TColor Couleur = clNone;
  TColor CouleurBordure = clNone;
  // The width of the day cell's border.
  uint16_t EpaisseurBordure = 0;
};

// Dates are taken by their whole day.  A date or week day set apart can no
// longer be chosen; MarquerDate answers true when the day was not set apart.
struct IGestionCalendrier : IInterface {
  QL_INTERFACE(IGestionCalendrier, IInterface, "{8ED1C7BE-EA83-47CD-B60F-952B7C235967}")
  virtual bool MarquerDate(TDateTime ADate) = 0;
  // The result for the last day.
  virtual bool MarquerPeriode(TDateTime ADebut, TDateTime AFin) = 0;
  virtual void MarquerDates(const std::vector<TDateTime>& ADates) = 0;
  virtual void SetDateMin(TDateTime ADate) = 0;
  virtual void SetDateMax(TDateTime ADate) = 0;
  virtual void SetModeAffichageMois(TypeModeAffichageMois AMode) = 0;
  // Adds the day to the days set apart.
  virtual void AjouterJourSemaine(TbsDaysOfWeek AJour) = 0;
};

// How an owner customises a calendar; nothing in the console implements it,
// and the calendar works without one.
struct IPersonnalisationCalendrier : IInterface {
  QL_INTERFACE(IPersonnalisationCalendrier, IInterface, "{1FA92DA2-BDFF-4448-9CE2-A1A3DE819E3C}")
  virtual void AttacherCalendrier(IGestionCalendrier* ACalendrier) = 0;
  // Fills the marked dates among the days shown, ADebut to AFin included.
  virtual void RemplirDatesMarquees(TDateTime ADebut, TDateTime AFin, std::map<TDateTime, TypeStyleDateMarquees>& ADates,
                                    const TypeStyleDateMarquees& AStyleParDefaut) = 0;
  virtual void LireOptionsCalendrier(double& ARatio, bool& AEncadrerJours, bool& AGriserJoursPasses) = 0;
};

} // namespace Quorlin
