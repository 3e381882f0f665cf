// Feeds arbitrary bytes, by the first byte's parity, to the reader of the
// shared list of administered servers (as the file's text) or to the path
// check of the remote file system.  An accepted path that is not absolute
// and canonical, or that changes when checked again, is a finding, as is a
// crash.
#include "publication/servers/PersistanceInfosServeursAdministres.h"
#include "publication/servers/ServiceSystemeFichiersADistance.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  if (ATaille < 1) return 0;
  const std::string_view texte(reinterpret_cast<const char*>(AOctets + 1), ATaille - 1);
  if ((AOctets[0] & 1) == 0) {
    try {
      LireListeServeursAdministres(Utf8VersChaine(texte));
    } catch (const Exception&) {
      // A text that is not UTF-8 is refused before any reading.
    }
    return 0;
  }
  String chemin(texte.size() / 2, u'\0');
  for (size_t i = 0; i < chemin.size(); ++i) chemin[i] = char16_t(uint8_t(texte[2 * i]) | uint8_t(texte[2 * i + 1]) << 8);
  String normalise;
  if (!NormaliserCheminDistant(chemin, normalise)) return 0;
  if (normalise.empty() || normalise[0] != u'/') std::abort();
  if (normalise.size() > 1 && normalise.back() == u'/') std::abort();
  if (normalise.find(u"//") != String::npos || normalise.find(u'\0') != String::npos) std::abort();
  const String chaine = normalise + u"/";
  if (chaine.find(u"/../") != String::npos || chaine.find(u"/./") != String::npos) std::abort();
  String encore;
  if (!NormaliserCheminDistant(normalise, encore) || encore != normalise) std::abort();
  return 0;
}
