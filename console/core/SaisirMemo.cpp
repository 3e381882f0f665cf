#include "console/core/SaisirMemo.h"

#include "foundation/Chaine.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSpellRichEdit.h"

#include <algorithm>

namespace Quorlin {

namespace {

TQLSkinPanel* MemoPanneau(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, TAlign AAlign,
                          int32_t AHauteur) {
  auto* panneau = Nouveau<TQLSkinPanel>(AOwner);
  panneau->SetName(ANom);
  panneau->SetBevelOuter(bvNone);
  panneau->SetAlign(AAlign);
  if (AHauteur > 0) panneau->SetHeight(AHauteur);
  panneau->SetParent(AParent);
  return panneau;
}

TQLButton* MemoBouton(TComponent* AOwner, TWinControl* AParent, const char16_t* ANom, int32_t AMargeDroite) {
  auto* bouton = Nouveau<TQLButton>(AOwner);
  bouton->SetName(ANom);
  bouton->SetAutoSize(false);
  bouton->SetAlignWithMargins(true);
  bouton->Margins().SetBounds(0, 3, AMargeDroite, 3);
  bouton->SetBounds(0, 0, 69, 22);
  bouton->SetAlign(alRight);
  bouton->SetParent(AParent);
  return bouton;
}

} // namespace

TFicheMemo::TFicheMemo(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetCaption(u"Mémo");
  SetClientWidth(539);
  SetClientHeight(165);
  SetResizeable(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);

  FPanelBas = MemoPanneau(this, this, u"PanelBas", alBottom, 28);
  FPanelMilieu = MemoPanneau(this, this, u"PanelMilieu", alBottom, 26);
  FPanelTitreEtMemo = MemoPanneau(this, this, u"PanelTitreEtMemo", alClient, 0);
  FPanelTitreEtMemo->SetBorderWidth(8);

  FLabelRetourALaLigne = Nouveau<TQLLabel>(this);
  FLabelRetourALaLigne->SetName(u"LabelRetourALaLigne");
  FLabelRetourALaLigne->SetAlignWithMargins(true);
  FLabelRetourALaLigne->Margins().SetBottom(0);
  FLabelRetourALaLigne->SetAlign(alBottom);
  FLabelRetourALaLigne->SetParent(FPanelTitreEtMemo);

  FPanelTitre = MemoPanneau(this, FPanelTitreEtMemo, u"PanelTitre", alTop, 17);
  FLabelMemo = Nouveau<TQLLabel>(this);
  FLabelMemo->SetName(u"LabelMemo");
  FLabelMemo->SetCaption(u"Mémo :");
  FLabelMemo->SetParent(FPanelTitre);

  FMemoTexte = Nouveau<TQLSpellRichEdit>(this);
  FMemoTexte->SetName(u"MemoTexte");
  FMemoTexte->SetAlign(alClient);
  FMemoTexte->SetBarreVerticale(true);
  FMemoTexte->SetHideScrollBars(false);
  FMemoTexte->SetShowCharCount(false);
  FMemoTexte->SetTabStop(true);
  FMemoTexte->OnKeyDown = [this](TObjet* S, uint16_t& K, TShiftState E) { MemoTexteKeyDown(S, K, E); };
  FMemoTexte->SetParent(FPanelTitreEtMemo);

  // Right to left: Annuler at the edge, Valider beside it.
  FBtnAnnule = MemoBouton(this, FPanelBas, u"BtnAnnule", 0);
  FBtnAnnule->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  FBtnValider = MemoBouton(this, FPanelBas, u"BtnValider", 6);
  FBtnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };

  FBtnValider->SetCaption(Res(RS_MemoValider));
  FBtnAnnule->SetCaption(Res(RS_MemoAnnuler));
  FLabelRetourALaLigne->SetCaption(Res(RS_MemoRetourALaLigne));
  FEntreeNouvelleLigne = false;
}

void TFicheMemo::DoShow() {
  TQLSkinForm::DoShow();
  FPanelTitre->SetVisible(!FLabelMemo->Caption().empty());
  AjusterContraintes();
  TWinControl* focus = FMemoTexte->ReadOnly() ? static_cast<TWinControl*>(FBtnAnnule) : FMemoTexte;
  SetActiveControl(focus);
  if (focus->CanFocus()) focus->SetFocus();
}

void TFicheMemo::AjusterContraintes() {
  const int32_t hauteur = Height() - FMemoTexte->Height() + 60;
  const int32_t largeur = FLabelRetourALaLigne->Left() + FLabelRetourALaLigne->Width() + Width() +
                          2 * FPanelMilieu->BorderWidth() - FPanelMilieu->Width();
  Constraints().SetMinHeight(std::max(100, hauteur));
  Constraints().SetMinWidth(std::max(100, largeur));
}

void TFicheMemo::MemoTexteKeyDown(TObjet*, uint16_t& AKey, TShiftState AShift) {
  if (FEntreeNouvelleLigne || AKey != VK_RETURN || AShift.Contient(ssShift)) return;
  AKey = 0;
  // A read-only text has nothing to validate.
  if (FBtnValider->Enabled()) FBtnValider->Click();
}

bool SaisirMemo(const String& ATitre, const String& ALibelle, int32_t ALongueurMax, String& ATexte, bool& AModifie,
                bool AEditable, const String& AAide, bool AEntreeNouvelleLigne) {
  AModifie = false;
  auto* fiche = Nouveau<TFicheMemo>(Application ? Application->MainForm() : nullptr);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->SetPosition(poMainFormCenter);
  fiche->MemoTexte()->SetReadOnly(!AEditable);
  fiche->BtnValider()->SetEnabled(AEditable);
  fiche->SetCaption(ATitre);
  fiche->LabelMemo()->SetCaption(ALibelle);
  fiche->MemoTexte()->SetTexte(ATexte);
  fiche->MemoTexte()->SetMaxLength(ALongueurMax);
  fiche->MemoTexte()->HandleNeeded();
  fiche->MemoTexte()->SetSelStart(int32_t(fiche->MemoTexte()->Text().size()));
  fiche->SetEntreeNouvelleLigne(AEntreeNouvelleLigne);
  String aide = AAide;
  if (!AEntreeNouvelleLigne) AjouterLigne(aide, Res(RS_MemoRetourALaLigne));
  fiche->LabelRetourALaLigne()->Font()->SetStyle({fsItalic});
  fiche->LabelRetourALaLigne()->SetCaption(aide);
  fiche->PanelMilieu()->SetVisible(false);
  const bool valide = fiche->ShowModal() == mrOk;
  if (valide) {
    const String texte = fiche->MemoTexte()->Text();
    AModifie = texte != ATexte;
    ATexte = texte;
  }
  return valide;
}

bool SaisirMemo(const String& ATitre, const String& ALibelle, int32_t ALongueurMax, String& ATexte, bool AEditable,
                const String& AAide, bool AEntreeNouvelleLigne) {
  bool modifie = false;
  return SaisirMemo(ATitre, ALibelle, ALongueurMax, ATexte, modifie, AEditable, AAide, AEntreeNouvelleLigne);
}

} // namespace Quorlin
