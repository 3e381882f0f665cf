// Questions and messages that close themselves when a delay expires (the
// console's messages shown for a while): the countdown a box carries.
#pragma once

#include "platform/ihm/Control.h"
#include "platform/rtl/Interface.h"
#include "ui/controls/QLMessagesNCheckBox.h"

namespace Quorlin {

class TCustomForm;
class TTimer;

struct IDelai : IInterface {
  QL_INTERFACE(IDelai, IInterface, "{DB79A92D-6C78-4E8C-AA51-07D518D650BC}")
  // Milliseconds; 0 while no countdown runs.
  virtual uint32_t GetDelai() = 0;
  // Starts the countdown again from AMs; 0 stops it.
  virtual void SetDelai(uint32_t AMs) = 0;
  // The delay expired: the box closes without a pressed button.
  virtual void DelaiEcoule(TObjet* ASender) = 0;
};

// The countdown of one box, on a window timer made on demand.
class TQLCustomDelai : public TImplemente<TComponent, IDelai> {
  using THeriteDelai = TImplemente<TComponent, IDelai>;
  QL_CLASSE(TQLCustomDelai, TComponent)
public:
  // ABoite: the box closed when the delay expires; nil: the countdown
  // does nothing.
  TQLCustomDelai(TComponent* AOwner, TCustomForm* ABoite);

  TCustomForm* Boite() const { return FBoite.Get(); }
  TTimer* Timer() const { return FTimer; }

  // IDelai
  uint32_t GetDelai() override;
  void SetDelai(uint32_t AMs) override;
  void DelaiEcoule(TObjet* ASender) override;

protected:
  void Notification(TComponent* AComposant, TOperation AOperation) override;

private:
  TPointeurFaible<TCustomForm> FBoite;
  TTimer* FTimer = nullptr;  // owned by the component
};

// A box kind with a countdown, answering IDelai through its TQLCustomDelai,
// made once the kind is initialised.
template <class TBase> class TBoiteAvecDelai : public TImplemente<TBase, IDelai> {
  using THerite = TImplemente<TBase, IDelai>;

public:
  using THerite::THerite;

  TQLCustomDelai* Delai() const { return FDelai; }
  uint32_t GetDelai() override { return FDelai ? FDelai->GetDelai() : 0; }
  void SetDelai(uint32_t AMs) override {
    if (FDelai) FDelai->SetDelai(AMs);
  }
  void DelaiEcoule(TObjet* ASender) override {
    if (FDelai) FDelai->DelaiEcoule(ASender);
  }

protected:
  void Initialiser() override {
    THerite::Initialiser();
    if (!FDelai) FDelai = Nouveau<TQLCustomDelai>(this, this);
  }

private:
  TQLCustomDelai* FDelai = nullptr;  // owned by the box
};

class TQLSkinBoiteDeDialogueNCheckBoxAvecDelai : public TBoiteAvecDelai<TQLSkinBoiteDeDialogueNCheckBox> {
  QL_CLASSE(TQLSkinBoiteDeDialogueNCheckBoxAvecDelai, TQLSkinBoiteDeDialogueNCheckBox)
public:
  using TBoiteAvecDelai::TBoiteAvecDelai;
};

class TQLConfirmationNCheckBoxAvecDelai : public TBoiteAvecDelai<TQLConfirmationNCheckBox> {
  QL_CLASSE(TQLConfirmationNCheckBoxAvecDelai, TQLConfirmationNCheckBox)
public:
  using TBoiteAvecDelai::TBoiteAvecDelai;
};

class TQLInformationNCheckBoxAvecDelai : public TBoiteAvecDelai<TQLInformationNCheckBox> {
  QL_CLASSE(TQLInformationNCheckBoxAvecDelai, TQLInformationNCheckBox)
public:
  using TBoiteAvecDelai::TBoiteAvecDelai;
};

} // namespace Quorlin
