/*
 * Carries out what the check-box questions share: texts, added controls and checked states are
 * read and written on the frame, and the box is resized when a change can alter its layout.
 * TQLCustomNCheckBox does the work for the three box classes, whose constructors hand it a new
 * frame. Controls are found again by name, while inputs inside the shown HTML are found by their
 * id. The button set of the information box is completed only in Initialiser, after construction.
 */
#include "ui/controls/QLMessagesNCheckBox.h"

#include "ui/controls/QLRadioCheck.h"
#include "ui/html/QLDrawHTML.h"
#include "ui/html/QLHTMLViewer.h"

namespace Quorlin {

// ---------------------------------------------------------------------------
// TQLCustomNCheckBox

TQLCustomNCheckBox::TQLCustomNCheckBox(TQLCustomBoiteDeDialogue* AParent, TFrameNCheckBox* AFrame)
    : FParent(AParent), FFrameNCheck(AFrame) {}

TQLHTMLViewer* TQLCustomNCheckBox::GetHtmlViewer() const { return FFrameNCheck->HTMLViewer(); }

// Sizes the box once, and a second time only if the first pass changed the viewer's width. From
// 300 to 420, say, the texts are laid out again at 420 and the box is sized again; still at 300,
// one pass is enough.
void TQLCustomNCheckBox::Ajuster() {
  if (!FParent) return;
  const int32_t largeur = FFrameNCheck->HTMLViewer()->Width();
  FParent->AjusterTaille(true);
  // The texts were laid out at the width the content had before the box
  // took its own (its minimum, its caption's): laid out again at the width
  // they end up with, the box then takes the height they need there.
  if (FFrameNCheck->HTMLViewer()->Width() == largeur) return;
  FFrameNCheck->MettreAJour();
  FParent->AjusterTaille(true);
}

void TQLCustomNCheckBox::SetTexte(int32_t AGenre, const String& AValue) {
  // The frame takes the text first, because Ajuster measures what the frame then holds.
  FFrameNCheck->SetTexte(AGenre, AValue);
  Ajuster();
}

void TQLCustomNCheckBox::SetDisplayHTML(bool AValue) {
  FFrameNCheck->SetDisplayHTML(AValue);
  Ajuster();
}

bool TQLCustomNCheckBox::GetCheckBoxBasChecked() const { return FFrameNCheck->CheckBoxBas()->Checked(); }
void TQLCustomNCheckBox::SetCheckBoxBasChecked(bool AValue) { FFrameNCheck->CheckBoxBas()->SetChecked(AValue); }
bool TQLCustomNCheckBox::GetCheckBoxBasEnabled() const { return FFrameNCheck->CheckBoxBas()->Enabled(); }
void TQLCustomNCheckBox::SetCheckBoxBasEnabled(bool AValue) { FFrameNCheck->CheckBoxBas()->SetEnabled(AValue); }

namespace {

// The check box or radio button of that name; nil for a choice button or
// a name never added.
TButtonControl* Case(const TFrameNCheckBox* AFrame, const String& ANom) {
  TControl* c = AFrame->ControleParNom(ANom);
  // The casts keep the checked state and the click event to real check boxes and radio buttons: a
  // choice button is also found by name, but is turned away here.
  if (dynamic_cast<TQLCheckBox*>(c) || dynamic_cast<TQLRadioButton*>(c)) return static_cast<TButtonControl*>(c);
  return nullptr;
}

} // namespace

bool TQLCustomNCheckBox::GetCheckBoxChecked(const String& ANom) const {
  TButtonControl* c = Case(FFrameNCheck, ANom);
  return c && c->Checked();
}

void TQLCustomNCheckBox::SetCheckBoxChecked(const String& ANom, bool AValue) {
  if (TButtonControl* c = Case(FFrameNCheck, ANom)) c->SetChecked(AValue);
}

bool TQLCustomNCheckBox::GetCheckBoxEnabled(const String& ANom) const {
  // Looked up without Case, so a choice button can be read and, below, enabled or disabled by its
  // name too.
  TControl* c = FFrameNCheck->ControleParNom(ANom);
  return c && c->Enabled();
}

void TQLCustomNCheckBox::SetCheckBoxEnabled(const String& ANom, bool AValue) {
  if (TControl* c = FFrameNCheck->ControleParNom(ANom)) c->SetEnabled(AValue);
}

TNotifyEvent TQLCustomNCheckBox::GetCheckBoxOnClick(const String& ANom) const {
  TButtonControl* c = Case(FFrameNCheck, ANom);
  // An empty event is returned for an unknown name, so the caller must test it before calling it.
  return c ? c->OnClick : TNotifyEvent();
}

void TQLCustomNCheckBox::SetCheckBoxOnClick(const String& ANom, const TNotifyEvent& AValue) {
  if (TButtonControl* c = Case(FFrameNCheck, ANom)) c->OnClick = AValue;
}

void TQLCustomNCheckBox::AjouterUneCheckBox(const String& ATexte, int32_t ANiveau, const String& ANom,
                                            int32_t APosition, bool AChecked, const TNotifyEvent& AOnClick) {
  auto* c = Nouveau<TQLCheckBox>(FFrameNCheck);
  // The frame expects the position before the level, the reverse of this method's own parameters.
  // Both are int32_t, so a swap would compile unnoticed.
  FFrameNCheck->AjouterControle(c, ANom, APosition, ANiveau, ATexte, AChecked, AOnClick);
  Ajuster();
}

void TQLCustomNCheckBox::AjouterUnRadioButton(const String& ATexte, int32_t ANiveau, const String& ANom,
                                              int32_t APosition, bool AChecked, const TNotifyEvent& AOnClick) {
  auto* c = Nouveau<TQLRadioButton>(FFrameNCheck);
  FFrameNCheck->AjouterControle(c, ANom, APosition, ANiveau, ATexte, AChecked, AOnClick);
  Ajuster();
}

void TQLCustomNCheckBox::AjouterUnBouton(const String& ATitre, const String& ANom, int32_t APosition,
                                         const TNotifyEvent& AOnClick) {
  auto* c = Nouveau<TButtonChoix>(FFrameNCheck);
  // A choice button has neither level nor checked state: 0 and false fill those places.
  FFrameNCheck->AjouterControle(c, ANom, APosition, 0, ATitre, false, AOnClick);
  Ajuster();
}

bool TQLCustomNCheckBox::GetHtmlNodeChecked(const String& AId) const {
  THtmlDocument* document = FFrameNCheck->HTMLViewer()->Document();
  if (!document) return false;
  TListeNoeudsHtml& noeuds = document->FlatChildNodes();
  for (int32_t i = 0; i < noeuds.Count(); ++i) {
    THtmlContent* n = noeuds.Items(i);
    // An id that matches is not enough. If a text element with the id "x" comes before a check box
    // with the same id, the search passes over the first and answers with the state of the second.
    if (!n || !n->IsInLine() || n->FId != AId) continue;
    THtmlInLine* input = n->AsInLine();
    if (input->FInLineType != TypeHtmlInLine::hiInput) continue;
    const TypeInputAttribute genre = input->FInputAttribute;
    // Other kinds of input do not end the search either; the loop goes on to the next node.
    if (genre == TypeInputAttribute::iaCheckbox || genre == TypeInputAttribute::iaRadio ||
        genre == TypeInputAttribute::iaToggleSwitch)
      return input->FChecked;
  }
  return false;
}

// ---------------------------------------------------------------------------
// The boxes

TQLSkinBoiteDeDialogueNCheckBox::TQLSkinBoiteDeDialogueNCheckBox(TComponent* AOwner, TQLBDBoutons ABoutons,
                                                                 const String& ACaption)
    : TBoiteNCheckBox(Nouveau<TFrameNCheckBox>(nullptr), AOwner, ABoutons, ACaption) {}

void TQLSkinBoiteDeDialogueNCheckBox::AfterConstruction() {
  // Initialiser is called from here and not from the constructor, where a virtual call would stop
  // at this class's own empty version and miss a derived one, such as that of TBoiteAvecDelai.
  TBoiteNCheckBox::AfterConstruction();
  Initialiser();
}

// The frame is made without an owner because the box is not built yet; the TBoiteNCheckBox
// constructor inserts it into the box afterwards.
TQLConfirmationNCheckBox::TQLConfirmationNCheckBox(TComponent* AOwner, TQLBDBoutons ABoutons)
    : TBoiteNCheckBox(Nouveau<TFrameNCheckBox>(nullptr), AOwner, ABoutons) {}

// The buttons asked for are not passed to the base class but kept for Initialiser.
TQLInformationNCheckBox::TQLInformationNCheckBox(TComponent* AOwner, TQLBDBoutons ABoutons)
    : TBoiteNCheckBox(Nouveau<TFrameNCheckBox>(nullptr), AOwner), FBoutonsDemandes(ABoutons) {}

void TQLInformationNCheckBox::Initialiser() {
  TBoiteNCheckBox::Initialiser();
  // Works on a copy, so FBoutonsDemandes keeps the set as it was asked for. An empty set gives a
  // box with QLBFermer alone; a set that already has it is unchanged.
  TQLBDBoutons boutons = FBoutonsDemandes;
  boutons.Inclure(QLBFermer);
  SetBoutons(boutons);
}

} // namespace Quorlin
