// A menu built from named sectors: parts of the console add their actions
// to a sector by its name, and a build groups each sector's actions, sets a
// line before each group that asks for one, and orders them by the position
// asked for.  The configuration menu is built this way.
#pragma once

#include "platform/ihm/Actions.h"
#include "platform/ihm/Menus.h"
#include "platform/rtl/InfoType.h"

#include <map>
#include <vector>

namespace Quorlin {

QL_ENUMERATION(TypePositionDansSecteur, auDebut, aLaSuite, aLaFin)

// Attached to a built menu item: its update updates the actions of the
// item's children and hides the redundant lines, each time the menu shows.
class TAction_RethinkLines : public TAction {
  QL_CLASSE(TAction_RethinkLines, TAction)
public:
  // Owned by AMenuItem, and its action.
  explicit TAction_RethinkLines(TMenuItem* AMenuItem);
};

class TStructureMenu : public TObjet {
  QL_CLASSE(TStructureMenu, TObjet)
public:
  struct TypeSecteur {
    String libelle;  // may be empty
    int32_t pere = -1;  // -1: a root
    bool separat = false;  // a line precedes the sector's group
  };
  struct TypeElement {
    String libelle;  // empty for an action
    TMenuItem* item = nullptr;  // made at the first build
    TAction* action = nullptr;
    int32_t secteur = -1;
    TypePositionDansSecteur position = TypePositionDansSecteur::aLaSuite;
  };

  TStructureMenu() = default;
  // Frees the items the builds took out of their menu and no menu took back.
  ~TStructureMenu() override;

  // Each name a sub-sector of AConteneur, in order (AConteneur made a root
  // sector when it does not exist).
  void AjouterSecteurs(const String& AConteneur, const std::vector<String>& ASecteurs);
  // The element's index; -1 when no sector has that name.
  int32_t AjouterActionMenu(const String& AConteneur, TAction* AAction, TypePositionDansSecteur APosition);
  // Frees the items of the sector's elements and of its sub-sectors'.
  void ViderContenu(const String& AConteneur);
  void SetSeparateur(const String& ASecteur, bool AAvecSeparateur);
  // Rebuilds ATopMenu's items from the sector of that name and its
  // descendants, or from every sector for a name that is none.
  void MettreAJourMenu(TMenuItem* ATopMenu, const String& ASecteur);

  const std::vector<TypeElement>& Elements() const { return FElements; }
  const std::vector<TypeSecteur>& Secteurs() const { return FSecteurs; }
  const std::vector<int32_t>& RangSecteurs() const { return FRangSects; }
  const std::vector<int32_t>& RangElements() const { return FRangElems; }
  int32_t ChercherSecteur(const String& ANom) const;

private:
  bool EstDansSousArbre(int32_t APere, int32_t AIndice) const;
  int32_t RangSecteur(int32_t AIndice) const;
  int32_t AjouterSecteur(int32_t APere, const String& ANom);
  int32_t AjouterSousSecteur(const String& AConteneur, const String& ANom);
  int32_t AjouterElement(const String& ALibelle, TMenuItem* AItem, TAction* AAction, int32_t ASecteur,
                         TypePositionDansSecteur APosition);
  void ViderSecteur(int32_t AIndice);
  void Construire(TMenuItem* AMenu, int32_t ASecteur, int32_t& AIndice);
  // Takes an item out of its menu; kept to be freed when no menu takes it back.
  void Retirer(TMenuItem* AMenu, TMenuItem* AItem);

  std::vector<TypeElement> FElements;
  std::vector<TypeSecteur> FSecteurs;
  // Named sectors by their name in capitals.
  std::map<String, int32_t> FLibelles;
  std::vector<int32_t> FRangSects;
  std::vector<int32_t> FRangElems;
  std::vector<TPointeurFaible<TMenuItem>> FRetires;
};

} // namespace Quorlin
