/*
 * Paints a group box in the skin's colours, passes its enabled state down through a relay object
 * it owns, and computes its height from the area left to the content. The height methods and
 * GetClientRectAtypique all go through AdjustClientRect, so the caption rule applies to each of
 * them.
 */
#include "ui/base/QLGroupBox.h"

#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/UtilitairesFenetres.h"

namespace Quorlin {

TQLCustomGroupBox::TQLCustomGroupBox(TComponent* AOwner)
    : TImplemente(AOwner), FTransmetteur(std::make_unique<TQLTransmetteurActivation>(this)) {
  InitialiserStyleControle(this, {seClient, seBorder});
  InitialiserPoliceStandard(Font());
  // Replaces the set given to InitialiserStyleControle just above: only the border stays styled.
  SetStyleElements({seBorder});
  SetParentFont(false);
  SetParentColor(true);
  Margins().SetBounds(5, 5, 5, 5);
}

TQLCustomGroupBox::~TQLCustomGroupBox() = default;

void TQLCustomGroupBox::SetEnabled(bool AValue) {
  TCustomGroupBox::SetEnabled(AValue);
  // The box changes first, then its descendants.
  if (FGestionActivation && FTransmetteur) FTransmetteur->MAJActivationDesDescandants(AValue);
}

TNotifyEvent TQLCustomGroupBox::SurActivation() const {
  return FTransmetteur ? FTransmetteur->GetSurActivationB() : TNotifyEvent();
}

void TQLCustomGroupBox::SetSurActivation(const TNotifyEvent& AEvent) {
  if (FTransmetteur) FTransmetteur->SetSurActivationB(AEvent);
}

void TQLCustomGroupBox::MAJActivationDesDescandants(bool AActivation) {
  if (FTransmetteur) FTransmetteur->MAJActivationDesDescandants(AActivation);
}

TRect TQLCustomGroupBox::GetClientRectAtypique() {
  TRect r = Rect(0, 0, Width(), Height());
  AdjustClientRect(r);
  return r;
}

void TQLCustomGroupBox::AjusterHauteur(int32_t AHauteurContenu) {
  if (Align() == alLeft || Align() == alRight || Align() == alClient) return;
  // Adds the difference between the wanted and the present content height: a box 100 high with an
  // area of 80, asked for 120, becomes 140.
  SetBounds(Left(), Top(), Width(), Height() + AHauteurContenu - GetClientRectAtypique().Height());
}

void TQLCustomGroupBox::AjusterHauteurAuContenu() { AjusterHauteur(GetTailleMinimaleContenu(this, true).cy); }

void TQLCustomGroupBox::AdjustClientRect(TRect& ARect) const {
  TCustomGroupBox::AdjustClientRect(ARect);
  if (Caption().empty()) ARect.Top -= HauteurTexte();
}

void TQLCustomGroupBox::Paint() {
  Canvas()->Brush()->SetStyle(bsSolid);
  Canvas()->Brush()->SetColor(Color());
  // The background must come before the inherited painting, which it would otherwise cover.
  Canvas()->FillRect(ClientRect());
  TCustomGroupBox::Paint();
}

TColor TQLCustomGroupBox::CouleurCadre() const { return GetCouleurBordure(); }

} // namespace Quorlin
