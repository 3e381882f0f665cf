/*
 * Turns dates, times, durations and periods into text, and reads back partly typed dates. The
 * order of day, month and year is worked out from the locale's short date and shared by the entry
 * formats, the partial decoder and the date formatter. FormaterPeriode builds on FormaterDate,
 * which adapts the display format to the options, has FormaterDateSelon expand it and adds the
 * time. No state is kept between calls.
 */
#include "common/foundation/DateFormat.h"

#include "common/foundation/Times.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"

#include <cmath>

namespace Quorlin {

namespace {

// The order of day, month and year in the locale's short date.
enum class DateFormatOrdre { JMA, AMJ, MJA };

// Keeps the first occurrence of each of the three letters: "dd/MM/yyyy" gives "DMY", "yyyy-MM-dd"
// gives "YMD". Whatever matches neither order, an empty format included, is taken as month first.
DateFormatOrdre DateFormatOrdreLocale(const TypeFormatsLocaux& AFormats) {
  String lettres;
  for (char16_t c : UpperCase(AFormats.FormatDateCourte))
    if ((c == u'D' || c == u'M' || c == u'Y') && lettres.find(c) == String::npos) lettres += c;
  if (lettres.starts_with(u"YMD")) return DateFormatOrdre::AMJ;
  if (lettres.starts_with(u"DMY")) return DateFormatOrdre::JMA;
  return DateFormatOrdre::MJA;
}

// Pads with zeros on the left and never cuts: 5 on width 2 gives "05", 2024 on width 2 stays
// "2024". The zeros would go before a minus sign, so pass values that are not negative.
String DateFormatChiffres(int64_t AValeur, size_t ALargeur) {
  String texte = IntToStr(AValeur);
  if (texte.size() < ALargeur) texte.insert(0, ALargeur - texte.size(), u'0');
  return texte;
}

// ALettre must be lower case: the 0x20 bit folds the format's letter, not the one sought.
size_t DateFormatRepetitions(StringView AFormat, size_t APosition, char16_t ALettre) {
  size_t n = 0;
  while (APosition + n < AFormat.size() && (AFormat[APosition + n] | 0x20) == ALettre) ++n;
  return n;
}

} // namespace

int32_t OptionsDateTimeFormat(TypeDateTimeFormat AFormat) {
  int32_t options = 0;
  // The bit is the value's rank in the enumeration: dfAvecHeures, of rank 4, gives 1 << 4 = 0x10,
  // which is fdAvecHeure. Reordering either list breaks the match.
  for (size_t i = 0; i < QlNombreValeurs(TypeOptionDateTimeFormat{}); ++i)
    if (AFormat.Contient(static_cast<TypeOptionDateTimeFormat>(i))) options |= 1 << i;
  return options;
}

void GetFormatsSaisieDate(const TypeFormatsLocaux& AFormats, String& AFormatAffichage, String& AMasqueSaisie,
                          String& ATexteVide) {
  // The mask and the empty text hold the real separator, while the display format keeps "/" for
  // FormaterDateSelon to replace. Day first with "." gives "dd/mm/yyyy", "!90\.90\.0000;1;0" and
  // "00.00.0000".
  const String sep(1, AFormats.SeparateurDate);
  switch (DateFormatOrdreLocale(AFormats)) {
  case DateFormatOrdre::AMJ:
    AFormatAffichage = Format(u"yyyy%smm%sdd", {u"/", u"/"});
    AMasqueSaisie = Format(u"!0000\\%s90\\%s90;1;0", {sep, sep});
    ATexteVide = Format(u"0000%s00%s00", {sep, sep});
    return;
  case DateFormatOrdre::JMA:
    AFormatAffichage = Format(u"dd%smm%syyyy", {u"/", u"/"});
    break;
  case DateFormatOrdre::MJA:
    AFormatAffichage = Format(u"mm%sdd%syyyy", {u"/", u"/"});
    break;
  }
  AMasqueSaisie = Format(u"!90\\%s90\\%s0000;1;0", {sep, sep});
  ATexteVide = Format(u"00%s00%s0000", {sep, sep});
}

void GetFormatsSaisieDate(String& AFormatAffichage, String& AMasqueSaisie, String& ATexteVide) {
  GetFormatsSaisieDate(FormatsLocaux(), AFormatAffichage, AMasqueSaisie, ATexteVide);
}

// Day first, "5" gives day 5, month 0 and year 0: a missing or unreadable month or year stays 0
// for the caller to deal with. The results are left untouched when false is returned.
bool DecoderDatePartielle(StringView ATexte, uint16_t& AAnnee, uint16_t& AMois, uint16_t& AJour) {
  const TypeFormatsLocaux& formats = FormatsLocaux();
  uint16_t nombres[3] = {0, 0, 0};
  bool premierLu = false;
  size_t debut = 0;
  for (int i = 0; i < 3 && debut <= ATexte.size(); ++i) {
    size_t fin = ATexte.find(formats.SeparateurDate, debut);
    if (fin == StringView::npos) fin = ATexte.size();
    int32_t valeur = 0;
    if (TryStrToInt(Trim(ATexte.substr(debut, fin - debut)), valeur)) {
      nombres[i] = static_cast<uint16_t>(valeur);
      if (i == 0) premierLu = true;
    }
    if (fin == ATexte.size()) break;
    debut = fin + 1;
  }
  if (!premierLu || nombres[0] == 0) return false;
  switch (DateFormatOrdreLocale(formats)) {
  case DateFormatOrdre::AMJ:
    AAnnee = nombres[0], AMois = nombres[1], AJour = nombres[2];
    break;
  case DateFormatOrdre::JMA:
    AJour = nombres[0], AMois = nombres[1], AAnnee = nombres[2];
    break;
  case DateFormatOrdre::MJA:
    AMois = nombres[0], AJour = nombres[1], AAnnee = nombres[2];
    break;
  }
  // A missing day becomes 1, so year first "2024" gives year 2024, month 0, day 1. The upper bound
  // is 31 whatever the month.
  if (AJour < 1) AJour = 1;
  if (AJour > 31) AJour = 31;
  if (AMois > 12) AMois = 12;
  return true;
}

String FormaterDureeHeures(double ADuree, int32_t AOptions) {
  // Counting on the absolute value keeps the divisions below free of negative remainders. The sign
  // comes from ADuree, and a duration of zero seconds gets none. Hours do not wrap at 24: 129900
  // seconds give "36h05".
  const int64_t secondes = DureeEnUnites(std::fabs(ADuree), 86400);
  String texte = ADuree < 0 && secondes > 0 ? u"-" : u"";
  texte += DateFormatChiffres(secondes / 3600, 2) + TCustomTime::SeparateurHeure +
           DateFormatChiffres(secondes / 60 % 60, 2);
  if (AOptions & fdAvecSecondes)
    texte += String(TCustomTime::SuffixeMinutes) + DateFormatChiffres(secondes % 60, 2) + TCustomTime::SuffixeSecondes;
  return texte;
}

// Seconds left out are cut, not rounded: 14:05:59 gives "14:05".
String HeureEnTexte(TDateTime AInstant, int32_t AOptions) {
  const TypeDateDecomposee parts = DecomposerDate(AInstant);
  String texte = DateFormatChiffres(parts.Heure, 2) + u":" + DateFormatChiffres(parts.Minute, 2);
  if (AOptions & fdAvecSecondes) texte += u":" + DateFormatChiffres(parts.Seconde, 2);
  return texte;
}

// There is no quoting: a d, m or y in either case is read as a field, even inside a word, so fixed
// text with these letters must be added outside the format.
String FormaterDateSelon(StringView AFormat, TDateTime AInstant, const TypeFormatsLocaux& AFormats) {
  const TypeDateDecomposee parts = DecomposerDate(AInstant);
  String texte;
  for (size_t i = 0; i < AFormat.size();) {
    const char16_t c = AFormat[i];
    const char16_t minuscule = c | 0x20;
    if (c == u'/') {
      texte += AFormats.SeparateurDate;
      ++i;
    } else if (minuscule == u'd') {
      const size_t n = DateFormatRepetitions(AFormat, i, u'd');
      if (n >= 4)
        texte += AFormats.NomsJoursLongs[static_cast<size_t>(parts.JourSemaine)];
      else if (n == 3)
        texte += AFormats.NomsJoursCourts[static_cast<size_t>(parts.JourSemaine)];
      else
        texte += DateFormatChiffres(parts.Jour, n);
      // At most four letters are consumed, so a fifth "d" starts a new field and writes the day
      // number after the long name.
      i += std::min<size_t>(n, 4);
    } else if (minuscule == u'm') {
      // Months are written as numbers only. Letters go two by two: "mmm" in March gives "03" then
      // "3".
      const size_t n = std::min<size_t>(DateFormatRepetitions(AFormat, i, u'm'), 2);
      texte += DateFormatChiffres(parts.Mois, n);
      i += n;
    } else if (minuscule == u'y') {
      const size_t n = DateFormatRepetitions(AFormat, i, u'y');
      // One or two letters give two digits (2005 gives "05"), three or more give four, and the
      // whole run is consumed.
      texte += n <= 2 ? DateFormatChiffres(parts.Annee % 100, 2) : DateFormatChiffres(parts.Annee, 4);
      i += n;
    } else {
      texte += c;
      ++i;
    }
  }
  return texte;
}

String FormaterDate(TDateTime AInstant, int32_t AOptions) {
  const TypeFormatsLocaux& formats = FormatsLocaux();
  String format, masque, vide;
  GetFormatsSaisieDate(formats, format, masque, vide);
  // The short day name wins when both day options are set.
  if (AOptions & fdJourCourt)
    format = u"ddd " + format;
  else if (AOptions & fdJourLong)
    format = u"dddd " + format;
  // Two digits win over four when both are asked. With neither, the year is dropped: "dd/mm/yyyy"
  // becomes "dd/mm" and "yyyy/mm/dd" becomes "mm/dd".
  if (AOptions & fdAnneeDeuxChiffres) {
    format = StringReplaceTout(format, u"yyyy", u"yy");
  } else if (!(AOptions & fdAnneeQuatreChiffres)) {
    // The year goes with the separator beside it.
    if (format.find(u"/yyyy") != String::npos)
      format = StringReplaceTout(format, u"/yyyy", u"");
    else
      format = StringReplaceTout(format, u"yyyy/", u"");
  }
  String texte = FormaterDateSelon(format, AInstant, formats);
  // fdAvecSecondes alone is enough to add the time.
  if (AOptions & (fdAvecHeure | fdAvecSecondes)) texte += u" à " + HeureEnTexte(AInstant, AOptions);
  return texte;
}

String FormaterPeriode(TDateTime ADebut, TDateTime AFin, int32_t AOptions) {
  const TypeDateDecomposee debut = DecomposerDate(ADebut), fin = DecomposerDate(AFin);
  const bool memeJour = debut.Annee == fin.Annee && debut.Mois == fin.Mois && debut.Jour == fin.Jour;
  // Over several days both ends are written in full with the same options, such as "du 14/07 au
  // 16/07".
  if (!memeJour) return Format(u"du %s au %s", {FormaterDate(ADebut, AOptions), FormaterDate(AFin, AOptions)});
  const bool memeHeure = debut.Heure == fin.Heure && debut.Minute == fin.Minute && debut.Seconde == fin.Seconde &&
                         debut.Milliseconde == fin.Milliseconde;
  // Within one day the date is written once: fdAvecHeure and fdAnneeQuatreChiffres give
  // "14/07/2024 de 09:00 à 17:30" day first. Without fdAvecHeure the end time is not shown.
  if ((AOptions & fdAvecHeure) && !memeHeure)
    return Format(u"%s de %s à %s", {FormaterDate(ADebut, AOptions & ~fdAvecHeure), HeureEnTexte(ADebut, AOptions),
                                      HeureEnTexte(AFin, AOptions)});
  return FormaterDate(ADebut, AOptions);
}

} // namespace Quorlin
