/*
 * Puts an HTML source editor in a modal window. The text rules (splitting into words, colouring,
 * indenting, suggesting) come from functions of the Quorlin namespace that work on lines and
 * columns; the editor's methods turn the memo's selection into lines and columns and write the
 * answers back. A typed character is noted in KeyPress, then handled once by Change, or by KeyUp
 * when the text did not change, and ends in CaractereSaisi, which indents or updates the
 * suggestions and restarts the colouring timer. Two kinds of position must not be mixed: the
 * selection counts a line break as two characters, the colours as one.
 */
#include "ui/controls/QLHTMLMemoDebug.h"

#include "platform/ihm/Boutons.h"
#include "platform/ihm/Screen.h"
#include "ui/html/QLHTMLMemoDebugTexte.h"
#include "ui/html/QLHTMLViewer.h"

#include <algorithm>
#include <limits>

namespace Quorlin {

// ---------------------------------------------------------------------------
// TSuggestListBoxHTMLMemoDebug

TSuggestListBoxHTMLMemoDebug::TSuggestListBoxHTMLMemoDebug(TComponent* AOwner, IHTMLMemoDebug* AMemo)
    : TSuggestListBox(AOwner), FMemo(AMemo) {}

// With no entry selected the list only closes. Otherwise it is the editor's InsererSuggestion that
// hides it, before changing the text.
void TSuggestListBoxHTMLMemoDebug::Valider() {
  if (ItemIndex() < 0) {
    Masquer();
    return;
  }
  if (FMemo) FMemo->InsererSuggestion(Items()[size_t(ItemIndex())]);
}

// ---------------------------------------------------------------------------
// TQLHTMLMemoDebug

namespace {

// Splits at CR LF only, so the result holds one line more than there are breaks: "a\r\nb\r\n"
// gives "a", "b" and an empty line. An empty text gives one empty line, never an empty vector.
std::vector<String> DecouperLignes(const String& ATexte) {
  std::vector<String> lignes;
  size_t debut = 0;
  for (;;) {
    const size_t fin = ATexte.find(u"\r\n", debut);
    if (fin == String::npos) break;
    lignes.push_back(ATexte.substr(debut, fin - debut));
    debut = fin + 2;
  }
  lignes.push_back(ATexte.substr(debut));
  return lignes;
}

// Puts the break between lines and none after the last, so joining what DecouperLignes returned
// gives the same text back.
String JoindreLignes(const std::vector<String>& ALignes) {
  String texte;
  for (size_t i = 0; i < ALignes.size(); ++i) {
    if (i > 0) texte += u"\r\n";
    texte += ALignes[i];
  }
  return texte;
}

// An error overrides the colour and weight found for the range: it is shown red and bold, and it
// alone sets the third flag.
TCustomMemo::TFormatCaracteres FormatMemo(const TFormatSource& AFormat) {
  if (AFormat.Erreur) return {clRed, true, true};
  return {AFormat.Couleur, AFormat.Gras, false};
}

} // namespace

TQLHTMLMemoDebug::TQLHTMLMemoDebug(TComponent* AOwner) : TImplemente<TCustomMemo, IHTMLMemoDebug>(AOwner) {
  Font()->SetName(u"Courier New");
  Font()->SetSize(9);
  SetWantTabs(false);
  SetWordWrap(false);
  SetBarreVerticale(true);
  SetBarreHorizontale(true);
  // The editor is passed twice: as the owner of the list, and as the interface that receives the
  // chosen entry.
  FListeSuggestions = Nouveau<TSuggestListBoxHTMLMemoDebug>(this, this);
}

std::vector<String> TQLHTMLMemoDebug::Lignes() const { return DecouperLignes(Caption()); }

int32_t TQLHTMLMemoDebug::DebutLigneTexte(const std::vector<String>& ALignes, int32_t ALigne) const {
  int32_t debut = 0;
  for (int32_t i = 0; i < ALigne && i < int32_t(ALignes.size()); ++i) debut += int32_t(ALignes[size_t(i)].size()) + 2;
  return debut;
}

int32_t TQLHTMLMemoDebug::DebutLigneRiche(const std::vector<String>& ALignes, int32_t ALigne) {
  int32_t debut = 0;
  for (int32_t i = 0; i < ALigne && i < int32_t(ALignes.size()); ++i) debut += int32_t(ALignes[size_t(i)].size()) + 1;
  return debut;
}

int32_t TQLHTMLMemoDebug::CaretLigne() const {
  const String texte = Caption();
  const size_t pos = std::min(size_t(SelStart()), texte.size());
  int32_t ligne = 0;
  for (size_t i = 0; i < pos; ++i)
    if (texte[i] == u'\n') ++ligne;
  return ligne;
}

int32_t TQLHTMLMemoDebug::CaretColonne() const {
  return SelStart() - DebutLigneTexte(Lignes(), CaretLigne());
}

// The column is added as it is, without a check against the length of the line. Clearing the
// selection keeps the next character typed from replacing text.
void TQLHTMLMemoDebug::PlacerCaret(int32_t AColonne, int32_t ALigne) {
  SetSelStart(DebutLigneTexte(Lignes(), ALigne) + AColonne);
  SetSelLength(0);
}

// Edits through the selection so that the other lines are not rewritten. The selected length
// leaves out the CR LF, which therefore survives. The selection moves, so callers read the caret
// before this call and place it again after.
void TQLHTMLMemoDebug::RemplacerLigne(int32_t ALigne, const String& ATexte) {
  const std::vector<String> lignes = Lignes();
  if (ALigne < 0 || ALigne >= int32_t(lignes.size())) return;
  SetSelStart(DebutLigneTexte(lignes, ALigne));
  SetSelLength(int32_t(lignes[size_t(ALigne)].size()));
  SetSelText(ATexte);
}

void TQLHTMLMemoDebug::RemplirVocabulaire() {
  // Filled at the first need and kept for the life of the editor. The Quorlin:: prefix selects the
  // namespace function; the bare name would be this method.
  if (FVocabulaire.empty()) FVocabulaire = Quorlin::RemplirVocabulaire();
}

void TQLHTMLMemoDebug::MasquerSuggestions() {
  if (FListeSuggestions->Visible()) FListeSuggestions->Masquer();
}

// ---- Colours

void TQLHTMLMemoDebug::ColorerLigne(int32_t ADebutLigne, const String& ALigne) {
  // The vocabulary must already be filled, as this method does not do it. ADebutLigne is a colour
  // position, from DebutLigneRiche.
  for (const TFormatSource& f : Quorlin::ColorerLigne(ADebutLigne, ALigne, FVocabulaire))
    FormaterPlage(f.Debut, f.Fin, FormatMemo(f));
}

void TQLHTMLMemoDebug::ColorerTout() {
  RemplirVocabulaire();
  for (const TFormatSource& f : Quorlin::ColorerTout(Lignes(), FVocabulaire)) FormaterPlage(f.Debut, f.Fin, FormatMemo(f));
  // From here on typing also recolours the caret's line; CaractereSaisi starts no timer in an
  // editor that was never coloured.
  FColorationActive = true;
}

void TQLHTMLMemoDebug::ColorerLigneCourante() {
  const std::vector<String> lignes = Lignes();
  const int32_t ligne = CaretLigne();
  if (ligne >= int32_t(lignes.size())) return;
  RemplirVocabulaire();
  ColorerLigne(DebutLigneRiche(lignes, ligne), lignes[size_t(ligne)]);
  // What is typed at the end of the line starts plain.
  if (CaretColonne() == int32_t(lignes[size_t(ligne)].size())) SetFormatSaisie({clBlack, false, false});
}

// ---- Re-indenting

void TQLHTMLMemoDebug::Formater() {
  Font()->SetName(u"Courier New");
  Font()->SetSize(9);
  // Replaces the whole text; putting the caret back is left to FormaterEtColorer.
  SetCaption(JoindreLignes(Quorlin::Formater(Caption())));
}

// The caret is kept as a plain offset, so after re-indenting it can stand beside another character
// than before. The waiting cursor is pushed once and must be popped on both ways out, or the
// hourglass would stay after an exception.
void TQLHTMLMemoDebug::FormaterEtColorer(bool AColorer) {
  Screen->EmpilerCurseur(crHourGlass);
  const int32_t caret = SelStart();
  try {
    Formater();
    if (AColorer) ColorerTout();
  } catch (...) {
    SetSelStart(caret);
    Screen->DepilerCurseur();
    throw;
  }
  SetSelStart(caret);
  Screen->DepilerCurseur();
}

void TQLHTMLMemoDebug::VersChaineSource() { SetCaption(Quorlin::VersChaineSource(Lignes())); }

// ---- Suggestions

void TQLHTMLMemoDebug::MettreAJourSuggestions() {
  const std::vector<String> lignes = Lignes();
  const int32_t ligne = CaretLigne(), colonne = CaretColonne();
  const String texte = ligne < int32_t(lignes.size()) ? lignes[size_t(ligne)] : String();
  RemplirVocabulaire();
  std::vector<String> suggestions;
  // Besides the suggestions, this call sets FDebutMot and FFinMot, the part of the line that
  // InsererSuggestion will replace when an entry is chosen.
  switch (Quorlin::MettreAJourSuggestions(texte, colonne, FVocabulaire, FDebutMot, FFinMot, suggestions)) {
    case TypeSuggestions::tsInchange: return;
    case TypeSuggestions::tsCacher: MasquerSuggestions(); return;
    case TypeSuggestions::tsProposer: break;
  }
  TSuggestListBoxHTMLMemoDebug* liste = FListeSuggestions;
  // The list needs its window before its canvas can measure text.
  liste->HandleNeeded();
  const TSize e = liste->Canvas()->TextExtent(u"0");
  liste->SetItems(std::move(suggestions));
  // Sized in character cells, 30 wide and 6 high: a cell of 7 by 15 pixels gives 210 by 90.
  const int32_t largeur = 30 * e.cx, hauteur = 6 * e.cy;
  TPoint p = PositionCaractere(DebutLigneRiche(lignes, ligne) + colonne);
  // Under the caret's line, or over it when the list would pass the bottom
  // of the editor.
  p.Y = p.Y + e.cy + hauteur > ClientHeight() ? p.Y - e.cy : p.Y + e.cy;
  // Converted only now, because the test above compares p with the height of the client area.
  p = ClientToScreen(p);
  liste->SetBounds(p.X, p.Y, largeur, hauteur);
  // The first entry is selected at once so that Enter can accept it. The list is shown without
  // being activated: the focus stays in the memo, whose KeyDown moves the selection.
  liste->SetItemIndex(0);
  liste->AfficherSansActiver();
}

void TQLHTMLMemoDebug::InsererSuggestion(const String& AText) {
  MasquerSuggestions();
  if (CanFocus()) SetFocus();
  // Both bounds start at -1, so nothing is inserted before a word has been found.
  if (FDebutMot < 0 || FFinMot < FDebutMot) return;
  const int32_t ligne = CaretLigne();
  const std::vector<String> lignes = Lignes();
  if (ligne >= int32_t(lignes.size())) return;
  String texte = lignes[size_t(ligne)];
  int32_t colonne = 0;
  if (!Quorlin::InsererSuggestion(texte, FDebutMot, FFinMot, AText, colonne)) return;
  // The line is replaced first, since colonne is a column of the new text.
  RemplacerLigne(ligne, texte);
  PlacerCaret(colonne, ligne);
}

// ---- Smart keys

bool TQLHTMLMemoDebug::RetourArriereIntelligent() {
  // The line is changed in a copy and written back only on success. True makes KeyDown swallow the
  // key; false leaves the text alone and lets the memo do its ordinary Backspace.
  std::vector<String> lignes = Lignes();
  const int32_t ligne = CaretLigne();
  int32_t colonne = CaretColonne();
  if (!Quorlin::RetourArriereIntelligent(lignes, ligne, colonne)) return false;
  RemplacerLigne(ligne, lignes[size_t(ligne)]);
  PlacerCaret(colonne, ligne);
  return true;
}

// Moves the caret without touching the text. On false, Home keeps its usual effect.
bool TQLHTMLMemoDebug::DebutLigneIntelligent() {
  const std::vector<String> lignes = Lignes();
  const int32_t ligne = CaretLigne();
  int32_t colonne = CaretColonne();
  if (ligne >= int32_t(lignes.size()) || !Quorlin::DebutLigneIntelligent(lignes[size_t(ligne)], colonne)) return false;
  PlacerCaret(colonne, ligne);
  return true;
}

void TQLHTMLMemoDebug::IndentationAuto() {
  std::vector<String> lignes = Lignes();
  const int32_t ligne = CaretLigne();
  int32_t colonne = CaretColonne();
  if (colonne != 0 || ligne <= 0 || ligne >= int32_t(lignes.size())) return;
  const String avant = lignes[size_t(ligne)];
  Quorlin::IndentationAuto(lignes, ligne, colonne);
  // An unchanged line is not written again, which spares an edit of the memo.
  if (lignes[size_t(ligne)] != avant) RemplacerLigne(ligne, lignes[size_t(ligne)]);
  PlacerCaret(colonne, ligne);
}

// ---- Keys

void TQLHTMLMemoDebug::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Drops what the previous key may have left, so that it is not handled on behalf of this one.
  FCaractereEnCours = 0;
  // While the list shows, these keys belong to it and AKey = 0 keeps them from the memo. Other
  // keys go on to the memo with the list still open, and CaractereSaisi updates it afterwards.
  if (FListeSuggestions->Visible()) {
    switch (AKey) {
      case VK_RETURN:
        FListeSuggestions->Valider();
        AKey = 0;
        return;
      case VK_ESCAPE:
      case VK_PRIOR:
      case VK_NEXT:
      case VK_END:
      case VK_HOME:
      case VK_LEFT:
      case VK_RIGHT:
        FListeSuggestions->Masquer();
        AKey = 0;
        return;
      case VK_UP:
      case VK_DOWN: {
        const int32_t i = FListeSuggestions->ItemIndex() + (AKey == VK_UP ? -1 : 1);
        // Stops at both ends instead of wrapping: with five entries, Down on index 4 gives 5,
        // brought back to 4.
        FListeSuggestions->SetItemIndex(std::clamp(i, 0, FListeSuggestions->Count() - 1));
        AKey = 0;
        return;
      }
      default: break;
    }
  } else if ((AKey == VK_BACK && RetourArriereIntelligent()) || (AKey == VK_HOME && DebutLigneIntelligent())) {
    AKey = 0;
    return;
  }
  TImplemente<TCustomMemo, IHTMLMemoDebug>::KeyDown(AKey, AShift);
}

void TQLHTMLMemoDebug::KeyPress(char16_t& AKey) {
  // The base class goes first because it receives AKey by reference; the value kept is the one it
  // leaves.
  TImplemente<TCustomMemo, IHTMLMemoDebug>::KeyPress(AKey);
  // Handled once the memo has put the character into its text.
  FCaractereEnCours = AKey;
}

void TQLHTMLMemoDebug::KeyUp(uint16_t& AKey, TShiftState AShift) {
  TImplemente<TCustomMemo, IHTMLMemoDebug>::KeyUp(AKey, AShift);
  // A character that changed nothing (Ctrl+A) is handled as the key ends.
  const char16_t c = FCaractereEnCours;
  // Cleared before the handling, because CaractereSaisi can edit the text and a Change raised by
  // that edit would handle the same character again.
  FCaractereEnCours = 0;
  if (c) CaractereSaisi(c);
}

// When typing alters the text the character is used up here, and KeyUp then finds 0. A change made
// by the program with no character pending does nothing more.
void TQLHTMLMemoDebug::Change() {
  TImplemente<TCustomMemo, IHTMLMemoDebug>::Change();
  const char16_t c = FCaractereEnCours;
  FCaractereEnCours = 0;
  if (c) CaractereSaisi(c);
}

// Enter indents the new line. Backspace, Escape and the codes 33 to 40 update a list that is
// already open but do not open one; other characters may open it.
void TQLHTMLMemoDebug::CaractereSaisi(char16_t ACaractere) {
  if (ACaractere == u'\r') {
    IndentationAuto();
  } else if (ACaractere == u'\b' || ACaractere == 0x1B || (ACaractere >= 33 && ACaractere <= 40)) {
    if (FListeSuggestions->Visible()) MettreAJourSuggestions();
  } else {
    MettreAJourSuggestions();
  }
  if (FColorationActive) {
    // Stopping and setting the timer again restarts the delay: characters at 0, 100 and 150 ms
    // give a single colouring at about 350 ms.
    KillTimer(IdTimerColoration);
    SetTimer(IdTimerColoration, DelaiColoration);
  }
}

void TQLHTMLMemoDebug::Minuterie(uint32_t AId) {
  if (AId != IdTimerColoration) {
    TImplemente<TCustomMemo, IHTMLMemoDebug>::Minuterie(AId);
    return;
  }
  // A window timer repeats until it is stopped; this one must fire once per pause.
  KillTimer(IdTimerColoration);
  ColorerLigneCourante();
}

void TQLHTMLMemoDebug::DoExit() {
  TImplemente<TCustomMemo, IHTMLMemoDebug>::DoExit();
  // Without the focus the editor no longer receives the keys that drive the list.
  MasquerSuggestions();
}

// ---- The source window

bool TQLHTMLMemoDebug::AfficherSource(const String& AText, TRect& ARect, const TApplyProc& AApply) {
  // The window has no owner, so both ways out must free it; the memo belongs to it and goes with
  // it. Edited text leaves through AApply, not through the result, which only tells whether the
  // window ended with mrOk.
  TShowSourceForm* forme = Nouveau<TShowSourceForm>(nullptr);
  bool ok = false;
  try {
    forme->SetKeyPreview(true);
    auto* memo = Nouveau<TQLHTMLMemoDebug>(forme);
    memo->SetParent(forme);
    memo->SetAlign(alClient);
    memo->SetMaxLength(std::numeric_limits<int32_t>::max());
    memo->SetCaption(AText);
    forme->SetMemo(memo);
    forme->SetApply(AApply);
    // ARect goes both ways: an empty one (0 by 0) asks for the remembered place, and on return it
    // holds the final bounds, read before the window is freed.
    if (ARect.Width() != 0 || ARect.Height() != 0) {
      forme->SetBounds(ARect.Left, ARect.Top, ARect.Width(), ARect.Height());
      // Where it was last, not where a new window opens.
      forme->SetPositionEcran({ARect.Left, ARect.Top});
    } else {
      AppliquerRectMemorise(forme);
    }
    ok = forme->ShowModal() == mrOk;
    ARect = forme->BoundsRect();
  } catch (...) {
    forme->Free();
    throw;
  }
  forme->Free();
  return ok;
}

// ---------------------------------------------------------------------------
// TShowSourceForm

TShowSourceForm::TShowSourceForm(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetResizeable(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  SetClientWidth(608);
  SetClientHeight(402);
  FBtnApply = Nouveau<TButton>(this);
  FBtnApply->SetParent(this);
  FBtnApply->SetAlign(alBottom);
  FBtnApply->SetHeight(22);
  FBtnApply->SetCaption(u"Apply");
  // Hands over the text as it stands at the click and does not close the window, so it can be used
  // several times.
  FBtnApply->OnClick = [this](TObjet*) {
    if (FApply && FMemo) FApply(FMemo->Caption());
  };
  FBtnVersChaineSource = Nouveau<TButton>(this);
  FBtnVersChaineSource->SetParent(this);
  FBtnVersChaineSource->SetAlign(alBottom);
  FBtnVersChaineSource->SetHeight(22);
  // Above "Apply": docked after it.
  FBtnVersChaineSource->SetTop(0);
  FBtnVersChaineSource->SetCaption(u"Vers chaîne source");
  FBtnVersChaineSource->OnClick = [this](TObjet*) {
    if (FMemo) FMemo->VersChaineSource();
  };
}

void TShowSourceForm::DoShow() {
  // Done before the base class shows the window, so the text appears already indented and
  // coloured. It also turns on the colouring while typing.
  if (FMemo) FMemo->FormaterEtColorer(true);
  TQLSkinForm::DoShow();
}

// With key preview the form sees keys before the memo. Returning with AKey unchanged lets Escape
// go on to the memo, whose KeyDown closes the list.
void TShowSourceForm::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // Escape first closes the editor's suggestions, then the window.
  if (AKey == VK_ESCAPE && FMemo && FMemo->ListeSuggestions()->Visible()) return;
  // The skinned form closes on Escape: a modal one ends with mrCancel.
  TQLSkinForm::KeyDown(AKey, AShift);
}

// ---------------------------------------------------------------------------

TRef<IHTMLMemoDebug> TInstanciateurQLHTMLMemoDebug::Creer(TComponent* AOwner) {
  return Nouveau<TQLHTMLMemoDebug>(AOwner);
}

} // namespace Quorlin
