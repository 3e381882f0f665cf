/*
 * Shows a modal window for typing or reading a text of several lines. SaisirMemo creates a
 * TFicheMemo, fills it in, runs it and copies the text back only when it was validated. The
 * constructor builds the controls with default captions; DoShow finishes the layout and the focus,
 * which depend on what SaisirMemo set in between. A flag decides whether Enter validates or starts
 * a new line.
 */
#include "console/core/SaisirMemo.h"

#include "console/core/ComposantsFiches.h"
#include "foundation/Chaine.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/Application.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/controls/QLSpellRichEdit.h"

#include <algorithm>

namespace Quorlin {

TFicheMemo::TFicheMemo(TComponent* AOwner) : TQLSkinForm(AOwner, 1) {
  SetCaption(u"Mémo");
  SetClientWidth(539);
  SetClientHeight(165);
  SetResizeable(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  Constraints().SetMinWidth(100);
  Constraints().SetMinHeight(100);

  FPanelBas = PanneauDeFiche(this, this, u"PanelBas", alBottom, 28);
  FPanelMilieu = PanneauDeFiche(this, this, u"PanelMilieu", alBottom, 26);
  FPanelTitreEtMemo = PanneauDeFiche(this, this, u"PanelTitreEtMemo", alClient, 0);
  FPanelTitreEtMemo->SetBorderWidth(8);

  FLabelRetourALaLigne = Nouveau<TQLLabel>(this);
  FLabelRetourALaLigne->SetName(u"LabelRetourALaLigne");
  FLabelRetourALaLigne->SetAlignWithMargins(true);
  FLabelRetourALaLigne->Margins().SetBottom(0);
  FLabelRetourALaLigne->SetAlign(alBottom);
  FLabelRetourALaLigne->SetParent(FPanelTitreEtMemo);

  FPanelTitre = PanneauDeFiche(this, FPanelTitreEtMemo, u"PanelTitre", alTop, 17);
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

  // Right to left: Valider at the edge, Annuler beside it (the standard
  // bar's order).
  FBtnValider = BoutonDeFiche(this, FPanelBas, u"BtnValider", alRight, {0, 3, 0, 3});
  // The modal result closes the window and is what ShowModal returns to SaisirMemo; Enter in the
  // text reaches it through this same click.
  FBtnValider->OnClick = [this](TObjet*) { SetModalResult(mrOk); };
  FBtnAnnule = BoutonDeFiche(this, FPanelBas, u"BtnAnnule", alRight, {0, 3, 6, 3});
  FBtnAnnule->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  FBtnValider->SetCaption(Res(RS_MemoValider));
  FBtnAnnule->SetCaption(Res(RS_MemoAnnuler));
  FLabelRetourALaLigne->SetCaption(Res(RS_MemoRetourALaLigne));
  FEntreeNouvelleLigne = false;
}

void TFicheMemo::DoShow() {
  TQLSkinForm::DoShow();
  // The title strip goes when the label is empty. This comes before AjusterContraintes, whose
  // minimum height is worked out from the memo's height at that moment.
  FPanelTitre->SetVisible(!FLabelMemo->Caption().empty());
  AjusterContraintes();
  // With a read-only text the focus goes to Annuler, because SaisirMemo disables Valider in that
  // case.
  TWinControl* focus = FMemoTexte->ReadOnly() ? static_cast<TWinControl*>(FBtnAnnule) : FMemoTexte;
  SetActiveControl(focus);
  if (focus->CanFocus()) focus->SetFocus();
}

void TFicheMemo::AjusterContraintes() {
  // Everything around the memo plus 60 pixels for the memo itself: a window 200 high with a memo
  // of 90 gets a minimum of 170.
  const int32_t hauteur = Height() - FMemoTexte->Height() + 60;
  // The label's right edge plus what the window has beyond the middle panel: a label at 11 and 300
  // wide, in a window of 555 with a panel of 539 and no border, gives 11 + 300 + 16 = 327.
  const int32_t largeur = FLabelRetourALaLigne->Left() + FLabelRetourALaLigne->Width() + Width() +
                          2 * FPanelMilieu->BorderWidth() - FPanelMilieu->Width();
  Constraints().SetMinHeight(std::max(100, hauteur));
  Constraints().SetMinWidth(std::max(100, largeur));
}

void TFicheMemo::MemoTexteKeyDown(TObjet*, uint16_t& AKey, TShiftState AShift) {
  // Shift+Enter is left to the editor, so a line break can still be typed when Enter validates.
  if (FEntreeNouvelleLigne || AKey != VK_RETURN || AShift.Contient(ssShift)) return;
  // The key is cleared even if Valider is disabled, so the editor's own handling doesn't receive
  // it.
  AKey = 0;
  // A read-only text has nothing to validate.
  if (FBtnValider->Enabled()) FBtnValider->Click();
}

bool SaisirMemo(const String& ATitre, const String& ALibelle, int32_t ALongueurMax, String& ATexte, bool& AModifie,
                bool AEditable, const String& AAide, bool AEntreeNouvelleLigne) {
  AModifie = false;
  auto* fiche = Nouveau<TFicheMemo>(Application ? Application->MainForm() : nullptr);
  // Frees the window on every way out, including an exception raised while it is being filled in
  // or shown.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->SetPosition(poMainFormCenter);
  fiche->MemoTexte()->SetReadOnly(!AEditable);
  fiche->BtnValider()->SetEnabled(AEditable);
  fiche->SetCaption(ATitre);
  fiche->LabelMemo()->SetCaption(ALibelle);
  fiche->MemoTexte()->SetTexte(ATexte);
  fiche->MemoTexte()->SetMaxLength(ALongueurMax);
  // The handle is created before the selection is set, so that the caret is placed in an existing
  // control, at the end of the text.
  fiche->MemoTexte()->HandleNeeded();
  fiche->MemoTexte()->SetSelStart(int32_t(fiche->MemoTexte()->Text().size()));
  fiche->SetEntreeNouvelleLigne(AEntreeNouvelleLigne);
  String aide = AAide;
  // The line-break hint is added only when Enter validates, as it would be pointless otherwise. It
  // goes into a copy because AAide is constant.
  if (!AEntreeNouvelleLigne) AjouterLigne(aide, Res(RS_MemoRetourALaLigne));
  fiche->LabelRetourALaLigne()->Font()->SetStyle({fsItalic});
  fiche->LabelRetourALaLigne()->SetCaption(aide);
  fiche->PanelMilieu()->SetVisible(false);
  const bool valide = fiche->ShowModal() == mrOk;
  // After a cancel ATexte keeps its value and AModifie stays false. The comparison must come
  // before the assignment, or it would find no difference; validating an unchanged text returns
  // true with AModifie false.
  if (valide) {
    const String texte = fiche->MemoTexte()->Text();
    AModifie = texte != ATexte;
    ATexte = texte;
  }
  return valide;
}

bool SaisirMemo(const String& ATitre, const String& ALibelle, int32_t ALongueurMax, String& ATexte, bool AEditable,
                const String& AAide, bool AEntreeNouvelleLigne) {
  // The change flag is dropped here: true means validated, not modified.
  bool modifie = false;
  return SaisirMemo(ATitre, ALibelle, ALongueurMax, ATexte, modifie, AEditable, AAide, AEntreeNouvelleLigne);
}

} // namespace Quorlin
