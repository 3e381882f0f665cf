// Whether bytes from outside are well-formed UTF-8 before they are taken as
// such (a name in an archive, a server's error page).
#pragma once

#include <string_view>

namespace Quorlin {

// No overlong form, surrogate or value past U+10FFFF.
bool EstUtf8Valide(std::string_view AOctets);

} // namespace Quorlin
