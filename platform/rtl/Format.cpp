#include "platform/rtl/Format.h"

#include "platform/rtl/Exception.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <cstdlib>
#include <string>
#include <cstring>

namespace Quorlin {

namespace {

[[noreturn]] void FormatInvalide(StringView f) {
  throw EConvertError(u"Format '" + String(f) + u"' invalid or incompatible with argument");
}
[[noreturn]] void ArgumentManquant(StringView f) {
  throw EConvertError(u"No argument for format '" + String(f) + u"'");
}

// Thousands separators on the integer part of a fixed text.
String Milliers(const String& t) {
  size_t debut = (!t.empty() && t[0] == u'-') ? 1 : 0;
  size_t finEntier = t.find(u'.');
  if (finEntier == String::npos) finEntier = t.size();
  String r = t.substr(0, debut);
  size_t n = finEntier - debut;
  for (size_t i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) r.push_back(u',');
    r.push_back(t[debut + i]);
  }
  r.append(t.substr(finEntier));
  return r;
}

// Digits come from std::to_chars, which ignores the process locale (a program
// that sets a French locale must not start writing "0,5").
String VersChaine(const char* ADebut, const char* AFin) { return String(ADebut, AFin); }

bool NonFini(double v, String& r) {
  if (std::isnan(v)) { r = u"NAN"; return true; }
  if (std::isinf(v)) { r = v > 0 ? u"INF" : u"-INF"; return true; }
  return false;
}

// Significant digits and decimal exponent of v with prec digits (d.ddd E exp).
void Mantisse(double v, int prec, std::string& mant, int& exposant) {
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, prec - 1);
  std::string s(buf, res.ptr);
  size_t e = s.find('e');
  mant = s.substr(0, e);
  exposant = std::atoi(s.c_str() + e + 1);
}

String Scientifique(double v, int prec) {
  // d.ddd...E+ddd with prec significant digits, exponent on at least 3 digits.
  String r;
  if (NonFini(v, r)) return r;
  if (prec < 1) prec = 1;
  if (prec > 18) prec = 18;
  std::string mant;
  int exposant;
  Mantisse(v, prec, mant, exposant);
  std::string chiffres = std::to_string(std::abs(exposant));
  while (chiffres.size() < 3) chiffres.insert(chiffres.begin(), '0');
  std::string t = mant + "E" + (exposant < 0 ? "-" : "+") + chiffres;
  return VersChaine(t.data(), t.data() + t.size());
}

String Fixe(double v, int prec) {
  String r;
  if (NonFini(v, r)) return r;
  if (prec < 0) prec = 0;
  if (prec > 18) prec = 18;
  char buf[400];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, prec);
  r = VersChaine(buf, res.ptr);
  if (r.size() > 1 && r[0] == u'-') {  // no "-0.00"
    bool zero = true;
    for (size_t i = 1; i < r.size(); ++i) if (r[i] != u'0' && r[i] != u'.') zero = false;
    if (zero) r.erase(0, 1);
  }
  return r;
}

void SansZerosFinaux(String& t) {
  if (t.find(u'.') == String::npos) return;
  while (t.back() == u'0') t.pop_back();
  if (t.back() == u'.') t.pop_back();
}

String General(double v, int prec, int precMax = 15) {
  String r;
  if (NonFini(v, r)) return r;
  if (prec < 1 || prec > precMax) prec = precMax;
  if (v == 0) return u"0";
  std::string mant;
  int exposant;
  Mantisse(v, prec, mant, exposant);
  if (exposant < -5 || exposant >= prec) {
    // Mantissa without trailing zeros, exponent without padding.
    r = VersChaine(mant.data(), mant.data() + mant.size());
    SansZerosFinaux(r);
    r += u"E" + String(exposant < 0 ? u"-" : u"") + IntToStr(std::abs(exposant));
  } else {
    r = Fixe(v, std::max(0, prec - 1 - exposant));
    SansZerosFinaux(r);
  }
  return r;
}

String Hex(uint64_t v, int prec) { return IntToHex(v, prec < 0 ? 0 : prec); }

// Signed values print as their 32-bit pattern when they fit in 32 bits, as
// Integer arguments did, else as 64-bit.
uint64_t CommeNonSigne(const TArgFormat& a) {
  if (a.Genre() == TArgFormat::TypeGenre::Entier) {
    int64_t e = a.Entier();
    if (e >= INT32_MIN && e <= INT32_MAX) return static_cast<uint32_t>(static_cast<int32_t>(e));
    return static_cast<uint64_t>(e);
  }
  return a.NonSigne();
}

} // namespace

String Format(StringView f, std::initializer_list<TArgFormat> args) { return Format(f, args.begin(), args.size()); }

String Format(StringView f, const TArgFormat* args, size_t nombre) {
  String r;
  // Room for the texts given as they are, and 16 units for each other value.
  size_t place = f.size();
  for (size_t k = 0; k < nombre; ++k)
    place += args[k].Genre() == TArgFormat::TypeGenre::Chaine ? args[k].Chaine().size() : 16;
  r.reserve(place);
  size_t argIndex = 0;
  size_t i = 0;
  const size_t n = f.size();
  auto lireNombre = [&](int& valeur) -> bool {
    // Digits or '*'; false when neither is there.
    if (i < n && f[i] == u'*') {
      if (argIndex >= nombre) ArgumentManquant(f);
      const TArgFormat& a = args[argIndex++];
      if (a.Genre() == TArgFormat::TypeGenre::Entier) valeur = static_cast<int>(a.Entier());
      else if (a.Genre() == TArgFormat::TypeGenre::EntierNonSigne) valeur = static_cast<int>(a.NonSigne());
      else FormatInvalide(f);
      ++i;
      return true;
    }
    if (i < n && f[i] >= u'0' && f[i] <= u'9') {
      int64_t v = 0;
      while (i < n && f[i] >= u'0' && f[i] <= u'9') {
        v = v * 10 + (f[i] - u'0');
        if (v > 1000000) FormatInvalide(f);
        ++i;
      }
      valeur = static_cast<int>(v);
      return true;
    }
    return false;
  };
  while (i < n) {
    if (f[i] != u'%') {
      // The text up to the next field in one piece.
      const size_t fin = std::min(f.find(u'%', i), n);
      r.append(f.data() + i, fin - i);
      i = fin;
      continue;
    }
    ++i;
    if (i >= n) FormatInvalide(f);
    if (f[i] == u'%') { r.push_back(u'%'); ++i; continue; }
    int largeur = -1, precision = -1, nb = 0;
    bool gauche = false;
    if (lireNombre(nb)) {
      if (i < n && f[i] == u':') {
        ++i;
        argIndex = static_cast<size_t>(nb);
        if (i < n && f[i] == u'-') { gauche = true; ++i; }
        lireNombre(largeur);
      } else {
        largeur = nb;
      }
    } else {
      if (i < n && f[i] == u':') { ++i; argIndex = 0; }  // "%:" means index 0
      if (i < n && f[i] == u'-') { gauche = true; ++i; }
      lireNombre(largeur);
    }
    if (i < n && f[i] == u'.') {
      ++i;
      if (!lireNombre(precision)) precision = 0;
    }
    if (i >= n) FormatInvalide(f);
    char16_t type = f[i++];
    if (type >= u'A' && type <= u'Z') type = static_cast<char16_t>(type + 32);
    if (argIndex >= nombre) ArgumentManquant(f);
    const TArgFormat& a = args[argIndex++];
    using G = TArgFormat::TypeGenre;
    const bool entier = a.Genre() == G::Entier || a.Genre() == G::EntierNonSigne;
    const bool numerique = entier || a.Genre() == G::Reel;
    auto reel = [&]() -> double {
      if (a.Genre() == G::Reel) return a.Reel();
      if (a.Genre() == G::Entier) return static_cast<double>(a.Entier());
      return static_cast<double>(a.NonSigne());
    };
    String texte;
    switch (type) {
      case u'd': {
        if (!entier) FormatInvalide(f);
        bool neg = a.Genre() == G::Entier && a.Entier() < 0;
        String chiffres = a.Genre() == G::Entier
            ? UIntToStr(neg ? 0 - static_cast<uint64_t>(a.Entier()) : static_cast<uint64_t>(a.Entier()))
            : UIntToStr(a.NonSigne());
        if (precision >= 0 && static_cast<int>(chiffres.size()) < precision)
          chiffres.insert(0, static_cast<size_t>(precision) - chiffres.size(), u'0');
        texte = neg ? u"-" + chiffres : chiffres;
        break;
      }
      case u'u': {
        if (!entier) FormatInvalide(f);
        texte = UIntToStr(CommeNonSigne(a));
        if (precision >= 0 && static_cast<int>(texte.size()) < precision)
          texte.insert(0, static_cast<size_t>(precision) - texte.size(), u'0');
        break;
      }
      case u'x':
        if (!entier) FormatInvalide(f);
        texte = Hex(CommeNonSigne(a), precision);
        break;
      case u'p':
        if (a.Genre() != G::Pointeur) FormatInvalide(f);
        texte = Hex(a.NonSigne(), 16);
        break;
      case u's': {
        if (a.Genre() != G::Chaine) FormatInvalide(f);
        StringView chaine = a.Chaine();
        if (precision >= 0 && static_cast<int>(chaine.size()) > precision) chaine = chaine.substr(0, static_cast<size_t>(precision));
        if (largeur <= static_cast<int>(chaine.size())) {
          // Nothing to pad: the text goes straight into the result.
          r.append(chaine);
          continue;
        }
        texte = String(chaine);
        break;
      }
      case u'f':
        if (!numerique) FormatInvalide(f);
        texte = Fixe(reel(), precision < 0 ? 2 : precision);
        break;
      case u'n':
        if (!numerique) FormatInvalide(f);
        texte = Milliers(Fixe(reel(), precision < 0 ? 2 : precision));
        break;
      case u'm':
        if (!numerique) FormatInvalide(f);
        texte = Milliers(Fixe(reel(), precision < 0 ? 2 : precision));
        break;
      case u'e':
        if (!numerique) FormatInvalide(f);
        texte = Scientifique(reel(), precision < 0 ? 15 : precision);
        break;
      case u'g':
        if (!numerique) FormatInvalide(f);
        texte = General(reel(), precision < 0 ? 15 : precision);
        break;
      default:
        FormatInvalide(f);
    }
    if (largeur > static_cast<int>(texte.size())) {
      size_t pad = static_cast<size_t>(largeur) - texte.size();
      if (gauche) texte.append(pad, u' ');
      else texte.insert(0, pad, u' ');
    }
    r.append(texte);
  }
  return r;
}

String FloatToStrFixe(double v, int decimales) { return Fixe(v, decimales); }

String FloatToStr(double v) { return General(v, 15); }

String FloatToStrExact(double v) {
  String r;
  if (NonFini(v, r)) return r;
  // The fewest significant digits that read back to v, laid out as FloatToStr.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
  int chiffres = 0;
  for (const char* p = buf; p < res.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') ++chiffres;
  return General(v, chiffres, 17);
}

} // namespace Quorlin
