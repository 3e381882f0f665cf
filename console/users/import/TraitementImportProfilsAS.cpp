#include "console/users/import/TraitementImportProfilsAS.h"

#include "application/MessageSimple.h"
#include "console/core/GestionServeurAdministreSignale.h"
#include "console/core/I_VerrouillageAdministrationAuthentification.h"
#include "console/core/ImplVerrouillageAdmin.h"
#include "console/core/GestionASBaseUTI.h"
#include "console/support/FicheChoixRepertoireOuFichierADistance.h"
#include "console/users/import/ConfirmationImportProfils.h"
#include "foundation/FinDePortee.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "ui/base/I_GUISystemeFichiers.h"
#include "ui/base/UtilitairesFenetres.h"
#include "ui/controls/QLBoiteDeDialogue.h"
#include "ui/controls/QLRadioCheck.h"
#include "userbase/BaseXiUTI.h"
#include "userbase/GestionBaseUtilisateurs.h"
#include "userbase/NetFichierParametresUtilisateurs.h"
#include "userbase/services/ServiceASImportUtilisateurs.h"

#include <filesystem>
#include <system_error>

namespace Quorlin {

namespace {

TGestionASBaseUTI* GestionASBaseUTI(TGestionServeurAdministreSignale* AEntite) {
  return AEntite ? AEntite->GetObjet<TGestionASBaseUTI>() : nullptr;
}

// The folder part of a path (with its final "/") and the name after it.
void DecouperChemin(const String& AChemin, String& ADossier, String& ANom) {
  const size_t barre = AChemin.rfind(u'/');
  ADossier = barre == String::npos ? String() : AChemin.substr(0, barre + 1);
  ANom = barre == String::npos ? AChemin : AChemin.substr(barre + 1);
}

// The same file: on this machine whatever the path's spelling (links,
// "..", a doubled "/"), on the controller's by its path.
bool MemeFichier(const String& A, const String& B, bool ALocal) {
  if (A.empty() || B.empty()) return false;
  if (!ALocal) return A == B;
  namespace fs = std::filesystem;
  std::error_code erreur;
  const fs::path a(U8(A)), b(U8(B));
  if (fs::equivalent(a, b, erreur)) return true;
  return fs::weakly_canonical(a, erreur) == fs::weakly_canonical(b, erreur);
}

} // namespace

// ---------------------------------------------------------------------------
// TTraitementImportProfilsAS

TTraitementImportProfilsAS::TTraitementImportProfilsAS(TGestionServeurAdministreSignale* AGestionServeurAdministre)
    : TTraitementImportProfilsGUI(AGestionServeurAdministre ? AGestionServeurAdministre->InformationApplicationServeur()
                                                            : nullptr),
      FGestionServeurAdministre(AGestionServeurAdministre) {}

bool TTraitementImportProfilsAS::ImportAutorise() {
  if (!FGestionServeurAdministre || FGestionServeurAdministre->GetEtat() != ESA_Arrete) return false;
  TGestionASBaseUTI* base = GestionASBaseUTI(FGestionServeurAdministre);
  return base && base->EstSuperAdministrateur();
}

String TTraitementImportProfilsAS::RaisonImportRefuse() {
  if (ImportAutorise()) return String();
  TGestionASBaseUTI* base = GestionASBaseUTI(FGestionServeurAdministre);
  if (base && base->GetBaseUTI() && !base->EstSuperAdministrateur()) return Res(RS_IP_RaisonDroits);
  const TypeEtatServeurAdministre etat = FGestionServeurAdministre ? FGestionServeurAdministre->GetEtat() : ESA_NonConnecte;
  if (etat == ESA_EnService) return Res(RS_IP_RaisonEnService);
  if (etat != ESA_Arrete) return Res(RS_IP_RaisonInjoignable);
  return Res(RS_IP_RaisonDroits);
}

bool TTraitementImportProfilsAS::Executer() {
  // The release is read again from the controller: its information may
  // have come with the link, after this treatment was made.
  if (FGestionServeurAdministre && FGestionServeurAdministre->InformationApplicationServeur())
    FInformationApplication = FGestionServeurAdministre->InformationApplicationServeur();
  if (!ImportAutorise()) {
    AfficherMessageErreur(Res(RS_IP_DroitsInsuffisants), Res(RS_IP_ImportImpossible));
    return false;
  }
  IGestionTraitementDiffere* traitements = FGestionServeurAdministre->GestionTraitementDiffere();
  if (!traitements) return false;
  TRef<ITraitementDiffere> traitement(
      Nouveau<TTraitementDiffereImportProfilsAS>(FGestionServeurAdministre, GetCheminFichierProfils(),
                                                 GetDossierVersions(), Millesime(), GetCheminFichierEnService()));
  return traitements->Ajouter(traitement.Get(), true);
}

void TTraitementImportProfilsAS::SituerDossiers(TDossierSpecial& ADossiers) {
  SituerDossiersSurLeServeur(FGestionServeurAdministre, ADossiers);
}

String TTraitementImportProfilsAS::GetCheminFichierEnService() {
  const String dossier = GetDossierDonneesCourant();
  if (dossier.empty()) return String();
  // The controller's base is kept under its name, the extension changed.
  std::filesystem::path nom(U8(String(NomFichierBaseUtilisateursControleur)));
  nom.replace_extension(U8(String(ExtensionFichierProfils)));
  return dossier + U(nom.string());
}

// ---------------------------------------------------------------------------
// TTraitementDiffereImportProfilsAS

TTraitementDiffereImportProfilsAS::TTraitementDiffereImportProfilsAS(
    TGestionServeurAdministreSignale* AGestionServeurAdministre, const String& ACheminFichier,
    const String& ADossierRepli, const String& AMillesime, const String& ACheminEnService)
    : TTraitementDiffere(u"ImportProfilsAS"), FGestionServeurAdministre(AGestionServeurAdministre),
      FCheminFichier(ACheminFichier), FDossierRepli(ADossierRepli), FMillesime(AMillesime),
      FCheminEnService(ACheminEnService) {}

bool TTraitementDiffereImportProfilsAS::Executer() {
  // Local when the controller runs on this machine, else its machine browsed.
  TRef<IGUIChoixFichier> choix = GetGUIChoixFichier(FGestionServeurAdministre, false);
  String dossier, nom;
  DecouperChemin(FCheminFichier, dossier, nom);
  // A file that is not there is not proposed: the chooser opens in its
  // release's folder, else in the folder of the releases' folders, where
  // the administrator sees them all and picks one.  On another
  // machine the controller tells (the release's folder, one it can write
  // in).  The chooser's title then says that the year's file was not
  // found, lest the current base be taken for it.
  String titre = Res(RS_IP_RecuperationUtilisateurs);
  if (!FCheminFichier.empty()) {
    namespace fs = std::filesystem;
    std::error_code erreur;
    const bool local = FGestionServeurAdministre->EstLocal();
    // A controller that does not answer: as if nothing were there.
    const auto utilisable = [&choix](const String& AChemin, bool AEnEcriture) {
      try {
        return choix->FichierUtilisable(AChemin, AEnEcriture);
      } catch (const Exception&) {
        return false;
      }
    };
    if (local ? !fs::is_regular_file(fs::path(U8(FCheminFichier)), erreur) : !utilisable(FCheminFichier, false)) {
      nom.clear();
      if (!FMillesime.empty()) titre = Format(Res(RS_IP_RecuperationSansFichier_S), {FMillesime});
      const bool dossierLa = local ? fs::is_directory(fs::path(U8(dossier)), erreur) : utilisable(dossier, true);
      if (!dossierLa && !FDossierRepli.empty()) dossier = FDossierRepli;
    }
  }
  const TypeDefinitionsFiltre filtres = TypeDefinitionsFiltre::Create(
      {TypeDefinitionFiltre::Create(Res(RS_IP_FichierUtilisateurs), ExtensionFichierImportProfils, String())}, false);
  String chemin = nom;
  // The file the controller runs on would be recovered onto itself: said,
  // and chosen again.
  for (;;) {
    if (!choix->ChoisirFichierAOuvrir(chemin, OptionsChoixFichierImportProfils, titre, String(),
                                      dossier, ExtensionFichierImportProfils, filtres))
      return false;
    if (!MemeFichier(chemin, FCheminEnService, FGestionServeurAdministre->EstLocal())) break;
    AfficherMessageErreur(Res(RS_IP_FichierEnService));
    chemin.clear();
  }

  String dossierChoisi, nomChoisi;
  DecouperChemin(chemin, dossierChoisi, nomChoisi);
  auto* frame = Nouveau<TFrameConfirmationImportProfils>(nullptr, nomChoisi);
  TQLBoiteDeDialogueGenerale* boite = nullptr;
  TFinDePortee liberer([&frame, &boite] {
    if (boite) {
      // The frame is ours again before the box goes.
      frame->SetParent(nullptr);
      boite->Free();
    }
    frame->Free();
  });
  boite = Nouveau<TQLBoiteDeDialogueGenerale>(GetFicheParentePourDialogue(nullptr), TQLBDBoutons{QLBOK, QLBCancel},
                                              Res(RS_IP_RecuperationUtilisateurs), frame);
  boite->AjusterTaille(false);
  if (boite->ShowModal() != mrOk) return false;
  const bool remplacer = frame->Remplacer();
  const bool politiques = frame->RecupererPolitiquesSecurite();
  try {
    if (remplacer) Remplacer(chemin);
    else Fusionner(chemin, politiques);
  } catch (const Exception& E) {
    AfficherMessageErreur(E.Message());
    return false;
  }
  return true;
}

void TTraitementDiffereImportProfilsAS::Remplacer(const String& AChemin) {
  FGestionServeurAdministre->GetService<IServiceASImportUtilisateurs>()->ImporterUtilisateurs(AChemin);
  // The console's copy is of the base the controller no longer has: the
  // entity's lock ends the session and closes the copy, and the console
  // asks for a new login, which loads the new base.
  FGestionServeurAdministre->SetVerrouille(true);
  if (IVerrouillageAdministrationAuthentification* verrou = FGestionServeurAdministre->Verrouillage()) {
    TRef<ITraitementDiffere> verrouiller(Nouveau<TTraitementDiffereVerrouillerApplication>(verrou));
    if (IGestionTraitementDiffere* traitements = FGestionServeurAdministre->GestionTraitementDiffere())
      traitements->Ajouter(verrouiller.Get(), true);
  }
}

void TTraitementDiffereImportProfilsAS::Fusionner(const String& AChemin, bool AAvecPolitiquesSecurite) {
  const String refus = FGestionServeurAdministre->GetService<IServiceASImportUtilisateurs>()
                           ->FusionnerUtilisateursAvecRefus(AChemin, AAvecPolitiquesSecurite);
  FGestionServeurAdministre->ProgrammerActualisation(true);
  // A merged user's phone without a number keeps no calling code.
  TGestionASBaseUTI* gestion = GestionASBaseUTI(FGestionServeurAdministre);
  if (TBaseXiUTI* base = gestion ? gestion->GetBaseUTI() : nullptr) EffacerIndicatifsSansNumero(base);
  // Each record the base refused, with its reason in the base's words.
  if (!refus.empty()) AfficherMessageInformation(Res(RS_IP_FusionAvecRefus) + u"\r\n" + refus);
}

} // namespace Quorlin
