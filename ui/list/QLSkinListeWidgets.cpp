/*
 * Gives the grid's cell widgets their hidden starting state and a few of them their click
 * behaviour. The cell classes let their base finish its construction and hide themselves
 * afterwards, so that the base cannot undo it. The image button belongs to a list and can hand the
 * keyboard focus back to that list's grid.
 */
#include "ui/list/QLSkinListeWidgets.h"

#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/list/I_ListeExterne.h"
#include "ui/list/QLSkinListe.h"

namespace Quorlin {

// A cell widget is inactive until a paint draws it.
void TCellImage::AfterConstruction() {
  THerite::AfterConstruction();
  SetVisible(false);
}

void TCellGroupedButton::AfterConstruction() {
  TDrawGroupButtons::AfterConstruction();
  SetVisible(false);
}

void TCellCheckbox::AfterConstruction() {
  TDrawCheckbox::AfterConstruction();
  SetVisible(false);
}

void TCellComboBox::AfterConstruction() {
  TDrawCombobox::AfterConstruction();
  SetVisible(false);
}

void TCellRadioButton::AfterConstruction() {
  TDrawRadioButton::AfterConstruction();
  SetVisible(false);
}

void TCellToggleSwitch::AfterConstruction() {
  TDrawToggleSwitch::AfterConstruction();
  SetVisible(false);
}

void TCellZoneClick::AfterConstruction() {
  TTransparentZoneClick::AfterConstruction();
  SetVisible(false);
}

void TCellButton::AfterConstruction() {
  TDrawButton::AfterConstruction();
  SetVisible(false);
}

void TCellButton::AfficherMenu(int32_t X, int32_t Y) {
  // The type is checked before the cast; a MenuPopup of another kind opens nothing.
  if (Est<TQLPopupMenu>(MenuPopup)) static_cast<TQLPopupMenu*>(MenuPopup)->Popup(X, Y);
}

void THtmlDebugButton::AfterConstruction() { TDrawButton::AfterConstruction(); }

TQLSkinListeBoutonImage::TQLSkinListeBoutonImage(IListeExterne& AListe, bool ARendreFocus)
    : TQLFlatBoutonImage(AListe.ControleListe()), Liste(&AListe), RendreFocus(ARendreFocus) {
  SetDrawButtonFace(false);
  SetAutosize(false);
}

void TQLSkinListeBoutonImage::Click() {
  TQLFlatBoutonImage::Click();
  // The focus goes back only after the base class has handled the click, and only if the list has
  // a grid to receive it.
  if (RendreFocus && Liste)
    if (TQuorlinListe* grille = Liste->GrilleListe()) DonnerFocusSiPossible(grille);
}

} // namespace Quorlin
