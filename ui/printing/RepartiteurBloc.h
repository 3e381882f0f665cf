// The grid a page is repeated in on one sheet, for cutting.
#pragma once

#include "ui/printing/ConvertisseurUnitesImp.h"

#include "platform/rtl/InfoType.h"

namespace Quorlin {

class TRepartiteurBloc {
public:
  using TypeBytes = TEnsemble<uint8_t>;

  virtual ~TRepartiteurBloc() = default;
  // (across, down); 1 x 1 for a count the grids do not cover.
  virtual TSize RepartirBlocs(int32_t ANbBlocTotal, TPrinterOrientation AOrientation) const;
  // The counts that fill their grid exactly.
  virtual TypeBytes NbExactsPourRepartirBlocs() const;
};

} // namespace Quorlin
