// The tool bar: buttons side by side with their captions, drawn by the bar
// itself; a descendant may draw each button (custom draw), the default
// drawing following when it answers so.
#pragma once

#include "platform/ihm/Control.h"

#include <memory>
#include <vector>

namespace Quorlin {

enum TCustomDrawTarget : uint8_t { dtControl, dtItem, dtSubItem };
enum TCustomDrawStage : uint8_t { cdPrePaint, cdPostPaint, cdPreErase, cdPostErase };
enum TCustomDrawStateElement : uint8_t {
  cdsSelected, cdsGrayed, cdsDisabled, cdsChecked, cdsFocused, cdsDefault, cdsHot, cdsMarked, cdsIndeterminate
};
inline constexpr size_t QlNombreValeurs(TCustomDrawStateElement) { return 9; }
using TCustomDrawState = TEnsemble<TCustomDrawStateElement>;
enum TTBCustomDrawFlag : uint8_t { tbNoEdges, tbHiliteHotTrack, tbNoOffset, tbNoMark, tbNoEtchedEffect };
inline constexpr size_t QlNombreValeurs(TTBCustomDrawFlag) { return 5; }
using TTBCustomDrawFlags = TEnsemble<TTBCustomDrawFlag>;

class TToolBar;

// A button of a tool bar; its bar places and draws it.
class TToolButton : public TGraphicControl {
  QL_CLASSE(TToolButton, TGraphicControl)
public:
  explicit TToolButton(TComponent* AOwner);
  void SetParent(TWinControl* AParent) override;
  TToolBar* ToolBar() const;
  // Checked (a button that stays down).
  bool Down() const { return FDown; }
  void SetDown(bool A);
  bool Hot() const { return FSurvol; }
  bool Pressed() const { return FAppui; }
  void SetEnabled(bool A) override;
  void Paint() override {}

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseEnter() override;
  void MouseLeave() override;

protected:
  void TextChanged() override;

private:
  bool FDown = false;
  bool FSurvol = false;
  bool FAppui = false;
};

class TToolBar : public TCustomControl {
  QL_CLASSE(TToolBar, TCustomControl)
public:
  explicit TToolBar(TComponent* AOwner);
  int32_t ButtonCount() const;
  TToolButton* Buttons(int32_t AIndex) const;
  // The least width of a button; a wider caption widens it.
  int32_t ButtonWidth() const { return FLargeurBouton; }
  void SetButtonWidth(int32_t A);
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool A);
  // Places the buttons side by side from the left, each as high as the bar.
  void PlacerBoutons();
  // A button's caption as it shows, with its letter for the keyboard, as a
  // menu's lines have theirs: Alt and the letter clicks the button.
  String CaptionMontree(const TToolButton* AButton) const;
  ~TToolBar() override;

protected:
  friend class TToolButton;
  virtual bool IsCustomDrawn(TCustomDrawTarget ATarget, TCustomDrawStage AStage);
  // The bar's own custom drawing; False stops the default drawing.
  virtual bool CustomDraw(const TRect& ARect, TCustomDrawStage AStage);
  // A button's custom drawing; False stops the default drawing.
  virtual bool CustomDrawButton(TToolButton* AButton, TCustomDrawState AState, TCustomDrawStage AStage,
                                TTBCustomDrawFlags& AFlags);
  // The default drawing of a button (face and caption, pushed one pixel
  // when pressed unless tbNoOffset); the face is left out after a custom
  // drawing.
  virtual void DessinerBouton(TToolButton* AButton, TCustomDrawState AState, TTBCustomDrawFlags AFlags,
                              bool AApresPersonnalisation);
  TCustomDrawState EtatBouton(const TToolButton* AButton) const;
  void Paint() override;
  void Resize() override;
  void CreateWnd() override;

private:
  // The buttons' letters in the window: one Alt shortcut each.
  void InscrireTouchesAcces();
  struct TTouchesAcces;

  int32_t FLargeurBouton = 23;
  bool FTransparent = false;
  std::unique_ptr<TTouchesAcces> FTouches;
};

} // namespace Quorlin
