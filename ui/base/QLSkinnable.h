// Skinnable controls: a control does not keep colours of its own but a
// binding to one shared skin (TQLSkinData).  It is given one (skinned forms
// are made with a skin number) or finds one the first time it needs it, from
// its nearest skinnable parent that has one; a control that receives a skin
// passes it down to every skinnable descendant.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Control.h"
#include "ui/base/QLSkinData.h"

namespace Quorlin {

struct ISkinnable : IInterface {
  QL_INTERFACE(ISkinnable, IInterface, "{ADFAF31E-B697-40A4-917B-A68180A263C9}")
  // nullptr when not bound.
  virtual TQLSkinData* GetQLSkinData() = 0;
  virtual void SetQLSkinData(TQLSkinData* ASkinData) = 0;
  virtual bool IsInitialized() = 0;
  virtual TEventInitSkinData GetOnInitialiseSkinData() = 0;
  virtual void SetOnInitialiseSkinData(const TEventInitSkinData& AEventInitSkinData) = 0;
  virtual bool GetUseSkinFont() = 0;
  virtual void SetUseSkinFont(bool AUseSkinFont) = 0;
  // True: unbinds the descendants too (and tells them); False: only this
  // binding, silently.
  virtual void ResetSkinData(bool ATraiteControleFils) = 0;
};

// The binding a skinnable control keeps (and frees): the skin it points at
// (never owned) and the event its control derives colours in.
class TQLCustomSkinnable : public TObjet {
  QL_CLASSE(TQLCustomSkinnable, TObjet)
public:
  explicit TQLCustomSkinnable(TControl* AControl) : FControl(AControl) {}

  TQLSkinData* GetQLSkinData() const { return FQLSkinData; }
  // A skin already bound changes nothing (and fires nothing); another one is
  // bound, pushed down to the descendants, then announced when not nil.
  void SetQLSkinData(TQLSkinData* ASkinData);
  // True while the control is being designed (no lookup in the designer).
  bool IsInitialized() const;
  // The same, answering False for a control without a binding object.
  static bool EstInitialise(const TQLCustomSkinnable* ASkinnable) {
    return ASkinnable != nullptr && ASkinnable->IsInitialized();
  }
  const TEventInitSkinData& GetOnInitialiseSkinData() const { return FOnInitialiseSkinData; }
  void SetOnInitialiseSkinData(const TEventInitSkinData& A) { FOnInitialiseSkinData = A; }
  bool GetUseSkinFont() const { return FUseSkinFont; }
  void SetUseSkinFont(bool A) { FUseSkinFont = A; }
  // Binds the skin of the nearest initialised skinnable parent; whether one
  // was found.
  bool Init();
  void InitSiNecessaire();
  void ResetSkinData(bool ATraiteControleFils);

  TControl* Control() const { return FControl; }

private:
  TQLSkinData* FQLSkinData = nullptr;  // not owned
  TEventInitSkinData FOnInitialiseSkinData;
  bool FUseSkinFont = true;
  TControl* FControl;  // not owned
};

// The two walks of the control tree.
class TOutilSkinnable : public TClasseNonInstanciable {
public:
  // Up the parent chain: the skin of the first skinnable parent that is
  // initialised (one that is not yet is passed over).
  static bool ChercherSkinData(const TControl* AControl, TQLSkinData*& ASkinData);
  // Down the children: each skinnable child not being destroyed is bound
  // (and carries on below itself); any other child is searched in turn, so
  // that skinnable controls inside plain containers are reached.
  static void TransmettreSkinData(TControl* AControl, TQLSkinData* ASkinData);
};

} // namespace Quorlin

// A skinnable control lists ISkinnable among its interfaces and forwards its
// operations to its binding object (an expression giving a
// TQLCustomSkinnable*, nullptr once freed).
#define QL_SKINNABLE_PAR_DELEGATION(Liaison)                                                                     \
  ::Quorlin::TQLSkinData* GetQLSkinData() override { return (Liaison)->GetQLSkinData(); }                       \
  void SetQLSkinData(::Quorlin::TQLSkinData* ASkinData) override { (Liaison)->SetQLSkinData(ASkinData); }       \
  bool IsInitialized() override { return ::Quorlin::TQLCustomSkinnable::EstInitialise(Liaison); }                \
  ::Quorlin::TEventInitSkinData GetOnInitialiseSkinData() override { return (Liaison)->GetOnInitialiseSkinData(); } \
  void SetOnInitialiseSkinData(const ::Quorlin::TEventInitSkinData& AEvent) override {                          \
    (Liaison)->SetOnInitialiseSkinData(AEvent);                                                                   \
  }                                                                                                               \
  bool GetUseSkinFont() override { return (Liaison)->GetUseSkinFont(); }                                          \
  void SetUseSkinFont(bool AUseSkinFont) override { (Liaison)->SetUseSkinFont(AUseSkinFont); }                   \
  void ResetSkinData(bool ATraiteControleFils) override { (Liaison)->ResetSkinData(ATraiteControleFils); }
