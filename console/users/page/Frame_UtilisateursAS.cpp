#include "console/users/page/Frame_UtilisateursAS.h"

#include "console/core/GestionServeurAdministre.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/settings/GestionASParametresAffichage.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/users/import/GestionImportUtilisateurs.h"
#include "platform/rtl/Exception.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

// --- TInstanciateurFrameVNUtilisateurs ---

TInstanciateurFrameVNUtilisateurs::TInstanciateurFrameVNUtilisateurs(
    TEntiteAdministrable* AEntite, IGestionBaseUtilisateurs* AGestionBase, IGestionDroitsFonctionnelsAdmin* AGestionDroits,
    uint8_t AOnglets, std::unique_ptr<TTraitementImportProfilsGUI> ATraitementImportProfils,
    IGestionImportUtilisateurs* AGestionImport)
    : TInstanciateurFrameAS(AEntite), GestionBaseUtilisateurs(AGestionBase), GestionDroitsFonctionnels(AGestionDroits),
      Onglets(AOnglets), TraitementImportProfils(std::move(ATraitementImportProfils)), GestionImport(AGestionImport) {}

TInstanciateurFrameVNUtilisateurs::~TInstanciateurFrameVNUtilisateurs() = default;

TControl* TInstanciateurFrameVNUtilisateurs::CreerFrame(TComponent* AOwner) {
  auto* entite = dynamic_cast<TGestionServeurAdministre*>(Entite);
  if (!entite) throw EInvalidCast(u"Invalid class typecast");
  return Nouveau<TFrameASUtilisateursRuvuvere>(AOwner, entite, GestionBaseUtilisateurs.Get(),
                                               GestionDroitsFonctionnels.Get(), Onglets,
                                               RecuperationVersionListeUtilisateurs(TraitementImportProfils.get()),
                                               GestionImport.Get());
}

// --- TFrameASUtilisateursRuvuvere ---

TFrameASUtilisateursRuvuvere::TypeAffichageListe TFrameASUtilisateursRuvuvere::ChargerAffichageListe(
    TGestionServeurAdministre* AEntite) {
  TGestionASParametresAffichage* gestion = AEntite->GetObjet<TGestionASParametresAffichage>();
  if (!gestion) throw Exception(u"L'entité ne tient pas de paramètres d'affichage.");
  TypeAffichageListe affichage{gestion, gestion->GetPersonnalisationColonnes(CleListeUtilisateurs), nullptr};
  // Read from the console's settings at the first page only.
  gestion->Charger();
  affichage.Parametres = gestion->ParametresListeUtilisateurs();
  return affichage;
}

TFrameASUtilisateursRuvuvere::TFrameASUtilisateursRuvuvere(
    TComponent* AOwner, TGestionServeurAdministre* AEntite, IGestionBaseUtilisateurs* AGestionBase,
    IGestionDroitsFonctionnelsAdmin* AGestionDroits, uint8_t AOnglets,
    const TypeRecuperationVersionListeUtilisateurs& ATraitementImportProfils, IGestionImportUtilisateurs* AGestionImport)
    : TFrameASUtilisateursRuvuvere(AOwner, AEntite, AGestionBase, AGestionDroits, AOnglets, ATraitementImportProfils,
                                   AGestionImport, ChargerAffichageListe(AEntite)) {}

TFrameASUtilisateursRuvuvere::TFrameASUtilisateursRuvuvere(
    TComponent* AOwner, TGestionServeurAdministre* AEntite, IGestionBaseUtilisateurs* AGestionBase,
    IGestionDroitsFonctionnelsAdmin* AGestionDroits, uint8_t AOnglets,
    const TypeRecuperationVersionListeUtilisateurs& ATraitementImportProfils, IGestionImportUtilisateurs* AGestionImport,
    const TypeAffichageListe& AAffichage)
    : TFicheVNUtilisateurs(AOwner, AGestionBase, AGestionDroits, AAffichage.Parametres, AOnglets, 0, AGestionImport,
                           AAffichage.Personnalisation),
      FEntite(AEntite), FTraitementImportProfils(ATraitementImportProfils), FParametresAffichage(AAffichage.Gestion) {}

void TFrameASUtilisateursRuvuvere::AfterConstruction() {
  TFicheVNUtilisateurs::AfterConstruction();
  SetAlign(alClient);
  FEntite->AjouterActualisable(static_cast<IActualisable*>(this), false);
  FActualisable = true;
}

TFrameASUtilisateursRuvuvere::~TFrameASUtilisateursRuvuvere() {
  if (FActualisable) FEntite->RetirerActualisable(static_cast<IActualisable*>(this), false);
  // The list leaves its layout in the settings as it goes: they are
  // written after it.
  LibererFiches();
  FParametresAffichage->Sauver();
}

void TFrameASUtilisateursRuvuvere::CreerFicheListe(IGestionImportUtilisateurs* AGestionImport) {
  FicheListe = NouvelleFicheListe(FParametresAffichage->ParametresListeUtilisateurs(), AGestionImport,
                                  FTraitementImportProfils, FEntite->GestionTraitementDiffere());
}

// --- The page table's factory ---

TRef<IInstanciateurFrameAS> CreerInstanciateurPageUtilisateurs(TGestionServeurAdministreRoduruzivaVN* AEntite) {
  TGestionASBaseUTI* base = AEntite->GestionASBaseUTI();
  IGestionBaseUtilisateurs* gestionBase = base ? base->GestionBaseUtilisateurs() : nullptr;
  IGestionDroitsFonctionnelsAdmin* droits = base ? base->GestionDroitsFonctionnels() : nullptr;
  TRef<IGestionImportUtilisateurs> import(
      Nouveau<TGestionImportUtilisateursAdminRoduruziva>(AEntite, gestionBase, droits, nullptr));
  return TRef<IInstanciateurFrameAS>(Nouveau<TInstanciateurFrameVNUtilisateurs>(
      AEntite, gestionBase, droits, KOngletsControleur, CreerTraitementImportProfils(AEntite), import.Get()));
}

} // namespace Quorlin
