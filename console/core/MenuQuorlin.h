// The internal-usage menu, meant for the maker's own staff: shown only on
// machines that carry its marker in the machine's settings (or with the
// developer option that skips the check), filled with given actions and,
// when asked, the choice of deployment environment.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/Actions.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/ChaineRessource.h"

#include <vector>

namespace Quorlin {

struct IInformationApplication;

QL_RESSOURCE(MenuQuorlin, RS_EnvironnementProduction, u"Environnement Production")
QL_RESSOURCE(MenuQuorlin, RS_EnvironnementPreProduction, u"Environnement PréProduction")
QL_RESSOURCE(MenuQuorlin, RS_EnvironnementDeveloppement, u"Environnement Développement")

// Where the marker is kept in the machine's settings, and what its clear
// bytes begin with.
inline constexpr const char16_t* CleUsageInterne = u"Software\\Quorlin\\UsageInterne\\";
inline constexpr const char16_t* ValeurConfigMenuQuorlin = u"ConfigMenuQuorlin";
inline constexpr char MarqueurMenuQuorlin[] = "QL";

// An action owned by its menu item, with its caption.
class TActionMenuQuorlin : public TAction {
  QL_CLASSE(TActionMenuQuorlin, TAction)
public:
  TActionMenuQuorlin(TComponent* AOwner, const String& ACaption);
};

// Checked while the application runs in its environment (0 production, 1
// pre-production, 2 development); executing it makes it the current one.
class TActionMenuQuorlinEnvironnement : public TActionMenuQuorlin {
  QL_CLASSE(TActionMenuQuorlinEnvironnement, TActionMenuQuorlin)
public:
  TActionMenuQuorlinEnvironnement(TComponent* AOwner, uint8_t AEnvironnement,
                                  IInformationApplication* AInformationApplication);
  uint8_t Environnement() const { return FEnvironnement; }

private:
  uint8_t FEnvironnement;
  TRef<IInformationApplication> FInformationApplication;
};

// A menu item that frees its action with it.
class TMenuItemQuorlin : public TMenuItem {
  QL_CLASSE(TMenuItemQuorlin, TMenuItem)
public:
  using TMenuItem::TMenuItem;
  ~TMenuItemQuorlin() override;
};

class TMenuQuorlin : public TClasseNonInstanciable {
public:
  // True at once with the option VerifRegistreMenuQuorlin off; otherwise the
  // machine's marker, read at the first call and kept for the run.
  static bool EstVisible();
  // The marker's test itself, uncached: the value is read, de-obfuscated,
  // and must hold more than two bytes beginning with the marker.
  static bool MarqueurPresent();
  static void AjouterSeparateur(TMenuItem* AMenuQuorlin);
  // AAction is the new item's, which frees it.
  static void AjouterMenuAction(TMenuItem* AMenuQuorlin, TActionMenuQuorlin* AAction);
  // EstVisible; when True the menu is filled: the actions in their order,
  // lines between the groups, the environments above when the application
  // information is given.
  static bool Configurer(TMenuItem* AMenuQuorlin, IInformationApplication* AInformationApplication,
                         const std::vector<TActionMenuQuorlin*>& AActions);
};

} // namespace Quorlin
