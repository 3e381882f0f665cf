// Feeds arbitrary bytes to the user base as its ".profils" file: the header,
// the "PARAM" section with the password-entry block of old versions, the
// stored tables of every version, the appended commands.  The reading either
// succeeds or reports an error; a crash, a leak, an allocation sized by the
// file or an escaping exception of another kind is a finding.
#include "fuzz/DossierFuzz.h"
#include "platform/rtl/Chaine.h"
#include "userbase/tests/ProfilsEssai.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

using namespace Quorlin;
using namespace EssaiBaseXiUTI;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  static const TDossierFuzz brouillon("fuzz-profils");
  const fs::path& dossier = brouillon.Chemin;
  fs::remove_all(dossier);
  fs::create_directories(dossier);
  const fs::path fichier = dossier / "utilisateurs.profils";
  std::ofstream(fichier, std::ios::binary).write(reinterpret_cast<const char*>(AOctets), std::streamsize(ATaille));
  TBaseProfilsOuverte base;
  try {
    base.Lire(Utf8VersChaine(fichier.string()));
  } catch (const Exception&) {
    // A refused file: reported, as it should be.
  }
  return 0;
}
