/*
 * Turns header text into RFC 2047 encoded words and reads such headers back. EncoderEntete cuts
 * the UTF-8 form into alternating blank and non-blank pieces, marks those that must be encoded,
 * lets Optimiser mark more where that shortens the line, then writes each run of marked pieces
 * through EcrireMotEncode. Marks are only ever added, so a piece with non-ASCII bytes cannot fall
 * back to plain text. DecoderEntete walks the line once, hands each encoded word to DecoderMot and
 * raises at the first malformed part.
 */
#include "mail/smtp/EncodageEnteteMime.h"

#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

namespace detail_entete_mime {

constexpr std::string_view DebutMotEncode = "=?utf-8?Q?";
constexpr std::string_view FinMotEncode = "?=";
constexpr size_t LongueurMaxMotEncode = 75;
// The exhaustive search costs the factorial of the number of gaps between
// encoded runs.  Above this many, each gap is merged when that alone makes
// the line shorter: the same length when no quote rule ties gaps together.
constexpr size_t NbMaxIntervallesRecherche = 6;

// '=', '?' and '_' must stay out of this set: each has a meaning of its own inside an encoded
// word.
bool EstLaisseTel(uint8_t AOctet) {
  return (AOctet >= '0' && AOctet <= '9') || (AOctet >= 'A' && AOctet <= 'Z') || (AOctet >= 'a' && AOctet <= 'z') ||
         AOctet == '!' || AOctet == '*' || AOctet == '+' || AOctet == '-' || AOctet == '/';
}

// An escaped octet takes three characters: é, the octets C3 A9, becomes "=C3=A9". A blank becomes
// "=20", not '_'.
void AjouterOctetEncode(uint8_t AOctet, std::string& ASortie) {
  static constexpr char Hexa[] = "0123456789ABCDEF";
  if (EstLaisseTel(AOctet)) {
    ASortie += static_cast<char>(AOctet);
  } else {
    ASortie += '=';
    ASortie += Hexa[AOctet >> 4];
    ASortie += Hexa[AOctet & 0xF];
  }
}

bool EstBlanc(uint8_t AOctet) { return AOctet == ' ' || AOctet == '\t'; }

// An encoded word, split where needed into words of at most 75 characters
// joined by a fold; a character's bytes never straddle two words.
void EcrireMotEncode(const TBytes& AOctets, std::string& ASortie) {
  // 75 - 10 - 2 leaves 63 characters. é takes six, so ten of them fit in a word (60) and an
  // eleventh (66) opens the next.
  const size_t maxCharge = LongueurMaxMotEncode - DebutMotEncode.size() - FinMotEncode.size();
  std::string mot;
  size_t i = 0;
  bool premier = true;
  auto fermer = [&] {
    if (!premier) ASortie += "\r\n ";
    ASortie += DebutMotEncode;
    ASortie += mot;
    ASortie += FinMotEncode;
    mot.clear();
    premier = false;
  };
  while (i < AOctets.size()) {
    std::string caractere;
    AjouterOctetEncode(AOctets[i++], caractere);
    while (i < AOctets.size() && (AOctets[i] & 0xC0) == 0x80) AjouterOctetEncode(AOctets[i++], caractere);
    // Closing only a word that holds something keeps the first character from producing an empty
    // word.
    if (!mot.empty() && mot.size() + caractere.size() > maxCharge) fermer();
    mot += caractere;
  }
  // Also runs for empty input and would then write an empty word, so callers pass at least one
  // octet.
  fermer();
}

// Counts the unmarked runs that have a marked piece on both sides: 0 1 0 0 1 0 gives 1, since the
// leading and trailing runs cannot join two encoded words.
size_t NbIntervalles(const std::vector<bool>& AChoix) {
  size_t n = 0;
  bool vuMarque = false, dansIntervalle = false;
  for (bool marque : AChoix) {
    if (marque) {
      if (dansIntervalle) ++n;
      vuMarque = true;
      dansIntervalle = false;
    } else if (vuMarque) {
      dansIntervalle = true;
    }
  }
  return n;
}

[[noreturn]] void LeverEnteteIncorrect(const char16_t* ARaison) {
  throw Exception(Res(RS_EnteteEncodeIncorrect_S), {String(ARaison)});
}

int ValeurHexa(char AChar) {
  if (AChar >= '0' && AChar <= '9') return AChar - '0';
  if (AChar >= 'A' && AChar <= 'F') return AChar - 'A' + 10;
  if (AChar >= 'a' && AChar <= 'f') return AChar - 'a' + 10;
  return -1;
}

int ValeurBase64(char AChar) {
  if (AChar >= 'A' && AChar <= 'Z') return AChar - 'A';
  if (AChar >= 'a' && AChar <= 'z') return AChar - 'a' + 26;
  if (AChar >= '0' && AChar <= '9') return AChar - '0' + 52;
  if (AChar == '+') return 62;
  if (AChar == '/') return 63;
  return -1;
}

// Folds ASCII letters only, so the result does not depend on the locale.
bool EgalSansCasse(std::string_view A, std::string_view B) {
  return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
           return (x >= 'A' && x <= 'Z' ? x + 32 : x) == (y >= 'A' && y <= 'Z' ? y + 32 : y);
         });
}

// Valid UTF-8 without overlong forms, surrogates or values above U+10FFFF.
bool EstUtf8Valide(const std::string& AOctets) {
  size_t i = 0;
  while (i < AOctets.size()) {
    const uint8_t c = static_cast<uint8_t>(AOctets[i]);
    size_t n;
    uint32_t v;
    if (c < 0x80) { ++i; continue; }
    // C0 and C1 could only begin overlong two-byte forms, so the range starts at C2; longer
    // overlong forms are caught once v is complete.
    if (c >= 0xC2 && c <= 0xDF) { n = 1; v = c & 0x1F; }
    else if (c >= 0xE0 && c <= 0xEF) { n = 2; v = c & 0x0F; }
    else if (c >= 0xF0 && c <= 0xF4) { n = 3; v = c & 0x07; }
    else return false;
    for (size_t k = 1; k <= n; ++k) {
      if (i + k >= AOctets.size()) return false;
      const uint8_t s = static_cast<uint8_t>(AOctets[i + k]);
      if ((s & 0xC0) != 0x80) return false;
      v = (v << 6) | (s & 0x3F);
    }
    // E0 80 80, for instance, has well-formed continuation bytes but yields v = 0, below the 0x800
    // that three bytes require.
    if ((n == 2 && v < 0x800) || (n == 3 && v < 0x10000) || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF))
      return false;
    i += n + 1;
  }
  return true;
}

// The bytes of one encoded word's text, or raises.
std::string DecoderMot(std::string_view ACharset, std::string_view AEncodage, std::string_view ATexte) {
  if (!EgalSansCasse(ACharset, "utf-8") && !EgalSansCasse(ACharset, "us-ascii"))
    LeverEnteteIncorrect(u"jeu de caractères");
  std::string octets;
  if (EgalSansCasse(AEncodage, "Q")) {
    for (size_t i = 0; i < ATexte.size(); ++i) {
      const char c = ATexte[i];
      if (c == '_') {
        octets += ' ';
      } else if (c == '=') {
        // Both digits must exist before they are read: a text ending in "=C" raises here.
        if (i + 2 >= ATexte.size()) LeverEnteteIncorrect(u"séquence =XX");
        const int h = ValeurHexa(ATexte[i + 1]), l = ValeurHexa(ATexte[i + 2]);
        if (h < 0 || l < 0) LeverEnteteIncorrect(u"séquence =XX");
        octets += static_cast<char>(h * 16 + l);
        i += 2;
      } else if (c > ' ' && c < 127) {
        octets += c;
      } else {
        LeverEnteteIncorrect(u"caractère");
      }
    }
  } else if (EgalSansCasse(AEncodage, "B")) {
    // Padding is mandatory, so the loop always ends on a complete block of four and no bits are
    // left over in bloc.
    if (ATexte.size() % 4 != 0) LeverEnteteIncorrect(u"base64");
    uint32_t bloc = 0;
    int nb = 0;
    size_t remplissage = 0;
    for (size_t i = 0; i < ATexte.size(); ++i) {
      const char c = ATexte[i];
      int v;
      if (c == '=') {
        // '=' may stand only in the last two positions, which also bounds remplissage to 2.
        if (i + 2 < ATexte.size()) LeverEnteteIncorrect(u"base64");
        ++remplissage;
        v = 0;
      } else {
        // Refuses data after padding, as in "QQ=Q".
        if (remplissage) LeverEnteteIncorrect(u"base64");
        v = ValeurBase64(c);
        if (v < 0) LeverEnteteIncorrect(u"base64");
      }
      bloc = (bloc << 6) | static_cast<uint32_t>(v);
      if (++nb == 4) {
        // "QQ==" has two padding signs, so only the top octet of the block, 0x41, is kept.
        const size_t n = 3 - remplissage;
        for (size_t k = 0; k < n; ++k) octets += static_cast<char>((bloc >> (16 - 8 * k)) & 0xFF);
        bloc = 0;
        nb = 0;
      }
    }
  } else {
    LeverEnteteIncorrect(u"encodage");
  }
  if (EgalSansCasse(ACharset, "us-ascii")) {
    for (char c : octets)
      if (static_cast<uint8_t>(c) >= 128) LeverEnteteIncorrect(u"caractère");
  } else if (!EstUtf8Valide(octets)) {
    // Each word is validated alone, so a character whose octets are split over two words is
    // refused; EcrireMotEncode does not split one.
    LeverEnteteIncorrect(u"UTF-8");
  }
  return octets;
}

} // namespace detail_entete_mime

using namespace detail_entete_mime;

// Stores both forms and their sizes so that CalculerTaille can compare many choices without
// encoding again. The quote and parenthesis flags stay false unless AGuillemetsAparies is set,
// which turns off the pairing rules that rely on them.
TypeMorceauEnteteMime TypeMorceauEnteteMime::Create(const uint8_t* AValeur, size_t ATaille, bool AGuillemetsAparies) {
  TypeMorceauEnteteMime m;
  m.Valeur.assign(AValeur, AValeur + ATaille);
  std::string encodee;
  for (size_t i = 0; i < ATaille; ++i) {
    const uint8_t o = AValeur[i];
    AjouterOctetEncode(o, encodee);
    if (o >= 128) m.ContientUnCaractereEtendu = true;
    if (AGuillemetsAparies) {
      if (o == '"') m.ContientUnGuillemet = true;
      if (o == '(' || o == ')') m.ContientUneParenthese = true;
    }
  }
  m.ValeurEncodee.assign(encodee.begin(), encodee.end());
  m.TailleValeur = static_cast<uint32_t>(m.Valeur.size());
  m.TailleValeurEncodee = static_cast<uint32_t>(m.ValeurEncodee.size());
  return m;
}

String TEncodageEnteteMime::EncoderEntete(const String& AEntete, bool AGuillemetsAparies) {
  // A valid fold takes three characters, hence the restart at i + 3; a CR or LF anywhere else, or
  // a fold with nothing after it, raises.
  for (size_t i = AEntete.find_first_of(u"\r\n"); i != String::npos; i = AEntete.find_first_of(u"\r\n", i + 3))
    if (AEntete[i] != u'\r' || i + 2 >= AEntete.size() || AEntete[i + 1] != u'\n' ||
        (AEntete[i + 2] != u' ' && AEntete[i + 2] != u'\t'))
      throw Exception(Res(RS_EnteteAvecFinDeLigne));
  // Pure ASCII comes back untouched, so a value that is already encoded is not encoded twice.
  if (std::all_of(AEntete.begin(), AEntete.end(), [](char16_t c) { return c < 128; })) return AEntete;

  const std::string utf8 = ChaineVersUtf8(AEntete);
  const auto* octets = reinterpret_cast<const uint8_t*>(utf8.data());
  TypeMorceauxEnteteMime morceaux;
  size_t debut = 0;
  // i goes up to the size itself so that the last piece is closed too. "é à" gives three pieces:
  // "é", " " and "à".
  for (size_t i = 1; i <= utf8.size(); ++i)
    if (i == utf8.size() || EstBlanc(octets[i]) != EstBlanc(octets[i - 1])) {
      morceaux.push_back(TypeMorceauEnteteMime::Create(octets + debut, i - debut, AGuillemetsAparies));
      debut = i;
    }

  TypeChoix choix(morceaux.size());
  bool forcer = false;
  for (size_t i = 0; i < morceaux.size(); ++i) {
    choix[i] = morceaux[i].ContientUnCaractereEtendu;
    // In "Zoé Martin" written with its quotes, the opening quote would be encoded with Zoé and the
    // closing one left plain; forcing marks both.
    if (choix[i] && morceaux[i].ContientUnGuillemet) forcer = true;
  }
  if (forcer) ForcerGuillemetsEtParentheses(morceaux, choix);
  // Optimiser takes this as the length to beat, so it must be computed after the forced marks.
  uint32_t taille = CalculerTaille(morceaux, choix);
  Optimiser(morceaux, choix, taille);
  // Readers drop the blanks between two encoded words: blanks alone between
  // two of them must be encoded too, however long.
  for (size_t i = 1; i + 1 < morceaux.size(); ++i)
    if (!choix[i] && choix[i - 1] && choix[i + 1] && EstBlanc(morceaux[i].Valeur.front())) choix[i] = true;

  std::string sortie;
  TBytes motEncode;
  for (size_t i = 0; i < morceaux.size(); ++i) {
    if (choix[i]) {
      // Neighbouring marked pieces share one encoded word, blanks included.
      motEncode.insert(motEncode.end(), morceaux[i].Valeur.begin(), morceaux[i].Valeur.end());
    } else {
      if (!motEncode.empty()) EcrireMotEncode(motEncode, sortie);
      motEncode.clear();
      sortie.append(morceaux[i].Valeur.begin(), morceaux[i].Valeur.end());
    }
  }
  if (!motEncode.empty()) EcrireMotEncode(motEncode, sortie);
  // Widening char by char is correct because sortie is pure ASCII: the pieces with higher octets
  // were all marked.
  return String(sortie.begin(), sortie.end());
}

void TEncodageEnteteMime::ForcerGuillemetsEtParentheses(const TypeMorceauxEnteteMime& AMorceaux, TypeChoix& AChoix) {
  for (size_t i = 0; i < AMorceaux.size(); ++i)
    if (AMorceaux[i].ContientUnGuillemet || AMorceaux[i].ContientUneParenthese) AChoix[i] = true;
}

// Counts the opening and closing of each run of marked pieces once. The extra words and folds that
// EcrireMotEncode adds to long runs are not counted.
uint32_t TEncodageEnteteMime::CalculerTaille(const TypeMorceauxEnteteMime& AMorceaux, const TypeChoix& AChoix) {
  uint32_t taille = 0;
  bool precedentMarque = false;
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    if (AChoix[i]) {
      taille += AMorceaux[i].TailleValeurEncodee + (precedentMarque ? 0 : DebutMotEncode.size());
    } else {
      taille += AMorceaux[i].TailleValeur + (precedentMarque ? FinMotEncode.size() : 0);
    }
    precedentMarque = AChoix[i];
  }
  if (precedentMarque) taille += FinMotEncode.size();
  return taille;
}

// Tries to encode the gaps between marked runs. Merging a gap saves 12 characters of delimiters
// and costs 2 per octet to escape. For "é à", separate words take 37 characters (16 + 3 + 16 + 2)
// and a single one 27. AChoix and ATaille change together, and only for a strictly shorter line.
void TEncodageEnteteMime::Optimiser(const TypeMorceauxEnteteMime& AMorceaux, TypeChoix& AChoix, uint32_t& ATaille) {
  const bool exhaustif = NbIntervalles(AChoix) <= NbMaxIntervallesRecherche;
  TypeChoix meilleur;
  uint32_t meilleureTaille = ATaille;
  bool avecCandidat = false;
  bool vuMarque = false;
  // SIZE_MAX means that no gap is open. Plain pieces before the first marked one never open a gap,
  // and those after the last never reach a merge.
  size_t debutIntervalle = SIZE_MAX;
  for (size_t i = 0; i < AMorceaux.size(); ++i) {
    if (!AChoix[i]) {
      if (vuMarque && debutIntervalle == SIZE_MAX) debutIntervalle = i;
      continue;
    }
    if (debutIntervalle != SIZE_MAX) {
      // Without the full search, each trial builds on the merges already kept; with it, each
      // starts from AChoix and the recursion explores the combinations.
      TypeChoix copie = exhaustif || !avecCandidat ? AChoix : meilleur;
      bool guillemet = false;
      for (size_t k = debutIntervalle; k < i; ++k) {
        copie[k] = true;
        guillemet = guillemet || AMorceaux[k].ContientUnGuillemet;
      }
      // Encoding a quote from the gap could leave its partner plain, so every piece with a quote
      // or parenthesis follows, and the size is taken afterwards.
      if (guillemet) ForcerGuillemetsEtParentheses(AMorceaux, copie);
      uint32_t tailleCopie = CalculerTaille(AMorceaux, copie);
      // The recursion ends because each level has marked at least one more piece; it updates copie
      // and tailleCopie to the best found below.
      if (exhaustif) Optimiser(AMorceaux, copie, tailleCopie);
      if (tailleCopie < meilleureTaille) {
        meilleur = std::move(copie);
        meilleureTaille = tailleCopie;
        avecCandidat = true;
      }
    }
    vuMarque = true;
    debutIntervalle = SIZE_MAX;
  }
  if (avecCandidat) {
    AChoix = std::move(meilleur);
    ATaille = meilleureTaille;
  }
}

String TEncodageEnteteMime::DecoderEntete(std::string_view AEntete) {
  std::string octets;
  // Blanks after an encoded word are held back: they vanish when another
  // encoded word follows.
  std::string blancsEnAttente;
  // Tells whether the last thing read, blanks aside, was an encoded word; only then are blanks
  // held back.
  bool apresMot = false;
  size_t i = 0;
  while (i < AEntete.size()) {
    const char c = AEntete[i];
    if (static_cast<uint8_t>(c) >= 128) LeverEnteteIncorrect(u"caractère non ASCII");
    if (c == '\r') {
      if (i + 2 >= AEntete.size()) LeverEnteteIncorrect(u"fin de ligne");
      if (AEntete[i + 1] != '\n' || !EstBlanc(static_cast<uint8_t>(AEntete[i + 2])))
        LeverEnteteIncorrect(u"fin de ligne");
      i += 2;  // the blank that follows stays
      continue;
    }
    if (c == '\n') LeverEnteteIncorrect(u"fin de ligne");
    if (EstBlanc(static_cast<uint8_t>(c))) {
      (apresMot ? blancsEnAttente : octets) += c;
      ++i;
      continue;
    }
    if (c == '=' && i + 1 < AEntete.size() && AEntete[i + 1] == '?') {
      const size_t q1 = AEntete.find('?', i + 2);
      const size_t q2 = q1 == std::string_view::npos ? q1 : AEntete.find('?', q1 + 1);
      // The search starts after the third '?': in "=?utf-8?Q?=C3=A9?=" that '?' and the '=' of
      // "=C3" would otherwise pass for the end.
      const size_t fin = q2 == std::string_view::npos ? q2 : AEntete.find("?=", q2 + 1);
      if (fin == std::string_view::npos) LeverEnteteIncorrect(u"mot encodé");
      const std::string_view texte = AEntete.substr(q2 + 1, fin - q2 - 1);
      if (texte.find_first_of(" \t\r\n") != std::string_view::npos) LeverEnteteIncorrect(u"mot encodé");
      octets += DecoderMot(AEntete.substr(i + 2, q1 - i - 2), AEntete.substr(q1 + 1, q2 - q1 - 1), texte);
      // Drops the blank of the fold that EcrireMotEncode puts between two words, so a split text
      // comes back whole.
      blancsEnAttente.clear();
      apresMot = true;
      i = fin + 2;
      continue;
    }
    // Plain text follows, so the blanks held back were real ones.
    octets += blancsEnAttente;
    blancsEnAttente.clear();
    apresMot = false;
    octets += c;
    ++i;
  }
  octets += blancsEnAttente;
  return Utf8VersChaine(octets);
}

} // namespace Quorlin
