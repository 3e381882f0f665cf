/*
 * Runs one pass over the sister processes of an executable and turns the outcome into an exit
 * status. Initialiser settles the path and the mode, Lancer uses both and sets the status, and the
 * three failure handlers replace it with the code of their own phase.
 */
#include "application/FermetureApplicationsSoeurs.h"

#include "common/foundation/UtilitairesHote.h"
#include "foundation/LigneDeCommande.h"
#include "foundation/Path.h"
#include "platform/processus/Processus.h"

namespace Quorlin {

int32_t FermerApplicationsSoeurs(const String& AChemin, bool ARechercherSeulement, int32_t ADelaiMs) {
  // The search returns before ADelaiMs is used, and nothing is stopped.
  if (ARechercherSeulement) return static_cast<int32_t>(ProcessusDeLExecutable(AChemin).size());
  return ArreterProcessusFreres(AChemin, ADelaiMs);
}

TApplicationFermetureApplicationSoeurs::TApplicationFermetureApplicationSoeurs(const String& ACheminApplication)
    : TApplicationQuorlin(nullptr, nullptr, false), FCheminCompletApplication(ACheminApplication) {}

void TApplicationFermetureApplicationSoeurs::Initialiser() {
  TApplicationQuorlin::Initialiser();
  if (FCheminCompletApplication.empty()) FCheminCompletApplication = TPath::FichierProgramme();
  FChercherSeulement = TLigneDeCommande::ParametrePresent(KCommutateurRechercherUniquement);
}

void TApplicationFermetureApplicationSoeurs::Lancer() {
  const int32_t n = FermerApplicationsSoeurs(FCheminCompletApplication, FChercherSeulement);
  // Only the search tells found from absent: three sisters give 2 when searching but 1 when
  // closing, the same as none at all.
  FCodeSortie = FChercherSeulement && n > 0 ? KCodeSortieSoeursTrouvees : KCodeSortieSoeursFermeesOuAbsentes;
}

// No message: the installer that runs this mode only reads the status.
void TApplicationFermetureApplicationSoeurs::SignalerEchecInitialisation(StringView, const String&) {
  FCodeSortie = KCodeSortieEchecInitialisationSoeurs;
}

void TApplicationFermetureApplicationSoeurs::SignalerEchecExecution(StringView, const String&) {
  FCodeSortie = KCodeSortieEchecExecutionSoeurs;
}

void TApplicationFermetureApplicationSoeurs::SignalerEchecFinalisation(StringView, const String&) {
  FCodeSortie = KCodeSortieEchecFinalisationSoeurs;
}

} // namespace Quorlin
