// The skinned list box, and the drop-down list the drawn combo boxes open:
// a pop-up above the host control that closes by itself when an item is
// accepted (Enter, a click), on Escape, on a click elsewhere, or when the
// application goes to the background.
#pragma once

#include "platform/ihm/Saisies.h"
#include "ui/base/QLDrawControls.h"

#include <memory>
#include <vector>

namespace Quorlin {

// The platform's list box in the skin's bold font on the input background.
class TQLListBox : public TCustomListBox {
  QL_CLASSE(TQLListBox, TCustomListBox)
public:
  explicit TQLListBox(TComponent* AOwner);
  // Whether the list has the focus afterwards.
  bool DonnerFocus();
};

// What the list posts to its own window to close once the click or the
// change of focus that asked for it is done.
constexpr uint32_t WM_QL_FERMETURE_DIFFEREE = 0x2400;

class TAutoCloseListBox : public TQLListBox {
  QL_CLASSE(TAutoCloseListBox, TQLListBox)
public:
  using TDrawItemEvent = TAbstractAutoCloseListBox::TDrawItemEvent;

  explicit TAutoCloseListBox(TComponent* AOwner);
  ~TAutoCloseListBox() override;

  // The width the items need on the list's font.
  int32_t LargeurContenu();
  // Fills and opens the list under (or above) the combo box whose top-left
  // corner is APos in the parent's client coordinates.
  void Derouler(TPoint APos, const std::vector<String>& AItems, int32_t ARefWidth, int32_t ARefHeight,
                int32_t AItemIndex);
  // Closes the list; FOnHide is raised even when it was already closed.
  void Masquer();
  void Accepter();
  // The mouse wheel of the host moves the selection while the list is open.
  void Deplacer(bool ABas);

  TRect RectListe() const { return FRectListe; }
  TRect RectCombo() const { return FRectCombo; }
  int32_t PremierVisible() const { return FPremierVisible; }

  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  void SetVisible(bool A) override;
  void KeyUp(uint16_t& AKey, TShiftState AShift) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void DoExit() override;

protected:
  void CreateWnd() override;
  bool EstFenetreHaute() const override { return true; }
  void Paint() override;
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override;
  void MouseDownNonClient(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void Defilement() override;
  // The private message the list posted to itself.
  void MessagePrive(uint32_t AMessage);

private:
  friend class TAutoCloseListBoxAbstractLinker;
  void PosterMessage(uint32_t AMessage);
  // The hover frames: every visible item framed in the background, then
  // the item under the point in blue.
  void DessinerCadresSurvol(TCanvas& ACanvas, TPoint APoint);

  int32_t FPremierVisible = 0;
  TRect FRectListe;
  TRect FRectCombo;
  bool FClicNonClient = false;
  TNotifyEvent FOnCloseAccept;
  TNotifyEvent FOnHide;
  int32_t FDropDownCount = 8;
  TDrawItemEvent FOnDrawItem;
  // Where the mouse last moved over the open list (the hover frames are
  // drawn with the items, since a window here is only drawn when painted).
  bool FSurvol = false;
  TPoint FPointSurvol;
};

// The drop-down of the drawn combo boxes over one TAutoCloseListBox: a
// host makes one and hands it to all its combo boxes.
class TAutoCloseListBoxAbstractLinker : public TAbstractAutoCloseListBox {
  QL_CLASSE(TAutoCloseListBoxAbstractLinker, TAbstractAutoCloseListBox)
public:
  // The list belongs to the host's window.
  explicit TAutoCloseListBoxAbstractLinker(TWinControl* AOwner);
  static TAutoCloseListBoxAbstractLinker* CreateControl(TWinControl* AOwner);
  ~TAutoCloseListBoxAbstractLinker() override;

  TNotifyEvent GetOnCloseAccept() override;
  void SetOnCloseAccept(TNotifyEvent A) override;
  TNotifyEvent GetOnHide() override;
  void SetOnHide(TNotifyEvent A) override;
  TDrawItemEvent GetOnDrawItem() override;
  void SetOnDrawItem(TDrawItemEvent A) override;
  int32_t GetItemIndex() override;
  void SetItemIndex(int32_t A) override;
  TFont* GetFont() override;
  TCanvas* GetCanvas() override;
  void SetDropDownCount(int32_t A) override;
  void SetBoundsRect(const TRect& A) override;
  void SetComboRect(const TRect& A) override;
  bool DroppedDown() override;
  void Hide() override;
  void DropDown(TPoint APos, const std::vector<String>& AItems, int32_t ARefWidth, int32_t ARefHeight,
                int32_t AItemIndex) override;

  TAutoCloseListBox* ListBox() const { return FListBox; }

private:
  TAutoCloseListBox* FListBox = nullptr;
  TPointeurFaible<TAutoCloseListBox> FVieListe;
};

} // namespace Quorlin
