#include "platform/ihm/Menus.h"

#include "platform/ihm/Canvas.h"
#include "platform/ihm/Interne.h"
#include "platform/rtl/Chaine.h"
#include "platform/rtl/Exception.h"

#include <QAction>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <vector>


namespace Quorlin {

TMenuItem::TMenuItem(TComponent* AOwner) : TComponent(AOwner) {}

TMenuItem::~TMenuItem() = default;

void TMenuItem::Click() {
  if (TCustomAction* a = Action()) {
    a->Execute();
    return;
  }
  if (FEnabled && OnClick) OnClick(this);
}

void TMenuItem::InitiateAction() {
  if (TCustomAction* a = Action()) a->Update();
}

void TMenuItem::Remove(TMenuItem* AItem) {
  if (AItem && AItem->Owner() == this) RemoveComponent(AItem);
}

int32_t TMenuItem::IndexOf(const TMenuItem* AItem) const {
  for (int32_t i = 0; i < Count(); ++i)
    if (Items(i) == AItem) return i;
  return -1;
}

TMenuItem* TMenuItem::Find(StringView ACaption) const {
  auto sansAccelerateur = [](StringView A) {
    String r;
    for (size_t i = 0; i < A.size(); ++i) {
      if (A[i] == u'&' && i + 1 < A.size()) ++i;
      r += A[i];
    }
    return r;
  };
  const String cherche = sansAccelerateur(ACaption);
  for (int32_t i = 0; i < Count(); ++i)
    if (SameText(sansAccelerateur(Items(i)->Caption()), cherche)) return Items(i);
  return nullptr;
}

void TMenuItem::RethinkLines() {
  bool apresLigne = true;  // the start counts as a line
  TMenuItem* derniereLigne = nullptr;
  for (int32_t i = 0; i < Count(); ++i) {
    TMenuItem* item = Items(i);
    if (item->EstSeparateur()) {
      item->SetVisible(!apresLigne);
      if (!apresLigne) {
        derniereLigne = item;
        apresLigne = true;
      }
    } else if (item->Visible()) {
      apresLigne = false;
      derniereLigne = nullptr;
    }
  }
  if (derniereLigne) derniereLigne->SetVisible(false);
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

} // namespace

// The window of a menu: the system's, with the items the menu paints
// itself painted over on our canvas.
class TFenetreMenu : public QMenu {
public:
  // In the interface's default font, the one the canvas of the items the
  // menu paints starts with.
  explicit TFenetreMenu(TPopupMenu* AMenu) : FMenu(AMenu) {
    setFont(PoliceQt(TFont()));
    // The items inside the one-pixel line the style draws round the menu
    // but does not count, so that the items the menu paints leave it.
    if (style()->pixelMetric(QStyle::PM_MenuPanelWidth, nullptr, this) == 0) setContentsMargins(1, 1, 1, 1);
  }

  void Remplir(const TMenuItem* AParent) {
    for (int32_t i = 0; i < AParent->Count(); ++i) {
      TMenuItem* item = AParent->Items(i);
      if (!item->Visible()) continue;
      if (item->EstSeparateur()) {
        addSeparator();
        continue;
      }
      if (item->Count() > 0) {
        auto* sousMenu = new TFenetreMenu(FMenu.Get());
        sousMenu->setParent(this, sousMenu->windowFlags());
        sousMenu->setTitle(TexteQt(item->Caption()));
        sousMenu->setEnabled(item->Enabled());
        sousMenu->Remplir(item);
        QAction* entree = addMenu(sousMenu);
        Bulle(entree, item);
        Noter(entree, item);
        continue;
      }
      QAction* action = addAction(TexteQt(item->Caption()));
      action->setEnabled(item->Enabled());
      action->setCheckable(item->Checked());
      action->setChecked(item->Checked());
      if (!item->TexteRaccourci().empty())
        action->setText(action->text() + QLatin1Char('\t') + TexteQt(item->TexteRaccourci()));
      Bulle(action, item);
      Noter(action, item);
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

protected:
  void paintEvent(QPaintEvent* AEvenement) override {
    QMenu::paintEvent(AEvenement);
    TPopupMenu* menu = FMenu.Get();
    if (!menu || FElements.empty()) return;
    QPainter peintre(this);
    TCanvas canvas;
    TAccesCanvas::Lier(canvas, &peintre);
    for (const auto& [action, faible] : FElements) {
      TMenuItem* item = faible.Get();
      if (!item || !menu->ElementDessine(item)) continue;
      const QRect r = actionGeometry(action);
      if (!r.intersects(AEvenement->rect())) continue;
      menu->DessinerElement(canvas, item, Rect(r.left(), r.top(), r.right() + 1, r.bottom() + 1),
                            action == activeAction());
    }
    TAccesCanvas::Lier(canvas, nullptr);
  }

private:
  void Bulle(QAction* AAction, const TMenuItem* AItem) {
    if (AItem->Hint().empty()) return;
    AAction->setToolTip(TexteQt(AItem->Hint()));
    setToolTipsVisible(true);
  }
  void Noter(QAction* AAction, TMenuItem* AItem) { FElements.emplace_back(AAction, TPointeurFaible<TMenuItem>(AItem)); }

  TPointeurFaible<TPopupMenu> FMenu;
  std::vector<std::pair<QAction*, TPointeurFaible<TMenuItem>>> FElements;
};

namespace {

void PreparerElements(TMenuItem* AItem) {
  AItem->InitiateAction();
  for (int32_t i = 0; i < AItem->Count(); ++i) PreparerElements(AItem->Items(i));
  if (AItem->AutoLineReduction()) AItem->RethinkLines();
}

} // namespace

void TPopupMenu::PreparerAffichage() { PreparerElements(FItems); }

void TPopupMenu::Popup(int32_t X, int32_t Y) {
  if (OnPopup) OnPopup(this);
  PreparerAffichage();
  auto* menu = new TFenetreMenu(this);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  menu->Remplir(FItems);
  TPointeurFaible<TPopupMenu> faible(this);
  QObject::connect(menu, &QMenu::aboutToHide, [faible] {
    if (TPopupMenu* m = faible.Get()) m->DoFermeture();
  });
  menu->popup(QPoint(X, Y));
}

} // namespace Quorlin
