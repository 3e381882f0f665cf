// The model of a context menu: entries pointing at existing menu items (a
// form's menus, its actions' items), each with a group, a rank in its group,
// an optional caption and optional pictures.  Each time the popup is about
// to open, its items are thrown away and built again as fresh copies of the
// entries' items, sorted, a separator between groups: changes made to the
// source items since the last opening show at once.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Control.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TCustomImageList;
class TMenuItem;
class TQLPopupMenu;
class TListeMenuContextuelItem;

// One entry.  With no menu item but a list of sub-entries it is a group
// entry, shown as a sub-menu of its sub-entries.
class TMenuContextuelItem : public TObjet {
  QL_CLASSE(TMenuContextuelItem, TObjet)
public:
  TMenuContextuelItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, int32_t AImageInd,
                      int32_t AImageEna, const String& ACaption);
  ~TMenuContextuelItem() override;

  TMenuItem* MenuItem() const;
  uint32_t Groupe() const { return FGroupe; }
  uint32_t Rang() const { return FRang; }
  int32_t ImageInd() const { return FImageInd; }
  int32_t ImageEna() const { return FImageEna; }
  TListeMenuContextuelItem* ListeSousMenus() const { return FListeSousMenusAssocies.get(); }
  bool EstGroupe() const { return !MenuItem() && FListeSousMenusAssocies; }

  // A group entry reads True; an ordinary one its item's flag.  Writing
  // goes to the item when there is one.
  bool Visible() const;
  void SetVisible(bool A);
  bool Enabled() const;
  void SetEnabled(bool A);
  // The entry's own caption, else its item's, else empty.
  String Caption() const;
  void SetCaption(const String& A) { FCaption = A; }
  // An ordinary entry is active when its item is enabled; a group entry when
  // one of its sub-entries' items is.
  bool EntreeActive() const;

private:
  friend class TListeMenuContextuelItem;
  TPointeurFaible<TMenuItem> FMenuItem;  // not owned
  uint32_t FGroupe = 0;
  String FCaption;
  int32_t FImageInd = -1;
  int32_t FImageEna = -1;
  uint32_t FRang = 0;
  std::unique_ptr<TListeMenuContextuelItem> FListeSousMenusAssocies;
};

// The entries, owned.
class TListeMenuContextuelItem {
public:
  TMenuContextuelItem* Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, const String& ACaption,
                               int32_t AImageInd, int32_t AImageEna);
  // A group entry: no item, an empty list of sub-entries to fill.
  TMenuContextuelItem* AjouterGroupe(uint32_t AGroupe, uint32_t ARang, const String& ACaption, int32_t AImageInd,
                                     int32_t AImageEna);
  int32_t Count() const { return int32_t(FElements.size()); }
  TMenuContextuelItem& Elements(int32_t AIndice) const { return *FElements.at(size_t(AIndice)); }
  // The pictures given to a popup that has none.
  TCustomImageList* ImageList() const { return FImageList.Get(); }
  void SetImageList(TCustomImageList* A) { FImageList = A; }
  // By group, then rank, then caption ignoring case in the user's locale;
  // entries that compare equal keep their order.
  void Trier();

private:
  std::vector<std::unique_ptr<TMenuContextuelItem>> FElements;
  TPointeurFaible<TCustomImageList> FImageList;
};

class TMenuContextuel : public TObjetInterfacable {
  QL_CLASSE(TMenuContextuel, TObjetInterfacable)
public:
  // Takes over the popup's OnInitBeforePopup; the popup is not owned and
  // must outlive the model's use.
  explicit TMenuContextuel(TQLPopupMenu* APopupMenu);
  ~TMenuContextuel() override;

  // ARang 0 stands for the number of entries so far: entries added without
  // a rank keep their order of addition.
  TMenuContextuelItem* Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang = 0);
  TListeMenuContextuelItem& Entrees() { return FEntrees; }
  TQLPopupMenu* PopupMenu() const { return FPopupMenu; }

  // Empties the popup and builds its items from the entries.
  void InitAvantPopup(TObjet* ASender);

  // After the popup was emptied and the entries sorted, before the items are
  // built (Sender: the model); entries it adds are built last, unsorted.
  TNotifyEvent SurAvantConstruction;
  // After the items were built (Sender: the popup).
  TNotifyEvent SurApresConstruction;

  // Called before every popup is built, with the application's main form
  // as Sender, so that the main form brings its menus and actions up to
  // date; skipped without a main form.
  static inline TNotifyEvent SurAvantMenuFichePrincipale;

protected:
  virtual void CopierMenuItem(const TMenuItem& ASource, TMenuItem& ADestination);
  // The item is visible and so is every ancestor, each one enabled too.
  virtual bool EstVisibleDansMenu(const TMenuItem& ASource);
  // A new empty item appended to AParent (the popup's top level when nil).
  virtual TMenuItem* CreerMenuItem(TMenuItem* AParent);

private:
  void ConstruireEntree(const TMenuContextuelItem& AEntree);
  void AjouterSeparateur(TMenuItem* AParent);
  static void AppliquerImage(const TMenuContextuelItem& AEntree, TMenuItem& AItem);

  TQLPopupMenu* FPopupMenu;
  TListeMenuContextuelItem FEntrees;
};

} // namespace Quorlin
