// Percent-encoding of URLs (always through UTF-8) and small query-string
// operations: cutting a URL at its query, taking a parameter out of it,
// combining a base URL with a complement.
#pragma once

#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <vector>

namespace Quorlin {

// Escaping options, with the values the callers have always passed.
constexpr uint32_t URL_ESCAPE_PERCENT = 0x00001000;             // "%" too
constexpr uint32_t URL_ESCAPE_SEGMENT_ONLY = 0x00002000;        // "#", "?" and "/" too
constexpr uint32_t URL_ESCAPE_AS_UTF8 = 0x00040000;             // always in effect
constexpr uint32_t URL_UNESCAPE_AS_UTF8 = URL_ESCAPE_AS_UTF8;
constexpr uint32_t URL_ESCAPE_ASCII_URI_COMPONENT = 0x00080000; // all but A-Z a-z 0-9 - . _ ~
constexpr uint32_t URL_DONT_UNESCAPE_EXTRA_INFO = 0x02000000;   // stop at the first "#" or "?"
constexpr uint32_t URL_ESCAPE_SPACES_ONLY = 0x04000000;

// Escapes, with upper-case hexadecimal digits, the characters unsafe in a URL
// (blank, controls, ^ & ` { } | [ ] " < > \ and every non-ASCII character as
// its UTF-8 bytes), plus those the options add.
String EncoderUrlAvecOptions(StringView ATexte, uint32_t AOptions);
// Decodes the %XX sequences, the bytes read as UTF-8; a "%" not followed by
// two hexadecimal digits stays as it is.
String DecoderUrlAvecOptions(StringView ATexte, uint32_t AOptions);
String DecoderUrl(StringView ATexte);
// Form-field encoding: "+" for a blank.
String EncoderUrlFormulaire(StringView ATexte);
String DecoderUrlFormulaire(StringView ATexte);
String EncoderComposantUrl(StringView ATexte);

// Names and values as found in the URL, not decoded.
struct TypeParametreUrl {
  String nom;
  String valeur;
};

// At most one entry per name (case ignored), in order of first appearance.
struct TypeParametresUrl {
  std::vector<TypeParametreUrl> Liste;
};

String UrlSansParametres(StringView AUrl);
String SansSlashFinal(StringView ATexte);
String SansSlashInitial(StringView ATexte);
String AvecSlashFinal(StringView ATexte);

// Takes the parameter ANom out of AUrl and returns its value ('' and AUrl
// unchanged when absent); ADecoder form-decodes the value.
String ExtraireParametreUrl(StringView ANom, String& AUrl, bool ADecoder);
TypeParametresUrl ParametresDeUrl(StringView AUrl);
// AListe updated and extended by the parameters of AUrl.
void FusionnerParametresUrl(const TypeParametresUrl& AListe, TypeParametresUrl& AResultat,
                            StringView AUrl);
String ParametresUrlEnChaine(const TypeParametresUrl& AListe);
String CombinerUrls(StringView ABase, StringView AComplement, bool ASansCheminComplement,
                    bool ASansSlashAvantParametres);

} // namespace Quorlin
