// The text of a simple element written straight, without building it.
//
// A journal that appends an element it also keeps in a document writes the
// element's text as the serialiser would, without a save context and its
// buffers.  Only this shape is covered: an element without attributes or
// namespace, made by CreerElement, whose only child is the text given to
// CreerTexte (no child when the text is empty).
#pragma once

#include "platform/rtl/Chaine.h"

#include <string>
#include <string_view>

namespace Quorlin {

// Appends to ASortie the UTF-8 the serialiser writes for that element named
// ANom (plain ASCII) holding AValeur: the text stops at its first U+0000, as
// a text node's does; '<', '>', '&' and CR are escaped, everything else is
// written as it is (lone surrogates as U+FFFD, as every conversion does).
void AjouterElementTexteXml(std::string& ASortie, std::string_view ANom, StringView AValeur);

} // namespace Quorlin
