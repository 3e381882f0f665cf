// Dates and periods as the user's locale writes them, and the display
// formats and edit masks of date fields.
#pragma once

#include "foundation/Temps.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <cstdint>

namespace Quorlin {

struct TypeFormatsLocaux;

// Formatting options (bits).
inline constexpr int32_t fdJourCourt = 0x01;
inline constexpr int32_t fdJourLong = 0x02;
inline constexpr int32_t fdAnneeDeuxChiffres = 0x04;
inline constexpr int32_t fdAnneeQuatreChiffres = 0x08;
inline constexpr int32_t fdAvecHeure = 0x10;
inline constexpr int32_t fdAvecSecondes = 0x20;

// The same options as a set, as the lists' cells keep them; its values are
// the bits above in their order.
QL_ENUMERATION(TypeOptionDateTimeFormat, dfPrefixeNomJour, dfPrefixeNomJourLong, dfAnnee2Digits, dfAnnee4Digits,
               dfAvecHeures, dfAvecSecondes)
using TypeDateTimeFormat = TEnsemble<TypeOptionDateTimeFormat>;
int32_t OptionsDateTimeFormat(TypeDateTimeFormat AFormat);

QL_ENUMERATION(TypeNomJoursSemaine, tjs_Lundi, tjs_Mardi, tjs_Mercredi, tjs_Jeudi, tjs_Vendredi, tjs_Samedi,
               tjs_Dimanche)
using TypesNomJoursSemaine = TEnsemble<TypeNomJoursSemaine>;

// Display format ("dd/mm/yyyy": "/" stands for the locale's separator), edit
// mask and empty text of a date field, in the order of the locale's short
// date.
void GetFormatsSaisieDate(String& AFormatAffichage, String& AMasqueSaisie, String& ATexteVide);
void GetFormatsSaisieDate(const TypeFormatsLocaux& AFormats, String& AFormatAffichage, String& AMasqueSaisie,
                          String& ATexteVide);

// One to three numbers in the locale's order; false when the first is 0 or
// not a number.
bool DecoderDatePartielle(StringView ATexte, uint16_t& AAnnee, uint16_t& AMois, uint16_t& AJour);

// "36h05", with fdAvecSecondes "36h05mn00s".
String FormaterDureeHeures(double ADuree, int32_t AOptions);
// "hh:nn" or, with fdAvecSecondes, "hh:nn:ss", whatever the locale.
String HeureEnTexte(TDateTime AInstant, int32_t AOptions);
String FormaterDate(TDateTime AInstant, int32_t AOptions);
String FormaterPeriode(TDateTime ADebut, TDateTime AFin, int32_t AOptions);

// The run time's date formatting: d dd ddd dddd, m mm, yy yyyy, "/" the
// locale's separator; anything else is copied.
String FormaterDateSelon(StringView AFormat, TDateTime AInstant, const TypeFormatsLocaux& AFormats);

} // namespace Quorlin
