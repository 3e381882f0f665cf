// What the desktop knows of a kind of file, from its name's extension only
// (no file is read): the shared-mime-info description and icon name.  The
// descriptions are the interface's language (French before it is set),
// whatever the machine's locale, with a capital first letter as a column
// of names writes them.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

struct TypeInfosTypeFichier {
  String Description;  // "Document texte brut"
  String NomIcone;     // the icon theme's name, "text-plain"
};

// False for an extension no type claims, or whose type has no description
// in the interface's language.
bool InfosTypeFichier(const String& AExtension, TypeInfosTypeFichier& AInfos);

// The name of a kind no description names: "Fichier PROFILS" for
// ".profils", "Fichier" without an extension.
String TypeFichierSansDescription(const String& AExtension);

// The kind's name a file list shows for a file name: the description of its
// extension, else TypeFichierSansDescription.
String NomTypeDuFichier(const String& ANomFichier);

} // namespace Quorlin
