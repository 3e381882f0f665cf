// Preferred user-interface languages, as 16-bit language identifiers (the
// system's LANGID values: 0x040C French, 0x0409 English (United States)…,
// primary language in the low 10 bits).
//
// Three levels, most preferred first: the calling thread's list, the process's
// list, then the user's languages read from the environment (LANGUAGE, then the
// first of LC_ALL, LC_MESSAGES, LANG).
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

using TypeLanguesInterface = std::vector<uint16_t>;

inline constexpr uint16_t LanguePrimaire(uint16_t ALangue) { return ALangue & 0x3FF; }

// Each identifier as four upper-case hexadecimal digits followed by a NUL, then
// a final NUL; an empty list gives the empty text.
String LanguesEnMultiChaine(const TypeLanguesInterface& ALangues);
// Reads at most ANombre entries (all when negative) and drops those whose
// primary language is 0.  An entry that is not a 16-bit hexadecimal number
// raises EConvertError.
TypeLanguesInterface LanguesDepuisMultiChaine(StringView AMultiChaine, int32_t ANombre);

// Make ALangues the process's preferred languages (empty: back to the user's).
// An identifier unknown to the system raises the system-error exception with
// the context "SetProcessPreferredUILanguages".
void ForcerLanguesInterface(const TypeLanguesInterface& ALangues);
void SetLanguesInterfacePreferees(const TypeLanguesInterface& ALangues);

// The calling thread's own list (empty: it follows the process).  Unknown
// identifiers raise with the context "SetThreadPreferredUILanguages".
void SetLanguesInterfaceThread(const TypeLanguesInterface& ALangues);
// The calling thread's own list as set, empty when it follows the process:
// what a temporary change of the thread's languages gives back.
TypeLanguesInterface GetLanguesInterfaceThreadPropres();
// The first list set among thread, process and user, each language followed by
// its neutral language.
TypeLanguesInterface GetLanguesInterfaceThread();
// Thread, process and user lists merged without repeats nor identifiers of
// primary language 0; when that is empty, the user's default language and its
// neutral language.
TypeLanguesInterface GetLanguesInterfacePreferees();
// The same languages by name ("fr-FR", "en").
std::vector<String> GetNomsLanguesInterfacePreferees();
// The ICU locale of a language identifier ("fr_FR" for 0x040C); empty when
// unknown.
String NomLocaleLangue(uint16_t ALangue);

} // namespace Quorlin
