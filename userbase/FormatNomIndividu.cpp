#include "userbase/FormatNomIndividu.h"

#include <unicode/ustring.h>
#include <unicode/utf16.h>

namespace Quorlin {

namespace {

// Names are written as French writes them in capitals, whatever the locale
// of the process.
constexpr const char* LangueCapitalesNoms = "fr";

String PremierCaractereEnCapitales(StringView ATexte) {
  int32_t fin = 0;
  UChar32 c;
  U16_NEXT(ATexte.data(), fin, static_cast<int32_t>(ATexte.size()), c);
  (void)c;
  UChar tampon[16];
  UErrorCode statut = U_ZERO_ERROR;
  const int32_t n = u_strToUpper(tampon, 16, reinterpret_cast<const UChar*>(ATexte.data()), fin,
                                 LangueCapitalesNoms, &statut);
  if (U_FAILURE(statut)) return String(ATexte.substr(0, static_cast<size_t>(fin)));
  return String(reinterpret_cast<const char16_t*>(tampon), static_cast<size_t>(n));
}

// The two parts, trimmed, joined by one space; one alone when the other is
// empty.
String JoindreParties(StringView A, StringView B) {
  String a = Trim(A), b = Trim(B);
  if (a.empty()) return b;
  if (b.empty()) return a;
  return a + u" " + b;
}

} // namespace

String InitialeNom(StringView ATexte) {
  const String t = Trim(ATexte);
  if (t.empty()) return String();
  return PremierCaractereEnCapitales(t) + u".";
}

String FormaterNomIndividu(StringView ANom, const std::vector<String>& APrenoms, StringView AUsuel,
                           StringView ACivilite, TypeFormatNomIndividu AGenre) {
  auto prenom = [&](size_t i) { return i < APrenoms.size() ? Trim(APrenoms[i]) : String(); };
  const String nom = Trim(ANom);
  const String p1 = prenom(0);
  const String u = Trim(AUsuel).empty() ? p1 : Trim(AUsuel);
  String tous;
  for (const String& p : APrenoms) tous = JoindreParties(tous, p);

  // The genres with a title are those without, preceded by it.
  bool avecCivilite = false;
  TypeFormatNomIndividu genre = AGenre;
  switch (AGenre) {
    case 1: case 4: case 5: case 8: case 9: case 14: case 15: case 18: case 19: case 26:
      avecCivilite = true;
      genre = AGenre == 1 ? 0 : AGenre == 26 ? 25 : static_cast<TypeFormatNomIndividu>(AGenre - 2);
      break;
    default: break;
  }
  String r;
  switch (genre) {
    case 0: r = nom; break;
    case 2: r = JoindreParties(nom, p1); break;
    case 3: r = JoindreParties(nom, u); break;
    case 6: r = JoindreParties(nom, InitialeNom(p1)); break;
    case 7: r = JoindreParties(nom, InitialeNom(u)); break;
    case 10: r = InitialeNom(p1); break;
    case 11: r = InitialeNom(u); break;
    case 12: r = JoindreParties(InitialeNom(p1), nom); break;
    case 13: r = JoindreParties(InitialeNom(u), nom); break;
    case 16: r = JoindreParties(p1, nom); break;
    case 17: r = JoindreParties(u, nom); break;
    case 20: r = p1; break;
    case 21: r = prenom(1); break;
    case 22: r = prenom(2); break;
    case 23: r = u; break;
    case 24: r = tous; break;
    case 25: r = JoindreParties(nom, tous); break;
    default: return String();
  }
  return avecCivilite ? JoindreParties(ACivilite, r) : Trim(r);
}

String LibelleSexe(TypeSexe ASexe) {
  switch (ASexe) {
    case TypeSexe::TS_Masculin: return Res(RS_Masculin);
    case TypeSexe::TS_Feminin: return Res(RS_Feminin);
    case TypeSexe::TS_Neutre: return Res(RS_Neutre);
  }
  return String();
}

String AbreviationSexe(TypeSexe ASexe) {
  const String libelle = LibelleSexe(ASexe);
  return libelle.empty() ? String() : PremierCaractereEnCapitales(libelle);
}

} // namespace Quorlin
