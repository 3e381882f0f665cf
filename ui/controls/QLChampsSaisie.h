// In-place text and integer input: a temporary field laid over a cell or a
// facade zone, a nested loop until the user validates (a key, a click
// elsewhere) or cancels (Escape), then the field goes.  The duration input
// (SaisieDuree.h) runs the same loop through TSessionSaisieEnPlace.
#pragma once

#include "platform/ihm/Application.h"
#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Saisies.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_Saisies.h"
#include "ui/base/QLEditEntier.h"
#include "ui/controls/QLComCtrls.h"

#include <functional>

namespace Quorlin {

QL_RESSOURCE(QLChampsSaisie, QLChampsSaisie_RS_TitreEntreeInvalide, u"Saisie incorrecte")
QL_RESSOURCE(QLChampsSaisie, QLChampsSaisie_RS_ErreurMinMaxEntier, u"Le nombre saisi doit être compris entre %d et %d.")

// Whether a key validates the input, and as which touche.  ACurseurAuDebut
// and ACurseurALaFin: no selection and the caret at the start or the end.
using TypeFiltreToucheValidation = bool (*)(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut,
                                            bool ACurseurALaFin, TypeToucheDeValidation& ATouche);

// The key table over a set of accepted keys (VK_ codes); a key outside the
// set never validates.
bool FiltreToucheValidation(std::initializer_list<uint16_t> ATouchesAcceptees, uint16_t AKey, TShiftState AShift,
                            bool ACurseurAuDebut, bool ACurseurALaFin, TypeToucheDeValidation& ATouche);
// Enter only (the default).
bool FiltreRetour(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                  TypeToucheDeValidation& ATouche);
// Enter and Tab.
bool FiltreRetourTabulation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                            TypeToucheDeValidation& ATouche);

// The key handling the in-place fields share: Escape cancels, a key the
// filter accepts validates (unless the field is empty and empty texts are
// refused).  True when the key is eaten; ATouche then holds the touche of a
// validation.
bool TraiterToucheSaisieEnPlace(TCustomEdit& AChamp, uint16_t AKey, TShiftState AShift,
                                TypeFiltreToucheValidation AFiltre, bool ARefuserVide, bool AVide,
                                TypeToucheDeValidation& ATouche);

// Shows an input warning through the registered message service.
void AfficherAvertissementSaisie(const String& ATexte, const String& ATitre);

// Everything an in-place input borrows from its surroundings for the life
// of its loop, given back on every way out: the key preview of the host's
// form and the application's exception handler (an exception raised while
// the loop runs ends the input with esError, then is shown as usual).
class TSessionSaisieEnPlace {
public:
  explicit TSessionSaisieEnPlace(TWinControl* AHote);
  // The field adopted goes first (when it still exists), then the rest is
  // given back.
  ~TSessionSaisieEnPlace();
  TSessionSaisieEnPlace(const TSessionSaisieEnPlace&) = delete;
  TSessionSaisieEnPlace& operator=(const TSessionSaisieEnPlace&) = delete;

  // Checks an ending: 0 ends the input, a negative code cancels it, a
  // positive one is an error.
  using TypeValidation = std::function<int32_t()>;
  // Shows an error code.
  using TypeAffichageErreur = std::function<void(int32_t ACode)>;

  // The loop, until an ending stands (the state it ends with).  An ending
  // that AValider finds in error is reported by AAfficherErreur and, while
  // the field keeps the focus, the input goes on with ATexteInitial back,
  // all selected; otherwise, or on an exit asked by SortirSiEnSaisie, it is
  // cancelled.  The host destroyed or the application ended meanwhile:
  // esAnnulation.
  TEtatSaisie Executer(TCustomEdit* AChamp, const String& ATexteInitial, const TypeValidation& AValider = {},
                       const TypeAffichageErreur& AAfficherErreur = {});

  // The field lives as long as the session.
  void Adopter(TCustomEdit* AChamp) { FChamp = AChamp; }

  // Lays the field over the zone (as the host adjusts it), shows it and
  // gives it the focus when it can take it.
  static void Placer(TWinControl* AHote, TCustomEdit* AChamp, const TRect& AZone, bool ASelectionAuto);

  // Whether an input may open on AHote now.  An input going on on another
  // control is ended (validated as when the focus leaves it) and this one
  // is refused: the caller's loop is below the running one.  A second input
  // on the same control is refused and leaves the running one alone.
  static bool OuvertureRefusee(TComponent* AHote);

private:
  // Runs the application until the state leaves esInit; False when the
  // host went or the application ended meanwhile.
  bool Attendre();

  TPointeurFaible<TWinControl> FHote;
  TPointeurFaible<TCustomEdit> FChamp;
  TPointeurFaible<TCustomForm> FForme;
  bool FKeyPreview = false;
  TExceptionEvent FGestionnaireAvant;
};

// What every in-place field does: it answers for the input state, its
// exit (focus lost) validates as a click elsewhere, and it keeps the keys
// of the shared key handling from the form.
template <class TBase> class TChampSaisieEnPlace : public TImplemente<TBase, IControleDynamiqueSaisie> {
  using THerite = TImplemente<TBase, IControleDynamiqueSaisie>;

public:
  explicit TChampSaisieEnPlace(TComponent* AOwner);
  ~TChampSaisieEnPlace() override;

  TypeToucheDeValidation ToucheValidation() const { return FTouche; }

  bool EstVisible() override { return this->Visible() && this->HandleAllocated(); }
  HWND GetHandleSaisie() override { return this->HandleAllocated() ? this->Handle() : 0; }
  bool EstVide() override { return this->Text().empty(); }
  void DoExit() override;

protected:
  // The focus left while the input goes on: validated as by a click
  // elsewhere.
  static void NoterSortie();
  // The shared key handling; the key is put to 0 when eaten.
  bool TraiterTouche(uint16_t& AKey, TShiftState AShift, TypeFiltreToucheValidation AFiltre, bool ARefuserVide);
  // Arial, normal style, at the size the host asks for, at every change of
  // font (the text and integer fields).
  void SetPoliceDeLHote(bool A) { FPoliceDeLHote = A; }
  void FontChanged() override;
  // Any height: the zone's.
  void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

private:
  TypeToucheDeValidation FTouche = tvAucune;
  bool FPoliceDeLHote = false;
  bool FPoliceEnCours = false;
};

extern template class TChampSaisieEnPlace<TQLCustomEdit>;
extern template class TChampSaisieEnPlace<TQLEditEntier>;

// The temporary text field.
class TChampsSaisieSimple : public TChampSaisieEnPlace<TQLCustomEdit> {
  QL_CLASSE(TChampsSaisieSimple, TQLCustomEdit)
public:
  explicit TChampsSaisieSimple(TComponent* AOwner);

  bool RefuserVide() const { return FRefuserVide; }
  void SetRefuserVide(bool A) { FRefuserVide = A; }
  void SetFiltreTouches(TypeFiltreToucheValidation A) { FFiltreTouches = A ? A : &FiltreRetour; }
  void SetFiltreCaracteres(TypeProcKeyOverride A);
  // Where the text begins, from the field's left edge, as the zone it
  // covers writes its own (-1: where the edit puts it).
  void SetRetraitTexte(int32_t A);

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;

protected:
  void Change() override;
  bool ToucheVoulue(uint16_t AKey) const override;
  TRect ZoneEdition() const override;

private:
  // Passes the whole text through the character filter.
  void FiltrerTexte();

  bool FRefuserVide = false;
  TypeFiltreToucheValidation FFiltreTouches = &FiltreRetour;
  TypeProcKeyOverride FFiltreCaracteres;
  bool FFiltrageEnCours = false;
  int32_t FRetraitTexte = -1;
};

// The temporary integer field.
class TChampsSaisieEntier : public TChampSaisieEnPlace<TQLEditEntier> {
  QL_CLASSE(TChampsSaisieEntier, TQLEditEntier)
public:
  explicit TChampsSaisieEntier(TComponent* AOwner);

  bool RefuserVide() const { return FRefuserVide; }
  void SetRefuserVide(bool A) { FRefuserVide = A; }
  void SetFiltreTouches(TypeFiltreToucheValidation A) { FFiltreTouches = A ? A : &FiltreRetour; }

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  // An empty text, when allowed, stays empty rather than turn into a 0.
  void DoExit() override;

protected:
  bool ToucheVoulue(uint16_t AKey) const override;

private:
  bool FRefuserVide = false;
  TypeFiltreToucheValidation FFiltreTouches = &FiltreRetour;
};

// Text typed over AZone (client coordinates of AHote).  True when accepted:
// ATexte then holds the new text.  AFiltreTouches nil: Enter only.
bool SaisirTexteEnPlace(TWinControl* AHote, const TRect& AZone, int32_t ALongueurMax, bool ASelectionAuto,
                        bool ARefuserVide, TypeFiltreToucheValidation AFiltreTouches,
                        TypeToucheDeValidation& ATouche, String& ATexte,
                        const TypeProcKeyOverride& AFiltreCaracteres = nullptr, bool AAnnulerSiInchange = false,
                        int32_t ARetraitTexte = -1);
// The same over the zone a facade gives (IControleFacadeEdition), cancelled
// when unchanged.  While another input goes on, that one is ended and False
// is answered at once.
bool SaisirTexteSurFacade(TWinControl* AFacade, int32_t ALongueurMax, bool ASelectionAuto, bool ARefuserVide,
                          TypeFiltreToucheValidation AFiltreTouches, TypeToucheDeValidation& ATouche,
                          String& ATexte, const TypeProcKeyOverride& AFiltreCaracteres = nullptr);

// An integer typed over AZone, within [AMinimum, AMaximum] when they differ.
// AVide: the text was (in) and is (out) empty, when AVideAutorise.
// AMessageErreur empty: the standard bounds message.
bool SaisirEntierEnPlace(TWinControl* AHote, const TRect& AZone, bool ASigneAutorise, int32_t AMinimum,
                         int32_t AMaximum, bool ASelectionAuto, bool ARefuserVide,
                         TypeFiltreToucheValidation AFiltreTouches, TypeToucheDeValidation& ATouche,
                         int32_t& AValeur, bool& AVide, bool AVideAutorise, bool ACommencerIndefini,
                         const String& AMessageErreur, bool AAnnulerSiInchange);
bool SaisirEntierEnPlace(TWinControl* AHote, const TRect& AZone, bool ASigneAutorise, int32_t AMinimum,
                         int32_t AMaximum, bool ASelectionAuto, bool ARefuserVide,
                         TypeFiltreToucheValidation AFiltreTouches, TypeToucheDeValidation& ATouche,
                         int32_t& AValeur, bool ACommencerIndefini, const String& AMessageErreur,
                         bool AAnnulerSiInchange);
bool SaisirEntierSurFacade(TWinControl* AFacade, bool ASigneAutorise, int32_t AMinimum, int32_t AMaximum,
                           bool ASelectionAuto, bool ARefuserVide, TypeFiltreToucheValidation AFiltreTouches,
                           TypeToucheDeValidation& ATouche, int32_t& AValeur, bool ACommencerIndefini,
                           const String& AMessageErreur);

} // namespace Quorlin
