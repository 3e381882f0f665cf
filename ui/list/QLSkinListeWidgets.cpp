#include "ui/list/QLSkinListeWidgets.h"

#include "ui/base/QLDrawQuorFont.h"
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
  if (RendreFocus && Liste)
    if (TQuorlinListe* grille = Liste->GrilleListe()) DonnerFocusSiPossible(grille);
}

void TQLSkinListeBoutonImage::DessinerGlyphe(TCanvas& ACanvas, const TRect& AZone, const TypeInfoChar& AGlyphe,
                                             TColor ACouleur) {
  const String& chaine = AGlyphe.FQuorString;
  size_t n = 0;
  while (n < chaine.size() && EstTexteQuorFont(StringView(chaine).substr(n, 1))) ++n;
  if (n == 0 || n == chaine.size()) {
    TQLFlatBoutonImage::DessinerGlyphe(ACanvas, AZone, AGlyphe, ACouleur);
    return;
  }
  const String texte = chaine.substr(n);
  ACanvas.SetFont(*Font());
  const TSize taille = ACanvas.TextExtent(texte);
  TypeInfoChar picto = AGlyphe;
  picto.FQuorString = chaine.substr(0, n);
  TRect zonePicto = AZone;
  zonePicto.Right = std::max(zonePicto.Left, AZone.Right - taille.cx);
  TQLFlatBoutonImage::DessinerGlyphe(ACanvas, zonePicto, picto, ACouleur);
  ACanvas.SetFont(*Font());
  ACanvas.Font()->SetColor(AGlyphe.PictoState == TypeQuorFontState::efsDisabled ? clGrayText
                           : ACouleur != clNone                                 ? ACouleur
                                                                                : Font()->Color());
  ACanvas.Brush()->SetStyle(bsClear);
  ACanvas.TextOut(zonePicto.Right, AZone.Top + (AZone.Height() - taille.cy) / 2, texte);
}

} // namespace Quorlin
