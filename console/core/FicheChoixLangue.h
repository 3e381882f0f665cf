// The dialog that chooses the console's language for its next start.
#pragma once

#include "foundation/ChangementDeLangue.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

#include <memory>
#include <vector>

namespace Quorlin {

class TQLButton;
class TQLComboBox;
class TQLLabel;
class TQLSkinPanel;
struct IInformationApplication;

QL_RESSOURCE(Fiche_ChoixLangue, Fiche_ChoixLangue_RS_Caption, u"Choix de la langue de l'application")
QL_RESSOURCE(Fiche_ChoixLangue, Fiche_ChoixLangue_RS_Explication_S,
             u"Choisissez la langue dans laquelle vous souhaitez exécuter %s")
QL_RESSOURCE(Fiche_ChoixLangue, Fiche_ChoixLangue_RS_FichierRedemarrageNecessaire_S,
             u"La langue \"%s\" sera prise en compte au prochain démarrage de l'application.")

class TDefinitionLangue {
public:
  explicit TDefinitionLangue(const TypeDefinitionLangue& ADefinition) : FDefinition(ADefinition) {}
  const TypeDefinitionLangue& Definition() const { return FDefinition; }

private:
  TypeDefinitionLangue FDefinition;
};

class TFicheChoixLangue : public TQLSkinForm {
  QL_CLASSE(TFicheChoixLangue, TQLSkinForm)
public:
  // The languages offered, in order; ANomApplication names the program in
  // the explanation.
  TFicheChoixLangue(TComponent* AOwner, const TypeDefinitionsLangues& ALangues, const String& ANomApplication);
  ~TFicheChoixLangue() override;

  TQLComboBox* CBLangues() const { return FCBLangues; }
  TQLLabel* LabelExplication() const { return FLabelExplication; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }
  TQLButton* BtnValider() const { return FBtnValider; }
  // The language of the item, nil when none is selected.
  const TDefinitionLangue* LangueChoisie() const;

  // The languages of the program's settings; its title from
  // AInformationApplication (the application's when nil).
  static void Executer(IInformationApplication* AInformationApplication = nullptr);

private:
  void CBLanguesChange();
  // The choice recorded for this user and this program, and said to take
  // effect at the next start.
  void BtnValiderClick();

  TQLComboBox* FCBLangues = nullptr;
  TQLLabel* FLabelExplication = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
  TQLButton* FBtnValider = nullptr;
  TQLSkinPanel* FPanelBas = nullptr;
  TQLSkinPanel* FPanelFermer = nullptr;
  // Under their descriptions, in the combo's order.
  std::vector<std::unique_ptr<TDefinitionLangue>> FLangues;
  String FNomApplication;
};

} // namespace Quorlin
