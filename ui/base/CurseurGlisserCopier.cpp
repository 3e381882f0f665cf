/*
 * Loads the drag-copy cursor from a resource and sets it in Screen under crGlisserCopier; the
 * release sets that entry to null.
 */
#include "ui/base/CurseurGlisserCopier.h"

#include "platform/ihm/Screen.h"
#include "platform/rtl/Flux.h"

namespace Quorlin {

void InscrireRessourcesUiBase();

bool InscrireCurseurGlisserCopier() {
  // Without a Screen nothing is loaded, and false tells the caller so.
  if (!Screen) return false;
  InscrireRessourcesUiBase();
  const uint8_t* octets = nullptr;
  size_t taille = 0;
  if (!ChercherRessource(u"CAT_DRAG_COPY", u"RCDATA", octets, taille)) return false;
  // The tip of the arrow.
  HCURSOR curseur = CreerCurseurImage(octets, taille, 1, 1);
  if (!curseur) return false;
  Screen->SetCursors(crGlisserCopier, curseur);
  return true;
}

void LibererCurseurGlisserCopier() {
  if (Screen) Screen->SetCursors(crGlisserCopier, nullptr);
}

} // namespace Quorlin
