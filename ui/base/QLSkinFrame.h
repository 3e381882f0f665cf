// The frame every settings page, list page and selection list derives
// from: a frame bound to the skin, with events at its creation,
// destruction, loading and each change of showing.
#pragma once

#include "ui/base/QLFrame.h"
#include "ui/base/QLSkinnable.h"

#include <memory>

namespace Quorlin {

using TFrameEvent = std::function<void()>;

class TQLSkinFrame : public TImplemente<TQLFrame, ISkinnable> {
  QL_CLASSE(TQLSkinFrame, TQLFrame)
public:
  explicit TQLSkinFrame(TComponent* AOwner);
  // Bound to that skin before InitialiserSkinData runs.
  TQLSkinFrame(TComponent* AOwner, TQLSkinData* ASkinData);
  ~TQLSkinFrame() override;
  void AfterConstruction() override;

  QL_SKINNABLE_PAR_DELEGATION(FQLSkinInformations.get())
  TQLCustomSkinnable* QLSkinInformations() const { return FQLSkinInformations.get(); }

  TFrameEvent OnCreate;
  TFrameEvent OnDestroy;
  TFrameEvent OnLoaded;
  TFrameEvent OnShowingChanged;
  TNotifyEvent OnPostInitSkinData;

  void SetParent(TWinControl* AParent) override;
  void SetVisible(bool A) override;
  // After the frame's content was read (the end of its loading).
  virtual void Loaded();

protected:
  void Destroying() override;
  virtual void InitialiserSkinData() {}
  virtual void DoShowingChanged();

private:
  void CreerLiaison();
  std::unique_ptr<TQLCustomSkinnable> FQLSkinInformations;
};

} // namespace Quorlin
