// The file and folder dialogs: Qt's own dialog (never the desktop's), with
// the options of the dialogs the console was written for.  Tests can answer
// in place of the user.
#pragma once

#include "platform/rtl/Chaine.h"
#include "platform/rtl/InfoType.h"

#include <functional>
#include <vector>

namespace Quorlin {

class TCustomForm;

// Options of the older open dialogs, which callers still pass.
QL_ENUMERATION(TOpenOption, ofReadOnly, ofOverwritePrompt, ofHideReadOnly, ofNoChangeDir, ofShowHelp, ofNoValidate,
               ofAllowMultiSelect, ofExtensionDifferent, ofPathMustExist, ofFileMustExist, ofCreatePrompt, ofShareAware,
               ofNoReadOnlyReturn, ofNoTestFileCreate, ofNoNetworkButton, ofNoLongNames, ofOldStyleDialog,
               ofNoDereferenceLinks, ofEnableIncludeNotify, ofEnableSizing, ofDontAddToRecent, ofForceShowHidden)
using TOpenOptions = TEnsemble<TOpenOption>;

// Options of the dialogs themselves.
QL_ENUMERATION(TFileDialogOption, fdoOverWritePrompt, fdoStrictFileTypes, fdoNoChangeDir, fdoPickFolders,
               fdoForceFileSystem, fdoAllNonStorageItems, fdoNoValidate, fdoAllowMultiSelect, fdoPathMustExist,
               fdoFileMustExist, fdoCreatePrompt, fdoShareAware, fdoNoReadOnlyReturn, fdoNoTestFileCreate,
               fdoHideMRUPlaces, fdoHidePinnedPlaces, fdoNoDereferenceLinks, fdoDontAddToRecent, fdoForceShowHidden,
               fdoDefaultNoMiniMode, fdoForcePreviewPaneOn)
using TFileDialogOptions = TEnsemble<TFileDialogOption>;

// One entry of the dialog's list of types: "Texte" and "*.txt" (several
// masks separated by ";").
struct TypeTypeFichierDialogue {
  String Nom;
  String Masque;
};

struct TypeDemandeDialogueFichier {
  bool Enregistrement = false;
  // Empty: the dialog's own.
  String Titre;
  String LibelleBouton;
  // The folder shown first, and the name proposed in it.
  String Dossier;
  String NomPropose;
  // Added to a name typed without one ("csv", no dot).
  String ExtensionDefaut;
  std::vector<TypeTypeFichierDialogue> Types;
  TFileDialogOptions Options;
  TCustomForm* Parent = nullptr;
};

// Shows the dialog, modal; the chosen paths when the user confirmed.
bool ExecuterDialogueFichier(const TypeDemandeDialogueFichier& ADemande, std::vector<String>& AChoix);

// Who answers in place of the user (tests); nullptr gives the dialog back.
// Gives the former one.
using TReponseDialogueFichier = std::function<bool(const TypeDemandeDialogueFichier&, std::vector<String>&)>;
TReponseDialogueFichier DefinirReponseDialogueFichier(TReponseDialogueFichier AReponse);

} // namespace Quorlin
