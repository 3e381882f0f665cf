// The edition rules of the selection list, kept apart from the frame so that
// the frame and its tests share them: the list's own text search, the swap
// of two elements' memberships after a move, the walk of the pencil over the
// elements to edit, and the creation row's input sequence.
#pragma once

#include "foundation/GenericsEnsemble.h"
#include "platform/rtl/Chaine.h"

#include <cstdint>
#include <functional>
#include <span>

namespace Quorlin {

// The first element from ADepart on that the filter accepts and whose text
// matches ATexte, without case in the user's locale.  Sorted: the first text
// not before ATexte, else the last element accepted; unsorted: the first
// text that starts with ATexte.  -1 when nothing matches.
int32_t RechercherTexteSelec(const String& ATexte, bool ATriee, int32_t ADepart, int32_t ANombre,
                             const std::function<String(int32_t)>& ATexteElement,
                             const std::function<bool(int32_t)>& AFiltre);

// After a move of AOrigine to ADestination: an element of the set is
// replaced by the other; nothing when both or neither are in it.
void EchangerDansEnsemble(TypeEnsemble<int32_t>& AEnsemble, int32_t AOrigine, int32_t ADestination);

// The pencil over the elements to edit: AEditer edits one element and may
// move it (the element it answers is the one the edition went to); the walk
// stops at the first refused edition or when AContinuer says so (the frame
// left the screen), and refreshes the list after each edition.  With one
// element, or in a check list, it goes on only on the element an edition
// moved to; otherwise with the next element of the list.
void EnchainerEditionsCrayon(std::span<const int32_t> AElements, bool AListeACocher,
                             const std::function<bool(int32_t&)>& AEditer, const std::function<bool()>& AContinuer,
                             const std::function<void()>& AActualiser);

// The creation row's input: whether it goes on after the content column
// AColonne was accepted, and with which column (-1: it ends there).  With
// AIterer it starts again at the first column after the last.
int32_t ColonneSuivanteCreation(std::span<const int32_t> ASaisieEnchainee, int32_t AColonne, bool AIterer);

} // namespace Quorlin
