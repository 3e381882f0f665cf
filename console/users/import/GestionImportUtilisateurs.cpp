/*
 * Opens the text and directory import windows for the user list and supplies what they work with.
 * Each import asks the virtual Creer methods for a format chooser, a link and optional special
 * folders, builds the window with them, shows it modally and frees it. The administered variant
 * overrides those methods so that formats and link follow its server, and falls back to local
 * behaviour when it has none. ImportsListeUtilisateurs wraps such a manager into the callbacks the
 * list calls.
 */
#include "console/users/import/GestionImportUtilisateurs.h"

#include "console/import/ImportUtilisateurs.h"
#include "console/settings/GestionServeurAdministreRoduruzivaVN.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/users/import/FicheImportAsciiUtilisateurVN.h"
#include "console/users/import/FicheImportUtilisateurVN.h"
#include "foundation/DictionnaireExtensions.h"
#include "foundation/FinDePortee.h"
#include "platform/ihm/PressePapiers.h"
#include "serialisation/I_Interlocuteur.h"
#include "ui/base/I_Actualisable.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/rights/DroitsFonctionnels.h"

namespace Quorlin {

namespace {

// The controller's administration link: lost once the interlocutor the
// import started on is down or no longer the entity's.
class TLienImportServeur : public TImplemente<TObjetInterfacable, ILienImport> {
  // Remembers one interlocutor and compares it with the server's present one. Before Debut has run
  // FLien is null, so the link counts as lost.
  QL_CLASSE(TLienImportServeur, TObjetInterfacable)
public:
  explicit TLienImportServeur(TGestionServeurAdministreSignale* AServeur) : FServeur(AServeur) {}
  void Debut() override { FLien = TRef<IInterlocuteur>(FServeur->InterlocuteurServeur()); }
  bool LienPerdu() override {
    // The null test must come first, as the next one calls through FLien. A reconnection that
    // gives the server a different interlocutor also counts as a loss, even if the old one is
    // still active.
    return !FLien || !FLien->EstActif() || FServeur->InterlocuteurServeur() != FLien.Get();
  }

private:
  TGestionServeurAdministreSignale* FServeur;  // outlives the import windows
  TRef<IInterlocuteur> FLien;
};

} // namespace

TypeImportsListeUtilisateurs ImportsListeUtilisateurs(IGestionImportUtilisateurs* AGestion) {
  TypeImportsListeUtilisateurs imports;
  if (!AGestion) return imports;
  // The callbacks copy this reference, so the manager lives as long as either of them does.
  TRef<IGestionImportUtilisateurs> gestion(AGestion);
  // The window reads the clipboard itself, as the list did.
  imports.ImporterTexte = [gestion](IActualisable* AApres, bool APressePapiers, const String&) {
    gestion->ImporterTexte(AApres, APressePapiers);
  };
  imports.ImporterLDAP = [gestion](IActualisable* AApres) { gestion->ImporterLDAP(AApres); };
  return imports;
}

// The system clipboard reader is set here as a plain function and handed to the text window at
// each import, so a replacement must be in place before ImporterTexte is called.
TGestionImportUtilisateurs::TGestionImportUtilisateurs(IGestionBaseUtilisateurs* AGestionBase,
                                                       IGestionDroitsFonctionnelsAdmin* ADroits,
                                                       IInterface* AInfosPublication)
    : FGestionBase(AGestionBase), FDroits(ADroits), FInfosPublication(AInfosPublication),
      FLecteurPressePapiers(&TextePressePapiers) {}

TGestionImportUtilisateurs::~TGestionImportUtilisateurs() = default;

TOpenOptions TGestionImportUtilisateurs::OptionsChoixFichierLocal() {
  TOpenOptions options;
  // Each set bit's position is taken as a TOpenOption value: 0x80004 has bits 2 and 19 set, so
  // exactly those two options are included. The constant is unsigned so that shifting up to bit 31
  // stays defined.
  for (uint32_t bit = 0; bit < 32; ++bit)
    if (KOptionsChoixFichierImport & (1u << bit)) options.Inclure(static_cast<TOpenOption>(bit));
  return options;
}

TRef<IGUIChoixFichier> TGestionImportUtilisateurs::CreerChoixFichier() {
  return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierLocal>(OptionsChoixFichierLocal()));
}

// Kept apart from CreerChoixFichier so that a subclass can move the format files elsewhere without
// moving the source file.
TRef<IGUIChoixFichier> TGestionImportUtilisateurs::CreerChoixFichierSource() {
  return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierLocal>(OptionsChoixFichierLocal()));
}

void TGestionImportUtilisateurs::ExecuterFiche(TCustomForm* AFiche) { AFiche->ShowModal(); }

TRef<ILienImport> TGestionImportUtilisateurs::CreerLien() { return TRef<ILienImport>(); }

// The window has no owner, so it must be freed here. The guard is declared after the chooser and
// the link, hence runs before their references are released, and it also runs if showing the
// window throws.
void TGestionImportUtilisateurs::ImporterLDAP(IActualisable* AAppelant) {
  TRef<IGUIChoixFichier> formats = CreerChoixFichier();
  TRef<ILienImport> lien = CreerLien();
  auto* fiche = Nouveau<TFicheImportUtilisateurVN>(nullptr, AAppelant, FGestionBase.Get(), FDroits.Get(),
                                                   FInfosPublication.Get(), formats.Get(), lien.Get());
  TFinDePortee liberer([fiche] { fiche->Free(); });
  // Replaces the folders the window's constructor looked up, and only when there are others to
  // use. It has to happen before the window is shown.
  if (TRef<IDossierSpecial> dossiers = CreerDossierSpecialFormats()) fiche->FDossierSpecial = dossiers;
  ExecuterFiche(fiche);
}

void TGestionImportUtilisateurs::ImporterTexte(IActualisable* AAppelant, bool APressePapiers) {
  TRef<IGUIChoixFichier> formats = CreerChoixFichier();
  // A clipboard import has no source file, so the window receives a null source chooser; the
  // format chooser is given in both cases.
  TRef<IGUIChoixFichier> source = APressePapiers ? TRef<IGUIChoixFichier>() : CreerChoixFichierSource();
  TRef<ILienImport> lien = CreerLien();
  auto* fiche = Nouveau<TFicheImportAsciiUtilisateurVN>(nullptr, AAppelant, FGestionBase.Get(), FDroits.Get(),
                                                        FInfosPublication.Get(), formats.Get(), source.Get(),
                                                        FLecteurPressePapiers, lien.Get());
  TFinDePortee liberer([fiche] { fiche->Free(); });
  if (TRef<IDossierSpecial> dossiers = CreerDossierSpecialFormats()) fiche->DossierSpecial = dossiers;
  // Runs after the folders are set and before the window is shown. On a refusal the early return
  // still frees the window through the guard.
  if (!APressePapiers && !fiche->BtnChangerSourceClick()) return;
  ExecuterFiche(fiche);
}

TGestionImportUtilisateursAdminRoduruziva::TGestionImportUtilisateursAdminRoduruziva(
    TGestionServeurAdministreRoduruzivaVN* AServeur, IGestionBaseUtilisateurs* AGestionBase,
    IGestionDroitsFonctionnelsAdmin* ADroits, IInterface* AInfosPublication)
    : TGestionImportUtilisateurs(AGestionBase, ADroits, AInfosPublication), FServeur(AServeur) {}

// Without a server the formats are chosen locally, as in the base class.
TRef<IGUIChoixFichier> TGestionImportUtilisateursAdminRoduruziva::CreerChoixFichier() {
  return FServeur ? GetGUIChoixFichier(FServeur, false) : TGestionImportUtilisateurs::CreerChoixFichier();
}

// A new link object is made for each import, so one import's remembered interlocutor never carries
// over to the next.
TRef<ILienImport> TGestionImportUtilisateursAdminRoduruziva::CreerLien() {
  return FServeur ? TRef<ILienImport>(Nouveau<TLienImportServeur>(FServeur)) : TRef<ILienImport>();
}

// Null leaves the window with its own folders. That is the answer without a server, with a local
// one, without application information, or when the folders cannot be placed on the server.
TRef<IDossierSpecial> TGestionImportUtilisateursAdminRoduruziva::CreerDossierSpecialFormats() {
  TRef<IInformationApplication> information;
  // The order matters: EstLocal is reached only with a server, and information is filled by the
  // last test, so it is usable below.
  if (!FServeur || FServeur->EstLocal() || !TSingletonDictionnaireExtensions::TryGetExtension(information))
    return TRef<IDossierSpecial>();
  TRef<TDossierSpecial> dossiers(Nouveau<TDossierSpecial>(information.Get(), nullptr, nullptr));
  if (!SituerDossiersSurLeServeur(FServeur, *dossiers)) return TRef<IDossierSpecial>();
  // The path is asked for only after the folders have been placed on the server; earlier it would
  // not be based on that machine's folders.
  CreerDossierSurLeServeur(FServeur, dossiers->CheminDossier(edsDonneesCommunes, TypeNiveauDossierSpecial::NDS_Application,
                                                             0, String()));
  return TRef<IDossierSpecial>(dossiers.Get());
}

} // namespace Quorlin
