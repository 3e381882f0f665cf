// Text written into XML (or HTML) by hand: the characters that would be read
// as markup become references.  '&', '<' and '>' always do; the options add
// what a given place needs.
#pragma once

#include "platform/rtl/Chaine.h"

#include <string>
#include <string_view>

namespace Quorlin {

enum OptionEchappementXml : unsigned {
  // '"' as &quot;: a value written between double quotes (an attribute, HTML).
  oexGuillemets = 1u << 0,
  // CR as &#13;, which a parser would otherwise turn into LF (as libxml's own
  // serialiser writes text).
  oexRetourChariot = 1u << 1,
  // Tab, LF and CR as references, which a parser would otherwise normalise;
  // the other C0 controls, which XML 1.0 cannot hold at all, as U+FFFD.
  oexControles = 1u << 2,
};

// AOptions: a combination of OptionEchappementXml.  The UTF-8 form works on
// bytes: the multi-byte sequences pass through as they are.
String EchapperXml(StringView ATexte, unsigned AOptions = 0);
std::string EchapperXml(std::string_view ATexte, unsigned AOptions = 0);
// The same appended to ASortie, without a string of its own.
void AjouterXmlEchappe(std::string& ASortie, std::string_view ATexte, unsigned AOptions = 0);

} // namespace Quorlin
