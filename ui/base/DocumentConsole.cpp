/*
 * Passes the caller's buffer and the fixed mode 0600 straight to the atomic replacement.
 */
#include "ui/base/DocumentConsole.h"

#include "platform/rtl/FichierAtomique.h"

namespace Quorlin {

void EnregistrerDocumentConsole(const String& AChemin, const void* ADonnees, size_t ATaille) {
  RemplacerFichierAtomique(AChemin, ADonnees, ATaille, KDroitsDocumentConsole);
}

} // namespace Quorlin
