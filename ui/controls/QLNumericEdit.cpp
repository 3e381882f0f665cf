/*
 * Passes the keys, wheel turns, text changes and focus loss of a line edit to its number handling,
 * and sizes the field from a sample of a wide value. TQLSpinEdit sets such a field beside two
 * arrow buttons and keeps no value of its own: value, limits and read-only state live in the inner
 * field. Events of that field are relayed outwards, while the arrows step the value through
 * ClicBouton. The layout is worked out again whenever the bounds, the scale or the window change.
 */
#include "ui/controls/QLNumericEdit.h"

#include "platform/ihm/Canvas.h"
#include "ui/base/QLDessinTexte.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLPNGImage.h"
#include "ui/base/QLQuorFontCodes.h"
#include "ui/controls/QLFlatBoutonImage.h"

#include <algorithm>

namespace Quorlin {

TQLNumericEdit::TQLNumericEdit(TComponent* AOwner) : TQLCustomEdit(AOwner) {
  TControlStyle style = ControlStyle();
  // Without csSetCaption the component's name is not copied into the text, where it would not be a
  // number.
  style = style - TControlStyle{csSetCaption};
  SetControlStyle(style);
  // The outer event is tested when an error occurs, so it can be assigned at any time after
  // construction.
  OnInputErrorsMoteur = [this](TypeInputErrors AErreurs, String& ATexte) {
    if (OnInputErrors) OnInputErrors(this, AErreurs, ATexte);
  };
  CompterChiffresEntiers();
}

TQLNumericEdit::~TQLNumericEdit() = default;

void TQLNumericEdit::SetValueSansOnChange(double AValeur) {
  // The handler is set aside while the value is written. OnChange is then cleared explicitly,
  // since a moved-from event has no guaranteed content.
  TNotifyEvent garde = std::move(OnChange);
  OnChange = nullptr;
  // Puts the handler back on leaving the method, even if SetValue throws.
  struct TRetour {
    TNotifyEvent& F;
    TNotifyEvent& Garde;
    ~TRetour() { F = std::move(Garde); }
  } retour{OnChange, garde};
  SetValue(AValeur);
}

void TQLNumericEdit::Change() {
  // Changement can write the text itself, which leads back here; the test stops that recursion.
  // The base class comes last, so the change is announced on the normalised text.
  if (EnChangement()) return;
  Changement();
  TQLCustomEdit::Change();
}

void TQLNumericEdit::TextChanged() {
  TQLCustomEdit::TextChanged();
  // Without its window the line edit says nothing: the field still
  // normalises what the program writes.
  if (!HandleAllocated()) Change();
}

void TQLNumericEdit::FontChanged() {
  TQLCustomEdit::FontChanged();
  // Counted before resizing, because AjusterTaille builds its sample from this number of digits.
  CompterChiffresEntiers();
  AjusterTaille();
}

void TQLNumericEdit::FixerSelection(int32_t ADebut, int32_t ALongueur) {
  // The start goes first: setting it collapses the selection, which would undo a length set
  // before.
  SetSelStart(ADebut);
  SetSelLength(ALongueur);
}

void TQLNumericEdit::ValeurMontee() {
  if (OnValueUp) OnValueUp(this);
}

void TQLNumericEdit::ValeurDescendue() {
  if (OnValueDown) OnValueDown(this);
}

void TQLNumericEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // The base class goes first, so a key it has set to 0 counts as consumed. ReadOnly is passed on
  // rather than tested, which leaves the choice per key to TraiterTouche.
  TQLCustomEdit::KeyDown(AKey, AShift);
  if (AKey == 0) return;
  TraiterTouche(AKey, AShift.Contient(ssShift), AShift.Contient(ssCtrl), AShift.Contient(ssAlt), ReadOnly());
}

void TQLNumericEdit::KeyPress(char16_t& AKey) {
  TQLCustomEdit::KeyPress(AKey);
  // A read-only field keeps its text: the sign and the erasing rules
  // write it themselves.
  if (AKey == 0 || ReadOnly()) return;
  TraiterCaractere(AKey);
}

void TQLNumericEdit::DoExit() {
  // The entry is completed before the base class announces the exit, so a handler reads the final
  // value.
  Sortie();
  TQLCustomEdit::DoExit();
}

bool TQLNumericEdit::DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) {
  // Returning true marks the wheel turn as used; a disabled field, or a turn not taken, leaves it
  // to the base class.
  if (Enabled() && TraiterMolette(AWheelDelta)) return true;
  return TQLCustomEdit::DoMouseWheel(AShift, AWheelDelta, AMousePos);
}

void TQLNumericEdit::SetUnitText(const String& ATexte) {
  FUnitText = ATexte;
  if (ATexte.empty()) {
    SupprimerBouton();
  } else {
    auto image = std::make_unique<TBitmap>();
    TCanvas* canvas = image->Canvas();
    InitialiserPolice(canvas->Font(), TFontStyles{fsBold, fsItalic}, Font()->Size(), GetCouleurTexte(false));
    // The text is measured on a bitmap that has no size yet, since its size depends on the result.
    // After SetSize the canvas is fetched and its font set again, so the drawing does not rely on
    // the state used for measuring.
    const TSize taille = canvas->TextExtent(ATexte);
    image->SetSize(taille.cx, taille.cy);
    canvas = image->Canvas();
    InitialiserPolice(canvas->Font(), TFontStyles{fsBold, fsItalic}, Font()->Size(), GetCouleurTexte(false));
    // The picture gets the background of the input field in its current state, so that the unit
    // looks like part of it.
    canvas->Brush()->SetColor(GetCouleurFondSaisie(!Enabled() || ReadOnly()));
    canvas->FillRect(Rect(0, 0, taille.cx, taille.cy));
    canvas->Brush()->SetStyle(bsClear);
    canvas->TextOut(0, 0, ATexte);
    // The bitmap leaves the unique_ptr here; up to this point an exception would have freed it.
    SetBoutonImage(image.release());
  }
  SetAlignment(taRightJustify);
  AjusterTaille();
}

void TQLNumericEdit::SetAutoSize(bool A) {
  TQLCustomEdit::SetAutoSize(A);
  AjusterTaille();
}

// Width is that of a sample text plus both borders. With 3 whole digits, 2 decimals, a comma and
// the unit "km", the sample is " 999,99  km ". Nothing happens unless AutoSize is on.
void TQLNumericEdit::AjusterTaille() {
  if (!AutoSize()) return;
  const int32_t n = ChiffresEntiers();
  const String separateur(1, GetSeparateur());
  String exemple;
  switch (ValueType()) {
    case TypeValueType::vtInteger: exemple = StringOfChar(u'9', n); break;
    case TypeValueType::vtFloat: exemple = StringOfChar(u'9', n) + separateur + StringOfChar(u'9', Decimal()); break;
    case TypeValueType::vtHours: exemple = StringOfChar(u'9', n) + separateur + u"59"; break;
    // A time has a fixed form, so the digit count plays no part.
    case TypeValueType::vtTime: exemple = u"23" + separateur + u"59"; break;
  }
  // An integer field with a count of 0 gives an empty sample; three digits then set the width.
  if (exemple.empty()) exemple = u"999";
  exemple = FUnitText.empty() ? u" " + exemple + u" " : u" " + exemple + u"  " + FUnitText + u" ";
  const int32_t dpi = CurrentPPI();
  const int32_t largeur = 2 * EpaisseurBord() + GetTailleTexteAuDPI(Font(), exemple, dpi).cx;
  SetBounds(Left(), Top(), largeur, ValeurPourDPI(20, dpi));
}

void TQLSpinNumericEdit::KeyDown(uint16_t& AKey, TShiftState AShift) {
  // The spin edit sees these three keys before the field does. The cast leaves them alone when the
  // parent is something else.
  if (AKey == VK_ESCAPE || AKey == VK_RETURN || AKey == VK_TAB)
    if (auto* spin = dynamic_cast<TQLSpinEdit*>(Parent())) spin->TraiterToucheNavigation(AKey);
  TQLNumericEdit::KeyDown(AKey, AShift);
}

// ---------------------------------------------------------------------------

TQLSpinEdit::TQLSpinEdit(TComponent* AOwner) : TCustomControl(AOwner) {
  SetAutoSize(false);
  SetStyleElements(TStyleElements{seClient, seBorder});
  SetBounds(Left(), Top(), 60, 20);
  TControlStyle style = ControlStyle();
  style = style - TControlStyle{csAcceptsControls};
  // Goes with DoSetBounds, which replaces any height asked for by the standard one.
  style.Inclure(csFixedHeight);
  SetControlStyle(style);

  FEdit = Nouveau<TQLSpinNumericEdit>(this);
  FEdit->SetParent(this);
  FEdit->SetTabStop(true);
  FEdit->SetTabOrder(0);
  // These relays test the outer event at the time of the call, so it can be set later. They pass
  // on the sender they received, not the spin edit.
  FEdit->OnChange = [this](TObjet* ASender) {
    if (OnChange) OnChange(ASender);
  };
  FEdit->OnEnter = [this](TObjet* ASender) {
    if (OnEditEnter) OnEditEnter(ASender);
  };
  FEdit->OnExit = [this](TObjet* ASender) {
    if (OnEditExit) OnEditExit(ASender);
  };
  FEdit->OnKeyDown = [this](TObjet* ASender, uint16_t& AKey, TShiftState AShift) {
    if (OnEditKeyDown) OnEditKeyDown(ASender, AKey, AShift);
  };
  FEdit->OnKeyPress = [this](TObjet* ASender, char16_t& AKey) {
    if (OnEditKeyPress) OnEditKeyPress(ASender, AKey);
  };
  FEdit->OnKeyUp = [this](TObjet* ASender, uint16_t& AKey, TShiftState AShift) {
    if (OnEditKeyUp) OnEditKeyUp(ASender, AKey, AShift);
  };
  // Here the sender is the spin edit itself, whereas a click on an arrow gives the button as
  // sender.
  FEdit->OnValueUp = [this](TObjet*) {
    if (OnUpButtonClick) OnUpButtonClick(this);
  };
  FEdit->OnValueDown = [this](TObjet*) {
    if (OnDownButtonClick) OnDownButtonClick(this);
  };

  auto creerBouton = [this](TypeCodeChar AGlyphe) {
    auto* bouton = Nouveau<TQLFlatBoutonImage>(this);
    bouton->SetParent(this);
    bouton->SetAutosize(false);
    bouton->SetImageQuorFont(AGlyphe, clNone);
    bouton->SetTabStop(false);
    bouton->SetQuorFontRatio(TypeQuorFontRatio::rGrand);
    bouton->SetAutoRepeat(true);
    bouton->SetDrawButtonFace(false);
    bouton->OnClick = [this, bouton](TObjet*) { ClicBouton(bouton); };
    // The second press of a quick pair arrives as a double click, so it has to step the value as
    // well.
    bouton->OnDblClick = [this, bouton](TObjet*) { ClicBouton(bouton); };
    return bouton;
  };
  FBoutonHaut = creerBouton(C_icon_chevron_up);
  FBoutonBas = creerBouton(C_icon_chevron_down);
  DisposerControles();
}

TQLSpinEdit::~TQLSpinEdit() = default;

void TQLSpinEdit::ClicBouton(TQLFlatBoutonImage* ABouton) {
  const bool haut = ABouton == FBoutonHaut;
  // With Value and the maximum both at 10 and an increment of 1, v is 11 and the field stays at
  // 10: the comparison below then ends the method without an event.
  const double v = FEdit->Value() + (haut ? FEdit->Increment : -FEdit->Increment);
  // Writing the value replaces the text, so the caret position is saved and put back.
  const int32_t curseur = FEdit->SelStart();
  FEdit->SetValue(v);
  FEdit->SetSelStart(curseur);
  // A click the limits held back moved nothing: no event.
  if (FEdit->Value() != v) return;
  if (haut) {
    if (OnUpButtonClick) OnUpButtonClick(ABouton);
  } else if (OnDownButtonClick) {
    OnDownButtonClick(ABouton);
  }
}

void TQLSpinEdit::DisposerControles() {
  // The constructor sets bounds before the children exist, hence the null tests. FDisposition
  // stops a nested call while the children are being placed.
  if (!FEdit || !FBoutonHaut || !FBoutonBas || FDisposition) return;
  FDisposition = true;
  // For 60 by 20, b is 15: the upper button gets 45, 1, 14, 9, the lower one 45, 10, 14, 9, and
  // the field a width of 45. One pixel stays free at the top, bottom and right.
  const int32_t h = Height(), w = Width(), b = h * 3 / 4;
  FBoutonHaut->SetBounds(w - b, 1, b - 1, h / 2 - 1);
  FBoutonBas->SetBounds(w - b, h - h / 2, b - 1, h / 2 - 1);
  FEdit->SetBounds(0, 0, w - b, FEdit->Height());
  FDisposition = false;
}

void TQLSpinEdit::DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) {
  // The height asked for is ignored: it depends on the DPI alone.
  TCustomControl::DoSetBounds(ALeft, ATop, AWidth, GetHauteurStandard(CurrentPPI()));
  (void)AHeight;
  DisposerControles();
}

void TQLSpinEdit::Resize() {
  TCustomControl::Resize();
  DisposerControles();
}

void TQLSpinEdit::ChangeScale(int32_t M, int32_t D) {
  TCustomControl::ChangeScale(M, D);
  // The height is taken afresh from the DPI, not from the M to D ratio.
  SetBounds(Left(), Top(), Width(), GetHauteurStandard(CurrentPPI()));
  DisposerControles();
}

void TQLSpinEdit::CreateWnd() {
  TCustomControl::CreateWnd();
  InitialiserPoliceGras(Font(), clWindowText);
  SetBounds(Left(), Top(), Width(), GetHauteurStandard(CurrentPPI()));
  DisposerControles();
}

void TQLSpinEdit::Paint() {
  // The one-pixel gaps around the buttons show this.
  Canvas()->Brush()->SetColor(EchelleGris[8]);
  Canvas()->FillRect(ClientRect());
}

void TQLSpinEdit::SetEnabled(bool A) {
  TCustomControl::SetEnabled(A);
  // The field and the buttons each hold their own enabled state, so it is handed down to them.
  FBoutonHaut->SetEnabled(A);
  FBoutonBas->SetEnabled(A);
  FEdit->SetEnabled(A);
}

// Typing happens in the inner field, so the focus goes there.
void TQLSpinEdit::SetFocus() { FEdit->SetFocus(); }

bool TQLSpinEdit::FocaliserSaisieSiPossible() { return FEdit->FocaliserSaisieSiPossible(); }
void TQLSpinEdit::SetValueSansOnChange(double AValeur) { FEdit->SetValueSansOnChange(AValeur); }

// The accessors from here on read and write the inner field directly. It is created in the
// constructor, so they need no null test.
double TQLSpinEdit::MinValue() const { return FEdit->MinValue(); }
void TQLSpinEdit::SetMinValue(double A) { FEdit->SetMinValue(A); }
double TQLSpinEdit::MaxValue() const { return FEdit->MaxValue(); }
void TQLSpinEdit::SetMaxValue(double A) { FEdit->SetMaxValue(A); }
double TQLSpinEdit::Value() const { return FEdit->Value(); }
void TQLSpinEdit::SetValue(double A) { FEdit->SetValue(A); }
TypeValueType TQLSpinEdit::ValueType() const { return FEdit->ValueType(); }
void TQLSpinEdit::SetValueType(TypeValueType A) { FEdit->SetValueType(A); }
TypePrecision TQLSpinEdit::Decimal() const { return FEdit->Decimal(); }
void TQLSpinEdit::SetDecimal(TypePrecision A) { FEdit->SetDecimal(A); }
int32_t TQLSpinEdit::MaxLength() const { return FEdit->MaxLength(); }
void TQLSpinEdit::SetMaxLength(int32_t A) { FEdit->SetMaxLength(A); }
bool TQLSpinEdit::ReadOnly() const { return FEdit->ReadOnly(); }
void TQLSpinEdit::SetReadOnly(bool A) { FEdit->SetReadOnly(A); }
double TQLSpinEdit::Increment() const { return FEdit->Increment; }
// Increment is a plain field: the new step applies from the next click and leaves the current
// value alone.
void TQLSpinEdit::SetIncrement(double A) { FEdit->Increment = A; }

} // namespace Quorlin
