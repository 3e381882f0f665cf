// The build of a web console's resources from its source tree: the XML
// declaration is read, each space's graph and groups are built as developer
// mode builds them, the scripts are minified with the production options and
// wrapped as modules, and the compiled JSON declaration is written beside
// the files, together with the C++ source that embeds them all in a program.
#pragma once

#include "platform/rtl/Chaine.h"

#include <vector>

namespace Quorlin {

struct TParametresCompilationProjetHttp {
  String FichierXml;
  String NomInstance;  // the declaration is "declarationProjets_" + instance + ".json"
  String DossierSortie;
  // Prefix of the symbols of the embedding source; must be a C identifier.
  String PrefixeSymboles = u"ql_web";
};

// One embedded file of the output.
struct TypeFichierCompile {
  String NomRessource;  // GetNomRC of the file's name
  String Chemin;        // where it was written
};

// Writes every output file to ADossierSortie, the embedding source
// "ressources.cpp" included.  False when anything went wrong: each problem
// is in AErreurs and in the declaration's "listeErreursPrecompilation".
bool CompilerProjetHttp(const TParametresCompilationProjetHttp& AParametres, std::vector<String>& AErreurs,
                        std::vector<TypeFichierCompile>* AFichiers = nullptr);

} // namespace Quorlin
