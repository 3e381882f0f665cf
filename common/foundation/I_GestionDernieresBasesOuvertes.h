// The list of recently opened bases, when a program keeps one, and the path
// proposed for opening or sending a base file.
#pragma once

#include "platform/rtl/Interface.h"
#include "platform/rtl/Chaine.h"

namespace Quorlin {

// Only what the proposal of a default path reads of it.
struct IGestionDernieresBasesOuvertes : IInterface {
  QL_INTERFACE(IGestionDernieresBasesOuvertes, IInterface, "{3B41BAAA-565D-4993-88D8-17DA76E853AB}")
  virtual int32_t NbBases() = 0;
  // 0 is the most recent.
  virtual String CheminBase(int32_t AIndice) = 0;
};

// The extension registered in the application's dictionary, nil when none.
TRef<IGestionDernieresBasesOuvertes> GetGestionDernieresBasesOuvertes();

// The user's documents folder: XDG_DOCUMENTS_DIR, else $HOME/Documents.
String DossierDocumentsUtilisateur();

// A file to propose: the most recent base, or "<folder>/*<ext>" in the
// documents folder's ASousDossier; "*<ext>" when that folder does not exist.
// With AVideSiPasDeFichier, '' when no real file is proposed.  AExtension
// begins with its dot.  AListe nil: the registered list (none in our programs).
String CheminParDefautBase(const String& AExtension, const String& ASousDossier, bool AVideSiPasDeFichier,
                           IGestionDernieresBasesOuvertes* AListe = nullptr);

} // namespace Quorlin
