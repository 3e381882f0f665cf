// Feeds arbitrary bytes to the import of another user base, as a console
// sends them: the whole base read from a stream into a new working base.
// The reading either succeeds or reports an error; a crash, a leak, an
// allocation sized by the bytes or an escaping exception of another kind is
// a finding.
#include "userbase/services/ServiceImportBaseUtilisateurs.h"
#include "userbase/tests/ProfilsEssai.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;
using namespace EssaiBaseXiUTI;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  TBaseProfilsOuverte base;
  try {
    LireBaseUtilisateursDepuisOctets(base.Net, TBytes(AOctets, AOctets + ATaille));
  } catch (const Exception&) {
    // Refused bytes: reported, as they should be.
  }
  return 0;
}
