#include "platform/xml/EchappementXml.h"

#include <type_traits>

namespace Quorlin {

namespace {

template <class C> void AjouterAscii(std::basic_string<C>& ASortie, const char* ATexte) {
  for (; *ATexte; ++ATexte) ASortie += static_cast<C>(*ATexte);
}

template <class C> std::basic_string<C> Echapper(std::basic_string_view<C> ATexte, unsigned AOptions) {
  std::basic_string<C> r;
  r.reserve(ATexte.size());
  for (C c : ATexte) {
    const auto u = static_cast<std::make_unsigned_t<C>>(c);
    const char* reference = nullptr;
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
          if constexpr (sizeof(C) == 1)
            reference = "\xEF\xBF\xBD";
          else {
            r += static_cast<C>(0xFFFD);
            continue;
          }
        }
    }
    if (reference)
      AjouterAscii(r, reference);
    else
      r += c;
  }
  return r;
}

} // namespace

String EchapperXml(StringView ATexte, unsigned AOptions) { return Echapper(ATexte, AOptions); }

std::string EchapperXml(std::string_view ATexte, unsigned AOptions) { return Echapper(ATexte, AOptions); }

} // namespace Quorlin
