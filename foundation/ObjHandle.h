// A counted holder of a system handle (a file descriptor here) that closes it
// when it is replaced or when the holder goes.
#pragma once

#include "foundation/ObjetInterfacable.h"

#include <cstdint>

namespace Quorlin {

using THandle = intptr_t;
constexpr THandle INVALID_HANDLE_VALUE = -1;

struct IHandle : IInterface {
  QL_INTERFACE(IHandle, IInterface, "{AD9C2B7A-7D89-4872-9E95-5E5D01FB0FC9}")
  virtual THandle GetHandle() = 0;
  virtual void SetHandle(THandle AHandle) = 0;
};

class TObjHandle : public TImplemente<TObjetInterfacable, IHandle> {
  QL_CLASSE(TObjHandle, TObjetInterfacable)
public:
  explicit TObjHandle(THandle AHandle) : TImplemente(true), FHandle(AHandle) {}
  ~TObjHandle() override;

  THandle GetHandle() override { return FHandle; }
  void SetHandle(THandle AHandle) override;

  static TRef<IHandle> CreerHandle(THandle AHandle);

private:
  THandle FHandle;
};

} // namespace Quorlin
