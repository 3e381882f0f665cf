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
  void HintShow(THintInfo& AInfo) override {
    if (!Coupee) AInfo.HintStr.clear();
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

} // namespace
