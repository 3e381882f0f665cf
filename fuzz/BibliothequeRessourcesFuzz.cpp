// Feeds arbitrary bytes to the resource-library reader, as a library file
// fetched from an update server or left on disk would: open it, list and
// read its texts in every language, read its version.  A refused file is the
// reader's normal answer; a crash, a leak or an allocation beyond the
// library limits is a finding.
#include "foundation/ModulesRessources.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  // The reader takes a path: the input is given as an anonymous file.
  static const int fd = ::memfd_create("bibliotheque", 0);
  if (fd < 0 || ::ftruncate(fd, 0) != 0 || ::pwrite(fd, AData, ATaille, 0) != static_cast<ssize_t>(ATaille)) return 0;
  const String chemin = Utf8VersChaine("/proc/self/fd/" + std::to_string(fd));

  (void)VersionBibliothequeRessources(chemin);
  const THandleModule module = ChargerBibliothequeRessources(chemin);
  if (module == 0) return 0;
  std::vector<uint16_t> langues;
  if (LanguesRessourceModule(module, u"CHAINES", langues))
    for (uint16_t langue : langues) {
      TBytes octets;
      (void)LireRessourceModule(module, u"CHAINES", langue, octets);
    }
  LibererBibliothequeRessources(module);
  return 0;
}
