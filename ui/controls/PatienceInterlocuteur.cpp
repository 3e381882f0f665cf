#include "ui/controls/PatienceInterlocuteur.h"

#include "platform/ihm/Screen.h"
#include "ui/controls/QLMerePatience.h"

namespace Quorlin {

TPatienceInterlocuteur::TPatienceInterlocuteur(bool AAvecInterruption, TypeHorlogeTicks AHorloge)
    : TTimeoutInterlocuteur(AHorloge), FAvecInterruption(AAvecInterruption),
      FHorloge(AHorloge ? AHorloge : &TickCountMs), FFabrique(CreerFabriqueMerePatience(true)) {}

TPatienceInterlocuteur::TPatienceInterlocuteur(bool AAvecInterruption, int32_t ADelaiMax, TypeHorlogeTicks AHorloge)
    : TTimeoutInterlocuteur(ADelaiMax, AHorloge), FAvecInterruption(AAvecInterruption),
      FHorloge(AHorloge ? AHorloge : &TickCountMs), FFabrique(CreerFabriqueMerePatience(true)) {}

TPatienceInterlocuteur::~TPatienceInterlocuteur() {
  if (FCurseurEmpile && Screen) Screen->DepilerCurseur();
  FProgression = nullptr;
}

void TPatienceInterlocuteur::Demarrer() {
  TTimeoutInterlocuteur::Demarrer();
  FEcheance = FHorloge() + DelaiAffichageMs;
  // A shown window always offers its button: a silent peer must never hold
  // the console with no way out but the link's own time-out.
  FProgression = FFabrique->CreerProgression({TQLPatienceOption::QLPOAvecInterruption, TQLPatienceOption::QLPOInfinie},
                                             String());
  // The hourglass goes on the cursor stack, so that it does not end a
  // cursor another piece of work has lent meanwhile.
  if (Screen && !FCurseurEmpile) {
    Screen->EmpilerCurseur(crHourGlass);
    FCurseurEmpile = true;
  }
}

void TPatienceInterlocuteur::Verifier() {
  if (!FProgression) return;
  TTimeoutInterlocuteur::Verifier();
  // Timed out: the calls may already have ended, and the wait with them.
  if (!FProgression || InterruptionEnCours()) return;
  if (FProgression->Interrompue()) {
    Interrompre(Res(PatienceInterlocuteur_RS_Interruption));
    return;
  }
  if (!FProgression->GetEnCours() && FHorloge() > FEcheance && DoitAfficher()) FProgression->Demarrer();
}

void TPatienceInterlocuteur::Arreter() {
  TTimeoutInterlocuteur::Arreter();
  if (FCurseurEmpile && Screen) {
    Screen->DepilerCurseur();
    FCurseurEmpile = false;
  }
  // Frees the window, or drops its deferred creation: the windows are
  // enabled again.
  FProgression = nullptr;
}

} // namespace Quorlin
