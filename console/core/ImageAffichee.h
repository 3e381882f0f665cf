// A picture on a window, at its own size or stretched to the control; the
// picture is not owned (the picture cache's, or its owner's).
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

class TBitmap;

class TImageAffichee : public TGraphicControl {
  QL_CLASSE(TImageAffichee, TGraphicControl)
public:
  using TGraphicControl::TGraphicControl;
  void SetImage(const TBitmap* AImage);
  const TBitmap* Image() const { return FImage; }
  bool Etiree() const { return FEtiree; }
  void SetEtiree(bool A);
  void Paint() override;

private:
  const TBitmap* FImage = nullptr;
  bool FEtiree = false;
};

} // namespace Quorlin
