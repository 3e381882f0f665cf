// The skin's splitter, 8 pixels thick and drawn as two thin lines that
// darken under the mouse, and the two-pixel separator line.
#pragma once

#include "platform/ihm/Panneaux.h"

namespace Quorlin {

class TQLSplitter : public TSplitter {
  QL_CLASSE(TQLSplitter, TSplitter)
public:
  explicit TQLSplitter(TComponent* AOwner);
  void Paint() override;
  void MouseEnter() override;
  void MouseLeave() override;

protected:
  void RequestAlign() override;
};

class TQLLineSep : public TBevel {
  QL_CLASSE(TQLLineSep, TBevel)
public:
  explicit TQLLineSep(TComponent* AOwner);
  bool Vertical() const { return FVertical; }
  void SetVertical(bool A);
  // The line's shape and style follow Vertical alone.
  void SetShape(TBevelShape) = delete;
  void SetStyle(TBevelStyle) = delete;

protected:
  void Resize() override;

private:
  bool FVertical = false;
};

} // namespace Quorlin
