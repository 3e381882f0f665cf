// What the desktop knows of a kind of file, from its name's extension only
// (no file is read): the shared-mime-info description and icon name.
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

struct TypeInfosTypeFichier {
  String Description;  // "Document texte"
  String NomIcone;     // the icon theme's name, "text-plain"
};

// False for an extension no type claims.
bool InfosTypeFichier(const String& AExtension, TypeInfosTypeFichier& AInfos);

} // namespace Quorlin
