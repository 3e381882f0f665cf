// Choosing local files and folders: the dialogs the console's screens call,
// and the same behind the chooser services that the import screens and
// others obtain instead of calling dialogs themselves.
#pragma once

#include "foundation/ObjetInterfacable.h"
#include "platform/ihm/DialoguesFichiers.h"
#include "platform/rtl/ChaineRessource.h"
#include "ui/base/I_GUISystemeFichiers.h"

#include <vector>

namespace Quorlin {

class TComponent;

QL_RESSOURCE(QLDialogueSystemeFichiers, QLDialogueSystemeFichiers_RS_Fichiers, u"Fichiers")
QL_RESSOURCE(QLDialogueSystemeFichiers, QLDialogueSystemeFichiers_RS_EnregistrerFichiers, u"Enregistrer les fichiers")
QL_RESSOURCE(QLDialogueSystemeFichiers, QLDialogueSystemeFichiers_RS_Sous, u"sous")

class TQLDialogueFichiers {
public:
  TQLDialogueFichiers() = delete;

  // Each answers true when the user confirmed.  An empty title or button
  // label leaves the dialog's own.

  // ANomPath: the folder shown first, then the one chosen, ending with "/".
  static bool ChoisirRepertoire(String& ANomPath, const String& ATitre, const String& ALabelButton,
                                TComponent* AOwner, bool AActualiseCurrentDir);
  // Starts in the folder of ANomFile (AInitialRep when it has none),
  // proposing its name.  AFilter: names and masks alternating, "|" between.
  static bool ChoisirFichier(String& ANomFile, const String& AFilter, const String& AExtension,
                             const String& AInitialRep, const String& ATitre, const String& ALabelButton,
                             TOpenOptions AOptions, TComponent* AOwner);
  // Starts in the folder of the first entry; several files only with
  // ofAllowMultiSelect.
  static bool ChoisirFichiers(std::vector<String>& AFiles, const String& AFilter, const String& AExtension,
                              const String& AInitialRep, const String& ATitre, const String& ALabelButton,
                              TOpenOptions AOptions, TComponent* AOwner);
  static bool ChoisirFichierPourSauvegarde(String& ANomFile, const String& AFilter, const String& AExtension,
                                           const String& AInitialRep, const String& ATitre,
                                           const String& ALabelButton, TOpenOptions AOptions, TComponent* AOwner);
  // Saves files of one type under a folder made when missing (another one,
  // from the special folders, when it cannot be made).  ANomRepertoire
  // always receives the folder chosen (empty when the user cancelled), and
  // ANomFichier the name chosen without its extension; a folder made here
  // and not saved into is removed again.
  static bool EnregistrerLeFichierSous(String& ANomRepertoire, String& ANomFichier, bool AConfirmationEcrasement,
                                       const String& ATypeFichier, const String& AExtension);
  // False when the file is absent or could not be deleted.
  static bool SupprimerFichierExistant(const String& ANomFichier);
  static void OuvertureExplorateur(const String& ARepertoire);

  // The dialog's types read from a filter text; a last name without a mask
  // is dropped.
  static std::vector<TypeTypeFichierDialogue> TypesDuFiltre(StringView AFilter);
  static TFileDialogOptions OptionsDialogue(TOpenOptions AOptions);
  // Makes the folder when it is missing, falling back on the special
  // folders; true when a folder was made.
  static bool CreerRepertoireSiAbsent(String& ANomRepertoire, const String& ATypeFichier);
};

// The file chooser of the local machine.
class TGUIChoixFichierLocal : public TImplemente<TObjetInterfacable, IGUIChoixFichier> {
  QL_CLASSE(TGUIChoixFichierLocal, TObjetInterfacable)
public:
  explicit TGUIChoixFichierLocal(TOpenOptions AOptions) : FOptions(AOptions) {}
  bool ChoisirFichierAOuvrir(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton,
                             const String& ADossierInitial, const String& AExtension,
                             const TypeDefinitionsFiltre& AFiltres) override;
  bool FichierUtilisable(const String& AChemin, bool AEnEcriture) override;
  bool LireFichier(const String& AChemin, TBytes& AOctets) override;
  bool ChoisirFichierAEnregistrer(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton,
                                  const String& ADossierInitial, const String& AExtension,
                                  const TypeDefinitionsFiltre& AFiltres) override;
  bool EcrireFichier(const String& AChemin, const TBytes& AOctets) override;

private:
  TOpenOptions FOptions;
};

// The folder chooser of the local machine.
class TGUIChoixRepertoireLocal : public TImplemente<TObjetInterfacable, IGUIChoixRepertoire> {
  QL_CLASSE(TGUIChoixRepertoireLocal, TObjetInterfacable)
public:
  explicit TGUIChoixRepertoireLocal(bool AActualiseCurrentDir) : FActualiseCurrentDir(AActualiseCurrentDir) {}
  bool ChoisirRepertoire(String& AChemin, int32_t AOption, const String& ATitre, const String& ALibelleBouton) override;
  bool RepertoireUtilisable(const String& AChemin, bool AEnEcriture) override;
  // Opens the folder part of the path (up to its last "/").
  void OuvrirRepertoire(const String& AChemin) override;
  void OuvrirDansExplorateur(const String& AChemin) { OuvrirRepertoire(AChemin); }

private:
  bool FActualiseCurrentDir;
};

} // namespace Quorlin
