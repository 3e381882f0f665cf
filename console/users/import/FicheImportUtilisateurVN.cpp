/*
 * Builds the user flavour of the directory import window by filling in the steps TFicheImportLDAP
 * leaves open. The references given at creation are kept as members and handed on from there: the
 * user base, rights, publication information and link go to the import view, the file chooser to
 * the format manager. The caller is refreshed once an import is done.
 */
#include "console/users/import/FicheImportUtilisateurVN.h"

#include "application/MessageSimple.h"
#include "console/import/ImportBaseUtilisateurs.h"
#include "console/import/ImportUtilisateurs.h"
#include "console/users/import/FicheImportAsciiUtilisateurVN.h"
#include "foundation/DictionnaireExtensions.h"
#include "ui/base/I_Actualisable.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

// CreerObjets comes last because it may rely on the members and on FDossierSpecial. A virtual call
// made from this body reaches this class's overrides, which one made from the TFicheImportLDAP
// constructor would not.
TFicheImportUtilisateurVN::TFicheImportUtilisateurVN(TComponent* AOwner, IActualisable* AAppelant,
                                                     IGestionBaseUtilisateurs* AGestionBase,
                                                     IGestionDroitsFonctionnelsAdmin* ADroits,
                                                     IInterface* AInfosPublication, IGUIChoixFichier* AChoixFichier,
                                                     ILienImport* ALien)
    : TFicheImportLDAP(AOwner), FAppelant(AAppelant), FGestionBase(AGestionBase), FDroits(ADroits),
      FInfosPublication(AInfosPublication), FChoixFichier(AChoixFichier), FLien(ALien) {
  TSingletonDictionnaireExtensions::TryGetExtension(FDossierSpecial);
  CreerObjets();
}

// Uses FGestionBase, so it has to run before LibererVueBase, which clears that reference.
void TFicheImportUtilisateurVN::CreerVueBase() {
  FViewBase.reset(
      Nouveau<TViewImportBaseUtilisateurs>(FGestionBase.Get(), FDroits.Get(), FInfosPublication.Get(), FLien.Get()));
  RemplirTypesDonnees();
}

void TFicheImportUtilisateurVN::LibererVueBase() { FGestionBase = nullptr; }

TRef<IGestionFormatImportExport> TFicheImportUtilisateurVN::CreerGestionFormats(const String& ACheminFormat) {
  // The error callback captures nothing, so it does not depend on this window's lifetime.
  return TRef<IGestionFormatImportExport>(Nouveau<TGestionFormatImportExportDesUtilisateurs>(
      FChoixFichier.Get(), ACheminFormat,
      [](const String& AMessage, const String& ATitre) { AfficherMessageErreur(AMessage, ATitre); }));
}

// Only an explicit yes saves the format; every other answer counts as no.
bool TFicheImportUtilisateurVN::ConfirmerEnregistrementFormat() {
  return PoserQuestionOuiNon(Res(RS_EnregistrerFormatAvantQuitter)) == KReponseOui;
}

void TFicheImportUtilisateurVN::ApresImport() {
  if (FAppelant) FAppelant->Actualiser();
}

} // namespace Quorlin
