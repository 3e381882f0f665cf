/*
 * Runs the process's single in-place input through static state shared by all callers.
 * AffecterControleDynamiqueSaisie records the field and installs the mouse hook; from then on the
 * keyboard, a click elsewhere or SortirSiEnSaisie ends the input merely by changing the state,
 * which the field's own loop watches. The field is then unregistered with null, which removes the
 * hook but leaves the state readable, so the caller can still tell a validation from a
 * cancellation.
 */
#include "ui/base/I_Saisies.h"

#include "platform/ihm/Form.h"

namespace Quorlin {

void TSingletonGestionSaisies::SetEtatSaisie(TEtatSaisie AEtat) {
  FEtatSaisie = AEtat;
  // The flag outlasts the state: a later esValidationParClickAilleurs leaves it true, and esInit
  // passed here clears it.
  if (AEtat == esValidationParClavier) FValideParClavier = true;
  else if (AEtat == esInit) FValideParClavier = false;
}

bool TSingletonGestionSaisies::EstEnSaisie() { return FFonctionTestEnSaisie && FFonctionTestEnSaisie(); }

bool TSingletonGestionSaisies::SortirSiEnSaisie(bool AAbandonner) {
  const bool enSaisie = EstEnSaisie();
  if (enSaisie) SetEtatSaisie(AAbandonner ? esAnnulation : esValidationParSortirSiEnSaisie);
  return enSaisie;
}

void TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AControle) {
  // A static local, so the early finalisation is registered once, at the first call.
  static const bool inscrite = [] {
    InscrireClasseFinalisable(&TSingletonGestionSaisies::Finaliser, TypeGenreClasseFinalisable::cfFinalisationPrecoce);
    return true;
  }();
  (void)inscrite;
  // Never two hooks: the one of an input left registered goes first.
  if (FGestionSaisieEnCours.Crochet) UnhookWindowsHookEx(FGestionSaisieEnCours.Crochet);
  FGestionSaisieEnCours = {};
  if (AControle) {
    FControleTeste = AControle;
    FEtatSaisie = esInit;
    // Recorded before the hook is installed, so that the hook finds its field from the first
    // click.
    FGestionSaisieEnCours.Controle = AControle;
    FGestionSaisieEnCours.Crochet = SetWindowsHookSouris(&CrochetSouris);
  } else {
    FControleTeste = nullptr;
  }
}

void TSingletonGestionSaisies::OublierControle(IControleDynamiqueSaisie* AControle) {
  if (!AControle) return;
  // Compared first, so that a dying field does not end the input of another one registered since.
  if (FGestionSaisieEnCours.Controle.Get() == AControle) {
    if (FGestionSaisieEnCours.Crochet) UnhookWindowsHookEx(FGestionSaisieEnCours.Crochet);
    FGestionSaisieEnCours = {};
  }
  if (FControleTeste.Get() == AControle) FControleTeste = nullptr;
}

bool TSingletonGestionSaisies::TestEnSaisieParDefaut() { return FControleTeste && FControleTeste->EstVisible(); }

void TSingletonGestionSaisies::SetFonctionTestEnSaisie(TypeFonctionTestEnSaisie AFonction) {
  // An empty function brings back the default test, which asks whether the registered field is
  // visible.
  FFonctionTestEnSaisie = AFonction ? std::move(AFonction) : TypeFonctionTestEnSaisie(&TestEnSaisieParDefaut);
}

// True swallows the click, False lets it through. Messages other than the listed button ones, such
// as moves and the wheel, always pass.
bool TSingletonGestionSaisies::CrochetSouris(uint32_t AMessage, const TMouseHookStruct& AInfo) {
  switch (AMessage) {
    case WM_NCLBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK: break;
    default: return false;
  }
  if (!AInfo.Visible || !AInfo.Enabled) return false;
  // With no field registered the handle is 0, and EstEnSaisie below decides whether the click is
  // kept.
  TRef<IControleDynamiqueSaisie> controle = FGestionSaisieEnCours.Controle;
  const HWND saisie = controle ? controle->GetHandleSaisie() : 0;
  if (EstClicDansSaisie(AInfo, saisie)) return false;
  // A click elsewhere ends the input and goes no further; with no input
  // going on it reaches its window as any other.
  if (!EstEnSaisie()) return false;
  SetEtatSaisie(esValidationParClickAilleurs);
  return true;
}

bool TSingletonGestionSaisies::EstClicDansSaisie(const TMouseHookStruct& AFenetre, HWND ASaisie) {
  // The first test matters when ASaisie is 0: a click without a window would otherwise match it.
  if (AFenetre.hwnd && AFenetre.hwnd == ASaisie) return true;
  if (TWinControl* champ = FindControl(ASaisie)) {
    // While a modal form blocks the field, or its form is disabled, every click counts as inside,
    // so answering a dialog does not end the input beneath it.
    if (FenetreBloqueeParModale(ASaisie)) return true;
    TCustomForm* forme = champ->FormeParente();
    if (forme && forme->HandleAllocated() && !IsWindowEnabled(forme->Handle())) return true;
  }
  if (AFenetre.hwnd) {
    // Climbs from the clicked control through its parents, so a click on a child of the field is
    // found; a window FindControl does not know gives False.
    for (TWinControl* c = FindControl(AFenetre.hwnd); c; c = c->Parent())
      if (c->HandleAllocated() && c->Handle() == ASaisie) return true;
    return false;
  }
  // Without a handle only the class name is left: those of a combo box's drop-down list and of a
  // menu.
  return AFenetre.NomClasse == u"ComboLBox" || AFenetre.NomClasse == u"#32768";
}

void TSingletonGestionSaisies::Finaliser() {
  // The hook goes before the record is cleared, since the record holds its only handle.
  if (FGestionSaisieEnCours.Crochet) UnhookWindowsHookEx(FGestionSaisieEnCours.Crochet);
  FGestionSaisieEnCours = {};
  FControleTeste = nullptr;
}

TRect ObtenirRectangleSaisie(TComponent* AControle, const TRect& ARectCellule) {
  // A control without the interface, or one that does not place fields, gets the cell's rectangle
  // unchanged.
  if (TRef<ISaisieCustomEdition> e = Supports<ISaisieCustomEdition>(AControle))
    return e->AjusterRectangleSaisie(ARectCellule);
  return ARectCellule;
}

int32_t ObtenirTaillePoliceSaisie(TComponent* AComposant, int32_t ATailleParDefaut) {
  if (TRef<ISaisieCustomEdition> e = Supports<ISaisieCustomEdition>(AComposant)) return e->GetTaillePoliceSaisie();
  return ATailleParDefaut;
}

} // namespace Quorlin
