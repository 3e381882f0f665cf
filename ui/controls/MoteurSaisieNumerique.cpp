/*
 * Turns typed text into a number held in FValeur and back into text; hours are kept as hours plus
 * minutes over 100, so 7.30 is 7 h 30. Keys are filtered first, the host then changes its text,
 * and Changement normalises that text and stores the number read from it. AppliquerValeur goes the
 * other way: it limits a number, stores it and writes its text, which brings Changement back
 * through the host. FGarde breaks that loop when Changement rewrites the text itself. A typed
 * value outside the limits can stay stored until Sortie corrects it.
 */
#include "ui/controls/MoteurSaisieNumerique.h"

#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace Quorlin {

namespace {

// Marks a field without a value, so that 0 stays an ordinary number. NaN equals nothing, itself
// included, hence the std::isnan tests.
constexpr double cNaN = std::numeric_limits<double>::quiet_NaN();
// Virtual-key codes, as the controls receive them.
constexpr uint16_t cVkPrior = 0x21, cVkNext = 0x22, cVkEnd = 0x23, cVkHome = 0x24, cVkLeft = 0x25, cVkUp = 0x26,
                   cVkRight = 0x27, cVkDown = 0x28;

double Tronquer(double A) { return std::trunc(A); }
// Keeps the sign, so -1.25 gives -0.25. The result is seldom exact in binary, which is why minutes
// are rounded and not truncated.
double Fraction(double A) { return A - std::trunc(A); }

// The integer part as an integer; values beyond 64 bits (never typed: the
// digit limit stops them) are held at its ends rather than overflow.
int64_t EntierDe(double A) {
  // NaN and values out of range are caught before the cast, whose result is undefined for them;
  // 9.2e18 lies just under the 64-bit maximum.
  if (std::isnan(A)) return 0;
  if (A >= 9.2e18) return std::numeric_limits<int64_t>::max();
  if (A <= -9.2e18) return std::numeric_limits<int64_t>::min();
  return static_cast<int64_t>(std::trunc(A));
}

// Sign and decimals do not count: -250.5 gives 3, and 0.5 gives 1 for its "0".
int32_t NombreChiffres(double A) { return int32_t(IntToStr(EntierDe(std::fabs(A))).size()); }

bool EstChiffre(char16_t C) { return C >= u'0' && C <= u'9'; }

char16_t Minuscule(char16_t C) {
  const String s = AnsiLowerCase(StringView(&C, 1));
  return s.size() == 1 ? s[0] : C;
}

// Where the first separator stands, case-insensitively; npos when none.
size_t PositionSeparateur(StringView ATexte, char16_t ASeparateur) {
  // 0 means that the type has no separator, so nothing in the text may match it.
  if (ASeparateur == 0) return String::npos;
  const char16_t m = Minuscule(ASeparateur);
  for (size_t i = 0; i < ATexte.size(); ++i)
    if (ATexte[i] == ASeparateur || Minuscule(ATexte[i]) == m) return i;
  return String::npos;
}

} // namespace

TMoteurSaisieNumerique::TMoteurSaisieNumerique()
    : SeparateurDecimalSysteme(FormatsLocaux().SeparateurDecimal),
      SeparateurHeureSysteme(FormatsLocaux().SeparateurHeure) {}

// Typing may leave FValeur outside the limits: with 10 to 50, a typed "5" is stored as 5 but read
// here as 10.
double TMoteurSaisieNumerique::Value() const {
  if (std::isnan(FValeur)) return HeuresOuTemps() ? 0 : FMinValue;
  if (AvecLimites()) {
    if (FValeur < FMinValue) return FMinValue;
    if (FValeur > FMaxValue) return FMaxValue;
  }
  return FValeur;
}

int32_t TMoteurSaisieNumerique::Hours() const {
  return HeuresOuTemps() ? int32_t(std::clamp<int64_t>(EntierDe(FValeur), INT32_MIN, INT32_MAX)) : 0;
}

int32_t TMoteurSaisieNumerique::Minutes() const {
  if (!HeuresOuTemps() || std::isnan(FValeur)) return 0;
  // 7.05 has a fraction slightly off 0.05; rounding gives 5 minutes where truncation could give 4.
  return int32_t(std::nearbyint(Fraction(FValeur) * 100));
}

void TMoteurSaisieNumerique::SetHours(int32_t AHeures) {
  // Value() and not FValeur, so that a field without a value counts as 0 instead of spreading NaN
  // into the sum.
  if (HeuresOuTemps()) SetValue(AHeures + Fraction(Value()));
}

void TMoteurSaisieNumerique::SetMinutes(int32_t AMinutes) {
  if (!HeuresOuTemps()) return;
  FDecimal = 2;
  SetValue(Tronquer(Value()) + std::clamp(AMinutes, 0, 59) / 100.0);
}

void TMoteurSaisieNumerique::SetValueType(TypeValueType AType) {
  // The type is set first because the separator, the format and the limits applied below depend on
  // it.
  FValueType = AType;
  if (AType == TypeValueType::vtFloat) {
    FCustomSeparator = 0;
  } else if (HeuresOuTemps()) {
    SetCustomSeparator(SeparateurHeureSysteme);
    SetShowDigits(true);
    FDecimal = 2;
    // Times stop at 23.59, that is 23 h 59; for hours 0 removes the upper limit.
    SetMaxValue(AType == TypeValueType::vtTime ? 23.59 : 0);
  }
  ReglesModifiees();
}

void TMoteurSaisieNumerique::SetMinValue(double AValeur) {
  FMinValue = std::max(AValeur, -cValeurExtreme);
  ReglesModifiees();
}

void TMoteurSaisieNumerique::SetMaxValue(double AValeur) {
  FMaxValue = std::min(AValeur, cValeurExtreme);
  ReglesModifiees();
}

void TMoteurSaisieNumerique::SetDecimal(TypePrecision ADecimales) {
  FDecimal = std::min<TypePrecision>(ADecimales, 15);
  ReglesModifiees();
}

// Brings the value already held under the new rules. The host is told last, so that it finds the
// new digit count when it sizes itself.
void TMoteurSaisieNumerique::ReglesModifiees() {
  AppliquerValeur(FValeur);
  CompterChiffresEntiers();
  ReglesChangees();
}

void TMoteurSaisieNumerique::SetShowDigits(bool A) {
  if (A == FShowDigits) return;
  FShowDigits = A;
  // The text is rebuilt from the number, not edited, so zeros dropped earlier can come back: 2.5
  // with two decimals shows as 2,50 again.
  FixerTexteSaisie(FormaterValeur(FValeur));
}

void TMoteurSaisieNumerique::SetCustomSeparator(char16_t ASeparateur) {
  if (ASeparateur == u',' || ASeparateur == u'.' || ASeparateur == u';' || EstChiffre(ASeparateur) ||
      ASeparateur == SeparateurDecimalSysteme)
    return;
  // A refused character leaves the current separator in place. Once changed, the text is rewritten
  // from FValeur, since the old text still holds the previous separator and might no longer be
  // read.
  FCustomSeparator = ASeparateur;
  FixerTexteSaisie(FormaterValeur(FValeur));
}

char16_t TMoteurSaisieNumerique::GetSeparateur() const {
  // The custom separator wins over the type's own.
  if (FCustomSeparator != 0) return FCustomSeparator;
  switch (FValueType) {
    case TypeValueType::vtFloat: return SeparateurDecimalSysteme;
    case TypeValueType::vtHours:
    case TypeValueType::vtTime: return SeparateurHeureSysteme;
    default: return 0;
  }
}

// Comma, point and semicolon count as separators whatever the locale, so a keypad's point works
// where decimals use a comma. The test on 0 keeps an absent separator from matching.
bool TMoteurSaisieNumerique::EstCaractereSeparateur(char16_t ACaractere) const {
  const char16_t c = Minuscule(ACaractere);
  auto egal = [c](char16_t AAutre) { return AAutre != 0 && Minuscule(AAutre) == c; };
  if (c == u',' || c == u'.' || c == u';' || egal(GetSeparateur()) || egal(SeparateurDecimalSysteme)) return true;
  return HeuresOuTemps() && egal(SeparateurHeureSysteme);
}

// Without limits, 9 digits match cValeurExtreme. Otherwise the longer limit decides: -1000 to 50
// allows 4 digits, the sign not counted.
void TMoteurSaisieNumerique::CompterChiffresEntiers() {
  if (!AvecLimites()) {
    FChiffresEntiers = 9;
    return;
  }
  FChiffresEntiers = FMinValue != 0 ? NombreChiffres(FMinValue) : 0;
  if (FValueType == TypeValueType::vtTime)
    FChiffresEntiers = 2;
  else if (FMaxValue != 0)
    FChiffresEntiers = std::max(FChiffresEntiers, NombreChiffres(FMaxValue));
}

String TMoteurSaisieNumerique::FormaterValeur(double AValeur) const {
  // No value, no text: an empty field stays empty when its look changes.
  if (std::isnan(AValeur)) return String();
  const char16_t separateur = GetSeparateur();
  String texte;
  if (FValueType == TypeValueType::vtInteger) {
    texte = IntToStr(EntierDe(AValeur));
  } else if (FShowDigits || Fraction(AValeur) != 0) {
    // FloatToStrFixe writes a point, replaced by the field's separator. Without FShowDigits the
    // trailing zeros go: 2.5 with two decimals gives "2,50", then "2,5".
    texte = FloatToStrFixe(AValeur, FDecimal);
    const size_t point = texte.find(u'.');
    if (point != String::npos) texte[point] = separateur;
    if (!FShowDigits)
      while (!texte.empty() && texte.back() == u'0') texte.pop_back();
  } else {
    texte = IntToStr(EntierDe(AValeur));
  }
  // Times replace the text built above with two digits on each side: 7.05 gives "07:05" when the
  // separator is a colon.
  if (FValueType == TypeValueType::vtTime) {
    const int64_t minutes = int64_t(std::nearbyint(Fraction(AValeur) * 100));
    texte = Format(u"%.2d%s%.2d", {EntierDe(AValeur), String(1, separateur), minutes});
  }
  return texte;
}

// The field's separator is swapped for the system's decimal one before reading, so "7:30" is read
// as 7.30. A False result means that the text holds no readable number.
bool TMoteurSaisieNumerique::TryLireValeur(StringView ATexte, double& AValeur) const {
  String texte(ATexte);
  const size_t p = PositionSeparateur(texte, GetSeparateur());
  if (p != String::npos) texte[p] = SeparateurDecimalSysteme;
  return LireReel(texte, SeparateurDecimalSysteme, AValeur);
}

// Limits differ by type, and the text is written after the value is stored. If that text differs
// from the one shown, Changement reads it back, so FValeur ends up with the decimals displayed.
void TMoteurSaisieNumerique::AppliquerValeur(double AValeur) {
  double v = AValeur;
  if (std::isnan(v)) {
    // Hours and times show a pattern: its own normalisation stores 0.
    String motif;
    if (FValueType == TypeValueType::vtTime)
      motif = Format(u"00%s00", {String(1, GetSeparateur())});
    else if (FValueType == TypeValueType::vtHours)
      motif = Format(FShowDigits ? u"0%s00" : u"0%s0", {String(1, GetSeparateur())});
    // Stored before the text is written: the change notification may replace it with the pattern's
    // 0, which a later assignment would wipe out.
    FValeur = cNaN;
    FixerTexteSaisie(motif);
    MontrerMessageSaisie(String());
    return;
  }
  // With two decimals 7.75 means 75 minutes and is held at 7.59. Against a maximum of 23.59, 25.30
  // becomes 23.30, while 23.45 passes because its 23 hours stay below the limit.
  if (HeuresOuTemps()) {
    const int d = std::min<int>(FDecimal, 2);
    if (Fraction(v) * std::pow(10.0, d) > 59) {
      v = Tronquer(v) + 0.59;
      SignalerErreurs({TypeInputError::ieBadRange});
    }
    // No lower bound for these: only the hours are capped, the minutes kept.
    if (FMaxValue != 0 && Tronquer(v) >= FMaxValue) v = Tronquer(FMaxValue) + Fraction(v);
  } else if (!AvecLimites()) {
    v = std::clamp(v, -cValeurExtreme, cValeurExtreme);
  } else {
    if (FMinValue != 0 && v < FMinValue) v = FMinValue;
    if (FMaxValue != 0) {
      // Beside a maximum, a minimum of 0 is a real floor: with 0 to 50, -3 becomes 0.
      if (v < 0 && FMinValue == 0) v = 0;
      if (v > FMaxValue) v = FMaxValue;
    }
  }
  FValeur = v;
  FixerTexteSaisie(FormaterValeur(v));
}

String TMoteurSaisieNumerique::TexteErreurs(TypeInputErrors AErreurs) const {
  const String finLigne = u"\r\n";
  String message;
  if (AErreurs.Contient(TypeInputError::ieBadChar)) {
    if (FValueType == TypeValueType::vtInteger) {
      message += NegatifsAutorises() ? Res(QLComCtrls_RS_IntegerCharMinus) : Res(QLComCtrls_RS_IntegerChar);
    } else {
      // For hours and times the separators not yet listed are added once: with "h" in the field
      // and ":" from the system, the list ends in "- h :".
      String liste = NegatifsAutorises() ? u", ; . -" : u", ; . ";
      if (HeuresOuTemps())
        for (char16_t c : {GetSeparateur(), SeparateurHeureSysteme, u':'})
          if (c != 0 && liste.find(c) == String::npos) liste += String(u" ") + c;
      message += Format(Res(QLComCtrls_RS_NumbersAndChars), {liste});
    }
    message += finLigne;
  }
  // With no limits outside the time type there is no range to name; the line break alone is added,
  // and SignalerErreurs trims it.
  if (AErreurs.Contient(TypeInputError::ieBadRange)) {
    if (FValueType == TypeValueType::vtTime)
      message += Format(Res(QLComCtrls_RS_HoursValue), {23, String(1, GetSeparateur()), 59});
    else if (AvecLimites())
      message += Format(Res(QLComCtrls_RS_BadRangeValue), {FormaterValeur(FMinValue), FormaterValeur(FMaxValue)});
    message += finLigne;
  }
  if (AErreurs.Contient(TypeInputError::ieDoublePrecision)) {
    message += HeuresOuTemps() ? String(Res(QLComCtrls_RS_TimePrecision))
                               : Format(Res(QLComCtrls_RS_ValuePrecision), {int32_t(FDecimal)});
    message += finLigne;
  }
  return message;
}

void TMoteurSaisieNumerique::SignalerErreurs(TypeInputErrors AErreurs) {
  String message = TexteErreurs(AErreurs);
  // The handler receives the message by reference and may reword or empty it before it is shown.
  // An empty set of errors skips the handler and clears the tip.
  if (!AErreurs.EstVide() && OnInputErrorsMoteur) OnInputErrorsMoteur(AErreurs, message);
  MontrerMessageSaisie(Trim(message));
}

void TMoteurSaisieNumerique::FixerTexteGarde(const String& ATexte, int32_t ACurseur, int32_t ALongueur) {
  // Identical text leaves the caret alone. This matters for "0,5", which Changement strips to ",5"
  // and rebuilds: its computed caret is then ignored.
  if (ATexte == TexteSaisie()) return;
  // Clears FGarde on the way out even if the host throws; left set, it would make Changement
  // ignore later typing.
  struct TGarde {
    bool& F;
    explicit TGarde(bool& A) : F(A) { F = true; }
    ~TGarde() { F = false; }
  } garde(FGarde);
  FixerTexteSaisie(ATexte);
  if (FenetreSaisie()) {
    const int32_t longueur = int32_t(TexteSaisie().size());
    const int32_t curseur = std::clamp(ACurseur, 0, longueur);
    FixerSelection(curseur, std::clamp(ALongueur, 0, longueur - curseur));
  }
}

// Works on a copy s with its future caret c and selection length l. The passes run in order:
// zeros, signs, foreign characters, decimals, integer digits; errors are gathered and the text is
// written once, at the end.
void TMoteurSaisieNumerique::Changement() {
  if (FGarde) return;
  String s = TexteSaisie();
  int32_t c = FenetreSaisie() ? DebutSelection() : 0;
  int32_t l = 0;
  TypeInputErrors erreurs;
  if (s.empty()) {
    // For hours this writes the pattern and so stores 0; the next call then empties the text
    // again, so that the user can clear the field and type afresh.
    AppliquerValeur(cNaN);
    FixerTexteGarde(s, c, 0);
    return;
  }

  // Leading zeros.
  if (FValueType != TypeValueType::vtTime) {
    // "007" with the caret at 3 becomes "7" with the caret at 1. Times are left out because their
    // hours keep two digits, as in "07:30".
    size_t zeros = 0;
    while (zeros < s.size() && s[zeros] == u'0') ++zeros;
    if (zeros > 0) {
      s.erase(0, zeros);
      if (s.empty()) {
        s = u"0";
        c = 1;
      } else {
        c = std::max<int32_t>(0, c - int32_t(zeros));
      }
    }
  }

  // Minus signs: only one, in front, where negatives are allowed.
  const bool negatifs = NegatifsAutorises();
  // Runs backwards so that erasing does not shift the places still to be visited. A minus alone is
  // removed too, as it is no number.
  for (size_t i = s.size(); i-- > 0;) {
    if (s[i] != u'-') continue;
    if (i != 0 || !negatifs || s.size() == 1) {
      s.erase(i, 1);
      erreurs.Inclure(TypeInputError::ieBadRange);
    }
  }

  const char16_t separateur = GetSeparateur();
  const int32_t n = FChiffresEntiers;
  size_t p = 0;  // 1-based place of the separator, 0 when none
  if (FValueType == TypeValueType::vtInteger) {
    String chiffres;
    for (char16_t car : s) {
      if (EstChiffre(car) || car == u'-')
        chiffres += car;
      else
        erreurs.Inclure(TypeInputError::ieBadChar);
    }
    s = std::move(chiffres);
    if (n > 0) {
      if (!s.empty() && s[0] == u'-') {
        // The sign takes one extra place: with 4 digits allowed, "-12345" is cut to "-1234".
        if (s.size() > size_t(n) + 1) {
          s.resize(size_t(n) + 1);
          erreurs.Inclure(TypeInputError::ieBadRange);
        }
      } else if (s.size() > size_t(n)) {
        s.resize(size_t(n));
        erreurs.Inclure(TypeInputError::ieBadRange);
      }
    }
  } else {
    // The rightmost separator stays, as the field's own.
    String garde;
    bool gardeSeparateur = false;
    size_t depuisFin = 0;
    // Read from the end, so the text is built reversed. "1.234,5" gives "5,4321" with the
    // separator second; once turned round, p is 6 - 2 + 1 = 5 in "1234,5".
    for (size_t i = s.size(); i-- > 0;) {
      const char16_t car = s[i];
      if (EstCaractereSeparateur(car)) {
        if (!gardeSeparateur) {
          gardeSeparateur = true;
          garde += separateur;
          depuisFin = garde.size();
        }
      } else if (EstChiffre(car) || car == u'-') {
        garde += car;
      } else {
        erreurs.Inclure(TypeInputError::ieBadChar);
      }
    }
    std::reverse(garde.begin(), garde.end());
    s = std::move(garde);
    if (gardeSeparateur) p = s.size() - depuisFin + 1;
  }

  if (p > 0) {
    // ",5" becomes "0,5", with the caret after the separator.
    if (p == 1) {
      s.insert(s.begin(), u'0');
      p = 2;
      c = 2;
    }
    if (p == s.size()) {
      // The next digit typed replaces this selected zero.
      s += u'0';
      c = int32_t(p);
      l = 1;
    }
    // p is 1-based, so s[p] is the first decimal. Minutes above 59 are reported but left as typed:
    // "7:75" stays until Sortie brings it to 7.59. Other surplus decimals are cut at once.
    const size_t apres = s.size() - p;
    if (HeuresOuTemps() && apres >= 2) {
      if (apres > 2) s.resize(p + 2);
      if ((s[p] - u'0') * 10 + (s[p + 1] - u'0') > 59) erreurs.Inclure(TypeInputError::ieDoublePrecision);
    } else if (apres > FDecimal) {
      s.resize(p + FDecimal);
      c = int32_t(s.size());
      erreurs.Inclure(TypeInputError::ieDoublePrecision);
    }
  }

  if (n > 0) {
    const size_t nn = size_t(n);
    if (p > 0) {
      if (s[0] == u'-') {
        // p - 1 counts the characters before the separator, sign included, hence the extra 1: with
        // 4 digits, "-12345,6" becomes "-1234,6".
        if (nn + 1 < p - 1) {
          s = s.substr(0, nn + 1) + separateur + s.substr(p);
          p = nn + 2;
          c = std::min<int32_t>(c, n + 1);
          erreurs.Inclure(TypeInputError::ieBadRange);
        }
      } else if (nn < p - 1) {
        // In a time "12:30", typing 5 before the colon gives "125:30" with the caret at 3, which
        // is n + 1; the result is "12:50" with the caret at 4.
        if (c == n + 1) {
          // The digit just typed before the separator goes after it, in
          // place of the first decimal.
          s = s.substr(0, nn) + separateur + s[nn] + (p + 1 < s.size() ? s.substr(p + 1) : String());
          p = nn + 1;
          c = n + 2;
        } else {
          // A digit typed further left pushes the last integer digit out: "02:30" with 1 in front
          // gives "102:30", then "10:30". For hours and times this is normal overtyping and raises
          // no error here.
          s = s.substr(0, nn) + separateur + s.substr(p);
          if (!HeuresOuTemps()) {
            p = nn + 1;
            c = std::min(c, n);
            erreurs.Inclure(TypeInputError::ieBadRange);
          }
        }
      }
    } else if (!s.empty() && s[0] == u'-') {
      if (s.size() > nn + 1) {
        s.resize(nn + 1);
        erreurs.Inclure(TypeInputError::ieBadRange);
      }
    } else if (s.size() > nn && separateur != 0) {
      // Typing past the integer digits puts the separator in by itself.
      s = s.substr(0, nn) + separateur + s[nn];
      // With 3 integer digits, "1234" gives "123,4". One surplus digit is kept, so a pasted
      // "12345" gives the same text.
      c = int32_t(s.size());
    }
  }

  double v = 0;
  // A value outside the limits is reported and not corrected, since the user may still be typing:
  // under 10 to 50, "5" may be on its way to "50".
  if (!erreurs.Contient(TypeInputError::ieBadRange) && AvecLimites() && TryLireValeur(s, v) &&
      (v < FMinValue || v > FMaxValue))
    erreurs.Inclure(TypeInputError::ieBadRange);
  SignalerErreurs(erreurs);
  if (TryLireValeur(s, v))
    FValeur = v;
  else
    AppliquerValeur(cNaN);

  // Comes after the value is stored, and under the guard, so that writing the cleaned text does
  // not start another pass.
  FixerTexteGarde(s, c, l);
}

void TMoteurSaisieNumerique::TraiterCaractere(char16_t& AKey) {
  if (AKey == 0 || AKey == 27 || AKey == 13 || AKey == 9 || EstChiffre(AKey)) return;
  // The deletion is tried on a copy: "12,5" with the caret at the end would leave "12,", which
  // Changement would turn into "12,0". Writing "12" here avoids that; otherwise the line edit does
  // the deletion.
  if (AKey == 8) {
    // Erasing the last digit after a separator takes the separator too.
    String texte = TexteSaisie();
    const int32_t debut = FenetreSaisie() ? DebutSelection() : 0;
    const size_t position = debut == 0 ? 0 : size_t(debut) - 1;
    if (position < texte.size()) texte.erase(position, 1);
    if (!texte.empty() && EstCaractereSeparateur(texte.back())) {
      texte.pop_back();
      FixerTexteSaisie(texte);
      const int32_t fin = int32_t(TexteSaisie().size());
      FixerSelection(fin, 0);
      AKey = 0;
    }
    return;
  }
  // Other control characters (the clipboard's, undo, select all) are the
  // line edit's: what they bring in is normalised like typing.
  if (AKey < 32) return;
  // The minus acts as a switch wherever the caret is: "12" becomes "-12", and a second press gives
  // "12" again.
  if (AKey == u'-') {
    AKey = 0;
    if (!NegatifsAutorises()) {
      SignalerErreurs({TypeInputError::ieBadRange});
      return;
    }
    String texte = TexteSaisie();
    const int32_t debut = FenetreSaisie() ? DebutSelection() : 0;
    if (texte.find(u'-') == String::npos)
      texte.insert(texte.begin(), u'-');
    else if (texte[0] == u'-')
      texte.erase(0, 1);
    FixerTexteSaisie(texte);
    FixerSelection(std::min<int32_t>(debut + 1, int32_t(TexteSaisie().size())), 0);
    return;
  }
  if (EstCaractereSeparateur(AKey)) {
    if (FValueType == TypeValueType::vtInteger) {
      SignalerErreurs({TypeInputError::ieBadChar});
      AKey = 0;
      return;
    }
    const String texte = TexteSaisie();
    const char16_t separateur = GetSeparateur();
    size_t dernier = String::npos;
    // If the text already has its separator, the key just moves the caret behind it. Otherwise the
    // typed character is exchanged for the field's own, a point becoming a comma for instance.
    for (size_t i = 0; i < texte.size(); ++i)
      if (Minuscule(texte[i]) == Minuscule(separateur)) dernier = i;
    if (dernier != String::npos) {
      FixerSelection(int32_t(dernier) + 1, 0);
      AKey = 0;
    } else {
      AKey = separateur;
    }
    return;
  }
  SignalerErreurs({TypeInputError::ieBadChar});
  AKey = 0;
}

void TMoteurSaisieNumerique::TraiterTouche(uint16_t& AKey, bool AShift, bool ACtrl, bool AAlt, bool ALectureSeule) {
  const int32_t longueur = int32_t(TexteSaisie().size());
  // Home and End select the first or last character instead of standing beside it, so the next
  // digit replaces it: End in "07:30" selects the final 0.
  if (HeuresOuTemps() && !AShift && !ACtrl && !AAlt && (AKey == cVkEnd || AKey == cVkHome)) {
    if (AKey == cVkEnd)
      FixerSelection(std::max(0, longueur - 1), longueur > 0 ? 1 : 0);
    else
      FixerSelection(0, longueur > 0 ? 1 : 0);
    AKey = 0;
    return;
  }
  if ((AKey == cVkLeft || AKey == cVkRight) && !AShift && !ALectureSeule) {
    // The block caret: one character after the caret stays selected, so
    // that typing replaces it.
    const int32_t debut = DebutSelection(), selection = LongueurSelection();
    int32_t curseur;
    // A longer selection collapses to the edge the arrow points to; a single character counts as
    // the caret itself, which moves by one.
    if (selection > 1)
      curseur = AKey == cVkLeft ? debut : debut + selection;
    else
      curseur = AKey == cVkLeft ? std::max(0, debut - 1) : std::min(longueur, debut + 1);
    FixerSelection(curseur, curseur < longueur ? 1 : 0);
    AKey = 0;
    return;
  }
  if (!SupportUpDownKeys || (AKey != cVkPrior && AKey != cVkNext && AKey != cVkUp && AKey != cVkDown)) return;
  const uint16_t touche = AKey;
  // The key is taken even when no step follows, as in a read-only or empty field, so the line edit
  // does not move its caret.
  AKey = 0;
  double v = 0;
  if (ALectureSeule || !TryLireValeur(TexteSaisie(), v)) return;
  const double pas = GetPas();
  switch (touche) {
    case cVkPrior: MonterValeur(v, 10 * pas); break;
    case cVkNext: DescendreValeur(v, 10 * pas); break;
    case cVkUp: MonterValeur(v, pas); break;
    // Going down needs no carry of its own: 8:00 less one minute gives 7.99, which AppliquerValeur
    // holds at 7.59.
    default: DescendreValeur(v, pas); break;
  }
}

// The sign of the delta gives the direction and its size is ignored, so each call is one step.
// False leaves the wheel to the host.
bool TMoteurSaisieNumerique::TraiterMolette(int32_t ADelta) {
  double v = 0;
  if (!SupportUpDownWheel || !TryLireValeur(TexteSaisie(), v)) return false;
  if (ADelta < 1)
    DescendreValeur(v, GetPas());
  else
    MonterValeur(v, GetPas());
  return true;
}

// An empty integer or decimal field stays empty. Otherwise the text is read once more and limited,
// so "5" under 10 to 50 becomes 10; unreadable text falls back to the minimum.
void TMoteurSaisieNumerique::Sortie() {
  if (std::isnan(FValeur)) {
    if (HeuresOuTemps()) AppliquerValeur(cNaN);
  } else {
    double v = 0;
    AppliquerValeur(TryLireValeur(TexteSaisie(), v) ? v : FMinValue);
  }
  MontrerMessageSaisie(String());
}

double TMoteurSaisieNumerique::GetPas() const {
  const size_t p = PositionSeparateur(TexteSaisie(), GetSeparateur());
  // With the caret after the separator, the step applies to the last decimal: two decimals and an
  // increment of 1 give 0.01, which is one minute in an hours field.
  if (p != String::npos && FenetreSaisie() && DebutSelection() >= int32_t(p) + 1) {
    return std::pow(10.0, -int(FDecimal)) * Increment;
  }
  return Increment;
}

void TMoteurSaisieNumerique::MonterValeur(double AValeur, double APas) {
  // Carries into the integer part: 7.59 plus 0.01 goes to 8, not 7.60. A page step from 7.55 also
  // stops at 8 and drops the surplus.
  if (APas < 1 && FValueType != TypeValueType::vtInteger) {
    const double limite = HeuresOuTemps() ? 0.59 : 0.99;
    if (APas + Fraction(FValeur) > limite) {
      AppliquerPas(Tronquer(AValeur) + 1);
      return;
    }
  }
  AppliquerPas(AValeur + APas);
}

void TMoteurSaisieNumerique::AppliquerPas(double AValeur) {
  double v = AValeur;
  const double bas = AvecLimites() ? FMinValue : -cValeurExtreme;
  const double haut = AvecLimites() ? FMaxValue : cValeurExtreme;
  if (v > haut) v = haut;
  if (v < bas) v = bas;
  // Compared before the new value is applied, while Value() still gives the old one. At a limit
  // the two are equal and neither notification runs.
  if (v > Value())
    ValeurMontee();
  else if (v < Value())
    ValeurDescendue();
  // Writing the text may move the caret, so it is saved and put back, cut to the new length when
  // "10" becomes "9".
  const int32_t curseur = FenetreSaisie() ? DebutSelection() : 0;
  AppliquerValeur(v);
  if (FenetreSaisie()) FixerSelection(std::min<int32_t>(curseur, int32_t(TexteSaisie().size())), 0);
}

} // namespace Quorlin
