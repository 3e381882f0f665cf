/*
 * Writes marks, coefficients, scales and bonuses as text, and defines the order of marks. Special
 * marks are recognised by their bit pattern before the test for a finite number, which would
 * otherwise turn them into an empty text. Numbers all go through FormaterNombre. For the order,
 * MotifOrdre first replaces the marks that rank as numbers or above them, then ClasseOrdre sorts
 * the patterns into five ranks, and Compare settles ties within a rank.
 */
#include "common/foundation/UtilitaireNote.h"

#include "foundation/GenericsEnsemble.h"
#include "platform/regional/FormatsLocaux.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace Quorlin {

namespace DetailUtilitaireNote {

constexpr uint64_t MasqueExposant = 0x7FF0000000000000ull;
constexpr uint64_t BitSigne = 0x8000000000000000ull;

// "0.00" when the decimals are shown, "0.##" when not; "00.…" with the zero.
String FormaterNombre(double AValeur, bool AAvecZero, int32_t ANbDecimales, bool AAfficherDecimale) {
  // Beyond 15 decimals a double has no reliable digits left to show.
  const int decimales = ANbDecimales < 0 ? 0 : (ANbDecimales > 15 ? 15 : ANbDecimales);
  // Halves go away from zero, as marks are rounded everywhere else.
  double arrondie = AValeur;
  const double echelle = std::pow(10.0, decimales);
  // Rounds before printing, since snprintf may take an exact half to the even digit: 12.5 without
  // decimals must give 13, not 12. From 1e15 on, the scaled value has next to no fraction left to
  // round, and the value is printed as it is.
  if (std::fabs(AValeur) * echelle < 1e15) arrondie = std::round(AValeur * echelle) / echelle;
  // The largest double has 309 digits before the point; with sign, point and 15 decimals it still
  // fits.
  char tampon[400];
  std::snprintf(tampon, sizeof tampon, "%.*f", decimales, arrondie);
  std::string texte(tampon);
  bool negatif = !texte.empty() && texte[0] == '-';
  // The sign is set apart so that the padding below counts digits only: -7 gives "-07".
  if (negatif) texte.erase(0, 1);
  std::string entier = texte, fraction;
  const size_t point = texte.find('.');
  if (point != std::string::npos) {
    entier = texte.substr(0, point);
    fraction = texte.substr(point + 1);
  }
  // Stops at the first other digit: "12.50" keeps "5", and "12.00" keeps no fraction, hence no
  // separator either.
  if (!AAfficherDecimale)
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (AAvecZero && entier.size() < 2) entier.insert(0, 2 - entier.size(), '0');
  // A value rounded to nothing loses its sign, as the run time's formatting does.
  if (negatif && entier.find_first_not_of('0') == std::string::npos &&
      fraction.find_first_not_of('0') == std::string::npos)
    negatif = false;
  String r = U((negatif ? "-" : "") + entier);
  if (!fraction.empty()) r += FormatsLocaux().SeparateurDecimal + U(fraction);
  return r;
}

// Classes of the order: negative not-a-numbers, -inf, numbers, +inf, positive not-a-numbers.
int ClasseOrdre(uint64_t AMotif) {
  const bool nonFini = (AMotif & MasqueExposant) == MasqueExposant;
  // With all exponent bits set, an empty fraction field means infinity, anything else a
  // not-a-number.
  const bool infini = nonFini && (AMotif & 0x000FFFFFFFFFFFFFull) == 0;
  const bool negatif = (AMotif & BitSigne) != 0;
  if (!nonFini) return 2;
  if (infini) return negatif ? 1 : 3;
  return negatif ? 0 : 4;
}

uint64_t MotifOrdre(TypeNote ANote) {
  const uint64_t m = MotifDeNote(ANote);
  // Negative zero has another pattern than 0 but the same value, so Compare finds these marks
  // equal to a mark of 0.
  if (m == ValeursNote::AbsentZero || m == ValeursNote::NonRenduZero) return MotifDeNote(-0.0);
  if (m == ValeursNote::Felicitations) return MasqueExposant;  // +inf
  return m;
}

// Runs during static initialisation; the constant exists only for that call. The built-in "<" is
// false whenever a not-a-number takes part, so it could not order special marks.
const bool GCompareTypeNoteInscrit = [] {
  TypeEnsemble<TypeNote>::DefinirComparateur(&TCompareTypeNote::Compare);
  return true;
}();

} // namespace DetailUtilitaireNote

using namespace DetailUtilitaireNote;

bool EstReelFini(double AValeur) { return (std::bit_cast<uint64_t>(AValeur) & MasqueExposant) != MasqueExposant; }
bool EstNoteNumerique(TypeNote ANote) { return EstReelFini(ANote); }

TypeNote AppliquerCoefficient(TypeNote ANote, double ACoefficient) {
  return EstNoteNumerique(ANote) ? ANote * ACoefficient : ANote;
}

bool EstNoteSuperieure(TypeNote ANoteA, TypeNote ANoteB, bool ADefaut) {
  // Special marks have no numeric rank here, so the caller chooses the answer through ADefaut.
  return EstNoteNumerique(ANoteA) && EstNoteNumerique(ANoteB) ? ANoteA > ANoteB : ADefaut;
}

String TUtilitaireNoteString::NoteToStr(TypeNote ANote, bool AAvecZero, int32_t ANbDecimalesASaisir,
                                        double ABaremeGeneral, bool AAvecFelicitations, bool AAuFormatIDNB,
                                        bool AAfficherDecimale, bool AAuFormatSIDI) {
  using namespace ValeursNote;
  const uint64_t m = MotifDeNote(ANote);
  struct TTexte {
    uint64_t Motif;
    const char16_t* Long;
    const char16_t* Court;
  };
  // In the order the values are tested.
  static constexpr TTexte Textes[] = {
      {Absent, u"Abs", u"AB"},          {Dispense, u"Disp", u"DI"},     {NonNote, u"N.Not", u"NN"},
      {Inapte, u"Inap", u"DI"},         {NonRendu, u"N.Rdu", u"NN"},    {AbsentZero, u"Abs*", u"AB"},
      {NonRenduZero, u"N.Rdu*", u"NN"},
  };
  for (const TTexte& t : Textes)
    if (m == t.Motif) {
      // The short form wins over AAuFormatSIDI: with both flags, NonNote gives "NN", not "NC".
      if (AAuFormatIDNB) return t.Court;
      if (m == NonNote && AAuFormatSIDI) return u"NC";
      return t.Long;
    }
  if (m == Felicitations) {
    // Congratulations are shown as the general scale, decimals included whatever AAfficherDecimale
    // says: 20 with two decimals gives "20,00+" where the separator is a comma.
    const String bareme = FormaterNombre(ABaremeGeneral, false, ANbDecimalesASaisir, true);
    return AAvecFelicitations ? bareme + u"+" : bareme;
  }
  // Must come before the test below, as the hidden mark is itself a not-a-number.
  if (m == Masquee) return u"xx,xx";
  if (!EstReelFini(ANote)) return String();
  return FormaterNombre(ANote, AAvecZero, ANbDecimalesASaisir, AAfficherDecimale);
}

String TUtilitaireNoteString::NoteToStrBareme(TypeNote ANote, double ABareme, int32_t ANbDecimalesASaisir,
                                              double ABaremeGeneral, bool AAvecFelicitations) {
  // A mark above its own scale reads like congratulations: 21 out of 20 gives the scale followed
  // by "+". Without AAvecFelicitations it stays 21.
  if (AAvecFelicitations &&
      (EstNoteSpeciale(ANote, ValeursNote::Felicitations) || (EstNoteNumerique(ANote) && ANote > ABareme)))
    return FormaterNombre(ABareme, false, ANbDecimalesASaisir, true) + u"+";
  return NoteToStr(ANote, false, ANbDecimalesASaisir, ABaremeGeneral, AAvecFelicitations, false, true, false);
}

String TUtilitaireNoteString::CoefficientToStr(double ACoefficient, bool AAvecZero, int32_t ANbDecimalesASaisir) {
  if (EstNoteSpeciale(ACoefficient, ValeursNote::Masquee)) return u"xx,xx";
  if (!EstReelFini(ACoefficient)) return String();
  return FormaterNombre(ACoefficient, AAvecZero, ANbDecimalesASaisir, true);
}

String TUtilitaireNoteString::BaremeToStr(double ABareme, bool AAvecDecimale, int32_t ANbDecimalesASaisir) {
  if (EstNoteSpeciale(ABareme, ValeursNote::Masquee)) return u"xx,xx";
  if (!EstReelFini(ABareme)) return String();
  return FormaterNombre(ABareme, false, ANbDecimalesASaisir, AAvecDecimale);
}

String TUtilitaireNoteString::BonusToStr(double ABonus, int32_t ANbDecimalesASaisir, double ABaremeGeneral,
                                         bool AAvecFelicitations) {
  // Special marks stop here too, so NoteToStr receives only finite, non-zero values.
  if (!EstReelFini(ABonus) || ABonus == 0) return String();
  const String texte = NoteToStr(ABonus, false, ANbDecimalesASaisir, ABaremeGeneral, AAvecFelicitations);
  // A positive bonus gets an explicit sign, as 1.5 gives "+1,50" with a comma separator; a
  // negative one already has its own.
  return texte.find(u'-') == String::npos ? u"+" + texte : texte;
}

int32_t TCompareTypeNote::Compare(const TypeNote& ALeft, const TypeNote& ARight) {
  const uint64_t a = MotifOrdre(ALeft), b = MotifOrdre(ARight);
  // Also settles two infinities of the same sign, each having a single pattern.
  if (a == b) return 0;
  const int ca = ClasseOrdre(a), cb = ClasseOrdre(b);
  if (ca != cb) return ca < cb ? -1 : 1;
  if (ca == 2) {
    const double x = std::bit_cast<double>(a), y = std::bit_cast<double>(b);
    // Compares values, not patterns, which makes 0 and negative zero equal.
    return x < y ? -1 : (y < x ? 1 : 0);
  }
  // This puts NonNote, ending in 14, before Absent, ending in 11, and Masquee, ending in 01, after
  // them.
  if (ca == 0) return a > b ? -1 : 1;  // the greater pattern first
  // Reached only by positive not-a-numbers, in increasing pattern order.
  return a < b ? -1 : 1;
}

} // namespace Quorlin
