// Feeds arbitrary bytes to the reader of the maker's notification-activation
// answer, as the answer body of both the expected type and another one.
// Reading either fails with an exception of the system or gives an answer;
// a crash, a leak or an escaping foreign exception is a finding.
#include "operations/notifications/ServiceDemandeActivationNotificationDiagnostic.h"
#include "platform/rtl/Exception.h"

#include <cstddef>
#include <cstdint>

using namespace Quorlin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* AOctets, size_t ATaille) {
  const TBytes corps(AOctets, AOctets + ATaille);
  for (const char16_t* type : {TypeMimeReponseActivation, u"text/xml"}) {
    try {
      const TypeReponseActivation r = LireReponseActivation(type, corps);
      (void)r;
    } catch (const Exception&) {
    }
  }
  return 0;
}
