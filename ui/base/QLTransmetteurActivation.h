// Carrying a container's enabled state down to all its descendants.  The
// platform only stops input to the children of a disabled window; it does
// not grey them.  A container that relays its state implements
// ITransmetteurActivable; the relay stops at such a container, which decides
// for its own content.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/Interface.h"

#include <vector>

namespace Quorlin {

struct ITransmetteurActivable : IInterface {
  QL_INTERFACE(ITransmetteurActivable, IInterface, "{FA3FC292-502A-49F1-B424-7FA518C6347D}")
  virtual TNotifyEvent GetSurActivation() = 0;
  virtual void SetSurActivation(const TNotifyEvent& AEvent) = 0;
  virtual void MAJActivationDesDescandants(bool AActivation) = 0;
};

class TQLTransmetteurActivation : public TObjet {
  QL_CLASSE(TQLTransmetteurActivation, TObjet)
public:
  explicit TQLTransmetteurActivation(TControl* AParent) : FParent(AParent) {}
  ~TQLTransmetteurActivation() override { FParent = nullptr; }

  const TNotifyEvent& GetSurActivationB() const { return FSurActivation; }
  void SetSurActivationB(const TNotifyEvent& A) { FSurActivation = A; }
  // Every descendant takes the state; on enabling, SurActivation follows,
  // with the container as sender.  Disabling never fires it.
  void MAJActivationDesDescandants(bool AActivation);

  // Each child of a windowed control takes the state, whatever it was, and
  // the relay goes down into it unless it relays for itself.  The controls
  // to leave alone are looked for among the direct children only.
  static void TransmettreActivation(TControl* AControl, bool AActivation);
  static void TransmettreActivation(TControl* AControl, bool AActivation,
                                    const std::vector<TControl*>& AControlsAIgnorer);

private:
  TNotifyEvent FSurActivation;
  TControl* FParent;  // not owned
};

} // namespace Quorlin
