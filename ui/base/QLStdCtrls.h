// The console's standard controls: the push button that sizes itself to
// its caption and lines up with the other buttons of its group, the scroll
// bar that reports the beginning and the end of a scroll, the panel drawn
// like an input field, and the track bar; all with the skin's fonts and
// colours.
#pragma once

#include "platform/ihm/Boutons.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/I_ControleFacadeEdition.h"

#include <vector>

namespace Quorlin {

using TLeftRight = TAlignment;  // taLeftJustify or taRightJustify

class TQLButton : public TButton {
  QL_CLASSE(TQLButton, TButton)
public:
  explicit TQLButton(TComponent* AOwner);

  // The button's own sizing to its caption (the platform's stays off).
  bool AutoSize() const { return FAutoSizeBouton; }
  void SetAutoSize(bool A) override;
  TLeftRight GroupeAlignement() const { return FGroupeAlignement; }
  void SetGroupeAlignement(TLeftRight A);
  // The number of the button's group among its siblings; -1: none.
  int32_t GroupeAlignementIndex() const { return FGroupeAlignementIndex; }
  void SetGroupeAlignementIndex(int32_t A);
  // The caption's size measured at the last sizing, widened to the button.
  TSize TailleTexte() const { return FTailleTexte; }

  // The group's buttons, this one included, in parent order or by Left
  // (equal Left: parent order); False when the list is empty.
  bool ListerGroupe(std::vector<TQLButton*>& AListe, bool ATrier) const;
  // The size of the caption, the packing edge kept; then the group realigned.
  void AjusterTaille();
  // Packs the buttons on the far side of the packing edge against this one.
  void RealignerGroupe();

  void ChangeScale(int32_t M, int32_t D) override;

protected:
  void TextChanged() override;
  void FontChanged() override;
  // Focused, the button is framed in the highlight colour, two pixels
  // thick, as a focused input field: the answer Enter or Space gives shows.
  void Paint() override;
  void DoEnter() override;
  void DoExit() override;
  // The skin's colours, light or dark.
  TColor CouleurFace() const override;
  TColor CouleurCadre() const override;
  TColor CouleurTexte() const override;

private:
  bool FAutoSizeBouton = true;
  TLeftRight FGroupeAlignement = taRightJustify;
  int32_t FGroupeAlignementIndex = -1;
  TSize FTailleTexte{};
};

using TOnBeforeChange = std::function<void(TObjet* ASender, bool& AAccept)>;

class TQLScrollBar : public TScrollBar {
  QL_CLASSE(TQLScrollBar, TScrollBar)
public:
  // A scroll by repeated line or page steps ends this long after its last
  // step when no end of scroll comes.
  static constexpr uint32_t DelaiFinDefilementMs = 250;
  static constexpr uint32_t IdMinuterie = 1;

  explicit TQLScrollBar(TComponent* AOwner);
  ~TQLScrollBar() override;

  TNotifyEvent OnBeginScroll;
  TNotifyEvent OnEndScroll;
  TOnBeforeChange OnBeforeChange;

  bool DefilementEnCours() const { return FDefilementEnCours; }
  bool MinuterieEnCours() const { return FMinuterie != 0; }
  // The position set with OnChange and OnScroll detached (put back also
  // when setting it fails).
  void SetPositionSansEvenement(int32_t APosition);
  // Range, position and page, the page applied only where the new maximum
  // allows it.
  void SetParametres(int32_t AMin, int32_t AMax, int32_t APosition, int32_t ATaillePage);

protected:
  virtual void DebutDefilement();
  virtual void FinDefilement();
  void DemarrerMinuterie();
  void ArreterMinuterie();
  void Scroll(TScrollCode ACode, int32_t& APosition) override;
  void Change() override;
  void Minuterie(uint32_t AId) override;
  void CreateWnd() override;
  // A bar with nothing to scroll (disabled) shows its bare track: no
  // arrows, no thumb.
  void Paint() override;
  // The skin's colours, light or dark.
  TColor CouleurPiste() const override;
  TColor CouleurFleches() const override;
  TColor CouleurCurseur() const override;

private:
  bool FDefilementEnCours = false;
  uint32_t FMinuterie = 0;
  TScrollCode FDernierCodeDefilement = scEndScroll;
};

class TQLPanelEdit : public TImplemente<TCustomPanel, IControleFacadeEdition> {
  QL_CLASSE(TQLPanelEdit, TCustomPanel)
public:
  explicit TQLPanelEdit(TComponent* AOwner);
  // Always the standard input height.
  void SetBounds(int32_t ALeft, int32_t ATop, int32_t AWidth, int32_t AHeight) override;
  // Where an edit laid over the panel shows its text (AGenre is not used).
  TRect GetRectangleEdition(int32_t AGenre) override;

protected:
  void Paint() override;
  void EnabledChanged() override;
};

class TQLTrackBar : public TTrackBar {
  QL_CLASSE(TQLTrackBar, TTrackBar)
public:
  explicit TQLTrackBar(TComponent* AOwner);

protected:
  // The groove along the bar's middle, the thumb across it and no wider
  // than a few pixels either side, at the screen's dots per inch.
  void Paint() override;
};

} // namespace Quorlin
