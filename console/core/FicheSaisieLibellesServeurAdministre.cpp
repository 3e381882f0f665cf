/*
 * Builds a small modal form with two text fields and gives the texts back only when it closes with
 * mrOk. Executer creates the form, fills it through SetLibelles, shows it and then reads the
 * fields. The validate button follows the name field: EditNomChange recomputes its state at
 * construction, after a fill and at each change.
 */
#include "console/core/FicheSaisieLibellesServeurAdministre.h"

#include "console/core/ComposantsFiches.h"
#include "foundation/FinDePortee.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"

namespace Quorlin {

namespace {

TQLLabel* EtiquetteLibelle(TWinControl* AFiche, const char16_t* ANom, int32_t AHaut) {
  return ControleDeFiche<TQLLabel>(AFiche, AFiche, ANom, 8, AHaut, 385, 15);
}

TQLEdit* ChampLibelle(TWinControl* AFiche, const char16_t* ANom, int32_t AHaut) {
  return ControleDeFiche<TQLEdit>(AFiche, AFiche, ANom, 8, AHaut, 385, 21);
}

// AResultat is captured by value, so one helper serves both buttons: a click sets the form's modal
// result, which is what ShowModal gives back to Executer.
TQLButton* BoutonLibelles(TCustomForm* AFiche, const char16_t* ANom, int32_t AGauche, TModalResult AResultat) {
  auto* bouton = Nouveau<TQLButton>(AFiche);
  bouton->SetName(ANom);
  bouton->SetAutoSize(false);
  bouton->SetBounds(AGauche, 120, 69, 22);
  bouton->SetParent(AFiche);
  bouton->OnClick = [AFiche, AResultat](TObjet*) { AFiche->SetModalResult(AResultat); };
  return bouton;
}

} // namespace

TFicheSaisieLibellesServeurAdministre::TFicheSaisieLibellesServeurAdministre(TComponent* AOwner)
    : TQLSkinForm(AOwner, 1) {
  SetName(u"FicheSaisieLibellesServeurAdministre");
  SetClientWidth(400);
  SetClientHeight(148);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);
  // Each field starts where its label ends: 8 + 15 = 23 for the name, 47 + 15 = 62 for the
  // description. Moving a label means moving its field too.
  FLabelNom = EtiquetteLibelle(this, u"LabelNom", 8);
  FLabelDescription = EtiquetteLibelle(this, u"LabelDescription", 47);
  FEditNom = ChampLibelle(this, u"EditNom", 23);
  FEditDescription = ChampLibelle(this, u"EditDescription", 62);
  FLabelOuDescription = ControleDeFiche<TQLLabel>(this, this, u"LabelOuDescription", 8, 88, 385, 30);
  FLabelOuDescription->SetWordWrap(true);
  FBtnAnnuler = BoutonLibelles(this, u"BtnAnnuler", 250, mrCancel);
  // The right edge, 324 + 69 = 393, lines up with that of the fields, 8 + 385.
  FBtnValider = BoutonLibelles(this, u"BtnValider", 324, mrOk);
  FEditNom->OnChange = [this](TObjet*) { EditNomChange(); };

  FLabelNom->SetCaption(Res(Fiche_SaisieLibellesServeurAdministre_RS_Nom));
  FLabelDescription->SetCaption(Res(Fiche_SaisieLibellesServeurAdministre_RS_Description));
  FLabelOuDescription->SetCaption(Res(Fiche_SaisieLibellesServeurAdministre_RS_OuDescription));
  SetCaption(Res(Fiche_SaisieLibellesServeurAdministre_RS_Titre));
  FBtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  FBtnValider->SetCaption(Res(ChainesStd_RS_Valider));
  EditNomChange();
}

void TFicheSaisieLibellesServeurAdministre::SetLibelles(const String& ANom, const String& ADescription) {
  FEditNom->SetText(ANom);
  FEditDescription->SetText(ADescription);
  // Called outright, so the button is right whether or not SetText raises OnChange.
  EditNomChange();
}

String TFicheSaisieLibellesServeurAdministre::GetNom() const { return FEditNom->Text(); }

String TFicheSaisieLibellesServeurAdministre::GetDescriptif() const { return FEditDescription->Text(); }

// Only the name is required; an empty description can be validated.
void TFicheSaisieLibellesServeurAdministre::EditNomChange() { FBtnValider->SetEnabled(!FEditNom->Text().empty()); }

bool TFicheSaisieLibellesServeurAdministre::Executer(String& ANom, String& ADescription) {
  auto* fiche = Nouveau<TFicheSaisieLibellesServeurAdministre>(nullptr);
  // The form has no owner, so it is freed here on every way out, exceptions included.
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->SetLibelles(ANom, ADescription);
  // Any result other than mrOk leaves the caller's two strings untouched.
  if (fiche->ShowModal() != mrOk) return false;
  ANom = fiche->GetNom();
  ADescription = fiche->GetDescriptif();
  return true;
}

} // namespace Quorlin
