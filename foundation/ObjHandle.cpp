#include "foundation/ObjHandle.h"

#include <unistd.h>

namespace Quorlin {

TObjHandle::~TObjHandle() { SetHandle(INVALID_HANDLE_VALUE); }

void TObjHandle::SetHandle(THandle AHandle) {
  if (AHandle == FHandle) return;
  if (FHandle != INVALID_HANDLE_VALUE) ::close(static_cast<int>(FHandle));
  FHandle = AHandle;
}

TRef<IHandle> TObjHandle::CreerHandle(THandle AHandle) {
  return TRef<IHandle>(Nouveau<TObjHandle>(AHandle));
}

} // namespace Quorlin
