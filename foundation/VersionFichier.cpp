#include "foundation/VersionFichier.h"

#include "foundation/Path.h"

#include <filesystem>
#include <system_error>

namespace Quorlin {

TypeVersion VersionDeFichier(StringView AFichier) {
  std::error_code erreur;
  const std::filesystem::path fichier(U8(AFichier));
  if (AFichier.empty() || !std::filesystem::equivalent(fichier, "/proc/self/exe", erreur) || erreur)
    return TypeVersion();
  TypeVersion version = VersionExecutable();
  version.EnleverZerosALaFin();
  return version;
}

TypeVersion VersionDuProgramme() {
  static const TypeVersion version = VersionDeFichier(TPath::FichierProgramme());
  return version;
}

} // namespace Quorlin
