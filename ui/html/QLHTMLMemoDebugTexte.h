// The text side of the HTML source editor: the vocabulary it proposes, the
// re-indenting of a source, the colours of a line, the word under the caret
// and what choosing a suggestion or a smart key does to a line.  No window
// here: the editor applies the results to its rich edit.
//
// Columns are 0-based caret positions; the word bounds (`DebutMot`,
// `FinMot`) are 1-based positions in the line.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Chaine.h"

#include <vector>

namespace Quorlin {

// One character format over the 0-based range [Debut, Fin) of the text.
// Erreur: bold, red and a wavy underline; otherwise the colour, the weight
// and no underline.
struct TFormatSource {
  int32_t Debut = 0;
  int32_t Fin = 0;
  TColor Couleur = clBlack;
  bool Gras = false;
  bool Erreur = false;
  bool operator==(const TFormatSource&) const = default;
};

// Tag names, inline names, style properties, attributes, image data
// prefixes, then the value keywords: 204 entries, duplicates kept.
std::vector<String> RemplirVocabulaire();
// Case-insensitive.
bool DansVocabulaire(const std::vector<String>& AVocabulaire, StringView ANom);

// The formats, to apply in order, that colour the line starting at text
// offset ADebutLigne: black, then tags blue, attribute names red, quoted
// values purple, unknown tag names as errors.
std::vector<TFormatSource> ColorerLigne(int32_t ADebutLigne, StringView ALigne,
                                        const std::vector<String>& AVocabulaire);

// The whole text: black, not bold, no underline over all of it, then each
// line coloured at its offset (the lengths of the lines before it, plus one
// each for the line break).
std::vector<TFormatSource> ColorerTout(const std::vector<String>& ALignes, const std::vector<String>& AVocabulaire);

// One tag per line, closing tags back, two spaces per level.
std::vector<String> Formater(StringView ATexte);

// The word around the caret, its bounds in ADebutMot and AFinMot; empty
// when the line is empty or shorter than the column.
String MotCourant(StringView ALigne, int32_t AColonne, int32_t& ADebutMot, int32_t& AFinMot);

// What typing does to the suggestion pop-up.
enum class TypeSuggestions { tsCacher, tsInchange, tsProposer };
// The entries starting with the word (case-sensitive) when the caret is
// inside a tag; tsCacher when there is no word or no entry, tsInchange when
// the caret is outside any tag.
TypeSuggestions MettreAJourSuggestions(StringView ALigne, int32_t AColonne, const std::vector<String>& AVocabulaire,
                                       int32_t& ADebutMot, int32_t& AFinMot, std::vector<String>& ASuggestions);

// The line with the word replaced by ASuggestion, completed with its
// closing tag when it names a new tag; AColonne goes after the name.  False
// (nothing changed) without a word.
bool InsererSuggestion(String& ALigne, int32_t ADebutMot, int32_t AFinMot, StringView ASuggestion,
                       int32_t& AColonne);

// Backspace over indentation: back to the previous line's indentation, or
// down to one space after other text.  False when it does nothing.
bool RetourArriereIntelligent(std::vector<String>& ALignes, int32_t ALigne, int32_t& AColonne);
// Home: to the first non-space when elsewhere.
bool DebutLigneIntelligent(StringView ALigne, int32_t& AColonne);
// After Enter: the new line takes the previous line's indentation.
void IndentationAuto(std::vector<String>& ALignes, int32_t ALigne, int32_t& AColonne);

// The lines as a quoted string literal of program source.
String VersChaineSource(const std::vector<String>& ALignes);

} // namespace Quorlin
