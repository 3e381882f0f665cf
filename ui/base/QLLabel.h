// The console's label: the skin's fonts and colours by style, links that
// underline under the mouse, and a hint that shows the caption only when
// the label cuts it.
#pragma once

#include "platform/ihm/Etiquettes.h"
#include "platform/ihm/FenetreBulle.h"
#include "ui/base/QLCurseurs.h"

#include <functional>

namespace Quorlin {

enum TypeLblStyle : uint8_t { lDefault, lHyperText, lBaseConnaissance, LMainInformation, lDark, lWarning };

using TOnHint = std::function<void(THintInfo& AMsg)>;

// The cursor of the link styles, in the application's table.
constexpr TCursor crCurseurClic = 25;

class TQLCustomLabel : public TCustomLabel {
  QL_CLASSE(TQLCustomLabel, TCustomLabel)
public:
  explicit TQLCustomLabel(TComponent* AOwner);

  TypeLblStyle LblStyle() const { return FLblStyle; }
  void SetLblStyle(TypeLblStyle A);
  // Writing the hint by hand turns the automatic hint off for good.
  const String& Hint() const { return TControl::Hint(); }
  void SetHint(const String& A);
  bool HintAuto() const { return FHintAuto; }
  TOnHint OnHint;

  // The style's font and colours; ASurvol: the mouse is over the label.
  void AppliquerStyle(bool ASurvol);

  void HintShow(THintInfo& AInfo) override;
  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void MouseEnter() override;
  void MouseLeave() override;
  void TextChanged() override;
  void FontChanged() override;

private:
  bool EstLien() const { return FLblStyle == lHyperText || FLblStyle == lBaseConnaissance; }
  TypeLblStyle FLblStyle = lDefault;
  bool FHintAuto = true;
  bool FApplicationStyleEnCours = false;
};

class TQLLabel : public TQLCustomLabel {
  QL_CLASSE(TQLLabel, TQLCustomLabel)
public:
  using TQLCustomLabel::TQLCustomLabel;
  // The client rectangle the label takes when it sizes itself to its
  // caption at width ALargeur (0: its own); its settings are put back.
  TRect MesurerRectangle(int32_t ALargeur, bool AForcerAlignementNone);
};

} // namespace Quorlin
