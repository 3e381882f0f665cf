// The popup menu of the skinned controls: items that carry a pictogram and
// are drawn by the menu itself, a notification before and after showing,
// and, for long menus, an entry at the top that opens a small window where
// the user finds an item by typing part of its caption.
#pragma once

#include "platform/ihm/Bitmap.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/QLQuorFontCombinaisons.h"

#include <functional>
#include <limits>
#include <vector>

namespace Quorlin {

QL_RESSOURCE(QLPopupMenu, QLPopupMenu_RS_SearchItem, u"Chercher dans ce menu...")
QL_RESSOURCE(QLPopupMenu, QLPopupMenu_RS_FindMenuItem, u"Chercher dans ce menu")
QL_RESSOURCE(QLPopupMenu, QLPopupMenu_RS_Validate, u"Validez avec la touche \"Entrée\"")

// An item with a pictogram and a caption style.
class TDrawMenuItem : public TMenuItem {
  QL_CLASSE(TDrawMenuItem, TMenuItem)
public:
  using TMenuItem::TMenuItem;

  const TypeInfoChar& InfoChar() const { return FInfoChar; }
  void SetInfoChar(const TypeInfoChar& A) { FInfoChar = A; }
  TFontStyles StylePolice() const { return FStylePolice; }
  void SetStylePolice(TFontStyles A) { FStylePolice = A; }
  // The caption given at creation.
  const String& TexteInitial() const { return FTexteInitial; }
  void SetTexteInitial(const String& A) { FTexteInitial = A; }
  // Drawn by the menu's own painting (items added with a pictogram).
  bool DessineParLeMenu() const { return FDessineParLeMenu; }
  void SetDessineParLeMenu(bool A) { FDessineParLeMenu = A; }
  // The accelerator of the caption is not chosen automatically.
  bool AcceleratorManuel() const { return FAcceleratorManuel; }
  void SetAcceleratorManuel(bool A) { FAcceleratorManuel = A; }

private:
  TypeInfoChar FInfoChar;
  TFontStyles FStylePolice;
  String FTexteInitial;
  bool FDessineParLeMenu = false;
  bool FAcceleratorManuel = false;
};

// One clickable item of a menu as the search window lists it.
struct TCandidatMenu {
  String Texte;  // "Parent > Enfant", without the accelerator marks
  TMenuItem* Element = nullptr;
};

class TQLPopupMenu : public TPopupMenu {
  QL_CLASSE(TQLPopupMenu, TPopupMenu)
public:
  // The tag of the search entry; items carrying it are never candidates.
  static constexpr int32_t KMarqueRecherche = std::numeric_limits<int32_t>::min();
  // Past this many clickable entries the menu offers its search entry.
  static constexpr int32_t KSeuilRecherche = 15;

  explicit TQLPopupMenu(TComponent* AOwner);
  ~TQLPopupMenu() override;

  bool OwnerDraw() const { return FOwnerDraw; }
  void SetOwnerDraw(bool A) { FOwnerDraw = A; }
  TNotifyEvent OnPopupClosed;
  TNotifyEvent OnInitBeforePopup;

  // Appended to the top level for -1, else inserted at APosition.
  TDrawMenuItem* AjouterElement(const String& ACaption, TNotifyEvent AOnClick, int32_t APosition = -1);
  TDrawMenuItem* AjouterElementAvecImage(const String& ACaption, const TypeInfoChar& AInfoChar,
                                         TNotifyEvent AOnClick, int32_t APosition = -1);

  void Popup(int32_t X, int32_t Y) override;
  virtual void DoPopupClosed();

  // The entry currently offered for searching, nil until one was inserted.
  TDrawMenuItem* EntreeRecherche() const { return FEntreeRecherche.Get(); }
  // Clickable entries (visible, with a click handler, sub-menus walked),
  // counted no further than one past the threshold.
  static int32_t CompterCliquables(const TMenuItem* AParent);
  // The items as nested HTML lists, for the developer tools: caption,
  // shortcut, and whether hidden, disabled or checked; the search entry
  // left out.
  static String DecrireMenu(const TPopupMenu* AMenu);
  // Every visible, enabled item with a click handler, depth first, the
  // search entry left out.
  static std::vector<TCandidatMenu> Candidats(const TMenuItem* AParent);
  // A new bitmap of a menu check mark's size, the menu's background, the
  // pictogram centred in its own colours; for plain menu items.  The caller
  // owns it.
  static TBitmap* BitmapPourInfoChar(const TypeInfoChar& AInfoChar);
  // An HTML table of the menu's structure for the inspection tools.
  static String DecrireEnHtml(const TPopupMenu* AMenu);

  // Opens the search window at the point the menu was shown at; the item
  // chosen there clicks once the window has closed.
  void DoMnuSearchPopupItem(TObjet* ASender);
  // The search window, shown modally at APoint: a search field over the
  // candidates; answers the chosen item, nil when closed without a choice.
  static TMenuItem* ChercherDansMenu(const std::vector<TCandidatMenu>& ACandidats, TPoint APoint);

  TPoint PointPopup() const { return FPointPopup; }

protected:
  bool ElementDessine(const TMenuItem* AItem) const override;
  void DessinerElement(TCanvas& ACanvas, TMenuItem* AItem, const TRect& ARect, bool ASelectionne) override;
  void DoFermeture() override { DoPopupClosed(); }

private:
  void PreparerEntreeRecherche();

  bool FOwnerDraw = true;
  TPointeurFaible<TDrawMenuItem> FEntreeRecherche;
  TPoint FPointPopup;
};

} // namespace Quorlin
