/*
 * Implements a rich text edit that marks spelling errors, offers corrections from its right-click
 * menu and draws its own border, caption band and footer with a character counter. Edits pass
 * through Change, which enforces the maximum length, restarts the timers for the spelling check
 * and the height, and refreshes the counter. VerifierOrthographe fills FErreurs, and the menus and
 * correction methods then read that list instead of checking by themselves, except ErreurSuivante,
 * which runs a new check. Positions count a line break as one character, while Text() holds it as
 * two, so text is converted before it is indexed. Changes made by the code itself run between
 * SuspendreChange and ReprendreChange, which must stay paired, even when an exception passes.
 */
#include "ui/controls/QLSpellRichEdit.h"

#include "application/MessageSimple.h"
#include "common/foundation/UtilitairesHote.h"
#include "platform/ihm/CanvasFenetre.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/PressePapiers.h"
#include "platform/ihm/Screen.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLInfoTypeWindow.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/FicheEditCustomDicts.h"
#include "ui/controls/QLPopupMenu.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>

namespace Quorlin {

namespace {

// The text in the control's positions: a line break is one character.
String TexteEnPositions(StringView ATexte) { return StringReplaceTout(ATexte, u"\r\n", u"\r"); }
// Expects text that has been through TexteEnPositions: "a\rb" becomes "a\r\nb", but a pair that is
// still whole would come out as "\r\n\n".
String TexteDepuisPositions(StringView ATexte) { return StringReplaceTout(ATexte, u"\r", u"\r\n"); }

// The word of the text that holds the position or ends at it.
bool MotALaPosition(StringView ATexte, int32_t APosition, int32_t& ADebut, int32_t& AFin) {
  const char16_t* t = ATexte.data();
  const int32_t n = int32_t(ATexte.size());
  int32_t i = 0;
  while (i < n) {
    UChar32 c = 0;
    int32_t k = i;
    // Reads a whole code point, so a surrogate pair moves k by two and is never tested by halves.
    U16_NEXT(t, k, n, c);
    // Words as the checker cuts them, so that the word under the mouse is
    // the range an error was reported on.
    if (!EstCaractereMotOrthographe(char32_t(c))) {
      i = k;
      continue;
    }
    const int32_t debut = i;
    const int32_t fin = FinMotOrthographe(ATexte, debut);
    // Both ends are included, so a caret just behind a word still finds it. In "un mot", position
    // 2 gives the range 0 to 2 and position 3 the range 3 to 6.
    if (debut <= APosition && APosition <= fin) {
      ADebut = debut;
      AFin = fin;
      return true;
    }
    // Words are met in rising order, so once one starts beyond the position no later one can hold
    // it.
    if (debut > APosition) break;
    i = fin;
  }
  return false;
}

// One UTF-16 unit is enough here, as Unicode has no white space outside the basic plane.
bool EstBlanc(char16_t C) { return u_isUWhiteSpace(C) || C == 0x85 || C == 0xA0; }
// Blanks and separators: a selection holding one is more than a word.
bool EstBlancOuSeparateur(char16_t C) { return EstBlanc(C) || (U_GET_GC_MASK(C) & U_GC_Z_MASK) != 0; }

// Grayed differs from the default only in the flag given to GetCouleurTexte; a value not listed
// falls back to the normal text colour.
TColor CouleurMemo(TypeMemoFontColor A) {
  switch (A) {
    case TypeMemoFontColor::mfcRed: return GetCouleurRouge(false);
    case TypeMemoFontColor::mfcGreen: return GetCouleurVerte(false);
    case TypeMemoFontColor::mfcBlue: return GetCouleurBleue(false);
    case TypeMemoFontColor::mfcOrange: return GetCouleurOrange(false);
    case TypeMemoFontColor::mfcGrayed: return GetCouleurTexte(false);
    default: return GetCouleurTexte(true);
  }
}

// The colours the rich edit's underlines took: red for a misspelt word,
// magenta for a repetition.
constexpr TColor KCouleurFaute = TColor(0x0000FF);
// TColor holds blue in its high byte and red in its low byte, which is why 0x0000FF above is red
// and not blue.
constexpr TColor KCouleurDoublon = TColor(0xFF00FF);

TypeInfoChar GlypheMenu(TypeCodeChar ACode) {
  return TypeInfoChar::CreateBasic(ACode, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal);
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

TQLSpellRichEdit::TQLSpellRichEdit(TComponent* AOwner)
    : TCustomRichEdit(AOwner), FCouleurCaption(GetCouleurFond()), FCouleurFond(clNone),
      FCanvasFenetre(std::make_unique<TCanvasFenetre>(this)) {
  // Both menus are created with this control as owner; the destructor frees only the button and
  // the tip by hand.
  FMenuParametres = Nouveau<TQLPopupMenu>(this);
  FMenuContextuel = Nouveau<TQLPopupMenu>(this);
  SetStyleElements({seBorder});
  SetParentDoubleBuffered(false);
  SetDoubleBuffered(false);
  SetBounds(Left(), Top(), 60, 20);

  // The button is drawn on the control's own canvas and has no window, so MouseDown, MouseMove,
  // MouseUp and MouseLeave below must pass events on to it.
  FBoutonParametres =
      Nouveau<TDrawButton>(this, FCanvasFenetre.get(), FCanvasFenetre.get(), false, crDefault);
  FBoutonParametres->SetInfoChar(GlypheMenu(C_icon_cog), 0, 0);
  FBoutonParametres->OnClick = [this](TObjet*) { ClicBoutonParametres(); };

  // Written straight to the field; CreateWnd later works out the button's visibility from it
  // through VisibiliteParametres.
  FSpellCheckingQuorlin = true;
  SetWantReturns(true);
  SetWantTabs(false);
  SetBarreVerticale(true);
  FShowCharCount = true;
  SetShowHint(true);
  SetTabStop(true);
  SetEnableURLs(true);
  SetMargesTexte(2, 2);
  FAutoTrim = true;
  FShowBorder = true;

  InitialiserPolice(Font(), {}, 8, GetCouleurTexte(true));
  Font()->SetName(u"Segoe UI Emoji");
  // Measured once the font is complete. The footer test and the automatic height both count in
  // this unit, and FontChanged measures it again.
  FHauteurLigne = GetTailleTexteAuDPI(Font(), u"0", CurrentPPI()).cy;

  // The permanent entries (tag 1), in their order.
  const auto entree = [this](const String& ACaption, TNotifyEvent AClic) {
    TDrawMenuItem* item = FMenuContextuel->AjouterElement(ACaption, std::move(AClic));
    // The tag decides an entry's life: ConstruireMenuContextuel frees the entries with tag 0
    // before each popup and leaves those with tag 1.
    item->SetTag(1);
    item->SetAcceleratorManuel(true);
    return item;
  };
  const auto separateur = [&] { entree(u"-", nullptr); };
  // FMot is the word MenuContextuel found before opening the menu. The new check is what removes
  // the mark from the word once it is in the dictionary.
  FMnuAjouterDico = entree(Res(QLSpellRichEdit_RS_AjouterDico), [this](TObjet*) {
    TRef<IQuorlinSpellChecker> correcteur;
    if (!TSpellQuorlin::TryGet(correcteur)) return;
    correcteur->AddWord(FMot);
    ProgrammerVerification();
  });
  FMnuEffacerDoublon = entree(Res(QLSpellRichEdit_RS_EffacerDoublon), [this](TObjet*) {
    // Both bounds are -1 when the menu was opened with no word found, and then there is nothing to
    // delete.
    if (FDebutMot < 0 || FFinMot < 0) return;
    SetSelStart(FDebutMot);
    SetSelLength(FFinMot - FDebutMot);
    SetSelText(String());
  });
  // Has no action of its own: PlacerParametres moves the settings entries under it when the
  // footer, and so the button, is not shown.
  FMnuParametresDico = entree(Res(QLSpellRichEdit_RS_ParametresDico), nullptr);
  separateur();
  FMnuAnnuler = entree(Res(QLSpellRichEdit_RS_Annuler), [this](TObjet*) { Undo(); });
  separateur();
  FMnuCouper = entree(Res(QLSpellRichEdit_RS_Couper), [this](TObjet*) { CutToClipboard(); });
  FMnuCopier = entree(Res(QLSpellRichEdit_RS_Copier), [this](TObjet*) { CopyToClipboard(); });
  FMnuColler = entree(Res(QLSpellRichEdit_RS_Coller), [this](TObjet*) { PasteFromClipboard(); });
  FMnuSupprimer = entree(Res(QLSpellRichEdit_RS_Supprimer), [this](TObjet*) { ClearSelection(); });
  separateur();
  FMnuSelectionnerTout = entree(Res(QLSpellRichEdit_RS_SelectionnerTout), [this](TObjet*) { SelectAll(); });
  separateur();
  FMnuCorrecteurAvance = entree(Res(QLSpellRichEdit_RS_ShowCorrectionModal), [this](TObjet*) {
    const TPoint origine = ClientOrigin();
    // The anchor has the size of the control but starts at its right edge: a control 60 wide at
    // screen X 100 gives an anchor from 160 to 220.
    const TRect ancrage = Bounds(origine.X + Width(), origine.Y, Width(), Height());
    AfficherCorrecteurAvance(ancrage, taLeftJustify, taVerticalCenter, nullptr);
  });

  TRef<IQuorlinSpellChecker> correcteur;
  if (TSpellQuorlin::TryGet(correcteur)) correcteur->Refresh(0);
}

TQLSpellRichEdit::~TQLSpellRichEdit() {
  if (FBoutonParametres) FBoutonParametres->Liberer();
  // MasquerInfo sets FTip to null after freeing it, so a tip already hidden is not freed twice.
  if (FTip) FTip->Free();
}

// ---------------------------------------------------------------------------
// Published properties

void TQLSpellRichEdit::SetSpellCheckingQuorlin(bool A) {
  // This and SetCorrectionSysteme exclude each other: turning one on turns the other off, while
  // turning one off leaves the other alone, so both can be off.
  FSpellCheckingQuorlin = A;
  // The platform's own checking never runs beside ours.
  if (A) FCorrectionSysteme = false;
  VisibiliteParametres();
}

void TQLSpellRichEdit::SetAutoTrim(bool A) {
  FAutoTrim = A;
  // Only turning the option on touches the text; turning it off cannot bring back blanks already
  // removed.
  if (A) SetText(Trim(Text()));
}

void TQLSpellRichEdit::SetCaptionBande(const String& A) {
  if (A == FCaption) return;
  FCaption = A;
  DemanderChangementCadre();
}

void TQLSpellRichEdit::SetCouleurCaption(TColor A) {
  FCouleurCaption = A;
  if (FShowCaption) PeindreCadre(true);
}

void TQLSpellRichEdit::SetMaxVisibleLines(int32_t A) {
  if (A == FMaxVisibleLines) return;
  // A value below 1 means no limit, which is how CalculerHauteur reads it.
  FMaxVisibleLines = A;
  DemanderChangementCadre();
}

void TQLSpellRichEdit::SetShowBorder(bool A) {
  if (A == FShowBorder) return;
  FShowBorder = A;
  DemanderChangementCadre();
}

void TQLSpellRichEdit::SetShowCaption(bool A) {
  if (A == FShowCaption) return;
  FShowCaption = A;
  DemanderChangementCadre();
}

void TQLSpellRichEdit::SetShowCharCount(bool A) {
  if (A == FShowCharCount) return;
  FShowCharCount = A;
  // Turning the counter on also turns hints on; turning it off does not take them away again.
  if (A) SetShowHint(true);
  VisibiliteParametres();
  DemanderChangementCadre();
}

void TQLSpellRichEdit::SetCouleurFondPersonnalisee(TColor A) {
  // clNone gives the control back the theme's colour, which then follows the read-only and enabled
  // states.
  FCouleurFond = A;
  AppliquerCouleurFond();
}

void TQLSpellRichEdit::SetLimiteCaracteres(int32_t A) {
  FLimiteCaracteres = A;
  // The count comes before the drawing, because the footer only shows what CalculerCompteur
  // stored. Unlike MaxLength, this limit does not block typing: it colours the footer and cuts the
  // text GetTexteLimite returns.
  CalculerCompteur();
  PeindreCadre(true);
}

// ---------------------------------------------------------------------------
// Text

void TQLSpellRichEdit::GetTexte(String& ATexte) const { ATexte = FAutoTrim ? Trim(Text()) : Text(); }

void TQLSpellRichEdit::SetTexte(const String& ATexte) {
  const String texte = FAutoTrim ? Trim(ATexte) : ATexte;
  // The copy lets CreateWnd put the text back if the window it creates holds something else.
  FTexteSauve = texte;
  FTexteSauveValide = true;
  SetText(texte);
}

void TQLSpellRichEdit::ChargerTexte(const String& ATexte) {
  // Only the OnChange handler is detached. Change itself can still run and set the modified state,
  // so that state is cleared last; FinEdition then raises no OnEndEdit for a loaded text.
  SuspendreChange();
  try {
    SetTexte(ATexte);
  } catch (...) {
    ReprendreChange();
    throw;
  }
  ReprendreChange();
  FEtatModification = 0;
}

void TQLSpellRichEdit::SetTexteIndicatif(const String& ATexte) {
  FTexteIndicatif = ATexte;
  if (HandleAllocated()) Invalidate();
}

void TQLSpellRichEdit::GetTexteLimite(String& ATexte) const {
  GetTexte(ATexte);
  if (FLimiteCaracteres <= 0) return;
  // The cut is made in positions so that a line break is never split. With a limit of 3,
  // "ab\r\ncd" becomes "ab\rcd", is cut to "ab\r" and returned as "ab\r\n", four characters in
  // memory but three positions.
  const String positions = TexteEnPositions(ATexte);
  if (int32_t(positions.size()) > FLimiteCaracteres)
    ATexte = TexteDepuisPositions(StringView(positions).substr(0, size_t(FLimiteCaracteres)));
}

void TQLSpellRichEdit::SuspendreChange() {
  // Calls nest, and only the outermost one saves the handler; a second save would replace it with
  // the empty one. A handler assigned to OnChange during a suspension is overwritten when the
  // suspension ends.
  if (FSuspensionChange++ == 0) {
    FOnChangeSauve = std::move(OnChange);
    OnChange = nullptr;
  }
}

void TQLSpellRichEdit::ReprendreChange() {
  // The handler comes back when the last suspension ends; a call without a matching
  // SuspendreChange does nothing.
  if (FSuspensionChange > 0 && --FSuspensionChange == 0) OnChange = std::move(FOnChangeSauve);
}

// ---------------------------------------------------------------------------
// Spelling

bool TQLSpellRichEdit::VerifierOrthographe() {
  TRef<IQuorlinSpellChecker> correcteur;
  // Callers get false when there is no checker or when the control is disabled or read-only, since
  // there is nothing the user could correct.
  if (!TSpellQuorlin::TryGet(correcteur) || !Enabled() || ReadOnly()) return false;
  // A failing check leaves the marks as they were.
  if (!correcteur->Check(Text(), FErreurs)) return false;
  const int32_t debut = SelStart(), longueur = SelLength();
  SuspendreChange();
  // While this is set, Change stops after its inherited part and ProgrammerVerification does
  // nothing. Without it, setting the marks could count as an edit and start another check.
  FVerificationEnCours = true;
  try {
    std::vector<TMarqueTexte> marques;
    // An error without an action gets no mark but stays in FErreurs. One to be deleted is dotted
    // in the repetition colour, and the others are wavy in the error colour.
    for (const TSpellingErrorRec& e : FErreurs) {
      if (e.CorrectiveAction == caAucune) continue;
      const bool doublon = e.CorrectiveAction == caSupprimer;
      marques.push_back({int32_t(e.Start), int32_t(e.Length), doublon ? smPointille : smOndulation,
                         doublon ? KCouleurDoublon : KCouleurFaute});
    }
    // Called with an empty list too, so that the marks of errors since corrected go away.
    SetMarques(marques);
  } catch (...) {
    SetSelStart(debut);
    SetSelLength(longueur);
    ReprendreChange();
    FVerificationEnCours = false;
    throw;
  }
  // The selection is put back while OnChange is still detached and the flag still set, in the same
  // order as on the failure path above.
  SetSelStart(debut);
  SetSelLength(longueur);
  ReprendreChange();
  FVerificationEnCours = false;
  return true;
}

void TQLSpellRichEdit::ProgrammerVerification() {
  if (FVerificationEnCours || !FSpellCheckingQuorlin || !HandleAllocated()) return;
  TRef<IQuorlinSpellChecker> correcteur;
  if (!TSpellQuorlin::TryGet(correcteur) || !correcteur->GetActive()) return;
  // Restarting the timer at each change puts the check off until DelaiVerificationMs has gone by
  // without one, so a burst of typing costs a single check.
  KillTimer(IdTimerVerification);
  SetTimer(IdTimerVerification, DelaiVerificationMs);
  FTimerVerification = true;
}

bool TQLSpellRichEdit::ErreurSuivante(TSpellingErrorRec& AErreur) {
  // The check is run first, so the answer fits the present text; a check that fails gives false
  // even if older errors are still stored.
  if (!VerifierOrthographe() || FErreurs.empty()) return false;
  const uint32_t debut = uint32_t(std::max(0, SelStart()));
  if (debut == 0) {
    AErreur = FErreurs.front();
    return true;
  }
  // Takes the first error starting at the caret or after it, and otherwise wraps to the first of
  // the list. With errors at 5 and 20, a caret at 10 gives 20 and a caret at 25 gives 5. This
  // relies on the list being in text order.
  for (const TSpellingErrorRec& e : FErreurs)
    if (e.Start >= debut) {
      AErreur = e;
      return true;
    }
  AErreur = FErreurs.front();
  return true;
}

bool TQLSpellRichEdit::RemplacerSelection(const String& ATexte, bool AConserverCurseur) {
  // With nothing selected there is nothing to replace, and the text is not inserted at the caret.
  if (SelLength() <= 0) return false;
  const int32_t debut = SelStart();
  const String selection = SelText();
  // The blanks that ended the selection stay after the new text.
  const String fin = selection.substr(TrimRight(selection).size());
  SuspendreChange();
  try {
    // Replacing the selection "mot " with "mots" gives "mots ", so the next word stays apart.
    // OnChange is detached during the replacement, so the caller has to tell others of the change
    // itself.
    SetSelText(ATexte + fin);
    if (AConserverCurseur) SetSelStart(debut);
  } catch (...) {
    ReprendreChange();
    throw;
  }
  ReprendreChange();
  return true;
}

void TQLSpellRichEdit::SuggestionsSelection(std::vector<String>& ASuggestions, TypeCorrectiveAction& AAction) {
  ASuggestions.clear();
  AAction = caAucune;
  TRef<IQuorlinSpellChecker> correcteur;
  if (!TSpellQuorlin::TryGet(correcteur) || Text().empty()) return;
  // Trailing blanks are dropped, so "mot " still matches an error on "mot". A leading blank
  // prevents a match, because the start used below is still that of the selection.
  const String mot = Trim(SelText());
  const uint32_t debut = uint32_t(std::max(0, SelStart()));
  for (const TSpellingErrorRec& e : FErreurs) {
    if (e.Start != debut || e.Length != TexteEnPositions(mot).size()) continue;
    // The action is kept even when Suggest returns false, so a caller can have something to do
    // without any suggestion. The errors used are those of the last check.
    AAction = e.CorrectiveAction;
    if (correcteur->Suggest(e.Word, ASuggestions)) return;
  }
}

void TQLSpellRichEdit::EditerDictionnaires() {
  auto* fiche = Nouveau<TFormEditCustomDicts>(GetFicheParentePourDialogue(nullptr), 1);
  // The form may be destroyed while it is shown, so both exits free it only if the weak pointer
  // still finds it.
  TPointeurFaible<TFormEditCustomDicts> vivante(fiche);
  try {
    fiche->ShowModal();
  } catch (...) {
    if (vivante) fiche->Free();
    throw;
  }
  if (vivante) fiche->Free();
  // The words accepted may have changed in the dialog, so the marks have to be worked out again.
  ProgrammerVerification();
}

void TQLSpellRichEdit::OuvrirParametresLangues() {
  // The system's language settings are not reached from here: the check
  // runs again on what the checker now knows.
  VerifierOrthographe();
}

bool TQLSpellRichEdit::AfficherCorrecteurAvance(const TRect& AAncrage, int32_t APlacementHorz,
                                                int32_t APlacementVert, const TOnValiderCorrection& AOnValider) {
  // The local reference keeps the dialog's factory alive for the whole call, even if the global
  // one is replaced meanwhile.
  TRef<IInstanciateurSpellRichEditDialog> instanciateur = InstanciateurDialogueCorrection;
  if (!instanciateur) return false;
  // The dialog can take the focus, and DoExit would then raise OnEndEdit in the middle of the
  // correction. The handler is put aside, and returned whether the dialog ends normally or throws.
  TNotifyEvent finEdition = std::move(OnEndEdit);
  OnEndEdit = nullptr;
  bool corrige = false;
  try {
    String texte;
    corrige = instanciateur->Executer(this, MaxLength(), AAncrage, APlacementHorz, APlacementVert, Text(), texte,
                                      OnCountChar, AOnValider, nullptr, 1);
    if (corrige) SetText(texte);
  } catch (...) {
    OnEndEdit = std::move(finEdition);
    throw;
  }
  OnEndEdit = std::move(finEdition);
  return corrige;
}

void TQLSpellRichEdit::SetCorrectionSysteme(bool A) {
  // While this is on, MenuContextuel returns false and shows no menu of its own.
  FCorrectionSysteme = A;
  if (A) FSpellCheckingQuorlin = false;
  VisibiliteParametres();
}

// ---------------------------------------------------------------------------
// Right-click menu

void TQLSpellRichEdit::ActiverEntreesTexte() {
  const bool selection = SelLength() > 0;
  FMnuAnnuler->SetEnabled(CanUndo());
  FMnuCouper->SetEnabled(selection && !ReadOnly());
  FMnuCopier->SetEnabled(selection);
  FMnuColler->SetEnabled(!ReadOnly() && !TextePressePapiers().empty());
  FMnuSupprimer->SetEnabled(!ReadOnly() && selection);
  String texte;
  GetTexte(texte);
  // Select all is greyed once the selection already equals what GetTexte returns.
  FMnuSelectionnerTout->SetEnabled(SelText() != texte);
}

bool TQLSpellRichEdit::MotSousCurseur(int32_t& ADebut, int32_t& AFin, String& AMot) const {
  // Cleared first, so that a failure leaves -1 in both bounds, the value the menu's actions test
  // before touching the text.
  ADebut = AFin = -1;
  AMot.clear();
  const String texte = TexteEnPositions(Text());
  // In "un  mot", with two blanks, a caret at 3 has a blank before it and moves to 4, where the
  // range 4 to 7 is found; at 3 the search would find nothing. A caret at the start of a line is
  // not moved.
  int32_t position = std::clamp(SelStart(), 0, int32_t(texte.size()));
  // Just after a blank, the caret stands at the start of the word after it.
  if (position > 0 && EstBlanc(texte[size_t(position) - 1]) && texte[size_t(position) - 1] != u'\r')
    position = std::min(position + 1, int32_t(texte.size()));
  int32_t debut = 0, fin = 0;
  // A word of a single UTF-16 unit counts as none.
  if (!MotALaPosition(texte, position, debut, fin) || fin - debut < 2) return false;
  ADebut = debut;
  AFin = fin;
  AMot = texte.substr(size_t(debut), size_t(fin - debut));
  return true;
}

void TQLSpellRichEdit::ConstruireSuggestions() {
  // Needs FDebutMot, FFinMot and FMot as MotSousCurseur left them. The two entries start hidden
  // and are shown only for an error with exactly that range, since part of a marked word is not
  // what the checker reported.
  FMnuAjouterDico->SetVisible(false);
  FMnuEffacerDoublon->SetVisible(false);
  TRef<IQuorlinSpellChecker> correcteur;
  if (!TSpellQuorlin::TryGet(correcteur)) return;
  for (const TSpellingErrorRec& e : FErreurs) {
    if (int32_t(e.Start) != FDebutMot || int32_t(e.Length) != FFinMot - FDebutMot) continue;
    if (e.CorrectiveAction == caSupprimer) FMnuEffacerDoublon->SetVisible(true);
    else if (e.CorrectiveAction != caAucune) FMnuAjouterDico->SetVisible(true);
  }
  std::vector<String> suggestions;
  if (!correcteur->Suggest(FMot, suggestions)) return;
  const auto ajouter = [this](const String& ACaption, TNotifyEvent AClic) {
    TDrawMenuItem* item = FMenuContextuel->AjouterElement(ACaption, std::move(AClic));
    // Tag 0 marks the entry as belonging to this popup only.
    item->SetTag(0);
    item->SetAcceleratorManuel(true);
  };
  ajouter(u"-", nullptr);
  // Each action holds its own copy of the suggestion, because the list is gone by the time the
  // user clicks. The word's bounds are read at the click, from the fields.
  for (const String& s : suggestions)
    ajouter(s, [this, s](TObjet*) {
      if (FDebutMot < 0 || FFinMot < 0) return;
      SetSelStart(FDebutMot);
      SetSelLength(FFinMot - FDebutMot);
      SetSelText(s);
    });
}

void TQLSpellRichEdit::ConstruireMenuContextuel() {
  // The suggestions of the last time go.
  TMenuItem* racine = FMenuContextuel->Items();
  // Goes backwards because freeing an entry shortens the list; a forward walk would skip the one
  // after it.
  for (int32_t i = racine->Count() - 1; i >= 0; --i)
    if (TMenuItem* item = racine->Items(i); item->Tag() == 0 && item->Owner() == racine) item->Free();
  FMot.clear();
  // Without this, the menu's actions could work on the range of an earlier popup.
  FDebutMot = FFinMot = -1;
  FMnuAjouterDico->SetVisible(false);
  FMnuEffacerDoublon->SetVisible(false);
  FMnuCorrecteurAvance->SetVisible(false);
}

bool TQLSpellRichEdit::MenuContextuel(TPoint AEcran) {
  MasquerInfo();
  // False tells the caller that no menu was shown.
  if (FCorrectionSysteme || ReadOnly() || !Enabled()) return false;
  PlacerParametres();
  ActiverEntreesTexte();
  ConstruireMenuContextuel();
  TRef<IQuorlinSpellChecker> correcteur;
  if (TSpellQuorlin::TryGet(correcteur) && correcteur->GetActive() && FSpellCheckingQuorlin) {
    // The advanced corrector is also withheld when OnCountChar is set, that is, when the count is
    // decided outside this control.
    FMnuCorrecteurAvance->SetVisible(FAvecCorrecteurAvance && !OnCountChar);
    // A selection of more than one word is left alone.
    const String selection = TexteEnPositions(SelText());
    // The loop leaves out the last character, so "mot " with its trailing blank still counts as
    // one word, while "un mot" stops at the blank in the middle.
    bool chercher = true;
    for (size_t i = 0; i + 1 < selection.size() && chercher; ++i)
      if (EstBlancOuSeparateur(selection[i])) chercher = false;
    if (chercher) {
      // With a mouse position, the caret goes to the character clicked, so that the word searched
      // is the one under the pointer and not the one last edited.
      if (AEcran.X >= 0 && AEcran.Y >= 0) SetSelStart(CaractereAuPoint(ScreenToClient(AEcran)));
      else if (SelLength() > 0) SetSelStart(SelStart());
      if (MotSousCurseur(FDebutMot, FFinMot, FMot)) {
        // Selecting the word lets cut, copy and delete act on it. The entries are enabled a second
        // time below, as their first state was set before this selection existed.
        SetSelStart(FDebutMot);
        SetSelLength(FFinMot - FDebutMot);
        ConstruireSuggestions();
        ActiverEntreesTexte();
      }
    }
  }
  TPoint point = AEcran;
  // A coordinate of -1 stands for no mouse position; the menu then opens at the end of the
  // selection.
  if (point.X == -1 || point.Y == -1) point = ClientToScreen(PositionCaractere(SelStart() + SelLength()));
  FMenuContextuel->SetPopupComponent(this);
  FMenuContextuel->Popup(point.X, point.Y);
  return true;
}

// ---------------------------------------------------------------------------
// Settings popup

void TQLSpellRichEdit::ConstruireMenuParametres() {
  TRef<IQuorlinSpellChecker> correcteur;
  // The menu is not built until the control has a parent and a window; CreateWnd calls this again
  // when the window exists, and each click on the button rebuilds it.
  if (!TSpellQuorlin::TryGet(correcteur) || !Parent() || !HandleAllocated()) return;
  if (ComponentState().Contient(csReading) || ComponentState().Contient(csDestroying) ||
      ComponentState().Contient(csDesigning) || !correcteur->GetActive())
    return;
  // Wherever the last placement put them.
  TMenuItem* racine = FMenuParametres->Items();
  while (racine->Count() > 0) racine->Items(racine->Count() - 1)->Free();
  while (FMnuParametresDico->Count() > 0) FMnuParametresDico->Items(FMnuParametresDico->Count() - 1)->Free();
  // The old submenu was freed with the entries above. A null here makes the loop below create a
  // new one instead of adding to a freed item.
  FMnuDictionnaireActif = nullptr;
  FMnuDicosPerso = FMenuParametres->AjouterElementAvecImage(Res(QLSpellRichEdit_RS_EditDictionaries),
                                                            GlypheMenu(C_icon_editeur),
                                                            [this](TObjet*) { EditerDictionnaires(); });
  FMnuParametresSaisie = FMenuParametres->AjouterElementAvecImage(Res(QLSpellRichEdit_RS_OpenTypingSettings),
                                                                  GlypheMenu(C_icon_pencil), nullptr);
  FMnuLangues = FMenuParametres->AjouterElementAvecImage(Res(QLSpellRichEdit_RS_AddDeleteLanguages),
                                                         GlypheMenu(C_icon_globe),
                                                         [this](TObjet*) { OuvrirParametresLangues(); });
  // The system's settings pages have no counterpart here.
  FMnuLangues->SetVisible(false);
  correcteur->Refresh(0);
  TListeFileDicObj* dicos = nullptr;
  if (correcteur->TryGetDics(dicos) && dicos) {
    const String courante = correcteur->GetLang();
    for (const auto& d : *dicos) {
      // Only language dictionaries whose folder has been identified are offered.
      if (!d || !d->IsALang() || !d->RepertoireDicoIdentifie) continue;
      // The submenu is created at the first language found, so it never appears empty.
      if (!FMnuDictionnaireActif) FMnuDictionnaireActif = FMenuParametres->AjouterElement(
                                      Res(QLSpellRichEdit_RS_SubLanguageItem), nullptr);
      // The submenu owns the entry, and ChoisirLangue goes through that owner to reach the other
      // languages.
      auto* item = Nouveau<TDrawMenuItem>(FMnuDictionnaireActif);
      String caption = d->UIName;
      if (d->Default) caption += u" " + Res(I_SpellQuorlin_RS_DefaultDetected);
      item->SetCaption(caption);
      item->SetTexteInitial(caption);
      item->SetChecked(d->DictLangName == courante);
      // The action captures copies, so it does not depend on the checker's list still being there
      // at the click.
      const String langue = d->DictLangName, nom = d->UIName;
      item->OnClick = [this, item, langue, nom](TObjet*) { ChoisirLangue(item, langue, nom); };
    }
  }
  VisibiliteParametres();
}

void TQLSpellRichEdit::ChoisirLangue(TMenuItem* AEntree, const String& ALangue, const String& ANom) {
  TRef<IQuorlinSpellChecker> correcteur;
  if (!TSpellQuorlin::TryGet(correcteur)) return;
  correcteur->SetLang(ALangue);
  // Reading the language back is how a refusal shows. The check marks then stay as they were and
  // no new check is started.
  if (correcteur->GetLang() != ALangue) {
    AfficherMessageErreur(TGenHTML::SpellCheckerNotSupported(ANom, String()));
    return;
  }
  // Works like radio buttons: the entry chosen is checked and its neighbours are unchecked.
  if (TMenuItem* parent = dynamic_cast<TMenuItem*>(AEntree->Owner()))
    for (int32_t i = 0; i < parent->Count(); ++i) parent->Items(i)->SetChecked(parent->Items(i) == AEntree);
  ProgrammerVerification();
}

void TQLSpellRichEdit::VisibiliteParametres() {
  // The tests for null are needed because setters can come here before the button or the settings
  // entries have been created.
  if (FBoutonParametres)
    FBoutonParametres->Visible = (FSpellCheckingQuorlin || FCorrectionSysteme) && FShowCharCount;
  // The system's typing settings go with its own checking, which this
  // platform's edit does not have.
  if (FMnuParametresSaisie) FMnuParametresSaisie->SetVisible(false);
  if (HandleAllocated()) PeindreCadre(true);
}

void TQLSpellRichEdit::PlacerParametres() {
  TRef<IQuorlinSpellChecker> correcteur;
  const bool actif = TSpellQuorlin::TryGet(correcteur) && correcteur->GetActive();
  FMnuParametresDico->SetVisible(!FShowCharCount && FSpellCheckingQuorlin && actif);
  // The settings entries exist once and move between the popup of the button and the submenu of
  // the right-click menu. Both loops rely on Add taking the entry from its former parent: that is
  // what ends them, and taking index 0 each time keeps the order.
  TMenuItem* racine = FMenuParametres->Items();
  if (FShowCharCount && FooterAffiche(Height())) {
    while (FMnuParametresDico->Count() > 0) racine->Add(FMnuParametresDico->Items(0));
  } else {
    while (racine->Count() > 0) FMnuParametresDico->Add(racine->Items(0));
  }
}

void TQLSpellRichEdit::ClicBoutonParametres() {
  TRef<IQuorlinSpellChecker> correcteur;
  if (TSpellQuorlin::TryGet(correcteur) && !correcteur->GetActive()) {
    // A checker that is off can be turned on from here; if the user declines, the test below ends
    // the click without a menu.
    if (PoserQuestionOuiNon(Res(QLSpellRichEdit_RS_CorrecteurDesactive) + u"<br />" +
                            Res(QLSpellRichEdit_RS_SouhaitezLeReactiver)) == KReponseOui) {
      correcteur->SetActive(true);
      ProgrammerVerification();
    }
  }
  if (!TSpellQuorlin::TryGet(correcteur) || !correcteur->GetActive()) return;
  // The order matters: building puts the entries in the popup and settles whether the button
  // shows, and only then can they be placed.
  ConstruireMenuParametres();
  VisibiliteParametres();
  PlacerParametres();
  const TRect r = RectBoutonParametres();
  const TPoint p = ClientToScreen({r.Right, r.Top});
  FMenuParametres->SetPopupComponent(this);
  FMenuParametres->Popup(p.X, p.Y);
}

// ---------------------------------------------------------------------------
// Window

void TQLSpellRichEdit::CreateWnd() {
  // Putting the text back below can pass through Change and set the modified state. Creating a
  // window is no edit, so the state is restored at the end.
  const uint8_t etat = FEtatModification;
  TCustomRichEdit::CreateWnd();
  // The edit zone is worked out on the next line, which covers a frame change asked for before the
  // window existed.
  FChangementCadreEnAttente = false;
  RecalculerZoneEdition();
  AppliquerCouleurFond();
  if (FTexteSauveValide && Text() != FTexteSauve) SetText(FTexteSauve);
  // Comes after the text is restored, since that text may be longer than MaxLength, and before the
  // count, which must see the final text.
  TronquerALaLongueurMax();
  CalculerCompteur();
  ConstruireMenuParametres();
  VisibiliteParametres();
  TRef<IQuorlinSpellChecker> correcteur;
  if (TSpellQuorlin::TryGet(correcteur) && correcteur->GetActive()) ProgrammerVerification();
  FEtatModification = etat;
}

void TQLSpellRichEdit::DestroyWnd() {
  // The text is read while the window still holds it, for the next CreateWnd.
  FTexteSauve = Text();
  FTexteSauveValide = true;
  MasquerInfo();
  // The timers go with the window, so their flags are lowered. The tip is hidden earlier because
  // stopping its timer still needs the window.
  FTimerVerification = FTimerHauteur = FTimerInfo = false;
  TCustomRichEdit::DestroyWnd();
}

void TQLSpellRichEdit::Invalidate() {
  if (FCanvasFenetre) FCanvasFenetre->Invalider();
  TCustomRichEdit::Invalidate();
}

void TQLSpellRichEdit::Resize() {
  TCustomRichEdit::Resize();
  if (FCanvasFenetre) FCanvasFenetre->Redimensionner();
  // The zone is kept right even while the control is hidden; the height and the drawing wait until
  // it is visible.
  RecalculerZoneEdition();
  if (!Visible()) return;
  ProgrammerHauteur();
  PeindreCadre(false);
}

void TQLSpellRichEdit::FontChanged() {
  TCustomRichEdit::FontChanged();
  // Measured before the zone, because the footer test inside it depends on the line height.
  FHauteurLigne = GetTailleTexteAuDPI(Font(), u"0", CurrentPPI()).cy;
  RecalculerZoneEdition();
}

void TQLSpellRichEdit::SetEnabled(bool A) {
  TCustomRichEdit::SetEnabled(A);
  AppliquerCouleurFond();
}

void TQLSpellRichEdit::SetReadOnly(bool A) {
  TCustomRichEdit::SetReadOnly(A);
  AppliquerCouleurFond();
}

void TQLSpellRichEdit::AppliquerCouleurFond() {
  // A colour of the control's own wins over the theme's in every state, including disabled and
  // read-only.
  SetColor(FCouleurFond != clNone ? FCouleurFond : GetCouleurFondSaisie(ReadOnly() || !Enabled()));
}

void TQLSpellRichEdit::SetAutoSize(bool A) {
  TCustomRichEdit::SetAutoSize(A);
  if (!A) return;
  SetHideScrollBars(true);
  if (HandleAllocated() && Visible()) {
    CalculerHauteur(false);
    DefilerAuDebut();
  }
}

// ---------------------------------------------------------------------------
// Frame, footer and height

int32_t TQLSpellRichEdit::HauteurBande() const { return std::abs(Font()->Height()) + 4; }

bool TQLSpellRichEdit::FooterAffiche(int32_t AHauteur) const {
  // The footer needs more than three lines of height: with lines of 15 it shows from 46, not at
  // 45.
  return FShowCharCount && 3 * FHauteurLigne < AHauteur;
}

TRect TQLSpellRichEdit::ZoneEdition() const {
  TRect r = Rect(0, 0, Width(), Height());
  // With a 200 by 100 control, a border, a footer, a caption and a band of 15, the border leaves
  // 1,1 to 199,99, the footer lowers the bottom to 84 and the caption brings the top to 16. The
  // max and min below keep a very small control from getting a reversed rectangle.
  if (FShowBorder) r = Rect(1, 1, Width() - 1, Height() - 1);
  const int32_t bande = HauteurBande();
  if (FooterAffiche(Height())) r.Bottom = std::max(r.Top, r.Bottom - bande);
  if (FShowCaption) r.Top = std::min(r.Bottom, r.Top + bande);
  return r;
}

TRect TQLSpellRichEdit::RectBoutonParametres() const {
  // An empty rectangle holds no point, so the mouse methods need no separate test for a hidden
  // button.
  if (!FBoutonParametres || !FBoutonParametres->Visible || !FooterAffiche(Height())) return TRect{};
  const int32_t bande = HauteurBande();
  const int32_t x = Width() - (FShowBorder ? 4 : 2);
  const int32_t haut = Height() - bande;
  // The button is a square one pixel smaller than the band. For a 200 by 100 control with a border
  // and a band of 15, it runs from 182,85 to 196,99.
  const int32_t cote = bande - 1;
  return Rect(x - cote, haut, x, haut + cote);
}

void TQLSpellRichEdit::DemanderChangementCadre() {
  if (!HandleAllocated()) {
    // Without a window the lines cannot be counted yet, so the request is only noted, for
    // CreateWnd or the next painting.
    FChangementCadreEnAttente = true;
    return;
  }
  // Setting the height leads to Resize, which would schedule another height calculation;
  // ProgrammerHauteur gives up while this is set.
  FChangementCadreEnCours = true;
  try {
    RecalculerZoneEdition();
    CalculerHauteur(false);
  } catch (...) {
    FChangementCadreEnCours = false;
    throw;
  }
  FChangementCadreEnCours = false;
}

void TQLSpellRichEdit::ProgrammerHauteur() {
  // The pending timer is stopped before the tests, so a calculation that is no longer wanted is
  // cancelled and not merely left unrenewed.
  KillTimer(IdTimerHauteur);
  FTimerHauteur = false;
  const TComponentState etat = ComponentState();
  if (etat.Contient(csLoading) || etat.Contient(csReading) || etat.Contient(csWriting) ||
      etat.Contient(csDestroying) || FChangementCadreEnCours)
    return;
  if (!HandleAllocated() || FRedimensionnementEnCours || !AutoSize()) return;
  SetTimer(IdTimerHauteur, DelaiHauteurMs);
  FTimerHauteur = true;
}

void TQLSpellRichEdit::CalculerHauteur(bool AUneLigneDePlus) {
  int32_t lignes = LineCount();
  if (FMaxVisibleLines >= 1) lignes = std::min(lignes, FMaxVisibleLines);
  // The extra line is the one Return is about to add. With a maximum of 5, three lines become 4,
  // while eight are cut to 5, raised to 6 and cut to 5 again.
  if (AUneLigneDePlus && !ReadOnly()) ++lignes;
  if (FMaxVisibleLines >= 1) lignes = std::min(lignes, FMaxVisibleLines);
  FNbLignes = lignes;
  if (!AutoSize()) return;
  const int32_t bande = HauteurBande();
  // At least three lines are always given. Two lines of 15 with a border, a counter band of 15 and
  // no caption give 3 * 15 + 4 + 15 = 64.
  const int32_t voulue = std::max(3, lignes) * FHauteurLigne + (FShowBorder ? 4 : 0) + (FShowCharCount ? bande : 0) +
                         (!FCaption.empty() ? bande : 0);
  FHauteurCalculee = voulue;
  if (voulue == Height()) return;
  // Keeps the Resize caused by this change from scheduling another calculation, which could go
  // round without end.
  FRedimensionnementEnCours = true;
  try {
    SetHeight(voulue);
  } catch (...) {
    FRedimensionnementEnCours = false;
    throw;
  }
  FRedimensionnementEnCours = false;
}

void TQLSpellRichEdit::CalculerCompteur() {
  if (!HandleAllocated() || ComponentState().Contient(csReading)) return;
  const int32_t dpi = CurrentPPI();
  const auto largeur = [&](StringView ATexte) { return GetTailleTexteAuDPI(Font(), ATexte, dpi).cx; };
  FInfoCompteur.FTxtLength = GetTextLen();
  FInfoCompteur.FCaptionClr = TypeMemoFontColor::mfcGrayed;
  // MaxLength, when set, takes the place of FLimiteCaracteres in the counter.
  const int32_t limite = MaxLength() > 0 ? MaxLength() : FLimiteCaracteres;
  if (limite <= 0) {
    FInfoCompteur.FCaption = Format(u"%d", {FInfoCompteur.FTxtLength});
    FLargeurCompteur = 0;
  } else {
    // Red begins above nine tenths of the limit: with 100, a length of 90 stays grey and 91 turns
    // red.
    if (FInfoCompteur.FTxtLength > 0.9 * limite) FInfoCompteur.FCaptionClr = TypeMemoFontColor::mfcRed;
    FInfoCompteur.FCaption = Format(u"%d/%d", {FInfoCompteur.FTxtLength, limite});
    // Reserves room for the caret's position, measured with the limit itself as a wide value; the
    // width of the caption is added further down.
    FLargeurCompteur = largeur(Format(u"%d - ", {limite}));
  }
  const int32_t longueur = FInfoCompteur.FTxtLength;
  // The handler receives the counter already filled in and may replace its caption, colour or
  // length.
  if (OnCountChar) {
    String texte;
    GetTexte(texte);
    OnCountChar(this, texte, FInfoCompteur);
  }
  // A length changed by the handler no longer counts in the same unit as the caret, so
  // DessinerCadre then leaves the caret's position out.
  FLongueurModifiee = FInfoCompteur.FTxtLength != longueur;
  FLargeurCompteur += largeur(FInfoCompteur.FCaption);
  if (!WantReturns()) FLargeurIndiceRetour = largeur(Res(QLSpellRichEdit_RS_ShiftEntree));
}

void TQLSpellRichEdit::PaintWindow(TCanvas& ACanvas) {
  // A frame change still waiting is applied first, so that the drawing below uses the final sizes.
  if (FChangementCadreEnAttente) {
    FChangementCadreEnAttente = false;
    RecalculerZoneEdition();
    CalculerHauteur(false);
  }
  FCanvasFenetre->Peindre(ACanvas, [this] {
    TCanvas& c = *FCanvasFenetre;
    c.Brush()->SetStyle(bsSolid);
    c.Brush()->SetColor(Color());
    c.FillRect(Rect(0, 0, Width(), Height()));
    DessinerCadre(c, true);
  });
}

void TQLSpellRichEdit::PeindreCadre(bool AComplet) {
  // Draws at once, outside a paint request, so it needs a window that is not being destroyed.
  if (!HandleAllocated() || ComponentState().Contient(csDestroying)) return;
  DessinerCadre(*FCanvasFenetre, AComplet);
}

void TQLSpellRichEdit::DessinerCadre(TCanvas& ACanvas, bool AComplet) {
  const int32_t l = Width(), h = Height(), bande = HauteurBande();
  const bool footer = FooterAffiche(h);
  ACanvas.Brush()->SetStyle(bsSolid);
  if (FShowCaption) {
    ACanvas.Brush()->SetColor(GetCouleurFond());
    ACanvas.FillRect(Rect(0, 0, l, bande));
  }
  const int32_t hautFooter = h - bande;
  if (footer) {
    ACanvas.Brush()->SetColor(GetCouleurFondNeutre());
    ACanvas.FillRect(Rect(0, hautFooter, l, h));
    ACanvas.Pen()->SetStyle(psSolid);
    ACanvas.Pen()->SetWidth(1);
    ACanvas.Pen()->SetColor(GetCouleurBordure());
    ACanvas.MoveTo(1, hautFooter - 1);
    ACanvas.LineTo(l - 1, hautFooter - 1);
  }
  if (FShowBorder) {
    ACanvas.Brush()->SetColor(GetCouleurBordureSaisie());
    // With a caption, the border starts below the band and frames only the text and the footer.
    ACanvas.FrameRect(FShowCaption ? Rect(0, bande, l, h) : Rect(0, 0, l, h));
  }
  // A partial drawing stops at the bands and lines; the texts and the button belong to the full
  // one.
  if (!AComplet) return;

  // The colours set while writing go to a copy, so the control's own font is not changed.
  TFont police;
  police.Assign(*Font());
  ACanvas.SetFont(police);
  ACanvas.Brush()->SetStyle(bsClear);
  // One line of the footer, vertically centred in it.
  const auto ecrire = [&](const String& ATexte, int32_t X, TColor ACouleur) {
    ACanvas.Font()->SetColor(ACouleur);
    ACanvas.TextOut(X, hautFooter + (bande - ACanvas.TextHeight(ATexte)) / 2, ATexte);
  };
  if (footer) {
    // The footer is filled from right to left: button, line break hint, counter, caret position.
    // Each piece moves the right edge for the next.
    int32_t x = l - (FShowBorder ? 4 : 2);
    if (FBoutonParametres->Visible) {
      const TRect r = RectBoutonParametres();
      FBoutonParametres->SetBoundsRect(r);
      FBoutonParametres->SetCouleurs(TCtrlColors::CreateMulti(clNone, GetCouleurFondNeutre(), clNone, 0));
      FBoutonParametres->SetTaille(r.Height(), r.Width());
      FBoutonParametres->SetSurvol(FBoutonSurvole, ACanvas.TextExtent(u"0"));
      x = r.Left - 2;
      // Drawing the button uses the same canvas, so the font and the clear brush are set again
      // before any text.
      ACanvas.SetFont(police);
      ACanvas.Brush()->SetStyle(bsClear);
    }
    // The hint is the first thing given up when the control is too narrow for it and the counter
    // together.
    if (!WantReturns() && FLargeurIndiceRetour + FLargeurCompteur + 8 < l) {
      const String indice = Res(QLSpellRichEdit_RS_ShiftEntree);
      ecrire(indice, x - ACanvas.TextWidth(indice), CouleurMemo(TypeMemoFontColor::mfcGrayed));
      x -= FLargeurIndiceRetour + 4;
    }
    const String compteur = FInfoCompteur.FCaption;
    const int32_t gaucheCompteur = x - ACanvas.TextWidth(compteur);
    ecrire(compteur, gaucheCompteur, CouleurMemo(FInfoCompteur.FCaptionClr));
    const int32_t limiteDroite = gaucheCompteur - 4;
    const int32_t limite = MaxLength() > 0 ? MaxLength() : FLimiteCaracteres;
    if (!FLongueurModifiee && limite > 0 && SelStart() > 0) {
      const String position = Format(u"%d -", {SelStart()});
      const int32_t gauche = limiteDroite - ACanvas.TextWidth(position);
      TColor couleur = GetCouleurTexte(true);
      // Beyond the limit, the position is written on a red block. The brush must be clear again
      // before the text, or writing would paint its own background.
      if (FLimiteCaracteres > 0 && FLimiteCaracteres < SelStart()) {
        ACanvas.Brush()->SetStyle(bsSolid);
        ACanvas.Brush()->SetColor(GetCouleurRouge(false));
        ACanvas.FillRect(Rect(gauche, hautFooter + 1, limiteDroite, h - 1));
        ACanvas.Brush()->SetStyle(bsClear);
        couleur = GetCouleurArrierePlan();
      }
      ecrire(position, gauche, couleur);
    }
    if (ModeRemplacement()) ecrire(Res(QLSpellRichEdit_RS_ReplaceMode), 2, GetCouleurTexte(true));
  }
  if (FShowCaption) {
    ACanvas.Brush()->SetStyle(bsSolid);
    ACanvas.Brush()->SetColor(FCouleurCaption);
    // Covers the neutral fill made at the start with the caption's own colour, so a partial
    // drawing shows the band without it.
    ACanvas.FillRect(Rect(0, 0, l, bande));
    ACanvas.Brush()->SetStyle(bsClear);
    ACanvas.Font()->SetColor(GetCouleurTexte(true));
    ACanvas.TextOut(FShowBorder ? 4 : 2, (bande - ACanvas.TextHeight(FCaption)) / 2, FCaption);
  }
}

void TQLSpellRichEdit::PeindreSurEdition(TCanvas& ACanvas, const TRect& ATexte) {
  // The hint text shows only while the edit is empty; FIndicatifPeint records whether it is on
  // screen.
  if (!Text().empty() || FTexteIndicatif.empty()) {
    FIndicatifPeint = false;
    return;
  }
  ACanvas.Brush()->SetStyle(bsSolid);
  ACanvas.Brush()->SetColor(Color());
  ACanvas.FillRect(ATexte);
  TFont police;
  police.Assign(*Font());
  police.SetStyle({fsItalic});
  police.SetSize(8);
  ACanvas.SetFont(police);
  ACanvas.Brush()->SetStyle(bsClear);
  TRect r = ATexte;
  // Wraps the hint within the zone, and an ampersand in it is shown as it is instead of
  // underlining the next letter.
  ACanvas.DrawText(FTexteIndicatif, r, DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
  FIndicatifPeint = true;
}

// ---------------------------------------------------------------------------
// Keys, limits and paste

bool TQLSpellRichEdit::LimiteAtteinte() {
  // A selection lets the key through, because what is typed replaces it. Besides answering, this
  // shows the tip at the limit and hides it otherwise, so calling it has a visible effect.
  if (SelLength() == 0 && MaxLength() > 0 && GetTextLen() >= MaxLength()) {
    AfficherInfo(Format(Res(QLSpellRichEdit_RS_MaxLength), {MaxLength()}));
    return true;
  }
  MasquerInfo();
  return false;
}

void TQLSpellRichEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  if (AKey == VK_RETURN) {
    // Without WantReturns only Shift+Return breaks the line.
    if (!WantReturns() && !AShift.Contient(ssShift)) {
      // A zero key tells the caller that the key has been dealt with.
      AKey = 0;
      return;
    }
    // The height grows before the line break is inserted, hence the extra line asked for.
    CalculerHauteur(true);
  }
  if (AKey == VK_TAB && WantTabs() && LimiteAtteinte()) {
    AKey = 0;
    return;
  }
  if (AKey == VK_RETURN && LimiteAtteinte()) {
    AKey = 0;
    return;
  }
  // The four arrows have consecutive codes, from left to down. The caret has not moved yet at this
  // point; KeyUp draws the footer again with its final position.
  if (AKey >= VK_LEFT && AKey <= VK_DOWN) PeindreCadre(true);
  // Only Insert alone switches the mode, which leaves combinations such as Shift+Insert to the
  // inherited handling.
  if (AKey == VK_INSERT && AShift.EstVide()) {
    SetModeRemplacement(!ModeRemplacement());
    PeindreCadre(true);
  }
  TCustomRichEdit::KeyDown(AKey, AShift);
}

void TQLSpellRichEdit::KeyPress(char16_t& AKey) {
  // Return can pass without a test here because KeyDown has already applied the limit to it.
  switch (AKey) {
    // Select all, copy, paste, cut, undo and the line break always pass,
    // and so does Backspace, which only ever shortens the text.
    case 1: case 3: case 8: case 13: case 22: case 24: case 26: break;
    default:
      if (ModeRemplacement()) {
        const String texte = TexteEnPositions(Text());
        // In "abc" at a maximum of 3, typing at position 1 replaces the "b" and is allowed. At
        // position 3, or just before a line break, it would lengthen the text, so the limit
        // applies.
        const size_t p = size_t(std::clamp(SelStart(), 0, int32_t(texte.size())));
        // Inside a line the character typed replaces another.
        if ((p >= texte.size() || texte[p] == u'\r') && LimiteAtteinte()) AKey = 0;
      } else if (LimiteAtteinte()) {
        AKey = 0;
      }
  }
  TCustomRichEdit::KeyPress(AKey);
}

void TQLSpellRichEdit::KeyUp(uint16_t& AKey, TShiftState AShift) {
  TCustomRichEdit::KeyUp(AKey, AShift);
  PeindreCadre(true);
}

void TQLSpellRichEdit::Change() {
  TCustomRichEdit::Change();
  if (FVerificationEnCours) return;
  TronquerALaLongueurMax();
  // Read after the cut, so the comparison is with the text that remains. An event that leaves the
  // text as it was stops here, without marking an edit or starting a check.
  const String texte = Text();
  if (texte == FDernierTexte) return;
  if (Parent() && HandleAllocated()) ProgrammerHauteur();
  FEtatModification = 1;
  ProgrammerVerification();
  CalculerCompteur();
  if (Visible()) PeindreCadre(true);
  FDernierTexte = texte;
}

void TQLSpellRichEdit::TronquerALaLongueurMax() {
  if (!HandleAllocated() || MaxLength() <= 0 || GetTextLen() <= MaxLength()) return;
  // Cut in positions, so a line break is kept whole or dropped whole: with a maximum of 3,
  // "ab\r\ncd" becomes "ab\r\n".
  const String coupe =
      TexteDepuisPositions(StringView(TexteEnPositions(Text())).substr(0, size_t(MaxLength())));
  AfficherInfo(Format(Res(QLSpellRichEdit_RS_MaxLength), {MaxLength()}));
  // Loading the text can move the caret, so it is noted first and put back, no further than the
  // new end.
  const int32_t debut = SelStart();
  ChargerTexte(coupe);
  SetSelStart(std::min(MaxLength(), debut));
  CalculerCompteur();
}

void TQLSpellRichEdit::CollerTexte(const String& ATexte) {
  if (ReadOnly()) return;
  String texte = TexteEnPositions(ATexte);
  if (MaxLength() > 0) {
    // The selection counts as free room, since the paste replaces it. With a maximum of 10, a
    // length of 9 and 4 selected, 10 - (9 - 4) leaves 5, so a paste of 8 is cut to 5.
    const int32_t place = MaxLength() - (GetTextLen() - SelLength());
    if (place <= 0) {
      AfficherInfo(Format(Res(QLSpellRichEdit_RS_MaxLength), {MaxLength()}));
      return;
    }
    if (place < int32_t(texte.size())) {
      AfficherInfo(Format(Res(QLSpellRichEdit_RS_MaxLength), {MaxLength()}));
      texte.resize(size_t(place));
    }
  }
  SetSelText(TexteDepuisPositions(texte));
}

void TQLSpellRichEdit::LienClique(const String& AUrl) {
  // An address without its scheme ("www.") is a web page's.
  if (!OuvrirUrl(AUrl)) OuvrirUrl(u"http://" + AUrl);
}

void TQLSpellRichEdit::DoExit() {
  TCustomRichEdit::DoExit();
  MasquerInfo();
  // OnKillFocus comes before OnEndEdit, which FinEdition raises only if something was modified.
  if (OnKillFocus) OnKillFocus(this);
  FinEdition();
}

void TQLSpellRichEdit::FinEdition() {
  // The state is 0 for untouched, 1 for modified and 2 for already reported. It moves to 2 before
  // the handler runs, so losing the focus again inside the handler does not raise the event twice.
  if (FEtatModification != 1) return;
  FEtatModification = 2;
  if (OnEndEdit) OnEndEdit(this);
}

// ---------------------------------------------------------------------------
// Mouse over the frame

void TQLSpellRichEdit::MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomRichEdit::MouseDown(AButton, AShift, X, Y);
  // A press in the text belongs to the inherited edit; what follows concerns only the frame and
  // its button.
  if (ZoneEdition().Contains({X, Y})) return;
  MasquerInfo();
  if (AButton == mbLeft && RectBoutonParametres().Contains({X, Y})) FBoutonParametres->MouseDown(AShift, X, Y);
}

void TQLSpellRichEdit::MouseMove(TShiftState AShift, int32_t X, int32_t Y) {
  TCustomRichEdit::MouseMove(AShift, X, Y);
  const bool survole = RectBoutonParametres().Contains({X, Y});
  // Redraws only when the pointer enters or leaves the button, not at each move.
  if (survole == FBoutonSurvole) return;
  FBoutonSurvole = survole;
  if (FBoutonParametres->Visible && HandleAllocated()) FBoutonParametres->SetSurvol(survole, FBoutonParametres->TailleCar);
}

void TQLSpellRichEdit::MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) {
  TCustomRichEdit::MouseUp(AButton, AShift, X, Y);
  if (AButton == mbLeft && FBoutonParametres->Presse) {
    // The click opens a menu or a question, during which the control can be destroyed; the weak
    // pointer is tested before anything of it is used again.
    TPointeurFaible<TQLSpellRichEdit> vivant(this);
    // Releasing away from the button ends the press without a click.
    if (RectBoutonParametres().Contains({X, Y})) FBoutonParametres->Click();
    else FBoutonParametres->MouseUp(AShift, X, Y);
    if (!vivant) return;
  }
  // The caret's position shows in the footer.
  PeindreCadre(true);
}

void TQLSpellRichEdit::MouseLeave() {
  TCustomRichEdit::MouseLeave();
  // Outside the control no MouseMove arrives to lower the highlight, so it is done here.
  if (!FBoutonSurvole) return;
  FBoutonSurvole = false;
  if (FBoutonParametres->Visible && HandleAllocated()) FBoutonParametres->SetSurvol(false, FBoutonParametres->TailleCar);
}

// ---------------------------------------------------------------------------
// Timers and the info tip

void TQLSpellRichEdit::Minuterie(uint32_t AId) {
  switch (AId) {
    case IdTimerVerification:
      // Stopping the timer first makes it fire once per request; the same goes for the height
      // below.
      KillTimer(IdTimerVerification);
      FTimerVerification = false;
      VerifierOrthographe();
      return;
    case IdTimerHauteur:
      KillTimer(IdTimerHauteur);
      FTimerHauteur = false;
      CalculerHauteur(false);
      return;
    case IdTimerInfo: {
      // This timer repeats, adding its period until the display time is used up.
      FEcouleInfo += int32_t(PeriodeInfoMs);
      if (FEcouleInfo >= DureeInfoMs || !FTip) {
        MasquerInfo();
        return;
      }
      const TPoint origine = ClientOrigin(), t = FTip->ClientOrigin();
      // The tip is a separate window that does not follow the control. A tip at 120,70 over a
      // control at 100,100 has the offset 20,-30; if the control moves 50 to the right the offset
      // becomes -30,-30 and the tip is hidden.
      if (t.X - origine.X != FDecalageInfo.X || t.Y - origine.Y != FDecalageInfo.Y || !Showing()) MasquerInfo();
      return;
    }
    default: TCustomRichEdit::Minuterie(AId);
  }
}

void TQLSpellRichEdit::AfficherInfo(const String& ATexte) {
  const String texte = Trim(ATexte);
  if (texte.empty()) {
    MasquerInfo();
    return;
  }
  // The tip is placed by the caret, so it is shown only while this control has the focus.
  if (!Focused()) return;
  const TComponentState etat = ComponentState();
  if (etat.Contient(csReading) || etat.Contient(csDestroying) || etat.Contient(csDesigning)) return;
  TCustomForm* forme = FormeParente();
  if (!forme || !forme->HandleAllocated() || !forme->Visible() || !Screen) return;
  const TPoint origine = ClientOrigin();
  const TRect moniteur = Screen->WorkAreaRectDe(Bounds(origine.X, origine.Y, 1, 1));
  // A control whose origin lies outside the monitor's work area gets no tip.
  if (!moniteur.Contains(origine)) return;
  if (!FTip) FTip = Nouveau<TInfoTipWindow>(static_cast<TControl*>(this));
  const int32_t h = std::max(1, FHauteurLigne);
  const TPoint caret = ClientToScreen(PositionCaractere(SelStart()));
  // Asks for a place half a line height right of the caret and two above it: with a height of 16
  // and a caret at 200,300, that is 208,268. The offset below is taken from the position
  // DisplayHint returns.
  const TPoint t = FTip->DisplayHint(texte, moniteur, {caret.X + h / 2, caret.Y - 2 * h});
  FDecalageInfo = {t.X - origine.X, t.Y - origine.Y};
  FRaisonsInfo |= 1;
  // A tip already on screen starts its display time again, and the running timer is kept.
  FEcouleInfo = 0;
  if (!FTimerInfo) {
    SetTimer(IdTimerInfo, PeriodeInfoMs);
    FTimerInfo = true;
  }
}

void TQLSpellRichEdit::MasquerInfo() {
  // Clears the bit AfficherInfo set; the timer stops only when no other bit remains. With no tip
  // showing, the call is harmless, which lets the other methods make it freely.
  FRaisonsInfo &= uint8_t(~1u);
  if (FTip) {
    FTip->Free();
    FTip = nullptr;
  }
  if (FRaisonsInfo == 0 && FTimerInfo) {
    KillTimer(IdTimerInfo);
    FTimerInfo = false;
  }
}

} // namespace Quorlin
