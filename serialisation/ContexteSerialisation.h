// Named objects and interfaces that a formatter carries for the serialisers,
// chained to a parent so that a per-peer context adds names to a shared one.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/rtl/ChaineRessource.h"
#include "platform/rtl/Interface.h"

#include <unordered_map>

namespace Quorlin {

QL_RESSOURCE(ContexteSerialisation, RS_ElementIntrouvable, u"Élément introuvable")

struct IContexteSerialisation : IInterface {
  QL_INTERFACE(IContexteSerialisation, IInterface, "{665A926C-FCCC-4A68-93AB-744271BB08A1}")
  // Raise EListError "Élément introuvable" when the whole chain lacks the name.
  virtual TObjet* GetObjet(const String& ANom) = 0;
  // Nil removes the name from this context only.
  virtual void DefinirObjet(const String& ANom, TObjet* AObjet) = 0;
  virtual TRef<IInterface> GetInterface(const String& ANom) = 0;
  virtual void DefinirInterface(const String& ANom, IInterface* AInterface) = 0;
  virtual bool TryGetObjet(const String& ANom, TObjet*& AObjet) = 0;
  virtual bool TryGetInterface(const String& ANom, TRef<IInterface>& AInterface) = 0;
};

class TContexteSerialisation : public TImplemente<TObjetInterfacable, IContexteSerialisation> {
  QL_CLASSE(TContexteSerialisation, TObjetInterfacable)
public:
  explicit TContexteSerialisation(IContexteSerialisation* AParent = nullptr);

  TObjet* GetObjet(const String& ANom) override;
  void DefinirObjet(const String& ANom, TObjet* AObjet) override;
  TRef<IInterface> GetInterface(const String& ANom) override;
  void DefinirInterface(const String& ANom, IInterface* AInterface) override;
  // Subclasses may find further objects here.
  bool TryGetObjet(const String& ANom, TObjet*& AObjet) override;
  bool TryGetInterface(const String& ANom, TRef<IInterface>& AInterface) override;

private:
  std::unordered_map<String, TObjet*> FObjets;  // not owned
  std::unordered_map<String, TRef<IInterface>> FInterfaces;
  TRef<IContexteSerialisation> FParent;
};

} // namespace Quorlin
