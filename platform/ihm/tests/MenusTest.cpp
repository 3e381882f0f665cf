// Popup menus: what the shown menu holds and the click of the chosen item.
#include "platform/ihm/BarreOutils.h"
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Form.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/Menus.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QShortcut>
#include <QToolTip>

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
  EXPECT_EQ(actions[2]->text(), QString("&Supprimer"));
  EXPECT_FALSE(actions[2]->isEnabled());
  ASSERT_NE(actions[3]->menu(), nullptr);
  EXPECT_EQ(actions[3]->text(), QString("&Plus"));
  EXPECT_EQ(actions[3]->menu()->actions().at(0)->text(), QString::fromUtf8("&Détails"));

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

class TBulleDeLApplication : public THintWindow {
public:
  using THintWindow::THintWindow;
};

// A line's hint (why a greyed line cannot be used) shows in the hint window
// the application chooses, not in the system's tooltip, after the pause:
// level with the line, right of the menu (left of it at the screen's right
// edge), so that it covers none of the lines.  It goes when the pointer
// rests on a line without one, and when the menu closes.
TEST_F(Menus, LaBulleDUneLigneEstCelleDeLApplication) {
  TGestionBulles::OnShowHint = [](String&, bool&, THintInfo& I) {
    I.HintWindowClass = ClasseFenetreBulle<TBulleDeLApplication>();
  };
  const String pourquoi = u"Impossible : cet utilisateur n'a pas choisi de code.";
  auto* menu = Nouveau<TPopupMenu>(nullptr);
  Element(menu->Items(), u"Ouvrir");
  TMenuItem* code = Element(menu->Items(), u"Nouveau code");
  code->SetEnabled(false);
  code->SetHint(pourquoi);
  Element(menu->Items(), u"Fermer");
  const auto glob = [](QWidget* W, const QRect& R) { return QRect(W->mapToGlobal(R.topLeft()), R.size()); };
  for (const bool aDroite : {true, false}) {
    SCOPED_TRACE(aDroite ? "right of the menu" : "at the screen's right edge");
    // The system's screen here is 800 pixels wide: the menu stays where
    // it goes, within it.
    if (!aDroite) FixerEcran(800, 600);
    menu->Popup(aDroite ? 50 : 800 - 150, 60);
    QMenu* q = MenuOuvert();
    ASSERT_NE(q, nullptr);
    const QList<QAction*> lignes = q->actions();
    ASSERT_EQ(lignes.size(), 3);
    const auto survoler = [&](QAction* ALigne) {
      const QPoint p = q->actionGeometry(ALigne).center();
      QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(q->mapToGlobal(p)), Qt::NoButton, Qt::NoButton,
                    Qt::NoModifier);
      QApplication::sendEvent(q, &e);
    };
    survoler(lignes[0]);
    survoler(lignes[1]);
    THorlogeIhm::Avancer(TGestionBulles::HintPause() - 1);
    EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
    // Moves on the same line keep the pause going.
    survoler(lignes[1]);
    THorlogeIhm::Avancer(1);
    THintWindow* bulle = TGestionBulles::FenetreAffichee();
    ASSERT_NE(dynamic_cast<TBulleDeLApplication*>(bulle), nullptr);
    EXPECT_EQ(bulle->Caption(), pourquoi);
    EXPECT_FALSE(QToolTip::isVisible());
    const QRect r(bulle->Left(), bulle->Top(), bulle->Width(), bulle->Height());
    const QRect ligne = glob(q, q->actionGeometry(lignes[1]));
    EXPECT_EQ(r.top(), ligne.top());
    for (QAction* l : lignes) EXPECT_FALSE(r.intersects(glob(q, q->actionGeometry(l)))) << l->text().toStdString();
    if (aDroite) EXPECT_GE(r.left(), q->geometry().right());
    else EXPECT_LE(r.right(), q->geometry().left());
    // A line without a hint: none, even after the pause.
    survoler(lignes[2]);
    EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
    // Back on the greyed line, then the menu closes.
    survoler(lignes[1]);
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
    q->close();
    EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  }
  menu->Free();
  TGestionBulles::OnShowHint = nullptr;
}

// At 144 dpi the room round a line's text and a separator's height are
// half as large again as at 96 dpi, as the menu's text is.
TEST_F(Menus, LesMargesSuiventLeDpi) {
  struct TMesure {
    int Ligne, Texte, Separateur;
  };
  const auto mesurer = [this](int32_t ADpi) {
    FixerDPI(ADpi);
    auto* menu = Nouveau<TPopupMenu>(nullptr);
    Element(menu->Items(), u"Arrêter l'application");
    Element(menu->Items(), u"-");
    Element(menu->Items(), u"Quitter");
    menu->Popup(50, 60);
    QMenu* q = MenuOuvert();
    EXPECT_NE(q, nullptr);
    TMesure m{};
    if (q) {
      const QList<QAction*> actions = q->actions();
      m = {q->actionGeometry(actions[0]).height(), q->fontMetrics().height(), q->actionGeometry(actions[1]).height()};
      q->close();
    }
    menu->Free();
    return m;
  };
  const TMesure a96 = mesurer(96), a144 = mesurer(144);
  ASSERT_GT(a144.Texte, a96.Texte);
  EXPECT_NEAR(a144.Ligne - a144.Texte, (a96.Ligne - a96.Texte) * 3 / 2, 1);
  EXPECT_EQ(a144.Separateur, (a96.Separateur * 3 + 1) / 2);
}

// Each line of one menu has a keyboard letter no other line of it has: the
// one its caption marks while free, else a word's initial, else another of
// its letters; the lines of another menu (a sub-menu) may take the same.
TEST(TouchesAccesMenus, UneLettreParLigne) {
  const struct {
    const char* Cas;
    std::vector<String> Captions;
    std::vector<String> Montrees;
  } cas[] = {
      {"initials", {u"Fichier", u"Configuration"}, {u"&Fichier", u"&Configuration"}},
      {"a mark kept, even below the line that would take it",
       {u"Configuration HTTP...", u"&Quitter", u"Configuration des comptes e-mails"},
       {u"&Configuration HTTP...", u"&Quitter", u"Configuration &des comptes e-mails"}},
      {"a later mark a line above took, moved",
       {u"&Exporter", u"&Envoyer le rapport"}, {u"&Exporter", u"Envoyer &le rapport"}},
      {"no case told apart, an accented initial passed over",
       {u"Paramètres", u"À propos...", u"Écran large"}, {u"&Paramètres", u"À p&ropos...", u"Écran &large"}},
      {"an escaped ampersand stays one", {u"Noms && prénoms", u"Nouveau"}, {u"&Noms && prénoms", u"N&ouveau"}},
      {"no letter left: none", {u"ab", u"ba", u"a"}, {u"&ab", u"&ba", u"a"}},
  };
  for (const auto& c : cas) EXPECT_EQ(CaptionsAvecTouchesAcces(c.Captions), c.Montrees) << c.Cas;
}

// The menu shown gives them: the same letter in a menu and its sub-menu.
TEST_F(Menus, TouchesAccesMontrees) {
  auto* menu = Nouveau<TPopupMenu>(nullptr);
  Element(menu->Items(), u"Ajouter");
  Element(menu->Items(), u"Caché")->SetVisible(false);
  Element(menu->Items(), u"Afficher");
  TMenuItem* plus = Element(menu->Items(), u"Avancé");
  Element(plus, u"Afficher");
  menu->Popup(50, 60);
  QMenu* q = MenuOuvert();
  ASSERT_NE(q, nullptr);
  const QList<QAction*> actions = q->actions();
  ASSERT_EQ(actions.size(), 3);
  EXPECT_EQ(actions[0]->text(), QString("&Ajouter"));
  EXPECT_EQ(actions[1]->text(), QString("A&fficher"));
  EXPECT_EQ(actions[2]->text(), QString::fromUtf8("A&vancé"));
  EXPECT_EQ(actions[2]->menu()->actions().at(0)->text(), QString("&Afficher"));
  q->close();
  menu->Free();
}

// A tool bar's buttons stand for a menu bar's menus: each shows a letter
// of its own, as a menu's lines do, and Alt with it clicks the button (a
// greyed one stays as it is).
TEST_F(Menus, LesBoutonsDUneBarreOntChacunSaLettreAlt) {
  auto* forme = Nouveau<TForm>(nullptr);
  forme->SetBounds(0, 0, 400, 100);
  auto* barre = Nouveau<TToolBar>(forme);
  barre->SetParent(forme);
  std::vector<TToolButton*> boutons;
  for (const char16_t* c : {u"Fichier", u"Configuration", u"Fermer"}) {
    auto* b = Nouveau<TToolButton>(barre);
    b->SetParent(barre);
    b->SetCaption(c);
    b->OnClick = [this](TObjet* S) { FClics.push_back(S); };
    boutons.push_back(b);
  }
  boutons[2]->SetEnabled(false);
  forme->Show();
  EXPECT_EQ(barre->CaptionMontree(boutons[0]), u"&Fichier");
  EXPECT_EQ(barre->CaptionMontree(boutons[1]), u"&Configuration");
  EXPECT_EQ(barre->CaptionMontree(boutons[2]), u"F&ermer");
  EXPECT_EQ(boutons[1]->Caption(), u"Configuration") << "the caption itself stays as it is";
  const auto appuyer = [&](const char* ATouches) {
    for (QShortcut* r : WidgetDe(barre)->findChildren<QShortcut*>())
      if (r->key() == QKeySequence(QString::fromLatin1(ATouches))) {
        EXPECT_EQ(r->context(), Qt::WindowShortcut);
        emit r->activated();
        return true;
      }
    return false;
  };
  ASSERT_TRUE(appuyer("Alt+C"));
  ASSERT_TRUE(appuyer("Alt+F"));
  ASSERT_TRUE(appuyer("Alt+E"));
  EXPECT_FALSE(appuyer("Alt+O"));
  EXPECT_EQ(FClics, (std::vector<TObjet*>{boutons[1], boutons[0]}));
  // A button hidden gives its letter up: the next one may take it.
  boutons[0]->SetVisible(false);
  barre->PlacerBoutons();
  EXPECT_EQ(barre->CaptionMontree(boutons[2]), u"&Fermer");
  FClics.clear();
  boutons[2]->SetEnabled(true);
  ASSERT_TRUE(appuyer("Alt+F"));
  EXPECT_EQ(FClics, (std::vector<TObjet*>{boutons[2]}));
  forme->Free();
}

} // namespace
