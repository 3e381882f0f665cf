// The console's number fields: the numeric edit (integers, decimals,
// durations in hours and minutes, times of day), which normalises its text
// as it is typed, keeps its value within its limits, steps it with the
// arrows, the page keys and the wheel, and shows its input errors in the
// tip; and the spin edit, a numeric edit with an up and a down button.
// A duration or a time is one number, the hours before the point and the
// minutes as two decimals: 8 h 30 is 8.30.
#pragma once

#include "ui/controls/MoteurSaisieNumerique.h"
#include "ui/controls/QLComCtrls.h"

namespace Quorlin {

class TQLFlatBoutonImage;
class TQLNumericEdit;

class TQLNumericEdit : public TQLCustomEdit, public TMoteurSaisieNumerique {
  QL_CLASSE(TQLNumericEdit, TQLCustomEdit)
public:
  using TInputError = TypeInputError;
  using TInputErrors = TypeInputErrors;
  using TInputErrorsProc = std::function<void(TQLNumericEdit* Sender, TInputErrors AErrors, String& AErrorsText)>;
  using TMinute = int32_t;  // 0..59

  explicit TQLNumericEdit(TComponent* AOwner);
  ~TQLNumericEdit() override;

  // The value set without OnChange firing.
  void SetValueSansOnChange(double AValeur);

  const String& UnitText() const { return FUnitText; }
  // Shown at the right end, as the field's button; the text goes right.
  void SetUnitText(const String& ATexte);
  void SetAutoSize(bool A) override;
  // The width that holds the widest value and the unit, at the standard
  // height (only with AutoSize).
  void AjusterTaille();

  TInputErrorsProc OnInputErrors;
  TNotifyEvent OnValueUp;
  TNotifyEvent OnValueDown;

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void DoExit() override;
  bool DoMouseWheel(TShiftState AShift, int32_t AWheelDelta, TPoint AMousePos) override;

protected:
  void Change() override;
  void TextChanged() override;
  void FontChanged() override;

  String TexteSaisie() const override { return Text(); }
  void FixerTexteSaisie(const String& ATexte) override { SetText(ATexte); }
  bool FenetreSaisie() const override { return HandleAllocated(); }
  int32_t DebutSelection() const override { return SelStart(); }
  int32_t LongueurSelection() const override { return SelLength(); }
  void FixerSelection(int32_t ADebut, int32_t ALongueur) override;
  void MontrerMessageSaisie(const String& ATexte) override { AfficherInfoSaisie(ATexte); }
  void ValeurMontee() override;
  void ValeurDescendue() override;
  void ReglesChangees() override { AjusterTaille(); }

private:
  String FUnitText;
};

// The numeric edit inside a spin edit: Escape, Enter and Tab go to the spin
// edit first.
class TQLSpinNumericEdit : public TQLNumericEdit {
  QL_CLASSE(TQLSpinNumericEdit, TQLNumericEdit)
public:
  explicit TQLSpinNumericEdit(TComponent* AOwner) : TQLNumericEdit(AOwner) {}
  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
};

class TQLSpinEdit : public TCustomControl {
  QL_CLASSE(TQLSpinEdit, TCustomControl)
public:
  explicit TQLSpinEdit(TComponent* AOwner);
  ~TQLSpinEdit() override;

  TQLSpinNumericEdit* Edit() const { return FEdit; }
  TQLFlatBoutonImage* BoutonHaut() const { return FBoutonHaut; }
  TQLFlatBoutonImage* BoutonBas() const { return FBoutonBas; }

  double MinValue() const;
  void SetMinValue(double A);
  double MaxValue() const;
  void SetMaxValue(double A);
  double Value() const;
  void SetValue(double A);
  TypeValueType ValueType() const;
  void SetValueType(TypeValueType A);
  TypePrecision Decimal() const;
  void SetDecimal(TypePrecision A);
  int32_t MaxLength() const;
  void SetMaxLength(int32_t A);
  bool ReadOnly() const;
  void SetReadOnly(bool A);
  double Increment() const;
  void SetIncrement(double A);

  bool FocaliserSaisieSiPossible();
  void SetValueSansOnChange(double AValeur);

  // Each receives the edit as Sender.
  TNotifyEvent OnChange;
  TNotifyEvent OnEditEnter;
  TNotifyEvent OnEditExit;
  TKeyEvent OnEditKeyDown;
  TKeyPressEvent OnEditKeyPress;
  TKeyEvent OnEditKeyUp;
  // A click that moved the value, and a step by the keys or the wheel;
  // the spin edit as Sender.
  TNotifyEvent OnUpButtonClick;
  TNotifyEvent OnDownButtonClick;

  // Escape, Enter or Tab typed in the edit, before the edit handles it.
  virtual void TraiterToucheNavigation(uint16_t AKey) { (void)AKey; }

  void SetEnabled(bool A) override;
  void SetFocus() override;
  void ChangeScale(int32_t M, int32_t D) override;
  // The buttons and the edit placed in the control.
  void DisposerControles();

protected:
  void CreateWnd() override;
  void Resize() override;
  void Paint() override;
  void DoSetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;

private:
  void ClicBouton(TQLFlatBoutonImage* ABouton);
  TQLFlatBoutonImage* FBoutonHaut = nullptr;
  TQLFlatBoutonImage* FBoutonBas = nullptr;
  TQLSpinNumericEdit* FEdit = nullptr;
  bool FDisposition = false;
};

} // namespace Quorlin
