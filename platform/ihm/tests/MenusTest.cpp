// Popup menus: what the shown menu holds and the click of the chosen item.
#include "platform/ihm/Menus.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

#include <gtest/gtest.h>

#include <vector>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

class Menus : public TEssaiIhm {
protected:
  void TearDown() override {
    if (QWidget* ouvert = QApplication::activePopupWidget()) ouvert->close();
    TEssaiIhm::TearDown();
  }
  TMenuItem* Element(TComponent* AParent, const String& ACaption) {
    auto* item = Nouveau<TMenuItem>(AParent);
    item->SetCaption(ACaption);
    item->OnClick = [this](TObjet* S) { FClics.push_back(S); };
    return item;
  }
  static QMenu* MenuOuvert() { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  std::vector<TObjet*> FClics;
};

// Only the visible items are shown, in order, separators as separators,
// disabled ones greyed, items with sub-items as sub-menus; choosing one
// clicks it; an item freed meanwhile clicks nothing.
TEST_F(Menus, ElementsMontresEtChoix) {
  auto* menu = Nouveau<TPopupMenu>(nullptr);
  TMenuItem* ouvrir = Element(menu->Items(), u"&Ouvrir");
  Element(menu->Items(), u"-");
  Element(menu->Items(), u"Caché")->SetVisible(false);
  Element(menu->Items(), u"Supprimer")->SetEnabled(false);
  TMenuItem* plus = Element(menu->Items(), u"Plus");
  TMenuItem* details = Element(plus, u"Détails");
  ASSERT_EQ(menu->Items()->Count(), 5);
  int ouvertures = 0;
  menu->OnPopup = [&](TObjet*) { ++ouvertures; };

  menu->Popup(50, 60);
  QMenu* q = MenuOuvert();
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(ouvertures, 1);
  const QList<QAction*> actions = q->actions();
  ASSERT_EQ(actions.size(), 4);
  EXPECT_EQ(actions[0]->text(), QString("&Ouvrir"));
  EXPECT_TRUE(actions[1]->isSeparator());
  EXPECT_EQ(actions[2]->text(), QString("Supprimer"));
  EXPECT_FALSE(actions[2]->isEnabled());
  ASSERT_NE(actions[3]->menu(), nullptr);
  EXPECT_EQ(actions[3]->menu()->actions().at(0)->text(), QString::fromUtf8("Détails"));

  actions[3]->menu()->actions().at(0)->trigger();
  actions[0]->trigger();
  EXPECT_EQ(FClics, (std::vector<TObjet*>{details, ouvrir}));
  q->close();

  FClics.clear();
  menu->Popup(50, 60);
  q = MenuOuvert();
  ASSERT_NE(q, nullptr);
  ouvrir->Free();
  EXPECT_EQ(menu->Items()->Count(), 4);
  q->actions().at(0)->trigger();
  EXPECT_TRUE(FClics.empty());
  q->close();
  menu->Free();
}

} // namespace
