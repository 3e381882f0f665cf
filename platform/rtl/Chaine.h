// Strings of the system: UTF-16 in memory, UTF-8 at the edges.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Quorlin {

using String = std::u16string;
using StringView = std::u16string_view;
using TBytes = std::vector<uint8_t>;

// UTF-8 <-> UTF-16.  Invalid input never throws: ill-formed UTF-8 sequences and
// lone surrogates become U+FFFD, as the system's text conversions always did.
String Utf8VersChaine(std::string_view AUtf8);
std::string ChaineVersUtf8(StringView AChaine);
// Shorter spellings used all over the code base.
inline String U(std::string_view AUtf8) { return Utf8VersChaine(AUtf8); }
inline std::string U8(StringView AChaine) { return ChaineVersUtf8(AChaine); }

// The run time's basic string routines (invariant, ASCII case rules unless the
// name says otherwise).
String IntToStr(int64_t AValeur);
String UIntToStr(uint64_t AValeur);
String IntToHex(uint64_t AValeur, int ALargeurMin);
bool TryStrToInt64(StringView ATexte, int64_t& AValeur);
bool TryStrToInt(StringView ATexte, int32_t& AValeur);
// Raises EConvertError with the run time's message on bad input.
int32_t StrToInt(StringView ATexte);
int64_t StrToInt64(StringView ATexte);
int32_t StrToIntDef(StringView ATexte, int32_t ADefaut);
// Exactly ANombre decimal digits from APosition (a fixed-width field of a
// date, say): false when the text is shorter or one is no digit.
bool LireChiffres(StringView ATexte, size_t APosition, size_t ANombre, int32_t& AValeur);

String UpperCase(StringView ATexte);   // a-z only
String LowerCase(StringView ATexte);   // A-Z only
// Unicode-aware case mapping (simple mappings of the BMP).
String AnsiUpperCase(StringView ATexte);
String AnsiLowerCase(StringView ATexte);
bool SameText(StringView A, StringView B);       // ASCII case-insensitive
int32_t CompareStr(StringView A, StringView B);  // ordinal, <0 / 0 / >0
int32_t CompareText(StringView A, StringView B); // ASCII case-insensitive
String Trim(StringView ATexte);                  // drops chars <= ' ' at both ends
String TrimLeft(StringView ATexte);
String TrimRight(StringView ATexte);
// 1-based position as in the run time, 0 when absent.
int32_t Pos(StringView ASousChaine, StringView ATexte, int32_t ADepart = 1);
bool StartsText(StringView APrefixe, StringView ATexte);
bool EndsText(StringView ASuffixe, StringView ATexte);
bool StartsStr(StringView APrefixe, StringView ATexte);
bool EndsStr(StringView ASuffixe, StringView ATexte);
String StringReplaceTout(StringView ATexte, StringView AAncien, StringView ANouveau,
                         bool AIgnorerCasse = false);
String StringOfChar(char16_t AChar, int32_t ANombre);
// 1-based copy, clamped like the run time's Copy.
String Copy(StringView ATexte, int32_t AIndex, int32_t ANombre);

} // namespace Quorlin
