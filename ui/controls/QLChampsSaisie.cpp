/*
 * Runs an in-place input as a blocking call: an entry point lays a temporary field over a zone,
 * and TSessionSaisieEnPlace::Executer runs the application until the input ends. The link between
 * them is the state held by TSingletonGestionSaisies: the field's constructor puts it to esInit,
 * then a key, a loss of focus or an exception gives it an ending, which the loop reads. An entry
 * point must call OuvertureRefusee before it creates its session and field. Fields are followed
 * through weak pointers, because the host may be destroyed while the loop runs.
 */
#include "ui/controls/QLChampsSaisie.h"

#include "application/MessageSimple.h"
#include "platform/ihm/Application.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_ControleFacadeEdition.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

namespace Quorlin {

namespace {

// The message kind of a warning for the message service.
constexpr uint8_t KGenreAvertissement = 2;

// An empty field is at its start and its end at once, so both side arrows can validate there if
// the filter accepts them.
bool CurseurAuDebut(const TCustomEdit& AChamp) { return AChamp.SelLength() == 0 && AChamp.SelStart() == 0; }
bool CurseurALaFin(const TCustomEdit& AChamp) {
  return AChamp.SelLength() == 0 && AChamp.SelStart() == int32_t(AChamp.Text().size());
}

// Arial, normal style, the colour kept, the size the host asks for.
void AppliquerPoliceSaisie(TWinControl& AChamp) {
  TFont* police = AChamp.Font();
  police->SetName(u"Arial");
  police->SetStyle({});
  // The owner is the host: the entry points create their field with AHote as owner.
  police->SetSize(ObtenirTaillePoliceSaisie(AChamp.Owner(), police->Size()));
}

// The keys the fields keep from the form's navigation.
bool ToucheSaisieEnPlace(uint16_t AKey, bool AAvecHautBas) {
  switch (AKey) {
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT: return true;
    case VK_UP:
    case VK_DOWN: return AAvecHautBas;
    default: return false;
  }
}

// The zone of a facade, when no input goes on (one going on is ended).
bool ZoneDeFacade(TWinControl* AFacade, int32_t AGenre, TRect& AZone) {
  // The new input does not open even though the other one was just ended: that one's loop is still
  // running further up the call stack and can finish only once this call returns.
  if (TSingletonGestionSaisies::EstEnSaisie()) {
    TSingletonGestionSaisies::SortirSiEnSaisie(false);
    return false;
  }
  TRef<IControleFacadeEdition> facade = Supports<IControleFacadeEdition>(AFacade);
  if (!facade) return false;
  AZone = facade->GetRectangleEdition(AGenre);
  return true;
}

// Accepts by exclusion: a state added to TEtatSaisie counts as a validation unless it is listed
// here.
bool EtatAccepte(TEtatSaisie AEtat) { return AEtat != esAnnulation && AEtat != esError && AEtat != esInit; }
// Endings the user did not ask for with a key. The entry points turn these into a cancellation
// when the text is empty or unchanged; a key has already been checked for emptiness in
// TraiterToucheSaisieEnPlace.
bool FinSansClavier(TEtatSaisie AEtat) {
  return AEtat == esValidationParClickAilleurs || AEtat == esValidationParSortirSiEnSaisie;
}

} // namespace

bool FiltreToucheValidation(std::initializer_list<uint16_t> ATouchesAcceptees, uint16_t AKey, TShiftState AShift,
                            bool ACurseurAuDebut, bool ACurseurALaFin, TypeToucheDeValidation& ATouche) {
  // ATouche is written only when the key validates; on every False it keeps what the caller had in
  // it.
  if (std::find(ATouchesAcceptees.begin(), ATouchesAcceptees.end(), AKey) == ATouchesAcceptees.end()) return false;
  const bool shift = AShift.Contient(ssShift);
  const bool ctrl = AShift.Contient(ssCtrl);
  auto valider = [&](TypeToucheDeValidation ATv) {
    ATouche = ATv;
    return true;
  };
  switch (AKey) {
    case VK_TAB: return valider(shift ? tvTabulationArriere : tvTabulationAvant);
    case VK_RETURN: return !shift && valider(tvRetour);
    case VK_PRIOR: return valider(tvPageHaut);
    case VK_NEXT: return valider(tvPageBas);
    // Without Ctrl, End and Home are not eaten and go on to the edit, as do Left and Right away
    // from the matching end of the text.
    case VK_END: return ctrl && valider(tvFin);
    case VK_HOME: return ctrl && valider(tvDebut);
    case VK_LEFT: return (ACurseurAuDebut || ctrl) && valider(tvFlecheGauche);
    case VK_UP: return !shift && valider(tvFlecheHaut);
    case VK_RIGHT: return (ACurseurALaFin || ctrl) && valider(tvFlecheDroite);
    case VK_DOWN: return !shift && valider(tvFlecheBas);
    default: return false;
  }
}

bool FiltreRetour(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                  TypeToucheDeValidation& ATouche) {
  return FiltreToucheValidation({VK_RETURN}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, ATouche);
}

bool FiltreRetourTabulation(uint16_t AKey, TShiftState AShift, bool ACurseurAuDebut, bool ACurseurALaFin,
                            TypeToucheDeValidation& ATouche) {
  return FiltreToucheValidation({VK_RETURN, VK_TAB}, AKey, AShift, ACurseurAuDebut, ACurseurALaFin, ATouche);
}

bool TraiterToucheSaisieEnPlace(TCustomEdit& AChamp, uint16_t AKey, TShiftState AShift,
                                TypeFiltreToucheValidation AFiltre, bool ARefuserVide, bool AVide,
                                TypeToucheDeValidation& ATouche) {
  // Tested before the filter and the empty text, so that Escape gets out whatever the filter
  // accepts.
  if (AKey == VK_ESCAPE) {
    TSingletonGestionSaisies::SetEtatSaisie(esAnnulation);
    return true;
  }
  TypeToucheDeValidation touche = tvAucune;
  if (!(AFiltre ? AFiltre : &FiltreRetour)(AKey, AShift, CurseurAuDebut(AChamp), CurseurALaFin(AChamp), touche))
    return false;
  // The input goes on: the state stays esInit and ATouche is not written.
  if (AVide && ARefuserVide) return false;
  // This is what ends the loop: Attendre waits for the state to leave esInit.
  TSingletonGestionSaisies::SetEtatSaisie(esValidationParClavier);
  ATouche = touche;
  return true;
}

void AfficherAvertissementSaisie(const String& ATexte, const String& ATitre) {
  AfficherMessageSimple(true, ATexte, ATitre, KGenreAvertissement, KBoutonOk, nullptr, false, true, 0, 0);
}

// ---------------------------------------------------------------------------
// The session around a loop

TSessionSaisieEnPlace::TSessionSaisieEnPlace(TWinControl* AHote) : FHote(AHote) {
  if (TCustomForm* forme = AHote ? AHote->FormeParente() : nullptr) {
    FForme = forme;
    FKeyPreview = forme->KeyPreview();
    // With key preview on, the form would get the keys before the field does.
    forme->SetKeyPreview(false);
  }
  if (Application) {
    FGestionnaireAvant = Application->OnException;
    // The handler captures a copy of the previous one rather than the session, so it does not
    // depend on the session's lifetime.
    TExceptionEvent avant = FGestionnaireAvant;
    Application->OnException = [avant](TObjet* ASender, const Exception& E) {
      // Set before the previous handler runs, so that the input is ended even if that handler
      // raises in turn.
      TSingletonGestionSaisies::SetEtatSaisie(esError);
      if (avant)
        avant(ASender, E);
      else
        std::fprintf(stderr, "%s\n", E.what());
    };
  }
}

TSessionSaisieEnPlace::~TSessionSaisieEnPlace() {
  // The field goes while the session's handler is still installed. It may already have been freed
  // with its host, in which case the weak pointer is null.
  if (TCustomEdit* champ = FChamp.Get()) champ->Free();
  if (Application) Application->OnException = FGestionnaireAvant;
  if (TCustomForm* forme = FForme.Get()) forme->SetKeyPreview(FKeyPreview);
}

bool TSessionSaisieEnPlace::Attendre() {
  if (!Application) return false;
  TWinControl* hote = FHote.Get();
  if (!hote) return false;
  return Application->AttendreQue([] { return TSingletonGestionSaisies::GetEtatSaisie() != esInit; }, hote);
}

TEtatSaisie TSessionSaisieEnPlace::Executer(TCustomEdit* AChamp, const String& ATexteInitial,
                                            const TypeValidation& AValider,
                                            const TypeAffichageErreur& AAfficherErreur) {
  // The host owns the field and may be destroyed during the wait, so AChamp is not used directly
  // after this.
  TPointeurFaible<TCustomEdit> champ(AChamp);
  while (true) {
    if (!Attendre() || !champ) return esAnnulation;
    const TEtatSaisie etat = TSingletonGestionSaisies::GetEtatSaisie();
    // A cancellation or an exception ends the input without asking AValider.
    if (etat == esAnnulation || etat == esError) return etat;
    const int32_t code = AValider ? AValider() : 0;
    if (code == 0) return etat;
    // With bounds 1 to 10, 50 and Enter give code 1: the message is shown, the first text comes
    // back and the loop waits again. With a negative code, or on SortirSiEnSaisie, the input is
    // cancelled without a message.
    if (code > 0 && etat != esValidationParSortirSiEnSaisie) {
      if (AAfficherErreur) AAfficherErreur(code);
      // Fetched again, since the field may have gone or lost the focus while the error was shown.
      TCustomEdit* c = champ.Get();
      if (c && c->Focused()) {
        c->SetText(ATexteInitial);
        // Without this, Attendre would find the old ending and return at once.
        TSingletonGestionSaisies::SetEtatSaisie(esInit);
        c->SelectAll();
        continue;
      }
    }
    return esAnnulation;
  }
}

void TSessionSaisieEnPlace::Placer(TWinControl* AHote, TCustomEdit* AChamp, const TRect& AZone,
                                   bool ASelectionAuto) {
  const TRect r = ObtenirRectangleSaisie(AHote, AZone);
  AChamp->SetBounds(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
  // Shown before it is given the focus: the constructor hid the field, and a hidden window cannot
  // take the focus.
  AChamp->SetVisible(true);
  DonnerFocusSiPossible(AChamp);
  if (ASelectionAuto) AChamp->SelectAll();
}

bool TSessionSaisieEnPlace::OuvertureRefusee(TComponent* AHote) {
  if (!TSingletonGestionSaisies::EstEnSaisie()) return false;
  auto* enCours = dynamic_cast<TComponent*>(TSingletonGestionSaisies::ControleEnSaisie());
  // A running control that is not a component, or that belongs to another host, is ended. Either
  // way the answer is True, since its loop has not returned yet.
  if (!enCours || enCours->Owner() != AHote) TSingletonGestionSaisies::SortirSiEnSaisie(false);
  return true;
}

// ---------------------------------------------------------------------------
// What the fields share

template <class TBase> TChampSaisieEnPlace<TBase>::TChampSaisieEnPlace(TComponent* AOwner) : THerite(AOwner) {
  // Stays hidden until Placer has given it its bounds.
  this->SetVisible(false);
  InitialiserPoliceStandard(this->Font());
  // The state is shared by successive inputs; left as it was, the ending of the last one would
  // stop the new loop at once.
  TSingletonGestionSaisies::SetEtatSaisie(esInit);
}

// The host may go while the input goes on, freeing its field with it.
template <class TBase> TChampSaisieEnPlace<TBase>::~TChampSaisieEnPlace() {
  TSingletonGestionSaisies::OublierControle(this);
}

template <class TBase> void TChampSaisieEnPlace<TBase>::NoterSortie() {
  // The first ending stands: after Escape, the loss of focus caused by hiding the field does not
  // turn the cancellation into a validation.
  if (TSingletonGestionSaisies::GetEtatSaisie() == esInit)
    TSingletonGestionSaisies::SetEtatSaisie(esValidationParClickAilleurs);
}

template <class TBase> void TChampSaisieEnPlace<TBase>::DoExit() {
  NoterSortie();
  THerite::DoExit();
}

template <class TBase>
bool TChampSaisieEnPlace<TBase>::TraiterTouche(uint16_t& AKey, TShiftState AShift, TypeFiltreToucheValidation AFiltre,
                                               bool ARefuserVide) {
  // FTouche is written by a validating key alone; Escape or a loss of focus leaves it as it was.
  if (!TraiterToucheSaisieEnPlace(*this, AKey, AShift, AFiltre, ARefuserVide, EstVide(), FTouche)) return false;
  AKey = 0;
  return true;
}

template <class TBase> void TChampSaisieEnPlace<TBase>::FontChanged() {
  THerite::FontChanged();
  // Setting the name, style and size changes the font again, which may call back here; the flag
  // stops that from recursing.
  if (!FPoliceDeLHote || FPoliceEnCours) return;
  FPoliceEnCours = true;
  AppliquerPoliceSaisie(*this);
  FPoliceEnCours = false;
}

template <class TBase>
void TChampSaisieEnPlace<TBase>::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The skinned edit keeps its standard height; a field takes the zone's.
  if constexpr (std::is_base_of_v<TQLCustomEdit, TBase>)
    TCustomEdit::DoSetBounds(ALeft, ATop, AWidth, AHeight);
  else
    THerite::DoSetBounds(ALeft, ATop, AWidth, AHeight);
}

// The template's members are defined in this file, so a field on another base needs its own
// instantiation here and its extern line in the header.
template class TChampSaisieEnPlace<TQLCustomEdit>;
template class TChampSaisieEnPlace<TQLEditEntier>;

// ---------------------------------------------------------------------------
// Text field

TChampsSaisieSimple::TChampsSaisieSimple(TComponent* AOwner) : TChampSaisieEnPlace(AOwner) {
  SetBorderStyle(bsNone);
  // Raised after the base constructor has set the standard font: the host's font applies from the
  // next font change on.
  SetPoliceDeLHote(true);
}

void TChampsSaisieSimple::SetFiltreCaracteres(TypeProcKeyOverride A) {
  FFiltreCaracteres = std::move(A);
  // The text already present is filtered too; SaisirTexteEnPlace relies on it, as it sets the text
  // before the filter.
  FiltrerTexte();
}

bool TChampsSaisieSimple::ToucheVoulue(uint16_t AKey) const { return ToucheSaisieEnPlace(AKey, false); }

void TChampsSaisieSimple::SetRetraitTexte(int32_t A) {
  if (A == FRetraitTexte) return;
  FRetraitTexte = A;
  RecalculerZoneEdition();
}

// With an indent of 10 and a line margin of 1, the left edge moves to 9. It moves neither left of
// the inherited zone nor past its right edge, and -1 leaves the zone as it is.
TRect TChampsSaisieSimple::ZoneEdition() const {
  TRect r = TChampSaisieEnPlace::ZoneEdition();
  // The line's own margin counted in; the field paints the strip it leaves.
  if (FRetraitTexte >= 0) r.Left = std::min(r.Right, std::max(r.Left, FRetraitTexte - RetraitTexteZone()));
  return r;
}

void TChampsSaisieSimple::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (!TraiterTouche(AKey, AShift, FFiltreTouches, FRefuserVide)) TQLCustomEdit::KeyDown(AKey, AShift);
}

// The filter works on the character in place: it may replace it, or put it to 0 to refuse it.
void TChampsSaisieSimple::KeyPress(char16_t& AKey) {
  // Control characters (Backspace, Ctrl+V) are no text: the filter sees
  // what they bring through the change that follows.
  if (FFiltreCaracteres && AKey >= u' ') FFiltreCaracteres(AKey);
  TQLCustomEdit::KeyPress(AKey);
}

void TChampsSaisieSimple::FiltrerTexte() {
  // SetText below may bring Change, and so this method, back in; the flag makes that inner call
  // return.
  if (!FFiltreCaracteres || FFiltrageEnCours) return;
  const String avant = Text();
  String texte = avant;
  int32_t curseur = SelStart();
  // Goes backwards so that an erasure does not move the characters still to be seen. With a filter
  // for digits, "1a2b" and the caret at 4 become "12" and the caret at 2: each character erased
  // before the caret moves it back by one.
  for (size_t i = texte.size(); i-- > 0;) {
    char16_t c = texte[i];
    FFiltreCaracteres(c);
    if (c == 0) {
      texte.erase(i, 1);
      if (int32_t(i) < curseur) --curseur;
    } else {
      texte[i] = c;
    }
  }
  // Leaves the edit alone when the filter changed nothing, which keeps the caret and the
  // selection.
  if (texte == avant) return;
  FFiltrageEnCours = true;
  try {
    SetText(texte);
    SetSelStart(std::clamp(curseur, 0, int32_t(texte.size())));
  } catch (...) {
    // Otherwise one exception would leave the filter off for the rest of the field's life.
    FFiltrageEnCours = false;
    throw;
  }
  FFiltrageEnCours = false;
}

void TChampsSaisieSimple::Change() {
  // Filtered first, so that the inherited handling finds the text already cleaned of refused
  // characters.
  FiltrerTexte();
  TQLCustomEdit::Change();
}

// ---------------------------------------------------------------------------
// Integer field

TChampsSaisieEntier::TChampsSaisieEntier(TComponent* AOwner) : TChampSaisieEnPlace(AOwner) {
  SetPoliceDeLHote(true);
}

// Unlike the text field, this one also keeps Up and Down from the form's navigation.
bool TChampsSaisieEntier::ToucheVoulue(uint16_t AKey) const { return ToucheSaisieEnPlace(AKey, true); }

void TChampsSaisieEntier::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (!TraiterTouche(AKey, AShift, FFiltreTouches, FRefuserVide)) TQLEditEntier::KeyDown(AKey, AShift);
}

void TChampsSaisieEntier::DoExit() {
  if (!(EstVide() && VideAutorise())) {
    TChampSaisieEnPlace::DoExit();
    return;
  }
  // The integer edit would write the value (0) back on leaving.
  NoterSortie();
  // Calls TCustomEdit directly, past the shared DoExit as well, which is why the exit is noted by
  // hand above; the loop would not learn of it otherwise.
  TCustomEdit::DoExit();
}

// ---------------------------------------------------------------------------
// Entry points

bool SaisirTexteEnPlace(TWinControl* AHote, const TRect& AZone, int32_t ALongueurMax, bool ASelectionAuto,
                        bool ARefuserVide, TypeFiltreToucheValidation AFiltreTouches,
                        TypeToucheDeValidation& ATouche, String& ATexte,
                        const TypeProcKeyOverride& AFiltreCaracteres, bool AAnnulerSiInchange,
                        int32_t ARetraitTexte) {
  ATouche = tvAucune;
  // Must come before the field is created: its constructor puts the shared state back to esInit,
  // which would wipe out the ending just given to a running input.
  if (!AHote || TSessionSaisieEnPlace::OuvertureRefusee(AHote)) return false;
  TSessionSaisieEnPlace session(AHote);
  TPointeurFaible<TChampsSaisieSimple> champ = Nouveau<TChampsSaisieSimple>(AHote);
  // Adopted at once, so that an exception during the set-up below still frees the field.
  session.Adopter(champ.Get());
  bool accepte = false;
  {
    // The inner block ends the registration before the session's destructor frees the field.
    TInscriptionSaisie inscription(champ.Get());
    champ->SetParent(AHote);
    champ->SetMaxLength(ALongueurMax);
    champ->SetText(ATexte);
    champ->SetRefuserVide(ARefuserVide);
    champ->SetFiltreTouches(AFiltreTouches);
    champ->SetFiltreCaracteres(AFiltreCaracteres);
    champ->SetRetraitTexte(ARetraitTexte);
    TSessionSaisieEnPlace::Placer(AHote, champ.Get(), AZone, ASelectionAuto);
    TEtatSaisie etat = session.Executer(champ.Get(), ATexte);
    // Null when the host took the field with it: ATexte is then left alone and the answer is
    // False.
    if (TChampsSaisieSimple* c = champ.Get()) {
      // Hiding the field may make it lose the focus, but etat is a local copy and does not change.
      c->SetVisible(false);
      ATouche = c->ToucheValidation();
      const String texte = c->Text();
      // Applies to endings without a key: with "abc" left unchanged and AAnnulerSiInchange set, a
      // click elsewhere answers False, while Enter is still accepted.
      if (FinSansClavier(etat) && ((texte.empty() && ARefuserVide) || (AAnnulerSiInchange && texte == ATexte)))
        etat = esAnnulation;
      if (EtatAccepte(etat)) {
        ATexte = texte;
        accepte = true;
      }
    }
  }
  return accepte;
}

bool SaisirTexteSurFacade(TWinControl* AFacade, int32_t ALongueurMax, bool ASelectionAuto, bool ARefuserVide,
                          TypeFiltreToucheValidation AFiltreTouches, TypeToucheDeValidation& ATouche,
                          String& ATexte, const TypeProcKeyOverride& AFiltreCaracteres) {
  ATouche = tvAucune;
  TRect zone;
  if (!ZoneDeFacade(AFacade, 0, zone)) return false;
  // The final True cancels an unchanged text when the input ends without a key.
  return SaisirTexteEnPlace(AFacade, zone, ALongueurMax, ASelectionAuto, ARefuserVide,
                            AFiltreTouches, ATouche, ATexte, AFiltreCaracteres, true);
}

bool SaisirEntierEnPlace(TWinControl* AHote, const TRect& AZone, bool ASigneAutorise, int32_t AMinimum,
                         int32_t AMaximum, bool ASelectionAuto, bool ARefuserVide,
                         TypeFiltreToucheValidation AFiltreTouches, TypeToucheDeValidation& ATouche,
                         int32_t& AValeur, bool& AVide, bool AVideAutorise, bool ACommencerIndefini,
                         const String& AMessageErreur, bool AAnnulerSiInchange) {
  ATouche = tvAucune;
  if (!AHote || TSessionSaisieEnPlace::OuvertureRefusee(AHote)) return false;
  TSessionSaisieEnPlace session(AHote);
  TPointeurFaible<TChampsSaisieEntier> champ = Nouveau<TChampsSaisieEntier>(AHote);
  session.Adopter(champ.Get());
  bool accepte = false;
  {
    TInscriptionSaisie inscription(champ.Get());
    champ->SetParent(AHote);
    champ->SetBornes(ASigneAutorise, AMinimum, AMaximum);
    champ->SetVideAutorise(AVideAutorise);
    // The undefined marker comes before an empty text, and an empty text before the value. AVide
    // set without AVideAutorise shows AValeur.
    if (ACommencerIndefini)
      champ->AfficherTexteSpecial();
    else if (AVideAutorise && AVide)
      champ->SetText(String());
    else
      champ->SetValeur(AValeur);
    // Read back from the field, since any of the three starts may be showing; it is the text
    // restored after a bounds error.
    const String texteInitial = champ->Text();
    champ->SetRefuserVide(ARefuserVide);
    champ->SetFiltreTouches(AFiltreTouches);
    TSessionSaisieEnPlace::Placer(AHote, champ.Get(), AZone, ASelectionAuto);
    const String message = AMessageErreur.empty()
                               ? Format(Res(QLChampsSaisie_RS_ErreurMinMaxEntier), {AMinimum, AMaximum})
                               : AMessageErreur;
    // The raw pointer is good inside the check: Executer verifies that the field still exists just
    // before calling it.
    TChampsSaisieEntier* entier = champ.Get();
    TEtatSaisie etat = session.Executer(
        entier, texteInitial,
        [entier] {
          // The undefined marker left as it is: nothing was typed.
          if (entier->AfficheTexteSpecial()) return -1;
          return entier->EstDansLesBornes() ? 0 : 1;
        },
        [&message](int32_t) { AfficherAvertissementSaisie(message, Res(QLChampsSaisie_RS_TitreEntreeInvalide)); });
    if (TChampsSaisieEntier* c = champ.Get()) {
      c->SetVisible(false);
      ATouche = c->ToucheValidation();
      // Compares values rather than texts, so a number rewritten in another form with the same
      // value counts as unchanged.
      if (FinSansClavier(etat) && ((c->EstVide() && ARefuserVide) || (AAnnulerSiInchange && c->Valeur() == AValeur)))
        etat = esAnnulation;
      if (EtatAccepte(etat)) {
        // Value and emptiness are written together, and only on acceptance; a cancelled input
        // leaves both as the caller gave them.
        AValeur = c->Valeur();
        AVide = c->EstVide();
        accepte = true;
      }
    }
  }
  return accepte;
}

bool SaisirEntierEnPlace(TWinControl* AHote, const TRect& AZone, bool ASigneAutorise, int32_t AMinimum,
                         int32_t AMaximum, bool ASelectionAuto, bool ARefuserVide,
                         TypeFiltreToucheValidation AFiltreTouches, TypeToucheDeValidation& ATouche,
                         int32_t& AValeur, bool ACommencerIndefini, const String& AMessageErreur,
                         bool AAnnulerSiInchange) {
  // Only fills the parameter: empty texts are not allowed on this path, and what comes back in it
  // is dropped.
  bool vide = false;
  return SaisirEntierEnPlace(AHote, AZone, ASigneAutorise, AMinimum, AMaximum, ASelectionAuto, ARefuserVide,
                             AFiltreTouches, ATouche, AValeur, vide, false, ACommencerIndefini, AMessageErreur,
                             AAnnulerSiInchange);
}

bool SaisirEntierSurFacade(TWinControl* AFacade, bool ASigneAutorise, int32_t AMinimum, int32_t AMaximum,
                           bool ASelectionAuto, bool ARefuserVide, TypeFiltreToucheValidation AFiltreTouches,
                           TypeToucheDeValidation& ATouche, int32_t& AValeur, bool ACommencerIndefini,
                           const String& AMessageErreur) {
  ATouche = tvAucune;
  TRect zone;
  if (!ZoneDeFacade(AFacade, 2, zone)) return false;
  // The facade serves as host, and the final True cancels an unchanged value when no key ended the
  // input.
  return SaisirEntierEnPlace(AFacade, zone, ASigneAutorise, AMinimum, AMaximum,
                             ASelectionAuto, ARefuserVide, AFiltreTouches, ATouche, AValeur, ACommencerIndefini,
                             AMessageErreur, true);
}

} // namespace Quorlin
