// A one-line question: a prompt above a field holding a default answer, in
// the console's dialog box with "Valider" and "Annuler".
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

class TQLEdit;

// The text typed, or ADefaut when the box is cancelled or closed.
String InputBox(const String& ACaption, const String& APrompt, const String& ADefaut);

// The field of the box that shows now, nil when none (for tests answering it).
TQLEdit* ChampInputBoxAffichee();

} // namespace Quorlin
