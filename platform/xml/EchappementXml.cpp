/*
 * Escapes text in one forward scan, written once as a template over the character type and shared
 * by the public functions at the end. Those differ in their string type and in whether they return
 * a new string or append to the caller's.
 */
#include "platform/xml/EchappementXml.h"

#include <type_traits>

namespace Quorlin {

namespace {

template <class C> void AjouterAscii(std::basic_string<C>& ASortie, const char* ATexte) {
  for (; *ATexte; ++ATexte) ASortie += static_cast<C>(*ATexte);
}

// Appends ATexte to ASortie, escaped: the runs that need nothing go in at
// once.
template <class C> void AjouterEchappe(std::basic_string<C>& ASortie, std::basic_string_view<C> ATexte, unsigned AOptions) {
  // debut marks the start of the run not yet copied. For "a<b", the stop at i = 1 copies "a", adds
  // "&lt;" and sets debut to 2; the append after the loop then copies "b".
  size_t debut = 0;
  for (size_t i = 0; i < ATexte.size(); ++i) {
    const C c = ATexte[i];
    // Unsigned, because a UTF-8 byte of 0x80 or more may be negative as a char and would then pass
    // the u < 0x20 test below.
    const auto u = static_cast<std::make_unsigned_t<C>>(c);
    const char* reference = nullptr;
    bool remplacement = false;
    switch (u) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        if (AOptions & oexGuillemets) reference = "&quot;";
        break;
      case '\r':
        if (AOptions & (oexRetourChariot | oexControles)) reference = "&#13;";
        break;
      case '\t':
        if (AOptions & oexControles) reference = "&#9;";
        break;
      case '\n':
        if (AOptions & oexControles) reference = "&#10;";
        break;
      default:
        if (u < 0x20 && (AOptions & oexControles)) {
          // In UTF-8, U+FFFD is three bytes and can go through AjouterAscii; in a wider type those
          // bytes would become three separate characters, so a single unit is added instead.
          if constexpr (sizeof(C) == 1)
            reference = "\xEF\xBF\xBD";
          else
            remplacement = true;
        }
    }
    if (!reference && !remplacement) continue;
    ASortie.append(ATexte.data() + debut, i - debut);
    if (reference)
      AjouterAscii(ASortie, reference);
    else
      ASortie += static_cast<C>(0xFFFD);
    debut = i + 1;
  }
  // Copies the whole text when nothing needed escaping.
  ASortie.append(ATexte.data() + debut, ATexte.size() - debut);
}

template <class C> std::basic_string<C> Echapper(std::basic_string_view<C> ATexte, unsigned AOptions) {
  std::basic_string<C> r;
  r.reserve(ATexte.size());
  AjouterEchappe(r, ATexte, AOptions);
  return r;
}

} // namespace

String EchapperXml(StringView ATexte, unsigned AOptions) { return Echapper(ATexte, AOptions); }

std::string EchapperXml(std::string_view ATexte, unsigned AOptions) { return Echapper(ATexte, AOptions); }

void AjouterXmlEchappe(std::string& ASortie, std::string_view ATexte, unsigned AOptions) {
  AjouterEchappe(ASortie, ATexte, AOptions);
}

} // namespace Quorlin
