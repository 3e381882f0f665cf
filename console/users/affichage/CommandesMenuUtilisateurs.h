// The commands of the user list's context menu, bound to the list content
// that carries them out: one call sets every hook of the menu.
#pragma once

#include "console/users/affichage/MenuListeUtilisateurs.h"

namespace Quorlin {

// Every command of the menu on AContenu (not owned, outliving the menu):
// each takes the display-table rows of the list's selected elements.
TypeCommandesMenuUtilisateurs CommandesMenuUtilisateurs(TContenuAffUtilisateur* AContenu);

} // namespace Quorlin
