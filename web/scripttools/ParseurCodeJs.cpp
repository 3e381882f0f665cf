#include "web/scripttools/ParseurCodeJs.h"

#include "foundation/FichierTexte.h"
#include "platform/rtl/Encodage.h"
#include "platform/rtl/Flux.h"

namespace Quorlin {

namespace detail_parseur_js {

enum class TypeClasseCar { Autre, Lettre, Chiffre, Blanc, Etoile, Guillemet };

inline TypeClasseCar ClasseCaractere(char16_t c) {
  if (c == u'_' || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z')) return TypeClasseCar::Lettre;
  if (c >= 0xE0) {
    switch (c) {
      case 0xE0: case 0xE2: case 0xE4: case 0xE6: case 0xE7: case 0xE8: case 0xE9: case 0xEA: case 0xEB:
      case 0xEC: case 0xEE: case 0xEF: case 0xF2: case 0xF4: case 0xF6: case 0xF9: case 0xFB: case 0xFC:
      case 0x153:
        return TypeClasseCar::Lettre;
      default:
        break;
    }
  }
  if (c == 9 || c == 10 || c == 13 || c == 32) return TypeClasseCar::Blanc;
  if (c == u'"' || c == u'\'' || c == u'`') return TypeClasseCar::Guillemet;
  if (c == u'*') return TypeClasseCar::Etoile;
  if (c >= u'0' && c <= u'9') return TypeClasseCar::Chiffre;
  return TypeClasseCar::Autre;
}

inline bool EstOperateurTriple(char16_t a, char16_t b, char16_t c) {
  return (a == u'=' && b == u'=' && c == u'=') || (a == u'!' && b == u'=' && c == u'=') ||
         (a == u'>' && b == u'>' && c == u'>');
}

inline bool EstOperateurDouble(char16_t a, char16_t b) {
  switch (a) {
    case u'+': return b == u'=' || b == u'+';
    case u'-': return b == u'=' || b == u'-';
    case u'*': case u'/': case u'%': case u'!': return b == u'=';
    case u'=': return b == u'=';
    case u'<': return b == u'=' || b == u'<';
    case u'>': return b == u'=' || b == u'>';
    case u'|': return b == u'|';
    case u'&': return b == u'&';
    default: return false;
  }
}

// Words after which an expression, and so a regular expression, may begin.
bool MotAvantExpression(StringView AMot) {
  static constexpr StringView mots[] = {u"return", u"typeof", u"instanceof", u"in",   u"of",
                                        u"new",    u"delete", u"void",       u"throw", u"case",
                                        u"do",     u"else",   u"yield",      u"await"};
  for (StringView m : mots)
    if (AMot == m) return true;
  return false;
}

enum class TypeEtatScan { Normal, Chaine, Commentaire, Regex };

} // namespace detail_parseur_js

using namespace detail_parseur_js;

TParseurCodeJs::TParseurCodeJs(bool AAllouerContexte) {
  // Without a context of its own the parser still needs one to read into.
  (void)AAllouerContexte;
  FContexte = std::make_unique<TContexteParseurJs>();
}

TParseurCodeJs::~TParseurCodeJs() = default;

void TParseurCodeJs::SetChaine(StringView AChaine, StringView ANomFichier) {
  FContexte->FNomFichier = ANomFichier.empty() ? String(NomFichierEnChaine) : String(ANomFichier);
  FTexte.assign(AChaine);
  FLignes.clear();
  size_t debut = 0;
  const size_t n = FTexte.size();
  for (size_t i = 0; i < n; ++i) {
    const char16_t c = FTexte[i];
    if (c == u'\r' || c == u'\n') {
      FLignes.emplace_back(debut, i - debut);
      if (c == u'\r' && i + 1 < n && FTexte[i + 1] == u'\n') ++i;
      debut = i + 1;
    }
  }
  if (debut < n) FLignes.emplace_back(debut, n - debut);
  FAvecTexte = true;
  FLastLigne = -1;
  FContexte->FLigne = 0;
  FContexte->FColonne = 1;
  FContexte->FInterpolationsTS.clear();
  FContexte->FToken.clear();
  FContexte->FGenreToken = TypeGenreTokenJs::FIN;
  FDernierSignificatif.clear();
  FGenreDernierSignificatif = TypeGenreTokenJs::FIN;
}

void TParseurCodeJs::SetFichier(const String& ANomFichier, TStream* AStream) {
  String texte;
  if (AStream) {
    LireTexteFlux(*AStream, texte, TEncoding::UTF8());
  } else {
    TFileStream flux(ANomFichier, fmOpenRead | fmShareDenyWrite);
    LireTexteFlux(flux, texte, TEncoding::UTF8());
  }
  SetChaine(texte, ANomFichier);
}

bool TParseurCodeJs::AllerAuDebut() {
  if (!FAvecTexte) return false;
  FContexte->FLigne = 0;
  FContexte->FColonne = 1;
  FContexte->FInterpolationsTS.clear();
  FContexte->FToken.clear();
  FContexte->FGenreToken = TypeGenreTokenJs::FIN;
  FDernierSignificatif.clear();
  FGenreDernierSignificatif = TypeGenreTokenJs::FIN;
  Avancer();
  return true;
}

bool TParseurCodeJs::ChargerLigne(int32_t ALigne) {
  if (ALigne < 0 || ALigne >= static_cast<int32_t>(FLignes.size())) return false;
  const auto& l = FLignes[static_cast<size_t>(ALigne)];
  FBufferLigne = StringView(FTexte).substr(l.first, l.second);
  FLastLigne = ALigne;
  FLengthBufferLigne = static_cast<int32_t>(l.second);
  return true;
}

bool TParseurCodeJs::RegexPossible() const {
  if (Langage != TypeLangageOffuscation::TLO_Javascript) return false;
  const String& t = FDernierSignificatif;
  switch (FGenreDernierSignificatif) {
    case TypeGenreTokenJs::FIN:
      return true;
    case TypeGenreTokenJs::IDENT:
      return MotAvantExpression(t);
    case TypeGenreTokenJs::OPERATEURMUL:
      return t != u"++" && t != u"--";
    case TypeGenreTokenJs::SYMBOLE:
      if (t.size() != 1) return true;  // "=>" and "..."
      switch (t[0]) {
        case u')': case u']': case u'$': case u'.':
          return false;
        default:
          // Other characters (letters outside the identifier class) stand
          // for names.
          return t[0] < 0x80;
      }
    default:
      return false;
  }
}

void TParseurCodeJs::LireNombre(char16_t c) {
  TContexteParseurJs& x = *FContexte;
  const StringView ligne = FBufferLigne;
  const int32_t longueur = FLengthBufferLigne;
  auto admis = [](char16_t ch, bool hexa) {
    if ((ch >= u'0' && ch <= u'9') || ch == u'.') return true;
    return hexa && ((ch >= u'A' && ch <= u'H') || (ch >= u'a' && ch <= u'h'));
  };
  String& token = x.FToken;
  token.clear();
  bool hexa = false;
  if (c == u'0' && x.FColonne < longueur && ligne[static_cast<size_t>(x.FColonne)] == u'x') {
    token.push_back(u'0');
    ++x.FColonne;
    hexa = true;
  }
  // The character at FColonne is taken, then the admitted ones after it.
  for (;;) {
    token.push_back(ligne[static_cast<size_t>(x.FColonne - 1)]);
    ++x.FColonne;
    if (x.FColonne > longueur) break;
    const char16_t suivant = ligne[static_cast<size_t>(x.FColonne - 1)];
    if (!admis(suivant, hexa)) break;
    if (suivant == u'.' && x.FColonne < longueur && ligne[static_cast<size_t>(x.FColonne)] == u'.') break;
  }
  if (x.FColonne <= longueur) {
    const char16_t e = ligne[static_cast<size_t>(x.FColonne - 1)];
    if (e == u'e' || e == u'E') {
      bool prendre = Langage == TypeLangageOffuscation::TLO_Javascript;
      if (!prendre) {
        // "2em" is a number and its unit.
        const bool dernier = x.FColonne == longueur;
        prendre = dernier || (ligne[static_cast<size_t>(x.FColonne)] != u'm' &&
                              ligne[static_cast<size_t>(x.FColonne)] != u'M');
      }
      if (prendre) {
        token.push_back(e);
        ++x.FColonne;
        bool premier = true;
        while (x.FColonne <= longueur) {
          const char16_t ch = ligne[static_cast<size_t>(x.FColonne - 1)];
          const bool ok = premier ? ((ch >= u'0' && ch <= u'9') || ch == u'+' || ch == u'-') : admis(ch, hexa);
          if (!ok) break;
          token.push_back(ch);
          ++x.FColonne;
          premier = false;
        }
      }
    }
  }
  x.FGenreToken = TypeGenreTokenJs::NOMBRE;
}

bool TParseurCodeJs::Avancer() {
  if (!FAvecTexte) return false;
  TContexteParseurJs& x = *FContexte;
  if (x.FGenreToken != TypeGenreTokenJs::FIN && x.FGenreToken != TypeGenreTokenJs::VIDE &&
      x.FGenreToken != TypeGenreTokenJs::COMMENTAIRE) {
    FDernierSignificatif = x.FToken;
    FGenreDernierSignificatif = x.FGenreToken;
  }
  x.FGenreToken = TypeGenreTokenJs::FIN;
  x.FToken.clear();
  FPreToken.clear();
  FNbPreLignes = 0;
  TypeEtatScan etat = TypeEtatScan::Normal;
  char16_t fermant = 0;  // the quote that ends the current string
  bool echappe = false;
  bool classe = false;
  bool continuation = false;
  char16_t dernierExamine = 0;

  if (x.FLigne != FLastLigne && !ChargerLigne(x.FLigne)) return false;
  if (!x.FInterpolationsTS.empty() && x.FInterpolationsTS.back() < 0) {
    x.FInterpolationsTS.pop_back();
    etat = TypeEtatScan::Chaine;
    fermant = u'`';
  }

  const int32_t nombreLignes = static_cast<int32_t>(FLignes.size());
  while (x.FGenreToken == TypeGenreTokenJs::FIN) {
    while (x.FColonne > FLengthBufferLigne && x.FLigne < nombreLignes) {
      if (etat == TypeEtatScan::Regex)
        throw EExceptionParsing(Res(RS_RetourChariotRegex_SS), {x.FToken, x.FNomFichier});
      if (etat == TypeEtatScan::Chaine && fermant != u'`' && !continuation)
        throw EExceptionParsing(Res(RS_RetourChariotChaine_SS), {x.FToken, x.FNomFichier});
      if (etat == TypeEtatScan::Normal && (FNbPreLignes > 0 || !FPreToken.empty())) {
        x.FGenreToken = TypeGenreTokenJs::VIDE;
        x.FToken.clear();
        return true;
      }
      ++x.FLigne;
      if (!ChargerLigne(x.FLigne)) {
        if (!x.FInterpolationsTS.empty())
          throw EExceptionParsing(Res(RS_InterpolationsNonFermees_DS),
                                  {static_cast<int32_t>(x.FInterpolationsTS.size()), x.FNomFichier});
        x.FToken.clear();
        return false;
      }
      x.FColonne = 1;
      if (etat == TypeEtatScan::Normal)
        ++FNbPreLignes;
      else
        x.FToken += u"\r\n";
      continuation = false;
    }
    if (x.FLigne >= nombreLignes) break;

    continuation = false;
    const StringView ligne = FBufferLigne;
    const int32_t longueur = FLengthBufferLigne;
    const size_t i = static_cast<size_t>(x.FColonne - 1);
    const char16_t c = ligne[i];
    const char16_t suivant = x.FColonne < longueur ? ligne[i + 1] : u'\n';
    const char16_t suivant2 = x.FColonne + 1 < longueur ? ligne[i + 2] : u'\n';
    const char16_t precedent = x.FColonne > 1 ? ligne[i - 1] : dernierExamine;
    dernierExamine = c;

    switch (etat) {
      case TypeEtatScan::Commentaire:
        if (c == u'*' && x.FToken.size() >= 2 && suivant == u'/') {
          x.FToken += u"*/";
          x.FColonne += 2;
          x.FGenreToken = TypeGenreTokenJs::COMMENTAIRE;
          return true;
        }
        x.FToken.push_back(c);
        break;

      case TypeEtatScan::Regex: {
        if (echappe)
          echappe = false;
        else if (c == u'\\' && precedent == u'\\')
          echappe = true;
        if (!classe) {
          if (c == u'[' && (precedent != u'\\' || (i >= 2 && ligne[i - 2] == u'\\'))) classe = true;
        } else if (suivant == u']' && (c != u'\\' || echappe)) {
          classe = false;
        }
        x.FToken.push_back(c);
        if (!classe && suivant == u'/' && (c != u'\\' || echappe)) {
          x.FToken.push_back(u'/');
          ++x.FColonne;  // over the "/"
          auto estDrapeau = [](char16_t f) { return f == u'i' || f == u'g' || f == u'm'; };
          for (int k = 0; k < 3; ++k) {
            if (x.FColonne >= longueur) break;
            const char16_t f = ligne[static_cast<size_t>(x.FColonne)];
            if (!estDrapeau(f)) break;
            x.FToken.push_back(f);
            ++x.FColonne;
          }
          x.FGenreToken = TypeGenreTokenJs::EXPREG;
        }
        break;
      }

      case TypeEtatScan::Chaine:
        if (fermant == u'`' && c == u'$' && suivant == u'{') {
          x.FGenreToken = TypeGenreTokenJs::TEMPLATESTRING;
          x.FInterpolationsTS.push_back(0);
          return true;
        }
        x.FToken.push_back(c);
        if (c == u'\\') {
          // A backslash always takes the character after it, so that "\\\""
          // and "\${" stay inside the string.
          if (x.FColonne < longueur) {
            x.FToken.push_back(suivant);
            ++x.FColonne;
            dernierExamine = suivant;
          } else {
            continuation = true;
          }
        } else if (c == fermant) {
          x.FGenreToken = fermant == u'`' ? TypeGenreTokenJs::TEMPLATESTRING : TypeGenreTokenJs::CHAINE;
          etat = TypeEtatScan::Normal;
        }
        break;

      case TypeEtatScan::Normal: {
        const TypeClasseCar classeC = ClasseCaractere(c);
        if (classeC == TypeClasseCar::Blanc) {
          FPreToken.push_back(c);
        } else if (classeC == TypeClasseCar::Guillemet) {
          etat = TypeEtatScan::Chaine;
          fermant = c;
          x.FToken.assign(1, c);
          if (c == u'`' && suivant == u'$' && suivant2 == u'{') {
            x.FGenreToken = TypeGenreTokenJs::TEMPLATESTRING;
            etat = TypeEtatScan::Normal;
            x.FInterpolationsTS.push_back(0);
          }
        } else if (c == u'/' && suivant == u'/' && Langage == TypeLangageOffuscation::TLO_Javascript) {
          x.FToken.assign(ligne.substr(i));
          x.FGenreToken = TypeGenreTokenJs::COMMENTAIRE;
          x.FColonne = longueur + 1;
          return true;
        } else if (c == u'/' && suivant == u'*') {
          etat = TypeEtatScan::Commentaire;
          x.FToken.assign(1, u'/');
        } else if (c == u'/' && suivant != u'=' && RegexPossible()) {
          etat = TypeEtatScan::Regex;
          x.FToken.assign(1, u'/');
        } else if (classeC == TypeClasseCar::Lettre) {
          size_t fin = i + 1;
          while (fin < ligne.size()) {
            const TypeClasseCar k = ClasseCaractere(ligne[fin]);
            if (k != TypeClasseCar::Lettre && k != TypeClasseCar::Chiffre) break;
            ++fin;
          }
          x.FToken.assign(ligne.substr(i, fin - i));
          x.FGenreToken = TypeGenreTokenJs::IDENT;
          x.FColonne = static_cast<int32_t>(fin) + 1;
          return true;
        } else if (classeC == TypeClasseCar::Chiffre) {
          LireNombre(c);
          return true;
        } else if (EstOperateurTriple(c, suivant, suivant2)) {
          x.FToken.assign(ligne.substr(i, 3));
          x.FColonne += 2;
          x.FGenreToken = TypeGenreTokenJs::OPERATEURMUL;
        } else if (EstOperateurDouble(c, suivant)) {
          x.FToken.assign(ligne.substr(i, 2));
          x.FColonne += 1;
          x.FGenreToken = TypeGenreTokenJs::OPERATEURMUL;
        } else if (c == u'=' && suivant == u'>') {
          x.FToken.assign(u"=>");
          x.FColonne += 1;
          x.FGenreToken = TypeGenreTokenJs::SYMBOLE;
        } else if (c == u'.' && suivant == u'.' && suivant2 == u'.') {
          x.FToken.assign(u"...");
          x.FColonne += 2;
          x.FGenreToken = TypeGenreTokenJs::SYMBOLE;
        } else {
          x.FToken.assign(1, c);
          x.FColonne += 1;
          x.FGenreToken = TypeGenreTokenJs::SYMBOLE;
          auto& pile = x.FInterpolationsTS;
          if (!pile.empty()) {
            if (c == u'}')
              --pile.back();
            else if (c == u'{' && precedent != u'$')
              ++pile.back();
          }
          return true;
        }
        break;
      }
    }
    ++x.FColonne;
  }
  return x.FGenreToken != TypeGenreTokenJs::FIN;
}

} // namespace Quorlin
