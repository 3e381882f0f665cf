// Containers and separators: the frame (a scrolling container a screen is
// built on), the panel (bevels, border and a caption), the flow and grid
// panels that place their children themselves, the splitter that resizes
// the control beside it, and the bevel (a box or one line).
#pragma once

#include "platform/ihm/Control.h"
#include "platform/ihm/Form.h"

#include <vector>

namespace Quorlin {

// ---------------------------------------------------------------------------
// Frames

class TCustomFrame : public TScrollingWinControl {
  QL_CLASSE(TCustomFrame, TScrollingWinControl)
public:
  explicit TCustomFrame(TComponent* AOwner);
};

// ---------------------------------------------------------------------------
// Panels

enum TBevelCut : uint8_t { bvNone, bvLowered, bvRaised, bvSpace };
using TBorderStyle = TFormBorderStyle;

class TCustomPanel : public TCustomControl {
  QL_CLASSE(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent* AOwner);

  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment A);
  TVerticalAlignment VerticalAlignment() const { return FVerticalAlignment; }
  void SetVerticalAlignment(TVerticalAlignment A);
  TBevelCut BevelOuter() const { return FBevelOuter; }
  void SetBevelOuter(TBevelCut A);
  TBevelCut BevelInner() const { return FBevelInner; }
  void SetBevelInner(TBevelCut A);
  int32_t BevelWidth() const { return FBevelWidth; }
  void SetBevelWidth(int32_t A);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle A);
  int32_t BorderWidth() const { return FBorderWidth; }
  void SetBorderWidth(int32_t A);
  bool ShowCaption() const { return FShowCaption; }
  void SetShowCaption(bool A);
  bool ParentBackground() const { return ControlStyle().Contient(csParentBackground); }
  void SetParentBackground(bool A);
  bool FullRepaint() const { return FFullRepaint; }
  void SetFullRepaint(bool A) { FFullRepaint = A; }
  bool Locked() const { return FLocked; }
  void SetLocked(bool A) { FLocked = A; }

protected:
  // Bevels, border and padding taken from the client area.
  void AdjustClientRect(TRect& ARect) const override;
  // The background in Color, the bevels, then the caption when shown
  // (OnPaint is left to the descendants).
  void Paint() override;
  int32_t EpaisseurCadre() const;

private:
  TAlignment FAlignment = taCenter;
  TVerticalAlignment FVerticalAlignment = taVerticalCenter;
  TBevelCut FBevelOuter = bvRaised;
  TBevelCut FBevelInner = bvNone;
  int32_t FBevelWidth = 1;
  TBorderStyle FBorderStyle = bsNone;
  int32_t FBorderWidth = 0;
  bool FShowCaption = true;
  bool FFullRepaint = true;
  bool FLocked = false;
};

// A panel that places its visible children one after another, wrapping at
// its edge.
enum TFlowStyle : uint8_t {
  fsLeftRightTopBottom, fsRightLeftTopBottom, fsLeftRightBottomTop, fsRightLeftBottomTop,
  fsTopBottomLeftRight, fsBottomTopLeftRight, fsTopBottomRightLeft, fsBottomTopRightLeft
};

class TCustomFlowPanel : public TCustomPanel {
  QL_CLASSE(TCustomFlowPanel, TCustomPanel)
public:
  explicit TCustomFlowPanel(TComponent* AOwner);
  TFlowStyle FlowStyle() const { return FFlowStyle; }
  void SetFlowStyle(TFlowStyle A);
  bool AutoWrap() const { return FAutoWrap; }
  void SetAutoWrap(bool A);

protected:
  void AlignControls(TControl* AControle, TRect& ARect) override;

private:
  TFlowStyle FFlowStyle = fsLeftRightTopBottom;
  bool FAutoWrap = true;
};

// A panel of columns and rows; each child sits in a cell (and may span
// several).  Absolute sizes are pixels, percentages share what is left.
enum TSizeStyle : uint8_t { ssAbsolute, ssPercent, ssAuto };
enum TExpandStyle : uint8_t { emAddRows, emAddColumns, emFixedSize };

struct TCellItem {
  TSizeStyle SizeStyle = ssPercent;
  double Value = 50;
  // Computed by the last layout.
  int32_t Size = 0;
};

struct TControlItem {
  TControl* Control = nullptr;
  int32_t Column = 0;
  int32_t Row = 0;
  int32_t ColumnSpan = 1;
  int32_t RowSpan = 1;
};

class TCustomGridPanel : public TCustomPanel {
  QL_CLASSE(TCustomGridPanel, TCustomPanel)
public:
  explicit TCustomGridPanel(TComponent* AOwner);

  std::vector<TCellItem>& ColumnCollection() { return FColonnes; }
  std::vector<TCellItem>& RowCollection() { return FLignes; }
  const std::vector<TCellItem>& ColumnCollection() const { return FColonnes; }
  const std::vector<TCellItem>& RowCollection() const { return FLignes; }
  // One item per child still there, in the order they were placed.
  std::vector<TControlItem> ControlCollection() const;
  // Puts the child in that cell (it becomes a child of the panel).
  void PlacerControle(TControl* AControle, int32_t AColonne, int32_t ALigne, int32_t ANbColonnes = 1,
                      int32_t ANbLignes = 1);
  TExpandStyle ExpandStyle() const { return FExpandStyle; }
  void SetExpandStyle(TExpandStyle A) { FExpandStyle = A; }
  // The rectangle of a cell in the client area (after a layout).
  TRect CellRect(int32_t AColonne, int32_t ALigne) const;
  // After the collections were changed by hand.
  void MettreAJourGrille() { Realign(); }

protected:
  void AlignControls(TControl* AControle, TRect& ARect) override;

private:
  struct TElement {
    TPointeurFaible<TControl> Control;
    TControlItem Item;
  };
  void CalculerTailles(std::vector<TCellItem>& AItems, int32_t AEtendue, bool ALargeur);
  std::vector<TCellItem> FColonnes;
  std::vector<TCellItem> FLignes;
  std::vector<TElement> FElements;
  TExpandStyle FExpandStyle = emAddRows;
  TRect FZone;
};

// ---------------------------------------------------------------------------
// Splitter: dragged, it resizes the control aligned just before it.

enum TResizeStyle : uint8_t { rsNone, rsLine, rsUpdate, rsPattern };

class TSplitter : public TGraphicControl {
  QL_CLASSE(TSplitter, TGraphicControl)
public:
  explicit TSplitter(TComponent* AOwner);
  // Aligning it also gives it the split cursor of its direction.
  void SetAlign(TAlign A);
  TResizeStyle ResizeStyle() const { return FResizeStyle; }
  void SetResizeStyle(TResizeStyle A) { FResizeStyle = A; }
  int32_t MinSize() const { return FMinSize; }
  void SetMinSize(int32_t A) { FMinSize = A; }
  TNotifyEvent OnMoved;

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

protected:
  // After a change of alignment.
  virtual void RequestAlign();
  // The control it resizes: the one aligned the same way just before it.
  TControl* ControleRedimensionne() const;

private:
  TResizeStyle FResizeStyle = rsPattern;
  int32_t FMinSize = 30;
  TPointeurFaible<TControl> FCible;
  TPoint FDepart;
  int32_t FTailleDepart = 0;
};

// ---------------------------------------------------------------------------
// Bevel: a lowered or raised box, frame or line.

enum TBevelShape : uint8_t { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle : uint8_t { bsLowered, bsRaised };

class TBevel : public TGraphicControl {
  QL_CLASSE(TBevel, TGraphicControl)
public:
  explicit TBevel(TComponent* AOwner);
  TBevelShape Shape() const { return FShape; }
  void SetShape(TBevelShape A);
  TBevelStyle Style() const { return FStyle; }
  void SetStyle(TBevelStyle A);
  void Paint() override;

private:
  TBevelShape FShape = bsBox;
  TBevelStyle FStyle = bsLowered;
};

} // namespace Quorlin
