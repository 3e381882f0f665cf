/*
 * Moves and checks calendar dates, and turns the text of a date field into a decision the field
 * can act on. LireSaisieDateChamp leads: it reads the text with LireDateSaisie, puts the date
 * through TypeReglesDate::Ajuster, then answers with a state and, for a refusal, a message. The
 * reading is strict, so a half-typed text fails until its three numbers form a real date. Reading
 * changes no rules: they come in as a const argument, with the formats and the dates the field
 * holds.
 */
#include "ui/controls/QLCalendarTexte.h"

#include "common/foundation/DateFormat.h"
#include "common/foundation/Times.h"
#include "foundation/Temps.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>

namespace Quorlin {

// Truncates toward zero rather than down: before day 0 the time is the fraction's absolute value,
// so -1.25 belongs to day -1, not -2.
TDateTime JourDe(TDateTime ADate) { return std::trunc(ADate); }

TbsDaysOfWeek JourSemaineDe(TDateTime ADate) {
  return static_cast<TbsDaysOfWeek>(DecomposerDate(ADate).JourSemaine);
}

int32_t JoursDansMois(int32_t AAnnee, int32_t AMois) {
  static constexpr int32_t cJours[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (AMois < 1 || AMois > 12) return 0;
  // 2000 is a leap year (divisible by 400), 1900 is not.
  const bool bissextile = (AAnnee % 4 == 0 && AAnnee % 100 != 0) || AAnnee % 400 == 0;
  return cJours[AMois - 1] + (AMois == 2 && bissextile ? 1 : 0);
}

bool EstDateReelle(int32_t AAnnee, int32_t AMois, int32_t AJour) {
  return AAnnee >= 1 && AAnnee <= 9999 && AMois >= 1 && AMois <= 12 && AJour >= 1 && AJour <= JoursDansMois(AAnnee, AMois);
}

TDateTime DecalerMois(TDateTime ADate, int32_t AMois) {
  const TypeDateDecomposee d = DecomposerDate(ADate);
  // Counts months from year 0, so that a shift crosses years by plain division: January 2024 less
  // one month is 24288 - 1 = 24287, that is year 2023 and remainder 11, December.
  int64_t mois = int64_t(d.Annee) * 12 + (d.Mois - 1) + AMois;
  int32_t annee = int32_t(mois / 12);
  int32_t m = int32_t(mois % 12) + 1;
  if (mois < 0) return ADate;
  // Past either end the year stops at 1 or 9999 while the month found is kept.
  annee = std::clamp(annee, 1, 9999);
  const int32_t jour = std::min(d.Jour, JoursDansMois(annee, m));
  const TDateTime jourEntier = ComposerDate(annee, m, jour);
  const double fraction = std::fabs(ADate - std::trunc(ADate));
  // On a negative day the time is taken away, not added: 6:00 on day -40 is -40.25.
  return jourEntier >= 0 ? jourEntier + fraction : jourEntier - fraction;
}

bool TypeReglesDate::AjouterDateInterdite(TDateTime ADate) { return DatesInterdites.insert(JourDe(ADate)).second; }

bool TypeReglesDate::AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin) {
  bool resultat = false;
  // Both ends are cut to whole days, so the last day is reached whatever the times given.
  for (TDateTime d = JourDe(ADebut); d <= JourDe(AFin); d += 1) resultat = AjouterDateInterdite(d);
  return resultat;
}

bool TypeReglesDate::EstInterdite(TDateTime ADate) const {
  // The limits are compared with the time of day included; the set is looked up by whole day.
  return (DateMin != 0 && ADate < DateMin) || (DateMax != 0 && ADate > DateMax) ||
         JoursInterdits.Contient(JourSemaineDe(ADate)) || DatesInterdites.count(JourDe(ADate)) > 0;
}

// The first rule broken gives the code: limits, then week day, then single dates.
TDateTime TypeReglesDate::Ajuster(TDateTime ADate, TDateTime ADateTenue, int32_t& ACode) const {
  if (DateMin != 0 && ADate < DateMin) {
    ACode = cDateHorsBornes;
    return DateMin;
  }
  if (DateMax != 0 && ADate > DateMax) {
    ACode = cDateHorsBornes;
    return DateMax;
  }
  if (JoursInterdits.Contient(JourSemaineDe(ADate))) {
    ACode = cDateJourInterdit;
    return ADateTenue;
  }
  if (DatesInterdites.count(JourDe(ADate)) > 0) {
    ACode = cDateInterdite;
    return ADateTenue;
  }
  ACode = cDateAcceptee;
  return ADate;
}

TypeFormatsSaisieDate TypeFormatsSaisieDate::De(const TypeFormatsLocaux& AFormats) {
  TypeFormatsSaisieDate f;
  GetFormatsSaisieDate(AFormats, f.FormatAffichage, f.Masque, f.TexteVide);
  return f;
}

String EcrireDateSaisie(TDateTime ADate, StringView AFormatAffichage, const TypeFormatsLocaux& AFormats) {
  return FormaterDateSelon(AFormatAffichage, ADate, AFormats);
}

namespace {

bool EstBlanc(char16_t c) { return c == u' ' || c == u'\t'; }

// One number with blanks around it, up to four digits.
bool LireNombreDate(StringView ATexte, size_t& APosition, int32_t& AValeur, size_t& AChiffres) {
  while (APosition < ATexte.size() && EstBlanc(ATexte[APosition])) ++APosition;
  AValeur = 0;
  AChiffres = 0;
  while (APosition < ATexte.size() && ATexte[APosition] >= u'0' && ATexte[APosition] <= u'9') {
    // Four digits at most also keep the value from overflowing.
    if (++AChiffres > 4) return false;
    AValeur = AValeur * 10 + (ATexte[APosition] - u'0');
    ++APosition;
  }
  while (APosition < ATexte.size() && EstBlanc(ATexte[APosition])) ++APosition;
  return AChiffres > 0;
}

} // namespace

bool LireDateSaisie(StringView ATexte, StringView AFormatAffichage, const TypeFormatsLocaux& AFormats,
                    TDateTime& ADate) {
  // The order of the fields is that of their first letters in the format.
  String ordre;
  for (char16_t c : AFormatAffichage) {
    // Lowers ASCII letters, so that "dd/MM/yyyy" gives "dmy" like "dd/mm/yyyy".
    const char16_t m = c | 0x20;
    if ((m == u'd' || m == u'm' || m == u'y') && ordre.find(m) == String::npos) ordre += m;
  }
  if (ordre.size() != 3) return false;
  int32_t annee = 0, mois = 0, jour = 0;
  size_t chiffresAnnee = 0;
  size_t position = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      // Blanks before the separator went with the previous number; those after it go with the
      // next.
      if (position >= ATexte.size() || ATexte[position] != AFormats.SeparateurDate) return false;
      ++position;
    }
    int32_t valeur = 0;
    size_t chiffres = 0;
    if (!LireNombreDate(ATexte, position, valeur, chiffres)) return false;
    switch (ordre[i]) {
    case u'd': jour = valeur; break;
    case u'm': mois = valeur; break;
    default:
      annee = valeur;
      chiffresAnnee = chiffres;
      break;
    }
  }
  if (position != ATexte.size()) return false;
  if (chiffresAnnee <= 2) {
    // Within fifty years of now, as a two-digit year is usually meant.
    const int32_t courante = DecomposerDate(UtcMsVersDateTime(MaintenantUtcMs(), false)).Annee;
    // With 2030 as the current year, 80 gives 2080 and 81 gives 1981; with 2060, 10 gives 2110. A
    // year typed with three or four digits is kept as it is: "0024" means year 24.
    annee += courante / 100 * 100;
    if (annee > courante + 50) annee -= 100;
    else if (annee <= courante - 50) annee += 100;
  }
  if (!EstDateReelle(annee, mois, jour)) return false;
  ADate = ComposerDate(annee, mois, jour);
  return true;
}

TypeLectureDate LireSaisieDateChamp(StringView ATexte, StringView ATexteMasqueVide, const TypeFormatsSaisieDate& AFormats,
                                    const TypeReglesDate& ARegles, TDateTime ADateTenue, TDateTime ADerniereDate,
                                    const TypeFormatsLocaux& ALocaux) {
  TypeLectureDate lecture;
  TDateTime date = 0;
  const bool lue = LireDateSaisie(ATexte, AFormats.FormatAffichage, ALocaux, date);
  if (lue) {
    // The code alone is used: the limit Ajuster may return does not replace what was typed.
    ARegles.Ajuster(date, ADateTenue, lecture.Code);
    if (lecture.Code == cDateAcceptee) {
      // The year as typed so far: the date is taken only once it reads as
      // a year of this era, so that typing its first digits changes nothing.
      const size_t y = AFormats.FormatAffichage.find_first_of(u"yY");
      int32_t anneeTapee = 0;
      const bool anneeLue =
          y != String::npos && y < ATexte.size() && TryStrToInt(Trim(String(ATexte.substr(y, 4))), anneeTapee);
      lecture.Date = date;
      lecture.Lecture = anneeLue && anneeTapee >= 1900 ? TypeLectureSaisieDate::lsdDate
                                                       : TypeLectureSaisieDate::lsdEnCours;
      return lecture;
    }
  }
  // Reached by a date that breaks a rule too, so with ADerniereDate at 0 that date also counts as
  // empty; hence the code put back to cDateAcceptee.
  if (ATexte == AFormats.TexteVide || ATexte == ATexteMasqueVide || ATexte.empty() || ADerniereDate == 0) {
    lecture.Lecture = TypeLectureSaisieDate::lsdVide;
    lecture.Code = cDateAcceptee;
    return lecture;
  }
  lecture.Lecture = TypeLectureSaisieDate::lsdRefusee;
  // Code is still cDateAcceptee on this way out: a refusal is told by Lecture, not by Code.
  if (!lue) {
    lecture.Message = Res(QLCalendar_RS_BadFormat);
    return lecture;
  }
  lecture.Date = date;
  // An accepted date has returned above, so the default case is cDateInterdite.
  switch (lecture.Code) {
  case cDateHorsBornes:
    lecture.Message = Format(Res(QLCalendar_RS_BadRange), {EcrireDateSaisie(ARegles.DateMin, AFormats.FormatAffichage, ALocaux),
                                                           EcrireDateSaisie(ARegles.DateMax, AFormats.FormatAffichage, ALocaux)});
    break;
  case cDateJourInterdit:
    lecture.Message = Format(Res(QLCalendar_RS_ForbiddenDOW),
                             {ALocaux.NomsJoursLongs[static_cast<size_t>(JourSemaineDe(date))]});
    break;
  default:
    lecture.Message = Res(QLCalendar_RS_ForbiddenDate);
    break;
  }
  return lecture;
}

} // namespace Quorlin
