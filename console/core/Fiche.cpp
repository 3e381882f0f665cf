/*
 * Collects the windows open beside a given form and the main form, then closes them from that
 * list. Forms come from Screen and the other top-level windows from FenetresHautesVisibles,
 * matched by handle so that a form is not entered again as a plain window. CustomForm then decides
 * the way out: a form is hidden or given a modal result, and any other window goes to
 * FermerFenetreHaute. The last two functions combine this with the in-place input.
 */
#include "console/core/Fiche.h"

#include "platform/ihm/Application.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/FenetresHautes.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/ListeDeroulante.h"
#include "platform/ihm/Screen.h"
#include "ui/base/I_QLForm.h"
#include "ui/base/I_Saisies.h"

#include <algorithm>

namespace Quorlin {

namespace {

// The form's active control leaves the mouse and any list it dropped.
void FicheAnnulerMode(TCustomForm* AForme) {
  LibererCaptures();
  if (!AForme) return;
  if (auto* combo = dynamic_cast<TCustomComboBox*>(AForme->ActiveControl()); combo && combo->DroppedDown())
    combo->SetDroppedDown(false);
}

void FicheFermerForme(TCustomForm* AForme) {
  if (!AForme || (Application && AForme == Application->MainForm())) return;
  // Its close query consents without asking.
  if (TRef<IQLForm> forme = Supports<IQLForm>(static_cast<TComponent*>(AForme))) forme->SetFermetureForcee(true);
  FicheAnnulerMode(AForme);
  // A modal form gets a result instead of Hide, so its ShowModal caller sees a cancel and the form
  // may still be open on return.
  if (AForme->FormState().Contient(fsModal)) {
    AForme->SetModalResult(mrCancel);
    return;
  }
  // Listed for a window shown all the same: hiding the form hides it.
  if (!AForme->Visible()) AForme->SetVisible(true);
  AForme->Hide();
}

} // namespace

std::vector<TypeInfosFenetre> ListerFenetres(TCustomForm* AFiche) {
  std::vector<TypeInfosFenetre> fenetres;
  if (!Screen) return fenetres;
  TCustomForm* principale = Application ? Application->MainForm() : nullptr;
  for (int32_t i = 0; i < Screen->CustomFormCount(); ++i) {
    TCustomForm* f = Screen->CustomForms(i);
    if (f == AFiche || f == principale || f->Parent() || !f->HandleAllocated()) continue;
    // Either sign is enough: a form whose Visible is false still counts while its window is on
    // screen.
    if (!f->Visible() && !IsWindowVisible(f->Handle())) continue;
    fenetres.push_back({f->Handle(), String(f->ClassName()), f->Caption(), f});
  }
  for (const TFenetreHaute& w : FenetresHautesVisibles()) {
    // Forms were entered first, so a shared handle keeps the entry that has its CustomForm.
    const bool connue = std::any_of(fenetres.begin(), fenetres.end(), [&](const TypeInfosFenetre& A) { return A.Handle == w.Handle; });
    if (!connue) fenetres.push_back({w.Handle, w.NomClasse, w.Titre, nullptr});
  }
  return fenetres;
}

bool FermerFenetres(TCustomForm* AFiche) {
  // Listed before the menus close, so a menu that was the one window open still makes the result
  // True.
  const std::vector<TypeInfosFenetre> fenetres = ListerFenetres(AFiche);
  FermerMenus();
  TGestionBulles::CancelHint();
  TCustomForm* principale = Application ? Application->MainForm() : nullptr;
  if (AFiche && AFiche != principale) FicheAnnulerMode(AFiche);
  if (principale) FicheAnnulerMode(principale);
  for (const TypeInfosFenetre& f : fenetres) {
    if (f.CustomForm) FicheFermerForme(f.CustomForm);
    else FermerFenetreHaute(f.Handle);
  }
  return !fenetres.empty();
}

bool FermerFenetresEtSortirSaisie(TCustomForm* AFiche) {
  const bool fenetres = FermerFenetres(AFiche);
  // Kept out of the || below, whose short circuit would leave the input in progress whenever a
  // window had been found.
  const bool saisie = TSingletonGestionSaisies::SortirSiEnSaisie(true);
  return fenetres || saisie;
}

bool FenetresOuSaisieEnCours(TCustomForm* AFiche) {
  return TSingletonGestionSaisies::EstEnSaisie() || !ListerFenetres(AFiche).empty();
}

} // namespace Quorlin
