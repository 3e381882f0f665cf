/*
 * Keeps a tree of sectors and a list of elements, and turns them into the items of a menu.
 * FSecteurs and FElements hold the entries, while FRangSects and FRangElems hold their indices in
 * display order. The adding methods keep these orders up to date, and MettreAJourMenu then has
 * Construire walk FRangElems and bring the menu into line, reusing the items already there.
 */
#include "console/core/GestionStructureMenu.h"

#include "platform/rtl/Chaine.h"

namespace Quorlin {

TAction_RethinkLines::TAction_RethinkLines(TMenuItem* AMenuItem) : TAction(AMenuItem) {
  // The item shows its action's caption: keep its own.
  SetCaption(AMenuItem->Caption());
  OnExecute = [](TObjet*) {};
  // The handler holds the item weakly, so an update that comes after the item's destruction does
  // nothing.
  TPointeurFaible<TMenuItem> item(AMenuItem);
  OnUpdate = [item](TObjet*) {
    TMenuItem* menu = item.Get();
    if (!menu) return;
    // The children's actions are refreshed first, so that the lines are worked out from their
    // current state.
    for (int32_t i = 0; i < menu->Count(); ++i) menu->Items(i)->InitiateAction();
    menu->RethinkLines();
  };
  AMenuItem->SetAction(this);
}

TStructureMenu::~TStructureMenu() {
  // Removed items that still have an owner are left to it; only those without one are freed here.
  for (const auto& faible : FRetires)
    if (TMenuItem* item = faible.Get(); item && !item->Owner()) item->Free();
}

int32_t TStructureMenu::ChercherSecteur(const String& ANom) const {
  const auto it = FLibelles.find(AnsiUpperCase(ANom));
  return it == FLibelles.end() ? -1 : it->second;
}

// Climbs from AIndice towards the root. The equality test comes first, so APere = -1 matches every
// sector: each climb ends at the -1 of a root.
bool TStructureMenu::EstDansSousArbre(int32_t APere, int32_t AIndice) const {
  for (;;) {
    if (AIndice == APere) return true;
    if (AIndice < 0 || AIndice >= int32_t(FSecteurs.size())) return false;
    AIndice = FSecteurs[size_t(AIndice)].pere;
  }
}

int32_t TStructureMenu::RangSecteur(int32_t AIndice) const {
  for (int32_t i = int32_t(FRangSects.size()) - 1; i >= 0; --i)
    if (FRangSects[size_t(i)] == AIndice) return i;
  return -1;
}

int32_t TStructureMenu::AjouterSecteur(int32_t APere, const String& ANom) {
  if (!ANom.empty()) {
    const int32_t existant = ChercherSecteur(ANom);
    if (existant >= 0) {
      // A sector met first as a container finds its parent; its place stays.
      TypeSecteur& s = FSecteurs[size_t(existant)];
      // (never under one of its own sub-sectors: the tree stays a tree)
      if (s.pere < 0 && !EstDansSousArbre(existant, APere)) s.pere = APere;
      return existant;
    }
  }
  const int32_t indice = int32_t(FSecteurs.size());
  // A nameless sector gets no separator by default and no entry in FLibelles, so each such call
  // creates a new one.
  FSecteurs.push_back({ANom, APere, !ANom.empty()});
  if (!ANom.empty()) FLibelles[AnsiUpperCase(ANom)] = indice;
  if (APere < 0) {
    FRangSects.push_back(indice);
    return indice;
  }
  // Right after the last place of the parent's subtree.
  int32_t apres = RangSecteur(APere);
  // With roots 0 and 1 ranked [0, 1], a child 2 of sector 0 gives [0, 2, 1], and a second child 3
  // gives [0, 2, 3, 1].
  for (int32_t i = std::max(apres, 0); i < int32_t(FRangSects.size()); ++i)
    if (EstDansSousArbre(APere, FRangSects[size_t(i)])) apres = i;
  FRangSects.insert(FRangSects.begin() + (apres + 1), indice);
  return indice;
}

int32_t TStructureMenu::AjouterSousSecteur(const String& AConteneur, const String& ANom) {
  int32_t conteneur = -1;
  // The latest sector is tried first, which is the only way to reach a nameless container.
  if (!FSecteurs.empty() && SameText(FSecteurs.back().libelle, AConteneur))
    conteneur = int32_t(FSecteurs.size()) - 1;
  else
    conteneur = ChercherSecteur(AConteneur);
  if (conteneur < 0) conteneur = AjouterSecteur(-1, AConteneur);
  return AjouterSecteur(conteneur, ANom);
}

void TStructureMenu::AjouterSecteurs(const String& AConteneur, const std::vector<String>& ASecteurs) {
  for (const String& nom : ASecteurs) AjouterSousSecteur(AConteneur, nom);
}

int32_t TStructureMenu::AjouterElement(const String& ALibelle, TMenuItem* AItem, TAction* AAction, int32_t ASecteur,
                                       TypePositionDansSecteur APosition) {
  const int32_t indice = int32_t(FElements.size());
  FElements.push_back({ALibelle, AItem, AAction, ASecteur, APosition});
  const int32_t c = RangSecteur(ASecteur);
  // Searches backwards from the end for the insertion place. If A has sub-sector B and C follows,
  // adding a to [b, c] passes c and stops at b, giving [b, a, c].
  size_t d = FRangElems.size();
  // Before the sectors shown after this one, except its own sub-sectors.
  while (d > 0) {
    const int32_t secteur = FElements[size_t(FRangElems[d - 1])].secteur;
    if (RangSecteur(secteur) > c && !EstDansSousArbre(ASecteur, secteur)) --d;
    else break;
  }
  // Within the sector: first ones first, last ones last.
  while (d > 0) {
    const TypeElement& e = FElements[size_t(FRangElems[d - 1])];
    if (e.secteur != ASecteur) break;
    // An aLaSuite element goes before the aLaFin ones: y added to [x, z], with z aLaFin, gives [x,
    // y, z]. Of two auDebut elements, the later one comes first.
    if (APosition == TypePositionDansSecteur::auDebut ||
        (APosition == TypePositionDansSecteur::aLaSuite && e.position == TypePositionDansSecteur::aLaFin))
      --d;
    else
      break;
  }
  FRangElems.insert(FRangElems.begin() + ptrdiff_t(d), indice);
  return indice;
}

int32_t TStructureMenu::AjouterActionMenu(const String& AConteneur, TAction* AAction,
                                          TypePositionDansSecteur APosition) {
  const int32_t secteur = ChercherSecteur(AConteneur);
  if (secteur < 0) return -1;
  return AjouterElement(String(), nullptr, AAction, secteur, APosition);
}

void TStructureMenu::ViderSecteur(int32_t AIndice) {
  // Goes backwards so that an erasure does not shift the entries still to be visited. The indices
  // returned earlier by AjouterElement are not stable across this call.
  for (int32_t i = int32_t(FElements.size()) - 1; i >= 0; --i) {
    if (FElements[size_t(i)].secteur != AIndice) continue;
    if (TMenuItem* item = FElements[size_t(i)].item) item->Free();
    FElements.erase(FElements.begin() + i);
    // The ranks must follow the erasure: removing element 2 turns [0, 2, 3, 1] into [0, 2, 1].
    std::erase(FRangElems, i);
    for (int32_t& rang : FRangElems)
      if (rang > i) --rang;
  }
  for (int32_t j = AIndice + 1; j < int32_t(FSecteurs.size()); ++j)
    if (FSecteurs[size_t(j)].pere == AIndice) ViderSecteur(j);
}

void TStructureMenu::ViderContenu(const String& AConteneur) {
  const int32_t secteur = ChercherSecteur(AConteneur);
  if (secteur >= 0) ViderSecteur(secteur);
}

void TStructureMenu::SetSeparateur(const String& ASecteur, bool AAvecSeparateur) {
  const int32_t secteur = ChercherSecteur(ASecteur);
  if (secteur >= 0) FSecteurs[size_t(secteur)].separat = AAvecSeparateur;
}

// The item is taken out but not destroyed, since an element may still refer to it and a later
// build may insert it again. The weak pointer lets the destructor free it if it stays without an
// owner.
void TStructureMenu::Retirer(TMenuItem* AMenu, TMenuItem* AItem) {
  AMenu->Remove(AItem);
  std::erase_if(FRetires, [](const TPointeurFaible<TMenuItem>& A) { return !A || A->Owner(); });
  FRetires.emplace_back(AItem);
}

void TStructureMenu::Construire(TMenuItem* AMenu, int32_t ASecteur, int32_t& AIndice) {
  int32_t p = 0;
  auto element = [&]() -> TypeElement& { return FElements[size_t(FRangElems[size_t(AIndice)])]; };
  // Starting from the first element's own sector avoids a line at the top of the menu.
  int32_t precedent = AIndice < int32_t(FRangElems.size()) ? element().secteur : -1;
  while (AIndice < int32_t(FRangElems.size()) && EstDansSousArbre(ASecteur, element().secteur)) {
    TypeElement& e = element();
    const int32_t b = e.secteur;
    // A line between groups; none back from a sub-sector to its parent.
    if (b != precedent && !EstDansSousArbre(b, precedent)) {
      precedent = b;
      const bool avecLigne = FSecteurs[size_t(b)].separat;
      // A separator already standing here is reused or freed, so rebuilding does not pile up
      // lines.
      if (p < AMenu->Count() && AMenu->Items(p)->EstSeparateur()) {
        if (avecLigne) ++p;
        else AMenu->Items(p)->Free();
      } else {
        if (avecLigne) {
          auto* ligne = Nouveau<TMenuItem>(AMenu);
          ligne->SetCaption(u"-");
          AMenu->Insert(p, ligne);
          ++p;
        }
        AMenu->SetAutoLineReduction(true);
      }
    }
    const int32_t place = e.item ? AMenu->IndexOf(e.item) : -1;
    if (place >= p) {
      // Already built: what stands before it here goes.
      for (int32_t n = place - p; n > 0; --n) Retirer(AMenu, AMenu->Items(p));
      ++AIndice;
      ++p;
      continue;
    }
    // A created item is stored in the element, so the next build finds it; an item shown in
    // another menu is taken out of it first.
    if (!e.item) e.item = Nouveau<TMenuItem>(AMenu);
    else if (TMenuItem* ailleurs = e.item->Parent(); ailleurs && ailleurs != AMenu) ailleurs->Remove(e.item);
    AMenu->Insert(p, e.item);
    ++p;
    e.item->SetAction(e.action);
    ++AIndice;
  }
  while (p < AMenu->Count()) Retirer(AMenu, AMenu->Items(p));
  Nouveau<TAction_RethinkLines>(AMenu);
}

void TStructureMenu::MettreAJourMenu(TMenuItem* ATopMenu, const String& ASecteur) {
  if (!ATopMenu) return;
  // A name that is not found gives -1, and the whole tree is then built into the menu.
  const int32_t s = ChercherSecteur(ASecteur);
  int32_t i = 0;
  while (i < int32_t(FRangElems.size()) && FElements[size_t(FRangElems[size_t(i)])].secteur < s) ++i;
  Construire(ATopMenu, s, i);
}

} // namespace Quorlin
