// The bar of administered servers: one tile per server of the manager,
// sorted by name, under the tile of the servers-instantiator entity when
// there is one.  A click makes a tile's server the active one for every
// subscriber of the manager; two arrows scroll tiles that do not fit.
#pragma once

#include "console/core/GestionServeurAdministre.h"
#include "console/core/GestionServeursAdministres.h"
#include "console/core/ImageAffichee.h"
#include "platform/ihm/Control.h"

#include <map>
#include <memory>
#include <vector>

namespace Quorlin {

class TAction;
class TActionList;
class TBarreServeursAdministrables;
class TBitmap;
class TImageList;
class TQLFlatBoutonImage;
class TQLLabel;
class TQLPopupMenu;

// Common base of the tiles. The constructor takes only the bar; the entity, the picture and the
// selection colour come in a second step, ConfigurerControle, so a tile that was just made has no
// entity yet.
class TCustomControleServeurAdministrable : public TWinControl {
  QL_CLASSE(TCustomControleServeurAdministrable, TWinControl)
public:
  explicit TCustomControleServeurAdministrable(TBarreServeursAdministrables* AOwner);

  void ConfigurerControle(TBarreServeursAdministrables* ABarre, TEntiteAdministrable* AEntite, const TBitmap* AImage,
                          TColor ACouleurSelection);
  void AffecterImage(const TBitmap* AImage);
  void SetSelectionne(bool ASelectionne);
  void AppliquerPolice(bool AActif);
  void AppliquerCouleur(bool ASelectionne);
  void Disposer();

  void Click() override;
  void MouseEnter() override;
  void MouseLeave() override;

  TEntiteAdministrable* Entite() const { return FEntite; }
  bool Selectionne() const { return FSelectionne; }
  TQLLabel* LabelNom() const { return FLabelNom; }
  TQLLabel* LabelEtat() const { return FLabelEtat; }
  TImageAffichee* ImageEtat() const { return FImageEtat; }

protected:
  // The label and image pointers have no initial value here, unlike the fields from
  // FCouleurSelection on, so the constructor has to set them before a method reads them.
  TImageAffichee* FImage;
  TQLLabel* FLabelNom;
  TImageAffichee* FImageEtat;
  TQLLabel* FLabelEtat;
  TColor FCouleurSelection = clWhite;
  TBarreServeursAdministrables* FBarre = nullptr;
  bool FAvecEtat = false;
  TEntiteAdministrable* FEntite = nullptr;
  bool FSelectionne = false;
};

// The servers-instantiator entity's tile: no state line, no menu.
class TControleInstanciateurServeur : public TCustomControleServeurAdministrable {
  QL_CLASSE(TControleInstanciateurServeur, TCustomControleServeurAdministrable)
public:
  using TCustomControleServeurAdministrable::TCustomControleServeurAdministrable;
  void ConfigurerInstanciateur(TBarreServeursAdministrables* ABarre, TEntiteAdministrable* AEntite,
                               TColor ACouleurSelection);
};

// Implements the subscriber interface of a single server, so a change of its state or labels
// reaches this tile directly, with no pass over the bar's other tiles. The bar follows the
// manager's list through a different interface.
class TControleServeurAdministrable
    : public TImplemente<TCustomControleServeurAdministrable, IAbonneGestionServeurAdministre> {
  QL_CLASSE(TControleServeurAdministrable, TCustomControleServeurAdministrable)
public:
  explicit TControleServeurAdministrable(TBarreServeursAdministrables* AOwner);
  ~TControleServeurAdministrable() override;

  // Asks for more than ConfigurerControle does: it also settles whether editing the labels is
  // hidden and whether the tile starts selected.
  void ConfigurerServeur(TBarreServeursAdministrables* ABarre, TEntiteAdministrable* AGestion, const TBitmap* AImage,
                         TColor ACouleurSelection, bool AOcculterModificationLibelles, bool ASelectionne);
  void ActualiserTextes();
  void ActualiserEtat();

  void SurSignalement(TGestionServeurAdministre* AGestion) override;
  void SurChangementEtat(TGestionServeurAdministre* AGestion) override;
  void SurModificationLibelles(TGestionServeurAdministre* AGestion) override;
  void DoContextPopup(TPoint AMousePos, bool& AHandled) override;

  TGestionServeurAdministre* Gestion() const { return FGestion; }
  TQLPopupMenu* Menu() const { return FMenu; }
  TAction* ActionModifierLibelles() const { return FActionModifierLibelles; }
  TAction* ActionSupprimer() const { return FActionSupprimer; }
  // Before the menu shows.
  void MettreAJourActions();

private:
  // Typed as a server link, where the base's FEntite knows just an entity. It is null at first,
  // and being a plain pointer it does not keep the server alive by itself.
  TGestionServeurAdministre* FGestion = nullptr;
  TQLPopupMenu* FMenu;
  TActionList* FActions;
  TAction* FActionModifierLibelles;
  TAction* FActionSupprimer;
  bool FOcculterModificationLibelles = false;
};

// The selection can change from two sides: a click on a tile, or the manager announcing another
// active server through SurChangementServeurActif. A change to one path has to keep the other in
// step, or the highlighted tile and the active server part ways.
class TBarreServeursAdministrables : public TImplemente<TWinControl, IAbonneGestionServeursAdministres> {
  QL_CLASSE(TBarreServeursAdministrables, TWinControl)
public:
  explicit TBarreServeursAdministrables(TComponent* AOwner);
  ~TBarreServeursAdministrables() override;

  // Only the first call acts: the tiles of the manager's servers, the
  // first by name selected (and so made the active server).
  void InitialiserBarre(TColor ACouleurFond, IGestionServeursAdministres* AGestionServeurs,
                        IGestionTraitementDiffere* AGestionTraitementDiffere, bool AOcculterModificationLibelles,
                        int32_t AHauteurBarreOutils);
  void AjouterControle(TEntiteAdministrable* AGestion, bool ASelectionner);
  void CreerControleInstanciateur(bool ASelectionner);
  void ArrangerControles();
  // ANotifier separates moving the highlight from telling the manager, so a change that came from
  // the manager can be shown without being sent back to it.
  void Selectionner(TCustomControleServeurAdministrable* AControle, bool ANotifier);
  void Defiler(TObjet* ASender);
  void ActualiserControle(const String& AIdentifiant, TEntiteAdministrable* AGestion);
  void DemanderSuppression(TGestionServeurAdministre* AGestion);

  void SurAjoutServeur(TGestionServeurAdministreSignale* AGestion) override;
  void SurSuppressionServeur(TGestionServeurAdministreSignale* AGestion) override;
  void SurChangementServeurActif(TEntiteAdministrable* AAncienneGestion, TEntiteAdministrable* ANouvelleGestion,
                                 bool ADeverrouiller) override;

  // The server tiles in the bar's order (by name).
  std::vector<TControleServeurAdministrable*> ControlesTries() const;
  TControleServeurAdministrable* Controle(const String& AIdentifiant) const;
  TControleInstanciateurServeur* ControleInstanciateur() const { return FControleInstanciateur; }
  TQLFlatBoutonImage* BoutonHaut() const { return FBoutonHaut; }
  TQLFlatBoutonImage* BoutonBas() const { return FBoutonBas; }
  int32_t PremierVisible() const { return FPremierVisible; }
  TImageList* Images() const { return FImages; }
  int32_t NumeroImageElevation() const { return FNumeroImageElevation; }

protected:
  void Resize() override;

private:
  // Kept apart from FControles, so code that walks the server tiles does not meet the
  // instantiator's tile. Null when there is none.
  TControleInstanciateurServeur* FControleInstanciateur = nullptr;
  // The map's order is that of its keys, the identifiers, not of the names: with a server "a"
  // named Zeta and a server "b" named Alpha, iteration gives Zeta first, whereas ControlesTries
  // has to give Alpha first. The map owns the tiles, so erasing an entry destroys its tile and
  // leaves a pointer obtained from Controle or ControlesTries dangling.
  std::map<String, std::unique_ptr<TControleServeurAdministrable>> FControles;
  TColor FCouleurFond = clWhite;
  // A counted reference: the bar keeps the manager alive for as long as it holds this.
  TRef<IGestionServeursAdministres> FGestionServeurs;
  TRef<IGestionTraitementDiffere> FGestionTraitementDiffere;
  int32_t FHauteurBarreOutils = 0;
  bool FOcculterModificationLibelles = false;
  TQLFlatBoutonImage* FBoutonHaut;
  TQLFlatBoutonImage* FBoutonBas;
  int32_t FPremierVisible = 0;
  TImageList* FImages = nullptr;
  // Minus one stands for no image, since zero is already a valid index in an image list.
  int32_t FNumeroImageElevation = -1;
};

} // namespace Quorlin
