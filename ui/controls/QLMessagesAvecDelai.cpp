/*
 * Runs the countdown of a box on a timer and, when it expires, gives the box the result mrOk and
 * closes it if it is modal. The box may have gone in the meantime, so its pointer is tested at
 * each use.
 */
#include "ui/controls/QLMessagesAvecDelai.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/MinuterieFenetre.h"

namespace Quorlin {

TQLCustomDelai::TQLCustomDelai(TComponent* AOwner, TCustomForm* ABoite) : THeriteDelai(AOwner), FBoite(ABoite) {}

uint32_t TQLCustomDelai::GetDelai() { return FTimer ? FTimer->Interval() : 0; }

void TQLCustomDelai::SetDelai(uint32_t AMs) {
  if (!FBoite) return;
  if (AMs == 0) {
    if (FTimer) {
      // The field is emptied before the timer is freed, so nothing can reach through FTimer a
      // timer being destroyed.
      TTimer* timer = FTimer;
      FTimer = nullptr;
      timer->Free();
    }
    return;
  }
  if (!FTimer) {
    FTimer = Nouveau<TTimer>(this);
    FTimer->OnTimer = [this](TObjet* ASender) { DelaiEcoule(ASender); };
  }
  // Disabled and enabled again: a new delay counts from now.
  FTimer->SetEnabled(false);
  FTimer->SetInterval(AMs);
  FTimer->SetEnabled(true);
}

void TQLCustomDelai::DelaiEcoule(TObjet*) {
  TCustomForm* boite = FBoite.Get();
  if (!boite) return;
  boite->SetModalResult(mrOk);
  // Closed as by its title bar: no button was pressed.
  if (boite->FormState().Contient(fsModal)) boite->Close();
}

void TQLCustomDelai::Notification(TComponent* AComposant, TOperation AOperation) {
  THeriteDelai::Notification(AComposant, AOperation);
  // Forgetting a destroyed timer lets the next SetDelai make a new one.
  if (AOperation == opRemove && AComposant == FTimer) FTimer = nullptr;
}

} // namespace Quorlin
