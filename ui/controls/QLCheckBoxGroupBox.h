// A group box whose title is a check box: the frame line leaves a gap of
// blanks under it.
#pragma once

#include "ui/base/QLGroupBox.h"
#include "ui/controls/QLRadioCheck.h"

namespace Quorlin {

class TQLCustomCheckBoxGroupBox : public TQLCustomGroupBox {
  QL_CLASSE(TQLCustomCheckBoxGroupBox, TQLCustomGroupBox)
public:
  explicit TQLCustomCheckBoxGroupBox(TComponent* AOwner);
  ~TQLCustomCheckBoxGroupBox() override;

  // The title check box's caption; the box's own caption is blanks as wide
  // as the check box.
  const String& Caption() const;
  void SetCaption(const String& AText);
  bool CBChecked() const { return FCheckBox->Checked(); }
  void SetCBChecked(bool A) { FCheckBox->SetChecked(A); }
  TCheckBoxState CBState() const { return FCheckBox->State(); }
  void SetCBState(TCheckBoxState A) { FCheckBox->SetState(A); }
  bool CBAllowGrayed() const { return FCheckBox->AllowGrayed(); }
  void SetCBAllowGrayed(bool A) { FCheckBox->SetAllowGrayed(A); }
  TNotifyEvent& OnCBClick() { return FCheckBox->OnClick; }
  void SetTag(int32_t A);
  void SetCBCheckedSansOnClick(bool AValue);
  TQLCheckBox* CheckBox() const { return FCheckBox; }

private:
  TQLCheckBox* FCheckBox = nullptr;
};

class TQLCheckBoxGroupBox : public TQLCustomCheckBoxGroupBox {
  QL_CLASSE(TQLCheckBoxGroupBox, TQLCustomCheckBoxGroupBox)
public:
  using TQLCustomCheckBoxGroupBox::TQLCustomCheckBoxGroupBox;
};

} // namespace Quorlin
