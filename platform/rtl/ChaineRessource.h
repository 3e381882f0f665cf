// Resource strings: every message shown to a person is declared once, in the
// unit that owns it, with its French source text, and read through Res(), which
// gives the text in the user's language once a translation dictionary is loaded.
//
//   QL_RESSOURCE(ObjetInterfacable, RS_DoubleDestruction_S,
//                u"Erreur interne : double destruction d'un objet de classe %s.")
//   throw Exception(Res(RS_DoubleDestruction_S), {nom});
#pragma once

#include "platform/rtl/Chaine.h"

namespace Quorlin {

struct TChaineRessource {
  const char16_t* Unite;  // unit that owns the string
  const char16_t* Nom;    // RS_… identifier
  const char16_t* Texte;  // French source text
};

// Loader installed by the translation dictionary; nullptr gives the French text.
using TChargeurRessource = String (*)(const TChaineRessource&);
void InstallerChargeurRessources(TChargeurRessource AChargeur);

String Res(const TChaineRessource& AChaine);

} // namespace Quorlin

#define QL_RESSOURCE(NomUnite, NomChaine, Texte) \
  inline constexpr ::Quorlin::TChaineRessource NomChaine{u## #NomUnite, u## #NomChaine, Texte};
