/*
 * Binds a control to a shared skin and carries that binding through the control tree. One walk
 * goes up the parents to find a skin, the other goes down to hand it to the children. They meet in
 * SetQLSkinData: Init calls it with the skin found, and the walk down calls it again on skinnable
 * children through their interface.
 */
#include "ui/base/QLSkinnable.h"

namespace Quorlin {

void TQLCustomSkinnable::SetQLSkinData(TQLSkinData* ASkinData) {
  // This also stops the walk at a branch already bound to the same skin.
  if (ASkinData == FQLSkinData) return;
  FQLSkinData = ASkinData;
  TOutilSkinnable::TransmettreSkinData(FControl, ASkinData);
  // The descendants have been given the skin by now, so the handler can count on that; unbinding
  // raises no event.
  if (ASkinData && FOnInitialiseSkinData) FOnInitialiseSkinData(ASkinData);
}

bool TQLCustomSkinnable::IsInitialized() const {
  if (FControl && FControl->ComponentState().Contient(csDesigning)) return true;
  return FQLSkinData != nullptr;
}

bool TQLCustomSkinnable::Init() {
  TQLSkinData* skin = nullptr;
  if (!TOutilSkinnable::ChercherSkinData(FControl, skin)) return false;
  SetQLSkinData(skin);
  return true;
}

void TQLCustomSkinnable::InitSiNecessaire() {
  if (!IsInitialized()) Init();
}

void TQLCustomSkinnable::ResetSkinData(bool ATraiteControleFils) {
  if (ATraiteControleFils) SetQLSkinData(nullptr);
  else FQLSkinData = nullptr;
}

bool TOutilSkinnable::ChercherSkinData(const TControl* AControl, TQLSkinData*& ASkinData) {
  ASkinData = nullptr;
  for (TWinControl* parent = AControl ? AControl->Parent() : nullptr; parent; parent = parent->Parent()) {
    TRef<ISkinnable> skinnable = Supports<ISkinnable>(parent);
    if (skinnable && skinnable->IsInitialized()) {
      // This can be nullptr with a true result, when the parent counts as initialised only because
      // it is being designed.
      ASkinData = skinnable->GetQLSkinData();
      return true;
    }
  }
  return false;
}

void TOutilSkinnable::TransmettreSkinData(TControl* AControl, TQLSkinData* ASkinData) {
  auto* conteneur = dynamic_cast<TWinControl*>(AControl);
  if (!conteneur) return;
  // By index, read afresh each turn: a handler may free a child meanwhile.
  for (int32_t i = 0; i < conteneur->ControlCount(); ++i) {
    TControl* enfant = conteneur->Controls(i);
    TRef<ISkinnable> skinnable = Supports<ISkinnable>(enfant);
    if (skinnable && !enfant->ComponentState().Contient(csDestroying)) skinnable->SetQLSkinData(ASkinData);
    else TransmettreSkinData(enfant, ASkinData);
  }
}

} // namespace Quorlin
