#include "ui/printing/RepartiteurBloc.h"

#include <utility>

namespace Quorlin {

TSize TRepartiteurBloc::RepartirBlocs(int32_t ANbBlocTotal, TPrinterOrientation AOrientation) const {
  const int32_t n = ANbBlocTotal;
  TSize r{1, 1};
  if (n == 2) r = {1, 2};
  else if (n == 3) r = {1, 3};
  else if (n == 4) r = {2, 2};
  else if (n >= 5 && n <= 6) r = {2, 3};
  else if (n >= 7 && n <= 8) r = {2, 4};
  else if (n == 9) r = {3, 3};
  else if (n == 10) r = {2, 5};
  else if (n >= 11 && n <= 12) r = {3, 4};
  else if (n >= 13 && n <= 15) r = {3, 5};
  else if (n == 16) r = {4, 4};
  else if (n >= 17 && n <= 18) r = {3, 6};
  else if (n >= 19 && n <= 20) r = {4, 5};
  else if (n >= 21 && n <= 25) r = {5, 5};
  else if (n >= 26 && n <= 36) r = {6, 6};
  else if (n >= 37 && n <= 49) r = {7, 7};
  else if (n >= 50 && n <= 64) r = {8, 8};
  if (AOrientation == poLandscape) std::swap(r.cx, r.cy);
  return r;
}

TRepartiteurBloc::TypeBytes TRepartiteurBloc::NbExactsPourRepartirBlocs() const {
  return {1, 2, 3, 4, 6, 8, 9, 10, 12, 15, 16, 18, 20, 25, 36, 49, 64};
}

} // namespace Quorlin
