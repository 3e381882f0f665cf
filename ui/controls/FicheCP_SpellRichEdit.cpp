/*
 * Runs a spelling dialog that walks a text from error to error: it selects the faulty word in the
 * edit, lists suggestions beside it and, when nothing is left, asks the caller's validator before
 * closing. Each step goes through a one-shot timer: activation and the commands arm it, its tick
 * calls Next, and Next either presents an error or goes through the Close path. In mode 0 the form
 * hides itself on activation and appears only when an error needs the user, or when a refused text
 * has none left. The list keeps a mark beside each row, which tells the "delete the duplicate" row
 * from plain replacements.
 */
#include "ui/controls/FicheCP_SpellRichEdit.h"

#include "application/MessageSimple.h"
#include "foundation/UtilitairesSysteme.h"
#include "platform/ihm/MinuterieFenetre.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLDrawTypes.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLFlatBoutonImage.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSpellRichEdit.h"

namespace Quorlin {

namespace {

// The program's cursors: the pointing hand over buttons, the double-click
// hand over the suggestions.
constexpr TCursor KCurseurClicCorrection = 25;
constexpr TCursor KCurseurDoubleClicCorrection = 1;

TQLSkinPanel* PanneauCorrection(TComponent* AOwner, TWinControl* AParent, TAlign AAlign) {
  auto* p = Nouveau<TQLSkinPanel>(AOwner);
  p->SetParent(AParent);
  p->SetAlign(AAlign);
  return p;
}

TQLButton* BoutonCorrection(TComponent* AOwner, TWinControl* AParent, TAlign AAlign, int32_t ALargeur,
                            int32_t AHauteur, TNotifyEvent AClic) {
  auto* b = Nouveau<TQLButton>(AOwner);
  b->SetParent(AParent);
  // Automatic sizing goes off before the bounds are set, so that the size asked for is not
  // recomputed from the caption.
  b->SetAutoSize(false);
  b->SetAlign(AAlign);
  b->SetBounds(0, 0, ALargeur, AHauteur);
  b->SetCursor(KCurseurClicCorrection);
  b->OnClick = std::move(AClic);
  return b;
}

TQLFlatBoutonImage* BoutonImageCorrection(TComponent* AOwner, TWinControl* AParent, int32_t ALeft, int32_t ALargeur,
                                          TypeCodeChar AGlyphe, TNotifyEvent AClic) {
  auto* b = Nouveau<TQLFlatBoutonImage>(AOwner);
  b->SetParent(AParent);
  b->SetAlign(alLeft);
  b->SetBounds(ALeft, 3, ALargeur, 19);
  b->SetCaptionLayout(TypeFlatTextLayout::ftlRight);
  b->SetCaptionLineCount(1);
  b->SetCursor(KCurseurClicCorrection);
  b->SetGlyphe(
      TypeInfoChar::CreateBasic(AGlyphe, clNone, TypeQuorFontState::efsNormal, TypeQuorFontRatio::rNormal));
  b->OnClick = std::move(AClic);
  return b;
}

} // namespace

// ---------------------------------------------------------------------------
// The suggestions

TListeSuggestionsCorrection::TListeSuggestionsCorrection(TComponent* AOwner) : TQLListBox(AOwner) {
  SetStyle(lbOwnerDrawFixed);
  SetItemHeight(20);
  SetCursor(KCurseurDoubleClicCorrection);
}

// Rows and marks are emptied together, since a mark is found by its row number. The index goes
// back to -1, which lets AfficherGenreErreur choose the first row once the list is filled again.
void TListeSuggestionsCorrection::Vider() {
  FMarques.clear();
  SetItems({});
  SetItemIndex(-1);
}

void TListeSuggestionsCorrection::Ajouter(const String& ATexte, int32_t AMarque) {
  Inserer(Count(), ATexte, AMarque);
}

// Puts a row and its mark at the same place; an index outside the list is brought back to its
// nearest end. The chosen row stays the same text: with row 1 chosen among two, inserting at 0
// moves the choice to 2, while inserting at 2 leaves it at 1. With nothing chosen the index stays
// -1.
void TListeSuggestionsCorrection::Inserer(int32_t AIndice, const String& ATexte, int32_t AMarque) {
  const int32_t indice = std::clamp(AIndice, 0, Count());
  std::vector<String> lignes = Items();
  const int32_t choisie = ItemIndex();
  lignes.insert(lignes.begin() + indice, ATexte);
  // The marks are brought to the current number of rows before the insertion, any missing one
  // counting as 0. This has to precede SetItems: Count() would then include the new row, and the
  // marks would end up one too many.
  FMarques.resize(size_t(Count()), 0);
  FMarques.insert(FMarques.begin() + indice, AMarque);
  SetItems(std::move(lignes));
  SetItemIndex(choisie >= indice && choisie >= 0 ? choisie + 1 : choisie);
}

// An index of -1 or past the last mark gives 0, so callers can ask without checking the index
// first.
int32_t TListeSuggestionsCorrection::Marque(int32_t AIndice) const {
  return AIndice >= 0 && size_t(AIndice) < FMarques.size() ? FMarques[size_t(AIndice)] : 0;
}

void TListeSuggestionsCorrection::DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) {
  TCanvas& c = *Canvas();
  const bool choisi = AEtat.Contient(odSelected);
  const bool doublon = Marque(AIndex) == TFormSpellRichEdit::KMarqueDoublon;
  c.Brush()->SetStyle(bsSolid);
  // The whole row is wiped first, because the highlight painted next is inset by 2 pixels at top
  // and bottom and would leave old pixels in those strips.
  c.Brush()->SetColor(Color());
  c.FillRect(ARect);
  TRect r = ARect;
  r.Top += 2;
  r.Bottom -= 2;
  c.Brush()->SetColor(choisi ? GetCouleurSurlignage() : Color());
  c.FillRect(r);
  TFont police;
  // The style and colour are set on a copy, so one row's bold italic or contrasted text does not
  // pass to the list's own font.
  police.Assign(*Font());
  police.SetStyle(doublon ? TFontStyles{fsBold, fsItalic} : TFontStyles{});
  police.SetColor(choisi ? GetCouleurTexteContrastee(GetCouleurSurlignage()) : Font()->Color());
  c.SetFont(police);
  c.Brush()->SetStyle(bsClear);
  TRect texte = r;
  // The indent follows the inset height: a 20-pixel row leaves 16 after the inset, so the text
  // starts 8 pixels in.
  texte.Left += r.Height() / 2;
  DessinerTexteAjuste(c, texte, Items()[size_t(AIndex)], taLeftJustify, TypeOptionsTexte{otUneLigne}, clNone);
  // The duplicate row gets a line along its bottom edge, which separates it from the replacements
  // listed under it.
  if (doublon) {
    c.Pen()->SetStyle(psSolid);
    c.Pen()->SetWidth(1);
    c.Pen()->SetColor(GetCouleurBordure());
    c.MoveTo(ARect.Left + 2, ARect.Bottom - 1);
    c.LineTo(ARect.Right - 2, ARect.Bottom - 1);
  }
}

// ---------------------------------------------------------------------------
// The form

TFormSpellRichEdit::TFormSpellRichEdit(TComponent* AOwner) : THerite(AOwner, 1) {
  SetClientWidth(585);
  SetClientHeight(242);
  SetResizeable(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  // Mode 0 hides the dialog while it walks the text: its wait goes on.
  SetAttenteMasquee(true);
  Padding().SetLeft(3);
  Padding().SetRight(3);

  PanelButtons = PanneauCorrection(this, this, alBottom);
  PanelButtons->SetAlignWithMargins(true);
  PanelButtons->Margins().SetBounds(0, 6, 0, 0);
  PanelButtons->SetHeight(25);
  PanelBoutonAlRight = PanneauCorrection(this, PanelButtons, alRight);
  PanelBoutonAlRight->SetWidth(185);
  BtnFermer = BoutonCorrection(this, PanelBoutonAlRight, alRight, 80, 25, [this](TObjet* S) { BtnFermerClick(S); });
  PanelBoutonAlClient = PanneauCorrection(this, PanelButtons, alClient);
  BtnDicos = BoutonImageCorrection(this, PanelBoutonAlClient, 0, 162, C_icon_editeur,
                                   [this](TObjet* S) { BtnDicosClick(S); });
  // The left position of 171 is the 162 of the button before it plus the margin of 9 set below.
  BtnLangues = BoutonImageCorrection(this, PanelBoutonAlClient, 171, 140, C_icon_globe,
                                     [this](TObjet* S) { BtnLanguesClick(S); });
  BtnLangues->SetAlignWithMargins(true);
  BtnLangues->Margins().SetBounds(9, 0, 0, 0);

  // The right-hand column is built before the edit: the edit's handlers go through
  // AfficherGenreErreur, which uses the list and two of these buttons without testing that they
  // exist.
  PanelAlRight = PanneauCorrection(this, this, alRight);
  PanelAlRight->SetWidth(223);
  LblSuggestions = Nouveau<TQLLabel>(this);
  LblSuggestions->SetParent(PanelAlRight);
  LblSuggestions->SetAutoSize(false);
  LblSuggestions->SetAlign(alTop);
  LblSuggestions->SetBounds(0, 0, 223, 18);
  LblSuggestions->SetLayout(tlCenter);
  ListboxSuggestions = Nouveau<TListeSuggestionsCorrection>(this);
  ListboxSuggestions->SetParent(PanelAlRight);
  ListboxSuggestions->SetAlign(alTop);
  ListboxSuggestions->SetBounds(0, 18, 223, 97);
  ListboxSuggestions->OnDblClick = [this](TObjet* S) { ListboxSuggestionsDblClick(S); };
  ListboxSuggestions->OnKeyDown = [this](TObjet* S, uint16_t& K, TShiftState E) { ListboxSuggestionsKeyDown(S, K, E); };
  // The column continues under the label (18) and the list (97), hence 115; the three buttons then
  // take tops 115, 137 and 159, in the order they are created.
  int32_t y = 115;
  const auto bouton = [&](TNotifyEvent AClic) {
    TQLButton* b = BoutonCorrection(this, PanelAlRight, alTop, 223, 22, std::move(AClic));
    b->SetTop(y);
    y += 22;
    return b;
  };
  BtnAppliquerCorrection = bouton([this](TObjet* S) { BtnAppliquerCorrectionClick(S); });
  BtnIgnoreAll = bouton([this](TObjet* S) { BtnIgnoreAllClick(S); });
  BtnAdd = bouton([this](TObjet* S) { BtnAddClick(S); });
  OrdonnerControlesAlignes({LblSuggestions, ListboxSuggestions, BtnAppliquerCorrection, BtnIgnoreAll, BtnAdd});
  OrdonnerControlesAlignes({BtnDicos, BtnLangues});

  PanelAlClient = PanneauCorrection(this, this, alClient);
  PanelAlClient->SetAlignWithMargins(true);
  PanelAlClient->Margins().SetBounds(0, 0, 10, 0);
  LblNotFoundText = Nouveau<TQLLabel>(this);
  LblNotFoundText->SetParent(PanelAlClient);
  LblNotFoundText->SetAutoSize(false);
  LblNotFoundText->SetAlign(alTop);
  LblNotFoundText->SetHeight(18);
  LblNotFoundText->SetLayout(tlCenter);
  RichEditCorrecteurSaisie = Nouveau<TQLSpellRichEdit>(this);
  RichEditCorrecteurSaisie->SetParent(PanelAlClient);
  RichEditCorrecteurSaisie->SetAlign(alClient);
  RichEditCorrecteurSaisie->SetWantReturns(false);
  RichEditCorrecteurSaisie->OnChange = [this](TObjet* S) { RichEditCorrecteurSaisieChange(S); };
  RichEditCorrecteurSaisie->OnKeyUp = [this](TObjet* S, uint16_t& K, TShiftState E) {
    RichEditCorrecteurSaisieKeyUp(S, K, E);
  };
  RichEditCorrecteurSaisie->OnMouseDown = [this](TObjet* S, TMouseButton B, TShiftState E, int32_t X, int32_t Y) {
    RichEditCorrecteurSaisieMouseDown(S, B, E, X, Y);
  };
  RichEditCorrecteurSaisie->OnMouseUp = [this](TObjet* S, TMouseButton B, TShiftState E, int32_t X, int32_t Y) {
    RichEditCorrecteurSaisieMouseUp(S, B, E, X, Y);
  };

  NextTimer = Nouveau<TTimer>(this);
  // The timer stays off until DemarrerSuivant arms it; activation is what starts the walk.
  NextTimer->SetEnabled(false);
  NextTimer->OnTimer = [this](TObjet* S) { NextTimerTimer(S); };
  OnActivate = [this](TObjet* S) { QLSkinFormActivate(S); };
  // Called last, as it sets captions and visibility on the controls created above.
  FormCreate(this);
}

TFormSpellRichEdit::~TFormSpellRichEdit() = default;

// Builds and fills the dialog without showing it. The anchor and the two placements are only
// stored here; PositionnerALAffichage turns them into a position at display time. The walk waits
// for the activation, by which time the text, the limit and the callbacks are in place.
TFormSpellRichEdit* TFormSpellRichEdit::Creer(TComponent* AOwner, const TRect& AAncrage, int32_t APlacementHorz,
                                              int32_t APlacementVert, const String& ATexte, int32_t AMaxCaracteres,
                                              const TOnCountCharProc& AOnCountChar,
                                              const TOnValiderCorrection& AOnValider,
                                              const TNotifyEvent& AOnAfficher, uint8_t AMode) {
  auto* f = Nouveau<TFormSpellRichEdit>(AOwner);
  f->FRectAncrage = AAncrage;
  f->FPlacementHorz = uint8_t(APlacementHorz);
  f->FPlacementVert = uint8_t(APlacementVert);
  f->FOnValider = AOnValider;
  f->FOnAfficher = AOnAfficher;
  f->FMode = AMode;
  f->RichEditCorrecteurSaisie->ChargerTexte(ATexte);
  f->RichEditCorrecteurSaisie->SetLimiteCaracteres(AMaxCaracteres);
  f->RichEditCorrecteurSaisie->OnCountChar = AOnCountChar;
  return f;
}

void TFormSpellRichEdit::FormCreate(TObjet*) {
  SetCaption(Res(FicheCP_SpellRichEdit_RS_Spelling));
  LblNotFoundText->SetCaption(Res(FicheCP_SpellRichEdit_RS_TexteErreurs));
  LblSuggestions->SetCaption(Res(FicheCP_SpellRichEdit_RS_Suggestions));
  BtnDicos->SetCaption(Res(QLSpellRichEdit_RS_EditDictionaries));
  BtnLangues->SetCaption(Res(QLSpellRichEdit_RS_AddDeleteLanguages));
  BtnFermer->SetCaption(Res(ChainesStd_RS_Fermer));
  BtnAppliquerCorrection->SetCaption(Res(ChainesStd_RS_AppliquerCorrection));
  BtnAdd->SetCaption(Res(FicheCP_SpellRichEdit_RS_AddToDict));
  BtnAdd->SetHint(BtnAdd->Caption());
  BtnIgnoreAll->SetCaption(Res(FicheCP_SpellRichEdit_RS_IgnoreAll));
  // With this restriction set, the suggestions column and the dictionary button go out of sight,
  // leaving the edit and the Close button.
  if (RestrictionsApiWindows.SpellCheckerFactoryNonRecense) {
    PanelAlRight->SetVisible(false);
    PanelBoutonAlClient->SetVisible(false);
  }
  // The system's language settings are not reached from here.
  BtnLangues->SetVisible(false);
  RichEditCorrecteurSaisie->SetAvecCorrecteurAvance(false);
}

// The inherited placement runs first and stands when the anchor is empty; otherwise the position
// computed from the anchor replaces it, with the size unchanged.
void TFormSpellRichEdit::PositionnerALAffichage() {
  THerite::PositionnerALAffichage();
  if (FRectAncrage.IsEmpty()) return;
  TRect r = RectAligne(Width(), Height(), FRectAncrage, TAlignment(FPlacementHorz),
                       TVerticalAlignment(FPlacementVert));
  r.Right = std::max(r.Right, r.Left + Width());
  r.Bottom = std::max(r.Bottom, r.Top + Height());
  SetPositionEcran({r.Left, r.Top});
  SetBounds(r.Left, r.Top, Width(), Height());
}

// ---------------------------------------------------------------------------
// The dialog as its callers see it

void TFormSpellRichEdit::SetTexte(const String& ATexte) { RichEditCorrecteurSaisie->ChargerTexte(ATexte); }

void TFormSpellRichEdit::GetTexte(String& ATexte) { RichEditCorrecteurSaisie->GetTexteLimite(ATexte); }

bool TFormSpellRichEdit::EstModifie() { return RichEditCorrecteurSaisie->EstModifie(); }

void TFormSpellRichEdit::SetMaxCaracteres(int32_t AMax) { RichEditCorrecteurSaisie->SetLimiteCaracteres(AMax); }

// ---------------------------------------------------------------------------
// The walk

void TFormSpellRichEdit::QLSkinFormActivate(TObjet*) { PosterMessage(KMessageActivation); }

// The activation handler only posts this message, so hiding the form and starting the walk happen
// after the activation has finished.
void TFormSpellRichEdit::MessagePrive(uint32_t AMessage) {
  if (AMessage != KMessageActivation) {
    THerite::MessagePrive(AMessage);
    return;
  }
  // In mode 0 the dialog stays out of sight until an error shows it; once
  // shown, it comes back to the text as mode 1 does.
  if (FMode == 0 && !FRevele) {
    Hide();
    DemarrerSuivant(1);
    return;
  }
  TSpellingErrorRec erreur;
  // The timer is armed only if an error exists. Without this test, Next would find nothing and go
  // straight to the Close path, so a shown dialog with a correct text would close as soon as it
  // was activated.
  if (RichEditCorrecteurSaisie->ErreurSuivante(erreur)) DemarrerSuivant(1);
}

// Going through the timer lets the calling handler return before Next runs, which matters because
// Next may show, hide or close the form. A further call before the tick only changes the delay:
// one step follows, not two.
void TFormSpellRichEdit::DemarrerSuivant(uint32_t AMs) {
  NextTimer->SetInterval(AMs);
  NextTimer->SetEnabled(true);
}

void TFormSpellRichEdit::NextTimerTimer(TObjet*) {
  // A tick that arrives once the timer is off is ignored. The timer is then stopped before Next,
  // so that no second step starts while Next is waiting on a question or on the validator.
  if (!NextTimer->Enabled()) return;
  NextTimer->SetEnabled(false);
  Next(this);
}

// Takes one step of the walk. Without a checker the text counts as having no errors left, so it
// goes to validation like a corrected one.
void TFormSpellRichEdit::Next(TObjet*) {
  TRef<IQuorlinSpellChecker> correcteur;
  TSpellingErrorRec erreur;
  if (!TSpellQuorlin::TryGet(correcteur) || !RichEditCorrecteurSaisie->ErreurSuivante(erreur)) {
    // After a refusal, closing again at once would submit the same text to the validator and could
    // go round endlessly. The flag breaks that loop, and finding an error clears it, so the text
    // is submitted again after the next correction.
    if (!FApresRefus) {
      BtnFermerClick(BtnFermer);
      return;
    }
    // Refused with nothing left to correct: the user sees the text again.
    FApresRefus = false;
    if (FMode == 0 && !Visible()) {
      FRevele = true;
      Show();
    }
    return;
  }
  FApresRefus = false;
  RichEditCorrecteurSaisie->SetSelStart(int32_t(erreur.Start));
  RichEditCorrecteurSaisie->SetSelLength(int32_t(erreur.Length));
  // The list is filled before AfficherGenreErreur, which puts the duplicate row above the
  // suggestions and then chooses row 0.
  ListboxSuggestions->Vider();
  std::vector<String> suggestions;
  if (correcteur->Suggest(erreur.Word, suggestions))
    for (const String& s : suggestions) ListboxSuggestions->Ajouter(s);
  if (erreur.CorrectiveAction != caAucune) AfficherGenreErreur(erreur.CorrectiveAction);
  DonnerFocusSiPossible(ListboxSuggestions);
}

// Brings the list, the buttons and the form's visibility in line with the kind of error; caAucune
// empties the list and disables both Ignore all and Apply.
void TFormSpellRichEdit::AfficherGenreErreur(TypeCorrectiveAction AAction) {
  if (AAction == caSupprimer)
    ListboxSuggestions->Inserer(0, Res(FicheCP_SpellRichEdit_RS_DeleteDuplicateWord), KMarqueDoublon);
  BtnIgnoreAll->SetEnabled(AAction == caSuggestions || AAction == caRemplacer);
  if (AAction != caAucune) {
    if (FMode == 0 && !Visible()) {
      // Set before Show, because showing activates the form: the message that follows must find
      // FRevele true, or it would hide the dialog again.
      FRevele = true;
      Show();
    }
    if (FOnAfficher) FOnAfficher(this);
    if (ListboxSuggestions->Count() > 0 && ListboxSuggestions->ItemIndex() < 0) ListboxSuggestions->SetItemIndex(0);
  } else {
    ListboxSuggestions->Vider();
  }
  // Computed last, once the choice of row is settled: three suggestions move the index from -1 to
  // 0 and enable the button, an empty list leaves it disabled. A duplicate is deleted from its row
  // in the list, by Enter or a double click.
  BtnAppliquerCorrection->SetEnabled(AAction != caSupprimer && ListboxSuggestions->ItemIndex() >= 0);
}

// Does for the user's own selection what Next does for an error found by the walk, but leaves the
// selection and the focus alone.
void TFormSpellRichEdit::SuggestionsSelection() {
  std::vector<String> suggestions;
  TypeCorrectiveAction action = caAucune;
  RichEditCorrecteurSaisie->SuggestionsSelection(suggestions, action);
  ListboxSuggestions->Vider();
  if (suggestions.empty() && action == caAucune) {
    AfficherGenreErreur(caAucune);
    return;
  }
  for (const String& s : suggestions) ListboxSuggestions->Ajouter(s);
  switch (action) {
    // Suggestions announced but none received count as no error, whereas caRemplacer keeps Ignore
    // all enabled even with an empty list.
    case caSuggestions: AfficherGenreErreur(ListboxSuggestions->Count() > 0 ? caSuggestions : caAucune); break;
    case caRemplacer: AfficherGenreErreur(caRemplacer); break;
    case caSupprimer: AfficherGenreErreur(caSupprimer); break;
    default: AfficherGenreErreur(caAucune);
  }
}

// ---------------------------------------------------------------------------
// Commands

void TFormSpellRichEdit::AppliquerSelection() {
  const int32_t i = ListboxSuggestions->ItemIndex();
  if (i < 0) return;
  // The duplicate row holds a caption, not a replacement word, so its mark is tested first and the
  // selected word is deleted instead of being replaced by that caption.
  if (ListboxSuggestions->Marque(i) == KMarqueDoublon) RichEditCorrecteurSaisie->ClearSelection();
  else RichEditCorrecteurSaisie->RemplacerSelection(ListboxSuggestions->Items()[size_t(i)], true);
  DemarrerSuivant(1);
}

void TFormSpellRichEdit::ListboxSuggestionsDblClick(TObjet*) { AppliquerSelection(); }

void TFormSpellRichEdit::BtnAppliquerCorrectionClick(TObjet*) { AppliquerSelection(); }

void TFormSpellRichEdit::ListboxSuggestionsKeyDown(TObjet*, uint16_t& AKey, TShiftState AShift) {
  if (AKey != VK_RETURN || AShift.Contient(ssShift)) return;
  // The key is consumed so that Enter is not handled a second time after the correction.
  // Shift+Enter is let through untouched.
  AKey = 0;
  AppliquerSelection();
}

void TFormSpellRichEdit::ChangeAllButtonClick(TObjet*) {
  const int32_t i = ListboxSuggestions->ItemIndex();
  const String ancien = RichEditCorrecteurSaisie->SelText();
  if (i < 0 || ancien.empty()) return;
  RichEditCorrecteurSaisie->ChargerTexte(
      StringReplaceTout(RichEditCorrecteurSaisie->Text(), ancien, ListboxSuggestions->Items()[size_t(i)]));
  DemarrerSuivant(1);
}

void TFormSpellRichEdit::BtnIgnoreAllClick(TObjet*) {
  TRef<IQuorlinSpellChecker> correcteur;
  if (TSpellQuorlin::TryGet(correcteur)) correcteur->IgnoreWords({RichEditCorrecteurSaisie->SelText()});
  DemarrerSuivant(1);
}

void TFormSpellRichEdit::BtnAddClick(TObjet*) {
  TRef<IQuorlinSpellChecker> correcteur;
  if (TSpellQuorlin::TryGet(correcteur)) correcteur->AddWord(RichEditCorrecteurSaisie->SelText());
  // The checker takes the new word into account first.
  DemarrerSuivant(300);
}

void TFormSpellRichEdit::BtnLanguesClick(TObjet*) {
  RichEditCorrecteurSaisie->OuvrirParametresLangues();
  BtnAdd->SetHint(BtnAdd->Caption());
}

void TFormSpellRichEdit::BtnDicosClick(TObjet*) { RichEditCorrecteurSaisie->EditerDictionnaires(); }

// Reached from the button and from Next when no error remains. It ends with mrOk, or stays open if
// the user declines the excess length or the validator refuses the text.
void TFormSpellRichEdit::BtnFermerClick(TObjet*) {
  const int32_t limite = RichEditCorrecteurSaisie->LimiteCaracteres();
  const int32_t longueur = RichEditCorrecteurSaisie->GetTextLen();
  // With a limit of 100 and a text of 120, the last 20 characters are selected so that the user
  // sees what exceeds it; any answer but yes goes back to the edit with them still selected. A
  // hidden dialog asks nothing.
  if (Visible() && limite > 0 && limite < longueur) {
    RichEditCorrecteurSaisie->SetSelStart(limite);
    RichEditCorrecteurSaisie->SetSelLength(longueur - limite);
    if (PoserQuestionOuiNon(Res(FicheCP_SpellRichEdit_RS_ReplacementExceedsMaxLength)) != KReponseOui) {
      DonnerFocusSiPossible(RichEditCorrecteurSaisie);
      return;
    }
  }
  if (!FOnValider) {
    SetModalResult(mrOk);
    return;
  }
  // The validator may destroy the form. The weak pointer is tested before any member is touched
  // again; the result is held in a local for the same reason.
  TPointeurFaible<TFormSpellRichEdit> vivant(this);
  const bool valide = FOnValider(this);
  if (!vivant) return;
  if (valide) {
    SetModalResult(mrOk);
    return;
  }
  // Clearing FRevele puts mode 0 back in its initial state, so the new walk runs out of sight
  // until an error calls for the user.
  if (FMode == 0) {
    FRevele = false;
    Hide();
  }
  FApresRefus = true;
  // The caret returns to the start before the next search, so the new walk does not begin from the
  // last correction.
  RichEditCorrecteurSaisie->SetSelStart(0);
  DemarrerSuivant(1);
}

// ---------------------------------------------------------------------------
// The edit's events

void TFormSpellRichEdit::RichEditCorrecteurSaisieChange(TObjet*) { AfficherGenreErreur(caAucune); }

void TFormSpellRichEdit::RichEditCorrecteurSaisieMouseDown(TObjet*, TMouseButton, TShiftState AShift, int32_t,
                                                           int32_t) {
  // The double click is noted on the press and used on the release. Every press rewrites the flag,
  // so a later single click does not inherit it.
  FDoubleClic = AShift.Contient(ssDouble);
}

void TFormSpellRichEdit::RichEditCorrecteurSaisieMouseUp(TObjet*, TMouseButton, TShiftState, int32_t, int32_t) {
  // A click first drops the suggestions of the previous word; only a double click then asks for
  // those of the new selection.
  AfficherGenreErreur(caAucune);
  if (FDoubleClic) SuggestionsSelection();
}

void TFormSpellRichEdit::RichEditCorrecteurSaisieKeyUp(TObjet*, uint16_t& AKey, TShiftState) {
  // The range covers the four arrow keys, whose codes follow one another: left, up, right, down.
  // Acting on the release means the caret has already moved.
  if (AKey >= VK_LEFT && AKey <= VK_DOWN) SuggestionsSelection();
}

} // namespace Quorlin
