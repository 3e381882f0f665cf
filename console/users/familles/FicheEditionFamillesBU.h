// The family editor: the families of the user base on the left, the
// sub-families ("rubriques") of the one family selected on the right.
// Names are typed in place in the lists; creating a family goes straight
// on to the input of its first sub-family, and each sub-family validated
// to the next one.
#pragma once

#include "platform/rtl/ChaineRessource.h"
#include "ui/controls/QLSkinForm.h"
#include "ui/list/Type_ListeSelec.h"

namespace Quorlin {

struct IGestionBaseUtilisateurs;
class TContenuFamillesBU;
class TContenuSousFamillesBU;
class TListeSelec;
class TQLButton;
class TQLSkinPanel;
class TSplitter;

QL_RESSOURCE(FicheCP_EditionFamilles, FicheCP_EditionFamilles_RS_Fermer, u"Fermer")
QL_RESSOURCE(FicheCP_EditionFamilles, RS_TitreEditionFamilles, u"Familles")
QL_RESSOURCE(FicheCP_EditionFamilles, RS_SelectionnerUneFamille,
             u"Sélectionnez une seule famille pour voir ses rubriques.")
QL_RESSOURCE(FicheCP_EditionFamilles, RS_ToutSelectionner, u"Tout sélectionner")
QL_RESSOURCE(FicheCP_EditionFamilles, RS_SupprimerLaSelection, u"Supprimer la sélection")

class TFicheEditionFamillesBU : public TImplemente<TQLSkinForm, IContainerListeSelec> {
  using THerite = TImplemente<TQLSkinForm, IContainerListeSelec>;
  QL_CLASSE(TFicheEditionFamillesBU, TQLSkinForm)
public:
  // Both lists built and the families loaded.
  TFicheEditionFamillesBU(TComponent* AOwner, IGestionBaseUtilisateurs* ABaseUTI);
  ~TFicheEditionFamillesBU() override;

  // The families list's selection: exactly one family shows its sub-families.
  void SurChangementSelection(IListeSelec* AListe) override;
  void SurValidation(IListeSelec*, TypeEtatValidation) override {}
  // A family created: the input of its first sub-family, from the main loop
  // once the families list is done with the creation.
  void SurModification(IListeSelec* AListe, int32_t AGenre, int32_t AElement) override;
  void SurEdition(IListeSelec*, bool) override {}
  void SurRedimensionnement(IListeSelec*, int32_t, int32_t) override {}

  // Starts the input of a new sub-family on the list's creation row.
  void EntrerEnEditionSousFamilles();

  TListeSelec* ListeFamilles() const { return FListeFamilles; }
  TListeSelec* ListeSousFamilles() const { return FListeSousFamilles; }
  TContenuFamillesBU* ContenuFamilles() const { return FContenuFamilles; }
  TContenuSousFamillesBU* ContenuSousFamilles() const { return FContenuSousFamilles; }
  TQLSkinPanel* PanelListeSousFamilles() const { return FPanelListeSousFamilles; }
  TQLButton* BtnFermer() const { return FBtnFermer; }

private:
  void InitialiserListeFamilles();
  void InitialiserListeSousFamilles();
  // The two entries of either list's context menu.
  void InstallerMenuContextuel(TListeSelec* AListe);

  TRef<IGestionBaseUtilisateurs> FBaseUTI;
  TQLSkinPanel* FPanelBoutons = nullptr;
  TQLButton* FBtnFermer = nullptr;
  TQLSkinPanel* FPanelListeFamilles = nullptr;
  TSplitter* FSplitter = nullptr;
  TQLSkinPanel* FPanelListeSousFamilles = nullptr;
  TListeSelec* FListeFamilles = nullptr;
  TListeSelec* FListeSousFamilles = nullptr;
  TContenuFamillesBU* FContenuFamilles = nullptr;
  TContenuSousFamillesBU* FContenuSousFamilles = nullptr;
};

// The editor shown modally, then freed (also when showing it raises).
void EditerFamillesBU(IGestionBaseUtilisateurs* ABaseUTI);

} // namespace Quorlin
