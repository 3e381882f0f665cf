// The transaction manager of a persisted base as the in-memory base and its
// parameters objects see it.  The transactional base implements it.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

// One level of transaction of a base.
struct ITransactionBase : IInterface {
  QL_INTERFACE(ITransactionBase, IInterface, "{74971933-46B2-426F-8A67-2ADF27A9B759}")
  virtual int32_t GetNiveau() = 0;
  virtual void Annuler() = 0;
  virtual void Valider() = 0;
  virtual void DemarrerSousTransaction(TRef<ITransactionBase>& ATransaction) = 0;
};

struct IBaseTrans : IInterface {
  QL_INTERFACE(IBaseTrans, IInterface, "{12C7EE41-6AF1-4B83-9EF8-69E560D0F7FF}")
  virtual void DemarrerTransaction(TRef<ITransactionBase>& ATransaction, bool ASimulation) = 0;
  virtual TRef<ITransactionBase> GetTransactionCourante() = 0;
  virtual void SetTransactionCourante(ITransactionBase* ATransaction) = 0;
  // True while a simulation transaction is open, among others.
  virtual bool ModificationsInterdites() = 0;
};

} // namespace Quorlin
