// The two lists of a transfer control and the four moves between them.
#pragma once

#include "platform/rtl/InfoType.h"

namespace Quorlin {

QL_ENUMERATION(TypeListeSelection, Origine, Destination)
QL_ENUMERATION(TypeRequete, SelecVersOrig, SelecVersDest, ToutVersOrig, ToutVersDest)

// True for the moves of the selection, False for the moves of everything.
bool EstRequeteSurSelection(TypeRequete ARequete);

} // namespace Quorlin
