// Rewrites, in place, what the controller generates into its browser
// console's TypeScript sources:
//   webconsole-generer FOLDER
// every module's translation section ("<file>.tsx" of a registered module),
// every protected region (enumerations, limits, the flat translation keys of
// "TraductionsRoduruziva.tsx").  A file already current is not written.
// Prints the files it rewrote; exit status 1 when one could not be handled,
// 2 on bad usage.
#include "http/console/GenerationPageHtml.h"
#include "platform/rtl/Exception.h"
#include "web/translations/TraductionsRoduruziva.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv) {
  using namespace Quorlin;
  namespace fs = std::filesystem;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  std::error_code erreur;
  std::vector<fs::path> fichiers;
  for (fs::recursive_directory_iterator i(argv[1], erreur), fin; !erreur && i != fin; i.increment(erreur)) {
    const std::string nom = i->path().filename().string();
    if (!i->is_regular_file() || nom.ends_with(".d.ts")) continue;
    if (nom.ends_with(".ts") || nom.ends_with(".tsx")) fichiers.push_back(i->path());
  }
  if (erreur) {
    std::fprintf(stderr, "webconsole-generer: %s: %s\n", argv[1], erreur.message().c_str());
    return 1;
  }
  std::sort(fichiers.begin(), fichiers.end());
  std::vector<fs::file_time_type> dates;
  TypeListe<String> chemins;
  for (const fs::path& f : fichiers) {
    dates.push_back(fs::last_write_time(f, erreur));
    chemins.Ajouter(Utf8VersChaine(f.string()));
  }
  int statut = 0;
  try {
    // The sections hold the keys only: no text depends on the application.
    TCacheTraductionHttp cache([]() -> TBlocTraductionRacineHttp* {
      return Nouveau<TGestionnaireTraductionRoduruziva>(nullptr);
    });
    cache.GenererTS(chemins);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "webconsole-generer: %s\n", U8(MessageException(e)).c_str());
    statut = 1;
  }
  const TRef<IPartieProtegeeHttp> regions(Nouveau<TGenerationPartieProtegeeHttpRoduruziva>());
  for (const fs::path& f : fichiers) {
    try {
      regions->MettreAJourPartieProtegee(Utf8VersChaine(f.string()));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "webconsole-generer: %s: %s\n", f.string().c_str(), U8(MessageException(e)).c_str());
      statut = 1;
    }
  }
  for (size_t i = 0; i < fichiers.size(); ++i)
    if (fs::last_write_time(fichiers[i], erreur) != dates[i]) std::printf("%s\n", fichiers[i].string().c_str());
  return statut;
}
