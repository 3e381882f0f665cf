// Builds a web console's resources from its source tree at build time:
//   webconsole-pack XML INSTANCE OUTPUT_FOLDER [SYMBOL_PREFIX]
// Writes the minified, module-wrapped files, the JSON declaration and
// OUTPUT_FOLDER/ressources.cpp, which embeds them in a program.  Exit status
// 1 when anything went wrong (every problem is printed), 2 on bad usage.
#include "web/projects/CompilationProjetHttp.h"

#include "platform/rtl/Exception.h"

#include <cstdio>

int main(int argc, char** argv) {
  using namespace Quorlin;
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s XML INSTANCE OUTPUT_FOLDER [SYMBOL_PREFIX]\n", argv[0]);
    return 2;
  }
  TParametresCompilationProjetHttp p;
  p.FichierXml = U(argv[1]);
  p.NomInstance = U(argv[2]);
  p.DossierSortie = U(argv[3]);
  if (argc == 5) p.PrefixeSymboles = U(argv[4]);
  std::vector<String> erreurs;
  bool ok = false;
  try {
    ok = CompilerProjetHttp(p, erreurs);
  } catch (const std::exception& e) {
    erreurs.push_back(MessageException(e));
  }
  for (const String& e : erreurs) std::fprintf(stderr, "webconsole-pack: %s\n", U8(e).c_str());
  return ok && erreurs.empty() ? 0 : 1;
}
