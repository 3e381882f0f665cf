// Internal drag and drop: the object a drag carries from the control it
// started in to the controls it passes over, and the list that holds the
// picture shown beside the pointer.  The source makes the object when the
// drag starts; the drag tells it the control under the pointer as it moves
// and asks it for its cursor and its picture; the object goes when the drag
// ends.  Drops of files from other programs are DepotFichiers.h's, not this.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Control.h"

#include <memory>
#include <vector>

namespace Quorlin {

enum TDragState : uint8_t { dsDragEnter, dsDragLeave, dsDragMove };

// Pictures of one size; one of them is the drag's, with the point of it
// that stays under the pointer.
class TDragImageList : public TComponent {
  QL_CLASSE(TDragImageList, TComponent)
public:
  explicit TDragImageList(TComponent* AOwner);
  ~TDragImageList() override;

  int32_t Width() const { return FWidth; }
  int32_t Height() const { return FHeight; }
  // Empties the list when the size changes.
  void SetSize(int32_t AWidth, int32_t AHeight);
  int32_t Count() const { return int32_t(FImages.size()); }
  void Clear();
  // A copy of the picture at the list's size (cut or left transparent),
  // its pixels of AMasque transparent; the new index, -1 for an empty list
  // size.
  int32_t AddMasked(const TBitmap& AImage, TColor AMasque);
  // In pf32bit; nil outside the list.
  const TBitmap* Image(int32_t AIndex) const;

  // False for an index outside the list.
  bool SetDragImage(int32_t AIndex, int32_t AHotSpotX, int32_t AHotSpotY);
  int32_t DragImageIndex() const { return FIndexDrag; }
  TPoint DragHotspot() const { return FPointChaud; }

private:
  int32_t FWidth = 16;
  int32_t FHeight = 16;
  std::vector<std::unique_ptr<TBitmap>> FImages;
  int32_t FIndexDrag = -1;
  TPoint FPointChaud;
};

class TDragObject : public TObjet {
  QL_CLASSE(TDragObject, TObjet)
public:
  TDragObject() = default;
  ~TDragObject() override = default;
  TDragObject(const TDragObject&) = delete;
  TDragObject& operator=(const TDragObject&) = delete;

  // The control under the pointer, nil over none.
  TControl* DragTarget() const { return FDragTarget; }
  void SetDragTarget(TControl* A) { FDragTarget = A; }
  // The pointer, in screen coordinates.
  TPoint DragPos() const { return FDragPos; }
  void SetDragPos(TPoint A) { FDragPos = A; }
  // The picture shows over every control, not only over those that take
  // the drop.
  bool AlwaysShowDragImages() const { return FAlwaysShowDragImages; }
  void SetAlwaysShowDragImages(bool A) { FAlwaysShowDragImages = A; }
  // The drag is being given up (Escape): the target hears it leave, the
  // source its end with no target, and nothing is dropped.
  bool Cancelling() const { return FCancelling; }
  void SetCancelling(bool A) { FCancelling = A; }

  // The pictures of the drag; nil for none.
  virtual TDragImageList* GetDragImages() { return nullptr; }
  // Asked at every move: the cursor over the target, which accepts the drop
  // or not.
  virtual TCursor GetDragCursor(bool AAccepted, int32_t X, int32_t Y);

private:
  TControl* FDragTarget = nullptr;
  TPoint FDragPos;
  bool FAlwaysShowDragImages = false;
  bool FCancelling = false;
};

// The drag of a control (its rows, its items): the control is the origin.
class TDragControlObject : public TDragObject {
  QL_CLASSE(TDragControlObject, TDragObject)
public:
  explicit TDragControlObject(TControl* AControl) : FControl(AControl) {}
  TControl* Control() const { return FControl; }

private:
  TControl* FControl;
};

// The same, freed by the drag when it ends rather than by its source.
class TDragControlObjectEx : public TDragControlObject {
  QL_CLASSE(TDragControlObjectEx, TDragControlObject)
public:
  using TDragControlObject::TDragControlObject;
};

} // namespace Quorlin
