#include "platform/regional/FormatsLocaux.h"

#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/decimfmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>

#include <charconv>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace Quorlin {

namespace {

std::optional<TypeFormatsLocaux> GFormatsLocauxProcessus;
std::mutex GFormatsLocauxVerrou;

// The locale the C library would take for that category.
std::string FormatsLocauxNomEnvironnement(const char* ACategorie) {
  for (const char* variable : {"LC_ALL", ACategorie, "LANG"}) {
    const char* valeur = std::getenv(variable);
    if (valeur && *valeur) {
      std::string nom(valeur);
      nom = nom.substr(0, nom.find_first_of(".@"));
      if (nom == "C" || nom == "POSIX") return "en_US_POSIX";
      return nom;
    }
  }
  return "en_US_POSIX";
}

String FormatsLocauxVersChaine(const icu::UnicodeString& ATexte) {
  return String(reinterpret_cast<const char16_t*>(ATexte.getBuffer()), static_cast<size_t>(ATexte.length()));
}

} // namespace

TypeFormatsLocaux FormatsLocauxDe(const String& ANomLocale) {
  TypeFormatsLocaux formats;
  const icu::Locale locale(U8(ANomLocale).c_str());
  formats.NomLocale = U(locale.getName());

  std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format.get())) {
    icu::UnicodeString motif;
    simple->toPattern(motif);
    formats.FormatDateCourte = FormatsLocauxVersChaine(motif);
  }
  if (formats.FormatDateCourte.empty()) formats.FormatDateCourte = u"dd/MM/y";
  // The separator is the first character between two fields, quotes aside.
  bool dansChamp = false;
  for (char16_t c : formats.FormatDateCourte) {
    const bool lettre = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    if (lettre) {
      dansChamp = true;
    } else if (dansChamp && c != u'\'' && c != u' ') {
      formats.SeparateurDate = c;
      break;
    }
  }

  // The time separator: the first character after the hours of the short
  // time pattern ("HH:mm", "H 'h' mm").
  std::unique_ptr<icu::DateFormat> formatHeure(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(formatHeure.get())) {
    icu::UnicodeString motif;
    simple->toPattern(motif);
    const String texte = FormatsLocauxVersChaine(motif);
    const size_t heures = texte.find_first_of(u"Hhk");
    if (heures != String::npos) {
      const size_t apres = texte.find_first_not_of(u"Hhk", heures);
      for (size_t i = apres; i < texte.size(); ++i) {
        const char16_t c = texte[i];
        if (c == u'\'' || c == u' ' || c == u'\u202F' || c == u'\u00A0') continue;
        if (c != u'm') formats.SeparateurHeure = c;
        break;
      }
    }
  }

  UErrorCode erreur = U_ZERO_ERROR;
  icu::DecimalFormatSymbols symboles(locale, erreur);
  if (U_SUCCESS(erreur)) {
    const String sep = FormatsLocauxVersChaine(symboles.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    if (sep.size() == 1) formats.SeparateurDecimal = sep[0];
    const String milliers =
        FormatsLocauxVersChaine(symboles.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    if (milliers.size() == 1) formats.SeparateurMilliers = milliers[0];
  }

  erreur = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> monetaire(icu::NumberFormat::createCurrencyInstance(locale, erreur));
  if (auto* decimal = dynamic_cast<icu::DecimalFormat*>(monetaire.get()); U_SUCCESS(erreur) && decimal) {
    icu::UnicodeString motif;
    decimal->toPattern(motif);
    if (!motif.isEmpty()) formats.FormatMonetaire = FormatsLocauxVersChaine(motif);
  }

  erreur = U_ZERO_ERROR;
  icu::DateFormatSymbols jours(locale, erreur);
  if (U_SUCCESS(erreur)) {
    int32_t nombre = 0;
    const icu::UnicodeString* courts =
        jours.getWeekdays(nombre, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    // ICU's arrays start at an unused slot 0, Sunday being 1.
    for (int32_t i = 1; i < nombre && i <= 7; ++i) formats.NomsJoursCourts[i - 1] = FormatsLocauxVersChaine(courts[i]);
    const icu::UnicodeString* longs =
        jours.getWeekdays(nombre, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 1; i < nombre && i <= 7; ++i) formats.NomsJoursLongs[i - 1] = FormatsLocauxVersChaine(longs[i]);
    const icu::UnicodeString* mois = jours.getMonths(nombre, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    for (int32_t i = 0; i < nombre && i < 12; ++i) formats.NomsMoisLongs[size_t(i)] = FormatsLocauxVersChaine(mois[i]);
    const icu::UnicodeString* moisCourts =
        jours.getMonths(nombre, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    for (int32_t i = 0; i < nombre && i < 12; ++i)
      formats.NomsMoisCourts[size_t(i)] = FormatsLocauxVersChaine(moisCourts[i]);
  }
  return formats;
}

const TypeFormatsLocaux& FormatsLocaux() {
  std::lock_guard<std::mutex> verrou(GFormatsLocauxVerrou);
  if (!GFormatsLocauxProcessus) {
    TypeFormatsLocaux formats = FormatsLocauxDe(U(FormatsLocauxNomEnvironnement("LC_TIME")));
    const TypeFormatsLocaux nombres = FormatsLocauxDe(U(FormatsLocauxNomEnvironnement("LC_NUMERIC")));
    formats.SeparateurDecimal = nombres.SeparateurDecimal;
    formats.SeparateurMilliers = nombres.SeparateurMilliers;
    formats.FormatMonetaire = nombres.FormatMonetaire;
    GFormatsLocauxProcessus = std::move(formats);
  }
  return *GFormatsLocauxProcessus;
}

void ForcerLocaleFormats(const String& ANomLocale) {
  std::lock_guard<std::mutex> verrou(GFormatsLocauxVerrou);
  if (ANomLocale.empty())
    GFormatsLocauxProcessus.reset();
  else
    GFormatsLocauxProcessus = FormatsLocauxDe(ANomLocale);
}

String AvecSeparateurDecimal(String ANombre) {
  const char16_t separateur = FormatsLocaux().SeparateurDecimal;
  for (char16_t& c : ANombre)
    if (c == u'.') c = separateur;
  return ANombre;
}

bool LireReel(StringView ATexte, char16_t ASeparateurDecimal, double& AValeur) {
  const String texte = Trim(ATexte);
  std::string ascii;
  size_t i = 0;
  if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) ascii += char(texte[i++]);
  auto chiffre = [](char16_t c) { return c >= u'0' && c <= u'9'; };
  bool chiffres = false, separateur = false;
  for (; i < texte.size(); ++i) {
    const char16_t c = texte[i];
    if (chiffre(c)) {
      ascii += char(c);
      chiffres = true;
    } else if (c == ASeparateurDecimal && !separateur) {
      ascii += '.';
      separateur = true;
    } else {
      break;
    }
  }
  if (!chiffres) return false;
  if (i < texte.size() && (texte[i] == u'e' || texte[i] == u'E')) {
    ascii += 'e';
    ++i;
    if (i < texte.size() && (texte[i] == u'-' || texte[i] == u'+')) ascii += char(texte[i++]);
    bool exposant = false;
    for (; i < texte.size() && chiffre(texte[i]); ++i) {
      ascii += char(texte[i]);
      exposant = true;
    }
    if (!exposant) return false;
  }
  if (i != texte.size()) return false;
  // from_chars, unlike strtod, never reads the C library's locale.
  const char* debut = ascii.data() + (ascii[0] == '+' ? 1 : 0);
  double v = 0;
  const auto r = std::from_chars(debut, ascii.data() + ascii.size(), v);
  if (r.ec != std::errc() || r.ptr != ascii.data() + ascii.size()) return false;
  AValeur = v;
  return true;
}

} // namespace Quorlin
