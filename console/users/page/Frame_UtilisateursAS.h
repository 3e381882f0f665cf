// The users page of an administered controller ("UTILISATEURS"): the
// generic users page over the entity's copy of the user base, its list
// laid out by the entity's stored display settings (read once, at the
// first page built; written back each time the page goes), its imports
// through the controller's import manager, and the recovery of a previous
// version's users when one is given.  The page engine asks the instantiator
// for a new frame each time the page becomes current.
#pragma once

#include "console/core/MoteurAffichageAS.h"
#include "console/users/affichage/TraitementImportProfils.h"
#include "console/users/page/FrameVN_Utilisateurs.h"
#include "ui/base/CrochetsObjets.h"

#include <memory>

namespace Quorlin {

class TGestionASParametresAffichage;
class TGestionServeurAdministre;
class TGestionServeurAdministreRoduruzivaVN;

class TInstanciateurFrameVNUtilisateurs : public TInstanciateurFrameAS {
  QL_CLASSE(TInstanciateurFrameVNUtilisateurs, TInstanciateurFrameAS)
public:
  // ATraitementImportProfils: the recovery of a previous version's users
  // (nil: the list offers none), freed with the instantiator.
  TInstanciateurFrameVNUtilisateurs(TEntiteAdministrable* AEntite, IGestionBaseUtilisateurs* AGestionBase,
                                    IGestionDroitsFonctionnelsAdmin* AGestionDroits, uint8_t AOnglets,
                                    std::unique_ptr<TTraitementImportProfilsGUI> ATraitementImportProfils,
                                    IGestionImportUtilisateurs* AGestionImport);
  ~TInstanciateurFrameVNUtilisateurs() override;
  // A new TFrameASUtilisateursRuvuvere; EInvalidCast when the entity is not
  // an administered server.
  TControl* CreerFrame(TComponent* AOwner) override;

  TRef<IGestionBaseUtilisateurs> GestionBaseUtilisateurs;
  TRef<IGestionDroitsFonctionnelsAdmin> GestionDroitsFonctionnels;
  uint8_t Onglets;
  std::unique_ptr<TTraitementImportProfilsGUI> TraitementImportProfils;
  TRef<IGestionImportUtilisateurs> GestionImport;
  TCrochetsObjet FCrochetsObjet{"TInstanciateurFrameVNUtilisateurs",
                               {QL_CROCHET_OBJET(GestionBaseUtilisateurs), QL_CROCHET_OBJET(GestionDroitsFonctionnels),
                                QL_CROCHET_OBJET(GestionImport)}};
};

class TFrameASUtilisateursRuvuvere : public TFicheVNUtilisateurs {
  QL_CLASSE(TFrameASUtilisateursRuvuvere, TFicheVNUtilisateurs)
public:
  // ATraitementImportProfils: the list's hooks over the instantiator's
  // treatment.  Raises when the entity keeps no display settings.
  TFrameASUtilisateursRuvuvere(TComponent* AOwner, TGestionServeurAdministre* AEntite,
                               IGestionBaseUtilisateurs* AGestionBase, IGestionDroitsFonctionnelsAdmin* AGestionDroits,
                               uint8_t AOnglets, const TypeRecuperationVersionListeUtilisateurs& ATraitementImportProfils,
                               IGestionImportUtilisateurs* AGestionImport);
  // Out of the entity's refreshes, the screens freed, then the display
  // settings written back.
  ~TFrameASUtilisateursRuvuvere() override;
  void AfterConstruction() override;

  TGestionServeurAdministre* Entite() const { return FEntite; }

protected:
  // The list over the entity's settings, with the recovery.
  void CreerFicheListe(IGestionImportUtilisateurs* AGestionImport) override;

private:
  // The entity's display settings, loaded, with the list's layout and
  // choices in them.
  struct TypeAffichageListe {
    TGestionASParametresAffichage* Gestion;
    IPersistanceColonnes* Personnalisation;
    IGestionParamsAffListeUtilisateurs* Parametres;
  };
  static TypeAffichageListe ChargerAffichageListe(TGestionServeurAdministre* AEntite);
  TFrameASUtilisateursRuvuvere(TComponent* AOwner, TGestionServeurAdministre* AEntite,
                               IGestionBaseUtilisateurs* AGestionBase, IGestionDroitsFonctionnelsAdmin* AGestionDroits,
                               uint8_t AOnglets, const TypeRecuperationVersionListeUtilisateurs& ATraitementImportProfils,
                               IGestionImportUtilisateurs* AGestionImport, const TypeAffichageListe& AAffichage);

  TGestionServeurAdministre* FEntite;  // not owned
  TypeRecuperationVersionListeUtilisateurs FTraitementImportProfils;
  TGestionASParametresAffichage* FParametresAffichage;  // the entity's
  bool FActualisable = false;
};

// The page table's factory of a controller's users page: the entity's copy
// and rights manager, the list, profiles and assignments tabs, the
// controller's import manager, and the recovery of a previous version the
// program's factory makes (CreerTraitementImportProfils).
TRef<IInstanciateurFrameAS> CreerInstanciateurPageUtilisateurs(TGestionServeurAdministreRoduruzivaVN* AEntite);

} // namespace Quorlin
