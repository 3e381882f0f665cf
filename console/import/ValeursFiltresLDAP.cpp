#include "console/import/ValeursFiltresLDAP.h"

#include "common/foundation/DateFormat.h"
#include "common/foundation/Times.h"
#include "platform/rtl/Format.h"

#include <array>
#include <cstring>

namespace Quorlin {

// --- Values ------------------------------------------------------------------

namespace {

struct TypeSyntaxeLDAP {
  const char* Oid;
  TypeValeurLDAP Type;
};

// The syntaxes of RFC 4517 and the directories' usual extensions.  Types
// given as structures elsewhere (postal addresses, fax numbers, names with
// an identifier) read here as the strings the protocol carries.
constexpr std::array<TypeSyntaxeLDAP, 31> KSyntaxesLDAP{{
    {"1.3.6.1.4.1.1466.115.121.1.12", TypeValeurLDAP::Chaine},   // distinguished name
    {"1.3.6.1.4.1.1466.115.121.1.15", TypeValeurLDAP::Chaine},   // directory string
    {"1.3.6.1.4.1.1466.115.121.1.26", TypeValeurLDAP::Chaine},   // IA5 string
    {"1.3.6.1.4.1.1466.115.121.1.44", TypeValeurLDAP::Chaine},   // printable string
    {"1.3.6.1.4.1.1466.115.121.1.36", TypeValeurLDAP::Chaine},   // numeric string
    {"1.3.6.1.4.1.1466.115.121.1.38", TypeValeurLDAP::Chaine},   // OID (object classes)
    {"1.3.6.1.4.1.1466.115.121.1.50", TypeValeurLDAP::Chaine},   // telephone number
    {"1.3.6.1.4.1.1466.115.121.1.22", TypeValeurLDAP::Chaine},   // facsimile number
    {"1.3.6.1.4.1.1466.115.121.1.41", TypeValeurLDAP::Chaine},   // postal address
    {"1.3.6.1.4.1.1466.115.121.1.34", TypeValeurLDAP::Chaine},   // name and optional UID
    {"1.3.6.1.4.1.1466.115.121.1.11", TypeValeurLDAP::Chaine},   // country string
    {"1.3.6.1.4.1.1466.115.121.1.39", TypeValeurLDAP::Chaine},   // other mailbox
    {"1.3.6.1.4.1.1466.115.121.1.52", TypeValeurLDAP::Chaine},   // telex number
    {"1.3.6.1.4.1.1466.115.121.1.6", TypeValeurLDAP::Chaine},    // bit string
    {"1.3.6.1.4.1.1466.115.121.1.58", TypeValeurLDAP::Chaine},   // substring assertion
    {"1.2.840.113556.1.4.905", TypeValeurLDAP::Chaine},          // case-exact string (AD)
    {"1.2.840.113556.1.4.1221", TypeValeurLDAP::Chaine},         // case-ignore string (AD)
    {"1.2.840.113556.1.4.1362", TypeValeurLDAP::Chaine},         // case-exact string (AD)
    {"1.2.840.113556.1.4.903", TypeValeurLDAP::Chaine},          // DN with binary (AD)
    {"1.2.840.113556.1.4.904", TypeValeurLDAP::Chaine},          // DN with string (AD)
    {"1.3.6.1.4.1.1466.115.121.1.7", TypeValeurLDAP::Booleen},
    {"1.3.6.1.4.1.1466.115.121.1.27", TypeValeurLDAP::Entier},
    {"1.2.840.113556.1.4.906", TypeValeurLDAP::GrandEntier},     // large integer (AD)
    {"1.3.6.1.4.1.1466.115.121.1.40", TypeValeurLDAP::ChaineOctets},
    {"1.3.6.1.4.1.1466.115.121.1.5", TypeValeurLDAP::ChaineOctets},   // binary
    {"1.3.6.1.4.1.1466.115.121.1.28", TypeValeurLDAP::ChaineOctets},  // JPEG
    {"1.3.6.1.4.1.1466.115.121.1.8", TypeValeurLDAP::ChaineOctets},   // certificate
    {"1.3.6.1.4.1.1466.115.121.1.53", TypeValeurLDAP::TempsUTC},      // UTC time
    {"1.3.6.1.4.1.1466.115.121.1.24", TypeValeurLDAP::TempsUTC},      // generalized time
    {"1.2.840.113556.1.4.907", TypeValeurLDAP::DescripteurSecurite},
    {"1.3.6.1.1.16.1", TypeValeurLDAP::Chaine},                       // UUID
}};

bool ChiffresLDAP(std::string_view ATexte, size_t ADebut, size_t ANombre, int32_t& AValeur) {
  if (ADebut + ANombre > ATexte.size()) return false;
  AValeur = 0;
  for (size_t i = ADebut; i < ADebut + ANombre; ++i) {
    if (ATexte[i] < '0' || ATexte[i] > '9') return false;
    AValeur = AValeur * 10 + (ATexte[i] - '0');
  }
  return true;
}

// "YYYYMMDD..." (generalized time) or "YYMMDD..." (UTC time, years 50 to 99
// in the 1900s): the date as written.
String DateLDAP(std::string_view AValeur) {
  size_t chiffres = 0;
  while (chiffres < AValeur.size() && AValeur[chiffres] >= '0' && AValeur[chiffres] <= '9') ++chiffres;
  int32_t annee = 0, mois = 0, jour = 0;
  size_t pos = 0;
  // Generalized time has at least YYYYMMDDHH; UTC time has YYMMDDHHMM,
  // then optional seconds: ten or twelve digits.
  const bool utc = chiffres == 10 || chiffres == 12;
  if (utc) {
    if (!ChiffresLDAP(AValeur, 0, 2, annee)) return String();
    annee += annee < 50 ? 2000 : 1900;
    pos = 2;
  } else {
    if (chiffres < 10 || !ChiffresLDAP(AValeur, 0, 4, annee)) return String();
    pos = 4;
  }
  if (!ChiffresLDAP(AValeur, pos, 2, mois) || !ChiffresLDAP(AValeur, pos + 2, 2, jour)) return String();
  if (annee < 1 || mois < 1 || mois > 12 || jour < 1) return String();
  static constexpr int32_t KJours[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool bissextile = (annee % 4 == 0 && annee % 100 != 0) || annee % 400 == 0;
  if (jour > KJours[mois - 1] || (mois == 2 && jour == 29 && !bissextile)) return String();
  return FormaterDate(ComposerDate(annee, mois, jour), fdAnneeQuatreChiffres);
}

// Digits with an optional minus sign, as the protocol writes integers.
bool EstEntierLDAP(std::string_view AValeur) {
  size_t i = !AValeur.empty() && AValeur[0] == '-' ? 1 : 0;
  if (i == AValeur.size()) return false;
  for (; i < AValeur.size(); ++i)
    if (AValeur[i] < '0' || AValeur[i] > '9') return false;
  return true;
}

} // namespace

TypeValeurLDAP TypeValeurDeSyntaxe(std::string_view AOidSyntaxe) {
  // A syntax may carry a length bound: "1.3.6.1.4.1.1466.115.121.1.15{256}".
  const size_t accolade = AOidSyntaxe.find('{');
  if (accolade != std::string_view::npos) AOidSyntaxe = AOidSyntaxe.substr(0, accolade);
  for (const TypeSyntaxeLDAP& s : KSyntaxesLDAP)
    if (AOidSyntaxe == s.Oid) return s.Type;
  return TypeValeurLDAP::Autre;
}

String FormaterValeurLDAP(TypeValeurLDAP AType, std::string_view AValeur) {
  switch (AType) {
    case TypeValeurLDAP::Chaine:
      return Utf8VersChaine(AValeur);
    case TypeValeurLDAP::Booleen:
      if (AValeur == "TRUE") return Res(RS_LDAPVrai);
      if (AValeur == "FALSE") return Res(RS_LDAPFaux);
      return String();
    case TypeValeurLDAP::Entier:
    case TypeValeurLDAP::GrandEntier:
      return EstEntierLDAP(AValeur) ? Utf8VersChaine(AValeur) : String();
    case TypeValeurLDAP::ChaineOctets:
      return Res(RS_LDAPChaineOctets);
    case TypeValeurLDAP::TempsUTC:
      return DateLDAP(AValeur);
    case TypeValeurLDAP::DescripteurSecurite:
      return Res(RS_LDAPDescripteurSecurite);
    case TypeValeurLDAP::Autre:
      break;
  }
  return String();
}

// --- Filters -----------------------------------------------------------------

String EchapperValeurFiltreLDAP(StringView AValeur) {
  String texte;
  texte.reserve(AValeur.size());
  for (char16_t c : AValeur) {
    switch (c) {
      case u'*': texte += u"\\2a"; break;
      case u'(': texte += u"\\28"; break;
      case u')': texte += u"\\29"; break;
      case u'\\': texte += u"\\5c"; break;
      case u'\0': texte += u"\\00"; break;
      default: texte += c;
    }
  }
  return texte;
}

namespace {

// A recursive-descent reader of RFC 4515's grammar over UTF-16 text.
class TLecteurFiltreLDAP {
public:
  explicit TLecteurFiltreLDAP(StringView ATexte) : FTexte(ATexte) {}

  bool FiltreSeul() { return Filtre(0) && FPos == FTexte.size(); }

private:
  // Deep enough for any real filter; bounds the recursion on hostile text.
  static constexpr int KProfondeurMax = 64;

  bool Filtre(int AProfondeur) {
    if (AProfondeur > KProfondeurMax || !Lire(u'(')) return false;
    if (FPos >= FTexte.size()) return false;
    const char16_t c = FTexte[FPos];
    bool ok;
    if (c == u'&' || c == u'|') {
      ++FPos;
      // At least one filter in the list.
      if (!Filtre(AProfondeur + 1)) return false;
      while (FPos < FTexte.size() && FTexte[FPos] == u'(')
        if (!Filtre(AProfondeur + 1)) return false;
      ok = true;
    } else if (c == u'!') {
      ++FPos;
      ok = Filtre(AProfondeur + 1);
    } else {
      ok = Item();
    }
    return ok && Lire(u')');
  }

  bool Item() {
    // Extensible match without attribute: ":dn:rule:=" or ":rule:=".
    if (FPos < FTexte.size() && FTexte[FPos] == u':') return Extensible(false);
    if (!Attribut()) return false;
    if (FPos >= FTexte.size()) return false;
    const char16_t c = FTexte[FPos];
    if (c == u':') return Extensible(true);
    if (c == u'~' || c == u'>' || c == u'<') {
      ++FPos;
      if (!Lire(u'=')) return false;
      return Valeur(false);
    }
    if (!Lire(u'=')) return false;
    // Equality, presence ("=*") or substrings: values separated by "*".
    return Valeur(true);
  }

  bool Extensible(bool AAvecAttribut) {
    bool dn = false, regle = false;
    if (Suit(u":dn")) {
      const size_t avant = FPos;
      FPos += 3;
      if (FPos < FTexte.size() && (FTexte[FPos] == u':')) dn = true;
      else FPos = avant;
    }
    if (FPos + 1 < FTexte.size() && FTexte[FPos] == u':' && FTexte[FPos + 1] != u'=') {
      ++FPos;
      if (!Oid()) return false;
      regle = true;
    }
    if (!AAvecAttribut && !regle) return false;
    (void)dn;
    if (!Suit(u":=")) return false;
    FPos += 2;
    return Valeur(false);
  }

  // A descriptor (a letter, then letters, digits and hyphens) or a numeric
  // OID, then options (";" and a descriptor-like option).
  bool Attribut() {
    if (!Oid()) return false;
    while (FPos < FTexte.size() && FTexte[FPos] == u';') {
      ++FPos;
      const size_t debut = FPos;
      while (FPos < FTexte.size() && (EstLettre(FTexte[FPos]) || EstChiffre(FTexte[FPos]) || FTexte[FPos] == u'-'))
        ++FPos;
      if (FPos == debut) return false;
    }
    return true;
  }

  bool Oid() {
    if (FPos >= FTexte.size()) return false;
    if (EstLettre(FTexte[FPos])) {
      while (FPos < FTexte.size() && (EstLettre(FTexte[FPos]) || EstChiffre(FTexte[FPos]) || FTexte[FPos] == u'-'))
        ++FPos;
      return true;
    }
    // number *( "." number ), a number without leading zero.
    for (;;) {
      if (FPos >= FTexte.size() || !EstChiffre(FTexte[FPos])) return false;
      const bool zero = FTexte[FPos] == u'0';
      ++FPos;
      if (!zero)
        while (FPos < FTexte.size() && EstChiffre(FTexte[FPos])) ++FPos;
      else if (FPos < FTexte.size() && EstChiffre(FTexte[FPos]))
        return false;
      if (FPos >= FTexte.size() || FTexte[FPos] != u'.') return true;
      ++FPos;
    }
  }

  // Characters up to the closing ")": anything but NUL, "(", ")" and "\"
  // unless escaped as "\" and two hexadecimal digits; "*" only where
  // substrings allow it.
  bool Valeur(bool AEtoilesPermises) {
    while (FPos < FTexte.size()) {
      const char16_t c = FTexte[FPos];
      if (c == u')') return true;
      if (c == u'(' || c == u'\0') return false;
      if (c == u'*' && !AEtoilesPermises) return false;
      if (c == u'\\') {
        if (FPos + 2 >= FTexte.size() || !EstHexa(FTexte[FPos + 1]) || !EstHexa(FTexte[FPos + 2])) return false;
        FPos += 3;
        continue;
      }
      // A lone surrogate cannot travel as UTF-8.
      if (c >= 0xD800 && c <= 0xDBFF) {
        if (FPos + 1 >= FTexte.size() || FTexte[FPos + 1] < 0xDC00 || FTexte[FPos + 1] > 0xDFFF) return false;
        FPos += 2;
        continue;
      }
      if (c >= 0xDC00 && c <= 0xDFFF) return false;
      ++FPos;
    }
    return false;
  }

  bool Lire(char16_t AChar) {
    if (FPos >= FTexte.size() || FTexte[FPos] != AChar) return false;
    ++FPos;
    return true;
  }
  bool Suit(StringView ATexte) const { return FTexte.substr(FPos, ATexte.size()) == ATexte; }
  static bool EstLettre(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
  static bool EstChiffre(char16_t c) { return c >= u'0' && c <= u'9'; }
  static bool EstHexa(char16_t c) { return EstChiffre(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'); }

  StringView FTexte;
  size_t FPos = 0;
};

} // namespace

bool EstFiltreLDAPValide(StringView AFiltre) {
  return TLecteurFiltreLDAP(AFiltre).FiltreSeul();
}

String ConstruireFiltreLDAP(const std::vector<String>& AClasses, const String& AFiltreUtilisateur) {
  String utilisateur = Trim(AFiltreUtilisateur);
  if (!utilisateur.empty() && utilisateur[0] != u'(') utilisateur = u"(" + utilisateur + u")";
  if (!utilisateur.empty() && !EstFiltreLDAPValide(utilisateur))
    throw EErreurFiltreLDAP(Format(Res(RS_LDAPFiltreIncorrect), {AFiltreUtilisateur}));
  String classes;
  for (const String& c : AClasses) classes += u"(objectClass=" + EchapperValeurFiltreLDAP(c) + u")";
  if (AClasses.size() > 1) classes = u"(|" + classes + u")";
  if (classes.empty()) classes = u"(objectClass=*)";
  if (utilisateur.empty()) return classes;
  return u"(&" + classes + utilisateur + u")";
}

} // namespace Quorlin
