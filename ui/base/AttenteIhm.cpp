#include "ui/base/AttenteIhm.h"

#include "foundation/FinDePortee.h"
#include "foundation/I_Attente.h"
#include "platform/boucle/Boucle.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "ui/base/DesactivateurFenetres.h"

namespace Quorlin {

TAttenteIhm::TAttenteIhm() : FBoucle(TBoucle::DuThread()) {}

void TAttenteIhm::Reveiller() {
  // The loop's descriptor becomes readable: the interface's loop wakes,
  // runs a pass and asks the waits again before it blocks.
  FBoucle.Reveiller();
}

void TAttenteIhm::Attendre(IConditionFinDAttente* ACondition, int64_t ADelaiMaxAvantVerif) {
  ++FAttentesEnCours;
  int64_t borne = ADelaiMaxAvantVerif;
  if (FReveilSurInactiviteLongue > 0 && (borne <= 0 || borne > DelaiReveilSurInactiviteLongue))
    borne = DelaiReveilSurInactiviteLongue;
  // A timer of the loop only wakes it: the waits are asked again then.
  const TBoucle::TIdentifiant minuterie = borne > 0 ? FBoucle.AjouterMinuterie(borne, [] {}) : 0;
  TFinDePortee fin([this, minuterie] {
    if (minuterie) FBoucle.SupprimerMinuterie(minuterie);
    --FAttentesEnCours;
  });

  TCustomForm* hote = Screen ? Screen->ActiveCustomForm() : nullptr;
  if (!hote && Application) hote = Application->MainForm();
  TPointeurFaible<TCustomForm> temoin(hote);
  bool abandon = !Application || Application->Terminated();
  for (;;) {
    if (ACondition->EstRemplie(abandon, false)) return;
    // Without an application loop to run, or once it ends, nothing more
    // can come.
    if (!Application || Application->Terminated()) return;
    if (abandon) {
      // The host went: the condition is told to give up at every pass
      // until it does.
      Application->AttendreQue([ACondition] { return ACondition->EstRemplie(true, true); });
      continue;
    }
    if (!Application->AttendreQue([ACondition] { return ACondition->EstRemplie(false, true); }, temoin.Get()))
      abandon = true;
    else
      return;
  }
}

void* TAttenteIhm::DesactiverFenetres() {
  TRef<IDesactivateurFenetres> d = CreerDesactivateurFenetres();
  d->Desactiver();
  return d.Detacher();
}

void TAttenteIhm::ReactiverFenetres(void* AListe) {
  if (!AListe) return;
  // Releasing the disabler enables the windows again.
  TRef<IDesactivateurFenetres>::Adopter(static_cast<IDesactivateurFenetres*>(AListe));
}

} // namespace Quorlin
