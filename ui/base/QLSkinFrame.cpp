/*
 * Ties a frame to a skin through a binding object it owns, and turns the steps of the frame's life
 * into optional events. Both constructors create the binding early, since the forwarded skin calls
 * go through it. A frame still without a skin looks for one when it is given a parent.
 */
#include "ui/base/QLSkinFrame.h"

namespace Quorlin {

TQLSkinFrame::TQLSkinFrame(TComponent* AOwner) : TImplemente<TQLFrame, ISkinnable>(AOwner) {
  SetName(u"");
  CreerLiaison();
  InitialiserSkinData();
}

TQLSkinFrame::TQLSkinFrame(TComponent* AOwner, TQLSkinData* ASkinData)
    : TImplemente<TQLFrame, ISkinnable>(AOwner) {
  SetName(u"");
  CreerLiaison();
  FQLSkinInformations->SetQLSkinData(ASkinData);
  InitialiserSkinData();
}

void TQLSkinFrame::CreerLiaison() {
  FQLSkinInformations = std::make_unique<TQLCustomSkinnable>(this);
  FQLSkinInformations->SetOnInitialiseSkinData([this](TQLSkinData* ASkinData) {
    // The event is read at call time, so a handler attached after construction is still called.
    if (OnPostInitSkinData) OnPostInitSkinData(ASkinData);
  });
}

TQLSkinFrame::~TQLSkinFrame() { FQLSkinInformations.reset(); }

void TQLSkinFrame::AfterConstruction() {
  TImplemente<TQLFrame, ISkinnable>::AfterConstruction();
  if (OnCreate) OnCreate();
}

void TQLSkinFrame::Destroying() {
  // Tested before the base call, so the handler runs at the first notice of destruction and a
  // later call with csDestroying set stays silent.
  if (!ComponentState().Contient(csDestroying) && OnDestroy) OnDestroy();
  TImplemente<TQLFrame, ISkinnable>::Destroying();
}

void TQLSkinFrame::Loaded() {
  if (OnLoaded) OnLoaded();
}

void TQLSkinFrame::SetParent(TWinControl* AParent) {
  TImplemente<TQLFrame, ISkinnable>::SetParent(AParent);
  // Comes after the base call because the search starts from the new parent.
  if (ComponentState().EstVide() && FQLSkinInformations) FQLSkinInformations->InitSiNecessaire();
}

void TQLSkinFrame::SetVisible(bool A) {
  const bool avant = Showing();
  TImplemente<TQLFrame, ISkinnable>::SetVisible(A);
  // Compared with the value before, so a call that leaves Showing unchanged raises no event.
  if (Showing() != avant) DoShowingChanged();
}

void TQLSkinFrame::DoShowingChanged() {
  if (OnShowingChanged) OnShowingChanged();
}

} // namespace Quorlin
