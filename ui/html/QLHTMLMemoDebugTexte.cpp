/*
 * Turns HTML source lines into colour formats, re-indented lines, word suggestions and smart-key
 * edits, working on plain strings with no state kept between calls. Colouring goes from the whole
 * text to each line, then to the tag spans of that line, and later formats are laid over earlier
 * ones. A suggestion takes two calls: MettreAJourSuggestions gives the word bounds and the
 * candidates, then InsererSuggestion expects those bounds with the line still unchanged. Positions
 * inside a line are 1-based while caret columns and format offsets are 0-based, so take care with
 * each step of one.
 */
#include "ui/html/QLHTMLMemoDebugTexte.h"

#include "ui/html/QLHTMLUtils.h"

#include <algorithm>

namespace Quorlin {

namespace {

// Signed on purpose: positions here may reach 0 or -1, and comparing them with an unsigned size
// would wrap.
int32_t Longueur(StringView ATexte) { return int32_t(ATexte.size()); }

// 1-based position of AChar at or after AApartir (1-based); 0 when absent.
int32_t Position(char16_t AChar, StringView ALigne, int32_t AApartir) {
  if (AApartir < 1) AApartir = 1;
  for (int32_t i = AApartir; i <= Longueur(ALigne); ++i)
    if (ALigne[size_t(i - 1)] == AChar) return i;
  return 0;
}

// Both ends are 1-based and inclusive: from the '<' to the '>' or, for a tag left open, to the
// last character before the next '<' or the end of the line.
struct TSpan {
  int32_t Debut;
  int32_t Fin;
};

// Takes a 1-based inclusive range. Only the start moves down by one, because an inclusive 1-based
// end equals an exclusive 0-based one: 3 to 8 becomes [2, 8).
TFormatSource FormatTexte(int32_t ADebut, int32_t AFin, TColor ACouleur, bool AGras) {
  return {std::max(0, ADebut - 1), AFin, ACouleur, AGras, false};
}

// Colours each pair, both delimiters included, and tells whether it coloured at least one. With
// ASpans, a pair counts only when both ends fall in the same span; a rejected pair is still
// stepped over whole.
bool ColorerPaires(StringView ALigne, int32_t ADebutLigne, char16_t AOuvrant, char16_t AFermant, TColor ACouleur,
                   const std::vector<TSpan>* ASpans, std::vector<TFormatSource>& AFormats) {
  bool colore = false;
  // Indentation is skipped first. Otherwise its space would pair with the first '=' of the line,
  // be rejected as outside the tag, and take the real attribute with it.
  int32_t p = 1;
  while (p <= Longueur(ALigne) && ALigne[size_t(p - 1)] == u' ') ++p;
  while (p < Longueur(ALigne)) {
    const int32_t o = Position(AOuvrant, ALigne, p);
    if (o == 0) break;
    // Searching from o + 1 lets the same character open and close, as the quotes do.
    const int32_t f = Position(AFermant, ALigne, o + 1);
    if (f == 0) break;
    const bool dansUnSpan = !ASpans || std::any_of(ASpans->begin(), ASpans->end(), [&](const TSpan& s) {
      return o >= s.Debut && o <= s.Fin && f >= s.Debut && f <= s.Fin;
    });
    if (dansUnSpan) {
      AFormats.push_back(FormatTexte(ADebutLigne + o, ADebutLigne + f, ACouleur, true));
      colore = true;
    }
    p = f + 1;
  }
  return colore;
}

// '-' and '=' are not delimiters, so "font-size" stays one word.
bool EstDelimiteurMot(char16_t C) {
  static constexpr StringView delimiteurs = u"\n\r \"#(),/:;<>[]{}";
  return delimiteurs.find(C) != StringView::npos;
}

int32_t EspacesEnTete(StringView ALigne) {
  int32_t n = 0;
  while (n < Longueur(ALigne) && ALigne[size_t(n)] == u' ') ++n;
  return n;
}

} // namespace

// The order of the calls is the order in which suggestions are listed.
std::vector<String> RemplirVocabulaire() {
  std::vector<String> vocabulaire;
  auto ajouter = [&vocabulaire](const auto& AListe) { vocabulaire.insert(vocabulaire.end(), AListe.begin(), AListe.end()); };
  ajouter(HtmlBlockNames);
  ajouter(HtmlInLineNames);
  ajouter(CssPropertyNames);
  ajouter(HtmlAttributeNames);
  ajouter(ImageDataPrefixes);
  ajouter(TextDecorationNames);
  ajouter(FontStyleNames);
  ajouter(FontSizeNames);
  ajouter(FontWeightNames);
  ajouter(OlAttributeNames);
  ajouter(UlAttributeNames);
  ajouter(InputAttributeNames);
  ajouter(HAlignmentNames);
  ajouter(VAlignmentNames);
  ajouter(OverflowNames);
  ajouter(TxtOverflowNames);
  ajouter(WhiteSpaceNames);
  ajouter(OverflowWrapNames);
  return vocabulaire;
}

// The vocabulary is one flat list, so a tag named after an attribute or a value keyword, such as
// "bold", also counts as known.
bool DansVocabulaire(const std::vector<String>& AVocabulaire, StringView ANom) {
  return std::any_of(AVocabulaire.begin(), AVocabulaire.end(), [ANom](const String& e) { return SameText(e, ANom); });
}

std::vector<TFormatSource> ColorerLigne(int32_t ADebutLigne, StringView ALigne,
                                        const std::vector<String>& AVocabulaire) {
  std::vector<TFormatSource> formats{FormatTexte(ADebutLigne, ADebutLigne + Longueur(ALigne), clBlack, false)};
  // Without a complete tag on this line there is nothing more to colour; a tag split over two
  // lines stays black.
  if (!ColorerPaires(ALigne, ADebutLigne, u'<', u'>', clBlue, nullptr, formats)) return formats;
  std::vector<TSpan> spans;
  for (int32_t i = 1; i <= Longueur(ALigne); ++i) {
    if (ALigne[size_t(i - 1)] == u'<') {
      // Only a span still open can end at the line's length here, since a '>' in the last position
      // leaves no room for another '<'. It is cut just before the new tag.
      if (!spans.empty() && spans.back().Fin == Longueur(ALigne)) spans.back().Fin = i - 1;
      spans.push_back({i, Longueur(ALigne)});
    } else if (ALigne[size_t(i - 1)] == u'>' && !spans.empty()) {
      spans.back().Fin = i;
    }
  }
  // Each pass runs only if the one before coloured something. For <a href="x"> they give red 3 to
  // 8, purple 9 to 11, then blue 1 to 3, which takes back the space that red had covered.
  if (ColorerPaires(ALigne, ADebutLigne, u' ', u'=', clRed, &spans, formats) &&
      ColorerPaires(ALigne, ADebutLigne, u'"', u'"', clPurple, &spans, formats))
    ColorerPaires(ALigne, ADebutLigne, u'<', u' ', clBlue, &spans, formats);
  for (const TSpan& s : spans) {
    int32_t fin = 0;
    // fin stays 0 when nothing ends the name, so a name running to the end of its span is not
    // marked.
    for (int32_t i = s.Debut + 1; i <= s.Fin && fin == 0; ++i) {
      const char16_t c = ALigne[size_t(i - 1)];
      if (c == u' ' || c == u'/' || c == u'>') fin = i;
    }
    // A closing tag gives an empty name: nothing to mark.
    if (fin <= s.Debut + 1) continue;
    // Debut is 1-based, so as an index it already points past the '<'. For <foo> at 1, fin is 5
    // and the name is substr(1, 3).
    const StringView nom = ALigne.substr(size_t(s.Debut), size_t(fin - s.Debut - 1));
    if (!DansVocabulaire(AVocabulaire, nom))
      formats.push_back({ADebutLigne + s.Debut, ADebutLigne + fin - 1, clRed, true, true});
  }
  return formats;
}

std::vector<TFormatSource> ColorerTout(const std::vector<String>& ALignes, const std::vector<String>& AVocabulaire) {
  int32_t longueur = 0;
  for (const String& ligne : ALignes) longueur += Longueur(ligne) + 1;
  // Must stay first: it resets the whole text before the lines are coloured.
  std::vector<TFormatSource> formats{{0, longueur, clBlack, false, false}};
  int32_t debut = 0;
  for (const String& ligne : ALignes) {
    const std::vector<TFormatSource> f = ColorerLigne(debut, ligne, AVocabulaire);
    formats.insert(formats.end(), f.begin(), f.end());
    debut += Longueur(ligne) + 1;
  }
  return formats;
}

std::vector<String> Formater(StringView ATexte) {
  // Tabs are removed, not turned into spaces. The breaks added next may double up around a closing
  // tag; the empty pieces are dropped by the split below.
  String texte = StringReplaceTout(ATexte, u"\t", u"");
  texte = StringReplaceTout(texte, u">", u">\r\n");
  texte = StringReplaceTout(texte, u"</", u"\r\n</");
  texte = StringReplaceTout(texte, u"<", u"\r\n<");
  std::vector<String> lignes;
  size_t debut = 0;
  // Runs one step past the end so that the last piece is stored too.
  for (size_t i = 0; i <= texte.size(); ++i) {
    if (i == texte.size() || texte[i] == u'\n' || texte[i] == u'\r') {
      const String ligne = Trim(StringView(texte).substr(debut, i - debut));
      if (!ligne.empty()) lignes.push_back(ReduireEspaces(ligne));
      debut = i + 1;
    }
  }
  int32_t niveau = 0;
  for (String& ligne : lignes) {
    int32_t retrait = niveau;
    // A closing tag steps back before it is placed, an opening tag steps in only after, so both
    // sit at the same level. A tag ending in "/>" leaves the level alone. The size test keeps
    // size() - 2 in range.
    if (ligne.size() > 1 && StartsStr(u"</", ligne)) {
      niveau = std::max(0, niveau - 1);
      retrait = niveau;
    } else if (ligne.size() > 1 && ligne[0] == u'<' && ligne[ligne.size() - 2] != u'/') {
      ++niveau;
    }
    ligne = String(size_t(2 * retrait), u' ') + ligne;
  }
  return lignes;
}

String MotCourant(StringView ALigne, int32_t AColonne, int32_t& ADebutMot, int32_t& AFinMot) {
  ADebutMot = -1;
  AFinMot = -1;
  if (ALigne.empty() || Longueur(ALigne) < AColonne) return {};
  ADebutMot = 0;
  // Character i is the one just left of the caret. On "<div x" with column 3 the walk stops at
  // '<', giving start 2, and the forward walk stops at the space, giving end 4: "div".
  for (int32_t i = AColonne; i >= 1; --i)
    if (EstDelimiteurMot(ALigne[size_t(i - 1)])) {
      ADebutMot = i + 1;
      break;
    }
  AFinMot = Longueur(ALigne);
  // Starts on the character left of the caret, so right after a delimiter the end falls before the
  // start and there is no word.
  for (int32_t i = std::max(1, AColonne); i <= Longueur(ALigne); ++i)
    if (EstDelimiteurMot(ALigne[size_t(i - 1)])) {
      AFinMot = i - 1;
      break;
    }
  if (ADebutMot < 0 || AFinMot < ADebutMot) return {};
  const int32_t debut = std::max(1, ADebutMot);
  return String(ALigne.substr(size_t(debut - 1), size_t(AFinMot - debut + 1)));
}

TypeSuggestions MettreAJourSuggestions(StringView ALigne, int32_t AColonne, const std::vector<String>& AVocabulaire,
                                       int32_t& ADebutMot, int32_t& AFinMot, std::vector<String>& ASuggestions) {
  const String mot = MotCourant(ALigne, AColonne, ADebutMot, AFinMot);
  if (mot.empty()) return TypeSuggestions::tsCacher;
  // The nearest bracket to the left decides. ASuggestions is touched only when it is '<', while
  // the word bounds are written in every case.
  for (int32_t i = std::min(AColonne, Longueur(ALigne)); i >= 1; --i) {
    const char16_t c = ALigne[size_t(i - 1)];
    if (c == u'>') return TypeSuggestions::tsInchange;
    if (c == u'<') {
      ASuggestions.clear();
      for (const String& e : AVocabulaire)
        if (StartsStr(mot, e)) ASuggestions.push_back(e);
      return ASuggestions.empty() ? TypeSuggestions::tsCacher : TypeSuggestions::tsProposer;
    }
  }
  return TypeSuggestions::tsInchange;
}

bool InsererSuggestion(String& ALigne, int32_t ADebutMot, int32_t AFinMot, StringView ASuggestion,
                       int32_t& AColonne) {
  if (ADebutMot < 0 || AFinMot < ADebutMot) return false;
  static constexpr StringView finsDeNom = u" \"/:;>";
  // Number of characters kept before the word; starts 0 and 1 both mean the beginning of the line.
  const int32_t k = std::max(0, ADebutMot - 1);
  const String avant = ALigne.substr(0, size_t(std::min(k, Longueur(ALigne))));
  const String apres = AFinMot < Longueur(ALigne) ? ALigne.substr(size_t(AFinMot)) : String();
  bool nouvelleBalise = false;
  const StringView suite = StringView(ALigne).substr(size_t(std::clamp(AFinMot - 1, 0, Longueur(ALigne))));
  // A closing tag is added only if nothing after the word ends a name and the walk left meets '<'
  // first. "<di" with "div" becomes "<div></div>" with column 4, while after "</" or a space the
  // name goes in alone.
  if (suite.find_first_of(finsDeNom) == StringView::npos)
    for (int32_t i = std::min(k, Longueur(ALigne)); i >= 1; --i) {
      const char16_t c = ALigne[size_t(i - 1)];
      if (c == u'<') {
        nouvelleBalise = true;
        break;
      }
      if (finsDeNom.find(c) != StringView::npos) break;
    }
  ALigne = avant + String(ASuggestion) + (nouvelleBalise ? u"></" + String(ASuggestion) + u">" : String()) + apres;
  AColonne = k + Longueur(ASuggestion);
  return true;
}

bool RetourArriereIntelligent(std::vector<String>& ALignes, int32_t ALigne, int32_t& AColonne) {
  if (ALigne < 0 || ALigne >= int32_t(ALignes.size()) || AColonne <= 0) return false;
  String& ligne = ALignes[size_t(ALigne)];
  const int32_t c = std::min(AColonne, Longueur(ligne));
  int32_t i = 0;
  while (i < c && ligne[size_t(c - 1 - i)] == u' ') ++i;
  if (i < 2) return false;
  // Only spaces before the caret: with 6 of them and 4 on the previous line, 2 go. If the previous
  // line is indented as much or more, or there is none, all go.
  if (i == c) {
    if (ALigne > 0) {
      const int32_t p = EspacesEnTete(ALignes[size_t(ALigne - 1)]);
      if (p < i) i -= p;
    }
  } else {
    // One space stays after the text.
    --i;
  }
  ligne.erase(size_t(c - i), size_t(i));
  AColonne = c - i;
  return true;
}

bool DebutLigneIntelligent(StringView ALigne, int32_t& AColonne) {
  const int32_t n = EspacesEnTete(ALigne);
  // False leaves the column as it was, either without indentation or when the caret is already at
  // its end.
  if (n == 0 || AColonne == n) return false;
  AColonne = n;
  return true;
}

void IndentationAuto(std::vector<String>& ALignes, int32_t ALigne, int32_t& AColonne) {
  if (AColonne != 0 || ALigne <= 0 || ALigne >= int32_t(ALignes.size())) return;
  const int32_t p = EspacesEnTete(ALignes[size_t(ALigne - 1)]);
  ALignes[size_t(ALigne)].insert(0, size_t(p), u' ');
  AColonne = p;
}

// Indentation is trimmed from each line, and a line after the first starts with "+ ". An empty
// list gives just ";".
String VersChaineSource(const std::vector<String>& ALignes) {
  String resultat;
  for (size_t i = 0; i < ALignes.size(); ++i)
    resultat += (i == 0 ? u"  '" : u"\r\n+ '") + Trim(ALignes[i]) + u"'";
  return resultat + u";";
}

} // namespace Quorlin
