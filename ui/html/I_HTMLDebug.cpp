/*
 * Defines the two factory slots and the helpers that turn an empty slot into nil, so a caller can
 * test the result instead.
 */
#include "ui/html/I_HTMLDebug.h"

namespace Quorlin {

TRef<IInstanciateurTVDebugger> InstanciateurTVDebugger;
TRef<IInstanciateurMemoDebugger> InstanciateurMemoDebugger;

TRef<IHtmlTVDebugger> CreerTVDebugger(TControl* AControle) {
  return InstanciateurTVDebugger ? InstanciateurTVDebugger->Creer(AControle) : nullptr;
}

TRef<IHTMLMemoDebug> CreerMemoDebugger(TComponent* AOwner) {
  return InstanciateurMemoDebugger ? InstanciateurMemoDebugger->Creer(AOwner) : nullptr;
}

} // namespace Quorlin
