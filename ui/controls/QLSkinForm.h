// The skinned form: a base form bound to a skin of the skin manager (1, the
// standard one, unless told otherwise), the base of every dialog, message
// box and waiting window.
#pragma once

#include "ui/base/QLSkinnable.h"
#include "ui/controls/QLForm.h"

#include <memory>

namespace Quorlin {

class TQLSkinForm : public TImplemente<TQLCustomForm, ISkinnable> {
  QL_CLASSE(TQLSkinForm, TQLCustomForm)
public:
  // Bound to skin 1.
  explicit TQLSkinForm(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {}
  // Bound to that skin when the skin manager is registered.
  TQLSkinForm(TComponent* AOwner, int32_t ASkin);
  // Not bound (the class library's bare form).
  struct TSansSkin {};
  TQLSkinForm(TComponent* AOwner, TSansSkin);
  ~TQLSkinForm() override;
  // A form built in code with its caption, bound to that skin.
  static TQLSkinForm* CreerSansRessource(TComponent* AOwner, const String& ACaption, int32_t ASkin);

  QL_SKINNABLE_PAR_DELEGATION(FQLSkinInformations.get())
  TQLCustomSkinnable* QLSkinInformations() const { return FQLSkinInformations.get(); }
  TNotifyEvent OnPostInitSkinData;

private:
  void CreerLiaison();
  std::unique_ptr<TQLCustomSkinnable> FQLSkinInformations;
};

} // namespace Quorlin
