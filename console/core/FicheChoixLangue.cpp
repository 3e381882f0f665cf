/*
 * Builds the language dialog in code, offers the languages by description and records the chosen
 * one with EnregistrerLocale. The combo's items and FLangues are filled in the same order, so an
 * item index is also an index into FLangues. Valider follows the selection, from the constructor's
 * first state through each change of the combo. Executer creates the form, runs it modally and
 * frees it on the way out.
 */
#include "console/core/FicheChoixLangue.h"

#include "console/core/ComposantsFiches.h"
#include "application/MessageSimple.h"
#include "common/foundation/InformationApplication.h"
#include "foundation/Chaine.h"
#include "foundation/FinDePortee.h"
#include "foundation/Path.h"
#include "platform/ihm/Application.h"
#include "ui/base/QLLabel.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComboBox.h"
#include "ui/controls/QLSkinPanel.h"

namespace Quorlin {

namespace {

// AHaut sets the stacking order: the constructor passes 40 with a height of 32, then 72, so the
// second panel starts where the first ends (40 + 32 = 72).
TQLSkinPanel* PanneauLangue(TCustomForm* AFiche, const char16_t* ANom, int32_t AHaut, int32_t AHauteur) {
  TQLSkinPanel* panneau = PanneauDeFiche(AFiche, AFiche, ANom, alNone, AHauteur);
  // Placed first, so that the top alignment keeps this order.
  panneau->SetBounds(0, AHaut, AFiche->ClientWidth(), AHauteur);
  panneau->SetAlign(alTop);
  return panneau;
}

} // namespace

TFicheChoixLangue::TFicheChoixLangue(TComponent* AOwner, const TypeDefinitionsLangues& ALangues,
                                     const String& ANomApplication)
    : TQLSkinForm(AOwner, 1), FNomApplication(ANomApplication) {
  SetName(u"FicheChoixLangue");
  SetClientWidth(320);
  SetMaximiser(false);
  SetPosition(poMainFormCenter);

  FLabelExplication = Nouveau<TQLLabel>(this);
  FLabelExplication->SetName(u"LabelExplication");
  FLabelExplication->SetAlignWithMargins(true);
  FLabelExplication->Margins().SetLeft(5);
  FLabelExplication->Margins().SetRight(5);
  FLabelExplication->SetAlign(alTop);
  FLabelExplication->SetWordWrap(true);
  FLabelExplication->SetParent(this);
  FPanelBas = PanneauLangue(this, u"PanelBas", 40, 32);
  FPanelFermer = PanneauLangue(this, u"PanelFermer", 72, 30);

  FCBLangues = Nouveau<TQLComboBox>(this);
  FCBLangues->SetName(u"CBLangues");
  FCBLangues->SetStyle(csDropDownList);
  // 8 pixels are left free on each side: 320 - 16 gives a width of 304.
  FCBLangues->SetBounds(8, 5, ClientWidth() - 16, 21);
  FCBLangues->SetParent(FPanelBas);
  FCBLangues->OnChange = [this](TObjet*) { CBLanguesChange(); };

  // Right to left: Valider at the edge, Annuler beside it.
  FBtnValider = BoutonDeFiche(this, FPanelFermer, u"BtnValider", alRight, {3, 3, 3, 3});
  FBtnValider->OnClick = [this](TObjet*) { BtnValiderClick(); };
  FBtnAnnuler = BoutonDeFiche(this, FPanelFermer, u"BtnAnnuler", alRight, {3, 3, 3, 3});
  FBtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };

  SetCaption(Res(Fiche_ChoixLangue_RS_Caption));
  FBtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  FBtnValider->SetCaption(Res(ChainesStd_RS_Valider));
  FLabelExplication->SetCaption(Format(Res(Fiche_ChoixLangue_RS_Explication_S), {FNomApplication}));
  FLabelExplication->SetAutoSize(true);
  // Measured after the caption and the auto size, because the wrapped text, which includes the
  // application's name, decides the label's height. The two panels add the 32 + 30 = 62 pixels
  // asked for above.
  SetClientHeight(FLabelExplication->Top() + FLabelExplication->Height() + FLabelExplication->Margins().Bottom() +
                  FPanelBas->Height() + FPanelFermer->Height());

  String active;
  std::vector<String> descriptions;
  for (const TypeDefinitionLangue& langue : ALangues) {
    FLangues.push_back(std::make_unique<TDefinitionLangue>(langue));
    descriptions.push_back(langue.Description);
    // The last one marked active wins.
    if (langue.Actif) active = langue.Description;
  }
  // Filled once FBtnValider exists, since CBLanguesChange, already connected to the combo, uses
  // that button.
  FCBLangues->SetItems(descriptions);
  // With no active language, or one whose description is empty, the index is -1: nothing is
  // selected and Valider stays disabled until the user picks an item.
  const int32_t indice = active.empty() ? -1 : FCBLangues->IndexOf(active);
  FCBLangues->SetItemIndex(indice);
  FBtnValider->SetEnabled(indice >= 0);
}

TFicheChoixLangue::~TFicheChoixLangue() = default;

// The definition stays owned by FLangues, so the pointer must not outlive the dialog.
const TDefinitionLangue* TFicheChoixLangue::LangueChoisie() const {
  const int32_t indice = FCBLangues->ItemIndex();
  if (indice < 0 || size_t(indice) >= FLangues.size()) return nullptr;
  return FLangues[size_t(indice)].get();
}

void TFicheChoixLangue::CBLanguesChange() { FBtnValider->SetEnabled(FCBLangues->ItemIndex() >= 0); }

void TFicheChoixLangue::BtnValiderClick() {
  const TDefinitionLangue* langue = LangueChoisie();
  if (!langue) return;
  // This does not end the handler: ShowModal cannot return before it does, so langue is still
  // valid for the message below.
  SetModalResult(mrOk);
  try {
    EnregistrerLocale(false, TPath::FichierProgramme(), langue->Definition().IdLangue);
  } catch (const Exception&) {
    // Nothing written; the user is still told when the choice would apply.
  }
  AfficherMessageInformation(
      Format(Res(Fiche_ChoixLangue_RS_FichierRedemarrageNecessaire_S), {langue->Definition().Description}));
}

void TFicheChoixLangue::Executer(IInformationApplication* AInformationApplication) {
  // The name falls back from AInformationApplication to the Application object's title, then to an
  // empty string.
  const String nom = AInformationApplication ? AInformationApplication->GetTitreApplication()
                                             : (Application ? Application->Title() : String());
  // Created without an owner, so the scope guard below is what frees it, also when ShowModal
  // throws.
  auto* fiche = Nouveau<TFicheChoixLangue>(nullptr, DefinitionsLanguesCourantes(), nom);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  fiche->ShowModal();
}

} // namespace Quorlin
