#include "ui/controls/QLCheckBoxGroupBox.h"

#include <algorithm>

namespace Quorlin {

TQLCustomCheckBoxGroupBox::TQLCustomCheckBoxGroupBox(TComponent* AOwner) : TQLCustomGroupBox(AOwner) {
  TControl::SetCaption(u"");
  FCheckBox = Nouveau<TQLCheckBox>(this);
  FCheckBox->SetParent(this);
  FCheckBox->SetCaption(Name());
  FCheckBox->SetBounds(0, 0, FCheckBox->Width(), FCheckBox->Height());
}

TQLCustomCheckBoxGroupBox::~TQLCustomCheckBoxGroupBox() = default;

const String& TQLCustomCheckBoxGroupBox::Caption() const { return FCheckBox->Caption(); }

void TQLCustomCheckBoxGroupBox::SetCaption(const String& AText) {
  FCheckBox->SetCaption(AText);
  Canvas()->SetFont(*Font());
  const int32_t blanc = std::max(1, Canvas()->TextWidth(u" "));
  TControl::SetCaption(String(size_t(FCheckBox->Width() / blanc), u' '));
}

void TQLCustomCheckBoxGroupBox::SetTag(int32_t A) {
  TQLCustomGroupBox::SetTag(A);
  FCheckBox->SetTag(A);
}

void TQLCustomCheckBoxGroupBox::SetCBCheckedSansOnClick(bool AValue) {
  SetCheckedSansOnClick(FCheckBox, AValue);
  Invalidate();
}

} // namespace Quorlin
