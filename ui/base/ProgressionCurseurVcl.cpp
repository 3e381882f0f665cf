#include "ui/base/ProgressionCurseurVcl.h"

#include "platform/ihm/Screen.h"

namespace Quorlin {

TProgressionCurseurVcl::~TProgressionCurseurVcl() { Arreter(); }

void TProgressionCurseurVcl::Demarrer() {
  if (!FDemarree && Screen) Screen->EmpilerCurseur(crHourGlass);
  FDemarree = true;
}

void TProgressionCurseurVcl::Arreter() {
  if (!FDemarree) return;
  FDemarree = false;
  if (Screen) Screen->DepilerCurseur();
}

void TProgressionCurseurVcl::Avancer(int32_t) {
  // The hourglass is already lent while started: nothing to set again.
}

TRef<IProgression> CreerProgressionCurseur() { return Nouveau<TProgressionCurseurVcl>(); }

} // namespace Quorlin
