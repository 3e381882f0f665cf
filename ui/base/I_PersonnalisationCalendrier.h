// What holders of a calendar ask of it: marked dates, limits, the display
// of months and the days set apart.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/InfoType.h"
#include "platform/rtl/Interface.h"

#include <vector>

namespace Quorlin {

using TDateTime = double;

QL_ENUMERATION(TbsDaysOfWeek, Sun, Mon, Tue, Wed, Thu, Fri, Sat)
QL_ENUMERATION(TypeModeAffichageMois, MAM_AnneeCivile, MAM_TousEntreMinEtMax)

// The look of a marked date.
struct TypeStyleDateMarquees {
  TColor CouleurFond = clNone;
  TColor CouleurTexte = clNone;
  TFontStyles Style;
};

// Dates are taken by their whole day.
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

// The style of marked dates, by date; nothing in the console implements it.
struct IPersonnalisationCalendrier : IInterface {
  QL_INTERFACE(IPersonnalisationCalendrier, IInterface, "{1FA92DA2-BDFF-4448-9CE2-A1A3DE819E3C}")
  virtual void SetStyleDate(TDateTime ADate, const TypeStyleDateMarquees& AStyle) = 0;
  virtual bool GetStyleDate(TDateTime ADate, TypeStyleDateMarquees& AStyle) = 0;
  virtual void EffacerStylesDates() = 0;
};

} // namespace Quorlin
