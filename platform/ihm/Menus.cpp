#include "platform/ihm/Menus.h"

#include "platform/ihm/Interne.h"

#include <QAction>
#include <QMenu>

#include <algorithm>
#include <vector>


namespace Quorlin {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() {
  if (FEnabled && OnClick) OnClick(this);
}

int32_t TMenuItem::Count() const {
  int32_t n = 0;
  for (int32_t i = 0; i < ComponentCount(); ++i) n += dynamic_cast<TMenuItem*>(Components(i)) != nullptr;
  return n;
}

TMenuItem* TMenuItem::Items(int32_t AIndice) const {
  for (int32_t i = 0; i < ComponentCount(); ++i)
    if (auto* item = dynamic_cast<TMenuItem*>(Components(i)); item && AIndice-- == 0) return item;
  throw EListError(u"Indice d'élément de menu hors limites");
}

void TMenuItem::Insert(int32_t AIndice, TMenuItem* AItem) {
  if (!AItem) return;
  if (AItem->Owner() == this) RemoveComponent(AItem);
  // The sub-items keep the order they were owned in: those from AIndice on
  // go back after the new one.
  std::vector<TMenuItem*> suivants;
  for (int32_t i = std::max(AIndice, 0); i < Count(); ++i) suivants.push_back(Items(i));
  for (TMenuItem* item : suivants) RemoveComponent(item);
  InsertComponent(AItem);
  for (TMenuItem* item : suivants) InsertComponent(item);
}

TPopupMenu::TPopupMenu(TComponent* AOwner) : TComponent(AOwner) {
  FItems = Nouveau<TMenuItem>(this);
}

TPopupMenu::~TPopupMenu() = default;

namespace {

QString TexteQt(const String& A) { return QString::fromUtf16(A.data(), qsizetype(A.size())); }

void Remplir(QMenu* AMenu, const TMenuItem* AParent) {
  for (int32_t i = 0; i < AParent->Count(); ++i) {
    TMenuItem* item = AParent->Items(i);
    if (!item->Visible()) continue;
    if (item->EstSeparateur()) {
      AMenu->addSeparator();
      continue;
    }
    if (item->Count() > 0) {
      QMenu* sousMenu = AMenu->addMenu(TexteQt(item->Caption()));
      sousMenu->setEnabled(item->Enabled());
      Remplir(sousMenu, item);
      continue;
    }
    QAction* action = AMenu->addAction(TexteQt(item->Caption()));
    action->setEnabled(item->Enabled());
    action->setCheckable(item->Checked());
    action->setChecked(item->Checked());
    // The item may be gone by the time the user chooses.
    TPointeurFaible<TMenuItem> faible(item);
    QObject::connect(action, &QAction::triggered, [faible] {
      TMenuItem* choisi = faible.Get();
      if (!choisi) return;
      try {
        choisi->Click();
      } catch (...) {
        SignalerErreur(choisi);
      }
    });
  }
}

} // namespace

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnPopup) OnPopup(this);
  auto* menu = new QMenu();
  menu->setAttribute(Qt::WA_DeleteOnClose);
  Remplir(menu, FItems);
  menu->popup(QPoint(X, Y));
}

} // namespace Quorlin
