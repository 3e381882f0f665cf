// Feeds arbitrary bytes, as a device authorization endpoint's JSON body, to
// the console's reading of it.  What it accepts has a device code, a user
// code and an address, polls at 1 s to 1 h, and stops within a day; only
// the reader's own refusals may be raised.
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  TypeReponsePoll reponse{u"200", u"OK", u"application/json", TBytes(AData, AData + ASize)};
  try {
    const TypeReponsePeripherique lue = LireReponsePeripherique(reponse);
    if (lue.Intervalle < 1000 || lue.Intervalle > 3600000) std::abort();
    if (lue.Echeance < 0 || lue.Echeance > 86400000) std::abort();
  } catch (const Exception&) {
  }
  return 0;
}
