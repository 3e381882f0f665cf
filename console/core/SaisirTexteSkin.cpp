#include "console/core/SaisirTexteSkin.h"

#include "console/core/ComposantsFiches.h"
#include "foundation/Chaine.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "platform/ihm/Canvas.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLSkinPanel.h"

#include <algorithm>

namespace Quorlin {

namespace {

int32_t LargeurAvecMarges(const TControl* AControle) {
  return AControle->Margins().Left() + AControle->Width() + AControle->Margins().Right();
}

} // namespace

TFicheTexteSkin::TFicheTexteSkin(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheTexteSkin");
  SetClientWidth(300);
  // A dialog: nothing to minimise or maximise.
  SetResizeable(false);
  SetMaximiser(false);
  SetKeyPreview(true);

  FPanelTexte = PanneauDeFiche(this, this, u"PanelTexte", alTop, 35);
  FPanelBoutons = PanneauDeFiche(this, this, u"PanelBoutons", alTop, 28);
  FPanelBoutons->SetTop(35);

  FLabelAffecter = Nouveau<TQLLabel>(this);
  FLabelAffecter->SetName(u"LabelAffecter");
  FLabelAffecter->SetAlignWithMargins(true);
  FLabelAffecter->SetAlign(alLeft);
  FLabelAffecter->SetLayout(tlCenter);
  FLabelAffecter->SetParent(FPanelTexte);

  FEditTexte = Nouveau<TQLEditMask>(this);
  FEditTexte->SetName(u"EditTexte");
  FEditTexte->SetAlignWithMargins(true);
  FEditTexte->Margins().SetTop(7);
  FEditTexte->SetAlign(alClient);
  FEditTexte->SetParent(FPanelTexte);

  // Right to left: Valider at the edge, Annuler beside it.
  FBtnValider = BoutonDeFiche(this, FPanelBoutons, u"BtnValider", alRight, {3, 3, 3, 3});
  FBtnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  FBtnValider->SetDefault(true);
  FBtnAnnule = BoutonDeFiche(this, FPanelBoutons, u"BtnAnnule", alRight, {3, 3, 3, 3});
  FBtnAnnule->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnAnnule->SetCancel(true);
}

void TFicheTexteSkin::AfterConstruction() {
  TQLSkinForm::AfterConstruction();
  // The text's line and the buttons' row, with a margin under them (the
  // forms' least height, set once built, is for forms of a few rows).
  Constraints().SetMinHeight(0);
  Constraints().SetMinWidth(170);
  SetClientHeight(35 + 28 + 6);
}

int32_t TFicheTexteSkin::LargeurClientAjustee(int32_t ALongueurMax) {
  TCanvas mesure;
  mesure.SetFont(*Font());
  const int32_t boutons = LargeurAvecMarges(FBtnValider) + LargeurAvecMarges(FBtnAnnule);
  const int32_t texte = LargeurAvecMarges(FLabelAffecter) + FEditTexte->Margins().Left() +
                        FEditTexte->Margins().Right() + ALongueurMax * mesure.TextWidth(u"W");
  // The title bar draws the caption in bold between the window's icon and
  // its close button.
  TCanvas titre;
  TFont gras(*Font());
  gras.SetStyle({fsBold});
  titre.SetFont(gras);
  const int32_t barre = titre.TextWidth(Caption()) + ValeurAuDPI(80);
  return std::max({boutons, texte, barre});
}

void TFicheTexteSkin::DoShow() {
  TQLSkinForm::DoShow();
  FBtnValider->SetCaption(Res(SaisirTexteSkin_RS_SaisirTexteSupConstValider));
  FBtnAnnule->SetCaption(Res(SaisirTexteSkin_RS_SaisirTexteSupConstAnnuler));
  if (FEditTexte->Enabled()) {
    SetActiveControl(FEditTexte);
    if (FEditTexte->CanFocus()) FEditTexte->SetFocus();
  }
}

bool SaisirTexte(const String& ATitre, int32_t ALongueurMax, const String& ALibelle, bool AAjusterLargeur,
                 String& ATexte, bool AModifiable) {
  auto* fiche = Nouveau<TFicheTexteSkin>(nullptr);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->SetPosition(poMainFormCenter);
  fiche->SetCaption(ATitre);
  fiche->LabelAffecter()->SetCaption(ALibelle);
  fiche->EditTexte()->SetText(ATexte);
  fiche->EditTexte()->SetMaxLength(ALongueurMax);
  fiche->EditTexte()->SetEnabled(AModifiable);
  fiche->BtnValider()->SetEnabled(AModifiable);
  if (AAjusterLargeur) fiche->SetClientWidth(fiche->LargeurClientAjustee(ALongueurMax));
  if (fiche->ShowModal() != mrOk) return false;
  ATexte = Trim(fiche->EditTexte()->Text());
  return true;
}

} // namespace Quorlin
