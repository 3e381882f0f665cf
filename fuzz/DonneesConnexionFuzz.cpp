// Feeds arbitrary bytes to the readers of what a login brings from outside or
// from disk: the first byte chooses the reader, the rest is its input.  The
// reconnection-token file, the four layouts of delegated login data and the
// password definition a console sends.  Refusals (Quorlin exceptions) are
// expected; a crash, a leak or an overlong allocation is a finding.
#include "platform/rtl/Flux.h"
#include "sessions/login/MemorisationJetonReconnexionAutoDoubleAuth.h"
#include "sessions/login/ResultatAuthentification.h"
#include "sessions/login/Type_SecretAuthentification.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TBytes donnees(AData + 1, AData + ATaille);
  try {
    switch (AData[0] % 6) {
      case 0: {
        // Never raises: the keys before any damage.
        const std::vector<String> cles = TMemorisationJetonReconnexionAutoDoubleAuth::DecoderFichier(donnees);
        if (cles.size() > donnees.size()) __builtin_trap();
        break;
      }
      case 1: (void)TypeDataLoginCas::Create(donnees); break;
      case 2: (void)TypeDataIdentifiantCas::Create(donnees); break;
      case 3: (void)TypeDataLoginWsFed::Create(donnees); break;
      case 4: (void)TypeDataLoginSaml::Create(donnees); break;
      case 5: {
        TypeSecretAuthentification secret;
        secret.Initialiser();
        const TypeSecretAuthentification avant = secret;
        TBytesStream flux(donnees);
        try {
          secret.AffecterDefinitionMotDePasse(flux);
        } catch (const Exception&) {
          // A refused block leaves the record as it was.
          if (!secret.ALeMemeMotDePasse(avant) || secret.DateModif_ != avant.DateModif_) __builtin_trap();
          throw;
        }
        break;
      }
    }
  } catch (const Exception&) {
    // A refused input.
  }
  return 0;
}
