// The rules a calendar or a date field checks a date against, and the
// reading of what the user typed in a date field.  Nothing here needs a
// window: the date edit hands its text over and acts on the answer.
#pragma once

#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_PersonnalisationCalendrier.h"

#include <cstdint>
#include <set>

namespace Quorlin {

QL_RESSOURCE(QLCalendar, QLCalendar_RS_BadFormat, u"Ce format de date n'est pas valide")
QL_RESSOURCE(QLCalendar, QLCalendar_RS_BadRange, u"La date doit être comprise entre %s et %s")
QL_RESSOURCE(QLCalendar, QLCalendar_RS_ForbiddenDOW, u"Ce jour de la semaine (%s) n'est pas autorisé")
QL_RESSOURCE(QLCalendar, QLCalendar_RS_ForbiddenDate, u"Cette date ne fait pas partie des dates autorisées")

// Why a date was refused (0 when it was not).
inline constexpr int32_t cDateAcceptee = 0;
inline constexpr int32_t cDateHorsBornes = 1;
inline constexpr int32_t cDateJourInterdit = 2;
inline constexpr int32_t cDateInterdite = 3;

// The whole day of a date.
TDateTime JourDe(TDateTime ADate);
// Sunday = 0 .. Saturday = 6.
TbsDaysOfWeek JourSemaineDe(TDateTime ADate);
bool EstDateReelle(int32_t AAnnee, int32_t AMois, int32_t AJour);
int32_t JoursDansMois(int32_t AAnnee, int32_t AMois);
// Moves by months, keeping the day where the month allows it (31 March
// plus one month is 30 April), and the time of day.
TDateTime DecalerMois(TDateTime ADate, int32_t AMois);

struct TypeReglesDate {
  TDateTime DateMin = 0;  // 0: no limit
  TDateTime DateMax = 0;
  TbsDaysOfWeeks JoursInterdits;
  std::set<TDateTime> DatesInterdites;  // whole days

  // True when the day was not there yet.
  bool AjouterDateInterdite(TDateTime ADate);
  // Every day from ADebut to AFin included; the answer for the last day
  // added (false when the period is empty).
  bool AjouterPeriodeInterdite(TDateTime ADebut, TDateTime AFin);
  // Outside the limits, on a week day set apart, or one of the dates set
  // apart.
  bool EstInterdite(TDateTime ADate) const;
  // The date a field may hold in place of ADate, and why it differs: past
  // a limit gives the limit (cDateHorsBornes); a week day or a date set
  // apart gives ADateTenue (cDateJourInterdit, cDateInterdite).
  TDateTime Ajuster(TDateTime ADate, TDateTime ADateTenue, int32_t& ACode) const;
};

// The formats of a date field in the locale's order: the display format
// ("dd/mm/yyyy", its "/" standing for the locale's separator), the edit
// mask and the text of an empty field.
struct TypeFormatsSaisieDate {
  String FormatAffichage;
  String Masque;
  String TexteVide;
  static TypeFormatsSaisieDate De(const TypeFormatsLocaux& AFormats);
};

// ADate written in the display format.
String EcrireDateSaisie(TDateTime ADate, StringView AFormatAffichage, const TypeFormatsLocaux& AFormats);
// Three numbers in the display format's order, separated by the locale's
// separator, blanks around each allowed; a year of one or two digits falls
// within fifty years of the current one.  False unless they form a real
// date (years 1 to 9999).
bool LireDateSaisie(StringView ATexte, StringView AFormatAffichage, const TypeFormatsLocaux& AFormats,
                    TDateTime& ADate);

QL_ENUMERATION(TypeLectureSaisieDate,
               // A valid date, to be taken.
               lsdDate,
               // A valid date whose year is below 1900: the user is still
               // typing it; nothing changes.
               lsdEnCours,
               // An empty field: the date is to be cleared.
               lsdVide,
               // Refused: Message says why.
               lsdRefusee)

struct TypeLectureDate {
  TypeLectureSaisieDate Lecture = TypeLectureSaisieDate::lsdRefusee;
  TDateTime Date = 0;
  int32_t Code = cDateAcceptee;
  String Message;
};

// What a date field makes of its text after a change.  ATexteMasqueVide is
// the edit's text with nothing typed; ADerniereDate 0 makes any text that is
// not a valid date count as empty.
TypeLectureDate LireSaisieDateChamp(StringView ATexte, StringView ATexteMasqueVide, const TypeFormatsSaisieDate& AFormats,
                                    const TypeReglesDate& ARegles, TDateTime ADateTenue, TDateTime ADerniereDate,
                                    const TypeFormatsLocaux& ALocaux);

} // namespace Quorlin
