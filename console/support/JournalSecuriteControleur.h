// The day's security journal of an administered controller, read on the
// controller's machine through its file service (a console on another
// machine, or one whose account may not open the controller's folders,
// reads it as a local one does).
#pragma once

#include "console/settings/SourceJournalEvenementsAS.h"

namespace Quorlin {

class TGestionServeurAdministre;

// The files of today (the console's day) in "<its data folder>/Journaux/
// Securite/", the pieces set aside first, then the current one; no file
// today gives no text and no error.
TypeJournalSecuriteDuJour LireJournalSecuriteDuJour(TGestionServeurAdministre* AServeur);

} // namespace Quorlin
