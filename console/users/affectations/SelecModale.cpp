/*
 * Runs a selection dialog from creation to release and hands back its modal result. The form is
 * held through a weak pointer that is asked again after running, so a form already gone is neither
 * read nor freed twice.
 */
#include "console/users/affectations/SelecModale.h"

#include "ui/listframework/QLListeSelec.h"

namespace Quorlin {

TModalResult ExecuterSelecModale(const String& ATitre, TContenuSelec* AContenu, TypeOptionsSelec AOptions,
                                 TypeOptionsListeSelec AOptionsListe,
                                 const std::function<void(TListeSelec*)>& APreparer,
                                 std::vector<int32_t>* AChoisis) {
  TPointeurFaible<TQLSelec> dialogue(TQLSelec::CreateSurControle(ATitre, nullptr));
  TModalResult resultat = mrNone;
  try {
    TQLSelec* f = dialogue.Get();
    // Opened over the console's window, not at a corner of the screen.
    f->SetPosition(poMainFormCenter);
    f->Liste()->SetNombreLignesFixes(1);
    if (APreparer) APreparer(f->Liste());
    resultat = f->Executer(AContenu, AOptions, AOptionsListe);
    // Read before Free, while the list still exists, and whatever the result, so callers test the
    // result first.
    if (TQLSelec* g = dialogue.Get(); g && AChoisis) *AChoisis = g->Liste()->GetElementsSelectionnes();
  } catch (...) {
    if (TQLSelec* f = dialogue.Get()) f->Free();
    throw;
  }
  if (TQLSelec* f = dialogue.Get()) f->Free();
  return resultat;
}

} // namespace Quorlin
