// A multi-line text asked for in a small modal form: a caption, a label
// above the text, a help line below it, "Annuler" and "Valider".  Enter
// validates, or breaks the line when the caller asks for it (Shift+Enter
// always breaks it).
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLLabel;
class TQLSkinPanel;
class TQLSpellRichEdit;

QL_RESSOURCE(SaisirMemo, RS_MemoValider, u"Valider")
QL_RESSOURCE(SaisirMemo, RS_MemoAnnuler, u"Annuler")
QL_RESSOURCE(SaisirMemo, RS_MemoRetourALaLigne, u"Pour insérer un retour à la ligne taper Maj. + Entrée")

class TFicheMemo : public TQLSkinForm {
  QL_CLASSE(TFicheMemo, TQLSkinForm)
public:
  // Bound to skin 1.
  explicit TFicheMemo(TComponent* AOwner);

  TQLSkinPanel* PanelMilieu() const { return FPanelMilieu; }
  TQLSkinPanel* PanelTitreEtMemo() const { return FPanelTitreEtMemo; }
  TQLLabel* LabelRetourALaLigne() const { return FLabelRetourALaLigne; }
  TQLSkinPanel* PanelTitre() const { return FPanelTitre; }
  TQLLabel* LabelMemo() const { return FLabelMemo; }
  TQLSpellRichEdit* MemoTexte() const { return FMemoTexte; }
  TQLSkinPanel* PanelBas() const { return FPanelBas; }
  TQLButton* BtnAnnule() const { return FBtnAnnule; }
  TQLButton* BtnValider() const { return FBtnValider; }
  bool EntreeNouvelleLigne() const { return FEntreeNouvelleLigne; }
  void SetEntreeNouvelleLigne(bool A) { FEntreeNouvelleLigne = A; }

protected:
  void DoShow() override;

private:
  void MemoTexteKeyDown(TObjet* Sender, uint16_t& AKey, TShiftState AShift);
  // The least size that keeps the text and the help line readable.
  void AjusterContraintes();

  TQLSkinPanel* FPanelMilieu = nullptr;
  TQLSkinPanel* FPanelTitreEtMemo = nullptr;
  TQLLabel* FLabelRetourALaLigne = nullptr;
  TQLSkinPanel* FPanelTitre = nullptr;
  TQLLabel* FLabelMemo = nullptr;
  TQLSpellRichEdit* FMemoTexte = nullptr;
  TQLSkinPanel* FPanelBas = nullptr;
  TQLButton* FBtnAnnule = nullptr;
  TQLButton* FBtnValider = nullptr;
  bool FEntreeNouvelleLigne = false;
};

// True when validated: ATexte then holds the text and AModifie whether it
// changed.  Cancelled, ATexte is left as it was.  ALongueurMax 0: no limit.
bool SaisirMemo(const String& ATitre, const String& ALibelle, int32_t ALongueurMax, String& ATexte, bool& AModifie,
                bool AEditable, const String& AAide, bool AEntreeNouvelleLigne);
bool SaisirMemo(const String& ATitre, const String& ALibelle, int32_t ALongueurMax, String& ATexte, bool AEditable,
                const String& AAide, bool AEntreeNouvelleLigne);

} // namespace Quorlin
