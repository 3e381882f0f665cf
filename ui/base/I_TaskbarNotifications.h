// Progress shown by the main form's button in the desktop's task bar.
#pragma once

#include "platform/rtl/Interface.h"

namespace Quorlin {

struct ITaskbarNotifications : IInterface {
  QL_INTERFACE(ITaskbarNotifications, IInterface, "{44A8167E-87B8-4754-BE3A-DF2F783252F7}")
  virtual void ProgressionIndeterminee() = 0;
  virtual void ProgressionNormale() = 0;
  virtual void ProgressionErreur() = 0;
  virtual void ProgressionPause() = 0;
  virtual void SansProgression() = 0;
  virtual void SetProgressionMax(int32_t AMax) = 0;
  virtual void SetProgressionPosition(int32_t APosition) = 0;
};

} // namespace Quorlin
