// Popup menus: a tree of items with a caption and a click, shown at a
// point of the screen.  Popup returns at once; the chosen item clicks
// later, from the event loop.  A menu drawn by the program itself derives
// from TPopupMenu and shows its own window in Popup.  An item linked to an
// action shows the action's caption and state and runs it when clicked.
#pragma once

#include "platform/ihm/Actions.h"
#include "platform/ihm/Control.h"

#include <vector>

namespace Quorlin {

class TMenuItem : public TComponent {
  QL_CLASSE(TMenuItem, TComponent)
public:
  // Owned by a menu item, an item is one of its sub-items.
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // "-" makes a separator; "&" marks the accelerator.  While the item is
  // linked to an action, these read and set the action's.
  const String& Caption() const { return Action() ? Action()->Caption() : FCaption; }
  void SetCaption(const String& A) {
    if (TCustomAction* a = Action()) a->SetCaption(A);
    else FCaption = A;
  }
  bool Enabled() const { return Action() ? Action()->Enabled() : FEnabled; }
  void SetEnabled(bool A) {
    if (TCustomAction* a = Action()) a->SetEnabled(A);
    else FEnabled = A;
  }
  bool Visible() const { return Action() ? Action()->Visible() : FVisible; }
  void SetVisible(bool A) {
    if (TCustomAction* a = Action()) a->SetVisible(A);
    else FVisible = A;
  }
  bool Checked() const { return Action() ? Action()->Checked() : FChecked; }
  void SetChecked(bool A) {
    if (TCustomAction* a = Action()) a->SetChecked(A);
    else FChecked = A;
  }
  // The item's picture among its parent's SubMenuImages; -1: none.  An
  // action linked gives its own, which the item may then replace.
  int32_t ImageIndex() const { return FImageIndex; }
  void SetImageIndex(int32_t A) { FImageIndex = A; }
  // Not owned; nil once the action is destroyed.
  TCustomAction* Action() const { return FAction.Get(); }
  void SetAction(TCustomAction* A) {
    FAction = A;
    if (A) FImageIndex = A->ImageIndex();
  }
  // The pictures of the sub-items; not owned.
  TCustomImageList* SubMenuImages() const { return FSubMenuImages.Get(); }
  void SetSubMenuImages(TCustomImageList* A) { FSubMenuImages = A; }
  // The item this one is a sub-item of.
  TMenuItem* Parent() const { return dynamic_cast<TMenuItem*>(Owner()); }

  // The sub-items: the items this one owns, in the order they came.
  int32_t Count() const;
  TMenuItem* Items(int32_t AIndice) const;
  void Add(TMenuItem* AItem) { InsertComponent(AItem); }
  // Puts AItem among the sub-items at AIndice (at the end past the last).
  void Insert(int32_t AIndice, TMenuItem* AItem);
  // Takes AItem out of the sub-items without freeing it: it is then the
  // caller's.
  void Remove(TMenuItem* AItem);
  // -1 when AItem is not a sub-item.
  int32_t IndexOf(const TMenuItem* AItem) const;
  // The sub-item of that caption, accelerator marks and case ignored.
  TMenuItem* Find(StringView ACaption) const;
  bool EstSeparateur() const { return Caption() == u"-"; }
  // Separators that would stand first, last or after another among the
  // visible sub-items are hidden, the others shown.
  void RethinkLines();
  // Done on every showing of the menu.
  bool AutoLineReduction() const { return FAutoLineReduction; }
  void SetAutoLineReduction(bool A) { FAutoLineReduction = A; }
  // Updates the linked action (before showing).
  void InitiateAction();
  // Shown when the pointer rests on the item, enabled or not (why it is
  // not, for one that is not).
  const String& Hint() const { return FHint; }
  void SetHint(const String& A) { FHint = A; }
  // The key combination shown right of the caption ("Ctrl+C"); shown
  // only.
  const String& TexteRaccourci() const { return FTexteRaccourci; }
  void SetTexteRaccourci(const String& A) { FTexteRaccourci = A; }

  TNotifyEvent OnClick;
  virtual void Click();

private:
  String FCaption;
  String FHint;
  String FTexteRaccourci;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
  int32_t FImageIndex = -1;
  bool FAutoLineReduction = false;
  TPointeurFaible<TCustomAction> FAction;
  TPointeurFaible<TCustomImageList> FSubMenuImages;
};

// The captions of one menu's lines as shown, each with a letter of its own
// for the keyboard ("&" before it): the one its caption marks when no line
// before took it, else the first free initial of one of its words, else
// its first free letter or digit (letters are compared without case;
// "&&" stands for "&").  A line whose letters are all taken shows none.
std::vector<String> CaptionsAvecTouchesAcces(const std::vector<String>& ACaptions);

class TFenetreMenu;

class TPopupMenu : public TComponent {
  QL_CLASSE(TPopupMenu, TComponent)
  friend class TFenetreMenu;

public:
  explicit TPopupMenu(TComponent* AOwner);
  ~TPopupMenu() override;

  // The root item: the menu's items are its sub-items.
  TMenuItem* Items() const { return FItems; }
  // The component that opened the menu last.
  TComponent* PopupComponent() const { return FPopupComponent; }
  void SetPopupComponent(TComponent* A) { FPopupComponent = A; }
  TNotifyEvent OnPopup;
  // Controls show the menu by themselves on a context-menu request.
  bool AutoPopup = true;

  // Shows the visible items with the menu's top-left corner at the screen
  // point (X, Y), their actions updated first.
  virtual void Popup(int32_t X, int32_t Y);
  // Updates the actions of every item, then reduces the lines of the items
  // that ask for it.
  void PreparerAffichage();

protected:
  // Items the menu paints itself: the system sizes them and draws its
  // frame, then DessinerElement paints over the item's rectangle (client
  // coordinates of the menu's window), ASelectionne while it is the one
  // under the mouse or the keyboard.
  virtual bool ElementDessine(const TMenuItem*) const { return false; }
  virtual void DessinerElement(TCanvas&, TMenuItem*, const TRect&, bool /*ASelectionne*/) {}
  // The menu shown by Popup closed, chosen from or dismissed; before the
  // chosen item clicks.
  virtual void DoFermeture() {}

private:
  TMenuItem* FItems = nullptr;
  TComponent* FPopupComponent = nullptr;
};

} // namespace Quorlin
