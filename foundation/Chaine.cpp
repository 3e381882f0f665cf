#include "foundation/Chaine.h"

#include "foundation/ExceptionSysteme.h"
#include "platform/rtl/Exception.h"

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace Quorlin {

namespace {

String Ajuste(StringView ATexte, bool AAvecTrim) {
  return AAvecTrim ? Trim(ATexte) : String(ATexte);
}

String FinDeLigne(int32_t AStyle) { return AStyle == flLF ? String(u"\n") : String(u"\r\n"); }

// Runs one ICU normaliser over a text; raises the folding failure on error.
String Normaliser(const UNormalizer2* ANormaliseur, StringView ATexte) {
  if (ATexte.empty()) return String();
  UErrorCode statut = U_ZERO_ERROR;
  String resultat(ATexte.size() * 3 + 16, u'\0');
  int32_t n = unorm2_normalize(ANormaliseur, ATexte.data(), static_cast<int32_t>(ATexte.size()),
                               resultat.data(), static_cast<int32_t>(resultat.size()), &statut);
  if (statut == U_BUFFER_OVERFLOW_ERROR) {
    statut = U_ZERO_ERROR;
    resultat.assign(n, u'\0');
    n = unorm2_normalize(ANormaliseur, ATexte.data(), static_cast<int32_t>(ATexte.size()),
                         resultat.data(), n, &statut);
  }
  if (EchecIcu(statut)) {
    errno = EILSEQ;
    throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"FoldString");
  }
  resultat.resize(n);
  return resultat;
}

const UNormalizer2* Instance(const UNormalizer2* (*AObtenir)(UErrorCode*)) {
  UErrorCode statut = U_ZERO_ERROR;
  const UNormalizer2* n = AObtenir(&statut);
  if (EchecIcu(statut) || !n) {
    errno = ENOENT;
    throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"FoldString");
  }
  return n;
}

String Utf16DuPoint(UChar32 c) {
  String s;
  if (U_IS_BMP(c)) s.push_back(static_cast<char16_t>(c));
  else { s.push_back(U16_LEAD(c)); s.push_back(U16_TRAIL(c)); }
  return s;
}

// Letters that are ligatures without a compatibility decomposition.
const char16_t* LigatureSansDecomposition(UChar32 c) {
  switch (c) {
    case 0x00C6: return u"AE";
    case 0x00E6: return u"ae";
    case 0x0152: return u"OE";
    case 0x0153: return u"oe";
    case 0x00DF: return u"ss";
    case 0x1E9E: return u"SS";
    default: return nullptr;
  }
}

bool EstLigatureNommee(UChar32 c) {
  char nom[128];
  UErrorCode statut = U_ZERO_ERROR;
  u_charName(c, U_UNICODE_CHAR_NAME, nom, sizeof nom, &statut);
  return !EchecIcu(statut) && std::strstr(nom, "LIGATURE") != nullptr;
}

// Applies AMappage to every code point; it returns true when it replaced one.
template <class F> String ParPoint(StringView ATexte, F AMappage) {
  String r;
  r.reserve(ATexte.size());
  size_t i = 0;
  while (i < ATexte.size()) {
    UChar32 c;
    U16_NEXT(ATexte.data(), i, ATexte.size(), c);
    if (!AMappage(c, r)) r += Utf16DuPoint(c);
  }
  return r;
}

String Developper(StringView ATexte) {
  const UNormalizer2* nfkd = Instance(&unorm2_getNFKDInstance);
  return ParPoint(ATexte, [&](UChar32 c, String& r) {
    if (c < 0x80) return false;
    if (const char16_t* s = LigatureSansDecomposition(c)) { r += s; return true; }
    if (!EstLigatureNommee(c)) return false;
    const String d = Normaliser(nfkd, Utf16DuPoint(c));
    for (char16_t u : d) if (!u_isalpha(u)) return false;
    r += d;
    return true;
  });
}

String PlierZoneCompatibilite(StringView ATexte) {
  const UNormalizer2* nfkc = Instance(&unorm2_getNFKCInstance);
  return ParPoint(ATexte, [&](UChar32 c, String& r) {
    // Compatibility ideographs, presentation forms, half- and full-width forms.
    if (c < 0xF900 || c > 0xFFEF) return false;
    r += Normaliser(nfkc, Utf16DuPoint(c));
    return true;
  });
}

String PlierChiffres(StringView ATexte) {
  return ParPoint(ATexte, [](UChar32 c, String& r) {
    if (c < 0x80 || u_charType(c) != U_DECIMAL_DIGIT_NUMBER) return false;
    r.push_back(static_cast<char16_t>(u'0' + u_charDigitValue(c)));
    return true;
  });
}

} // namespace

int32_t DernierePositionCaractere(char16_t ACaractere, StringView ATexte, int32_t ANombre) {
  int32_t n = static_cast<int32_t>(ATexte.size());
  if (ANombre > 0 && ANombre < n) n = ANombre;
  for (int32_t i = n; i >= 1; --i)
    if (ATexte[i - 1] == ACaractere) return i;
  return 0;
}

int32_t DernierePositionChaine(StringView AMotif, StringView ATexte, int32_t ADepart) {
  if (AMotif.empty() || AMotif.size() > ATexte.size()) return 0;
  size_t depart = ATexte.size() - AMotif.size();
  if (ADepart > 0 && static_cast<size_t>(ADepart - 1) < depart) depart = ADepart - 1;
  const size_t p = ATexte.rfind(AMotif, depart);
  return p == StringView::npos ? 0 : static_cast<int32_t>(p) + 1;
}

void SupprimerCaracteres(String& ATexte, StringView ACaracteres) {
  if (ACaracteres.empty()) return;
  std::erase_if(ATexte, [&](char16_t c) { return ACaracteres.find(c) != StringView::npos; });
}

void GarderChiffres(String& ATexte) {
  std::erase_if(ATexte, [](char16_t c) { return !EstChiffre(c); });
}

bool EstChiffre(char16_t ACaractere) { return ACaractere >= u'0' && ACaractere <= u'9'; }

bool CaractereDans(char16_t ACaractere, StringView ATexte) {
  return ATexte.find(ACaractere) != StringView::npos;
}

int32_t CompterCaractere(char16_t ACaractere, StringView ATexte) {
  int32_t n = 0;
  for (char16_t c : ATexte) n += c == ACaractere;
  return n;
}

String ExtraireJusquAuCaractere(String& ATexte, char16_t ACaractere) {
  return ExtraireJusquAuSeparateur(ATexte, StringView(&ACaractere, 1));
}

String ExtraireJusquAuSeparateur(String& ATexte, StringView ASeparateur) {
  const size_t p = ASeparateur.empty() ? String::npos : ATexte.find(ASeparateur);
  String resultat;
  if (p == String::npos) {
    resultat.swap(ATexte);
  } else {
    resultat = ATexte.substr(0, p);
    ATexte.erase(0, p + ASeparateur.size());
  }
  return resultat;
}

void AjouterAvecSeparateur(String& ATexte, StringView AElement, StringView ASeparateur) {
  if (!ATexte.empty()) ATexte += ASeparateur;
  ATexte += AElement;
}

void AjouterLigne(String& ATexte, StringView ALigne) { AjouterAvecSeparateur(ATexte, ALigne, u"\r\n"); }

std::vector<String> DecouperChaine(StringView ATexte, StringView ASeparateur, int32_t ANombreMax,
                                   bool AAvecTrim) {
  std::vector<String> pieces;
  if (ANombreMax == 0) return pieces;
  size_t debut = 0;
  while (!ASeparateur.empty() && (ANombreMax < 0 || static_cast<int32_t>(pieces.size()) < ANombreMax - 1)) {
    const size_t p = ATexte.find(ASeparateur, debut);
    if (p == StringView::npos) break;
    pieces.push_back(Ajuste(ATexte.substr(debut, p - debut), AAvecTrim));
    debut = p + ASeparateur.size();
  }
  pieces.push_back(Ajuste(ATexte.substr(debut), AAvecTrim));
  return pieces;
}

String PrefixeCommun(StringView A, StringView B, bool ASensibleCasse) {
  size_t n = 0;
  const size_t max = std::min(A.size(), B.size());
  while (n < max) {
    char16_t a = A[n], b = B[n];
    if (!ASensibleCasse && a != b) {
      a = static_cast<char16_t>(u_tolower(a));
      b = static_cast<char16_t>(u_tolower(b));
    }
    if (a != b) break;
    ++n;
  }
  return String(A.substr(0, n));
}

String SerialiserTableauChaines(const std::vector<String>& AChaines, char16_t ATerminateur,
                                char16_t AEchappement) {
  String r;
  for (const String& s : AChaines) {
    for (char16_t c : s) {
      if (c == ATerminateur || c == AEchappement) r.push_back(AEchappement);
      r.push_back(c);
    }
    r.push_back(ATerminateur);
  }
  return r;
}

std::vector<String> DeserialiserTableauChaines(StringView ATexte, char16_t ATerminateur,
                                               char16_t AEchappement) {
  std::vector<String> elements;
  String courant;
  bool ouvert = false;  // characters taken since the last terminator
  for (size_t i = 0; i < ATexte.size(); ++i) {
    char16_t c = ATexte[i];
    if (c == AEchappement) {
      if (++i == ATexte.size()) throw Exception(Res(RS_ChaineTronquee));
      courant.push_back(ATexte[i]);
      ouvert = true;
    } else if (c == ATerminateur) {
      elements.push_back(std::move(courant));
      courant.clear();
      ouvert = false;
    } else {
      courant.push_back(c);
      ouvert = true;
    }
  }
  if (ouvert) throw Exception(Res(RS_ChaineTronquee));
  return elements;
}

String ReplierChaine(StringView ATexte, uint32_t AFlags) {
  constexpr uint32_t connus = rcPlierZoneCompatibilite | rcPrecompose | rcComposite | rcPlierChiffres |
                              rcDevelopperLigatures;
  const bool composition = AFlags & (rcPrecompose | rcComposite);
  // The same combinations the system refuses.
  if ((AFlags & ~connus) || (AFlags & rcPrecompose && AFlags & rcComposite) ||
      (AFlags & rcDevelopperLigatures && composition)) {
    errno = EINVAL;
    throw CreerExceptionDerniereErreurRes(RS_ErreurInterne_DSS, u"FoldString");
  }
  if (ATexte.empty()) return String();
  String r(ATexte);
  if (AFlags & rcPlierZoneCompatibilite) r = PlierZoneCompatibilite(r);
  if (AFlags & rcPlierChiffres) r = PlierChiffres(r);
  if (AFlags & rcDevelopperLigatures) r = Developper(r);
  if (AFlags & rcComposite) r = Normaliser(Instance(&unorm2_getNFDInstance), r);
  if (AFlags & rcPrecompose) r = Normaliser(Instance(&unorm2_getNFCInstance), r);
  return r;
}

String SupprimerAccents(StringView ATexte) {
  if (ATexte.empty()) return String();
  String r = ReplierChaine(ATexte, rcComposite);
  std::erase_if(r, [](char16_t c) { return c >= 0x0300 && c <= 0x036F; });
  return ReplierChaine(r, rcPrecompose);
}

String DevelopperLigatures(StringView ATexte) { return ReplierChaine(ATexte, rcDevelopperLigatures); }

String NormaliserITurc(StringView ATexte) {
  String r(ATexte);
  for (char16_t& c : r) {
    if (c == 0x0131) c = u'i';
    else if (c == 0x0130) c = u'I';
  }
  return r;
}

String PreparerChainePourRecherche(StringView ATexte, uint32_t AOptions, bool ATurc) {
  String r(ATexte);
  if (AOptions != 0 && ATurc) r = NormaliserITurc(r);
  if (AOptions & ocIgnorerDiacritiques) r = SupprimerAccents(r);
  if ((AOptions & ocIgnorerCasse) && !r.empty()) {
    UErrorCode statut = U_ZERO_ERROR;
    String bas(r.size() + 8, u'\0');
    int32_t n = u_strToLower(bas.data(), static_cast<int32_t>(bas.size()), r.data(),
                             static_cast<int32_t>(r.size()), "", &statut);
    if (statut == U_BUFFER_OVERFLOW_ERROR) {
      statut = U_ZERO_ERROR;
      bas.assign(n, u'\0');
      n = u_strToLower(bas.data(), n, r.data(), static_cast<int32_t>(r.size()), "", &statut);
    }
    if (EchecIcu(statut)) {
      errno = EILSEQ;
      throw EOSError(FormaterDerniereErreurRes(RS_ErreurInterne_DSS, u"LCMapString"));
    }
    bas.resize(n);
    r = std::move(bas);
  }
  return r;
}

String AjusterFinsDeLigne(StringView ATexte, int32_t AStyle) {
  const String fin = FinDeLigne(AStyle);
  String r;
  r.reserve(ATexte.size());
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const char16_t c = ATexte[i];
    if (c == u'\r' || c == u'\n') {
      // CR LF and LF CR are one break each.
      if (i + 1 < ATexte.size() && (ATexte[i + 1] == u'\r' || ATexte[i + 1] == u'\n') && ATexte[i + 1] != c) ++i;
      r += fin;
    } else {
      r.push_back(c);
    }
  }
  return r;
}

String AjusterFinsDeLigneDefaut(StringView ATexte) { return AjusterFinsDeLigne(ATexte, flDefaut); }

String CouperLignes(StringView ATexte, StringView ASeparateur, int32_t ALongueurMax) {
  // A maximum below one could never shorten a line.
  if (ALongueurMax < 1) return String(ATexte);
  const size_t max = static_cast<size_t>(ALongueurMax);
  String r;
  StringView reste = ATexte;
  // Iterative form of: left part, separator, then the right part wrapped again.
  while (reste.size() > max) {
    const size_t s = ASeparateur.empty() ? StringView::npos : reste.find(ASeparateur);
    StringView droite;
    if (s != StringView::npos) {
      r += CouperLignes(reste.substr(0, s), ASeparateur, ALongueurMax);
      droite = reste.substr(s + ASeparateur.size());
    } else {
      const size_t espace = reste.substr(0, max).rfind(u' ');
      const size_t coupe = espace == StringView::npos ? max : espace + 1;
      r += reste.substr(0, coupe);
      droite = reste.substr(coupe);
    }
    r += ASeparateur;
    reste = droite;
  }
  r += reste;
  return r;
}

String CouperLignesStyle(StringView ATexte, int32_t ALongueurMax, int32_t AStyle) {
  return CouperLignes(ATexte, FinDeLigne(AStyle), ALongueurMax);
}

String CouperLignesDefaut(StringView ATexte, int32_t ALongueurMax) {
  return CouperLignesStyle(ATexte, ALongueurMax, flDefaut);
}

} // namespace Quorlin
