// The combo box: a closed box showing the selected item, with an arrow at
// its right end, and a drop-down list of the items that opens below it (or
// above it near the bottom of the screen) without taking the activation:
// the keys stay with the box.  The list closes when an item is clicked,
// on Enter or Escape, on a click anywhere else and when the application
// goes to the background.
#pragma once

#include "platform/ihm/Saisies.h"

#include <vector>

namespace Quorlin {

enum TComboBoxStyle : uint8_t { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

// The drop-down list of a combo box (the hooks name its window "ComboLBox").
class TListeComboBox : public TCustomListBox {
  QL_CLASSE(TListeComboBox, TCustomListBox)
public:
  TListeComboBox(TComponent* AOwner, TCustomComboBox* ACombo);
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;

protected:
  bool EstFenetreHaute() const override { return true; }
  void CreateWnd() override;
  void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat) override;

private:
  TCustomComboBox* FCombo;
};

class TCustomComboBox : public TCustomControl {
  QL_CLASSE(TCustomComboBox, TCustomControl)
public:
  explicit TCustomComboBox(TComponent* AOwner);
  ~TCustomComboBox() override;

  // The items; every change goes through these so that the box hears of
  // it (the add, insert and delete messages of the system's combo box).
  const std::vector<String>& Items() const { return FItems; }
  int32_t Count() const { return int32_t(FItems.size()); }
  // The item's index (its place in order when Sorted).
  int32_t AddItem(const String& AItem);
  void InsertItem(int32_t AIndex, const String& AItem);
  void DeleteItem(int32_t AIndex);
  void ClearItems();
  void SetItems(const std::vector<String>& AItems);
  int32_t IndexOf(StringView AItem) const;

  // -1: none selected.  Setting it is the select message: no OnChange.
  int32_t ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int32_t A);
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle A);
  bool Sorted() const { return FTrie; }
  void SetSorted(bool A);
  bool AutoComplete() const { return FAutoComplete; }
  void SetAutoComplete(bool A) { FAutoComplete = A; }
  int32_t DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int32_t A) { FDropDownCount = std::max(1, A); }
  // The drop-down list's least width (its own messages: 0 until set).
  int32_t DroppedWidth() const { return FLargeurDeroulee; }
  void SetDroppedWidth(int32_t A) { FLargeurDeroulee = std::max(0, A); }
  // The height of an item of the list; the font's when 0.
  int32_t ItemHeight() const;
  void SetItemHeight(int32_t A) { FHauteurItem = std::max(0, A); }
  int32_t MaxLength() const { return FLongueurMax; }
  void SetMaxLength(int32_t A) { FLongueurMax = std::max(0, A); }
  bool DroppedDown() const;
  void SetDroppedDown(bool A);
  // The drop-down list, nullptr until first opened.
  TListeComboBox* Liste() const { return FListe; }
  // Where the list was last placed on the screen.
  TRect RectListe() const { return FRectListe; }

  void KeyDown(uint16_t& AKey, TShiftState AShift) override;
  void KeyPress(char16_t& AKey) override;
  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void DoExit() override;

  TNotifyEvent OnChange;
  TNotifyEvent OnSelect;
  TNotifyEvent OnDropDown;
  TNotifyEvent OnCloseUp;

protected:
  friend class TListeComboBox;
  // One item (ARect in the coordinates of the canvas it is drawn on: the
  // box's, with odComboBoxEdit in the state, or the list's).
  virtual void DrawItem(int32_t AIndex, const TRect& ARect, TOwnerDrawState AEtat);
  // The list is about to drop down: it is placed and shown here.
  virtual void AdjustDropDown();
  // An item was added, inserted or deleted.
  virtual void ItemsChanged() {}
  // The selection was set (by the program or the user).
  virtual void SelectionChanged() {}
  // The canvas items are drawn on now (the box's or the list's).
  TCanvas* CanvasItem() { return FCanvasItem ? FCanvasItem : Canvas(); }
  // The rectangle of the selected item in the closed box.
  TRect RectBoite() const;
  // The arrow's width at the right end.
  int32_t LargeurFleche() const;
  void Paint() override;
  void Destroying() override;

private:
  void Choisir(int32_t AIndex, bool AUtilisateur);
  void Fermer(bool AAccepter);
  void Retrier();
  std::vector<String> FItems;
  int32_t FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  bool FTrie = false;
  bool FAutoComplete = true;
  int32_t FDropDownCount = 8;
  int32_t FLargeurDeroulee = 0;
  int32_t FHauteurItem = 0;
  int32_t FLongueurMax = 0;
  TListeComboBox* FListe = nullptr;  // owned
  TRect FRectListe;
  HHOOK FCrochet = 0;
  // The press that opened the list, which the hook may see again on its
  // way to the parents.
  bool FAppuiOuverture = false;
  TPoint FPointOuverture;
  TCanvas* FCanvasItem = nullptr;
};

} // namespace Quorlin
