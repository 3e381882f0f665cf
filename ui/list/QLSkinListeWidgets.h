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

// Each is made with Nouveau<...>(host, drawing canvas, window canvas,
// always-direct flag, cursor), as the widget it derives from.
class TCellImage : public TImplemente<TDrawImage, IAccepterLookTitre> {
  using THerite = TImplemente<TDrawImage, IAccepterLookTitre>;
  QL_CLASSE(TCellImage, TDrawImage)
public:
  using THerite::THerite;
  void AfterConstruction() override;
};

class TCellGroupedButton : public TDrawGroupButtons {
  QL_CLASSE(TCellGroupedButton, TDrawGroupButtons)
public:
  using TDrawGroupButtons::TDrawGroupButtons;
  void AfterConstruction() override;
};

class TCellCheckbox : public TDrawCheckbox {
  QL_CLASSE(TCellCheckbox, TDrawCheckbox)
public:
  using TDrawCheckbox::TDrawCheckbox;
  void AfterConstruction() override;
};

class TCellComboBox : public TDrawCombobox {
  QL_CLASSE(TCellComboBox, TDrawCombobox)
public:
  using TDrawCombobox::TDrawCombobox;
  void AfterConstruction() override;
};

class TCellRadioButton : public TDrawRadioButton {
  QL_CLASSE(TCellRadioButton, TDrawRadioButton)
public:
  using TDrawRadioButton::TDrawRadioButton;
  void AfterConstruction() override;
};

class TCellToggleSwitch : public TDrawToggleSwitch {
  QL_CLASSE(TCellToggleSwitch, TDrawToggleSwitch)
public:
  using TDrawToggleSwitch::TDrawToggleSwitch;
  void AfterConstruction() override;
};

class TCellZoneClick : public TTransparentZoneClick {
  QL_CLASSE(TCellZoneClick, TTransparentZoneClick)
public:
  using TTransparentZoneClick::TTransparentZoneClick;
  void AfterConstruction() override;
};

// Opens its attached menu when it is the console's popup menu; any other
// attached object is left alone.
class TCellButton : public TDrawButton {
  QL_CLASSE(TCellButton, TDrawButton)
public:
  using TDrawButton::TDrawButton;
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
};

} // namespace Quorlin
