/*
 * Keeps the handles of the forms it disabled, so that Reactiver touches those alone and leaves
 * alone a form that was disabled beforehand. The destructor calls Reactiver, which empties the
 * list, so an explicit call before it does no harm.
 */
#include "ui/base/DesactivateurFenetres.h"

#include "platform/ihm/Form.h"
#include "platform/ihm/Screen.h"
#include "ui/base/I_RequeteFenetreDesactivable.h"

namespace Quorlin {

TDesactivateurFenetres::~TDesactivateurFenetres() { Reactiver(); }

void TDesactivateurFenetres::Desactiver() {
  if (!Screen) return;
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (!f->Visible() || !f->HandleAllocated() || !IsWindowEnabled(f->Handle())) continue;
    if (TRef<IRequeteFenetreDesactivable> r = Supports<IRequeteFenetreDesactivable>(static_cast<TComponent*>(f));
        r && r->ResterActive())
      continue;
    // The index the handle is about to take in the list, so this must come before push_back.
    if (f == Screen->ActiveCustomForm()) FIndiceActive = int32_t(FFenetres.size());
    FFenetres.push_back(f->Handle());
  }
  for (HWND h : FFenetres) EnableWindow(h, false);
}

void TDesactivateurFenetres::Reactiver() {
  for (size_t i = FFenetres.size(); i-- > 0;)
    if (IsWindow(FFenetres[i])) EnableWindow(FFenetres[i], true);
  // Follows the loop above so that the form is enabled again by the time it is activated.
  if (FIndiceActive >= 0 && size_t(FIndiceActive) < FFenetres.size() && IsWindow(FFenetres[size_t(FIndiceActive)]))
    SetActiveWindow(FFenetres[size_t(FIndiceActive)]);
  FFenetres.clear();
  FIndiceActive = -1;
}

TRef<IDesactivateurFenetres> CreerDesactivateurFenetres() {
  return TRef<IDesactivateurFenetres>(Nouveau<TDesactivateurFenetres>());
}

} // namespace Quorlin
