// A whole action list as menu items: one item per action, filed in
// sub-menus by the actions' categories ("Racine/Outils<3>/Fichier": a
// sub-menu "Outils" with picture 3, and "Fichier" below it).  The server
// bar's and other popup menus are built this way.
#pragma once

#include "platform/ihm/Actions.h"
#include "platform/ihm/Menus.h"

#include <map>
#include <vector>

namespace Quorlin {

// The action of a category sub-menu: shown while one of its children is.
class THackedAction : public TCustomAction {
  QL_CLASSE(THackedAction, TCustomAction)
public:
  THackedAction(TComponent* AOwner, TMenuItem* AMenu);
  TMenuItem* Menu() const { return FMenu.Get(); }
  bool Update() override;
  void MettreAJourVisibilite();

private:
  TPointeurFaible<TMenuItem> FMenu;
};

class TUtilAffichageListeActions {
public:
  struct TypeInfoCategorie {
    String FTitre;
    int32_t FIndiceImage = -1;
  };

  // AListeImages becomes AMenuPere's sub-menu pictures when it has none.
  static void AjouterListeImage(TCustomImageList* AListeImages, TMenuItem* AMenuPere);
  // Appends one item per action of the list under AMenuPere (a line first
  // when asked and needed); the number of items added to AMenuPere itself,
  // line and category sub-menus included.
  static int32_t ConstruireMenu(TActionList* AListeActions, TMenuItem* AMenuPere, bool AAvecSeparateur);

private:
  using TCorrespondances = std::map<int32_t, int32_t>;
  static void FusionnerImages(TActionList* AListeActions, TMenuItem* AMenuPere, TCorrespondances& AImages);
  static TMenuItem* MenuCategorie(TActionList* AListeActions, const String& ACategorie, TMenuItem* AMenuPere,
                                  int32_t APos, const TCorrespondances& AImages,
                                  std::vector<THackedAction*>& ACreees);
};

} // namespace Quorlin
