// Feeds arbitrary bytes to what a CAS login reads from outside: the CAS
// server's answer (CAS 2.0 serviceResponse, then samlValidate's SOAP-wrapped
// SAML 1.1 response) and the ticket or identifier record a client sends in
// its TLS exchange.  The first byte chooses the reader.  The answer readers
// never raise: a bad answer is a failure result.  A crash or a leak is a
// finding.
#include "login/delegation/DelegationAuthentificationCas.h"
#include "platform/rtl/Encodage.h"
#include "sessions/login/ResultatAuthentification.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TBytes donnees(AData + 1, AData + ATaille);
  switch (AData[0] % 4) {
    case 0:
    case 1: {
      TProtocoleAuthentificationCAS lecteur(AData[0] % 4 == 1);
      const auto resultat = lecteur.RecupererVecteurIdentite(TEncoding::UTF8()->GetString(donnees), nullptr);
      // A success always names someone, or nothing at all.
      if (!resultat || (resultat->EstUnSucces() && !resultat->VecteurIdentite())) __builtin_trap();
      break;
    }
    case 2:
    case 3:
      try {
        if (AData[0] % 4 == 2) (void)TypeDataLoginCas::Create(donnees);
        else (void)TypeDataIdentifiantCas::Create(donnees);
        if (donnees.size() < 16) __builtin_trap();
      } catch (const Exception&) {
        if (donnees.size() >= 16) __builtin_trap();
      }
      break;
  }
  return 0;
}
