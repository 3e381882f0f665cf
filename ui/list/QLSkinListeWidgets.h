// The list's own kinds of drawn widgets, which its grid places in cells,
// and the flat button of the list's bars.  A cell widget starts inactive:
// it takes no click until the grid's paint has drawn it and made it
// active again, so a widget made for a cell never answers for a cell it
// has not been drawn in.
#pragma once

#include "platform/rtl/Interface.h"
#include "ui/base/QLDrawBoutons.h"
#include "ui/base/QLDrawChoix.h"
#include "ui/controls/QLFlatBoutonImage.h"

namespace Quorlin {

class IListeExterne;
class THtmlDocument;

// A widget that may be drawn with the look of a title cell.
struct IAccepterLookTitre : IInterface {
  QL_INTERFACE(IAccepterLookTitre, IInterface, "{494F3CD1-65C5-499A-BDF0-0565C8972947}")
};

// What the widgets the grid makes share: the grid says whether one takes
// input (never while it paints or exports).
struct TEtatControleGrille {
  TDrawControlPredicat OnEstActif;
};
template <class TBase> class TControleGrille : public TBase, public TEtatControleGrille {
public:
  using TBase::TBase;
  bool GetEnabled() override { return TBase::GetEnabled() && (!OnEstActif || OnEstActif(this)); }
};

// Each is made with Nouveau<...>(host, drawing canvas, window canvas,
// always-direct flag, cursor), as the widget it derives from.
class TCellImage : public TImplemente<TControleGrille<TDrawImage>, IAccepterLookTitre> {
  using THerite = TImplemente<TControleGrille<TDrawImage>, IAccepterLookTitre>;
  QL_CLASSE(TCellImage, TDrawImage)
public:
  using THerite::THerite;
  void AfterConstruction() override;
};

class TCellGroupedButton : public TControleGrille<TDrawGroupButtons> {
  QL_CLASSE(TCellGroupedButton, TDrawGroupButtons)
public:
  using TControleGrille<TDrawGroupButtons>::TControleGrille;
  void AfterConstruction() override;
};

class TCellCheckbox : public TControleGrille<TDrawCheckbox> {
  QL_CLASSE(TCellCheckbox, TDrawCheckbox)
public:
  using TControleGrille<TDrawCheckbox>::TControleGrille;
  void AfterConstruction() override;
};

class TCellComboBox : public TControleGrille<TDrawCombobox> {
  QL_CLASSE(TCellComboBox, TDrawCombobox)
public:
  using TControleGrille<TDrawCombobox>::TControleGrille;
  void AfterConstruction() override;
};

class TCellRadioButton : public TControleGrille<TDrawRadioButton> {
  QL_CLASSE(TCellRadioButton, TDrawRadioButton)
public:
  using TControleGrille<TDrawRadioButton>::TControleGrille;
  void AfterConstruction() override;
};

class TCellToggleSwitch : public TControleGrille<TDrawToggleSwitch> {
  QL_CLASSE(TCellToggleSwitch, TDrawToggleSwitch)
public:
  using TControleGrille<TDrawToggleSwitch>::TControleGrille;
  void AfterConstruction() override;
};

class TCellZoneClick : public TControleGrille<TTransparentZoneClick> {
  QL_CLASSE(TCellZoneClick, TTransparentZoneClick)
public:
  using TControleGrille<TTransparentZoneClick>::TControleGrille;
  void AfterConstruction() override;
};

// Opens its attached menu when it is the console's popup menu; any other
// attached object is left alone.
class TCellButton : public TControleGrille<TDrawButton> {
  QL_CLASSE(TCellButton, TDrawButton)
public:
  using TControleGrille<TDrawButton>::TControleGrille;
  void AfterConstruction() override;
  void AfficherMenu(int32_t X, int32_t Y) override;
};

// Shows the source of the HTML cell it is placed on.  Made by the paint
// with the drawn-widget constructor: it stays active.
class THtmlDebugButton : public TCellButton {
  QL_CLASSE(THtmlDebugButton, TCellButton)
public:
  using TCellButton::TCellButton;
  void AfterConstruction() override;
  THtmlDocument* Document = nullptr;  // not owned
};

// A button of the list's bars: no face, no automatic size; after its click
// the list's grid may take the focus back.
class TQLSkinListeBoutonImage : public TQLFlatBoutonImage {
  QL_CLASSE(TQLSkinListeBoutonImage, TQLFlatBoutonImage)
public:
  // The list owns the button.
  TQLSkinListeBoutonImage(IListeExterne& AListe, bool ARendreFocus);
  static TQLSkinListeBoutonImage* CreateBouton(IListeExterne& AListe, bool ARendreFocus) {
    return Nouveau<TQLSkinListeBoutonImage>(AListe, ARendreFocus);
  }

  IListeExterne* Liste = nullptr;  // not owned
  bool RendreFocus = false;

  void Click() override;

protected:
  // A glyph string ending in plain characters (a level button's digits):
  // the pictogram in the icon font, the characters after it in the
  // button's own font.
  void DessinerGlyphe(TCanvas& ACanvas, const TRect& AZone, const TypeInfoChar& AGlyphe, TColor ACouleur) override;
};

} // namespace Quorlin
