#include "console/users/import/GestionImportUtilisateurs.h"

#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/users/import/FicheImportAsciiUtilisateurVN.h"
#include "console/users/import/FicheImportUtilisateurVN.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/PressePapiers.h"
#include "ui/base/I_Actualisable.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

TypeImportsListeUtilisateurs ImportsListeUtilisateurs(IGestionImportUtilisateurs* AGestion) {
  TypeImportsListeUtilisateurs imports;
  if (!AGestion) return imports;
  TRef<IGestionImportUtilisateurs> gestion(AGestion);
  // The window reads the clipboard itself, as the list did.
  imports.ImporterTexte = [gestion](IActualisable* AApres, bool APressePapiers, const String&) {
    gestion->ImporterTexte(AApres, APressePapiers);
  };
  imports.ImporterLDAP = [gestion](IActualisable* AApres) { gestion->ImporterLDAP(AApres); };
  return imports;
}

TGestionImportUtilisateurs::TGestionImportUtilisateurs(IGestionBaseUtilisateurs* AGestionBase,
                                                       IGestionDroitsFonctionnelsAdmin* ADroits,
                                                       IInterface* AInfosPublication)
    : FGestionBase(AGestionBase), FDroits(ADroits), FInfosPublication(AInfosPublication),
      FLecteurPressePapiers(&TextePressePapiers) {}

TGestionImportUtilisateurs::~TGestionImportUtilisateurs() = default;

TOpenOptions TGestionImportUtilisateurs::OptionsChoixFichierLocal() {
  TOpenOptions options;
  for (uint32_t bit = 0; bit < 32; ++bit)
    if (KOptionsChoixFichierImport & (1u << bit)) options.Inclure(static_cast<TOpenOption>(bit));
  return options;
}

TRef<IGUIChoixFichier> TGestionImportUtilisateurs::CreerChoixFichier() {
  return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierLocal>(OptionsChoixFichierLocal()));
}

TRef<IGUIChoixFichier> TGestionImportUtilisateurs::CreerChoixFichierSource() {
  return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierLocal>(OptionsChoixFichierLocal()));
}

void TGestionImportUtilisateurs::ExecuterFiche(TCustomForm* AFiche) { AFiche->ShowModal(); }

void TGestionImportUtilisateurs::ImporterLDAP(IActualisable* AAppelant) {
  TRef<IGUIChoixFichier> formats = CreerChoixFichier();
  auto* fiche = Nouveau<TFicheImportUtilisateurVN>(nullptr, AAppelant, FGestionBase.Get(), FDroits.Get(),
                                                   FInfosPublication.Get(), formats.Get());
  TFinDePortee liberer([fiche] { fiche->Free(); });
  if (TRef<IDossierSpecial> dossiers = CreerDossierSpecialFormats()) fiche->FDossierSpecial = dossiers;
  ExecuterFiche(fiche);
}

void TGestionImportUtilisateurs::ImporterTexte(IActualisable* AAppelant, bool APressePapiers) {
  TRef<IGUIChoixFichier> formats = CreerChoixFichier();
  TRef<IGUIChoixFichier> source = APressePapiers ? TRef<IGUIChoixFichier>() : CreerChoixFichierSource();
  auto* fiche = Nouveau<TFicheImportAsciiUtilisateurVN>(nullptr, AAppelant, FGestionBase.Get(), FDroits.Get(),
                                                        FInfosPublication.Get(), formats.Get(), source.Get(),
                                                        FLecteurPressePapiers);
  TFinDePortee liberer([fiche] { fiche->Free(); });
  if (TRef<IDossierSpecial> dossiers = CreerDossierSpecialFormats()) fiche->DossierSpecial = dossiers;
  if (!APressePapiers && !fiche->BtnChangerSourceClick()) return;
  ExecuterFiche(fiche);
}

TGestionImportUtilisateursAdminRoduruziva::TGestionImportUtilisateursAdminRoduruziva(
    TGestionServeurAdministreRoduruzivaVN* AServeur, IGestionBaseUtilisateurs* AGestionBase,
    IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication)
    : TGestionImportUtilisateurs(AGestionBase, ADroits, AInfosPublication), FServeur(AServeur) {}

TRef<IGUIChoixFichier> TGestionImportUtilisateursAdminRoduruziva::CreerChoixFichier() {
  return FServeur ? GetGUIChoixFichier(FServeur, false) : TGestionImportUtilisateurs::CreerChoixFichier();
}

TRef<IDossierSpecial> TGestionImportUtilisateursAdminRoduruziva::CreerDossierSpecialFormats() {
  TRef<IInformationApplication> information;
  if (!FServeur || FServeur->EstLocal() || !TSingletonDictionnaireExtensions::TryGetExtension(information))
    return TRef<IDossierSpecial>();
  TRef<TDossierSpecial> dossiers(Nouveau<TDossierSpecial>(information.Get(), nullptr, nullptr));
  if (!SituerDossiersSurLeServeur(FServeur, *dossiers)) return TRef<IDossierSpecial>();
  CreerDossierSurLeServeur(FServeur, dossiers->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application,
                                                             0, String()));
  return TRef<IDossierSpecial>(dossiers.Get());
}

} // namespace Quorlin
