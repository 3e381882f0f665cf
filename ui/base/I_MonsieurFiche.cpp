/*
 * Sets a help button according to whether its sheet is installed; PreparerBoutonAide relies on
 * GriserBoutonAideSansFiche for the test and the greyed look.
 */
#include "ui/base/I_MonsieurFiche.h"

#include "platform/ihm/Control.h"

namespace Quorlin {

bool GriserBoutonAideSansFiche(TControl* ABouton, IMonsieurFiche* AFiches, const String& ANomFiche) {
  // A null AFiches or an empty name counts as not installed.
  const bool installee = AFiches && !ANomFiche.empty() && AFiches->FicheInstallee(ANomFiche);
  if (!installee && ABouton) {
    ABouton->SetEnabled(false);
    ABouton->SetHint(Res(RS_AucuneAideInstallee));
    ABouton->SetShowHint(true);
  }
  return installee;
}

bool PreparerBoutonAide(TControl* ABouton, IMonsieurFiche* AFiches, const String& ANomFiche, const String& AHint) {
  if (!ABouton || !GriserBoutonAideSansFiche(ABouton, AFiches, ANomFiche)) return false;
  // Undoes a greying left by an earlier call; an empty AHint clears the hint but leaves ShowHint
  // as it was.
  ABouton->SetEnabled(true);
  ABouton->SetHint(AHint);
  if (!AHint.empty()) ABouton->SetShowHint(true);
  return true;
}

} // namespace Quorlin
