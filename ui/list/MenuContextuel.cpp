#include "ui/list/MenuContextuel.h"

#include "foundation/EtapesComparaison.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Menus.h"
#include "ui/controls/QLPopupMenu.h"

#include <algorithm>

namespace Quorlin {

TMenuContextuelItem::TMenuContextuelItem(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang, int32_t AImageInd,
                                         int32_t AImageEna, const String& ACaption)
    : FMenuItem(AMenuItem), FGroupe(AGroupe), FCaption(ACaption), FImageInd(AImageInd), FImageEna(AImageEna),
      FRang(ARang) {}

TMenuContextuelItem::~TMenuContextuelItem() = default;

TMenuItem* TMenuContextuelItem::MenuItem() const { return FMenuItem.Get(); }

bool TMenuContextuelItem::Visible() const { return EstGroupe() || (MenuItem() && MenuItem()->Visible()); }

void TMenuContextuelItem::SetVisible(bool A) {
  if (TMenuItem* m = MenuItem()) m->SetVisible(A);
}

bool TMenuContextuelItem::Enabled() const { return EstGroupe() || (MenuItem() && MenuItem()->Enabled()); }

void TMenuContextuelItem::SetEnabled(bool A) {
  if (TMenuItem* m = MenuItem()) m->SetEnabled(A);
}

String TMenuContextuelItem::Caption() const {
  if (!FCaption.empty()) return FCaption;
  if (TMenuItem* m = MenuItem()) return m->Caption();
  return {};
}

bool TMenuContextuelItem::EntreeActive() const {
  if (!EstGroupe()) return MenuItem() && MenuItem()->Enabled();
  const TListeMenuContextuelItem& sous = *FListeSousMenusAssocies;
  for (int32_t i = 0; i < sous.Count(); ++i)
    if (TMenuItem* m = sous.Elements(i).MenuItem(); m && m->Enabled()) return true;
  return false;
}

TMenuContextuelItem* TListeMenuContextuelItem::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang,
                                                       const String& ACaption, int32_t AImageInd, int32_t AImageEna) {
  FElements.push_back(std::make_unique<TMenuContextuelItem>(AMenuItem, AGroupe, ARang, AImageInd, AImageEna, ACaption));
  return FElements.back().get();
}

TMenuContextuelItem* TListeMenuContextuelItem::AjouterGroupe(uint32_t AGroupe, uint32_t ARang, const String& ACaption,
                                                             int32_t AImageInd, int32_t AImageEna) {
  TMenuContextuelItem* e = Ajouter(nullptr, AGroupe, ARang, ACaption, AImageInd, AImageEna);
  e->FListeSousMenusAssocies = std::make_unique<TListeMenuContextuelItem>();
  return e;
}

void TListeMenuContextuelItem::Trier() {
  std::stable_sort(FElements.begin(), FElements.end(), [](const auto& A, const auto& B) {
    int32_t r;
    if (!ComparerCardinaux(A->Groupe(), B->Groupe(), r) && !ComparerCardinaux(A->Rang(), B->Rang(), r))
      ComparerTexteSansCasse(A->Caption(), B->Caption(), r);
    return r < 0;
  });
}

TMenuContextuel::TMenuContextuel(TQLPopupMenu* APopupMenu) : TObjetInterfacable(false), FPopupMenu(APopupMenu) {
  FPopupMenu->OnInitBeforePopup = [this](TObjet* S) { InitAvantPopup(S); };
}

TMenuContextuel::~TMenuContextuel() = default;

TMenuContextuelItem* TMenuContextuel::Ajouter(TMenuItem* AMenuItem, uint32_t AGroupe, uint32_t ARang) {
  if (ARang == 0) ARang = uint32_t(FEntrees.Count());
  return FEntrees.Ajouter(AMenuItem, AGroupe, ARang, {}, -1, -1);
}

TMenuItem* TMenuContextuel::CreerMenuItem(TMenuItem* AParent) {
  return Nouveau<TMenuItem>(AParent ? AParent : FPopupMenu->Items());
}

void TMenuContextuel::AjouterSeparateur(TMenuItem* AParent) { CreerMenuItem(AParent)->SetCaption(u"-"); }

bool TMenuContextuel::EstVisibleDansMenu(const TMenuItem& ASource) {
  if (!ASource.Visible()) return false;
  for (const TMenuItem* p = ASource.Parent(); p; p = p->Parent())
    if (!p->Visible() || !p->Enabled()) return false;
  return true;
}

void TMenuContextuel::CopierMenuItem(const TMenuItem& ASource, TMenuItem& ADestination) {
  ADestination.SetCaption(ASource.Caption());
  // The copy clicks as its source would: the source's handler, with the copy
  // as Sender, or the source's action.
  if (ASource.OnClick) {
    ADestination.OnClick = ASource.OnClick;
  } else if (TCustomAction* action = ASource.Action()) {
    TPointeurFaible<TCustomAction> a(action);
    ADestination.OnClick = [a](TObjet*) {
      if (TCustomAction* x = a.Get()) x->Execute();
    };
  }
  ADestination.SetVisible(EstVisibleDansMenu(ASource));
  ADestination.SetEnabled(ASource.Enabled());
  ADestination.SetTexteRaccourci(ASource.TexteRaccourci());
  if (TCustomImageList* images = ASource.SubMenuImages()) {
    auto* copie = Nouveau<TImageList>(&ADestination);
    copie->AddImages(*images);
    ADestination.SetSubMenuImages(copie);
  }
  ADestination.SetImageIndex(ASource.ImageIndex());
  ADestination.SetTag(ASource.Tag());
  for (int32_t i = 0; i < ASource.Count(); ++i) CopierMenuItem(*ASource.Items(i), *CreerMenuItem(&ADestination));
}

void TMenuContextuel::AppliquerImage(const TMenuContextuelItem& AEntree, TMenuItem& AItem) {
  if (AEntree.ImageInd() != -1) AItem.SetImageIndex(AEntree.ImageInd());
  else if (TMenuItem* m = AEntree.MenuItem(); m && !AEntree.EstGroupe()) AItem.SetImageIndex(m->ImageIndex());
  if (AItem.ImageIndex() != -1 && !AEntree.EntreeActive()) AItem.SetImageIndex(AEntree.ImageEna());
}

void TMenuContextuel::ConstruireEntree(const TMenuContextuelItem& AEntree) {
  TMenuItem* item = CreerMenuItem(nullptr);
  if (AEntree.EstGroupe()) {
    TListeMenuContextuelItem& sous = *AEntree.ListeSousMenus();
    sous.Trier();
    bool visible = false;
    for (int32_t i = 0; i < sous.Count(); ++i) {
      const TMenuContextuelItem& e = sous.Elements(i);
      if (i > 0 && e.Groupe() != sous.Elements(i - 1).Groupe()) AjouterSeparateur(item);
      TMenuItem* sousItem = CreerMenuItem(item);
      if (TMenuItem* source = e.MenuItem()) {
        CopierMenuItem(*source, *sousItem);
        visible = visible || source->Visible();
      }
      AppliquerImage(e, *sousItem);
    }
    item->SetVisible(visible);
  } else if (TMenuItem* source = AEntree.MenuItem()) {
    CopierMenuItem(*source, *item);
  }
  item->SetCaption(AEntree.Caption());
  AppliquerImage(AEntree, *item);
}

void TMenuContextuel::InitAvantPopup(TObjet*) {
  // Gives the main form its chance to bring its actions up to date first.
  if (SurAvantMenuFichePrincipale && Application)
    if (TCustomForm* principale = Application->MainForm()) SurAvantMenuFichePrincipale(principale);
  TMenuItem* racine = FPopupMenu->Items();
  for (int32_t i = racine->Count() - 1; i >= 0; --i) racine->Items(i)->Free();
  FEntrees.Trier();
  if (SurAvantConstruction) SurAvantConstruction(this);
  if (!racine->SubMenuImages()) racine->SetSubMenuImages(FEntrees.ImageList());
  for (int32_t i = 0; i < FEntrees.Count(); ++i) {
    if (i > 0 && FEntrees.Elements(i).Groupe() != FEntrees.Elements(i - 1).Groupe()) AjouterSeparateur(nullptr);
    ConstruireEntree(FEntrees.Elements(i));
  }
  if (SurApresConstruction) SurApresConstruction(FPopupMenu);
}

} // namespace Quorlin
