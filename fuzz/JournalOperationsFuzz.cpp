// Feeds arbitrary bytes to the operations journal as its stored file.  The
// journal either reads it or puts it aside and starts a new one; either way
// it must accept an event and answer a consultation holding that event.  A
// crash, a leak or an escaping exception is a finding.
#include "operations/journals/AdminServeurJournalEvenement.h"
#include "fuzz/DossierFuzz.h"
#include "platform/rtl/Chaine.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>

using namespace Quorlin;
namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  static const TDossierFuzz brouillon("fuzz-journal-operations");
  const fs::path& racine = brouillon.Chemin;
  fs::remove_all(racine);
  fs::create_directories(racine / "JournalOperations");
  std::ofstream(racine / "JournalOperations" / "JournalOperations.xml", std::ios::binary)
      .write(reinterpret_cast<const char*>(AOctets), std::streamsize(ATaille));
  TRef<TAdminServeurJournalEvenement> j =
      TAdminServeurJournalEvenement::CreerDansDossier(Utf8VersChaine(racine.string()));
  j->AjouterEvenement({u"FUZZ"}, 0, u"marque-du-fuzz");
  if (j->GetEvenementsXml({u"FUZZ"}, 0).find(u"marque-du-fuzz") == String::npos) std::abort();
  for (int32_t i = 1; i < 4; ++i) j->GetEvenementsXml({}, i);
  return 0;
}
