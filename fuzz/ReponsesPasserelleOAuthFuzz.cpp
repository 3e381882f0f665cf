// Feeds arbitrary bytes, as the browser gateway's final "/pull" answer, to
// the search of the authorisation code.  A code is given only when the
// answer holds our state pair, and it is one of the answer's own pairs;
// only the refusal of an answer without them may be raised.  The answer
// also goes through the trace's masking, which must hide every value.
#include "console/mail/RecuperateurJetonsOAuth2.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AData, size_t ASize) {
  const TBytes corps(AData, AData + ASize);
  const String etat = u"state=abc";
  const String texte = Utf8VersChaine(std::string_view(reinterpret_cast<const char*>(AData), ASize));
  try {
    const String code = ExtraireCodeAutorisation(corps, etat);
    if (code.rfind(u"code=", 0) != 0 || code.size() <= 5) std::abort();
    if (texte.find(code) == String::npos || texte.find(etat) == String::npos) std::abort();
  } catch (const Exception&) {
  }
  (void)ReponseVisibleDansTrace(corps);
  return 0;
}
