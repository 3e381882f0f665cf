// Actions: a command's caption, state and handler kept once and shown by
// every menu item linked to it; action lists group them with their
// pictures, and answer the keyboard shortcuts of their form.
#pragma once

#include "platform/ihm/Control.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TBitmap;
class TActionList;

// A key with its modifiers, as the original run time wrote it: the virtual
// key in the low byte and one bit per modifier.
using TShortCut = uint16_t;
constexpr TShortCut scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
inline TShortCut ShortCut(uint16_t AKey, TShiftState AShift) {
  return TShortCut((AKey & 0xFF) | (AShift.Contient(ssShift) ? scShift : 0) | (AShift.Contient(ssCtrl) ? scCtrl : 0) |
                   (AShift.Contient(ssAlt) ? scAlt : 0));
}

// Pictures of one size, by index.
class TCustomImageList : public TComponent {
  QL_CLASSE(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* AOwner);
  ~TCustomImageList() override;

  int32_t Count() const { return int32_t(FImages.size()); }
  const TBitmap* Image(int32_t AIndice) const;
  // A copy of the picture; its index.
  int32_t Add(const TBitmap& AImage);
  // Copies of every picture of the other list, appended in order.
  void AddImages(const TCustomImageList& AAutre);
  void Clear();

private:
  std::vector<std::unique_ptr<TBitmap>> FImages;
};

class TImageList : public TCustomImageList {
  QL_CLASSE(TImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
};

class TCustomAction : public TComponent {
  QL_CLASSE(TCustomAction, TComponent)
public:
  explicit TCustomAction(TComponent* AOwner);
  ~TCustomAction() override;

  const String& Caption() const { return FCaption; }
  void SetCaption(const String& A) { FCaption = A; }
  // "Parent/Enfant": where a built menu files the action.
  const String& Category() const { return FCategory; }
  void SetCategory(const String& A) { FCategory = A; }
  const String& Hint() const { return FHint; }
  void SetHint(const String& A) { FHint = A; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool A) { FEnabled = A; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool A) { FVisible = A; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool A) { FChecked = A; }
  // -1: none.
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t A) { FImageIndex = A; }
  TShortCut ShortCut() const { return FShortCut; }
  void SetShortCut(TShortCut A) { FShortCut = A; }

  // The list the action belongs to, nil when none.
  TActionList* ActionList() const { return FActionList; }
  void SetActionList(TActionList* AListe);

  // OnExecute while enabled; whether anything ran.
  virtual bool Execute();
  // OnUpdate; whether there was one.
  virtual bool Update();

  TNotifyEvent OnExecute;
  TNotifyEvent OnUpdate;

protected:
  void Destroying() override;

private:
  friend class TActionList;
  String FCaption;
  String FCategory;
  String FHint;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  int32_t FImageIndex = -1;
  TShortCut FShortCut = 0;
  TActionList* FActionList = nullptr;
};

class TAction : public TCustomAction {
  QL_CLASSE(TAction, TCustomAction)
public:
  using TCustomAction::TCustomAction;
};

class TActionList : public TComponent {
  QL_CLASSE(TActionList, TComponent)
public:
  explicit TActionList(TComponent* AOwner);
  ~TActionList() override;

  int32_t ActionCount() const { return int32_t(FActions.size()); }
  TCustomAction* Actions(int32_t AIndice) const { return FActions.at(size_t(AIndice)); }
  // Not owned.
  TCustomImageList* Images() const { return FImages.Get(); }
  void SetImages(TCustomImageList* A) { FImages = A; }

  // The first action of that shortcut, updated, runs when enabled; whether
  // one claimed the key.
  bool IsShortCut(uint16_t AKey, TShiftState AShift);

private:
  friend class TCustomAction;
  std::vector<TCustomAction*> FActions;
  TPointeurFaible<TCustomImageList> FImages;
};

} // namespace Quorlin
