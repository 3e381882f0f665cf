/*
 * Holds the description of a grid cell and turns it into text, a hint or a number. A Create method
 * resets the cell, sets its kind in FDrawCell and fills the fields that this kind uses; ToString,
 * ToHint and GetStatDouble then choose what to read by that kind. CreateDepuisTexte goes the other
 * way and deduces the kind from a typed text. ToString keeps its result in the cell, so fields are
 * to be set before the first call, and a reset is what empties the kept texts. The helpers at the
 * top format numbers and amounts with the locale's separators and read typed numbers, dates and
 * times without raising.
 */
#include "ui/listvalues/TypesListeQuorlin.h"

#include <cstddef>
#include <cstring>
#include <type_traits>

#include "common/foundation/Times.h"
#include "foundation/Chaine.h"
#include "platform/ihm/Bitmap.h"
#include "platform/regional/FormatsLocaux.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDrawChoix.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLUtils.h"

#include <charconv>
#include <cmath>
#include <string>

namespace Quorlin {

namespace {

// ---------------------------------------------------------------------------
// Numbers as the run time's FloatToStrF writes them, in the locale's
// decimal separator: fixed with a number of decimals, but never more than
// a number of significant digits; past that many digits before the point,
// the general scientific form.

// The significant digits of |v| rounded to ANombre of them, and the number
// of digits before the point (value = 0.Chiffres x 10^Exposant).
struct TChiffresCellule {
  std::string Chiffres;
  int32_t Exposant = 0;
};

// With 1234.5 and five digits the buffer holds "1.2345e+03": the digits are "12345" and the
// exponent 3 + 1 = 4, as 0.12345 x 10^4. The sign is dropped, so callers put it back themselves.
TChiffresCellule ChiffresCellule(double AValeur, int32_t ANombre) {
  char tampon[64];
  // In scientific form the precision counts the digits after the point, hence one less than asked.
  // ANombre must be at least 1.
  const auto fin =
      std::to_chars(tampon, tampon + sizeof tampon, std::fabs(AValeur), std::chars_format::scientific, ANombre - 1).ptr;
  TChiffresCellule c;
  const char* p = tampon;
  for (; p < fin && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') c.Chiffres += *p;
  if (p < fin) {
    ++p;
    // std::from_chars does not accept a leading plus sign, so it is stepped over.
    if (p < fin && *p == '+') ++p;
    std::from_chars(p, fin, c.Exposant);
    ++c.Exposant;
  }
  return c;
}

String NonFiniCellule(double AValeur) {
  // Tested first because every comparison with a NaN is false and it would come out as "-INF".
  if (std::isnan(AValeur)) return u"NAN";
  return AValeur > 0 ? u"INF" : u"-INF";
}

// -12345678901.5 with ten digits gives "1234567890"; the trailing zero goes, and with a comma as
// separator the text is "-1,23456789E10".
String ScientifiqueCellule(double AValeur, int32_t APrecision, char16_t ASeparateur) {
  TChiffresCellule c = ChiffresCellule(AValeur, APrecision);
  while (c.Chiffres.size() > 1 && c.Chiffres.back() == '0') c.Chiffres.pop_back();
  String texte = AValeur < 0 ? u"-" : u"";
  texte += char16_t(c.Chiffres[0]);
  if (c.Chiffres.size() > 1) {
    texte += ASeparateur;
    for (size_t i = 1; i < c.Chiffres.size(); ++i) texte += char16_t(c.Chiffres[i]);
  }
  // Exposant places the point before the first digit, while the text shows one digit ahead of it,
  // hence the minus one.
  return texte + u"E" + IntToStr(c.Exposant - 1);
}

// Thousands separators every three digits from the right (0: none).
String GrouperChiffres(const String& AChiffres, char16_t ASeparateur) {
  if (!ASeparateur) return AChiffres;
  String texte;
  texte.reserve(AChiffres.size() + AChiffres.size() / 3);
  for (size_t i = 0; i < AChiffres.size(); ++i) {
    // Counts from the right: in "1234567" a separator goes before the digits at 1 and 4, giving "1
    // 234 567". The test on i keeps one from leading a text such as "123456".
    if (i > 0 && (AChiffres.size() - i) % 3 == 0) texte += ASeparateur;
    texte += AChiffres[i];
  }
  return texte;
}

String ReelCellule(double AValeur, int32_t APrecision, int32_t ADecimales, char16_t ASeparateurMilliers) {
  if (!std::isfinite(AValeur)) return NonFiniCellule(AValeur);
  // The count sizes the string of decimals just below, so a negative value must not get through.
  ADecimales = std::clamp(ADecimales, 0, 18);
  const char16_t separateur = FormatsLocaux().SeparateurDecimal;
  // These starting values are already the answer for zero: "0" and as many zero decimals as asked.
  String entiers = u"0", decimales(size_t(ADecimales), u'0');
  bool negatif = false;
  if (AValeur != 0) {
    TChiffresCellule c = ChiffresCellule(AValeur, APrecision);
    if (c.Exposant > APrecision) return ScientifiqueCellule(AValeur, APrecision, separateur);
    // Digits before the point plus decimals, capped by the precision. 1234.567 with two decimals
    // has exponent 4, so six digits are kept: "123457", shown as 1234 and 57. 0.004 has exponent
    // -2, so none is left and the other branch decides.
    const int32_t nombre = std::min(APrecision, c.Exposant + ADecimales);
    if (nombre <= 0) {
      // Below one unit of the last decimal: zero or that unit.
      String fixe = FloatToStrFixe(AValeur, ADecimales);
      negatif = !fixe.empty() && fixe[0] == u'-';
      // The sign is taken off here and put back at the end, so that it stands before the grouped
      // digits and is not counted as one of them.
      if (negatif) fixe.erase(0, 1);
      const size_t point = fixe.find(u'.');
      entiers = fixe.substr(0, point);
      if (point != String::npos) decimales = fixe.substr(point + 1);
    } else {
      // Rounds again from the original value, not from the digits already rounded, which avoids
      // rounding twice. 9.996 with two decimals becomes "100" with exponent 2, hence 10 and 00.
      c = ChiffresCellule(AValeur, nombre);
      // A carry may have added a digit before the point.
      if (c.Exposant > APrecision) return ScientifiqueCellule(AValeur, APrecision, separateur);
      // Positions outside the kept digits read as zero. For 0.05 with two decimals the exponent is
      // -1: position -1 gives 0 and position 0 gives 5.
      auto chiffre = [&c](int32_t APosition) {
        return APosition >= 0 && size_t(APosition) < c.Chiffres.size() ? char16_t(c.Chiffres[size_t(APosition)]) : u'0';
      };
      if (c.Exposant > 0) {
        entiers.clear();
        for (int32_t i = 0; i < c.Exposant; ++i) entiers += chiffre(i);
      }
      for (int32_t i = 0; i < ADecimales; ++i) decimales[size_t(i)] = chiffre(c.Exposant + i);
      // The minus is kept only when a shown digit is non-zero, so this branch cannot write a
      // negative zero.
      negatif = AValeur < 0 && (entiers.find_first_not_of(u'0') != String::npos ||
                                decimales.find_first_not_of(u'0') != String::npos);
    }
  }
  String texte = negatif ? u"-" : u"";
  texte += GrouperChiffres(entiers, ASeparateurMilliers);
  if (ADecimales > 0) texte += separateur + decimales;
  return texte;
}

// An amount in the locale's pattern of amounts, ASymbole for its symbol.
String MonetaireCellule(Currency AMontant, int32_t ADecimales, const String& ASymbole, bool AAvecMilliers) {
  ADecimales = std::clamp(ADecimales, 0, 18);
  const bool negatif = AMontant.Valeur < 0;
  // Negating in unsigned arithmetic also works for the smallest 64-bit value, whose opposite does
  // not fit in a signed one.
  uint64_t valeur = negatif ? 0 - uint64_t(AMontant.Valeur) : uint64_t(AMontant.Valeur);
  // To the nearest unit of the last decimal, halves away from zero.
  if (ADecimales < 4) {
    // Valeur counts ten-thousandths. With two decimals the step is 100: 123456, that is 12.3456,
    // gives 1234 with 56 left over, which rounds up to 1235, shown as 12 and 35.
    uint64_t pas = 1;
    for (int32_t i = ADecimales; i < 4; ++i) pas *= 10;
    valeur = valeur / pas + (valeur % pas >= pas / 2 ? 1 : 0);
  }
  String chiffres = UIntToStr(valeur);
  if (ADecimales > 4) chiffres += String(size_t(ADecimales - 4), u'0');
  // The digits of the amount times 10^ADecimales.
  const size_t decimales = size_t(ADecimales);
  // Keeps at least one digit before the point. Five hundredths with two decimals is "5", padded to
  // "005", then split into "0" and "05".
  if (chiffres.size() <= decimales) chiffres.insert(0, decimales + 1 - chiffres.size(), u'0');
  const String entiers = chiffres.substr(0, chiffres.size() - decimales);
  String nombre = GrouperChiffres(entiers, AAvecMilliers ? u' ' : 0);
  if (ADecimales > 0) nombre += FormatsLocaux().SeparateurDecimal + chiffres.substr(entiers.size());

  // The pattern: a prefix, the number's run of "#0,.", a suffix; a negative
  // part after ";" when the locale has one, else "-" before the positive.
  const String& motif = FormatsLocaux().FormatMonetaire;
  auto partie = [&](StringView APartie, String& APrefixe, String& ASuffixe) {
    const size_t debut = APartie.find_first_of(u"#0,.");
    const size_t fin = debut == StringView::npos ? StringView::npos : APartie.find_last_of(u"#0,.");
    auto lire = [&](StringView ATexte) {
      String r;
      bool symbole = false;
      for (char16_t c : ATexte) {
        // A run of currency signs stands for one symbol: the first writes ASymbole and those right
        // after it are skipped.
        if (c == u'\u00A4') {
          if (!symbole) r += ASymbole;
          symbole = true;
          continue;
        }
        symbole = false;
        // The quotes go but the text between them stays.
        if (c == u'\'') continue;
        r += c == u'\u00A0' || c == u'\u202F' ? u' ' : c;
      }
      return r;
    };
    // A part without any digit placeholder is taken whole as the prefix, and its suffix is empty.
    APrefixe = lire(APartie.substr(0, debut == StringView::npos ? APartie.size() : debut));
    ASuffixe = fin == StringView::npos ? String() : lire(APartie.substr(fin + 1));
  };
  const size_t pointVirgule = motif.find(u';');
  String prefixe, suffixe;
  if (negatif && pointVirgule != String::npos) {
    partie(StringView(motif).substr(pointVirgule + 1), prefixe, suffixe);
  } else {
    // Without a semicolon the position is npos and the whole pattern is taken. With "#,##0.00 ¤",
    // a comma as decimal separator and thousands asked for, -1234.5 in "€" gives "-1 234,50 €".
    partie(StringView(motif).substr(0, pointVirgule), prefixe, suffixe);
    if (negatif) prefixe.insert(0, 1, u'-');
  }
  return prefixe + nombre + suffixe;
}

// ---------------------------------------------------------------------------
// Readers of typed texts, as the run time's conversions read them; none
// raises.

// Up to four digits after blanks.
bool LireNombreCellule(StringView ATexte, size_t& APosition, int32_t& AValeur, int32_t& AChiffres) {
  while (APosition < ATexte.size() && ATexte[APosition] == u' ') ++APosition;
  AValeur = 0;
  AChiffres = 0;
  // A fifth digit is left unread, so the caller then fails on what it expects next. The cap also
  // keeps the value far from overflow.
  while (APosition < ATexte.size() && AChiffres < 4 && EstChiffre(ATexte[APosition])) {
    AValeur = AValeur * 10 + (ATexte[APosition++] - u'0');
    ++AChiffres;
  }
  // The count of digits matters apart from the value: the date reader uses it to tell a short year
  // from a full one.
  return AChiffres > 0;
}

bool LireCaractereCellule(StringView ATexte, size_t& APosition, char16_t ACaractere) {
  while (APosition < ATexte.size() && ATexte[APosition] == u' ') ++APosition;
  // On failure the blanks already skipped stay skipped, but the character itself is not consumed,
  // so another reader can try it.
  if (APosition >= ATexte.size() || ATexte[APosition] != ACaractere) return false;
  ++APosition;
  return true;
}

bool DateCellule(int32_t AAnnee, int32_t AMois, int32_t AJour, TDateTime& ADate) {
  if (AAnnee < 1 || AAnnee > 9999 || AMois < 1 || AMois > 12 || AJour < 1 || AJour > 31) return false;
  const TDateTime date = ComposerDate(AAnnee, AMois, AJour);
  // 31 February passes the range tests above. Splitting the composed date again and comparing the
  // three numbers turns away such a day. ADate is written only on success.
  const TypeDateDecomposee parts = DecomposerDate(date);
  if (parts.Annee != AAnnee || parts.Mois != AMois || parts.Jour != AJour) return false;
  ADate = date;
  return true;
}

int32_t AnneeCouranteCellule() { return DecomposerDate(UtcMsVersDateTime(MaintenantUtcMs(), false)).Annee; }

// Two or three numbers between the locale's date separators, in its order;
// with two, the current year; a year of one or two digits within fifty
// years back of the current one.
bool LireDateCellule(StringView ATexte, TDateTime& ADate) {
  const TypeFormatsLocaux& formats = FormatsLocaux();
  String format, masque, vide;
  GetFormatsSaisieDate(formats, format, masque, vide);
  // Only the relative positions of the day, month and year letters in the input format are used,
  // to decide which number is which.
  const size_t j = format.find(u'd'), m = format.find(u'm'), a = format.find(u'y');
  size_t position = 0;
  int32_t n1 = 0, n2 = 0, n3 = 0, c1 = 0, c2 = 0, c3 = 0;
  if (!LireNombreCellule(ATexte, position, n1, c1) || !LireCaractereCellule(ATexte, position, formats.SeparateurDate) ||
      !LireNombreCellule(ATexte, position, n2, c2))
    return false;
  int32_t annee = 0, mois = 0, jour = 0;
  // Without a second separator the text holds two numbers, and the other branch takes the current
  // year.
  if (LireCaractereCellule(ATexte, position, formats.SeparateurDate)) {
    if (!LireNombreCellule(ATexte, position, n3, c3)) return false;
    int32_t chiffresAnnee = c3;
    if (a < m && a < j) {
      // With the year first, it is the first number's digit count that decides whether the year is
      // short.
      annee = n1, mois = n2, jour = n3, chiffresAnnee = c1;
    } else if (j < m) {
      jour = n1, mois = n2, annee = n3;
    } else {
      mois = n1, jour = n2, annee = n3;
    }
    if (chiffresAnnee <= 2) {
      // If the current year is 2030 the base is 1980. A typed 85 becomes 1985 and stays; 30
      // becomes 1930, below the base, so 2030; 79 becomes 2079. Short years therefore fall in the
      // hundred years that start at the base.
      const int32_t base = AnneeCouranteCellule() - 50;
      annee += base / 100 * 100;
      if (annee < base) annee += 100;
    }
  } else {
    annee = AnneeCouranteCellule();
    if (j < m)
      jour = n1, mois = n2;
    else
      mois = n1, jour = n2;
  }
  while (position < ATexte.size() && ATexte[position] == u' ') ++position;
  // Trailing blanks are accepted, but anything else left over makes the whole text not a date.
  return position == ATexte.size() && DateCellule(annee, mois, jour, ADate);
}

// Hours, then minutes and seconds after the locale's time separator, an
// AM or PM mark before or after.
bool LireHeureCellule(StringView ATexte, TDateTime& AHeure) {
  const char16_t separateur = FormatsLocaux().SeparateurHeure;
  size_t position = 0;
  // The hours a mark adds (0 or 12), -1 without one.
  auto marque = [&]() {
    while (position < ATexte.size() && ATexte[position] == u' ') ++position;
    const StringView suite = ATexte.substr(position, 2);
    // Near the end of the text there is no room for a mark, and this is not an error: -1 only says
    // that none was found.
    if (suite.size() < 2) return -1;
    const int32_t ajout = SameText(suite, u"AM") ? 0 : SameText(suite, u"PM") ? 12 : -1;
    if (ajout >= 0) position += 2;
    return ajout;
  };
  int32_t base = marque();
  int32_t heure = 0, minute = 0, seconde = 0, chiffres = 0;
  if (!LireNombreCellule(ATexte, position, heure, chiffres)) return false;
  if (LireCaractereCellule(ATexte, position, separateur)) {
    if (!LireNombreCellule(ATexte, position, minute, chiffres)) return false;
    if (LireCaractereCellule(ATexte, position, separateur) && !LireNombreCellule(ATexte, position, seconde, chiffres))
      return false;
  }
  // A mark after the time is looked for only if none stood before it; a second mark is left over
  // and fails the end test.
  if (base < 0) base = marque();
  if (base >= 0) {
    // With a mark the hours run from 1 to 12, so "0 AM" and "13 PM" are refused.
    if (heure == 0 || heure > 12) return false;
    // The remainder handles noon and midnight: 12 AM gives 0, 12 PM gives 12 and 3 PM gives 15.
    heure = heure % 12 + base;
  }
  while (position < ATexte.size() && ATexte[position] == u' ') ++position;
  if (position != ATexte.size() || heure > 23 || minute > 59 || seconde > 59) return false;
  // A time is a fraction of a day: 18:00 is 64800 / 86400 = 0.75.
  AHeure = (heure * 3600 + minute * 60 + seconde) / 86400.0;
  return true;
}

// "3/4", "3/4 kg": digits on both sides of the first slash, a non-zero
// divisor; the character after the divisor is dropped and what follows is
// the unit.  A second slash makes it a date ("12/03/2024"), not the
// fraction 4 with "2024" for its unit.
bool LireFractionCellule(StringView ATexte, double& AValeur, String& AReste) {
  const size_t barre = ATexte.find(u'/');
  if (barre == StringView::npos || barre == 0 || barre + 1 >= ATexte.size() || !EstChiffre(ATexte[barre - 1]) ||
      !EstChiffre(ATexte[barre + 1]))
    return false;
  int32_t numerateur = 0, denominateur = 0;
  size_t fin = barre + 1;
  while (fin < ATexte.size() && EstChiffre(ATexte[fin])) ++fin;
  if (fin < ATexte.size() && ATexte[fin] == u'/') return false;
  // All the text before the slash must be one integer, so "1 3/4" is not read as a fraction.
  if (!TryStrToInt(ATexte.substr(0, barre), numerateur) ||
      !TryStrToInt(ATexte.substr(barre + 1, fin - barre - 1), denominateur) || denominateur == 0)
    return false;
  AValeur = double(numerateur) / denominateur;
  // In "3/4 kg" the divisor ends at position 3; the blank there is dropped and "kg" remains.
  AReste = fin + 1 < ATexte.size() ? String(ATexte.substr(fin + 1)) : String();
  return true;
}

// ---------------------------------------------------------------------------
// Texts of a cell

String TexteElementCellule(const TElementInfo& AElement, TypeInfoCellExport AType) {
  // The kind decides which fields are read. Statistics get the glyph's characters or the picture's
  // resource name where the other texts get the hint. A shape gives its text in brackets, or its
  // hint when the text is empty or for statistics.
  switch (AElement.FKind) {
  case TElementInfoKind::pkQuor:
  case TElementInfoKind::pkShapeEF:
    return AType == TypeInfoCellExport::iceStat ? AElement.FInfoChar.CharsString() : AElement.FInfoChar.HintQuorFont;
  case TElementInfoKind::pkShapeTxt:
    if (AType == TypeInfoCellExport::iceStat || AElement.FInfoShape.FText.empty()) return AElement.FInfoShape.FHint;
    return u"[" + AElement.FInfoShape.FText + u"]";
  case TElementInfoKind::pkPng:
    return AType == TypeInfoCellExport::iceStat ? AElement.FText : AElement.FHintPng;
  case TElementInfoKind::pkDrawCtrl:
    return TexteDrawControl(AElement.FDrawCtrl);
  case TElementInfoKind::pkEmpty:
    break;
  }
  return String();
}

// The zero rule: True when the value ends the main parts (nothing, or "-").
bool ZeroCellule(bool AEstZero, TypeAffichageZero AAffZero, std::vector<String>& AParties) {
  // With azDefaut a zero is written like any other number. Otherwise the caller must stop there:
  // "-" has been added for azTiret, and nothing for the remaining choice.
  if (!AEstZero || AAffZero == TypeAffichageZero::azDefaut) return false;
  if (AAffZero == TypeAffichageZero::azTiret) AParties.push_back(u"-");
  return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Elements

TElementInfo TElementInfo::CreatePng(const String& AResName, const String& AHintPng, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = TElementInfoKind::pkPng;
  e.FText = AResName;
  e.FHintPng = AHintPng;
  e.FVAlign = AVAlign;
  return e;
}

TElementInfo TElementInfo::CreateQuorFont(const TypeInfoChar& AInfoChar, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = TElementInfoKind::pkQuor;
  e.FInfoChar = AInfoChar;
  e.FVAlign = AVAlign;
  return e;
}

TElementInfo TElementInfo::CreateShapeText(const TShapeInfos& AInfoShape, TVerticalAlignment AVAlign) {
  TElementInfo e;
  e.FKind = TElementInfoKind::pkShapeTxt;
  e.FInfoShape = AInfoShape;
  e.FVAlign = AVAlign;
  return e;
}

void TElementInfo::SetInfoChar(const TypeInfoChar& AInfoChar) {
  // Other kinds do not use the glyph, so the call is silently ignored for them.
  if (FKind == TElementInfoKind::pkQuor || FKind == TElementInfoKind::pkShapeEF) FInfoChar = AInfoChar;
}

String TexteDrawControl(const TDrawControl* ADrawControl) {
  // dynamic_cast on a null pointer gives null, so a cell without a control goes through all the
  // tests and ends with the empty text. In a group each checked button adds its caption in
  // brackets, for instance "[A][C]".
  if (auto* groupe = dynamic_cast<const TDrawGroupButtons*>(ADrawControl)) {
    String texte;
    for (const TDrawGroupButtons::TGroupButton& b : groupe->Boutons)
      if (b.FChecked) texte += Format(u"[%s]", {b.FCaption});
    return texte;
  }
  // An empty square for a checked box, a full one for an unchecked box.
  if (auto* caseACocher = dynamic_cast<const TDrawCheckbox*>(ADrawControl))
    return caseACocher->Checked ? u"\u25A1" : u"\u25A0";
  if (auto* radio = dynamic_cast<const TDrawRadioButton*>(ADrawControl)) return radio->Checked ? u"\u25CF" : u"\u25CB";
  if (auto* liste = dynamic_cast<const TDrawCombobox*>(ADrawControl)) return liste->GetTexteSelection();
  if (auto* interrupteur = dynamic_cast<const TDrawToggleSwitch*>(ADrawControl))
    return interrupteur->Checked ? interrupteur->TexteDroite : interrupteur->TexteGauche;
  return String();
}

// ---------------------------------------------------------------------------
// Cell descriptions

namespace {
const TypeInfosCell& InfosCellVierge() {
  // Built once on first use and never changed afterwards; the resets copy from it, so the members'
  // initial values in the class remain the single definition of a blank cell.
  static const TypeInfosCell v;
  return v;
}
} // namespace

// A field added to the description or to its element is reset here too:
// the sizes below change with it.
static_assert(sizeof(TypeInfosCell) == 976, "a field was added to TypeInfosCell: reset it in Initialize");
static_assert(sizeof(TElementInfo) == 336 && sizeof(TypeInfoChar) == 168 && sizeof(TypeInfoSuperposition) == 48 &&
                  sizeof(TShapeInfos) == 88,
              "a field was added to a cell's element: reset it in ViderElement");

namespace {

// An element back to its blank state, its texts emptied in place.
void ViderElement(TElementInfo& AElement) {
  // Clearing strings in place normally keeps their buffers, so a description reused from cell to
  // cell need not allocate them again. The other fields are taken one by one from a blank element.
  static const TElementInfo v;
  TypeInfoChar& c = AElement.FInfoChar;
  c.FCodeChar = v.FInfoChar.FCodeChar;
  c.FQuorString.clear();
  c.FRatio = v.FInfoChar.FRatio;
  TypeInfoSuperposition& s = c.InfoSuperposition;
  s.Superposition = v.FInfoChar.InfoSuperposition.Superposition;
  s.SuperposVAlign = v.FInfoChar.InfoSuperposition.SuperposVAlign;
  s.SuperposText.clear();
  s.SuperposClr = v.FInfoChar.InfoSuperposition.SuperposClr;
  s.SuperposHorsCadre = v.FInfoChar.InfoSuperposition.SuperposHorsCadre;
  c.FontColor = v.FInfoChar.FontColor;
  c.BkgColor = v.FInfoChar.BkgColor;
  c.DetourageColor = v.FInfoChar.DetourageColor;
  c.PictoState = v.FInfoChar.PictoState;
  c.DetourageForce = v.FInfoChar.DetourageForce;
  c.AvecRondBlancDessous = v.FInfoChar.AvecRondBlancDessous;
  c.FullFrameSuperpositionInfo.clear();
  c.HintQuorFont.clear();
  TShapeInfos& f = AElement.FInfoShape;
  f.FShape = v.FInfoShape.FShape;
  f.FPerimetre = v.FInfoShape.FPerimetre;
  f.FText.clear();
  f.FHint.clear();
  f.Colors = v.FInfoShape.Colors;
  AElement.FText.clear();
  AElement.FHintPng.clear();
  AElement.FKind = v.FKind;
  AElement.FVAlign = v.FVAlign;
  AElement.FDrawCtrl = v.FDrawCtrl;
}

} // namespace

// The runs of plain fields the reset copies from the blank description in
// one go.  A member added, moved or resized inside one changes its length
// and stops the build here; every member of a run can be copied byte by
// byte.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(TypeInfosCell, FCoefficient) + sizeof(TypeCoefficient) - offsetof(TypeInfosCell, FValue) == 96);
// Each length runs from the start of the first member to the end of the last, the same computation
// CopierPlage makes. When one changes, check that every member now inside the run may be copied as
// bytes before correcting the number.
static_assert(offsetof(TypeInfosCell, FCustomBkgColor) + sizeof(TColor) - offsetof(TypeInfosCell, FCocheFille) == 48);
static_assert(offsetof(TypeInfosCell, ColSpan) + sizeof(int32_t) - offsetof(TypeInfosCell, FXXX) == 20);
static_assert(offsetof(TypeInfosCell, CustomIdEditionSplitted) + sizeof(int32_t) - offsetof(TypeInfosCell, BrushHatch) ==
              12);
#pragma GCC diagnostic pop
// A member with its own copy operation, such as a string or a counted reference, must stay out of
// these runs: a byte copy would bypass that operation.
static_assert(std::is_trivially_copyable_v<Currency> && std::is_trivially_copyable_v<TypeDateTimeFormat> &&
              std::is_trivially_copyable_v<TypeNote> && std::is_trivially_copyable_v<TypeCoefficient> &&
              std::is_trivially_copyable_v<TRect> && std::is_trivially_copyable_v<TPoint> &&
              std::is_trivially_copyable_v<TFontStyles> && std::is_trivially_copyable_v<TypeFontName> &&
              std::is_trivially_copyable_v<TypeCellBorders>);

// The plain fields from APremier to ADernier, both included, copied from
// the blank description.
template <typename TA, typename TB>
inline void CopierPlage(TA& APremier, TB& ADernier, const TA& ADepuis) {
  const char* debut = reinterpret_cast<const char*>(&APremier);
  // APremier must be declared before ADernier in the same object. ADepuis must be the same first
  // member of a complete blank cell, because the copy reads past it up to the end of the run.
  const size_t taille = size_t(reinterpret_cast<const char*>(&ADernier) + sizeof(TB) - debut);
  std::memcpy(static_cast<void*>(&APremier), &ADepuis, taille);
}

void TypeInfosCell::Initialize() {
  const TypeInfosCell& v = InfosCellVierge();
  FDrawCell = v.FDrawCell;
  FHtmlDoc = nullptr;
  FTotalStyle = v.FTotalStyle;
  FLookCell = v.FLookCell;
  // Emptying the two kept texts is what makes the next ToString build its result afresh.
  FToString.clear();
  FStringForParseur.clear();
  FTexte.clear();
  FSuffix.clear();
  FPrefix.clear();
  FHint.clear();
  FNomRes.clear();
  CopierPlage(FValue, FCoefficient, v.FValue);
  // A reference cannot be part of a byte-copied run, so it is released on its own, and only when
  // one is held.
  if (FIOutilDuree) FIOutilDuree = nullptr;
  FAvecFormatDuree = v.FAvecFormatDuree;
  FFormatDuree = v.FFormatDuree;
  FLeftElementInfos.clear();
  FRightElementInfos.clear();
  FCenterElementInfos.clear();
  CopierPlage(FCocheFille, FCustomBkgColor, v.FCocheFille);
  if (FLinkProc) FLinkProc = nullptr;
  FSinglePicHAlign = v.FSinglePicHAlign;
  ViderElement(FSingleElementInfo);
  FSplittedCells.clear();
  FInfosSplit.clear();
  CopierPlage(FXXX, ColSpan, v.FXXX);
  CustomExportCSV.clear();
  CopierPlage(BrushHatch, CustomIdEditionSplitted, v.BrushHatch);
}

void TypeInfosCell::RemettreAZero() {
  // The borders outlive this reset, so a caller may choose them before calling a Create method.
  // Initialize alone puts them back to the blank value.
  const TypeCellBorders bordures = Borders;
  Initialize();
  Borders = bordures;
}

void TypeInfosCell::DefaultInfoCell(const TRect& ARect, TPoint APos) {
  RemettreAZero();
  // Stored after the reset, which puts the cell's fields back to blank.
  FCellRect = ARect;
  FCellPos = APos;
}

// A partial reset: the value, the texts, the hint and the texts kept by ToString all stay. Use
// Initialize or RemettreAZero to describe another content.
void TypeInfosCell::Invalider() {
  FDrawCell = TypeDrawCell::dwDefault;
  CustomIdEditionSplitted = -1;
  Borders = cToutesBordures;
  FTxtHAlign = taLeftJustify;
  FVAlign = taVerticalCenter;
  FFontColor = 0;
  FLeftElementInfos.clear();
  FRightElementInfos.clear();
  FCenterElementInfos.clear();
  FSplittedCells.clear();
  FInfosSplit.clear();
  FLookCell = TypeLookCell::lcStd;
  NonEditable = false;
}

void TypeInfosCell::AddElementsToCell(const std::vector<TElementInfo>& AElementInfos, TAlignment AHAlign) {
  // An alignment that is neither left nor right goes to the centre list.
  std::vector<TElementInfo>& cible = AHAlign == taLeftJustify    ? FLeftElementInfos
                                     : AHAlign == taRightJustify ? FRightElementInfos
                                                                 : FCenterElementInfos;
  // Elements are added after those already there, in their order. The argument must not be the
  // cell's own list, since inserting a vector's range into itself is undefined.
  cible.insert(cible.end(), AElementInfos.begin(), AElementInfos.end());
  // A cell that already has a kind keeps it, and the elements then stand around its content.
  if (FDrawCell == TypeDrawCell::dwDefault) FDrawCell = TypeDrawCell::dwCustom;
}

void TypeInfosCell::AppliquerLookTotal(TypeTotalStyle AStyle) {
  FTotalStyle = AStyle;
  FLookCell = TypeLookCell::lcTotal;
  FFontColor = 0;
  FFontStyle = {fsBold};
  FVAlign = taVerticalCenter;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::ConvertToStat() {
  // Comes first because it sets alignment, style and colour for all kinds; the cases below then
  // correct some of them. An amount has no case and so stays right-justified and bold.
  AppliquerLookTotal(TypeTotalStyle::tsDarkTotal);
  Alterne = false;
  NonEditable = false;
  ColSpan = 0;
  switch (FDrawCell) {
  case TypeDrawCell::dwNombre:
  case TypeDrawCell::dwValTexte:
    FTxtHAlign = taRightJustify;
    FFontColor = 0;
    break;
  case TypeDrawCell::dwDate:
  case TypeDrawCell::dwTime:
  case TypeDrawCell::dwDuree:
    FTxtHAlign = taLeftJustify;
    FFontColor = 0;
    break;
  case TypeDrawCell::dwMail:
  case TypeDrawCell::dwLink:
    FTxtHAlign = taLeftJustify;
    // Replaces the bold of the total look instead of adding to it.
    FFontStyle = {fsUnderline};
    FFontColor = 0x00D25214;
    break;
  default:
    break;
  }
}

String TypeInfosCell::ToString(TypeInfoCellExport AType) const {
  const bool parseur = AType == TypeInfoCellExport::iceParseur;
  // The parser's text has its own store. If a caller filled it beforehand, that text is returned
  // as it is.
  if (parseur && !FStringForParseur.empty()) return FStringForParseur;
  // The export's own text wins without touching the shared cache.
  if (AType == TypeInfoCellExport::iceCsv && !CustomExportCSV.empty()) return CustomExportCSV;
  // All types but iceParseur share this store: the first text built is what later calls receive,
  // whatever their type, until a reset. An empty result cannot be told from no result and is
  // worked out again at each call.
  if (!parseur && !FToString.empty()) return FToString;

  std::vector<String> parties;
  // The side elements and single pictures have a text only for statistics and CSV; in the other
  // types they leave no trace.
  const bool avecElements = AType == TypeInfoCellExport::iceStat || AType == TypeInfoCellExport::iceCsv;
  auto elements = [&](const std::vector<TElementInfo>& AElements) {
    if (avecElements)
      for (const TElementInfo& e : AElements) parties.push_back(TexteElementCellule(e, AType));
  };
  elements(FLeftElementInfos);
  // The mask replaces the main content only; the elements on the sides and in the centre are still
  // written.
  if (FXXX) {
    parties.push_back(u"xxx");
  } else {
    switch (FDrawCell) {
    case TypeDrawCell::dwTexte:
    case TypeDrawCell::dwMail:
    case TypeDrawCell::dwLink:
      parties.push_back(FTexte);
      break;
    case TypeDrawCell::dwNombre:
      // The break leaves the switch, with "-" or nothing added, so the number is not formatted.
      if (ZeroCellule(FValue == 0, FAffZero, parties)) break;
      // The first two forms keep at most ten significant digits: 1234.5 with two decimals and
      // thousands gives "1 234,50" where the comma is the separator. The last form goes through a
      // 64-bit integer, so values from 9.2e18 up and non-finite ones are caught before a
      // conversion that would be undefined. In the usual rounding mode halves go to the even
      // number, so 2.5 gives "2".
      if (FThousandSep)
        parties.push_back(ReelCellule(FValue, 10, FDigit, u' '));
      else if (FDigit > 0)
        parties.push_back(ReelCellule(FValue, 10, FDigit, 0));
      else if (!std::isfinite(FValue) || std::fabs(FValue) >= 9.2e18)
        parties.push_back(AvecSeparateurDecimal(FloatToStr(FValue)));
      else
        parties.push_back(IntToStr(int64_t(std::nearbyint(FValue))));
      break;
    case TypeDrawCell::dwCurrency:
      // For an amount FSuffix is the currency symbol, and the locale's pattern decides on which
      // side it goes.
      parties.push_back(MonetaireCellule(FCurrency, FDigit, FSuffix, FThousandSep));
      break;
    case TypeDrawCell::dwDate:
      // Written as a negation so that a NaN is refused along with zero and negative dates.
      if (!(FValue > 0)) break;
      // An end date above 0 turns the single date into a period.
      if (FStopValue > 0)
        parties.push_back(FormaterPeriode(FValue, FStopValue, OptionsDateTimeFormat(FDateFormat)));
      else
        parties.push_back(FormaterDate(FValue, OptionsDateTimeFormat(FDateFormat)));
      break;
    case TypeDrawCell::dwTime:
      parties.push_back(HeureEnTexte(FValue, 0));
      break;
    case TypeDrawCell::dwImage:
    case TypeDrawCell::dwShapeTxt:
    case TypeDrawCell::dwQuorFont:
      // A left-justified text comes before the picture's text, any other alignment puts it after.
      if (FTxtHAlign == taLeftJustify) parties.push_back(FTexte);
      if (avecElements) parties.push_back(TexteElementCellule(FSingleElementInfo, AType));
      if (FTxtHAlign != taLeftJustify) parties.push_back(FTexte);
      break;
    case TypeDrawCell::dwHtml:
      // Only the CSV export receives the HTML source; for the other types the main part stays
      // empty and ToHint has its own way.
      if (AType == TypeInfoCellExport::iceCsv) parties.push_back(FTexte);
      break;
    case TypeDrawCell::dwDuree:
      // A millisecond at most counts as zero.
      if (ZeroCellule(std::fabs(FValue) <= 1.0 / MsParJour, FAffZero, parties)) break;
      // The duration tool is optional: without one a general formatting in hours serves, and
      // FFormatDuree is not used.
      if (!FIOutilDuree)
        parties.push_back(FormaterDureeHeures(FValue, 0));
      else if (FAvecFormatDuree)
        parties.push_back(FIOutilDuree->DureeEnChaineAvecFormat(FValue, FFormatDuree));
      else
        parties.push_back(FIOutilDuree->DureeEnChaine(FValue));
      break;
    case TypeDrawCell::dwCoche:
      // Green ticks give "[X]" and grey ones "[/]", active or not; other states write nothing.
      if (FTypeCoche == TypeCocheSelec::csCocheVerteAvecCadre || FTypeCoche == TypeCocheSelec::csCocheVerteInactiveAvecCadre)
        parties.push_back(u"[X]");
      else if (FTypeCoche == TypeCocheSelec::csCocheGriseAvecCadre ||
               FTypeCoche == TypeCocheSelec::csCocheGriseInactiveAvecCadre)
        parties.push_back(u"[/]");
      break;
    case TypeDrawCell::dwValTexte:
      if (ZeroCellule(FValue == 0, FAffZero, parties)) break;
      // The text as typed wins over the value, so "3/4 kg" is shown again as it was entered, not
      // as 0.75.
      if (!FTexte.empty())
        parties.push_back(FTexte);
      else if (!FSuffix.empty())
        parties.push_back(AvecSeparateurDecimal(FloatToStrFixe(FValue, FDigit)) + u" " + FSuffix);
      else
        parties.push_back(AvecSeparateurDecimal(FloatToStrFixe(FValue, FDigit)));
      break;
    case TypeDrawCell::dwTel:
      if (!FPrefix.empty() && !FTexte.empty())
        parties.push_back(Format(u"(+ %s) %s", {FPrefix, FTexte}));
      else if (!FPrefix.empty())
        parties.push_back(Format(u"+ %s", {FPrefix}));
      else
        parties.push_back(FTexte);
      break;
    case TypeDrawCell::dwDrawCtrl:
      if (avecElements) parties.push_back(TexteDrawControl(FSingleElementInfo.FDrawCtrl));
      break;
    case TypeDrawCell::dwNote:
      parties.push_back(TUtilitaireNoteString::NoteToStr(FNote, FAvecZero, FNbDecimalesASaisir, FBaremeGeneral,
                                                         FAvecFelicitations, FAuFormatIDNB, FAfficherDecimale,
                                                         FAuFormatSIDI));
      break;
    case TypeDrawCell::dwNoteBareme:
      parties.push_back(TUtilitaireNoteString::NoteToStrBareme(FNote, FBareme, FNbDecimalesASaisir, FBaremeGeneral,
                                                               FAvecFelicitations));
      break;
    case TypeDrawCell::dwCoeff:
      parties.push_back(TUtilitaireNoteString::CoefficientToStr(FCoefficient, FAvecZero, FNbDecimalesASaisir));
      break;
    case TypeDrawCell::dwBareme:
      parties.push_back(TUtilitaireNoteString::BaremeToStr(FBareme, FAfficherDecimale, FNbDecimalesASaisir));
      break;
    case TypeDrawCell::dwBonus:
      parties.push_back(
          TUtilitaireNoteString::BonusToStr(FNote, FNbDecimalesASaisir, FBaremeGeneral, FAvecFelicitations));
      break;
    case TypeDrawCell::dwSplittedCell:
      // Each part builds its text with the same type and keeps it in its own store.
      for (const TypeInfosCell& partie : FSplittedCells) parties.push_back(partie.ToString(AType));
      break;
    case TypeDrawCell::dwDefault:
    case TypeDrawCell::dwPeriode:
    case TypeDrawCell::dwCustom:
      break;
    }
  }
  elements(FCenterElementInfos);
  elements(FRightElementInfos);

  String texte;
  for (const String& partie : parties) {
    // Parts are trimmed and empty ones skipped, so no double or leading blank appears: "", " 12 "
    // and "kg" give "12 kg".
    const String t = Trim(partie);
    if (t.empty()) continue;
    if (!texte.empty()) texte += u' ';
    texte += t;
  }
  if (parseur) return FStringForParseur = SupprimerAccents(AnsiLowerCase(texte));
  return FToString = texte;
}

String TypeInfosCell::ToHint() const {
  if (!FHint.empty()) return FHint;
  // Handled apart because ToString gives no main text for an HTML cell in the default type. The
  // document's own source is preferred to FTexte when there is one.
  if (FDrawCell == TypeDrawCell::dwHtml) return MarquerTexteHtml(FHtmlDoc ? FHtmlDoc->FHTMLString : FTexte, 0);
  return ToString(TypeInfoCellExport::iceDefault);
}

double TypeInfosCell::GetStatDouble() const {
  switch (FDrawCell) {
  case TypeDrawCell::dwCurrency:
    return FCurrency.VersReel();
  case TypeDrawCell::dwCoche:
  case TypeDrawCell::dwDrawCtrl:
    // A ticked box counts for 1, so a sum over the column gives the number of ticks.
    return EstCoche() ? 1 : 0;
  case TypeDrawCell::dwNote:
  case TypeDrawCell::dwBonus:
    return FNote;
  case TypeDrawCell::dwNoteBareme:
    // A special mark stays as it is.
    return EstReelFini(FNote) ? FNote * FBareme : FNote;
  case TypeDrawCell::dwCoeff:
    return FCoefficient;
  case TypeDrawCell::dwBareme:
    return FBareme;
  default:
    return FValue;
  }
}

// Tries the readings in a fixed order: number, fraction, date, time, then a number followed by
// something else. The first that succeeds decides the kind. Fractions come before dates, so "3/4"
// is three quarters and not a day and a month.
void TypeInfosCell::CreateDepuisTexte(const String& AText) {
  if (AText.empty()) {
    // The empty text takes the full reset, so here the borders are reset too, unlike in the other
    // paths.
    Initialize();
    return;
  }
  // The cell is made a plain text first, so each later return without a reading leaves a valid
  // text cell.
  CreateStd(AText, taLeftJustify, String());
  // Only a text that starts with a digit or a minus sign can be something else than text.
  if (!EstChiffre(AText[0]) && AText[0] != u'-') return;
  const TypeFormatsLocaux& formats = FormatsLocaux();

  double valeur = 0;
  if (LireReel(AText, formats.SeparateurDecimal, valeur)) {
    double entier = 0;
    if (std::modf(valeur, &entier) == 0) {
      CreateNombre(valeur, 0, TypeAffichageZero::azDefaut, false);
    } else {
      const size_t separateur = AText.find(formats.SeparateurDecimal);
      // The decimals are kept as typed: "12,50" has its separator at 2 and a length of 5, hence
      // two decimals. A value with a fractional part but no separator in its text gets two.
      CreateNombre(valeur, separateur == String::npos ? 2 : int32_t(AText.size() - separateur - 1),
                   TypeAffichageZero::azDefaut, false);
    }
    return;
  }
  String reste;
  if (LireFractionCellule(AText, valeur, reste)) {
    CreateValTexte(valeur, reste, AText, 2, TypeAffichageZero::azDefaut);
    return;
  }
  TDateTime date = 0;
  if (LireDateCellule(AText, date)) {
    CreateDate(date, {TypeOptionDateTimeFormat::dfAnnee4Digits}, 0);
    return;
  }
  if (LireHeureCellule(AText, date)) {
    CreateTime(date);
    return;
  }

  // A number and what follows it: k the first non-digit after the first
  // character, i the next one (or the end).
  String s = AText;
  std::erase(s, formats.SeparateurMilliers);
  size_t k = String::npos;
  // Starts at 1 because the first character is already known to be a digit or the minus sign.
  for (size_t p = 1; p < s.size() && k == String::npos; ++p)
    if (!EstChiffre(s[p])) k = p;
  if (k == String::npos) return;
  size_t i = s.size() - 1;
  for (size_t p = k + 1; p < s.size(); ++p)
    if (!EstChiffre(s[p])) {
      i = p;
      break;
    }
  // One trailing character is taken as the unit: "15%" gives 15 with the suffix "%".
  if (k == s.size() - 1) {
    if (LireReel(StringView(s).substr(0, k), formats.SeparateurDecimal, valeur))
      CreateValTexte(valeur, String(1, s[k]), AText, 0, TypeAffichageZero::azDefaut);
    return;
  }
  int32_t heures = 0, minutes = 0;
  if (s[k] == TCustomTime::SeparateurHeure && TryStrToInt(StringView(s).substr(0, k), heures) &&
      TryStrToInt(StringView(s).substr(k + 1), minutes)) {
    // Durations are in days: 2 hours and 30 minutes give 2 / 24 + 30 / 1440, about 0.104.
    CreateDuree(heures / 24.0 + minutes / 1440.0, nullptr, TypeAffichageZero::azDefaut);
    // Set after CreateDuree, whose reset empties both strings.
    FPrefix = s.substr(0, k);
    FSuffix = s.substr(k + 1);
    return;
  }
  // The character at k read as the decimal separator, for this conversion
  // only.
  if (!LireReel(StringView(s).substr(0, i + 1), s[k], valeur)) return;
  // Where the locale uses a comma, "12.5" arrives here with k = 2 and i = 3; one digit follows k,
  // so the cell becomes a number with one decimal.
  int32_t decimales = 0;
  for (size_t p = k + 1; p <= i; ++p)
    if (EstChiffre(s[p])) ++decimales;
  if (i == s.size() - 1)
    CreateNombre(valeur, decimales, TypeAffichageZero::azDefaut, false);
  else
    CreateValTexte(valeur, Trim(StringView(s).substr(i + 1)), AText, decimales, TypeAffichageZero::azDefaut);
}

void TypeInfosCell::SetFontStyle(TFontStyles AStyle) {
  // Phone, mail and link cells keep the style they have.
  if (FDrawCell == TypeDrawCell::dwTel || FDrawCell == TypeDrawCell::dwMail || FDrawCell == TypeDrawCell::dwLink) return;
  FFontStyle = AStyle;
}

void TypeInfosCell::SetSingleElementInfo(const TElementInfo& AElementInfo) {
  // For other kinds the call does nothing; a shape with text gets its element from
  // CreateShapeText.
  if (FDrawCell == TypeDrawCell::dwImage || FDrawCell == TypeDrawCell::dwQuorFont ||
      FDrawCell == TypeDrawCell::dwDrawCtrl)
    FSingleElementInfo = AElementInfo;
}

bool TypeInfosCell::EstCoche() const {
  // A grey tick counts as ticked, although ToString writes it differently from a green one.
  if (FDrawCell == TypeDrawCell::dwCoche)
    return FTypeCoche == TypeCocheSelec::csCocheVerteAvecCadre || FTypeCoche == TypeCocheSelec::csCocheGriseAvecCadre ||
           FTypeCoche == TypeCocheSelec::csCocheVerteInactiveAvecCadre ||
           FTypeCoche == TypeCocheSelec::csCocheGriseInactiveAvecCadre;
  if (FDrawCell == TypeDrawCell::dwDrawCtrl) {
    // A null control fails both casts and counts as not ticked.
    if (auto* choix = dynamic_cast<const TDrawCBRB*>(FSingleElementInfo.FDrawCtrl)) return choix->Checked;
    if (auto* interrupteur = dynamic_cast<const TDrawToggleSwitch*>(FSingleElementInfo.FDrawCtrl))
      return interrupteur->Checked;
  }
  return false;
}

// ---------------------------------------------------------------------------
// Constructors

void TypeInfosCell::CreateStd(const String& ATexte, TAlignment ATxtAlign, const String& AHint) {
  // The reset empties this cell's strings before the arguments are read, so neither argument may
  // refer to one of them. The same holds for the other Create methods that take their texts by
  // reference.
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwTexte;
  FTexte = ATexte;
  FHint = AHint;
  FTxtHAlign = ATxtAlign;
}

void TypeInfosCell::CreateNombre(double AValue, int32_t APrecision, TypeAffichageZero AZero,
                                 bool AAvecSeparateurMilliers) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwNombre;
  FValue = AValue;
  // FDigit is a number of decimals, not of significant digits.
  FDigit = APrecision;
  FAffZero = AZero;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::CreateMonetaire(Currency AValue, int32_t APrecision, const String& ASuffix,
                                    bool AAvecSeparateurMilliers) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwCurrency;
  FCurrency = AValue;
  FDigit = APrecision;
  // This suffix is the symbol that ToString places in the locale's pattern.
  FSuffix = ASuffix;
  FThousandSep = AAvecSeparateurMilliers;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::CreateDate(TDateTime ADate, TypeDateTimeFormat AFormat, TDateTime ADateFin) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwDate;
  FValue = ADate;
  FDateFormat = AFormat;
  // An end of 0 means a single date.
  FStopValue = ADateFin;
  // A date that starts with the name of its day is left-justified, any other is centred.
  const bool jour = AFormat.Contient(TypeOptionDateTimeFormat::dfPrefixeNomJour) ||
                    AFormat.Contient(TypeOptionDateTimeFormat::dfPrefixeNomJourLong);
  FTxtHAlign = jour ? taLeftJustify : taCenter;
}

void TypeInfosCell::CreateTime(TDateTime ATime) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwTime;
  FValue = ATime;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::CreateDuree(TypeDuree ADuree, const TRef<IOutilDureeCP>& AIOutilDuree, TypeAffichageZero AZero) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwDuree;
  FValue = ADuree;
  // May be null: ToString then formats the duration without a tool.
  FIOutilDuree = AIOutilDuree;
  FAffZero = AZero;
  FAvecFormatDuree = false;
  FTxtHAlign = taRightJustify;
}

void TypeInfosCell::CreateDureeAvecFormat(TypeDuree ADuree, const TRef<IOutilDureeCP>& AIOutilDuree,
                                          TypeFormatDureeEnChaine AFormat, TypeAffichageZero AZero) {
  // Has to come first, since it resets the cell and turns FAvecFormatDuree off. The format counts
  // only when a tool is given.
  CreateDuree(ADuree, AIOutilDuree, AZero);
  FFormatDuree = AFormat;
  FAvecFormatDuree = true;
}

void TypeInfosCell::CreateImage(const String& ANomRessource, TAlignment APicHAlign, const String& AHint,
                                TVerticalAlignment APicVAlign) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwImage;
  FNomRes = ANomRessource;
  FSingleElementInfo = TElementInfo::CreatePng(ANomRessource, AHint, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
}

void TypeInfosCell::CreateQuorFontInfos(const TypeInfoChar& AInfoChar, TAlignment APicHAlign,
                                        TVerticalAlignment APicVAlign) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwQuorFont;
  FSingleElementInfo = TElementInfo::CreateQuorFont(AInfoChar, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
}

void TypeInfosCell::CreateShapeText(const TShapeInfos& AInfoShape, TAlignment APicHAlign,
                                    TVerticalAlignment APicVAlign, const String& ATexte, TAlignment ATxtHAlign) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwShapeTxt;
  FSingleElementInfo = TElementInfo::CreateShapeText(AInfoShape, APicVAlign);
  FSinglePicHAlign = APicHAlign;
  FVAlign = APicVAlign;
  FTexte = ATexte;
  FTxtHAlign = ATxtHAlign;
}

void TypeInfosCell::CreateHtmlStd(const String& AHTML) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwHtml;
  FTexte = AHTML;
}

void TypeInfosCell::CreateHtmlCache(THtmlDocument* ADoc) {
  RemettreAZero();
  FDrawCell = TypeDrawCell::dwHtml;
  // With a document present ToHint reads its FHTMLString; FTexte stays empty here.
  FHtmlDoc = ADoc;
}

void TypeInfosCell::CreateValTexte(double AValue, const String& ASuffix, const String& AOrigin, int32_t APrecision,
                                   TypeAffichageZero AZero) {
  // Takes the reset, the value and the right alignment from the number cell; the kind is then
  // replaced, since CreateNombre has just set dwNombre. The caller's zero rule is stored at the
  // end for the same reason.
  CreateNombre(AValue, APrecision, TypeAffichageZero::azDefaut, false);
  FDrawCell = TypeDrawCell::dwValTexte;
  FSuffix = ASuffix;
  // The original text is what ToString shows; when it is empty, the value and its suffix are
  // written instead.
  FTexte = AOrigin;
  FVAlign = taVerticalCenter;
  FAffZero = AZero;
}

namespace {
// A mark's cell afresh, right-justified, with what the note parameters
// give: the decimals typed, and for marks over the general scale the
// scale and the congratulations.
void DebutCelluleNote(TypeInfosCell& ACellule, TypeDrawCell AGenre, const TRef<IParametresNotes>& AParametres,
                      bool AAvecBareme) {
  ACellule.RemettreAZero();
  ACellule.FDrawCell = AGenre;
  ACellule.FTxtHAlign = taRightJustify;
  // Without parameters the cell keeps the blank values for the decimals, the scale and the
  // congratulations.
  if (!AParametres) return;
  ACellule.FNbDecimalesASaisir = AParametres->GetNbDecimalesASaisir();
  if (!AAvecBareme) return;
  ACellule.FBaremeGeneral = AParametres->GetBaremeGeneral();
  ACellule.FAvecFelicitations = AParametres->GetAvecFelicitations();
}
} // namespace

void TypeInfosCell::CreateNote(const TRef<IParametresNotes>& AParametresNotes, TypeNote ANote, bool AAvecZero,
                               bool AAuFormatIDNB, bool AAfficherDecimale, bool AAuFormatSIDI) {
  // The common start resets the cell, so the mark and its options can only be stored after it.
  DebutCelluleNote(*this, TypeDrawCell::dwNote, AParametresNotes, true);
  FNote = ANote;
  FAvecZero = AAvecZero;
  FAuFormatIDNB = AAuFormatIDNB;
  FAfficherDecimale = AAfficherDecimale;
  FAuFormatSIDI = AAuFormatSIDI;
}

void TypeInfosCell::CreateNoteBareme(const TRef<IParametresNotes>& AParametresNotes, TypeNote ANote,
                                     TypeNote ABareme) {
  DebutCelluleNote(*this, TypeDrawCell::dwNoteBareme, AParametresNotes, true);
  FNote = ANote;
  FBareme = ABareme;
}

void TypeInfosCell::CreateCoefficient(const TRef<IParametresNotes>& AParametresNotes, TypeCoefficient ACoefficient,
                                      bool AAvecZero) {
  // The last argument is false: a coefficient takes only the number of typed decimals from the
  // parameters.
  DebutCelluleNote(*this, TypeDrawCell::dwCoeff, AParametresNotes, false);
  FCoefficient = ACoefficient;
  FAvecZero = AAvecZero;
}

void TypeInfosCell::CreateBareme(const TRef<IParametresNotes>& AParametresNotes, TypeNote ABareme,
                                 bool AAfficherDecimale) {
  DebutCelluleNote(*this, TypeDrawCell::dwBareme, AParametresNotes, false);
  FBareme = ABareme;
  FAfficherDecimale = AAfficherDecimale;
}

void TypeInfosCell::CreateBonus(const TRef<IParametresNotes>& AParametresNotes, TypeNote ABonus) {
  DebutCelluleNote(*this, TypeDrawCell::dwBonus, AParametresNotes, true);
  FNote = ABonus;
}

// ---------------------------------------------------------------------------
// Grid values

TypeInfoCumul TypeInfoCumul::CreateLevel(bool AEstDeploye, int32_t ALevel, int32_t ALevelMax,
                                         TypeDessinCumul ADessinCumul) {
  TypeInfoCumul c;
  c.DessinCumul = ADessinCumul;
  c.OptionsCumul = {TypeOptionCumul::ocDeployable};
  c.FEstDeploye = AEstDeploye;
  c.FLevel = ALevel;
  c.FLevelMax = ALevelMax;
  // A level 0 above real levels is moved to 1, with a maximum of at least 2, so that the level
  // stays below the maximum and the row can be opened. 0 of 1 becomes 1 of 2 and 0 of 5 becomes 1
  // of 5, while 0 of 0 is left alone.
  if (ALevel == 0 && ALevelMax > 0) {
    c.FLevel = 1;
    c.FLevelMax = std::max(ALevelMax, 2);
  }
  c.CustomColIndex = -1;
  c.AvecCouleurs = true;
  return c;
}

bool TypeInfoCumul::EstDeployable() const {
  // A title never opens, nor does the deepest level, which has nothing below it.
  return OptionsCumul.Contient(TypeOptionCumul::ocDeployable) && DessinCumul != TypeDessinCumul::dcTitre &&
         FLevel < FLevelMax;
}

void TListOrvikDrawInfo::ReinitialiserColonnes() {
  // -1 marks an entry without a column, since 0 is a valid index.
  for (auto& ligne : FTabIndexCol) ligne.fill(-1);
}

void TListOrvikDrawInfo::ReinitialiserRows() {
  for (auto& ligne : FTabIndexRow) ligne.fill(-1);
}

void TypeDelimiteurCadranMatrix::Reinitialiser() {
  for (auto& ligne : FTabLimitesCadransMatrix) ligne.fill(-1);
}

// Defined here, where the bitmap class is complete: std::unique_ptr needs the full type to destroy
// what it holds.
TQuorFontBmp::TQuorFontBmp() = default;
TQuorFontBmp::~TQuorFontBmp() = default;

std::unique_ptr<TQuorFontBmp> TQuorFontBmp::CreateBmp(int32_t AWidth, int32_t AHeight) {
  auto bmp = std::make_unique<TQuorFontBmp>();
  bmp->Bmp = std::make_unique<TBitmap>();
  bmp->Bmp->SetPixelFormat(pf32bit);
  bmp->Bmp->SetSize(AWidth, AHeight);
  return bmp;
}

String FormaterEntierMilliers(int64_t AValeur) {
  // The smallest 64-bit value has no signed opposite, so the absolute value is taken in unsigned
  // arithmetic.
  const uint64_t absolue = AValeur < 0 ? 0 - uint64_t(AValeur) : uint64_t(AValeur);
  // Uses the locale's thousands separator, whereas number cells group with a plain blank. With a
  // blank as separator, -1234567 gives "-1 234 567".
  const String texte = GrouperChiffres(UIntToStr(absolue), FormatsLocaux().SeparateurMilliers);
  return AValeur < 0 ? u"-" + texte : texte;
}

} // namespace Quorlin
