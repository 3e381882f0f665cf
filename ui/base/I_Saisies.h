// The one in-place input of the process: its state, the control being
// edited, and the mouse hook that ends it when the user clicks elsewhere.
// In-place fields follow one contract: register the field (the state
// becomes esInit), run the application's loop while the state is esInit,
// then unregister it whatever happened (TInscriptionSaisie), and keep the
// text unless the state is esAnnulation or esError.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Saisies.h"
#include "platform/rtl/Interface.h"

#include <functional>

namespace Quorlin {

enum TEtatSaisie : uint8_t {
  esInit,
  esAnnulation,
  esError,
  esValidationParClavier,
  esValidationParClickAilleurs,
  esValidationParSortirSiEnSaisie
};

enum TypeToucheDeValidation : uint8_t {
  tvAucune,
  tvRetour,
  tvTabulationAvant,
  tvTabulationArriere,
  tvFlecheHaut,
  tvFlecheBas,
  tvDebut,
  tvFin,
  tvPageHaut,
  tvPageBas,
  tvFlecheGauche,
  tvFlecheDroite
};

// True while an input is going on.
using TypeFonctionTestEnSaisie = std::function<bool()>;
// Called for each typed or pasted character; the null character drops it.
using TypeProcKeyOverride = std::function<void(char16_t& AKey)>;

// Every in-place input field.
struct IControleDynamiqueSaisie : IInterface {
  QL_INTERFACE(IControleDynamiqueSaisie, IInterface, "{58366D2B-98DB-4F02-993B-22A3F5383FA0}")
  virtual bool EstVisible() = 0;
  virtual HWND GetHandleSaisie() = 0;
  virtual bool EstVide() = 0;
};

// A control that places and sizes the in-place fields opened over it.
struct ISaisieCustomEdition : IInterface {
  QL_INTERFACE(ISaisieCustomEdition, IInterface, "{41E52FF7-B0B9-4F26-8C85-4F2ED0BA151D}")
  virtual TRect AjusterRectangleSaisie(const TRect& ARectCellule) = 0;
  virtual int32_t GetTaillePoliceSaisie() = 0;
};

struct TypeGestionSaisieEnCours {
  TRef<IControleDynamiqueSaisie> Controle;
  HHOOK Crochet = 0;
};

class TSingletonGestionSaisies : public TClasseFinalisable {
public:
  static TEtatSaisie GetEtatSaisie() { return FEtatSaisie; }
  static void SetEtatSaisie(TEtatSaisie AEtat);
  static bool ValideParClavier() { return FValideParClavier; }
  static bool EstEnSaisie();
  // Asks the input going on to end (cancelled or validated); False, and
  // nothing changed, when none is going on.
  static bool SortirSiEnSaisie(bool AAbandonner);
  // A control starts an input (esInit, the mouse hook installed); nil ends
  // it (the hook removed).  A control given while another is registered
  // replaces it: the earlier hook goes first.
  static void AffecterControleDynamiqueSaisie(IControleDynamiqueSaisie* AControle);
  // A field that dies while registered (its host went during the input)
  // leaves no reference behind: its hook goes, the registration ends.
  static void OublierControle(IControleDynamiqueSaisie* AControle);
  static IControleDynamiqueSaisie* ControleEnSaisie() { return FGestionSaisieEnCours.Controle.Get(); }
  static bool TestEnSaisieParDefaut();
  static void SetFonctionTestEnSaisie(TypeFonctionTestEnSaisie AFonction);
  // Whether a click on a window belongs to the input whose window is
  // ASaisie: the field or a child of it, a combo box's list, a menu, or
  // anything while a modal form holds the input's form.
  static bool EstClicDansSaisie(const TMouseHookStruct& AFenetre, HWND ASaisie);
  static void Finaliser();

private:
  static bool CrochetSouris(uint32_t AMessage, const TMouseHookStruct& AInfo);
  static inline TEtatSaisie FEtatSaisie = esInit;
  static inline bool FValideParClavier = false;
  static inline TypeGestionSaisieEnCours FGestionSaisieEnCours;
  static inline TRef<IControleDynamiqueSaisie> FControleTeste;
  static inline TypeFonctionTestEnSaisie FFonctionTestEnSaisie = &TestEnSaisieParDefaut;
};

// Registers a field for the life of a block: the input ends, and its hook
// goes, on every way out of the block, an exception included.
class TInscriptionSaisie {
public:
  explicit TInscriptionSaisie(IControleDynamiqueSaisie* AControle) {
    TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(AControle);
  }
  ~TInscriptionSaisie() { TSingletonGestionSaisies::AffecterControleDynamiqueSaisie(nullptr); }
  TInscriptionSaisie(const TInscriptionSaisie&) = delete;
  TInscriptionSaisie& operator=(const TInscriptionSaisie&) = delete;
};

// The rectangle an in-place field takes over a cell of AControle, and its
// font size: what the control says when it places fields itself.
TRect ObtenirRectangleSaisie(TComponent* AControle, const TRect& ARectCellule);
int32_t ObtenirTaillePoliceSaisie(TComponent* AComposant, int32_t ATailleParDefaut);

} // namespace Quorlin
