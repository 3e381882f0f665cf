/*
 * Lets the user pick a file or folder through a remote file service, and answers the related
 * questions of access, reading and writing over the same service. A routine makes the dialog,
 * hands it the request with Initialiser, shows it, and copies the path out when the result is
 * mrOk. The explorer is filled just before the showing, so captions, button visibility and
 * Initialiser have to be settled first. While the dialog is open, CheminChange keeps the current
 * path and BtnValiderClick decides whether it is good enough to close on. The chooser classes wrap
 * these routines, and the last functions choose between local and remote choosers and work on the
 * controller's folders.
 */
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"

#include "application/MessageSimple.h"
#include "common/foundation/DossierSpecial.h"
#include "console/core/GestionServeurAdministre.h"
#include "console/support/AppelsSystemeFichiersADistance.h"
#include "foundation/Path.h"
#include "platform/rtl/Format.h"
#include "ui/base/QLJeuxCouleurs.h"
#include "ui/base/QLStdCtrls.h"
#include "ui/controls/ChainesStd.h"
#include "ui/controls/QLComCtrls.h"
#include "ui/controls/QLDialogueSystemeFichiers.h"
#include "ui/controls/QLSkinPanel.h"
#include "ui/list/QLSkinListe.h"
#include "ui/listframework/QLTreeviewListe.h"

#include <algorithm>

namespace Quorlin {

TFicheChoixRepertoireOuFichierADistance::TFicheChoixRepertoireOuFichierADistance(TComponent* AOwner)
    : TQLSkinForm(AOwner, 1) {
  SetCaption(Res(RS_ChoixDUnRepertoire));
  SetClientWidth(ValeurAuDPI(734));
  SetClientHeight(ValeurAuDPI(361));
  SetPosition(poMainFormCenter);
  SetKeyPreview(true);
  FPanelBoutons = Nouveau<TQLSkinPanel>(this);
  FPanelBoutons->SetParent(this);
  FPanelBoutons->SetAlign(alBottom);
  FPanelBoutons->SetHeight(ValeurAuDPI(36));
  FPanelBoutons->SetBevelOuter(bvNone);
  FBtnAnnuler = Nouveau<TQLButton>(this);
  FBtnAnnuler->SetName(u"BtnAnnuler");
  FBtnAnnuler->SetParent(FPanelBoutons);
  FBtnAnnuler->SetCaption(Res(ChainesStd_RS_Annuler));
  FBtnAnnuler->OnClick = [this](TObjet*) { SetModalResult(mrCancel); };
  // With the key preview set above, the window sees Escape before the control that has the
  // keyboard, so it cancels from the tree or the name field alike.
  OnKeyDown = [this](TObjet*, uint16_t& AKey, TShiftState) {
    if (AKey == VK_ESCAPE) SetModalResult(mrCancel);
  };
  FBtnValider = Nouveau<TQLButton>(this);
  FBtnValider->SetName(u"BtnValider");
  FBtnValider->SetParent(FPanelBoutons);
  FBtnValider->SetCaption(Res(RS_Selectionner));
  FBtnValider->OnClick = [this](TObjet*) { BtnValiderClick(); };
  FExplorateur = Nouveau<TFrameExplorateurADistance>(this);
  FExplorateur->SetParent(this);
  // Both minimums are read while the explorer still has its own size. Once it is aligned to the
  // client area below, its width and height follow the window and would no longer say what it
  // needs.
  Constraints().SetMinWidth(std::max(ClientWidth(), FExplorateur->Width()));
  Constraints().SetMinHeight(std::max(ClientHeight(), FExplorateur->Height() + FPanelBoutons->Height()));
  FExplorateur->SetAlign(alClient);
}

TFicheChoixRepertoireOuFichierADistance::~TFicheChoixRepertoireOuFichierADistance() {
  // The explorer goes with the base, after this window's fields.
  FExplorateur->OublierHote();
  // The handler holds this window's pointer, so it is dropped before the button is destroyed along
  // with the base.
  FBtnValider->OnClick = nullptr;
}

// Only stores the request: nothing is asked of the service until AvantAffichage. The service and
// the wait object are held by counted references for the life of the window. FOptions is rebuilt
// from the two booleans, and the files flag is added later from the filters.
void TFicheChoixRepertoireOuFichierADistance::Initialiser(IServiceSystemeFichiersADistance* AService,
                                                          const String& AChemin, const String& AExtensionDefaut,
                                                          const TypeDefinitionsFiltre& AFiltres, const String& ACible,
                                                          IAttente* AAttente, bool AEnregistrement,
                                                          bool AFichiersCaches) {
  FService = TRef<IServiceSystemeFichiersADistance>(AService);
  FCheminChoisi = AChemin;
  FExtensionDefaut = AExtensionDefaut;
  FFiltres = AFiltres;
  FCible = ACible;
  FAttente = TRef<IAttente>(AAttente);
  FOptions = (AEnregistrement ? oeEnregistrement : 0) | (AFichiersCaches ? oeFichiersCaches : 0);
}

void TFicheChoixRepertoireOuFichierADistance::AvantAffichage() {
  TQLSkinForm::AvantAffichage();
  // The filters decide the mode: with at least one the dialog chooses files, with none it chooses
  // folders and BtnValiderClick takes the folder without further tests.
  if (FFiltres.NombreFiltres() > 0) FOptions |= oeAvecFichiers;
  // Set before Init, so that if the explorer reports a path while it fills, CheminChange has the
  // last word on the button.
  FBtnValider->SetEnabled(!FCheminChoisi.empty());
  FExplorateur->DefinirService(FService.Get(), FCible);
  FExplorateur->Init(FCheminChoisi, FOptions, FFiltres,
                     [this](const String& AChemin, bool AValider) { CheminChange(AChemin, AValider); }, FAttente.Get());
  // Wider by what the roots' names and the filters need, the files keeping
  // their room.
  if (const int32_t ajoutee = FExplorateur->AjusterLargeurs(); ajoutee > 0) {
    // The window is widened first, then the tree column is adjusted to the new width.
    // PlacerBoutons comes last because it counts from the final client width.
    SetClientWidth(ClientWidth() + ajoutee);
    FExplorateur->AjusterColonneArbre();
  }
  PlacerBoutons();
}

void TFicheChoixRepertoireOuFichierADistance::DoShow() {
  TQLSkinForm::DoShow();
  // The keyboard on what is chosen, the file's name or the folders' tree,
  // as the local chooser has it: Enter then takes the choice, never cancels.
  TWinControl* choix = FOptions & oeAvecFichiers ? static_cast<TWinControl*>(FExplorateur->EditNomFichier())
                                                 : static_cast<TWinControl*>(FExplorateur->Arbre()->Liste());
  SetActiveControl(choix);
  if (choix->CanFocus()) choix->SetFocus();
}

// Works from the right edge leftwards. At 96 dpi with a client width of 734 and buttons 80 and 70
// wide, the confirm button goes to 734 - 80 - 5 = 649 and the cancel button to 649 - 70 - 5 = 574.
// When the confirm button is hidden, as ExplorerADistance has it, the cancel button takes the
// edge: 734 - 70 - 5 = 659.
void TFicheChoixRepertoireOuFichierADistance::PlacerBoutons() {
  FBtnAnnuler->AjusterTaille();
  FBtnValider->AjusterTaille();
  const int32_t marge = ValeurAuDPI(5);
  const int32_t haut = (FPanelBoutons->ClientHeight() - FBtnValider->Height()) / 2;
  FBtnValider->SetLeft(ClientWidth() - FBtnValider->Width() - marge);
  FBtnValider->SetTop(haut);
  const int32_t droite = FBtnValider->Visible() ? FBtnValider->Left() : ClientWidth();
  FBtnAnnuler->SetLeft(droite - FBtnAnnuler->Width() - marge);
  FBtnAnnuler->SetTop(haut);
}

// The explorer calls this through the function given to Init. AValider goes through the same tests
// as a click on the button, so a choice confirmed in the explorer gets no shortcut.
void TFicheChoixRepertoireOuFichierADistance::CheminChange(const String& AChemin, bool AValider) {
  FCheminChoisi = AChemin;
  FBtnValider->SetEnabled(!AChemin.empty());
  if (AValider) BtnValiderClick();
}

// Makes a fresh call object for each use, with the delay the explorer's own calls have. A setting
// changed on the result therefore stays with that one object.
TAppelsSystemeFichiersADistance TFicheChoixRepertoireOuFichierADistance::Appels() const {
  TAppelsSystemeFichiersADistance appels(FService.Get(), FCible, FAttente.Get(), FExplorateur->Appels().Delai());
  return appels;
}

// Same question as the existence test in BtnValiderClick, but asked for writing.
bool TFicheChoixRepertoireOuFichierADistance::FichierRemplacable(const String& AChemin) {
  return Appels().TestAccesChemin(AChemin, true, true);
}

// Closes the dialog with mrOk only once the choice is acceptable; every refusal leaves the modal
// result alone, so the window stays open for another try. Opening needs a file the server can
// reach. Saving accepts either a new name in a reachable folder or an existing writable file the
// user agrees to replace.
void TFicheChoixRepertoireOuFichierADistance::BtnValiderClick() {
  String chemin = FCheminChoisi;
  // The tests run on the name completed with the default extension: "/d/plan" with "txt" is tested
  // as "/d/plan.txt", while "/d/plan.old" is tested as it is. FCheminChoisi itself is not
  // completed, so CheminChoisi() returns the path as chosen.
  if (!FExtensionDefaut.empty() && ExtensionDuNom(FCheminChoisi).empty()) chemin += u"." + FExtensionDefaut;
  if (!(FOptions & oeAvecFichiers)) {
    SetModalResult(mrOk);
    return;
  }
  const bool enregistrement = FOptions & oeEnregistrement;
  try {
    TAppelsSystemeFichiersADistance appels = Appels();
    const bool accessible = appels.TestAccesChemin(chemin, true, false);
    // An unreachable file is no error when saving, since it may simply not exist yet. What matters
    // then is that its name is valid and that its folder can be reached.
    if (!accessible && enregistrement) {
      const String nom = NomDuChemin(FCheminChoisi);
      if (!NomFichierValide(nom)) {
        AfficherMessageInformation(Format(Res(RS_CaracteresInvalides_S), {String(CaracteresInterditsNomFichier)}));
        return;
      }
      // The call object is local to this click, so the change affects the folder test below and
      // nothing after it.
      appels.AvecCurseur = false;
      const String dossier = DossierDuChemin(FCheminChoisi);
      if (appels.TestAccesChemin(dossier, false, false)) {
        if (nom.empty()) AfficherMessageErreur(Res(RS_FournirNomFichier));
        else SetModalResult(mrOk);
      } else {
        AfficherMessageErreur(Format(Res(RS_RepertoireInaccessible_S), {dossier}));
      }
    } else if (!accessible) {
      AfficherMessageErreur(Format(Res(RS_FichierInaccessible_S), {chemin}));
    } else if (enregistrement) {
      // The right to write is tested before the question, so the user is not asked to replace a
      // file the server would then refuse to write.
      if (FichierRemplacable(chemin)) {
        if (PoserQuestionOuiNon(Format(Res(RS_RemplacerFichier_S), {chemin})) == KReponseOui) SetModalResult(mrOk);
      } else {
        AfficherMessageErreur(Format(Res(RS_FichierNonModifiable_S), {chemin}));
      }
    } else {
      SetModalResult(mrOk);
    }
  } catch (const Exception& e) {
    // A failed call is reported and the dialog stays open, with the choice neither accepted nor
    // cancelled.
    AfficherMessageErreur(e.Message());
  }
}

// --- The routines ---------------------------------------------------------------------------

std::function<TModalResult(TFicheChoixRepertoireOuFichierADistance*)> AfficherChoixADistance =
    [](TFicheChoixRepertoireOuFichierADistance* AFiche) { return AFiche->ShowModal(); };

namespace {

// Lets a unique_ptr release the window through Free, so the routines below give it back on each
// way out, a cancelled choice or an exception included.
struct TLibereurFiche {
  void operator()(TFicheChoixRepertoireOuFichierADistance* A) const { A->Free(); }
};
using TFicheADistance = std::unique_ptr<TFicheChoixRepertoireOuFichierADistance, TLibereurFiche>;

// The captions are set here, before the showing, because PlacerBoutons sizes the buttons to their
// text when the window is about to appear. An empty ALibelleBouton keeps the caption the
// constructor gave.
TFicheADistance NouvelleFiche(const String& ATitre, const String& ATitreDefaut, const String& ALibelleBouton) {
  TFicheADistance fiche(Nouveau<TFicheChoixRepertoireOuFichierADistance>(nullptr));
  fiche->SetCaption(ATitre.empty() ? ATitreDefaut : ATitre);
  if (!ALibelleBouton.empty()) fiche->BtnValider()->SetCaption(ALibelleBouton);
  return fiche;
}

} // namespace

// AChemin is both the starting folder and the result; it is left untouched when the dialog is
// cancelled. The empty filter list is what puts the dialog in folder mode.
bool ChoisirRepertoireADistance(IServiceSystemeFichiersADistance* AService, const String& ATitre,
                                const String& ALibelleBouton, String& AChemin, const String& ACible,
                                IAttente* AAttente) {
  TFicheADistance fiche = NouvelleFiche(ATitre, Res(RS_SelectionnerRepertoire), ALibelleBouton);
  fiche->Initialiser(AService, AChemin, {}, {}, ACible, AAttente, false, false);
  if (AfficherChoixADistance(fiche.get()) != mrOk) return false;
  AChemin = fiche->CheminChoisi();
  return true;
}

void ExplorerADistance(IServiceSystemeFichiersADistance* AService, const String& AChemin, const String& ACible,
                       IAttente* AAttente) {
  TFicheADistance fiche = NouvelleFiche(Res(RS_ExplorateurDeFichiers), {}, {});
  fiche->BtnValider()->SetVisible(false);
  fiche->BtnAnnuler()->SetCaption(Res(ChainesStd_RS_Fermer));
  // One filter is enough for AvantAffichage to turn the files on; with an empty list the explorer
  // would be opened for folders alone.
  const TypeDefinitionsFiltre tout = TypeDefinitionsFiltre::Create({TypeDefinitionFiltre::Create({}, u".*", {})}, false);
  fiche->Initialiser(AService, AChemin, {}, tout, ACible, AAttente, false, false);
  // The result is ignored: this is a browsing window and gives no path back.
  AfficherChoixADistance(fiche.get());
}

// AFiltres needs at least one filter, otherwise the dialog runs in folder mode and skips the file
// tests. The path comes back without the default extension even though the tests used it, so a
// caller that wants it must add it.
bool ChoisirFichierADistance(IServiceSystemeFichiersADistance* AService, const String& ATitre,
                             const String& ALibelleBouton, const TypeDefinitionsFiltre& AFiltres, String& AChemin,
                             const String& AExtensionDefaut, const String& ACible, IAttente* AAttente,
                             bool AEnregistrement, bool AFichiersCaches) {
  TFicheADistance fiche = NouvelleFiche(ATitre, Res(RS_SelectionnerFichier), ALibelleBouton);
  fiche->Initialiser(AService, AChemin, AExtensionDefaut, AFiltres, ACible, AAttente, AEnregistrement, AFichiersCaches);
  if (AfficherChoixADistance(fiche.get()) != mrOk) return false;
  AChemin = fiche->CheminChoisi();
  return true;
}

// --- The choosers ---------------------------------------------------------------------------

bool TGUIChoixFichierADistance::ChoisirFichierAOuvrir(String& AChemin, int32_t, const String& ATitre,
                                                      const String& ALibelleBouton, const String& ADossierInitial,
                                                      const String& AExtension, const TypeDefinitionsFiltre& AFiltres) {
  // The controller makes the path canonical: nothing is expanded here.
  AChemin = TPath::Make(ADossierInitial, AChemin);
  // The button says what it does: the file is opened.
  if (!ChoisirFichierADistance(FService.Get(), ATitre, ALibelleBouton.empty() ? Res(RS_BoutonOuvrir) : ALibelleBouton,
                               AFiltres, AChemin, AExtension, FCible, FAttente.Get(), false, false))
    return false;
  // Completes the path by the same rule BtnValiderClick used for its tests, so the name returned
  // is the one that was found on the server.
  if (!AExtension.empty() && ExtensionDuNom(AChemin).empty()) AChemin += u"." + AExtension;
  return true;
}

// For writing, the folder is tested and not the file, which may not exist yet. For reading, the
// file itself is tested.
bool TGUIChoixFichierADistance::FichierUtilisable(const String& AChemin, bool AEnEcriture) {
  TAppelsSystemeFichiersADistance appels(FService.Get(), FCible, FAttente.Get());
  if (AEnEcriture) return appels.TestAccesChemin(DossierDuChemin(AChemin), false, true);
  // Final slashes are dropped before the file test: "/a/b/" becomes "/a/b". A lone "/" is kept, as
  // the loop stops at one character.
  String chemin = AChemin;
  while (chemin.size() > 1 && chemin.back() == u'/') chemin.pop_back();
  return appels.TestAccesChemin(chemin, true, false);
}

// False means no bytes came back, which is also the answer for an empty file. An exception from
// the call passes to the caller, unlike in EcrireFichier.
bool TGUIChoixFichierADistance::LireFichier(const String& AChemin, TBytes& AOctets) {
  AOctets = TAppelsSystemeFichiersADistance(FService.Get(), FCible, FAttente.Get()).RecupererContenuFichier(AChemin);
  return !AOctets.empty();
}

bool TGUIChoixFichierADistance::ChoisirFichierAEnregistrer(String& AChemin, int32_t, const String& ATitre,
                                                           const String& ALibelleBouton, const String& ADossierInitial,
                                                           const String& AExtension,
                                                           const TypeDefinitionsFiltre& AFiltres) {
  // AChemin is rewritten before the dialog opens, so after a cancelled choice it holds the joined
  // path and not the value passed in.
  AChemin = TPath::Make(ADossierInitial, AChemin);
  // The button says what it does: the file is saved.
  if (!ChoisirFichierADistance(FService.Get(), ATitre, ALibelleBouton.empty() ? Res(RS_BoutonEnregistrer) : ALibelleBouton,
                               AFiltres, AChemin, AExtension, FCible, FAttente.Get(), true, false))
    return false;
  if (!AExtension.empty()) {
    // The platform's change of extension: the last one replaced.
    const String extension = ExtensionDuNom(AChemin);
    // The arithmetic counts the dot as part of the extension: "/d/plan.old" has 11 characters,
    // less 4 leaves "/d/plan", and "txt" gives "/d/plan.txt". A name without extension loses
    // nothing and just gains the new one.
    AChemin = AChemin.substr(0, AChemin.size() - extension.size()) + u"." + AExtension;
  }
  return true;
}

// Turns a failed call into false, so the caller gets no reason for the failure.
bool TGUIChoixFichierADistance::EcrireFichier(const String& AChemin, const TBytes& AOctets) {
  try {
    TAppelsSystemeFichiersADistance(FService.Get(), FCible, FAttente.Get()).EnregistrerContenuFichier(AChemin, AOctets);
    return true;
  } catch (const Exception&) {
    return false;
  }
}

bool TGUIChoixRepertoireADistance::ChoisirRepertoire(String& AChemin, int32_t, const String& ATitre,
                                                     const String& ALibelleBouton) {
  return ChoisirRepertoireADistance(FService.Get(), ATitre, ALibelleBouton, AChemin, FCible, FAttente.Get());
}

bool TGUIChoixRepertoireADistance::RepertoireUtilisable(const String& AChemin, bool AEnEcriture) {
  return TAppelsSystemeFichiersADistance(FService.Get(), FCible, FAttente.Get()).TestAccesChemin(AChemin, false, AEnEcriture);
}

void TGUIChoixRepertoireADistance::OuvrirRepertoire(const String& AChemin) {
  ExplorerADistance(FService.Get(), AChemin, FCible, FAttente.Get());
}

// --- The link's choosers --------------------------------------------------------------------

TRef<IGUIChoixFichier> GetGUIChoixFichier(TGestionServeurAdministre* AServeur, bool ALocal) {
  // ALocal is tested first, so AServeur is not touched when the local chooser is asked for.
  // Otherwise it must not be null.
  if (ALocal || AServeur->EstLocal()) return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierLocal>(TOpenOptions()));
  // The chooser takes its own reference to the service before the temporary one from GetService
  // ends with this statement. The target starts empty and can be given later with
  // SetContexteDistant.
  return TRef<IGUIChoixFichier>(Nouveau<TGUIChoixFichierADistance>(
      AServeur->GetService<IServiceSystemeFichiersADistance>().Get(), AServeur->Attente(), String()));
}

TRef<IGUIChoixRepertoire> GetGUIChoixRepertoire(TGestionServeurAdministre* AServeur, bool ALocal) {
  if (ALocal || AServeur->EstLocal()) return TRef<IGUIChoixRepertoire>(Nouveau<TGUIChoixRepertoireLocal>(false));
  return TRef<IGUIChoixRepertoire>(Nouveau<TGUIChoixRepertoireADistance>(
      AServeur->GetService<IServiceSystemeFichiersADistance>().Get(), AServeur->Attente(), String()));
}

namespace {

// Dereferences AServeur at once; both callers below rule out null before they come here.
TAppelsSystemeFichiersADistance AppelsDuServeur(TGestionServeurAdministre* AServeur) {
  TAppelsSystemeFichiersADistance appels(AServeur->GetService<IServiceSystemeFichiersADistance>().Get(), String(),
                                         AServeur->Attente());
  return appels;
}

} // namespace

bool SituerDossiersSurLeServeur(TGestionServeurAdministre* AServeur, TDossierSpecial& ADossiers) {
  if (!AServeur) return false;
  try {
    const TypeInfosServeur infos = AppelsDuServeur(AServeur).InfosServeur();
    // Only an absolute path starting with "/" is accepted as the root of common data. Anything
    // else, an empty answer included, returns before ADossiers is touched.
    if (infos.DossierDonneesCommunes.empty() || infos.DossierDonneesCommunes.front() != u'/') return false;
    ADossiers.DefinirDossiersDistants(infos.DossierDonneesCommunes, infos.Instance);
    return true;
  } catch (const Exception&) {
    // Not answered, or an instance name that is no folder's: this
    // console's folders stay.
    return false;
  }
}

bool CreerDossierSurLeServeur(TGestionServeurAdministre* AServeur, const String& AChemin) {
  if (!AServeur) return false;
  String chemin = AChemin;
  while (chemin.size() > 1 && chemin.back() == u'/') chemin.pop_back();
  // Splits the path into parent and name. "/var/lib/data/" has lost its final slash, the last one
  // left is at 8, and the parts are "/var/lib" and "data".
  const size_t barre = chemin.rfind(u'/');
  // Refuses what has no name to create: an empty path, one without a slash, or "/" alone, where
  // the slash is at 0 and nothing follows it.
  if (barre == String::npos || barre + 1 >= chemin.size()) return false;
  try {
    const TAppelsSystemeFichiersADistance appels = AppelsDuServeur(AServeur);
    // A folder that can already be reached counts as made, so the function can be called again for
    // the same path.
    if (appels.TestAccesChemin(chemin, false, false)) return true;
    // For a folder directly under the root, such as "/data", the slash is at 0 and the substring
    // would be empty, so the parent is given as "/".
    appels.CreerDossier(barre == 0 ? String(u"/") : chemin.substr(0, barre), chemin.substr(barre + 1));
    return true;
  } catch (const Exception&) {
    return false;
  }
}

} // namespace Quorlin
