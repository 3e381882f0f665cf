/*
 * Builds a modal form with two lists side by side and ties them together: a single row selected on
 * the left refills the right-hand list with that family's sub-families. The form is itself the
 * left list's container, so its selection and modification methods answer that list; the right
 * list gets no container. A creation on the left is answered later, through the deferred queue, by
 * opening the creation row on the right. The form owns both contents, and detaches them from the
 * lists before deleting them.
 */
#include "console/users/familles/FicheEditionFamillesBU.h"

#include "application/TraitementDiffere.h"
#include "console/users/familles/ContenusFamillesBU.h"
#include "foundation/DictionnaireExtensions.h"
#include "platform/ihm/Panneaux.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/QLPopupMenu.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/QLListeSelec.h"
#include "userbase/GestionBaseUtilisateurs.h"

namespace Quorlin {

namespace {

using O = TypeOptionListeSelec;

const TypeOptionsListeSelec OptionsListesFamilles{O::cSelecAvecMultiSelection, O::cSelecAvecLigneNouveau,
                                                  O::cSelecEditableDoubleClic, O::cSelecSupprAvecInfoFantome};

TQLSkinPanel* PanneauFamilles(TWinControl* AParent, TAlign AAlign) {
  auto* p = Nouveau<TQLSkinPanel>(AParent);
  p->SetParent(AParent);
  p->SetAlign(AAlign);
  return p;
}

} // namespace

TFicheEditionFamillesBU::TFicheEditionFamillesBU(TComponent* AOwner, IGestionBaseUtilisateurs* ABaseUTI)
    : THerite(AOwner, 1), FBaseUTI(ABaseUTI) {
  SetResizeable(true);
  SetMaximiser(false);
  SetKeyPreview(true);
  SetPosition(poMainFormCenter);
  SetClientWidth(ValeurAuDPI(637));
  SetClientHeight(ValeurAuDPI(401));
  Constraints().SetMinWidth(ValeurAuDPI(100));
  Constraints().SetMinHeight(ValeurAuDPI(100));
  SetCaption(Res(RS_TitreEditionFamilles));

  FPanelBoutons = PanneauFamilles(this, alBottom);
  FPanelBoutons->SetHeight(ValeurAuDPI(29));
  FBtnFermer = Nouveau<TQLButton>(FPanelBoutons);
  FBtnFermer->SetAutoSize(false);
  FBtnFermer->SetParent(FPanelBoutons);
  // At scale one, a 637-wide panel puts the button from 563 to 632, which leaves 5 on its right;
  // the right anchor keeps that gap when the form is resized.
  FBtnFermer->SetBounds(FPanelBoutons->Width() - ValeurAuDPI(74), ValeurAuDPI(3), ValeurAuDPI(69), ValeurAuDPI(24));
  FBtnFermer->SetAnchors({akRight, akBottom});
  FBtnFermer->SetCaption(Res(FicheCP_EditionFamilles_RS_Fermer));
  FBtnFermer->OnClick = [this](TObjet*) { SetModalResult(mrClose); };

  FPanelListeSousFamilles = PanneauFamilles(this, alRight);
  FPanelListeSousFamilles->SetWidth(ValeurAuDPI(304));
  FPanelListeSousFamilles->SetAlignWithMargins(true);
  FSplitter = Nouveau<TSplitter>(this);
  FSplitter->SetParent(this);
  FSplitter->SetAlign(alRight);
  FPanelListeFamilles = PanneauFamilles(this, alClient);
  FPanelListeFamilles->SetAlignWithMargins(true);

  InitialiserListeFamilles();
  InitialiserListeSousFamilles();
}

TFicheEditionFamillesBU::~TFicheEditionFamillesBU() {
  // The lists go with the form; their contents are ours.
  if (FListeFamilles) FListeFamilles->DetacherContenu();
  if (FListeSousFamilles) FListeSousFamilles->DetacherContenu();
  // The lists are still alive here, since the base class frees them after this body. A content
  // deleted while attached would leave its list with a dangling pointer.
  delete FContenuFamilles;
  delete FContenuSousFamilles;
}

void TFicheEditionFamillesBU::InitialiserListeFamilles() {
  auto* table = new TTableAffFamillesBU(FBaseUTI.Get());
  FContenuFamilles = new TContenuFamillesBU(table, FBaseUTI.Get());
  FListeFamilles = Nouveau<TListeSelec>(this, static_cast<IContainerListeSelec*>(this));
  FListeFamilles->Placer(FPanelListeFamilles, 0, 0);
  FListeFamilles->SetAlign(alClient);
  FListeFamilles->SetNombreLignesFixes(1);
  table->Remplir();
  InstallerMenuContextuel(FListeFamilles);
  FListeFamilles->SetContenu(FContenuFamilles, OptionsListesFamilles);
  FListeFamilles->DefinirColonnes({0}, {100}, {});
  FListeFamilles->DefinirColonnesEditables({0}, {0});
}

void TFicheEditionFamillesBU::InitialiserListeSousFamilles() {
  // The table stays unfilled, its family number at 0, until SurChangementSelection finds one
  // family selected; the list is hidden and the panel's caption shows a prompt until then.
  auto* table = new TTableAffSousFamillesBU(FBaseUTI.Get());
  FContenuSousFamilles = new TContenuSousFamillesBU(table, FBaseUTI.Get());
  FListeSousFamilles = Nouveau<TListeSelec>(this, nullptr);
  FListeSousFamilles->Placer(FPanelListeSousFamilles, 0, 0);
  FListeSousFamilles->SetAlign(alClient);
  FListeSousFamilles->SetNombreLignesFixes(1);
  InstallerMenuContextuel(FListeSousFamilles);
  FListeSousFamilles->SetContenu(FContenuSousFamilles,
                                 OptionsListesFamilles + TypeOptionsListeSelec{O::cSelecItererCreation});
  FListeSousFamilles->DefinirColonnes({0}, {100}, {});
  FListeSousFamilles->DefinirColonnesEditables({0}, {0});
  FListeSousFamilles->SetVisible(false);
  FPanelListeSousFamilles->SetCaption(Res(RS_SelectionnerUneFamille));
}

void TFicheEditionFamillesBU::InstallerMenuContextuel(TListeSelec* AListe) {
  AListe->SetMenuContextuel([](TQLPopupMenu* AMenu, TListeSelec* ALaListe, const std::vector<int32_t>& AElements) {
    AMenu->AjouterElement(Res(RS_ToutSelectionner), [ALaListe](TObjet*) { ALaListe->ToutSelectionner(); });
    // Copied because the action runs after this builder has returned, when the AElements reference
    // may no longer be valid.
    const std::vector<int32_t> elements = AElements;
    AMenu->AjouterElement(Res(RS_SupprimerLaSelection), [ALaListe, elements](TObjet*) {
      // The result is ignored: ConfirmerSuppression sends the deletions itself, and the list is
      // refreshed whatever the answer.
      if (TContenuSelec* contenu = ALaListe->Contenu()) contenu->ConfirmerSuppression(ALaListe, elements);
      ALaListe->Actualiser(true);
    });
  });
}

void TFicheEditionFamillesBU::SurChangementSelection(IListeSelec*) {
  // With no family or several selected, the right list is only hidden: its table keeps the rows of
  // the last family shown.
  if (FListeFamilles->GetElementsSelectionnes().size() == 1) {
    FContenuSousFamilles->GetTableAffSousFamilles()->Remplir(FContenuFamilles->GetPremiereRefSelectionnee());
    FPanelListeSousFamilles->SetCaption(String());
    FListeSousFamilles->SetVisible(true);
    FListeSousFamilles->Actualiser(true);
  } else {
    FListeSousFamilles->SetVisible(false);
    FPanelListeSousFamilles->SetCaption(Res(RS_SelectionnerUneFamille));
  }
}

void TFicheEditionFamillesBU::SurModification(IListeSelec*, int32_t AGenre, int32_t) {
  if (AGenre != 0) return;
  TRef<IGestionTraitementDiffere> file =
      TSingletonDictionnaireExtensions::GetExtension<IGestionTraitementDiffere>(true);
  if (!file) return;
  // The weak pointer covers a form freed before the queue reaches the call, which then does
  // nothing. Without the queue the family is still created, but no input follows.
  TPointeurFaible<TFicheEditionFamillesBU> fiche(this);
  file->AjouterMethode(
      [fiche] {
        if (TFicheEditionFamillesBU* f = fiche.Get()) f->EntrerEnEditionSousFamilles();
      },
      true);
}

void TFicheEditionFamillesBU::EntrerEnEditionSousFamilles() {
  // The selection may have changed by the time the deferred call runs; a hidden list means no
  // single family is selected, so nothing is opened.
  if (FListeSousFamilles->Visible()) FListeSousFamilles->ValiderCreation(0, TRect(), true);
}

void EditerFamillesBU(IGestionBaseUtilisateurs* ABaseUTI) {
  // No owner is given, so this function must free the form on both paths. The weak pointer turns
  // empty if the form was freed while shown, which avoids a second free.
  TPointeurFaible<TFicheEditionFamillesBU> fiche(Nouveau<TFicheEditionFamillesBU>(nullptr, ABaseUTI));
  try {
    fiche.Get()->ShowModal();
  } catch (...) {
    if (TFicheEditionFamillesBU* f = fiche.Get()) f->Free();
    throw;
  }
  if (TFicheEditionFamillesBU* f = fiche.Get()) f->Free();
}

} // namespace Quorlin
