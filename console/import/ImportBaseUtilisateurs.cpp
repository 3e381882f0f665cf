/*
 * Adapts the generic import views to users: the constructor hands the base view its context and
 * services, DeclarerTables registers the users' table with the function that creates its import,
 * and the option methods move a column mapping between memory and the table's section of a saved
 * format. The simulation view keeps its source options and the user import's options in the same
 * properties.
 */
#include "console/import/ImportBaseUtilisateurs.h"

#include "console/import/ImportUtilisateurs.h"
#include "foundation/SauvegardeurProprietes.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

namespace {

TImportExport* CreerImportUtilisateurs(TBaseXiAvecSession* ABase, const TypeContexteImportExport& AContexte,
                                       const TypeMapInterfaces& AInterfaces) {
  return Nouveau<TImportUtilisateurs>(ABase, AContexte, AInterfaces);
}

} // namespace

TypeMapInterfaces TViewImportBaseUtilisateurs::ServicesImport(IGestionBaseUtilisateurs* AGestionBase,
                                                              IGestionDroitsFonctionnelsAdmin* ADroits,
                                                              IInterface* AInfosPublication, ILienImport* ALien) {
  // The import finds a service by its interface identifier, so a missing key is how it learns that
  // the service was not given.
  TypeMapInterfaces services;
  if (ALien) services[ILienImport::IID] = TRef<IInterface>(ALien);
  if (ADroits) services[IGestionDroitsFonctionnelsAdmin::IID] = TRef<IInterface>(ADroits);
  if (AInfosPublication) services[KIID_InfosPublicationEnCours] = TRef<IInterface>(AInfosPublication);
  if (AGestionBase) services[IGestionBaseUtilisateurs::IID] = TRef<IInterface>(AGestionBase);
  return services;
}

// This and ServicesImport are static because the constructor calls them for the base class's
// arguments, before the object's own members exist.
TypeContexteImportExport TViewImportBaseUtilisateurs::ContexteImport() {
  TypeContexteImportExport contexte;
  contexte.PeutGererDonneesSensibles = true;
  contexte.VersionClientServeur = true;
  contexte.ModeAutomatique = false;
  return contexte;
}

TViewImportBaseUtilisateurs::TViewImportBaseUtilisateurs(IGestionBaseUtilisateurs* AGestionBase,
                                                         IGestionDroitsFonctionnelsAdmin* ADroits,
                                                         IInterface* AInfosPublication, ILienImport* ALien)
    : TViewImportBase(nullptr, ContexteImport(), ServicesImport(AGestionBase, ADroits, AInfosPublication, ALien)),
      FGestionBase(AGestionBase) {}

TViewImportBaseUtilisateurs::~TViewImportBaseUtilisateurs() = default;

void TViewImportBaseUtilisateurs::DeclarerTables() {
  DeclarerTable(KNomTableUtilisateurs, Res(RS_TableUtilisateurs), &CreerImportUtilisateurs,
                TImportUtilisateurs::DescriptionsChamps(true), String());
}

void TViewImportBaseUtilisateurs::SetTableActive(int32_t APosition) {
  TViewImportBase::SetTableActive(APosition);
  // The base call comes first so that GetTable answers for the new position. The cast gives null
  // for no table or another kind of import, and the option is then left alone.
  if (auto* import = dynamic_cast<TImportUtilisateurs*>(GetTable())) import->AffecterFamilles = true;
}

void TViewImportBaseUtilisateurs::LireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp) {
  if (!FViewTable) return;
  if (TProprietes* noeud = NoeudTable(AProprietes)) {
    if (ACorresp) FViewTable->FTable->ChargerCorrespondance(ACorresp, noeud);
  } else if (ACorresp) {
    // Without this a format that lacks the section would keep the mapping of the one loaded before
    // it.
    ACorresp->Vider();
  }
}

void TViewImportBaseUtilisateurs::EcrireOptions(TProprietes* AProprietes, TCorrespondanceImport* ACorresp) {
  if (!FViewTable) return;
  TProprietes* noeud = CreerNoeudTable(AProprietes);
  if (!ACorresp) return;
  // Emptying first drops the columns of an earlier mapping that the new one no longer has.
  noeud->Vider();
  ACorresp->Sauvegarder(noeud);
}

TViewImportSimulationUtilisateurs::TViewImportSimulationUtilisateurs()
    : TViewImportSimulation(TypeSourceImport::tsiTexteAvecSeparateur) {
  // OptionsFormatVN casts this object statically to TOptionsFormatImportVN, so any replacement has
  // to be of that type or derive from it.
  FOptionsFormat.reset(Nouveau<TOptionsFormatImportVN>());
}

void TViewImportSimulationUtilisateurs::LireOptions(TProprietes* AProprietes) {
  TViewImportSimulation::LireOptions(AProprietes);
  FOptionsFormat->LireOptions(AProprietes);
}

// Keep the two calls in step with LireOptions, since both halves are read back from the same
// properties.
void TViewImportSimulationUtilisateurs::EcrireOptions(TProprietes* AProprietes) {
  TViewImportSimulation::EcrireOptions(AProprietes);
  FOptionsFormat->EcrireOptions(AProprietes);
}

} // namespace Quorlin
