// The skinned group box: the skin's colours and font, a relay of its
// enabled state to everything inside it, and its content given the
// caption's room when it has no caption.
#pragma once

#include "platform/ihm/Cadres.h"
#include "ui/base/I_ClientRectAtypique.h"
#include "ui/base/QLTransmetteurActivation.h"

#include <memory>

namespace Quorlin {

class TQLCustomGroupBox : public TImplemente<TCustomGroupBox, IClientRectAtypique, ITransmetteurActivable> {
  QL_CLASSE(TQLCustomGroupBox, TCustomGroupBox)
public:
  explicit TQLCustomGroupBox(TComponent* AOwner);
  ~TQLCustomGroupBox() override;

  // Relays the new state to the descendants while GestionActivation is on.
  void SetEnabled(bool AValue) override;

  // Whether the box relays its enabled state (on by default).
  bool GestionActivation() const { return FGestionActivation; }
  void SetGestionActivation(bool A) { FGestionActivation = A; }
  // Fired once per enabling, after the descendants are enabled.
  TNotifyEvent SurActivation() const;
  void SetSurActivation(const TNotifyEvent& AEvent) override;
  TNotifyEvent GetSurActivation() override { return SurActivation(); }
  void MAJActivationDesDescandants(bool AActivation) override;

  // The area the content is placed in, in the box's own coordinates.
  TRect GetClientRectAtypique() override;
  // Makes that area AHauteurContenu high; nothing for a box aligned left,
  // right or client.
  void AjusterHauteur(int32_t AHauteurContenu);
  // The height that holds the visible children, nested containers included.
  void AjusterHauteurAuContenu();

protected:
  // Without a caption the content takes the caption's room.
  void AdjustClientRect(TRect& ARect) const override;
  void Paint() override;
  TColor CouleurCadre() const override;

private:
  std::unique_ptr<TQLTransmetteurActivation> FTransmetteur;
  bool FGestionActivation = true;
};

class TQLGroupBox : public TQLCustomGroupBox {
  QL_CLASSE(TQLGroupBox, TQLCustomGroupBox)
public:
  using TQLCustomGroupBox::TQLCustomGroupBox;
};

} // namespace Quorlin
