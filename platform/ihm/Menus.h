// Popup menus: a tree of items with a caption and a click, shown at a
// point of the screen.  Popup returns at once; the chosen item clicks
// later, from the event loop.  A menu drawn by the program itself derives
// from TPopupMenu and shows its own window in Popup.
#pragma once

#include "platform/ihm/Control.h"

namespace Quorlin {

class TMenuItem : public TComponent {
  QL_CLASSE(TMenuItem, TComponent)
public:
  // Owned by a menu item, an item is one of its sub-items.
  explicit TMenuItem(TComponent* AOwner);
  ~TMenuItem() override;

  // "-" makes a separator; "&" marks the accelerator.
  const String& Caption() const { return FCaption; }
  void SetCaption(const String& A) { FCaption = A; }
  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool A) { FEnabled = A; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool A) { FVisible = A; }
  bool Checked() const { return FChecked; }
  void SetChecked(bool A) { FChecked = A; }

  // The sub-items: the items this one owns, in the order they came.
  int32_t Count() const;
  TMenuItem* Items(int32_t AIndice) const;
  void Add(TMenuItem* AItem) { InsertComponent(AItem); }
  // Puts AItem among the sub-items at AIndice (at the end past the last).
  void Insert(int32_t AIndice, TMenuItem* AItem);
  bool EstSeparateur() const { return FCaption == u"-"; }
  // The key combination shown right of the caption ("Ctrl+C"); shown
  // only.
  const String& TexteRaccourci() const { return FTexteRaccourci; }
  void SetTexteRaccourci(const String& A) { FTexteRaccourci = A; }

  TNotifyEvent OnClick;
  virtual void Click();

private:
  String FCaption;
  String FTexteRaccourci;
  bool FEnabled = true;
  bool FVisible = true;
  bool FChecked = false;
};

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

  // Shows the visible items with the menu's top-left corner at the screen
  // point (X, Y).
  virtual void Popup(int32_t X, int32_t Y);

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
