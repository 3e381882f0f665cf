// A one-line text asked for in a small modal form: a caption, a label
// beside the text, "Valider" (Enter) and "Annuler" (Escape).  A dialog of
// a fixed size, as wide as its title, its label and its text need.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLEditMask;
class TQLLabel;
class TQLSkinPanel;

QL_RESSOURCE(SaisirTexteSkin, SaisirTexteSkin_RS_SaisirTexteSupConstValider, u"Valider")
QL_RESSOURCE(SaisirTexteSkin, SaisirTexteSkin_RS_SaisirTexteSupConstAnnuler, u"Annuler")

class TFicheTexteSkin : public TQLSkinForm {
  QL_CLASSE(TFicheTexteSkin, TQLSkinForm)
public:
  // Bound to skin 1.
  explicit TFicheTexteSkin(TComponent* AOwner);

  TQLButton* BtnValider() const { return FBtnValider; }
  TQLButton* BtnAnnule() const { return FBtnAnnule; }
  TQLEditMask* EditTexte() const { return FEditTexte; }
  TQLLabel* LabelAffecter() const { return FLabelAffecter; }
  TQLSkinPanel* PanelBoutons() const { return FPanelBoutons; }
  TQLSkinPanel* PanelTexte() const { return FPanelTexte; }

  // The width that holds both buttons, the label and ALongueurMax "W", and
  // the caption in the window's title bar.
  int32_t LargeurClientAjustee(int32_t ALongueurMax);

protected:
  void AfterConstruction() override;
  void DoShow() override;

private:
  TQLButton* FBtnValider = nullptr;
  TQLButton* FBtnAnnule = nullptr;
  TQLEditMask* FEditTexte = nullptr;
  TQLLabel* FLabelAffecter = nullptr;
  TQLSkinPanel* FPanelBoutons = nullptr;
  TQLSkinPanel* FPanelTexte = nullptr;
};

// True when validated: ATexte then holds the text typed, without blanks at
// either end.  Not AModifiable: the text is only shown and closing answers
// False.
bool SaisirTexte(const String& ATitre, int32_t ALongueurMax, const String& ALibelle, bool AAjusterLargeur,
                 String& ATexte, bool AModifiable = true);

} // namespace Quorlin
