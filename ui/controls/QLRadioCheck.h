// Check boxes and radio buttons whose caption is drawn by the HTML engine:
// several fonts, colours, line breaks, links and inputs, wrapping; and the
// setters that change them without raising their click.
#pragma once

#include "platform/ihm/Boutons.h"
#include "platform/rtl/Chaine.h"
#include "ui/base/QLDrawTypes.h"

#include <functional>
#include <memory>
#include <vector>

namespace Quorlin {

class THtmlDocument;
class THtmlBlock;
class THtmlInLine;
class THtmlContent;
class TBitmap;

// The marker that stands for the accelerator character while a plain
// caption is escaped.
constexpr char16_t MarqueurAccelerateur = u'\u255A';

// The HTML source of a caption: HTML captions unchanged; plain ones with
// their accelerator marks resolved ("&&" a literal ampersand, the first
// other "&" underlines the next character), escaped, in Arial.
String SourceHtmlCaption(const String& ACaption, bool AIsHtml);
void AffecterCaptionDocument(const String& ACaption, bool AIsHtml, THtmlDocument& ADocument);

// True: handled.
using THitNodeEvent = std::function<bool(TObjet* ASender, const TShiftState& AShiftState,
                                         const std::vector<THtmlBlock*>& AHtmlBlocks,
                                         const std::vector<THtmlInLine*>& AHtmlInlines)>;
// AExecute (True on entry): open the link; ACheck (False on entry): the
// click toggles the control as well.
using TOnBeforeBrowse =
    std::function<void(TObjet* ASender, THtmlContent* AHC, bool& AExecute, bool& ACheck)>;

// What a check box and a radio button share: the caption's document and
// work bitmap, where caption and box went, the state drawn, the mouse.
struct TLegendeHtml {
  TLegendeHtml();
  ~TLegendeHtml();

  TypeEtatDessinCase Etat;
  bool FocusDessine = false;
  // Sizes at 96 dpi; 0: none.
  int32_t TargetWidth96 = 0;
  int32_t TargetHeight96 = 0;
  TRect ZoneCaption;
  TRect ZoneCase;
  std::unique_ptr<THtmlDocument> Document;
  bool HTMLCaption = false;
  std::unique_ptr<TBitmap> Bitmap;
  TPoint PointSourisBas;
  THtmlContent* LienSousSouris = nullptr;
  THitNodeEvent HitNodeMouseDown;
  THitNodeEvent HitNodeMouseMove;
  THitNodeEvent HitNodeMouseUp;
  TOnBeforeBrowse OnBeforeBrowse;

  // The control's common set-up at creation.
  void Initialiser(TButtonControl* AControle);
  // Whether the state or the focus drawn changed.
  bool MettreAJour(const TypeEtatDessinCase& AEtat, bool AFocus);
  TSize Cible(const TControl* AControle) const;
  // A negative value leaves that side as it is.
  void FixerCible(const TControl* AControle, int32_t ALargeur, int32_t AHauteur);
  // The measuring pass (it may resize the control).
  void Mesurer(TButtonControl* AControle);
  // The painting pass into the work bitmap, copied to ACanvas.
  void Peindre(TButtonControl* AControle, TCanvas& ACanvas);
  void ChargerCaption(const TControl* AControle);
  // The same source parsed again (after a change of font).
  void RechargerDocument();

  // Mouse, in client coordinates.
  void SourisBas(TButtonControl* AControle, TShiftState AShift, TPoint APoint);
  void SourisBouge(TButtonControl* AControle, TShiftState AShift, TPoint APoint);
  // A click at APoint on a link opens it through the one URL opener;
  // True: consumed (the control does not toggle).
  bool TraiterClicLien(TButtonControl* AControle, TShiftState AShift, TPoint APoint);
  bool DeclencherHitNode(const THitNodeEvent& AEvent, TButtonControl* AControle, TShiftState AShift, TPoint APoint);
  // The title of the first inline under the pointer that has one, else of
  // the first block, asked again 300 ms later.
  void Conseil(THintInfo& AInfo);
};

// How far below a box's top its caption's first line starts, at a dpi:
// room for the focus frame and the accents of capitals above it.
int32_t HautLegende(int32_t ADpi);

// The two passes over a control's caption: measuring (which may resize
// the control) and painting into ACanvas.
void MesurerEtDessiner(TButtonControl* AControl, TCanvas& ACanvas, TAlignment AAlignment, const TFont& AFont,
                       bool AMesure, TSize ATarget, TColor AColour, TLegendeHtml& ALegende, bool AWordWrap);

// A check box or radio button of the platform (TBase) whose caption the
// HTML engine lays out and draws; the kinds differ by the state they draw
// and by what a click does.
template <class TBase> class TCaseLegendeHtml : public TBase {
public:
  explicit TCaseLegendeHtml(TComponent* AOwner);
  ~TCaseLegendeHtml() override;

  void SetAutoSize(bool A) override;
  bool HTMLCaption() const { return FLegende.HTMLCaption; }
  void SetHTMLCaption(bool A);
  int32_t TargetWidth() const { return FLegende.Cible(this).cx; }
  int32_t TargetHeight() const { return FLegende.Cible(this).cy; }
  void SetTargetWidth(int32_t A);
  void SetTargetHeight(int32_t A);
  TRect ZoneCaption() const { return FLegende.ZoneCaption; }
  TRect ZoneCase() const { return FLegende.ZoneCase; }
  const TLegendeHtml& Legende() const { return FLegende; }
  THtmlDocument& Document() { return *FLegende.Document; }

  // Whether the state or the focus drawn changed.
  bool MettreAJourEtat();
  void Reagencer();

  THitNodeEvent& HitNodeMouseDown() { return FLegende.HitNodeMouseDown; }
  THitNodeEvent& HitNodeMouseMove() { return FLegende.HitNodeMouseMove; }
  THitNodeEvent& HitNodeMouseUp() { return FLegende.HitNodeMouseUp; }
  TOnBeforeBrowse& OnBeforeBrowse() { return FLegende.OnBeforeBrowse; }

  void MouseDown(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseMove(TShiftState AShift, int32_t X, int32_t Y) override;
  void MouseUp(TMouseButton AButton, TShiftState AShift, int32_t X, int32_t Y) override;
  void HintShow(THintInfo& AInfo) override;

protected:
  // The state the box draws (checked, grayed, round).
  virtual TypeEtatDessinCase EtatCase() const = 0;
  void ChargerCaption();
  void TextChanged() override;
  void FontChanged() override;
  void Resize() override;
  void Paint() override;
  // The focus frame drawn or taken off as soon as the keyboard comes or goes.
  void DoEnter() override;
  void DoExit() override;

  TLegendeHtml FLegende;
};

extern template class TCaseLegendeHtml<TCustomCheckBox>;
extern template class TCaseLegendeHtml<TRadioButton>;

class TQLCustomCheckBox : public TCaseLegendeHtml<TCustomCheckBox> {
  QL_CLASSE(TQLCustomCheckBox, TCaseLegendeHtml<TCustomCheckBox>)
public:
  explicit TQLCustomCheckBox(TComponent* AOwner);
  ~TQLCustomCheckBox() override;

  void SetCheckedSansEvenement(bool AValue);
  bool NotificationClic() override;

protected:
  TypeEtatDessinCase EtatCase() const override;
};

class TQLCheckBox : public TQLCustomCheckBox {
  QL_CLASSE(TQLCheckBox, TQLCustomCheckBox)
public:
  using TQLCustomCheckBox::TQLCustomCheckBox;
};

class TQLRadioButton : public TCaseLegendeHtml<TRadioButton> {
  QL_CLASSE(TQLRadioButton, TCaseLegendeHtml<TRadioButton>)
public:
  explicit TQLRadioButton(TComponent* AOwner);
  ~TQLRadioButton() override;

  int32_t GroupeIndex() const { return FGroupeIndex; }
  void SetGroupeIndex(int32_t A) { FGroupeIndex = A; }

  bool GetChecked() const override { return FCoche; }
  // Checking one unchecks the radio buttons of its parent with the same
  // GroupeIndex, then clicks unless clicks are disabled.
  void SetChecked(bool B) override;
  void Click() override;
  void SetCheckedSansOnClick(bool AValue);
  void SetCheckedSansEvenement(bool AValue);
  bool NotificationClic() override;

protected:
  TypeEtatDessinCase EtatCase() const override;

  bool FCoche = false;
  int32_t FGroupeIndex = 0;
};

// The control's Checked set with its OnClick detached meanwhile.
bool SetCheckedSansOnClick(TButtonControl* AButton, bool AValue);

} // namespace Quorlin
