#include "ui/controls/QLCheckBoxGroupBox.h"

#include <algorithm>

namespace Quorlin {

namespace {
// Where a group box's caption starts on its frame line.
constexpr int32_t KRetraitTitre = 8;
} // namespace

TQLCustomCheckBoxGroupBox::TQLCustomCheckBoxGroupBox(TComponent* AOwner) : TQLCustomGroupBox(AOwner) {
  TControl::SetCaption(u"");
  FCheckBox = Nouveau<TQLCheckBox>(this);
  FCheckBox->SetParent(this);
  FCheckBox->SetCaption(Name());
  // In the frame line's gap, where a group's caption starts (at 0 it sat
  // on the frame's left edge), its caption's line on the group's top edge
  // as a group's caption is: the room above it is off the group.
  const int32_t dpi = CurrentPPI();
  FCheckBox->SetBounds(KRetraitTitre, ValeurPourDPI(1, dpi) - HautLegende(dpi), FCheckBox->Width(),
                       FCheckBox->Height());
}

TQLCustomCheckBoxGroupBox::~TQLCustomCheckBoxGroupBox() = default;

const String& TQLCustomCheckBoxGroupBox::Caption() const { return FCheckBox->Caption(); }

void TQLCustomCheckBoxGroupBox::SetCaption(const String& AText) {
  FCheckBox->SetCaption(AText);
  Canvas()->SetFont(*Font());
  const int32_t blanc = std::max(1, Canvas()->TextWidth(u" "));
  // Enough blanks for the whole check box: the line stops before it.
  TControl::SetCaption(String(size_t((FCheckBox->Width() + blanc - 1) / blanc), u' '));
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
