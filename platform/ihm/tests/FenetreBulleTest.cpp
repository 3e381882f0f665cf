// The application's hint machinery: the pause, the control's say over its
// hint, the show-hint event's choice of window, the hide delay.
#include "platform/ihm/FenetreBulle.h"
#include "platform/ihm/Interne.h"
#include "platform/ihm/tests/support/EssaiIhm.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Quorlin;
using namespace QuorlinTest;

namespace {

// Shows its hint only while its caption does not fit, as labels do.
class TEtiquetteEssai : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  bool Coupee = false;
  uint32_t Duree = 0;
  void HintShow(THintInfo& AInfo) override {
    if (!Coupee) AInfo.HintStr.clear();
    AInfo.HideTimeout = Duree;
  }
};

// Two halves with hints of their own, asked again after a delay when set.
class TDeuxMoitiesEssai : public TCustomControl {
public:
  using TCustomControl::TCustomControl;
  uint32_t Redemande = 0;
  int32_t Demandes = 0;
  bool Parties = true;
  void HintShow(THintInfo& AInfo) override {
    ++Demandes;
    if (!Parties) return;
    AInfo.HintStr = AInfo.CursorPos.X < Width() / 2 ? u"gauche" : u"droite";
    AInfo.ReshowTimeout = Redemande;
  }
};

class TFenetreBulleEssai : public THintWindow {
public:
  using THintWindow::THintWindow;
};

class MachinerieBulles : public TEssaiIhm {
protected:
  void SetUp() override {
    TEssaiIhm::SetUp();
    FForme = Nouveau<TForm>(nullptr);
    FForme->SetBounds(10, 10, 300, 200);
    FEtiquette = Nouveau<TEtiquetteEssai>(FForme);
    FEtiquette->SetParent(FForme);
    FEtiquette->SetBounds(0, 0, 100, 20);
    FEtiquette->SetHint(u"Un libellé trop long");
    FEtiquette->SetShowHint(true);
    FForme->Show();
  }
  void TearDown() override {
    TGestionBulles::SourisSur(nullptr, {0, 0});
    TGestionBulles::OnShowHint = nullptr;
    TEssaiIhm::TearDown();
  }
  void Survoler() {
    TGestionBulles::SourisSur(nullptr, {0, 0});
    TGestionBulles::SourisSur(FEtiquette, FEtiquette->ClientToScreen({5, 5}));
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
  }
  TForm* FForme = nullptr;
  TEtiquetteEssai* FEtiquette = nullptr;
};

TEST_F(MachinerieBulles, LeControleDecideSiSaBulleSeMontre) {
  EXPECT_EQ(TGestionBulles::HintPause(), 500u);
  EXPECT_EQ(TGestionBulles::HintHidePause(), 2500u);
  Survoler();
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  FEtiquette->Coupee = true;
  Survoler();
  THintWindow* f = TGestionBulles::FenetreAffichee();
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->Caption(), u"Un libellé trop long");
  // Below the pointer.
  EXPECT_GT(f->Top(), FEtiquette->ClientToScreen({5, 5}).Y);
}

TEST_F(MachinerieBulles, LEvenementChoisitLaFenetreEtPeutRefuser) {
  FEtiquette->Coupee = true;
  bool accepter = true;
  TGestionBulles::OnShowHint = [&](String&, bool& C, THintInfo& I) {
    I.HintWindowClass = ClasseFenetreBulle<TFenetreBulleEssai>();
    C = accepter;
  };
  Survoler();
  EXPECT_NE(dynamic_cast<TFenetreBulleEssai*>(TGestionBulles::FenetreAffichee()), nullptr);
  THorlogeIhm::Avancer(TGestionBulles::HintHidePause());
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  accepter = false;
  Survoler();
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
}

TEST_F(MachinerieBulles, LeControlePeutFixerLaDureeDeSaBulle) {
  FEtiquette->Coupee = true;
  for (uint32_t duree : {1000u, 4000u}) {
    SCOPED_TRACE(duree);
    FEtiquette->Duree = duree;
    Survoler();
    ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
    THorlogeIhm::Avancer(duree - 1);
    EXPECT_NE(TGestionBulles::FenetreAffichee(), nullptr);
    THorlogeIhm::Avancer(1);
    EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  }
}

TEST_F(MachinerieBulles, LaSourisQuiSArreteSurLeControleMontreSaBulle) {
  FEtiquette->Coupee = true;
  TGestionBulles::SetShowHint(true);
  QWidget* w = WidgetDe(FEtiquette);
  const QPointF local(5, 5);
  QMouseEvent mouvement(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &mouvement);
  THorlogeIhm::Avancer(TGestionBulles::HintPause());
  ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
  // A press hides it.
  QMouseEvent appui(QEvent::MouseButtonPress, local, w->mapToGlobal(local), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(w, &appui);
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
}

// Under the mouse, the control asked for the hint is the first up the
// parents whose hints show; one never told takes its parent's word, and its
// hint may be its own parts' (a grid's cells) or its nearest parent's text.
TEST_F(MachinerieBulles, LaSourisChoisitLeControleQuiMontreLesBulles) {
  struct TCas {
    const char* Nom;
    bool PanneauMontre;  // the panel told to show its hints
    int EnfantMontre;    // -1: the child never told; 0 / 1: told so
    bool Parties;        // the child's parts have hints of their own
    const char16_t* HintEnfant;
    const char16_t* Attendu;  // nullptr: no hint
  };
  const TCas cas[] = {
      {"the parts of a child never told, in a panel that shows", true, -1, true, u"", u"gauche"},
      {"a child told not to: the panel's hint", true, 0, true, u"", u"panneau"},
      {"nobody told: none", false, -1, true, u"", nullptr},
      {"a child's own hint, never told, in a panel that shows", true, -1, false, u"enfant", u"enfant"},
      {"a child without one: its parent's text", true, -1, false, u"", u"panneau"},
      {"a child told to show, its panel not", false, 1, false, u"enfant", u"enfant"},
  };
  TGestionBulles::SetShowHint(true);
  for (const TCas& c : cas) {
    SCOPED_TRACE(c.Nom);
    auto* panneau = Nouveau<TCustomControl>(FForme);
    panneau->SetParent(FForme);
    panneau->SetBounds(0, 60, 200, 100);
    panneau->SetHint(u"panneau");
    if (c.PanneauMontre) panneau->SetShowHint(true);
    auto* enfant = Nouveau<TDeuxMoitiesEssai>(panneau);
    enfant->Parties = c.Parties;
    enfant->SetParent(panneau);
    enfant->SetBounds(10, 10, 100, 20);
    enfant->SetHint(c.HintEnfant);
    if (c.EnfantMontre >= 0) enfant->SetShowHint(c.EnfantMontre == 1);
    TGestionBulles::SourisSur(nullptr, {0, 0});
    QWidget* w = WidgetDe(enfant);
    const QPointF local(5, 5);
    QMouseEvent mouvement(QEvent::MouseMove, local, w->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(w, &mouvement);
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    THintWindow* f = TGestionBulles::FenetreAffichee();
    if (c.Attendu) {
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->Caption(), c.Attendu);
    } else {
      EXPECT_EQ(f, nullptr);
    }
    TGestionBulles::SourisSur(nullptr, {0, 0});
    delete panneau;
  }
}

// A greyed command shows its hint (where it says why it cannot be used),
// a windowed one whose parent receives the moves it does not take as a
// graphic one its parent draws: not the parent's hint.
TEST_F(MachinerieBulles, UnControleGriseMontreSaBulle) {
  TGestionBulles::SetShowHint(true);
  auto* panneau = Nouveau<TCustomControl>(FForme);
  panneau->SetParent(FForme);
  panneau->SetBounds(0, 60, 250, 100);
  panneau->SetHint(u"panneau");
  panneau->SetShowHint(true);
  auto* fenetre = Nouveau<TCustomControl>(panneau);
  fenetre->SetParent(panneau);
  fenetre->SetBounds(10, 10, 100, 20);
  fenetre->SetHint(u"bouton grisé");
  fenetre->SetEnabled(false);
  auto* graphique = Nouveau<TGraphicControl>(panneau);
  graphique->SetParent(panneau);
  graphique->SetBounds(130, 10, 100, 20);
  graphique->SetHint(u"libellé grisé");
  graphique->SetEnabled(false);
  const struct {
    QWidget* Cible;
    QPointF Local;
    const char16_t* Attendu;
  } cas[] = {{WidgetDe(fenetre), {5, 5}, u"bouton grisé"}, {WidgetDe(panneau), {135, 15}, u"libellé grisé"}};
  for (const auto& c : cas) {
    SCOPED_TRACE(U8(String(c.Attendu)));
    TGestionBulles::SourisSur(nullptr, {0, 0});
    QMouseEvent mouvement(QEvent::MouseMove, c.Local, c.Cible->mapToGlobal(c.Local), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(c.Cible, &mouvement);
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    THintWindow* f = TGestionBulles::FenetreAffichee();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), c.Attendu);
  }
  TGestionBulles::SourisSur(nullptr, {0, 0});
  delete panneau;
}

TEST_F(MachinerieBulles, UnDelaiDeRedemandeSuitLaSourisDansLeControle) {
  auto* moities = Nouveau<TDeuxMoitiesEssai>(FForme);
  moities->SetParent(FForme);
  moities->SetBounds(0, 50, 100, 20);
  moities->SetHint(u"moitiés");
  moities->SetShowHint(true);
  for (uint32_t redemande : {0u, 200u}) {
    SCOPED_TRACE(redemande);
    moities->Redemande = redemande;
    moities->Demandes = 0;
    TGestionBulles::SourisSur(nullptr, {0, 0});
    TGestionBulles::SourisSur(moities, moities->ClientToScreen({5, 5}));
    THorlogeIhm::Avancer(TGestionBulles::HintPause());
    ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
    EXPECT_EQ(TGestionBulles::FenetreAffichee()->Caption(), u"gauche");
    // The pointer moves to the other half of the same control.
    TGestionBulles::SourisSur(moities, moities->ClientToScreen({80, 5}));
    THorlogeIhm::Avancer(200);
    ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
    EXPECT_EQ(TGestionBulles::FenetreAffichee()->Caption(), redemande ? u"droite" : u"gauche");
    EXPECT_EQ(moities->Demandes, redemande ? 2 : 1);
  }
  // Resting there, the hint goes after its time and does not come back
  // while it stays the same; another one shows at once.
  THorlogeIhm::Avancer(TGestionBulles::HintHidePause());
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(TGestionBulles::FenetreAffichee(), nullptr);
  TGestionBulles::SourisSur(moities, moities->ClientToScreen({5, 5}));
  THorlogeIhm::Avancer(200);
  ASSERT_NE(TGestionBulles::FenetreAffichee(), nullptr);
  EXPECT_EQ(TGestionBulles::FenetreAffichee()->Caption(), u"gauche");
  // Leaving the control ends the asking.
  TGestionBulles::SourisSur(nullptr, {0, 0});
  moities->Demandes = 0;
  THorlogeIhm::Avancer(1000);
  EXPECT_EQ(moities->Demandes, 0);
}

} // namespace
