// Feeds arbitrary bytes to what a delegated login reads from the browser and
// the client: the first byte chooses the reader, the rest is its input.  The
// posted form (the "SAMLResponse" or "wresult" value, Base64, then raw
// DEFLATE, each bounded) and the SAML and WS-Federation login data sent
// through the TLS tunnel.  Refusals (Quorlin exceptions) are expected; a
// crash, a leak or an output beyond the bound is a finding.
#include "login/delegation/FormulaireDelegation.h"
#include "platform/rtl/Encodage.h"
#include "sessions/login/ResultatAuthentification.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ATaille) {
  if (ATaille == 0) return 0;
  const TBytes donnees(AData + 1, AData + ATaille);
  try {
    switch (AData[0] % 4) {
      case 0:
      case 1: {
        const String formulaire = TEncoding::UTF8()->GetString(donnees);
        const String valeur = ValeurFormulaireDelegation(formulaire, AData[0] % 4 ? u"wresult" : u"SAMLResponse");
        TBytes octets;
        if (!DecoderBase64Delegation(valeur, octets)) break;
        if (octets.size() > KTailleMaxMessageDelegation) __builtin_trap();
        const TBytes inflate = InflaterDelegation(octets);
        if (inflate.size() > KTailleMaxMessageDelegation) __builtin_trap();
        break;
      }
      case 2: (void)TypeDataLoginSaml::Create(donnees); break;
      case 3: (void)TypeDataLoginWsFed::Create(donnees); break;
    }
  } catch (const Exception&) {
  }
  return 0;
}
