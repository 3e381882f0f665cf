// The console's containers and tool bar: the page control with its fixed
// tab height (20 at 96 dpi), the borderless scroll box (a bar only while
// the content passes the box, 120 pixels a wheel notch, one notice at the
// end of a burst of resizes) and the main window's tool bar, whose buttons
// it draws in the colours of a colour set.
#pragma once

#include "platform/ihm/BarreOutils.h"
#include "platform/ihm/BoiteDefilement.h"
#include "platform/ihm/Onglets.h"
#include "ui/base/TypeJeuCouleur.h"

namespace Quorlin {

class TQLPageControl : public TPageControl {
  QL_CLASSE(TQLPageControl, TPageControl)
public:
  explicit TQLPageControl(TComponent* AOwner);
  // The tab height at the current scale.
  int16_t HauteurOngletsEchelle() const { return FHauteurOnglets; }
  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void CreateWnd() override;

private:
  int16_t FHauteurOnglets = 20;
};

class TQLScrollBox : public TScrollBox {
  QL_CLASSE(TQLScrollBox, TScrollBox)
public:
  static constexpr uint32_t IdTimerFinRedimensionnement = 1;
  // Pixels a wheel notch scrolls.
  static constexpr int32_t PasMolette = 120;

  explicit TQLScrollBox(TComponent* AOwner);
  ~TQLScrollBox() override;

  TScrollEvent OnHScroll;
  TScrollEvent OnVScroll;
  // After the last of a burst of resizes, once the queue is idle.
  TNotifyEvent OnPostResize;

  void ChangeScale(int32_t M, int32_t D) override;
  bool DoMouseWheelDown(TShiftState AShift, TPoint AMousePos) override;
  bool DoMouseWheelUp(TShiftState AShift, TPoint AMousePos) override;
  void Minuterie(uint32_t AId) override;
  void SetVisible(bool A) override;

protected:
  virtual void DoPostResize();
  void CreateWnd() override;
  void ActualiserBarres() override;
  void Defiler(bool AVerticale, TScrollCode ACode, int32_t& APosition) override;
  void Resize() override;

private:
  bool FDefilementMolette = true;
  bool FTimerFinRedimensionnement = false;
};

class TQLToolBar : public TToolBar {
  QL_CLASSE(TQLToolBar, TToolBar)
public:
  explicit TQLToolBar(TComponent* AOwner);
  void SetCouleur(TColor ACouleur) { SetColor(ACouleur); }
  const TJeuxCouleurs& JeuCouleurs() const { return FJeuCouleurs; }
  TColor CouleurFondBouton() const { return FCouleurFondBouton; }
  void SetCouleurFondBouton(TColor A);
  TColor CouleurTexteBouton() const { return FCouleurTexteBouton; }
  void SetCouleurTexteBouton(TColor A);

protected:
  bool IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage) override;
  bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage) override;
  bool CustomDrawButton(TToolButton* AButton, TCustomDrawState AState, TCustomDrawStage AStage,
                        TTBCustomDrawFlags& AFlags) override;

private:
  TJeuxCouleurs FJeuCouleurs;
  TColor FCouleurFondBouton;
  TColor FCouleurTexteBouton = clBlack;
};

} // namespace Quorlin
