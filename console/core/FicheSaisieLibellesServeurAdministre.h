// The dialog in which the administrator edits the name and the description
// of an administered server.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"

namespace Quorlin {

class TQLButton;
class TQLEdit;
class TQLLabel;

QL_RESSOURCE(Fiche_SaisieLibellesServeurAdministre, Fiche_SaisieLibellesServeurAdministre_RS_Nom, u"Nom :")
QL_RESSOURCE(Fiche_SaisieLibellesServeurAdministre, Fiche_SaisieLibellesServeurAdministre_RS_Description,
             u"Description :")
QL_RESSOURCE(Fiche_SaisieLibellesServeurAdministre, Fiche_SaisieLibellesServeurAdministre_RS_OuDescription,
             u"La description s'affiche dans la bulle d'aide du contrôleur, dans la barre latérale.")
QL_RESSOURCE(Fiche_SaisieLibellesServeurAdministre, Fiche_SaisieLibellesServeurAdministre_RS_Titre,
             u"Saisie des libellés du serveur")

class TFicheSaisieLibellesServeurAdministre : public TQLSkinForm {
  QL_CLASSE(TFicheSaisieLibellesServeurAdministre, TQLSkinForm)
public:
  // Bound to skin 1.
  explicit TFicheSaisieLibellesServeurAdministre(TComponent* AOwner);

  void SetLibelles(const String& ANom, const String& ADescription);
  // As typed.
  String GetNom() const;
  String GetDescriptif() const;

  TQLLabel* LabelNom() const { return FLabelNom; }
  TQLLabel* LabelDescription() const { return FLabelDescription; }
  TQLEdit* EditNom() const { return FEditNom; }
  TQLEdit* EditDescription() const { return FEditDescription; }
  TQLButton* BtnAnnuler() const { return FBtnAnnuler; }
  TQLButton* BtnValider() const { return FBtnValider; }

  // True when validated: ANom and ADescription then hold the new texts.
  static bool Executer(String& ANom, String& ADescription);

private:
  // A name of blanks still counts as a name.
  void EditNomChange();

  TQLLabel* FLabelNom = nullptr;
  TQLLabel* FLabelDescription = nullptr;
  TQLLabel* FLabelOuDescription = nullptr;  // where the description shows
  TQLEdit* FEditNom = nullptr;
  TQLEdit* FEditDescription = nullptr;
  TQLButton* FBtnAnnuler = nullptr;
  TQLButton* FBtnValider = nullptr;
};

} // namespace Quorlin
