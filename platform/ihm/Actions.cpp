/*
 * Keeps actions and their lists linked from both sides, and holds image lists that own copies of
 * their bitmaps. SetActionList moves an action between lists and updates FActions and FActionList
 * together; neither side owns the other. An action leaves its list before it is destroyed, and a
 * dying list clears its actions' back pointers.
 */
#include "platform/ihm/Actions.h"

#include "platform/ihm/Bitmap.h"
#include "platform/rtl/Exception.h"

#include <algorithm>

namespace Quorlin {

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() = default;

const TBitmap* TCustomImageList::Image(int32_t AIndice) const {
  if (AIndice < 0 || AIndice >= Count()) throw EListError(u"Indice d'image hors limites");
  return FImages[size_t(AIndice)].get();
}

int32_t TCustomImageList::Add(const TBitmap& AImage) {
  auto copie = std::make_unique<TBitmap>();
  copie->Assign(AImage);
  FImages.push_back(std::move(copie));
  return Count() - 1;
}

void TCustomImageList::Clear() { FImages.clear(); }

void TCustomImageList::AddImages(const TCustomImageList& AAutre) {
  // Add appends to the vector being walked, so a list added to itself would invalidate the
  // iteration.
  if (&AAutre == this) return;
  for (const auto& image : AAutre.FImages) Add(*image);
}

TCustomAction::TCustomAction(TComponent* AOwner) : TComponent(AOwner) {}

TCustomAction::~TCustomAction() {
  if (!ComponentState().Contient(csDestroying)) TCustomAction::Destroying();
}

void TCustomAction::Destroying() {
  if (ComponentState().Contient(csDestroying)) return;
  SetActionList(nullptr);
  TComponent::Destroying();
}

void TCustomAction::SetActionList(TActionList* AListe) {
  if (AListe == FActionList) return;
  if (FActionList) std::erase(FActionList->FActions, this);
  FActionList = AListe;
  if (AListe) AListe->FActions.push_back(this);
}

bool TCustomAction::Execute() {
  if (!FEnabled || !OnExecute) return false;
  OnExecute(this);
  return true;
}

bool TCustomAction::Update() {
  if (!OnUpdate) return false;
  OnUpdate(this);
  return true;
}

TActionList::TActionList(TComponent* AOwner) : TComponent(AOwner) {}

TActionList::~TActionList() {
  for (TCustomAction* action : std::vector(FActions)) action->FActionList = nullptr;
}

bool TActionList::IsShortCut(uint16_t AKey, TShiftState AShift) {
  const TShortCut cherche = ShortCut(AKey, AShift);
  for (TCustomAction* action : std::vector(FActions)) {
    // Shortcut 0 means none and never matches. Ctrl with key 0x53 gives 0x4053; the first action
    // holding it decides, so if that one is disabled, later duplicates are not tried.
    if (action->ShortCut() != cherche || action->ShortCut() == 0) continue;
    action->Update();
    return action->Enabled() && action->Execute();
  }
  return false;
}

} // namespace Quorlin
