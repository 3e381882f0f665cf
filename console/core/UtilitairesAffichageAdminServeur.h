// What the main window and the entities' banners share: the banner
// instantiator and the description of the menus a banner or a page merges
// into the main menu.
#pragma once

#include "platform/ihm/Graphiques.h"
#include "platform/rtl/Interface.h"

#include <vector>

namespace Quorlin {

class TAction;
class TComponent;
class TControl;
class TEntiteAdministrable;
class TGestionMenuConfigurationAdminServeur;
class TMenuItem;
class TQLSkinData;

// Bit 0 separator before, bit 1 the item shows the elevation shield.
using TypeOptionsFabricationMenus = uint8_t;
inline constexpr TypeOptionsFabricationMenus OFM_Break = 1;
inline constexpr TypeOptionsFabricationMenus OFM_Elevation = 2;

// One level of a menu path.
struct TypeInfosMenuPere {
  String Caption;
  bool Break = false;
  int32_t GroupIndex = 0;
};

struct TypeAction {
  TAction* Action = nullptr;
  TypeOptionsFabricationMenus Options = 0;
};

// Actions to place under a path of (sub)menus.
struct TypeInfosMenus {
  std::vector<TypeInfosMenuPere> MenusPeres;
  std::vector<TypeAction> Actions;
};

// From parallel arrays: the path's captions, break flags and group indexes
// (same length), the actions and their options (same length).
TypeInfosMenus ConstruireInfosMenus(const std::vector<String>& ACaptions, const std::vector<bool>& ABreaks,
                                    const std::vector<int32_t>& AGroupIndex, const std::vector<TAction*>& AActions,
                                    const std::vector<TypeOptionsFabricationMenus>& AOptions);

// Builds an entity's banner: the menus it wants merged and its support
// provider come back beside it.
struct IInstanciateurFrameAdminServeur : IInterface {
  QL_INTERFACE(IInstanciateurFrameAdminServeur, IInterface, "{1B9F5E7F-DCD6-4EB0-B831-CA4DB276641A}")
  virtual TControl* CreerFrameBandeau(TComponent* AOwner, TMenuItem* AMenu, TEntiteAdministrable* AEntite,
                                      TQLSkinData* ASkinData, TColor ACouleur, const String& ATexteAssistance,
                                      TGestionMenuConfigurationAdminServeur* AMenuConfiguration,
                                      std::vector<TypeInfosMenus>& AMenus, TRef<IInterface>& AFournisseurAssistance) = 0;
};

} // namespace Quorlin
