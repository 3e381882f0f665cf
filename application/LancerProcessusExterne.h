// Starting an outside program (the TypeScript compiler of developer mode, a
// viewer) without waiting for it.  The program gets its parameters as an
// argument vector: no shell ever reads them.
#pragma once

#include "platform/rtl/ChaineRessource.h"

#include <vector>

namespace Quorlin {

QL_RESSOURCE(LancerProcessusExterne, RS_ImpossibleDeLancer_SDS, u"Impossible de lancer %0:s (%1:d - %2:s).")

// Starts AFichier (searched on PATH when it names no folder) with
// AParametres.  Its output goes to the file AJournal (appended), or where
// this program's goes when AJournal is empty.  True once started; when the
// system refuses, raises RS_ImpossibleDeLancer_SDS with the program, the
// system code and its text when ALeverErreur, else answers False.
bool LancerProcessusExterne(const String& AFichier, const std::vector<String>& AParametres,
                            const String& AJournal = String(), bool ALeverErreur = true);

} // namespace Quorlin
